/*
 * Simulates the application side of the unit: 256 one-byte preset slots, an edit buffer, global
 * settings and name tables, all guarded by m_mutex. onFrame unpacks a host frame and handle
 * changes the state under the lock, collecting replies in an Out list that send transmits once the
 * lock is released. Presets stay raw little-endian images; Preset is a decoded view used to build
 * and inspect them. The unprompted events change the edit buffer or status the same way and report
 * through the same send, where the configured corruption, splitting and disconnects are applied.
 */
#include "appfirmware.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace vu {

// Indexed by the zero-based module number, which is also the command minus 0x90 and the chain
// number minus 1. It fixes the length of module frames: module 0 has 4 parameters, so its report
// holds 2 + 4 = 6 words, or 12 bytes.
const int AppFirmware::ParamCount[ModuleCount] = {4, 4, 5, 6, 5, 3, 3, 9, 5, 6, 4};
// Highest type number of each module. Types count from 1, so seedVaried draws from 1 to this value
// inclusive.
const int AppFirmware::TypeCount[ModuleCount] = {3, 6, 20, 58, 61, 2, 2, 4, 13, 9, 7};

namespace {

// Type-1 values of each module: what a preset holds after a factory reset.
const std::vector<uint16_t> PowerOnValues[AppFirmware::ModuleCount] = {{56, 15, 3, 80},
                                                                       {27, 77, 65, 50},
                                                                       {40, 50, 50, 50, 100},
                                                                       {55, 80, 57, 39, 32, 45},
                                                                       {3, 0, 0, 0, 50},
                                                                       {120, 120, 0},
                                                                       {0, 0, 80},
                                                                       {32, 32, 32, 32, 32, 50, 0, 0, 0},
                                                                       {35, 80, 50, 70},
                                                                       {480, 25, 0, 20, 0, 0},
                                                                       {35, 50, 30, 35}};

// Words in a preset image are stored low byte first, while report payloads carry them high byte
// first, so each copy between the two must go through the matching pair of helpers. 300 (0x012C)
// is 2C 01 in an image and 01 2C in a payload. None of these helpers checks bounds; the caller
// guarantees two bytes at the given offset.
void put16le(Bytes &b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
uint16_t get16le(const Bytes &b, size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}
void push16be(Bytes &b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
uint16_t get16be(const Bytes &b, size_t at) {
    return uint16_t((b[at] << 8) | b[at + 1]);
}

// Small deterministic generator (no dependence on the library's random engines).
struct Lcg {
    uint32_t s;
    // The multiplier is odd and the arithmetic wraps at 32 bits, so different seeds give different
    // starting states, even neighbouring ones.
    explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    uint32_t next() {
        s = s * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped and 24
        // bits are returned.
        return s >> 8;
    }
    // Both ends are included: range(40, 260) picks from 221 values. hi must not be below lo; hi ==
    // lo - 1 would make the divisor zero.
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
};

// Module blocks have a fixed stride and lie in module order, not chain order. A chain entry c
// therefore belongs to moduleAt(c - 1).
size_t moduleAt(int m) {
    return size_t(AppFirmware::Raw::ModuleBase + AppFirmware::Raw::ModuleStride * m);
}

// Base 0 accepts decimal, 0x hexadecimal and leading-zero octal, so "0x10" gives 16 and "010"
// gives 8. On failure out keeps its old value, which callers use as their default.
bool toInt(const std::string &s, int &out) {
    char *end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    // Both tests are needed: strtol stops at the x in "12x", while an empty string leaves end on
    // the terminator and would otherwise pass as 0.
    if (s.empty() || *end != '\0')
        return false;
    out = int(v);
    return true;
}

// Names a player might give presets, so a window on the seeded unit looks like one in use.
const char *const PresetStyles[] = {"Clean",  "Crunch", "Lead",    "Blues", "Metal", "Ambient",
                                    "Funk",   "Jazz",   "Country", "Fuzz",  "Surf",  "Doom",
                                    "Chorus", "Twang",  "Drive",   "Swell"};

// The last step of each parameter of a module's types (the effect catalogue's ranges), so that seeded
// presets hold only values a unit holds; -1 for a value word the type gives no parameter.
struct StepRow {
    int module, firstType, lastType;
    int last[9];
};
// A row covers an inclusive range of types of one module. Entries left out of a row are
// zero-initialised and lastStep reads them as -1, so a real parameter must never be listed with a
// last step of 0.
const StepRow LastSteps[] = {
    {0, 1, 2, {120, 45, 100, 100}},
    {0, 3, 3, {100, 100, -1, -1}},
    {1, 1, 2, {37, 100, 100, 100}},
    {1, 3, 6, {100, 100, 100, 100}},
    {2, 1, 20, {100, 100, 100, 100, 100}},
    {3, 1, 58, {100, 100, 100, 100, 100, 100}},
    {4, 1, 61, {4, 781, 17001, 100, 100}},
    {5, 1, 2, {132, 132, 100}},
    {6, 1, 1, {100, 100, 100}},
    {6, 2, 2, {100, -1, -1}},
    {7, 1, 2, {64, 64, 64, 64, 64, 100, -1, -1, -1}},
    {7, 3, 3, {64, 64, 64, 64, 64, 64, 100, -1, -1}},
    {7, 4, 4, {19940, 64, 19940, 64, 19940, 64, 781, 17001, 100}},
    {8, 1, 4, {100, 100, 100, 100, -1}},
    {8, 5, 6, {100, 100, 100, -1, -1}},
    {8, 7, 7, {100, 100, 100, 2, -1}},
    {8, 8, 8, {200, 100, 100, -1, -1}},
    {8, 9, 9, {42600, 15, 100, 100, -1}},
    {8, 10, 11, {240, 100, 100, -1, -1}},
    {8, 12, 13, {100, 100, 100, -1, -1}},
    {9, 1, 1, {1980, 100, 9, 100, -1, -1}},
    {9, 2, 2, {1980, 100, 9, 100, 100, -1}},
    {9, 3, 4, {1980, 100, 9, 100, -1, -1}},
    {9, 5, 5, {1980, 100, 100, 9, 100, -1}},
    {9, 6, 8, {1980, 100, 9, 100, -1, -1}},
    {9, 9, 9, {1980, 1980, 100, 9, 9, 100}},
    {10, 1, 7, {200, 100, 100, 100}},
};

// The last step of value word i of module m with type t; -1 for a word of no parameter.
int lastStep(int m, int t, int i) {
    // The first matching row wins. Module 4, type 5, word 1 gives 781; module 0, type 3, word 2
    // gives -1 because that type has two parameters. Words from index 9 up lie beyond the table
    // and also give -1.
    for (const StepRow &r : LastSteps)
        if (r.module == m && t >= r.firstType && t <= r.lastType)
            return i < 9 && r.last[i] != 0 ? r.last[i] : -1; // a row's unlisted entries are 0
    return -1;
}
} // namespace

AppFirmware::AppFirmware() {
    seedPowerOn();
}

// Encodes a Preset as a raw image. Zero for fillerSeed leaves the bytes that Preset doesn't model
// at zero; another value fills them repeatably. The filler goes in before the fields, so wherever
// the two might meet the preset's own value stands.
Bytes AppFirmware::buildImage(const Preset &p, uint32_t fillerSeed) {
    Bytes img(ImageSize, 0);
    if (fillerSeed) {
        // Bytes the unit keeps but the editor only carries.
        Lcg g(fillerSeed);
        for (int m = 0; m < ModuleCount; ++m) {
            const size_t at = moduleAt(m);
            for (int i : {0, 1, 2, 3, 6, 7})
                img[at + i] = uint8_t(g.next());
            for (int i = 8; i < 53; ++i)
                img[at + i] = uint8_t(g.next());
        }
        for (int i = 2392; i < Raw::CtrlBase; ++i)
            img[i] = uint8_t(g.next());
        // Each control group takes four bytes, and Preset has no field for the one at offset 2.
        for (int gi = 0; gi < 3; ++gi)
            img[Raw::CtrlBase + 4 * gi + 2] = uint8_t(g.next());
        for (int i : {2443, 2446, 2447, 2448, 2449, 2450, 2451, 2452, 2453, 2456, 2457, 2458, 2459, 2460,
                      2461, 2462, 2463, 2487})
            img[i] = uint8_t(g.next());
    }
    // A longer name is cut at 16 bytes. A shorter one is ended by the zeros already in the image,
    // and one of exactly 16 has no terminator.
    for (size_t i = 0; i < 16 && i < p.name.size(); ++i)
        img[i] = uint8_t(p.name[i]);
    for (int m = 0; m < ModuleCount; ++m) {
        const size_t at = moduleAt(m);
        const Module &mod = p.modules[m];
        img[at + Raw::State] = mod.state;
        img[at + Raw::Type] = mod.type;
        for (int i = 0; i < 13; ++i)
            put16le(img, at + Raw::Value + 2 * i, mod.value[i]);
        for (int a = 0; a < 6; ++a)
            for (int i = 0; i < 11; ++i)
                put16le(img, at + Raw::Exp + Raw::ExpStride * a + 2 * i, mod.exp[a][i]);
    }
    for (int g = 0; g < 3; ++g) {
        img[Raw::CtrlBase + 4 * g] = p.ctrl[g].status;
        img[Raw::CtrlBase + 4 * g + 1] = p.ctrl[g].stomp;
        img[Raw::CtrlBase + 4 * g + 3] = p.ctrl[g].amp;
    }
    img[Raw::Pedal1Mode] = p.pedal1Mode;
    img[Raw::Spare843] = p.spare843;
    std::copy(p.chain.begin(), p.chain.end(), img.begin() + Raw::Chain);
    std::copy(p.chainSpare.begin(), p.chainSpare.end(), img.begin() + Raw::ChainSpare);
    img[Raw::Volume] = p.volume;
    put16le(img, Raw::Tempo, p.tempo);
    return img;
}

// Decodes the fields buildImage writes and drops the filler, so parsing an image and building it
// again does not restore every byte. Code that must preserve a preset has to copy the image
// itself. An image that is too short yields a default Preset.
AppFirmware::Preset AppFirmware::parseImage(const Bytes &img) {
    Preset p;
    if (img.size() < size_t(ImageSize))
        return p;
    // Stops at the first zero or after 16 bytes, since a full-length name has no terminator.
    for (size_t i = 0; i < 16 && img[i]; ++i)
        p.name.push_back(char(img[i]));
    for (int m = 0; m < ModuleCount; ++m) {
        const size_t at = moduleAt(m);
        Module &mod = p.modules[m];
        mod.state = img[at + Raw::State];
        mod.type = img[at + Raw::Type];
        for (int i = 0; i < 13; ++i)
            mod.value[i] = get16le(img, at + Raw::Value + 2 * i);
        for (int a = 0; a < 6; ++a)
            for (int i = 0; i < 11; ++i)
                mod.exp[a][i] = get16le(img, at + Raw::Exp + Raw::ExpStride * a + 2 * i);
    }
    for (int g = 0; g < 3; ++g) {
        p.ctrl[g].status = img[Raw::CtrlBase + 4 * g];
        p.ctrl[g].stomp = img[Raw::CtrlBase + 4 * g + 1];
        p.ctrl[g].amp = img[Raw::CtrlBase + 4 * g + 3];
    }
    p.pedal1Mode = img[Raw::Pedal1Mode];
    p.spare843 = img[Raw::Spare843];
    std::copy(img.begin() + Raw::Chain, img.begin() + Raw::Chain + 11, p.chain.begin());
    std::copy(img.begin() + Raw::ChainSpare, img.begin() + Raw::ChainSpare + 11, p.chainSpare.begin());
    p.volume = img[Raw::Volume];
    p.tempo = get16le(img, Raw::Tempo);
    return p;
}

// Gives every slot the same image and loads it as the edit buffer. Like seedVaried, it leaves the
// frame counter, the drop, corrupt, split and disconnect settings, and the log of 0xA3 payloads
// untouched, so reseeding does not restart those.
void AppFirmware::seedPowerOn() {
    Preset p;
    // Chain entries are module numbers from 1 to 11, here in module order.
    for (int i = 0; i < 11; ++i)
        p.chain[i] = uint8_t(i + 1);
    p.volume = 50;
    p.tempo = 120;
    p.pedal1Mode = 1;
    for (int m = 0; m < ModuleCount; ++m)
        std::copy(PowerOnValues[m].begin(), PowerOnValues[m].end(), p.modules[m].value.begin());
    const Bytes img = buildImage(p);

    std::lock_guard<std::mutex> lock(m_mutex);
    m_presets.assign(PresetCount, img);
    m_edit = img;
    m_current = 0;
    m_module = 0;
    // Byte 4 is 0, so tempo() reads the preset's tempo and not m_globalTempo. Bytes and words are
    // in payload order, as systemPayload sends them.
    m_system.bytes = {10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 50, 50, 0, 0};
    // Global EQ steps inside the MENU page's knob ranges (MID FREQ has 700 steps): 120 Hz, 0 dB, 740 Hz,
    // 0 dB, 4940 Hz, 0 dB, both cuts off.
    m_system.words = {40, 32, 440, 32, 3940, 32, 0, 0};
    m_globalTempo = 120;
    m_ir.assign(IrSlots, std::string());
    m_nr.assign(NrSlots, std::string());
    m_page = 0;
    m_sub = 1;
    m_pedal1 = 1;
    m_pedal2 = 0;
}

// Fills the unit with different but repeatable contents: the same seed gives the same state. The
// values depend on the order of the draws, so adding, removing or moving a call to g changes what
// follows it for every seed.
void AppFirmware::seedVaried(uint32_t seed) {
    std::vector<Bytes> presets;
    presets.reserve(PresetCount);
    for (int n = 0; n < PresetCount; ++n) {
        // Each preset has its own generator, so a change in how many draws one preset takes does
        // not disturb the next. The presets are built before the lock is taken and then moved in
        // as a whole.
        Lcg g(seed * 1000u + uint32_t(n));
        Preset p;
        // Slots 7, 57, 107 and so on are unnamed. Slots 0, 37, 74 and so on get a full 16-byte
        // name: slot 37 becomes "Sixteen Chars 47", 14 characters plus two digits, and the 10 + n
        // % 90 keeps the number at two digits.
        if (n % 50 == 7)
            p.name.clear(); // shows as "Empty"
        else if (n % 37 == 0)
            p.name = "Sixteen Chars " + std::to_string(10 + n % 90); // exactly 16 bytes, no terminator
        else
            p.name = std::string(PresetStyles[g.range(0, int(std::size(PresetStyles)) - 1)]) + " " +
                     std::to_string(n);
        for (int i = 0; i < 11; ++i)
            p.chain[i] = uint8_t(i + 1);
        // Shuffles by swaps from the last entry down, so the chain stays a permutation in which
        // each module from 1 to 11 appears once.
        for (int i = 10; i > 0; --i)
            std::swap(p.chain[i], p.chain[g.range(0, i)]);
        for (auto &b : p.chainSpare)
            b = uint8_t(g.next());
        p.volume = uint8_t(g.range(0, 100));
        p.tempo = uint16_t(g.range(40, 260));
        for (int m = 0; m < ModuleCount; ++m) {
            Module &mod = p.modules[m];
            mod.state = uint8_t(m == 3 ? g.range(0, 2) : g.range(0, 1));
            // The type must be drawn before the values, because top() looks up each limit by
            // mod.type.
            mod.type = uint8_t(g.range(1, TypeCount[m]));
            // Each word within its parameter's steps; a word of no parameter anywhere in 0..100.
            const auto top = [&](int i) {
                const int last = lastStep(m, mod.type, i);
                return last < 0 ? 100 : last;
            };
            // Words past ParamCount get arbitrary 16-bit values. modulePayload leaves them out,
            // but the preset packets carry them.
            for (int i = 0; i < 13; ++i)
                mod.value[i] = uint16_t(i < ParamCount[m] ? g.range(0, top(i)) : g.next());
            // The six rows are two groups of three: an upper value, a lower value drawn from 0 up
            // to that upper value, and a 0 or 1. If max is 60, row 1 lies in 0..60. Command 0xA3
            // writes one such group at a time.
            for (int i = 0; i < 11; ++i) {
                const bool used = i < ParamCount[m];
                const int max = g.range(0, used ? top(i) : 100);
                mod.exp[0][i] = uint16_t(used ? max : g.next());
                mod.exp[1][i] = uint16_t(used ? g.range(0, max) : g.next());
                mod.exp[2][i] = uint16_t(used ? g.range(0, 1) : g.next());
                const int max2 = g.range(0, used ? top(i) : 100);
                mod.exp[3][i] = uint16_t(used ? max2 : g.next());
                mod.exp[4][i] = uint16_t(used ? g.range(0, max2) : g.next());
                mod.exp[5][i] = uint16_t(used ? g.range(0, 1) : g.next());
            }
        }
        p.pedal1Mode = uint8_t(g.range(0, 1));
        p.spare843 = uint8_t(g.next());
        for (auto &c : p.ctrl) {
            c.status = uint8_t(g.range(0, 2));
            c.stomp = uint8_t(g.range(0, 11));
            c.amp = uint8_t(g.range(0, 2));
        }
        // The + 1 keeps seed 0, slot 0 from passing 0, which buildImage takes as no filler.
        presets.push_back(buildImage(p, seed * 7919u + uint32_t(n) + 1));
    }
    Lcg g(seed);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_presets = std::move(presets);
    m_current = int(seed % PresetCount);
    m_edit = m_presets[m_current];
    m_module = int(seed % ModuleCount);
    // Byte 0 gets 0..20, bytes 11 and 12 get 0..100 and the rest are switches of 0 or 1. Byte 4
    // may come out as 1, in which case the tempo in use is the global one.
    for (int i = 0; i < 15; ++i)
        m_system.bytes[i] = uint8_t(g.range(0, i == 0 ? 20 : (i >= 11 && i <= 12 ? 100 : 1)));
    m_system.bytes[13] = 0; // no reset pending
    // Global EQ steps inside each knob's range, as a unit holds them: LOW/MID/HIGH FREQ, the gains,
    // LOW CUT, HIGH CUT.
    static const int lastStep[8] = {220, 64, 700, 64, 5000, 64, 981, 17001};
    for (size_t i = 0; i < m_system.words.size(); ++i)
        m_system.words[i] = uint16_t(g.range(0, lastStep[i]));
    m_globalTempo = uint16_t(g.range(40, 260));
    m_ir.assign(IrSlots, std::string());
    for (int s = 0; s < IrSlots; s += 2)
        m_ir[s] = s == 4 ? "Fifteen chars!!" : "IR Cab " + std::to_string(s + 1);
    m_nr.assign(NrSlots, std::string());
    for (int s = 0; s < NrSlots; s += 3)
        m_nr[s] = "NR Curve " + std::to_string(s + 1);
    m_page = 0;
    m_sub = m_module + 1;
    m_pedal1 = 1;
    m_pedal2 = int(seed & 1);
}

// ---------------------------------------------------------------------------------------------------------

Bytes AppFirmware::presetImage(int n) const {
    // The getters lock and return copies, so a result stays valid while later frames change the
    // state. A slot number out of range gives an empty result.
    std::lock_guard<std::mutex> lock(m_mutex);
    return n >= 0 && n < PresetCount ? m_presets[n] : Bytes();
}
Bytes AppFirmware::editImage() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_edit;
}
int AppFirmware::currentPreset() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}
int AppFirmware::currentModule() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_module;
}
AppFirmware::System AppFirmware::system() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_system;
}
void AppFirmware::setSystem(const System &s) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_system = s;
}
uint16_t AppFirmware::globalTempo() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_globalTempo;
}
std::string AppFirmware::irName(int slot) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return slot >= 0 && slot < IrSlots ? m_ir[slot] : std::string();
}
std::string AppFirmware::nrName(int slot) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return slot >= 0 && slot < NrSlots ? m_nr[slot] : std::string();
}
std::pair<int, int> AppFirmware::page() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_page, m_sub};
}
std::pair<int, int> AppFirmware::pedalStatus() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_pedal1, m_pedal2};
}
std::string AppFirmware::version() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return version2;
}
int AppFirmware::framesSent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}
std::vector<std::pair<uint8_t, Bytes>> AppFirmware::expAssignments() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_expLog;
}

// Sets a slot directly, padding a short image with zeros and cutting a long one, because
// presetPackets slices images without checking their size. If the slot is the current one, the
// edit buffer is replaced too and unsaved edits are lost.
void AppFirmware::setPresetImage(int n, const Bytes &image) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (n < 0 || n >= PresetCount)
        return;
    Bytes img = image;
    img.resize(ImageSize, 0);
    m_presets[n] = img;
    if (n == m_current)
        m_edit = img;
}
void AppFirmware::setCurrentPreset(int n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (n < 0 || n >= PresetCount)
        return;
    m_current = n;
    m_edit = m_presets[n];
}
void AppFirmware::setIrName(int slot, const std::string &name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (slot >= 0 && slot < IrSlots)
        m_ir[slot] = name.substr(0, NameBytes);
}
void AppFirmware::setNrName(int slot, const std::string &name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (slot >= 0 && slot < NrSlots)
        m_nr[slot] = name.substr(0, NameBytes);
}
void AppFirmware::setVersion(const std::string &v) {
    std::lock_guard<std::mutex> lock(m_mutex);
    version2 = v.substr(0, VersionSize);
}
void AppFirmware::setPageEcho(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pageEcho = on;
}
void AppFirmware::setEcho(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_echo = on;
}
// A negative packet number stands for all packets of the preset. Drops affect the 0xE0 dump, not
// the single-preset reply 0xA7, and last through repeated dumps until clearDrops.
void AppFirmware::dropPacket(int preset, int packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (packet < 0)
        for (int k = 0; k < PacketCount; ++k)
            m_drops.insert({preset, k});
    else
        m_drops.insert({preset, packet});
}
void AppFirmware::clearDrops() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drops.clear();
}
// The index counts frames as send numbers them, over the whole life of this object and across
// requests. Packets left out by dropPacket never reach send and take no number.
void AppFirmware::corruptFrame(int index) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_corrupt.insert(index);
}
// Zero or a negative value sends frames whole, as does a position at or past the end of a frame.
void AppFirmware::setSplitAt(int byte) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_splitAt = byte;
}
// A negative count turns this off. With 3, the frame that brings the total to three is still sent,
// then the unit leaves the bus and the remaining replies are discarded.
void AppFirmware::setDisconnectAfter(int frames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_disconnectAfter = frames;
}
void AppFirmware::setDisconnectAtUpload(int packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_disconnectAtUpload = packet;
}

// ---------------------------------------------------------------------------------------------------------
// Report payloads (called under the state lock).

Bytes AppFirmware::systemPayload() const {
    // 15 single bytes, 8 big-endian words and a closing zero make 32 bytes. The 0xA1 handler needs
    // just the first 31.
    Bytes p(m_system.bytes.begin(), m_system.bytes.end());
    for (uint16_t w : m_system.words)
        push16be(p, w);
    p.push_back(0);
    return p;
}

// Each name fills a cell of NameBytes, padded with zeros, so slot s starts at s * NameBytes and
// empty slots still take their space.
Bytes AppFirmware::namesPayload(const std::vector<std::string> &names) const {
    Bytes p(names.size() * NameBytes, 0);
    for (size_t s = 0; s < names.size(); ++s)
        std::copy(names[s].begin(), names[s].begin() + std::min<size_t>(names[s].size(), NameBytes),
                  p.begin() + s * NameBytes);
    return p;
}

// State and type are single bytes in the image but go out as words. The report stops after the
// parameter values; the assignment rows that the host sends with the same command are not
// returned.
Bytes AppFirmware::modulePayload(int m) const {
    const size_t at = moduleAt(m);
    Bytes p;
    push16be(p, m_edit[at + Raw::State]);
    push16be(p, m_edit[at + Raw::Type]);
    for (int i = 0; i < ParamCount[m]; ++i)
        push16be(p, get16le(m_edit, at + Raw::Value + 2 * i));
    return p;
}

// System byte 4 chooses between one tempo for the whole unit and the tempo in the edit buffer.
// setTempo follows the same switch, so a value written is the value read back until the byte
// changes. Neither locks, so the caller must hold m_mutex.
uint16_t AppFirmware::tempo() const {
    return m_system.bytes[4] ? m_globalTempo : get16le(m_edit, Raw::Tempo);
}

void AppFirmware::setTempo(uint16_t t) {
    if (m_system.bytes[4])
        m_globalTempo = t;
    else
        put16le(m_edit, Raw::Tempo, t);
}

Bytes AppFirmware::ctrlPayload() const {
    Bytes p;
    for (int g = 0; g < 3; ++g) {
        p.push_back(m_edit[Raw::CtrlBase + 4 * g]);
        p.push_back(m_edit[Raw::CtrlBase + 4 * g + 1]);
        // The tempo is repeated in each of the three groups of five bytes: status, stomp, two
        // tempo bytes, amp.
        push16be(p, tempo());
        p.push_back(m_edit[Raw::CtrlBase + 4 * g + 3]);
    }
    return p;
}

Bytes AppFirmware::chainPayload() const {
    Bytes p(m_edit.begin() + Raw::Chain, m_edit.begin() + Raw::Chain + 11);
    for (int i = 0; i < 11; ++i) {
        // The entry is copied out before push_back, which may move the vector's storage. The loop
        // reads the 11 chain entries while the states are added behind them, in chain order. An
        // entry outside 1..11 reports state 0.
        const int c = p[i];
        p.push_back(c >= 1 && c <= 11 ? m_edit[moduleAt(c - 1) + Raw::State] : 0);
    }
    return p;
}

void AppFirmware::presetPackets(uint8_t cmd, int n, const Bytes &image, Out &out) const {
    for (int k = 0; k < PacketCount; ++k) {
        // The slot number is split into high and low byte, followed by the packet number, the same
        // positions an 0x83 upload uses. The image must hold at least PacketCount * PacketSize
        // bytes.
        Bytes p{1, uint8_t(n >> 8), uint8_t(n), uint8_t(k)};
        p.insert(p.end(), image.begin() + PacketSize * k, image.begin() + PacketSize * (k + 1));
        out.emplace_back(cmd, std::move(p));
    }
}

// ---------------------------------------------------------------------------------------------------------

bool AppFirmware::handle(uint8_t cmd, const Bytes &pl, Out &out) {
    if (cmd >= 0x90 && cmd <= 0x9A) {
        const int m = cmd - 0x90, n = ParamCount[m];
        // State and type words, n values and six assignment rows of n words make 2 + 7n words.
        // Module 0 with n = 4 needs 60 bytes: values start at 4, row 0 at 12 and row 5 at 52.
        if (pl.size() < size_t(2 * (2 + 7 * n)))
            return true;
        const size_t at = moduleAt(m);
        // The payload words are big-endian, so the one-byte state and type are in the low bytes at
        // 1 and 3.
        m_edit[at + Raw::State] = pl[1];
        m_edit[at + Raw::Type] = pl[3];
        for (int i = 0; i < n; ++i)
            put16le(m_edit, at + Raw::Value + 2 * i, get16be(pl, size_t(4 + 2 * i)));
        for (int a = 0; a < 6; ++a)
            for (int i = 0; i < n; ++i)
                put16le(m_edit, at + Raw::Exp + Raw::ExpStride * a + 2 * i,
                        get16be(pl, size_t(4 + 2 * n * (a + 1) + 2 * i)));
        if (m_echo)
            out.emplace_back(cmd, modulePayload(m));
        return true;
    }
    switch (cmd) {
    case 0x00:
        // The version report has the layout of the mode reply: the application version is its version2.
        out.emplace_back(ReplyCommand, modePayload());
        out.emplace_back(0xA1, systemPayload());
        out.emplace_back(0x85, namesPayload(m_ir));
        out.emplace_back(0xE3, namesPayload(m_nr));
        out.emplace_back(0xBB, Bytes{uint8_t(m_pedal1), uint8_t(m_pedal2)});
        out.emplace_back(0x82, Bytes{uint8_t(m_page), uint8_t(m_sub), 0});
        return true;
    case 0xE0:
        // The dump sends the stored slots as 0xA5, then the edit buffer as 0x86 under the current
        // slot number. Unsaved edits show up in the 0x86 packets alone.
        for (int n = 0; n < PresetCount; ++n) {
            Out packets;
            presetPackets(0xA5, n, m_presets[n], packets);
            for (int k = 0; k < PacketCount; ++k)
                if (!m_drops.count({n, k}))
                    out.push_back(std::move(packets[k]));
        }
        presetPackets(0x86, m_current, m_edit, out);
        return true;
    case 0xA7:
        if (!pl.empty()) // one byte: every value is a slot
            presetPackets(0xA7, pl[0], m_presets[pl[0]], out);
        return true;
    case 0x82:
        if (pl.size() < 2)
            return true;
        m_page = pl[0];
        m_sub = pl[1];
        if (m_pageEcho)
            out.emplace_back(0x82, Bytes{pl[0], pl[1], 0});
        return true;
    case 0xA6:
        if (pl.size() < 2)
            return true;
        m_current = pl[0];
        m_module = pl[1];
        // Selecting a preset reloads the edit buffer, so edits not stored with 0xA8 are discarded.
        m_edit = m_presets[m_current];
        out.emplace_back(0xA6, Bytes{pl[0], pl[1]});
        return true;
    case 0xA8: {
        if (pl.size() < 17)
            return true;
        // Saving puts the 16-byte name into the edit buffer first, then copies the whole buffer to
        // the slot in byte 0. That slot may differ from the current one, and m_current does not
        // follow it.
        std::copy(pl.begin() + 1, pl.begin() + 17, m_edit.begin());
        m_presets[pl[0]] = m_edit;
        out.emplace_back(0xA8, Bytes(pl.begin(), pl.begin() + 17));
        return true;
    }
    case 0x83: {
        if (pl.size() < size_t(4 + PacketSize))
            return true;
        const int n = (pl[1] << 8) | pl[2], k = pl[3];
        if (n >= PresetCount || k >= PacketCount)
            return true;
        std::copy(pl.begin() + 4, pl.begin() + 4 + PacketSize, m_presets[n].begin() + PacketSize * k);
        // The edit buffer is refreshed when the last packet number arrives, not when all have
        // arrived. A sender must therefore send that packet last; earlier ones coming after it
        // reach the slot but not the buffer.
        if (k == PacketCount - 1 && n == m_current)
            m_edit = m_presets[n];
        return true;
    }
    case 0xA0:
        if (pl.size() < 22)
            return true;
        std::copy(pl.begin(), pl.begin() + 11, m_edit.begin() + Raw::Chain);
        // The 11 state bytes follow chain order, so each is stored with the module named at the
        // same position. With pl[0] = 4, pl[11] becomes the state of module index 3.
        for (int i = 0; i < 11; ++i)
            if (pl[i] >= 1 && pl[i] <= 11)
                m_edit[moduleAt(pl[i] - 1) + Raw::State] = pl[11 + i];
        if (m_echo)
            out.emplace_back(0xA0, chainPayload());
        return true;
    case 0xA1:
        if (pl.size() < 31)
            return true;
        std::copy(pl.begin(), pl.begin() + 15, m_system.bytes.begin());
        for (int i = 0; i < 8; ++i)
            m_system.words[i] = get16be(pl, size_t(15 + 2 * i));
        if (m_echo)
            out.emplace_back(0xA1, systemPayload());
        return true;
    case 0xA3: {
        if (pl.size() < 9)
            return true;
        // Logged before the range check, so expAssignments also shows assignments that were not
        // applied.
        m_expLog.emplace_back(cmd, pl);
        const int chain = pl[1], index = pl[2];
        if (chain >= 1 && chain <= 11 && index < ParamCount[chain - 1]) {
            const size_t at = moduleAt(chain - 1);
            // A nonzero first byte selects rows 3 to 5, zero rows 0 to 2. The three words from
            // byte 3 go to one parameter in those rows.
            const int base = pl[0] ? 3 : 0;
            for (int a = 0; a < 3; ++a)
                put16le(m_edit, at + Raw::Exp + Raw::ExpStride * (base + a) + 2 * index,
                        get16be(pl, size_t(3 + 2 * a)));
        }
        if (m_echo)
            out.emplace_back(0xA3, Bytes(pl.begin(), pl.begin() + 9));
        return true;
    }
    case 0xA4:
        if (pl.size() < 15)
            return true;
        for (int g = 0; g < 3; ++g) {
            m_edit[Raw::CtrlBase + 4 * g] = pl[5 * g];
            m_edit[Raw::CtrlBase + 4 * g + 1] = pl[5 * g + 1];
            m_edit[Raw::CtrlBase + 4 * g + 3] = pl[5 * g + 4];
        }
        // The tempo is taken from the first group; the copies in the other two are ignored.
        // setTempo decides whether it goes to the edit buffer or the global tempo.
        setTempo(get16be(pl, 2));
        if (m_echo)
            out.emplace_back(0xA4, ctrlPayload());
        return true;
    case 0x87:
        if (pl.empty())
            return true;
        m_pedal1 = pl[0];
        m_edit[Raw::Pedal1Mode] = pl[0];
        if (m_echo)
            out.emplace_back(0xBB, Bytes{uint8_t(m_pedal1), uint8_t(m_pedal2)});
        return true;
    case 0xAC:
        return true;
    default:
        return handleUpload(cmd, pl, out);
    }
}

void AppFirmware::onFrame(Unit &unit, const Bytes &frame) {
    // Five bytes before the payload and two after it make 7 the shortest frame, one with an empty
    // payload. The slice below relies on this check.
    if (frame.size() < 7)
        return;
    if (isModeQuery(frame)) { // the updater asks for the mode: one payload byte
        ModeFirmware::onFrame(unit, frame);
        return;
    }
    const uint8_t cmd = frame[4];
    const Bytes payload(frame.begin() + 5, frame.end() - 2);
    // Replies are collected here because send takes m_mutex itself for each frame; calling it
    // inside the locked block would lock the same mutex twice.
    Out out;
    bool pulledOut = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Uploads are counted from 0 and only while the setting is on, because the test for >= 0
        // comes before the increment. The 0x83 frame that triggers the disconnect is not applied,
        // so its part of the slot keeps the old bytes.
        if (cmd == 0x83 && m_disconnectAtUpload >= 0 && m_uploads++ == m_disconnectAtUpload)
            pulledOut = true;
        else
            handle(cmd, payload, out);
    }
    if (pulledOut)
        leaveBus(unit);
    else
        send(unit, out);
}

void AppFirmware::leaveBus(Unit &unit) {
    for (const auto &u : units())
        if (u.get() == &unit)
            detach(u);
}

// A frame cut at the split byte (two pieces, each in input reports that carry exactly their own bytes),
// or sent whole with its corrupt CRC.
void AppFirmware::sendAltered(Unit &unit, const Bytes &bytes, int splitAt) {
    if (splitAt > 0 && size_t(splitAt) < bytes.size()) {
        for (const auto &piece :
             {Bytes(bytes.begin(), bytes.begin() + splitAt), Bytes(bytes.begin() + splitAt, bytes.end())}) {
            // Each report starts with its own length and holds up to 63 frame bytes. A 100-byte
            // frame split at 10 goes out as reports of 10, 63 and 27 bytes.
            for (size_t at = 0; at < piece.size(); at += 63) {
                Bytes report{uint8_t(std::min<size_t>(63, piece.size() - at))};
                report.insert(report.end(), piece.begin() + at,
                              piece.begin() + std::min(piece.size(), at + 63));
                unit.sendRawReport(report);
            }
        }
    } else {
        unit.sendFrameBytes(bytes);
    }
}

// Sends the frames in order, locking just long enough to take a number and copy the settings. A
// setting changed during a long dump therefore takes effect from the next frame.
void AppFirmware::send(Unit &unit, const Out &out) {
    for (const auto &f : out) {
        int index, splitAt, disconnectAfter;
        bool corrupt;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_disconnectAfter >= 0 && m_sent >= m_disconnectAfter)
                return;
            index = m_sent++;
            corrupt = m_corrupt.count(index) > 0;
            splitAt = m_splitAt;
            disconnectAfter = m_disconnectAfter;
        }
        if (!corrupt && splitAt <= 0) {
            unit.sendFrame(f.first, f.second); // the frame is built (and its CRC computed) once, there
        } else {
            Bytes bytes = makeFrame(f.first, f.second);
            // XOR with a nonzero value always changes the byte, so the CRC no longer matches while
            // length and payload stay as built.
            if (corrupt)
                bytes.back() ^= 0x5A;
            sendAltered(unit, bytes, splitAt);
        }
        if (disconnectAfter >= 0 && index + 1 >= disconnectAfter) {
            leaveBus(unit);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Unprompted events.

void AppFirmware::turnKnob(Unit &unit, int module, int index, uint16_t value) {
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (module < 0 || module >= ModuleCount || index < 0 || index >= ParamCount[module])
            return;
        put16le(m_edit, moduleAt(module) + Raw::Value + 2 * index, value);
        m_module = module;
        out.emplace_back(uint8_t(0x90 + module), modulePayload(module));
    }
    send(unit, out);
}

// Loads the slot as command 0xA6 does, dropping unsaved edits, but keeps the current module and
// reports it as the second byte.
void AppFirmware::switchPreset(Unit &unit, int n) {
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (n < 0 || n >= PresetCount)
            return;
        m_current = n;
        m_edit = m_presets[n];
        out.emplace_back(0xA6, Bytes{uint8_t(n), uint8_t(m_module)});
    }
    send(unit, out);
}

// Reported even with page echo off, which silences just the answer to the host's own 0x82.
void AppFirmware::changePage(Unit &unit, int page, int sub) {
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_page = page;
        m_sub = sub;
        out.emplace_back(0x82, Bytes{uint8_t(page), uint8_t(sub), 0});
    }
    send(unit, out);
}

void AppFirmware::tap(Unit &unit, uint16_t t) {
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        setTempo(t);
        out.emplace_back(0xA4, ctrlPayload());
    }
    send(unit, out);
}

void AppFirmware::plugPedal(Unit &unit, bool connected) {
    Out out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pedal2 = connected ? 1 : 0;
        out.emplace_back(0xBB, Bytes{uint8_t(m_pedal1), uint8_t(m_pedal2)});
    }
    send(unit, out);
}

// ---------------------------------------------------------------------------------------------------------

bool AppFirmware::configure(const std::string &key, const std::string &value) {
    int v = 0;
    if (key == "seed") {
        if (value == "poweron")
            seedPowerOn();
        else if (value.rfind("varied", 0) == 0)
            seedVaried(value.size() > 7 && toInt(value.substr(7), v) ? uint32_t(v) : 1u);
        else
            return false;
        return true;
    }
    if (key == "version" || key == "version2") {
        setVersion(value);
        return true;
    }
    if (key == "drop_packets") { // "n:k" or "n:*", comma-separated
        std::stringstream ss(value);
        std::string item;
        while (std::getline(ss, item, ',')) {
            const auto colon = item.find(':');
            // -1 stays in place for "n:*" and for "n" without a colon, and dropPacket reads it as
            // all packets. So "3:0,5:*" drops packet 0 of slot 3 and the whole of slot 5. On a
            // malformed item the entries before it remain set.
            int n = 0, k = -1;
            if (!toInt(item.substr(0, colon), n))
                return false;
            if (colon != std::string::npos && item.substr(colon + 1) != "*" &&
                !toInt(item.substr(colon + 1), k))
                return false;
            dropPacket(n, k);
        }
        return true;
    }
    if (key == "corrupt_frames") {
        std::stringstream ss(value);
        std::string item;
        // Items that are not numbers are skipped here, unlike in drop_packets, where one makes the
        // call return false.
        while (std::getline(ss, item, ','))
            if (toInt(item, v))
                corruptFrame(v);
        return true;
    }
    // For this and the numeric keys below, a value that does not parse makes the condition false,
    // so the key falls through to ModeFirmware::configure.
    if (key == "split_at" && toInt(value, v)) {
        setSplitAt(v);
        return true;
    }
    if (key == "disconnect_after" && toInt(value, v)) {
        setDisconnectAfter(v);
        return true;
    }
    if (key == "disconnect_at_upload" && toInt(value, v)) {
        setDisconnectAtUpload(v);
        return true;
    }
    if (key == "current_preset" && toInt(value, v)) {
        setCurrentPreset(v);
        return true;
    }
    if (key == "page_echo" || key == "echo") {
        // Any other text, including an empty value, turns the setting off.
        const bool on = value == "1" || value == "true" || value == "on";
        key == "echo" ? setEcho(on) : setPageEcho(on);
        return true;
    }
    return ModeFirmware::configure(key, value);
}

void registerAppRole() {
    // The factory makes a new AppFirmware on each call, so every instance has its own presets,
    // frame counter and fault settings.
    registerRole("app", [] { return std::make_shared<AppFirmware>(); });
}

} // namespace vu
