#pragma once

#include <QObject>
#include <QString>

class BackupFile;
class LoadingWidget;
class QThread;
class TransferGate;
class TransferHost;
class usbSendThread;

// The backup, restore and reset window of the MENU page: the whole image to a ".gx" file, such a
// file back to the unit (which ends the editor), and the unit's factory reset.
class BackupWindow : public QObject {
    Q_OBJECT
public:
    // backup runs the restore in backupWorker; both stay the window's.
    BackupWindow(TransferHost *host, TransferGate *gate, LoadingWidget *loadingWidget, usbSendThread *send,
                 BackupFile *backup, QThread *backupWorker, QObject *parent = nullptr);

signals:
    void sig_getGlobalData();
    void sig_RecallFinish();

public slots:
    void backupClicked(int id);
    void resetClicked(int id);
    void slotGetGlobalData();

private:
    friend class MainWindowProbe;

    void Export_backups();
    bool WriteDataSegment(QString path);
    void Imoprt_backups();
    bool GetFileHeadData(QString path);
    // The restore's end: success only when every frame went out and every IR packet was taken.
    void recallProgressArrived(int value);
    void recallEnded(bool complete);

    TransferHost *m_host;
    TransferGate *m_gate;
    LoadingWidget *m_loadingWidget;
    usbSendThread *m_send;
    BackupFile *m_backup;
    QThread *m_backupWorker;

    QString backupFilePath;
    int m_recallMaximum = 0;
    int m_recallSteps = 0;
    bool m_recallEnded = false;
};
