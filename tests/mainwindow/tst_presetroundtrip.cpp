// Every preset of the seeded unit exported and imported into another slot through the window: what
// the editor writes it takes back, and the unit ends up holding the very preset it started with. About
// four minutes: each import waits its half second before the upload.
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "modalbox.h"
#include "mylistwidget.h"
#include "unitpreset.h"
#include "windowfixture.h"

class tst_PresetRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void everyPresetComesBack() {
        auto fw = std::make_shared<vu::AppFirmware>();
        fw->seedVaried(3);
        // The unit's own oddities: a preset without a tempo of its own, a Latin-1 name.
        auto p = fw->preset(9);
        p.tempo = 0;
        fw->setPreset(9, p);
        p = fw->preset(10);
        p.name = "Caf\xe9 Cr\xe8me";
        fw->setPreset(10, p);
        std::vector<vu::AppFirmware::Preset> original;
        for (int n = 0; n < PresetCount; ++n)
            original.push_back(fw->preset(n));

        // The computer list shows 100 files: one folder per quarter of the slots.
        QTemporaryDir root;
        const auto folder = [&root](int n) { return root.filePath(QString::number(n / 64)); };
        MainWindowProbe::setLocalPresetFolder(folder(0));
        WindowFixture fx(fw);
        fx.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.window.get()));
        QVERIFY(fx.waitStartupRead());
        fx.probe().devicePresets()->presetNameListInit();
        for (int q = 0; q < 4; ++q) {
            MainWindowProbe::setLocalPresetFolder(folder(64 * q));
            QList<int> rows;
            for (int n = 64 * q; n < 64 * (q + 1); ++n)
                rows << n;
            fx.window->Receive_number(rows, -1, 2);
            QCOMPARE(fx.probe().computerList()->count(), 64);
        }

        for (int n = 0; n < PresetCount; ++n) {
            const int target = PresetCount - 1 - n;
            MainWindowProbe::setLocalPresetFolder(folder(n));
            fx.probe().computerPresets()->Update_list2();
            QString text;
            whenShown([&text](QWidget *box) {
                text = box->findChild<QLabel *>("messageBoxInfoLabel")->text();
                clickButton(box, "Ok");
            });
            fx.window->Receive_number({n % 64}, target, 1);
            QVERIFY(waitUntil([&] { return !text.isEmpty(); }));
            QCOMPARE(text, QString("The preset import was successful"));

            // The name as the image holds it ("Empty" for none), and as the editor writes names: a
            // 16-byte name comes back as its first 15 characters.
            vu::AppFirmware::Preset expected = original[size_t(n)];
            expected.name = expected.name.empty() ? "Empty" : expected.name.substr(0, 15);
            QVERIFY2(differenceOf(fw->preset(target), expected).isEmpty(),
                     qPrintable(QString("slot %1 into %2: %3")
                                    .arg(n)
                                    .arg(target)
                                    .arg(differenceOf(fw->preset(target), expected))));
        }
        MainWindowProbe::setLocalPresetFolder(QString());
    }
};

QTEST_MAIN(tst_PresetRoundTrip)
#include "tst_presetroundtrip.moc"
