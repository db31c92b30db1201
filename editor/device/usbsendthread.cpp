#include "usbsendthread.h"

#include "globaldata.h"
#include "presetconversion.h"
#include "sqqueue.h"
#include "usbreceivethread.h"

#include <QMutexLocker>
#include <QtEndian>

#include <cstring>

namespace {

uchar low(int v) {
    return uchar(v & 0xFF);
}

} // namespace

usbSendThread::usbSendThread(usbReceiveThread *receiver, QObject *parent)
    : QThread(parent), m_receiver(receiver) {}

void usbSendThread::setThreadFlags(const bool &run) {
    m_run.store(run);
}

void usbSendThread::putHeader(uchar *frame, uchar cmd, int payloadSize) {
    frame[0] = 0xAA;
    frame[1] = 0x55;
    qToLittleEndian<quint16>(quint16(payloadSize + 1), frame + 2);
    frame[4] = cmd;
}

bool usbSendThread::writeFrame(uchar *frame) {
    return m_receiver && m_receiver->SendHidCmd(frame, WriteTimeoutMs);
}

void usbSendThread::run() {
    while (m_run.load()) {
        uchar code = 0;
        if (Queue::GetHead(cmdQueue, &code)) {
            sendQueued(code);
            // Removed only now, so the producer cannot reuse the slot while the frame is being built.
            Queue::DeQueue(&cmdQueue, &code);
        }
        msleep(PassSleepMs);
    }
}

bool usbSendThread::sendQueued(uchar code) {
    uchar frame[FrameBufferSize] = {};
    uchar *payload = frame + 5;

    if (isModuleCmd(code)) {
        const ModuleNumDef m = ModuleNumDef(m_cGlobalDataFunPro.GetModuleNumWithCmd(code));
        const int size = m_cGlobalDataFunPro.GetEffectModuleDataSize(m);
        SendBufferLock staged = m_cGlobalDataFunPro.GetModuleSendAddr(m, size / 2);
        if (!staged)
            return false;
        putHeader(frame, code, size);
        std::memcpy(payload, staged.data(), size_t(size));
        return writeFrame(frame);
    }

    switch (code) {
    case CmdDisplayPage: {
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        staged.data()[0] = low(m_cGlobalDataFunPro.RequestedPage.load());
        staged.data()[1] = low(m_cGlobalDataFunPro.RequestedSub.load());
        staged.data()[2] = 0;
        putHeader(frame, code, DeviceCmdSize::DisplayPage);
        std::memcpy(payload, staged.data(), DeviceCmdSize::DisplayPage);
        return writeFrame(frame);
    }
    case CmdPresetUpload:
        return SendPresetDataToMcu();
    case CmdSystemSettings: {
        {
            QMutexLocker lock(&g_globalDataLock);
            const SystemBlockDef &sys = GlobalData.SystemBlock;
            std::memcpy(payload, sys.Para, 15); // byte 15 of the block is padding and does not travel
            for (int i = 0; i < 8; ++i)
                qToBigEndian<quint16>(sys.EqPara[i], payload + 15 + 2 * i);
            payload[31] = 0;
        }
        putHeader(frame, code, DeviceCmdSize::SystemSettings);
        return writeFrame(frame);
    }
    case CmdCtrlTap: {
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        {
            QMutexLocker lock(&g_globalDataLock);
            const KRPresetAppDataDef2 &p = GlobalData.CurPreset;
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
        putHeader(frame, code, DeviceCmdSize::CtrlTap);
        std::memcpy(payload, staged.data(), DeviceCmdSize::CtrlTap);
        return writeFrame(frame);
    }
    case CmdPresetSelect: {
        {
            QMutexLocker lock(&g_globalDataLock);
            payload[0] = low(GlobalData.CurPresetNum);
            payload[1] = GlobalData.CurModule;
        }
        putHeader(frame, code, DeviceCmdSize::PresetSelect);
        return writeFrame(frame);
    }
    case CmdRestoreEnd: {
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        staged.data()[0] = 0;
        putHeader(frame, code, 1);
        payload[0] = staged.data()[0];
        return writeFrame(frame);
    }
    default:
        return false; // no frame for this code: removed unsent
    }
}

bool usbSendThread::SendDataToMcuUint8(uchar cmd, const uchar *bytes, int n) {
    if (n < 0 || n > MaxDirectPayload || (n > 0 && !bytes))
        return false;
    uchar frame[FrameBufferSize] = {};
    putHeader(frame, cmd, n);
    if (n > 0)
        std::memcpy(frame + 5, bytes, size_t(n));
    return writeFrame(frame);
}

bool usbSendThread::SendChaniData() {
    uchar frame[FrameBufferSize] = {};
    uchar *payload = frame + 5;
    {
        QMutexLocker lock(&g_globalDataLock);
        std::memcpy(payload, GlobalData.CurPreset.ChainOrder, 11);
        for (int i = 0; i < 11; ++i) {
            const int c = payload[i];
            payload[11 + i] =
                (c >= 1 && c <= 11) ? low(m_cGlobalDataFunPro.GetModuleState(ModuleNumDef(c - 1))) : 0;
        }
    }
    putHeader(frame, CmdChainOrder, DeviceCmdSize::ChainOrder);
    return writeFrame(frame);
}

bool usbSendThread::SendBackupData(const SendBufferLock &staged, int type, int index, int part, int partCount,
                                   int n) {
    Q_UNUSED(partCount);
    if (!staged || n < 0 || n > MaxBackupPayload)
        return false;
    uchar frame[BackupFrameBufferSize] = {};
    putHeader(frame, CmdRestoreData, n + 3);
    frame[5] = low(type);
    frame[6] = low(index);
    frame[7] = low(part);
    // The staging buffer holds 512 bytes; anything asked beyond them goes out as the zeros already there.
    std::memcpy(frame + 8, staged.data(), size_t(qMin(n, int(SendBufferLock::Size))));
    return writeFrame(frame);
}

bool usbSendThread::SendBackupData(int type, int index, int part, int partCount, int n) {
    SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
    return SendBackupData(staged, type, index, part, partCount, n);
}

bool usbSendThread::SaveCurrentData(ushort slot, QString name) {
    if (slot > 255)
        return false;
    uchar frame[FrameBufferSize] = {};
    frame[5] = low(slot);
    const QString kept = name.left(16);
    for (int i = 0; i < kept.size(); ++i)
        frame[6 + i] = low(kept.at(i).unicode());
    putHeader(frame, CmdPresetSave, DeviceCmdSize::PresetSave);
    if (!writeFrame(frame))
        return false; // the unit did not get it: the stored preset stays as the unit has it
    KRPresetAppDataDef2 edit;
    {
        QMutexLocker lock(&g_globalDataLock);
        edit = GlobalData.CurPreset;
        GlobalData.Preset[slot] = edit;
        m_cGlobalDataFunPro.updateOriginalPreset(slot, edit);
    }
    return true;
}

bool usbSendThread::SendPresetDataToMcu() {
    int n;
    uchar image[PresetRawImageSize];
    {
        QMutexLocker lock(&g_globalDataLock);
        n = GlobalData.CurPresetNum2;
        if (n > 255 || !PackPresetImage(n, image))
            return false;
    }
    for (int k = 0; k < DeviceCmdSize::PresetPacketCount; ++k) {
        uchar frame[DeviceCmdSize::PresetPackage + 16] = {};
        putHeader(frame, CmdPresetUpload, DeviceCmdSize::PresetPackage);
        frame[5] = 1;
        frame[6] = low(n >> 8);
        frame[7] = low(n);
        frame[8] = uchar(k);
        std::memcpy(frame + 9, image + DeviceCmdSize::PresetPacket * k, DeviceCmdSize::PresetPacket);
        if (!writeFrame(frame))
            return false;
        emit sendImputPresetProgress();
        msleep(UploadPacketGapMs);
    }
    return true;
}
