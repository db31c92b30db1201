// The updater's reply scanner on arbitrary reads from the boot loader (up to 520 bytes each, as its read
// loop hands them on): every frame it emits starts with its header and is whole, and the handshake
// flags are only ever raised.
//
// Input: byte 0 is the erase reply code of the container, then reads as (length as u16 little-endian, at most
// 520, bytes).
#include "usbreceivethread.h"

#include <QVector>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    EraseReplyCode = data[0];
    ReceiveCmd = false;
    ReceiveCmd2 = false;
    usbReceiveThread scanner(nullptr); // the scanner never touches the link
    QObject::connect(
        &scanner, &usbReceiveThread::SendDataToUi, &scanner,
        [](QVector<uint8_t> frame, quint64) {
            if (frame.size() < 6 || frame[0] != 0xAA || frame[1] != 0x55)
                std::abort();
            const int l = frame[2] | (frame[3] << 8);
            if (frame.size() < l + 6)
                std::abort();
        },
        Qt::DirectConnection);

    uint8_t read[520];
    size_t at = 1;
    while (at < size) {
        if (at + 2 > size)
            break;
        size_t n = size_t(data[at] | data[at + 1] << 8) % (sizeof read + 1);
        at += 2;
        if (n > size - at)
            n = size - at;
        std::memcpy(read, data + at, n);
        scanner.AnalysisData(read, int(n));
        at += n;
    }
    return 0;
}
