// The start-up read as the shipped editor does it: the real window, shown offscreen, against the linked
// virtual unit, unpaced, with logging as shipped. The unit holds its answers back until the window is
// up and idle and all of them are made, then lets them go at once, so the pace is the editor's own:
// the time per frame from the first to the last frame applied, with the window taking the bursts
// meanwhile. Beside it the CPU time per frame of the receive worker and of the GUI thread (the bursts
// and the end of the read), and when the window had shown the end of the read. The stand-in's own
// share (the same answers only read off the link) is measured alone and left out of the figure.
#include "appfirmware.h"
#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "deviceframe.h"
#include "devicestate.h"
#include "mainwindow.h"
#include "mainwindowprobe.h"
#include "mylibusb.h"
#include "presetpacknum.h"
#include "usbreceivethread.h"
#include "versioncheck.h"
#include "virtualunit.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using windowbench::startupReadDone;

using Clock = std::chrono::steady_clock;
constexpr int Runs = 5;

constexpr int HoldBackMs = 400;

struct Run {
    int frames = 0;
    double wallUs = 0;    // first to last frame applied, per frame
    double receiveUs = 0; // the receive worker's CPU time per frame
    double windowUs = 0;  // the GUI thread's, until it has shown the end of the read
    double endMs = 0;     // from the last frame applied to the end of the read shown
};

double cpuUs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

Run startupRead() {
    auto unit = windowbench::attachSeededUnit();

    unit->setHeld(true);

    Run run;
    std::atomic<int> applied{0};
    clockid_t guiClock{};
    pthread_getcpuclockid(pthread_self(), &guiClock);
    clockid_t receiveClock{};
    double receiveAtFirst = 0, guiAtFirst = 0;
    Clock::time_point first{}, windowDone{};
    std::atomic<Clock::rep> last{0};
    auto *window = new MainWindow;
    MainWindowProbe probe(window);
    usbReceiveThread *receive = probe.receive();
    // In the receive worker, behind each report applied: a count, and the clocks at the first.
    QObject::connect(
        receive, &usbReceiveThread::SendDataToUi, receive,
        [&](int) {
            if (applied++ == 0) {
                pthread_getcpuclockid(pthread_self(), &receiveClock);
                receiveAtFirst = cpuUs(receiveClock);
                guiAtFirst = cpuUs(guiClock);
                first = Clock::now();
            }
            last = Clock::now().time_since_epoch().count();
        },
        Qt::DirectConnection);
    // Connected after the window's own, so it runs once the window has shown the burst.
    QObject::connect(
        receive, &usbReceiveThread::reportsPending, window,
        [&] {
            if (startupReadDone() && windowDone == Clock::time_point{})
                windowDone = Clock::now();
        },
        Qt::QueuedConnection);
    window->show();
    // The window is up and idle, every answer made: then the unit lets them all go at once.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < HoldBackMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    unit->setHeld(false);
    while (windowDone == Clock::time_point{} && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    run.frames = applied;
    if (run.frames > 0 && windowDone != Clock::time_point{}) {
        run.receiveUs = (cpuUs(receiveClock) - receiveAtFirst) / run.frames;
        run.windowUs = (cpuUs(guiClock) - guiAtFirst) / run.frames;
        const Clock::time_point lastApplied{Clock::duration(last.load())};
        run.wallUs =
            std::chrono::duration<double, std::micro>(lastApplied - first).count() / (run.frames - 1);
        run.endMs = std::chrono::duration<double, std::milli>(windowDone - lastApplied).count();
    }
    delete window;
    vu::reset();
    return run;
}

// The stand-in's own share of that pace: the same answers, released at once, only read off the link.
double standInUsPerFrame(int frames) {
    auto unit = windowbench::attachSeededUnit();
    unit->setHeld(true);
    MyLibusb link;
    if (frames <= 0 || link.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease,
                                 nullptr, false) != 1)
        return 0;
    for (const uint8_t cmd : {uint8_t(CmdRequestSystemData), uint8_t(CmdRequestAllPresets)}) {
        uint8_t frame[DeviceFrame::frameSize(2)] = {};
        DeviceFrame::start(frame, cmd, cmd == CmdRequestSystemData ? 2 : 0);
        DeviceFrame::complete(frame);
        link.HID_Write(frame, DeviceFrame::length(frame) + DeviceFrame::Overhead, 500);
    }
    unit->setHeld(false);
    uint8_t report[MyLibusb::HidReportSize];
    const Clock::time_point start = Clock::now();
    while (link.HID_Read(report, 0) > 0) {
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
    link.Close();
    vu::reset();
    return us;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir settings;
    VersionCheck::setSettingsFolder(settings.path());
    // A run takes a few milliseconds, so one scheduler hiccup shows: the best of a few runs.
    Run best;
    for (int i = 0; i < Runs; ++i) {
        const Run r = startupRead();
        if (r.wallUs > 0 && (best.wallUs == 0 || r.wallUs < best.wallUs))
            best = r;
    }
    double standIn = 0;
    for (int i = 0; i < Runs; ++i) {
        const double us = standInUsPerFrame(best.frames);
        standIn = i == 0 ? us : std::min(standIn, us);
    }
    // The stand-in's own cost is not the editor's.
    const double own = best.wallUs - standIn;
    std::printf(
        "startup_read window: the shipped receive path with the window consuming, logging as shipped, "
        "unpaced (best of %d): %d frames, the editor's cost %.2f us per frame (%.0f frames applied per "
        "second) with the stand-in's reads (%.2f us per frame) left out, %.2f us with them; CPU per "
        "frame: receive worker %.2f us, window %.2f us; the window had shown the end of the read "
        "%.1f ms after the last frame%s\n",
        Runs, best.frames, own, own > 0 ? 1e6 / own : 0.0, standIn, best.wallUs, best.receiveUs,
        best.windowUs, best.endMs, best.wallUs > 0 ? "" : " (incomplete)");
    return 0;
}
