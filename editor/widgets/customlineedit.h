#pragma once

#include "paravalueformat.h"

#include <QLineEdit>

// The value field under a knob: shows a step index as text and turns typed text into a step index.
class CustomLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CustomLineEdit(QWidget *parent = nullptr);

    // A list parameter; shows the first label.
    void setInfo(const QStringList &texts);
    // A numeric parameter; shows step 0.
    void setInfo(const float &start, const float &end, const float &step, const int &decimals,
                 const QString &unit);
    // A numeric parameter whose step 0 reads "OFF" (the cut parameters); shows "OFF".
    void setInfo(const float &start, const float &end, const float &step, const int &decimals,
                 const QString &unit, const QString &name);
    // Switches the field to the input-level scale.
    void setInputLevel(bool on) { m_format.setInputLevel(on); }

    int valueFromText(const QString &text) const { return m_format.valueFromText(text); }

public slots:
    void setTextFromValue(int value);

private:
    ParaValueFormat m_format;
};
