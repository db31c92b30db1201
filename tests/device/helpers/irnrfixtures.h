#pragma once

// IR and NR files for tests, built in code: WAV files of any shape, ".amp" curves and sample containers.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <cstring>

namespace IrNrFixtures {

inline QByteArray le16(quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

inline QByteArray le32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

inline quint32 floatBits(float f) {
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A WAV file of any shape. Samples are interleaved raw values, each written as bits / 8 little-endian bytes.
struct WavBuilder {
    quint16 formatTag = 1;
    quint16 channels = 1;
    quint32 rate = 44100;
    quint16 bits = 16;
    QVector<quint32> samples;
    int extensionSize = -1; // >= 0: an extensible header with this extension size and subFormat
    quint16 subFormat = 1;
    bool listBeforeFmt = false; // a LIST chunk between "WAVE" and "fmt "
    bool dataBeforeFmt = false; // "data" chunk first, "fmt " chunk last
    qint64 dataLength = -1;     // >= 0: stated data length instead of the true one
    QByteArray riffTag = "RIFF";
    QByteArray waveTag = "WAVE";

    WavBuilder &with(quint16 b, QVector<quint32> s) {
        bits = b;
        samples = std::move(s);
        return *this;
    }

    QByteArray build() const {
        const int sampleSize = bits / 8;
        QByteArray data;
        for (quint32 s : samples)
            data += le32(s).left(sampleSize);
        QByteArray fmt = le16(formatTag) + le16(channels) + le32(rate) + le32(rate * channels * sampleSize) +
                         le16(quint16(channels * sampleSize)) + le16(bits);
        if (extensionSize >= 0)
            fmt += le16(quint16(extensionSize)) + le16(bits) + le32(channels == 2 ? 3 : 4) + le16(subFormat) +
                   QByteArray::fromHex("000000001000800000aa00389b71");
        const QByteArray fmtChunk = "fmt " + le32(fmt.size()) + fmt;
        const QByteArray dataChunk =
            "data" + le32(dataLength >= 0 ? quint32(dataLength) : data.size()) + data;
        QByteArray body = waveTag;
        if (listBeforeFmt)
            body += "LIST" + le32(12) + "INFOISFT" + le32(0);
        body += dataBeforeFmt ? dataChunk + fmtChunk : fmtChunk + dataChunk;
        return riffTag + le32(body.size()) + body;
    }
};

// An ".amp" curve: 512 words, their wrapping sum (plus checksumDelta) and the trailer.
inline QByteArray ampFile(const QVector<quint32> &words, quint32 checksumDelta = 0,
                          const QByteArray &trailer = "2.0") {
    QByteArray out;
    quint32 sum = 0;
    for (int i = 0; i < 512; ++i) {
        const quint32 w = i < words.size() ? words[i] : 0;
        out += le32(w);
        sum += w;
    }
    return out + le32(sum + checksumDelta) + trailer;
}

// A sample container; lengthDelta is added to the stored "file length - 12".
inline QByteArray sampleContainer(const QByteArray &data, const QByteArray &info = "meta",
                                  const QByteArray &tag = QByteArray("vorelkn", 8), qint64 lengthDelta = 0) {
    const QByteArray rest =
        "info" + QByteArray(20, 'x') + le32(info.size()) + info + "data" + le32(data.size()) + data;
    return tag + le32(quint32(rest.size() + (tag.size() + 4) - 12 + lengthDelta)) + rest;
}

inline QByteArray floatData(const QVector<float> &values) {
    QByteArray out;
    for (float v : values)
        out += le32(floatBits(v));
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace IrNrFixtures
