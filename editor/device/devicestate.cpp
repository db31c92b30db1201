/*
 * Resets image and accessor through their own functions, then clears the packet counts and the
 * command queue directly.
 */
#include "devicestate.h"

#include "cglobaldatafunpro.h"
#include "globaldata.h"
#include "presetpacknum.h"
#include "sqqueue.h"

void resetDeviceState() {
    resetGlobalData();
    m_cGlobalDataFunPro.resetState();
    for (auto &count : presetPackNum)
        count = 0;
    Queue::InitQueue(&cmdQueue);
}
