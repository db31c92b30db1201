#pragma once
// Reader of the firmware container: its sum tag and the chain of branch tags with their data.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QVector>
#include <cstdint>

class FileCombine {
public:
    // File size, or 0 when the file cannot be opened or lacks the magic.
    qint64 Read(const QByteArray &pathUtf8);
    // The same for a container's bytes in memory.
    qint64 ReadBytes(const QByteArray &bytes);
    int GetSumTag(uint8_t *out) const;  // 128, or 0 when not open
    int GetBraTag(int k, uint8_t *out); // 512, or 0
    // Length of branch k's data, read into out; 0 when its range does not lie in the file.
    qint64 GetBraTagData(int k, QByteArray &out);
    // Every field the update relies on, checked before anything reaches the unit.
    bool Verify();

    int branchCount() const; // signed byte of the sum tag
    qint64 size() const;

private:
    qint64 start(QIODevice &source);
    void close();
    bool tagOffset(int k, qint64 &offset);
    bool readAt(qint64 offset, void *out, qint64 n);
    bool dataRange(int k, const uint8_t *tag, qint64 &pos, qint64 &length);

    QFile file;
    QBuffer memory;
    QIODevice *source = nullptr; // file or memory while a container is open
    qint64 sourceSize = 0;       // taken once at the open: the bounds every read is checked against
    QVector<qint64> tagOffsets;  // offsets of tags 1, 2, ... as far as the chain has been followed
    uint8_t sumTag[128] = {};
};
