// The restore of a loaded backup file, checked on the wire: what BackupFile::StartRecall writes for an
// image that the ".gx" reader took is caught at the hidapi seam (no unit, no round trip) and read back as
// the unit would: whole frames with good CRCs; the 2,048 preset packets in order, each preset's image
// unpacking into a record that packs to the same bytes; the eight global data parts; the IR records the
// image counts, stopping at the first acknowledgement the unit withholds; the end command; and one
// progress value per frame taken, the last being the window's progress maximum.
//
// Input: byte 0 is the number of IR packets the unit acknowledges (255: all), then patches (offset as
// three bytes, length, bytes) over the power-on image.
#include "backupfile.h"
#include "backupimage.h"
#include "capturelink.h"
#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "deviceframe.h"
#include "fuzzcheck.h"
#include "fuzzlink.h"
#include "globaldata.h"
#include "imagereset.h"
#include "presetconversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Harness {
    ImageReset image;
    const QByteArray &powerOn = image.powerOn();
    ImagePatches patches{powerOn};
    std::vector<uint8_t> wire; // what the restore wrote, frame after frame: the first wireSize bytes
    size_t wireSize = 0;
    std::vector<uint8_t> powerOnPresets; // the preset frames of the power-on image's restore
    int ackLeft = 0;

    Harness() {
        qInstallMessageHandler(quiet);
        // Room for the longest restore: every preset packet, the global parts, all thirty IR records and
        // the end command, each frame at most the largest the link carries.
        const int frames =
            BackupFile::PresetPackets + BackupFile::GlobalParts + BackupFile::IrParts * IrSlotCount + 1;
        wire.resize(size_t(frames) * DeviceFrame::MaxFrameSize);
        capturelink::onFrame = [this](const uint8_t *frame, size_t n) {
            if (wireSize + n > wire.size())
                std::abort();
            std::memcpy(wire.data() + wireSize, frame, n);
            wireSize += n;
            // An IR packet is acknowledged as soon as it is written, as the unit would.
            if (n > DeviceFrame::PayloadOffset + 1 && frame[DeviceFrame::CommandOffset] == CmdIrUpload &&
                ackLeft > 0) {
                --ackLeft;
                m_cGlobalDataFunPro.UploadAck.store(frame[DeviceFrame::PayloadOffset + 1]);
            }
        };
    }
};

Harness &harness() {
    FuzzLink::instance(); // the IR phase's waits process events: the link brings the application object
    static Harness h;
    return h;
}

constexpr int PresetPackets = DeviceCmdSize::PresetPacketCount;
constexpr size_t PresetFrameSize = DeviceFrame::frameSize(4 + DeviceCmdSize::PresetPacket);

// The next whole frame of the wire: its command, payload and payload size.
struct Frame {
    uint8_t cmd = 0;
    const uint8_t *payload = nullptr;
    int size = 0;
};

class WireReader {
public:
    WireReader(const uint8_t *wire, size_t size) : m_at(wire), m_end(wire + size) {}
    bool atEnd() const { return m_at == m_end; }
    // True when the next n bytes are these.
    bool skipSame(const uint8_t *bytes, size_t n) {
        if (size_t(m_end - m_at) < n || std::memcmp(m_at, bytes, n) != 0)
            return false;
        m_at += n;
        return true;
    }
    Frame next() {
        FUZZ_CHECK(m_end - m_at >= DeviceFrame::Overhead + 1 && m_at[0] == DeviceFrame::Header1 &&
                   m_at[1] == DeviceFrame::Header2);
        const int len = DeviceFrame::length(m_at);
        FUZZ_CHECK(len >= 1 && len <= DeviceFrame::MaxLength && m_end - m_at >= len + DeviceFrame::Overhead);
        const uint16_t crc = DeviceFrame::crc16(m_at + DeviceFrame::LengthOffset, len + 2);
        FUZZ_CHECK(m_at[len + 4] == crc >> 8 && m_at[len + 5] == (crc & 0xFF));
        Frame f{m_at[DeviceFrame::CommandOffset], m_at + DeviceFrame::PayloadOffset, len - 1};
        m_at += len + DeviceFrame::Overhead;
        return f;
    }

private:
    const uint8_t *m_at;
    const uint8_t *m_end;
};

// One restore of the image as it is; the progress values seen are checked to rise.
void restore(Harness &h, int ackLimit, int &last, int &steps) {
    h.wireSize = 0;
    h.ackLeft = ackLimit;
    BackupFile recall(FuzzLink::instance().sender.get());
    recall.setPacing({0.0, 0});
    last = 0;
    steps = 0;
    QObject::connect(
        &recall, &BackupFile::recallProgress, &recall,
        [&](int p) {
            FUZZ_CHECK(p > last);
            last = p;
            ++steps;
        },
        Qt::DirectConnection);
    FUZZ_CHECK(recall.StartRecall() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    Harness &h = harness();
    int last = 0;
    int steps = 0;
    if (h.powerOnPresets.empty()) {
        FUZZ_CHECK(BackupImage::fromBytes(h.powerOn));
        restore(h, 0, last, steps);
        h.powerOnPresets.assign(h.wire.begin(),
                                h.wire.begin() + PresetFrameSize * PresetPackets * PresetCount);
    }
    const bool loaded = BackupImage::fromBytes(h.patches.apply(data + 1, size - 1));
    // Only what the input patched is checked frame by frame; the rest is compared with the power-on restore.
    struct Undo {
        ImagePatches &p;
        ~Undo() { p.undo(); }
    } undo{h.patches};
    if (!loaded)
        return 0;

    const int maximum = BackupFile::recallProgressMaximum();
    const QVector<int> records =
        BackupImage::usableIrRecords(GlobalData.IrBackupCount, GlobalData.IrBackupSlot);
    const int ackLimit = data[0] == 0xFF ? BackupFile::IrParts * IrSlotCount : data[0];
    const int acked = qMin(ackLimit, BackupFile::IrParts * int(records.size()));
    restore(h, ackLimit, last, steps);
    FUZZ_CHECK(last == maximum);
    // The window calls a restore complete when every frame taken gave its own progress value.
    FUZZ_CHECK((steps == maximum) == (acked == BackupFile::IrParts * int(records.size())));

    WireReader wire(h.wire.data(), h.wireSize);
    uchar raw[PresetRawImageSize];
    for (int n = 0; n < PresetCount; ++n) {
        // A preset the input left alone goes out as it does from the power-on image, byte for byte.
        if (!h.patches.touched(offsetof(GlobalDataDef, PresetDevice) + size_t(PresetDeviceSize) * n,
                               PresetDeviceSize)) {
            FUZZ_CHECK(wire.skipSame(h.powerOnPresets.data() + PresetFrameSize * PresetPackets * n,
                                     PresetFrameSize * PresetPackets));
            continue;
        }
        for (int i = 0; i < PresetPackets; ++i) {
            const Frame f = wire.next();
            FUZZ_CHECK(f.cmd == CmdPresetUpload && f.size == 4 + DeviceCmdSize::PresetPacket &&
                       f.payload[0] == 1 && (f.payload[1] << 8 | f.payload[2]) == n && f.payload[3] == i);
            std::memcpy(raw + DeviceCmdSize::PresetPacket * i, f.payload + 4, DeviceCmdSize::PresetPacket);
        }
        // The unit unpacks what it gets; packing that again gives the same image.
        uchar device[PresetDeviceSize];
        uchar again[PresetRawImageSize];
        PresetConversion::unpack(raw, device);
        PresetConversion::pack(device, again);
        FUZZ_CHECK(std::memcmp(raw, again, sizeof raw) == 0);
        static const uchar zeros[PresetRawImageSize] = {};
        FUZZ_CHECK(std::memcmp(raw + PresetConversion::Raw::DataEnd, zeros,
                               PresetRawImageSize - PresetConversion::Raw::DataEnd) == 0);
    }
    for (int part = 0; part < BackupFile::GlobalParts; ++part) {
        const Frame f = wire.next();
        FUZZ_CHECK(f.cmd == CmdRestoreData && f.payload[0] == BackupGlobalBlock && f.payload[1] == 1 &&
                   f.payload[2] == part && f.size >= 3 + int(sizeof GlobalData.GlobalBlock));
        if (part == 0)
            FUZZ_CHECK(std::memcmp(f.payload + 3, GlobalData.GlobalBlock, sizeof GlobalData.GlobalBlock) ==
                       0);
    }
    // Every acknowledged packet, and the one the unit left unanswered.
    const int irTotal = BackupFile::IrParts * int(records.size());
    const int irSent = acked < irTotal ? acked + 1 : irTotal;
    for (int j = 0; j < irSent; ++j) {
        const int r = records[j / BackupFile::IrParts];
        const int k = j % BackupFile::IrParts + 1;
        const Frame f = wire.next();
        FUZZ_CHECK(f.cmd == CmdIrUpload && f.payload[0] == GlobalData.IrBackupSlot[r] - 1 &&
                   f.payload[1] == k);
        if (k < BackupFile::IrParts)
            FUZZ_CHECK(f.size == 2 + DeviceCmdSize::DataPacket &&
                       std::memcmp(f.payload + 2,
                                   GlobalData.IrBackup[r] + DeviceCmdSize::DataPacket * (k - 1),
                                   DeviceCmdSize::DataPacket) == 0);
        else
            FUZZ_CHECK(f.size == 2 + DeviceCmdSize::IrNameBytes &&
                       std::strncmp(reinterpret_cast<const char *>(f.payload + 2), GlobalData.IrBackupName[r],
                                    DeviceCmdSize::IrNameBytes) == 0);
    }
    const Frame end = wire.next();
    FUZZ_CHECK(end.cmd == CmdRestoreEnd && end.size == 1 && end.payload[0] == 0 && wire.atEnd());
    return 0;
}
