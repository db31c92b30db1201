/*
 * Looks up settings in an INI file and returns the caller's default where a key is absent. The
 * constructor settles the file's path once through settingsPath; get and getColor then share that
 * one QSettings under the mutex, while readAppVersion opens a separate one for its single lookup.
 */
#include "config.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>

static const char SettingsFileName[] = "Config.ini";

Config::Config() : Config(programFolder()) {}

Config::Config(const QString &folder)
    : m_settings(new QSettings(settingsPath(folder), QSettings::IniFormat)) {}

Config::~Config() {
    delete m_settings;
}

QVariant Config::get(const QString &group, const QString &key, const QVariant &def) const {
    QMutexLocker lock(&m_mutex);
    return m_settings->value(QStringLiteral("%1/%2").arg(group, key), def);
}

QString Config::getColor(const QString &key, const QString &def) const {
    const QString value = get(QStringLiteral("Color"), key, def).toString();
    return QColor::isValidColor(value) ? value : def;
}

QString Config::programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString Config::settingsPath(const QString &folder) {
    QDir dir(folder);
    // Prefer the exact spelling, so a folder with both files behaves the same every run.
    if (QFileInfo(dir.filePath(SettingsFileName)).isFile())
        return dir.filePath(SettingsFileName);
    // QDir name filters ignore case unless QDir::CaseSensitive is given, so this also finds
    // config.ini on a case-sensitive file system.
    const QStringList found =
        dir.entryList({QString::fromLatin1(SettingsFileName)}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : found) {
        if (name.compare(QLatin1String(SettingsFileName), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    // With no file there, QSettings reads as empty and lookups return their defaults.
    return dir.filePath(SettingsFileName);
}

QString Config::readAppVersion(const QString &folder) {
    QSettings ini(settingsPath(folder), QSettings::IniFormat);
    return ini.value(QStringLiteral("Device/AppVersion"), QString::fromLatin1(DefaultAppVersion)).toString();
}
