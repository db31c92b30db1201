// The module parameter page.
#include "mainwindow.h"

void MainWindow::flagOfDial(int t) {
    Q_UNUSED(t);
}
