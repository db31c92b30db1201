#pragma once
// The effect catalogue as the window loads it at start-up: the preset readers check every value word
// against its parameter's range from it, and without it they would check none.
#include "fuzzcheck.h"
#include "singleton.h"
#include "xmlanalysis.h"

inline void loadCatalogueOnce() {
    static const bool loaded = Singleton<XmlAnalysis>::getInstance()->readXml(":/preset/preset/preset.xml");
    FUZZ_CHECK(loaded);
}
