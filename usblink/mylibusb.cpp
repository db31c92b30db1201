#include "mylibusb.h"

#include <hidapi.h>
#include <libusb.h>

#include <algorithm>
#include <cstring>

namespace {

struct TableRow {
    uint16_t productId;
    uint16_t release;
    VorelDeviceType kind;
};

#if MYLIBUSB_UPDATER_BUILD
constexpr TableRow DeviceTable[] = {
    {0x5750, 200, DEVICE_TYPE_1}, {0x5750, 202, DEVICE_TYPE_3}, {0x5703, 202, DEVICE_TYPE_4},
    {0x5703, 200, DEVICE_TYPE_5}, {0x5708, 512, DEVICE_TYPE_6}, {0x1512, 200, DEVICE_TYPE_7},
    {0x1522, 200, DEVICE_TYPE_8},
};
constexpr uint8_t PresetInEp = 0x04;
constexpr uint8_t PresetOutEp = 0x03;
#else
constexpr TableRow DeviceTable[] = {
    {0x5750, 200, DEVICE_TYPE_1}, {0x5750, 202, DEVICE_TYPE_3},
    {0x5703, 202, DEVICE_TYPE_4}, {MyLibusb::EditorProductId, MyLibusb::EditorRelease, DEVICE_TYPE_5},
    {0x1412, 200, DEVICE_TYPE_6}, {0x1512, 200, DEVICE_TYPE_7},
    {0x1522, 200, DEVICE_TYPE_8},
};
constexpr uint8_t PresetInEp = 0;
constexpr uint8_t PresetOutEp = 0;
#endif

int interfaceToClaim(const libusb_config_descriptor *config) {
#if MYLIBUSB_UPDATER_BUILD
    (void)config;
    return 0;
#else
    return config->bNumInterfaces > 3 ? 3 : 0;
#endif
}

// The mode query's request frames: length 2, command 0x00, payload 0x00, CRC; then a trailing 0.
constexpr uint8_t HidVersionRequest[9] = {0xAA, 0x55, 0x02, 0x00, 0x00, 0x00, 0x12, 0x97, 0x00};
// Long-length form: 32-bit length 1, command 0x00, CRC over the length bytes and the command.
constexpr uint8_t BulkVersionRequest[9] = {0xAA, 0x55, 0x01, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAE};

constexpr int VersionReadTries = 5;
constexpr int VersionReadTimeoutMs = 100;
constexpr int BulkRequestTimeoutMs = 100;

// Reply offsets: model name, versions 1-3, mode; the bulk layout sits one byte later.
struct ReplyLayout {
    int name, v1, v2, v3, mode;
    int end() const { return mode + MyLibusb::ModeSize; }
};
constexpr ReplyLayout HidReply{6, 38, 45, 52, 59};
constexpr ReplyLayout BulkReply{7, 39, 46, 53, 60};

// Equal as text within the field's width; a null expected name matches nothing.
bool fieldEquals(const char *field, size_t width, const char *expected) {
    if (!expected)
        return false;
    const size_t n = strnlen(field, width);
    return std::strlen(expected) == n && std::memcmp(field, expected, n) == 0;
}

} // namespace

MyLibusb::MyLibusb() : bulkInEp(PresetInEp), bulkOutEp(PresetOutEp) {
    usbReady = libusb_init(nullptr) == 0;
    hidReady = hid_init() == 0;
}

MyLibusb::~MyLibusb() {
    Close();
    if (usbReady)
        libusb_exit(nullptr);
    if (hidReady)
        hid_exit();
}

VorelDeviceType MyLibusb::classify(uint16_t vid, uint16_t pid, uint16_t release) {
    if (vid != UnitVendorId)
        return DEVICE_TYPE_NONE;
    for (const TableRow &row : DeviceTable)
        if (row.productId == pid && row.release == release)
            return row.kind;
    return DEVICE_TYPE_NONE;
}

bool MyLibusb::isHidKind(uint32_t kind) {
    return kind >= 1 && kind <= 8 && kind != DEVICE_TYPE_6;
}

std::string MyLibusb::fieldText(const char *field, size_t width) {
    return std::string(field, strnlen(field, width));
}

int MyLibusb::Open(uint16_t vid, uint16_t pid, uint16_t release, const char *name, bool check) {
    expectedName = name;
    // Calling into a library whose init failed is undefined; nothing can be opened then.
    if (!usbReady || !hidReady)
        return 0;

    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(nullptr, &list);
    if (count < 0)
        return 0;

    const VorelDeviceType wanted = classify(vid, pid, release);
    int result = 0;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor desc;
        const int rc = libusb_get_device_descriptor(list[i], &desc);
        if (rc < 0) {
            if (i == count - 1)
                result = rc;
            continue;
        }
        if (check) {
            const int answer = CheckDevice(list[i], desc);
            if (answer != 0) {
                result = answer;
                break;
            }
            continue;
        }
        if (desc.idVendor != vid || desc.idProduct != pid || desc.bcdDevice != release)
            continue;
        deviceType = wanted;
        if (wanted == DEVICE_TYPE_NONE)
            break;
        if (Open(list[i], vid, pid)) {
            result = 1;
            break;
        }
    }
    libusb_free_device_list(list, 1);
    return result;
}

bool MyLibusb::Open(libusb_device *device, uint16_t vid, uint16_t pid) {
    if (isHidKind(deviceType)) {
        hid_device *h = hid_open(vid, pid, nullptr);
        if (!h)
            return false;
        std::lock_guard<std::mutex> lock(writeLock);
        hidHandle = h;
        vendorId = vid;
        productId = pid;
        return true;
    }
    if (deviceType != DEVICE_TYPE_6)
        return false;

    libusb_config_descriptor *config = nullptr;
    if (libusb_get_config_descriptor(device, 0, &config) != 0)
        return false;
    libusb_device_handle *h = nullptr;
    if (libusb_open(device, &h) != 0) {
        libusb_free_config_descriptor(config);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(writeLock);
        usbHandle = h;
    }
    bool ok = libusb_set_configuration(h, config->bConfigurationValue) == 0 && config->bNumInterfaces > 0 &&
              find_configuration(config);
    libusb_free_config_descriptor(config);
    if (!ok) {
        Close();
        return false;
    }
    std::lock_guard<std::mutex> lock(writeLock);
    vendorId = vid;
    productId = pid;
    usbDevice = device;
    return true;
}

bool MyLibusb::find_configuration(const libusb_config_descriptor *config) {
    const int ifnum = interfaceToClaim(config);
    if (!usbHandle || !config || ifnum >= config->bNumInterfaces)
        return false;
    if (libusb_kernel_driver_active(usbHandle, ifnum) == 1 &&
        libusb_detach_kernel_driver(usbHandle, ifnum) != 0)
        return false;
    if (libusb_claim_interface(usbHandle, ifnum) != 0)
        return false;
    claimedInterface = ifnum;

    const libusb_interface &itf = config->interface[ifnum];
    for (int a = 0; a < itf.num_altsetting; ++a) {
        const libusb_interface_descriptor &alt = itf.altsetting[a];
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor &ep = alt.endpoint[e];
            if ((ep.bmAttributes & 3) != LIBUSB_TRANSFER_TYPE_BULK)
                continue;
            if (ep.bEndpointAddress < 0x10)
                bulkOutEp = ep.bEndpointAddress;
            else
                bulkInEp = ep.bEndpointAddress;
        }
    }
    return true;
}

bool MyLibusb::writeHidReport(const uint8_t *report) {
    return hid_write(hidHandle, report, HidReportSize) == HidReportSize;
}

bool MyLibusb::HID_Write(const uint8_t *data, int length, int timeoutMs) {
    (void)timeoutMs; // hidapi's write blocks until the report is taken
    std::lock_guard<std::mutex> lock(writeLock);
    if (!hidHandle || length < 0 || (length > 0 && !data))
        return false;
    uint8_t report[HidReportSize];
    for (int done = 0; done < length; done += HidDataPerReport) {
        const int n = std::min(HidDataPerReport, length - done);
        std::memset(report, 0, sizeof report);
        report[0] = uint8_t(n);
        std::memcpy(report + 1, data + done, size_t(n));
        if (!writeHidReport(report))
            return false;
    }
    return true;
}

int MyLibusb::HID_Read(uint8_t *buffer, int timeoutMs) {
    hid_device *h = hidHandle;
    if (!h)
        return 0;
    const int n = hid_read_timeout(h, buffer, HidReportSize, timeoutMs);
    if (n < 0) {
        Close();
        return -1;
    }
    return n;
}

// One 512-byte piece; a time-out that moved part of it is followed by the rest.
bool MyLibusb::sendBulkPiece(const uint8_t *piece, int timeoutMs) {
    int sent = 0;
    while (sent < BulkPieceSize) {
        int moved = 0;
        const int rc = libusb_bulk_transfer(usbHandle, bulkOutEp, const_cast<uint8_t *>(piece + sent),
                                            BulkPieceSize - sent, &moved, unsigned(timeoutMs));
        if (rc != 0 && rc != LIBUSB_ERROR_TIMEOUT)
            return false;
        if (moved <= 0)
            return false;
        sent += moved;
    }
    return true;
}

bool MyLibusb::BULK_Write(const uint8_t *data, int length, int timeoutMs) {
    std::lock_guard<std::mutex> lock(writeLock);
    if (!usbHandle || length < 0 || (length > 0 && !data))
        return false;
    uint8_t piece[BulkPieceSize];
    for (int done = 0; done < length; done += BulkPieceSize) {
        const int n = std::min(BulkPieceSize, length - done);
        std::memset(piece, 0, sizeof piece);
        std::memcpy(piece, data + done, size_t(n));
        if (!sendBulkPiece(piece, timeoutMs))
            return false;
    }
    return true;
}

int MyLibusb::BULK_Read(uint8_t *buffer, int timeoutMs, int len) {
    libusb_device_handle *h = usbHandle;
    if (!h)
        return -1;
    int got = 0;
    const int rc =
        libusb_bulk_transfer(h, bulkInEp, buffer, len ? len : BulkPieceSize, &got, unsigned(timeoutMs));
    if (rc == 0 || rc == LIBUSB_ERROR_TIMEOUT)
        return got;
    Close();
    return -1;
}

bool MyLibusb::AutoWrite(const uint8_t *data, int length, int timeoutMs) {
    if (isHidKind(deviceType))
        return HID_Write(data, length, timeoutMs);
    if (deviceType == DEVICE_TYPE_6)
        return BULK_Write(data, length, timeoutMs);
    return false;
}

int MyLibusb::AutoRead(uint8_t *buffer, int timeoutMs) {
    if (isHidKind(deviceType))
        return HID_Read(buffer, timeoutMs);
    if (deviceType == DEVICE_TYPE_6)
        return BULK_Read(buffer, timeoutMs, 0);
    return 0;
}

uint8_t MyLibusb::GetDeviceAddress() {
    return usbDevice ? libusb_get_device_address(usbDevice) : 255;
}

void MyLibusb::Close() {
    // Under the write lock: a writer never sees a handle that is being closed.
    std::lock_guard<std::mutex> lock(writeLock);
    if (usbHandle) {
        if (claimedInterface >= 0)
            libusb_release_interface(usbHandle, claimedInterface);
        libusb_close(usbHandle);
        usbHandle = nullptr;
        usbDevice = nullptr;
    }
    claimedInterface = -1;
    if (hidHandle) {
        hid_close(hidHandle);
        hidHandle = nullptr;
    }
}

int MyLibusb::CheckDevice(libusb_device *device, const libusb_device_descriptor &descriptor) {
    deviceType = classify(descriptor.idVendor, descriptor.idProduct, descriptor.bcdDevice);
    if (deviceType == DEVICE_TYPE_NONE)
        return 0;
    if (!Open(device, descriptor.idVendor, descriptor.idProduct))
        return 0;
    const int answer = RequestVersion_PC2MCU(deviceType);
    if (answer != 0)
        return answer;
    Close();
    return 0;
}

int MyLibusb::RequestVersion_PC2MCU(int kind) {
    if (isHidKind(uint32_t(kind))) {
        uint8_t wake[HidReportSize] = {};
        wake[0] = 8;
        {
            std::lock_guard<std::mutex> lock(writeLock);
            if (!hidHandle || !writeHidReport(wake))
                return 0;
        }
        if (!HID_Write(HidVersionRequest, sizeof HidVersionRequest, VersionReadTimeoutMs))
            return 0;
        uint8_t reply[HidReportSize] = {};
        int length = 0;
        if (!HIDReadVersionData(reply, &length))
            return 0;
        return RequestVersion_MCU2PC(reply, length, kind);
    }
    if (kind == DEVICE_TYPE_6) {
        if (!BULK_Write(BulkVersionRequest, sizeof BulkVersionRequest, BulkRequestTimeoutMs))
            return 0;
        uint8_t reply[BulkPieceSize] = {};
        int length = 0;
        if (!BULKReadVersionData(reply, &length))
            return 0;
        return RequestVersion_MCU2PC(reply, length, kind);
    }
    return 0;
}

// Up to five reads of 100 ms; the first read with data is the reply. Silence closes the link.
template <typename Read> bool MyLibusb::readVersionReply(Read read, int *length) {
    for (int i = 0; i < VersionReadTries; ++i) {
        const int n = read();
        if (n < 0)
            return false;
        if (n > 0) {
            *length = n;
            return true;
        }
    }
    Close();
    return false;
}

bool MyLibusb::HIDReadVersionData(uint8_t *buffer, int *length) {
    return readVersionReply([&] { return HID_Read(buffer, VersionReadTimeoutMs); }, length);
}

bool MyLibusb::BULKReadVersionData(uint8_t *buffer, int *length) {
    return readVersionReply([&] { return BULK_Read(buffer, VersionReadTimeoutMs, BulkPieceSize); }, length);
}

void MyLibusb::clearReply() {
    std::memset(modelName, 0, sizeof modelName);
    std::memset(version1, 0, sizeof version1);
    std::memset(version2, 0, sizeof version2);
    std::memset(version3, 0, sizeof version3);
    std::memset(mode, 0, sizeof mode);
}

int MyLibusb::RequestVersion_MCU2PC(const uint8_t *reply, int length, int kind) {
    if (kind <= 0 || kind > 8)
        return 0;
    // Fields of an earlier device must not stand for this one.
    clearReply();
    if (kind == DEVICE_TYPE_3)
        return 1;

    const ReplyLayout &at = kind == DEVICE_TYPE_6 ? BulkReply : HidReply;
    if (kind == DEVICE_TYPE_1) {
        if (length < at.name + ModelNameSize)
            return 0;
        std::memcpy(modelName, reply + at.name, ModelNameSize);
        return fieldEquals(modelName, ModelNameSize, expectedName) ? 1 : 0;
    }
    if (length < at.end())
        return 0;
    std::memcpy(modelName, reply + at.name, ModelNameSize);
    std::memcpy(version1, reply + at.v1, VersionSize);
    std::memcpy(version2, reply + at.v2, VersionSize);
    std::memcpy(version3, reply + at.v3, VersionSize);
    std::memcpy(mode, reply + at.mode, ModeSize);

    const bool known = fieldEquals(modelName, ModelNameSize, expectedName) ||
                       (kind != DEVICE_TYPE_6 && fieldEquals(modelName, ModelNameSize, "TIRSA"));
    if (!known)
        return 0;
    if (fieldEquals(mode, ModeSize, "B"))
        return 1;
    if (fieldEquals(mode, ModeSize, "A"))
        return 2;
    return 0;
}
