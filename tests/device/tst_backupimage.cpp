// The ".gx" whole-unit backup file: written exactly as the image, read back only when it is whole and
// holds IR records a restore can send.

#include "backupimage.h"
#include "globaldata.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstddef>
#include <cstring>

namespace {

constexpr int Size = int(GlobalDataSize);
// The positions come from the struct itself, so they follow the layout if a field of GlobalDataDef
// moves or changes size.
constexpr int HandleAt = int(offsetof(GlobalDataDef, PresetBackupBytes));
constexpr int CountAt = int(offsetof(GlobalDataDef, IrBackupCount));
constexpr int SlotsAt = int(offsetof(GlobalDataDef, IrBackupSlot));

// Returns a deep copy, so a snapshot taken before a call stays as it was when GlobalData changes
// afterwards.
QByteArray imageBytes() {
    return QByteArray(reinterpret_cast<const char *>(&GlobalData), Size);
}

// A file's worth of bytes that differ from every fresh image, with a valid IR record list.
QByteArray patternFile(int size = Size) {
    QByteArray bytes(size, '\0');
    // The first term alone repeats after 256 bytes. The second adds 1 after every 4099 bytes, so
    // data copied from a wrong offset does not match by chance.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4099) & 0xFF);
    // Three records that include slots 1 and 30, the two ends of the accepted range. They are set
    // after the loop, which would overwrite them, and the size must reach past SlotsAt + 2.
    bytes[CountAt] = 3;
    bytes[SlotsAt] = 1;
    bytes[SlotsAt + 1] = 12;
    bytes[SlotsAt + 2] = 30;
    return bytes;
}

// Opening for writing empties an existing file, and the QFile destructor closes it before the
// caller reads it back. A short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, which then fails the caller's size check.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_BackupImage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One directory serves the whole run, so files written by one case are still there in the
    // next.
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void init() { resetGlobalData(); }

    void writtenFileIsTheImageWithZeroHandle() {
        const QByteArray pattern = patternFile();
        // Neighbouring pattern bytes differ by 7 or 8, so at most one of the eight handle bytes is
        // zero here. The zeros expected in the file must therefore come from write.
        std::memcpy(&GlobalData, pattern.constData(), Size);
        // An earlier, longer file of the same name is replaced whole.
        QVERIFY(writeFile(path("unit.gx"), QByteArray(Size + 5000, 'x')));

        QVERIFY(BackupImage::write(path("unit.gx")));

        const QByteArray file = readFile(path("unit.gx"));
        QCOMPARE(file.size(), Size);
        QCOMPARE(file.mid(HandleAt, 8), QByteArray(8, '\0'));
        QByteArray expected = pattern;
        expected.replace(HandleAt, 8, QByteArray(8, '\0'));
        QVERIFY(file == expected);
        // The listing covers the whole shared directory, so this case has to run before those that
        // create in.gx and bad.gx. Qt Test runs the slots in the order they are declared.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"unit.gx"}); // no temporary left
    }

    void readTakesTheFirstImageBytesButNotTheHandle_data() {
        QTest::addColumn<int>("extra");
        QTest::newRow("exact size") << 0;
        QTest::newRow("longer file") << 12345;
    }
    void readTakesTheFirstImageBytesButNotTheHandle() {
        QFETCH(int, extra);
        const QByteArray file = patternFile(Size + extra);
        QVERIFY(writeFile(path("in.gx"), file));
        const QByteArray handle("\x11\x22\x33\x44\x55\x66\x77\x88", 8);
        std::memcpy(GlobalData.PresetBackupBytes, handle.constData(), 8);

        QVERIFY(BackupImage::read(path("in.gx")));

        // The image should equal the first Size bytes of the file, except for the handle, which
        // keeps the value set in memory above. Extra bytes at the end have no effect.
        QByteArray expected = file.left(Size);
        expected.replace(HandleAt, 8, handle);
        QVERIFY(imageBytes() == expected);
    }

    void refusedFileLeavesTheImage_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("2,000,000 bytes") << patternFile(2000000) << true;
        QTest::newRow("one byte short") << patternFile(Size - 1) << true;
        // Starts from a file of the right size and changes just the count and the first slots, so
        // a refusal can only come from the record list.
        auto withRecords = [](int count, std::initializer_list<int> slotList) {
            QByteArray f = patternFile();
            f[CountAt] = char(count);
            int r = 0;
            for (int s : slotList)
                f[SlotsAt + r++] = char(s);
            return f;
        };
        // With 30 valid slot numbers in place, the count is the one thing wrong in the next two
        // rows.
        QByteArray allValid = patternFile();
        for (int r = 0; r < 30; ++r)
            allValid[SlotsAt + r] = char(r + 1);
        QByteArray count31 = allValid, count255 = allValid;
        count31[CountAt] = 31;
        count255[CountAt] = char(255);
        QTest::newRow("31 IR records") << count31 << true;
        QTest::newRow("255 IR records") << count255 << true;
        QTest::newRow("slot 0") << withRecords(3, {1, 0, 30}) << true;
        QTest::newRow("slot 31") << withRecords(3, {1, 5, 31}) << true;
    }
    void refusedFileLeavesTheImage() {
        QFETCH(QByteArray, file);
        QFETCH(bool, exists);
        if (exists)
            QVERIFY(writeFile(path("bad.gx"), file));
        // These values differ from a fresh image, so the comparison also catches a failed read
        // that resets the image instead of leaving it alone.
        GlobalData.IrBackupCount = 2;
        GlobalData.IrBackupSlot[0] = 7;
        GlobalData.Preset[3].Volume = 42;
        const QByteArray before = imageBytes();

        // The missing row asks for none.gx, a name that is not written anywhere here, because
        // bad.gx may remain from another row.
        QVERIFY(!BackupImage::read(exists ? path("bad.gx") : path("none.gx")));

        QVERIFY(imageBytes() == before);
    }

    void usableRecords_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("slotBytes");
        QTest::addColumn<QVector<int>>("records");
        QByteArray all(30, '\0');
        for (int r = 0; r < 30; ++r)
            all[r] = char(r + 1);
        QVector<int> thirty;
        for (int r = 0; r < 30; ++r)
            thirty << r;
        QTest::newRow("none") << 0 << all << QVector<int>{};
        QTest::newRow("three") << 3 << all << QVector<int>{0, 1, 2};
        QTest::newRow("31 cut to 30") << 31 << all << thirty;
        QTest::newRow("255 cut to 30") << 255 << all << thirty;
        QByteArray holes = all;
        holes[1] = 0;
        holes[3] = char(31);
        holes[4] = char(255);
        // The six slot bytes are 1, 0, 3, 31, 255 and 6. Records 1, 3 and 4 fall outside 1 to 30,
        // which leaves 0, 2 and 5. The results are record indexes, not slot numbers.
        QTest::newRow("bad slots skipped") << 6 << holes << QVector<int>{0, 2, 5};
    }
    void usableRecords() {
        QFETCH(int, count);
        QFETCH(QByteArray, slotBytes);
        QFETCH(QVector<int>, records);
        // Exactly the image's 30 slot bytes, so the sanitizers catch any read beyond them.
        std::vector<uchar> exact(slotBytes.begin(), slotBytes.end());
        QCOMPARE(BackupImage::usableIrRecords(count, exact.data()), records);
    }
};

QTEST_GUILESS_MAIN(tst_BackupImage)
#include "tst_backupimage.moc"
