// The whole-unit backup file (".gx") as outside input: a file is loaded into the image and then taken
// the ways a loaded image is used: the editor's reads of the edit buffer and the preset names, the
// conversions of every stored preset, and a whole restore without pauses into a linked virtual unit
// (which takes the frames and answers nothing, so the IR phase ends at its first acknowledgement).
//
// Input: byte 0 bit 0 cuts the file short (to the size in bytes 1..3), bit 1 asks for the restore (the
// slowest part, so not on every input); the rest is a list of patches
// (offset as three bytes, length, bytes) over the power-on image, so any field of the 2 MiB image is
// within the fuzzer's reach.
#include "backupfile.h"
#include "backupimage.h"
#include "cglobaldatafunpro.h"
#include "fuzzlink.h"
#include "globaldata.h"
#include "presetconversion.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

const QByteArray &powerOnImage() {
    static const QByteArray image = [] {
        qInstallMessageHandler(quiet);
        resetGlobalData();
        return globalDataToBytes();
    }();
    return image;
}

const QString &inputPath() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.gx"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4)
        return 0;
    QByteArray file = powerOnImage();
    if (data[0] & 1)
        file.truncate(int((data[1] | data[2] << 8 | data[3] << 16) % BackupImage::FileSize));
    size_t at = 4;
    while (at + 4 <= size && !file.isEmpty()) {
        const size_t offset = (data[at] | data[at + 1] << 8 | data[at + 2] << 16) % size_t(file.size());
        size_t n = data[at + 3];
        at += 4;
        n = qMin(n, qMin(size - at, size_t(file.size()) - offset));
        std::memcpy(file.data() + offset, data + at, n);
        at += n;
    }
    {
        QFile f(inputPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(file) != file.size())
            std::abort();
    }

    resetGlobalData();
    const bool loaded = BackupImage::read(inputPath());
    if (!loaded) {
        // A refused file leaves the image as it was.
        if (globalDataToBytes() != powerOnImage())
            std::abort();
        return 0;
    }

    cGlobalDataFunPro &g = m_cGlobalDataFunPro;
    for (int m = 0; m < ModuleCount; ++m) {
        const auto mod = ModuleNumDef(m);
        g.GetModuleState(mod);
        const int type = g.GetModuleType(mod);
        for (int i = 0; i < kModuleParamCount[m]; ++i)
            g.GetData(mod, ushort(type < 0 ? 0 : type), uchar(i));
        auto staged = g.GetModuleSendAddr(mod, 2 + kModuleParamCount[m]);
    }
    g.GetPresetName();
    for (int s = 0; s < IrSlotCount; ++s)
        g.GetSpecifyIrTypeName(ushort(s));
    for (int i = 0; i < 24; ++i)
        g.GetSysModulePara(SysParaEnum(i));
    for (int n = 0; n < PresetCount; n += 17)
        g.AnaylisePresetData(GlobalData.PresetRaw[n].Image.Data);

    if (!(data[0] & 2))
        return 0;
    BackupFile restore(FuzzLink::instance().sender.get());
    restore.setPacing({0.0, 1});
    int last = 0;
    QObject::connect(
        &restore, &BackupFile::recallProgress, &restore, [&](int p) { last = p; }, Qt::DirectConnection);
    const int maximum = BackupFile::recallProgressMaximum();
    if (restore.StartRecall() != 0 || last != maximum)
        std::abort();
    return 0;
}
