// Reaches the link through a header of its own.
#include "relay.h"
