// Start-up and shutdown of the editor: the constructor's steps, the workers' start and stop,
// and the ways the editor ends.
#include "mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <cstdlib>

#include "backupfile.h"
#include "backupwindow.h"
#include "cctrldlg.h"
#include "cglobaldatafunpro.h"
#include "commonhelper.h"
#include "config.h"
#include "devicecmd.h"
#include "devicepresetlist.h"
#include "exp.h"
#include "irnrwindow.h"
#include "loadingwidget.h"
#include "menu.h"
#include "modulepage.h"
#include "mymessagebox.h"
#include "prompt.h"
#include "singleton.h"
#include "sqqueue.h"
#include "ui_mainwindow.h"
#include "usbreceivethread.h"
#include "usbsendthread.h"
#include "xmlanalysis.h"

QFont getDefultFont() {
    return QFont(CommonHelper::resourceFontFamily(QStringLiteral(":/Fonts/Fonts/Helvetica.ttf")), 10);
}

MainWindow::MainWindow(QWidget *parent) : QWidget(parent), ui(new Ui_MainWindow) {
    ui->setupUi(this);
    setMinimumSize(1280, 720);
    setMaximumSize(1280, 720);
    m_loadingWidget = nullptr;
    m_modulePage = new ModulePage(this);
    // The page's edits reach the unit through the window.
    connect(m_modulePage, &ModulePage::homePageRequested, this,
            [](int m) { m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, m + 1); });
    connect(m_modulePage, &ModulePage::moduleCommandDue, this,
            [](int cmd) { Queue::EnQueue(&cmdQueue, uchar(cmd)); });
    setAttribute(Qt::WA_TranslucentBackground);

    // The sheets are in place before any widget of the window body exists.
    qssInit();

    if (!USBInit()) {
        shadow_use(1);
        QMessageBox::warning(this, tr("Error"), tr("The device is disconnected."));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        shadow_use(0);
        return;
    }

    if (!Singleton<XmlAnalysis>::getInstance()->readXml(":/preset/preset/preset.xml")) {
        // The workers keep running until the window is destroyed.
        shadow_use(1);
        QMessageBox::warning(this, tr("Error"), tr("Resource file is missing, please reinstall !"));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        shadow_use(0);
        return;
    }

    UIinit();

    dataInit();
    signalsInit();
    popupInit();

    m_titleMin->setFocus(Qt::OtherFocusReason);

    // The rename box, drawn inside the window and shown by the device list's menu.
    auto *renameBox = new prompt(this);
    renameBox->hide();
    m_devicePresets->setRenameBox(renameBox);
}

bool MainWindow::USBInit() {
    if (m_usb.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease, nullptr,
                   false) != 1)
        return false;

    m_receive = new usbReceiveThread(&m_usb);
    m_receive->moveToThread(&m_receiveWorker);
    m_receive->setRunFlag(true);
    m_receiveWorker.start();

    connect(m_receive, &usbReceiveThread::DeviceDisconnect, this, &MainWindow::DeviceDisconnect,
            Qt::QueuedConnection);
    connect(this, &MainWindow::StartReadThread, m_receive, &usbReceiveThread::ReadThread);
    connect(m_receive, &usbReceiveThread::sigRecvDevVersion, this, &MainWindow::slotRecvDevVersion,
            Qt::QueuedConnection);
    connect(m_receive, &usbReceiveThread::mac_update_ui, this, &MainWindow::mac_update_ui,
            Qt::QueuedConnection);

    m_send = new usbSendThread(m_receive, this);
    // Queued: the send thread emits them between its packets.
    connect(m_send, &usbSendThread::sendImputPresetProgress, this, &MainWindow::slotImputPresetProgress,
            Qt::QueuedConnection);
    connect(m_send, &usbSendThread::presetUploadFailed, this, &MainWindow::slotImputPresetFailed,
            Qt::QueuedConnection);

    emit StartReadThread();

    // Emptied before its consumer runs: the send thread owns the ring's front from then on.
    Queue::InitQueue(&cmdQueue);
    m_send->start();

    // Started only by a restore.
    m_backup = new BackupFile(m_send);
    m_backup->moveToThread(&m_backupWorker);
    connect(&m_backupWorker, &QThread::started, m_backup, &BackupFile::StartRecall);
    return true;
}

QStringList MainWindow::getQssFiles() {
    return {":/qss/qss/mainwindow.qss", ":/qss/qss/title.qss",        ":/qss/qss/presetList.qss",
            ":/qss/qss/chain.qss",      ":/qss/qss/paraTop.qss",      ":/qss/qss/paraSetting.qss",
            ":/qss/qss/loading.qss",    ":/qss/qss/ctrldlg.qss",      ":/qss/qss/exp.qss",
            ":/qss/qss/menu.qss",       ":/qss/qss/mymessagebox.qss", ":/qss/qss/navigationBar.qss"};
}

void MainWindow::qssInit() {
    CommonHelper::loadQss(getQssFiles());
    // Ctrl+L applies edited sheets again at run time.
    auto *reload = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_L), this);
    reload->setContext(Qt::WindowShortcut);
    connect(reload, &QShortcut::activated, this, [this]() { CommonHelper::loadQss(getQssFiles()); });
}

void MainWindow::dataInit() {
    Config *config = Singleton<Config>::getInstance();
    const QString paraColor = config->getColor("paraColor", "#63E38C");
    m_presetListSelectColor = config->getColor("presetListSelectColor", "#CCCCCC");
    m_presetListHoverColor = config->getColor("presetListHoverColor", "gray");

    m_modulePage->setKnobColour(paraColor);
}

void MainWindow::signalsInit() {
    // The report receiver is connected before the first request leaves, so no answer is missed.
    connect(m_receive, &usbReceiveThread::reportsPending, this, &MainWindow::applyReports,
            Qt::QueuedConnection);
    m_backupWindow =
        new BackupWindow(this, &m_transfers, m_loadingWidget, m_send, m_backup, &m_backupWorker, this);
    connect(m_backupWindow, &BackupWindow::sig_RecallFinish, this, &MainWindow::slotRecallFinish);
    m_irNrWindow = new IrNrWindow(this, &m_transfers, m_send, m_modulePage, this);
    connect(m_modulePage, &ModulePage::importClicked, m_irNrWindow, &IrNrWindow::importIrOrNr);
    connect(m_modulePage, &ModulePage::deleteClicked, m_irNrWindow, &IrNrWindow::deleteIrOrNr);

    // The window shows the unit only once it has read it all: until then the overlay covers it.
    m_startupReading = true;
    m_loadingWidget->setProgressValue(0);
    m_loadingWidget->show();
    m_loadingWidget->raise();
    m_receive->RequestDeviceSystemData();
    m_receive->RequestAllPresetData();
}

void MainWindow::popupInit() {
    // A module's new type clears its EXP ranges in the image, whether the EXP page exists or not.
    connect(m_modulePage, &ModulePage::clearExpData, &Exp::clearData);
}

void MainWindow::stopWorkers() {
    // The send thread first: it writes through the receive object and the link.
    if (m_send && m_send->isRunning()) {
        m_send->setThreadFlags(false);
        m_send->quit();
        m_send->wait();
    }

    bool receiverStopped = false;
    if (m_receiveWorker.isRunning()) {
        if (m_receive)
            m_receive->setRunFlag(false);
        m_receiveWorker.quit();
        m_receiveWorker.wait();
        // Closed only now that no thread reads from it any more.
        m_usb.Close();
        receiverStopped = true;
    }

    if (m_backupWorker.isRunning()) {
        // A restore still running ends by itself: with the link closed its writes fail at once.
        m_backupWorker.quit();
        m_backupWorker.wait();
    }

    // A restore writes through the receive object, so it goes only after the backup worker.
    if (receiverStopped) {
        delete m_receive;
        m_receive = nullptr;
    }
}

void MainWindow::DeviceDisconnect(bool Dis) {
    stopWorkers();
    if (Dis) {
        showEndingMessage(tr("Error"), tr("The device is disconnected"), MyMessageBox::NoButton);
    }
    QCoreApplication::exit(0);
}

void MainWindow::slotRecvDevVersion(int connect) {
    if (connect == 0) {
        qDebug() << "版本相同";
        return;
    }
    showEndingMessage(tr("Error"), tr("The software version does not match the firmware of your device."),
                      MyMessageBox::Ok);
    // Ends at once, but only after the workers have let go of the link.
    stopWorkers();
    std::exit(0);
}

void MainWindow::mac_update_ui(int a) {
    Q_UNUSED(a);
    if (g_homePageRequested.exchange(true))
        return;
    showPopup(0);
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, m_modulePage->openModule() + 1);
}

void MainWindow::slotRecallFinish() {
    m_loadingWidget->hide();
    Queue::EnQueue(&cmdQueue, CmdRestoreEnd);
    stopWorkers();
    showEndingMessage(tr("Prompt"), tr("The restore was successful and is about to restart."),
                      MyMessageBox::NoButton);
    QCoreApplication::exit(0);
}
