// The EXP page: the parameter lists of a module, the assignment switch, the range dials with their
// typed values, and a report of the unit shown without a write or a report back.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>

#include "commonhelper.h"
#include "customcircleslider.h"
#include "exp.h"
#include "globaldata.h"
#include "singleton.h"
#include "xmlanalysis.h"

namespace {

using Assignment = QList<int>; // position, chainID, index, max, min, mark

// One pane as a user sees it.
struct PaneView {
    QListWidget *modules = nullptr;
    QListWidget *params = nullptr;
    CustomCircleSlider *dial[2] = {}; // min, max
    // Text fields beside the dials, in the same order: 0 is the minimum, 1 the maximum.
    QLineEdit *field[2] = {};

    // Each row is a widget set on its list item, so the name comes from the label inside that
    // widget and not from the item's own text. Names come in row order and line up with
    // rowIndices().
    QStringList rowNames() const {
        QStringList names;
        for (int r = 0; r < params->count(); ++r)
            names << params->itemWidget(params->item(r))->findChild<QLabel *>("exp_Label")->text();
        return names;
    }
    // The parameter index a row stands for, which is not its row number once parameters are left
    // out: the CAB rows 0 to 3 carry the indices 1 to 4.
    QList<int> rowIndices() const {
        QList<int> indices;
        for (int r = 0; r < params->count(); ++r)
            indices << params->item(r)->data(Qt::UserRole).toInt();
        return indices;
    }
    // Gives -1 when the pane has no such row; switchOf() must not be called with that, as there
    // would be no row widget to search.
    int rowNamed(const QString &name) const { return rowNames().indexOf(name); }
    QPushButton *switchOf(int row) const {
        return params->itemWidget(params->item(row))->findChild<QPushButton *>("buttonEXP");
    }
    // The unit is the text of the first label found under the dial's parent, so both dials are
    // taken to share one unit. Without a label the result is empty.
    QString unitText() const {
        const auto labels = dial[0]->parentWidget()->findChildren<QLabel *>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }
};

// Pane 0 edits EXP 1 and pane 1 edits EXP 2; the same number is the position in a report. The view
// holds plain pointers into the page, so it must not outlive it. Rows are looked up at each call,
// so a view taken before a list is rebuilt can still be used afterwards.
PaneView paneOf(Exp &page, int pane) {
    QWidget *w = page.findChildren<QWidget *>("wExp").at(pane);
    PaneView v;
    // Only the module list is known by its name; any other list under the pane is taken for the
    // parameter list.
    for (QListWidget *list : w->findChildren<QListWidget *>())
        (list->objectName() == "ListEXP2" ? v.modules : v.params) = list;
    // Both dials share one object name, as do both fields, so only their order among the pane's
    // children tells minimum from maximum.
    const auto dials = w->findChildren<CustomCircleSlider *>("expDial");
    const auto fields = w->findChildren<QLineEdit *>("rangeEdit");
    for (int b = 0; b < 2; ++b) {
        v.dial[b] = dials.at(b);
        v.field[b] = fields.at(b);
    }
    return v;
}

// Turns each recorded signal into a list of ints, so that a whole run of reports, with its count
// and order, compares in one step.
QList<Assignment> assignments(const QSignalSpy &spy) {
    QList<Assignment> out;
    for (const QList<QVariant> &args : spy) {
        Assignment a;
        for (const QVariant &v : args)
            a << v.toInt();
        out << a;
    }
    return out;
}

// A handle onto the words of the current preset, not a copy: storeExp() relies on writes through
// the temporary reaching GlobalData.
ModuleBlock block(int module) {
    return moduleBlock(GlobalData.CurPreset, module);
}

// Stores an assignment of EXP 1 (pedal 1) or EXP 2 (pedal 2).
void storeExp(int pedal, int module, int index, ushort max, ushort min, ushort mark) {
    // The three arrays of a pedal follow one another as max, min, mark, so base + 1 and base + 2
    // reach the other two. Reordering ExpArray would break this.
    const int base = pedal == 1 ? ModuleBlock::Exp1Max : ModuleBlock::Exp2Max;
    block(module).Exp(ModuleBlock::ExpArray(base), index) = max;
    block(module).Exp(ModuleBlock::ExpArray(base + 1), index) = min;
    block(module).Exp(ModuleBlock::ExpArray(base + 2), index) = mark;
}

// A byte copy of the whole current preset. Comparing two of them shows a write to any word, not
// only to the one a test expects.
QByteArray editBuffer() {
    return QByteArray(reinterpret_cast<const char *>(&GlobalData.CurPreset), sizeof GlobalData.CurPreset);
}

// As the user types: the field counts as edited.
void type(QLineEdit *field, const QString &text) {
    // Selecting first makes the typed keys replace the old text. Key events are used because
    // setText() would leave the field marked as unmodified.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Each test prepares GlobalData and builds its own Exp. In the expected reports a chainID is the
// module number plus one, so CAB, module 4, appears as 5.
class tst_Exp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // QSignalSpy can only record arguments whose type name is registered; assignments() would
        // read a missing one as 0.
        qRegisterMetaType<uint16_t>("uint16_t");
        // The description goes into the shared instance, so one read serves the whole class. If it
        // fails, none of the tests run.
        QVERIFY(Singleton<XmlAnalysis>::getInstance()->readXml(":/preset/preset/preset.xml"));
    }
    // Runs before every data row as well, so words stored for one row do not reach the next.
    void init() { resetGlobalData(); }

    // Opening the page shows the module in both panes, without the parameters a pedal never sweeps,
    // and reports nothing.
    void moduleLists_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<ushort>("type");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("indices");
        // The gaps in the indices are the parameters left out: 0 for CAB, 1 for the compressor, 2
        // for the digital delay, 3 and 4 for the dual delay. The delays' gaps are the words that
        // switchEnabled() uses to lock their times.
        QTest::newRow("CAB") << int(MODULE_CAB) << ushort(1)
                             << QStringList{"LOW CUT", "HI CUT", "ROOM", "LEVEL"} << QList<int>{1, 2, 3, 4};
        QTest::newRow("compressor") << int(MODULE_DYNAMIC) << ushort(2)
                                    << QStringList{"THRESHOLD", "ATTACK", "LEVEL"} << QList<int>{0, 2, 3};
        QTest::newRow("digital delay") << int(MODULE_DELAY) << ushort(1)
                                       << QStringList{"TIME", "FEEDBACK", "LEVEL"} << QList<int>{0, 1, 3};
        QTest::newRow("dual delay") << int(MODULE_DELAY) << ushort(9)
                                    << QStringList{"TIME 1", "TIME 2", "FEEDBACK", "LEVEL"}
                                    << QList<int>{0, 1, 2, 5};
        QTest::newRow("tremolo") << int(MODULE_MOD) << ushort(7) << QStringList{"RATE", "DEPTH", "TONE"}
                                 << QList<int>{0, 1, 2};
    }
    void moduleLists() {
        QFETCH(int, module);
        QFETCH(ushort, type);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, indices);
        block(module).Type() = type;
        Exp page;
        // Connected before flushList(), so that a report sent while the lists are being filled is
        // counted too.
        QSignalSpy spy(&page, &Exp::expValueChanged);
        page.flushList(module);
        for (int p = 0; p < 2; ++p) {
            const PaneView pane = paneOf(page, p);
            QCOMPARE(pane.modules->currentRow(), module);
            QCOMPARE(pane.rowNames(), names);
            QCOMPARE(pane.rowIndices(), indices);
            QCOMPARE(pane.params->currentRow(), 0);
        }
        QCOMPARE(spy.count(), 0);
    }

    // The switch cannot assign what the unit holds fixed: a serial loop's MIX, a synced delay time.
    void switchEnabled_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<ushort>("type");
        QTest::addColumn<int>("valueWord");
        QTest::addColumn<ushort>("value");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("serial MIX") << int(MODULE_FX) << ushort(1) << 0 << ushort(0) << "MIX" << false;
        QTest::newRow("serial SEND") << int(MODULE_FX) << ushort(1) << 0 << ushort(0) << "SEND LEVEL" << true;
        QTest::newRow("parallel MIX") << int(MODULE_FX) << ushort(2) << 0 << ushort(0) << "MIX" << true;
        // Any value but 0 in the sync word locks the time. Its place depends on the delay type:
        // word 2 here, word 3 for the ducked delay.
        QTest::newRow("synced TIME") << int(MODULE_DELAY) << ushort(1) << 2 << ushort(3) << "TIME" << false;
        QTest::newRow("free TIME") << int(MODULE_DELAY) << ushort(1) << 2 << ushort(0) << "TIME" << true;
        QTest::newRow("ducked synced") << int(MODULE_DELAY) << ushort(5) << 3 << ushort(1) << "TIME" << false;
        // In the ducked delay word 2 is the threshold, so a 1 there must leave TIME free. Code
        // that looked at word 2 for every type would fail here.
        QTest::newRow("ducked THRESHOLD word")
            << int(MODULE_DELAY) << ushort(5) << 2 << ushort(1) << "TIME" << true;
        // The dual delay has a sync word for each time, 3 for TIME 1 and 4 for TIME 2; the last
        // row checks that word 3 does not lock TIME 2.
        QTest::newRow("dual TIME 1") << int(MODULE_DELAY) << ushort(9) << 3 << ushort(2) << "TIME 1" << false;
        QTest::newRow("dual TIME 2") << int(MODULE_DELAY) << ushort(9) << 4 << ushort(1) << "TIME 2" << false;
        QTest::newRow("dual TIME 2 free")
            << int(MODULE_DELAY) << ushort(9) << 3 << ushort(1) << "TIME 2" << true;
    }
    void switchEnabled() {
        QFETCH(int, module);
        QFETCH(ushort, type);
        QFETCH(int, valueWord);
        QFETCH(ushort, value);
        QFETCH(QString, row);
        QFETCH(bool, enabled);
        // Clears all the module's values, so that the word under test is the only one that can
        // lock a row. The pointer range relies on the values lying next to each other.
        std::fill(&block(module).Value(0), &block(module).Value(0) + ModuleParamCount[module], ushort(0));
        block(module).Type() = type;
        block(module).Value(valueWord) = value;
        Exp page;
        page.flushList(module);
        const PaneView pane = paneOf(page, 1);
        const int r = pane.rowNamed(row);
        QVERIFY(r >= 0);
        QCOMPARE(pane.switchOf(r)->isEnabled(), enabled);
    }

    // A typed value moves its dial, stores the step index and reports the assignment; the field
    // then shows the index's own text.
    void typedValue_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("bound"); // 0 min, 1 max
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("unit");
        const int cab = MODULE_CAB;
        // HI CUT runs downwards: the index is 20001 minus the frequency, so 5000 gives 15001, the
        // lowest frequency 3000 gives the highest index 17001, and index 0 reads OFF.
        QTest::newRow("HI CUT 5000") << cab << "HI CUT" << 0 << "5000" << 15001 << "5000"
                                     << " Hz";
        QTest::newRow("HI CUT below 3000") << cab << "HI CUT" << 0 << "2500" << 17001 << "3000"
                                           << " Hz";
        QTest::newRow("HI CUT above 20001") << cab << "HI CUT" << 1 << "25000" << 0 << "OFF"
                                            << " Hz";
        QTest::newRow("HI CUT OFF") << cab << "HI CUT" << 1 << "OFF" << 0 << "OFF"
                                    << " Hz";
        // With its unit the text is not read as 5000; the dial goes to the 3000 end of the range,
        // as it does for a number that is too low.
        QTest::newRow("HI CUT with its unit") << cab << "HI CUT" << 0 << "5000 Hz" << 17001 << "3000"
                                              << " Hz";
        // LOW CUT runs upwards from 19: 100 gives 100 - 19 = 81, and 19 or less gives index 0,
        // shown as OFF.
        QTest::newRow("LOW CUT 100") << cab << "LOW CUT" << 1 << "100" << 81 << "100"
                                     << " Hz";
        QTest::newRow("LOW CUT below 19") << cab << "LOW CUT" << 0 << "10" << 0 << "OFF"
                                          << " Hz";
        QTest::newRow("THRESHOLD") << int(MODULE_DYNAMIC) << "THRESHOLD" << 0 << "-30" << 60 << "-30"
                                   << " dB";
        QTest::newRow("WAH Q") << int(MODULE_WAH) << "Q" << 1 << "0.6" << 3 << "0.6"
                               << "";
    }
    void typedValue() {
        QFETCH(int, module);
        QFETCH(QString, row);
        QFETCH(int, bound);
        QFETCH(QString, typed);
        QFETCH(int, index);
        QFETCH(QString, shown);
        QFETCH(QString, unit);
        Exp page;
        page.flushList(module);
        const PaneView pane = paneOf(page, 0);
        // The row is selected before the words are stored and the spy is connected, so whatever
        // the selection itself stores or reports stays out of the result.
        pane.params->setCurrentRow(pane.rowNamed(row));
        const int param = pane.params->currentItem()->data(Qt::UserRole).toInt();
        storeExp(1, module, param, 5, 5, 1);
        // Brings the stored 5, 5, 1 onto the dials without a report. The bound that is not typed
        // must then come back as 5.
        page.refreshExpValue(0, module + 1, param);
        QSignalSpy spy(&page, &Exp::expValueChanged);

        type(pane.field[bound], typed);

        QCOMPARE(pane.dial[bound]->value(), index);
        QCOMPARE(pane.field[bound]->text(), shown);
        QCOMPARE(pane.unitText(), unit);
        // The two bounds are not held in order: 5000 typed as the HI CUT minimum reports maximum 5
        // with minimum 15001.
        const Assignment expected{0, module + 1, param, bound == 1 ? index : 5, bound == 0 ? index : 5, 1};
        QCOMPARE(assignments(spy), QList<Assignment>{expected});
        QCOMPARE(int(block(module).Exp(bound == 0 ? ModuleBlock::Exp1Min : ModuleBlock::Exp1Max, param)),
                 index);
    }

    // The fields show the dial's bounds. Stored words beyond the range are stored as shown when the
    // user selects the parameter, and reported once, within the range (they used to go out twice,
    // the minimum still beyond it), even after a parameter whose dials stood at the new top.
    void rangeOfSelection() {
        storeExp(1, MODULE_DS, 0, 120, 110, 0); // GAIN's dials end up at 110
        storeExp(1, MODULE_DS, 1, 150, 120, 0);
        Exp page;
        page.flushList(MODULE_DS);
        const PaneView pane = paneOf(page, 0);
        QSignalSpy spy(&page, &Exp::expValueChanged);
        pane.params->setCurrentRow(1);
        QCOMPARE(block(MODULE_DS).Exp(ModuleBlock::Exp1Max, 1), ushort(100));
        QCOMPARE(block(MODULE_DS).Exp(ModuleBlock::Exp1Min, 1), ushort(100));
        // Maximum 150 and minimum 120 both come down to the top of 100, and the mark stays 0. One
        // report carries both corrected bounds.
        QCOMPARE(assignments(spy), QList<Assignment>{Assignment({0, 3, 1, 100, 100, 0})});
        for (int b = 0; b < 2; ++b) {
            QCOMPARE(pane.dial[b]->value(), 100);
            QCOMPARE(pane.field[b]->text(), QString("100"));
        }
    }

    // A switch clicked on a row that is not current selects the row first (its old assignment),
    // then reports the new mark; with the panes flushed twice nothing reports twice.
    void switchAssigns() {
        storeExp(2, MODULE_CAB, 3, 40, 10, 0);
        Exp page;
        page.flushList(MODULE_CAB);
        page.flushList(MODULE_CAB);
        const PaneView pane = paneOf(page, 1);
        QSignalSpy spy(&page, &Exp::expValueChanged);
        // ROOM is the third row, while flushList() leaves the first one current, so the click has
        // to move the selection.
        const int room = pane.rowNamed("ROOM");
        pane.switchOf(room)->click();

        QCOMPARE(pane.params->currentRow(), room);
        // The first report comes from the selection and still has mark 0; the second comes from
        // the switch and has mark 1. The stored range, 40 and 10, is the same in both.
        QCOMPARE(assignments(spy), QList<Assignment>({{1, 5, 3, 40, 10, 0}, {1, 5, 3, 40, 10, 1}}));
        // The mark goes to this pane's pedal only; EXP 1 keeps its own for the same parameter.
        QCOMPARE(block(MODULE_CAB).Exp(ModuleBlock::Exp2Mark, 3), ushort(1));
        QCOMPARE(block(MODULE_CAB).Exp(ModuleBlock::Exp1Mark, 3), ushort(0));
        QVERIFY(pane.dial[0]->styleSheet().contains("exp_range_btn_bg.png"));
    }

    // Choosing a module rebuilds its list and reports the first shown parameter once: its dials
    // moving to the stored words send nothing of their own.
    void moduleChoice() {
        storeExp(1, MODULE_EQ, 0, 7, 3, 1);
        Exp page;
        page.flushList(MODULE_CAB);
        // A second flush would double any connection that flushList() makes without dropping the
        // old one, and the single report expected below would become two.
        page.flushList(MODULE_CAB);
        const PaneView pane = paneOf(page, 0);
        QSignalSpy spy(&page, &Exp::expValueChanged);
        pane.modules->setCurrentRow(MODULE_EQ);
        // The first row stands for index 0, so the words stored above are the ones that the report
        // must carry.
        QCOMPARE(pane.params->item(0)->data(Qt::UserRole).toInt(), 0);
        QCOMPARE(pane.dial[1]->value(), 7);
        QCOMPARE(assignments(spy), QList<Assignment>{Assignment({0, 8, 0, 7, 3, 1})});
        // The panes choose their modules independently: the second still shows CAB.
        QCOMPARE(paneOf(page, 1).modules->currentRow(), int(MODULE_CAB));
    }

    // A report of the unit changes the view only: even a stored maximum beyond the range stays.
    void refreshShowsReport() {
        Exp page;
        page.flushList(MODULE_CAB);
        // Stored after the flush, so the page can know these words only through refreshExpValue().
        storeExp(2, MODULE_CAB, 2, 20000, 15001, 1);
        const QByteArray before = editBuffer();
        QSignalSpy spy(&page, &Exp::expValueChanged);

        page.refreshExpValue(1, MODULE_CAB + 1, 2);

        const PaneView pane = paneOf(page, 1);
        QCOMPARE(pane.params->currentRow(), pane.rowNamed("HI CUT"));
        QCOMPARE(pane.dial[0]->value(), 15001);
        // The stored 20000 lies past the HI CUT top of 17001, so the dial stops there and the
        // field reads 3000, while the comparison of the edit buffer below shows that 20000 itself
        // is kept.
        QCOMPARE(pane.dial[1]->value(), 17001);
        QCOMPARE(pane.field[0]->text(), QString("5000"));
        QCOMPARE(pane.field[1]->text(), QString("3000"));
        QVERIFY(pane.switchOf(pane.params->currentRow())->isChecked());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(editBuffer(), before);
        QCOMPARE(paneOf(page, 0).params->currentRow(), 0);
    }

    // A report for a parameter the pane does not show changes nothing.
    void refreshIgnored_data() {
        QTest::addColumn<int>("chainID");
        QTest::addColumn<int>("index");
        QTest::newRow("hidden TUBE") << MODULE_CAB + 1 << 0;
        // CAB has the indices 0 to 4, so 5 is the first one past its end.
        QTest::newRow("beyond the module's words") << MODULE_CAB + 1 << 5;
        QTest::newRow("negative index") << MODULE_CAB + 1 << -1;
        QTest::newRow("another module") << MODULE_DS + 1 << 1;
        // With chainID as module plus one, 0 would lead to module -1.
        QTest::newRow("chain id 0") << 0 << 1;
        QTest::newRow("chain id 12") << 12 << 1;
    }
    void refreshIgnored() {
        QFETCH(int, chainID);
        QFETCH(int, index);
        storeExp(1, MODULE_CAB, 1, 700, 30, 0);
        Exp page;
        page.flushList(MODULE_CAB);
        // After the page has shown 700 and 30, every assignment in the preset is overwritten with
        // 9, 9 and mark 1. If an ignored report read any of them, a dial would jump to 9 or the
        // switch would light.
        for (int m = 0; m < ModuleCount; ++m)
            for (int i = 0; i < ModuleParamCount[m]; ++i)
                storeExp(1, m, i, 9, 9, 1);
        const QByteArray before = editBuffer();
        QSignalSpy spy(&page, &Exp::expValueChanged);

        page.refreshExpValue(0, chainID, index);

        const PaneView pane = paneOf(page, 0);
        QCOMPARE(pane.params->currentRow(), 0);
        QCOMPARE(pane.dial[0]->value(), 30);
        QCOMPARE(pane.dial[1]->value(), 700);
        // LOW CUT index 700 is 700 + 19 = 719 Hz, still the text from before the overwrite.
        QCOMPARE(pane.field[1]->text(), QString("719"));
        QVERIFY(!pane.switchOf(0)->isChecked());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(editBuffer(), before);
    }

    // A type change clears exactly the six EXP arrays of its module, silently.
    // Under its sheet the range box keeps its unit labels clear of its lower edge and itself clear of
    // the pane's, and five-digit values fit the fields whole.
    void rangeBoxRoom() {
        CommonHelper::loadQss({":/qss/qss/exp.qss"});
        Exp page;
        page.resize(1192, 664);
        // Sizes are measured on the shown page, since the sheet and the layouts take effect only
        // by then.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int pane = 0; pane < 2; ++pane) {
            QWidget *w = page.findChildren<QWidget *>("wExp").at(pane);
            QWidget *range = w->findChild<QWidget *>("rangeWidget");
            QCOMPARE(range->size(), QSize(204, 148));
            // The box in the pane's own coordinates, so that its lower edge can be held against
            // the pane's height: at least 20 pixels stay free below it.
            const QRect box(range->mapTo(w, QPoint(0, 0)), range->size());
            QVERIFY2(box.bottom() < w->height() - 20, qPrintable(QString::number(box.bottom())));
            for (QLineEdit *field : range->findChildren<QLineEdit *>("rangeEdit")) {
                QCOMPARE(field->size(), QSize(44, 20));
                const QFontMetrics metrics(field->font());
                // Measured with the field's own font, so a larger font in the sheet fails here
                // even if the field keeps its size.
                QVERIFY(metrics.horizontalAdvance("44100") <= field->contentsRect().width() - 4);
                QLabel *unit = field->parentWidget()->findChild<QLabel *>();
                // The label's lower edge, carried over into the range box's coordinates.
                const int bottom = unit->mapTo(range, QPoint(0, unit->height())).y();
                QVERIFY2(bottom <= range->height() - 8, qPrintable(QString::number(bottom)));
            }
        }
        // The sheet applies to the whole application, so it is taken off before the next test.
        qApp->setStyleSheet(QString());
    }

    // A module's words are two leading words, then its n values, then the EXP arrays. Clearing
    // must zero everything from word 2 + n on and keep what comes before: with n = 5, words 0 to 6
    // stay and the rest become 0.
    void clearData() {
        // Every word starts as 3, so both a word cleared by mistake and one left over stand out.
        for (int m = 0; m < ModuleCount; ++m)
            std::fill(block(m).words(), block(m).words() + block(m).wordCount(), ushort(3));
        Exp page;
        QSignalSpy spy(&page, &Exp::expValueChanged);
        page.clearData(MODULE_AMP);
        // One past the last module: the call must change nothing, in the preset or in the reports.
        page.clearData(ModuleCount);
        for (int m = 0; m < ModuleCount; ++m) {
            const ModuleBlock b = block(m);
            const int n = b.paramCount();
            for (int w = 0; w < b.wordCount(); ++w)
                QCOMPARE(b.words()[w], ushort(m == MODULE_AMP && w >= 2 + n ? 0 : 3));
        }
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_MAIN(tst_Exp)
#include "tst_exp.moc"
