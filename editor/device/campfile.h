#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>

// Reads a noise-reduction curve from an ".amp" file: 512 little-endian words, their wrapping sum at
// offset 2048, and the version trailer "2.0" as the file's last three bytes.
class CAmpFile {
public:
    static constexpr int WordCount = 512;

    // path: a byte string in the local 8-bit encoding.
    bool OpenFile(const QByteArray &path);
    // Copies the WordCount words to dst; returns WordCount.
    int GetBuffer(quint32 *dst) const;

private:
    std::array<quint32, WordCount> m_words{};
};
