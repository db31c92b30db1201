// The unit's preset list.
#include <QDebug>

#include "cglobaldatafunpro.h"
#include "mainwindow.h"
#include "mylistwidget.h"

// Fills the device list with the accessor's preset names, then shows the current preset through
// setPresetNo.
int Copy_count = -1;

void MainWindow::presetNameListInit() {
    const QStringList labels = m_cGlobalDataFunPro.GetPresetName();
    qDebug() << "presetFiles:" << labels;
    // addItems appends, so without clearing a second call would list each name twice.
    m_deviceList->clear();
    m_deviceList->addItems(labels);
    setPresetNo(m_cGlobalDataFunPro.GetCurrentPresetNum());
}

void MainWindow::on_listWidget_customContextMenuRequested(const QPoint &pos) {
    Q_UNUSED(pos);
}

void MainWindow::listwidget1_eclicked(QListWidgetItem *item) {
    Q_UNUSED(item);
}
