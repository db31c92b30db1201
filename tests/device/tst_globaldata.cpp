/*
 * Pins the byte layout of the program-wide GlobalData image, its power-on content, the default
 * values per module type and the conversion to and from backup bytes. The expected image is built
 * from literal offsets and values, not through the structs, so a moved or resized member shows up
 * as a difference. The tests share and overwrite the one GlobalData object; a snapshot is taken
 * before the first reset, and a reset precedes each test. Data functions supply rows of actual and
 * expected numbers that the matching test functions compare.
 */
#include "globaldata.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

// Type-1 default values of every module, in module order (the power-on content of each preset).
const QVector<QVector<ushort>> TypeOneRows = {
    {56, 15, 3, 80},
    {27, 77, 65, 50},
    {40, 50, 50, 50, 100},
    {55, 80, 57, 39, 32, 45},
    {3, 0, 0, 0, 50},
    {120, 120, 0},
    {0, 0, 80},
    {32, 32, 32, 32, 32, 50, 0, 0, 0},
    {35, 80, 50, 70},
    {480, 25, 0, 20, 0, 0},
    {35, 50, 30, 35},
};
// Byte offsets of the module blocks from the start of an 854-byte record. Within a block State is
// at +0, Type at +2 and the values start at +4, so the first value of module 2 lies at 162 + 4 =
// 166.
const int BlockOffsets[ModuleCount] = {42, 102, 162, 236, 324, 398, 444, 490, 620, 694, 782};

// Both arguments must belong to the same object, otherwise the pointer difference means nothing.
// Taking a reference lets it measure array elements and the words that a ModuleBlock hands out,
// which offsetof could not name.
template <typename T> qint64 offsetIn(const void *base, const T &member) {
    return reinterpret_cast<const char *>(&member) - static_cast<const char *>(base);
}

// The power-on image built from the layout alone: zero, plus State 0, Type 1 and the type-1 row in every
// module block of the 256 stored records and of the edit buffer.
QByteArray expectedPowerOnImage() {
    // Starting from zeros covers State 0 and the bytes between and behind the blocks, so the
    // lambda writes nothing but Type and values.
    QByteArray image(int(GlobalDataSize), '\0');
    auto putRecord = [&image](int recordOffset) {
        for (int m = 0; m < ModuleCount; ++m) {
            uchar *block = reinterpret_cast<uchar *>(image.data()) + recordOffset + BlockOffsets[m];
            // The bytes are written in little-endian order whatever the host uses. In the DELAY
            // block at 694 the first value, 480, becomes E0 01 at record offsets 698 and 699.
            qToLittleEndian<quint16>(1, block + 2);
            for (int i = 0; i < TypeOneRows[m].size(); ++i)
                qToLittleEndian<quint16>(TypeOneRows[m][i], block + 4 + 2 * i);
        }
    };
    // Stored records follow each other without a gap: record 255 starts at 1826828 + 217770 =
    // 2044598 and ends just before 2045452.
    for (int n = 0; n < 256; ++n)
        putRecord(1826828 + 854 * n);
    // The edit buffer has the same record layout but lies apart from the stored records, so it
    // needs its own call.
    putRecord(0x1F4644);
    return image;
}

// This constructor copies the bytes, so a result stays as it was when GlobalData changes later.
// The tests rely on that for their before and after comparisons.
QByteArray imageBytes() {
    return QByteArray(reinterpret_cast<const char *>(&GlobalData), int(sizeof GlobalData));
}

// First differing offset, for a readable failure.
QString firstDifference(const QByteArray &a, const QByteArray &b) {
    // The loop stops at the shorter size, so arrays that agree that far fall through to the size
    // message. The uchar cast makes arg() print a number from 0 to 255 where a plain char would be
    // printed as a character.
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("offset %1: %2 vs %3").arg(i).arg(uchar(a[i])).arg(uchar(b[i]));
    return QStringLiteral("sizes %1 vs %2").arg(a.size()).arg(b.size());
}

} // namespace

// Slots with a _data partner run once for each row. Those that change GlobalData need no clean-up
// of their own, as init() comes before the next one.
class tst_GlobalData : public QObject {
    Q_OBJECT

private:
    QByteArray m_pristine; // the image as the program finds it in main

private slots:
    // Qt Test calls this once, ahead of the first init(). The order matters: after a reset the
    // image would show what resetGlobalData() makes, not what static initialisation left.
    void initTestCase() { m_pristine = imageBytes(); }
    // Runs before each test function and each data row, which keeps the scribbling in one test out
    // of the next.
    void init() { resetGlobalData(); }

    void layout_data();
    void layout();
    void recordLayout_data();
    void recordLayout();
    void powerOnImage();
    void defaultRows_data();
    void defaultRows();
    void defaultRowBounds();
    void loadDefaultsKeepsOtherWords();
    void backupBytes();
};

void tst_GlobalData::layout_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("expectedOffset");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("expectedSize");

    // A reference to the real object is enough here, because the rows use addresses and sizes and
    // not the content.
    const GlobalDataDef &g = GlobalData;
    // The measured numbers come first and the wanted ones last, in the order in which the ROW
    // macro fills them.
    struct Row {
        const char *name;
        qint64 offset, size, wantOffset, wantSize;
    };
// The member text serves as the row label and as the expression behind g., so subscripts and
// nested members such as PresetRaw[255].Image work too.
#define ROW(member, off, sz)                                                                                 \
    { #member, offsetIn(&g, g.member), qint64(sizeof g.member), off, sz }
    // The large arrays join without padding: 12 + 256 * 4112 = 1052684, and 1052684 + 256 * 3024 =
    // 1826828. An entry of 4112 bytes is 16 bytes followed by the 4096-byte Image.
    const Row rows[] = {
        ROW(LastPackageKind, 0, 1),
        ROW(CurPresetNum, 2, 2),
        ROW(CurModule, 4, 1),
        ROW(LastPackageIndex, 5, 1),
        ROW(GlobalTempo, 6, 2),
        ROW(PresetRaw, 12, 256 * 4112),
        ROW(PresetRaw[1], 12 + 4112, 4112),
        ROW(PresetRaw[255].Image, 12 + 4112 * 255 + 16, 4096),
        ROW(PresetDevice, 1052684, 256 * 3024),
        ROW(PresetDevice[255], 1052684 + 3024 * 255, 3024),
        ROW(Preset, 1826828, 256 * 854),
        ROW(Preset[255], 1826828 + 854 * 255, 854),
        ROW(Pedal2Connected, 0x1F360D, 1),
        ROW(Rhythm, 0x1F360E, 6),
        ROW(SystemBlock, 0x1F3614, 32),
        ROW(SystemBlock.Para[14], 0x1F3614 + 14, 1),
        ROW(SystemBlock.EqPara, 0x1F3614 + 16, 16),
        ROW(CurPresetRaw, 0x1F3634, 4112),
        ROW(CurPresetRaw.Image, 0x1F3644, 4096),
        ROW(CurPreset, 0x1F4644, 854),
        ROW(NrNames, 0x1F499A, 160),
        ROW(IrNames, 0x1F4A3A, 480),
        ROW(CurPresetNum2, 0x1F4C1A, 2),
        ROW(BackupRequest, 0x1F4C1C, 3),
        ROW(BackupReply, 0x1F4C1F, 3),
        ROW(BackupReceived, 0x1F4C23, 1),
        ROW(IrBackup, 0x1F4C25, 30 * 3087),
        ROW(IrBackup[29], 0x1F4C25 + 29 * 3087, 3087),
        ROW(IrBackupCount, 0x20B5E7, 1),
        ROW(IrBackupSlot, 0x20B5E8, 30),
        ROW(IrBackupName, 0x20B606, 450),
        ROW(PresetBackupInfo, 0x20B7C8, 40),
        ROW(PresetBackupBytes, 0x20B7F0, 8),
        ROW(BackupType3Bytes, 0x20B7F8, 15),
        ROW(GlobalBlock, 0x20B838, 320),
    };
#undef ROW
    // The columns pair each measured number with its wanted one, so the order differs from that of
    // the Row fields.
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.offset << r.wantOffset << r.size << r.wantSize;
    // The total catches bytes added behind the last member: GlobalBlock starts at 0x20B838 and its
    // 320 bytes end at 2144632, exactly the image size.
    QTest::newRow("image") << qint64(0) << qint64(0) << qint64(sizeof(GlobalDataDef)) << qint64(2144632);
    QTest::newRow("editor record") << qint64(0) << qint64(0) << qint64(sizeof(KRPresetAppDataDef2))
                                   << qint64(854);
}

void tst_GlobalData::layout() {
    QFETCH(qint64, offset);
    QFETCH(qint64, expectedOffset);
    QFETCH(qint64, size);
    QFETCH(qint64, expectedSize);
    QCOMPARE(offset, expectedOffset);
    QCOMPARE(size, expectedSize);
}

void tst_GlobalData::recordLayout_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("expectedOffset");

    KRPresetAppDataDef2 &r = GlobalData.CurPreset;
    QTest::newRow("ChainSpare") << offsetIn(&r, r.ChainSpare) << qint64(11);
    QTest::newRow("Volume") << offsetIn(&r, r.Volume) << qint64(22);
    QTest::newRow("Tempo") << offsetIn(&r, r.Tempo) << qint64(24);
    QTest::newRow("Name") << offsetIn(&r, r.Name) << qint64(26);
    QTest::newRow("Pedal1Mode") << offsetIn(&r, r.Pedal1Mode) << qint64(842);
    QTest::newRow("Spare843") << offsetIn(&r, r.Spare843) << qint64(843);
    QTest::newRow("Ctrl A stomp") << offsetIn(&r, r.Ctrl[0].StompIndex) << qint64(844);
    QTest::newRow("Ctrl A amp") << offsetIn(&r, r.Ctrl[0].AmpCtrlIndex) << qint64(845);
    QTest::newRow("Ctrl A status") << offsetIn(&r, r.Ctrl[0].Status) << qint64(846);
    // Two controls after A the status lies at 846 + 2 * 3 = 852, which shows three bytes a control
    // with no padding between them.
    QTest::newRow("Ctrl C status") << offsetIn(&r, r.Ctrl[2].Status) << qint64(852);
    QTest::newRow("Spare853") << offsetIn(&r, r.Spare853) << qint64(853);
    for (int m = 0; m < ModuleCount; ++m) {
        // The block is a view into r and not a copy, which is why its words can be measured
        // against the address of r.
        const ModuleBlock b = moduleBlock(r, m);
        const QByteArray name = QByteArray("module ") + QByteArray::number(m);
        QTest::newRow(name + " block") << offsetIn(&r, b.State()) << qint64(BlockOffsets[m]);
        // The Exp2Mark word of the last parameter has to be the last one in the block, hence the
        // block size minus the two bytes of a word.
        QTest::newRow(name + " Exp2Mark last")
            << offsetIn(&r, b.Exp(ModuleBlock::Exp2Mark, b.paramCount() - 1))
            << qint64(BlockOffsets[m] + ModuleBlockBytes[m] - 2);
    }
}

void tst_GlobalData::recordLayout() {
    QFETCH(qint64, offset);
    QFETCH(qint64, expectedOffset);
    QCOMPARE(offset, expectedOffset);
}

void tst_GlobalData::powerOnImage() {
    // The snapshot is compared and not GlobalData itself, because init() has already reset that by
    // now.
    const QByteArray expected = expectedPowerOnImage();
    QVERIFY2(m_pristine == expected, qPrintable(firstDifference(m_pristine, expected)));

    // A reset after the image was scribbled on brings back the same content.
    std::memset(static_cast<void *>(&GlobalData), 0x5A, sizeof GlobalData);
    // With the image full of 0x5A, the reset must write the zero bytes as well as the defaults;
    // one that set the defaults alone would fail.
    resetGlobalData();
    const QByteArray reset = imageBytes();
    QVERIFY2(reset == expected, qPrintable(firstDifference(reset, expected)));
}

void tst_GlobalData::defaultRows_data() {
    // Types count from 1 in these rows, and the row length differs by module: three values for FX,
    // nine for EQ.
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<ushort>>("row");

    // The last row of each module and a few in between: a shifted or mistyped row moves these.
    QTest::newRow("DYNAMIC 3") << 0 << 3 << QVector<ushort>{50, 60, 0, 0};
    QTest::newRow("WAH 6") << 1 << 6 << QVector<ushort>{20, 26, 85, 50};
    QTest::newRow("DS 2 shares row 1") << 2 << 2 << QVector<ushort>{40, 50, 50, 50, 100};
    QTest::newRow("DS 20") << 2 << 20 << QVector<ushort>{30, 50, 50, 53, 50};
    QTest::newRow("AMP 1") << 3 << 1 << QVector<ushort>{55, 80, 57, 39, 32, 45};
    QTest::newRow("AMP 58") << 3 << 58 << QVector<ushort>{70, 60, 50, 45, 50, 58};
    QTest::newRow("CAB 9") << 4 << 9 << QVector<ushort>{2, 0, 0, 0, 40};
    QTest::newRow("CAB 31") << 4 << 31 << QVector<ushort>{1, 0, 0, 0, 38};
    QTest::newRow("CAB 61") << 4 << 61 << QVector<ushort>{0, 0, 0, 0, 50};
    QTest::newRow("FX 2") << 5 << 2 << QVector<ushort>{120, 120, 0};
    QTest::newRow("NOISE 2") << 6 << 2 << QVector<ushort>{100, 0, 0};
    QTest::newRow("EQ 4") << 7 << 4 << QVector<ushort>{40, 32, 740, 32, 3940, 32, 0, 0, 50};
    QTest::newRow("MOD 13") << 8 << 13 << QVector<ushort>{10, 50, 80, 0};
    QTest::newRow("DELAY 9") << 9 << 9 << QVector<ushort>{480, 355, 30, 0, 0, 50};
    QTest::newRow("REVERB 7") << 10 << 7 << QVector<ushort>{200, 70, 0, 35};
}

void tst_GlobalData::defaultRows() {
    QFETCH(int, module);
    QFETCH(int, type);
    QFETCH(QVector<ushort>, row);
    const ushort *p = defaultTypeRow(module, type);
    // The pointer is checked before it is read, since a refused module or type gives null. The row
    // is then read to the declared width, so a wrong width fails the comparison too.
    QVERIFY(p);
    QCOMPARE(QVector<ushort>(p, p + DefaultRowWidth[module]), row);
}

void tst_GlobalData::defaultRowBounds() {
    // Both ends are tested: type 0 lies below the first one, and DYNAMIC ends at 3 and REVERB at
    // 7. Modules run from 0 to 10, so 11 and -1 must be refused before they index a table.
    QVERIFY(!defaultTypeRow(MODULE_DYNAMIC, 0));
    QVERIFY(!defaultTypeRow(MODULE_DYNAMIC, 4));
    QVERIFY(!defaultTypeRow(MODULE_REVERB, 8));
    QVERIFY(!defaultTypeRow(11, 1));
    QVERIFY(!defaultTypeRow(-1, 1));
    QVERIFY(defaultTypeRow(MODULE_CAB, 61));
}

void tst_GlobalData::loadDefaultsKeepsOtherWords() {
    // The record is a copy, so GlobalData stays as it is, while mod refers into this copy and sees
    // what the load writes.
    KRPresetAppDataDef2 rec = GlobalData.CurPreset;
    ModuleBlock mod = moduleBlock(rec, MODULE_MOD);
    // A MOD default row has four values, indices 0 to 3. Value 4 and the Exp words lie outside it
    // and are marked here to show that a load leaves them alone.
    mod.Value(4) = 77;
    mod.Exp(ModuleBlock::Exp1Max, 0) = 9;
    QVERIFY(loadDefaultTypeValues(rec, MODULE_MOD, 9));
    QCOMPARE(mod.Value(0), ushort(0));
    QCOMPARE(mod.Value(1), ushort(9));
    QCOMPARE(mod.Value(3), ushort(50));
    QCOMPARE(mod.Value(4), ushort(77));
    QCOMPARE(mod.Exp(ModuleBlock::Exp1Max, 0), ushort(9));

    // The last MOD type is 13, so 14 is refused, as is module 11. The comparison of the whole
    // record shows that a refusal does not write part of a row first.
    const KRPresetAppDataDef2 before = rec;
    QVERIFY(!loadDefaultTypeValues(rec, MODULE_MOD, 14));
    QVERIFY(!loadDefaultTypeValues(rec, 11, 1));
    QVERIFY(std::memcmp(&before, &rec, sizeof rec) == 0);
}

void tst_GlobalData::backupBytes() {
    // This is the last byte of the image, at offset 2144631. Marking it proves that the current
    // content is saved right up to the end.
    GlobalData.GlobalBlock[319] = 0x42;
    const QByteArray file = globalDataToBytes();
    QCOMPARE(file.size(), 2144632);
    QCOMPARE(file, imageBytes());
    QCOMPARE(file.mid(0x20B7F0, 8), QByteArray(8, '\0'));

    // A file carrying something in the handle bytes loads everything else and keeps them zero.
    QByteArray loaded(int(GlobalDataSize), '\x11');
    // The members checked next include both neighbours of the eight handle bytes:
    // PresetBackupInfo[39] ends just before 0x20B7F0 and BackupType3Bytes starts at 0x20B7F8. A
    // cleared range that is too wide would show there.
    QVERIFY(globalDataFromBytes(loaded));
    QCOMPARE(GlobalData.GlobalBlock[319], uchar(0x11));
    QCOMPARE(GlobalData.BackupType3Bytes[0], uchar(0x11));
    QCOMPARE(GlobalData.PresetBackupInfo[39], uchar(0x11));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(GlobalData.PresetBackupBytes), 8),
             QByteArray(8, '\0'));

    // A short file changes nothing.
    const QByteArray before = imageBytes();
    // One byte too few is the closest wrong size, and the different filler would reveal a partial
    // copy.
    QVERIFY(!globalDataFromBytes(QByteArray(int(GlobalDataSize) - 1, '\x22')));
    QVERIFY(imageBytes() == before);
}

QTEST_APPLESS_MAIN(tst_GlobalData)
#include "tst_globaldata.moc"
