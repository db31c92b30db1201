#pragma once
// Includes both of the circle without being part of it.
#include "sender.h"
#include "writer.h"
