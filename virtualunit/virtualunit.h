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

struct Endpoint {
    uint8_t address;
    uint8_t attributes; // bmAttributes; 2 = bulk
};

struct Identity {
    uint16_t vendorId = 0x0483;
    uint16_t productId = 0;
    uint16_t release = 0; // bcdDevice, compared as a plain number
    Transport transport = Transport::Hid;
    uint8_t bus = 1;
    uint8_t address = 1;
    // Bulk units: configuration 1 with this many interfaces; every interface carries these
    // endpoints (alternate setting 0) in descriptor order.
    int numInterfaces = 1;
    std::vector<Endpoint> endpoints{{0x81, 2}, {0x01, 2}};
};

// A frame the unit received or sent, as logged.
struct LoggedFrame {
    bool fromHost;      // true: written by the program; false: sent by the unit
    bool crcOk;
    Bytes bytes;        // the whole frame, AA 55 .. CRC
    std::chrono::steady_clock::time_point time;
    uint8_t command() const { return bytes.size() > 4 ? bytes[4] : 0; }
    Bytes payload() const;   // bytes between the command and the CRC
};

struct Faults {
    bool noReply = false;          // frames are logged, nothing is answered
    int replyDelayMs = 0;          // every reply is queued this late
    int shortWriteAfter = -1;      // hid_write returns a short count from the Nth write on (0-based)
    int writeErrorAfter = -1;      // hid_write/bulk OUT fail from the Nth write on
    int readErrorAfter = -1;       // reads fail (-1 / LIBUSB_ERROR_IO) from the Nth read on: a disconnect
    bool openFails = false;
    bool claimFails = false;
    bool detachFails = false;      // a kernel driver is active and cannot be detached
    bool kernelDriverActive = false;
    bool descriptorFails = false;  // libusb_get_device_descriptor fails for this device
    int bulkPartialBytes = -1;     // >= 0: a bulk OUT transfer moves this many bytes, then times out
    int splitReportsAt = -1;       // >= 0: replies are cut into reports of this many data bytes
};

class Unit;

// What a unit runs. Roles (mode query, application firmware, boot loader) derive from it.
class Firmware {
public:
    virtual ~Firmware() = default;
    // A frame reassembled from the host's writes whose CRC checked out.
    virtual void onFrame(Unit &unit, const Bytes &frame) = 0;
    // Scenario keys the core does not know; return false when the key is not the role's either.
    virtual bool configure(const std::string &key, const std::string &value) { (void)key; (void)value; return false; }
};

class Unit {
public:
    Identity identity() const;
    void setFirmware(std::shared_ptr<Firmware> fw);
    std::shared_ptr<Firmware> firmware() const;

    // Replies. A HID unit sends each frame as 64-byte input reports: byte 0 is a report
    // byte the host skips, bytes 1..63 the frame's next slice, zero padding. A bulk unit
    // sends each frame as one read, preceded by one leading byte (the host drops byte 0).
    void sendFrame(uint8_t cmd, const Bytes &payload);
    void sendFrameBytes(const Bytes &frame);      // a complete (possibly corrupt) frame
    void sendRawReport(const Bytes &report);      // one input report / bulk read exactly as given

    // What the host wrote, frame by frame (good and bad CRC), and what the unit sent.
    std::vector<LoggedFrame> log() const;
    std::vector<LoggedFrame> received() const;    // fromHost frames only
    void clearLog();
    // Blocks until at least n frames from the host were logged or the time-out passed.
    bool waitReceived(size_t n, int timeoutMs) const;
    // Raw reports / bulk pieces the host wrote, as written.
    std::vector<Bytes> rawWrites() const;

    Faults &faults();           // adjust under the unit's own lock: use setFaults for threads
    void setFaults(const Faults &f);

    void setPaced(bool paced);  // one 64-byte report per millisecond each way
};

// The bus.
std::shared_ptr<Unit> attach(const Identity &id, std::shared_ptr<Firmware> fw = nullptr);
void detach(const std::shared_ptr<Unit> &unit);   // reads of an open handle then fail
void reset();                                     // detach every unit, clear bus faults
std::vector<std::shared_ptr<Unit>> units();
void setListFails(bool fails);                    // libusb_get_device_list fails
void setInitFails(bool hidFails, bool usbFails);  // hid_init / libusb_init fail

// Roles known to the scenario file and to tests, by name ("mode", "app", "boot").
using RoleFactory = std::function<std::shared_ptr<Firmware>()>;
void registerRole(const std::string &name, RoleFactory f);
std::shared_ptr<Firmware> makeRole(const std::string &name);

// Preloaded use: the scenario named by VU_SCENARIO is loaded on first use of the bus;
// VU_TRACE names a file that receives every frame in both directions.
bool loadScenario(const std::string &path);

} // namespace vu
