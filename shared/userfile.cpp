#include "userfile.h"

#include <QSaveFile>

bool writeUserFile(const QString &path, const QByteArray &bytes) {
    return writeUserFile(path, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); });
}

bool writeUserFile(const QString &path, const std::function<bool(QIODevice &)> &fill) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The flush's result and the device's error, before commit() can hide them.
    if (!fill(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
