// Build-time helper: draws one SVG picture of the tree into the PNG or JPEG the resources carry,
// at the SVG's own size or at the width and height given.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 5) {
        std::fprintf(stderr, "usage: svg2img in.svg out.png|out.jpg [width height]\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svg2img: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString out = args.at(2);
    const bool jpeg = out.endsWith(QLatin1String(".jpg"));
    const QSize size =
        args.size() == 5 ? QSize(args.at(3).toInt(), args.at(4).toInt()) : renderer.defaultSize();
    QImage image(size, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(jpeg ? Qt::black : Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!image.save(out, nullptr, jpeg ? 92 : -1)) {
        std::fprintf(stderr, "svg2img: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
