// The whole-unit backup file (".gx") as outside input, in memory: a file's bytes go through the reader's
// checks into the image, and the image is then taken the ways the window takes a loaded file: the
// restore's progress maximum, the reads of the edit buffer, names and settings, and the decoding of
// stored presets. A refused file leaves the image as it was. The restore's frames have a target of their
// own (fuzz_restorestream).
//
// Input: byte 0 bit 0 cuts the file short (to the size in bytes 1..3); the rest is a list of patches
// (offset as three bytes, length, bytes) over the power-on image, so any field of the 2 MiB image is
// within the fuzzer's reach.
#include "backupfile.h"
#include "backupimage.h"
#include "cglobaldatafunpro.h"
#include "globaldata.h"
#include "imagereset.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

ImageReset &image() {
    static ImageReset *reset = [] {
        qInstallMessageHandler(quiet);
        return new ImageReset;
    }();
    return *reset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4)
        return 0;
    const QByteArray &powerOn = image().powerOn();
    static ImagePatches patches(powerOn);
    const int length =
        data[0] & 1 ? int((data[1] | data[2] << 8 | data[3] << 16) % BackupImage::FileSize) : -1;
    const QByteArray file = patches.apply(data + 4, size - 4, length);
    const bool loaded = BackupImage::fromBytes(file);
    // A loaded file is the image, every byte but the run-time handle; a refused one left it as it was.
    const auto *bytes = loaded ? file.constData() : powerOn.constData();
    const auto *now = reinterpret_cast<const char *>(&GlobalData);
    const size_t handle = offsetof(GlobalDataDef, PresetBackupBytes);
    const size_t afterHandle = handle + sizeof GlobalData.PresetBackupBytes;
    if (std::memcmp(now, bytes, handle) != 0 ||
        std::memcmp(now + afterHandle, bytes + afterHandle, sizeof GlobalData - afterHandle) != 0)
        std::abort();
    patches.undo();
    if (!loaded)
        return 0;

    const int maximum = BackupFile::recallProgressMaximum();
    if (maximum < BackupFile::RecallIrBase + 1 || maximum > BackupFile::RecallIrBase + 1 + 7 * IrSlotCount)
        std::abort();
    cGlobalDataFunPro &g = m_cGlobalDataFunPro;
    for (int m = 0; m < ModuleCount; ++m) {
        const auto mod = ModuleNumDef(m);
        g.GetModuleState(mod);
        const int type = g.GetModuleType(mod);
        for (int i = 0; i < ModuleParamCount[m]; ++i)
            g.GetData(mod, ushort(type < 0 ? 0 : type), uchar(i));
        auto staged = g.GetModuleSendAddr(mod, 2 + ModuleParamCount[m]);
    }
    g.GetPresetName();
    for (int s = 0; s < IrSlotCount; ++s)
        g.GetSpecifyIrTypeName(ushort(s));
    for (int i = 0; i < 24; ++i)
        g.GetSysModulePara(SysParaEnum(i));
    for (int n = 0; n < PresetCount; n += 17) {
        g.AnaylisePresetData(GlobalData.PresetRaw[n].Image.Data);
        g.GetSpecifyPresetName(ushort(n));
    }
    // Back to power-on for the next input: the reader is checked from the same image every time.
    image().restore();
    return 0;
}
