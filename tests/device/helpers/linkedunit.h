#pragma once
// The editor's device core against one linked virtual unit running the application firmware:
// the USB link opened on it, the receive object reading in its own thread, a send thread (not started).

#include "appfirmware.h"
#include "cglobaldatafunpro.h"
#include "freshdevicestate.h"
#include "globaldata.h"
#include "mylibusb.h"
#include "presetpacknum.h"
#include "sqqueue.h"
#include "usbreceivethread.h"
#include "usbsendthread.h"
#include "versioncheck.h"
#include "virtualunit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

class LinkedUnit {
public:
    explicit LinkedUnit(std::shared_ptr<vu::AppFirmware> fw = std::make_shared<vu::AppFirmware>(),
                        bool startReading = true)
        : firmware(std::move(fw)) {
        vu::reset();
        resetDeviceState();
        // No settings file: the editor expects "B1.0.0", the unit's default.
        VersionCheck::setSettingsFolder(settingsDir.path());
        unit = vu::attach(editorUnitIdentity(), firmware);
        opened = link.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease,
                           nullptr, false) == 1;
        receiver = new usbReceiveThread(&link);
        receiver->moveToThread(&readerThread);
        sender = new usbSendThread(receiver);
        if (startReading)
            startReader();
    }

    ~LinkedUnit() {
        sender->setThreadFlags(false);
        sender->quit();
        sender->wait();
        delete sender;
        receiver->setRunFlag(false);
        readerThread.quit();
        readerThread.wait();
        link.Close();
        delete receiver;
        vu::reset();
        VersionCheck::setSettingsFolder(QString());
    }

    void startReader() {
        receiver->setRunFlag(true);
        readerThread.start();
        QMetaObject::invokeMethod(receiver, "ReadThread", Qt::QueuedConnection);
    }

    // Processes events until cond holds or the time is up.
    static bool waitFor(const std::function<bool()> &cond, int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (!cond()) {
            if (t.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return true;
    }

    // Frames the unit received with this command.
    std::vector<vu::LoggedFrame> receivedWith(uint8_t cmd) const {
        std::vector<vu::LoggedFrame> out;
        for (const auto &f : unit->received())
            if (f.command() == cmd)
                out.push_back(f);
        return out;
    }

    QTemporaryDir settingsDir;
    std::shared_ptr<vu::AppFirmware> firmware;
    std::shared_ptr<vu::Unit> unit;
    MyLibusb link;
    bool opened = false;
    QThread readerThread;
    usbReceiveThread *receiver = nullptr;
    usbSendThread *sender = nullptr;
};
