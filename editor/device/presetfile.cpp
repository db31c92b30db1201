#include "presetfile.h"

#include "parainfobase.h"
#include "singleton.h"
#include "storedname.h"
#include "userfile.h"
#include "xmlanalysis.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

const QString FileinfoKey = QStringLiteral("Fileinfo");
const QString PresetKey = QStringLiteral("Preset");
const QString DeviceKey = QStringLiteral("device");
const QString Device = QStringLiteral("TIRSA");
constexpr int NameMember = 102;

// One number member of "Preset": its name and the field it maps to (byte offset in the record, 1 or 2 bytes).
struct NumberMember {
    QString name;
    int offset;
    int width;
};

QString memberName(int n) {
    return PresetKey + QString::number(n);
}
QString memberName(int n, int p) {
    return memberName(n) + QLatin1Char('_') + QString::number(p);
}

// The mapping of every number member, written once for reader and writer.
QVector<NumberMember> buildNumberMembers() {
    QVector<NumberMember> members;
    int n = 0;
    // Module heads: State, Type and the values of each module, numbered on across the modules.
    for (int m = 0; m < ModuleCount; ++m)
        for (int w = 0; w < 2 + ModuleParamCount[m]; ++w)
            members.push_back({memberName(n++), ModuleBlockOffset[m] + 2 * w, 2});
    Q_ASSERT(n == 76);
    for (int j = 0; j < 11; ++j) {
        members.push_back({memberName(76 + 2 * j), int(offsetof(KRPresetAppDataDef2, ChainOrder)) + j, 1});
        members.push_back({memberName(77 + 2 * j), int(offsetof(KRPresetAppDataDef2, ChainSpare)) + j, 1});
    }
    members.push_back({memberName(98), int(offsetof(KRPresetAppDataDef2, Volume)), 1});
    members.push_back({memberName(99), int(offsetof(KRPresetAppDataDef2, Spare23)), 1});
    members.push_back({memberName(100), int(offsetof(KRPresetAppDataDef2, Spare853)), 1});
    members.push_back({memberName(101), int(offsetof(KRPresetAppDataDef2, Tempo)), 2});
    members.push_back({memberName(103), int(offsetof(KRPresetAppDataDef2, Pedal1Mode)), 1});
    members.push_back({memberName(104), int(offsetof(KRPresetAppDataDef2, Spare843)), 1});
    for (int g = 0; g < 3; ++g) {
        const int group = int(offsetof(KRPresetAppDataDef2, Ctrl)) + int(sizeof(CtrlGroupDef)) * g;
        members.push_back({memberName(105 + 3 * g), group + int(offsetof(CtrlGroupDef, AmpCtrlIndex)), 1});
        members.push_back({memberName(106 + 3 * g), group + int(offsetof(CtrlGroupDef, StompIndex)), 1});
        members.push_back({memberName(107 + 3 * g), group + int(offsetof(CtrlGroupDef, Status)), 1});
    }
    // The EXP arrays: member n_p is element p - 1 of array s of module m, n = 6m + s.
    for (int m = 0; m < ModuleCount; ++m) {
        const int count = ModuleParamCount[m];
        for (int s = 1; s <= 6; ++s)
            for (int p = 1; p <= count; ++p)
                members.push_back(
                    {memberName(6 * m + s, p), ModuleBlockOffset[m] + 2 * (2 + count * s + p - 1), 2});
    }
    return members;
}

const QVector<NumberMember> &numberMembers() {
    static const QVector<NumberMember> members = buildNumberMembers();
    return members;
}

uint readField(const KRPresetAppDataDef2 &rec, const NumberMember &member) {
    const auto *bytes = reinterpret_cast<const uchar *>(&rec) + member.offset;
    if (member.width == 1)
        return *bytes;
    ushort word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void writeField(KRPresetAppDataDef2 &rec, const NumberMember &member, uint value) {
    auto *bytes = reinterpret_cast<uchar *>(&rec) + member.offset;
    if (member.width == 1) {
        *bytes = uchar(value);
        return;
    }
    const auto word = ushort(value);
    std::memcpy(bytes, &word, sizeof word);
}

// A whole number within the 32-bit signed range gives its low bits; fractions, other ranges and anything
// that is not a number give 0.
uint coercedNumber(const QJsonValue &value) {
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < double(std::numeric_limits<qint32>::min()) ||
        d > double(std::numeric_limits<qint32>::max()))
        return 0;
    return uint(qint32(d));
}

QJsonObject fileinfo() {
    const QString version = QStringLiteral("B1.0.0");
    return QJsonObject{
        {QStringLiteral("app"), Device},
        {QStringLiteral("app_version"), version},
        {DeviceKey, Device},
        {QStringLiteral("device_version"), version},
        {QStringLiteral("preset_name"), QStringLiteral("abc")},
        {QStringLiteral("schema"), QStringLiteral("abc Preset")},
        {QStringLiteral("preset_version"), version},
    };
}

} // namespace

QByteArray presetToDocument(const KRPresetAppDataDef2 &rec) {
    QJsonObject preset;
    for (const NumberMember &member : numberMembers())
        preset.insert(member.name, double(readField(rec, member)));
    // Names are Latin-1 in the record, as import stores them.
    preset.insert(memberName(NameMember), storedNameToText(rec.Name));
    // QJsonObject keeps its members sorted by name, which is the order the file needs.
    const QJsonObject root{{FileinfoKey, fileinfo()}, {PresetKey, preset}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

PresetFileStatus presetFromDocument(const QByteArray &document, KRPresetAppDataDef2 *rec) {
    const QJsonDocument doc = QJsonDocument::fromJson(document);
    if (!doc.isObject())
        return PresetFileStatus::NotAPreset;
    const QJsonObject root = doc.object();
    const QJsonValue info = root.value(FileinfoKey);
    if (!info.isObject() || info.toObject().value(DeviceKey) != QJsonValue(Device))
        return PresetFileStatus::NotAPreset;
    const QJsonValue presetValue = root.value(PresetKey);
    if (!presetValue.isObject())
        return PresetFileStatus::NotAPreset;
    const QJsonObject preset = presetValue.toObject();

    KRPresetAppDataDef2 decoded;
    std::memset(static_cast<void *>(&decoded), 0, sizeof decoded);
    for (const NumberMember &member : numberMembers())
        writeField(decoded, member, coercedNumber(preset.value(member.name)));
    // A name ends at its first NUL, as every reader of the field stops there.
    textToStoredName(decoded.Name, preset.value(memberName(NameMember)).toString());

    if (!isSendablePreset(decoded))
        return PresetFileStatus::Invalid;
    *rec = decoded;
    return PresetFileStatus::Ok;
}

namespace {

// Every word of module m that the catalogue gives a parameter: its value and the EXP bounds within the
// parameter's steps, the EXP marks 0 or 1. Words of no parameter of the type are the unit's own.
bool wordsInRange(const XmlAnalysis &catalogue, const ModuleBlock &block, int m) {
    const int t = (block.Type() == 0 ? 1 : block.Type()) - 1;
    const int n = std::min(catalogue.getModuleTypeParaNum(m, t), block.paramCount());
    for (int g = 0; g < n; ++g) {
        const ParaInfoBase *info = catalogue.getParaInfo(m, t, g, 0);
        if (!info)
            continue;
        const int last = paraLastIndex(*info);
        if (block.Value(g) > last)
            return false;
        for (const auto a :
             {ModuleBlock::Exp1Max, ModuleBlock::Exp1Min, ModuleBlock::Exp2Max, ModuleBlock::Exp2Min})
            if (block.Exp(a, g) > last)
                return false;
        if (block.Exp(ModuleBlock::Exp1Mark, g) > 1 || block.Exp(ModuleBlock::Exp2Mark, g) > 1)
            return false;
    }
    return true;
}

} // namespace

bool isSendablePreset(const KRPresetAppDataDef2 &rec) {
    bool seen[ModuleCount + 1] = {};
    for (const uchar c : rec.ChainOrder) {
        if (c < 1 || c > ModuleCount || seen[c])
            return false;
        seen[c] = true;
    }
    const XmlAnalysis &catalogue = *Singleton<XmlAnalysis>::getInstance();
    KRPresetAppDataDef2 copy = rec; // moduleBlock hands out writable views only
    for (int m = 0; m < ModuleCount; ++m) {
        const ModuleBlock block = moduleBlock(copy, m);
        const int maxState = m == MODULE_AMP ? 2 : 1;
        if (block.State() > maxState || block.Type() > ModuleTypeCount[m] ||
            !wordsInRange(catalogue, block, m))
            return false;
    }
    // A stored tempo of 0 is the unit's own (no tempo of the preset's): it exports and comes back.
    if ((rec.Tempo != 0 && (rec.Tempo < 40 || rec.Tempo > 260)) || rec.Volume > 100 || rec.Pedal1Mode > 1)
        return false;
    for (const CtrlGroupDef &g : rec.Ctrl)
        if (g.StompIndex > ModuleCount || g.AmpCtrlIndex > 2 || g.Status > 2)
            return false;
    return true;
}

bool writePresetFile(const QString &path, const KRPresetAppDataDef2 &rec) {
    return writeUserFile(path, presetToDocument(rec));
}

PresetFileStatus readPresetFile(const QString &path, KRPresetAppDataDef2 *rec) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PresetFileStatus::OpenFailed;
    const qint64 size = file.size();
    if (size < PresetFileMinBytes || size > PresetFileMaxBytes)
        return PresetFileStatus::OpenFailed;
    const QByteArray document = file.read(PresetFileMaxBytes + 1);
    if (document.size() < PresetFileMinBytes || document.size() > PresetFileMaxBytes)
        return PresetFileStatus::OpenFailed; // the file changed size while it was read
    return presetFromDocument(document, rec);
}

QString presetFileNameForLabel(const QString &label) {
    QString name = label;
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // A leading dot would hide the file, and a name of dots only would not be a file of its own.
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name + QStringLiteral(".tn");
}

KRPresetAppDataDef2 emptyPresetRecord() {
    KRPresetAppDataDef2 rec;
    std::memset(static_cast<void *>(&rec), 0, sizeof rec);
    for (int j = 0; j < 11; ++j)
        rec.ChainOrder[j] = uchar(j + 1);
    rec.Volume = 100;
    rec.Tempo = 120;
    std::memcpy(rec.Name, "Empty", 5);
    for (int m = 0; m < ModuleCount; ++m) {
        moduleBlock(rec, m).Type() = 1;
        loadDefaultTypeValues(rec, m, 1);
    }
    return rec;
}
