// A ".tn" file through the window's import (MainWindow::Imoprt_preset) as far as the device layer goes:
// the file is read from disk with its size checks, a taken record goes into the slot's records of the
// image, and the raw image the upload then packs for the unit is decoded as the unit's record: it must be
// the record the file gave, with the name the device list then shows. A refused file leaves the image
// as it was. (The upload's 20 ms pauses between packets and the window itself are left out.)
//
// Input: the file's bytes; the slot is picked by the file's size.
#include "catalogue.h"
#include "cglobaldatafunpro.h"
#include "fuzzcheck.h"
#include "globaldata.h"
#include "imagereset.h"
#include "presetconversion.h"
#include "presetfile.h"
#include "scratchdir.h"

#include <QFile>

#include <cstdint>
#include <cstring>

// Qt's JSON parser leaks on repeated members (.ci/lsan.supp); the slow unwinder sees through Qt's frames
// to the parser, so that the suppression applies and only our own leaks are found.
extern "C" const char *__asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Harness {
    ScratchDir dir;
    QString path = dir.filePath(QStringLiteral("import.tn"));
    ImageReset image;
    Harness() {
        qInstallMessageHandler(quiet);
        loadCatalogueOnce();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Harness h;
    {
        QFile f(h.path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const int slot = int(size % PresetCount);
    KRPresetAppDataDef2 rec;
    const PresetFileStatus status = readPresetFile(h.path, &rec);
    if (status != PresetFileStatus::Ok) {
        FUZZ_CHECK(size < size_t(PresetFileMinBytes) || status != PresetFileStatus::OpenFailed);
        FUZZ_CHECK(h.image.isPowerOn());
        return 0;
    }
    FUZZ_CHECK(size >= size_t(PresetFileMinBytes) && size <= size_t(PresetFileMaxBytes));
    FUZZ_CHECK(isSendablePreset(rec));

    // As the window stores an imported preset before its upload.
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.Preset[slot] = rec;
    }
    m_cGlobalDataFunPro.updateOriginalPreset(slot, rec);
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPresetNum2 = ushort(slot);
    }
    const QString label = m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(slot));
    FUZZ_CHECK(label.size() <= DeviceCmdSize::NameWidth);
    for (const QChar c : label)
        FUZZ_CHECK(c.unicode() <= 0xFF);

    // What the upload sends, read back as the unit keeps it.
    uchar raw[PresetRawImageSize];
    FUZZ_CHECK(PackPresetImage(slot, raw));
    const KRPresetAppDataDef2 sent = PresetConversion::decode(raw);
    // A preset without a name reads as "Empty", as every blank slot does.
    KRPresetAppDataDef2 expected = rec;
    if (expected.Name[0] == '\0')
        std::memcpy(expected.Name, "Empty", 5);
    // The record's last byte has no place in the unit's image: the upload carries none, whatever the
    // file held there.
    expected.Spare853 = 0;
    FUZZ_CHECK(std::memcmp(&sent, &expected, sizeof rec) == 0);

    const int touched[] = {slot};
    h.image.restoreAllBut(touched);
    return 0;
}
