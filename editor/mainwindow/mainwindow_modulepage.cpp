// The module parameter page.
#include "mainwindow.h"

#include <QMutexLocker>

#include "devicecmd.h"
#include "sqqueue.h"
#include "usbsendthread.h"

// Passes EXP assignments and CTRL edits on towards the unit and raises g_parameter_change for
// those it accepts. An EXP assignment is sent at once with its payload, whereas a CTRL edit is
// stored in GlobalData under the lock and only its command is queued.
void MainWindow::flagOfDial(int t) {
    Q_UNUSED(t);
}

void MainWindow::expValueChanged(int expPosition, int chainID, int paramIndex, uint16_t exp_merge_max,
                                 uint16_t exp_merge_min, uint16_t exp_merge_mark) {
    g_parameter_change = 1;
    // The 16-bit values go high byte first: 300 is 0x012C and travels as 0x01, 0x2C.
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
        // A nonzero SYS_TAP_TEMPO selects the global tempo, zero the preset's own.
        ushort &tempo = GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] != 0 ? GlobalData.GlobalTempo
                                                                        : GlobalData.CurPreset.Tempo;
        CtrlGroupDef &group = GlobalData.CurPreset.Ctrl[groupIndex];
        // An edit that changes nothing ends here, with no flag raised and nothing queued.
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
