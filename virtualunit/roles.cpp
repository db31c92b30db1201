// The role registry. Built-in roles are registered here explicitly, so that they exist in a
// static link too (nothing else would pull their object files in).
#include "virtualunit.h"

#include <mutex>

namespace vu {

namespace {

struct Registry {
    std::recursive_mutex m;
    std::map<std::string, RoleFactory> roles;
    bool builtinsDone = false;
};

Registry &registry() {
    static Registry *r = new Registry; // never destroyed, like the bus
    return *r;
}

void ensureBuiltins() {
    Registry &r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.m);
    if (r.builtinsDone)
        return;
    r.builtinsDone = true;
    registerModeRole();
    registerAppRole();
    registerBootRole();
}

} // namespace

void registerRole(const std::string &name, RoleFactory f) {
    ensureBuiltins();
    Registry &r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.m);
    r.roles[name] = std::move(f);
}

std::shared_ptr<Firmware> makeRole(const std::string &name) {
    ensureBuiltins();
    RoleFactory f;
    {
        Registry &r = registry();
        std::lock_guard<std::recursive_mutex> lock(r.m);
        auto it = r.roles.find(name);
        if (it == r.roles.end())
            return nullptr;
        f = it->second;
    }
    return f();
}

} // namespace vu
