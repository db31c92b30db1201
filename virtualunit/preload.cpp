// Preloaded use: the bus is set up from the environment when a program first calls into
// hidapi or libusb. VU_SCENARIO names the scenario file, VU_TRACE the trace file.
#include "bus.h"

#include <cstdlib>

namespace vu {

void startFromEnvironment(Bus &bus) {
    if (const char *trace = std::getenv("VU_TRACE"); trace && *trace)
        bus.setTraceFile(trace);
    const char *scenario = std::getenv("VU_SCENARIO");
    if (!scenario || !*scenario) {
        std::fprintf(stderr, "virtualunit: VU_SCENARIO is not set, the bus is empty\n");
        return;
    }
    loadScenarioInto(bus, scenario);
}

} // namespace vu
