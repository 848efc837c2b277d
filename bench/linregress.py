# SPDX-License-Identifier: GPL-3.0-or-later
"""The regression of a table of pairs as a student would work it out with SciPy: the line of y
on x and r with its p-value, in double precision. Usage: linregress.py FILE"""
import sys

import numpy
from scipy import stats

pairs = numpy.loadtxt(sys.argv[1])
x, y = pairs[:, 0], pairs[:, 1]
line = stats.linregress(x, y)
r, p = stats.pearsonr(x, y)
print(f"a1\t{line.slope!r}\na0\t{line.intercept!r}\nr\t{r!r}\np\t{p!r}\n"
      f"se_a1\t{line.stderr!r}\nse_a0\t{line.intercept_stderr!r}")
