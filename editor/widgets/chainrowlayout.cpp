/*
 * Each layout pass rebuilds the list of item corners that lookups read, and an index outside it
 * yields a null point.
 */
#include "chainrowlayout.h"

QPoint ChainRowLayout::slotPosition(int k) const {
    return k >= 0 && k < m_slotPositions.size() ? m_slotPositions[k] : QPoint();
}

void ChainRowLayout::setGeometry(const QRect &rect) {
    QHBoxLayout::setGeometry(rect);
    m_slotPositions.clear();
    for (int k = 0; k < count(); ++k)
        m_slotPositions.append(itemAt(k)->geometry().topLeft());
}
