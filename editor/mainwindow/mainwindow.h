#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <atomic>

#include "globaldata.h"
#include "mylibusb.h"

class Ui_MainWindow;
class usbReceiveThread;
class usbSendThread;
class BackupFile;
class prompt;
class LoadingWidget;
class QCloseEvent;

// Files of the computer preset list, by row.
extern QString User_wav_name[100];
extern QString User_wav_path[100];
// The empty preset that Clear copies into a slot.
extern KRPresetAppDataDef2 Preset_init;

// The application font: the resource font, or "宋体" when it cannot be loaded; 10 points.
QFont getDefultFont();

// The editor's main window and the hub between the device core and the pages. Each subject
// has its own source file: start-up and shutdown in mainwindow_startup.cpp, the unit's
// reports in mainwindow_dispatch.cpp, and so on.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // 1 lays the dark message overlay over the window, 0 hides it.
    void shadow_use(int mode);

signals:
    void StartReadThread();
    void flushExp(int modIndex);
    void clearExpData(int modIndex);
    void sig_getGlobalData();
    void sig_RecallFinish();

public slots:
    void DeviceDisconnect(bool Dis);
    void slotRecvDevVersion(int connect);
    void mac_update_ui(int a);
    void slotRecallFinish();
    // The unit's reports, by command byte.
    void readData(int cmd);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class tst_MainWindow;

    // Start-up (mainwindow_startup.cpp).
    bool USBInit();
    void qssInit();
    QStringList getQssFiles();
    void dataInit();
    void signalsInit();
    void popupInit();
    // Ends the send thread, the receive worker and the backup worker, then closes the link.
    void stopWorkers();

    Ui_MainWindow *ui;
    MyLibusb m_usb;
    QThread m_receiveWorker;
    usbReceiveThread *m_receive = nullptr;
    usbSendThread *m_send = nullptr;
    QThread m_backupWorker;
    BackupFile *m_backup = nullptr;
    prompt *m_prompt = nullptr;
    LoadingWidget *m_loadingWidget = nullptr;
    QWidget *m_shadow = nullptr;

    int m_openModule = 0;
    QString m_presetListSelectColor;
    QString m_presetListHoverColor;
    QStringList paraColorList;
    QStringList paraBgColorList;

    // Module parameter page (mainwindow_modulepage.cpp).
public slots:
    void sysValueChanged(int index, int value);

private:
    void flushTypeList(int module);
    void moduleTypeNameListInit(int module);
    bool m_sysSendPending = false;

    // IR and NR import window (mainwindow_irnr.cpp).
public slots:
    void importIrOrNr();
    void deleteIrOrNr();

private:
    // The 0-based type chosen in the module page's type list, -1 when none.
    int selectedTypeIndex() const;

    // Backup, restore and reset window (mainwindow_backup.cpp).
public slots:
    void backupClicked(int id);
    void resetClicked(int id);
    void slotGetGlobalData();
    // The unit's system report reloads the MENU page.
    void slotSystemReport(int cmd);

private:
    void Export_backups();
    bool WriteDataSegment(QString path);
    void Imoprt_backups();
    bool GetFileHeadData(QString path);
    // The restore's end: success only when every frame went out and every IR packet was taken.
    void recallProgressArrived(int value);
    void recallEnded(bool complete);
    // One transfer at a time (IR/NR upload or delete, backup, restore): a second one is refused, and
    // a close asked for meanwhile waits until the transfer ends.
    bool beginTransfer();
    void endTransfer();
    bool transferRunning() const { return m_transferRunning; }

    QString backupFilePath;
    bool m_transferRunning = false;
    bool m_closeAfterTransfer = false;
    int m_recallMaximum = 0;
    int m_recallSteps = 0;
    bool m_recallEnded = false;
};

// Process-wide flags of the window, false at start.
extern std::atomic<bool> g_closeConfirmed;
extern std::atomic<bool> g_homePageRequested;
extern std::atomic<bool> g_shadowCreated;
