/*
 * Combines a name label, a knob and a text field into one parameter control whose value is the
 * knob's step index, counted from 0. The knob holds the only state: its changes are forwarded as
 * valueChanged and written to the field, while typed text is turned into an index and sent back
 * through the knob. The parameter is either a list of texts or a numeric range, and setParaInfo
 * sets the knob's range and the field's format together so that both read an index alike.
 */
#include "circlesliderwithspinbox.h"

#include "customcircleslider.h"
#include "customlineedit.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// These names read "OFF" at step 0.
bool hasOffStep(const QString &name) {
    // The comparison is exact, so a name has to arrive in one of these spellings to get the OFF
    // step.
    static const QStringList names{"LOW CUT", "HI CUT", "LOW-CUT", "HI-CUT", "HIGH CUT"};
    return names.contains(name, Qt::CaseSensitive);
}

} // namespace

CircleSliderWithSpinBox::CircleSliderWithSpinBox(const QString &backgroundColor, const QString &valueColor,
                                                 const QString &name, const QStringList &texts,
                                                 QWidget *parent)
    : ParaWidgetBase(parent), m_name(new QLabel), m_knob(new CustomCircleSlider),
      m_field(new CustomLineEdit) {
    buildLayout();
    setColor(backgroundColor, valueColor);
    setParaInfo(name, texts);
}

CircleSliderWithSpinBox::CircleSliderWithSpinBox(const QString &backgroundColor, const QString &valueColor,
                                                 const QString &name, const float &end, const float &start,
                                                 const float &step, const int &decimals, const QString &unit,
                                                 QWidget *parent)
    : ParaWidgetBase(parent), m_name(new QLabel), m_knob(new CustomCircleSlider),
      m_field(new CustomLineEdit) {
    buildLayout();
    setColor(backgroundColor, valueColor);
    setParaInfo(name, end, start, step, decimals, unit);
}

void CircleSliderWithSpinBox::buildLayout() {
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_name, 0, Qt::AlignHCenter);
    layout->addSpacing(5);
    layout->addWidget(m_knob, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(m_field, 0, Qt::AlignHCenter);
    layout->addStretch();

    setObjectName("circleSliderWithSpinBox");
    m_name->setObjectName("paraName");
    m_name->setAlignment(Qt::AlignHCenter);
    m_field->setObjectName("paraLineEdit");
    m_field->setContextMenuPolicy(Qt::NoContextMenu);
    m_field->setFixedSize(85, 25);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);

    // Connected before the field's update, so listeners to valueChanged run while the field still
    // shows the previous text.
    connect(m_knob, &QDial::valueChanged, this, &ParaWidgetBase::valueChanged);
    connect(m_knob, &QDial::valueChanged, m_field, &CustomLineEdit::setTextFromValue);
    connect(m_field, &QLineEdit::editingFinished, this, &CircleSliderWithSpinBox::applyTypedValue);
}

// A typed value moves the knob, and the field is rewritten in its canonical form even when the
// index stays where it was. Leaving the field without an edit reports nothing.
void CircleSliderWithSpinBox::applyTypedValue() {
    if (!m_field->isModified())
        return;
    // The knob bounds the index to its range and signals only if it changes, so an out-of-range
    // entry ends at the nearest limit.
    m_knob->setValue(m_field->valueFromText(m_field->text()));
    m_field->setTextFromValue(m_knob->value());
}

int CircleSliderWithSpinBox::value() {
    return m_knob->value();
}

void CircleSliderWithSpinBox::setValue(int value) {
    m_knob->setValue(value);
}

void CircleSliderWithSpinBox::setParaInfo(const QString &name, const QStringList &texts) {
    m_name->setText(name);
    // An empty list still leaves the knob one index, never a range that ends below its start.
    m_knob->setRange(0, std::max(int(texts.size()) - 1, 0));
    m_field->setInfo(texts);
    // Text choices are picked with the knob; without focus the field cannot be typed in.
    m_field->setFocusPolicy(Qt::NoFocus);
}

void CircleSliderWithSpinBox::setParaInfo(const QString &name, const float &end, const float &start,
                                          const float &step, const int &decimals, const QString &unit) {
    m_name->setText(name);
    // Takes end before start, whereas setInfo takes start before end. For 80 to 300 in steps of 1
    // there are 220 steps. If a new range no longer holds the current index, the knob moves into
    // it and reports that as a change.
    m_knob->setRange(0, ParaValueFormat::stepCount(end, start, step));
    if (hasOffStep(name))
        m_field->setInfo(start, end, step, decimals, unit, name);
    else
        m_field->setInfo(start, end, step, decimals, unit);
}

int CircleSliderWithSpinBox::getMinValue() {
    return m_knob->minimum();
}

int CircleSliderWithSpinBox::getMaxValue() {
    return m_knob->maximum();
}

void CircleSliderWithSpinBox::setColor(const QString &backgroundColor, const QString &valueColor) {
    m_knob->setValueColor(QColor(valueColor));
    m_knob->setNoValueColor(QColor(backgroundColor));
}

// True hides a part, so both flags are inverted for setVisible.
void CircleSliderWithSpinBox::setSubWidgetHideState(bool hideName, bool hideValueField) {
    m_name->setVisible(!hideName);
    m_field->setVisible(!hideValueField);
}

void CircleSliderWithSpinBox::setIsSystemInputLevel(bool on) {
    m_field->setInputLevel(on);
    m_field->setFocusPolicy(Qt::NoFocus);
    // Writes the text for index 0 whatever the knob's position, so this belongs in setup, while
    // the knob still stands at 0.
    m_field->setTextFromValue(0);
}

void CircleSliderWithSpinBox::paintEvent(QPaintEvent *event) {
    ParaWidgetBase::paintEvent(event);
}
