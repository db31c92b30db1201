#pragma once
// The updater's link to the boot loader: the read side cuts incoming bytes into frames for the
// update worker; the write side completes and sends frames and runs the start handshake.

#include <QByteArray>
#include <QObject>
#include <QVector>
#include <atomic>
#include <cstdint>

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
    bool waitFlag(const std::atomic_bool &flag, uint32_t limitMs);

    MyLibusb *link;
    QByteArray rxBuffer;
    int scanPos = 0;
    std::atomic<quint64> reads{0};
};
