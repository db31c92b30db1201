// The unit's side of the wire as outside input: bytes arrive as 64-byte HID input reports, go through
// the frame parser and into the report application on a fresh power-on image, and the window's reads
// of the image follow every applied report.
//
// Input: byte 0 picks the form (bit 0) and whether backup answers find their request waiting (bit 1),
// byte 1 the report size (1..63 data bytes), the rest is either the raw
// byte stream or, so that the fuzzer reaches every command past the CRC, a list of frames
// (command, payload length, payload) that the harness completes with their CRC.
#include "backupfile.h"
#include "capturelink.h"
#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "deviceframe.h"
#include "fuzzlink.h"
#include "globaldata.h"
#include "imagereset.h"
#include "presetpacknum.h"
#include "usbreceivethread.h"
#include "versioncheck.h"

#include <QByteArray>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QVarLengthArray>
#include <QVector>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

MyLibusb &link() {
    static MyLibusb *l = [] {
        qInstallMessageHandler(quiet);
        static QTemporaryDir settings; // no settings file: the default version rules
        VersionCheck::setSettingsFolder(settings.path());
        auto *made = new MyLibusb;
        made->deviceType = DEVICE_TYPE_5; // the editor's unit, a HID kind; nothing is opened
        return made;
    }();
    return *l;
}

QVector<QByteArray> framesFrom(const uint8_t *data, size_t size) {
    QVector<QByteArray> frames;
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t cmd = data[at];
        size_t n = (data[at + 1] | (data[at + 2] << 8)) % 530;
        at += 3;
        if (n > size - at)
            n = size - at;
        QByteArray f(int(n) + DeviceFrame::Overhead, 0);
        auto *b = reinterpret_cast<uint8_t *>(f.data());
        b[0] = DeviceFrame::Header1;
        b[1] = DeviceFrame::Header2;
        b[2] = uint8_t((n + 1) & 0xFF);
        b[3] = uint8_t((n + 1) >> 8);
        b[4] = cmd;
        std::memcpy(b + 5, data + at, n);
        DeviceFrame::complete(b);
        frames.append(f);
        at += n;
    }
    return frames;
}

// What the window reads after a report (the device layer's accessors only): every value must come back
// through the accessors' failure values, never from beyond a table.
// While a request's frame is being written (the staging buffer held), reads wait for the write's end,
// as the window's queued reads would.
bool g_inWrite = false;
QVector<int> g_deferred;

void readBack(int cmd) {
    if (g_inWrite) {
        g_deferred.append(cmd);
        return;
    }
    cGlobalDataFunPro &g = m_cGlobalDataFunPro;
    const int m = g.GetModuleNumWithCmd(ushort(cmd));
    for (int module = 0; module < ModuleCount; ++module) {
        const auto mod = ModuleNumDef(module);
        if (m >= 0 && module != m)
            continue;
        g.GetModuleState(mod);
        const int type = g.GetModuleType(mod);
        for (int i = 0; i < ModuleParamCount[module]; ++i)
            g.GetData(mod, ushort(type < 0 ? 0 : type), uchar(i));
        auto staged = g.GetModuleSendAddr(mod, 2 + ModuleParamCount[module]);
    }
    int sub = 0;
    g.GetCurrentDisplayUI(sub);
    g.GetCurrentPresetNum();
    g.GetSaveLocation();
    for (int s = 0; s < IrSlotCount; ++s)
        g.GetSpecifyIrTypeName(ushort(s));
    g.GetSpecifyPresetName(ushort(g.GetCurrentPresetNum()));
    g.GetPresetName();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    MyLibusb &l = link();
    static ImageReset image;
    static int inputs = 0;
    // The report application writes a stored preset's records only for its packets and for a save: the
    // presets those name are put back with everything outside the preset tables; now and then the whole
    // image is checked, so that a write elsewhere does not go unseen.
    struct Reset {
        ~Reset() {
            QVarLengthArray<int, 16> touched;
            for (int n = 0; n < PresetCount; ++n)
                if (presetPackNum[n].exchange(0) != 0)
                    touched.append(n);
            const int saved = m_cGlobalDataFunPro.SaveLocation.exchange(0);
            if (saved >= 0 && saved < PresetCount)
                touched.append(saved);
            image.restoreAllBut(touched);
            if (++inputs % 64 == 0 && !image.isPowerOn()) {
                std::fprintf(stderr,
                             "fuzz_reports: a report changed a stored preset the reset does not know of\n");
                std::abort();
            }
        }
    } reset;

    const bool framed = data[0] & 1;
    const bool answerBackups = data[0] & 2;
    const int perReport = 1 + data[1] % MyLibusb::HidDataPerReport;

    auto receiver = std::make_unique<usbReceiveThread>(&l);
    QObject::connect(receiver.get(), &usbReceiveThread::SendDataToUi, receiver.get(), readBack,
                     Qt::DirectConnection);
    auto feed = [&](const QByteArray &stream) {
        uint8_t report[MyLibusb::HidReportSize];
        for (int at = 0; at < stream.size(); at += perReport) {
            const int n = qMin(perReport, stream.size() - at);
            report[0] = uint8_t(n);
            std::memcpy(report + 1, stream.constData() + at, size_t(n));
            receiver->AnalysisData(report, n + 1);
        }
    };
    if (!framed) {
        feed(QByteArray(reinterpret_cast<const char *>(data + 2), int(size - 2)));
        return 0;
    }
    // Backup answers are applied only while their request waits: such a frame arrives from inside the
    // wait of a request for its own type, index and part, as the unit's answer would.
    QByteArray run;
    for (const QByteArray &f : framesFrom(data + 2, size - 2)) {
        const auto *b = reinterpret_cast<const uint8_t *>(f.constData());
        if (!answerBackups || b[4] != CmdBackupData || f.size() < 9) {
            run.append(f);
            continue;
        }
        feed(run);
        run.clear();
        // The answer arrives while the request's frame is being written, as fast as a unit could be.
        FuzzLink &fl = FuzzLink::instance();
        bool fed = false;
        capturelink::onFrame = [&](const uint8_t *frame, size_t n) {
            if (!fed && n > DeviceFrame::CommandOffset &&
                frame[DeviceFrame::CommandOffset] == CmdBackupData) {
                fed = true;
                g_inWrite = true;
                feed(f);
                g_inWrite = false;
            }
        };
        BackupFile request(fl.sender.get());
        request.setPacing({0.0, 0});
        request.getBackupData(b[5], b[6], b[7]);
        capturelink::onFrame = nullptr;
        for (int cmd : std::exchange(g_deferred, {}))
            readBack(cmd);
        if (!fed)
            feed(f); // the request was not made: the answer comes unasked
    }
    feed(run);
    return 0;
}
