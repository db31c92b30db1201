#pragma once
// Control API of the virtual unit: simulated units on a simulated USB bus, reached by the
// programs through the hidapi and libusb-1.0 functions that this library implements.
//
// Thread-safe. State is created on first use and never torn down.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vu {

using Bytes = std::vector<uint8_t>;

enum class Transport { Hid, Bulk };

// CRC-16/GSM (poly 0x1021, init 0, no reflection, result complemented).
uint16_t crc16gsm(const uint8_t *p, size_t n);
// AA 55, 16-bit LE length of command + payload, command, payload, CRC high byte first.
Bytes makeFrame(uint8_t cmd, const Bytes &payload);
// Long-length form (bulk mode query and reply): AA 55, 32-bit LE length, command, payload, CRC.
Bytes makeLongFrame(uint8_t cmd, const Bytes &payload);

struct Endpoint {
    uint8_t address;
    uint8_t attributes; // bmAttributes; 2 = bulk, 3 = interrupt
};

// Bulk IN 0x81 and bulk OUT 0x01.
std::vector<Endpoint> defaultBulkEndpoints();

struct Identity {
    uint16_t vendorId = 0x0483;
    uint16_t productId = 0;
    uint16_t release = 0; // bcdDevice, compared as a plain number
    Transport transport = Transport::Hid;
    uint8_t bus = 1;
    uint8_t address = 1;
    // Bulk units: configuration 1 with this many interfaces; every interface carries these
    // endpoints (alternate setting 0) in descriptor order. HID units have one HID interface
    // with the interrupt endpoints 0x81 and 0x01 whatever is set here.
    int numInterfaces = 1;
    std::vector<Endpoint> endpoints = defaultBulkEndpoints();
};

// A frame the unit received or sent, as logged.
struct LoggedFrame {
    bool fromHost; // true: written by the program; false: sent by the unit
    bool crcOk;
    Bytes bytes; // the whole frame, AA 55 .. CRC (raw: the report/read as sent)
    std::chrono::steady_clock::time_point time;
    bool longLength = false; // 32-bit length form: command at byte 6
    bool raw = false;        // sent with sendRawReport, not cut from a frame
    uint8_t command() const;
    Bytes payload() const; // bytes between the command and the CRC
};

struct Faults {
    bool noReply = false;     // frames are logged, the firmware never sees them
    int noReplyAfter = -1;    // >= 0: the same from the Nth good host frame on (0-based)
    int replyDelayMs = 0;     // every reply is queued this late
    int shortWriteAfter = -1; // hid_write returns a short count from the Nth write on (0-based)
    int writeErrorAfter = -1; // hid_write/bulk OUT fail from the Nth write on
    int readErrorAfter = -1;  // reads fail (-1 / LIBUSB_ERROR_IO) from the Nth read on: a disconnect
    bool openFails = false;   // hid_open gives null, libusb_open LIBUSB_ERROR_ACCESS
    bool claimFails = false;  // libusb_claim_interface gives LIBUSB_ERROR_BUSY
    bool detachFails = false; // a kernel driver is active and cannot be detached
    bool kernelDriverActive = false;
    bool descriptorFails = false; // libusb_get_device_descriptor fails for this device
    bool configFails = false;     // libusb_get_(active_)config_descriptor fails for this device
    // Bulk OUT transfers in turn: each entry moves at most that many bytes and then times out.
    // When the list is used up, transfers complete.
    std::vector<int> bulkOutTimeouts;
    int splitReportsAt = -1; // >= 1: replies are cut into reports of this many data bytes
};

class Unit;

// What a unit runs. Roles (mode query, application firmware, boot loader) derive from it.
class Firmware {
public:
    virtual ~Firmware() = default;
    // A frame reassembled from the host's writes whose CRC checked out.
    virtual void onFrame(Unit &unit, const Bytes &frame) = 0;
    // A frame in the 32-bit length form (the bulk mode query); ignored unless a role wants it.
    virtual void onLongFrame(Unit &unit, const Bytes &frame) {
        (void)unit;
        (void)frame;
    }
    // Scenario keys the core does not know; return false when the key is not the role's either.
    virtual bool configure(const std::string &key, const std::string &value) {
        (void)key;
        (void)value;
        return false;
    }
};

class Unit {
public:
    struct State; // the library's own bookkeeping
    explicit Unit(const Identity &id);
    ~Unit();
    Unit(const Unit &) = delete;
    Unit &operator=(const Unit &) = delete;

    Identity identity() const;
    void setFirmware(std::shared_ptr<Firmware> fw);
    std::shared_ptr<Firmware> firmware() const;
    bool attached() const;

    // Replies. A HID unit sends each frame as 64-byte input reports: byte 0 is a report
    // byte the host skips (the number of frame bytes in the report), bytes 1..63 the
    // frame's next slice, zero padding. A bulk unit sends each frame as reads of one
    // leading byte (the host drops byte 0) and up to 511 frame bytes, unpadded.
    void sendFrame(uint8_t cmd, const Bytes &payload);
    void sendFrameBytes(const Bytes &frame); // a complete (possibly corrupt) frame
    void sendRawReport(const Bytes &report); // one input report / bulk read exactly as given
    size_t pendingReports() const;           // queued for the host, not yet read

    // What the host wrote, frame by frame (good and bad CRC), and what the unit sent.
    std::vector<LoggedFrame> log() const;
    std::vector<LoggedFrame> received() const; // fromHost frames only
    void clearLog();
    // Blocks until at least n frames from the host were logged or the time-out passed.
    bool waitReceived(size_t n, int timeoutMs) const;
    // Raw reports / bulk transfers the host handed over, as handed (also those a fault refused).
    std::vector<Bytes> rawWrites() const;
    // libusb operations on the unit as they happened: "set_configuration 1", "claim 3",
    // "release 3", "detach_kernel_driver 0", "close".
    std::vector<std::string> usbEvents() const;

    Faults faults() const;
    void setFaults(const Faults &f);

    void setPaced(bool paced); // one 64-byte report per millisecond each way
    // While held, replies queue up and reads find nothing; released, every queued reply is ready at
    // once, so a reader runs at its own pace and not at the pace the replies were made.
    void setHeld(bool held);

    State &state() { return *d; }

private:
    std::unique_ptr<State> d;
};

// The bus. Units appear in libusb's device list in the order they were attached.
std::shared_ptr<Unit> attach(const Identity &id, std::shared_ptr<Firmware> fw = nullptr);
void detach(const std::shared_ptr<Unit> &unit); // reads and writes of an open handle then fail
void reset();                                   // detach every unit, clear bus faults and misuse
std::vector<std::shared_ptr<Unit>> units();
void setListFails(bool fails);                   // libusb_get_device_list fails
void setInitFails(bool hidFails, bool usbFails); // hid_init / libusb_init fail
// Calls the real libraries would not survive: a closed or null handle used, libusb used
// without a successful libusb_init, a configuration descriptor freed twice.
int apiMisuse();
// Every frame both directions, with time stamps, appended to this file ("" stops).
void setTraceFile(const std::string &path);

// Roles known to the scenario file and to tests, by name ("mode", "app", "boot").
using RoleFactory = std::function<std::shared_ptr<Firmware>()>;
void registerRole(const std::string &name, RoleFactory f);
std::shared_ptr<Firmware> makeRole(const std::string &name); // null for an unknown name
// Built-in role registration (roles.cpp calls each one that is built).
void registerModeRole();
void registerAppRole();  // appfirmware.cpp
void registerBootRole(); // bootloader.cpp

// Preloaded use: the scenario named by VU_SCENARIO is loaded on first use of the bus;
// VU_TRACE names a file that receives every frame in both directions.
bool loadScenario(const std::string &path);

} // namespace vu
