#pragma once
// A main window against one linked virtual unit running the application firmware, built from a
// fresh image and an empty command queue, and torn down with the event loop left usable.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "appfirmware.h"
#include "cglobaldatafunpro.h"
#include "freshdevicestate.h"
#include "mainwindow.h"
#include "mainwindowprobe.h"
#include "presetpacknum.h"
#include "usbreceivethread.h"
#include "virtualunit.h"

// A destroyed window ends the event loop (it may be the last thing the editor does); with no
// loop running that leaves every later loop ending at once. A short run of the main loop clears it.
inline void settleEventLoop() {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

// Processes events until cond holds or the time is up.
inline bool waitUntil(const std::function<bool()> &cond, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// The selected module and the chain bytes of the image.
inline int imageModule() {
    QMutexLocker lock(&g_globalDataLock);
    return GlobalData.CurModule;
}

inline void setImageModule(int m) {
    QMutexLocker lock(&g_globalDataLock);
    GlobalData.CurModule = uchar(m);
}

inline QVector<int> imageChain() {
    QMutexLocker lock(&g_globalDataLock);
    return QVector<int>(GlobalData.CurPreset.ChainOrder, GlobalData.CurPreset.ChainOrder + 11);
}

// The start-up read is over: every stored preset and the current one arrived whole.
inline bool startupReadDone() {
    for (int n = 0; n < 256; ++n)
        if (presetPackNum[n] < 8)
            return false;
    return m_cGlobalDataFunPro.CurPresetPackets >= 8;
}

class WindowFixture {
public:
    // The faults are in place before the window sends its first request.
    explicit WindowFixture(std::shared_ptr<vu::AppFirmware> fw = std::make_shared<vu::AppFirmware>(),
                           const vu::Faults &faults = vu::Faults())
        : firmware(std::move(fw)) {
        vu::reset();
        resetDeviceState();
        unit = vu::attach(editorUnitIdentity(), firmware);
        unit->setFaults(faults);
        window = std::make_unique<MainWindow>();
    }

    ~WindowFixture() {
        window.reset(); // stops the workers and closes the link
        vu::reset();
        settleEventLoop();
    }

    MainWindowProbe probe() const { return MainWindowProbe(window.get()); }

    // Payloads of the frames the window wrote with this command, in order.
    std::vector<vu::Bytes> sent(uint8_t cmd) const {
        std::vector<vu::Bytes> out;
        for (const auto &f : unit->received())
            if (f.crcOk && f.command() == cmd)
                out.push_back(f.payload());
        return out;
    }

    // Runs send, which makes the unit send `reports` reports, and returns once the window has handled
    // them. No other report may be on its way meanwhile.
    bool deliver(const std::function<void()> &send, int reports = 1) const {
        // Queued behind the window's own call to the same thread, so it runs after the window's.
        int handled = 0;
        QObject context;
        QObject::connect(
            probe().receive(), &usbReceiveThread::SendDataToUi, &context, [&handled] { ++handled; },
            Qt::QueuedConnection);
        send();
        return waitUntil([&] { return handled >= reports; }, 10000);
    }

    bool deliverFrame(uint8_t cmd, const vu::Bytes &payload) const {
        return deliver([&] { unit->sendFrame(cmd, payload); });
    }

    // Waits until the window has written n frames of this command.
    bool waitSent(uint8_t cmd, size_t n, int timeoutMs = 5000) const {
        return waitUntil([&] { return sent(cmd).size() >= n; }, timeoutMs);
    }

    // Waits until every preset and the edit buffer have come in, so that the receive worker no
    // longer writes the edit buffer a test is about to set.
    bool waitStartupRead(int timeoutMs = 30000) const {
        return waitUntil(
            [] {
                for (int n = 0; n < PresetCount; ++n)
                    if (presetPackNum[n] < 8)
                        return false;
                return m_cGlobalDataFunPro.CurPresetPackets >= 8;
            },
            timeoutMs);
    }

    std::shared_ptr<vu::AppFirmware> firmware;
    std::shared_ptr<vu::Unit> unit;
    std::unique_ptr<MainWindow> window;
};
