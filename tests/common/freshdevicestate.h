#pragma once
// Puts the device core's process-wide state back to power-on: the image, the packet counts, the
// accessor object's page and packet state (which outlive an image reset) and the command queue.

#include "cglobaldatafunpro.h"
#include "globaldata.h"
#include "presetpacknum.h"
#include "sqqueue.h"
#include "virtualunit.h"

inline void resetDeviceState() {
    resetGlobalData();
    for (auto &c : presetPackNum)
        c = 0;
    m_cGlobalDataFunPro.CurPresetPackets = 0;
    m_cGlobalDataFunPro.ReportedPage = 0;
    m_cGlobalDataFunPro.ReportedSub = 0;
    m_cGlobalDataFunPro.RequestedPage = 0;
    m_cGlobalDataFunPro.RequestedSub = 0;
    Queue::InitQueue(&cmdQueue);
}

// The editor's unit as a linked test attaches it: application firmware on the fixed HID ids.
inline vu::Identity editorUnitIdentity() {
    vu::Identity id;
    id.productId = 0x5706;
    id.release = 200;
    id.transport = vu::Transport::Hid;
    return id;
}
