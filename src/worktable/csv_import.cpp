/*
 * Splits a semicolon-separated line into the three sample texts and hands that splitter to
 * importSamples, which is given the path, the target and the first number unchanged.
 */
#include "worktable/csv_import.h"

namespace worktable {

SampleFields splitCsvLine(const QString& input)
{
    constexpr QChar quote(u'"');
    constexpr QChar semicolon(u';');
    QString line = input;
    if (!line.endsWith(semicolon))
        line += semicolon;

    SampleFields fields;
    QString* targets[] = {&fields.name1, &fields.name2, &fields.petrographie};
    int counter = 0;
    bool quoting = false;
    QString field;
    const qsizetype n = line.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = line.at(k);
        // Opening and closing quotes are added to the field as well and come off when it ends, so
        // "a;b";c gives a;b and c. Inside quoting, a quote closes only right before a semicolon.
        if (c == quote) {
            if (!quoting) {
                quoting = true;
            } else if (k + 1 < n && line.at(k + 1) == semicolon) {
                quoting = false;
            } else if (k + 1 < n && line.at(k + 1) == quote) {
                // A doubled quote inside quoting: one quote of the text.
                field += quote;
                ++k;
                continue;
            }
        }
        if (c == semicolon && !quoting) {
            if (field.startsWith(quote))
                field.remove(0, 1);
            if (field.endsWith(quote))
                field.chop(1);
            // Fields after the third are counted but dropped; a line with fewer leaves the
            // remaining texts as SampleFields made them.
            if (counter < 3)
                *targets[counter] = field;
            ++counter;
            field.clear();
        } else {
            field += c;
        }
    }
    return fields;
}

SampleImport CsvImportieren(const QString& path, records::RecordFile& ziel, int32_t first)
{
    return importSamples(path, ziel, first, splitCsvLine);
}

} // namespace worktable
