/*
 * Converts between TAB-separated lines and the program's records: the import hands splitTabLine to
 * importSamples as its line parser, while the export gathers every line in memory before
 * writeExportFile gets them.
 */
#include "worktable/tab_text.h"

#include "worktable/columns.h"
#include "worktable/exchange_export.h"
#include "worktable/work_table.h"

namespace worktable {

SampleFields splitTabLine(const QString& line)
{
    SampleFields fields;
    QString* targets[] = {&fields.name1, &fields.name2, &fields.petrographie};
    qsizetype start = 0;
    for (QString* target : targets) {
        // Without a further TAB the field takes the rest of the line: "A", TAB, "B" gives name1
        // "A", name2 "B" and an empty petrographie.
        const qsizetype tab = line.indexOf(QChar(u'\t'), start);
        *target = line.mid(start, tab < 0 ? -1 : tab - start);
        if (tab < 0)
            break;
        start = tab + 1;
    }
    return fields;
}

SampleImport TextdateiImportieren(const QString& path, records::RecordFile& ziel, int32_t first)
{
    return importSamples(path, ziel, first, splitTabLine);
}

bool TextdateiExportieren(const QString& path)
{
    if (!exportHasRows())
        return false;
    const WorkTable& table = workTable();
    ExportLines lines;
    QString line;
    for (int c = 1; c < kColumnCount; ++c)
        line += columnName(c) + QChar(u'\t');
    lines.append(line);
    for (int row = 0; row < table.storedRows(); ++row) {
        line.clear();
        // Starts at 1 like the line of names, so that cells stay under their names.
        for (int c = 1; c < kColumnCount; ++c)
            line += table.storedText(row, c) + QChar(u'\t');
        lines.append(line);
    }
    return writeExportFile(path, lines, QString(), QStringLiteral("Daten ohne Fehler exportiert."));
}

} // namespace worktable
