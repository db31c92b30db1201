#include "loading.h"

#include <QPainter>
#include <QtMath>

Loading::Loading(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_timer, &QTimer::timeout, this, &Loading::refresh);
    layoutDots();
}

void Loading::start() {
    if (m_timer.isActive())
        return;
    m_timer.setInterval(m_interval);
    m_timer.start();
}

void Loading::stop() {
    m_timer.stop();
}

void Loading::refresh() {
    repaint();
}

void Loading::layoutDots() {
    m_side = qMin(width(), height());
    const float half = m_side / 2;
    m_ringRadius = m_side / 2 - m_maxDiameter / 2 - 1;
    m_radii.clear();
    m_centres.clear();
    if (m_count <= 0)
        return;
    // Negative angles run clockwise on screen, where y grows downwards.
    const double step = qDegreesToRadians(-360.0 / m_count);
    for (int i = 0; i < m_count; ++i) {
        const float shrink = m_count > 1 ? i * (m_maxDiameter - m_minDiameter) / (m_count - 1) / 2 : 0;
        m_radii.append(m_maxDiameter / 2 - shrink);
        m_centres.append(QPointF(half + m_ringRadius * qCos(i * step), half - m_ringRadius * qSin(i * step)));
    }
}

void Loading::resizeEvent(QResizeEvent *event) {
    layoutDots();
    QWidget::resizeEvent(event);
}

void Loading::paintEvent(QPaintEvent *event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_dotColor);
        painter.setBrush(m_dotColor);
        const int n = m_centres.size();
        for (int i = 0; i < n; ++i) {
            const float r = m_radii[(n + m_step - i) % n];
            painter.drawEllipse(m_centres[i], r, r);
        }
    }
    // Every paint advances the ring, a timer tick or not.
    ++m_step;
    QWidget::paintEvent(event);
}
