/*
 * Checks which sample containers SampleFile accepts and how it turns float samples into 24-bit
 * integers. The open rows mostly start from one valid container and change a single thing, and
 * each is written to a file in a shared temporary folder before open() reads it. After an accepted
 * open, data() and dataLength() must give back exactly the bytes that were packed. FtoI() is
 * tested separately, on raw 32-bit float patterns, first into a second buffer and then in place.
 */
#include "irnrfixtures.h"
#include "samplefile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace IrNrFixtures;

class tst_SampleFile : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void open_data();
    void open();
    void oversizedFileRefused();
    void ftoi_data();
    void ftoi();

private:
    QTemporaryDir m_dir;
};

void tst_SampleFile::open_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("data");

    const QByteArray data = floatData({0.5f, -0.25f, 1.0f});
    // The length 8 takes in the literal's closing zero byte, so each tag is seven letters and a
    // zero. The row with "vorelknX" fills that eighth byte with a letter and must be refused.
    const QByteArray kn("vorelkn", 8), da("vorelda", 8);
    const QByteArray valid = sampleContainer(data);

    QTest::newRow("tag vorelkn") << valid << true << data;
    QTest::newRow("tag vorelda") << sampleContainer(data, "meta", da) << true << data;
    QTest::newRow("no info bytes, no data bytes") << sampleContainer({}, {}) << true << QByteArray();
    QTest::newRow("odd data length") << sampleContainer("abcde") << true << QByteArray("abcde");
    QTest::newRow("tag without zero byte")
        << sampleContainer(data, "meta", "vorelknX") << false << QByteArray();
    QTest::newRow("other tag") << sampleContainer(data, "meta", QByteArray("vorelxx", 8)) << false
                               << QByteArray();
    // The stored length has to match the file exactly: one too many and one too few are both
    // refused.
    QTest::newRow("length one more") << sampleContainer(data, "meta", kn, 1) << false << QByteArray();
    QTest::newRow("length one less") << sampleContainer(data, "meta", kn, -1) << false << QByteArray();
    QTest::newRow("no info") << QByteArray(valid).replace("info", "infx") << false << QByteArray();
    QTest::newRow("no data") << QByteArray(valid).replace("data", "datx") << false << QByteArray();
    QTest::newRow("19 bytes") << valid.left(19) << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray();

    // A header that ends the file: the stored length is right, the chunks are missing.
    QByteArray header = kn + le32(28) + "info" + QByteArray(24, '\0');
    // The header is 8 + 4 + 4 + 24 = 40 bytes long. Its stored length, 28, counts what follows the
    // tag and the length field itself, 40 - 12.
    QTest::newRow("header only") << header << false << QByteArray();

    // N and M larger than the file: the stored length still matches, so only the bounds can refuse them.
    QByteArray n = valid;
    // N is the last field of the 40-byte header, at offsets 36 to 39. The value is one more than
    // the number of bytes that follow the header, so this is the smallest N that runs past the end
    // whatever the chunks hold.
    n.replace(36, 4, le32(valid.size() - 40 + 1));
    QTest::newRow("N too large") << n << false << QByteArray();
    // In 32-bit arithmetic 40 + 0xFFFFFFFF wraps round to 39, so a bounds check that adds first
    // would let this N pass.
    n.replace(36, 4, le32(0xFFFFFFFF));
    QTest::newRow("N huge") << n << false << QByteArray();
    QByteArray m = valid;
    // M directly follows the four letters of the "data" tag.
    const int mAt = valid.indexOf("data") + 4;
    m.replace(mAt, 4, le32(data.size() + 1));
    QTest::newRow("M too large") << m << false << QByteArray();
    // Another value that wraps: a data offset of 48 plus 0xFFFFFFF0 gives 32 in 32 bits, which
    // looks as if it were inside the file.
    m.replace(mAt, 4, le32(0xFFFFFFF0));
    QTest::newRow("M huge") << m << false << QByteArray();
}

void tst_SampleFile::open() {
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, data);

    const QString path = m_dir.filePath("sample.bin");
    QVERIFY(writeFile(path, file));
    SampleFile container;
    QCOMPARE(container.open(QFile::encodeName(path), true), accepted);
    // The contents are compared only after a successful open; nothing is expected of them after a
    // refusal.
    if (accepted) {
        QCOMPARE(container.data(), data);
        QCOMPARE(container.dataLength(), quint32(data.size()));
    }
}

// The limit is inclusive: a container of 16,777,216 bytes opens and one byte more is refused.
// Subtracting the size of a container without data leaves exactly the room for the data. The same
// object is used throughout, so an earlier success must not carry over to a file that is too large
// or missing.
void tst_SampleFile::oversizedFileRefused() {
    // Data that make the container exactly 16 MiB, then one byte more.
    const int big = 16 * 1024 * 1024 - sampleContainer({}).size();
    const QString path = m_dir.filePath("huge.bin");
    QVERIFY(writeFile(path, sampleContainer(QByteArray(big, '\0'))));
    SampleFile container;
    QVERIFY(container.open(QFile::encodeName(path)));
    QVERIFY(writeFile(path, sampleContainer(QByteArray(big + 1, '\0'))));
    QVERIFY(!container.open(QFile::encodeName(path)));
    QVERIFY(!container.open(QFile::encodeName(m_dir.filePath("missing.bin"))));
}

// Results are 24-bit two's complement with a zero top byte. 0.5 * 8388608 = 4194304, which is
// 0x400000, and -0.5 gives 0x1000000 - 0x400000 = 0xC00000. Full scale stops at 0x7FFFF7, and its
// negative is 0x800009.
void tst_SampleFile::ftoi_data() {
    QTest::addColumn<quint16>("channels");
    QTest::addColumn<QVector<float>>("input");
    QTest::addColumn<QVector<quint32>>("expected");

    QTest::newRow("mono") << quint16(1) << QVector<float>{1.0f, -1.0f, 0.5f, -0.5f, 0.0f}
                          << QVector<quint32>{0x7FFFF7, 0x800009, 0x400000, 0xC00000, 0};
    // Values outside the range are held at the same two limits, minus infinity included. NaN has
    // no side to be held at and becomes 0.
    QTest::newRow("beyond full scale") << quint16(1) << QVector<float>{1.25f, -3.0f, -INFINITY, NAN}
                                       << QVector<quint32>{0x7FFFF7, 0x800009, 0x800009, 0};
    // With two channels, outputs 0, 1 and 2 come from entries 0, 2 and 4. The 0.9 entries must not
    // show up in the result.
    QTest::newRow("stereo takes entry 2i")
        << quint16(2) << QVector<float>{0.5f, 0.9f, -0.5f, 0.9f, 0.25f, 0.9f}
        << QVector<quint32>{0x400000, 0xC00000, 0x200000};
}

void tst_SampleFile::ftoi() {
    QFETCH(quint16, channels);
    QFETCH(QVector<float>, input);
    QFETCH(QVector<quint32>, expected);

    QVector<quint32> src;
    for (float f : input)
        src.append(floatBits(f));
    // The count passed to FtoI() is the number of outputs: for the stereo row it is 3, although
    // there are 6 inputs.
    QVector<quint32> dst(expected.size());
    SampleFile::FtoI(src.constData(), channels, quint32(expected.size()), dst.data());
    QCOMPARE(dst, expected);

    // In place, as the upload converts its sample buffer.
    SampleFile::FtoI(src.constData(), channels, quint32(expected.size()), src.data());
    // In place, output i lands at or before its source 2i, so a pass from front to back does not
    // overwrite entries it has yet to read. Only the converted front part is compared; for stereo
    // the tail still holds old input.
    QCOMPARE(src.mid(0, expected.size()), expected);
}

QTEST_GUILESS_MAIN(tst_SampleFile)
#include "tst_samplefile.moc"
