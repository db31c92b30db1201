#pragma once

#include <QList>
#include <QListWidget>
#include <QUrl>

// The list of both preset lists: keys ignored but select-all on the device list, focus on
// mouse and wheel, and rows dragged to the other list reported by Sendnumber.
class MyListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit MyListWidget(QWidget *parent = nullptr);

    // The rows of the latest drag, each as a URL whose text is the row number; shared by
    // every list, replaced by the next drag.
    static QList<QUrl> list2;

signals:
    // list_number: the dragged rows, ascending; count: the row under the drop, -1 for none;
    // type: 1 when the device list ("111") received it, 2 for the computer list ("222"), else 0.
    void Sendnumber(QList<int> list_number, int count, int type);
    // A drag from this list is over, dropped or refused; a refused one leaves the pressed row
    // highlighted without the click that would have chosen it.
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void performDrag();
    // A drag from the other preset list, never from this one or from outside the program.
    bool fromOtherList(const QDropEvent *event) const;
    // A move from the other list is taken, anything else refused.
    void acceptFromOtherList(QDragMoveEvent *event) const;
};
