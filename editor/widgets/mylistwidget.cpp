#include "mylistwidget.h"

#include <QDebug>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

QList<QUrl> MyListWidget::list2;

MyListWidget::MyListWidget(QWidget *parent) : QListWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(true);
    setAcceptDrops(true);
    setViewMode(QListView::ListMode);
}

void MyListWidget::mousePressEvent(QMouseEvent *event) {
    // Focus lets Ctrl+A reach the list although it takes none by itself.
    if (event->button() == Qt::LeftButton)
        setFocus();
    QListWidget::mousePressEvent(event);
}

void MyListWidget::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons() & Qt::LeftButton)
        performDrag();
    QListWidget::mouseMoveEvent(event);
}

void MyListWidget::wheelEvent(QWheelEvent *event) {
    setFocus();
    QListWidget::wheelEvent(event);
}

void MyListWidget::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
        qDebug() << "press key left";
        break;
    case Qt::Key_Up:
        qDebug() << "press key up";
        break;
    case Qt::Key_Right:
        qDebug() << "press key right";
        break;
    case Qt::Key_Down:
        qDebug() << "press key down";
        break;
    default:
        break;
    }
    if (event->key() != Qt::Key_A || event->modifiers() != Qt::ControlModifier)
        return;
    qDebug() << "ctrl-a";
    if (objectName() != "111")
        return;
    QListWidgetItem *current = currentItem();
    // The unit's 256 slots, but only as far as the list has rows.
    const int rows = std::min(count(), 256);
    for (int r = 0; r < rows; ++r)
        setCurrentRow(r, QItemSelectionModel::Select);
    if (current)
        setCurrentItem(current, QItemSelectionModel::NoUpdate);
}

void MyListWidget::performDrag() {
    QList<int> rows;
    for (const QModelIndex &index : selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!currentItem())
        return;
    list2.clear();
    for (int r : rows)
        list2.append(QUrl(QString::number(r)));
}

bool MyListWidget::fromOtherList(const QDropEvent *event) const {
    auto *source = qobject_cast<QListWidget *>(event->source());
    return source && source != this;
}

void MyListWidget::acceptFromOtherList(QDragMoveEvent *event) const {
    if (fromOtherList(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MyListWidget::dragEnterEvent(QDragEnterEvent *event) {
    acceptFromOtherList(event);
}

void MyListWidget::dragMoveEvent(QDragMoveEvent *event) {
    acceptFromOtherList(event);
}

void MyListWidget::dropEvent(QDropEvent *event) {
    if (!fromOtherList(event)) {
        event->ignore();
        qDebug() << "拖动失败3";
        return;
    }
    QList<int> rows;
    for (const QUrl &url : qAsConst(list2))
        rows.append(url.toString().toInt());
    const int type = objectName() == "111" ? 1 : objectName() == "222" ? 2 : 0;
    QListWidgetItem *target = itemAt(event->pos());
    const int count = target ? row(target) : -1;
    if (!rows.isEmpty())
        emit Sendnumber(rows, count, type);
    qDebug() << "drop" << rows << "on" << count;
    // Not accepted: accepting a move would have Qt take the rows out of the source list.
    event->setDropAction(Qt::MoveAction);
    event->ignore();
}

void MyListWidget::startDrag(Qt::DropActions supportedActions) {
    QListWidget::startDrag(supportedActions);
    emit dragEnded();
}
