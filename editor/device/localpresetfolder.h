#pragma once

#include <QString>
#include <QVector>

// The local preset folder: which ".tn" files the computer list shows, and copying a file into the folder.

// The computer list holds at most this many files.
constexpr int LocalPresetFileLimit = 100;

struct LocalPresetFile {
    QString name; // the file name with its extension
    QString path; // folder + "/" + name
};

// The regular files of folder whose names end in ".tn" (letter case ignored); directories and symbolic
// links do not count. In name order ignoring case, at most LocalPresetFileLimit. Creates the folder when
// it is missing.
QVector<LocalPresetFile> listLocalPresetFiles(const QString &folder);

// The last name component of a chosen file's path: what follows its last '/' or '\\'.
QString lastNameComponent(const QString &path);

// Where a file called name goes in folder: folder + "/" + name. Empty when name is no single plain name
// (empty, ".", "..", or holding a separator or a NUL), or when a symbolic link or anything but a regular
// file already has that name, as writing there would land outside the folder.
QString localPresetPath(const QString &folder, const QString &name);

// Copies sourceDir to toDir (backslashes in toDir read as '/'); an existing target is replaced only when
// coverFileIfExist is set. The copy goes to a temporary name beside the target and is renamed over it when
// complete, so a failed copy leaves the target as it was; a target that is the source itself, under any
// path, is left alone and reported as copied.
bool copyFileToPath(const QString &sourceDir, const QString &toDir, bool coverFileIfExist);
