#include "paravalueformat.h"

#include "parainfobase.h"

#include <algorithm>
#include <cmath>

namespace {

// The descending cut parameters read "OFF" at step 0 and truncate typed values instead of rounding.
bool isDescendingCut(const QString &name) {
    return name == QLatin1String("HI CUT") || name == QLatin1String("HI-CUT") ||
           name == QLatin1String("HIGH CUT");
}

// Input-level steps 1 to 8 in dB; step 0 is -60 and the steps above 8 rise by 0.5 dB.
constexpr double InputLevelSteps[] = {-60, -45, -35, -30, -25, -20, -10, -5, 0};

// Text as a number; anything that is not a finite number counts as 0.
double toNumber(const QString &text) {
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

} // namespace

ParaValueFormat ParaValueFormat::list(const QStringList &labels) {
    ParaValueFormat f;
    f.m_labels = labels;
    return f;
}

ParaValueFormat ParaValueFormat::numeric(float start, float end, float step, int decimals,
                                         const QString &unit, const QString &offName) {
    ParaValueFormat f;
    f.m_isList = false;
    f.m_start = start;
    f.m_end = end;
    f.m_step = step;
    f.m_decimals = decimals;
    f.m_unit = unit;
    f.m_offName = offName;
    return f;
}

int ParaValueFormat::stepCount(float end, float start, float step) {
    return paraStepCount(end, start, step);
}

QString ParaValueFormat::textFromValue(int value) const {
    if (m_isList) {
        if (m_labels.isEmpty())
            return QString();
        return m_labels.at(std::clamp(value, 0, int(m_labels.size()) - 1));
    }
    if (!m_offName.isEmpty())
        return value == 0 ? QStringLiteral("OFF") : numericText(value);
    if (m_inputLevel) {
        const double level = value <= 8 ? InputLevelSteps[std::max(value, 0)] : (value - 8) * 0.5;
        return QString::number(level, 'g', 6) + m_unit;
    }
    return numericText(value);
}

QString ParaValueFormat::numericText(int value) const {
    const float x = value * m_step + m_start;
    const QString number = m_decimals > 0 ? QString::number(x, 'f', m_decimals) : QString::number(x, 'g', 6);
    return number + m_unit;
}

// The number typed before the unit (the unit's leading blanks dropped), or the whole text without it.
float ParaValueFormat::numberIn(const QString &text) const {
    int blanks = 0;
    while (blanks < m_unit.size() && m_unit.at(blanks).isSpace())
        ++blanks;
    const QString unit = m_unit.mid(blanks);
    const int at = unit.isEmpty() ? -1 : text.indexOf(unit);
    return float(toNumber(at < 0 ? text : text.left(at)));
}

int ParaValueFormat::valueFromText(const QString &text) const {
    if (m_isList) {
        bool ok = false;
        const int i = text.toInt(&ok);
        return ok ? std::clamp(i, 0, std::max(int(m_labels.size()) - 1, 0)) : 0;
    }
    if (m_step == 0)
        return 0;
    if (isDescendingCut(m_offName)) {
        if (text == QLatin1String("OFF"))
            return 0;
        float number = numberIn(text);
        if (number > m_start)
            number = m_start;
        if (number < m_end)
            number = m_end;
        return std::max(int((number - m_start) / m_step), 0);
    }
    if (m_unit.isEmpty()) {
        const double d = toNumber(text);
        if (d > m_end)
            return lastIndex();
        if (d < m_start)
            return 0;
        return int(std::floor((d - m_start) / m_step + 0.5));
    }
    const float number = numberIn(text);
    if (number > m_end)
        return lastIndex();
    if (number < m_start)
        return 0;
    const float q = (number - m_start) / m_step;
    return int(q + 0.5);
}
