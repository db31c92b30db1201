// The reference for the running editor's idle CPU and memory: an empty frameless Qt window of the
// editor's size, started the same way under the same display, doing nothing.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setFixedSize(1280, 720);
    window.show();
    return app.exec();
}
