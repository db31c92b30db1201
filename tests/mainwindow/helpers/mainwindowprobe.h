#pragma once
// The window tests' one way into the window's internals.

#include <QList>
#include <QThread>

#include "mainwindow.h"

class MainWindowProbe {
public:
    explicit MainWindowProbe(MainWindow *window) : w(window) {}

    // Start-up and shutdown.
    usbReceiveThread *receive() const { return w->m_receive; }
    QThread &receiveWorker() const { return w->m_receiveWorker; }
    BackupFile *backup() const { return w->m_backup; }
    QThread &backupWorker() const { return w->m_backupWorker; }
    QWidget *shadow() const { return w->m_shadow; }

    // Layout and navigation.
    QList<QPushButton *> naviButtons() const { return w->m_naviButtons; }
    QList<QPushButton *> pedalButtons() const { return w->m_pedalButtons; }
    QWidget *presetColumn() const { return w->m_presetColumn; }
    QWidget *paramGroup() const { return w->m_paramGroup; }
    QWidget *ctrlShade() const { return w->m_ctrlShade; }
    CCtrlDlg *ctrlDlg() const { return w->m_ctrlDlg; }
    Exp *exp() const { return w->m_exp; }
    Menu *menu() const { return w->m_menu; }
    LoadingWidget *loadingWidget() const { return w->m_loadingWidget; }
    QLabel *exp2StatusLabel() const { return w->m_exp2StatusLabel; }
    int &openModule() const { return w->m_openModule; }
    void buttonClick(int id) const { w->buttonClick(id); }

private:
    MainWindow *w;
};
