#pragma once
// What the tab text and the CSV export share: the check that there is something to export, and
// writing the file in Windows-1252 with CR LF beside its target, renamed into place, with the one
// message of the operation. The cells' texts come from WorkTable::storedText.
#include <QString>

namespace exchange {

// Whether there are records to export: AnzahlDatensaetze > 0 and the work table has rows.
// Otherwise shows "Keine Daten vorhanden." (exclamation icon) and returns false.
bool exportHasRows();

// Lines of an export file: each appended line is ended with CR LF.
class ExportLines {
public:
    void append(const QString& line);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Writes the lines to `path` in Windows-1252 (no byte-order mark), beside the target and renamed
// into place, so that an existing file is replaced only by a complete new one. Then shows one
// message (title ProgrammTitel): the write failure, else `lastError` when a step before failed
// (exclamation icon), else `successText` (information icon). True when the file was written.
bool writeExportFile(const QString& path, const ExportLines& lines, const QString& lastError,
                     const QString& successText);

} // namespace exchange
