// Backup, restore and reset from the MENU page: the whole image to a ".gx" file and back to the unit.
#include "backupwindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QThread>

#include "backupfile.h"
#include "backupimage.h"
#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "loadingwidget.h"
#include "mymessagebox.h"
#include "sqqueue.h"
#include "transfergate.h"
#include "transferhost.h"

BackupWindow::BackupWindow(TransferHost *host, TransferGate *gate, LoadingWidget *loadingWidget,
                           usbSendThread *send, BackupFile *backup, QThread *backupWorker, QObject *parent)
    : QObject(parent), m_host(host), m_gate(gate), m_loadingWidget(loadingWidget), m_send(send),
      m_backup(backup), m_backupWorker(backupWorker) {
    // The global-data step runs at once, inside the IR step that asks for it.
    connect(this, &BackupWindow::sig_getGlobalData, this, &BackupWindow::slotGetGlobalData);
}

void BackupWindow::backupClicked(int id) {
    if (m_gate->transferRunning())
        return;
    if (id == 0)
        Export_backups();
    else if (id == 1)
        Imoprt_backups();
}

void BackupWindow::Export_backups() {
    backupFilePath.clear();
    QFileDialog dialog(m_host->dialogParent(), tr("Save File"), QString(), tr("Files(*.gx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // RECALL lists only ".gx" files: a name typed without it still gets it.
    dialog.setDefaultSuffix(QStringLiteral("gx"));
    const QString path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (path.isEmpty()) {
        qDebug() << path;
        return;
    }
    if (!m_gate->beginTransfer())
        return;
    backupFilePath = path;
    m_loadingWidget->setProgressRange(0, 39);
    m_loadingWidget->setTitle(tr("Backuping..."));
    m_loadingWidget->setProgressValue(0);
    m_loadingWidget->show();

    BackupFile irStep(m_send);
    connect(
        &irStep, &BackupFile::backupProgress, this,
        [this](int value) {
            if (value > 30)
                return;
            m_loadingWidget->addProgressValue();
            if (value == 30)
                emit sig_getGlobalData();
        },
        Qt::DirectConnection);
    if (!irStep.exportIRData()) {
        m_loadingWidget->hide();
        m_host->showMessage(tr("Prompt"), tr("Backup failed,Please try again."), MyMessageBox::Ok);
    }
    qDebug() << backupFilePath;
    m_gate->endTransfer();
}

void BackupWindow::slotGetGlobalData() {
    BackupFile globalStep(m_send);
    connect(
        &globalStep, &BackupFile::backupProgress, this,
        [this](int value) {
            if (value <= 30)
                return;
            m_loadingWidget->addProgressValue();
            if (value < 38)
                return;
            const bool written = WriteDataSegment(backupFilePath);
            m_loadingWidget->hide();
            m_host->showMessage(tr("Prompt"),
                                written ? tr("The backup was successful")
                                        : tr("Backup failed,Please try again."),
                                MyMessageBox::Ok);
        },
        Qt::DirectConnection);
    if (!globalStep.getGlobalData(30)) {
        m_loadingWidget->hide();
        m_host->showMessage(tr("Prompt"), tr("Backup failed,Please try again."), MyMessageBox::Ok);
    }
}

bool BackupWindow::WriteDataSegment(QString path) {
    // Through a temporary file: a failed write keeps an earlier backup of that name whole.
    return BackupImage::write(path);
}

void BackupWindow::Imoprt_backups() {
    const QString path =
        QFileDialog::getOpenFileName(m_host->dialogParent(), tr("Open File"), QString(), tr("Files(*.gx)"));
    if (path.isEmpty())
        return;
    if (!GetFileHeadData(path))
        m_host->showMessage(tr("Prompt"), tr("Open error"), MyMessageBox::Ok);
}

bool BackupWindow::GetFileHeadData(QString path) {
    if (!m_gate->beginTransfer())
        return false;
    // Refuses short files and IR records the unit could not take, before anything is sent; the image
    // is replaced under its lock, as the receive worker keeps applying reports meanwhile.
    if (!BackupImage::read(path)) {
        m_gate->endTransfer();
        return false;
    }
    m_recallMaximum = BackupFile::recallProgressMaximum();
    m_recallSteps = 0;
    m_recallEnded = false;
    m_loadingWidget->setProgressRange(0, m_recallMaximum);
    m_loadingWidget->setTitle(tr("Recalling..."));
    m_loadingWidget->setProgressValue(0);
    m_loadingWidget->show();

    connect(m_backup, &BackupFile::recallProgress, this, &BackupWindow::recallProgressArrived,
            Qt::QueuedConnection);
    connect(
        m_backup, &BackupFile::recallFailed, this, [this](int) { recallEnded(false); }, Qt::QueuedConnection);
    m_backupWorker->start(QThread::InheritPriority);
    // A restore has no way back: the transfer never ends, the editor does.
    return true;
}

void BackupWindow::recallProgressArrived(int value) {
    ++m_recallSteps;
    m_loadingWidget->addProgressValue();
    // One delivery per frame sent and per IR packet taken: fewer means the unit stopped taking the
    // IR records, and the final value came all the same.
    if (value >= m_recallMaximum)
        recallEnded(m_recallSteps == m_recallMaximum);
}

void BackupWindow::recallEnded(bool complete) {
    if (m_recallEnded)
        return;
    m_recallEnded = true;
    if (complete) {
        emit sig_RecallFinish();
        return;
    }
    // The unit holds part of the image now; the editor ends as after any restore.
    m_loadingWidget->hide();
    m_host->stopWorkers();
    m_host->showMessage(tr("Prompt"), tr("The restore failed, please try again."), MyMessageBox::Ok);
    QCoreApplication::exit(0);
}

void BackupWindow::resetClicked(int id) {
    Q_UNUSED(id);
    const int answer = m_host->showMessage(
        tr("RESET"), tr("Do you really want to reset the database?\nDevice needs to be restare!"),
        MyMessageBox::YesNo);
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_MENU, 9);
    m_cGlobalDataFunPro.SetSysModulePara(SYS_RESET, uchar(answer == MyMessageBox::Yes ? 1 : 0));
    // Sent whatever the answer, so the unit always has the flag as just set.
    Queue::EnQueue(&cmdQueue, CmdSystemSettings);
}
