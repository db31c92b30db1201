#pragma once

#include <QValidator>

// The rule of the fields where a preset name is typed: letters, digits and the space, and only those the
// unit can keep (storedNameCanHold), so "é" is taken and a character Latin-1 cannot hold is refused as it
// is typed.
class StoredNameValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
