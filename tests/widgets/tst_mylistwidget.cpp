// The preset list widget: the keys it takes, the rows a drag carries, the drops it refuses.
#include <QMimeData>
#include <QtTest>

#include "mylistwidget.h"

namespace {

// Labels count from 0, so fill(list, 3) gives "row 0" to "row 2", and all of them begin with the
// same letter.
void fill(QListWidget &list, int rows) {
    for (int r = 0; r < rows; ++r)
        list.addItem(QString("row %1").arg(r));
}

} // namespace

// The object name set on each list picks its behaviour: "111" stands for the device list and "222"
// for the computer list.
class tst_MyListWidget : public QObject {
    Q_OBJECT
private slots:
    void selectAll_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::newRow("device list, 256 slots") << "111" << 256 << 256;
        QTest::newRow("device list, fewer rows") << "111" << 10 << 10;
        // Ctrl+A must select nothing here, although the list is in the same selection mode as the
        // device list.
        QTest::newRow("computer list") << "222" << 10 << 0;
    }

    void selectAll() {
        QFETCH(QString, name);
        QFETCH(int, rows);
        QFETCH(int, selected);
        MyListWidget list;
        list.setObjectName(name);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        fill(list, rows);
        // NoUpdate makes row 3 current without selecting it, so the selection counted later comes
        // from Ctrl+A alone, and the last check shows that the current row stayed put.
        list.setCurrentRow(3, QItemSelectionModel::NoUpdate);
        list.clearSelection();
        QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list.selectedItems().size(), selected);
        QCOMPARE(list.currentRow(), 3);
    }

    void keysMoveNothing() {
        MyListWidget list;
        list.setObjectName("111");
        fill(list, 40);
        list.setCurrentRow(5);
        // The letter R is here because a plain list widget jumps to the next row whose text starts
        // with the typed letter, and every row starts with "r".
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_R})
            QTest::keyClick(&list, key);
        QCOMPARE(list.currentRow(), 5);
    }

    // Every move with the left button held rewrites the shared rows from the selection.
    void dragCarriesTheSelection() {
        MyListWidget list;
        list.setObjectName("111");
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        fill(list, 20);
        // Select adds to the selection without clearing it. The rows are picked as 3, 1, 2 but
        // expected as 1, 2, 3: the shared list follows row order, not picking order.
        for (int r : {3, 1, 2})
            list.setCurrentRow(r, QItemSelectionModel::Select);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // A move event has no button of its own; the held left button appears only in the buttons
        // argument. It goes to the viewport, where item views receive their mouse input.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
        QStringList rows;
        for (const QUrl &url : MyListWidget::list2)
            rows << url.toString();
        QCOMPARE(rows, (QStringList{"1", "2", "3"}));
    }

    // Without another list as the source (from outside the program, or no drag) nothing is taken.
    void dropFromOutsideIsRefused() {
        MyListWidget list;
        list.setObjectName("222");
        fill(list, 3);
        QSignalSpy drops(&list, &MyListWidget::Sendnumber);
        // The shared list is filled beforehand, so a drop that wrongly went ahead would have a row
        // to carry.
        MyListWidget::list2 = {QUrl("1")};
        QMimeData mime;
        mime.setUrls({QUrl("file:///tmp/a.tn")});
        // These events are built by hand with no drag running, so they have no source widget.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(drops.size(), 0);
        QCOMPARE(list.count(), 3);
    }
};

QTEST_MAIN(tst_MyListWidget)
#include "tst_mylistwidget.moc"
