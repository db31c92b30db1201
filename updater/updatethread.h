#pragma once
// Writes one firmware container into the boot loader: handshake, blocks of each branch with
// their acknowledgements, one jump per branch, reset. Lives in the update thread.

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <cstdint>

class FileCombine;
class usbReceiveThread;

class updateThread : public QObject {
    Q_OBJECT
public:
    explicit updateThread(QObject *parent = nullptr);

    bool updateBootLoader(FileCombine &file, int index, uint8_t *tag, qint64 &sent, qint64 total);
    // Waits for an acknowledgement with this command that came after the last write.
    bool updateTimeOut(uint8_t cmd, int ms);
    // From another thread: the running sequence ends at its next wait, without a message.
    void requestStop();

    static int percent(qint64 sent, qint64 total);

signals:
    void updateInfo(int type, QVariant info);
    // 1: the update succeeded; 0: it ended without success, and another attempt may follow.
    void updateStep(int index);

public slots:
    void startUpdate(QString deviceName, QString firmwareName);
    // Called for each frame in the thread that read it, mostly the update thread itself.
    void readData(QVector<uint8_t> cmd, quint64 serial);
    void setJumpStatus(uint8_t status, usbReceiveThread *receiveThread);

private:
    bool runUpdate(const QString &deviceName, const QString &firmwareName);
    void message(const QString &text);
    void progress(qint64 sent, qint64 total);
    bool sendBlock(const QByteArray &data, int k, int index);

    uint8_t branchTag[512] = {};
    usbReceiveThread *receiver = nullptr;
    int shownPercent = -1;
    std::atomic_bool stopRequested{false};

    // Acknowledgements as they were read: a reply counts only when it was read
    // after the last write (a serial above writtenAt), so an older one cannot stand in.
    struct Reply {
        uint8_t cmd;
        quint64 serial;
    };
    QMutex replyLock;
    QVector<Reply> replies;
    quint64 writtenAt = 0; // read serial before the last block write
};
