// The unit's reports as the window shows them: each command byte refreshes only what it touches.
// Nothing here sends a change back, except the re-requests of incomplete presets.
#include <QAbstractItemView>
#include <QDebug>
#include <QLineEdit>
#include <QThread>
#include <QTime>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "cctrldlg.h"
#include "cglobaldatafunpro.h"
#include "chainorder.h"
#include "chainview.h"
#include "custombutton.h"
#include "devicecmd.h"
#include "devicepresetlist.h"
#include "exp.h"
#include "loadingwidget.h"
#include "mainwindow.h"
#include "menu.h"
#include "modulepage.h"
#include "mylistwidget.h"
#include "mymessagebox.h"
#include "presetpacknum.h"
#include "singleton.h"
#include "usbreceivethread.h"
#include "usbsendthread.h"
#include "xmlanalysis.h"

namespace {

// The pages built on first need: one not built yet is hidden.
bool shown(const QWidget *page) {
    return page && !page->isHidden();
}

void hideBuilt(QWidget *page) {
    if (page)
        page->hide();
}

constexpr int StartupPacketCount = PresetCount * DeviceCmdSize::PresetPacketCount;

} // namespace

void MainWindow::readData(int cmd) {
    dealReceiveData(cmd);
}

void MainWindow::applyReports() {
    // Each kind of news once, with the image as it stands: at one report per millisecond the window
    // still answers the user between bursts.
    const ReportBurst::Taken burst = m_receive->takeReports();
    for (int cmd : burst.commands)
        dealReceiveData(cmd, burst.counts[size_t(cmd)]);
}

void MainWindow::dealReceiveData(int cmd, int reports) {
    switch (cmd) {
    case CmdDisplayPage:
        setCurrentUI();
        break;
    case CmdIrNames:
    case CmdNrNames:
        setTypeName();
        break;
    case CmdCurrentPresetPackage: {
        // Each packet is signalled; when they come faster than the window handles them, all of
        // them find the download complete, so its end is handled once by the count of downloads.
        const int downloads = m_cGlobalDataFunPro.CurPresetDownloads;
        if (downloads != m_presetDownloadsEnded) {
            m_presetDownloadsEnded = downloads;
            presetDownloadEnded();
        }
        break;
    }
    case CmdChainOrder:
        m_chainView->updateChainSequence();
        break;
    case CmdSystemSettings:
        if (m_menu)
            m_menu->refreshSystemSetting();
        // The tap-tempo setting decides which tempo the CTRL page shows.
        refreshShownCtrlPage();
        break;
    case CmdExpAssign: {
        if (m_exp && m_exp->isVisible()) {
            int refresh[3];
            {
                // The accessor object has no reader of its EXP refresh triple, kept under the image lock.
                QMutexLocker lock(&g_globalDataLock);
                std::memcpy(refresh, m_cGlobalDataFunPro.ExpRefresh, sizeof refresh);
            }
            m_exp->refreshExpValue(refresh[0], refresh[1], refresh[2]);
        }
        break;
    }
    case CmdCtrlTap:
        if (m_ctrlDlg)
            m_ctrlDlg->refreshCtrltapValue();
        else
            CCtrlDlg::clampStoredTempos();
        break;
    case CmdPresetListPackage:
        countPresetListPackets(reports);
        break;
    case CmdPresetSelect: {
        const int n = m_cGlobalDataFunPro.GetCurrentPresetNum();
        if (n != m_devicePresets->list()->currentRow())
            m_devicePresets->selectDevicePresetRow(n);
        // The preset shown, selected again, comes back as stored: the edits go from the view too.
        setPresetNo(n);
        refreshHomeValue();
        refreshShownCtrlPage();
        break;
    }
    case CmdPresetSave: {
        const int c = m_cGlobalDataFunPro.GetSaveLocation();
        m_devicePresets->presetNameListInit();
        m_devicePresets->list()->setCurrentRow(c);
        setPresetName(c, m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(c)).trimmed());
        break;
    }
    case CmdPedalStatus:
        refreshPedals();
        break;
    default:
        if (isModuleCmd(cmd))
            setModuleValue(cmd - CmdModuleData);
        break;
    }
}

void MainWindow::refreshShownCtrlPage() {
    if (m_ctrlDlg && m_ctrlDlg->isVisible())
        m_ctrlDlg->refreshCtrltapValue();
}

void MainWindow::countPresetListPackets(int n) {
    if (m_presetListPackets < StartupPacketCount) {
        m_presetListPackets = std::min(m_presetListPackets + n, StartupPacketCount);
        m_loadingWidget->setProgressValue(m_presetListPackets);
    }
    if (m_presetListPackets >= StartupPacketCount)
        m_devicePresets->presetNameListInit();
}

void MainWindow::presetDownloadEnded() {
    if (judgePackageIndex()) {
        // The receive worker applies the re-requested presets meanwhile.
        qDebug() << "currentTime" << QTime::currentTime().toString(Qt::ISODate);
        QThread::msleep(1000);
        qDebug() << "sleep test";
        qDebug() << "currentTime" << QTime::currentTime().toString(Qt::ISODate);
    }
    m_loadingWidget->addProgressValue();
    m_devicePresets->presetNameListInit();
    m_startupReading = false;
    m_loadingWidget->hide();
    refreshHomeValue();
    setCurrentUI();
    const int n = m_cGlobalDataFunPro.GetCurrentPresetNum();
    m_devicePresets->selectDevicePresetRow(n);
    setPresetNo(n);
}

bool MainWindow::judgePackageIndex() {
    qDebug() << "judgePackageNum";
    bool requested = false;
    for (int n = 0; n < PresetCount; ++n) {
        const int packets = presetPackNum[n];
        if (packets == DeviceCmdSize::PresetPacketCount)
            continue;
        qDebug() << n << "total package:" << packets;
        const uchar preset = uchar(n);
        if (m_send->SendDataToMcuUint8(CmdPresetRequest, &preset, 1))
            requested = true;
    }
    return requested;
}

void MainWindow::setCurrentUI() {
    int sub = 0;
    const int page = m_cGlobalDataFunPro.GetCurrentDisplayUI(sub);
    switch (page) {
    case UI_HOME:
        if (sub >= 1 && sub <= ChainOrder::SlotCount) {
            showPopup(0);
            setCurrentModuleNo(sub - 1);
            slotNaviBarButtonMap(0);
        } else if (sub == 0) {
            showPopup(0);
            slotNaviBarButtonMap(0);
        }
        break;
    case UI_MENU:
        showPopup(3);
        slotNaviBarButtonMap(3);
        break;
    case UI_EXP:
        showPopup(2);
        slotNaviBarButtonMap(2);
        emit flushExp(m_modulePage->openModule());
        break;
    case UI_CTRL:
        showPopup(1);
        slotNaviBarButtonMap(1);
        break;
    default:
        break;
    }
}

void MainWindow::setPresetNo(const int &n) {
    uchar chain[ChainOrder::SlotCount];
    {
        // The accessor object has no reader of the chain bytes.
        QMutexLocker lock(&g_globalDataLock);
        std::memcpy(chain, GlobalData.CurPreset.ChainOrder, sizeof chain);
    }
    const int bad = ChainOrder::firstBadSlot(chain);
    if (bad < 0) {
        m_chainView->updateChainSequence();
    } else {
        qDebug() << "unrefresh" << bad << chain[bad];
        // The edit buffer keeps the chain shown, so no later chain write carries the bad one.
        m_chainView->storeChainOrder();
    }
    m_devicePresets->nameField()->setText(m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(n)).trimmed());
    m_chainView->updateChainStatus();
}

void MainWindow::setModuleValue(const int &m) {
    CustomButton *button = m_chainView->button(m);
    if (!button)
        return;
    const bool on = m_cGlobalDataFunPro.GetModuleState(static_cast<ModuleNumDef>(m)) != 0;
    if (m != m_modulePage->openModule()) {
        if (button->getSwitchStatus() != on)
            button->setSwitchStatus(on);
        return;
    }
    button->setSwitchStatus(on);
    m_modulePage->refreshFromImage(m, ModulePage::Report::ModuleData);
}

void MainWindow::setCurrentModuleNo(const int &m) {
    ChainView::setCurModule(m);
    CustomButton *button = m_chainView->button(m);
    if (!button)
        return;
    if (m != m_modulePage->openModule()) {
        if (CustomButton *open = m_chainView->button(m_modulePage->openModule()))
            open->setSelect(false);
        button->setSelect(true);
        m_modulePage->moduleTypeNameListInit(m);
        return;
    }
    button->setSwitchStatus(m_cGlobalDataFunPro.GetModuleState(static_cast<ModuleNumDef>(m)) != 0);
    m_modulePage->refreshFromImage(m, ModulePage::Report::Selected);
}

void MainWindow::setTypeName() {
    XmlAnalysis *catalogue = Singleton<XmlAnalysis>::getInstance();
    for (int s = 0; s < IrSlotCount; ++s) {
        const QString label = QString("%1: %2")
                                  .arg(s + 32, 2, 10, QLatin1Char('0'))
                                  .arg(m_cGlobalDataFunPro.GetSpecifyIrTypeName(ushort(s)))
                                  .trimmed();
        catalogue->setModuleTypeName(MODULE_CAB, 31 + s, label);
    }
}

void MainWindow::setPresetName(int row, const QString &name) {
    qDebug() << row << m_devicePresets->list()->currentRow();
    if (row == m_devicePresets->list()->currentRow())
        m_devicePresets->nameField()->setText(name);
}

void MainWindow::slotImputPresetProgress() {
    ++m_uploadPackets;
    m_loadingWidget->setProgressValue(m_uploadPackets);
    if (m_uploadPackets >= DeviceCmdSize::PresetPacketCount)
        endPresetUpload(true);
}

void MainWindow::slotImputPresetFailed(int packetsSent) {
    qWarning() << "preset upload ended after" << packetsSent << "packets";
    endPresetUpload(false);
}

void MainWindow::endPresetUpload(bool succeeded) {
    // The next upload counts its eight packets afresh.
    m_uploadPackets = 0;
    m_loadingWidget->hide();
    const bool cleared = Copy_count == -2;
    if (cleared)
        Copy_count = -1;
    QString text;
    if (succeeded)
        text = cleared ? tr("The Preset reset succeeded") : tr("The preset import was successful");
    else
        text = cleared ? tr("The Preset reset failed") : tr("The preset import failed");
    showMessage(tr("Prompt"), text, MyMessageBox::Ok);
}

void MainWindow::showPopup(int index) {
    switch (index) {
    case 0: {
        // Back from another page the DELAY times are worked out afresh (the tempo may have
        // changed there); a home page that is only confirmed keeps the page and what the user
        // is doing on it.
        const bool fromOtherPage = shown(m_ctrlDlg) || shown(m_menu) || shown(m_exp);
        m_presetColumn->show();
        m_paramGroup->show();
        m_ctrlShade->hide();
        hideBuilt(m_menu);
        const int open = m_modulePage->openModule();
        if (open == MODULE_DELAY && fromOtherPage)
            refreshHomeValue();
        m_modulePage->flagOfDial(m_cGlobalDataFunPro.GetModuleType(static_cast<ModuleNumDef>(open)));
        hideBuilt(m_exp);
        hideBuilt(m_ctrlDlg);
        break;
    }
    case 1:
        m_presetColumn->show();
        m_paramGroup->show();
        hideBuilt(m_menu);
        centreCtrlDlg();
        m_ctrlShade->show();
        m_ctrlShade->raise();
        ctrlPage()->show();
        hideBuilt(m_exp);
        break;
    case 2:
        m_paramGroup->hide();
        m_presetColumn->hide();
        hideBuilt(m_menu);
        m_ctrlShade->hide();
        expPage()->show();
        hideBuilt(m_ctrlDlg);
        break;
    case 3:
        hideBuilt(m_exp);
        hideBuilt(m_ctrlDlg);
        m_paramGroup->hide();
        m_presetColumn->hide();
        menuPage()->show();
        m_ctrlShade->hide();
        break;
    default:
        break;
    }
}
