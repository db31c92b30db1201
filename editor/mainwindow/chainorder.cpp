/*
 * Pure arithmetic on chain bytes and slots, with no state kept between calls. A chain is repaired
 * first and checked afterwards, as a repaired byte may repeat another.
 */
#include "chainorder.h"

namespace ChainOrder {

QVector<int> repairZeros(uchar *chain) {
    QVector<int> repaired;
    for (int k = 0; k < SlotCount; ++k) {
        if (chain[k] == 0) {
            chain[k] = uchar(k + 1);
            repaired.append(k);
        }
    }
    return repaired;
}

int firstBadSlot(const uchar *chain) {
    bool seen[SlotCount + 1] = {};
    for (int k = 0; k < SlotCount; ++k) {
        const int a = chain[k];
        if (a < 1 || a > SlotCount || seen[a])
            return k;
        seen[a] = true;
    }
    return -1;
}

int slotUnder(int x, int width) {
    // A slot is 880 / 11 = 80 pixels: x 100 and width 60 put the centre at 130, in slot 1.
    return (x + width / 2) / (RowWidth / SlotCount);
}

int dragSwapSlot(const QVector<int> &modules, int from, int under, bool outputsDiffer) {
    const int last = modules.size() - 1;
    if (from < 0 || from > last)
        return -1;
    if (outputsDiffer && modules[from] == CabModule)
        return -1;
    // However far the drag reaches, only the next neighbour is offered.
    if (under > from && from < last) {
        const int j = from + 1;
        return (outputsDiffer && modules[j] == CabModule) ? -1 : j;
    }
    if (under < from && from > 0)
        return from - 1;
    return -1;
}

} // namespace ChainOrder
