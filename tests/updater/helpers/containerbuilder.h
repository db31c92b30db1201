#pragma once
// Builds firmware containers byte by byte, valid or deliberately broken.

#include <QByteArray>
#include <QList>
#include <cstdint>

struct TestBranch {
    QByteArray data;
    uint8_t blockCmd = 0x21;
    uint8_t blockReply = 0x22;
    int32_t replyTimeoutMs = 300;
    uint32_t startAddress = 0x08004000;
};

struct TestContainer {
    QByteArray name = "Zenvo Kap Pro";
    uint8_t eraseCmd = 0x31;
    uint8_t eraseReply = 0x32;
    uint32_t eraseWaitMs = 300;
    int32_t eraseParam = 0x08004000;
    int branchCountOverride = -1000; // anything else: written as the count byte
    QList<TestBranch> branches;

    // Sum tag, tag 1, data 1, then tag k and data k for each further branch.
    QByteArray build() const;
    // Offset of branch tag k (1-based) in build()'s output.
    int tagOffset(int k) const;

    static QByteArray pattern(int n, int seed); // deterministic data
    static void putLe32(QByteArray &b, int at, uint32_t v);
};

// Writes bytes to a file under dir and returns its path.
QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes);
