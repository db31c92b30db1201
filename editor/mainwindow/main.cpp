#include <QApplication>
#include <QThreadPool>

#include "mainwindow.h"
#include "singleinstance.h"

int main(int argc, char *argv[]) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv); // the updater's argument (the unit's address) is not read
    // Qt converts each large picture on its global pool, which would start a thread per core (each
    // with memory of its own) for the few pictures of the start; one thread does them as well.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    SingleInstance instance(QStringLiteral("Brisko SELKA Edit"));
    QApplication::setFont(getDefultFont());

    if (instance.isRunning()) {
        instance.sendMessage(QStringLiteral("raise_window_noop"), 4000);
        return 0;
    }

    MainWindow window;
    instance.setActivationWindow(&window, true);
    window.show();
    return app.exec();
}
