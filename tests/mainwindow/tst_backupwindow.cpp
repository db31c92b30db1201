// The backup and reset of the MENU page against the virtual unit, and the restore files the window
// refuses before anything is sent. A restore that runs ends the editor: tst_editorbackup runs it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstddef>
#include <cstring>

#include "backupimage.h"
#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "fulldisk.h"
#include "globaldata.h"
#include "loadingwidget.h"
#include "modaldriver.h"
#include "windowfixture.h"

using Boxes = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(Boxes)

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

const QByteArray Handle(8, '\x5A');

} // namespace

class tst_BackupWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WindowFixture> m_fx;
    QTemporaryDir m_dir;

    // A unit with two filled IR slots and its own global data.
    static std::shared_ptr<vu::AppFirmware> filledUnit() {
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->seedVaried(3);
        for (int slot : {0, 5}) {
            vu::Bytes planes(6 * 512);
            for (size_t i = 0; i < planes.size(); ++i)
                planes[i] = uint8_t(i * 7 + slot);
            fw->setIrSlot(slot, planes, "Slot " + std::to_string(slot + 1));
        }
        vu::Bytes global(4096);
        for (size_t i = 0; i < global.size(); ++i)
            global[i] = uint8_t(i * 13 + 1);
        fw->setGlobalData(global);
        return fw;
    }

    void start(std::shared_ptr<vu::AppFirmware> fw) {
        m_fx = std::make_unique<WindowFixture>(std::move(fw));
        QVERIFY(m_fx->waitStartupRead());
        QTest::qWait(50); // the unit's last reports of the read
        // A handle the file must never carry nor take.
        std::memcpy(GlobalData.PresetBackupBytes, Handle.constData(), 8);
    }

private slots:
    void cleanup() { m_fx.reset(); }

    // Over an earlier file: exactly the image, the handle as zeros, the unit's IR slots and global data.
    void backupToFile() {
        start(filledUnit());
        const QString path = m_dir.filePath("unit.gx");
        writeFile(path, QByteArray(3000000, 'x'));
        ModalDriver driver;
        driver.shots = QString(TEST_BUILD_DIR) + "/screenshots/messages";
        driver.files << path;
        m_fx->probe().backupWindow()->backupClicked(0);
        QCOMPARE(driver.seen(), (Boxes{{"Prompt", "The backup was successful"}}));
        QVERIFY(!m_fx->probe().loadingWidget()->isVisible());

        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), int(BackupImage::FileSize));
        const int handle = int(offsetof(GlobalDataDef, PresetBackupBytes));
        QCOMPARE(file.mid(handle, 8), QByteArray(8, '\0'));
        QByteArray image = globalDataToBytes();
        image.replace(handle, 8, QByteArray(8, '\0'));
        QCOMPARE(file, image);

        const auto *g = reinterpret_cast<const GlobalDataDef *>(file.constData());
        QCOMPARE(int(g->IrBackupCount), 2);
        const int filled[] = {0, 5};
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(int(g->IrBackupSlot[r]), filled[r] + 1);
            const vu::Bytes planes = m_fx->firmware->irSlot(filled[r]).planes;
            QVERIFY(std::memcmp(g->IrBackup[r], planes.data(), planes.size()) == 0);
            QCOMPARE(QByteArray(g->IrBackupName[r]), QByteArray("Slot ") + QByteArray::number(filled[r] + 1));
        }
        const vu::Bytes global = m_fx->firmware->globalData();
        QVERIFY(std::memcmp(g->GlobalBlock, global.data(), sizeof g->GlobalBlock) == 0);
    }

    // The unit stops answering: one failure message after the time-out, the earlier file whole.
    void failedBackupKeepsEarlierFile() {
        start(filledUnit());
        const QString path = m_dir.filePath("earlier.gx");
        const QByteArray earlier(BackupImage::FileSize, '\x11');
        writeFile(path, earlier);
        vu::Faults quiet;
        quiet.noReply = true;
        m_fx->unit->setFaults(quiet);
        ModalDriver driver;
        driver.shots = QString(TEST_BUILD_DIR) + "/screenshots/messages";
        driver.files << path;
        m_fx->probe().backupWindow()->backupClicked(0);
        QCOMPARE(driver.seen(), (Boxes{{"Prompt", "Backup failed,Please try again."}}));
        QVERIFY(!m_fx->probe().loadingWidget()->isVisible());
        QCOMPARE(readAll(path), earlier);
        QVERIFY(!m_fx->probe().transferRunning());
    }

    // A disk that fills up during the write: the failure message, the earlier file whole, nothing
    // left beside it.
    void fullDiskKeepsEarlierFile() {
        start(filledUnit());
        QTemporaryDir folder;
        const QString path = folder.filePath("earlier.gx");
        const QByteArray earlier(BackupImage::FileSize, '\x11');
        writeFile(path, earlier);
        ModalDriver driver;
        driver.files << path;
        {
            const FullDisk disk(QDir(folder.path()).canonicalPath().toUtf8().constData(), 100000);
            m_fx->probe().backupWindow()->backupClicked(0);
        }
        QCOMPARE(driver.seen(), (Boxes{{"Prompt", "Backup failed,Please try again."}}));
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"earlier.gx"});
        QVERIFY(!m_fx->probe().transferRunning());
    }

    // A name typed without ".gx" gets it, so RECALL lists the file.
    void typedNameGetsTheSuffix() {
        start(filledUnit());
        ModalDriver driver;
        driver.files << m_dir.filePath("no suffix");
        m_fx->probe().backupWindow()->backupClicked(0);
        QCOMPARE(driver.seen(), (Boxes{{"Prompt", "The backup was successful"}}));
        QVERIFY(!QFile::exists(m_dir.filePath("no suffix")));
        QCOMPARE(readAll(m_dir.filePath("no suffix.gx")).size(), int(BackupImage::FileSize));
    }

    void refusedRestoreFile_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("irCount");
        QTest::addColumn<int>("slot0");
        QTest::newRow("2,000,000 bytes") << 2000000 << 0 << 0;
        QTest::newRow("IR count 31") << int(BackupImage::FileSize) << 31 << 1;
        QTest::newRow("counted record with slot 0") << int(BackupImage::FileSize) << 1 << 0;
        QTest::newRow("counted record with slot 31") << int(BackupImage::FileSize) << 1 << 31;
    }

    // Refused with "Open error" before anything is sent; the image keeps its content.
    void refusedRestoreFile() {
        QFETCH(int, size);
        QFETCH(int, irCount);
        QFETCH(int, slot0);
        start(std::make_shared<vu::AppFirmware>());
        QByteArray bytes(size, '\x22');
        if (size >= int(BackupImage::FileSize)) {
            bytes[int(offsetof(GlobalDataDef, IrBackupCount))] = char(irCount);
            bytes[int(offsetof(GlobalDataDef, IrBackupSlot))] = char(slot0);
        }
        const QString path = m_dir.filePath("refused.gx");
        writeFile(path, bytes);
        m_fx->unit->clearLog();
        ModalDriver driver;
        driver.shots = QString(TEST_BUILD_DIR) + "/screenshots/messages";
        driver.files << path;
        m_fx->probe().backupWindow()->backupClicked(1);
        QCOMPARE(driver.seen(), (Boxes{{"Prompt", "Open error"}}));
        QTest::qWait(100);
        QVERIFY(m_fx->sent(CmdPresetUpload).empty());
        QVERIFY(!m_fx->probe().backupWorker().isRunning());
        // What only a loaded file could change (the start-up read may still be filling the rest).
        QCOMPARE(int(GlobalData.IrBackupCount), 0);
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(GlobalData.GlobalBlock), sizeof GlobalData.GlobalBlock),
            QByteArray(sizeof GlobalData.GlobalBlock, '\0'));
        QVERIFY(!m_fx->probe().transferRunning());
    }

    void reset_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("flag");
        QTest::newRow("YES") << "YES" << 1;
        QTest::newRow("NO still sends the settings") << "NO" << 0;
    }

    // The unit is asked for the menu page, sub-page 9, and gets the settings with the flag as answered.
    void reset() {
        QFETCH(QString, answer);
        QFETCH(int, flag);
        start(std::make_shared<vu::AppFirmware>());
        m_fx->unit->clearLog();
        ModalDriver driver;
        driver.shots = QString(TEST_BUILD_DIR) + "/screenshots/messages";
        driver.answers << answer;
        m_fx->probe().backupWindow()->resetClicked(0);
        QCOMPARE(
            driver.seen(),
            (Boxes{{"RESET", "Do you really want to reset the database?\nDevice needs to be restare!"}}));
        QVERIFY(m_fx->waitSent(CmdSystemSettings, 1));
        QCOMPARE(int(m_fx->sent(CmdSystemSettings).back()[SYS_RESET]), flag);
        QVERIFY(m_fx->waitSent(CmdDisplayPage, 1));
        QCOMPARE(m_fx->sent(CmdDisplayPage).back(), (vu::Bytes{2, 9, 0}));
    }
};

QTEST_MAIN(tst_BackupWindow)
#include "tst_backupwindow.moc"
