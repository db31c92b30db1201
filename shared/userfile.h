#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Every file the user keeps is written through here: into a temporary file beside `path` that replaces it
// only once every byte has reached the file system, so a failed write leaves the earlier file whole.
// QSaveFile alone does not do this: a small write stays in its buffer, and commit() still succeeds after
// the final flush failed on a full disk, replacing the earlier file with an empty one.
bool writeUserFile(const QString &path, const QByteArray &bytes);

// The same, with the content written by fill, which gives false to give up.
bool writeUserFile(const QString &path, const std::function<bool(QIODevice &)> &fill);
