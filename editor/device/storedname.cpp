/*
 * Converts names between text and fixed-size, zero-padded Latin-1 fields.
 */
#include "storedname.h"

#include <cstring>

QString storedNameToText(const char *field, int size) {
    // The size bounds the scan when the field holds no NUL.
    return QString::fromLatin1(field, int(qstrnlen(field, uint(size))));
}

QByteArray textToStoredName(const QString &text, int size, int chars) {
    const int nul = text.indexOf(QChar(0));
    QByteArray field = text.left(nul < 0 ? chars : qMin(nul, chars)).toLatin1();
    field.truncate(size);
    field.append(size - field.size(), '\0');
    return field;
}

void textToStoredName(char (&field)[StoredNameBytes], const QString &text) {
    std::memcpy(field, textToStoredName(text).constData(), sizeof field);
}

// Refuses what textToStoredName would lose: a NUL with what follows it, and characters outside
// Latin-1.
bool storedNameCanHold(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() == 0 || c.unicode() > 0xFF)
            return false;
    return true;
}
