#pragma once

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <cstdint>

#include "reportburst.h"

class MyLibusb;

// The receive object: lives in the receive worker thread, reads the unit's input reports,
// reassembles frames and applies each good one. Also the one writer of frames to the unit.
class usbReceiveThread : public QObject {
    Q_OBJECT
public:
    static constexpr int ReadTimeoutMs = 500;
    // Every writer of a frame passes this to SendHidCmd.
    static constexpr int WriteTimeoutMs = 500;
    static constexpr int GlobalDataBufferSize = 4096;

    explicit usbReceiveThread(MyLibusb *link, QObject *parent = nullptr);

    // Completes the CRC of a frame filled up to its payload and writes it; true when all
    // reports were written. Safe from any thread.
    bool SendHidCmd(uint8_t *frame, int timeout);
    // One input report of n bytes: appended to the receive buffer, then every complete frame applied.
    void AnalysisData(uint8_t *report, int n);
    // Applies one checked frame.
    void DealData(uint8_t *frame);

    void RequestDeviceSystemData();
    void RequestAllPresetData();

    // What the reports applied since the last call changed; reportsPending announces a new burst.
    ReportBurst::Taken takeReports() { return m_burst.take(); }

    void setRunFlag(bool run) { m_run.store(run); }
    bool runFlag() const { return m_run.load(); }

signals:
    void DeviceDisconnect(bool Dis);
    void SendDataToUi(int cmd);
    void sigRecvDevVersion(int connect);
    void mac_update_ui(int a);
    // The first report of a burst was applied; the burst is taken with takeReports.
    void reportsPending();

public slots:
    void ReadThread();

private:
    // Every applied report goes out through here, once it is in the image.
    void reportApplied(int cmd);

    MyLibusb *m_link;
    std::atomic<bool> m_run{false};
    QByteArray m_receiveBuffer;
    ReportBurst m_burst;
    uint8_t m_globalDataBuffer[GlobalDataBufferSize] = {};
    // Report application state (receive worker only): the unit's version was refused; its first CTRL
    // page report was seen.
    bool m_versionMismatch = false;
    bool m_firstCtrlSeen = false;
};
