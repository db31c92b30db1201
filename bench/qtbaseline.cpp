// The reference for the running editor's idle CPU, memory and first paint: an empty window with the
// editor's own window attributes (high-DPI scaling, frameless, translucent, 1280 x 720), started the
// same way under the same display, doing nothing. Started with the virtual unit preloaded, it opens
// the unit as the editor does, so that the stand-in's own memory is in both figures.
#include <QApplication>
#include <QWidget>

#include <dlfcn.h>

namespace {

void openPreloadedUnit() {
    using HidOpen = void *(*)(unsigned short, unsigned short, const wchar_t *);
    if (auto open = reinterpret_cast<HidOpen>(dlsym(RTLD_DEFAULT, "hid_open")))
        open(0x0483, 0x5706, nullptr);
}

} // namespace

int main(int argc, char **argv) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    openPreloadedUnit();
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setFixedSize(1280, 720);
    window.show();
    return app.exec();
}
