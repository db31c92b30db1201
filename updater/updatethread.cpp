#include "updatethread.h"
#include "deviceframe.h"
#include "filecombine.h"
#include "usbreceivethread.h"
#include "vflayout.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QtEndian>
#include <algorithm>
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

void updateThread::progress(qint64 sent, qint64 total) {
    // 2,048 blocks a mebibyte, a hundred steps on the bar: the window hears only the steps.
    const int p = qMin(percent(sent, total), ProgressBeforeEnd);
    if (p == shownPercent)
        return;
    shownPercent = p;
    emit updateInfo(1, p);
}

int updateThread::percent(qint64 sent, qint64 total) {
    if (total <= 0)
        return 0;
    return int(qBound<qint64>(0, sent * 100 / total, 100));
}

void updateThread::requestStop() {
    stopRequested = true;
}

void updateThread::readData(QVector<uint8_t> cmd, quint64 serial) {
    if (cmd.size() <= 5 || cmd[5] != 1)
        return;
    QMutexLocker lock(&replyLock);
    replies.append({cmd[4], serial});
}

bool updateThread::updateTimeOut(uint8_t cmd, int ms) {
    bool acknowledged = false;
    receiver->readUntil(
        [&] {
            QMutexLocker lock(&replyLock);
            acknowledged = std::any_of(replies.cbegin(), replies.cend(),
                                       [&](const Reply &r) { return r.cmd == cmd && r.serial > writtenAt; });
            replies.clear(); // whatever else came is no block's answer any more
            return acknowledged || stopRequested.load();
        },
        uint32_t(qMax(0, ms)));
    return acknowledged && !stopRequested.load();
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
    // The whole container was checked before the start: a read failing now means the file
    // changed under the update (cut short, replaced). The user must hear of it.
    QByteArray data;
    if (file.GetBraTag(index + 1, tag) != vf::BraTagSize || file.GetBraTagData(index + 1, data) <= 0) {
        message(QStringLiteral("Update failed, please try again."));
        return false;
    }
    const qint64 d = data.size();
    for (int k = 0; k < d / vf::BlockSize; ++k) {
        if (stopRequested.load())
            return false;
        sent += vf::BlockSize;
        progress(sent, total);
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
    if (receiver)
        receiver->takeOverReads(true);
    const bool succeeded = runUpdate(deviceName, firmwareName);
    if (receiver)
        receiver->takeOverReads(false);
    if (succeeded) {
        emit updateInfo(1, 100);
        emit updateInfo(0, QStringLiteral("Update Succeed"));
        emit updateStep(1);
    } else if (!stopRequested.load()) {
        emit updateStep(0);
    }
}

bool updateThread::runUpdate(const QString &deviceName, const QString &firmwareName) {
    FileCombine file;
    const qint64 size = file.Read(firmwareName.toUtf8());
    // The whole container is checked before the unit hears anything: a refused file leaves
    // the unit as it was.
    if (size == 0 || receiver == nullptr) {
        message(QStringLiteral("Open Firmware Fail"));
        return false;
    }
    file.GetSumTag(MySumTag);
    const QString name = QString::fromUtf8(
        reinterpret_cast<const char *>(MySumTag + vf::SumName),
        int(strnlen(reinterpret_cast<const char *>(MySumTag + vf::SumName), vf::SumNameSize)));
    if (name.compare(deviceName, Qt::CaseInsensitive) != 0 || !file.Verify()) {
        message(QStringLiteral("Open Firmware Fail"));
        return false;
    }

    qint64 sent = 0;
    shownPercent = 0;
    emit updateInfo(1, 0);
    if (!receiver->jumpToApp2()) {
        message(QStringLiteral("Jump Fail"));
        return false;
    }
    const int count = file.branchCount();
    const qint64 total = size - qint64(vf::BraTagSize) * count - vf::SumTagSize;
    for (int i = 0; i < count; ++i) {
        if (!updateBootLoader(file, i, branchTag, sent, total))
            return false;
    }
    if (stopRequested.load())
        return false;
    DeviceFrame::start(receiver->txBuffer, 0xFF, 1)[0] = 0;
    if (!receiver->SendUsbData(receiver->txBuffer, 8, IoTimeoutMs)) {
        message(QStringLiteral("Jump Fail"));
        return false;
    }
    return true;
}
