#pragma once
// The updater's link to the boot loader: the read side cuts incoming bytes into frames for the
// update worker; the write side completes and sends frames and runs the start handshake.

#include <QByteArray>
#include <QObject>
#include <QVector>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class MyLibusb;

// Handshake state, set by the read side and polled by the write side.
extern std::atomic_bool ReceiveCmd;         // the unit answered the query (command 0x01)
extern std::atomic_bool ReceiveCmd2;        // the unit acknowledged the erase
extern uint8_t MySumTag[128];               // sum tag of the container being written
extern std::atomic<uint8_t> EraseReplyCode; // MySumTag's erase reply code, for the read side

class usbReceiveThread : public QObject {
    Q_OBJECT
public:
    explicit usbReceiveThread(MyLibusb *link, QObject *parent = nullptr);

    // Completes the frame in place (CRC from its own length field) and writes it.
    bool SendUsbData(uint8_t *frame, int length, int timeoutMs);
    // Enter, query, erase; true once the erase was acknowledged or its wait has passed,
    // false when a write fails, the wait is 0 or the waits were cancelled.
    bool jumpToApp2();
    void AnalysisData(const uint8_t *read, int n);

    // While an update runs, the thread that waits for the unit's answers reads the link itself:
    // an answer then wakes the thread that acts on it, not a reader that would have to wake it.
    // The read loop stands aside meanwhile.
    void takeOverReads(bool on);
    // In the thread that took over: reads until done() holds (true), or the time has passed, the
    // link is gone or the waits were cancelled (false). done() sees what every read brought.
    bool readUntil(const std::function<bool()> &done, uint32_t limitMs);
    // Ends the read loop, also while it stands aside.
    void stop();

    // Serial of the last read handed to the scanner; a frame carries the serial of the read
    // that completed it, so a waiter can tell replies to its own write from older ones.
    quint64 readSerial() const { return reads.load(); }

    uint8_t txBuffer[1000] = {};
    std::atomic_bool running{false};
    std::atomic_bool cancelWaits{false}; // set at shutdown: the handshake's waits end at once

signals:
    void SendDataToUi(QVector<uint8_t> cmd, quint64 serial);
    void DeviceDisconnect(bool Dis);

public slots:
    void ReadThread();

private:
    int readOnce(int timeoutMs);

    MyLibusb *link;
    QByteArray rxBuffer;
    int scanPos = 0;
    std::atomic<quint64> reads{0};
    std::mutex readLock; // held by whoever reads the link
    std::mutex parkLock;
    std::condition_variable parkWake;
    bool handedOver = false; // the read loop stands aside
};
