#pragma once
// Comparing presets as the virtual unit holds them.

#include <QString>

#include "appfirmware.h"

// The first field in which two presets the unit holds differ, as far as the editor's record carries
// them (N values and EXP entries of each module); empty when none does.
inline QString differenceOf(const vu::AppFirmware::Preset &a, const vu::AppFirmware::Preset &b) {
    if (a.name != b.name)
        return "name";
    if (a.chain != b.chain || a.chainSpare != b.chainSpare)
        return "chain";
    if (a.volume != b.volume || a.tempo != b.tempo || a.pedal1Mode != b.pedal1Mode ||
        a.spare843 != b.spare843)
        return "volume, tempo or pedal";
    for (int g = 0; g < 3; ++g)
        if (a.ctrl[g].status != b.ctrl[g].status || a.ctrl[g].stomp != b.ctrl[g].stomp ||
            a.ctrl[g].amp != b.ctrl[g].amp)
            return QString("ctrl %1").arg(g);
    for (int m = 0; m < vu::AppFirmware::ModuleCount; ++m) {
        const auto &x = a.modules[m], &y = b.modules[m];
        if (x.state != y.state || x.type != y.type)
            return QString("module %1 head").arg(m);
        for (int i = 0; i < vu::AppFirmware::ParamCount[m]; ++i) {
            if (x.value[i] != y.value[i])
                return QString("module %1 value %2").arg(m).arg(i);
            for (int s = 0; s < 6; ++s)
                if (x.exp[s][i] != y.exp[s][i])
                    return QString("module %1 exp %2.%3").arg(m).arg(s).arg(i);
        }
    }
    return QString();
}
