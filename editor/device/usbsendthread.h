#pragma once

#include "cglobaldatafunpro.h"
#include "devicecmd.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class FrameWriter;

// The send thread: it takes the head of cmdQueue and writes the frame for that code, built from the image
// at that moment (so edits made after the code was queued travel in the same frame), and pauses 5 ms
// after every code, so two codes never leave closer than that. With the queue empty it sleeps until a
// code is queued or the thread is stopped.
// Its frame builders are also called directly by other threads; every frame goes out through the frame
// writer it is given (the receive object). The image lock is never held during a write; the staging lock
// is held from filling the staging buffer to the end of the write that uses it.
class usbSendThread : public QThread {
    Q_OBJECT
public:
    static constexpr int PassSleepMs = 5;
    static constexpr int UploadPacketGapMs = 20;
    static constexpr int FrameBufferSize = 512;
    // The largest payload SendDataToMcuUint8 accepts: header, length, command and CRC must fit too.
    static constexpr int MaxDirectPayload = FrameBufferSize - 7;
    static constexpr int BackupFrameBufferSize = 640;
    static constexpr int MaxBackupPayload = BackupFrameBufferSize - 9;

    explicit usbSendThread(FrameWriter *writer, QObject *parent = nullptr);

    void setThreadFlags(const bool &run);
    // The frame writer, for callers that build frames larger than the direct buffer (the restore).
    FrameWriter *writer() const { return m_writer; }

    // Direct frames (written in the calling thread).
    bool SendDataToMcuUint8(uchar cmd, const uchar *bytes, int n);
    bool SendChaniData();
    // CmdRestoreData with n bytes from the staging buffer (bytes past its 512 go as zeros). The first form
    // uses a buffer the caller filled and still holds; the second takes the staging lock itself.
    bool SendBackupData(const SendBufferLock &staged, int type, int index, int part, int partCount, int n);
    bool SendBackupData(int type, int index, int part, int partCount, int n);
    // Writes CmdPresetSave and, when the unit took it, stores the edit buffer under the slot.
    bool SaveCurrentData(ushort slot, QString name);
    // Uploads the eight packets of PresetDevice[CurPresetNum2]; false (and no further packet) at the first
    // failed write.
    bool SendPresetDataToMcu();

    // Why a queued code did not reach the unit.
    enum class QueuedResult { Sent, NoFrame, Refused, WriteFailed };
    static const char *describe(QueuedResult result);

    // The frame of one queued code, built and written now. The send loop calls it for the head of
    // cmdQueue; a queued preset upload that does not send all its packets emits presetUploadFailed.
    QueuedResult sendQueued(uchar code);

    // User IR slots (module 4, type index 31..60) and NR slots (module 3, type index 55..64), written on the
    // caller's thread packet by acknowledged packet (usbsendthread_irnr.cpp). False for a refused slot, a
    // refused file, a missing acknowledgement or while another such transfer runs.
    static constexpr int IrNrAckPollMs = 5;
    static constexpr int IrNrAckTimeoutMs = 5000;
    bool ImportIrOrAmpData(uchar module, uchar typeIndex, QStringList &files);
    bool DeleteIrOrAmpData(uchar module, uchar typeIndex);
    void setIrNrAckTimeout(int ms) { m_irNrAckTimeoutMs = ms; } // tests shorten the wait

signals:
    void sendImputPresetProgress();
    // A queued preset upload ended early: a write failed (the link may still read) or the preset number
    // was out of range. packetsSent progress signals came before it, so a window counting eight stops
    // waiting. Reaches receivers on other threads queued.
    void presetUploadFailed(int packetsSent);

protected:
    void run() override;

    // Completes (CRC) and writes a frame whose header, length, command and payload are filled.
    bool writeFrame(uchar *frame);
    // The packets of PresetDevice[CurPresetNum2] written before the first failed write; -1 for a preset
    // number out of range (nothing sent).
    int uploadPreset();

    // One IR/NR packet: slot, packet number, extra bytes, body; written, then its acknowledgement awaited.
    bool sendAckedPacket(uchar cmd, uchar slot, uchar packet, const QByteArray &extra,
                         const QByteArray &body);

    FrameWriter *m_writer;
    std::atomic<bool> m_run{true};
    int m_irNrAckTimeoutMs = IrNrAckTimeoutMs;
};
