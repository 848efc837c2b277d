#include "sample_commands.h"

const SampleCommands RealSampleCommands{Calculate, Diagram, ReadSampleFile};
