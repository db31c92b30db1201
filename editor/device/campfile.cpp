/*
 * Loads a curve into a fixed word array and hands out copies; a refused file may still have filled
 * the array, so only OpenFile's result tells whether the words count.
 */
#include "campfile.h"

#include "samplereaders.h"

#include <algorithm>

bool CAmpFile::OpenFile(const QByteArray &path) {
    m_words.fill(0);
    QByteArray bytes;
    if (!SampleReaders::readWholeFile(path, &bytes) || bytes.size() < 3)
        return false;

    // Only complete four-byte groups count; missing words stay zero, a missing checksum reads as 0.
    const qint64 groups = bytes.size() / 4;
    quint32 sum = 0;
    // A 10-byte file has two complete groups: two words are loaded.
    for (qint64 g = 0; g < std::min<qint64>(groups, WordCount); ++g) {
        m_words[g] = SampleReaders::u32At(bytes, 4 * g);
        sum += m_words[g];
    }
    const quint32 checksum = groups > WordCount ? SampleReaders::u32At(bytes, 4 * WordCount) : 0;
    return bytes.endsWith("2.0") && checksum == sum;
}

int CAmpFile::GetBuffer(quint32 *dst) const {
    std::copy(m_words.begin(), m_words.end(), dst);
    return WordCount;
}
