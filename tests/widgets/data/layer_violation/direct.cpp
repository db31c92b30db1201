// Queues a command itself: what a widget must not do.
#include "usbsendthread.h"
