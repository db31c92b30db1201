// The single-preset file (".tn") as outside input: any bytes are decoded as a document. A document the
// reader takes must be one the unit can take, and must survive a write and a second read unchanged; a
// refused one leaves the record as it was.
#include "catalogue.h"
#include "presetfile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Qt's JSON parser leaks on repeated members (.ci/lsan.supp); the slow unwinder sees through Qt's frames
// to the parser, so that the suppression applies and only our own leaks are found.
extern "C" const char *__asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    loadCatalogueOnce();
    const QByteArray document(reinterpret_cast<const char *>(data), int(size));
    KRPresetAppDataDef2 rec;
    std::memset(static_cast<void *>(&rec), 0x5A, sizeof rec);
    const KRPresetAppDataDef2 before = rec;

    if (presetFromDocument(document, &rec) != PresetFileStatus::Ok) {
        if (std::memcmp(&rec, &before, sizeof rec) != 0)
            std::abort();
        return 0;
    }
    if (!isSendablePreset(rec))
        std::abort();
    KRPresetAppDataDef2 again;
    if (presetFromDocument(presetToDocument(rec), &again) != PresetFileStatus::Ok ||
        std::memcmp(&rec, &again, sizeof rec) != 0)
        std::abort();
    return 0;
}
