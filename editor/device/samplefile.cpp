#include "samplefile.h"

#include "samplereaders.h"

namespace {

constexpr qint64 InfoBytesAt = 40; // after tag, length, "info", 20 uninterpreted bytes and N

} // namespace

SampleFile::SampleFile() : m_tag("vorelkn", 8), m_infoTag("info"), m_dataTag("data") {}

bool SampleFile::open(const QByteArray &path, bool) {
    QByteArray bytes;
    if (!SampleReaders::readWholeFile(path, &bytes) || bytes.size() < 20)
        return false;
    const qint64 size = bytes.size();

    m_tag = bytes.left(8);
    if (m_tag != QByteArray("vorelkn", 8) && m_tag != QByteArray("vorelda", 8))
        return false;
    m_length = SampleReaders::u32At(bytes, 8);
    if (qint64(m_length) + 12 != size)
        return false;
    if (size < InfoBytesAt)
        return false;
    m_infoTag = bytes.mid(12, 4);
    if (m_infoTag != "info")
        return false;

    // Both chunk lengths must fit in what the file holds after their headers.
    m_infoLength = SampleReaders::u32At(bytes, 36);
    if (m_infoLength > size - InfoBytesAt)
        return false;
    m_info = bytes.mid(InfoBytesAt, m_infoLength);
    qint64 pos = InfoBytesAt + m_infoLength;
    if (size - pos < 8)
        return false;
    m_dataTag = bytes.mid(pos, 4);
    if (m_dataTag != "data")
        return false;
    const quint32 dataLength = SampleReaders::u32At(bytes, pos + 4);
    pos += 8;
    if (dataLength > size - pos)
        return false;
    m_data = bytes.mid(pos, dataLength);
    m_dataLength = dataLength;
    return true;
}

void SampleFile::FtoI(const quint32 *src, quint16 channels, quint32 count, quint32 *dst) {
    const quint32 stride = channels == 1 ? 1 : 2;
    // Ascending order keeps the in-place case correct: entry i is written only after entries i and
    // stride * i have been read.
    for (quint32 i = 0; i < count; ++i)
        dst[i] = SampleReaders::floatToSampleWord(SampleReaders::floatFromBits(src[qint64(i) * stride]));
}
