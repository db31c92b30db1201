/*
 * Two flags track a running transfer and a close held back by it; endTransfer clears both and
 * replays the close.
 */
#include "transfergate.h"

#include <QTimer>
#include <QWidget>

bool TransferGate::beginTransfer() {
    if (m_transferRunning)
        return false;
    m_transferRunning = true;
    return true;
}

void TransferGate::endTransfer() {
    m_transferRunning = false;
    if (m_closeAfterTransfer) {
        m_closeAfterTransfer = false;
        // Queued for the event loop, so endTransfer returns to its caller before the window
        // closes.
        QTimer::singleShot(0, m_window, &QWidget::close);
    }
}

bool TransferGate::closeAfterTransfer() {
    if (!m_transferRunning)
        return false;
    m_closeAfterTransfer = true;
    return true;
}
