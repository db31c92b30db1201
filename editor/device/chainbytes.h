#pragma once

#include "globaldata.h"

// The edit buffer's chain order: eleven bytes, slot 0 first, each byte a module + 1.
namespace ChainBytes {

constexpr int SlotCount = 11;
constexpr uchar Cab = MODULE_CAB + 1;

// While the two outputs differ (one through the CAB, the other THRU) the CAB has to come last: the one
// CAB moves to the end and the others keep their order. A chain without exactly one CAB stays as it is.
void moveCabLast(uchar (&chain)[SlotCount]);

} // namespace ChainBytes
