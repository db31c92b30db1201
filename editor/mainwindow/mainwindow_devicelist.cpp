// The unit's preset list.
#include "mainwindow.h"

void MainWindow::on_listWidget_customContextMenuRequested(const QPoint &pos) {
    Q_UNUSED(pos);
}

void MainWindow::listwidget1_eclicked(QListWidgetItem *item) {
    Q_UNUSED(item);
}
