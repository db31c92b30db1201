#pragma once
// A USB link opened on a linked virtual unit that takes every frame and answers none, with the editor's
// receive object (not reading) and send object (not started) over it: for fuzz targets whose code under
// test must write to a unit. Made once per process; the unit's log is emptied per input.
#include "mylibusb.h"
#include "usbreceivethread.h"
#include "usbsendthread.h"
#include "virtualunit.h"

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

struct FuzzLink {
    std::shared_ptr<vu::Unit> unit;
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
            vu::Identity id;
            id.productId = 0x5706;
            id.release = 200;
            l->unit = vu::attach(id);
            vu::Faults silent;
            silent.noReply = true;
            l->unit->setFaults(silent);
            if (l->link.Open(0x0483, 0x5706, 200, nullptr, false) != 1)
                std::abort();
            l->receiver = std::make_unique<usbReceiveThread>(&l->link);
            l->sender = std::make_unique<usbSendThread>(l->receiver.get());
            return l;
        }();
        made->unit->clearLog();
        return *made;
    }
};
