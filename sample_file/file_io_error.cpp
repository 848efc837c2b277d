#include "file_io_error.h"
