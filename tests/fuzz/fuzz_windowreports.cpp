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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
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
