#pragma once

#include <QByteArray>
#include <QString>

// Names as the unit stores them (presets, IR and NR slots): Latin-1 bytes in a fixed field, NUL-padded.
// Every place where a stored name becomes text, or text a stored name, goes through this pair.

constexpr int StoredNameBytes = 16; // a preset's name field
constexpr int StoredNameChars = 15; // characters of a preset's name the unit keeps

// The field's bytes up to its first NUL (all of them when there is none), read as Latin-1.
QString storedNameToText(const char *field, int size = StoredNameBytes);

// Text as a field of size bytes: up to its first NUL, cut to chars characters, as Latin-1 (a character
// Latin-1 cannot hold becomes '?'), the rest zero.
QByteArray textToStoredName(const QString &text, int size = StoredNameBytes, int chars = StoredNameChars);
void textToStoredName(char (&field)[StoredNameBytes], const QString &text);

// True when the unit can keep every character of text as it is: Latin-1, and no NUL.
bool storedNameCanHold(const QString &text);
