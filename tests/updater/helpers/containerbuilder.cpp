/*
 * Lays out firmware container bytes for the tests, a 128-byte sum tag and then a 512-byte tag with
 * its data per branch, taking positions from tagOffset() and storing numbers low byte first
 * through putLe32(), which tests also use to patch a finished container.
 */
#include "containerbuilder.h"

#include <QFile>

void TestContainer::putLe32(QByteArray &b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray TestContainer::pattern(int n, int seed) {
    QByteArray b(n, 0);
    uint32_t x = uint32_t(seed) * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 16);
    }
    return b;
}

int TestContainer::tagOffset(int k) const {
    // With 1024 bytes in branch 1, tag 2 starts at 128 + 512 + 1024 = 1664.
    int off = 128;
    for (int i = 1; i < k; ++i)
        off += 512 + branches[i - 1].data.size();
    return off;
}

QByteArray TestContainer::build() const {
    QByteArray sum(128, 0);
    sum.replace(0, 9, "Vorel_TAG");
    // Removes as many bytes as it inserts, so the sum tag stays 128 bytes long and a long name
    // ends before byte 41.
    sum.replace(9, qMin(name.size(), 32), name.left(32));
    sum[41] = char(eraseCmd);
    sum[42] = char(eraseReply);
    putLe32(sum, 43, eraseWaitMs);
    sum[47] = char(branchCountOverride == -1000 ? branches.size() : branchCountOverride);
    putLe32(sum, 48, uint32_t(eraseParam));

    QByteArray out = sum;
    for (int k = 1; k <= branches.size(); ++k) {
        const TestBranch &b = branches[k - 1];
        const int at = tagOffset(k);
        QByteArray tag(512, 0);
        tag.replace(0, 9, "Vorel_TAG");
        // Stored one-based: the data of tag 1, at offset 640, are written as 641.
        putLe32(tag, 9, uint32_t(at + 512 + 1));
        putLe32(tag, 13, uint32_t(k < branches.size() ? tagOffset(k + 1) : 0));
        putLe32(tag, 17, uint32_t(b.data.size()));
        tag[21] = char(b.blockCmd);
        tag[22] = char(b.blockReply);
        putLe32(tag, 23, uint32_t(b.replyTimeoutMs));
        putLe32(tag, 27, b.startAddress);
        out += tag;
        out += b.data;
    }
    return out;
}

QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}
