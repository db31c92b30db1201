#pragma once

#include <QByteArray>
#include <QtGlobal>

// Reads a tagged sample container: tag "vorelkn" or "vorelda" with a zero byte, the length of the rest,
// an "info" chunk (kept, not interpreted) and a "data" chunk whose bytes the caller takes.
class SampleFile {
public:
    SampleFile();

    // path: a byte string in the local 8-bit encoding; the flag has no effect.
    bool open(const QByteArray &path, bool = false);

    const QByteArray &data() const { return m_data; }
    quint32 dataLength() const { return m_dataLength; }

    // Converts count float samples (full scale +-1.0, given as their bit patterns) to 24-bit sample words:
    // entry i of src for one channel, entry 2i (the first of interleaved pairs) otherwise. src and dst may
    // be the same array.
    static void FtoI(const quint32 *src, quint16 channels, quint32 count, quint32 *dst);

private:
    QByteArray m_tag;
    quint32 m_length = 0;
    QByteArray m_infoTag;
    quint32 m_infoLength = 0;
    QByteArray m_info;
    QByteArray m_dataTag;
    quint32 m_dataLength = 0;
    QByteArray m_data;
};
