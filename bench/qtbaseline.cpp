// The reference for the running editor's idle CPU, memory and first paint: an empty window with the
// editor's own window attributes (high-DPI scaling, frameless, translucent, 1280 x 720), started the
// same way under the same display, doing nothing. Started with the virtual unit preloaded, it asks the
// unit for the start-up read and reads it off on a thread of its own, as the editor does, so that the
// stand-in's own memory (its state and the replies it made) is in both figures.
#include <QApplication>
#include <QWidget>

#include <dlfcn.h>

#include <cstdint>
#include <thread>

namespace {

using HidOpen = void *(*)(unsigned short, unsigned short, const wchar_t *);
using HidWrite = int (*)(void *, const unsigned char *, size_t);
using HidRead = int (*)(void *, unsigned char *, size_t, int);

void readPreloadedUnit() {
    auto open = reinterpret_cast<HidOpen>(dlsym(RTLD_DEFAULT, "hid_open"));
    auto write = reinterpret_cast<HidWrite>(dlsym(RTLD_DEFAULT, "hid_write"));
    auto read = reinterpret_cast<HidRead>(dlsym(RTLD_DEFAULT, "hid_read_timeout"));
    if (!open || !write || !read)
        return;
    void *unit = open(0x0483, 0x5706, nullptr);
    if (!unit)
        return;
    std::thread reader([=] {
        unsigned char report[64];
        while (read(unit, report, sizeof report, 1000) > 0) {
        }
    });
    // The system-data and all-presets requests, each one report: its byte count, then the frame.
    const unsigned char requests[][10] = {{9, 0xAA, 0x55, 0x03, 0x00, 0x00, 0x00, 0x00, 0x11, 0x2D},
                                          {7, 0xAA, 0x55, 0x01, 0x00, 0xE0, 0x35, 0xE1}};
    for (const auto &r : requests) {
        unsigned char report[64] = {};
        std::copy(std::begin(r), std::end(r), report);
        write(unit, report, sizeof report);
    }
    reader.detach();
}

} // namespace

int main(int argc, char **argv) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    readPreloadedUnit();
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setFixedSize(1280, 720);
    window.show();
    return app.exec();
}
