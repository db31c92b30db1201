// The IR and NR import window.
#include "mainwindow.h"

void MainWindow::importIrOrNr() {}

void MainWindow::deleteIrOrNr() {}
