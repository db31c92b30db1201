#include "custombutton.h"

#include "commonhelper.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>

namespace {

// Each tile picture is read once and shared by every button and state that shows it.
QIcon tilePicture(const QString &path) {
    static QHash<QString, QIcon> pictures;
    auto it = pictures.find(path);
    if (it == pictures.end())
        it = pictures.insert(path, QIcon(path));
    return *it;
}

} // namespace

CustomButton::CustomButton(const QString &selectedOn, const QString &selectedOff, const QString &unselectedOn,
                           const QString &unselectedOff, QWidget *parent)
    : QPushButton(parent), m_selectedOn(selectedOn), m_selectedOff(selectedOff), m_unselectedOn(unselectedOn),
      m_unselectedOff(unselectedOff) {
    showPicture(true, false);
    setSelect(false);
}

void CustomButton::showPicture(bool selected, bool on) {
    const QString &path =
        selected ? (on ? m_selectedOn : m_selectedOff) : (on ? m_unselectedOn : m_unselectedOff);
    setIcon(tilePicture(path));
    setIconSize(QSize(80, 100));
}

void CustomButton::setSelect(bool select) {
    m_selected = select;
    showPicture(m_selected, m_on);
    CommonHelper::setWidgetProperty(this, "isSelected", select);
}

void CustomButton::setSwitchStatus(bool switchStatus) {
    if (switchStatus == m_on)
        return;
    m_on = switchStatus;
    showPicture(m_selected, m_on);
    emit switchStatusChanged(switchStatus);
}

void CustomButton::mousePressEvent(QMouseEvent *event) {
    // A drag whose release never reached the button ends here, so this press starts afresh.
    endDrag();
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->pos();
    QPushButton::mousePressEvent(event);
}

void CustomButton::mouseMoveEvent(QMouseEvent *event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->pos();
    if ((pos - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_dragging) {
        m_dragging = true;
        // The chain view selects the module as for a click.
        emit clicked(false);
    }
    raise();
    move(this->pos() + (pos - m_pressPoint));
    emit drag_signal();
    QPushButton::mouseMoveEvent(event);
}

void CustomButton::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_dragging) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    endDrag();
}

void CustomButton::hideEvent(QHideEvent *event) {
    // A hidden button gets no release.
    endDrag();
    QPushButton::hideEvent(event);
}

void CustomButton::endDrag() {
    if (!m_dragging)
        return;
    m_dragging = false;
    // The base class never sees the drag's release (it would end the drag with a click), so the
    // button is let up here or it would stay drawn pressed.
    setDown(false);
    emit release_signal();
}
