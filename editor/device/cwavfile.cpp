#include "cwavfile.h"

#include "samplereaders.h"

#include <algorithm>
#include <vector>

using SampleReaders::floatFromBits;
using SampleReaders::floatToSampleWord;

namespace {

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;
constexpr quint16 ExtensibleSize = 22;

// First occurrence of a four-byte tag anywhere in the file, as a plain byte search; start offsets run
// from 0 to size - 5.
qint64 findTag(const QByteArray &bytes, const char *tag) {
    const qint64 at = bytes.indexOf(tag);
    return at >= 0 && at <= bytes.size() - 5 ? at : -1;
}

float fromSampleWord(quint32 word) {
    const qint32 s = static_cast<qint32>((word & 0xFFFFFFu) ^ 0x800000u) - 0x800000;
    return static_cast<float>(s) * (1.0f / 8388608.0f);
}

} // namespace

bool CWavFile::OpenIRFile(const QByteArray &path) {
    m_fileBuffer.clear();
    m_opened = false;
    m_fileSize = 0;
    m_frameCount = 0;

    QByteArray bytes;
    if (!SampleReaders::readWholeFile(path, &bytes) || bytes.size() <= 31)
        return false;
    const qint64 size = bytes.size();
    const qint64 fmt = findTag(bytes, "fmt ");
    const qint64 data = findTag(bytes, "data");
    if (fmt < 0 || data < 0)
        return false;
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    if (fmt + 24 > size)
        return false;
    const qint64 frameSize =
        qint64(SampleReaders::u16At(bytes, fmt + 22) / 8) * SampleReaders::u16At(bytes, fmt + 10);
    if (frameSize < 1)
        return false;
    // A stated data length beyond the end of the file yields only the frames actually present.
    qint64 available = 0;
    if (data + 8 <= size)
        available = std::min<qint64>(SampleReaders::u32At(bytes, data + 4), size - (data + 8));

    m_fileBuffer = bytes;
    m_fileSize = size;
    m_fmtChunk = fmt;
    m_dataChunk = data;
    m_frameCount = available / frameSize;
    m_opened = true;
    return true;
}

bool CWavFile::GetIRData(quint32 *dst, quint16 blocks) {
    if (!m_opened || !dst || blocks == 0)
        return false;
    m_blockCount = blocks;

    const quint16 formatTag = SampleReaders::u16At(m_fileBuffer, m_fmtChunk + 8);
    const quint16 channels = SampleReaders::u16At(m_fileBuffer, m_fmtChunk + 10);
    const quint32 rate = SampleReaders::u32At(m_fileBuffer, m_fmtChunk + 12);
    const quint16 bits = SampleReaders::u16At(m_fileBuffer, m_fmtChunk + 22);

    // Input samples per output block, and the step fraction of the resampler. The steps are the unit's
    // own (1.088 and 2.177 input samples per output sample, not the exact ratios), given as bit patterns.
    int perBlock = 0;
    float step = 0.0f;
    switch (rate) {
    case 44100:
        perBlock = 512;
        break;
    case 48000:
        perBlock = 560;
        step = floatFromBits(0x3DB43960);
        break;
    case 88200:
        perBlock = 1025;
        step = 1.0f;
        break;
    case 96000:
        perBlock = 1120;
        step = floatFromBits(0x3F96A7F0);
        break;
    default:
        return false;
    }
    // The unit's IR is mono: a file of more channels is refused rather than sent as silence.
    if (channels < 1 || channels > 2)
        return false;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;

    bool isFloat = false;
    if (bits == 32) {
        switch (formatTag) {
        case FormatPcm:
            break;
        case FormatFloat:
            isFloat = true;
            break;
        case FormatExtensible: {
            // Extension size and sub-format are read only when the file holds them; an extension of any
            // other size than the standard one does not say what the samples are.
            if (m_fmtChunk + 34 > m_fileSize ||
                SampleReaders::u16At(m_fileBuffer, m_fmtChunk + 24) != ExtensibleSize)
                return false;
            const quint16 subFormat = SampleReaders::u16At(m_fileBuffer, m_fmtChunk + 32);
            if (subFormat == FormatFloat)
                isFloat = true;
            else if (subFormat != FormatPcm)
                return false;
            break;
        }
        default:
            return false;
        }
    }

    const qint64 inputCount = qint64(perBlock) * blocks;
    const qint64 outputCount = qint64(BlockSize) * blocks;
    std::vector<quint32> sampleWords(inputCount, 0);

    const qint64 n = std::min(m_frameCount, inputCount);
    const int sampleSize = bits / 8;
    const qint64 frameSize = qint64(sampleSize) * channels;
    const auto *bytes = reinterpret_cast<const uchar *>(m_fileBuffer.constData());
    for (qint64 f = 0; f < n; ++f) {
        const uchar *s = bytes + m_dataChunk + 8 + f * frameSize;
        quint32 word = 0;
        switch (sampleSize) {
        case 1:
            word = quint32(s[0] ^ 0x80u) << 16;
            break;
        case 2:
            word = (quint32(s[0]) | quint32(s[1]) << 8) << 8;
            break;
        case 3:
            word = quint32(s[0]) | quint32(s[1]) << 8 | quint32(s[2]) << 16;
            break;
        default: {
            const quint32 raw =
                quint32(s[0]) | quint32(s[1]) << 8 | quint32(s[2]) << 16 | quint32(s[3]) << 24;
            word = isFloat ? floatToSampleWord(floatFromBits(raw)) : raw >> 8;
            break;
        }
        }
        sampleWords[f] = word;
    }

    if (rate == 44100) {
        std::copy_n(sampleWords.begin(), outputCount, dst);
        return true;
    }

    // Straight linear interpolation, single precision throughout, as the unit expects it. With these
    // steps the last output reads below input K x blocks for every block count.
    std::vector<float> in(inputCount);
    std::transform(sampleWords.begin(), sampleWords.end(), in.begin(), fromSampleWord);
    dst[0] = floatToSampleWord(in[0]);
    qint64 i = 1;
    float a = 0.0f;
    for (qint64 j = 1; j < outputCount; ++j) {
        a += step;
        while (a >= 1.0f) {
            a -= 1.0f;
            ++i;
        }
        dst[j] = floatToSampleWord(in[i] + (in[i + 1] - in[i]) * a);
        ++i;
    }
    return true;
}
