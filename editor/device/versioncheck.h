#pragma once

#include <QString>

// The firmware version rule: the unit's version is accepted when it equals the one the editor expects, or
// when both are of the same line ("V" or "B") with equal major and minor numbers.
class VersionCheck {
public:
    static bool accepts(const QString &unit, const QString &expected);
    // "Device/AppVersion" of the settings folder, read anew on every call.
    static QString expectedVersion();
    // The folder whose settings file holds the expected version; empty (the default) is the program folder.
    static void setSettingsFolder(const QString &folder);

private:
    static int majorOf(const QString &v);
    static int minorOf(const QString &v);
};
