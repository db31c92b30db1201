// The CAB rule on the edit buffer's chain bytes, as the receive worker and the system page apply it.
#include <QtTest>
#include <cstring>

#include "chainbytes.h"

class tst_ChainBytes : public QObject {
    Q_OBJECT
private slots:
    // Byte 5 is the CAB. A lone 5 goes to the last slot and the bytes behind it move one slot
    // forward, so 4, 5, 6, 7 becomes 4, 6, 7 and the other modules keep their order.
    void moveCabLast_data() {
        QTest::addColumn<QByteArray>("chain");
        QTest::addColumn<QByteArray>("expected");
        const auto bytes = [](std::initializer_list<int> b) {
            QByteArray a;
            for (int v : b)
                a.append(char(v));
            return a;
        };
        QTest::newRow("CAB in its own slot")
            << bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) << bytes({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5});
        QTest::newRow("CAB first") << bytes({5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11})
                                   << bytes({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5});
        QTest::newRow("CAB already last")
            << bytes({11, 10, 9, 8, 7, 6, 4, 3, 2, 1, 5}) << bytes({11, 10, 9, 8, 7, 6, 4, 3, 2, 1, 5});
        QTest::newRow("no CAB") << bytes({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 0})
                                << bytes({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 0});
        // With two 5s the chain must come back unchanged, just as it does with none: the move
        // applies to a single CAB.
        QTest::newRow("two CABs") << bytes({5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
                                  << bytes({5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    }
    void moveCabLast() {
        QFETCH(QByteArray, chain);
        QFETCH(QByteArray, expected);
        uchar c[ChainBytes::SlotCount];
        // The rule rewrites a raw array in place, so the row is copied in first. A row needs at
        // least SlotCount bytes, or this copy would read past its end.
        std::memcpy(c, chain.constData(), sizeof c);
        ChainBytes::moveCabLast(c);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(c), sizeof c), expected);
    }
};

QTEST_MAIN(tst_ChainBytes)
#include "tst_chainbytes.moc"
