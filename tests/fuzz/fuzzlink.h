#pragma once
// A USB link opened on the capture link (capturelink.h: a device that takes every frame and answers
// none by itself), with the editor's receive object (not reading) and send object (not started) over
// it: for fuzz targets whose code under test must write to a unit. Made once per process; what the
// program writes reaches capturelink::onFrame.
#include "capturelink.h"
#include "mylibusb.h"
#include "usbreceivethread.h"
#include "usbsendthread.h"

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

struct FuzzLink {
    MyLibusb link;
    std::unique_ptr<usbReceiveThread> receiver;
    std::unique_ptr<usbSendThread> sender;

    static FuzzLink &instance() {
        static FuzzLink *made = [] {
            // Waits for answers process the thread's events: they need an application object.
            static int argc = 1;
            static char name[] = "fuzz";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
            auto *l = new FuzzLink;
            if (l->link.Open(MyLibusb::UnitVendorId, MyLibusb::EditorProductId, MyLibusb::EditorRelease,
                             nullptr, false) != 1)
                std::abort();
            l->receiver = std::make_unique<usbReceiveThread>(&l->link);
            l->sender = std::make_unique<usbSendThread>(l->receiver.get());
            return l;
        }();
        return *made;
    }
};
