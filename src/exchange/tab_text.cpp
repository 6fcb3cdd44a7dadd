#include "exchange/tab_text.h"

#include "worktable/columns.h"
#include "exchange/exchange_export.h"
#include "exchange/sample_import.h"
#include "worktable/work_table.h"

namespace exchange {

namespace {

// A cell's text as the tab text export writes it: on a single line, and a text that begins with a
// double quote enclosed in double quotes with its quotes doubled, as spreadsheet programs write
// it, so that the import (which removes a pair of enclosing quotes) reads it back unchanged.
QString tabField(const QString& value)
{
    QString text = singleLineText(value);
    if (!text.startsWith(QChar(u'"')))
        return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QChar(u'"') + text + QChar(u'"');
}

} // namespace

SampleFields splitTabLine(const QString& line)
{
    return splitLine(line, ExchangeFormat::Tab);
}

SampleImport TextdateiImportieren(const QString& path, records::RecordFile& ziel, int32_t first)
{
    return importSamples(path, ziel, first, ExchangeFormat::Tab);
}

bool TextdateiExportieren(const QString& path)
{
    if (!exportHasRows())
        return false;
    const worktable::WorkTable& table = worktable::workTable();
    ExportLines lines;
    QString line;
    for (int c = 1; c < worktable::kColumnCount; ++c)
        line += worktable::columnName(c) + QChar(u'\t');
    lines.append(line);
    for (int row = 0; row < table.storedRows(); ++row) {
        line.clear();
        for (int c = 1; c < worktable::kColumnCount; ++c)
            line += tabField(table.storedText(row, c)) + QChar(u'\t');
        lines.append(line);
    }
    return writeExportFile(path, lines, QString(), QStringLiteral("Daten ohne Fehler exportiert."));
}

} // namespace exchange
