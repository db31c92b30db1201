#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// The whole-unit backup file (".gx"): the image GlobalData byte for byte, nothing before or after it. The
// run-time handle bytes of the image are written as zeros and never taken from a file.
class BackupImage {
public:
    static constexpr qint64 FileSize = 2144632;

    // Writes the image to `path` through a temporary file that replaces `path` only once every byte is on
    // disk, so a failed write never destroys an earlier file of that name.
    static bool write(const QString &path);

    // Loads `path` into the image; only the first FileSize bytes of a longer file are used. Refused (false,
    // image unchanged): a file that cannot be read, one shorter than the image, and one whose IR records
    // the unit could not take back (a count above 30, or a slot outside 1..30 among the counted records).
    static bool read(const QString &path);
    // The same checks and load on a file's bytes already in memory.
    static bool fromBytes(const QByteArray &bytes);

    // The records of an image that a restore can send: indices 0..count-1 (count cut to the 30 records the
    // image holds) whose stored slot is 1..30. `slotBytes` holds the image's 30 slot bytes.
    static QVector<int> usableIrRecords(int count, const uchar *slotBytes);
};
