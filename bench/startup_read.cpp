// The editor's start-up read (system data, 2,048 stored packets, the current preset) against the virtual
// unit. Paced: one 64-byte report per millisecond each way, compared with the wire time of the same
// reports. Unpaced: how many frames per second the receive side applies, beside the editor's own cost
// per frame: the same input reports replayed straight into the receive object, no unit and no thread.

#include "appfirmware.h"
#include "globaldata.h"
#include "mylibusb.h"
#include "usbreceivethread.h"
#include "versioncheck.h"
#include "virtualunit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int ExpectedFrames = 6 + 2048 + 8;

constexpr int ReplayRounds = 5;
constexpr int UnpacedRuns = 5;

struct Run {
    double elapsedMs = 0;
    double wireMs = 0;
    int frames = 0;
    bool complete = false;
    double ownUsPerFrame = 0; // unpaced only: the editor's receive path alone
};

using Report = std::array<uint8_t, MyLibusb::HidReportSize>;

// The unit's frames as the input reports that carried them: count byte, up to 63 frame bytes, padding.
std::vector<Report> inputReports(const std::vector<vu::LoggedFrame> &log, int &frames) {
    std::vector<Report> reports;
    frames = 0;
    for (const vu::LoggedFrame &f : log) {
        if (f.fromHost || f.raw)
            continue;
        ++frames;
        for (size_t at = 0; at < f.bytes.size(); at += MyLibusb::HidDataPerReport) {
            const size_t n = std::min<size_t>(MyLibusb::HidDataPerReport, f.bytes.size() - at);
            Report r{};
            r[0] = uint8_t(n);
            std::copy_n(f.bytes.begin() + long(at), n, r.begin() + 1);
            reports.push_back(r);
        }
    }
    return reports;
}

// Parses and applies the reports on this thread, as the receive worker would; the best of a few rounds.
double ownUsPerFrame(MyLibusb &link, std::vector<Report> &reports, int frames) {
    double best = 0;
    for (int round = 0; round < ReplayRounds && frames > 0; ++round) {
        resetGlobalData();
        usbReceiveThread receiver(&link);
        QElapsedTimer t;
        t.start();
        for (auto &r : reports)
            receiver.AnalysisData(r.data(), int(r.size()));
        const double us = t.nsecsElapsed() / 1e3 / frames;
        best = round == 0 ? us : std::min(best, us);
    }
    return best;
}

Run startupRead(bool paced) {
    vu::reset();
    resetGlobalData();
    auto fw = std::make_shared<vu::AppFirmware>();
    fw->seedVaried(1);
    vu::Identity id;
    id.productId = 0x5706;
    id.release = 200;
    auto unit = vu::attach(id, fw);
    unit->setPaced(paced);

    MyLibusb link;
    Run run;
    if (link.Open(0x0483, 0x5706, 200, nullptr, false) != 1)
        return run;
    QThread worker;
    auto *receiver = new usbReceiveThread(&link);
    receiver->moveToThread(&worker);

    std::atomic<int> applied{0};
    std::atomic<qint64> lastNs{0};
    QElapsedTimer clock;
    // Counted in the receive worker, right after each report is applied.
    QObject::connect(
        receiver, &usbReceiveThread::SendDataToUi, receiver,
        [&](int) {
            lastNs = clock.nsecsElapsed();
            ++applied;
        },
        Qt::DirectConnection);

    receiver->setRunFlag(true);
    worker.start();
    QMetaObject::invokeMethod(receiver, "ReadThread", Qt::QueuedConnection);

    clock.start();
    receiver->RequestDeviceSystemData();
    receiver->RequestAllPresetData();
    while (applied < ExpectedFrames && clock.elapsed() < 120000)
        QThread::msleep(2);

    run.frames = applied;
    run.complete = applied >= ExpectedFrames;
    run.elapsedMs = lastNs / 1e6;
    // Wire time: every report of the exchange, both directions, one millisecond each.
    size_t reports = 0;
    for (const auto &f : unit->log())
        reports += (f.bytes.size() + MyLibusb::HidDataPerReport - 1) / MyLibusb::HidDataPerReport;
    run.wireMs = double(reports);

    receiver->setRunFlag(false);
    worker.quit();
    worker.wait();
    if (!paced && run.complete) {
        int frames = 0;
        auto reports = inputReports(unit->log(), frames);
        run.ownUsPerFrame = ownUsPerFrame(link, reports, frames);
    }
    link.Close();
    delete receiver;
    vu::reset();
    return run;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("device.report.info=false\ndefault.debug=false"));
    QTemporaryDir settings; // no settings file: the unit's default version is accepted
    VersionCheck::setSettingsFolder(settings.path());

    const Run paced = startupRead(true);
    std::printf("startup_read paced: %.1f ms to the last packet applied, wire time %.1f ms, ratio %.3f%s\n",
                paced.elapsedMs, paced.wireMs, paced.wireMs > 0 ? paced.elapsedMs / paced.wireMs : 0.0,
                paced.complete ? "" : " (incomplete)");
    // A run takes a few milliseconds, so one scheduler hiccup shows: the best of a few runs.
    Run unpaced = startupRead(false);
    for (int i = 1; i < UnpacedRuns; ++i) {
        const Run again = startupRead(false);
        if (again.complete && (!unpaced.complete || again.elapsedMs < unpaced.elapsedMs))
            unpaced = again;
    }
    const double perFrameUs = unpaced.frames > 0 ? unpaced.elapsedMs * 1e3 / unpaced.frames : 0.0;
    std::printf("startup_read unpaced (best of %d): %d frames in %.1f ms, %.0f frames applied per second, "
                "%.2f us per frame; "
                "the editor's receive path alone %.2f us per frame, ratio %.2f%s\n",
                UnpacedRuns, unpaced.frames, unpaced.elapsedMs,
                unpaced.elapsedMs > 0 ? unpaced.frames * 1000.0 / unpaced.elapsedMs : 0.0, perFrameUs,
                unpaced.ownUsPerFrame, unpaced.ownUsPerFrame > 0 ? perFrameUs / unpaced.ownUsPerFrame : 0.0,
                unpaced.complete ? "" : " (incomplete)");
    return 0;
}
