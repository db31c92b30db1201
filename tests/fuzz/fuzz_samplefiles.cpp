// The IR and NR file readers on arbitrary files: CWavFile (every block count the upload and a caller
// could ask for), CAmpFile, SampleFile with its float conversion, and the upload's payload builder that
// falls back from one to the other. A reader that accepts a file must deliver whole results.
#include "campfile.h"
#include "cwavfile.h"
#include "irnrpayload.h"
#include "samplefile.h"
#include "scratchdir.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const QString &inputPath() {
    static ScratchDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.wav"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString &path = inputPath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QByteArray local = QFile::encodeName(path);

    CWavFile wav;
    if (wav.OpenIRFile(local)) {
        for (quint16 blocks : {quint16(1), quint16(4), quint16(7)}) {
            std::vector<quint32> out(size_t(blocks) * CWavFile::BlockSize, 0xA5A5A5A5u);
            if (wav.GetIRData(out.data(), blocks))
                for (quint32 w : out)
                    if (w == 0xA5A5A5A5u) // every word written; sample words from integers fit 24 bits
                        std::abort();
        }
    }

    CAmpFile amp;
    if (amp.OpenFile(local)) {
        quint32 words[CAmpFile::WordCount];
        if (amp.GetBuffer(words) != CAmpFile::WordCount)
            std::abort();
    }

    SampleFile container;
    if (container.open(local)) {
        if (quint32(container.data().size()) != container.dataLength())
            std::abort();
        const quint32 count = container.dataLength() / 8;
        std::vector<quint32> words(size_t(count) * 2 + 1);
        std::memcpy(words.data(), container.data().constData(), size_t(count) * 8);
        SampleFile::FtoI(words.data(), 2, count, words.data());
    }

    IrNrPayload ir;
    if (ir.loadIr(path) && ir.planes().size() != IrNrPayload::IrPlanes)
        std::abort();
    IrNrPayload nr;
    if (nr.loadNr(path)) {
        const int planes =
            nr.source() == IrNrPayload::Source::Amp ? IrNrPayload::AmpPlanes : IrNrPayload::ContainerNrPlanes;
        if (nr.planes().size() != planes)
            std::abort();
        for (const QByteArray &p : nr.planes())
            if (p.size() != IrNrPayload::PlaneSize)
                std::abort();
    }
    return 0;
}
