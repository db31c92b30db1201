#include "mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QPointer>

#include "backupfile.h"
#include "loadingwidget.h"
#include "mymessagebox.h"
#include "ui_mainwindow.h"
#include "usbreceivethread.h"

std::atomic<bool> g_closeConfirmed{false};
std::atomic<bool> g_homePageRequested{false};
std::atomic<bool> g_shadowCreated{false};

MainWindow::~MainWindow() {
    // The workers and the link stop before the link object and the thread objects go.
    DeviceDisconnect(false);
    delete m_backup; // its thread has stopped
    delete ui;
}

void MainWindow::shadow_use(int mode) {
    if (mode == 1) {
        // A message shown while another is up gets a fresh overlay; a hidden one is never
        // shown again, so it goes.
        if (m_shadow) {
            m_shadow->hide();
            m_shadow->deleteLater();
        }
        m_shadow = new QWidget(this);
        m_shadow->resize(size());
        m_shadow->move(0, 0);
        m_shadow->setStyleSheet("background-color:rgba(0, 0, 0, 60%);border-radius: 20px;");
        m_shadow->setAutoFillBackground(true);
        m_shadow->show();
        g_shadowCreated = true;
    } else if (mode == 0) {
        if (m_shadow)
            m_shadow->hide();
    }
}

namespace {

// The window's message boxes that are up, the newest last.
QList<MyMessageBox *> openMessageBoxes(QWidget *window) {
    QList<MyMessageBox *> open;
    for (MyMessageBox *box : window->findChildren<MyMessageBox *>(QString(), Qt::FindDirectChildrenOnly))
        if (box->isVisible())
            open << box;
    return open;
}

} // namespace

int MainWindow::showMessage(const QString &title, const QString &text, int buttons) {
    // A message raised while another is up (a report, a transfer's result) comes after it.
    for (QList<MyMessageBox *> open = openMessageBoxes(this); !open.isEmpty() && !m_ending;
         open = openMessageBoxes(this)) {
        QPointer<MyMessageBox> first = open.first();
        QEventLoop wait;
        connect(first, &QDialog::finished, &wait, &QEventLoop::quit);
        connect(first, &QObject::destroyed, &wait, &QEventLoop::quit);
        if (first && first->isVisible())
            wait.exec();
    }
    if (m_ending)
        return 0;
    // The progress overlay gives way to the box; only the start-up read goes on after a message.
    if (m_loadingWidget)
        m_loadingWidget->hide();
    shadow_use(1);
    const int answer =
        MyMessageBox::showMessageBox(title, text, this, static_cast<MyMessageBox::StandardButton>(buttons));
    shadow_use(0);
    if (m_startupReading && !m_ending && m_loadingWidget)
        m_loadingWidget->show();
    return answer;
}

int MainWindow::showEndingMessage(const QString &title, const QString &text, int buttons) {
    for (MyMessageBox *box : openMessageBoxes(this))
        box->done(0);
    const int answer = showMessage(title, text, buttons);
    m_ending = true;
    return answer;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (g_closeConfirmed) {
        event->accept();
        return;
    }
    // A transfer leaves the unit half written if the editor ends now; the question comes once it is done.
    if (m_transfers.closeAfterTransfer()) {
        event->ignore();
        return;
    }
    const int answer = showMessage(tr("PROMPT"), tr("App will exit"), MyMessageBox::YesNo);
    if (answer == MyMessageBox::Yes) {
        g_closeConfirmed = true;
        event->accept();
    } else {
        event->ignore();
    }
}
