// The computer's preset list and the drops between the two lists.
#include "mainwindow.h"

void MainWindow::on_listWidget_customContextMenuRequested2(const QPoint &pos) {
    Q_UNUSED(pos);
}

void MainWindow::Update_list2() {}

void MainWindow::Receive_number(QList<int> list_number, int count, int type) {
    Q_UNUSED(list_number);
    Q_UNUSED(count);
    Q_UNUSED(type);
}
