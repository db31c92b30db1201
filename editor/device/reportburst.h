#pragma once

#include <QVector>
#include <array>
#include <mutex>

// What a burst of applied reports changed: the receive worker records each report's command, the
// window takes them all at once. A fast unit so wakes the GUI thread once per burst, not once per
// frame, and the window shows each kind of news once with the image as it stands.
class ReportBurst {
public:
    struct Taken {
        // Each command once, in the order of its latest report.
        QVector<int> commands;
        // Reports of each command in the burst.
        std::array<int, 256> counts{};
    };

    // Records a report of cmd (0..255); true when the burst was empty, so its taker must be woken.
    bool add(int cmd);
    // Everything recorded since the last take; the burst starts empty again.
    Taken take();

private:
    std::mutex m_lock;
    std::array<int, 256> m_counts{};
    // The arrival number of each command's latest report; 0 for none.
    std::array<unsigned, 256> m_latest{};
    unsigned m_arrivals = 0;
};
