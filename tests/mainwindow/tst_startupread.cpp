// The start-up read is counted on its own: an upload's progress during the read neither shortens
// it nor is ended by it. The unit here answers nothing; the test sends the read's packets itself.
#include <QtTest>

#include "devicecmd.h"
#include "mylistwidget.h"
#include "usbsendthread.h"
#include "windowfixture.h"

class tst_StartupRead : public QObject {
    Q_OBJECT
private slots:
    void countedApartFromAnUpload() {
        vu::Faults silent;
        silent.noReply = true;
        WindowFixture fx(std::make_shared<vu::AppFirmware>(), silent);
        const MainWindowProbe p = fx.probe();
        const auto packet = [&](int n) {
            vu::Bytes payload{1, uint8_t(n / 8 >> 8), uint8_t(n / 8), uint8_t(n % 8)};
            payload.resize(4 + 512, 0);
            fx.unit->sendFrame(CmdPresetListPackage, payload);
        };
        // Three packets of an upload arrive while the read runs.
        for (int i = 0; i < 3; ++i)
            emit p.send()->sendImputPresetProgress();
        QVERIFY(fx.deliver(
            [&] {
                for (int n = 0; n < 2047; ++n)
                    packet(n);
            },
            2047));
        QCOMPARE(p.deviceList()->count(), 0);
        QVERIFY(!QApplication::activeModalWidget());

        QVERIFY(fx.deliver([&] { packet(2047); }));
        QCOMPARE(p.deviceList()->count(), 256);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(tst_StartupRead)
#include "tst_startupread.moc"
