#pragma once

#include <vector>

// The DELAY module's tempo sync: a note length of the beat becomes the time parameter's step
// (milliseconds - 20 on 20..2000 ms).
namespace DelayTempoSync {

constexpr int MaxTimeStep = 1980;

// One beat in milliseconds, 60000 / BPM: the preset's tempo when the tap-tempo byte is 0, the global
// tempo when it is 1. Any other byte, and a tempo of 0, give no beat (0).
int beatMs(int tapTempoByte, int presetTempo, int globalTempo);

// The time step of sync value 1..9 ("1/4" to "1/16D") at the given beat, limited to 0..1980; 0 for
// any other sync value.
int syncTimeStep(int beat, int syncValue);

// The time step of one beat ("1/4"), limited to 0..1980.
int quarterStep(int beat);

// A sync row and the time row it drives.
struct SyncRow {
    int syncRow;
    int timeRow;
    bool operator==(const SyncRow &o) const { return syncRow == o.syncRow && timeRow == o.timeRow; }
};

// The sync rows of DELAY type t (0-based): DUCKED DELAY and DUAL DELAY keep them further right.
std::vector<SyncRow> syncRows(int type);

} // namespace DelayTempoSync
