#pragma once
// What the benchmarks of the real window share: the seeded unit they run against, the end of the
// start-up read, waiting with the event loop running, and quantiles.
#include "appfirmware.h"
#include "cglobaldatafunpro.h"
#include "devicestate.h"
#include "mylibusb.h"
#include "presetpacknum.h"
#include "virtualunit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace windowbench {

// A fresh bus with the editor's unit, 256 varied presets, not paced.
inline std::shared_ptr<vu::Unit> attachSeededUnit() {
    vu::reset();
    resetDeviceState();
    auto fw = std::make_shared<vu::AppFirmware>();
    fw->seedVaried(1);
    vu::Identity id;
    id.productId = MyLibusb::EditorProductId;
    id.release = MyLibusb::EditorRelease;
    return vu::attach(id, fw);
}

inline bool startupReadDone() {
    for (int n = 0; n < PresetCount; ++n)
        if (presetPackNum[n] < 8)
            return false;
    return m_cGlobalDataFunPro.CurPresetPackets >= 8;
}

// Runs the event loop until cond holds (true) or the time is up (false).
inline bool runUntil(const std::function<bool()> &cond, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

inline double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

} // namespace windowbench
