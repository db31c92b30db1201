#include <QDebug>
#include <QLineEdit>
#include <QWidget>

#include "cctrldlg.h"
#include "cglobaldatafunpro.h"
#include "exp.h"
#include "loadingwidget.h"
#include "mainwindow.h"
#include "menu.h"
#include "mylistwidget.h"
#include "mymessagebox.h"

// The window's reaction to each report of the unit comes here.
void MainWindow::readData(int cmd) {
    Q_UNUSED(cmd);
}

void MainWindow::showPopup(int index) {
    switch (index) {
    case 0:
        m_presetColumn->show();
        m_paramGroup->show();
        m_ctrlShade->hide();
        m_menu->hide();
        if (m_openModule == 9)
            refreshHomeValue();
        flagOfDial(m_cGlobalDataFunPro.GetModuleType(static_cast<ModuleNumDef>(m_openModule)));
        m_exp->hide();
        m_ctrlDlg->hide();
        break;
    case 1:
        m_presetColumn->show();
        m_paramGroup->show();
        m_menu->hide();
        centreCtrlDlg();
        m_ctrlShade->show();
        m_ctrlShade->raise();
        m_ctrlDlg->show();
        m_exp->hide();
        break;
    case 2:
        m_paramGroup->hide();
        m_presetColumn->hide();
        m_menu->hide();
        m_ctrlShade->hide();
        m_exp->show();
        m_ctrlDlg->hide();
        break;
    case 3:
        m_exp->hide();
        m_ctrlDlg->hide();
        m_paramGroup->hide();
        m_presetColumn->hide();
        m_menu->show();
        m_ctrlShade->hide();
        break;
    default:
        break;
    }
}

void MainWindow::setPresetNo(const int &n) {
    m_presetName->setText(m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(n)).trimmed());
}

void MainWindow::setPresetName(int row, const QString &name) {
    qDebug() << row << m_deviceList->currentRow();
    if (row == m_deviceList->currentRow())
        m_presetName->setText(name);
}

void MainWindow::slotImputPresetProgress() {
    m_loadingWidget->addProgressValue();
    if (m_loadingWidget->getProgressValue() < 8)
        return;
    m_loadingWidget->hide();
    shadow_use(1);
    if (Copy_count == -2) {
        Copy_count = -1;
        MyMessageBox::showMessageBox(tr("Prompt"), tr("The Preset reset succeeded"), this, MyMessageBox::Ok);
    } else {
        MyMessageBox::showMessageBox(tr("Prompt"), tr("The preset import was successful"), this,
                                     MyMessageBox::Ok);
    }
    shadow_use(0);
}
