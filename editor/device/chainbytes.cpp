/*
 * Moves the single CAB byte behind the rest by rotating only the tail, without a second array.
 */
#include "chainbytes.h"

#include <algorithm>
#include <iterator>

namespace ChainBytes {

void moveCabLast(uchar (&chain)[SlotCount]) {
    if (std::count(std::begin(chain), std::end(chain), Cab) != 1)
        return;
    uchar *cab = std::find(std::begin(chain), std::end(chain), Cab);
    std::rotate(cab, cab + 1, std::end(chain));
}

} // namespace ChainBytes
