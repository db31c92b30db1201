#pragma once

#include <QString>
#include <QStringList>

class ParaWidgetBase;
class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QLineEdit;
class QListWidget;

// Puts a value from the image or from a report into a control, one function per kind of control.
// None of the control's change signals reaches a handler, so showing what the unit holds never
// writes the image or sends anything: only what the user does (a click, a drag, a wheel step, a
// typed edit) does.
namespace Refresh {

// A parameter knob; its value field follows. A knob the user holds is left where the user has it.
void setValue(ParaWidgetBase *control, int value);
// A bare dial (the EXP range dials); the caller shows the text that goes with it.
void setValue(QAbstractSlider *dial, int value);
void setRange(QAbstractSlider *dial, int minimum, int maximum);
// A list: its current item, or its items and then the current one.
void setCurrentIndex(QComboBox *box, int index);
void setItems(QComboBox *box, const QStringList &items, int index);
// A switch, a checkable button or a radio: the buttons it unchecks stay quiet too.
void setChecked(QAbstractButton *button, bool on);
// A typed field: afterwards it counts as not edited, so its loss of focus reports nothing.
void setText(QLineEdit *field, const QString &text);
// A list of rows: its current row, or no rows at all.
void setCurrentRow(QListWidget *list, int row);
void clear(QListWidget *list);

} // namespace Refresh
