/*
 * Converts a preset between its raw image, the device record and the editor's record. One segment
 * table drives both pack and unpack, so the two directions cannot drift apart. Decoding goes from
 * raw through a scratch device record to the editor's record, while encoding writes the editor's
 * fields over a device record the caller supplies. The two functions at the end apply unpack and
 * pack to a numbered preset of the global image under its lock.
 */
#include "presetconversion.h"

#include <QMutexLocker>
#include <QtEndian>

#include <cstring>

namespace PresetConversion {

namespace {

// One byte range that the pack and the unpack move between the raw image and the device record.
struct Segment {
    // Both offsets are relative to the bases given to copySegment, so one table serves every
    // module.
    int raw;
    int device;
    int length;
};

// Within one module: raw module (216 bytes) <-> device module area (264 bytes).
constexpr Segment ModuleSegments[] = {
    {0, 0, 4}, {4, 8, 4}, {8, 12, 1}, {9, 16, 40}, {49, 56, 4}, {56, 104, 158},
};
constexpr Segment NameSegment = {Raw::Name, Device::Name, 16};
constexpr Segment TrailerSegment = {Raw::Trailer, Device::Trailer, Device::TrailerEnd - Device::Trailer};

enum Direction { RawToDevice, DeviceToRaw };

// For module 2 the segment {9, 16, 40} joins raw ModuleBase + 2 * 216 + 9 with device ModuleBase +
// 2 * 264 + 16. The buffers must not overlap, since memcpy does the move.
void copySegment(const Segment &s, int rawBase, int deviceBase, const uchar *from, uchar *to, Direction d) {
    if (d == RawToDevice)
        std::memcpy(to + deviceBase + s.device, from + rawBase + s.raw, std::size_t(s.length));
    else
        std::memcpy(to + rawBase + s.raw, from + deviceBase + s.device, std::size_t(s.length));
}

void copyAll(const uchar *from, uchar *to, Direction d) {
    copySegment(NameSegment, 0, 0, from, to, d);
    for (int m = 0; m < ModuleCount; ++m)
        for (const Segment &s : ModuleSegments)
            copySegment(s, Raw::ModuleBase + Raw::ModuleStride * m,
                        Device::ModuleBase + Device::ModuleStride * m, from, to, d);
    copySegment(TrailerSegment, 0, 0, from, to, d);
}

// Goes through bytes, so neither the host's byte order nor the alignment of p matters.
ushort readWord(const uchar *p) {
    return qFromLittleEndian<quint16>(p);
}
void writeWord(uchar *p, ushort v) {
    qToLittleEndian<quint16>(v, p);
}

} // namespace

void unpack(const uchar *raw, uchar *device) {
    // Bytes that no segment covers keep the raw byte of the same offset.
    std::memcpy(device, raw, PresetDeviceSize);
    // Has to follow the full copy, which would otherwise overwrite the segments just moved to
    // their device offsets.
    copyAll(raw, device, RawToDevice);
}

// Clears all 4096 bytes of raw first, so a raw byte that no segment covers, such as 53 to 55 of a
// module, ends up 0 whatever the device record holds.
void pack(const uchar *device, uchar *raw) {
    std::memset(raw, 0, PresetRawImageSize);
    copyAll(device, raw, DeviceToRaw);
}

KRPresetAppDataDef2 decode(const uchar *raw) {
    KRPresetDeviceDataDef scratch;
    unpack(raw, scratch.Data);
    const uchar *d = scratch.Data;

    KRPresetAppDataDef2 e;
    // Gives the spare bytes a fixed value and NUL-pads the name, as only the used characters are
    // copied below.
    std::memset(static_cast<void *>(&e), 0, sizeof e);
    std::memcpy(e.ChainOrder, d + Device::ChainOrder, sizeof e.ChainOrder);
    std::memcpy(e.ChainSpare, d + Device::ChainSpare, sizeof e.ChainSpare);
    e.Volume = d[Device::Volume];
    e.Tempo = readWord(d + Device::Tempo);
    // The length stops at 16, so a name that fills the field is copied whole and has no
    // terminator.
    std::memcpy(e.Name, d + Device::Name, qstrnlen(reinterpret_cast<const char *>(d + Device::Name), 16));
    if (e.Name[0] == '\0')
        std::memcpy(e.Name, "Empty", 5);

    for (int m = 0; m < ModuleCount; ++m) {
        const uchar *area = d + Device::ModuleBase + Device::ModuleStride * m;
        ModuleBlock block = moduleBlock(e, m);
        block.State() = area[Device::ModState];
        block.Type() = area[Device::ModType];
        for (int i = 0; i < block.paramCount(); ++i) {
            // Only the module's own parameters are read. The device record spaces its EXP arrays
            // by a fixed ExpStride, whereas the block packs them by parameter count: for a module
            // with 5, Exp1Mark of parameter 1 is block word 2 + 5 * 3 + 1 = 18.
            block.Value(i) = readWord(area + Device::ModValue + 2 * i);
            for (int a = 0; a < 6; ++a)
                block.Exp(ModuleBlock::ExpArray(a), i) =
                    readWord(area + Device::ModExp + Device::ExpStride * a + 2 * i);
        }
    }

    e.Pedal1Mode = d[Device::Pedal1Mode];
    e.Spare843 = d[Device::Spare843];
    for (int g = 0; g < 3; ++g) {
        // A group takes four bytes here in an order unlike CtrlGroupDef's; byte 2 is not carried
        // over, and encode leaves it unchanged.
        const uchar *ctrl = d + Device::CtrlBase + 4 * g;
        e.Ctrl[g].Status = ctrl[0];
        e.Ctrl[g].StompIndex = ctrl[1];
        e.Ctrl[g].AmpCtrlIndex = ctrl[3];
    }
    return e;
}

// Overwrites only the fields the editor's record knows, so d must already hold a full device
// record; the other bytes keep their contents.
void encode(const KRPresetAppDataDef2 &rec, uchar *d) {
    // Clearing the field first keeps the tail of a longer old name from showing behind a shorter
    // new one.
    std::memset(d + Device::Name, 0, 16);
    std::memcpy(d + Device::Name, rec.Name, qstrnlen(rec.Name, 16));

    std::memcpy(d + Device::ChainOrder, rec.ChainOrder, sizeof rec.ChainOrder);
    std::memcpy(d + Device::ChainSpare, rec.ChainSpare, sizeof rec.ChainSpare);
    d[Device::Volume] = rec.Volume;
    writeWord(d + Device::Tempo, rec.Tempo);
    // Stored as a word, so the byte after it becomes 0; decode reads back just the low byte.
    writeWord(d + Device::Pedal1Mode, rec.Pedal1Mode);
    writeWord(d + Device::Spare843, rec.Spare843);
    for (int g = 0; g < 3; ++g) {
        uchar *ctrl = d + Device::CtrlBase + 4 * g;
        ctrl[0] = rec.Ctrl[g].Status;
        ctrl[1] = rec.Ctrl[g].StompIndex;
        ctrl[3] = rec.Ctrl[g].AmpCtrlIndex;
    }

    for (int m = 0; m < ModuleCount; ++m) {
        uchar *area = d + Device::ModuleBase + Device::ModuleStride * m;
        // Only read through this view.
        const ModuleBlock block = moduleBlock(const_cast<KRPresetAppDataDef2 &>(rec), m);
        // State and Type are words in the block but single bytes here, so only values 0 to 255
        // survive the trip.
        area[Device::ModState] = uchar(block.State());
        area[Device::ModType] = uchar(block.Type());
        for (int i = 0; i < block.paramCount(); ++i) {
            writeWord(area + Device::ModValue + 2 * i, block.Value(i));
            for (int a = 0; a < 6; ++a)
                writeWord(area + Device::ModExp + Device::ExpStride * a + 2 * i,
                          block.Exp(ModuleBlock::ExpArray(a), i));
        }
    }
}

} // namespace PresetConversion

// Refreshes PresetDevice[n] only; the editor's Preset[n] stays as it was. Valid numbers are 0 to
// 255.
bool UnpackPresetImage(int n) {
    if (n < 0 || n >= PresetCount)
        return false;
    QMutexLocker lock(&g_globalDataLock);
    PresetConversion::unpack(GlobalData.PresetRaw[n].Image.Data, GlobalData.PresetDevice[n].Data);
    return true;
}

// The buffer must have room for PresetRawImageSize bytes, because pack clears that much before
// copying.
bool PackPresetImage(int n, uchar *buffer) {
    if (n < 0 || n >= PresetCount || !buffer)
        return false;
    QMutexLocker lock(&g_globalDataLock);
    PresetConversion::pack(GlobalData.PresetDevice[n].Data, buffer);
    return true;
}
