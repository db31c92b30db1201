// The shipped updater writing a 1 MiB container into the paced virtual boot loader, as a user runs it:
// the updater's own start-up (runUpdater), its prompt answered, its window's start button clicked, timed
// until the window's status line shows the outcome.
//
// The reference is the wire time of the exchange on the boot loader's own timetable, taken from the
// container, not from the run: one 64-byte report per millisecond each way, and the loader answers each
// frame one report after the frame has crossed. The stand-in's own handling is not the updater's: the
// paced wire schedules each report as if the unit had handed back on time (virtualunit/pacedwire.h).

#include "bootloader.h"
#include "containerbuilder.h"
#include "core.h"
#include "entry.h"
#include "mylibusb.h"
#include "virtualunit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

size_t reports(size_t frameBytes) {
    return (frameBytes + MyLibusb::HidDataPerReport - 1) / MyLibusb::HidDataPerReport;
}

// Reports on the wire, one after the other, of the update of this container: the handshake (enter,
// query and its answer, erase and its answer), each block and its answer, one jump a branch, the reset.
size_t wireReports(const TestContainer &c) {
    const size_t frame = 6; // AA 55, length, CRC around the command and its payload
    size_t n = reports(frame + 2) + reports(frame + 2) + reports(frame + 1 + 55) + reports(frame + 5) +
               reports(frame + 2);
    for (const TestBranch &b : c.branches)
        n += size_t(b.data.size() / 512) * (reports(frame + 515) + reports(frame + 4)) + reports(frame + 5);
    return n + reports(frame + 2);
}

QWidget *updaterWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainWindow") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QTemporaryDir dir;

    vu::reset();
    auto loader = std::make_shared<vu::BootLoader>();
    auto unit = vu::attach({0x0483, 0x5703, 200, vu::Transport::Hid, 1, 3}, loader);
    unit->setPaced(true);

    TestContainer c;
    c.branches = {{TestContainer::pattern(1024 * 1024, 3)}};
    const QString container = writeFile(dir.path(), QStringLiteral("fw.vf"), c.build());

    QString result;
    double elapsed = 0;
    QElapsedTimer clock;
    // The prompt, then the window: Ok, then start once the window is up, as a user does.
    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            if (auto *ok = box->findChild<QPushButton *>(QStringLiteral("messageBoxButton")))
                ok->click();
            return;
        }
        QWidget *window = updaterWindow();
        if (!window)
            return;
        poll->stop();
        auto *status = window->findChild<QLabel *>(QStringLiteral("updateNum"));
        // Connected after the window's own slot: this one runs once the status line shows the text.
        QObject::connect(&main_core, &Core::updateInfo, window, [&, window, status](int type, QVariant) {
            if (type != 0 || !result.isEmpty())
                return;
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            result = status->text();
            QTimer::singleShot(0, window, &QWidget::close);
        });
        vf_path = container;
        unit->clearLog();
        clock.start();
        window->findChild<QPushButton *>(QStringLiteral("startButton"))->click();
    });
    poll->start(10);
    QTimer::singleShot(300000, &app, [] {
        if (QWidget *window = updaterWindow())
            window->close();
    });
    if (runUpdater(app) != 0 && result.isEmpty()) {
        std::printf("updater_write: the updater did not run its window\n");
        return 0;
    }

    const size_t wire = wireReports(c);
    size_t logged = 0;
    for (const vu::LoggedFrame &f : unit->log())
        logged += reports(f.bytes.size());
    vu::reset();
    const size_t blocks = size_t(c.branches[0].data.size() / 512);
    std::printf("updater_write: 1 MiB in %.1f ms to \"%s\", paced wire time %zu ms, ratio %.4f, "
                "overhead %.0f us per block%s\n",
                elapsed, result.isEmpty() ? "no result" : qPrintable(result), wire, elapsed / double(wire),
                (elapsed - double(wire)) * 1000.0 / double(blocks),
                logged == wire ? "" : qPrintable(QStringLiteral(" (the unit saw %1 reports)").arg(logged)));
    return 0;
}
