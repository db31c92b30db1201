#include "updatethread.h"
#include "deviceframe.h"
#include "filecombine.h"
#include "usbreceivethread.h"
#include "vflayout.h"

#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <QtEndian>
#include <cstring>

namespace {
constexpr int IoTimeoutMs = 500;
constexpr int ProgressBeforeEnd = 99; // 100 is kept for the end of the whole sequence
} // namespace

updateThread::updateThread(QObject *parent) : QObject(parent) {}

void updateThread::setJumpStatus(uint8_t status, usbReceiveThread *receiveThread) {
    Q_UNUSED(status);
    receiver = receiveThread;
}

void updateThread::message(const QString &text) {
    if (!stopRequested.load())
        emit updateInfo(0, text);
}

int updateThread::percent(qint64 sent, qint64 total) {
    if (total <= 0)
        return 0;
    return int(qBound<qint64>(0, sent * 100 / total, 100));
}

void updateThread::readData(QVector<uint8_t> cmd, quint64 serial) {
    // A reply read before the last write belongs to an earlier frame.
    if (cmd.size() > 5 && cmd[5] == 1 && serial > writtenAt)
        emit replySucceed(int(cmd[4]));
}

bool updateThread::updateTimeOut(uint8_t cmd, int ms) {
    QTimer timer;
    QEventLoop loop;
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, qOverload<>(&updateThread::replySucceed), &timer, &QTimer::stop);
    connect(this, qOverload<>(&updateThread::replySucceed), &loop, &QEventLoop::quit);
    connect(
        this, qOverload<int>(&updateThread::replySucceed), this,
        [this, cmd](int code) {
            if (uint8_t(code) == cmd)
                emit replySucceed();
        },
        Qt::DirectConnection);
    timer.start(ms);
    if (!stopRequested.load())
        loop.exec();
    disconnect(this, qOverload<>(&updateThread::replySucceed), nullptr, nullptr);
    disconnect(this, qOverload<int>(&updateThread::replySucceed), nullptr, nullptr);
    const bool acknowledged = !timer.isActive() && !stopRequested.load();
    timer.stop();
    return acknowledged;
}

bool updateThread::sendBlock(const QByteArray &data, int k, int index) {
    uint8_t *tx = receiver->txBuffer;
    uint8_t *payload = DeviceFrame::start(tx, branchTag[vf::BraBlockCmd], 2 + vf::BlockSize);
    const uint16_t number = uint16_t(k + qFromLittleEndian<quint32>(branchTag + vf::BraStartAddress));
    qToBigEndian<quint16>(number, payload);
    std::memcpy(payload + 2, data.constData() + qint64(k) * vf::BlockSize, vf::BlockSize);
    writtenAt = receiver->readSerial();
    if (!receiver->SendUsbData(tx, 521, IoTimeoutMs)) {
        message(QStringLiteral("Send Error [ %1 ]").arg(index));
        return false;
    }
    const int timeout = qFromLittleEndian<qint32>(branchTag + vf::BraReplyTimeout);
    if (!updateTimeOut(branchTag[vf::BraBlockReply], timeout)) {
        message(QStringLiteral("Update Error [ %1 ]").arg(index));
        return false;
    }
    return true;
}

bool updateThread::updateBootLoader(FileCombine &file, int index, uint8_t *tag, qint64 &sent, qint64 total) {
    if (file.GetBraTag(index + 1, tag) != vf::BraTagSize)
        return false;
    QByteArray data;
    const qint64 d = file.GetBraTagData(index + 1, data);
    if (d <= 0)
        return false;
    for (int k = 0; k < d / vf::BlockSize; ++k) {
        if (stopRequested.load())
            return false;
        sent += vf::BlockSize;
        emit updateInfo(1, qMin(percent(sent, total), ProgressBeforeEnd));
        if (!sendBlock(data, k, index))
            return false;
    }
    uint8_t *tx = receiver->txBuffer;
    std::memcpy(DeviceFrame::start(tx, 0x0C, 4), tag + vf::BraStartAddress, 4);
    if (!receiver->SendUsbData(tx, 11, IoTimeoutMs)) {
        message(QStringLiteral("Jump Fail"));
        return false;
    }
    return true;
}

void updateThread::startUpdate(QString deviceName, QString firmwareName) {
    FileCombine file;
    const qint64 size = file.Read(firmwareName.toUtf8());
    // The whole container is checked before the unit hears anything: a refused file leaves
    // the unit as it was.
    if (size == 0 || receiver == nullptr) {
        message(QStringLiteral("Open Firmware Fail"));
        return;
    }
    file.GetSumTag(MySumTag);
    const QString name = QString::fromUtf8(
        reinterpret_cast<const char *>(MySumTag + vf::SumName),
        int(strnlen(reinterpret_cast<const char *>(MySumTag + vf::SumName), vf::SumNameSize)));
    if (name.compare(deviceName, Qt::CaseInsensitive) != 0 || !file.Verify()) {
        message(QStringLiteral("Open Firmware Fail"));
        return;
    }

    qint64 sent = 0;
    emit updateInfo(1, 0);
    if (!receiver->jumpToApp2()) {
        message(QStringLiteral("Jump Fail"));
        return;
    }
    const int count = file.branchCount();
    const qint64 total = size - qint64(vf::BraTagSize) * count - vf::SumTagSize;
    for (int i = 0; i < count; ++i) {
        if (!updateBootLoader(file, i, branchTag, sent, total))
            return;
    }
    if (stopRequested.load())
        return;
    DeviceFrame::start(receiver->txBuffer, 0xFF, 1)[0] = 0;
    if (!receiver->SendUsbData(receiver->txBuffer, 8, IoTimeoutMs)) {
        message(QStringLiteral("Jump Fail"));
        return;
    }
    emit updateInfo(1, 100);
    emit updateInfo(0, QStringLiteral("Update Succeed"));
    emit updateStep(1);
}
