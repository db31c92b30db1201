/*
 * Keeps one process-wide flag, taken by the first claim and given back when that claim is
 * destroyed, and polls the acknowledgement byte for a packet number.
 */
#include "uploadackclaim.h"

#include "cglobaldatafunpro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

std::atomic<bool> UploadAckClaim::s_busy{false};

UploadAckClaim::UploadAckClaim() {
    bool idle = false;
    m_held = s_busy.compare_exchange_strong(idle, true);
}

UploadAckClaim::~UploadAckClaim() {
    // A refused claim leaves the flag alone; clearing it would free the transfer that still holds
    // it.
    if (m_held)
        s_busy.store(false);
}

bool UploadAckClaim::waitForAck(unsigned char packet, int pollMs, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (m_cGlobalDataFunPro.UploadAck.load() != packet) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return true;
}
