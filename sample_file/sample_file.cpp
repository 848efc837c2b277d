#include "sample_file.h"
