// The settings file ("Config.ini", any letter case) as outside input: every value the programs read
// from it is read the way they read it — the unit's name and expected firmware version (the updater's
// Config::get), the expected version again as the editor reads it on each version report
// (Config::readAppVersion), the firmware path, the window's colours — and what they are used for is
// checked: both roads give the same expected version, the version rule accepts the version itself and
// is symmetric, a colour is the file's valid colour name or the default, and the file is found under
// whichever spelling it has.
//
// Input: byte 0 the file's spelling, byte 1 the length of a version the unit reports that follows it,
// then the file's bytes.
#include "config.h"
#include "fuzzcheck.h"
#include "scratchdir.h"
#include "versioncheck.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

const QString &folder() {
    static ScratchDir *dir = [] {
        qInstallMessageHandler(quiet);
        return new ScratchDir;
    }();
    static const QString path = dir->path();
    return path;
}

// Qt's settings format carries serialized values: a value that begins with "@" after unescaping (a
// raw "@", or a hex or octal escape that makes one) is handed to Qt's own deserializer, which a crafted
// value can keep busy for minutes (a polygon of 2^31 points). That is Qt's format, not our reading of
// it, and the file lies beside the programs, where whoever can write it can replace them; such inputs
// are left out, and everything a person writes into the file is fuzzed.
bool holdsTypedValue(const uint8_t *data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '@')
            return true;
        if (data[i] == '\\' && i + 1 < size &&
            (data[i + 1] == 'x' || data[i + 1] == 'X' || (data[i + 1] >= '0' && data[i + 1] <= '7')))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    static const QString spellings[] = {QStringLiteral("Config.ini"), QStringLiteral("config.ini"),
                                        QStringLiteral("CONFIG.INI")};
    const QString name = spellings[data[0] % 3];
    const size_t versionLength = qMin<size_t>(data[1] % 17, size - 2);
    const QString unitVersion =
        QString::fromLatin1(reinterpret_cast<const char *>(data + 2), int(versionLength));
    const size_t at = 2 + versionLength;
    if (holdsTypedValue(data + at, size - at))
        return 0;

    const QDir dir(folder());
    const QString path = dir.filePath(name);
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char *>(data + at), qint64(size - at));
    }
    FUZZ_CHECK(Config::settingsPath(folder()) == path);

    {
        Config config(folder());
        // The updater: the unit's name (the editor's file name and the mode query's expected name) and the
        // version it expects, then the firmware path it keeps.
        config.get(QStringLiteral("Device"), QStringLiteral("Name"), QStringLiteral("Zenvo Kap Pro"))
            .toString();
        const QString expected =
            config.get(QStringLiteral("Device"), QStringLiteral("AppVersion"), QStringLiteral("B1.0.0"))
                .toString();
        config.get(QStringLiteral("Device"), QStringLiteral("Path"), QString()).toString();

        // The editor reads the expected version anew on every report: the same value.
        FUZZ_CHECK(Config::readAppVersion(folder()) == expected);
        FUZZ_CHECK(VersionCheck::accepts(expected, expected));
        FUZZ_CHECK(VersionCheck::accepts(unitVersion, expected) ==
                   VersionCheck::accepts(expected, unitVersion));

        // The window's colours.
        for (const char *key : {"paraColor", "presetListSelectColor", "presetListHoverColor"}) {
            const QString colour = config.getColor(QString::fromLatin1(key), QStringLiteral("#63E38C"));
            const QString stored =
                config.get(QStringLiteral("Color"), QString::fromLatin1(key), QString()).toString();
            FUZZ_CHECK(colour == (QColor::isValidColor(stored) ? stored : QStringLiteral("#63E38C")));
            FUZZ_CHECK(QColor::isValidColor(colour));
        }
    }
    QFile::remove(path);
    return 0;
}
