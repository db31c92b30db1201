// DELAY tempo sync: the beat from the tap-tempo byte and the tempos, and each note length's time step.
#include <QtTest>

#include "delaytemposync.h"

using namespace DelayTempoSync;

// QtTest columns need a registered metatype. The macro must stand at global scope and before the
// first use of the type in a column.
Q_DECLARE_METATYPE(std::vector<DelayTempoSync::SyncRow>)

class tst_DelayTempoSync : public QObject {
    Q_OBJECT
private slots:
    void beat_data() {
        QTest::addColumn<int>("tapByte");
        QTest::addColumn<int>("presetTempo");
        QTest::addColumn<int>("globalTempo");
        QTest::addColumn<int>("beat");
        QTest::newRow("preset tempo") << 0 << 120 << 100 << 500;
        QTest::newRow("global tempo") << 1 << 120 << 100 << 600;
        // A beat is 60000 / tempo in whole milliseconds: 60000 / 260 = 230.77 becomes 230.
        QTest::newRow("truncated") << 0 << 260 << 0 << 230;
        // Tap byte 0 picks the preset tempo and 1 the global one. Any other value, or a chosen
        // tempo of 0, gives 0 for no beat, even if the other tempo is usable.
        QTest::newRow("unknown tap byte") << 2 << 120 << 100 << 0;
        QTest::newRow("preset tempo 0") << 0 << 0 << 100 << 0;
        QTest::newRow("global tempo 0") << 1 << 120 << 0 << 0;
        QTest::newRow("1 BPM") << 0 << 1 << 0 << 60000;
    }

    void beat() {
        QFETCH(int, tapByte);
        QFETCH(int, presetTempo);
        QFETCH(int, globalTempo);
        QFETCH(int, beat);
        QCOMPARE(beatMs(tapByte, presetTempo, globalTempo), beat);
    }

    // The tempo stands for both the preset and the global tempo; the tap-tempo byte picks one.
    void syncStep_data() {
        QTest::addColumn<int>("tapByte");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("sync");
        QTest::addColumn<int>("step");
        QTest::newRow("120, 1/4") << 0 << 120 << 1 << 480;
        // Steps are milliseconds above 20. A triplet is two thirds of the note: 500 * 2 / 3 = 333
        // after truncation, less 20 is 313. A dotted note is one and a half times as long: 750 -
        // 20 = 730.
        QTest::newRow("120, 1/4T") << 0 << 120 << 2 << 313;
        QTest::newRow("120, 1/4D") << 0 << 120 << 3 << 730;
        QTest::newRow("120, 1/8") << 0 << 120 << 4 << 230;
        QTest::newRow("120, 1/8T") << 0 << 120 << 5 << 146;
        QTest::newRow("120, 1/8D") << 0 << 120 << 6 << 355;
        QTest::newRow("120, 1/16") << 0 << 120 << 7 << 105;
        QTest::newRow("120, 1/16T") << 0 << 120 << 8 << 63;
        QTest::newRow("120, 1/16D") << 0 << 120 << 9 << 167;
        QTest::newRow("global tempo 100, 1/8") << 1 << 100 << 4 << 280;
        // The beat is 1500 ms and the dotted note 2250 ms, cut to 2000, which is step 1980.
        QTest::newRow("40, 1/4D cut to 2000 ms") << 0 << 40 << 3 << 1980;
        QTest::newRow("260, 1/16T") << 0 << 260 << 8 << 18;
        QTest::newRow("260, 1/16") << 0 << 260 << 7 << 37;
        // The beat is 100 ms and the note about 16 ms, so the step stops at 0 instead of going
        // negative.
        QTest::newRow("600, 1/16T under 20 ms") << 0 << 600 << 8 << 0;
        QTest::newRow("sync OFF") << 0 << 120 << 0 << 0;
        QTest::newRow("sync beyond the labels") << 0 << 120 << 10 << 0;
        QTest::newRow("tempo 0") << 0 << 0 << 1 << 0;
        QTest::newRow("global tempo 0") << 1 << 0 << 4 << 0;
        QTest::newRow("tap byte 2") << 2 << 120 << 4 << 0;
    }

    void syncStep() {
        QFETCH(int, tapByte);
        QFETCH(int, bpm);
        QFETCH(int, sync);
        QFETCH(int, step);
        // Chains both functions, so a beat of 0 must pass through as step 0.
        QCOMPARE(syncTimeStep(beatMs(tapByte, bpm, bpm), sync), step);
    }

    void quarter_data() {
        QTest::addColumn<int>("beat");
        QTest::addColumn<int>("step");
        QTest::newRow("120 BPM") << 500 << 480;
        QTest::newRow("no beat") << 0 << 0;
        // Follows the 1/4 rule with the same upper limit: 60000 ms is cut to 2000 and gives step
        // 1980.
        QTest::newRow("long beat") << 60000 << 1980;
    }

    void quarter() {
        QFETCH(int, beat);
        QFETCH(int, step);
        QCOMPARE(quarterStep(beat), step);
    }

    void rows_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<std::vector<SyncRow>>("rows");
        // The type index counts from 0, one less than the number in the label.
        QTest::newRow("01: DIGITAL DELAY") << 0 << std::vector<SyncRow>{{2, 0}};
        QTest::newRow("05: DUCKED DELAY") << 4 << std::vector<SyncRow>{{3, 0}};
        // This type has two rows to sync. The vectors are compared element by element, so the
        // order of the rows counts too.
        QTest::newRow("09: DUAL DELAY") << 8 << std::vector<SyncRow>{{3, 0}, {4, 1}};
    }

    void rows() {
        QFETCH(int, type);
        QFETCH(std::vector<SyncRow>, rows);
        QVERIFY(syncRows(type) == rows);
    }
};

QTEST_MAIN(tst_DelayTempoSync)
#include "tst_delaytemposync.moc"
