#include "backupfile.h"

#include "backupimage.h"
#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "globaldata.h"
#include "presetconversion.h"
#include "restoreframe.h"
#include "uploadackclaim.h"
#include "usbsendthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr int RequestPollMs = 10;
constexpr int AckPollMs = 20;
constexpr int AfterAnswerMs = 10;
constexpr int AfterIrRequestMs = 20;
constexpr int AfterPresetPacketMs = 20;
constexpr int AfterPresetMs = 40;
constexpr int BeforeGlobalDataMs = 100;
constexpr int AfterGlobalPartMs = 10;
constexpr int BetweenPhasesMs = 40;
constexpr int AfterIrRecordMs = 40;
constexpr int BeforeFinalValueMs = 30;
constexpr int RestoreBlockPayload = SendBufferLock::Size + 3; // the staging buffer, then three zeros

enum Transfer { NoTransfer, IrStep, GlobalStep, Restore };

std::mutex g_transferMutex;
Transfer g_transfer = NoTransfer;
QThread *g_transferThread = nullptr;

// The request waiting for its answer, as 0x01TTIIPP; 0 when none waits.
std::atomic<quint32> g_pendingRequest{0};

quint32 encodeRequest(int type, int index, int part) {
    return 0x1000000u | quint32(uchar(type)) << 16 | quint32(uchar(index)) << 8 | quint32(uchar(part));
}

bool pendingRequestAnswered(quint32 request) {
    // The report application consumes the request before it applies the answer and sets the flag.
    return g_pendingRequest.load() != request && loadBackupReceived();
}

bool releaseRequest(quint32 request) {
    return g_pendingRequest.compare_exchange_strong(request, 0);
}

} // namespace

// One backup or restore at a time. The window runs the global-data step from the IR step's last progress
// signal, so that step may nest inside an IR step of the same thread; nothing else may.
class BackupFile::TransferClaim {
public:
    explicit TransferClaim(Transfer kind) {
        std::lock_guard<std::mutex> lock(g_transferMutex);
        QThread *self = QThread::currentThread();
        const bool nested = kind == GlobalStep && g_transfer == IrStep && g_transferThread == self;
        if (g_transfer != NoTransfer && !nested)
            return;
        m_previous = g_transfer;
        m_previousThread = g_transferThread;
        g_transfer = kind;
        g_transferThread = self;
        m_held = true;
    }
    ~TransferClaim() {
        if (!m_held)
            return;
        std::lock_guard<std::mutex> lock(g_transferMutex);
        g_transfer = m_previous;
        g_transferThread = m_previousThread;
    }
    TransferClaim(const TransferClaim &) = delete;
    TransferClaim &operator=(const TransferClaim &) = delete;

    explicit operator bool() const { return m_held; }

private:
    bool m_held = false;
    Transfer m_previous = NoTransfer;
    QThread *m_previousThread = nullptr;
};

BackupFile::BackupFile(usbSendThread *sender, QObject *parent) : QObject(parent), m_sender(sender) {}

BackupFile::~BackupFile() = default;

bool BackupFile::takeBackupAnswer(int type, int index, int part) {
    quint32 pending = g_pendingRequest.load();
    if (pending == 0 || uchar(type) != uchar(pending >> 16) || uchar(index) != uchar(pending >> 8))
        return false;
    if (uchar(part) != uchar(pending) && uchar(part) != 0xFF)
        return false;
    return g_pendingRequest.compare_exchange_strong(pending, 0);
}

bool BackupFile::getBackupData(int type, int index, int part) {
    // A request still waiting (a call from within the wait's event processing) keeps its answer.
    if (g_pendingRequest.load() != 0)
        return false;
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.BackupRequest[0] = uchar(type);
        GlobalData.BackupRequest[1] = uchar(index);
        GlobalData.BackupRequest[2] = uchar(part);
    }
    storeBackupReceived(0);
    const quint32 request = encodeRequest(type, index, part);
    quint32 none = 0;
    if (!g_pendingRequest.compare_exchange_strong(none, request))
        return false;

    bool sent = false;
    {
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        uchar *bytes = staged.data();
        bytes[0] = uchar(type);
        bytes[1] = uchar(index);
        bytes[2] = uchar(part);
        bytes[3] = bytes[4] = bytes[5] = 0;
        sent = m_sender && m_sender->SendDataToMcuUint8(CmdBackupData, bytes, type == BackupIrSlot ? 6 : 3);
    }
    if (!sent) {
        releaseRequest(request);
        qWarning() << "getBackupData: the request was not written";
        return false;
    }
    qInfo() << "recieve data start,isReceivedData = 0";

    QElapsedTimer timer;
    timer.start();
    while (!pendingRequestAnswered(request)) {
        if (timer.elapsed() > m_pacing.answerTimeoutMs) {
            // Still waiting: withdrawn, so a late answer is never applied. Already taken: the answer is
            // being applied right now.
            if (releaseRequest(request) || !loadBackupReceived()) {
                qInfo() << "getBackupData outtime.";
                return false;
            }
            break;
        }
        // No user input meanwhile: a click must not start a second transfer inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        pollPause(RequestPollMs);
        qDebug() << "getBackupData waitting...";
    }
    qInfo() << "type=" << type << ",index=" << index << ",getBackupData end.";
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pause(AfterAnswerMs);
    return true;
}

bool BackupFile::exportIRData() {
    TransferClaim claim(IrStep);
    if (!claim)
        return false;
    {
        // Records of an earlier backup do not linger in the next file.
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.IrBackupCount = 0;
        std::memset(GlobalData.IrBackup, 0, sizeof GlobalData.IrBackup);
        std::memset(GlobalData.IrBackupSlot, 0, sizeof GlobalData.IrBackupSlot);
        std::memset(GlobalData.IrBackupName, 0, sizeof GlobalData.IrBackupName);
    }
    for (int slot = 1; slot <= IrSlotCount; ++slot) {
        for (int part = 1; part <= IrParts; ++part) {
            if (!getBackupData(BackupIrSlot, slot, part))
                return false;
            pause(AfterIrRequestMs);
        }
        emit backupProgress(slot);
    }
    return true;
}

bool BackupFile::getGlobalData(int base) {
    TransferClaim claim(GlobalStep);
    if (!claim)
        return false;
    for (int part = 0; part < GlobalParts; ++part) {
        if (!getBackupData(BackupGlobalBlock, 1, part))
            return false;
        emit backupProgress(base + part + 1);
    }
    return true;
}

QVector<int> BackupFile::usableIrRecords() {
    QMutexLocker lock(&g_globalDataLock);
    return BackupImage::usableIrRecords(GlobalData.IrBackupCount, GlobalData.IrBackupSlot);
}

int BackupFile::recallProgressMaximum() {
    return RecallIrBase + 1 + IrParts * usableIrRecords().size();
}

void BackupFile::importIRData() {
    TransferClaim claim(Restore);
    UploadAckClaim ack;
    if (!claim || !ack)
        return;
    sendIrRecords(usableIrRecords());
}

int BackupFile::StartRecall() {
    TransferClaim claim(Restore);
    if (!claim) {
        qWarning() << "StartRecall: another backup or restore is running";
        return stopRecall(0);
    }
    // Held from the start, so that no IR or NR upload runs into the IR phase and takes its acknowledgements.
    UploadAckClaim ack;
    if (!ack) {
        qWarning() << "StartRecall: an IR or NR transfer is running";
        return stopRecall(0);
    }
    // Taken once: the final value is the progress maximum the window computed from the same image.
    const QVector<int> records = usableIrRecords();
    const FrameWriter *writer = m_sender ? m_sender->writer() : nullptr;

    RestoreFrame frame;
    uchar raw[PresetRawImageSize];
    for (int n = 0; n < PresetCount; ++n) {
        PackPresetImage(n, raw);
        for (int i = 0; i < 8; ++i) {
            frame.setPresetPacket(n, i, raw);
            if (!frame.write(writer))
                return stopRecall(8 * n + i);
            emit recallProgress(8 * n + i + 1);
            pause(AfterPresetPacketMs);
        }
        pause(AfterPresetMs);
    }

    pause(BeforeGlobalDataMs);
    for (int part = 0; part < GlobalParts; ++part) {
        {
            SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
            std::memset(staged.data(), 0, SendBufferLock::Size);
            if (part == 0) {
                QMutexLocker lock(&g_globalDataLock);
                std::memcpy(staged.data(), GlobalData.GlobalBlock, sizeof GlobalData.GlobalBlock);
            }
            if (!m_sender || !m_sender->SendBackupData(staged, BackupGlobalBlock, 1, part, GlobalParts,
                                                       RestoreBlockPayload))
                return stopRecall(PresetPackets + part);
        }
        emit recallProgress(PresetPackets + 1 + part);
        pause(AfterGlobalPartMs);
    }

    pause(BetweenPhasesMs);
    if (!sendIrRecords(records))
        return stopRecall(m_irProgress);

    pause(BetweenPhasesMs);
    {
        SendBufferLock staged = m_cGlobalDataFunPro.LockSendBuffer();
        staged.data()[0] = 0;
        if (!m_sender || !m_sender->SendDataToMcuUint8(CmdRestoreEnd, staged.data(), 1))
            return stopRecall(m_irProgress);
    }
    pause(BeforeFinalValueMs);
    emit recallProgress(RecallIrBase + 1 + IrParts * records.size());
    return 0;
}

// A write fails when the link is gone, and also when a transfer timed out while the link still reads
// (then no disconnect follows). Either way the unit did not get the whole image: pacing thousands of further
// frames into a failing link would keep the window, which waits for this thread when it stops, frozen for
// most of a minute. No final value is sent; recallFailed tells the window instead.
int BackupFile::stopRecall(int progress) {
    qWarning() << "StartRecall: the restore stops after progress" << progress;
    emit recallFailed(progress);
    return -1;
}

bool BackupFile::sendIrRecords(const QVector<int> &records) {
    const FrameWriter *writer = m_sender ? m_sender->writer() : nullptr;
    RestoreFrame frame;
    m_irProgress = RecallIrBase;
    for (int r : records) {
        uchar slot;
        uchar planes[6 * RestoreFrame::BlockSize];
        char name[RestoreFrame::IrNameSize + 1] = {};
        {
            QMutexLocker lock(&g_globalDataLock);
            slot = uchar(GlobalData.IrBackupSlot[r] - 1);
            std::memcpy(planes, GlobalData.IrBackup[r], sizeof planes);
            std::memcpy(name, GlobalData.IrBackupName[r], RestoreFrame::IrNameSize);
        }
        for (int k = 1; k <= IrParts; ++k) {
            if (k < IrParts)
                frame.setIrPlane(slot, uchar(k), planes + RestoreFrame::BlockSize * (k - 1));
            else
                frame.setIrName(slot, name);
            // A number left from an earlier transfer must not acknowledge this packet.
            m_cGlobalDataFunPro.UploadAck.store(0);
            if (!frame.write(writer))
                return false;
            if (!UploadAckClaim::waitForAck(uchar(k), pollMs(AckPollMs), m_pacing.answerTimeoutMs))
                return true; // the rest of the IR phase is dropped; the restore goes on to its end
            emit recallProgress(++m_irProgress);
        }
        pause(AfterIrRecordMs);
    }
    return true;
}

void BackupFile::pause(int ms) const {
    const int scaled = qRound(ms * m_pacing.pauseScale);
    if (scaled > 0)
        QThread::msleep(ulong(scaled));
}

int BackupFile::pollMs(int ms) const {
    return qMax(1, qRound(ms * m_pacing.pauseScale));
}

void BackupFile::pollPause(int ms) const {
    QThread::msleep(ulong(pollMs(ms)));
}
