#pragma once

#include <QVector>
#include <QtGlobal>

// The rules of the effect chain row that need no widget: which chains the row can show, and which
// neighbour a dragged button trades places with. A chain byte is module + 1; a slot is 0..10.
namespace ChainOrder {

constexpr int SlotCount = 11;
// The width the drag arithmetic divides into slots (80 pixels each).
constexpr int RowWidth = 880;
constexpr int CabModule = 4;

// Writes k + 1 into every zero byte of slot k; returns those slots.
QVector<int> repairZeros(uchar *chain);
// -1 when the eleven bytes hold 1..11 once each, else the first slot whose byte lies outside 1..11 or
// repeats an earlier one.
int firstBadSlot(const uchar *chain);
// The slot under the centre of a button at x with this width (towards zero, so a centre left of the
// row gives 0 or less).
int slotUnder(int x, int width);
// The slot whose button trades places with the one dragged in slot `from` while its centre lies over
// slot `under`, or -1 for none; `modules` holds the module of each slot. While the outputs differ CAB
// keeps its slot and nothing passes it towards the right.
int dragSwapSlot(const QVector<int> &modules, int from, int under, bool outputsDiffer);

} // namespace ChainOrder
