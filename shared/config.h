#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>

class QSettings;

// The program folder's settings file, reached through Singleton<Config>.
class Config {
public:
    // The firmware version the editor accepts when the settings name none.
    static constexpr char DefaultAppVersion[] = "B1.0.0";

    Config();
    explicit Config(const QString &folder);
    ~Config();
    Config(const Config &) = delete;
    Config &operator=(const Config &) = delete;

    // The value of "group/key", or def when the file or the key is absent.
    QVariant get(const QString &group, const QString &key, const QVariant &def) const;
    // A colour of group "Color": the stored name when it is a valid colour name, else def.
    QString getColor(const QString &key, const QString &def) const;

    // The folder of the running executable.
    static QString programFolder();
    // "Config.ini" and "config.ini" are one file: whichever spelling exists in the folder,
    // letter case ignored; "Config.ini" when none does.
    static QString settingsPath(const QString &folder = programFolder());
    // "Device/AppVersion", read anew on every call; DefaultAppVersion when absent.
    static QString readAppVersion(const QString &folder = programFolder());

    // Stores value under key ("group/key") in the settings file of folder, replacing the file only once
    // the whole new file is written: false, and the file as it was, when it could not be.
    static bool storeValue(const QString &key, const QVariant &value,
                           const QString &folder = programFolder());

private:
    QSettings *m_settings;
    mutable QMutex m_mutex; // QSettings is reentrant, not thread-safe
};
