// The value field's rules: a step index as text, typed text as a step index, and the step count of a
// numeric range. Numeric parameters are given as the catalogue writes them: "start_end_step_decimals_unit".
#include <QtTest>

#include "paravalueformat.h"

namespace {

// One parameter as a test row describes it. formatOf turns it into a ParaValueFormat: an empty
// numbers string selects the list form, and offName and inputLevel then have no effect.
struct Para {
    QString numbers;    // catalogue form; empty for a list parameter
    QStringList labels; // list parameter
    QString offName;    // the name when step 0 reads "OFF"
    // Selects a scale of its own, where the text does not follow from start and step.
    bool inputLevel = false;
};

ParaValueFormat formatOf(const Para &p) {
    if (p.numbers.isEmpty())
        return ParaValueFormat::list(p.labels);
    const QStringList n = p.numbers.split('_');
    // The unit is everything after the fourth underscore, joined again so that a unit may itself
    // contain one. It carries its own leading blank, which is why " dB" is set apart from the
    // number and ":1" is not.
    ParaValueFormat f = ParaValueFormat::numeric(n[0].toFloat(), n[1].toFloat(), n[2].toFloat(), n[3].toInt(),
                                                 n.mid(4).join('_'), p.offName);
    f.setInputLevel(p.inputLevel);
    return f;
}

const Para threshold{"-60_0_0.5_0_ dB", {}, {}};
const Para boost{"-16_16_0.5_0_ dB", {}, {}};
const Para ratio{"1.0_10.0_0.2_1_:1", {}, {}};
const Para q{"0.3_4.0_0.1_1_", {}, {}};
const Para level{"0_100_1_0_", {}, {}};
// The start lies one step outside the audible values: step 0 reads "OFF", step 1 is 20000 and the
// last step, 20001 - 3000 = 17001, is 3000. LOW CUT does the same from below, with 19 as its OFF
// step.
const Para highCut{"20001_3000_-1_0_ Hz", {}, "HIGH CUT"};
// Differs from highCut only in the spelling of the name; both have to accept "OFF".
const Para hiCut{"20001_3000_-1_0_ Hz", {}, "HI-CUT"};
const Para lowCut{"19_800_1_0_ Hz", {}, "LOW CUT"};
const Para inputLevel{"0_20_1_0_ dB", {}, {}, true};
const Para tempo{{}, {"OFF", "1/4", "1/4T"}, {}};
const Para noLabels{{}, {}, {}};

} // namespace

// The macro specialises a Qt template, so it stands outside the unnamed namespace, and ahead of
// the first column that holds a Para.
Q_DECLARE_METATYPE(Para)

class tst_CustomLineEdit : public QObject {
    Q_OBJECT
private slots:
    void textFromValue_data() {
        QTest::addColumn<Para>("para");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("dB, first step") << threshold << 0 << "-60 dB";
        QTest::newRow("dB, last step") << threshold << 120 << "0 dB";
        // -60 + 113 * 0.5 = -3.5. The half is shown although the decimals field is 0, while whole
        // values such as -60 get no ".0".
        QTest::newRow("dB, half step") << threshold << 113 << "-3.5 dB";
        QTest::newRow("dB across zero") << boost << 35 << "1.5 dB";
        QTest::newRow("one decimal with unit") << ratio << 3 << "1.6:1";
        QTest::newRow("one decimal keeps its zero") << ratio << 45 << "10.0:1";
        QTest::newRow("one decimal, no unit") << q << 2 << "0.5";
        QTest::newRow("whole numbers") << level << 100 << "100";
        QTest::newRow("HIGH CUT step 0 is OFF") << highCut << 0 << "OFF";
        QTest::newRow("HIGH CUT runs down") << highCut << 1 << "20000 Hz";
        QTest::newRow("HIGH CUT last step") << highCut << 17001 << "3000 Hz";
        QTest::newRow("LOW CUT step 0 is OFF") << lowCut << 0 << "OFF";
        QTest::newRow("LOW CUT") << lowCut << 6 << "25 Hz";
        QTest::newRow("input level, bottom") << inputLevel << 0 << "-60 dB";
        QTest::newRow("input level, first step") << inputLevel << 1 << "-45 dB";
        // Steps 0 to 8 are uneven, from -60 to 0 dB. Above step 8 each step adds 0.5 dB, so step
        // 20 is (20 - 8) * 0.5 = 6 dB.
        QTest::newRow("input level, step 7") << inputLevel << 7 << "-5 dB";
        QTest::newRow("input level, unity") << inputLevel << 8 << "0 dB";
        QTest::newRow("input level, half dB") << inputLevel << 9 << "0.5 dB";
        QTest::newRow("input level, top") << inputLevel << 20 << "6 dB";
        QTest::newRow("input level below 0") << inputLevel << -3 << "-60 dB";
        QTest::newRow("label") << tempo << 1 << "1/4";
        // List indexes outside the labels are clamped to the last or first one, and an empty list
        // gives empty text.
        QTest::newRow("label index above the labels") << tempo << 5 << "1/4T";
        QTest::newRow("label index below 0") << tempo << -1 << "OFF";
        QTest::newRow("no labels") << noLabels << 0 << "";
    }

    void textFromValue() {
        QFETCH(Para, para);
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(formatOf(para).textFromValue(index), text);
    }

    void valueFromText_data() {
        QTest::addColumn<Para>("para");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        // (-3.2 + 60) / 0.5 = 113.6, which rounds to step 114, or -3 dB.
        QTest::newRow("dB rounds to the nearest step") << threshold << "-3.2 dB" << 114;
        QTest::newRow("dB without the unit") << threshold << "-3.2" << 114;
        QTest::newRow("dB above the range") << threshold << "12" << 120;
        QTest::newRow("dB below the range") << threshold << "-100 dB" << 0;
        // Text without a number counts as 0, which is then mapped like any typed value: here to
        // the top step, for q to below the start and so to step 0.
        QTest::newRow("dB, no number reads 0 dB") << threshold << "loud" << 120;
        QTest::newRow("dB, trailing zeros") << boost << "1.50 dB" << 35;
        QTest::newRow("unit without a blank") << ratio << "1.6:1" << 3;
        QTest::newRow("unit left out") << ratio << "1.7" << 4;
        // 0.3 and 0.1 have no exact binary form, so the quotient may fall just short of a whole
        // step; these neighbouring values check that no step is lost.
        QTest::newRow("decimals 0.4") << q << "0.4" << 1;
        QTest::newRow("decimals 0.5") << q << "0.5" << 2;
        QTest::newRow("decimals 0.6") << q << "0.6" << 3;
        QTest::newRow("decimals 0.7") << q << "0.7" << 4;
        QTest::newRow("decimals above the range") << q << "9" << 37;
        QTest::newRow("no number is below the start") << q << "x" << 0;
        QTest::newRow("whole, halves round up") << level << "49.5" << 50;
        QTest::newRow("whole, clamped high") << level << "150" << 100;
        QTest::newRow("whole, clamped low") << level << "-5" << 0;
        QTest::newRow("surrounding blanks") << level << "  42  " << 42;
        QTest::newRow("not a finite number") << level << "nan" << 0;
        // Taken as a number, infinity would clamp to 100; it has to read as 0 instead.
        QTest::newRow("infinity is no number") << level << "inf" << 0;
        QTest::newRow("HIGH CUT OFF") << highCut << "OFF" << 0;
        QTest::newRow("HIGH CUT with unit") << highCut << "5000 Hz" << 15001;
        // 20001 - 5000.3 = 15000.7 becomes 15000 here, whereas LOW CUT rounds: 25.5 - 19 = 6.5
        // becomes 7.
        QTest::newRow("HIGH CUT truncates") << highCut << "5000.3 Hz" << 15000;
        QTest::newRow("HIGH CUT below its end") << highCut << "2500" << 17001;
        QTest::newRow("HIGH CUT above its start") << highCut << "30000" << 0;
        // Only the capital "OFF" selects step 0. In lower case it is text without a number, so it
        // reads as 0 Hz and clamps to the low end, the last step.
        QTest::newRow("HIGH CUT, no number reads its end") << highCut << "off" << 17001;
        QTest::newRow("HI-CUT OFF") << hiCut << "OFF" << 0;
        QTest::newRow("LOW CUT OFF") << lowCut << "OFF" << 0;
        QTest::newRow("LOW CUT below its start") << lowCut << "10 Hz" << 0;
        QTest::newRow("LOW CUT") << lowCut << "25 Hz" << 6;
        QTest::newRow("LOW CUT rounds") << lowCut << "25.5 Hz" << 7;
        QTest::newRow("LOW CUT above its end") << lowCut << "900 Hz" << 781;
        // For a list the typed text is the index, not the label. "1/4" is therefore no number and
        // gives 0, although step 1 displays exactly that text.
        QTest::newRow("label number") << tempo << "1" << 1;
        QTest::newRow("label number too high") << tempo << "7" << 2;
        QTest::newRow("label number too low") << tempo << "-2" << 0;
        QTest::newRow("label text is no number") << tempo << "1/4" << 0;
        QTest::newRow("no labels") << noLabels << "3" << 0;
    }

    void valueFromText() {
        QFETCH(Para, para);
        QFETCH(QString, typed);
        QFETCH(int, index);
        QCOMPARE(formatOf(para).valueFromText(typed), index);
    }

    void stepCount_data() {
        // The end comes before the start, as in the arguments of stepCount; the row names keep the
        // catalogue order, start first.
        QTest::addColumn<float>("end");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("step");
        QTest::addColumn<int>("count");
        QTest::newRow("0_100_1") << 100.f << 0.f << 1.f << 100;
        QTest::newRow("-60_0_0.5") << 0.f << -60.f << 0.5f << 120;
        // 3.7 / 0.1 need not come out as exactly 37 in float, yet the count has to be 37 or the
        // last step could not be reached.
        QTest::newRow("0.3_4.0_0.1") << 4.0f << 0.3f << 0.1f << 37;
        QTest::newRow("1.0_10.0_0.2") << 10.0f << 1.0f << 0.2f << 45;
        QTest::newRow("HIGH CUT") << 3000.f << 20001.f << -1.f << 17001;
        QTest::newRow("empty range") << 5.f << 5.f << 1.f << 0;
        // A zero step must give 0 rather than a division by zero, and a range that runs against
        // its step gives 0 rather than -100.
        QTest::newRow("step 0") << 100.f << 0.f << 0.f << 0;
        QTest::newRow("range against its step") << 0.f << 100.f << 1.f << 0;
    }

    void stepCount() {
        QFETCH(float, end);
        QFETCH(float, start);
        QFETCH(float, step);
        QFETCH(int, count);
        QCOMPARE(ParaValueFormat::stepCount(end, start, step), count);
    }
};

QTEST_MAIN(tst_CustomLineEdit)
#include "tst_customlineedit.moc"
