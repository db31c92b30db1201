/*
 * Converts a tempo into DELAY time steps: beatMs yields the beat in milliseconds, syncTimeStep or
 * quarterStep turns it into a step, and syncRows pairs the rows concerned.
 */
#include "delaytemposync.h"

#include <algorithm>

namespace DelayTempoSync {

namespace {

constexpr int DuckedDelay = 4;
constexpr int DualDelay = 8;

int timeStep(int lengthMs) {
    // A beat of 0 ends up at step 0 through the lower limit, as does anything up to 20 ms.
    return std::clamp(lengthMs - 20, 0, MaxTimeStep);
}

} // namespace

int beatMs(int tapTempoByte, int presetTempo, int globalTempo) {
    int bpm = 0;
    if (tapTempoByte == 0)
        bpm = presetTempo;
    else if (tapTempoByte == 1)
        bpm = globalTempo;
    // A tempo of 0 is what every preset holds before the unit first reports one.
    if (bpm <= 0)
        return 0;
    // Integer division drops the fraction: 140 BPM gives 428 ms.
    return (60000 / bpm) & 0xFFFF;
}

int syncTimeStep(int beat, int syncValue) {
    switch (syncValue) {
    case 1:
        return timeStep(beat);
    case 2:
        // Multiplying before dividing keeps the precision: 500 * 2 / 3 is 333, step 313.
        return timeStep(beat * 2 / 3);
    case 3:
        return timeStep(beat * 3 / 2);
    case 4:
        return timeStep(beat / 2);
    case 5:
        return timeStep(beat / 3);
    case 6:
        return timeStep(beat * 3 / 4);
    case 7:
        return timeStep(beat / 4);
    case 8:
        return timeStep(beat / 6);
    case 9:
        return timeStep(beat * 3 / 8);
    default:
        return 0;
    }
}

int quarterStep(int beat) {
    return timeStep(beat);
}

std::vector<SyncRow> syncRows(int type) {
    switch (type) {
    case DuckedDelay:
        return {{3, 0}};
    case DualDelay:
        return {{3, 0}, {4, 1}};
    default:
        return {{2, 0}};
    }
}

} // namespace DelayTempoSync
