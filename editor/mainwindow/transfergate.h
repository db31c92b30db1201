#pragma once

class QWidget;

// One transfer at a time (IR/NR upload or delete, backup, restore): a second one is refused, and a
// close of the window asked for meanwhile waits until the transfer ends.
class TransferGate {
public:
    explicit TransferGate(QWidget *window) : m_window(window) {}

    bool beginTransfer();
    void endTransfer();
    bool transferRunning() const { return m_transferRunning; }
    // The window's close event: true when a transfer runs, and the window closes once it ends.
    bool closeAfterTransfer();

private:
    QWidget *m_window;
    bool m_transferRunning = false;
    bool m_closeAfterTransfer = false;
};
