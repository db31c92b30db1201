#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// One catalogue parameter as the module page shows it. The record is read through a base
// pointer; `type` tells which of the derived records it is.
struct ParaInfoBase {
    enum ParaType : qint32 {
        ParaRange = 0,     // ParaRangeInfo
        ParaList = 1,      // ParaListInfo
        ParaRangeList = 2, // ParaRangeListInfo (also a ParaRangeInfo)
    };

    explicit ParaInfoBase(ParaType kind) : type(kind) {}
    virtual ~ParaInfoBase() = default;

    QString name;
    ParaType type;
    qint16 controlled = -1;
};

struct ParaRangeInfo : ParaInfoBase {
    ParaRangeInfo() : ParaInfoBase(ParaRange) {}

    float min = 0;
    float max = 100;
    float step = 1; // negative when the range runs downwards; never 0
    int decimals = 0;
    QString unit; // shown right after the number, leading space included

protected:
    explicit ParaRangeInfo(ParaType kind) : ParaInfoBase(kind) {}
};

struct ParaListInfo : ParaInfoBase {
    ParaListInfo() : ParaInfoBase(ParaList) {}

    QStringList labels;
};

struct ParaRangeListInfo : ParaRangeInfo {
    ParaRangeListInfo() : ParaRangeInfo(ParaRangeList) {}

    QStringList labels;
};

// The last step index of a numeric range: (end - start) / step rounded to the nearest step, 0 when the
// range is empty or the step is 0.
int paraStepCount(float end, float start, float step);

// The last value a parameter's word can hold, as its control on the module page takes it: the last step
// of a range, the last label of a list (0 for an empty list).
int paraLastIndex(const ParaInfoBase &info);
