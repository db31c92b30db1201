// The module parameter page.
#include "mainwindow.h"

#include <QComboBox>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QTimer>
#include <iterator>

#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "singleton.h"
#include "sqqueue.h"
#include "usbsendthread.h"
#include "xmlanalysis.h"

void MainWindow::flagOfDial(int t) {
    Q_UNUSED(t);
}

void MainWindow::expValueChanged(int expPosition, int chainID, int paramIndex, uint16_t exp_merge_max,
                                 uint16_t exp_merge_min, uint16_t exp_merge_mark) {
    g_parameter_change = 1;
    const uchar payload[9] = {uchar(expPosition),   uchar(chainID),
                              uchar(paramIndex),    uchar(exp_merge_max >> 8),
                              uchar(exp_merge_max), uchar(exp_merge_min >> 8),
                              uchar(exp_merge_min), uchar(exp_merge_mark >> 8),
                              uchar(exp_merge_mark)};
    m_send->SendDataToMcuUint8(CmdExpAssign, payload, sizeof payload);
}

void MainWindow::ctrltapValueChanged(int groupIndex, int stompTapAmpStatus, int stompBoxIndex, int ampIndex,
                                     int tap_bmp) {
    if (groupIndex < 0 || groupIndex > 2)
        return;
    {
        QMutexLocker lock(&g_globalDataLock);
        ushort &tempo = GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] != 0 ? GlobalData.GlobalTempo
                                                                        : GlobalData.CurPreset.Tempo;
        CtrlGroupDef &group = GlobalData.CurPreset.Ctrl[groupIndex];
        if (group.Status == stompTapAmpStatus && group.StompIndex == stompBoxIndex &&
            group.AmpCtrlIndex == ampIndex && tempo == tap_bmp)
            return;
        group.Status = uchar(stompTapAmpStatus);
        group.StompIndex = uchar(stompBoxIndex);
        group.AmpCtrlIndex = uchar(ampIndex);
        tempo = ushort(tap_bmp);
    }
    g_parameter_change = 1;
    slotNaviBarButtonMap(0);
    Queue::EnQueue(&cmdQueue, CmdCtrlTap);
}

void MainWindow::sysValueChanged(int index, int value) {
    if (value == m_cGlobalDataFunPro.GetSysModulePara(SysParaEnum(index)))
        return;
    if (index >= SYS_EQ_LOW_FREQ)
        m_cGlobalDataFunPro.SetSysModulePara(SysParaEnum(index), ushort(value));
    else
        m_cGlobalDataFunPro.SetSysModulePara(SysParaEnum(index), uchar(value));
    g_parameter_change = 1;
    if (m_sysSendPending)
        return;
    m_sysSendPending = true;
    // One send carries the whole block, every change of the burst included.
    QTimer::singleShot(100, this, [this, index]() {
        m_sysSendPending = false;
        static const int subPages[] = {1, 2, 2, 3, 5, 6, 6, 6, 6, 7, 7, 7, 7, 9, 10};
        const int sub = index < int(std::size(subPages)) ? subPages[index]
                        : index <= SYS_EQ_HIGH_CUT       ? 8
                                                         : -1;
        if (sub < 0)
            return;
        m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_MENU, sub);
        Queue::EnQueue(&cmdQueue, CmdSystemSettings);
    });
}

void MainWindow::flushTypeList(int module) {
    auto *types = findChild<QComboBox *>("stompBox");
    if (!types)
        return;
    const int current = types->currentIndex();
    const QSignalBlocker quiet(types);
    types->clear();
    types->addItems(Singleton<XmlAnalysis>::getInstance()->getModuleTypeNames(module));
    types->setCurrentIndex(current);
}

void MainWindow::moduleTypeNameListInit(int module) {
    m_openModule = module;
    flushTypeList(module);
}
