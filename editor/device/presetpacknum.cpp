/*
 * Storage for the per-preset packet counters, zero before any transfer.
 */
#include "presetpacknum.h"

std::atomic<int> presetPackNum[PresetCount];
