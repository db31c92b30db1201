// Build-time helper: renders an SVG picture to a PNG or JPEG of the given size.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Stretches the SVG to the requested width and height and saves it, with the output's suffix
// choosing pixel format, background and quality. Exits with 2 for wrong usage, 1 for a failed read
// or write.
int main(int argc, char *argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: svg2img in.svg out.png|out.jpg width height\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "svg2img: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const bool jpeg = out.endsWith(QLatin1String(".jpg"));
    QImage image(QString::fromLatin1(argv[3]).toInt(), QString::fromLatin1(argv[4]).toInt(),
                 jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // JPEG has no alpha channel, so uncovered parts come out black there.
    image.fill(jpeg ? Qt::black : Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    // A null format makes QImage go by the suffix; -1 means default quality.
    if (!image.save(out, nullptr, jpeg ? 92 : -1)) {
        std::fprintf(stderr, "svg2img: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
