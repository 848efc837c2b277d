// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_commands.h"

const SampleCommands RealSampleCommands{Calculate, Diagram, ReadSampleFile};
