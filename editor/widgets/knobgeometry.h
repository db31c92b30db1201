#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <optional>

// The knob's angle <-> value rules, free of any widget so they can be checked on their own.
// Angles are degrees clockwise on the screen from the lower-left end of the active arc; the
// dead zone of width noDataAngle is centred at the bottom of the circle.
namespace KnobGeometry {

// The active arc in degrees: 360 - noDataAngle.
double activeArc(int noDataAngle);

// The angle of value v, S x v / (maximum - minimum); 0 for an empty range.
double valueAngle(int v, int minimum, int maximum, int noDataAngle);

// The pointer's angle for an offset (dx, dy) from the centre (dy grows downwards). An empty result
// means the pointer lies deep inside the dead zone and changes nothing; the centre itself gives
// lastAngle.
std::optional<double> pointerAngle(int dx, int dy, int noDataAngle, double lastAngle);

// The value of a pointer angle, rounded to the nearest step (halves up); the minimum for an empty range.
int valueFromAngle(double angle, int minimum, int maximum, int noDataAngle);

// The pixel the pointer mapping measures from: ((w - 1) / 2, (h - 1) / 2).
QPoint pointerCentre(int width, int height);

// Where paintEvent draws each part of the face.
struct Face {
    QRect background;      // the square the background picture is scaled into
    QPoint needleCentre;   // the painter's origin for the needle
    double needleRotation; // degrees, clockwise
    QRect needleRect;      // in the rotated painter's coordinates
    QRectF arcRect;
    int arcStart; // sixteenths of a degree, counter-clockwise from three o'clock
    int arcSpan;  // 0: no arc is drawn
};

Face face(int width, int height, int v, int minimum, int maximum, int noDataAngle, QSize needleSize);

} // namespace KnobGeometry
