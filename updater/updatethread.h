#pragma once
// Writes one firmware container into the boot loader: handshake, blocks of each branch with
// their acknowledgements, one jump per branch, reset. Lives in the update thread.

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
    void requestStop() { stopRequested = true; }

    static int percent(qint64 sent, qint64 total);

signals:
    void updateInfo(int type, QVariant info);
    void updateStep(int index);
    void replySucceed();
    void replySucceed(int cmd);

public slots:
    void startUpdate(QString deviceName, QString firmwareName);
    void readData(QVector<uint8_t> cmd, quint64 serial);
    void setJumpStatus(uint8_t status, usbReceiveThread *receiveThread);

private:
    void message(const QString &text);
    bool sendBlock(const QByteArray &data, int k, int index);

    uint8_t branchTag[512] = {};
    usbReceiveThread *receiver = nullptr;
    quint64 writtenAt = 0; // read serial before the last block write
    std::atomic_bool stopRequested{false};
};
