// Scenario files: one [unit] section per unit, an optional [bus] section.
#include "bus.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace vu {

namespace {

std::string trim(const std::string &s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Decimal unless written 0x...: a release of 200 is 200, not octal.
bool toLong(const std::string &v, long &out) {
    try {
        size_t used = 0;
        const bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
        out = std::stol(v, &used, hex ? 16 : 10);
        return used == v.size();
    } catch (...) {
        return false;
    }
}

bool toBool(const std::string &v, bool &out) {
    const std::string l = lower(v);
    if (l == "1" || l == "true" || l == "yes" || l == "on")
        out = true;
    else if (l == "0" || l == "false" || l == "no" || l == "off")
        out = false;
    else
        return false;
    return true;
}

struct Section {
    std::string name;
    int line = 0;
    std::vector<std::pair<std::string, std::string>> keys;
};

void warn(const std::string &path, int line, const std::string &what) {
    std::fprintf(stderr, "virtualunit: %s:%d: %s\n", path.c_str(), line, what.c_str());
}

// Keys of the core and the faults; false when the key is neither.
bool applyCoreKey(const std::string &key, const std::string &v, Identity &id, Faults &f, bool &paced,
                  std::string &role, bool &ok) {
    long n = 0;
    bool b = false;
    auto num = [&](auto &field) {
        ok = toLong(v, n);
        if (ok)
            field = decltype(+field)(n);
    };
    auto flag = [&](bool &field) {
        ok = toBool(v, b);
        if (ok)
            field = b;
    };
    ok = true;
    if (key == "vid") {
        ok = toLong(v, n);
        id.vendorId = uint16_t(n);
    } else if (key == "pid") {
        ok = toLong(v, n);
        id.productId = uint16_t(n);
    } else if (key == "release") {
        ok = toLong(v, n);
        id.release = uint16_t(n);
    } else if (key == "transport") {
        const std::string l = lower(v);
        ok = l == "hid" || l == "bulk";
        id.transport = l == "bulk" ? Transport::Bulk : Transport::Hid;
    } else if (key == "bus") {
        ok = toLong(v, n);
        id.bus = uint8_t(n);
    } else if (key == "address") {
        ok = toLong(v, n);
        id.address = uint8_t(n);
    } else if (key == "interfaces") {
        ok = toLong(v, n) && n > 0;
        id.numInterfaces = int(n);
    } else if (key == "endpoints") {
        // "0x81:2 0x01:2": address:bmAttributes, in descriptor order.
        std::vector<Endpoint> eps;
        std::string item;
        std::istringstream in(v);
        while (ok && in >> item) {
            const auto colon = item.find(':');
            long a = 0, t = 0;
            ok = colon != std::string::npos && toLong(item.substr(0, colon), a) &&
                 toLong(item.substr(colon + 1), t);
            eps.push_back({uint8_t(a), uint8_t(t)});
        }
        if (ok)
            id.endpoints = eps;
    } else if (key == "role")
        role = v;
    else if (key == "paced")
        flag(paced);
    else if (key == "no_reply")
        flag(f.noReply);
    else if (key == "no_reply_after")
        num(f.noReplyAfter);
    else if (key == "reply_delay_ms")
        num(f.replyDelayMs);
    else if (key == "short_write_after")
        num(f.shortWriteAfter);
    else if (key == "write_error_after")
        num(f.writeErrorAfter);
    else if (key == "read_error_after")
        num(f.readErrorAfter);
    else if (key == "open_fails")
        flag(f.openFails);
    else if (key == "claim_fails")
        flag(f.claimFails);
    else if (key == "detach_fails")
        flag(f.detachFails);
    else if (key == "kernel_driver_active")
        flag(f.kernelDriverActive);
    else if (key == "descriptor_fails")
        flag(f.descriptorFails);
    else if (key == "config_fails")
        flag(f.configFails);
    else if (key == "split_reports_at")
        num(f.splitReportsAt);
    else if (key == "bulk_out_timeouts") {
        // "100 0": each bulk OUT transfer in turn moves that many bytes, then times out.
        std::istringstream in(v);
        std::string item;
        f.bulkOutTimeouts.clear();
        while (ok && in >> item) {
            ok = toLong(item, n);
            f.bulkOutTimeouts.push_back(int(n));
        }
    } else
        return false;
    return true;
}

} // namespace

bool loadScenarioInto(Bus &bus, const std::string &path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "virtualunit: cannot read scenario %s\n", path.c_str());
        return false;
    }
    std::vector<Section> sections;
    std::string text;
    int lineNo = 0;
    bool ok = true;
    while (std::getline(in, text)) {
        ++lineNo;
        const std::string line = trim(text);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            sections.push_back({lower(trim(line.substr(1, line.size() - 2))), lineNo, {}});
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || sections.empty()) {
            warn(path, lineNo, "not a key = value line inside a section");
            ok = false;
            continue;
        }
        sections.back().keys.emplace_back(lower(trim(line.substr(0, eq))), trim(line.substr(eq + 1)));
    }

    for (const Section &s : sections) {
        if (s.name == "bus") {
            for (const auto &kv : s.keys) {
                bool b = false;
                if (kv.first == "trace") {
                    bus.setTraceFile(kv.second);
                    continue;
                }
                if (!toBool(kv.second, b)) {
                    warn(path, s.line, "bad value for " + kv.first);
                    ok = false;
                    continue;
                }
                std::lock_guard<std::mutex> lock(bus.m);
                if (kv.first == "list_fails")
                    bus.listFails = b;
                else if (kv.first == "hid_init_fails")
                    bus.hidInitFails = b;
                else if (kv.first == "usb_init_fails")
                    bus.usbInitFails = b;
                else {
                    warn(path, s.line, "unknown bus key " + kv.first);
                    ok = false;
                }
            }
            continue;
        }
        if (s.name != "unit") {
            warn(path, s.line, "unknown section [" + s.name + "]");
            ok = false;
            continue;
        }
        Identity id;
        Faults faults;
        bool paced = false;
        std::string role = "mode";
        std::vector<std::pair<std::string, std::string>> roleKeys;
        for (const auto &kv : s.keys) {
            bool good = true;
            if (!applyCoreKey(kv.first, kv.second, id, faults, paced, role, good))
                roleKeys.push_back(kv);
            else if (!good) {
                warn(path, s.line, "bad value for " + kv.first + ": " + kv.second);
                ok = false;
            }
        }
        std::shared_ptr<Firmware> fw = makeRole(role);
        if (!fw) {
            warn(path, s.line, "role \"" + role + "\" is not built; the unit answers as \"mode\"");
            fw = makeRole("mode");
        }
        for (const auto &kv : roleKeys)
            if (!fw->configure(kv.first, kv.second))
                warn(path, s.line, "key " + kv.first + " is not known to role " + role + ", ignored");
        std::shared_ptr<Unit> unit = bus.attach(id, fw);
        unit->setFaults(faults);
        unit->setPaced(paced);
    }
    return ok;
}

} // namespace vu
