#pragma once

#include <QByteArray>
#include <QtGlobal>

// Reads an impulse response from a WAV file and delivers its first channel as 24-bit sample words at
// 44,100 Hz, resampling files recorded at 48,000, 88,200 or 96,000 Hz.
class CWavFile {
public:
    static constexpr int BlockSize = 512; // output sample words per block

    // path: a byte string in the local 8-bit encoding.
    bool OpenIRFile(const QByteArray &path);
    // Writes blocks x BlockSize sample words to dst; only after a successful OpenIRFile.
    bool GetIRData(quint32 *dst, quint16 blocks);

private:
    bool m_opened = false;
    QByteArray m_fileBuffer;
    qint64 m_fileSize = 0;
    qint64 m_fmtChunk = -1;  // offset of the first "fmt "
    qint64 m_dataChunk = -1; // offset of the first "data"; samples begin 8 bytes after it
    qint64 m_frameCount = 0;
    quint16 m_blockCount = 0;
};
