#pragma once
// The one object through which a program reaches the unit: finds it by vendor, product and
// release, opens it as a HID device (hidapi) or a bulk device (libusb-1.0) and moves 64-byte
// reports or 512-byte bulk pieces. Built twice: MYLIBUSB_UPDATER_BUILD selects the updater's
// device table, endpoint presets and interface choice (1) or the editor's (0).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#ifndef MYLIBUSB_UPDATER_BUILD
#define MYLIBUSB_UPDATER_BUILD 0
#endif

struct libusb_device;
struct libusb_device_handle;
struct libusb_device_descriptor;
struct libusb_config_descriptor;
struct hid_device_;
typedef struct hid_device_ hid_device;

enum VorelDeviceType : uint32_t {
    DEVICE_TYPE_NONE = 0,
    DEVICE_TYPE_1 = 1,
    DEVICE_TYPE_2 = 2,
    DEVICE_TYPE_3 = 3,
    DEVICE_TYPE_4 = 4,
    DEVICE_TYPE_5 = 5,
    DEVICE_TYPE_6 = 6,
    DEVICE_TYPE_7 = 7,
    DEVICE_TYPE_8 = 8,
};

class MyLibusb {
public:
    // The editor's unit in its application firmware: the ids it is opened by.
    static constexpr uint16_t UnitVendorId = 0x0483;
    static constexpr uint16_t EditorProductId = 0x5706;
    static constexpr uint16_t EditorRelease = 200;

    static constexpr int HidReportSize = 64;
    static constexpr int HidDataPerReport = 63;
    static constexpr int BulkPieceSize = 512;
    static constexpr int ModelNameSize = 32;
    static constexpr int VersionSize = 7;
    static constexpr int ModeSize = 2;

    MyLibusb();
    ~MyLibusb();
    MyLibusb(const MyLibusb &) = delete;
    MyLibusb &operator=(const MyLibusb &) = delete;

    // 1 opened; with check: the mode query's answer (1 boot loader, 2 application);
    // 0 nothing opened; a negative libusb code when the last device's descriptor failed.
    int Open(uint16_t vendorId, uint16_t productId, uint16_t release, const char *name, bool check);
    // Opens one device as the kind already held in deviceType.
    bool Open(libusb_device *device, uint16_t vendorId, uint16_t productId);
    bool find_configuration(const libusb_config_descriptor *config);

    bool HID_Write(const uint8_t *data, int length, int timeoutMs);
    int HID_Read(uint8_t *buffer, int timeoutMs); // buffer of at least 64 bytes
    bool BULK_Write(const uint8_t *data, int length, int timeoutMs);
    int BULK_Read(uint8_t *buffer, int timeoutMs, int len = 0); // len 0 = 512
    bool AutoWrite(const uint8_t *data, int length, int timeoutMs);
    int AutoRead(uint8_t *buffer, int timeoutMs);
    uint8_t GetDeviceAddress();
    void Close();

    // Mode and version query, run by Open with the check flag.
    int CheckDevice(libusb_device *device, const libusb_device_descriptor &descriptor);
    int RequestVersion_PC2MCU(int kind);
    bool HIDReadVersionData(uint8_t *buffer, int *length);  // buffer of 64 bytes
    bool BULKReadVersionData(uint8_t *buffer, int *length); // buffer of 512 bytes
    // Copies the reply's fields and judges them: 0 no unit, 1 boot loader, 2 application.
    int RequestVersion_MCU2PC(const uint8_t *reply, int length, int kind);

    // Kind of (vendor, product, release) in this build's device table.
    static VorelDeviceType classify(uint16_t vendorId, uint16_t productId, uint16_t release);
    static bool isHidKind(uint32_t kind);
    // A fixed-width reply field as text: up to its first NUL, never past its width.
    static std::string fieldText(const char *field, size_t width);

    uint8_t bulkInEp;
    uint8_t bulkOutEp;
    libusb_device *usbDevice = nullptr;
    libusb_device_handle *usbHandle = nullptr;
    VorelDeviceType deviceType = DEVICE_TYPE_NONE;
    const char *expectedName = nullptr;
    char modelName[ModelNameSize] = {};
    char version1[VersionSize] = {};
    char version2[VersionSize] = {};
    char version3[VersionSize] = {};
    char mode[ModeSize] = {};
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    hid_device *hidHandle = nullptr;

private:
    bool writeHidReport(const uint8_t *report);
    bool sendBulkPiece(const uint8_t *piece, int timeoutMs);
    void clearReply();
    template <typename Read> bool readVersionReply(Read read, int *length);

    std::mutex writeLock; // one whole message per write; Close takes it too
    int claimedInterface = -1;
    bool usbReady = false;
    bool hidReady = false;
};
