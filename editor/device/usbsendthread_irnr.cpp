// The user IR and NR slots: uploads of chosen files and deletes, packet by acknowledged packet, written
// directly through the frame writer (not through the command queue).

#include "usbsendthread.h"

#include "cglobaldatafunpro.h"
#include "deviceframe.h"
#include "globaldata.h"
#include "irnrpayload.h"
#include "storedname.h"
#include "uploadackclaim.h"

#include <QFileInfo>

#include <cstring>

namespace {

constexpr int FrameBufferBytes = 1024;
constexpr int IrNameBytes = DeviceCmdSize::IrNameBytes;
constexpr int NrNameBytes = IrNrPayload::NrNameChars;
constexpr int IrFirstType = 31;
constexpr int NrFirstType = 55;
constexpr uchar ContainerNrMark = 21; // carried by every packet of a container NR upload

enum class Kind { Refused, Ir, Nr };

struct Slot {
    Kind kind = Kind::Refused;
    uchar number = 0;
};

Slot slotOf(uchar module, uchar typeIndex) {
    if (module == MODULE_CAB && typeIndex >= IrFirstType && typeIndex < IrFirstType + IrSlotCount)
        return {Kind::Ir, uchar(typeIndex - IrFirstType)};
    if (module == MODULE_AMP && typeIndex >= NrFirstType &&
        typeIndex < NrFirstType + NrSlotCount) // the unit has no more, whatever the catalogue offers
        return {Kind::Nr, uchar(typeIndex - NrFirstType)};
    return {};
}

// The file's name up to its first dot, cut and zero-padded to the field.
QByteArray slotName(const QString &path, int width) {
    return textToStoredName(IrNrPayload::slotName(path, width), width, width);
}

QByteArray fixedName(const char *text, int width) {
    QByteArray name(width, '\0');
    std::memcpy(name.data(), text, qMin<size_t>(size_t(width), std::strlen(text)));
    return name;
}

} // namespace

bool usbSendThread::sendAckedPacket(uchar cmd, uchar slot, uchar packet, const QByteArray &extra,
                                    const QByteArray &body) {
    uchar frame[FrameBufferBytes];
    std::memset(frame, 0, sizeof frame);
    const int size = 2 + extra.size() + body.size();
    uchar *payload = DeviceFrame::start(frame, cmd, size);
    payload[0] = slot;
    payload[1] = packet;
    std::memcpy(payload + 2, extra.constData(), size_t(extra.size()));
    std::memcpy(payload + 2 + extra.size(), body.constData(), size_t(body.size()));
    // A number left from an earlier packet or transfer must not acknowledge this one.
    m_cGlobalDataFunPro.UploadAck.store(0);
    return writeFrame(frame) && UploadAckClaim::waitForAck(packet, IrNrAckPollMs, m_irNrAckTimeoutMs);
}

bool usbSendThread::ImportIrOrAmpData(uchar module, uchar typeIndex, QStringList &files) {
    const Slot slot = slotOf(module, typeIndex);
    if (slot.kind == Kind::Refused)
        return false;
    // Refused while another upload, delete or restore waits for its acknowledgements.
    UploadAckClaim claim;
    if (!claim)
        return false;

    for (const QString &path : files) {
        IrNrPayload payload;
        const bool ir = slot.kind == Kind::Ir;
        if (!(ir ? payload.loadIr(path) : payload.loadNr(path)))
            return false;
        const uchar cmd = ir ? CmdIrUpload : CmdNrUpload;
        const QByteArray name = slotName(path, ir ? IrNameBytes : NrNameBytes);
        const QByteArray extra = !ir && payload.source() == IrNrPayload::Source::Container
                                     ? QByteArray(1, char(ContainerNrMark))
                                     : QByteArray();
        const QVector<QByteArray> &planes = payload.planes();
        for (int k = 0; k < planes.size(); ++k)
            if (!sendAckedPacket(cmd, slot.number, uchar(k + 1), extra, planes[k]))
                return false;
        if (!sendAckedPacket(cmd, slot.number, uchar(planes.size() + 1), extra, name))
            return false;
    }
    m_cGlobalDataFunPro.UploadAck.store(0);
    return true;
}

bool usbSendThread::DeleteIrOrAmpData(uchar module, uchar typeIndex) {
    const Slot slot = slotOf(module, typeIndex);
    if (slot.kind == Kind::Refused)
        return false;
    // Refused while another upload, delete or restore waits for its acknowledgements.
    UploadAckClaim claim;
    if (!claim)
        return false;

    const bool ir = slot.kind == Kind::Ir;
    const uchar cmd = ir ? CmdIrUpload : CmdNrUpload;
    const int planes = ir ? IrNrPayload::IrPlanes : IrNrPayload::AmpPlanes;
    const QByteArray zeros(IrNrPayload::PlaneSize, '\0');
    for (int k = 1; k <= planes; ++k)
        if (!sendAckedPacket(cmd, slot.number, uchar(k), QByteArray(), zeros))
            return false;
    const QByteArray name = ir ? fixedName("Empty", IrNameBytes) : fixedName("EMPTY", NrNameBytes);
    if (!sendAckedPacket(cmd, slot.number, uchar(planes + 1), QByteArray(), name))
        return false;
    if (!ir)
        return true;
    // Not answered by the unit: the write's own result is the delete's.
    uchar frame[FrameBufferBytes];
    std::memset(frame, 0, sizeof frame);
    DeviceFrame::start(frame, CmdIrSlotClear, 1)[0] = slot.number;
    return writeFrame(frame);
}
