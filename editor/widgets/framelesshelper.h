#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QWidget;
class QRubberBand;
class QMouseEvent;
class QHoverEvent;
class QEvent;
class FramelessHelperPrivate;

// Which parts of a widget's frame a global point lies on.
class CursorPosCalculator {
public:
    CursorPosCalculator();
    void reset();
    void recalculate(const QPoint &globalMousePos, const QRect &frameRect);

    bool onEdges : 1;
    bool onLeftEdge : 1;
    bool onRightEdge : 1;
    bool onTopEdge : 1;
    bool onBottomEdge : 1;
    bool onTopLeftEdge : 1;
    bool onBottomLeftEdge : 1;
    bool onTopRightEdge : 1;
    bool onBottomRightEdge : 1;

    // Shared by every helper.
    static int m_nBorderWidth;
    static int m_nTitleHeight;
};

// The move and resize state of one registered widget.
class WidgetData {
public:
    WidgetData(FramelessHelperPrivate *d, QWidget *topLevelWidget);
    ~WidgetData();
    QWidget *widget();
    // Creates or drops the rubber band after a change of the helper's rubber-band flags.
    void updateRubberBandStatus();
    void handleWidgetEvent(QEvent *event);

private:
    void updateCursorShape(const QPoint &gMousePos);
    void resizeWidget(const QPoint &gMousePos);
    void moveWidget(const QPoint &gMousePos);
    void handleMousePressEvent(QMouseEvent *event);
    void handleMouseReleaseEvent(QMouseEvent *event);
    void handleMouseMoveEvent(QMouseEvent *event);
    void handleLeaveEvent(QEvent *event);
    void handleHoverMoveEvent(QHoverEvent *event);

    FramelessHelperPrivate *d;
    QRubberBand *m_pRubberBand = nullptr;
    // The widget may go before the helper does.
    QPointer<QWidget> m_pWidget;
    QPoint m_ptDragPos;
    CursorPosCalculator m_pressedMousePos;
    CursorPosCalculator m_moveMousePos;
    bool m_bLeftButtonPressed = false;
    bool m_bCursorShapeChanged = false;
    bool m_bLeftButtonTitlePressed = false;
    Qt::WindowFlags m_windowFlags;
};

class FramelessHelperPrivate {
public:
    QHash<QWidget *, WidgetData *> m_widgetDataHash;
    bool m_bWidgetMovable = true;
    bool m_bWidgetResizable = true;
    bool m_bRubberBandOnResize = false;
    bool m_bRubberBandOnMove = false;
};

// Moving and resizing for frameless top-level widgets: drag the title area to move, the
// borders to resize, directly or through a rubber-band outline applied on release.
class FramelessHelper : public QObject {
    Q_OBJECT
public:
    explicit FramelessHelper(QObject *parent = nullptr);
    ~FramelessHelper() override;

    void activateOn(QWidget *topLevelWidget);
    void setTitleHeight(unsigned int height);
    void setWidgetResizable(bool resizable);
    void setRubberBandOnMove(bool movable);
    void setRubberBandOnResize(bool resizable);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void forgetWidget(QObject *widget);
    void updateRubberBands();

    FramelessHelperPrivate *d;
};
