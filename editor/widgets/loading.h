#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QTimer>
#include <QWidget>

// The spinning ring of dots of the progress overlay: the largest dot moves one place
// clockwise at every paint.
class Loading : public QWidget {
    Q_OBJECT
public:
    explicit Loading(QWidget *parent = nullptr);

    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    bool isRunning() const { return m_timer.isActive(); }
    const QList<float> &dotRadii() const { return m_radii; }
    const QList<QPointF> &dotCentres() const { return m_centres; }
    float ringRadius() const { return m_ringRadius; }
    int step() const { return m_step; }

public slots:
    void start();
    void stop();
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutDots();

    int m_step = 0;
    QColor m_dotColor{50, 174, 90};
    int m_count = 8;
    float m_minDiameter = 5.0f;
    float m_maxDiameter = 10.0f;
    int m_interval = 100;
    QTimer m_timer;
    float m_side = 0;
    float m_ringRadius = 0;
    QList<float> m_radii;
    QList<QPointF> m_centres;
};
