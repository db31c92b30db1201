// The one write of a user's file, on a disk that fills up: the earlier file stays whole and nothing is
// left beside it, for a write that stays in the file's buffer and for one that goes past it.
#include "userfile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtTest>

#include "fulldisk.h"

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QByteArray pattern(int size, char seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 251);
    return bytes;
}

} // namespace

class tst_UserFile : public QObject {
    Q_OBJECT

private slots:
    void fullDisk_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("room");
        // 12,000 bytes stay in the file's buffer until the last flush, the one commit() does not check.
        QTest::newRow("small, no room") << 12000 << qint64(0);
        QTest::newRow("small, room for part") << 12000 << qint64(5000);
        QTest::newRow("small, one byte short") << 12000 << qint64(11999);
        QTest::newRow("large, no room") << 2144632 << qint64(0);
        QTest::newRow("large, room for part") << 2144632 << qint64(1000000);
    }

    void fullDisk() {
        QFETCH(int, size);
        QFETCH(qint64, room);
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.tn");
        const QByteArray earlier = pattern(3000, 'a');
        QVERIFY(writeUserFile(path, earlier));

        {
            const FullDisk disk(QDir(dir.path()).canonicalPath().toUtf8().constData(), room);
            QVERIFY(!writeUserFile(path, pattern(size, 'b')));
            QVERIFY(!writeUserFile(dir.filePath("new.tn"), pattern(size, 'c')));
        }
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"kept.tn"});

        // With room again the same write goes through whole.
        const FullDisk disk(QDir(dir.path()).canonicalPath().toUtf8().constData(), size);
        QVERIFY(writeUserFile(path, pattern(size, 'b')));
        QCOMPARE(readAll(path), pattern(size, 'b'));
    }

    // A filler that gives up leaves the earlier file as it was.
    void fillerGivesUp() {
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.gx");
        QVERIFY(writeUserFile(path, QByteArray("earlier")));
        QVERIFY(!writeUserFile(path, [](QIODevice &out) {
            out.write("par");
            return false;
        }));
        QCOMPARE(readAll(path), QByteArray("earlier"));
    }
};

QTEST_GUILESS_MAIN(tst_UserFile)
#include "tst_userfile.moc"
