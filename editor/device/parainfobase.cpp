/*
 * Works out the highest index a parameter can take, from its step count or its number of labels.
 */
#include "parainfobase.h"

#include <algorithm>
#include <cmath>

int paraStepCount(float end, float start, float step) {
    if (step == 0)
        return 0;
    const float q = (end - start) / step;
    if (!std::isfinite(q) || q <= 0)
        return 0;
    // Adding 0.5 before truncating rounds to nearest: 0 to 1 by 0.1 gives 10. The cap keeps the
    // conversion within int.
    return int(std::min(double(q) + 0.5, 1e9));
}

int paraLastIndex(const ParaInfoBase &info) {
    if (info.type == ParaInfoBase::ParaList)
        return std::max(int(static_cast<const ParaListInfo &>(info).labels.size()) - 1, 0);
    const auto &range = static_cast<const ParaRangeInfo &>(info);
    return paraStepCount(range.max, range.min, range.step);
}
