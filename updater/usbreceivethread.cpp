#include "usbreceivethread.h"

#include "deviceframe.h"
#include "mylibusb.h"
#include "vflayout.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QtEndian>
#include <cstring>

std::atomic_bool ReceiveCmd{false};
std::atomic_bool ReceiveCmd2{false};
uint8_t MySumTag[128] = {};
std::atomic<uint8_t> EraseReplyCode{0};

namespace {
constexpr int ReadSize = 520;
constexpr int IoTimeoutMs = 500;
constexpr uint32_t QueryWaitMs = 499;

// AA 55, 16-bit length, command, payload; the CRC is added by SendUsbData.
int putFrame(uint8_t *tx, uint8_t cmd, const uint8_t *payload, int n) {
    std::memcpy(DeviceFrame::start(tx, cmd, n), payload, size_t(n));
    return DeviceFrame::frameSize(n);
}
} // namespace

usbReceiveThread::usbReceiveThread(MyLibusb *link, QObject *parent) : QObject(parent), link(link) {
    rxBuffer.reserve(10240);
}

bool usbReceiveThread::SendUsbData(uint8_t *frame, int length, int timeoutMs) {
    Q_UNUSED(length);
    const int l = qFromLittleEndian<quint16>(frame + 2);
    if (l + 6 > int(sizeof txBuffer))
        return false;
    DeviceFrame::complete(frame);
    return link->AutoWrite(frame, l + 6, timeoutMs);
}

bool usbReceiveThread::jumpToApp2() {
    const uint8_t zero = 0;
    SendUsbData(txBuffer, putFrame(txBuffer, 0xAA, &zero, 1), IoTimeoutMs);

    ReceiveCmd = false;
    if (!SendUsbData(txBuffer, putFrame(txBuffer, 0x00, &zero, 1), IoTimeoutMs))
        return false;
    // A silent query is no error: some loaders answer only once they are ready.
    readUntil([] { return ReceiveCmd.load(); }, QueryWaitMs);

    ReceiveCmd2 = false;
    EraseReplyCode = MySumTag[vf::SumEraseReply];
    if (!SendUsbData(txBuffer, putFrame(txBuffer, MySumTag[vf::SumEraseCmd], MySumTag + vf::SumEraseParam, 4),
                     IoTimeoutMs))
        return false;
    // A loader that erases without answering, or answers late or with a code the read side
    // does not take for the erase, must stay updatable: the handshake goes on after the wait.
    // Each block still needs its own acknowledgement.
    const uint32_t eraseWait = qFromLittleEndian<quint32>(MySumTag + vf::SumEraseWait);
    readUntil([] { return ReceiveCmd2.load(); }, eraseWait);
    return eraseWait > 0 && !cancelWaits.load();
}

void usbReceiveThread::takeOverReads(bool on) {
    std::lock_guard<std::mutex> lock(parkLock);
    handedOver = on;
    parkWake.notify_all();
}

void usbReceiveThread::stop() {
    std::lock_guard<std::mutex> lock(parkLock);
    running = false;
    parkWake.notify_all();
}

bool usbReceiveThread::readUntil(const std::function<bool()> &done, uint32_t limitMs) {
    const QDeadlineTimer deadline{qint64(limitMs)};
    while (!done()) {
        if (cancelWaits.load() || !running.load() || deadline.hasExpired())
            return false;
        // The read loop may still be inside its last read (at most its time-out, once an update);
        // what that read brings counts as well.
        std::lock_guard<std::mutex> reading(readLock);
        // Slices no longer than the read loop's, so that a cancel is seen in time.
        if (!done())
            readOnce(int(qBound<qint64>(0, deadline.remainingTime(), IoTimeoutMs)));
    }
    return true;
}

int usbReceiveThread::readOnce(int timeoutMs) {
    uint8_t buffer[ReadSize];
    const int n = link->AutoRead(buffer, timeoutMs);
    if (n < 0) {
        // The link has closed itself: no one reads it again.
        running = false;
        emit DeviceDisconnect(true);
    } else if (n > 0) {
        AnalysisData(buffer, qMin(n, ReadSize));
    }
    return n;
}

void usbReceiveThread::ReadThread() {
    while (running.load()) {
        {
            std::unique_lock<std::mutex> lock(parkLock);
            parkWake.wait(lock, [this] { return !handedOver || !running.load(); });
        }
        std::lock_guard<std::mutex> reading(readLock);
        bool aside = false;
        {
            std::lock_guard<std::mutex> lock(parkLock);
            aside = handedOver;
        }
        if (!aside && running.load() && readOnce(IoTimeoutMs) < 0)
            return;
    }
}

void usbReceiveThread::AnalysisData(const uint8_t *read, int n) {
    const quint64 serial = ++reads;
    // Byte 0 of every read is the report or lead byte, never data.
    if (n >= 2)
        rxBuffer.append(reinterpret_cast<const char *>(read + 1), n - 1);

    // The handshake flags look at the read as it came.
    if (n > 5 && read[5] == 0x01)
        ReceiveCmd = true;
    else if (n > 6 && read[5] == EraseReplyCode.load() && read[6] == 0x01)
        ReceiveCmd2 = true;

    for (;;) {
        const int i = scanPos < rxBuffer.size() ? rxBuffer.indexOf(char(0xAA), scanPos) : -1;
        if (i < 0) {
            rxBuffer.clear();
            scanPos = 0;
            return;
        }
        scanPos = i;
        if (i == rxBuffer.size() - 1) {
            rxBuffer.remove(0, i);
            scanPos = 0;
            return;
        }
        if (uint8_t(rxBuffer.at(i + 1)) != 0x55) {
            scanPos = i + 1;
            continue;
        }
        // Wait for the length bytes before reading them.
        if (rxBuffer.size() < i + 4) {
            rxBuffer.remove(0, i);
            scanPos = 0;
            return;
        }
        const auto *b = reinterpret_cast<const uint8_t *>(rxBuffer.constData());
        const int l = qFromLittleEndian<quint16>(b + i + 2);
        if (rxBuffer.size() < i + l + 6) {
            rxBuffer.remove(0, i);
            scanPos = 0;
            return;
        }
        rxBuffer.remove(0, i);
        const auto *f = reinterpret_cast<const uint8_t *>(rxBuffer.constData());
        emit SendDataToUi(QVector<uint8_t>(f, f + rxBuffer.size()), serial);
        rxBuffer.remove(0, l + 6);
        scanPos = 0;
    }
}
