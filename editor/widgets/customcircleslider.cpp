/*
 * Turns pointer and wheel input into dial values and paints the result from two pictures and an
 * arc. The geometry comes from KnobGeometry: the pointer path converts a position to an angle and
 * the angle to a value, and painting converts the value back to rectangles and a rotation. Both
 * directions use the same range and the same no-data angle, which keeps the needle under the
 * pointer. Setters for what the drawing depends on request a repaint.
 */
#include "customcircleslider.h"

#include "knobgeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

CustomCircleSlider::CustomCircleSlider(QWidget *parent) : QDial(parent) {}

void CustomCircleSlider::setArcNum(int num) {
    if (num == m_arcNum)
        return;
    m_arcNum = num;
    update();
}

void CustomCircleSlider::setArcRadius(int radius) {
    if (radius == m_arcRadius)
        return;
    m_arcRadius = radius;
    update();
}

void CustomCircleSlider::setPixMargin(int pixMargin) {
    m_pixMargin = pixMargin;
}

void CustomCircleSlider::setNoDataAngle(int angle) {
    if (angle == m_noDataAngle)
        return;
    m_noDataAngle = angle;
    update();
}

// No repaint is needed, because the step is read only when the wheel next turns.
void CustomCircleSlider::setWheelStep(int step) {
    m_wheelStep = step;
}

void CustomCircleSlider::setValueColor(const QColor &color) {
    if (color == m_valueColor)
        return;
    m_valueColor = color;
    update();
}

void CustomCircleSlider::setNoValueColor(const QColor &color) {
    if (color == m_noValueColor)
        return;
    m_noValueColor = color;
    update();
}

void CustomCircleSlider::setNeedleImage(const QPixmap &pix) {
    m_needleImage = pix;
    update();
}

void CustomCircleSlider::setBackgroundImage(const QPixmap &pix) {
    m_backgroundImage = pix;
    update();
}

// Held from press to release, so that a refresh can leave a knob alone while the user turns it.
void CustomCircleSlider::mousePressEvent(QMouseEvent *event) {
    setSliderDown(true);
    setValueFromPointer(event);
}

void CustomCircleSlider::mouseReleaseEvent(QMouseEvent *event) {
    // The release position is applied while the slider still counts as held, so the last value
    // change also falls inside the hold.
    setValueFromPointer(event);
    setSliderDown(false);
}

void CustomCircleSlider::mouseMoveEvent(QMouseEvent *event) {
    setValueFromPointer(event);
}

// The base dial's own pointer handling is bypassed, so only valueChanged reports a mouse change.
void CustomCircleSlider::setValueFromPointer(QMouseEvent *event) {
    const QPointF pos = event->localPos();
    const QPoint centre = KnobGeometry::pointerCentre(width(), height());
    // Adding 0.5 before floor rounds halves upwards on both sides of zero: 10.5 becomes 11 and
    // -10.5 becomes -10. A plain cast would round towards zero and shift positions left of or
    // above the widget, which occur while dragging outside it.
    const int dx = int(std::floor(pos.x() + 0.5)) - centre.x();
    const int dy = int(std::floor(pos.y() + 0.5)) - centre.y();
    const std::optional<double> angle = KnobGeometry::pointerAngle(dx, dy, m_noDataAngle, m_lastAngle);
    if (!angle)
        return;
    // Kept for the next call, where it stands in if the pointer sits exactly on the centre.
    m_lastAngle = *angle;
    setValue(KnobGeometry::valueFromAngle(*angle, minimum(), maximum(), m_noDataAngle));
    update();
    event->accept();
}

void CustomCircleSlider::wheelEvent(QWheelEvent *event) {
    const int v = value();
    if (event->angleDelta().y() > 0) {
        // At an end of the range the wheel jumps to the other end only when the dial wraps;
        // otherwise the value stays.
        if (v == maximum()) {
            if (wrapping())
                setValue(minimum());
        } else {
            // setValue clamps to the range, so a step of 5 from 98 with a maximum of 100 lands on
            // 100. The jump to the minimum therefore needs another wheel event.
            setValue(v + m_wheelStep);
        }
    } else {
        if (v == minimum()) {
            if (wrapping())
                setValue(maximum());
        } else {
            setValue(v - m_wheelStep);
        }
    }
    event->accept();
}

void CustomCircleSlider::paintEvent(QPaintEvent *event) {
    // Until both pictures are set, the stock dial is drawn instead.
    if (m_backgroundImage.isNull() || m_needleImage.isNull()) {
        QDial::paintEvent(event);
        return;
    }
    const KnobGeometry::Face f = KnobGeometry::face(width(), height(), value(), minimum(), maximum(),
                                                    m_noDataAngle, m_needleImage.size());
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(f.background, m_backgroundImage);
    drawNeedle(painter, f.needleCentre);
    // Square caps extend past the ends of an arc, so an empty span could still leave a mark; it is
    // not drawn at all.
    if (f.arcSpan != 0) {
        painter.setPen(QPen(QBrush(m_valueColor), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawArc(f.arcRect, f.arcStart, f.arcSpan);
    }
}

void CustomCircleSlider::drawNeedle(QPainter &painter, const QPoint &centre) {
    const KnobGeometry::Face f = KnobGeometry::face(width(), height(), value(), minimum(), maximum(),
                                                    m_noDataAngle, m_needleImage.size());
    painter.save();
    // Moving the origin to the centre before rotating makes the needle turn about that point, with
    // needleRect given relative to it.
    painter.translate(centre);
    painter.rotate(f.needleRotation);
    painter.drawPixmap(f.needleRect, m_needleImage);
    painter.restore();
}
