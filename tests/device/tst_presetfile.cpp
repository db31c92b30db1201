/*
 * Checks how a preset record is turned into a JSON document and back, byte for byte. The helpers
 * build records (all zero, or seeded noise narrowed to accepted ranges) and documents derived from
 * the empty preset with chosen members changed; the tests pass these through the export and import
 * functions and compare raw record bytes or a status. The ranges come from the XmlAnalysis
 * singleton, which initTestCase fills, so a helper that reads it has to run after that. Offsets
 * and member numbers in the data tables are written out by hand, so a change of the record layout
 * or the numbering has to be repeated there.
 */
#include "globaldata.h"
#include "parainfobase.h"
#include "presetfile.h"
#include "singleton.h"
#include "xmlanalysis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <initializer_list>
#include <utility>

// Lets the status be a QtTest column: addColumn and QFETCH carry values in a QVariant, which needs
// the type declared to the meta-type system.
Q_DECLARE_METATYPE(PresetFileStatus)

namespace {

// Copies the record's memory, so the result outlives rec, fits in a data column, and a comparison
// covers the spare bytes and the tail of the name too.
QByteArray bytesOf(const KRPresetAppDataDef2 &rec) {
    return QByteArray(reinterpret_cast<const char *>(&rec), int(sizeof rec));
}

// Not a preset that import accepts, since a chain position of 0 is refused. It serves as a target
// for reads and as the blank base of memberMapping. The cast to void pointer marks the raw
// overwrite of a struct as intended.
KRPresetAppDataDef2 zeroRecord() {
    KRPresetAppDataDef2 rec;
    std::memset(static_cast<void *>(&rec), 0, sizeof rec);
    return rec;
}

// A record the unit accepts with a different value in nearly every byte, so that a member mapped twice or
// to the wrong width shows in a round trip.
KRPresetAppDataDef2 busyRecord(quint32 seed) {
    // The content follows from the seed alone, so a failing row can be repeated with the same
    // record.
    QRandomGenerator rng(seed);
    KRPresetAppDataDef2 rec;
    auto *bytes = reinterpret_cast<uchar *>(&rec);
    // Noise has to come first: the steps below overwrite only the members that have a permitted
    // range or format, and the spare bytes keep their random values.
    for (std::size_t i = 0; i < sizeof rec; ++i)
        bytes[i] = uchar(rng.bounded(256));
    // Fills in 1 to 11 and then shuffles by swapping each position, from the last down, with one
    // at or below it. Swaps keep the chain a permutation, which import demands: a repeated module,
    // a 0 or a 12 would be refused.
    for (int j = 0; j < 11; ++j)
        rec.ChainOrder[j] = uchar(j + 1);
    for (int j = 10; j > 0; --j)
        std::swap(rec.ChainOrder[j], rec.ChainOrder[rng.bounded(j + 1)]);
    // Must already be loaded, because the parameter counts and steps below are looked up in it.
    const XmlAnalysis *catalogue = Singleton<XmlAnalysis>::getInstance();
    for (int m = 0; m < ModuleCount; ++m) {
        ModuleBlock block = moduleBlock(rec, m);
        // bounded() excludes its limit, so AMP gets a state from 0 to 2 and the other modules 0 or
        // 1.
        block.State() = ushort(rng.bounded(m == MODULE_AMP ? 3 : 2));
        // The +1 makes the last type reachable. 0 may come up too; it is stored as 0 but stands
        // for type 1, which is why t below maps both 0 and 1 to index 0.
        block.Type() = ushort(rng.bounded(ModuleTypeCount[m] + 1));
        // The words of the type's parameters within their steps; the others keep their noise.
        const int t = (block.Type() == 0 ? 1 : block.Type()) - 1;
        // The smaller count wins, so the loop stays within both the type's parameters and the
        // words the module's block has room for.
        for (int g = 0; g < qMin(catalogue->getModuleTypeParaNum(m, t), block.paramCount()); ++g) {
            const ParaInfoBase *info = catalogue->getParaInfo(m, t, g, 0);
            // From last index to number of steps: a last index of 120 gives 121, and bounded(121)
            // then yields 0 to 120. Without parameter info there is one step, so the words become
            // 0.
            const int steps = (info ? paraLastIndex(*info) : 0) + 1;
            block.Value(g) = ushort(rng.bounded(steps));
            for (const auto a :
                 {ModuleBlock::Exp1Max, ModuleBlock::Exp1Min, ModuleBlock::Exp2Max, ModuleBlock::Exp2Min})
                block.Exp(a, g) = ushort(rng.bounded(steps));
            // Marks are flags of 0 or 1, whatever steps the parameter has.
            block.Exp(ModuleBlock::Exp1Mark, g) = ushort(rng.bounded(2));
            block.Exp(ModuleBlock::Exp2Mark, g) = ushort(rng.bounded(2));
        }
    }
    rec.Volume = uchar(rng.bounded(101));
    // bounded(221) gives 0 to 220, so the tempo lies between 40 and 260, both included.
    rec.Tempo = ushort(40 + rng.bounded(221));
    rec.Pedal1Mode = uchar(rng.bounded(2));
    for (CtrlGroupDef &g : rec.Ctrl) {
        g.StompIndex = uchar(rng.bounded(12));
        g.AmpCtrlIndex = uchar(rng.bounded(3));
        g.Status = uchar(rng.bounded(3));
    }
    // The name travels as text that ends at the first NUL. Noise behind that NUL would not come
    // back from a file, and the byte comparison of a round trip would fail.
    std::memset(rec.Name, 0, sizeof rec.Name);
    return rec;
}

// Works on its own copy of the record. The name may be no longer than the Name field, as its size
// is not checked here; 15 bytes leave room for the closing NUL. The field is cleared first so that
// nothing of a longer earlier name remains.
KRPresetAppDataDef2 withName(KRPresetAppDataDef2 rec, const QByteArray &name) {
    std::memset(rec.Name, 0, sizeof rec.Name);
    std::memcpy(rec.Name, name.constData(), std::size_t(name.size()));
    return rec;
}

// Text that does not parse, or whose root is not an object, gives an empty object, so later member
// lookups find nothing.
QJsonObject objectOf(const QByteArray &document) {
    return QJsonDocument::fromJson(document).object();
}

// One change to a document. Lists of these are applied in order, so a later edit sees the result
// of the earlier ones.
struct Edit {
    QString object; // "Fileinfo", "Preset" or "" for the root
    QString member;
    QJsonValue value; // undefined removes the member
};

// The document of the empty preset with the given members replaced.
QByteArray editedDocument(std::initializer_list<Edit> edits) {
    QJsonObject root = objectOf(presetToDocument(emptyPresetRecord()));
    for (const Edit &e : edits) {
        // Qt's JSON objects are values: inner is a copy, and the change reaches the document only
        // when it is put back into root below. An object that is absent is started empty.
        QJsonObject inner = e.object.isEmpty() ? root : root.value(e.object).toObject();
        if (e.value.isUndefined())
            inner.remove(e.member);
        else
            inner.insert(e.member, e.value);
        if (e.object.isEmpty())
            root = inner;
        else
            root.insert(e.object, inner);
    }
    return QJsonDocument(root).toJson();
}

// Shorthand for a single edit. The outer braces are the list, the inner ones its one Edit.
QByteArray editedDocument(const QString &object, const QString &member, const QJsonValue &value) {
    return editedDocument({{object, member, value}});
}

QByteArray fieldBytes(const KRPresetAppDataDef2 &rec, int offset, int size) {
    return bytesOf(rec).mid(offset, size);
}

// Low byte first, the order in which the record stores its words: 4464 is 0x1170 and becomes the
// bytes 70 11.
QByteArray le16(ushort v) {
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

// A short write counts as failure. The file is closed when f goes out of scope, so its content is
// flushed before a caller reads it.
bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// TEST_DATA_DIR has to be a string literal supplied by the build, as it is joined to the file name
// at compile time.
QString goldenPath() {
    return QStringLiteral(TEST_DATA_DIR "/cleared_slot.tn");
}

} // namespace

// QtTest finds the tests through the private slots: initTestCase runs first, and a slot with the
// suffix _data supplies the rows for the slot of the same name. The rows are built after
// initTestCase, so they may use busyRecord.
class tst_PresetFile : public QObject {
    Q_OBJECT

private slots:
    // The ranges of the check, as the window loads them.
    void initTestCase() {
        // The path is a Qt resource, so the XML has to be linked into the test program. If loading
        // fails here, QtTest runs none of the tests, which would have no ranges to go by.
        QVERIFY(Singleton<XmlAnalysis>::getInstance()->readXml(":/preset/preset/preset.xml"));
    }
    // A cleared slot as a file: the writer's member order, indent and the empty preset's values.
    void clearedSlotGolden();
    void memberMapping_data();
    void memberMapping();
    void roundTrip_data();
    void roundTrip();
    void coercion_data();
    void coercion();
    void refusal_data();
    void refusal();
    void fileSize_data();
    void fileSize();
    void readOnlyFileImports();
    void writeFailure();
    void exportFileName_data();
    void exportFileName();
};

void tst_PresetFile::clearedSlotGolden() {
    QFile golden(goldenPath());
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();

    // The golden file was read without text translation, so line endings and indentation count as
    // well as the values.
    QCOMPARE(presetToDocument(emptyPresetRecord()), expected);

    KRPresetAppDataDef2 read = zeroRecord();
    QCOMPARE(readPresetFile(goldenPath(), &read), PresetFileStatus::Ok);
    QCOMPARE(bytesOf(read), bytesOf(emptyPresetRecord()));
}

void tst_PresetFile::memberMapping_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");

    // Modules start at byte 42 with the words State and Type, followed by the values. DYNAMIC
    // Value[3] is therefore at 42 + 4 + 2 * 3 = 52.
    QTest::newRow("DYNAMIC State") << "Preset0" << 42 << 2;
    QTest::newRow("DYNAMIC Value[3]") << "Preset5" << 52 << 2;
    QTest::newRow("WAH State") << "Preset6" << 102 << 2;
    QTest::newRow("AMP State") << "Preset19" << 236 << 2;
    QTest::newRow("AMP Type") << "Preset20" << 238 << 2;
    QTest::newRow("AMP Value[0]") << "Preset21" << 240 << 2;
    QTest::newRow("EQ Value[8]") << "Preset54" << 490 + 4 + 16 << 2;
    QTest::newRow("REVERB Value[3]") << "Preset75" << 782 + 4 + 6 << 2;
    // The two chain arrays lie one after the other in the record, at 0 and 11, but alternate in
    // the document: even numbers from 76 to 96 are ChainOrder, odd numbers from 77 to 97
    // ChainSpare.
    QTest::newRow("ChainOrder[0]") << "Preset76" << 0 << 1;
    QTest::newRow("ChainSpare[0]") << "Preset77" << 11 << 1;
    QTest::newRow("ChainOrder[10]") << "Preset96" << 10 << 1;
    QTest::newRow("ChainSpare[10]") << "Preset97" << 21 << 1;
    QTest::newRow("Volume") << "Preset98" << 22 << 1;
    QTest::newRow("spare 23") << "Preset99" << 23 << 1;
    // Numbers do not follow offsets here: the record's last byte comes between spare 23 and the
    // tempo.
    QTest::newRow("spare 853") << "Preset100" << 853 << 1;
    QTest::newRow("Tempo") << "Preset101" << 24 << 2;
    QTest::newRow("Pedal1Mode") << "Preset103" << 842 << 1;
    QTest::newRow("spare 843") << "Preset104" << 843 << 1;
    // Within a CTRL group the document puts AmpCtrlIndex before StompIndex, while the record has
    // StompIndex first.
    QTest::newRow("Ctrl A AmpCtrlIndex") << "Preset105" << 845 << 1;
    QTest::newRow("Ctrl A StompIndex") << "Preset106" << 844 << 1;
    QTest::newRow("Ctrl A Status") << "Preset107" << 846 << 1;
    QTest::newRow("Ctrl C AmpCtrlIndex") << "Preset111" << 851 << 1;
    QTest::newRow("Ctrl C StompIndex") << "Preset112" << 850 << 1;
    QTest::newRow("Ctrl C Status") << "Preset113" << 852 << 1;
    // EXP members are named by entry and parameter. The first number is 6 times the module's index
    // plus 1 to 6 for Exp1Max, Exp1Min, Exp1Mark, Exp2Max, Exp2Min, Exp2Mark; the second is the
    // parameter counted from 1. AMP has index 3, so its Exp2Max[5] is 3 * 6 + 4 = 22 and 6. In the
    // record these arrays follow the values, each as long as the module's parameter count.
    QTest::newRow("DYNAMIC Exp1Max[0]") << "Preset1_1" << 42 + 2 * 6 << 2;
    QTest::newRow("DYNAMIC Exp1Mark[3]") << "Preset3_4" << 42 + 2 * (2 + 4 * 3 + 3) << 2;
    QTest::newRow("AMP Exp2Max[5]") << "Preset22_6" << 236 + 2 * (2 + 6 * 4 + 5) << 2;
    QTest::newRow("EQ Exp1Min[8]") << "Preset44_9" << 490 + 2 * (2 + 9 * 2 + 8) << 2;
    QTest::newRow("REVERB Exp2Mark[3]") << "Preset66_4" << 840 << 2;
}

// One field set, every other zero: the member of that field carries it and no other member does.
void tst_PresetFile::memberMapping() {
    QFETCH(QString, member);
    QFETCH(int, offset);
    QFETCH(int, width);

    KRPresetAppDataDef2 rec = zeroRecord();
    // The two bytes differ, so swapped or dropped bytes show, and the top bit is set, so a member
    // read as signed would come out negative.
    const int value = width == 2 ? 0xA55A : 0xA5;
    auto *bytes = reinterpret_cast<uchar *>(&rec);
    bytes[offset] = uchar(value & 0xFF);
    if (width == 2)
        bytes[offset + 1] = uchar(value >> 8);

    const QJsonObject preset = objectOf(presetToDocument(rec)).value("Preset").toObject();
    // 114 plain members (Preset0 to Preset113) plus 6 EXP entries for each of the 54 parameters,
    // 324 in all.
    QCOMPARE(preset.size(), 438);
    for (auto it = preset.begin(); it != preset.end(); ++it) {
        // The name is the one text member. No row sets a byte of it, so it stays empty.
        if (it.key() == "Preset102") {
            QCOMPARE(it.value(), QJsonValue(QString()));
            continue;
        }
        // Checked before the value because toInt() gives 0 for anything that is not a number,
        // which would pass as a correct zero.
        QVERIFY2(it.value().isDouble(), qPrintable(it.key()));
        QCOMPARE(it.value().toInt(), it.key() == member ? value : 0);
    }
}

void tst_PresetFile::roundTrip_data() {
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("empty preset") << bytesOf(emptyPresetRecord());
    QTest::newRow("busy, plain name") << bytesOf(withName(busyRecord(1), "Clean"));
    // These 15 bytes fill the name up to its closing NUL, with high Latin-1 codes and a control
    // character among them. The blank after \x01 also ends the escape, which would otherwise
    // swallow the digits 15.
    QTest::newRow("busy, Latin-1 name")
        << bytesOf(withName(busyRecord(2), "Caf\xe9 \xdf\xfe\xff\xa0\x01 15 x"));
    QTest::newRow("busy, empty name") << bytesOf(busyRecord(3));
}

// Export, import: the same 854 bytes.
void tst_PresetFile::roundTrip() {
    QFETCH(QByteArray, record);
    KRPresetAppDataDef2 rec;
    std::memcpy(static_cast<void *>(&rec), record.constData(), sizeof rec);
    // Confirms that the row itself is acceptable, so a refusal further down points to the file
    // path and not to the test data.
    QVERIFY(isSendablePreset(rec));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("01A x.tn");
    // An earlier export of the slot is overwritten.
    QVERIFY(writePresetFile(path, busyRecord(99)));
    QVERIFY(writePresetFile(path, rec));

    KRPresetAppDataDef2 read = zeroRecord();
    QCOMPARE(readPresetFile(path, &read), PresetFileStatus::Ok);
    QCOMPARE(bytesOf(read), record);
}

void tst_PresetFile::coercion_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");

    const QJsonValue missing(QJsonValue::Undefined);
    // MOD's type 1 has four parameters: its fifth value word and EXP entries are no parameter's, so any
    // number they hold reaches the record.
    const int volume = 22, spare = 23, exp = 620 + 2 * (2 + 5 + 4), name = 26;
    QTest::newRow("u8 in range") << "Preset98" << QJsonValue(77) << volume << QByteArray("\x4d");
    // 300 is 0x12C, of which 0x2C (44) remains. That is a legal volume, so the document is
    // accepted after the cut.
    QTest::newRow("u8 300 keeps low bits") << "Preset98" << QJsonValue(300) << volume << QByteArray("\x2c");
    // Uses the spare byte because -1 becomes 255, which the volume's range check would refuse.
    QTest::newRow("u8 -1") << "Preset99" << QJsonValue(-1) << spare << QByteArray("\xff");
    QTest::newRow("u8 fraction") << "Preset98" << QJsonValue(12.5) << volume << QByteArray(1, '\0');
    QTest::newRow("u8 text") << "Preset98" << QJsonValue("7") << volume << QByteArray(1, '\0');
    QTest::newRow("u8 true") << "Preset98" << QJsonValue(true) << volume << QByteArray(1, '\0');
    QTest::newRow("u8 null") << "Preset98" << QJsonValue(QJsonValue::Null) << volume << QByteArray(1, '\0');
    QTest::newRow("u8 missing") << "Preset98" << missing << volume << QByteArray(1, '\0');
    // 70000 - 65536 = 4464: the low 16 bits are kept.
    QTest::newRow("u16 70000") << "Preset49_5" << QJsonValue(70000) << exp << le16(4464);
    QTest::newRow("u16 -1") << "Preset49_5" << QJsonValue(-1) << exp << le16(65535);
    QTest::newRow("u16 int32 max") << "Preset49_5" << QJsonValue(2147483647.0) << exp << le16(65535);
    QTest::newRow("u16 int32 min") << "Preset49_5" << QJsonValue(-2147483648.0) << exp << le16(0);
    // Beyond the 32-bit range the expected result is 0 and not the low bits, which would be 1 here
    // and 65535 in the row below.
    QTest::newRow("u16 above int32") << "Preset49_5" << QJsonValue(2147483649.0) << exp << le16(0);
    QTest::newRow("u16 below int32") << "Preset49_5" << QJsonValue(-2147483649.0) << exp << le16(0);
    QTest::newRow("u16 huge") << "Preset49_5" << QJsonValue(1e300) << exp << le16(0);
    QTest::newRow("u16 array") << "Preset49_5" << QJsonValue(QJsonArray{5}) << exp << le16(0);
    // Cut to 15 characters, so the sixteenth byte of the field stays NUL. The explicit size of 16
    // keeps the trailing NULs in the expected bytes; without it they would end the array.
    QTest::newRow("name of 20 characters")
        << "Preset102" << QJsonValue("ABCDEFGHIJKLMNOPQRST") << name << QByteArray("ABCDEFGHIJKLMNO\0", 16);
    QTest::newRow("name in Latin-1") << "Preset102" << QJsonValue(QString::fromUtf8("Café")) << name
                                     << QByteArray("Caf\xe9\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    QTest::newRow("name outside Latin-1") << "Preset102" << QJsonValue(QString::fromUtf8("Ωmega")) << name
                                          << QByteArray("?mega\0\0\0\0\0\0\0\0\0\0\0", 16);
    // The length of 5 carries the embedded NUL into the QString. What follows it must not reach
    // the record, so the rest of the field is zero.
    QTest::newRow("name ends at a NUL") << "Preset102" << QJsonValue(QString::fromLatin1("ab\0cd", 5)) << name
                                        << QByteArray(16, '\0').replace(0, 2, "ab");
    QTest::newRow("name a number") << "Preset102" << QJsonValue(5) << name << QByteArray(16, '\0');
    QTest::newRow("name missing") << "Preset102" << missing << name << QByteArray(16, '\0');
}

void tst_PresetFile::coercion() {
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);

    // Starts from zeros while the expected record starts from the empty preset, so a field that
    // import failed to write would show up in the last comparison.
    KRPresetAppDataDef2 rec = zeroRecord();
    QCOMPARE(presetFromDocument(editedDocument("Preset", member, value), &rec), PresetFileStatus::Ok);
    QCOMPARE(fieldBytes(rec, offset, stored.size()), stored);
    // The rest of the record is the empty preset's.
    KRPresetAppDataDef2 expected = emptyPresetRecord();
    std::memcpy(reinterpret_cast<char *>(&expected) + offset, stored.constData(), std::size_t(stored.size()));
    QCOMPARE(bytesOf(rec), bytesOf(expected));
}

void tst_PresetFile::refusal_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<PresetFileStatus>("status");

    const QJsonValue missing(QJsonValue::Undefined);
    const auto preset = [](const char *member, const QJsonValue &v) {
        return editedDocument("Preset", member, v);
    };
    // NotAPreset is for a document of the wrong shape or device, Invalid for one of the right
    // shape whose values fall outside what is accepted.
    const auto ok = PresetFileStatus::Ok, no = PresetFileStatus::NotAPreset, bad = PresetFileStatus::Invalid;

    // Cut off in the middle of an object, so the parser rejects it. The next row is sound JSON,
    // but its root is an array.
    QTest::newRow("not JSON") << QByteArray("{\"Fileinfo\": ") << no;
    QTest::newRow("an array") << QByteArray("[{\"Fileinfo\": {\"device\": \"TIRSA\"}, \"Preset\": {}}]")
                              << no;
    QTest::newRow("no Fileinfo") << editedDocument("", "Fileinfo", missing) << no;
    QTest::newRow("Fileinfo a string") << editedDocument("", "Fileinfo", "TIRSA") << no;
    QTest::newRow("no device") << editedDocument("Fileinfo", "device", missing) << no;
    QTest::newRow("device in other case") << editedDocument("Fileinfo", "device", "tirsa") << no;
    QTest::newRow("device a number") << editedDocument("Fileinfo", "device", 1) << no;
    QTest::newRow("other Fileinfo members free") << editedDocument("Fileinfo", "app", 1) << ok;
    QTest::newRow("no Preset") << editedDocument("", "Preset", missing) << no;
    QTest::newRow("Preset an array") << editedDocument("", "Preset", QJsonArray{1}) << no;

    // What import would send: the chain, types, states, tempo, pedal mode and CTRL groups.
    QTest::newRow("chain repeats a module") << preset("Preset78", 1) << bad;
    QTest::newRow("chain position 0") << preset("Preset76", 0) << bad;
    QTest::newRow("chain member missing") << preset("Preset96", missing) << bad;
    QTest::newRow("chain 12") << preset("Preset96", 12) << bad;
    // Takes both edits at once, since either alone would leave a module in the chain twice.
    QTest::newRow("chain swapped") << editedDocument({{"Preset", "Preset76", 2}, {"Preset", "Preset78", 1}})
                                   << ok;
    QTest::newRow("DS type 20") << preset("Preset13", 20) << ok;
    // Type limits differ by module: DS ends at 20 and CAB at 61, and each limit is tried together
    // with the number after it.
    QTest::newRow("DS type 21") << preset("Preset13", 21) << bad;
    QTest::newRow("CAB type 61") << preset("Preset28", 61) << ok;
    QTest::newRow("CAB type 62") << preset("Preset28", 62) << bad;
    QTest::newRow("stored type 0 reads as 1") << preset("Preset1", 0) << ok;
    QTest::newRow("DYNAMIC state 1") << preset("Preset0", 1) << ok;
    QTest::newRow("DYNAMIC state 2") << preset("Preset0", 2) << bad;
    QTest::newRow("AMP state 2") << preset("Preset19", 2) << ok;
    QTest::newRow("AMP state 3") << preset("Preset19", 3) << bad;
    QTest::newRow("REVERB state 2") << preset("Preset70", 2) << bad;
    QTest::newRow("tempo 39") << preset("Preset101", 39) << bad;
    QTest::newRow("tempo 40") << preset("Preset101", 40) << ok;
    QTest::newRow("tempo 260") << preset("Preset101", 260) << ok;
    QTest::newRow("tempo 261") << preset("Preset101", 261) << bad;
    QTest::newRow("tempo 0, as the unit stores it") << preset("Preset101", 0) << ok;
    // A missing number is read as 0, and a tempo of 0 is accepted. The chain has no such
    // allowance, so a missing chain member is refused above.
    QTest::newRow("tempo missing") << preset("Preset101", missing) << ok;
    QTest::newRow("pedal mode 1") << preset("Preset103", 1) << ok;
    QTest::newRow("pedal mode 2") << preset("Preset103", 2) << bad;
    QTest::newRow("stomp index 11") << preset("Preset106", 11) << ok;
    QTest::newRow("stomp index 12") << preset("Preset106", 12) << bad;
    QTest::newRow("amp control 2") << preset("Preset108", 2) << ok;
    QTest::newRow("amp control 3") << preset("Preset108", 3) << bad;
    QTest::newRow("status 2") << preset("Preset113", 2) << ok;
    QTest::newRow("status 3") << preset("Preset113", 3) << bad;
    QTest::newRow("volume 100") << preset("Preset98", 100) << ok;
    QTest::newRow("volume 101") << preset("Preset98", 101) << bad;
    QTest::newRow("volume 255") << preset("Preset98", 255) << bad;

    // Every word of a parameter within its steps, as the module page takes them: DYNAMIC type 1's
    // THRESHOLD (-60..0 dB in 0.5 dB steps: 0..120) and CAB type 1's first word (0..4).
    QTest::newRow("value at its last step") << preset("Preset2", 120) << ok;
    QTest::newRow("value a step beyond") << preset("Preset2", 121) << bad;
    QTest::newRow("value 65535") << preset("Preset2", 65535) << bad;
    QTest::newRow("CAB value 4") << preset("Preset29", 4) << ok;
    QTest::newRow("CAB value 5") << preset("Preset29", 5) << bad;
    // The EXP limits share the steps of the parameter they belong to, here 0 to 120, whereas the
    // marks below accept only 0 and 1.
    QTest::newRow("EXP 1 max at its last step") << preset("Preset1_1", 120) << ok;
    QTest::newRow("EXP 1 max a step beyond") << preset("Preset1_1", 121) << bad;
    QTest::newRow("EXP 1 min 65535") << preset("Preset2_1", 65535) << bad;
    QTest::newRow("EXP 2 max 65535") << preset("Preset4_1", 65535) << bad;
    QTest::newRow("EXP 2 min a step beyond") << preset("Preset5_1", 121) << bad;
    QTest::newRow("EXP 1 mark 1") << preset("Preset3_1", 1) << ok;
    QTest::newRow("EXP 1 mark 2") << preset("Preset3_1", 2) << bad;
    QTest::newRow("EXP 2 mark 2") << preset("Preset6_1", 2) << bad;
    // The range is the stored type's: DYNAMIC type 3 has two parameters, both 0..100.
    QTest::newRow("type 3, its first value 100")
        << editedDocument({{"Preset", "Preset1", 3}, {"Preset", "Preset2", 100}}) << ok;
    QTest::newRow("type 3, its first value 101")
        << editedDocument({{"Preset", "Preset1", 3}, {"Preset", "Preset2", 101}}) << bad;
    // Preset4 is the third value word. Type 3 uses only two, so the word is not checked and even
    // 65535 passes.
    QTest::newRow("type 3, a word of no parameter")
        << editedDocument({{"Preset", "Preset1", 3}, {"Preset", "Preset4", 65535}}) << ok;
}

// A refused document leaves the record as it was.
void tst_PresetFile::refusal() {
    QFETCH(QByteArray, document);
    QFETCH(PresetFileStatus, status);

    // A busy record as the target makes a partial write visible, which zeros or the empty preset
    // could hide.
    const KRPresetAppDataDef2 before = busyRecord(7);
    KRPresetAppDataDef2 rec = before;
    QCOMPARE(presetFromDocument(document, &rec), status);
    if (status != PresetFileStatus::Ok)
        QCOMPARE(bytesOf(rec), bytesOf(before));
}

void tst_PresetFile::fileSize_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<PresetFileStatus>("status");

    // Both limits are inclusive. A file outside them gives the same status as one that cannot be
    // opened.
    QTest::newRow("1023 bytes") << qint64(PresetFileMinBytes - 1) << PresetFileStatus::OpenFailed;
    QTest::newRow("1024 bytes") << qint64(PresetFileMinBytes) << PresetFileStatus::Ok;
    QTest::newRow("1 MiB") << qint64(PresetFileMaxBytes) << PresetFileStatus::Ok;
    QTest::newRow("1 MiB and a byte") << qint64(PresetFileMaxBytes + 1) << PresetFileStatus::OpenFailed;
    // -1 is a marker for the test body, which then writes no file at all.
    QTest::newRow("no file") << qint64(-1) << PresetFileStatus::OpenFailed;
}

// A valid document padded with blanks to the size of the row.
void tst_PresetFile::fileSize() {
    QFETCH(qint64, size);
    QFETCH(PresetFileStatus, status);

    // Only the members the unit needs non-zero, so that the document fits under 1024 bytes.
    QJsonObject preset{{"Preset101", 120}};
    // Chain positions are the even members: j = 0 gives Preset76 and j = 10 gives Preset96,
    // holding 1 to 11. The members left out are read as 0, which passes for them, with type 0
    // standing for 1.
    for (int j = 0; j < 11; ++j)
        preset.insert(QStringLiteral("Preset%1").arg(76 + 2 * j), j + 1);
    const QJsonObject root{{"Fileinfo", QJsonObject{{"device", "TIRSA"}}}, {"Preset", preset}};
    QByteArray document = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // Keeps the padding below from getting a negative length: the smallest file to be made has one
    // byte less than the minimum.
    QVERIFY(document.size() < PresetFileMinBytes - 1);

    QTemporaryDir dir;
    const QString path = dir.filePath("a.tn");
    // Trailing blanks are legal JSON whitespace, so the size changes while the content stays
    // valid.
    if (size >= 0)
        QVERIFY(writeBytes(path, document + QByteArray(int(size - document.size()), ' ')));

    KRPresetAppDataDef2 rec = busyRecord(5);
    QCOMPARE(readPresetFile(path, &rec), status);
    // Shows that the record was really filled from the document, beyond the status.
    if (status == PresetFileStatus::Ok)
        QCOMPARE(int(rec.Tempo), 120);
}

void tst_PresetFile::readOnlyFileImports() {
    QTemporaryDir dir;
    const QString path = dir.filePath("01A Clean.tn");
    const KRPresetAppDataDef2 rec = withName(busyRecord(11), "Clean");
    QVERIFY(writePresetFile(path, rec));
    // Takes away write permission, so the import passes only if it opens the file for reading
    // alone.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));

    KRPresetAppDataDef2 read = zeroRecord();
    QCOMPARE(readPresetFile(path, &read), PresetFileStatus::Ok);
    QCOMPARE(bytesOf(read), bytesOf(rec));
}

void tst_PresetFile::writeFailure() {
    QTemporaryDir dir;
    // The export is expected to fail when the target folder does not exist.
    QVERIFY(!writePresetFile(dir.filePath("missing folder/01A x.tn"), emptyPresetRecord()));
    // A folder in the way is not replaced.
    QVERIFY(QDir(dir.path()).mkdir("01A x.tn"));
    QVERIFY(!writePresetFile(dir.filePath("01A x.tn"), emptyPresetRecord()));
    QVERIFY(QFileInfo(dir.filePath("01A x.tn")).isDir());
}

void tst_PresetFile::exportFileName_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("plain") << "01A Clean"
                           << "01A Clean.tn";
    QTest::newRow("dash and underscore kept") << "64D a-b_c 9"
                                              << "64D a-b_c 9.tn";
    // Path separators turn into underscores, so the label stays a single file name and cannot lead
    // into another folder.
    QTest::newRow("slash") << "02B AC/DC"
                           << "02B AC_DC.tn";
    // The dots stay because they do not begin the label; only the two slashes are replaced.
    QTest::newRow("parent folder") << "03C ../../x"
                                   << "03C .._.._x.tn";
    QTest::newRow("backslash") << "05A C:\\x"
                               << "05A C:_x.tn";
    QTest::newRow("Latin-1 letters kept")
        << QString::fromUtf8("06B Café Crème") << QString::fromUtf8("06B Café Crème.tn");
    QTest::newRow("signs kept") << "07C *?\"<>|"
                                << "07C *?\"<>|.tn";
    // Tab, DEL and U+0085 each become an underscore. The last is added as a QChar because a lone
    // 0x85 byte in the literal is not valid UTF-8 and would not decode to that character.
    QTest::newRow("control characters") << QString("08D a\tb\x7f") + QChar(0x85) << "08D a_b__.tn";
    // Only the first dot is replaced: ".." becomes "_." and the suffix makes it "_..tn". The name
    // can then neither stand for the parent folder nor be hidden on Unix.
    QTest::newRow("dots only") << ".."
                               << "_..tn";
    QTest::newRow("leading dot") << ".hidden"
                                 << "_hidden.tn";
}

void tst_PresetFile::exportFileName() {
    QFETCH(QString, label);
    QFETCH(QString, fileName);
    QCOMPARE(presetFileNameForLabel(label), fileName);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_PresetFile)
#include "tst_presetfile.moc"
