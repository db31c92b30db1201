/*
 * Reads input reports in a loop, collects their frame bytes in one receive buffer and hands each
 * complete frame to DealData. The run flag starts out false, so it has to be set before ReadThread
 * is entered; the loop ends when the flag is cleared or a read fails.
 */
#include "usbreceivethread.h"

#include "devicecmd.h"
#include "deviceframe.h"
#include "mylibusb.h"

usbReceiveThread::usbReceiveThread(MyLibusb *link, QObject *parent) : QObject(parent), FrameWriter(link) {
    m_receiveBuffer.reserve(10240);
}

void usbReceiveThread::ReadThread() {
    uint8_t report[MyLibusb::HidReportSize];
    while (m_run.load()) {
        const int n = m_link->HID_Read(report, ReadTimeoutMs);
        // No data only means another look at the run flag, so clearing it takes effect after at
        // most about one read timeout.
        if (n == 0)
            continue;
        if (n < 0) {
            // The link has closed itself: the unit is gone.
            m_run.store(false);
            emit DeviceDisconnect(true);
            return;
        }
        AnalysisData(report, n);
    }
}

void usbReceiveThread::AnalysisData(uint8_t *report, int n) {
    const uint32_t kind = m_link->deviceType;
    if (kind == DEVICE_TYPE_6) {
        if (n < 1)
            return;
        m_receiveBuffer.append(reinterpret_cast<const char *>(report), n);
    } else if (MyLibusb::isHidKind(kind)) {
        // Byte 0 of a HID report is no frame data.
        if (n < 2)
            return;
        // A read of n = 65 therefore adds 64 bytes.
        m_receiveBuffer.append(reinterpret_cast<const char *>(report) + 1, n - 1);
    } else {
        return;
    }
    DeviceFrame::extract(m_receiveBuffer,
                         [this](const uint8_t *frame) { DealData(const_cast<uint8_t *>(frame)); });
}

void usbReceiveThread::RequestDeviceSystemData() {
    uint8_t frame[DeviceFrame::frameSize(2)] = {};
    DeviceFrame::start(frame, CmdRequestSystemData, 2); // payload 00 00
    SendHidCmd(frame, WriteTimeoutMs);
}

void usbReceiveThread::RequestAllPresetData() {
    uint8_t frame[DeviceFrame::frameSize(0)] = {};
    DeviceFrame::start(frame, CmdRequestAllPresets, 0);
    SendHidCmd(frame, WriteTimeoutMs);
}
