#pragma once
// The unit running its application firmware, as the editor talks to it: it keeps its own copy of the
// unit's content (256 stored presets as raw images, the edit state, system settings, IR/NR names, pedal
// status, page, version), answers the editor's commands and sends unprompted reports on request.
// Written from what the editor sends and expects back; the raw image layout is built here on its own.

#include "modefirmware.h"
#include "virtualunit.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vu {

class AppFirmware : public ModeFirmware {
public:
    static constexpr int PresetCount = 256;
    static constexpr int ImageSize = 4096;
    static constexpr int PacketSize = 512;
    static constexpr int PacketCount = 8;
    static constexpr int ModuleCount = 11;
    static constexpr int IrSlots = 30;
    static constexpr int NrSlots = 10;
    static constexpr int NameBytes = 15; // per IR/NR slot on the wire
    static const int ParamCount[ModuleCount];
    static const int TypeCount[ModuleCount];

    // One preset by meaning; raw images are built from it and read back into it.
    struct Module {
        uint8_t state = 0;
        uint8_t type = 1;
        std::array<uint16_t, 13> value{};
        std::array<std::array<uint16_t, 11>, 6>
            exp{}; // Exp1Max, Exp1Min, Exp1Mark, Exp2Max, Exp2Min, Exp2Mark
    };
    struct Ctrl {
        uint8_t status = 0, stomp = 0, amp = 0;
    };
    struct Preset {
        std::string name; // up to 16 bytes, no NUL
        std::array<uint8_t, 11> chain{};
        std::array<uint8_t, 11> chainSpare{};
        uint8_t volume = 0;
        uint16_t tempo = 0;
        std::array<Module, ModuleCount> modules{};
        uint8_t pedal1Mode = 0;
        uint8_t spare843 = 0;
        std::array<Ctrl, 3> ctrl{};
    };

    struct System {
        std::array<uint8_t, 15> bytes{}; // SystemBlock bytes 0..14
        std::array<uint16_t, 8> words{}; // SystemBlock words 16..31
    };

    // Raw image byte offsets (the layout in which presets travel).
    struct Raw {
        static constexpr int ModuleBase = 16, ModuleStride = 216;
        static constexpr int State = 4, Type = 5, Value = 56, Exp = 82, ExpStride = 22;
        static constexpr int CtrlBase = 2431; // group g at +4g: status, stomp, carried, amp
        static constexpr int Pedal1Mode = 2444, Spare843 = 2454, Chain = 2464, ChainSpare = 2475;
        static constexpr int Volume = 2486, Tempo = 2488, DataEnd = 2490;
    };

    AppFirmware(); // power-on content; application version (version2) "B1.0.0", mode "A"

    // Seeding.
    void seedPowerOn();
    // 256 named presets with varied chains, states, types, values, EXP and CTRL data; the carried bytes
    // of each image hold deterministic filler so a byte-for-byte comparison sees them too.
    void seedVaried(uint32_t seed = 1);

    static Bytes buildImage(const Preset &p, uint32_t fillerSeed = 0);
    static Preset parseImage(const Bytes &image);

    // The unit's content (copies, thread-safe).
    Bytes presetImage(int n) const;
    Preset preset(int n) const { return parseImage(presetImage(n)); }
    Bytes editImage() const; // the current preset with the edits received since it was selected
    int currentPreset() const;
    int currentModule() const;
    System system() const;
    void setSystem(const System &s);
    uint16_t globalTempo() const;
    std::string irName(int slot) const;
    std::string nrName(int slot) const;
    std::pair<int, int> page() const;        // page, sub-page
    std::pair<int, int> pedalStatus() const; // pedal 1 mode, pedal 2 connected
    std::string version() const;             // the application version: the mode reply's version2
    int framesSent() const;
    std::vector<std::pair<uint8_t, Bytes>> expAssignments() const; // every 0xA3 payload received

    // Content and options.
    void setPresetImage(int n, const Bytes &image);
    void setPreset(int n, const Preset &p) { setPresetImage(n, buildImage(p)); }
    void setCurrentPreset(int n);
    void setIrName(int slot, const std::string &name);
    void setNrName(int slot, const std::string &name);
    void setVersion(const std::string &v);
    void setPageEcho(bool on); // default on: a 0x82 from the editor is reported back
    void setEcho(bool on);     // default off: 0x90+m, 0xA0, 0xA1, 0xA3, 0xA4, 0x87 are answered

    // Faults.
    void dropPacket(int preset, int packet); // packet -1: all eight; only in the answer to 0xE0
    void clearDrops();
    void corruptFrame(int index);        // the index-th frame sent (0-based) goes out with a bad CRC
    void setSplitAt(int byte);           // every frame is cut at this byte into two pieces (-1 off)
    void setDisconnectAfter(int frames); // the unit leaves the bus after sending this many frames
    // The unit leaves the bus when the host's preset upload packet (0x83) of this number arrives
    // (0-based over the run), before storing it: pulled out during an upload.
    void setDisconnectAtUpload(int packet);

    // Unprompted events, as if done on the unit.
    void turnKnob(Unit &unit, int module, int index, uint16_t value);
    void switchPreset(Unit &unit, int n);
    void changePage(Unit &unit, int page, int sub);
    void tap(Unit &unit, uint16_t tempo);
    void plugPedal(Unit &unit, bool connected);

    // Whole-unit backup and restore (appfirmware_backup.cpp): the IR slots' sample planes (slots 0-based, as
    // the uploads address them; a backup request names slot + 1) and the unit's global data.
    static constexpr int IrPlaneCount = 6;
    static constexpr int GlobalDataBytes = 4096;
    struct IrSlotData {
        bool filled = false;
        Bytes planes = Bytes(IrPlaneCount * PacketSize, 0);
    };
    IrSlotData irSlot(int slot) const;
    void setIrSlot(int slot, const Bytes &planes, const std::string &name); // fills the slot, names it
    Bytes globalData() const;
    void setGlobalData(const Bytes &data); // zero-padded to 4,096 bytes

    // User IR and NR uploads (appfirmware_irnr.cpp): NR slots 0-based like the IR ones; an ".amp" upload
    // fills planes 0..3, a container upload planes 0..19. Faults act on the upload packets of 0xE1 and 0xE2.
    static constexpr int NrPlaneCount = 20;
    struct NrSlotData {
        bool filled = false;
        bool container = false; // the last data packet came in the container form
        Bytes planes = Bytes(NrPlaneCount * PacketSize, 0);
        std::string name; // up to 16 bytes as received
    };
    NrSlotData nrSlot(int slot) const;
    void setUploadSilentFrom(int packet);           // packets numbered packet or more: ignored (-1 off)
    void setUploadWrongAck(int packet, int answer); // that packet is acknowledged as answer (-1 off)

    void onFrame(Unit &unit, const Bytes &frame) override;
    bool configure(const std::string &key, const std::string &value) override;

protected:
    using Out = std::vector<std::pair<uint8_t, Bytes>>;
    // Handles one editor command under the state lock and lists the reports to send. Roles built on this
    // one override it for further commands and call it for the rest; true when the command was known.
    virtual bool handle(uint8_t cmd, const Bytes &payload, Out &out);
    void send(Unit &unit, const Out &out);
    void leaveBus(Unit &unit); // as when the cable is pulled: reads and writes fail from now on
    void sendAltered(Unit &unit, const Bytes &frame, int splitAt);
    bool handleBackup(uint8_t cmd, const Bytes &payload, Out &out); // 0xAA, 0xAB, 0xE1, 0xE4
    bool handleUpload(uint8_t cmd, const Bytes &payload,
                      Out &out); // 0xE2 and the upload faults, then the above

    Bytes systemPayload() const;
    Bytes namesPayload(const std::vector<std::string> &names) const;
    Bytes modulePayload(int m) const; // State, Type, N values, BE words, from the edit state
    Bytes ctrlPayload() const;
    Bytes chainPayload() const;
    void presetPackets(uint8_t cmd, int n, const Bytes &image, Out &out) const;
    uint16_t tempo() const;    // the tempo CTRL reports carry (global or the preset's)
    void setTempo(uint16_t t); // the tempo a tap or a CTRL frame changes

    mutable std::mutex m_mutex;
    std::vector<Bytes> m_presets;
    Bytes m_edit;
    int m_current = 0;
    int m_module = 0;
    System m_system;
    uint16_t m_globalTempo = 120;
    std::vector<std::string> m_ir, m_nr;
    int m_page = 0, m_sub = 0;
    int m_pedal1 = 1, m_pedal2 = 0;
    bool m_pageEcho = true;
    bool m_echo = false;
    std::set<std::pair<int, int>> m_drops;
    std::set<int> m_corrupt;
    int m_splitAt = -1;
    int m_disconnectAfter = -1;
    int m_sent = 0;
    int m_disconnectAtUpload = -1;
    int m_uploads = 0;
    std::vector<std::pair<uint8_t, Bytes>> m_expLog;
    std::vector<IrSlotData> m_irSlots = std::vector<IrSlotData>(IrSlots);
    Bytes m_globalData = Bytes(GlobalDataBytes, 0);
    std::vector<NrSlotData> m_nrSlots = std::vector<NrSlotData>(NrSlots);
    int m_uploadSilentFrom = -1;
    std::pair<int, int> m_uploadWrongAck{-1, 0};
};

} // namespace vu
