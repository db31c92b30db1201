/*
 * Lets the user move and resize top-level windows by mouse through an event filter. Each activated
 * window has a WidgetData in a hash; the filter looks it up and hands it the event. A press
 * records the edges hit and the grab offset, moves then resize or drag according to that record,
 * and the release clears it. With a rubber band enabled, the drag changes only an outline and the
 * window takes its geometry on release.
 */
#include "framelesshelper.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>

// Border width and title height are static, so they apply to every window handled here.
int CursorPosCalculator::m_nBorderWidth = 5;
int CursorPosCalculator::m_nTitleHeight = 30;

CursorPosCalculator::CursorPosCalculator() {
    reset();
}

void CursorPosCalculator::reset() {
    onEdges = false;
    onLeftEdge = false;
    onRightEdge = false;
    onTopEdge = false;
    onBottomEdge = false;
    onTopLeftEdge = false;
    onBottomLeftEdge = false;
    onTopRightEdge = false;
    onBottomRightEdge = false;
}

// Both points are in global coordinates. For a frame at x 100 with width 800 and a border of 5,
// the left edge covers x 100 to 105 and the right edge 895 to 900. A corner sets its own flag as
// well as those of both its sides.
void CursorPosCalculator::recalculate(const QPoint &gMousePos, const QRect &frameRect) {
    const int x = gMousePos.x();
    const int y = gMousePos.y();
    const int left = frameRect.x();
    const int top = frameRect.y();
    // One past the last pixel, as the borders are measured from the outside.
    const int right = left + frameRect.width();
    const int bottom = top + frameRect.height();
    const int b = m_nBorderWidth;

    onLeftEdge = x >= left && x <= left + b;
    onRightEdge = x >= right - b && x <= right;
    onTopEdge = y >= top && y <= top + b;
    onBottomEdge = y >= bottom - b && y <= bottom;
    onTopLeftEdge = onTopEdge && onLeftEdge;
    onBottomLeftEdge = onBottomEdge && onLeftEdge;
    onTopRightEdge = onTopEdge && onRightEdge;
    onBottomRightEdge = onBottomEdge && onRightEdge;
    onEdges = onLeftEdge || onRightEdge || onTopEdge || onBottomEdge;
}

WidgetData::WidgetData(FramelessHelperPrivate *d_, QWidget *topLevelWidget)
    : d(d_), m_pWidget(topLevelWidget), m_windowFlags(topLevelWidget->windowFlags()) {
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // shape over an edge beforehand.
    m_pWidget->setMouseTracking(true);
    m_pWidget->setAttribute(Qt::WA_Hover, true);
    updateRubberBandStatus();
}

WidgetData::~WidgetData() {
    if (m_pWidget) {
        m_pWidget->setMouseTracking(false);
        m_pWidget->setAttribute(Qt::WA_Hover, false);
        // Setting the same flags again would recreate a window, perhaps one being destroyed.
        if (m_pWidget->windowFlags() != m_windowFlags)
            m_pWidget->setWindowFlags(m_windowFlags);
    }
    // The band is created without a parent, so nothing else deletes it.
    delete m_pRubberBand;
}

QWidget *WidgetData::widget() {
    return m_pWidget;
}

// The band exists exactly while at least one of the two outline modes is on. Call this after
// either flag changes.
void WidgetData::updateRubberBandStatus() {
    if (d->m_bRubberBandOnMove || d->m_bRubberBandOnResize) {
        if (!m_pRubberBand)
            m_pRubberBand = new QRubberBand(QRubberBand::Rectangle);
    } else {
        delete m_pRubberBand;
        m_pRubberBand = nullptr;
    }
}

void WidgetData::handleWidgetEvent(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        handleMousePressEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        handleMouseReleaseEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        handleMouseMoveEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::Leave:
        handleLeaveEvent(event);
        break;
    case QEvent::HoverMove:
        handleHoverMoveEvent(static_cast<QHoverEvent *>(event));
        break;
    default:
        break;
    }
}

void WidgetData::updateCursorShape(const QPoint &gMousePos) {
    // A maximised or full-screen window shows no resize cursors.
    if (m_pWidget->isFullScreen() || m_pWidget->isMaximized()) {
        if (m_bCursorShapeChanged)
            m_pWidget->unsetCursor();
        return;
    }

    m_moveMousePos.recalculate(gMousePos, m_pWidget->frameGeometry());
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Corners are tested before sides, because at a corner the side flags are set too and would
    // win with the wrong shape.
    if (m_moveMousePos.onTopLeftEdge || m_moveMousePos.onBottomRightEdge)
        shape = Qt::SizeFDiagCursor;
    else if (m_moveMousePos.onBottomLeftEdge || m_moveMousePos.onTopRightEdge)
        shape = Qt::SizeBDiagCursor;
    else if (m_moveMousePos.onLeftEdge || m_moveMousePos.onRightEdge)
        shape = Qt::SizeHorCursor;
    else if (m_moveMousePos.onTopEdge || m_moveMousePos.onBottomEdge)
        shape = Qt::SizeVerCursor;

    // The cursor is reset only if it was changed here, so moves inside the window do not keep
    // clearing it.
    if (m_moveMousePos.onEdges) {
        m_pWidget->setCursor(shape);
        m_bCursorShapeChanged = true;
    } else if (m_bCursorShapeChanged) {
        m_pWidget->unsetCursor();
        m_bCursorShapeChanged = false;
    }
}

void WidgetData::resizeWidget(const QPoint &gMousePos) {
    // The outline is measured as it is set; a band with a frame of its own would grow at every move.
    const QRect origRect = d->m_bRubberBandOnResize ? m_pRubberBand->geometry() : m_pWidget->frameGeometry();
    int left = origRect.left();
    int top = origRect.top();
    int right = origRect.right();
    int bottom = origRect.bottom();
    const int minWidth = m_pWidget->minimumWidth();
    const int minHeight = m_pWidget->minimumHeight();

    // The edges come from the press, not from the current position, so the same side stays grabbed
    // however far the pointer travels.
    if (m_pressedMousePos.onTopLeftEdge) {
        left = gMousePos.x();
        top = gMousePos.y();
    } else if (m_pressedMousePos.onBottomLeftEdge) {
        left = gMousePos.x();
        bottom = gMousePos.y();
    } else if (m_pressedMousePos.onTopRightEdge) {
        right = gMousePos.x();
        top = gMousePos.y();
    } else if (m_pressedMousePos.onBottomRightEdge) {
        right = gMousePos.x();
        bottom = gMousePos.y();
    } else if (m_pressedMousePos.onLeftEdge) {
        left = gMousePos.x();
    } else if (m_pressedMousePos.onRightEdge) {
        right = gMousePos.x();
    } else if (m_pressedMousePos.onTopEdge) {
        top = gMousePos.y();
    } else if (m_pressedMousePos.onBottomEdge) {
        bottom = gMousePos.y();
    }

    QRect newRect(QPoint(left, top), QPoint(right, bottom));
    // Dragging a side past the opposite one gives a negative size; that move is ignored and the
    // last geometry remains.
    if (!newRect.isValid())
        return;
    // Below the minimum the side opposite the one dragged stays put.
    if (minWidth > newRect.width()) {
        if (left != origRect.left())
            newRect.setLeft(origRect.left());
        else
            newRect.setRight(origRect.right());
    }
    if (minHeight > newRect.height()) {
        if (top != origRect.top())
            newRect.setTop(origRect.top());
        else
            newRect.setBottom(origRect.bottom());
    }

    if (d->m_bRubberBandOnResize)
        m_pRubberBand->setGeometry(newRect);
    else
        m_pWidget->setGeometry(newRect);
}

// Subtracting the grab offset keeps the same point under the pointer. A press at (350, 120) on a
// window at (300, 100) stores (50, 20), so a move to (400, 150) puts the window at (350, 130).
void WidgetData::moveWidget(const QPoint &gMousePos) {
    if (d->m_bRubberBandOnMove)
        m_pRubberBand->move(gMousePos - m_ptDragPos);
    else
        m_pWidget->move(gMousePos - m_ptDragPos);
}

void WidgetData::handleMousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || m_pWidget->isMaximized())
        return;
    m_bLeftButtonPressed = true;
    // The title strip is measured in the widget's own coordinates, from its top edge down to the
    // title height.
    m_bLeftButtonTitlePressed = event->pos().y() < CursorPosCalculator::m_nTitleHeight;

    const QRect frameRect = m_pWidget->frameGeometry();
    m_pressedMousePos.recalculate(event->globalPos(), frameRect);
    m_ptDragPos = event->globalPos() - frameRect.topLeft();

    // An edge takes precedence over the title strip, since the top border lies inside that strip.
    const bool outline = m_pressedMousePos.onEdges ? d->m_bRubberBandOnResize
                                                   : (m_bLeftButtonTitlePressed && d->m_bRubberBandOnMove);
    if (outline && m_pRubberBand) {
        // The band starts on the window's frame; otherwise resizeWidget would continue from where
        // the previous drag left it.
        m_pRubberBand->setGeometry(frameRect);
        m_pRubberBand->show();
    }
}

void WidgetData::handleMouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_bLeftButtonPressed = false;
    m_bLeftButtonTitlePressed = false;
    m_pressedMousePos.reset();
    // A visible band means an outline was being dragged. Hiding it keeps its geometry, which the
    // window now takes in one step.
    if (m_pRubberBand && m_pRubberBand->isVisible()) {
        m_pRubberBand->hide();
        m_pWidget->setGeometry(m_pRubberBand->geometry());
    }
}

void WidgetData::handleMouseMoveEvent(QMouseEvent *event) {
    if (m_bLeftButtonPressed) {
        if (d->m_bWidgetResizable && m_pressedMousePos.onEdges)
            resizeWidget(event->globalPos());
        else if (d->m_bWidgetMovable && m_bLeftButtonTitlePressed)
            moveWidget(event->globalPos());
    } else if (d->m_bWidgetResizable) {
        updateCursorShape(event->globalPos());
    }
}

void WidgetData::handleLeaveEvent(QEvent *) {
    // During a drag the pointer may leave the window, and the resize cursor has to last until the
    // button is released.
    if (!m_bLeftButtonPressed)
        m_pWidget->unsetCursor();
}

void WidgetData::handleHoverMoveEvent(QHoverEvent *event) {
    // Hover positions are relative to the widget, while the edge test compares against the global
    // frame rectangle.
    if (d->m_bWidgetResizable)
        updateCursorShape(m_pWidget->mapToGlobal(event->pos()));
}

FramelessHelper::FramelessHelper(QObject *parent) : QObject(parent), d(new FramelessHelperPrivate) {}

FramelessHelper::~FramelessHelper() {
    // Each WidgetData restores only a widget that is still alive.
    qDeleteAll(d->m_widgetDataHash);
    d->m_widgetDataHash.clear();
    delete d;
}

void FramelessHelper::activateOn(QWidget *topLevelWidget) {
    // Activating a window twice does nothing; a second insert would replace the first WidgetData
    // without deleting it.
    if (!topLevelWidget || d->m_widgetDataHash.contains(topLevelWidget))
        return;
    d->m_widgetDataHash.insert(topLevelWidget, new WidgetData(d, topLevelWidget));
    topLevelWidget->installEventFilter(this);
    // A widget destroyed first leaves the hash, so no stale key is ever looked up again.
    connect(topLevelWidget, &QObject::destroyed, this, &FramelessHelper::forgetWidget);
}

void FramelessHelper::forgetWidget(QObject *widget) {
    // By the time destroyed is emitted the QWidget part is already gone, so the pointer serves
    // only as a key. For an unknown key take returns null, and deleting null does nothing.
    delete d->m_widgetDataHash.take(static_cast<QWidget *>(widget));
}

void FramelessHelper::setTitleHeight(unsigned int height) {
    // A height of zero is ignored and the previous one kept.
    if (height > 0)
        CursorPosCalculator::m_nTitleHeight = static_cast<int>(height);
}

void FramelessHelper::setWidgetResizable(bool resizable) {
    d->m_bWidgetResizable = resizable;
}

void FramelessHelper::setRubberBandOnMove(bool movable) {
    d->m_bRubberBandOnMove = movable;
    // The flag is stored first, because each window's band is created or removed according to it.
    updateRubberBands();
}

void FramelessHelper::setRubberBandOnResize(bool resizable) {
    d->m_bRubberBandOnResize = resizable;
    updateRubberBands();
}

void FramelessHelper::updateRubberBands() {
    for (WidgetData *data : qAsConst(d->m_widgetDataHash))
        data->updateRubberBandStatus();
}

bool FramelessHelper::eventFilter(QObject *obj, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Leave: {
        WidgetData *data = d->m_widgetDataHash.value(static_cast<QWidget *>(obj));
        if (data) {
            data->handleWidgetEvent(event);
            // Returning true stops the event here, so the window's own handlers do not receive it.
            // This includes double clicks, for which handleWidgetEvent has no action.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(obj, event);
}
