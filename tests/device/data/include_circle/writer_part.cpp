// A part of the writer, named after it.
#include "sender.h"
#include "writer.h"
