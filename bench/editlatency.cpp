// Edit-to-wire latency of a queued module edit against the paced virtual unit. A knob edit is written
// into the image at once and, as the window does, sent once per 100 ms burst: the burst's end queues one
// page request and one module frame, and the send thread takes one code per 5 ms pass. Measured from the
// edit to the moment the unit has the module frame; the reference is the 100 ms burst plus one pass,
// plus the paced wire time of the two frames measured in the same run.

#include "appfirmware.h"
#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "deviceframe.h"
#include "globaldata.h"
#include "mylibusb.h"
#include "sqqueue.h"
#include "usbreceivethread.h"
#include "usbsendthread.h"
#include "versioncheck.h"
#include "virtualunit.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BurstMs = 100;
constexpr int Edits = 100;
constexpr ModuleNumDef Module = MODULE_DS;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    QTemporaryDir settings;
    VersionCheck::setSettingsFolder(settings.path());

    vu::reset();
    resetGlobalData();
    Queue::InitQueue(&cmdQueue);
    vu::Identity id;
    id.productId = 0x5706;
    id.release = 200;
    auto unit = vu::attach(id, std::make_shared<vu::AppFirmware>());
    unit->setPaced(true);

    MyLibusb link;
    if (link.Open(0x0483, 0x5706, 200, nullptr, false) != 1) {
        std::printf("edit_to_wire: no unit\n");
        return 0;
    }
    usbReceiveThread receiver(&link);
    usbSendThread sender(&receiver);
    sender.start();

    const uchar moduleCmd = uchar(CmdModuleData + Module);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> offset(0, BurstMs - 1);
    std::vector<double> latency, wire;
    // Bursts run on a fixed 100 ms grid; each edit falls at a random point of one burst.
    Clock::time_point burstStart = Clock::now();
    for (int e = 0; e < Edits; ++e) {
        unit->clearLog();
        burstStart += std::chrono::milliseconds(BurstMs);
        const Clock::time_point editAt = burstStart - std::chrono::milliseconds(BurstMs - offset(random));
        std::this_thread::sleep_until(editAt);
        const Clock::time_point edited = Clock::now();
        m_cGlobalDataFunPro.SetData(Module, 0, 0, ushort(e));
        std::this_thread::sleep_until(burstStart);
        m_cGlobalDataFunPro.RequestedPage = UI_HOME;
        Queue::EnQueue(&cmdQueue, CmdDisplayPage);
        Queue::EnQueue(&cmdQueue, moduleCmd);
        const Clock::time_point queued = Clock::now();
        if (!unit->waitReceived(2, 2000))
            continue;
        for (const vu::LoggedFrame &f : unit->received()) {
            if (f.command() != moduleCmd)
                continue;
            latency.push_back(ms(f.time - edited));
            wire.push_back(ms(f.time - queued));
        }
        burstStart = std::max(burstStart, Clock::now());
    }
    sender.setThreadFlags(false);
    sender.wait();
    link.Close();
    vu::reset();

    if (latency.empty()) {
        std::printf("edit_to_wire: no module frame reached the unit\n");
        return 0;
    }
    auto quantile = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    };
    // Paced wire time of the page request (9 bytes) and the module frame: one report per millisecond each.
    const int moduleFrame = DeviceFrame::Overhead + 1 + ModuleBlockBytes[Module];
    const double wireMs = 1 + (moduleFrame + MyLibusb::HidDataPerReport - 1) / MyLibusb::HidDataPerReport;
    const double reference = BurstMs + usbSendThread::PassSleepMs + wireMs;
    std::printf("edit_to_wire: median %.1f ms, p95 %.1f ms over %zu edits (queue to wire: median %.1f ms); "
                "reference %d ms burst + %d ms pass + %.0f ms wire = %.0f ms, p95 ratio %.2f\n",
                quantile(latency, 0.5), quantile(latency, 0.95), latency.size(), quantile(wire, 0.5), BurstMs,
                usbSendThread::PassSleepMs, wireMs, reference, quantile(latency, 0.95) / reference);
    return 0;
}
