// The effect chain view.
#include <QDebug>

#include "mainwindow.h"

void MainWindow::refreshHomeValue() {
    qDebug() << "show home" << GlobalData.CurModule;
    refreshPedals();
}

void MainWindow::updateChainSequence() {}
