#include "config.h"

#include "userfile.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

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
    const QStringList found =
        dir.entryList({QString::fromLatin1(SettingsFileName)}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : found) {
        if (name.compare(QLatin1String(SettingsFileName), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return dir.filePath(SettingsFileName);
}

QString Config::readAppVersion(const QString &folder) {
    QSettings ini(settingsPath(folder), QSettings::IniFormat);
    return ini.value(QStringLiteral("Device/AppVersion"), QString::fromLatin1(DefaultAppVersion)).toString();
}

namespace {

QVariantMap settingsOf(const QSettings &ini) {
    QVariantMap values;
    for (const QString &key : ini.allKeys())
        values.insert(key, ini.value(key));
    return values;
}

} // namespace

bool Config::storeValue(const QString &key, const QVariant &value, const QString &folder) {
    // QSettings writes its file in place of the old one and cannot tell a failed flush either, so it
    // writes a draft; the draft's bytes go to the settings file through the checked write, once a
    // second copy of them has read back as the settings meant.
    const QString path = settingsPath(folder);
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString draft = scratch.filePath(QStringLiteral("draft.ini"));
    QFile earlier(path);
    if (earlier.exists() && (!earlier.open(QIODevice::ReadOnly) || !writeUserFile(draft, earlier.readAll())))
        return false;
    QVariantMap meant;
    {
        QSettings ini(draft, QSettings::IniFormat);
        ini.setValue(key, value);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
        meant = settingsOf(ini);
    }
    QFile written(draft);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = written.readAll();
    const QString check = scratch.filePath(QStringLiteral("check.ini"));
    if (!writeUserFile(check, bytes) || settingsOf(QSettings(check, QSettings::IniFormat)) != meant)
        return false;
    return writeUserFile(path, bytes);
}
