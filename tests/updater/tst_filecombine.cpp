// The container reader and the whole-container check that guards the unit from bad files.

#include "containerbuilder.h"
#include "filecombine.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// Containers are built in memory, sometimes damaged, and handed to FileCombine, whose answers are
// compared with the built bytes. The files share one temporary folder, so each case writes under a
// name of its own.
class tst_FileCombine : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The layout that the patched offsets below rely on: tag 1 at 128, data 1 at 640, tag 2 at
    // 1664, data 2 at 2176, end at 3712.
    static TestContainer twoBranches() {
        TestContainer c;
        c.branches = {{TestContainer::pattern(1024, 1)},
                      {TestContainer::pattern(1536, 2), 0x23, 0x24, 300, 0x08010000}};
        return c;
    }

private slots:
    void readsTagsAndDataOfEveryBranch() {
        const TestContainer c = twoBranches();
        const QByteArray bytes = c.build();
        FileCombine f;
        QCOMPARE(f.Read(writeFile(dir.path(), "two.vf", bytes).toUtf8()), qint64(bytes.size()));
        uint8_t sum[128];
        QCOMPARE(f.GetSumTag(sum), 128);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(sum), 128), bytes.left(128));

        uint8_t tag[512];
        QCOMPARE(f.GetBraTag(2, tag), 512);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(tag), 512), bytes.mid(c.tagOffset(2), 512));
        QByteArray data;
        QCOMPARE(f.GetBraTagData(1, data), qint64(1024));
        QCOMPARE(data, c.branches[0].data);
        QCOMPARE(f.GetBraTagData(2, data), qint64(1536));
        QCOMPARE(data, c.branches[1].data);
        // Branches count from 1, so with two of them both 3 and 0 must give 0 bytes.
        QCOMPARE(f.GetBraTag(3, tag), 0);
        QCOMPARE(f.GetBraTag(0, tag), 0);
        QVERIFY(f.Verify());
    }

    // The bytes in memory read as the same file does, however long the chain of tags.
    void memoryReadsAsTheFile() {
        TestContainer c;
        // Sizes cycle through 512, 1024 and 1536 bytes, so a tag's offset can't be had by
        // multiplying; it has to come from the chain.
        for (int k = 0; k < 40; ++k)
            c.branches.append({TestContainer::pattern(512 * (1 + k % 3), k)});
        const QByteArray bytes = c.build();
        FileCombine fromFile, fromMemory;
        QCOMPARE(fromFile.Read(writeFile(dir.path(), "long.vf", bytes).toUtf8()), qint64(bytes.size()));
        QCOMPARE(fromMemory.ReadBytes(bytes), qint64(bytes.size()));
        QVERIFY(fromFile.Verify());
        QVERIFY(fromMemory.Verify());
        for (int k = c.branches.size(); k >= 1;
             k -= 7) { // from the far end first: the chain is followed on demand
            uint8_t a[512], b[512];
            QCOMPARE(fromMemory.GetBraTag(k, b), 512);
            QCOMPARE(fromFile.GetBraTag(k, a), 512);
            QCOMPARE(QByteArray(reinterpret_cast<char *>(b), 512), bytes.mid(c.tagOffset(k), 512));
            QVERIFY(std::memcmp(a, b, 512) == 0);
            QByteArray da, db;
            QCOMPARE(fromMemory.GetBraTagData(k, db), qint64(c.branches[k - 1].data.size()));
            QCOMPARE(fromFile.GetBraTagData(k, da), qint64(c.branches[k - 1].data.size()));
            QCOMPARE(db, c.branches[k - 1].data);
            QCOMPARE(da, db);
        }
        // 100 bytes can't hold the 128-byte sum tag. The failed read must also drop the container
        // loaded before, hence the size of 0.
        QCOMPARE(fromMemory.ReadBytes(bytes.left(100)), qint64(0));
        QCOMPARE(fromMemory.size(), qint64(0));
    }

    void oneBranchOf1024IsThe1664ByteFile() {
        TestContainer c;
        c.branches = {{TestContainer::pattern(1024, 3)}};
        // 128 for the sum tag + 512 for the branch tag + 1024 of data.
        QCOMPARE(c.build().size(), 1664);
    }

    void firstBranchDataAlwaysAt640() {
        TestContainer c;
        c.branches = {{TestContainer::pattern(512, 4)}};
        QByteArray bytes = c.build();
        // Offset 9 in a branch tag holds the data position, which build() set to 641 here. The
        // reader must still return the bytes at 640 for branch 1.
        TestContainer::putLe32(bytes, 128 + 9, 5); // a data position that points into the sum tag
        FileCombine f;
        QVERIFY(f.Read(writeFile(dir.path(), "pos.vf", bytes).toUtf8()) > 0);
        QByteArray data;
        QCOMPARE(f.GetBraTagData(1, data), qint64(512));
        QCOMPARE(data, c.branches[0].data);
    }

    void shortFileWithMagicReadsButHasNoBranch() {
        TestContainer c;
        c.branches = {{TestContainer::pattern(512, 5)}};
        // The first branch tag ends at 640, so a cut at 600 leaves the sum tag whole and tag 1
        // incomplete: Read() accepts the file, GetBraTag() and Verify() do not.
        const QByteArray bytes = c.build().left(600);
        FileCombine f;
        QCOMPARE(f.Read(writeFile(dir.path(), "short.vf", bytes).toUtf8()), qint64(600));
        uint8_t tag[512];
        QCOMPARE(f.GetBraTag(1, tag), 0);
        QVERIFY(!f.Verify());
    }

    void missingFileAndBadMagicReadAsZero() {
        FileCombine f;
        QCOMPARE(f.Read((dir.path() + "/none.vf").toUtf8()), qint64(0));
        QByteArray bytes = twoBranches().build();
        // Index 3 lies inside the nine-byte magic at the start of the sum tag.
        bytes[3] = 'x';
        QCOMPARE(f.Read(writeFile(dir.path(), "magic.vf", bytes).toUtf8()), qint64(0));
        uint8_t sum[128];
        QCOMPARE(f.GetSumTag(sum), 0);
    }

    void verifyRefuses_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Rows made through with() change the description and build again, so offsets and lengths
        // stay consistent apart from the one bad value. Rows that patch the finished bytes break a
        // single field while the rest still describes the good file.
        const TestContainer good = twoBranches();
        const QByteArray ok = good.build();
        auto with = [&](auto change) {
            TestContainer c = good;
            change(c);
            return c.build();
        };
        QTest::newRow("zero branches") << with([](TestContainer &c) { c.branchCountOverride = 0; });
        // The count is a single byte, so -3 is written as 0xFD; the reader has to refuse it
        // whether it takes the byte as signed or unsigned.
        QTest::newRow("negative branch count") << with([](TestContainer &c) { c.branchCountOverride = -3; });
        QTest::newRow("more branches than tags") << with([](TestContainer &c) { c.branchCountOverride = 3; });
        // Takes the last 100 bytes of branch 2's data; both tags stay complete.
        QTest::newRow("truncated") << ok.left(ok.size() - 100);
        QByteArray past = ok;
        // Offset 17 in a tag is the data length. Branch 2's data start at 2176, so 4096 bytes
        // would end at 6272 in a file of 3712.
        TestContainer::putLe32(past, good.tagOffset(2) + 17, 4096);
        QTest::newRow("length past the end") << past;
        QByteArray huge = ok;
        // Added to the data offset of 640, this length no longer fits a signed 32-bit integer, so
        // a bounds check done in that width could wrap and pass.
        TestContainer::putLe32(huge, 128 + 17, 0x7FFFFFFF);
        QTest::newRow("length near 2 GiB") << huge;
        QTest::newRow("not whole blocks")
            << with([](TestContainer &c) { c.branches[1].data = TestContainer::pattern(700, 9); });
        QTest::newRow("empty branch") << with([](TestContainer &c) { c.branches[0].data.clear(); });
        QTest::newRow("negative reply time-out")
            << with([](TestContainer &c) { c.branches[0].replyTimeoutMs = -5; });
        QTest::newRow("reply time-out of 100 s")
            << with([](TestContainer &c) { c.branches[1].replyTimeoutMs = 100000; });
        QTest::newRow("erase wait 0") << with([](TestContainer &c) { c.eraseWaitMs = 0; });
        QTest::newRow("erase wait 2^32-1") << with([](TestContainer &c) { c.eraseWaitMs = 0xFFFFFFFFu; });
        QByteArray chain = ok;
        // 141 is 128 + 13, the next-tag field of tag 1.
        TestContainer::putLe32(chain, 141, uint32_t(ok.size() + 10));
        QTest::newRow("chain past the end") << chain;
        QByteArray pos = ok;
        // Positions are stored one-based, so 0 stands for no byte of the file.
        TestContainer::putLe32(pos, good.tagOffset(2) + 9, 0);
        QTest::newRow("data position 0") << pos;
        // Branch data that lie inside the tags leave no bytes to count progress by.
        TestContainer inside;
        // The result is 1152 bytes, just the sum tag and two branch tags. Tag 1 at 128 claims 512
        // bytes at 640, which is where tag 2 lies. Tag 2 stores position 129, offset 128, and so
        // claims tag 1 as its data.
        inside.branches = {{TestContainer::pattern(512, 1)}};
        QByteArray tagsOnly = inside.build().left(640);
        tagsOnly += QByteArray(512, 0);
        TestContainer::putLe32(tagsOnly, 128 + 17, 512);
        tagsOnly[47] = 2;
        TestContainer::putLe32(tagsOnly, 141, 640);
        TestContainer::putLe32(tagsOnly, 640 + 9, 641 - 512);
        TestContainer::putLe32(tagsOnly, 640 + 17, 512);
        // An in-range reply time-out, so that the zero-filled tag doesn't fail on this field.
        TestContainer::putLe32(tagsOnly, 640 + 23, 300);
        QTest::newRow("no data bytes beyond the tags") << tagsOnly;
    }

    void verifyRefuses() {
        QFETCH(QByteArray, bytes);
        FileCombine f;
        const qint64 size =
            f.Read(writeFile(dir.path(), QTest::currentDataTag() + QString(".vf"), bytes).toUtf8());
        // Read() has to accept the file first; otherwise the refusal below would say nothing about
        // Verify().
        QVERIFY(size > 0);
        QVERIFY(!f.Verify());
    }
};

QTEST_GUILESS_MAIN(tst_FileCombine)
#include "tst_filecombine.moc"
