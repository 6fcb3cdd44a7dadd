#pragma once

// The settings file "SILTAVO.GSP" in the program folder: one record of 4991 bytes
// (version 4) holding every persisted setting.

#include "settings/settings.h"

#include <QByteArray>
#include <QString>

namespace settings {

// Reads the settings file into einstellungen(). A missing file changes nothing. A file of
// another version, or one that is too short or damaged, changes nothing either (the defaults
// stay), but is first kept beside as a copy ("SILTAVO.GSP.defekt", then ".defekt2", ...) that
// one message names; a file of another version is then deleted, a damaged one is replaced by
// the next save. A file larger than kMostSettingsFileBytes is not read at all: it is set aside
// by renaming it to that name, with the same message; so is a regular file that cannot be read (no
// right to read it, a fault of the disk), with one message naming the file and the cause, so that
// the next save never replaces settings that could not be read. Only a regular file under its own name is
// read (a link under the name counts as no file: the next save replaces it), and the copy never
// lands where a link leads (a link under its name is replaced). Every value read passes the checks of the settings
// dialogs (EinstellungenPruefen); a value that fails takes its default, and one message names the settings replaced.
void EinstellungenLaden();

// Writes every persisted setting as the whole settings file. The record goes to a new
// file that then replaces the old one, so a failed save (a full disk, a folder that
// cannot take the file) leaves the previous file intact; the failure is shown once in
// a message box and the result is false. Callers add no message of their own. Given
// `fehler`, the failure is not shown but its text goes there (the end sequence gathers
// its failures into one message).
bool EinstellungenSpeichern(QString* fehler = nullptr);

// ---- Helpers around the record (also used by the tests) ------------------------

constexpr qsizetype kSettingsRecordSize = 4991; // bytes of the record in the file
// A settings file larger than this is not read: it is set aside as a damaged one.
constexpr qint64 kMostSettingsFileBytes = qint64(1) << 20;
constexpr int kSettingsVersion = 4;
// Room for the 17 variable texts together: record size minus the fixed part.
constexpr qsizetype kVariableTextRoom = 34; // bytes

// A text as the settings file gives it back from one of its fixed text fields (the headings,
// names and the texts chosen from lists): as Windows-1252, cut to the field's 255 bytes, without
// the blanks at either end. A dialog stores this, so that what the program shows and computes
// with now is what the next start reads.
QString fixedTextAsRead(const QString& text);

// Full path of the settings file in the program folder.
QString settingsFilePath();

// Where EinstellungenLaden keeps a damaged settings file: the first free name of
// "SILTAVO.GSP.defekt", "SILTAVO.GSP.defekt2", ... beside it (a name that holds a symbolic link
// counts as free: the copy replaces the link).
QString damagedSettingsCopyPath();

// The bytes the 15 texts of the qualifier table (the grades' ranges and marks) take in the file.
// More than kVariableTextRoom do not fit: the writer would cut them.
qsizetype qualifierTextBytes(const Einstellungen& settings);

// The record of the given settings, exactly kSettingsRecordSize bytes. Variable texts
// that together need more than kVariableTextRoom bytes are cut so the record fits.
QByteArray encodeSettingsRecord(const Einstellungen& e);

enum class DecodeResult {
    Ok,           // every field was read and assigned
    WrongVersion, // the version field was read and is not 4; nothing assigned
    Damaged,      // the record is too short or a length does not fit; nothing assigned
};

// Reads a record (the first kSettingsRecordSize bytes of data count) over the given
// settings. Only on Ok is anything assigned; every length is checked against the data.
DecodeResult decodeSettingsRecord(const QByteArray& data, Einstellungen& e);

} // namespace settings
