// The window under a unit that reports once per millisecond: page reports, preset selects and module
// reports with changing types, mixed, for 10 s, through the real window shown offscreen against the
// linked virtual unit. Every 100 ms a click on a chain tile is posted to the window as the
// windowing system would deliver it; the figure is how long the click waits before the tile takes
// it, against 100 ms, and how much the resident memory grows over the flood.
#include "appfirmware.h"
#include "cglobaldatafunpro.h"
#include "custombutton.h"
#include "devicecmd.h"
#include "devicestate.h"
#include "mainwindow.h"
#include "mainwindowprobe.h"
#include "mylibusb.h"
#include "presetpacknum.h"
#include "versioncheck.h"
#include "virtualunit.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using windowbench::quantile;
using windowbench::runUntil;
using windowbench::startupReadDone;

using Clock = std::chrono::steady_clock;
constexpr int FloodMs = 10000;
constexpr int ClickEveryMs = 100;

double rssMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The i-th report of the flood.
void sendReport(vu::Unit &unit, int i) {
    const int m = (i / 3) % 4 == 3 ? MODULE_DELAY : (i / 3) % 4; // DYN, WAH, DS, DELAY
    switch (i % 3) {
    case 0: // the home page with a module open
        unit.sendFrame(CmdDisplayPage, {uint8_t(UI_HOME), uint8_t(m + 1)});
        break;
    case 1: // another preset
        unit.sendFrame(CmdPresetSelect, {uint8_t(i % 20), uint8_t(m)});
        break;
    default: { // the module's state, type and values
        vu::Bytes payload;
        const int words = 2 + ModuleParamCount[m];
        for (int k = 0; k < words; ++k) {
            const int v = k == 0 ? 1 : k == 1 ? (i / 12) % 3 : 10 + i % 7;
            payload.push_back(uint8_t(v >> 8));
            payload.push_back(uint8_t(v & 0xFF));
        }
        unit.sendFrame(uint8_t(CmdModuleData + m), payload);
        break;
    }
    }
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir settings;
    VersionCheck::setSettingsFolder(settings.path());
    auto unit = windowbench::attachSeededUnit();

    MainWindow window;
    window.show();
    if (!runUntil(startupReadDone, 30000)) {
        std::printf("report_flood: the start-up read did not end\n");
        return 0;
    }
    runUntil([] { return false; }, 1500);
    MainWindowProbe probe(&window);
    const double rssBefore = rssMiB();

    std::atomic<bool> flooding{true};
    std::atomic<int> sent{0};
    std::thread unitSide([&] {
        Clock::time_point next = Clock::now();
        for (int i = 0; flooding; ++i) {
            sendReport(*unit, i);
            ++sent;
            if (i % 100 == 0)
                unit->clearLog(); // the unit's own log is not the window's memory
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
    });

    std::vector<double> waits;
    Clock::time_point posted{};
    bool waiting = false;
    CustomButton *tile = probe.chainButtons()[MODULE_EQ];
    QObject::connect(tile, &QPushButton::clicked, &window, [&] {
        if (waiting)
            waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
        waiting = false;
    });
    QElapsedTimer flood;
    flood.start();
    qint64 nextClick = ClickEveryMs;
    double rssPeak = rssBefore;
    while (flood.elapsed() < FloodMs) {
        if (!waiting && flood.elapsed() >= nextClick) {
            const QPointF at(tile->width() / 2.0, tile->height() / 2.0);
            posted = Clock::now();
            waiting = true;
            QCoreApplication::postEvent(tile, new QMouseEvent(QEvent::MouseButtonPress, at, Qt::LeftButton,
                                                              Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(tile, new QMouseEvent(QEvent::MouseButtonRelease, at, Qt::LeftButton,
                                                              Qt::NoButton, Qt::NoModifier));
            nextClick = flood.elapsed() + ClickEveryMs;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        rssPeak = std::max(rssPeak, rssMiB());
    }
    flooding = false;
    unitSide.join();
    const int clicks = int(waits.size()) + (waiting ? 1 : 0);
    runUntil([] { return false; }, 1000);
    const double rssAfter = rssMiB();
    if (waits.empty()) {
        std::printf("report_flood: no click was taken in %d ms\n", FloodMs);
        return 0;
    }
    std::printf("report_flood: %d reports in %d ms, mixed; a click waited median %.1f ms, p95 %.1f ms, "
                "max %.1f ms over %d clicks (%zu taken), reference 100 ms, max ratio %.2f; resident memory "
                "%.1f MiB before, peak %.1f, %.1f after (grew %.1f MiB)\n",
                sent.load(), FloodMs, quantile(waits, 0.5), quantile(waits, 0.95), quantile(waits, 1.0),
                clicks, waits.size(), quantile(waits, 1.0) / 100.0, rssBefore, rssPeak, rssAfter,
                rssAfter - rssBefore);
    return 0;
}
