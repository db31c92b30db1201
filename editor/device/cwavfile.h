#pragma once

#include <QByteArray>
#include <QtGlobal>

// Reads an impulse response from a WAV file and delivers its first channel as 24-bit sample words at
// 44,100 Hz, resampling files recorded at 48,000, 88,200 or 96,000 Hz.
class CWavFile {
public:
    static constexpr int kBlockSize = 512; // output sample words per block

    // path: a byte string in the local 8-bit encoding.
    bool OpenIRFile(const QByteArray &path);
    // Writes blocks x kBlockSize sample words to dst; only after a successful OpenIRFile.
    bool GetIRData(quint32 *dst, quint16 blocks);

private:
    bool opened = false;
    QByteArray fileBuffer;
    qint64 fileSize = 0;
    qint64 fmtChunk = -1;  // offset of the first "fmt "
    qint64 dataChunk = -1; // offset of the first "data"; samples begin 8 bytes after it
    qint64 frameCount = 0;
    quint16 blockCount = 0;
};
