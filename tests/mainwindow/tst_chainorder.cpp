// The chain row's rules without a window: which reported chains it can show, and which neighbour a
// dragged button trades places with, CAB's exceptions included.
#include <QtTest>

#include "chainorder.h"

using Chain = QVector<int>;
// addColumn and QFETCH pass a column's type through Qt's metatype system, so Chain is registered
// with it here.
Q_DECLARE_METATYPE(Chain)

namespace {

// Packs one module per byte, so values must fit 0 to 255. 255 is stored as byte 0xFF and reads
// back as 255 through the uchar casts below.
QByteArray bytesOf(const Chain &chain) {
    QByteArray b;
    for (int v : chain)
        b.append(char(v));
    return b;
}

// Counts modules from 0, while the reported chains below count them from 1.
const Chain ModuleOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

} // namespace

// Qt Test runs each test once per row of its _data slot, and the column names there must match the
// QFETCH names.
class tst_ChainOrder : public QObject {
    Q_OBJECT
private slots:
    void shownChain_data() {
        QTest::addColumn<Chain>("reported");
        QTest::addColumn<Chain>("repaired"); // after the zero repair
        // Slot index from 0, or -1 for a chain that can be shown.
        QTest::addColumn<int>("firstBad");
        QTest::newRow("in order") << Chain{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
                                  << Chain{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << -1;
        QTest::newRow("shuffled") << Chain{11, 5, 1, 10, 2, 9, 3, 8, 4, 7, 6}
                                  << Chain{11, 5, 1, 10, 2, 9, 3, 8, 4, 7, 6} << -1;
        QTest::newRow("zeros become their slot")
            << Chain{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0} << Chain{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << -1;
        QTest::newRow("a 12") << Chain{1, 2, 3, 4, 5, 12, 7, 8, 9, 10, 11}
                              << Chain{1, 2, 3, 4, 5, 12, 7, 8, 9, 10, 11} << 5;
        // The later of the two is the bad one: 2 is fine in slot 1 and refused in slot 3.
        QTest::newRow("a duplicate") << Chain{1, 2, 3, 2, 5, 6, 7, 8, 9, 10, 11}
                                     << Chain{1, 2, 3, 2, 5, 6, 7, 8, 9, 10, 11} << 3;
        // A zero repaired into a module that stands elsewhere is a duplicate too.
        QTest::newRow("zero repaired into a duplicate")
            << Chain{2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11} << Chain{2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << 1;
        QTest::newRow("all 255") << Chain(11, 255) << Chain(11, 255) << 0;
    }

    void shownChain() {
        QFETCH(Chain, reported);
        QFETCH(Chain, repaired);
        QFETCH(int, firstBad);
        // A mutable copy, since the repair writes in place and firstBadSlot must then judge the
        // repaired bytes.
        QByteArray bytes = bytesOf(reported);
        ChainOrder::repairZeros(reinterpret_cast<uchar *>(bytes.data()));
        QCOMPARE(bytes, bytesOf(repaired));
        QCOMPARE(ChainOrder::firstBadSlot(reinterpret_cast<const uchar *>(bytes.constData())), firstBad);
    }

    void dragSwap_data() {
        QTest::addColumn<Chain>("modules");
        QTest::addColumn<int>("from");
        // May lie outside the row: -1 and 11 are valid inputs.
        QTest::addColumn<int>("under");
        QTest::addColumn<bool>("outputsDiffer");
        QTest::addColumn<int>("swap");
        const Chain cabThird{0, 1, 4, 3, 2, 5, 6, 7, 8, 9, 10};
        // Three slots away still yields only the next neighbour, 1, so a long drag takes several
        // swaps.
        QTest::newRow("right, one slot per event") << ModuleOrder << 0 << 3 << false << 1;
        QTest::newRow("left") << ModuleOrder << 5 << 2 << false << 4;
        QTest::newRow("over its own slot") << ModuleOrder << 5 << 5 << false << -1;
        QTest::newRow("last slot to the right") << ModuleOrder << 10 << 11 << false << -1;
        QTest::newRow("first slot to the left") << ModuleOrder << 0 << -1 << false << -1;
        QTest::newRow("CAB dragged, outputs equal") << cabThird << 2 << 3 << false << 3;
        QTest::newRow("CAB dragged, outputs differ") << cabThird << 2 << 3 << true << -1;
        QTest::newRow("CAB dragged left, outputs differ") << cabThird << 2 << 1 << true << -1;
        QTest::newRow("passing CAB rightwards, outputs equal") << cabThird << 1 << 2 << false << 2;
        // Module 1 going right would push CAB from slot 2 back to slot 1, which is refused while
        // the outputs differ. The next row is allowed because it moves CAB on to slot 3.
        QTest::newRow("passing CAB rightwards, outputs differ") << cabThird << 1 << 2 << true << -1;
        QTest::newRow("passing CAB leftwards, outputs differ") << cabThird << 3 << 2 << true << 2;
    }

    void dragSwap() {
        QFETCH(Chain, modules);
        QFETCH(int, from);
        QFETCH(int, under);
        QFETCH(bool, outputsDiffer);
        QFETCH(int, swap);
        QCOMPARE(ChainOrder::dragSwapSlot(modules, from, under, outputsDiffer), swap);
    }

    // A 60-pixel button laid out from the row's left margin of 20 lies over its own slot.
    void slotUnderTheCentre_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("slot");
        QTest::newRow("slot 0 laid out") << 20 << 0;
        QTest::newRow("slot 3 laid out") << 20 + 3 * 80 << 3;
        QTest::newRow("slot 10 laid out") << 20 + 10 * 80 << 10;
        // The centre is 50 + 30 = 80, the right edge of a button laid out in slot 0, and already
        // counts as slot 1.
        QTest::newRow("centre just past slot 0") << 50 << 1;
        // The centre, -70, is clamped to the first slot.
        QTest::newRow("left of the row") << -100 << 0;
    }

    void slotUnderTheCentre() {
        QFETCH(int, x);
        QFETCH(int, slot);
        QCOMPARE(ChainOrder::slotUnder(x, 60), slot);
    }
};

// No application object is needed, as the tests use plain values and no widgets or event loop.
QTEST_APPLESS_MAIN(tst_ChainOrder)
#include "tst_chainorder.moc"
