// The updater: looks at the unit and either starts the editor, refuses, or shows its window.

#include "entry.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

int main(int argc, char *argv[]) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // No Qt Quick scene is shown; only the backend is chosen.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    return runUpdater(app);
}
