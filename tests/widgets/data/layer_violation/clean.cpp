// Reads the image only: allowed.
#include "cglobaldatafunpro.h"
