// The module page of the real window, offscreen, against the linked virtual unit. Knob to wire: a
// knob's control emits valueChanged (the first edit of a burst) and the time runs until the paced
// unit has the module frame; the reference is the 100 ms burst, one 5 ms pass of the send thread and
// the frame's paced wire time. Module page: a click on another module's chain tile until the window has
// painted the new page, against one 16 ms frame.

#include "appfirmware.h"
#include "circlesliderwithspinbox.h"
#include "custombutton.h"
#include "customcircleslider.h"
#include "devicecmd.h"
#include "deviceframe.h"
#include "devicestate.h"
#include "mainwindow.h"
#include "mainwindowprobe.h"
#include "mylibusb.h"
#include "presetpacknum.h"
#include "usbsendthread.h"
#include "versioncheck.h"
#include "virtualunit.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using windowbench::quantile;
using windowbench::runUntil;
using windowbench::startupReadDone;

using Clock = std::chrono::steady_clock;
constexpr int BurstMs = 100;
constexpr int Edits = 60;
constexpr int Rebuilds = 200;
constexpr ModuleNumDef Module = MODULE_DS;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Notes the window's repaints: an update request paints every dirty widget before it returns.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::UpdateRequest)
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir settings;
    VersionCheck::setSettingsFolder(settings.path());

    auto unit = windowbench::attachSeededUnit();

    MainWindow window;
    window.show();
    // The start-up read runs unpaced; only the edits are paced.
    if (!runUntil(startupReadDone, 30000)) {
        std::printf("knob_to_wire: the start-up read did not end\n");
        return 0;
    }
    runUntil([] { return false; }, 100);
    unit->setPaced(true);
    MainWindowProbe probe(&window);

    probe.modulePage()->moduleTypeNameListInit(Module);
    const uchar moduleCmd = uchar(CmdModuleData + Module);
    std::vector<double> latency;
    for (int e = 0; e < Edits; ++e) {
        CircleSliderWithSpinBox *control = probe.paraControl(0);
        auto *knob = control->findChild<CustomCircleSlider *>();
        unit->clearLog();
        const Clock::time_point edited = Clock::now();
        knob->setValue(knob->value() == 10 ? 20 : 10);
        const bool arrived = runUntil(
            [&] {
                for (const vu::LoggedFrame &f : unit->received())
                    if (f.command() == moduleCmd)
                        return true;
                return false;
            },
            2000);
        if (!arrived)
            continue;
        for (const vu::LoggedFrame &f : unit->received())
            if (f.command() == moduleCmd)
                latency.push_back(ms(f.time - edited));
        // The unit's page echo comes back before the next burst starts.
        runUntil([] { return false; }, 20);
    }

    // A click on another module's tile, through the window as a user's click, until the new page is
    // painted. The unit's page echo is let in before the next click.
    unit->setPaced(false);
    PaintWatch watch;
    window.installEventFilter(&watch);
    std::vector<double> rebuild;
    const int modules[] = {MODULE_DS, MODULE_DELAY, MODULE_EQ, MODULE_AMP};
    for (int i = 0; i < Rebuilds; ++i) {
        CustomButton *tile = probe.chainButtons()[modules[i % 4]];
        runUntil([] { return false; }, 30);
        watch.painted = false;
        const Clock::time_point start = Clock::now();
        QTest::mouseClick(tile, Qt::LeftButton);
        if (!runUntil([&] { return watch.painted; }, 2000))
            continue;
        rebuild.push_back(ms(Clock::now() - start));
    }
    window.removeEventFilter(&watch);

    if (latency.empty()) {
        std::printf("knob_to_wire: no module frame reached the unit\n");
    } else {
        const int frame = DeviceFrame::Overhead + 1 + ModuleBlockBytes[Module];
        const double wireMs = (frame + MyLibusb::HidDataPerReport - 1) / MyLibusb::HidDataPerReport;
        const double reference = BurstMs + usbSendThread::PassSleepMs + wireMs;
        std::printf("knob_to_wire: median %.1f ms, p95 %.1f ms over %zu knob edits; reference %d ms burst + "
                    "%d ms pass + %.0f ms wire = %.0f ms, p95 ratio %.2f\n",
                    quantile(latency, 0.5), quantile(latency, 0.95), latency.size(), BurstMs,
                    usbSendThread::PassSleepMs, wireMs, reference, quantile(latency, 0.95) / reference);
    }
    if (rebuild.empty()) {
        std::printf("module_page_click: no click was painted\n");
        return 0;
    }
    std::printf("module_page_click: click on another module's tile to the new page painted, median %.2f ms, "
                "p95 %.2f ms over %zu clicks; reference one 16 ms frame, p95 ratio %.2f\n",
                quantile(rebuild, 0.5), quantile(rebuild, 0.95), rebuild.size(),
                quantile(rebuild, 0.95) / 16.0);
    return 0;
}
