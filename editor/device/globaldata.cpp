/*
 * Owns the editor's copy of the device state as one fixed-layout image, and pins that layout at
 * compile time because the image is also saved and loaded as raw bytes. The static_asserts check
 * the offsets, the record sizes and the per-module tables with which moduleBlock and
 * defaultTypeRow find their words. resetGlobalData zeroes the image and gives the presets their
 * first-type defaults, which also happens once during static initialisation. Reset, saving and
 * loading take g_globalDataLock themselves; the record helpers take no lock, so a caller passing a
 * record inside GlobalData must hold it.
 */
#include "globaldata.h"

#include <QMutexLocker>

#include <cstring>
#include <type_traits>

// ---------------------------------------------------------------------------------------------------------
// Layout: the backup file depends on every one of these offsets.

#define ASSERT_AT(type, member, offset) static_assert(offsetof(type, member) == (offset), #member)

// Standard layout makes offsetof well defined for the checks below; trivial copying is what
// permits memset and memcpy on the whole image.
static_assert(std::is_standard_layout<GlobalDataDef>::value &&
                  std::is_trivially_copyable<GlobalDataDef>::value,
              "the image is copied and written byte for byte");

ASSERT_AT(KRPresetAppDataDef2, ChainOrder, 0);
ASSERT_AT(KRPresetAppDataDef2, ChainSpare, 11);
ASSERT_AT(KRPresetAppDataDef2, Volume, 22);
ASSERT_AT(KRPresetAppDataDef2, Spare23, 23);
ASSERT_AT(KRPresetAppDataDef2, Tempo, 24);
ASSERT_AT(KRPresetAppDataDef2, Name, 26);
// The module blocks fill bytes 42 to 841, which is 800 bytes or 400 words.
ASSERT_AT(KRPresetAppDataDef2, Module, 42);
ASSERT_AT(KRPresetAppDataDef2, Pedal1Mode, 842);
ASSERT_AT(KRPresetAppDataDef2, Spare843, 843);
ASSERT_AT(KRPresetAppDataDef2, Ctrl, 844);
ASSERT_AT(KRPresetAppDataDef2, Spare853, 853);
static_assert(sizeof(CtrlGroupDef) == 3, "CTRL group");
static_assert(sizeof(KRPresetAppDataDef2) == 854, "editor record");
// Equals the eight packets of 512 bytes in which a preset is transferred.
static_assert(sizeof(PresetRawImage) == 4096, "raw image");
static_assert(sizeof(KRPresetDeviceDataDef) == 3024, "device record");
// The raw image plus 16 bytes in front of it; CurPresetRaw and its Image below show the same
// distance.
static_assert(sizeof(PresetRawEntry) == 4112, "stored raw preset");
ASSERT_AT(SystemBlockDef, Pad, 15);
ASSERT_AT(SystemBlockDef, EqPara, 16);
static_assert(sizeof(SystemBlockDef) == 32, "system block");

ASSERT_AT(GlobalDataDef, LastPackageKind, 0);
ASSERT_AT(GlobalDataDef, Reserved1, 1);
ASSERT_AT(GlobalDataDef, CurPresetNum, 2);
ASSERT_AT(GlobalDataDef, CurModule, 4);
ASSERT_AT(GlobalDataDef, LastPackageIndex, 5);
ASSERT_AT(GlobalDataDef, GlobalTempo, 6);
ASSERT_AT(GlobalDataDef, Reserved8, 8);
// The distance to PresetDevice is 0x101000 bytes, 256 stored raw presets of 4112 bytes.
ASSERT_AT(GlobalDataDef, PresetRaw, 0xC);
// The distance to Preset is 0xBD000 bytes, 256 device records of 3024 bytes.
ASSERT_AT(GlobalDataDef, PresetDevice, 0x10100C);
// Another 256 records, of 854 bytes each, reach up to 0x1F360C.
ASSERT_AT(GlobalDataDef, Preset, 0x1BE00C);
ASSERT_AT(GlobalDataDef, Reserved1F360C, 0x1F360C);
ASSERT_AT(GlobalDataDef, Pedal2Connected, 0x1F360D);
ASSERT_AT(GlobalDataDef, Rhythm, 0x1F360E);
ASSERT_AT(GlobalDataDef, SystemBlock, 0x1F3614);
ASSERT_AT(GlobalDataDef, CurPresetRaw, 0x1F3634);
ASSERT_AT(GlobalDataDef, CurPresetRaw.Image, 0x1F3644);
ASSERT_AT(GlobalDataDef, CurPreset, 0x1F4644);
ASSERT_AT(GlobalDataDef, NrNames, 0x1F499A);
ASSERT_AT(GlobalDataDef, IrNames, 0x1F4A3A);
ASSERT_AT(GlobalDataDef, CurPresetNum2, 0x1F4C1A);
ASSERT_AT(GlobalDataDef, BackupRequest, 0x1F4C1C);
ASSERT_AT(GlobalDataDef, BackupReply, 0x1F4C1F);
ASSERT_AT(GlobalDataDef, Reserved1F4C22, 0x1F4C22);
ASSERT_AT(GlobalDataDef, BackupReceived, 0x1F4C23);
ASSERT_AT(GlobalDataDef, Reserved1F4C24, 0x1F4C24);
ASSERT_AT(GlobalDataDef, IrBackup, 0x1F4C25);
ASSERT_AT(GlobalDataDef, IrBackupCount, 0x20B5E7);
ASSERT_AT(GlobalDataDef, IrBackupSlot, 0x20B5E8);
ASSERT_AT(GlobalDataDef, IrBackupName, 0x20B606);
ASSERT_AT(GlobalDataDef, PresetBackupInfo, 0x20B7C8);
// This field is left out of saving and loading: globalDataToBytes writes zeros for it and
// globalDataFromBytes skips it.
ASSERT_AT(GlobalDataDef, PresetBackupBytes, 0x20B7F0);
ASSERT_AT(GlobalDataDef, BackupType3Bytes, 0x20B7F8);
ASSERT_AT(GlobalDataDef, Reserved20B807, 0x20B807);
ASSERT_AT(GlobalDataDef, GlobalBlock, 0x20B838);
static_assert(sizeof(GlobalDataDef) == GlobalDataSize, "image size");

#undef ASSERT_AT

// The per-module tables must describe consecutive blocks and consecutive default rows.
static constexpr bool moduleTablesConsistent() {
    // Two running sums, bytes of module blocks and words of default rows, must match the offset
    // tables at each module, so neither a gap nor an overlap can slip in.
    int block = ModuleBlockOffset[0];
    int row = 0;
    for (int m = 0; m < ModuleCount; ++m) {
        // A block takes 4 bytes plus 14 per parameter. A default row may be narrower than the
        // parameter count but not wider, or loadDefaultTypeValues would write beyond the module's
        // values.
        if (ModuleBlockBytes[m] != 4 + 14 * ModuleParamCount[m] || ModuleBlockOffset[m] != block ||
            DefaultRowOffset[m] != row || DefaultRowWidth[m] > ModuleParamCount[m])
            return false;
        block += ModuleBlockBytes[m];
        row += ModuleTypeCount[m] * DefaultRowWidth[m];
    }
    // The last block has to end where Pedal1Mode starts, at 842, and the rows have to use up
    // DefaultTypeData exactly.
    return block == 842 && row == DefaultTypeDataWords;
}
static_assert(moduleTablesConsistent(), "module tables");

// ---------------------------------------------------------------------------------------------------------

// clang-format off
const ushort DefaultTypeData[DefaultTypeDataWords] = {
    // DYNAMIC
    56, 15, 3, 80, // 1
    56, 15, 3, 80, // 2
    50, 60, 0, 0, // 3
    // WAH
    27, 77, 65, 50, // 1
    27, 77, 65, 50, // 2
    37, 72, 61, 56, // 3
    37, 52, 65, 50, // 4
    37, 70, 58, 60, // 5
    20, 26, 85, 50, // 6
    // DS
    40, 50, 50, 50, 100, // 1
    40, 50, 50, 50, 100, // 2
    55, 56, 44, 61, 60, // 3
    62, 50, 63, 43, 55, // 4
    30, 43, 52, 58, 47, // 5
    25, 50, 50, 50, 50, // 6
    60, 46, 45, 61, 44, // 7
    50, 50, 59, 43, 44, // 8
    56, 46, 50, 55, 40, // 9
    45, 53, 46, 61, 47, // 10
    53, 47, 52, 40, 44, // 11
    36, 50, 56, 35, 55, // 12
    30, 43, 48, 77, 40, // 13
    62, 46, 53, 39, 43, // 14
    50, 46, 60, 78, 40, // 15
    32, 50, 44, 50, 52, // 16
    40, 45, 50, 63, 46, // 17
    73, 48, 53, 60, 42, // 18
    40, 50, 46, 41, 50, // 19
    30, 50, 50, 53, 50, // 20
    // AMP
    55, 80, 57, 39, 32, 45, // 1
    60, 50, 57, 54, 37, 45, // 2
    50, 75, 61, 24, 24, 46, // 3
    45, 80, 64, 33, 28, 44, // 4
    70, 60, 52, 40, 40, 44, // 5
    42, 50, 60, 46, 65, 60, // 6
    56, 50, 64, 55, 40, 46, // 7
    52, 46, 66, 37, 56, 50, // 8
    80, 42, 41, 52, 68, 48, // 9
    50, 55, 60, 42, 21, 45, // 10
    65, 47, 36, 63, 58, 35, // 11
    70, 85, 51, 32, 32, 50, // 12
    70, 56, 45, 57, 50, 55, // 13
    60, 70, 53, 46, 50, 45, // 14
    70, 42, 34, 60, 62, 46, // 15
    40, 66, 60, 35, 43, 52, // 16
    65, 54, 50, 54, 50, 47, // 17
    74, 70, 45, 54, 53, 42, // 18
    45, 85, 60, 46, 41, 50, // 19
    57, 85, 55, 27, 50, 48, // 20
    70, 75, 45, 60, 40, 55, // 21
    40, 67, 57, 44, 39, 60, // 22
    75, 56, 46, 57, 50, 55, // 23
    60, 85, 50, 50, 50, 50, // 24
    73, 60, 53, 58, 50, 50, // 25
    80, 57, 40, 50, 50, 53, // 26
    45, 56, 63, 40, 50, 56, // 27
    55, 70, 40, 30, 42, 50, // 28
    58, 60, 55, 42, 38, 47, // 29
    60, 52, 43, 61, 50, 47, // 30
    70, 44, 47, 68, 53, 48, // 31
    25, 63, 47, 34, 69, 52, // 32
    60, 67, 41, 39, 55, 50, // 33
    56, 73, 55, 25, 37, 67, // 34
    74, 60, 45, 24, 26, 75, // 35
    70, 50, 56, 28, 42, 70, // 36
    50, 70, 46, 23, 45, 54, // 37
    70, 78, 46, 23, 45, 48, // 38
    50, 80, 73, 22, 43, 63, // 39
    75, 65, 51, 60, 50, 52, // 40
    55, 75, 60, 35, 40, 53, // 41
    76, 60, 50, 50, 45, 40, // 42
    65, 52, 45, 50, 55, 50, // 43
    70, 49, 40, 55, 60, 57, // 44
    70, 49, 33, 61, 66, 51, // 45
    67, 86, 70, 25, 40, 63, // 46
    60, 63, 67, 55, 54, 50, // 47
    70, 60, 72, 46, 35, 53, // 48
    70, 66, 63, 53, 44, 50, // 49
    65, 63, 54, 35, 50, 54, // 50
    70, 50, 50, 50, 53, 56, // 51
    70, 65, 50, 40, 54, 57, // 52
    65, 55, 56, 50, 57, 60, // 53
    65, 80, 60, 25, 46, 55, // 54
    70, 40, 52, 60, 50, 52, // 55
    75, 60, 57, 45, 60, 53, // 56
    70, 50, 56, 52, 50, 53, // 57
    70, 60, 50, 45, 50, 58, // 58
    // CAB
    3, 0, 0, 0, 50, // 1
    4, 0, 0, 0, 50, // 2
    3, 0, 0, 0, 50, // 3
    2, 0, 0, 0, 50, // 4
    0, 0, 0, 0, 50, // 5
    4, 0, 0, 0, 50, // 6
    3, 0, 0, 0, 42, // 7
    2, 0, 0, 0, 40, // 8
    2, 0, 0, 0, 40, // 9
    1, 0, 0, 0, 45, // 10
    4, 0, 0, 0, 40, // 11
    4, 0, 0, 0, 43, // 12
    1, 0, 0, 0, 50, // 13
    1, 0, 0, 0, 50, // 14
    1, 0, 0, 0, 40, // 15
    1, 0, 0, 0, 41, // 16
    3, 0, 0, 0, 42, // 17
    3, 0, 0, 0, 33, // 18
    3, 0, 0, 0, 35, // 19
    3, 0, 0, 0, 37, // 20
    2, 0, 0, 0, 40, // 21
    1, 0, 0, 0, 43, // 22
    1, 0, 0, 0, 35, // 23
    3, 0, 0, 0, 35, // 24
    3, 0, 0, 0, 40, // 25
    3, 0, 0, 0, 35, // 26
    3, 0, 0, 0, 36, // 27
    3, 0, 0, 0, 38, // 28
    1, 0, 0, 0, 38, // 29
    3, 0, 0, 0, 32, // 30
    1, 0, 0, 0, 38, // 31
    0, 0, 0, 0, 50, // 32
    0, 0, 0, 0, 50, // 33
    0, 0, 0, 0, 50, // 34
    0, 0, 0, 0, 50, // 35
    0, 0, 0, 0, 50, // 36
    0, 0, 0, 0, 50, // 37
    0, 0, 0, 0, 50, // 38
    0, 0, 0, 0, 50, // 39
    0, 0, 0, 0, 50, // 40
    0, 0, 0, 0, 50, // 41
    0, 0, 0, 0, 50, // 42
    0, 0, 0, 0, 50, // 43
    0, 0, 0, 0, 50, // 44
    0, 0, 0, 0, 50, // 45
    0, 0, 0, 0, 50, // 46
    0, 0, 0, 0, 50, // 47
    0, 0, 0, 0, 50, // 48
    0, 0, 0, 0, 50, // 49
    0, 0, 0, 0, 50, // 50
    0, 0, 0, 0, 50, // 51
    0, 0, 0, 0, 50, // 52
    0, 0, 0, 0, 50, // 53
    0, 0, 0, 0, 50, // 54
    0, 0, 0, 0, 50, // 55
    0, 0, 0, 0, 50, // 56
    0, 0, 0, 0, 50, // 57
    0, 0, 0, 0, 50, // 58
    0, 0, 0, 0, 50, // 59
    0, 0, 0, 0, 50, // 60
    0, 0, 0, 0, 50, // 61
    // FX
    120, 120, 0, // 1
    120, 120, 0, // 2
    // NOISE
    0, 0, 80, // 1
    100, 0, 0, // 2
    // EQ
    32, 32, 32, 32, 32, 50, 0, 0, 0, // 1
    32, 32, 32, 32, 32, 50, 0, 0, 0, // 2
    32, 32, 32, 32, 32, 32, 50, 0, 0, // 3
    40, 32, 740, 32, 3940, 32, 0, 0, 50, // 4
    // MOD
    35, 80, 50, 70, // 1
    10, 15, 65, 50, // 2
    15, 60, 60, 50, // 3
    28, 50, 50, 70, // 4
    30, 50, 55, 0, // 5
    20, 10, 65, 0, // 6
    20, 50, 50, 0, // 7
    95, 75, 75, 0, // 8
    0, 9, 50, 50, // 9
    70, 100, 100, 0, // 10
    240, 40, 35, 0, // 11
    10, 80, 75, 0, // 12
    10, 50, 80, 0, // 13
    // DELAY
    480, 25, 0, 20, 0, 0, // 1
    480, 25, 0, 30, 0, 0, // 2
    480, 25, 0, 20, 0, 0, // 3
    480, 50, 0, 50, 0, 0, // 4
    480, 35, 40, 0, 50, 0, // 5
    480, 30, 0, 40, 0, 0, // 6
    480, 25, 0, 30, 0, 0, // 7
    480, 20, 0, 40, 0, 0, // 8
    480, 355, 30, 0, 0, 50, // 9
    // REVERB
    35, 50, 30, 35, // 1
    60, 60, 30, 30, // 2
    100, 30, 50, 30, // 3
    55, 30, 0, 25, // 4
    150, 80, 50, 40, // 5
    0, 80, 60, 70, // 6
    200, 70, 0, 35, // 7
};
// clang-format on

GlobalDataDef GlobalData;
// Recursive, so a thread that already holds it, for instance while it uses a pointer into the
// image, can still call functions that lock it again.
QRecursiveMutex g_globalDataLock;
std::atomic<int> g_parameter_change{0};
// Lives outside the image because a QByteArray is not trivially copyable and would break the
// byte-for-byte copies.
QByteArray g_presetBackupBytes;

// Types count from 1 here, and a module's rows lie back to back. DS starts at word 36, after 3 x 4
// words of DYNAMIC and 6 x 4 of WAH, so its type 3 starts at 36 + 2 * 5 = 46. An invalid module or
// type gives null.
const ushort *defaultTypeRow(int m, int type) {
    if (!isValidType(m, type))
        return nullptr;
    return DefaultTypeData + DefaultRowOffset[m] + (type - 1) * DefaultRowWidth[m];
}

// Gives a view into rec, not a copy: writing through it changes rec, and it must not outlive rec.
// A bad module number gives a default-constructed block.
ModuleBlock moduleBlock(KRPresetAppDataDef2 &rec, int m) {
    if (!isValidModule(m))
        return {};
    // The table holds byte offsets while Module is indexed in words, hence the halving: a block 60
    // bytes behind the first starts at Module + 30.
    return ModuleBlock(rec.Module + (ModuleBlockOffset[m] - ModuleBlockOffset[0]) / 2, ModuleParamCount[m]);
}

// Looks up the row before touching rec, so a refused type changes nothing. The type word is not
// set here; the caller stores it, as powerOnRecord does.
bool loadDefaultTypeValues(KRPresetAppDataDef2 &rec, int m, int type) {
    const ushort *row = defaultTypeRow(m, type);
    if (!row)
        return false;
    ModuleBlock block = moduleBlock(rec, m);
    // Parameters beyond the row's width keep the values they had.
    for (int i = 0; i < DefaultRowWidth[m]; ++i)
        block.Value(i) = row[i];
    return true;
}

// Expects a record that is already zeroed, since it sets only the types and the default values.
// The stored type is 1-based, so 1 selects each module's first type.
static void powerOnRecord(KRPresetAppDataDef2 &rec) {
    for (int m = 0; m < ModuleCount; ++m) {
        moduleBlock(rec, m).Type() = 1;
        loadDefaultTypeValues(rec, m, 1);
    }
}

// The zeroing has to come first, as it would wipe the defaults. Only the Preset records and
// CurPreset get defaults; the raw and device forms of the presets stay zero.
void resetGlobalData() {
    QMutexLocker lock(&g_globalDataLock);
    std::memset(static_cast<void *>(&GlobalData), 0, sizeof GlobalData);
    for (KRPresetAppDataDef2 &rec : GlobalData.Preset)
        powerOnRecord(rec);
    powerOnRecord(GlobalData.CurPreset);
    // The memset does not reach this array, so it is emptied separately, under the same lock.
    g_presetBackupBytes.clear();
}

namespace {
// The image reaches its power-on state before main runs (after the lock above is constructed).
struct PowerOn {
    // Objects in one source file are constructed in the order of their definitions, so this one
    // must also stay below g_presetBackupBytes, which the reset clears. Static objects of other
    // source files may be constructed earlier and would then find the image still all zero.
    PowerOn() { resetGlobalData(); }
} s_powerOn;
} // namespace

// Takes the copy under the lock, so it cannot mix the states before and after another thread's
// locked change.
QByteArray globalDataToBytes() {
    QMutexLocker lock(&g_globalDataLock);
    QByteArray bytes(reinterpret_cast<const char *>(&GlobalData), int(sizeof GlobalData));
    // Blanks the field in the copy only; the live image keeps its value. The replacement has the
    // same length, so the offsets behind it do not shift.
    bytes.replace(int(offsetof(GlobalDataDef, PresetBackupBytes)), int(sizeof GlobalData.PresetBackupBytes),
                  QByteArray(int(sizeof GlobalData.PresetBackupBytes), '\0'));
    return bytes;
}

// Input shorter than the image is refused before anything is written; bytes beyond the image size
// are ignored.
bool globalDataFromBytes(const QByteArray &bytes) {
    if (std::size_t(bytes.size()) < sizeof GlobalData)
        return false;
    QMutexLocker lock(&g_globalDataLock);
    auto *image = reinterpret_cast<uchar *>(&GlobalData);
    // Copying in two pieces around this field lets the running process keep its own value there,
    // where one memcpy would overwrite it with the zeros that globalDataToBytes stored.
    const std::size_t handle = offsetof(GlobalDataDef, PresetBackupBytes);
    const std::size_t afterHandle = handle + sizeof GlobalData.PresetBackupBytes;
    std::memcpy(image, bytes.constData(), handle);
    std::memcpy(image + afterHandle, bytes.constData() + afterHandle, sizeof GlobalData - afterHandle);
    return true;
}
