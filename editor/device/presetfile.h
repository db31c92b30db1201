#pragma once

#include "globaldata.h"

#include <QByteArray>
#include <QString>

// The single-preset file ".tn": one editor record as an indented JSON document with the objects "Fileinfo"
// and "Preset". The window's export and import go through these functions only.

// Files shorter than this are refused (the smallest real export is several kilobytes).
constexpr qint64 PresetFileMinBytes = 1024;
// Files larger than this are refused before they are read.
constexpr qint64 PresetFileMaxBytes = 1024 * 1024;

enum class PresetFileStatus {
    Ok,
    OpenFailed, // missing, unreadable, shorter than PresetFileMinBytes or above PresetFileMaxBytes
    NotAPreset, // not a JSON object, no "Fileinfo" of device "TIRSA", or no "Preset" object
    Invalid,    // read whole, but holding values the unit cannot take (see isSendablePreset)
};

// The document of rec, as the file holds it: members in ascending name order, four spaces per level.
QByteArray presetToDocument(const KRPresetAppDataDef2 &rec);

// Decodes a document into *rec. Numbers are stored in their field's width (a whole number in the 32-bit
// signed range keeps its low bits, anything else gives 0); the name becomes Latin-1, up to a NUL and at most
// 15 characters. *rec is written only when the result is Ok.
PresetFileStatus presetFromDocument(const QByteArray &document, KRPresetAppDataDef2 *rec);

// True when every field the unit interprets is within its range: the chain a permutation of 1..11, each
// module's type within its module (a stored 0 reads as type 1), state 0 or 1 (AMP also 2), every value
// word and EXP bound within its parameter's steps in the catalogue (Singleton<XmlAnalysis>, as the module
// page takes them) and the EXP marks 0 or 1, tempo 40..260 or 0, volume 0..100, pedal mode 0 or 1, the
// CTRL stomp index 0..11, amp-control index and status 0..2.
bool isSendablePreset(const KRPresetAppDataDef2 &rec);

// Writes the document of rec to path, replacing the file only once the whole document is written.
bool writePresetFile(const QString &path, const KRPresetAppDataDef2 &rec);

// Reads path into *rec, refusing a file by its size before reading it.
PresetFileStatus readPresetFile(const QString &path, KRPresetAppDataDef2 *rec);

// File name of an export from a device list label: the label as it reads, with only what a file name
// cannot hold mapped to '_' (the two separators, control characters, a leading dot, so that a name of dots
// only cannot stand for a folder); then ".tn".
QString presetFileNameForLabel(const QString &label);

// The empty preset a cleared slot receives: chain 1..11, volume 100, tempo 120, the name "Empty", every
// module off with type 1 and its type-1 defaults, everything else zero.
KRPresetAppDataDef2 emptyPresetRecord();
