/*
 * Lists the preset files of a folder, builds checked paths inside it and copies files to such
 * paths. Listing and path building join folder and name with '/' in the same way, so their paths
 * for one file agree. Copying streams the source through writeUserFile, whose callback reports
 * whether all the data was written.
 */
#include "localpresetfolder.h"

#include "userfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QVector<LocalPresetFile> listLocalPresetFiles(const QString &folder) {
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(folder);

    QStringList names =
        dir.entryList({QStringLiteral("*.tn")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    // Names that differ only in letter case keep a fixed order between them.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    QVector<LocalPresetFile> files;
    // The limit applies after sorting, so the files kept are the first 100 in name order, not an
    // arbitrary 100.
    for (const QString &name : names) {
        if (files.size() == LocalPresetFileLimit)
            break;
        files.push_back({name, folder + QLatin1Char('/') + name});
    }
    return files;
}

QString lastNameComponent(const QString &path) {
    // With no separator both searches give -1, so mid(0) returns the whole string.
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QString localPresetPath(const QString &folder, const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return QString();
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo target(path);
    // The link test stands apart because exists() follows links: a dangling link reports false
    // there and would otherwise pass as a free name.
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        return QString();
    return path;
}

bool copyFileToPath(const QString &sourceDir, const QString &toDir, bool coverFileIfExist) {
    QString target = toDir;
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (sourceDir == target)
        return true;
    const QFileInfo source(sourceDir);
    if (!source.exists())
        return false;
    const QFileInfo existing(target);
    // The same file reached through another path: removing the target first would destroy the source.
    if (existing.exists() && existing.canonicalFilePath() == source.canonicalFilePath())
        return true;
    if (existing.exists() && !coverFileIfExist)
        return false;

    QFile in(sourceDir);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return writeUserFile(target, [&in](QIODevice &out) {
        char buffer[64 * 1024];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            // read() gives 0 at the end of the file and -1 on an error, so only a source read to
            // its end counts as a success.
            if (n <= 0)
                return n == 0;
            if (out.write(buffer, n) != n)
                return false;
        }
    });
}
