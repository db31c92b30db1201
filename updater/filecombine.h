#pragma once
// Reader of the firmware container: its sum tag and the chain of branch tags with their data.

#include <QByteArray>
#include <QFile>
#include <cstdint>

class FileCombine {
public:
    // File size, or 0 when the file cannot be opened or lacks the magic.
    qint64 Read(const QByteArray &pathUtf8);
    int GetSumTag(uint8_t *out) const;  // 128, or 0 when not open
    int GetBraTag(int k, uint8_t *out); // 512, or 0
    // Length of branch k's data, read into out; 0 when its range does not lie in the file.
    qint64 GetBraTagData(int k, QByteArray &out);
    // Every field the update relies on, checked before anything reaches the unit.
    bool Verify();

    int branchCount() const; // signed byte of the sum tag
    qint64 size() const;

private:
    bool tagOffset(int k, qint64 &offset);
    bool readAt(qint64 offset, void *out, qint64 n);
    bool dataRange(int k, const uint8_t *tag, qint64 &pos, qint64 &length);

    QFile file;
    uint8_t sumTag[128] = {};
};
