#include "mainwindow.h"

// The window's reaction to each report of the unit comes here.
void MainWindow::readData(int cmd) {
    Q_UNUSED(cmd);
}
