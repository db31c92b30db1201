#include "versionbuffers.h"

QString Software_buffer = QStringLiteral("B1.0.0");
QString App_buffer = QStringLiteral("B1.0.0");
QMutex VersionBufferLock;
