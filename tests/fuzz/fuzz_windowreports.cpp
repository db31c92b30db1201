// The window against the linked unit, fed the unit's reports as fuzzed input: every kind of
// report, in range and beyond, at full speed. The one finding besides a crash or a sanitizer
// report: the editor wrote something no report asked for (a refresh talked back).
//
// Input: the byte string the report driver reads report by report (tests/mainwindow/helpers).
// The window is built once, offscreen, and keeps what the reports before left in it.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "reportstorm.h"
#include "windowfixture.h"

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// At most this many reports an input: the window handles a report in a few milliseconds under the
// sanitizers, so inputs stay quick, and longer sequences come from what each input leaves in the
// window for the next.
constexpr int MaxReports = 8;

WindowFixture *fixture = nullptr;
ReportStorm *storm = nullptr;

// At the end of the run the window stops its workers before the process goes; the application
// stays, as it does for the whole run.
void tearDown() {
    delete storm;
    delete fixture;
}

// The window keeps what each input leaves (list rows, module page rows, caches), so an input nearly
// always allocates more than it frees, and libFuzzer would run every new input again and scan the
// whole heap for leaks: half of the run's time. Leaks are still looked for once, when the run ends
// with the window deleted. Nor is the corpus folder read back each second: that runs every input
// this run added a second time. Put first, so that flags given on the command line win.
void withoutReruns(int *argc, char ***argv) {
    static std::vector<char *> args;
    static char noLeakCheck[] = "-detect_leaks=0";
    static char noReload[] = "-reload=0";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, {noLeakCheck, noReload});
    args.push_back(nullptr);
    *argc += 2;
    *argv = args.data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    withoutReruns(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    new QApplication(*argc, *argv);
    fixture = new WindowFixture;
    if (!fixture->waitStartupRead()) {
        std::fprintf(stderr, "the window's start-up read did not end\n");
        std::abort();
    }
    QTest::qWait(100);
    storm = new ReportStorm(*fixture);
    std::atexit(tearDown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string wrote = storm->run(data, size, MaxReports);
    if (!wrote.empty()) {
        std::fprintf(stderr, "the window talked back:\n%safter the reports\n%s", wrote.c_str(),
                     storm->lastReports().c_str());
        std::abort();
    }
    return 0;
}
