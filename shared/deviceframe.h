#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

// The frame of every message between the editor and the unit:
// AA 55, length L (u16 little-endian, command + payload), command, payload, CRC-16/GSM high byte first.
struct DeviceFrame {
    static constexpr uint8_t Header1 = 0xAA;
    static constexpr uint8_t Header2 = 0x55;
    static constexpr int LengthOffset = 2;
    static constexpr int CommandOffset = 4;
    static constexpr int PayloadOffset = 5;
    static constexpr int Overhead = 6; // header, length and CRC
    // The unit's largest frame is a 512-byte data packet with its header, 523 bytes; a length
    // beyond this bound can only be a corrupted or false header.
    static constexpr int MaxFrameSize = 523 + 32;
    static constexpr int MaxLength = MaxFrameSize - Overhead;

    // Bytes of a whole frame with this many payload bytes.
    static constexpr int frameSize(int payloadSize) { return payloadSize + 1 + Overhead; }

    // CRC-16/GSM: polynomial 0x1021, initial 0, not reflected, result complemented.
    static uint16_t crc16(const uint8_t *data, int size);
    // L as stored in bytes 2 and 3.
    static int length(const uint8_t *frame) { return frame[LengthOffset] | (frame[LengthOffset + 1] << 8); }
    // Writes AA 55, the length (payloadSize + 1) and the command at the front of frame and returns the
    // payload's place. The caller fills the payload; the frame writer adds the CRC.
    static uint8_t *start(uint8_t *frame, uint8_t cmd, int payloadSize);
    // Stores the CRC behind the payload of a frame whose header, length, command and payload are filled.
    static void complete(uint8_t *frame);

    // Takes every complete frame from the front of buffer in arrival order, calls apply with each one
    // whose CRC checks, and keeps only a frame still arriving. Bytes outside frames are dropped.
    static void extract(QByteArray &buffer, const std::function<void(const uint8_t *frame)> &apply);
};
