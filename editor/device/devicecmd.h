#pragma once

#include <QtGlobal>

// Command id of a DeviceFrame (frame byte 4), one name per code in both directions.
enum DeviceCmd : uchar {
    CmdRequestSystemData = 0x00,
    CmdVersion = 0x01,
    CmdDisplayPage = 0x82,
    CmdPresetUpload = 0x83,
    CmdIrNames = 0x85,
    CmdCurrentPresetPackage = 0x86,
    CmdPedal1Mode = 0x87,
    CmdModuleData = 0x90, // + module number, up to 0x9A
    CmdModuleDataLast = 0x9A,
    CmdChainOrder = 0xA0,
    CmdSystemSettings = 0xA1,
    CmdPresetVolume = 0xA2,
    CmdExpAssign = 0xA3,
    CmdCtrlTap = 0xA4,
    CmdPresetListPackage = 0xA5,
    CmdPresetSelect = 0xA6,
    CmdPresetRequest = 0xA7,
    CmdPresetSave = 0xA8,
    CmdBackupData = 0xAA,
    CmdRestoreData = 0xAB,
    CmdRestoreEnd = 0xAC,
    CmdPedalStatus = 0xBB,
    CmdRequestAllPresets = 0xE0,
    CmdIrUpload = 0xE1,
    CmdNrUpload = 0xE2,
    CmdNrNames = 0xE3,
    CmdIrSlotClear = 0xE4,
};

// The kind of block a CmdBackupData request or answer and a CmdRestoreData frame carry (payload byte 0).
// The editor asks for IR slots and the global data block only; the unit may still answer the others.
enum BackupRequestType : uchar {
    BackupPresetBytes = 1,
    BackupIrSlot = 2,
    BackupType3Bytes = 3,
    BackupGlobalBlock = 5,
};

constexpr bool isModuleCmd(int cmd) {
    return cmd >= CmdModuleData && cmd <= CmdModuleDataLast;
}

// Payload sizes of the frames both sides exchange (the length field is one more: the command byte).
namespace DeviceCmdSize {
constexpr int DataPacket = 512;          // data bytes of a packet of a preset, IR, NR or backup transfer
constexpr int PresetPacket = DataPacket; // raw image bytes per preset packet
constexpr int PresetPacketCount = 8;
constexpr int PresetPackage = 4 + PresetPacket; // kind or 01, preset number (BE), packet, data
constexpr int SystemSettings = 15 + 16 + 1;
constexpr int CtrlTap = 15;
constexpr int ChainOrder = 22;
constexpr int PresetSave = 17;
constexpr int ExpAssign = 9;
constexpr int DisplayPage = 3;
constexpr int PresetSelect = 2;
constexpr int NameWidth = 15;          // characters of a preset or IR name the unit keeps
constexpr int IrNameBytes = NameWidth; // per slot in CmdIrNames / CmdNrNames, and in an IR name packet
constexpr int VersionOffset = 39;      // version text in the CmdVersion payload
constexpr int VersionBytes = 7;
} // namespace DeviceCmdSize
