#pragma once
// What the linked test fixtures share: the device core's power-on state and the editor's unit identity.

#include "cglobaldatafunpro.h"
#include "devicestate.h"
#include "globaldata.h"
#include "mylibusb.h"
#include "presetpacknum.h"
#include "sqqueue.h"
#include "virtualunit.h"

// The editor's unit as a linked test attaches it: application firmware on the fixed HID ids.
inline vu::Identity editorUnitIdentity() {
    vu::Identity id;
    id.vendorId = MyLibusb::UnitVendorId;
    id.productId = MyLibusb::EditorProductId;
    id.release = MyLibusb::EditorRelease;
    id.transport = vu::Transport::Hid;
    return id;
}
