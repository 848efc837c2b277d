#include "sample_commands.h"

SampleCommands sampleCommands{Calculate, Diagram, ReadSampleFile};
