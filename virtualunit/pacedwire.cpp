/*
 * Computes when transfers end by queueing each behind the previous one in its direction, starting
 * from host(), which unitTakes and handedBack adjust.
 */
#include "pacedwire.h"

#include <algorithm>

namespace vu {

namespace {
constexpr size_t ReportBytes = 64;
constexpr std::chrono::milliseconds Slot{1};
} // namespace

PacedWire::Clock::duration PacedWire::slots(size_t bytes) {
    // Rounds up to whole reports: 64 bytes take one slot, 65 take two, and 0 still takes one.
    return Slot * long(std::max<size_t>(1, (bytes + ReportBytes - 1) / ReportBytes));
}

PacedWire::Clock::time_point PacedWire::write(Clock::time_point now, size_t bytes) {
    m_writeEnd = std::max(host(now), m_writeEnd) + slots(bytes);
    return m_writeEnd;
}

PacedWire::Clock::time_point PacedWire::reply(Clock::time_point now, Clock::duration delay, size_t bytes) {
    m_replyEnd = std::max(host(now) + delay, m_replyEnd) + slots(bytes);
    return m_replyEnd;
}

void PacedWire::unitTakes(Clock::time_point due) {
    m_unitBusy = true;
    m_unitTime = due;
}

void PacedWire::handedBack(Clock::time_point due, Clock::time_point now) {
    m_unitBusy = false;
    // Being early counts as no lateness.
    m_late = std::max(Clock::duration::zero(), now - due);
}

} // namespace vu
