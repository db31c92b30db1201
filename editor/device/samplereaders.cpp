#include "samplereaders.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace SampleReaders {

bool readWholeFile(const QByteArray &path, QByteArray *out) {
    out->clear();
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 0 || size > MaxFileSize)
        return false;
    *out = file.read(size);
    if (out->size() != size) {
        out->clear();
        return false;
    }
    return true;
}

quint16 u16At(const QByteArray &bytes, qint64 pos) {
    return qFromLittleEndian<quint16>(bytes.constData() + pos);
}

quint32 u32At(const QByteArray &bytes, qint64 pos) {
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}

float floatFromBits(quint32 bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

quint32 floatToSampleWord(float value) {
    // Full scale is taken as +-0.999999 (0x3F7FFFEF); anything at or beyond it is clamped so that it
    // cannot wrap into the opposite sign, and NaN (which has no integer value) becomes silence.
    static const float nearOne = floatFromBits(0x3F7FFFEF);
    if (std::isnan(value))
        value = 0.0f;
    else if (value >= 1.0f)
        value = nearOne;
    else if (value <= -1.0f)
        value = -nearOne;
    const qint32 v = static_cast<qint32>(value * 8388608.0f);
    return v < 0 ? ((static_cast<quint32>(v) & 0x7FFFFFu) | 0x800000u) : static_cast<quint32>(v);
}

} // namespace SampleReaders
