#pragma once

#include "globaldata.h"

// Conversions between the three preset forms: the raw image that travels (4,096 bytes), the unit's record
// (3,024 bytes) and the editor's record (854 bytes). They copy bytes only: no scaling, clamping or checks.
namespace PresetConversion {

// Byte offsets of the interpreted fields of the device record and the raw image.
namespace Device {
constexpr int Name = 0;
constexpr int ModuleBase = 16;
constexpr int ModuleStride = 264;
constexpr int ModState = 8;
constexpr int ModType = 9;
constexpr int ModValue = 104;
constexpr int ModExp = 130; // array a at ModExp + ExpStride * a
constexpr int ExpStride = 22;
constexpr int Trailer = 2920;
constexpr int CtrlBase = 2959; // group g at CtrlBase + 4 * g: Status, StompIndex, carried, AmpCtrlIndex
constexpr int Pedal1Mode = 2972;
constexpr int Spare843 = 2982;
constexpr int ChainOrder = 2992;
constexpr int ChainSpare = 3003;
constexpr int Volume = 3014;
constexpr int Tempo = 3016;
constexpr int TrailerEnd = 3018;
} // namespace Device

namespace Raw {
constexpr int Name = 0;
constexpr int ModuleBase = 16;
constexpr int ModuleStride = 216;
constexpr int ModState = 4;
constexpr int ModType = 5;
constexpr int ModValue = 56;
constexpr int ModExp = 82;
constexpr int Trailer = 2392;
constexpr int CtrlBase = 2431;
constexpr int Pedal1Mode = 2444;
constexpr int Spare843 = 2454;
constexpr int ChainOrder = 2464;
constexpr int ChainSpare = 2475;
constexpr int Volume = 2486;
constexpr int Tempo = 2488;
constexpr int DataEnd = 2490; // every byte from here on is zero in a packed image
} // namespace Raw

// raw image -> device record (every device byte not covered by a copy keeps the raw byte of its offset)
void unpack(const uchar *raw, uchar *device);
// device record -> raw image (4,096 bytes, zero where no device byte lands)
void pack(const uchar *device, uchar *raw);
// raw image -> editor record
KRPresetAppDataDef2 decode(const uchar *raw);
// editor record -> device record; bytes the record does not own keep their value
void encode(const KRPresetAppDataDef2 &rec, uchar *device);

} // namespace PresetConversion

// GlobalData.PresetRaw[n]'s image into GlobalData.PresetDevice[n]; false for n outside 0..255.
bool UnpackPresetImage(int n);
// GlobalData.PresetDevice[n] packed into `buffer` (4,096 bytes, owned by the caller); false for n
// outside 0..255 (buffer untouched).
bool PackPresetImage(int n, uchar *buffer);
