/*
 * Turns command codes and direct calls into frames for the unit. The thread loop takes codes from
 * the queue and passes them to sendQueued, while the direct methods skip the queue and write in
 * the caller's thread; both end in writeFrame. Payloads are copied out of the image under its
 * lock, which is released before the write. Where a method here takes both locks itself, the
 * staging lock comes first, and new code has to keep that order.
 */
#include "usbsendthread.h"

#include "deviceframe.h"
#include "framewriter.h"
#include "globaldata.h"
#include "presetconversion.h"
#include "sqqueue.h"
#include "storedname.h"

#include <QMutexLocker>
#include <QtEndian>

#include <cstring>

namespace {

// Keeps the low eight bits: 300 becomes 44 and -1 becomes 255.
uchar low(int v) {
    return uchar(v & 0xFF);
}

} // namespace

usbSendThread::usbSendThread(FrameWriter *writer, QObject *parent) : QThread(parent), m_writer(writer) {}

void usbSendThread::setThreadFlags(const bool &run) {
    m_run.store(run);
    // An idle loop waits on the queue: it must see the cleared flag now, not at the next code.
    Queue::Wake(&cmdQueue);
}

bool usbSendThread::writeFrame(uchar *frame) {
    return m_writer && m_writer->write(frame);
}

void usbSendThread::run() {
    while (m_run.load()) {
        uchar code = 0;
        // The wait also ends when the run flag is cleared; the continue then lets the loop test
        // it.
        if (!Queue::GetHead(cmdQueue, &code)) {
            // Nothing to send: sleep until a code is queued or the thread is stopped.
            Queue::WaitForCode(&cmdQueue, [this] { return !m_run.load(); });
            continue;
        }
        const QueuedResult result = sendQueued(code);
        // A code that fails is logged and then removed like a sent one, so the loop does not try
        // it again.
        if (result != QueuedResult::Sent)
            qWarning("send thread: queued command 0x%02X not sent: %s", code, describe(result));
        // Removed only now, so the producer cannot reuse the slot while the frame is being built.
        Queue::DeQueue(&cmdQueue, &code);
        // The pacing towards the unit: two codes never leave closer than this.
        msleep(PassSleepMs);
    }
}

const char *usbSendThread::describe(QueuedResult result) {
    switch (result) {
    case QueuedResult::Sent:
        return "sent";
    case QueuedResult::NoFrame:
        return "no frame for this command";
    case QueuedResult::Refused:
        return "nothing to send (bad module or preset number)";
    case QueuedResult::WriteFailed:
        return "the write failed";
    }
    // Reached only by a value outside the enum.
    return "";
}

usbSendThread::QueuedResult usbSendThread::sendQueued(uchar code) {
    const auto written = [](bool ok) { return ok ? QueuedResult::Sent : QueuedResult::WriteFailed; };
    uchar frame[FrameBufferSize] = {};

    if (isModuleCmd(code)) {
        const ModuleNumDef m = ModuleNumDef(m_cGlobalDataFunPro.GetModuleNumWithCmd(code));
        const int size = m_cGlobalDataFunPro.GetEffectModuleDataSize(m);
        // The size is in bytes and the staging call takes 16-bit words, hence the half. The lock
        // object lives until the return, so no other holder of the staging lock can refill the
        // buffer during the write.
        SendBufferLock staged = m_cGlobalDataFunPro.GetModuleSendAddr(m, size / 2);
        if (!staged)
            return QueuedResult::Refused;
        std::memcpy(DeviceFrame::start(frame, code, size), staged.data(), size_t(size));
        return written(writeFrame(frame));
    }

    uchar *payload = frame + DeviceFrame::PayloadOffset;
    switch (code) {
    case CmdDisplayPage: {
        int sub = 0;
        const int page = m_cGlobalDataFunPro.GetRequestedDisplayUI(sub);
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        staged.data()[0] = low(page);
        staged.data()[1] = low(sub);
        staged.data()[2] = 0;
        DeviceFrame::start(frame, code, DeviceCmdSize::DisplayPage);
        std::memcpy(payload, staged.data(), DeviceCmdSize::DisplayPage);
        return written(writeFrame(frame));
    }
    case CmdPresetUpload: {
        // The result is the number of packets written, or -1 for a preset that could not be
        // packed. The signal turns -1 into 0, which matches the progress signals sent so far:
        // none.
        const int sent = uploadPreset();
        if (sent == DeviceCmdSize::PresetPacketCount)
            return QueuedResult::Sent;
        emit presetUploadFailed(qMax(0, sent));
        return sent < 0 ? QueuedResult::Refused : QueuedResult::WriteFailed;
    }
    case CmdSystemSettings: {
        {
            QMutexLocker lock(&g_globalDataLock);
            const SystemBlockDef &sys = GlobalData.SystemBlock;
            std::memcpy(payload, sys.Para, 15); // byte 15 of the block is padding and does not travel
            // The words fill payload bytes 15 to 30 with the high byte first, so 500 travels as 01
            // F4. Byte 31 completes the 32 bytes.
            for (int i = 0; i < 8; ++i)
                qToBigEndian<quint16>(sys.EqPara[i], payload + 15 + 2 * i);
            payload[31] = 0;
        }
        DeviceFrame::start(frame, code, DeviceCmdSize::SystemSettings);
        return written(writeFrame(frame));
    }
    case CmdCtrlTap: {
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        {
            QMutexLocker lock(&g_globalDataLock);
            const KRPresetAppDataDef2 &p = GlobalData.CurPreset;
            // One tempo goes into all three groups, chosen by the same setting that DealData uses
            // to decide where a received tempo is stored.
            const ushort tempo =
                GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] ? GlobalData.GlobalTempo : p.Tempo;
            for (int g = 0; g < 3; ++g) {
                uchar *group = staged.data() + 5 * g;
                group[0] = p.Ctrl[g].Status;
                group[1] = p.Ctrl[g].StompIndex;
                qToBigEndian<quint16>(tempo, group + 2);
                group[4] = p.Ctrl[g].AmpCtrlIndex;
            }
        }
        DeviceFrame::start(frame, code, DeviceCmdSize::CtrlTap);
        std::memcpy(payload, staged.data(), DeviceCmdSize::CtrlTap);
        return written(writeFrame(frame));
    }
    case CmdPresetSelect: {
        {
            // Number and module are copied under one lock, so they belong to the same selection.
            QMutexLocker lock(&g_globalDataLock);
            payload[0] = low(GlobalData.CurPresetNum);
            payload[1] = GlobalData.CurModule;
        }
        DeviceFrame::start(frame, code, DeviceCmdSize::PresetSelect);
        return written(writeFrame(frame));
    }
    case CmdRestoreEnd: {
        // Taking the staging lock makes this frame wait for a transfer that still holds the
        // buffer.
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        staged.data()[0] = 0;
        DeviceFrame::start(frame, code, 1);
        payload[0] = staged.data()[0];
        return written(writeFrame(frame));
    }
    default:
        return QueuedResult::NoFrame; // removed unsent
    }
}

bool usbSendThread::SendDataToMcuUint8(uchar cmd, const uchar *bytes, int n) {
    // With n = 0 a null pointer is accepted and the frame goes out without a payload.
    if (n < 0 || n > MaxDirectPayload || (n > 0 && !bytes))
        return false;
    uchar frame[FrameBufferSize] = {};
    uchar *payload = DeviceFrame::start(frame, cmd, n);
    if (n > 0)
        std::memcpy(payload, bytes, size_t(n));
    return writeFrame(frame);
}

bool usbSendThread::SendChaniData() {
    uchar frame[FrameBufferSize] = {};
    uchar *payload = DeviceFrame::start(frame, CmdChainOrder, DeviceCmdSize::ChainOrder);
    {
        QMutexLocker lock(&g_globalDataLock);
        std::memcpy(payload, GlobalData.CurPreset.ChainOrder, 11);
        // The second eleven bytes hold the states in chain order, not in module order. If position
        // 4 holds chain number 3, payload[15] gets the state of module 2, counted from 0. A number
        // outside 1 to 11 gives state 0.
        for (int i = 0; i < 11; ++i) {
            const int c = payload[i];
            payload[11 + i] =
                (c >= 1 && c <= 11) ? low(m_cGlobalDataFunPro.GetModuleState(ModuleNumDef(c - 1))) : 0;
        }
    }
    return writeFrame(frame);
}

bool usbSendThread::SendBackupData(const SendBufferLock &staged, int type, int index, int part, int partCount,
                                   int n) {
    Q_UNUSED(partCount);
    // With n = 600 the frame carries 512 staged bytes and 88 zeros after its three header bytes.
    if (!staged || n < 0 || n > MaxBackupPayload)
        return false;
    uchar frame[BackupFrameBufferSize] = {};
    uchar *payload = DeviceFrame::start(frame, CmdRestoreData, n + 3);
    payload[0] = low(type);
    payload[1] = low(index);
    payload[2] = low(part);
    // The staging buffer holds 512 bytes; anything asked beyond them goes out as the zeros already there.
    std::memcpy(payload + 3, staged.data(), size_t(qMin(n, int(SendBufferLock::Size))));
    return writeFrame(frame);
}

bool usbSendThread::SendBackupData(int type, int index, int part, int partCount, int n) {
    // Held until the call below has returned, and so across the write.
    SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
    return SendBackupData(staged, type, index, part, partCount, n);
}

bool usbSendThread::SaveCurrentData(ushort slot, QString name) {
    // The slot travels as a single byte, so a larger number would reach the unit as another slot.
    if (slot > 255)
        return false;
    uchar frame[FrameBufferSize] = {};
    uchar *payload = DeviceFrame::start(frame, CmdPresetSave, DeviceCmdSize::PresetSave);
    payload[0] = low(slot);
    // The whole field: a name the unit holds in all 16 bytes goes back as it came.
    const QByteArray stored = textToStoredName(name, StoredNameBytes, StoredNameBytes);
    std::memcpy(payload + 1, stored.constData(), std::size_t(stored.size()));
    // Set before the write: the unit's echo may be applied before the write call returns.
    m_cGlobalDataFunPro.PendingSave = slot;
    if (!writeFrame(frame)) {
        m_cGlobalDataFunPro.PendingSave = -1;
        return false; // the unit did not get it: the stored preset stays as the unit has it
    }
    KRPresetAppDataDef2 edit;
    {
        QMutexLocker lock(&g_globalDataLock);
        edit = GlobalData.CurPreset;
        // The name passed in is not stored here. It comes back in the unit's echo, from which
        // DealData copies it into the preset.
        GlobalData.Preset[slot] = edit;
        m_cGlobalDataFunPro.updateOriginalPreset(slot, edit);
    }
    return true;
}

bool usbSendThread::SendPresetDataToMcu() {
    return uploadPreset() == DeviceCmdSize::PresetPacketCount;
}

int usbSendThread::uploadPreset() {
    int n;
    uchar image[PresetRawImageSize];
    {
        // The image is packed once into a local copy, so all packets show the same state of the
        // preset even when it is edited during the gaps between them.
        QMutexLocker lock(&g_globalDataLock);
        n = GlobalData.CurPresetNum2;
        if (n > 255 || !PackPresetImage(n, image))
            return -1;
    }
    for (int k = 0; k < DeviceCmdSize::PresetPacketCount; ++k) {
        uchar frame[DeviceFrame::frameSize(DeviceCmdSize::PresetPackage)] = {};
        uchar *payload = DeviceFrame::start(frame, CmdPresetUpload, DeviceCmdSize::PresetPackage);
        // The packet header has the same layout that DealData reads from f[5] on: kind, number
        // with the high byte first, packet index.
        payload[0] = 1;
        qToBigEndian<quint16>(quint16(n), payload + 1);
        payload[3] = uchar(k);
        std::memcpy(payload + 4, image + DeviceCmdSize::PresetPacket * k, DeviceCmdSize::PresetPacket);
        // k is also the number of packets already written: a failure at k = 3 returns 3, after
        // three progress signals.
        if (!writeFrame(frame))
            return k;
        emit sendImputPresetProgress();
        msleep(UploadPacketGapMs);
    }
    return DeviceCmdSize::PresetPacketCount;
}
