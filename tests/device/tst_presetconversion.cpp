/*
 * Checks how a preset is converted between three layouts: raw image, device record and editor
 * record. unpack() turns a raw image into a device record and pack() turns it back; encode()
 * writes an editor record into a device record, and decode() reads one from a raw image, so a full
 * round trip runs encode, pack, decode. Random bytes test whole records. A table of offsets tests
 * single fields, because a round trip alone would miss a wrong offset shared by both directions.
 * The last cases go through the global preset data, which init() resets before each run.
 */
#include "cglobaldatafunpro.h"
#include "globaldata.h"
#include "presetconversion.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

QByteArray randomBytes(int n, quint32 seed) {
    // The same seed gives the same bytes, so a failure can be repeated.
    QRandomGenerator rng(seed);
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(rng.bounded(256));
    return b;
}

// data() detaches the array, so writing through the pointer leaves other copies of it alone. A
// const array picks the overload below, which does not detach.
uchar *bytes(QByteArray &b) {
    return reinterpret_cast<uchar *>(b.data());
}
const uchar *bytes(const QByteArray &b) {
    return reinterpret_cast<const uchar *>(b.constData());
}

// b must hold at least sizeof rec bytes, as the copy does not check its size.
KRPresetAppDataDef2 recordFrom(const QByteArray &b) {
    KRPresetAppDataDef2 rec;
    std::memcpy(static_cast<void *>(&rec), b.constData(), sizeof rec);
    return rec;
}

QByteArray bytesOf(const KRPresetAppDataDef2 &rec) {
    return QByteArray(reinterpret_cast<const char *>(&rec), int(sizeof rec));
}

// Device-record bytes the editor record owns (everything else is carried or free).
QVector<bool> interpretedDeviceBytes() {
    // Bytes left false are the ones encodeLeavesCarriedBytes() expects encode() not to touch.
    QVector<bool> mask(PresetDeviceSize, false);
    auto mark = [&mask](int from, int n) {
        for (int i = 0; i < n; ++i)
            mask[from + i] = true;
    };
    mark(0, 16);
    for (int m = 0; m < ModuleCount; ++m) {
        // Only the first n words of each array are owned. The six arrays behind the values are 22
        // bytes apart, room for 11 words, so with n = 4 the last 14 bytes of each are merely
        // carried.
        const int d = 16 + 264 * m, n = ModuleParamCount[m];
        mark(d + 8, 2);
        mark(d + 104, 2 * n);
        for (int a = 0; a < 6; ++a)
            mark(d + 130 + 22 * a, 2 * n);
    }
    for (int g = 0; g < 3; ++g) {
        // Covers Status and StompIndex, then AmpCtrlIndex. The byte between them, 2961 + 4 * g, is
        // not owned.
        mark(2959 + 4 * g, 2);
        mark(2962 + 4 * g, 1);
    }
    // The editor fields for these two places are one byte wide, but encode() also writes the high
    // byte as 0, so both bytes count as owned.
    mark(2972, 2);
    mark(2982, 2);
    mark(2992, 23); // chain, chain spare, volume
    mark(3016, 2);
    return mask;
}

// One editor-record byte, and where it must land in the device record and the raw image.
struct FieldPosition {
    QByteArray name;
    int editor, device, raw;
};

QVector<FieldPosition> buildPositionTable() {
    // The name has the same offset in the device record and the raw image. Behind the modules the
    // raw offset is 528 lower, because each of the 11 modules takes 216 bytes there instead of
    // 264: Volume is at 3014 and at 2486.
    QVector<FieldPosition> rows = {
        {"ChainOrder[0]", 0, 2992, 2464},  {"ChainOrder[10]", 10, 3002, 2474},
        {"ChainSpare[0]", 11, 3003, 2475}, {"ChainSpare[10]", 21, 3013, 2485},
        {"Volume", 22, 3014, 2486},        {"Tempo low", 24, 3016, 2488},
        {"Tempo high", 25, 3017, 2489},    {"Name[0]", 26, 0, 0},
        {"Name[15]", 41, 15, 15},          {"Pedal1Mode", 842, 2972, 2444},
        {"spare 843", 843, 2982, 2454},
    };
    for (int g = 0; g < 3; ++g) {
        const QByteArray group = QByteArray("Ctrl ") + char('A' + g);
        // The editor record keeps Status last in a group, while the other two layouts put it
        // first.
        rows.append({group + " StompIndex", 844 + 3 * g, 2960 + 4 * g, 2432 + 4 * g});
        rows.append({group + " AmpCtrlIndex", 845 + 3 * g, 2962 + 4 * g, 2434 + 4 * g});
        rows.append({group + " Status", 846 + 3 * g, 2959 + 4 * g, 2431 + 4 * g});
    }
    for (int m : {0, 7, 10}) {
        // Modules have a fixed size in the device record and the raw image, but not in the editor
        // record, hence the offset table for e.
        const int e = ModuleBlockOffset[m], d = 16 + 264 * m, r = 16 + 216 * m, n = ModuleParamCount[m];
        const QByteArray mod = QByteArray("module ") + QByteArray::number(m);
        rows.append({mod + " State", e, d + 8, r + 4});
        rows.append({mod + " Type", e + 2, d + 9, r + 5});
        rows.append({mod + " Value[0]", e + 4, d + 104, r + 56});
        rows.append({mod + " Value[N-1] high", e + 4 + 2 * n - 1, d + 104 + 2 * n - 1, r + 56 + 2 * n - 1});
        // The editor arrays follow one another without gaps, 2 * n bytes each, while the other
        // layouts keep steps of 22 bytes. With n = 4, array 1 starts at e + 20 but at d + 152 and
        // r + 104.
        for (int a = 0; a < 6; ++a)
            rows.append({mod + " EXP array " + QByteArray::number(a) + " word 0", e + 4 + 2 * n * (1 + a),
                         d + 130 + 22 * a, r + 82 + 22 * a});
    }
    return rows;
}

const QVector<FieldPosition> &positionTable() {
    // Built once, so a row number from fieldPositions_data() means the same entry in
    // fieldPositions().
    static const QVector<FieldPosition> table = buildPositionTable();
    return table;
}

} // namespace

class tst_PresetConversion : public QObject {
    Q_OBJECT

private slots:
    void init() { resetGlobalData(); }

    void unpackPackRoundTrip_data();
    void unpackPackRoundTrip();
    void unpackKeepsRawBytesInFreePlaces();
    void encodePackDecodeRoundTrip_data();
    void encodePackDecodeRoundTrip();
    void fieldPositions_data();
    void fieldPositions();
    void encodeLeavesCarriedBytes();
    void decodeEmptyName();
    void sixteenCharacterName();
    void storedPresetFunctions();
    void moduleReport_data();
    void moduleReport();
};

void tst_PresetConversion::unpackPackRoundTrip_data() {
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 2") << 2u;
    QTest::newRow("seed 3") << 3u;
}

void tst_PresetConversion::unpackPackRoundTrip() {
    QFETCH(quint32, seed);
    const QByteArray raw = randomBytes(PresetRawImageSize, seed);
    QByteArray device(PresetDeviceSize, '\0');
    // The fill is not zero, so a byte that pack() fails to write shows up even where a zero is
    // expected.
    QByteArray packed(PresetRawImageSize, '\x77');
    PresetConversion::unpack(bytes(raw), bytes(device));
    PresetConversion::pack(bytes(device), bytes(packed));

    // pack() writes zeros for the raw bytes that the device record does not carry: five in each
    // module and everything from 2490, right behind the high byte of the tempo.
    QByteArray expected = raw;
    for (int m = 0; m < ModuleCount; ++m) {
        const int r = 16 + 216 * m;
        expected.replace(r + 53, 3, QByteArray(3, '\0'));
        expected.replace(r + 214, 2, QByteArray(2, '\0'));
    }
    expected.replace(2490, PresetRawImageSize - 2490, QByteArray(PresetRawImageSize - 2490, '\0'));
    QCOMPARE(packed, expected);
}

void tst_PresetConversion::unpackKeepsRawBytesInFreePlaces() {
    const QByteArray raw = randomBytes(PresetRawImageSize, 9);
    QByteArray device(PresetDeviceSize, '\0');
    PresetConversion::unpack(bytes(raw), bytes(device));
    for (int m = 0; m < ModuleCount; ++m) {
        const int d = 16 + 264 * m;
        // A module has 53 free bytes: the 48 by which it is longer in the device record and the 5
        // raw bytes that are not carried. They hold the raw byte at the same absolute offset, not
        // at the same place in the module. For module 1, device bytes 284 to 287 equal raw bytes
        // 284 to 287, although that module starts at 232 in the raw image.
        for (auto range : {qMakePair(4, 4), qMakePair(13, 3), qMakePair(60, 44), qMakePair(262, 2)})
            QCOMPARE(device.mid(d + range.first, range.second), raw.mid(d + range.first, range.second));
    }
    QCOMPARE(device.mid(3018, 6), raw.mid(3018, 6));
}

void tst_PresetConversion::encodePackDecodeRoundTrip_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QByteArray>("name");
    // The empty array leaves the random name in the record.
    QTest::newRow("random name") << 11u << QByteArray();
    QTest::newRow("16 characters") << 12u << QByteArray("ABCDEFGHIJKLMNOP");
    // The text behind the zero must not survive the trip. The array has 15 bytes, and the 16th one
    // copied is the terminating zero that QByteArray keeps behind its data.
    QTest::newRow("short name") << 13u << QByteArray("Lead\0junk after", 15);
    QTest::newRow("empty name") << 14u << QByteArray(16, '\0');
}

void tst_PresetConversion::encodePackDecodeRoundTrip() {
    QFETCH(quint32, seed);
    QFETCH(QByteArray, name);
    KRPresetAppDataDef2 rec = recordFrom(randomBytes(int(sizeof(KRPresetAppDataDef2)), seed));
    if (!name.isEmpty())
        std::memcpy(rec.Name, name.constData(), 16);

    QByteArray device(PresetDeviceSize, '\0');
    QByteArray raw(PresetRawImageSize, '\0');
    PresetConversion::encode(rec, bytes(device));
    PresetConversion::pack(bytes(device), bytes(raw));
    const KRPresetAppDataDef2 back = PresetConversion::decode(bytes(raw));

    KRPresetAppDataDef2 expected = rec;
    for (int m = 0; m < ModuleCount; ++m) {
        // b refers to the words inside expected, so masking through it changes expected. State and
        // Type have one byte each in the device record, and their high bytes are lost.
        ModuleBlock b = moduleBlock(expected, m);
        b.State() &= 0xFF;
        b.Type() &= 0xFF;
    }
    // Neither spare has a place in the device record, so both come back as 0.
    expected.Spare23 = 0;
    expected.Spare853 = 0;
    // A full name has no terminating zero, so the search must stop at 16.
    const int len = int(qstrnlen(expected.Name, 16));
    std::memset(expected.Name + len, 0, std::size_t(16 - len));
    if (len == 0)
        std::memcpy(expected.Name, "Empty", 5);
    QCOMPARE(bytesOf(back), bytesOf(expected));
}

void tst_PresetConversion::fieldPositions_data() {
    QTest::addColumn<int>("row");
    const QVector<FieldPosition> &rows = positionTable();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows[i].name.constData()) << i;
}

void tst_PresetConversion::fieldPositions() {
    QFETCH(int, row);
    const QVector<FieldPosition> &rows = positionTable();

    // Every listed field at once, each with its own value, so a crossed pair shows.
    KRPresetAppDataDef2 rec;
    std::memset(static_cast<void *>(&rec), 0, sizeof rec);
    std::memset(rec.Name, 'n', sizeof rec.Name); // a full name, so its last byte travels too
    // The 50 rows get the values 1 to 50, which fit into a byte and differ from the zero
    // background.
    for (int i = 0; i < rows.size(); ++i)
        reinterpret_cast<uchar *>(&rec)[rows[i].editor] = uchar(i + 1);

    QByteArray device(PresetDeviceSize, '\0');
    QByteArray raw(PresetRawImageSize, '\0');
    PresetConversion::encode(rec, bytes(device));
    PresetConversion::pack(bytes(device), bytes(raw));
    const KRPresetAppDataDef2 back = PresetConversion::decode(bytes(raw));

    const FieldPosition &f = rows[row];
    QCOMPARE(int(uchar(device[f.device])), row + 1);
    QCOMPARE(int(uchar(raw[f.raw])), row + 1);
    QCOMPARE(int(reinterpret_cast<const uchar *>(&back)[f.editor]), row + 1);
}

void tst_PresetConversion::encodeLeavesCarriedBytes() {
    KRPresetAppDataDef2 rec = recordFrom(randomBytes(int(sizeof(KRPresetAppDataDef2)), 21));
    // The six bytes include the terminating zero. The random bytes behind it must come out as
    // zeros.
    std::memcpy(rec.Name, "Clean", 6);
    QByteArray device(PresetDeviceSize, '\xA5');
    PresetConversion::encode(rec, bytes(device));

    const QVector<bool> owned = interpretedDeviceBytes();
    for (int i = 0; i < PresetDeviceSize; ++i)
        if (!owned[i])
            QVERIFY2(uchar(device[i]) == 0xA5, qPrintable(QStringLiteral("device byte %1 changed").arg(i)));
    // The narrow and padded fields: high bytes written as 0, name padded with zeros.
    QCOMPARE(uchar(device[2973]), uchar(0));
    QCOMPARE(uchar(device[2983]), uchar(0));
    QCOMPARE(device.mid(0, 16), QByteArray("Clean\0\0\0\0\0\0\0\0\0\0\0", 16));
}

void tst_PresetConversion::decodeEmptyName() {
    QByteArray raw = randomBytes(PresetRawImageSize, 31);
    // Ends the name at once; the random bytes behind it must not show in the result.
    raw[0] = '\0';
    const KRPresetAppDataDef2 rec = PresetConversion::decode(bytes(raw));
    QCOMPARE(QByteArray(rec.Name, 16), QByteArray("Empty\0\0\0\0\0\0\0\0\0\0\0", 16));
}

void tst_PresetConversion::sixteenCharacterName() {
    QByteArray raw(PresetRawImageSize, '\0');
    std::memcpy(raw.data(), "0123456789ABCDEF", 16);
    raw[16] = 'X'; // first byte of module 0, right behind the field
    KRPresetAppDataDef2 rec = PresetConversion::decode(bytes(raw));
    QCOMPARE(QByteArray(rec.Name, 16), QByteArray("0123456789ABCDEF"));

    QByteArray device(PresetDeviceSize, '\x33');
    PresetConversion::encode(rec, bytes(device));
    QCOMPARE(device.left(16), QByteArray("0123456789ABCDEF"));
    // A terminating zero written behind the full name would land here, in the first byte of module
    // 0.
    QCOMPARE(device[16], '\x33');
}

void tst_PresetConversion::storedPresetFunctions() {
    // The image's own slots go through the same conversions, and numbers outside 0..255 touch nothing.
    const QByteArray raw = randomBytes(PresetRawImageSize, 41);
    std::memcpy(GlobalData.PresetRaw[255].Image.Data, raw.constData(), PresetRawImageSize);
    QVERIFY(UnpackPresetImage(255));
    QByteArray packed(PresetRawImageSize, '\0');
    QVERIFY(PackPresetImage(255, bytes(packed)));
    QCOMPARE(packed.left(16), raw.left(16));
    // 2392 is 16 + 11 * 216, the end of the modules. The 98 bytes from there to 2489 come back
    // complete; from 2490 on pack() writes zeros.
    QCOMPARE(packed.mid(2392, 98), raw.mid(2392, 98));

    QByteArray untouched(PresetRawImageSize, '\x44');
    QVERIFY(!PackPresetImage(256, bytes(untouched)));
    QVERIFY(!PackPresetImage(-1, bytes(untouched)));
    QCOMPARE(untouched, QByteArray(PresetRawImageSize, '\x44'));
    QVERIFY(!UnpackPresetImage(256));

    // Copies the whole array, so a write to any of its presets through a bad number shows.
    const QByteArray before =
        QByteArray(reinterpret_cast<const char *>(GlobalData.PresetDevice), sizeof GlobalData.PresetDevice);
    KRPresetAppDataDef2 rec = GlobalData.CurPreset;
    std::memcpy(rec.Name, "Nope", 5);
    m_cGlobalDataFunPro.updateOriginalPreset(256, rec);
    m_cGlobalDataFunPro.updateOriginalPreset(-1, rec);
    QCOMPARE(
        QByteArray(reinterpret_cast<const char *>(GlobalData.PresetDevice), sizeof GlobalData.PresetDevice),
        before);

    m_cGlobalDataFunPro.updateOriginalPreset(3, rec);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(GlobalData.PresetDevice[3].Data), 5),
             QByteArray("Nope", 5));
    // Must give the same as decode() on the original bytes, which also shows that the calls above
    // left the raw image alone.
    const KRPresetAppDataDef2 back =
        m_cGlobalDataFunPro.AnaylisePresetData(GlobalData.PresetRaw[255].Image.Data);
    QCOMPARE(bytesOf(back), bytesOf(PresetConversion::decode(bytes(raw))));
}

void tst_PresetConversion::moduleReport_data() {
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("applied");

    // The length is 5 header bytes plus 2 for each word. EQ has State, Type and 9 values, so it
    // needs 5 + 22; one word less is refused as a whole.
    QTest::newRow("EQ, 11 words") << 0x97 << 5 + 22 << true;
    QTest::newRow("EQ, a word short") << 0x97 << 5 + 20 << false;
    QTest::newRow("EQ, header only") << 0x97 << 5 << false;
    QTest::newRow("DYNAMIC, 6 words") << 0x90 << 5 + 12 << true;
    QTest::newRow("REVERB, 6 words") << 0x9A << 5 + 12 << true;
    // 64 bytes are enough for the module reports above, so these two rows are refused for their
    // command. Modules use 0x90 to 0x9A.
    QTest::newRow("not a module") << 0x9B << 64 << false;
    QTest::newRow("below the range") << 0x8F << 64 << false;
}

void tst_PresetConversion::moduleReport() {
    QFETCH(int, cmd);
    QFETCH(int, length);
    QFETCH(bool, applied);

    // Frame: AA 55, length, command, then big-endian words 0x0102, 0x0304, ... (State 0x0102 included).
    QByteArray frame(64, '\0');
    frame[0] = '\xAA';
    frame[1] = '\x55';
    frame[4] = char(cmd);
    // The 29 words fill bytes 5 to 62 of the 64. No two bytes among them are equal, so a shifted
    // or swapped word cannot go unnoticed.
    for (int k = 0; k < 29; ++k)
        qToBigEndian<quint16>(quint16(((2 * k + 1) << 8) | (2 * k + 2)), bytes(frame) + 5 + 2 * k);

    const QByteArray before = bytesOf(GlobalData.CurPreset);
    QCOMPARE(m_cGlobalDataFunPro.ModuleDataAnalysis(bytes(frame), length, uchar(cmd)), applied);
    if (!applied) {
        QCOMPARE(bytesOf(GlobalData.CurPreset), before);
        return;
    }
    // 0x97 gives module 7, which has 2 + 9 = 11 words to compare.
    const int m = cmd - 0x90;
    const ModuleBlock block = moduleBlock(GlobalData.CurPreset, m);
    const int words = 2 + ModuleParamCount[m];
    for (int k = 0; k < words; ++k)
        QCOMPARE(block.words()[k], ushort(((2 * k + 1) << 8) | (2 * k + 2)));
    // Only the State, Type and Value words changed.
    QByteArray expected = before;
    // Takes the words just checked from the result, so a difference that remains lies outside
    // them, for example in the EXP arrays behind the values.
    expected.replace(ModuleBlockOffset[m], 2 * words,
                     bytesOf(GlobalData.CurPreset).mid(ModuleBlockOffset[m], 2 * words));
    QCOMPARE(bytesOf(GlobalData.CurPreset), expected);
}

// These conversions run without an event loop, so no application object is created.
QTEST_APPLESS_MAIN(tst_PresetConversion)
#include "tst_presetconversion.moc"
