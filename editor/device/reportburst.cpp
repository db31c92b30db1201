/*
 * Collects report commands under one lock until a taker copies and clears them together.
 */
#include "reportburst.h"

#include <algorithm>

bool ReportBurst::add(int cmd) {
    const auto c = size_t(cmd & 0xFF);
    std::lock_guard<std::mutex> lock(m_lock);
    const bool wasEmpty = m_arrivals == 0;
    ++m_counts[c];
    // Arrival numbers start at 1, so 0 in m_latest can mean no report.
    m_latest[c] = ++m_arrivals;
    return wasEmpty;
}

ReportBurst::Taken ReportBurst::take() {
    Taken taken;
    std::array<unsigned, 256> latest;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        taken.counts = m_counts;
        latest = m_latest;
        m_counts.fill(0);
        m_latest.fill(0);
        m_arrivals = 0;
    }
    for (int c = 0; c < 256; ++c)
        if (latest[size_t(c)] != 0)
            taken.commands.append(c);
    // Reports 5, 9, 5 leave latest[5] = 3 and latest[9] = 2, giving 9, 5.
    std::sort(taken.commands.begin(), taken.commands.end(),
              [&latest](int a, int b) { return latest[size_t(a)] < latest[size_t(b)]; });
    return taken;
}
