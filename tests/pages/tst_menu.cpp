// The system settings page: what each control emits, and what the refresh shows of the image.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>

#include "cglobaldatafunpro.h"
#include "circlesliderwithspinbox.h"
#include "globaldata.h"
#include "menu.h"
#include "mycombobox.h"

using Emitted = QList<QPair<int, int>>;
// addColumn and QFETCH carry the list through the test table by its metatype, so the type is
// declared to Qt here.
Q_DECLARE_METATYPE(Emitted)

namespace {

// A switch button by its panel and its text.
QPushButton *button(QWidget *page, const char *panel, const QString &text) {
    // Returns null when the panel or the text is not found. The text has to match exactly, and the
    // search also goes through nested widgets.
    auto *p = page->findChild<QWidget *>(panel);
    if (!p)
        return nullptr;
    for (QPushButton *b : p->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// One pair per emission, in the order they came: the signal's first argument is the parameter
// index, its second the value.
Emitted emitted(const QSignalSpy &spy) {
    Emitted out;
    for (const QList<QVariant> &args : spy)
        out << qMakePair(args[0].toInt(), args[1].toInt());
    return out;
}

// Values are narrowed to one byte below SYS_EQ_LOW_FREQ and to two bytes from there on. The EQ
// rows need the wider form: 5000 cut to a uchar would be stored as 136.
void setStored(int index, int value) {
    if (index >= SYS_EQ_LOW_FREQ)
        m_cGlobalDataFunPro.SetSysModulePara(SysParaEnum(index), ushort(value));
    else
        m_cGlobalDataFunPro.SetSysModulePara(SysParaEnum(index), uchar(value));
}

// The knobs in page order: INPUT LEVEL, then the eight global EQ knobs.
QList<CircleSliderWithSpinBox *> knobs(QWidget *page) {
    // Position 0 must be the input level and the EQ knobs must follow in child order, because
    // knobRefresh and knobIndices work out a knob's position from its parameter index. Both panels
    // have to exist under these names.
    QList<CircleSliderWithSpinBox *> all =
        page->findChild<QWidget *>("inputLevelWidget")->findChildren<CircleSliderWithSpinBox *>();
    all += page->findChild<QWidget *>("globaleqWidget")->findChildren<CircleSliderWithSpinBox *>();
    return all;
}

} // namespace

// Qt Test runs each slot as a test and repeats it for the rows of the slot with the same name plus
// _data. A test builds its own Menu, so only the global image is shared between them.
class tst_Menu : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and every data row. The block outlives the pages, so without this a
    // value stored by one row would still be there for the next.
    void init() { std::memset(&GlobalData.SystemBlock, 0, sizeof GlobalData.SystemBlock); }

    void switchClick_data() {
        QTest::addColumn<QByteArray>("panel");
        QTest::addColumn<QString>("press");
        // The pairs are index and value. An empty list means the click must emit nothing.
        QTest::addColumn<Emitted>("expected");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("omniEnabled");
        // Construction state: CAB, CAB, OFF, PRESET, MIDI IN, WET, WET, OFF.
        QTest::newRow("LEFT OUT THRU")
            << QByteArray("outputModeWidget") << "THRU" << Emitted{{1, 1}} << "THRU" << true;
        // Clicking the button that is already checked must neither uncheck it nor report a change.
        QTest::newRow("LEFT OUT CAB, already checked")
            << QByteArray("outputModeWidget") << "CAB" << Emitted{} << "CAB" << true;
        QTest::newRow("PREAMP SYNC ON")
            << QByteArray("preampSyncWidget") << "ON" << Emitted{{3, 1}} << "ON" << true;
        QTest::newRow("PREAMP SYNC OFF, already checked")
            << QByteArray("preampSyncWidget") << "OFF" << Emitted{} << "OFF" << true;
        QTest::newRow("TAP TEMPO GLOBAL")
            << QByteArray("tapTempoWidget") << "GLOBAL" << Emitted{{4, 1}} << "GLOBAL" << true;
        QTest::newRow("MIDI OUT disables OMNI")
            << QByteArray("midiWidget") << "MIDI OUT" << Emitted{{5, 1}} << "MIDI OUT" << false;
        QTest::newRow("MIDI IN, already checked, enables OMNI")
            << QByteArray("midiWidget") << "MIDI IN" << Emitted{} << "MIDI IN" << true;
        QTest::newRow("USB DRY") << QByteArray("usbAudioWidget") << "DRY" << Emitted{{9, 1}} << "DRY" << true;
        QTest::newRow("GLOBAL EQ ON")
            << QByteArray("globaleqWidget") << "ON" << Emitted{{15, 1}} << "ON" << true;
        QTest::newRow("GLOBAL EQ OFF, already checked")
            << QByteArray("globaleqWidget") << "OFF" << Emitted{} << "OFF" << true;
    }

    // One click; the first button of that text in the panel (LEFT OUT before RIGHT OUT, OUTPUT LEFT
    // before OUTPUT RIGHT).
    void switchClick() {
        QFETCH(QByteArray, panel);
        QFETCH(QString, press);
        QFETCH(Emitted, expected);
        QFETCH(QString, checked);
        QFETCH(bool, omniEnabled);
        Menu page;
        // The boxes come in the order channel, OMNI, sync clock, so position 1 is OMNI.
        auto *omni = page.findChild<QWidget *>("midiWidget")->findChildren<MyComboBox *>().at(1);
        // Starting from the opposite state proves that the click itself set the box. In the other
        // panels OMNI keeps its construction state and must still be enabled afterwards.
        if (panel == "midiWidget")
            omni->setEnabled(!omniEnabled); // MIDI IN enables it even when it emits nothing
        // Connected after the page is built, so only the click can fill it.
        QSignalSpy spy(&page, &Menu::valueChanged);
        QPushButton *b = button(&page, panel, press);
        // QVERIFY leaves the test on failure, so a null button is not used below.
        QVERIFY(b);
        b->click();
        QCOMPARE(emitted(spy), expected);
        QVERIFY(button(&page, panel, checked)->isChecked());
        int checkedInPair = 0;
        // Counts within the direct parent of the pressed button, which holds one pair. Counting
        // over the whole panel would find two checked buttons where it has a left and a right
        // pair.
        for (QPushButton *other : b->parentWidget()->findChildren<QPushButton *>())
            checkedInPair += other->isChecked() ? 1 : 0;
        QCOMPARE(checkedInPair, 1);
        QCOMPARE(omni->isEnabled(), omniEnabled);
    }

    // Stored bytes above 1 count as 1; the refresh never emits for a switch.
    void switchRefresh_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QByteArray>("panel");
        QTest::addColumn<QString>("checked");
        QTest::newRow("LEFT OUT 1") << 1 << 1 << QByteArray("outputModeWidget") << "THRU";
        // Zero is also what the cleared image holds, so this row checks that refreshing again
        // leaves OFF checked.
        QTest::newRow("PREAMP SYNC 0") << 3 << 0 << QByteArray("preampSyncWidget") << "OFF";
        QTest::newRow("PREAMP SYNC 2") << 3 << 2 << QByteArray("preampSyncWidget") << "ON";
        QTest::newRow("TAP TEMPO 7") << 4 << 7 << QByteArray("tapTempoWidget") << "GLOBAL";
        QTest::newRow("MIDI 1") << 5 << 1 << QByteArray("midiWidget") << "MIDI OUT";
        QTest::newRow("USB LEFT 1") << 9 << 1 << QByteArray("usbAudioWidget") << "DRY";
        QTest::newRow("GLOBAL EQ 0") << 15 << 0 << QByteArray("globaleqWidget") << "OFF";
        QTest::newRow("GLOBAL EQ 2") << 15 << 2 << QByteArray("globaleqWidget") << "ON";
    }

    void switchRefresh() {
        QFETCH(int, index);
        QFETCH(int, stored);
        QFETCH(QByteArray, panel);
        QFETCH(QString, checked);
        Menu page;
        // Brings the page in line with the cleared image before the spy is connected, so what is
        // checked below comes from the one stored value.
        page.refreshSystemSetting();
        QSignalSpy spy(&page, &Menu::valueChanged);
        setStored(index, stored);
        page.refreshSystemSetting();
        QCOMPARE(spy.count(), 0);
        QVERIFY(button(&page, panel, checked)->isChecked());
        auto *omni = page.findChild<QWidget *>("midiWidget")->findChildren<MyComboBox *>().at(1);
        // The only row with index 5 stores 1, MIDI OUT, which disables OMNI. A row with index 5
        // and value 0 would need another condition here.
        QCOMPARE(omni->isEnabled(), index != 5);
    }

    void stepper_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("press"); // "subButton" or "addButton"
        QTest::addColumn<int>("shown");
        // The lower bound: one less than 0 must not wrap round to a large value.
        QTest::newRow("REC 0, minus stays") << 11 << 0 << "subButton" << 0;
        QTest::newRow("REC 50, minus") << 11 << 50 << "subButton" << 49;
        // The step comes before the limit: 150 - 1 = 149, which is cut to 100. Limiting first
        // would give 99.
        QTest::newRow("REC 150, minus") << 11 << 150 << "subButton" << 100;
        QTest::newRow("REC 100, plus stays") << 11 << 100 << "addButton" << 100;
        QTest::newRow("PLAY 50, plus") << 12 << 50 << "addButton" << 51;
        QTest::newRow("PLAY 99, plus") << 12 << 99 << "addButton" << 100;
        // 200 + 1 = 201, cut to the same upper end of 100.
        QTest::newRow("PLAY 200, plus") << 12 << 200 << "addButton" << 100;
    }

    // The stepper reads the image on every click and emits even when the value stays.
    void stepper() {
        QFETCH(int, index);
        QFETCH(int, stored);
        QFETCH(QString, press);
        QFETCH(int, shown);
        Menu page;
        // Stored after construction and without a refresh, so the right result can only come from
        // reading the image at the click.
        setStored(index, stored);
        QSignalSpy spy(&page, &Menu::valueChanged);
        const QList<QWidget *> steppers = page.findChildren<QWidget *>("valueWidget");
        QCOMPARE(steppers.size(), 2);
        // Both steppers carry the same object name; the first found is REC, index 11, and the
        // second PLAY, index 12. Their buttons share names too, so the searches below start from
        // the chosen stepper.
        QWidget *stepper = steppers.at(index == 11 ? 0 : 1);
        stepper->findChild<QPushButton *>(press)->click();
        QCOMPARE(stepper->findChild<QLabel *>("valueLabel")->text(), QString::number(shown));
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(emitted(spy), (Emitted{{index, shown}}));
        // The page keeps nothing: the next click starts again from the image.
        stepper->findChild<QPushButton *>(press)->click();
        // Nothing here writes the emitted value back to the image. With 50 stored, minus gives 49
        // both times, where a page with its own count would reach 48.
        QCOMPARE(emitted(spy).last(), qMakePair(index, shown));
    }

    void knobRefresh_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("INPUT LEVEL 0") << 0 << 0 << "-60 dB";
        // From 8 to 20 is twelve steps for 6 dB, half a dB a step on average, while 0, only eight
        // steps lower, reads -60 dB.
        QTest::newRow("INPUT LEVEL 8") << 0 << 8 << "0 dB";
        QTest::newRow("INPUT LEVEL 20") << 0 << 20 << "6 dB";
        // The stored number is an offset, not the frequency: 220 reads 300 Hz, 80 higher. This is
        // also the knob's last stop, as the out-of-range row shows.
        QTest::newRow("LOW FREQ 220") << 16 << 220 << "300 Hz";
        QTest::newRow("LOW GAIN 0") << 17 << 0 << "-16 dB";
        // With 0 at -16 dB and 32 at 0 dB, two steps make one dB.
        QTest::newRow("MID GAIN 32") << 19 << 32 << "0 dB";
        QTest::newRow("HIGH FREQ 5000") << 20 << 5000 << "6000 Hz";
        // For the two cut filters, 0 is a switch position and not a frequency.
        QTest::newRow("LOW CUT 0") << 22 << 0 << "OFF";
        QTest::newRow("LOW CUT 981") << 22 << 981 << "1000 Hz";
        QTest::newRow("HIGH CUT 0") << 23 << 0 << "OFF";
        QTest::newRow("HIGH CUT 17001") << 23 << 17001 << "3000 Hz";
        // Out of range: the knob stops at its end, and the page reports nothing: a refresh is not an edit.
        QTest::newRow("LOW FREQ 500, beyond the end") << 16 << 500 << "300 Hz";
    }

    void knobRefresh() {
        QFETCH(int, index);
        QFETCH(int, stored);
        QFETCH(QString, text);
        Menu page;
        setStored(index, stored);
        // Connected before the first refresh, so even the move away from the construction state
        // must stay silent.
        QSignalSpy spy(&page, &Menu::valueChanged);
        page.refreshSystemSetting();
        QCOMPARE(emitted(spy), Emitted{});
        // The inverse of the mapping in knobIndices: LOW FREQ, index 16, is at position 1 and HIGH
        // CUT, index 23, at position 8, the last of the nine.
        CircleSliderWithSpinBox *knob = knobs(&page).at(index == 0 ? 0 : index - SYS_EQ_LOW_FREQ + 1);
        QCOMPARE(knob->findChild<QLineEdit *>("paraLineEdit")->text(), text);
    }

    // Each knob turned by the user reports its own index.
    void knobIndices() {
        Menu page;
        QSignalSpy spy(&page, &Menu::valueChanged);
        const QList<CircleSliderWithSpinBox *> all = knobs(&page);
        QCOMPARE(all.size(), 9);
        Emitted expected;
        for (int k = 0; k < all.size(); ++k) {
            // Stands for a turn by the user: a value set on the knob itself must reach
            // valueChanged, while the same knob moved by the refresh must not.
            all[k]->setValue(3);
            // Knob 0 keeps index 0 and the rest run on from SYS_EQ_LOW_FREQ, so knob 8 reports
            // index 23. The indices in between belong to other controls.
            expected << qMakePair(k == 0 ? 0 : SYS_EQ_LOW_FREQ + k - 1, 3);
        }
        QCOMPARE(emitted(spy), expected);
    }

    // A choice in the list emits its item index, also when the item is chosen again; the refresh
    // selects the stored item and leaves a list without one for an index past its end.
    void lists() {
        Menu page;
        // The popup needs a window on screen, since the items are chosen with real mouse clicks.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QList<MyComboBox *> boxes =
            page.findChild<QWidget *>("midiWidget")->findChildren<MyComboBox *>();
        QCOMPARE(boxes.size(), 3);
        QSignalSpy spy(&page, &Menu::valueChanged);
        MyComboBox *channel = boxes[0];
        QCOMPARE(channel->count(), 16);
        // The second round picks the item that is already current. A handler that waits for the
        // index to change would miss it.
        for (int round = 0; round < 2; ++round) {
            channel->showPopup();
            QAbstractItemView *view = channel->view();
            QTRY_VERIFY(view->isVisible());
            const QModelIndex last = view->model()->index(15, 0);
            // The last of sixteen items may lie outside the visible part of the list, where a
            // click would not reach it.
            view->scrollTo(last);
            // visualRect is in viewport coordinates, so the click goes to the viewport and not to
            // the view.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(last).center());
            // Waits for the popup to close before the next round opens it again.
            QTRY_VERIFY(!view->isVisible());
        }
        QCOMPARE(emitted(spy), (Emitted{{6, 15}, {6, 15}}));

        setStored(SYS_MIDI_CHANNEL, 3);
        setStored(SYS_OMNI, 1);
        // Index 2 lies past the end of this list, so currentIndex must become -1, no selection.
        setStored(SYS_SYNC_CLOCK, 2);
        page.refreshSystemSetting();
        QCOMPARE(boxes[0]->currentIndex(), 3);
        QCOMPARE(boxes[1]->currentIndex(), 1);
        QCOMPARE(boxes[2]->currentIndex(), -1);
        // Still the two emissions from the clicks; the refresh added none.
        QCOMPARE(spy.count(), 2);
    }

    void buttons_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reset");
        // BACKUP and RECALL share one signal and differ only in this argument. RESET has a signal
        // of its own.
        QTest::addColumn<int>("id");
        QTest::newRow("BACKUP") << "BACKUP" << false << 0;
        QTest::newRow("RECALL") << "RECALL" << false << 1;
        QTest::newRow("RESET") << "RESET" << true << 0;
    }

    void buttons() {
        QFETCH(QString, text);
        QFETCH(bool, reset);
        QFETCH(int, id);
        Menu page;
        QSignalSpy backups(&page, &Menu::backupClicked);
        QSignalSpy resets(&page, &Menu::resetClicked);
        QPushButton *b = nullptr;
        // Searches the whole page by text; if several buttons matched, the last would be taken.
        for (QPushButton *candidate : page.findChildren<QPushButton *>())
            if (candidate->text() == text)
                b = candidate;
        QVERIFY(b);
        b->click();
        QSignalSpy &fired = reset ? resets : backups;
        QCOMPARE(fired.count(), 1);
        QCOMPARE(fired.at(0).at(0).toInt(), id);
        QCOMPARE((reset ? backups : resets).count(), 0);
    }

    void versionLine_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("text");
        // A null array stands for no file at all, which versionLine tells apart with isNull.
        QTest::newRow("no config.ini") << QByteArray() << "FIRMWARE VERSION: B1.0.0";
        QTest::newRow("config.ini without the key")
            << QByteArray("[Device]\nName=x\n") << "FIRMWARE VERSION: B1.0.0";
        QTest::newRow("config.ini with the key")
            << QByteArray("[Device]\nAppVersion=V2.3.4\n") << "FIRMWARE VERSION: V2.3.4";
    }

    // The version comes from "config.ini" beside the program.
    void versionLine() {
        QFETCH(QByteArray, config);
        QFETCH(QString, text);
        const QString path = QCoreApplication::applicationDirPath() + "/config.ini";
        // A file left in the program's folder by an earlier run would spoil the row that expects
        // none.
        QVERIFY(!QFile::exists(path) || QFile::remove(path));
        if (!config.isNull()) {
            // Closed at the end of this block, so the content is on disk before Menu reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(config);
        }
        Menu page;
        // Removed before the comparison, so a failing row leaves no file behind. The label must
        // already hold the version, read while the page was built.
        QFile::remove(path);
        QCOMPARE(page.findChild<QLabel *>("versionLabel")->text(), text);
    }
};

// The page is made of widgets, so the test program needs the full application object that this
// main creates.
QTEST_MAIN(tst_Menu)
#include "tst_menu.moc"
