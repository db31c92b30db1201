#pragma once

#include "parainfobase.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

// The parameters behind one value word of a module; normally exactly one.
struct ParaGroupInfo {
    std::vector<std::unique_ptr<ParaInfoBase>> paras;
};

struct ModuleTypeInfo {
    QString name;        // label of the type selector, e.g. "01: GEMSTONE COMP"
    quint16 import = 0;  // non-zero: a user slot for an impulse response or noise-reduction curve
    quint16 paraPos = 1; // 1-based type of the same module whose groups this type uses
    std::vector<ParaGroupInfo> groups;
};

struct ModuleInfo {
    QString name;
    std::vector<ModuleTypeInfo> types;
};
