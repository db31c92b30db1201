/*
 * Checks how CAmpFile loads a curve of 512 32-bit words and which files it refuses. The rows build
 * file contents, path() writes them to one temporary file, and OpenFile and GetBuffer are then
 * compared with the expected verdict and words. A file holds the words, a four-byte checksum and,
 * as its last three bytes, the trailer "2.0". A refused file can still leave its words in the
 * object, so verdict and words are checked separately.
 */
#include "campfile.h"
#include "irnrfixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace IrNrFixtures;

namespace {

// Words whose sum wraps past 2^32, so a checksum kept in a wider type would not match.
QVector<quint32> curve() {
    QVector<quint32> w;
    // The unsigned product wraps by itself, and the running sum first passes 2^32 at the third
    // word.
    for (int i = 0; i < 512; ++i)
        w.append(0x9E3779B9u * quint32(i + 1));
    return w;
}

} // namespace

class tst_CAmpFile : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void openFile_data();
    void openFile();
    void oversizedFileRefused();
    void reopenClearsWords();

private:
    // Reuses one file name, so a new call replaces the previous contents. If writing fails, the
    // returned name is empty.
    QByteArray path(const QByteArray &bytes) {
        const QString p = m_dir.filePath("curve.amp");
        return writeFile(p, bytes) ? QFile::encodeName(p) : QByteArray();
    }

    QTemporaryDir m_dir;
};

void tst_CAmpFile::openFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVector<quint32>>("words");

    const QVector<quint32> w = curve();
    const QVector<quint32> zeros(512, 0);
    const QByteArray valid = ampFile(w);
    // 512 * 4 bytes of words, 4 of checksum and 3 of trailer make 2,055.
    QCOMPARE(valid.size(), 2055);

    QTest::newRow("valid, 2,055 bytes") << valid << true << w;
    QTest::newRow("checksum off by one") << ampFile(w, 1) << false << w;
    QTest::newRow("trailer 2.1") << ampFile(w, 0, "2.1") << false << w;
    // Byte 100 lies in word 25. Flipping its lowest bit changes the sum while the stored checksum
    // stays. The empty word list tells openFile to skip the comparison of contents.
    QByteArray changed = valid;
    changed[100] = char(changed[100] ^ 0x01);
    QTest::newRow("one word changed") << changed << false << QVector<quint32>();
    QTest::newRow("empty") << QByteArray() << false << zeros;
    QTest::newRow("two bytes") << QByteArray(".0") << false << zeros;
    QTest::newRow("only 2.0") << QByteArray("2.0") << true << zeros;
    // Bytes between the checksum and the trailer are not read.
    QTest::newRow("longer file") << ampFile(w, 0, QByteArray(61, 'z') + "2.0") << true << w;
    // Without a complete 513th group the checksum counts as 0: fine for a zero curve only.
    QTest::newRow("no checksum group, zero words") << QByteArray(2048, '\0') + "2.0" << true << zeros;
    QTest::newRow("no checksum group") << valid.left(2048) + "2.0" << false << w;
}

void tst_CAmpFile::openFile() {
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);
    QFETCH(QVector<quint32>, words);

    CAmpFile amp;
    QCOMPARE(amp.OpenFile(path(file)), accepted);
    if (words.isEmpty())
        return;
    // The filler shows that GetBuffer writes all 512 words, zeros included.
    QVector<quint32> out(512, 0xDEADBEEF);
    QCOMPARE(amp.GetBuffer(out.data()), 512);
    QCOMPARE(out, words);
}

void tst_CAmpFile::oversizedFileRefused() {
    // 16 MiB of zero words, then "2.0": its checksum holds, its size does not.
    const QString p = m_dir.filePath("huge.amp");
    QFile f(p);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Growing the file fills it with zeros. Three more bytes after 16 MiB - 2 give 16 MiB + 1, one
    // byte too many; the second attempt below ends at exactly 16 MiB and is accepted.
    QVERIFY(f.resize(16 * 1024 * 1024 - 2));
    QVERIFY(f.seek(f.size()));
    QCOMPARE(f.write("2.0"), 3);
    f.close();
    CAmpFile amp;
    QVERIFY(!amp.OpenFile(QFile::encodeName(p)));
    QVERIFY(f.resize(16 * 1024 * 1024 - 3) && f.open(QIODevice::Append) && f.write("2.0") == 3);
    f.close();
    QVERIFY(amp.OpenFile(QFile::encodeName(p)));
}

void tst_CAmpFile::reopenClearsWords() {
    CAmpFile amp;
    QVERIFY(amp.OpenFile(path(ampFile(curve()))));
    // The same object is opened again with a file that has no words, so anything left from the
    // first curve would show up in the buffer.
    QVERIFY(amp.OpenFile(path("2.0")));
    QVector<quint32> out(512, 0xDEADBEEF);
    amp.GetBuffer(out.data());
    QCOMPARE(out, QVector<quint32>(512, 0));
    QVERIFY(!amp.OpenFile(QFile::encodeName(m_dir.filePath("missing.amp"))));
}

QTEST_GUILESS_MAIN(tst_CAmpFile)
#include "tst_campfile.moc"
