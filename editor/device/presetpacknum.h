#pragma once

#include "globaldata.h"

#include <atomic>

// Packets of each stored preset received in the current transfer (8 = complete). Written by the receive
// worker, read by the window to re-request incomplete presets.
extern std::atomic<int> presetPackNum[PresetCount];
