// The effect chain view: eleven module buttons in the order of the preset's chain, clicked to select
// or switch a module and dragged to reorder the chain.
#include "chainview.h"

#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalMapper>
#include <QVBoxLayout>
#include <cstring>

#include "cglobaldatafunpro.h"
#include "chainorder.h"
#include "chainrowlayout.h"
#include "custombutton.h"

namespace {

// Picture keys of the modules, in module order.
const char *const ChainKeys[ChainOrder::SlotCount] = {"dyn", "wah", "ds",  "amp",   "cab",   "fxloop",
                                                      "ns",  "eq",  "mod", "delay", "reverb"};

// The list index is the module number. State "ON" with suffix "_on" gives
// ":/resource/img/chain/ON/dyn_on.png" as its first path.
QStringList chainPictures(const QString &state, const QString &suffix) {
    QStringList paths;
    for (const char *key : ChainKeys)
        paths << ":/resource/img/chain/" + state + "/" + key + suffix + ".png";
    return paths;
}

} // namespace

ChainView::ChainView(QObject *parent) : QObject(parent) {}

void ChainView::setCurModule(int m) {
    // The accessors have no call for the selected module.
    QMutexLocker lock(&g_globalDataLock);
    GlobalData.CurModule = uchar(m);
}

QStringList ChainView::getChainOnPixmap() {
    return chainPictures("ON", "_on_pressed");
}

QStringList ChainView::getChainOffPixmap() {
    return chainPictures("OFF", "_off_pressed");
}

QStringList ChainView::getChainOnPixmapUn() {
    return chainPictures("ON", "_on");
}

QStringList ChainView::getChainOffPixmapUn() {
    return chainPictures("OFF", "_off");
}

// Builds the row and its buttons. To be called once, as a second call would append another set to
// both button lists. The returned widget has no parent, so the caller has to place it.
QWidget *ChainView::chainInit() {
    m_chainMapper = new QSignalMapper(this);
    m_chainRow = new QWidget;
    m_chainLayout = new ChainRowLayout(m_chainRow);
    // The row is a plain QWidget, so its connecting line is painted from eventFilter.
    m_chainRow->installEventFilter(this);
    const QStringList selectedOn = getChainOnPixmap(), selectedOff = getChainOffPixmap();
    const QStringList unselectedOn = getChainOnPixmapUn(), unselectedOff = getChainOffPixmapUn();
    for (int m = 0; m < ChainOrder::SlotCount; ++m) {
        auto *button = new CustomButton(selectedOn[m], selectedOff[m], unselectedOn[m], unselectedOff[m]);
        button->setObjectName("chainButton");
        button->setFixedSize(60, 115);
        // m_chainButtons stays in module order for good, so an index in it is the module number.
        // m_chainOrder starts out the same but is rearranged to hold the button of each slot.
        m_chainButtons.append(button);
        m_chainOrder.append(button);
        m_chainLayout->addWidget(button);
        m_chainMapper->setMapping(button, m);
        connect(button, &QPushButton::clicked, m_chainMapper, qOverload<>(&QSignalMapper::map));
        connect(button, &CustomButton::drag_signal, this, &ChainView::chainButtonDrag);
        connect(button, &CustomButton::release_signal, this, &ChainView::chainButtonRelease);
    }
    connect(m_chainMapper, &QSignalMapper::mappedInt, this, &ChainView::chainButtonClick);
    m_chainLayout->setContentsMargins(20, 0, 10, 0);

    auto *chainWidget = new QWidget;
    chainWidget->setObjectName("chainWidget");
    // The width must match ChainOrder::RowWidth, and the layout below has no margins, so that the
    // row spans the 880 pixels slotUnder divides into slots.
    chainWidget->setFixedSize(880, 240);
    auto *layout = new QVBoxLayout(chainWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_chainRow);
    return chainWidget;
}

CustomButton *ChainView::button(int m) const {
    return m >= 0 && m < m_chainButtons.size() ? m_chainButtons[m] : nullptr;
}

bool ChainView::chainOutputsDiffer() const {
    return m_cGlobalDataFunPro.GetSysModulePara(SYS_LEFT_OUT) !=
           m_cGlobalDataFunPro.GetSysModulePara(SYS_RIGHT_OUT);
}

// A click on the selected module toggles it. A click on another one moves the selection there and
// switches that module on if it was off, but never off.
void ChainView::chainButtonClick(int id) {
    if (id < 0 || id >= m_chainButtons.size())
        return;
    int sel = -1;
    for (int m = m_chainButtons.size() - 1; m >= 0 && sel < 0; --m)
        if (m_chainButtons[m]->getSelect())
            sel = m;
    CustomButton *button = m_chainButtons[id];
    const auto module = static_cast<ModuleNumDef>(id);

    if (sel == id) {
        button->setSelect(true);
        setCurModule(id);
        // The click that starts a drag selects and never switches.
        if (!button->isDragging()) {
            button->setSwitchStatus(!button->getSwitchStatus());
            // The button is switched first, because its new status is what gets stored.
            m_cGlobalDataFunPro.SetModuleState(module, button->getSwitchStatus());
        }
        if (id == MODULE_AMP)
            emit typePageRebuilt(MODULE_AMP, m_cGlobalDataFunPro.GetModuleType(MODULE_AMP));
        g_parameter_change = 1;
        m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, id + 1);
        emit moduleDataChanged(id);
        return;
    }

    if (sel >= 0)
        m_chainButtons[sel]->setSelect(false);
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, id + 1);
    button->setSelect(true);
    setCurModule(id);
    // A module that is already on is only selected: its state is not written again.
    if (!button->getSwitchStatus()) {
        // CAB stays off while AMP's state word says 2.
        const bool cabHeldOff = id == MODULE_CAB && m_cGlobalDataFunPro.GetModuleState(MODULE_AMP) == 2;
        if (!button->isDragging()) {
            if (!cabHeldOff)
                button->setSwitchStatus(true);
            // Stores what the button shows, so a CAB that is held off is written as off and not as
            // on.
            m_cGlobalDataFunPro.SetModuleState(module, button->getSwitchStatus());
        }
        emit moduleDataChanged(id);
        g_parameter_change = 1;
    }
    // Emitted last, so that a directly connected receiver finds the new selection and state in
    // place.
    emit moduleOpened(id);
}

void ChainView::chainButtonDrag() {
    auto *button = qobject_cast<CustomButton *>(sender());
    // Without a CustomButton as sender the cast gives null, which is in no slot, so the return
    // below comes before the button is used.
    const int i = m_chainOrder.indexOf(button);
    if (i < 0)
        return;
    QVector<int> modules;
    // Translates the row into module numbers by slot, the form dragSwapSlot needs to find CAB.
    for (CustomButton *b : qAsConst(m_chainOrder))
        modules.append(m_chainButtons.indexOf(b));
    const int under = ChainOrder::slotUnder(button->x(), button->width());
    // The result is a direct neighbour of slot i, so a drag across several slots takes one signal
    // for each swap.
    const int j = ChainOrder::dragSwapSlot(modules, i, under, chainOutputsDiffer());
    if (j < 0)
        return;
    // Only the displaced neighbour is animated, from its slot j into the vacated slot i. This must
    // come before the swap, after which m_chainOrder[j] would be the dragged button.
    startChainAnimation(m_chainOrder[j], m_chainLayout->slotPosition(j), m_chainLayout->slotPosition(i));
    m_chainOrder.swapItemsAt(i, j);
    sendChainData();
}

void ChainView::startChainAnimation(QObject *button, const QPoint &from, const QPoint &to) {
    // Parented to the button, which is how chainButtonRelease finds an animation that is still
    // running.
    auto *animation = new QPropertyAnimation(button, "pos", button);
    animation->setDuration(500);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::InOutBack);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Settles the row after a drag. The button must no longer report isDragging when its release
// signal arrives, or updateChainSequence returns at once and nothing is put in place.
void ChainView::chainButtonRelease() {
    for (CustomButton *button : qAsConst(m_chainOrder)) {
        if (auto *animation = button->findChild<QPropertyAnimation *>()) {
            // A running animation would go on writing the position and pull the button away from
            // where the layout puts it.
            animation->stop();
            animation->deleteLater();
        }
    }
    const QPoint pointer = QCursor::pos();
    QCursor::setPos(pointer.x() + 1, pointer.y());
    // The edit buffer holds the drag's last order, or what the unit reported since: reports that
    // came during the drag are shown now.
    updateChainSequence();
}

bool ChainView::chainDragging() const {
    for (CustomButton *button : m_chainButtons)
        if (button->isDragging())
            return true;
    return false;
}

bool ChainView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_chainRow && event->type() == QEvent::Paint) {
        chainDrawLine(m_chainRow);
        // Returning true ends the handling here, so the row's own paint handler does not run;
        // other events pass through.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The accessors have no call for the chain bytes: they are read and written here under the image lock.
void ChainView::storeChainOrder() {
    QMutexLocker lock(&g_globalDataLock);
    for (int k = 0; k < m_chainOrder.size(); ++k)
        GlobalData.CurPreset.ChainOrder[k] = uchar(m_chainButtons.indexOf(m_chainOrder[k]) + 1);
}

void ChainView::sendChainData() {
    storeChainOrder();
    // The lock taken in storeChainOrder is released by now, so a receiver can take it to read the
    // new chain.
    emit chainChanged();
}

void ChainView::updateChainSequence() {
    // A drag owns the row until its release, which shows the edit buffer's chain then.
    if (chainDragging())
        return;
    uchar chain[ChainOrder::SlotCount];
    {
        // The lock is held for the copy alone. Repair and check work on the copy, and the lock is
        // free again when storeChainOrder takes it below.
        QMutexLocker lock(&g_globalDataLock);
        std::memcpy(chain, GlobalData.CurPreset.ChainOrder, sizeof chain);
    }
    for (int k : ChainOrder::repairZeros(chain))
        qDebug() << "sequence data error!" << k << "index:" << k + 1;
    // Checked after the repair, because k + 1 may already stand in another slot: 2, 0, 3 becomes
    // 2, 2, 3 and is refused at slot 1.
    const int bad = ChainOrder::firstBadSlot(chain);
    if (bad >= 0) {
        // Eleven distinct modules or nothing: the row keeps its order and the edit buffer gets it
        // back, so no later write carries the bad chain to the unit.
        qWarning() << "chain not shown: slot" << bad << "holds" << chain[bad];
        storeChainOrder();
        return;
    }
    {
        // Written back even when nothing was wrong, so that repaired zeros reach the edit buffer
        // as well.
        QMutexLocker lock(&g_globalDataLock);
        std::memcpy(GlobalData.CurPreset.ChainOrder, chain, sizeof chain);
    }
    m_chainOrder.clear();
    // The check above guarantees bytes 1 to 11, so a - 1 is a valid module index and each button
    // appears once.
    for (uchar a : chain)
        m_chainOrder.append(m_chainButtons[a - 1]);
    updateChainSequence(m_chainOrder);
}

void ChainView::updateChainSequence(QVector<CustomButton *> &order) {
    // Moved within the layout, never taken from the row: a button taken from its parent is hidden
    // until shown again and loses the pointer it holds.
    for (int k = 0; k < order.size(); ++k) {
        // Going upwards from slot 0, each insertion leaves the slots before k as already settled.
        m_chainLayout->removeWidget(order[k]);
        m_chainLayout->insertWidget(k, order[k]);
    }
}

void ChainView::updateChainStatus() {
    for (int m = 0; m < m_chainButtons.size(); ++m) {
        // Any state other than 0 shows as on, including AMP's 2.
        const bool on = m_cGlobalDataFunPro.GetModuleState(static_cast<ModuleNumDef>(m)) != 0;
        if (m_chainButtons[m]->getSwitchStatus() != on)
            m_chainButtons[m]->setSwitchStatus(on);
    }
}

// An m outside the modules, such as -1, clears the selection and opens nothing.
void ChainView::refreshChain(int m) {
    for (int k = 0; k < m_chainButtons.size(); ++k)
        m_chainButtons[k]->setSelect(k == m);
    if (m >= 0 && m < m_chainButtons.size())
        emit moduleOpened(m);
}

// Finds the row's height from two buttons that share a y, since a single button may be off the
// line while it is dragged. Only the y of the result is used; without such a pair it is 0.
QPoint ChainView::getChainButtonPos() {
    for (int i = 0; i < m_chainButtons.size(); ++i)
        for (int j = i + 1; j < m_chainButtons.size(); ++j)
            if (m_chainButtons[i]->y() == m_chainButtons[j]->y())
                return m_chainButtons[i]->pos();
    return QPoint(0, 0);
}

void ChainView::chainDrawLine(QWidget *row) {
    if (m_chainButtons.isEmpty())
        return;
    QPainter painter(row);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#595959"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Buttons at y 0 with height 115 give 57, so the line runs at 47, ten pixels above their
    // centre.
    const int cy = getChainButtonPos().y() + m_chainButtons[0]->height() / 2;
    const int w = row->width();
    painter.drawEllipse(QRect(QPoint(13, cy - 14), QPoint(19, cy - 8)));
    // In a row 880 wide the line goes from 20 to 860, just between the two end circles.
    painter.drawLine(QPoint(20, cy - 10), QPoint(w - 20, cy - 10));
    painter.drawEllipse(QRect(QPoint(w - 18, cy - 14), QPoint(w - 12, cy - 8)));
}
