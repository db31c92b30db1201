// The updater writing a 1 MiB container into the paced virtual boot loader, through its controller as
// the window drives it; the reference is the wire time of every report of the same exchange (one
// 64-byte report per millisecond each way), taken from the unit's log.

#include "bootloader.h"
#include "containerbuilder.h"
#include "core.h"
#include "mylibusb.h"
#include "virtualunit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    QTemporaryDir dir;

    vu::reset();
    auto loader = std::make_shared<vu::BootLoader>();
    auto unit = vu::attach({0x0483, 0x5703, 200, vu::Transport::Hid, 1, 3}, loader);
    unit->setPaced(true);
    if (main_core.USBInit() != 1) {
        std::printf("updater_write: the boot loader was not found\n");
        return 0;
    }
    unit->clearLog();

    TestContainer c;
    c.branches = {{TestContainer::pattern(1024 * 1024, 3)}};
    vf_path = writeFile(dir.path(), QStringLiteral("fw.vf"), c.build());

    // Timed when the window would show the outcome ("Update Succeed" reaches the GUI thread), before the
    // controller joins its reader, which may take a read time-out and is not part of the update.
    QString result;
    double elapsed = 0;
    QElapsedTimer clock;
    QEventLoop loop;
    QObject::connect(&main_core, &Core::updateInfo, &app, [&](int type, QVariant info) {
        if (type != 0 || !result.isEmpty())
            return;
        elapsed = double(clock.nsecsElapsed()) / 1e6;
        result = info.toString();
        loop.quit();
    });
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    clock.start();
    main_core.startUpdate();
    loop.exec();

    size_t reports = 0;
    for (const vu::LoggedFrame &f : unit->log())
        reports += (f.bytes.size() + MyLibusb::HidDataPerReport - 1) / MyLibusb::HidDataPerReport;
    main_core.shutdown();
    vu::reset();
    std::printf("updater_write: 1 MiB in %.1f ms to \"%s\", paced wire time %zu ms, ratio %.3f\n", elapsed,
                result.isEmpty() ? "no result" : qPrintable(result), reports,
                reports ? elapsed / double(reports) : 0.0);
    return 0;
}
