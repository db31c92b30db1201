// The progress overlay: its text, its cover of the parent, and the spinner's ring.
#include <QLabel>
#include <QtTest>

#include "loading.h"
#include "loadingwidget.h"

class tst_LoadingWidget : public QObject {
    Q_OBJECT
private slots:
    void percentage_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("start-up half way") << "Loading..." << 0 << 2048 << 1024 << "Loading... 50% ...";
        QTest::newRow("import done") << "Importing..." << 0 << 8 << 8 << "Importing... 100% ...";
        QTest::newRow("above the maximum") << "Importing..." << 0 << 8 << 12 << "Importing... 150% ...";
        QTest::newRow("empty range, nothing yet") << "Loading..." << 0 << 0 << 0 << "Loading... 0% ...";
        QTest::newRow("empty range, arrived") << "Loading..." << 5 << 5 << 3 << "Loading... 100% ...";
    }

    void percentage() {
        QFETCH(QString, title);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, text);
        LoadingWidget overlay;
        overlay.setTitle(title);
        overlay.setProgressRange(minimum, maximum);
        overlay.setProgressValue(value - 1);
        overlay.addProgressValue();
        QCOMPARE(overlay.getProgressValue(), value);
        QCOMPARE(overlay.findChild<QLabel *>("loadingTitle")->text(), text);
    }

    void coversItsParentWhileShown() {
        QWidget window;
        window.resize(1280, 720);
        auto *overlay = new LoadingWidget(&window);
        overlay->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        overlay->show();
        QCOMPARE(overlay->geometry(), QRect(0, 0, 1280, 720));
        QVERIFY(overlay->spinner()->isRunning());
        QCOMPARE(overlay->spinner()->interval(), 140);
        overlay->hide();
        QVERIFY(!overlay->spinner()->isRunning());
    }

    // Eight dots on a ring of radius 29, largest first, clockwise on screen from the right.
    void spinnerRing() {
        Loading spinner;
        spinner.resize(70, 70);
        spinner.show(); // the ring is laid out at the resize that the show delivers
        QVERIFY(QTest::qWaitForWindowExposed(&spinner));
        QCOMPARE(spinner.ringRadius(), 29.0f);
        const auto radii = spinner.dotRadii();
        const auto centres = spinner.dotCentres();
        QCOMPARE(radii.size(), 8);
        QCOMPARE(radii.first(), 5.0f);
        QCOMPARE(radii.last(), 2.5f);
        QCOMPARE(centres[0], QPointF(64, 35));
        QVERIFY(qAbs(centres[2].x() - 35) < 1e-4 && qAbs(centres[2].y() - 64) < 1e-4); // below the middle
        // Any paint advances the ring, a timer tick or not.
        const int before = spinner.step();
        spinner.grab();
        spinner.grab();
        QCOMPARE(spinner.step(), before + 2);
    }
};

QTEST_MAIN(tst_LoadingWidget)
#include "tst_loadingwidget.moc"
