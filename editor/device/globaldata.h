#pragma once

// The in-memory image of the unit. Its layout is also the whole-unit backup file, so every member sits at a
// fixed byte offset (asserted in globaldata.cpp) and the struct has no padding: all 16-bit words land on even
// offsets, so natural alignment adds none and the words stay aligned for direct access.

#include "devicecmd.h"

#include <QByteArray>
#include <QRecursiveMutex>
#include <QtGlobal>

#include <atomic>
#include <cstddef>

// ---------------------------------------------------------------------------------------------------------
// Enums that index the image (fixed values; an int underlying type so that out-of-range numbers from the
// unit or a file can be carried to the accessors, which reject them).

enum ModuleNumDef : int {
    MODULE_DYNAMIC = 0,
    MODULE_WAH = 1,
    MODULE_DS = 2,
    MODULE_AMP = 3,
    MODULE_CAB = 4,
    MODULE_FX = 5,
    MODULE_NOISE = 6,
    MODULE_EQ = 7,
    MODULE_MOD = 8,
    MODULE_DELAY = 9,
    MODULE_REVERB = 10,
};

enum SysParaEnum : int {
    SYS_INPUT_LEVEL = 0,
    SYS_LEFT_OUT = 1,
    SYS_RIGHT_OUT = 2,
    SYS_PREAMP_SYNC = 3,
    SYS_TAP_TEMPO = 4,
    SYS_MIDI_PORT = 5,
    SYS_MIDI_CHANNEL = 6,
    SYS_OMNI = 7,
    SYS_SYNC_CLOCK = 8,
    SYS_USB_OUT_LEFT = 9,
    SYS_USB_OUT_RIGHT = 10,
    SYS_REC_VOLUME = 11,
    SYS_PLAY_VOLUME = 12,
    SYS_RESET = 13,
    SYS_RESERVED_14 = 14,
    SYS_GLOBAL_EQ = 15,
    SYS_EQ_LOW_FREQ = 16,
    SYS_EQ_LOW_GAIN = 17,
    SYS_EQ_MID_FREQ = 18,
    SYS_EQ_MID_GAIN = 19,
    SYS_EQ_HIGH_FREQ = 20,
    SYS_EQ_HIGH_GAIN = 21,
    SYS_EQ_LOW_CUT = 22,
    SYS_EQ_HIGH_CUT = 23,
};

enum ExpParaEnum : int {
    EXP_PEDAL1_MODE = 2,
    EXP_PEDAL2_CONNECTED = 3,
};

enum SysUIDef : int {
    UI_HOME = 0,
    UI_MENU = 2,
    UI_EXP = 6,
    UI_CTRL = 7,
};

enum RhythmParaDef : int {
    RHYTHM_BYTE_0 = 0,
    RHYTHM_BYTE_1 = 1,
    RHYTHM_BYTE_2 = 2,
    RHYTHM_BYTE_3 = 3,
    RHYTHM_WORD = 4,
};

// ---------------------------------------------------------------------------------------------------------
// Per-module constants, index = ModuleNumDef.

constexpr int ModuleCount = 11;
constexpr int ModuleParamCount[ModuleCount] = {4, 4, 5, 6, 5, 3, 3, 9, 5, 6, 4};
constexpr ushort ModuleBlockBytes[ModuleCount] = {60, 60, 74, 88, 74, 46, 46, 130, 74, 88, 60};
constexpr int ModuleTypeCount[ModuleCount] = {3, 6, 20, 58, 61, 2, 2, 4, 13, 9, 7};
// Byte offset of each module block inside KRPresetAppDataDef2.
constexpr int ModuleBlockOffset[ModuleCount] = {42, 102, 162, 236, 324, 398, 444, 490, 620, 694, 782};
// Word offset of each module's first row in DefaultTypeData, and the row width.
constexpr int DefaultRowOffset[ModuleCount] = {0, 12, 36, 136, 484, 789, 795, 801, 837, 889, 943};
constexpr int DefaultRowWidth[ModuleCount] = {4, 4, 5, 6, 5, 3, 3, 9, 4, 6, 4};
constexpr int DefaultTypeDataWords = 971;
// Number of IR slots (CAB types 32..61) and NR slots on the unit.
constexpr int IrSlotCount = 30;
constexpr int NrSlotCount = 10;
constexpr int PresetCount = 256;

constexpr bool isValidModule(int m) {
    return m >= 0 && m < ModuleCount;
}
// A 1-based stored type; 0 is not valid here (callers read a stored 0 as 1 first).
constexpr bool isValidType(int m, int type) {
    return isValidModule(m) && type >= 1 && type <= ModuleTypeCount[m];
}

// Default parameter values per module and type: row t - 1 of module m for type t.
extern const ushort DefaultTypeData[DefaultTypeDataWords];

// Row of type `type` (1-based) of module m, or nullptr when m or type is out of range.
const ushort *defaultTypeRow(int m, int type);

// ---------------------------------------------------------------------------------------------------------
// The editor's preset record (854 bytes).

struct CtrlGroupDef {
    uchar StompIndex;   // 0 OFF, 1..11 module + 1
    uchar AmpCtrlIndex; // 0 T+S, 1 R+S, 2 T+R+S
    uchar Status;       // 0 STOMP BOX, 1 TAP, 2 AMP CTRL
};

constexpr int ModuleAreaWords = 400;

struct KRPresetAppDataDef2 {
    uchar ChainOrder[11];
    uchar ChainSpare[11];
    uchar Volume;
    uchar Spare23;
    ushort Tempo;
    char Name[16];                  // Latin-1, NUL-padded; 16 non-NUL bytes have no terminator
    ushort Module[ModuleAreaWords]; // eleven module blocks, see ModuleBlock
    uchar Pedal1Mode;
    uchar Spare843;
    CtrlGroupDef Ctrl[3];
    uchar Spare853;
};

// View of one module block inside a record: State, Type, Value[N], then the six EXP arrays of N words
// (Exp1Max, Exp1Min, Exp1Mark, Exp2Max, Exp2Min, Exp2Mark). A null view comes from an invalid module.
class ModuleBlock {
public:
    enum ExpArray { Exp1Max = 0, Exp1Min, Exp1Mark, Exp2Max, Exp2Min, Exp2Mark };

    ModuleBlock() = default;
    ModuleBlock(ushort *words, int n) : m_words(words), m_n(n) {}

    bool isNull() const { return m_words == nullptr; }
    int paramCount() const { return m_n; }
    int wordCount() const { return 2 + 7 * m_n; }
    ushort *words() const { return m_words; }

    ushort &State() const { return m_words[0]; }
    ushort &Type() const { return m_words[1]; }
    ushort &Value(int i) const { return m_words[2 + i]; }
    ushort &Exp(ExpArray a, int i) const { return m_words[2 + m_n * (1 + int(a)) + i]; }

private:
    ushort *m_words = nullptr;
    int m_n = 0;
};

// Block of module m in rec; null view when m is out of range.
ModuleBlock moduleBlock(KRPresetAppDataDef2 &rec, int m);

// Copies the default row of type `type` (1-based) into Value[0..width-1] of module m; false and nothing
// written when m or type is out of range.
bool loadDefaultTypeValues(KRPresetAppDataDef2 &rec, int m, int type);

// ---------------------------------------------------------------------------------------------------------
// The other two preset forms (layouts and conversions: presetconversion.h).

constexpr int PresetRawImageSize = 4096;
constexpr int PresetDeviceSize = 3024;

struct PresetRawImage {
    uchar Data[PresetRawImageSize];
};

struct KRPresetDeviceDataDef {
    uchar Data[PresetDeviceSize];
};

// A stored preset as received: 16-byte name copy, then the raw image.
struct PresetRawEntry {
    char Name[16];
    PresetRawImage Image;
};

struct SystemBlockDef {
    uchar Para[15]; // SysParaEnum 0..13 at 0..13, SysParaEnum 15 at 14
    uchar Pad;
    ushort EqPara[8]; // SysParaEnum 16..23
};

// ---------------------------------------------------------------------------------------------------------
// The image (2,144,632 bytes).

struct GlobalDataDef {
    uchar LastPackageKind;
    uchar Reserved1;
    ushort CurPresetNum;
    uchar CurModule;
    uchar LastPackageIndex;
    ushort GlobalTempo;
    uchar Reserved8[4];
    PresetRawEntry PresetRaw[PresetCount];
    KRPresetDeviceDataDef PresetDevice[PresetCount];
    KRPresetAppDataDef2 Preset[PresetCount];
    uchar Reserved1F360C;
    uchar Pedal2Connected;
    uchar Rhythm[6]; // RhythmParaDef 0..3 one byte each, 4 a u16 at byte 4
    SystemBlockDef SystemBlock;
    PresetRawEntry CurPresetRaw;
    KRPresetAppDataDef2 CurPreset; // the edit buffer
    char NrNames[NrSlotCount][16];
    char IrNames[IrSlotCount][16];
    ushort CurPresetNum2;
    uchar BackupRequest[3]; // type, index, part
    uchar BackupReply[3];   // type, index, part
    uchar Reserved1F4C22;
    uchar BackupReceived; // polled without the lock: use loadBackupReceived / storeBackupReceived
    uchar Reserved1F4C24;
    uchar IrBackup[IrSlotCount][3087];
    uchar IrBackupCount;
    uchar IrBackupSlot[IrSlotCount];
    char IrBackupName[IrSlotCount][DeviceCmdSize::IrNameBytes];
    uchar PresetBackupInfo[40];
    uchar PresetBackupBytes[8]; // always zero: the run-time buffer is g_presetBackupBytes
    uchar BackupType3Bytes[15];
    uchar Reserved20B807[49];
    uchar GlobalBlock[320];
};

constexpr std::size_t GlobalDataSize = 2144632;

extern GlobalDataDef GlobalData;

// The one image lock: held for each whole read or write of a member or record of GlobalData and of the
// accessor object's state. Recursive, because callers that hold it also go through the accessors.
// Lock order: the staging-buffer lock (cGlobalDataFunPro::LockSendBuffer) is taken before this one.
extern QRecursiveMutex g_globalDataLock;

// 1 while the edit buffer holds unsaved edits (GUI thread sets it, the receive worker clears it).
extern std::atomic<int> g_parameter_change;

// Bytes collected from backup answers of type 1; kept outside the image (see PresetBackupBytes).
// Guarded by g_globalDataLock.
extern QByteArray g_presetBackupBytes;

// BackupReceived is polled by the backup requests while the receive worker sets it.
inline uchar loadBackupReceived() {
    return __atomic_load_n(&GlobalData.BackupReceived, __ATOMIC_ACQUIRE);
}
inline void storeBackupReceived(uchar v) {
    __atomic_store_n(&GlobalData.BackupReceived, v, __ATOMIC_RELEASE);
}

// Puts the whole image into its power-on state: all zero, then every Preset[n] and CurPreset get in each
// module State 0, Type 1, the type-1 default row and zero EXP words. Runs once before main; tests call it
// to start from a fresh image.
void resetGlobalData();

// The image as a backup file holds it (the run-time handle bytes zero), taken under the image lock.
QByteArray globalDataToBytes();
// Loads a backup file's bytes into the image; false and nothing changed when shorter than the image.
// The run-time handle bytes are never taken from the file.
bool globalDataFromBytes(const QByteArray &bytes);
