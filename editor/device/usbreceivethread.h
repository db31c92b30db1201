#pragma once

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <cstdint>

#include "framewriter.h"
#include "reportburst.h"

// The receive object: lives in the receive worker thread, reads the unit's input reports,
// reassembles frames and applies each good one. It holds the link, so it is also the frame writer that
// the send thread, the backup object and the restore frames are given.
class usbReceiveThread : public QObject, public FrameWriter {
    Q_OBJECT
public:
    static constexpr int ReadTimeoutMs = 500;
    static constexpr int GlobalDataBufferSize = 4096;

    explicit usbReceiveThread(MyLibusb *link, QObject *parent = nullptr);

    // The frame writer under the name the start-up requests use. Safe from any thread.
    bool SendHidCmd(uint8_t *frame, int timeout) { return write(frame, timeout); }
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

    std::atomic<bool> m_run{false};
    QByteArray m_receiveBuffer;
    ReportBurst m_burst;
    uint8_t m_globalDataBuffer[GlobalDataBufferSize] = {};
    // Report application state (receive worker only): the unit's version was refused; its first CTRL
    // page report was seen.
    bool m_versionMismatch = false;
    bool m_firstCtrlSeen = false;
};
