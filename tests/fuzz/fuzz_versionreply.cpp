// The updater's mode and version query on arbitrary answers: a unit of each HID kind of the updater's
// device table is examined as at launch (Open with the check: the wake-up report, the request, up to
// five reads, the reply parsed against the expected name), and the same reply is parsed in the bulk
// layout too. The result is a mode the launch knows, and every field holds the reply's bytes at its
// place, or nothing when the reply was refused before it.
//
// Input: byte 0 picks the unit's kind, byte 1 the length of the expected unit name that follows it,
// then reads as (length as u16 little-endian; 0xFFFF a failed read, 0 a time-out; bytes).
#include "capturelink.h"
#include "fuzzcheck.h"
#include "mylibusb.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Identity {
    uint16_t productId;
    uint16_t release;
};
// The HID rows of the updater's device table, and one unit it does not know.
constexpr Identity Units[] = {{0x5750, 200}, {0x5750, 202}, {0x5703, 202}, {0x5703, 200},
                              {0x1512, 200}, {0x1522, 200}, {0x5706, 200}};

// Each field is empty or the reply's bytes at its place.
void checkFields(const MyLibusb &link, const uint8_t *reply, int length, int offset) {
    struct Field {
        const char *bytes;
        int at, width;
    };
    const Field fields[] = {{link.modelName, 6, MyLibusb::ModelNameSize},
                            {link.version1, 38, MyLibusb::VersionSize},
                            {link.version2, 45, MyLibusb::VersionSize},
                            {link.version3, 52, MyLibusb::VersionSize},
                            {link.mode, 59, MyLibusb::ModeSize}};
    for (const Field &f : fields) {
        const std::string text = MyLibusb::fieldText(f.bytes, size_t(f.width));
        FUZZ_CHECK(text.size() <= size_t(f.width));
        const bool empty = std::all_of(f.bytes, f.bytes + f.width, [](char c) { return c == 0; });
        const int at = f.at + offset;
        FUZZ_CHECK(empty ||
                   (at + f.width <= length && std::memcmp(f.bytes, reply + at, size_t(f.width)) == 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const Identity unit = Units[data[0] % (sizeof Units / sizeof Units[0])];
    size_t at = 2;
    const size_t nameLength = std::min<size_t>(data[1] % (MyLibusb::ModelNameSize + 2), size - at);
    const std::string expected(reinterpret_cast<const char *>(data + at), nameLength);
    at += nameLength;

    // The replies as the reads return them; the last reply with data is kept to check the fields.
    uint8_t lastReply[64] = {};
    int lastLength = 0;
    capturelink::onRead = [&](uint8_t *buffer, size_t room) {
        if (at + 2 > size)
            return 0;
        const int n = data[at] | data[at + 1] << 8;
        at += 2;
        if (n == 0xFFFF)
            return -1;
        const size_t k = std::min({size_t(n), room, size - at});
        std::memcpy(buffer, data + at, k);
        at += k;
        if (k > 0) {
            std::memcpy(lastReply, buffer, k);
            lastLength = int(k);
        }
        return int(k);
    };
    capturelink::setIdentity(unit.productId, unit.release);

    MyLibusb link;
    const int answer = link.Open(0, 0, 0, expected.c_str(), true);
    FUZZ_CHECK(answer >= 0 && answer <= 2);
    checkFields(link, lastReply, lastLength, 0);
    const VorelDeviceType kind = MyLibusb::classify(MyLibusb::UnitVendorId, unit.productId, unit.release);
    if (kind == DEVICE_TYPE_NONE)
        FUZZ_CHECK(answer == 0);
    if (answer == 2) // the application firmware: the launch compares the version field
        FUZZ_CHECK(MyLibusb::fieldText(link.mode, MyLibusb::ModeSize) == "A");
    capturelink::onRead = nullptr;

    // The bulk layout of the same bytes: every field one byte later.
    MyLibusb bulk;
    bulk.expectedName = expected.c_str();
    const int bulkAnswer = bulk.RequestVersion_MCU2PC(lastReply, lastLength, DEVICE_TYPE_6);
    FUZZ_CHECK(bulkAnswer >= 0 && bulkAnswer <= 2);
    checkFields(bulk, lastReply, lastLength, 1);
    return 0;
}
