/*
 * Defines the shared version strings, both starting at the configured default, and their lock.
 */
#include "versionbuffers.h"

#include "config.h"

QString Software_buffer = QString::fromLatin1(Config::DefaultAppVersion);
QString App_buffer = QString::fromLatin1(Config::DefaultAppVersion);
QMutex VersionBufferLock;
