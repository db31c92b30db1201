#pragma once

#include "devicecmd.h"
#include "deviceframe.h"

#include <QtGlobal>

class FrameWriter;

// One frame of a restore that carries a whole 512-byte data block behind its header (a preset packet or
// an IR data packet): more than the send thread's direct frame buffer takes.
class RestoreFrame {
public:
    static constexpr int BufferSize = DeviceFrame::MaxFrameSize;
    static constexpr int BlockSize = DeviceCmdSize::DataPacket;
    static constexpr int IrNameSize = DeviceCmdSize::IrNameBytes;

    // CmdPresetUpload: 01, preset number (big-endian), packet, bytes 512 * packet .. of the raw image.
    void setPresetPacket(int preset, int packet, const uchar *rawImage);
    // CmdIrUpload data packet 1..6: slot, packet, the 512 bytes of the plane.
    void setIrPlane(uchar slot, uchar packet, const uchar *plane);
    // CmdIrUpload name packet 7: slot, 7, the name up to its first zero byte, zero-padded to 15 bytes.
    void setIrName(uchar slot, const char *name);

    // Completes and writes the frame; false without a writer or when the write failed.
    bool write(const FrameWriter *writer);

    const uchar *bytes() const { return m_frame; }
    int size() const;

private:
    uchar *start(uchar cmd, int payloadSize);

    uchar m_frame[BufferSize] = {};
};
