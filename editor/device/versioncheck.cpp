/*
 * Judges a unit's version text by its letter and first two numbers, and reads the expected text
 * from the settings. The folder is copied under its lock, so the lock is not held during the
 * settings read.
 */
#include "versioncheck.h"

#include "config.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_folderLock;
QString g_folder;
} // namespace

int VersionCheck::majorOf(const QString &v) {
    // "V1.2.3" has its first dot at 2, so mid(1, 1) skips the letter and gives "1".
    const int dot = v.indexOf(QLatin1Char('.'));
    return v.mid(1, dot < 0 ? -1 : dot - 1).toInt(); // no number reads as 0
}

int VersionCheck::minorOf(const QString &v) {
    const int first = v.indexOf(QLatin1Char('.'));
    if (first < 0)
        return 0;
    const int last = v.lastIndexOf(QLatin1Char('.'));
    // "V1.2.3" has dots at 2 and 4, so mid(3, 1) gives "2"; with a single dot everything after it
    // is taken.
    return v.mid(first + 1, last == first ? -1 : last - first - 1).toInt();
}

bool VersionCheck::accepts(const QString &unit, const QString &expected) {
    if (unit == expected)
        return true;
    const bool sameLine = (unit.startsWith(QLatin1Char('V')) && expected.startsWith(QLatin1Char('V'))) ||
                          (unit.startsWith(QLatin1Char('B')) && expected.startsWith(QLatin1Char('B')));
    return sameLine && majorOf(unit) == majorOf(expected) && minorOf(unit) == minorOf(expected);
}

QString VersionCheck::expectedVersion() {
    QString folder;
    {
        QMutexLocker lock(&g_folderLock);
        folder = g_folder;
    }
    return folder.isEmpty() ? Config::readAppVersion() : Config::readAppVersion(folder);
}

void VersionCheck::setSettingsFolder(const QString &folder) {
    QMutexLocker lock(&g_folderLock);
    g_folder = folder;
}
