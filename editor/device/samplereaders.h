#pragma once

#include <QByteArray>
#include <QtGlobal>

// Pieces shared by the IR and NR file readers (CWavFile, CAmpFile, SampleFile).
namespace SampleReaders {

// Real IR and NR files are a few kilobytes; anything far larger is not one and is refused unread.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

// Reads the whole file named by a path in the local 8-bit encoding. Refuses a file that cannot be opened,
// is larger than MaxFileSize (checked before anything is allocated) or is read short.
bool readWholeFile(const QByteArray &path, QByteArray *out);

quint16 u16At(const QByteArray &bytes, qint64 pos);
quint32 u32At(const QByteArray &bytes, qint64 pos);
float floatFromBits(quint32 bits);

// A float sample (full scale +-1.0) as a 24-bit two's-complement sample word, bits 24 to 31 zero.
quint32 floatToSampleWord(float value);

} // namespace SampleReaders
