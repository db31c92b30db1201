/*
 * Each setInfo replaces the format that translates between step indexes and text, then shows step
 * 0 so that no text from the previous parameter remains. The format has to be stored first,
 * because setTextFromValue reads it.
 */
#include "customlineedit.h"

CustomLineEdit::CustomLineEdit(QWidget *parent) : QLineEdit(parent) {}

void CustomLineEdit::setInfo(const QStringList &texts) {
    m_format = ParaValueFormat::list(texts);
    setTextFromValue(0);
}

void CustomLineEdit::setInfo(const float &start, const float &end, const float &step, const int &decimals,
                             const QString &unit) {
    m_format = ParaValueFormat::numeric(start, end, step, decimals, unit);
    setTextFromValue(0);
}

void CustomLineEdit::setInfo(const float &start, const float &end, const float &step, const int &decimals,
                             const QString &unit, const QString &name) {
    // The extra name is passed on to the format, which is how this overload differs from the one
    // above.
    m_format = ParaValueFormat::numeric(start, end, step, decimals, unit, name);
    setTextFromValue(0);
}

void CustomLineEdit::setTextFromValue(int value) {
    setText(m_format.textFromValue(value));
    // A label wider than the field reads from its start, not scrolled to its last letters.
    setCursorPosition(0);
}
