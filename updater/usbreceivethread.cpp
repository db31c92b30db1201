#include "usbreceivethread.h"

#include "deviceframe.h"
#include "mylibusb.h"
#include "vflayout.h"

#include <QDebug>
#include <QThread>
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

bool usbReceiveThread::waitFlag(const std::atomic_bool &flag, uint32_t limitMs) {
    for (uint32_t waited = 0; waited < limitMs; ++waited) {
        if (flag.load() || cancelWaits.load())
            break;
        QThread::msleep(1);
    }
    return flag.load();
}

bool usbReceiveThread::jumpToApp2() {
    const uint8_t zero = 0;
    SendUsbData(txBuffer, putFrame(txBuffer, 0xAA, &zero, 1), IoTimeoutMs);

    ReceiveCmd = false;
    if (!SendUsbData(txBuffer, putFrame(txBuffer, 0x00, &zero, 1), IoTimeoutMs))
        return false;
    // A silent query is no error: some loaders answer only once they are ready.
    waitFlag(ReceiveCmd, QueryWaitMs);

    ReceiveCmd2 = false;
    EraseReplyCode = MySumTag[vf::SumEraseReply];
    if (!SendUsbData(txBuffer, putFrame(txBuffer, MySumTag[vf::SumEraseCmd], MySumTag + vf::SumEraseParam, 4),
                     IoTimeoutMs))
        return false;
    // A loader that erases without answering, or answers late or with a code the read side
    // does not take for the erase, must stay updatable: the handshake goes on after the wait.
    // Each block still needs its own acknowledgement.
    const uint32_t eraseWait = qFromLittleEndian<quint32>(MySumTag + vf::SumEraseWait);
    waitFlag(ReceiveCmd2, eraseWait);
    return eraseWait > 0 && !cancelWaits.load();
}

void usbReceiveThread::ReadThread() {
    uint8_t buffer[ReadSize];
    while (running.load()) {
        const int n = link->AutoRead(buffer, IoTimeoutMs);
        if (n == 0)
            continue;
        if (n < 0) {
            running = false;
            emit DeviceDisconnect(true);
            return;
        }
        AnalysisData(buffer, qMin(n, ReadSize));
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
