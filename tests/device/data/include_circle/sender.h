#pragma once
// Reaches the writer, which reaches back through a part file of its own.
#include "writer.h"
