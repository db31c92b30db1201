// The IR import and delete of the module page against the virtual unit: the name rules, the label,
// a silent unit, the delete question, and one transfer at a time.
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "../../device/helpers/irnrfixtures.h"
#include "devicecmd.h"
#include "modaldriver.h"
#include "singleton.h"
#include "windowfixture.h"
#include "xmlanalysis.h"

using Boxes = QList<QPair<QString, QString>>;
// The macro takes a single argument, so the type needs the alias: the comma inside QPair would
// split it. With the declaration, test tables can hold the expected boxes as a column that QFETCH
// reads back.
Q_DECLARE_METATYPE(Boxes)

namespace {

QString typeName(int t) {
    return Singleton<XmlAnalysis>::getInstance()->getModuleTypeName(MODULE_CAB, t);
}

} // namespace

// Every data row runs on its own window and unit, built in init. A test chooses a CAB type, queues
// files or answers in a ModalDriver, and only then starts the import or delete, whose dialogs
// consume them. Results are read on both sides: boxes and labels in the editor, packets and stored
// names at the unit.
class tst_IrNrWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WindowFixture> m_fx;
    // Lives as long as the test object, so the written files outlast the single rows.
    QTemporaryDir m_dir;

    // The CAB page with type t chosen in its type list.
    void openCab(int t) {
        // The list is filled first, because the index set next refers to its items.
        m_fx->probe().modulePage()->moduleTypeNameListInit(MODULE_CAB);
        m_fx->probe().typeList()->setCurrentIndex(t);
        // A mismatch here leaves only this helper; the calling test records the failure and runs
        // on.
        QCOMPARE(m_fx->probe().openModule(), int(MODULE_CAB));
    }

    QString wavFile(const QString &name) {
        IrNrFixtures::WavBuilder wav;
        for (int i = 0; i < 1024; ++i)
            wav.samples.append(quint32(i * 31));
        const QString path = m_dir.filePath(name);
        // The local QFile closes on return, which flushes the data before the import opens the
        // path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(wav.build());
        return path;
    }

private slots:
    void init() {
        m_fx = std::make_unique<WindowFixture>();
        QVERIFY(m_fx->waitStartupRead());
        QTest::qWait(50); // the unit's last reports of the read
        // Cleared last, so that sent() counts only what the test itself causes.
        m_fx->unit->clearLog();
    }
    void cleanup() { m_fx.reset(); }

    // Labels carry the type index plus one: type 31 gives "32: ".
    void importName_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label"); // empty: unchanged
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Boxes>("boxes");
        const Boxes ok{{"Import", "IR import successful !"}};
        QTest::newRow("plain") << "Cab 4x12.wav" << 31 << "32: Cab 4x12"
                               << "Cab 4x12" << ok;
        QTest::newRow("two dots: up to the first, as the unit keeps it")
            << "Rock.room.wav" << 35 << "36: Rock"
            << "Rock" << ok;
        QTest::newRow("20 characters: the first 15")
            << "ABCDEFGHIJKLMNOPQRST.wav" << 60 << "61: ABCDEFGHIJKLMNO"
            << "ABCDEFGHIJKLMNO" << ok;
        QTest::newRow("non-ASCII refused")
            << QString::fromUtf8("Caja ñandú.wav") << 31 << QString() << QString()
            << Boxes{{"Error", "File name can ont only contain:\n          special characters"}};
        // The ñ is the 16th character and is cut off; in the row above it is the 6th and counts.
        QTest::newRow("non-ASCII past the 15th character passes")
            << QString::fromUtf8("ABCDEFGHIJKLMNOñ.wav") << 40 << "41: ABCDEFGHIJKLMNO"
            << "ABCDEFGHIJKLMNO" << ok;
    }

    void importName() {
        QFETCH(QString, file);
        QFETCH(int, type);
        QFETCH(QString, label);
        QFETCH(QString, stored);
        QFETCH(Boxes, boxes);
        openCab(type);
        const QString before = typeName(type);
        ModalDriver driver;
        driver.shots = QString(TEST_BUILD_DIR) + "/screenshots/messages";
        driver.files << wavFile(file);
        m_fx->probe().irNrWindow()->importIrOrNr();
        // Polls, since the result box may come after the call returns; the labels are checked only
        // after it.
        QTRY_COMPARE(driver.seen(), boxes);
        if (label.isEmpty()) {
            QCOMPARE(typeName(type), before);
            // A refused name must stop the import before any packet leaves.
            QVERIFY(m_fx->sent(CmdIrUpload).empty());
            return;
        }
        QCOMPARE(typeName(type), label);
        QCOMPARE(m_fx->probe().typeList()->itemText(type), label);
        QCOMPARE(m_fx->probe().typeList()->currentIndex(), type);
        // Type 31 is the unit's slot 0, so type 60 is slot 29.
        QCOMPARE(QString::fromStdString(m_fx->firmware->irName(type - 31)), stored);
    }

    // The unit stops answering after the first packet: the import fails after the time-out and the
    // label stays. A click on Import meanwhile neither opens a dialog nor sends anything.
    void silentUnit() {
        m_fx->firmware->setUploadSilentFrom(2);
        openCab(31);
        const QString before = typeName(31);
        ModalDriver driver;
        driver.shots = QString(TEST_BUILD_DIR) + "/screenshots/messages";
        // The second file is there for the click below: a dialog opened by it would raise the
        // count to 2.
        driver.files << wavFile("Quiet.wav") << wavFile("Second.wav");
        // Fires in the event loop that runs while the import waits for the missing answer.
        QTimer::singleShot(300, m_fx->window.get(), [this]() {
            QVERIFY(m_fx->probe().transferRunning());
            m_fx->probe().importWidget()->findChild<QPushButton *>("importButton")->click();
        });
        m_fx->probe().irNrWindow()->importIrOrNr();
        QCOMPARE(driver.seen(), (Boxes{{"Import", "IR import failed !"}}));
        QCOMPARE(driver.dialogs, 1);
        QCOMPARE(m_fx->sent(CmdIrUpload).size(), size_t(2)); // packet 1, and packet 2 that got no answer
        QCOMPARE(typeName(31), before);
        QVERIFY(!m_fx->probe().transferRunning());
    }

    void deleteAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("YES") << "YES" << true;
        QTest::newRow("NO") << "NO" << false;
    }

    void deleteAnswer() {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        // Slot 9 belongs to type 40 (40 - 31). Unit and label table are filled separately, both
        // before openCab.
        m_fx->firmware->setIrSlot(9, vu::Bytes(6 * 512, 7), "Old Cab");
        Singleton<XmlAnalysis>::getInstance()->setModuleTypeName(MODULE_CAB, 40, "41: Old Cab");
        openCab(40);
        ModalDriver driver;
        driver.shots = QString(TEST_BUILD_DIR) + "/screenshots/messages";
        driver.answers << answer;
        m_fx->probe().irNrWindow()->deleteIrOrNr();
        QCOMPARE(driver.seen(), (Boxes{{"Info", "Delete the IR: 41: Old Cab"}}));
        if (!deleted) {
            // Gives a wrongly sent packet time to arrive before the log is checked.
            QTest::qWait(50);
            QVERIFY(m_fx->sent(CmdIrUpload).empty());
            QCOMPARE(typeName(40), QString("41: Old Cab"));
            return;
        }
        const auto packets = m_fx->sent(CmdIrUpload);
        QCOMPARE(packets.size(), size_t(7));
        // The first byte of each packet names the slot.
        for (const auto &p : packets)
            QCOMPARE(int(p[0]), 9);
        QVERIFY(m_fx->waitSent(CmdIrSlotClear, 1));
        QCOMPARE(m_fx->sent(CmdIrSlotClear)[0], vu::Bytes{9});
        QCOMPARE(typeName(40), QString("41: EMPTY"));
        QCOMPARE(m_fx->probe().typeList()->itemText(40), QString("41: EMPTY"));
    }
};

QTEST_MAIN(tst_IrNrWindow)
#include "tst_irnrwindow.moc"
