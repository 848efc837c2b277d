// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_commands.h"

SampleCommands sampleCommands{Calculate, Diagram, ReadSampleFile};
