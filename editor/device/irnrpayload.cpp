/*
 * Turns one chosen file into the 512-byte planes that fill a slot. Each load starts by clearing
 * the object, tries the reader for its own kind of file, and falls back to the sample container
 * when that reader will not open the file. Planes are appended in sending order and the source is
 * set last, so a failed load leaves no planes and Source::None.
 */
#include "irnrpayload.h"

#include "campfile.h"
#include "cwavfile.h"
#include "samplefile.h"
#include "samplereaders.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int SampleWords = IrNrPayload::SampleBufferBytes / 4;
constexpr quint16 IrBlocks = 4;

// The container's data bytes at the start of a zeroed sample buffer; longer data is cut to the buffer.
QByteArray containerBuffer(const SampleFile &container) {
    QByteArray buffer(IrNrPayload::SampleBufferBytes, '\0');
    const qint64 n = std::min<qint64>(container.data().size(), buffer.size());
    std::memcpy(buffer.data(), container.data().constData(), n);
    return buffer;
}

} // namespace

void IrNrPayload::clear() {
    m_source = Source::None;
    m_planes.clear();
}

// Appends to m_planes, so the order of calls is the order of the packets. With shiftTop 16 and
// three planes, the word 0x00123456 puts 0x12, 0x34 and 0x56 at the same index of three successive
// planes.
void IrNrPayload::addWordPlanes(const quint32 *words, int shiftTop, int planeCount) {
    for (int k = 0; k < planeCount; ++k) {
        QByteArray plane(PlaneSize, '\0');
        const int shift = shiftTop - 8 * k;
        for (int i = 0; i < PlaneSize; ++i)
            plane[i] = char((words[i] >> shift) & 0xFF);
        m_planes.append(plane);
    }
}

bool IrNrPayload::loadIr(const QString &path) {
    clear();
    const QByteArray local = QFile::encodeName(path);
    // Zeroed per file, so a short file never carries samples of an earlier one.
    std::vector<quint32> words(SampleWords, 0);
    Source source = Source::Wav;
    CWavFile wav;
    if (wav.OpenIRFile(local)) {
        // Once the wav reader has opened the file there is no fallback: a failure here ends the
        // load.
        if (!wav.GetIRData(words.data(), IrBlocks))
            return false;
    } else {
        SampleFile container;
        if (!container.open(local))
            return false;
        const QByteArray buffer = containerBuffer(container);
        for (int i = 0; i < SampleWords; ++i)
            words[i] = SampleReaders::u32At(buffer, 4 * i);
        // Every value that reaches the unit is converted from float, the second half included.
        SampleFile::FtoI(words.data(), 1, IrSamples, words.data());
        source = Source::Container;
    }
    addWordPlanes(words.data(), 16, 3);
    addWordPlanes(words.data() + PlaneSize, 16, 3);
    m_source = source;
    return true;
}

bool IrNrPayload::loadNr(const QString &path) {
    clear();
    const QByteArray local = QFile::encodeName(path);
    CAmpFile amp;
    if (amp.OpenFile(local)) {
        quint32 words[CAmpFile::WordCount];
        amp.GetBuffer(words);
        addWordPlanes(words, 24, AmpPlanes);
        m_source = Source::Amp;
        return true;
    }
    SampleFile container;
    if (!container.open(local))
        return false;
    const QByteArray buffer = containerBuffer(container);
    // Twenty planes of 512 bytes cover the 10,240-byte buffer exactly, so data shorter than that
    // ends in zero planes.
    for (int k = 0; k < ContainerNrPlanes; ++k)
        m_planes.append(buffer.mid(k * PlaneSize, PlaneSize));
    m_source = Source::Container;
    return true;
}

QString IrNrPayload::slotName(const QString &path, int width) {
    // Without a dot indexOf gives -1, and left(-1) returns the whole name. "a.b.wav" becomes "a",
    // and ".wav" becomes an empty name.
    const QString file = QFileInfo(path).fileName();
    return file.left(file.indexOf(QLatin1Char('.'))).left(width);
}
