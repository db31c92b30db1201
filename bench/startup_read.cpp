// The editor's start-up read (system data, 2,048 stored packets, the current preset) against the virtual
// unit. Paced: one 64-byte report per millisecond each way, compared with the wire time of the same
// reports. Unpaced: how many frames per second the receive side applies.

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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int ExpectedFrames = 6 + 2048 + 8;

struct Run {
    double elapsedMs = 0;
    double wireMs = 0;
    int frames = 0;
    bool complete = false;
};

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
    const Run unpaced = startupRead(false);
    std::printf("startup_read unpaced: %d frames in %.1f ms, %.0f frames applied per second%s\n",
                unpaced.frames, unpaced.elapsedMs,
                unpaced.elapsedMs > 0 ? unpaced.frames * 1000.0 / unpaced.elapsedMs : 0.0,
                unpaced.complete ? "" : " (incomplete)");
    return 0;
}
