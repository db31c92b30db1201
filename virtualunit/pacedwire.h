#pragma once
// The timetable of a paced unit: one 64-byte report per millisecond in each direction, as a full-speed
// interrupt endpoint moves them. Kept apart from the clock so that its rules can be checked with made-up
// times.

#include <chrono>
#include <cstddef>

namespace vu {

class PacedWire {
public:
    using Clock = std::chrono::steady_clock;

    // Slots a transfer of this many bytes occupies (at least one).
    static Clock::duration slots(size_t bytes);

    // A host write of `bytes` started at `now`: the end of its slots, when the write returns. The slots
    // follow the previous write's directly unless the host itself came later.
    Clock::time_point write(Clock::time_point now, size_t bytes);
    // A reply report of `bytes` queued at `now`, `delay` late: the end of its slot, when the host can read
    // it. A reply crosses the wire like a write does; it is not readable before its slot has passed.
    Clock::time_point reply(Clock::time_point now, Clock::duration delay, size_t bytes);
    // The unit handles what a write brought, as of the write's end `due`: the replies it queues meanwhile
    // start from there, whatever its own handling costs.
    void unitTakes(Clock::time_point due);
    // The host got control back at `now` for something due at `due` (a write's end, a reply it was waiting
    // for). Whatever came after `due` is this stand-in's time (a late wake-up, the unit's own handling),
    // not the program's: the next slot is scheduled as if the host had been handed back on time.
    void handedBack(Clock::time_point due, Clock::time_point now);

private:
    Clock::time_point host(Clock::time_point now) const { return m_unitBusy ? m_unitTime : now - m_late; }

    Clock::time_point m_writeEnd{};
    Clock::time_point m_replyEnd{};
    Clock::duration m_late{};
    bool m_unitBusy = false;
    Clock::time_point m_unitTime{};
};

} // namespace vu
