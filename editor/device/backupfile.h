#pragma once

#include "devicecmd.h"
#include "globaldata.h"

#include <QObject>
#include <QVector>

class usbSendThread;

// The device side of a whole-unit backup and restore. A backup asks the unit for its user IRs and its
// global data block, one acknowledged request at a time, on the calling (GUI) thread; the answers land in
// the image through the report application. A restore sends the whole image back from the backup worker
// thread: 256 presets, the global data block, the IR records and the end command, paced by fixed pauses.
class BackupFile : public QObject {
    Q_OBJECT
public:
    // Pauses and time-outs; tests shorten them, the program keeps the defaults.
    struct Pacing {
        double pauseScale = 1.0;    // multiplies every fixed pause; poll intervals stay at least 1 ms
        int answerTimeoutMs = 5000; // per backup answer and per IR acknowledgement of a restore
    };

    static constexpr int IrParts = 7;
    static constexpr int GlobalParts = 8;
    static constexpr int PresetPackets = PresetCount * DeviceCmdSize::PresetPacketCount;
    // Progress of a restore: 1..2,048 the preset packets, 2,049..2,056 the global data parts, then one
    // value per acknowledged IR packet, and finally 2,057 + 7 x the IR records sent.
    static constexpr int RecallIrBase = PresetPackets + GlobalParts;

    BackupFile(usbSendThread *sender, QObject *parent = nullptr);
    ~BackupFile() override;

    void setPacing(const Pacing &pacing) { m_pacing = pacing; }

    // One request (CmdBackupData) and its answer: true when the unit answered this very request in time.
    bool getBackupData(int type, int index, int part);
    // The 30 user IR slots, 7 parts each, into the image's IR records; false at the first missing answer.
    bool exportIRData();
    // The 8 parts of the unit's global data block; `base` is the progress value before the first part.
    bool getGlobalData(int base);
    // Sends the image's IR records, each packet acknowledged; a missing acknowledgement ends the phase.
    void importIRData();
    // The whole restore; 0 when it ran, -1 (and recallFailed) when another backup, restore, IR or NR
    // transfer was running or a write failed, after which the rest is not sent.
    int StartRecall();

    // The last progress value a restore of the image as it is now reports: the window's progress maximum.
    static int recallProgressMaximum();

    // For the report application, on every CmdBackupData answer before it is applied: true (and the
    // pending request consumed) when it answers the pending request, matching its type, index and part,
    // or part 0xFF. A late, repeated or unasked answer gets false and must not be applied.
    static bool takeBackupAnswer(int type, int index, int part);

signals:
    void backupProgress(int progress);
    void recallProgress(int progress);
    // A restore that could not send everything: refused at its start (progress 0) or stopped by a failed
    // write after the frame that reported `progress`. No final progress value follows. Emitted in the
    // backup worker thread; the window receives it queued.
    void recallFailed(int progress);

private:
    class TransferClaim;

    static QVector<int> usableIrRecords();
    int stopRecall(int progress);
    // False when a write failed; a missing acknowledgement only ends the IR phase.
    bool sendIrRecords(const QVector<int> &records);
    void pause(int ms) const;
    int pollMs(int ms) const;
    void pollPause(int ms) const;

    usbSendThread *m_sender;
    Pacing m_pacing;
    int m_irProgress = 0; // the last progress value of a restore's IR phase
};
