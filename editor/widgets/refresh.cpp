/*
 * Each function returns at once on a null control, then blocks that control's signals for the rest
 * of the call and runs the ordinary Qt setter. The blocker is a local object, so on return it puts
 * back the blocked state it found, and a control that was already quiet stays quiet.
 */
#include "refresh.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QSignalBlocker>
#include <vector>

#include "parawidgetbase.h"

namespace Refresh {

void setValue(ParaWidgetBase *control, int value) {
    if (!control)
        return;
    // The knob is searched for among the control's descendants; a control without one simply takes
    // the value.
    const auto *knob = control->findChild<QAbstractSlider *>();
    if (knob && knob->isSliderDown())
        return;
    // Only the control's own signal is held back: its knob still tells its value field.
    const QSignalBlocker quiet(control);
    control->setValue(value);
}

void setValue(QAbstractSlider *dial, int value) {
    if (!dial)
        return;
    const QSignalBlocker quiet(dial);
    dial->setValue(value);
}

void setRange(QAbstractSlider *dial, int minimum, int maximum) {
    if (!dial)
        return;
    // A narrower range can move the value too: a dial at 90 given 0 to 50 drops to 50, and that
    // change stays quiet as well.
    const QSignalBlocker quiet(dial);
    dial->setRange(minimum, maximum);
}

void setCurrentIndex(QComboBox *box, int index) {
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
}

void setItems(QComboBox *box, const QStringList &items, int index) {
    if (!box)
        return;
    // One blocker spans all three steps, because clearing moves the index to -1 and the first
    // added item moves it to 0 before the wanted index is set.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(index);
}

void setChecked(QAbstractButton *button, bool on) {
    if (!button)
        return;
    // Checking one button of an exclusive set unchecks another, which would report it.
    QList<QAbstractButton *> set{button};
    // Qt ignores autoExclusive for a button that belongs to a group, so siblings are gathered only
    // when there is no group.
    if (QButtonGroup *group = button->group())
        set = group->buttons();
    else if (button->autoExclusive() && button->parentWidget())
        for (QAbstractButton *b :
             button->parentWidget()->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
            if (b != button && b->autoExclusive())
                set.push_back(b);
    // One blocker per button: a second one on the same button would leave it blocked.
    std::vector<QSignalBlocker> quiet;
    quiet.reserve(set.size());
    for (QAbstractButton *b : set)
        quiet.emplace_back(b);
    button->setChecked(on);
}

void setText(QLineEdit *field, const QString &text) {
    if (!field)
        return;
    const QSignalBlocker quiet(field);
    field->setText(text);
    field->setModified(false);
}

void setCurrentRow(QListWidget *list, int row) {
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->setCurrentRow(row);
}

void clear(QListWidget *list) {
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->clear();
}

} // namespace Refresh
