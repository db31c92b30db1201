// Lays every editor picture at its own size on one page, each with its resource path under it, so
// the whole look can be checked at a glance.
#include <QCollator>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <cstdio>

namespace {
// The place is filled in by the packing pass and covers the picture alone, not the label under it.
struct Cell {
    QString path;
    QImage image;
    QRect place;
};

constexpr int pageWidth = 1800;
constexpr int gap = 14;
constexpr int labelHeight = 26;
} // namespace

// Returns 2 for a wrong argument count, 1 when the page cannot be written and 0 on success.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: contactsheet out.png\n");
        return 2;
    }
    QVector<Cell> cells;
    QDirIterator it(QStringLiteral(":/resource/img"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A file that does not load leaves a null image but keeps its cell, so it shows up on the
        // page.
        cells.push_back({path, QImage(path), {}});
    }
    QCollator order;
    // Numeric mode compares digit runs as numbers, so "2.png" comes before "10.png".
    order.setNumericMode(true);
    std::sort(cells.begin(), cells.end(),
              [&order](const Cell &a, const Cell &b) { return order.compare(a.path, b.path) < 0; });

    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(11);
    const QFontMetrics metrics(font);

    // Shelf packing: pictures left to right, a new row when the page is full.
    int x = gap, y = gap, rowHeight = 0;
    for (Cell &cell : cells) {
        const QString label = cell.path.mid(QStringLiteral(":/resource/img/").size());
        const QSize size = cell.image.isNull() ? QSize(40, 40) : cell.image.size();
        const int width = std::max(size.width(), metrics.horizontalAdvance(label));
        // At x 1500 a cell 300 wide would need 1814 of the 1800 pixels, so it starts a new row.
        // The second test keeps a cell wider than the page in an empty row instead of opening
        // another one.
        if (x + width + gap > pageWidth && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        cell.place = QRect(QPoint(x, y), size);
        x += width + gap;
        rowHeight = std::max(rowHeight, size.height() + labelHeight);
    }

    // The height is known only after packing, hence the separate painting pass.
    QImage page(pageWidth, y + rowHeight + gap, QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor(0x1A, 0x1D, 0x20));
    QPainter painter(&page);
    painter.setFont(font);
    for (const Cell &cell : cells) {
        const QString label = cell.path.mid(QStringLiteral(":/resource/img/").size());
        // the picture's own bounds, faintly, so transparent margins show
        painter.setPen(QColor(255, 255, 255, 28));
        // The outline runs one pixel outside the picture: for a 40 by 40 cell at 14 it is drawn at
        // 13 and 54, while the picture covers 14 to 53.
        painter.drawRect(cell.place.adjusted(-1, -1, 0, 0));
        if (cell.image.isNull()) {
            painter.setPen(Qt::red);
            painter.drawText(cell.place, Qt::AlignCenter, QStringLiteral("unreadable"));
        } else {
            painter.drawImage(cell.place.topLeft(), cell.image);
        }
        painter.setPen(QColor(0xB5, 0xB5, 0xB5));
        // The text's baseline lies 16 pixels below the picture, inside the 26 that labelHeight
        // reserved for the row.
        painter.drawText(QPoint(cell.place.left(), cell.place.bottom() + 16), label);
    }
    painter.end();
    if (!page.save(app.arguments().at(1))) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", qPrintable(app.arguments().at(1)));
        return 1;
    }
    std::printf("%d pictures on %s\n", int(cells.size()), qPrintable(app.arguments().at(1)));
    return 0;
}
