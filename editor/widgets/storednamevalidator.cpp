/*
 * Answers only Invalid or Acceptable, never Intermediate: the storage check comes first, then each
 * character is tested.
 */
#include "storednamevalidator.h"

#include "storedname.h"

QValidator::State StoredNameValidator::validate(QString &input, int &pos) const {
    Q_UNUSED(pos);
    if (!storedNameCanHold(input))
        return Invalid;
    for (const QChar c : input)
        if (c != QLatin1Char(' ') && !c.isLetterOrNumber())
            return Invalid;
    return Acceptable;
}
