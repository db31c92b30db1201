#pragma once

#include <QColor>
#include <QDial>
#include <QPixmap>

// The round parameter knob: a dial drawn from a background and a needle picture with a value arc,
// set by the pointer's angle around its centre. The style sheets give it its pictures and colours
// through the properties below.
class CustomCircleSlider : public QDial {
    Q_OBJECT
    Q_PROPERTY(int arcNum READ arcNum WRITE setArcNum)
    Q_PROPERTY(int arcRadius READ arcRadius WRITE setArcRadius)
    Q_PROPERTY(int pixMargin READ pixMargin WRITE setPixMargin)
    Q_PROPERTY(int noDataAngle READ noDataAngle WRITE setNoDataAngle)
    Q_PROPERTY(int wheelStep READ wheelStep WRITE setWheelStep)
    Q_PROPERTY(QColor valueColor READ valueColor WRITE setValueColor)
    Q_PROPERTY(QColor noValueColor READ noValueColor WRITE setNoValueColor)
    Q_PROPERTY(QPixmap needleImage READ needleImage WRITE setNeedleImage)
    Q_PROPERTY(QPixmap backgroundImage READ backgroundImage WRITE setBackgroundImage)

public:
    explicit CustomCircleSlider(QWidget *parent = nullptr);

    int arcNum() const { return m_arcNum; }
    int arcRadius() const { return m_arcRadius; }
    int pixMargin() const { return m_pixMargin; }
    int noDataAngle() const { return m_noDataAngle; }
    int wheelStep() const { return m_wheelStep; }
    QColor valueColor() const { return m_valueColor; }
    QColor noValueColor() const { return m_noValueColor; }
    QPixmap needleImage() const { return m_needleImage; }
    QPixmap backgroundImage() const { return m_backgroundImage; }

public slots:
    void setArcNum(int num);
    void setArcRadius(int radius);
    void setPixMargin(int pixMargin);
    void setNoDataAngle(int angle);
    void setWheelStep(int step);
    void setValueColor(const QColor &color);
    void setNoValueColor(const QColor &color);
    void setNeedleImage(const QPixmap &pix);
    void setBackgroundImage(const QPixmap &pix);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    void drawNeedle(QPainter &painter, const QPoint &centre);

private:
    void setValueFromPointer(QMouseEvent *event);

    int m_arcNum = 13;
    int m_arcRadius = 2;
    int m_pixMargin = 8;
    int m_noDataAngle = 114;
    int m_wheelStep = 1;
    QColor m_valueColor{138, 214, 255};
    QColor m_noValueColor{102, 102, 102};
    QPixmap m_needleImage;
    QPixmap m_backgroundImage;
    // Reused when the pointer sits exactly on the centre, where no angle can be measured.
    double m_lastAngle = 0;
};
