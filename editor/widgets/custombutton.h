#pragma once

#include <QPoint>
#include <QPushButton>
#include <QString>

// One module's button in the effect chain: four pictures for selected / on, and a drag along its
// parent that reports each move and its end instead of a click.
class CustomButton : public QPushButton {
    Q_OBJECT
public:
    CustomButton(const QString &selectedOn, const QString &selectedOff, const QString &unselectedOn,
                 const QString &unselectedOff, QWidget *parent = nullptr);

    bool getSelect() const { return m_selected; }
    bool getSwitchStatus() const { return m_on; }
    // True from the start of a drag to its release (or until the button is hidden or pressed anew).
    bool isDragging() const { return m_dragging; }

public slots:
    void setSelect(bool select);
    void setSwitchStatus(bool switchStatus);

signals:
    void switchStatusChanged(bool status);
    void drag_signal();
    void release_signal();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showPicture(bool selected, bool on);
    // Clears the drag and reports its end; nothing when no drag runs.
    void endDrag();

    QString m_selectedOn;
    QString m_selectedOff;
    QString m_unselectedOn;
    QString m_unselectedOff;
    bool m_dragging = false;
    QPoint m_pressPoint;
    bool m_selected = false;
    bool m_on = false;
};
