#pragma once

#include <QHBoxLayout>
#include <QPoint>
#include <QVector>

// The chain row's layout. It remembers where it put each slot, so that a button sliding into a slot
// during a drag goes where the layout lays that slot, whichever button stands there meanwhile.
class ChainRowLayout : public QHBoxLayout {
public:
    using QHBoxLayout::QHBoxLayout;

    // The top-left of slot k as last laid out; (0, 0) before the first layout.
    QPoint slotPosition(int k) const;
    void setGeometry(const QRect &rect) override;

private:
    QVector<QPoint> m_slotPositions;
};
