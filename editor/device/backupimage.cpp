/*
 * Saves the device image and loads it back; both load paths end in fromBytes, which checks the IR
 * records in the raw bytes before anything is copied into the live image.
 */
#include "backupimage.h"

#include "globaldata.h"
#include "userfile.h"

#include <QDebug>
#include <QFile>

#include <cstddef>

static_assert(BackupImage::FileSize == qint64(GlobalDataSize), "the file is the image");

bool BackupImage::write(const QString &path) {
    return writeUserFile(path, globalDataToBytes());
}

bool BackupImage::read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < FileSize)
        return false;
    qDebug() << "data size = " << file.size();
    return fromBytes(file.read(FileSize));
}

bool BackupImage::fromBytes(const QByteArray &bytes) {
    if (bytes.size() < FileSize)
        return false;
    const auto *image = reinterpret_cast<const uchar *>(bytes.constData());
    const int count = image[offsetof(GlobalDataDef, IrBackupCount)];
    // A count of 31 gives at most 30 usable records, and a counted slot of 0 or 31 drops one, so
    // either way the sizes differ and the load is refused.
    if (usableIrRecords(count, image + offsetof(GlobalDataDef, IrBackupSlot)).size() != count)
        return false;
    return globalDataFromBytes(bytes);
}

QVector<int> BackupImage::usableIrRecords(int count, const uchar *slotBytes) {
    QVector<int> records;
    for (int r = 0; r < qMin(count, IrSlotCount); ++r)
        if (slotBytes[r] >= 1 && slotBytes[r] <= IrSlotCount)
            records.append(r);
    return records;
}
