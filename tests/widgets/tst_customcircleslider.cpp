// The knob on its 58 x 58 face: pointer angle to value, the drawn needle and arc, the wheel, and
// the properties the style sheets set.
#include <QPainter>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include "customcircleslider.h"
#include "knobgeometry.h"
#include "mouse.h"

using Points = QVector<QPoint>;
Q_DECLARE_METATYPE(Points)

namespace {

QPixmap filled(QSize size, QColor colour) {
    QPixmap pix(size);
    pix.fill(colour);
    return pix;
}

} // namespace

// Angles here run clockwise from straight down, and the dead zone is centred on the bottom. With a
// noDataAngle of 114 it takes 57 degrees on each side, so the values spread over the 246 degrees
// from 57 to 303. Pointer cases measure from pixel (28, 28), while the drawn face turns about (29,
// 29), so expected numbers cannot be carried over from one group to the other.
class tst_CustomCircleSlider : public QObject {
    Q_OBJECT
private slots:
    // Presses on a 58 x 58 knob (centre pixel 28, 28), then moves with the button held, then the release
    // at the last point; each runs the same mapping.
    void pointerMapping_data() {
        QTest::addColumn<int>("noDataAngle");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<Points>("points");
        QTest::addColumn<int>("expected");
        // Ten pixels left is 90 degrees: (90 - 57) / 246 * 100 = 13.4, so 13. The start of 70
        // differs from the result, which shows that the press itself sets the value.
        QTest::newRow("left of centre") << 114 << 100 << 70 << Points{{18, 28}} << 13;
        QTest::newRow("above centre") << 114 << 100 << 0 << Points{{28, 18}} << 50;
        // 270 degrees gives 213 / 246 * 100 = 86.6, so the mapping has to round to reach 87;
        // truncating would give 86.
        QTest::newRow("right of centre") << 114 << 100 << 0 << Points{{38, 28}} << 87;
        // 20 left and 10 down is about 63.4 degrees, just past the edge at 57, which gives 2.6 and
        // rounds to 3.
        QTest::newRow("lower left, outside the dead zone") << 114 << 100 << 0 << Points{{8, 38}} << 3;
        // A press in the dead zone keeps the value the knob already had, hence the start of 40
        // rather than 0 or 100.
        QTest::newRow("straight down is dead") << 114 << 100 << 40 << Points{{28, 38}} << 40;
        QTest::newRow("deep in the dead zone, left") << 114 << 100 << 40 << Points{{18, 38}} << 40;
        // 13 left and 10 down is about 52.4 degrees, under 5 degrees inside the dead zone, and
        // goes to the near end. The row before, at 45 degrees, is 12 degrees inside and leaves the
        // value alone.
        QTest::newRow("just inside the left edge snaps to 0") << 114 << 100 << 40 << Points{{15, 38}} << 0;
        QTest::newRow("just inside the right edge snaps to max")
            << 114 << 100 << 40 << Points{{41, 38}} << 100;
        // The centre has no direction of its own. With no earlier angle to reuse the value drops
        // to 0, unlike a press straight down, which would keep the 70.
        QTest::newRow("centre before any angle") << 114 << 100 << 70 << Points{{28, 28}} << 0;
        QTest::newRow("centre reuses the last angle")
            << 114 << 100 << 0 << Points{{28, 18}, {18, 28}, {28, 28}} << 13;
        // The value stays at the 13 reached on the left; neither the move to 45 degrees nor the
        // one straight down changes it.
        QTest::newRow("drag into the dead zone freezes")
            << 114 << 100 << 0 << Points{{28, 18}, {18, 28}, {18, 38}, {28, 40}} << 13;
        // Without a dead zone straight down is a real position, the minimum, so the start of 40 is
        // replaced.
        QTest::newRow("full circle, straight down") << 0 << 100 << 40 << Points{{28, 38}} << 0;
        QTest::newRow("full circle, straight up") << 0 << 100 << 0 << Points{{28, 18}} << 50;
        // One pixel right of the bottom is about 354.3 degrees, and 354.3 / 360 gives 98. The
        // value jumps between the two ends across the bottom.
        QTest::newRow("full circle, right of bottom") << 0 << 100 << 0 << Points{{29, 38}} << 98;
        QTest::newRow("empty range stays at 0") << 114 << 0 << 0 << Points{{28, 18}, {38, 28}} << 0;
    }

    void pointerMapping() {
        QFETCH(int, noDataAngle);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(Points, points);
        QFETCH(int, expected);
        CustomCircleSlider knob;
        knob.resize(58, 58);
        knob.setNoDataAngle(noDataAngle);
        // setValue clamps to the current range, so the range has to be set before the start value.
        knob.setRange(0, maximum);
        knob.setValue(start);
        QSignalSpy pressed(&knob, &QAbstractSlider::sliderPressed);
        QSignalSpy released(&knob, &QAbstractSlider::sliderReleased);
        pressAt(&knob, points.first());
        for (int i = 1; i < points.size(); ++i)
            dragTo(&knob, points[i]);
        // Held while the pointer is down, so a refresh leaves it where the user has it.
        QVERIFY(knob.isSliderDown());
        releaseAt(&knob, points.last());
        QCOMPARE(knob.value(), expected);
        QVERIFY(!knob.isSliderDown());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    // Cutting 27.5 down to 27 would put the pointer one pixel left of the centre, about 174.3
    // degrees, and give 48 instead of 50.
    void halfPixelsRoundUp() {
        CustomCircleSlider knob;
        knob.resize(58, 58);
        knob.setRange(0, 100);
        // 27.5 rounds to 28: straight above the centre pixel.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(27.5, 18), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&knob, &press);
        QCOMPARE(knob.value(), 50);
    }

    // Where paintEvent puts the background, the needle and the arc on a 58 x 58 knob with a 6 x 22 needle.
    void face_data() {
        QTest::addColumn<int>("noDataAngle");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("arcStart");
        QTest::addColumn<int>("arcSpan");
        // arcStart and arcSpan are in sixteenths of a degree, as QPainter counts them:
        // counterclockwise from three o'clock, where straight down is 270. The arc starts at the
        // needle and spans back to the minimum, so at rotation 57 it starts at (270 - 57) * 16 =
        // 3408.
        QTest::newRow("minimum: no arc") << 114 << 100 << 0 << 57.0 << 3408 << 0;
        QTest::newRow("middle points up") << 114 << 100 << 50 << 180.0 << 1440 << 1968;
        QTest::newRow("maximum") << 114 << 100 << 100 << 303.0 << -528 << 3936;
        // The rotation is 57 + 0.13 * 246 = 88.98. The start is 181.02 * 16 = 2896.32 and the span
        // 31.98 * 16 = 511.68; both are cut, not rounded, so their sum is 3407 rather than 3408.
        QTest::newRow("sixteenths truncate") << 114 << 100 << 13 << 88.98 << 2896 << 511;
        QTest::newRow("empty range rests at the start") << 114 << 0 << 0 << 57.0 << 3408 << 0;
        QTest::newRow("full circle") << 0 << 100 << 100 << 360.0 << -1440 << 5760;
    }

    void face() {
        QFETCH(int, noDataAngle);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(double, rotation);
        QFETCH(int, arcStart);
        QFETCH(int, arcSpan);
        const KnobGeometry::Face f = KnobGeometry::face(58, 58, value, 0, maximum, noDataAngle, QSize(6, 22));
        QCOMPARE(f.background, QRect(0, 0, 58, 58));
        QCOMPARE(f.needleCentre, QPoint(29, 29));
        // The rectangle is relative to the needle centre before rotation. It lies 8 to 30 pixels
        // below it, so rotation 0 points straight down and 180 straight up.
        QCOMPARE(f.needleRect, QRect(-3, 8, 6, 22));
        QCOMPARE(f.arcRect, QRectF(5, 5, 48, 48));
        QVERIFY2(qAbs(f.needleRotation - rotation) < 1e-9, qPrintable(QString::number(f.needleRotation)));
        QCOMPARE(f.arcStart, arcStart);
        QCOMPARE(f.arcSpan, arcSpan);
    }

    // The painted face: the arc on the ring, the needle along its angle.
    void paint_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QColor>("colour");
        const QColor background(30, 30, 30), needle(Qt::red), arc(99, 227, 140);
        // The arc's circle has radius 24 about (29, 29), so (29, 5) is its topmost point and (29,
        // 53) its lowest, in the middle of the dead zone.
        QTest::newRow("no arc at the minimum") << 0 << QPoint(29, 5) << background;
        QTest::newRow("full arc over the top") << 100 << QPoint(29, 5) << arc;
        QTest::newRow("full arc, lower-left end") << 100 << QPoint(6, 37) << arc;
        QTest::newRow("arc stops short of the dead zone") << 100 << QPoint(29, 53) << background;
        // At 40 the arc ends at 57 + 98.4 = 155.4 degrees, while this pixel lies on the ring at
        // about 207 degrees, beyond that end.
        QTest::newRow("half arc stops at the top") << 40 << QPoint(40, 7) << background;
        QTest::newRow("needle points up at the middle") << 50 << QPoint(29, 16) << needle;
        QTest::newRow("needle leaves the top at the minimum") << 0 << QPoint(29, 16) << background;
    }

    void paint() {
        QFETCH(int, value);
        QFETCH(QPoint, pixel);
        QFETCH(QColor, colour);
        CustomCircleSlider knob;
        knob.resize(58, 58);
        knob.setRange(0, 100);
        knob.setBackgroundImage(filled({58, 58}, QColor(30, 30, 30)));
        knob.setNeedleImage(filled({6, 22}, Qt::red));
        knob.setValueColor(QColor(99, 227, 140));
        knob.setValue(value);
        // grab renders the widget without showing it, so the test needs no exposed window.
        const QImage image = knob.grab().toImage();
        QCOMPARE(image.pixelColor(pixel), colour);
    }

    void wheel_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QPoint>("delta"); // angle delta x, y
        QTest::addColumn<int>("wheelStep");
        QTest::addColumn<bool>("wrapping");
        QTest::addColumn<int>("expected");
        QTest::newRow("up") << 50 << QPoint(0, 120) << 1 << false << 51;
        QTest::newRow("down") << 50 << QPoint(0, -120) << 1 << false << 49;
        // A positive x delta steps the opposite way from a positive y delta.
        QTest::newRow("horizontal steps down") << 50 << QPoint(120, 0) << 1 << false << 49;
        QTest::newRow("up at the maximum stays") << 100 << QPoint(0, 120) << 1 << false << 100;
        QTest::newRow("down at the minimum stays") << 0 << QPoint(0, -120) << 1 << false << 0;
        QTest::newRow("up at the maximum wraps") << 100 << QPoint(0, 120) << 1 << true << 0;
        QTest::newRow("down at the minimum wraps") << 0 << QPoint(0, -120) << 1 << true << 100;
        QTest::newRow("larger step clamped") << 98 << QPoint(0, 120) << 5 << false << 100;
    }

    void wheel() {
        QFETCH(int, start);
        QFETCH(QPoint, delta);
        QFETCH(int, wheelStep);
        QFETCH(bool, wrapping);
        QFETCH(int, expected);
        CustomCircleSlider knob;
        knob.resize(58, 58);
        knob.setRange(0, 100);
        knob.setValue(start);
        knob.setWheelStep(wheelStep);
        knob.setWrapping(wrapping);
        QSignalSpy changed(&knob, &QDial::valueChanged);
        QWheelEvent event(QPointF(29, 29), QPointF(29, 29), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&knob, &event);
        // The event has to be accepted even at an end of the range where the value stays,
        // otherwise it would go on to the parent widget.
        QVERIFY(event.isAccepted());
        QCOMPARE(knob.value(), expected);
        // A clamped step still counts as one change, as from 98 to 100; a step that leaves the
        // value alone must emit nothing.
        QCOMPARE(changed.count(), expected == start ? 0 : 1);
    }

    // The sheets reach the knob through its properties, by class name.
    void styleSheetSetsProperties() {
        // Declared before the page, so the image files still exist when the sheet loads them and
        // are removed after the page and its knob are gone.
        QTemporaryDir dir;
        const QString bg = dir.filePath("bg.png"), needle = dir.filePath("needle.png");
        QVERIFY(filled({58, 58}, Qt::darkGray).save(bg));
        QVERIFY(filled({6, 22}, Qt::white).save(needle));
        QWidget page;
        // The angle, step and colour differ from the values checked in defaults(), so a property
        // the sheet fails to set shows up.
        page.setStyleSheet(QString("CustomCircleSlider {qproperty-backgroundImage: url(%1);"
                                   " qproperty-needleImage: url(%2); qproperty-valueColor: rgb(99, 227, 140);"
                                   " qproperty-noDataAngle: 90; qproperty-wheelStep: 4;}")
                               .arg(bg, needle));
        auto *knob = new CustomCircleSlider(&page);
        // Qt applies qproperty values when a widget is polished, which normally happens on
        // showing; this forces it for a page that stays hidden.
        knob->ensurePolished();
        QCOMPARE(knob->backgroundImage().size(), QSize(58, 58));
        QCOMPARE(knob->needleImage().size(), QSize(6, 22));
        QCOMPARE(knob->valueColor(), QColor(99, 227, 140));
        QCOMPARE(knob->noDataAngle(), 90);
        QCOMPARE(knob->wheelStep(), 4);
    }

    void defaults() {
        CustomCircleSlider knob;
        QCOMPARE(knob.noDataAngle(), 114);
        QCOMPARE(knob.wheelStep(), 1);
        QCOMPARE(knob.valueColor(), QColor(138, 214, 255));
        QCOMPARE(knob.noValueColor(), QColor(102, 102, 102));
        QVERIFY(knob.needleImage().isNull());
        QVERIFY(knob.backgroundImage().isNull());
    }
};

QTEST_MAIN(tst_CustomCircleSlider)
#include "tst_customcircleslider.moc"
