#pragma once

#include <QString>
#include <QStringList>

// How a parameter's step index reads as text and how typed text becomes a step index again: a list
// of labels, or a numeric range shown as start + index x step. The value field holds one of these;
// the rules live here so they can be checked without a window.
class ParaValueFormat {
public:
    // A list parameter: one label per index.
    static ParaValueFormat list(const QStringList &labels);
    // A numeric parameter; offName is the parameter's name when its step 0 reads "OFF".
    static ParaValueFormat numeric(float start, float end, float step, int decimals, const QString &unit,
                                   const QString &offName = QString());

    // The last step index of a numeric range: (end - start) / step rounded to the nearest step,
    // 0 when the range is empty or the step is 0.
    static int stepCount(float end, float start, float step);

    void setInputLevel(bool on) { m_inputLevel = on; }
    bool isList() const { return m_isList; }

    QString textFromValue(int value) const;
    // Text that is no number counts as 0; numbers outside the range are clamped to its nearer end.
    int valueFromText(const QString &text) const;

private:
    QString numericText(int value) const;
    float numberIn(const QString &text) const;
    int lastIndex() const { return stepCount(m_end, m_start, m_step); }

    bool m_isList = true;
    float m_start = 0;
    float m_end = 0;
    int m_decimals = 0;
    float m_step = 0;
    QStringList m_labels;
    QString m_unit;
    QString m_offName;
    bool m_inputLevel = false;
};
