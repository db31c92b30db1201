#pragma once
// The window tests' one way into the window's internals.

#include <QList>
#include <QPushButton>
#include <QStandardItemModel>
#include <QThread>
#include <functional>

#include "backupwindow.h"
#include "cctrldlg.h"
#include "chainview.h"
#include "circlesliderwithspinbox.h"
#include "computerpresetlist.h"
#include "custombutton.h"
#include "devicepresetlist.h"
#include "exp.h"
#include "irnrwindow.h"
#include "mainwindow.h"
#include "menu.h"
#include "modulepage.h"
#include "mycombobox.h"
#include "pedalpanel.h"

class MainWindowProbe {
public:
    explicit MainWindowProbe(MainWindow *window) : w(window) {}

    // Start-up and shutdown.
    usbReceiveThread *receive() const { return w->m_receive; }
    usbSendThread *send() const { return w->m_send; }
    QThread &receiveWorker() const { return w->m_receiveWorker; }
    BackupFile *backup() const { return w->m_backup; }
    QThread &backupWorker() const { return w->m_backupWorker; }
    QWidget *shadow() const { return w->m_shadow; }

    // Layout and navigation.
    QList<QPushButton *> naviButtons() const { return w->m_naviButtons; }
    QList<QPushButton *> pedalButtons() const { return w->m_pedals->buttons(); }
    QWidget *presetColumn() const { return w->m_presetColumn; }
    QWidget *paramGroup() const { return w->m_paramGroup; }
    QWidget *ctrlShade() const { return w->m_ctrlShade; }
    // The pages are built on first need; reaching one through the probe builds it.
    CCtrlDlg *ctrlDlg() const { return w->ctrlPage(); }
    Exp *exp() const { return w->expPage(); }
    Menu *menu() const { return w->menuPage(); }
    bool pagesBuilt() const { return w->m_ctrlDlg || w->m_exp || w->m_menu; }
    void buildPages() const {
        w->ctrlPage();
        w->expPage();
        w->menuPage();
    }
    LoadingWidget *loadingWidget() const { return w->m_loadingWidget; }
    // The window has shown the end of the start-up read (the image may be complete before it does).
    bool startupReadShown() const { return !w->m_startupReading; }
    QLabel *exp2StatusLabel() const { return w->m_pedals->exp2StatusLabel(); }
    int &openModule() const { return w->m_modulePage->m_openModule; }
    void buttonClick(int id) const { w->buttonClick(id); }
    // The page shown (0 home, 1 CTRL, 2 EXP, 3 MENU) from what the page switch shows and hides; -1
    // for a mix of them.
    int shownPage() const {
        const bool body = presetColumn()->isVisible() && paramGroup()->isVisible();
        if (body && ctrlDlg()->isVisible() && ctrlShade()->isVisible())
            return 1;
        if (body && !ctrlDlg()->isVisible() && !ctrlShade()->isVisible() && !exp()->isVisible() &&
            !menu()->isVisible())
            return 0;
        if (!body && exp()->isVisible() && !menu()->isVisible())
            return 2;
        if (!body && menu()->isVisible() && !exp()->isVisible())
            return 3;
        return -1;
    }
    // The one checked navigation button; -1 none, -2 more than one.
    int checkedNaviButton() const {
        int checked = -1;
        const auto buttons = naviButtons();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                checked = checked == -1 ? i : -2;
        return checked;
    }

    // Report dispatch.
    MyListWidget *deviceList() const { return w->m_devicePresets->list(); }
    QLineEdit *presetName() const { return w->m_devicePresets->nameField(); }
    void setCurrentModuleNo(int m) const { w->setCurrentModuleNo(m); }

    // Effect chain view.
    QVector<CustomButton *> chainButtons() const { return w->m_chainView->m_chainButtons; }
    QVector<CustomButton *> chainOrder() const { return w->m_chainView->m_chainOrder; }
    QWidget *chainRow() const { return w->m_chainView->m_chainRow; }
    // The row's order as chain bytes (module + 1), slot 0 first.
    QVector<int> chainBytes() const {
        QVector<int> chain;
        for (CustomButton *b : w->m_chainView->m_chainOrder)
            chain << w->m_chainView->m_chainButtons.indexOf(b) + 1;
        return chain;
    }
    void updateChainStatus() const { w->m_chainView->updateChainStatus(); }

    // Preset lists.
    ComputerPresetList *computerPresets() const { return w->m_computerPresets; }
    MyListWidget *computerList() const { return w->m_computerPresets->list(); }
    DevicePresetList *devicePresets() const { return w->m_devicePresets; }
    prompt *renameBox() const { return w->m_devicePresets->m_prompt; }
    void openRenameBox(QPoint pos) const { w->m_devicePresets->openRenameBox(pos); }
    void setChooseAddFile(std::function<QString()> choose) const {
        w->m_computerPresets->m_chooseAddFile = std::move(choose);
    }
    // Set before the window is built: the window lists the folder while it is built.
    static void setLocalPresetFolder(const QString &path) { ComputerPresetList::s_localPresetFolder = path; }

    // Module parameter page.
    ModulePage *modulePage() const { return w->m_modulePage; }
    MyComboBox *typeList() const { return w->m_modulePage->m_typeList; }
    QWidget *importWidget() const { return w->m_modulePage->m_importWidget; }
    int paraRowCount() const { return w->m_modulePage->m_paraModel->rowCount(); }
    CircleSliderWithSpinBox *paraControl(int row) const { return w->m_modulePage->paraControl(row); }
    bool moduleSendPending() const { return w->m_modulePage->m_moduleSendPending; }
    bool systemSendPending() const { return w->m_systemSendPending; }

    // IR and NR import window, backup window.
    bool transferRunning() const { return w->m_transfers.transferRunning(); }
    BackupWindow *backupWindow() const { return w->m_backupWindow; }
    IrNrWindow *irNrWindow() const { return w->m_irNrWindow; }

private:
    MainWindow *w;
};
