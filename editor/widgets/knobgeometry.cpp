#include "knobgeometry.h"

#include <QSize>
#include <algorithm>
#include <cmath>

namespace KnobGeometry {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Epsilon = 1e-12;
// A pointer this far inside the dead zone still snaps to the nearer end of the arc.
constexpr double SnapDegrees = 5;

double atanDegrees(double x) {
    return std::atan(x) * 180 / Pi;
}

} // namespace

double activeArc(int noDataAngle) {
    return 360 - noDataAngle;
}

double valueAngle(int v, int minimum, int maximum, int noDataAngle) {
    if (maximum == minimum)
        return 0;
    return activeArc(noDataAngle) * v / (maximum - minimum);
}

std::optional<double> pointerAngle(int dx, int dy, int noDataAngle, double lastAngle) {
    const double half = noDataAngle * 0.5;
    const double arc = activeArc(noDataAngle);
    if (dx == 0 && dy == 0)
        return lastAngle;
    if (dx <= 0 && dy > 0) { // lower left, straight down included
        const double l = atanDegrees(double(-dx) / dy) - half;
        if (std::abs(l) <= Epsilon || (l > -SnapDegrees && l < 0))
            return 0.0;
        if (l <= -SnapDegrees)
            return std::nullopt;
        return l;
    }
    if (dx < 0) // upper left
        return atanDegrees(double(-dy) / -dx) + 90 - half;
    if (dy < 0) // upper right
        return atanDegrees(double(dx) / -dy) + 180 - half;
    // lower right
    const double b = (dy == 0 ? 90 : atanDegrees(double(dx) / dy)) - half;
    if (std::abs(b) <= Epsilon || (b > -SnapDegrees && b < 0))
        return arc;
    if (b <= -SnapDegrees)
        return std::nullopt;
    return arc - b;
}

int valueFromAngle(double angle, int minimum, int maximum, int noDataAngle) {
    const double arc = activeArc(noDataAngle);
    if (maximum == minimum || arc <= 0)
        return minimum;
    return minimum + int(std::floor(angle / (arc / (maximum - minimum)) + 0.5));
}

QPoint pointerCentre(int width, int height) {
    return {(width - 1) / 2, (height - 1) / 2};
}

Face face(int width, int height, int v, int minimum, int maximum, int noDataAngle, QSize needleSize) {
    Face f;
    const int side = std::min(width, height);
    f.background = QRect(0, 0, side, side);
    const int c = std::min(width / 2, height / 2);
    f.needleCentre = QPoint(c, c);
    const double x = valueAngle(v, minimum, maximum, noDataAngle);
    f.needleRotation = x + noDataAngle * 0.5;
    f.needleRect = QRect(-(needleSize.width() / 2), 8, needleSize.width(), needleSize.height());
    f.arcRect = QRectF(5, 5, width - 10, height - 10);
    f.arcStart = int((270 - noDataAngle / 2 - x) * 16);
    f.arcSpan = int(x * 16);
    return f;
}

} // namespace KnobGeometry
