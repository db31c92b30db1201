#include "capturelink.h"

#include <hidapi.h>
#include <libusb.h>

#include <cstring>

namespace capturelink {
std::function<void(const uint8_t *frame, size_t size)> onFrame;
std::function<int(uint8_t *buffer, size_t size)> onRead;
namespace {
// The frame being written: AA 55, 16-bit length of command and payload, command, payload, CRC.
uint8_t g_frame[64 * 1024];
size_t g_have = 0;
uint16_t g_productId = 0x5706;
uint16_t g_release = 200;
int g_device;    // the one device's identity, as an address
int g_hidHandle; // and its open HID handle
} // namespace
void setIdentity(uint16_t productId, uint16_t release) {
    g_productId = productId;
    g_release = release;
}
} // namespace capturelink

using namespace capturelink;

extern "C" {

int hid_init() {
    return 0;
}
int hid_exit() {
    return 0;
}
hid_device *hid_open(unsigned short, unsigned short, const wchar_t *) {
    return reinterpret_cast<hid_device *>(&g_hidHandle);
}
void hid_close(hid_device *) {
    g_have = 0;
}
int hid_write(hid_device *, const unsigned char *data, size_t length) {
    const size_t n = data[0];
    if (length != 64 || n > 63 || g_have + n > sizeof g_frame)
        return -1;
    std::memcpy(g_frame + g_have, data + 1, n);
    g_have += n;
    // Anything that is no frame's start is handed on as it came.
    const size_t whole = g_have >= 4 && g_frame[0] == 0xAA && g_frame[1] == 0x55
                             ? size_t(g_frame[2] | g_frame[3] << 8) + 6
                             : g_have;
    if (g_have >= whole) {
        g_have = 0;
        if (onFrame)
            onFrame(g_frame, whole);
    }
    return int(length);
}
int hid_read_timeout(hid_device *, unsigned char *data, size_t length, int) {
    return onRead ? onRead(data, length) : 0;
}

int libusb_init(libusb_context **) {
    return 0;
}
void libusb_exit(libusb_context *) {}
ssize_t libusb_get_device_list(libusb_context *, libusb_device ***list) {
    static libusb_device *devices[] = {reinterpret_cast<libusb_device *>(&g_device), nullptr};
    *list = devices;
    return 1;
}
void libusb_free_device_list(libusb_device **, int) {}
int libusb_get_device_descriptor(libusb_device *, libusb_device_descriptor *desc) {
    std::memset(desc, 0, sizeof *desc);
    desc->idVendor = 0x0483;
    desc->idProduct = g_productId;
    desc->bcdDevice = g_release;
    return 0;
}
uint8_t libusb_get_device_address(libusb_device *) {
    return 1;
}
int libusb_get_config_descriptor(libusb_device *, uint8_t, libusb_config_descriptor **) {
    return LIBUSB_ERROR_NOT_FOUND;
}
void libusb_free_config_descriptor(libusb_config_descriptor *) {}
int libusb_open(libusb_device *, libusb_device_handle **) {
    return LIBUSB_ERROR_ACCESS;
}
void libusb_close(libusb_device_handle *) {}
int libusb_set_configuration(libusb_device_handle *, int) {
    return LIBUSB_ERROR_NO_DEVICE;
}
int libusb_kernel_driver_active(libusb_device_handle *, int) {
    return 0;
}
int libusb_detach_kernel_driver(libusb_device_handle *, int) {
    return LIBUSB_ERROR_NO_DEVICE;
}
int libusb_claim_interface(libusb_device_handle *, int) {
    return LIBUSB_ERROR_NO_DEVICE;
}
int libusb_release_interface(libusb_device_handle *, int) {
    return LIBUSB_ERROR_NO_DEVICE;
}
int libusb_bulk_transfer(libusb_device_handle *, unsigned char, unsigned char *, int, int *transferred,
                         unsigned int) {
    if (transferred)
        *transferred = 0;
    return LIBUSB_ERROR_NO_DEVICE;
}

} // extern "C"
