#pragma once

#include <QMutex>
#include <QString>

// The firmware version last reported by the unit and the version the editor accepts.
// Written by the receive worker, read by the window: hold VersionBufferLock for both.
extern QString Software_buffer;
extern QString App_buffer;
extern QMutex VersionBufferLock;
