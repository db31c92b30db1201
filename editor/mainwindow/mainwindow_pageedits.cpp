// The window's receivers of the EXP, CTRL and MENU pages' changes: each is stored or compared with
// the image and sent as the unit expects it.
#include <QDebug>
#include <QTimer>
#include <QtEndian>

#include "cglobaldatafunpro.h"
#include "chainbytes.h"
#include "chainview.h"
#include "devicecmd.h"
#include "mainwindow.h"
#include "modulepage.h"
#include "sqqueue.h"
#include "usbsendthread.h"

namespace {

// The MENU sub-page that shows a system setting; -1 for an index without one.
int systemSubPage(int index) {
    if (index == SYS_INPUT_LEVEL)
        return 1;
    if (index == SYS_LEFT_OUT || index == SYS_RIGHT_OUT)
        return 2;
    if (index == SYS_PREAMP_SYNC)
        return 3;
    if (index == SYS_TAP_TEMPO)
        return 5;
    if (index >= SYS_MIDI_PORT && index <= SYS_SYNC_CLOCK)
        return 6;
    if (index >= SYS_USB_OUT_LEFT && index <= SYS_PLAY_VOLUME)
        return 7;
    if (index == SYS_RESET)
        return 9;
    if (index == SYS_RESERVED_14)
        return 10;
    if (index >= SYS_GLOBAL_EQ && index <= SYS_EQ_HIGH_CUT)
        return 8;
    return -1;
}

} // namespace

void MainWindow::expValueChanged(int expPosition, int chainID, int paramIndex, uint16_t exp_merge_max,
                                 uint16_t exp_merge_min, uint16_t exp_merge_mark) {
    g_parameter_change = 1;
    uchar payload[DeviceCmdSize::ExpAssign] = {uchar(expPosition), uchar(chainID), uchar(paramIndex)};
    qToBigEndian<quint16>(exp_merge_max, payload + 3);
    qToBigEndian<quint16>(exp_merge_min, payload + 5);
    qToBigEndian<quint16>(exp_merge_mark, payload + 7);
    if (!m_send || !m_send->SendDataToMcuUint8(CmdExpAssign, payload, DeviceCmdSize::ExpAssign))
        qInfo() << "EXP assignment write failed" << expPosition << chainID << paramIndex;
}

void MainWindow::ctrltapValueChanged(int groupIndex, int stompTapAmpStatus, int stompBoxIndex, int ampIndex,
                                     int tap_bmp) {
    if (groupIndex < 0 || groupIndex > 2)
        return;
    {
        // The accessor object has no reader or writer of the CTRL groups and the tempos.
        QMutexLocker lock(&g_globalDataLock);
        ushort &tempo = GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] != 0 ? GlobalData.GlobalTempo
                                                                        : GlobalData.CurPreset.Tempo;
        CtrlGroupDef &group = GlobalData.CurPreset.Ctrl[groupIndex];
        if (group.Status == uchar(stompTapAmpStatus) && group.StompIndex == uchar(stompBoxIndex) &&
            group.AmpCtrlIndex == uchar(ampIndex) && tempo == ushort(tap_bmp))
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
    const auto para = SysParaEnum(index);
    if (m_cGlobalDataFunPro.GetSysModulePara(para) == value)
        return;
    if (index >= SYS_EQ_LOW_FREQ && index <= SYS_EQ_HIGH_CUT)
        m_cGlobalDataFunPro.SetSysModulePara(para, ushort(value));
    else
        m_cGlobalDataFunPro.SetSysModulePara(para, uchar(value));
    g_parameter_change = 1;

    if (m_systemSendPending)
        return;
    m_systemSendPending = true;
    QTimer::singleShot(ModulePage::BurstMs, this, [this, index]() { sendSystemBurst(index); });
}

void MainWindow::sendSystemBurst(int index) {
    m_systemSendPending = false;
    const int subPage = systemSubPage(index);
    if (subPage < 0)
        return;
    if (index == SYS_LEFT_OUT || index == SYS_RIGHT_OUT) {
        // One output through the CAB, the other THRU: the CAB has to come last in the chain.
        if (m_cGlobalDataFunPro.GetSysModulePara(SYS_LEFT_OUT) !=
            m_cGlobalDataFunPro.GetSysModulePara(SYS_RIGHT_OUT)) {
            {
                // The accessor object has no writer of the chain bytes.
                QMutexLocker lock(&g_globalDataLock);
                ChainBytes::moveCabLast(GlobalData.CurPreset.ChainOrder);
            }
            m_chainView->updateChainSequence();
            if (m_send)
                m_send->SendChaniData();
        }
    }
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_MENU, subPage);
    Queue::EnQueue(&cmdQueue, CmdSystemSettings);
}
