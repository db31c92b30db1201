#pragma once
// The window tests' one way into the window's internals.

#include <QList>
#include <QStandardItemModel>
#include <QThread>
#include <functional>

#include "circlesliderwithspinbox.h"
#include "mainwindow.h"
#include "mycombobox.h"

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

    // Preset lists.
    MyListWidget *deviceList() const { return w->m_deviceList; }
    MyListWidget *computerList() const { return w->m_computerList; }
    QLineEdit *presetName() const { return w->m_presetName; }
    prompt *renameBox() const { return w->m_prompt; }
    void setChooseAddFile(std::function<QString()> choose) const { w->m_chooseAddFile = std::move(choose); }
    // Set before the window is built: the window lists the folder while it is built.
    static void setLocalPresetFolder(const QString &path) { MainWindow::s_localPresetFolder = path; }

    // Module parameter page.
    MyComboBox *typeList() const { return w->m_typeList; }
    QWidget *importWidget() const { return w->m_importWidget; }
    int paraRowCount() const { return w->m_paraModel->rowCount(); }
    CircleSliderWithSpinBox *paraControl(int row) const { return w->paraControl(row); }
    bool moduleSendPending() const { return w->m_moduleSendPending; }
    bool systemSendPending() const { return w->m_systemSendPending; }

private:
    MainWindow *w;
};
