// The parameter control: how the knob and the value field drive each other, and which rules the
// field takes from the parameter's name.
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "circlesliderwithspinbox.h"
#include "customcircleslider.h"

namespace {

// Searches by object name through all levels of children and returns null if the field is missing,
// which parts() checks.
QLineEdit *fieldOf(QWidget *control) {
    return control->findChild<QLineEdit *>("paraLineEdit");
}

// As the user types: the field counts as edited.
void type(QLineEdit *field, const QString &text) {
    // Selecting first makes the typed text replace the old one; Return then commits it.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Throughout these tests value() is an index, not the shown number. Index 0 is the start, and the
// shown number is start + index * step. The constructor takes the end before the start.
class tst_CircleSliderWithSpinBox : public QObject {
    Q_OBJECT
private slots:
    // The names the sheets and the module page look the parts up by.
    void parts() {
        CircleSliderWithSpinBox control("#FF0000", "#63E38C", "LEVEL", 100, 0, 1, 0, "");
        QCOMPARE(control.objectName(), QString("circleSliderWithSpinBox"));
        QCOMPARE(control.findChild<QLabel *>("paraName")->text(), QString("LEVEL"));
        QVERIFY(fieldOf(&control));
        // Looked up as a plain QDial and then cast, so this also proves that the dial found is the
        // custom knob.
        auto *knob = qobject_cast<CustomCircleSlider *>(control.findChild<QDial *>());
        QVERIFY(knob);
        // The first colour argument is for the part without value, the second for the part with
        // it.
        QCOMPARE(knob->valueColor(), QColor("#63E38C"));
        QCOMPARE(knob->noValueColor(), QColor("#FF0000"));
        QCOMPARE(control.getMinValue(), 0);
        QCOMPARE(control.getMaxValue(), 100);
    }

    // The sheets set the control's shade by class name.
    void styleSheetSetsShade() {
        QTemporaryDir dir;
        const QString shade = dir.filePath("shade.png");
        QPixmap pix(150, 100);
        pix.fill(Qt::black);
        // The shade has to be a real file, as a sheet can refer to a picture only by url.
        QVERIFY(pix.save(shade));
        QWidget page;
        page.setStyleSheet(QString("CircleSliderWithSpinBox {qproperty-shade: url(%1);"
                                   " qproperty-lineColor: #63E38C;}")
                               .arg(shade));
        // The page is the parent so that its sheet reaches the control; it also deletes the
        // control.
        auto *control = new CircleSliderWithSpinBox("#FF0000", "#63E38C", "LEVEL", 100, 0, 1, 0, "", &page);
        // Applies the sheet's properties without having to show the page.
        control->ensurePolished();
        QCOMPARE(control->shade().size(), QSize(150, 100));
        QCOMPARE(control->lineColor(), QColor("#63E38C"));
    }

    void typedValue_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<float>("end");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("step");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("shown");
        // (-3.2 + 60) / 0.5 = 113.6, which rounds to index 114, and that reads -3 dB.
        QTest::newRow("moves the knob")
            << "THRESHOLD" << 0.f << -60.f << 0.5f << " dB" << 0 << "-3.2 dB" << 114 << "-3 dB";
        // Index 35 is -16 + 35 * 0.5 = 1.5. The index stays the same, yet the field must still be
        // rewritten in its normal form.
        QTest::newRow("same index, canonical text")
            << "BOOST" << 16.f << -16.f << 0.5f << " dB" << 35 << "1.50 dB" << 35 << "1.5 dB";
        QTest::newRow("no number, clamped")
            << "LEVEL" << 100.f << 0.f << 1.f << "" << 50 << "much" << 0 << "0";
        // 30000 lies beyond the start, 20001, so the index is held at 0, which shows OFF.
        QTest::newRow("HIGH CUT above its start")
            << "HIGH CUT" << 3000.f << 20001.f << -1.f << " Hz" << 5 << "30000" << 0 << "OFF";
        // Held at the end of the range: (3000 - 20001) / -1 = 17001.
        QTest::newRow("HIGH CUT below its end")
            << "HIGH CUT" << 3000.f << 20001.f << -1.f << " Hz" << 0 << "2500" << 17001 << "3000 Hz";
        QTest::newRow("LOW CUT OFF") << "LOW CUT" << 800.f << 19.f << 1.f << " Hz" << 6 << "OFF" << 0
                                     << "OFF";
        // With the name in lower case the special rule is off, so index 0 shows the plain start
        // value.
        QTest::newRow("OFF only for the exact name")
            << "low cut" << 800.f << 19.f << 1.f << " Hz" << 6 << "OFF" << 0 << "19 Hz";
    }

    void typedValue() {
        QFETCH(QString, name);
        QFETCH(float, end);
        QFETCH(float, start);
        QFETCH(float, step);
        QFETCH(QString, unit);
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(int, after);
        QFETCH(QString, shown);
        CircleSliderWithSpinBox control("#FF0000", "#63E38C", name, end, start, step, 0, unit);
        // Set before the spy is attached, so that just the typed change is counted.
        control.setValue(before);
        QSignalSpy changed(&control, &ParaWidgetBase::valueChanged);
        type(fieldOf(&control), typed);
        QCOMPARE(control.value(), after);
        QCOMPARE(fieldOf(&control)->text(), shown);
        if (after == before) {
            // Retyping the same value may tidy the text but must not announce a change.
            QCOMPARE(changed.count(), 0);
        } else {
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.first().first().toInt(), after);
        }
    }

    void knobDrivesField() {
        CircleSliderWithSpinBox control("#FF0000", "#63E38C", "HIGH CUT", 3000, 20001, -1, 0, " Hz");
        QCOMPARE(fieldOf(&control)->text(), QString("OFF"));
        QCOMPARE(control.getMaxValue(), 17001);
        QSignalSpy changed(&control, &ParaWidgetBase::valueChanged);
        // 20001 - 15001 = 5000. The single signal checked below shows that updating the field does
        // not set off a second change.
        control.findChild<QDial *>()->setValue(15001);
        QCOMPARE(fieldOf(&control)->text(), QString("5000 Hz"));
        QCOMPARE(changed.count(), 1);
    }

    void setValueClamps() {
        CircleSliderWithSpinBox control("#FF0000", "#63E38C", "LEVEL", 100, 0, 1, 0, "");
        control.setValue(50);
        QSignalSpy changed(&control, &ParaWidgetBase::valueChanged);
        // 150 is cut to 100, and the signal carries the cut value. The later 500 is cut to 100 as
        // well, which is no change, so no second signal follows.
        control.setValue(150);
        QCOMPARE(control.value(), 100);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toInt(), 100);
        control.setValue(500);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(fieldOf(&control)->text(), QString("100"));
    }

    void listParameter() {
        CircleSliderWithSpinBox control("#FF0000", "#63E38C", "TEMPO", QStringList{"OFF", "1/4", "1/4T"});
        QCOMPARE(control.getMaxValue(), 2);
        QCOMPARE(fieldOf(&control)->text(), QString("OFF"));
        // The labels are chosen with the knob; without focus the field cannot be typed into.
        QCOMPARE(fieldOf(&control)->focusPolicy(), Qt::NoFocus);
        control.setValue(2);
        QCOMPARE(fieldOf(&control)->text(), QString("1/4T"));
    }

    // An empty label list leaves one index and an empty text, never a range below its start.
    void emptyList() {
        CircleSliderWithSpinBox control("#FF0000", "#63E38C", "TYPE", QStringList{});
        QCOMPARE(control.getMinValue(), 0);
        // The last index of a list is its size less one, which would be -1 here; the range has to
        // stop at 0.
        QCOMPARE(control.getMaxValue(), 0);
        control.setValue(3);
        QCOMPARE(control.value(), 0);
        QCOMPARE(fieldOf(&control)->text(), QString());
    }

    void inputLevel() {
        CircleSliderWithSpinBox control("#FF0000", "#63E38C", "", 20, 0, 1, 0, " dB");
        control.setIsSystemInputLevel(true);
        control.setSubWidgetHideState(true, false);
        // The text does not follow start and step in this mode: index 0 would otherwise read 0 dB.
        QCOMPARE(fieldOf(&control)->text(), QString("-60 dB"));
        QCOMPARE(fieldOf(&control)->focusPolicy(), Qt::NoFocus);
        // isHidden() is used because the control is never shown, so isVisible() would be false for
        // the name and the field alike.
        QVERIFY(control.findChild<QLabel *>("paraName")->isHidden());
        QVERIFY(!fieldOf(&control)->isHidden());
        control.setValue(9);
        QCOMPARE(fieldOf(&control)->text(), QString("0.5 dB"));
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(tst_CircleSliderWithSpinBox)
#include "tst_circlesliderwithspinbox.moc"
