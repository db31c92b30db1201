#pragma once

#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <QWidget>
#include <atomic>
#include <cstdint>

#include "globaldata.h"
#include "mylibusb.h"
#include "transfergate.h"
#include "transferhost.h"

class Ui_MainWindow;
class usbReceiveThread;
class usbSendThread;
class BackupFile;
class BackupWindow;
class IrNrWindow;
class LoadingWidget;
class FramelessHelper;
class Exp;
class Menu;
class CCtrlDlg;
class QBoxLayout;
class QCloseEvent;
class QLabel;
class QPushButton;
class QSignalMapper;
class QSplitter;
class ChainView;
class ComputerPresetList;
class DevicePresetList;
class MyListWidget;
class ModulePage;

// The application font: the resource font, or "宋体" when it cannot be loaded; 10 points.
QFont getDefultFont();

// The editor's main window and the hub between the device core and the pages. Each subject
// has its own source file, named at its group below.
class MainWindow : public QWidget, private TransferHost {
    Q_OBJECT
public:
    // Start-up and shutdown (mainwindow_startup.cpp, mainwindow.cpp).
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // 1 lays the dark message overlay over the window, 0 hides it.
    void shadow_use(int mode) override;
    // A message box over the dark overlay; returns the clicked button. One message at a time: a
    // progress overlay gives way to it, and it waits until a message already up is answered.
    int showMessage(const QString &title, const QString &text, int buttons) override;
    // The message that says why the editor ends: a message already up gives way to it, and none
    // comes up after it.
    int showEndingMessage(const QString &title, const QString &text, int buttons);

    // Layout and navigation (mainwindow_layout.cpp).
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Report dispatch (mainwindow_dispatch.cpp).
    // 0 home, 1 CTRL, 2 EXP, 3 MENU.
    void showPopup(int index);
    // The chain view and the name field of preset n.
    void setPresetNo(const int &n);
    // The name field shows name when row is the device list's current row.
    void setPresetName(int row, const QString &name);

    // After the wait that lets the unit store the slot: the progress overlay for eight packets, and
    // the upload of slot CurPresetNum2 queued (mainwindow_presetfiles.cpp).
    void startPresetUpload();

    // Single-preset files (mainwindow_presetfiles.cpp).
    // One file per slot of rows in the local preset folder, from the stored records.
    void Export_preset(QList<int> rows);
    // Reads the file of computer row rows[0] into slot and uploads the slot.
    void Imoprt_preset(QList<int> rows, int slot);

signals:
    void StartReadThread();
    void flushExp(int modIndex);

public slots:
    // Start-up and shutdown (mainwindow_startup.cpp).
    void DeviceDisconnect(bool Dis);
    void slotRecvDevVersion(int connect);
    void mac_update_ui(int a);
    void slotRecallFinish();

    // Report dispatch (mainwindow_dispatch.cpp): the unit's reports, by command byte.
    void readData(int cmd);
    // Takes what the reports of a burst changed and shows it.
    void applyReports();
    // Once per packet of a queued preset upload: the progress, then the result message.
    void slotImputPresetProgress();
    // A queued preset upload that ended early.
    void slotImputPresetFailed(int packetsSent);

    // Layout and navigation (mainwindow_layout.cpp).
    // Checks navigation button index (0 home, 1 CTRL, 2 EXP, 3 MENU) and no other.
    void slotNaviBarButtonMap(int index);
    // Checks the EXP (0) or the VOL (1) button of PEDAL 1 and not the other.
    void slotLeftOutSwitchBtnMap(int index);
    void Exp2Connect(bool state);
    // The title, preset column and save buttons by their mapped id.
    void buttonClick(int id);

    // Home page (mainwindow_layout.cpp): the chain view's selection and the pedals from the image.
    void refreshHomeValue();

    // The pages' changes (mainwindow_pageedits.cpp).
    // An EXP assignment the page has stored: written to the unit at once.
    void expValueChanged(int expPosition, int chainID, int paramIndex, uint16_t exp_merge_max,
                         uint16_t exp_merge_min, uint16_t exp_merge_mark);
    // A CTRL group as the page shows it: stored and queued when it differs from the image.
    void ctrltapValueChanged(int groupIndex, int stompTapAmpStatus, int stompBoxIndex, int ampIndex,
                             int tap_bmp);
    void sysValueChanged(int index, int value);

    // Drops between the two preset lists (mainwindow_presetfiles.cpp).
    void Receive_number(QList<int> list_number, int count, int type);

protected:
    // Start-up and shutdown (mainwindow.cpp).
    void closeEvent(QCloseEvent *event) override;
    // Layout and navigation (mainwindow_layout.cpp).
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Tests reach the window's internals through their one probe class.
    friend class MainWindowProbe;

    // Start-up (mainwindow_startup.cpp).
    bool USBInit();
    void qssInit();
    QStringList getQssFiles();
    void dataInit();
    void signalsInit();
    void popupInit();
    // Ends the send thread, the receive worker and the backup worker, then closes the link.
    void stopWorkers() override;
    QWidget *dialogParent() override { return this; }

    Ui_MainWindow *ui;
    MyLibusb m_usb;
    QThread m_receiveWorker;
    usbReceiveThread *m_receive = nullptr;
    usbSendThread *m_send = nullptr;
    QThread m_backupWorker;
    BackupFile *m_backup = nullptr;
    // Backup, restore and reset window (backupwindow.cpp).
    BackupWindow *m_backupWindow = nullptr;
    // IR and NR import window (irnrwindow.cpp).
    IrNrWindow *m_irNrWindow = nullptr;
    // The one transfer at a time of the backup window and the IR and NR import window.
    TransferGate m_transfers{this};
    LoadingWidget *m_loadingWidget = nullptr;
    QWidget *m_shadow = nullptr;
    bool m_ending = false;
    // From the first request of the start-up read to the refresh that ends it.
    bool m_startupReading = false;

    // Layout and navigation (mainwindow_layout.cpp).
    void UIinit();
    void enableDragAbleWidget();
    QWidget *titleBarInit();
    QWidget *mainWidgetInit();
    QWidget *navigationBarWidgetInit();
    QWidget *presetListInit();
    MyListWidget *devicePresetListwidgetInit(QWidget *parent);
    void computerPresetListwidgetInit(QWidget *parent);
    QWidget *paramWidgetGroupInit();
    QWidget *paraTitleInit();
    void loadingWidgetInit();
    void menuDrawLine(QWidget *page);
    void expDrawLine(QWidget *page);
    // The PEDAL 1 buttons and the PEDAL 2 label as the image has them.
    void refreshPedals();
    void centreCtrlDlg();
    void buttonHomeClicked();
    void buttonCtrlClicked();
    void buttonExpClicked();
    void buttonMenuClicked();
    void expButtonClicked(bool checked);
    void volButtonClicked(bool checked);
    void ctrlDlgHidden();

    // Report dispatch (mainwindow_dispatch.cpp).
    // reports: how many reports of cmd the burst held.
    void dealReceiveData(int cmd, int reports = 1);
    void setCurrentUI();
    void setModuleValue(const int &m);
    void setCurrentModuleNo(const int &m);
    void setTypeName();
    // The CTRL page, when it is shown, from the image.
    void refreshShownCtrlPage();
    // Re-requests every preset that arrived incomplete; true when a request went out.
    bool judgePackageIndex();
    // The eighth packet of the current preset: the end of a preset download, once per download.
    void presetDownloadEnded();
    void countPresetListPackets(int n);
    // Hides the progress overlay and shows the upload's result (a Clear's when Copy_count is -2).
    void endPresetUpload(bool succeeded);
    // The stored-preset packets of the start-up read (2048 when complete): counted apart from the
    // progress overlay, which a preset upload also drives.
    int m_presetListPackets = 0;
    // Packets of the running queued preset upload.
    int m_uploadPackets = 0;
    // Current-preset downloads whose end the window has handled.
    int m_presetDownloadsEnded = 0;

    // Effect chain view (chainview.cpp).
    ChainView *m_chainView = nullptr;

    FramelessHelper *m_framelessHelper = nullptr;
    QWidget *m_centralWidget = nullptr;
    QPushButton *m_titleMin = nullptr;
    QPushButton *m_titleClose = nullptr;
    QWidget *m_navigationBar = nullptr;
    QPushButton *m_buttonHome = nullptr;
    QPushButton *m_buttonCtrl = nullptr;
    QPushButton *m_buttonExp = nullptr;
    QPushButton *m_buttonMenu = nullptr;
    QList<QPushButton *> m_naviButtons; // home, CTRL, EXP, MENU
    QSignalMapper *m_naviMapper = nullptr;
    QWidget *m_presetColumn = nullptr;
    QSplitter *m_presetSplitter = nullptr;
    QPushButton *m_addFiles = nullptr;
    QPushButton *m_refreshList = nullptr;
    QWidget *m_paramGroup = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_expButton = nullptr;
    QPushButton *m_volButton = nullptr;
    QList<QPushButton *> m_pedalButtons; // EXP, VOL
    QSignalMapper *m_pedalMapper = nullptr;
    QLabel *m_exp2StatusLabel = nullptr;
    QSignalMapper *m_buttonMapper = nullptr;
    // The CTRL, EXP and MENU pages are built when first needed; until then they are null, and a
    // report has nothing of them to refresh (a page is built from the image).
    Exp *m_exp = nullptr;
    Menu *m_menu = nullptr;
    QWidget *m_ctrlShade = nullptr;
    CCtrlDlg *m_ctrlDlg = nullptr;
    QBoxLayout *m_bodyLayout = nullptr;
    int m_pagesAt = 0; // where the EXP and MENU pages go in the body's row
    Exp *expPage();
    Menu *menuPage();
    CCtrlDlg *ctrlPage();

    // Module parameter page (modulepage.cpp).
    ModulePage *m_modulePage = nullptr;

    // The pages' changes (mainwindow_pageedits.cpp).
    void sendSystemBurst(int index);
    // True from the first edit of a burst until its timer fires.
    bool m_systemSendPending = false;

    QString m_presetListSelectColor;
    QString m_presetListHoverColor;

    // Device preset list and the name field (devicepresetlist.cpp).
    DevicePresetList *m_devicePresets = nullptr;
    // Drops between the two preset lists (mainwindow_presetfiles.cpp).
    // A drop's switch: device row, unit, chain view and name field on slot.
    void switchToSlot(int slot);
    // Computer preset list (computerpresetlist.cpp).
    ComputerPresetList *m_computerPresets = nullptr;
};

// Process-wide flags of the window, false at start.
extern std::atomic<bool> g_closeConfirmed;
extern std::atomic<bool> g_homePageRequested;
extern std::atomic<bool> g_shadowCreated;
