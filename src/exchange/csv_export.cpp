/*
 * Gathers the whole table as lines in memory and hands them to writeExportFile in one call at the
 * end. Two decisions, the envelope curve and whether range columns are needed, are taken once
 * before the header, and header and rows both follow them, so that fields stay under their names.
 * D-values pass from the shared record buffer through a curve into an array that is matched to its
 * names by position alone.
 */
#include "exchange/csv_export.h"

#include "calc/diameters.h"
#include "calc/record_calculation.h"
#include "platform/message_service.h"
#include "platform/numbers.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/text_helpers.h"
#include "worktable/columns.h"
#include "exchange/exchange_export.h"
#include "exchange/sample_import.h"
#include "worktable/work_table.h"

namespace exchange {

namespace {

constexpr QChar kQuote(u'"');
constexpr QChar kSemicolon(u';');

// A text in double quotes followed by ";". A quote inside the text is doubled, as spreadsheet
// programs expect it and as the CSV import reads it back; a line break or TAB is written as a
// blank, so that every row stays one line.
void appendQuoted(QString& line, const QString& value)
{
    const QString text = singleLineText(value);
    line += kQuote;
    // The copy is made only when there is a quote to double: 5"x becomes "5""x"; in the line.
    if (text.contains(kQuote)) {
        QString doubled = text;
        doubled.replace(kQuote, QStringLiteral("\"\""));
        line += doubled;
    } else {
        line += text;
    }
    line += kQuote;
    line += kSemicolon;
}

// A text followed by ";" without quotes.
void appendBare(QString& line, const QString& text)
{
    // Nothing is escaped here, so the text must hold neither ";" nor a quote; it is used for
    // formatted numbers.
    line += text;
    line += kSemicolon;
}

// Any answer other than Yes counts as No.
bool ask(const QString& question)
{
    return platform::messageService().show(question, records::ProgrammTitel(), platform::MessageIcon::Question,
                                           platform::MessageButtons::YesNo, platform::MessageAnswer::Yes)
           == platform::MessageAnswer::Yes;
}

constexpr int kName2 = 2;

} // namespace

std::optional<Huellkurve> HuellkurveWaehlen()
{
    if (ask(QStringLiteral("D-Werte der unteren Hüllkurve ausgeben?")))
        return Huellkurve{records::VarianteUG, QStringLiteral("_u_HK")};
    if (ask(QStringLiteral("D-Werte der oberen Hüllkurve ausgeben?")))
        return Huellkurve{records::VarianteOG, QStringLiteral("_o_HK")};
    return std::nullopt;
}

const std::array<QString, 18>& dWertNamen()
{
    // The order must match the array built in huellkurvenDWerte; a swap compiles but puts values
    // under the wrong heading.
    static const std::array<QString, 18> names{QStringLiteral("D99"), QStringLiteral("D95"), QStringLiteral("D90"),
                                               QStringLiteral("D84"), QStringLiteral("D80"), QStringLiteral("D75"),
                                               QStringLiteral("D60"), QStringLiteral("D50"), QStringLiteral("D30"),
                                               QStringLiteral("D25"), QStringLiteral("D20"), QStringLiteral("D17"),
                                               QStringLiteral("D16"), QStringLiteral("D10"), QStringLiteral("D5"),
                                               QStringLiteral("D4"),  QStringLiteral("D3"),  QStringLiteral("D2")};
    return names;
}

std::optional<std::array<float, 18>> huellkurvenDWerte(const records::ProbenDatensatz& record, int variante)
{
    calc::Kornsummenkurve kurve;
    if (calc::buildEstimateCurve(record, variante, kurve) == calc::kKeineKornverteilung)
        return std::nullopt;
    // Both calls work on the same d, so both must have run before its members are copied out.
    calc::DWerte d;
    calc::BestimmeDWerte(kurve, d);
    calc::BestimmeDWerteStatistik(kurve, d);
    return std::array<float, 18>{d.D99, d.D95, d.D90, d.D84, d.D80, d.D75, d.D60, d.D50, d.D30,
                                 d.D25, d.D20, d.D17, d.D16, d.D10, d.D5,  d.D4,  d.D3,  d.D2};
}

std::optional<std::array<float, 2>> vonBis(const QString& name2)
{
    // For "2,5-4,0" dash is 3: left(3) gives "2,5" and mid(4) gives "4,0". With "1-2-3" the second
    // part is "2-3", as only the first "-" splits.
    const qsizetype dash = name2.indexOf(QChar(u'-'));
    if (dash < 0)
        return std::nullopt;
    return std::array<float, 2>{records::ZahlAusText(name2.left(dash)), records::ZahlAusText(name2.mid(dash + 1))};
}

bool CsvExportieren(const QString& path)
{
    if (!exportHasRows())
        return false;
    const worktable::WorkTable& table = worktable::workTable();
    const std::optional<Huellkurve> huellkurve = HuellkurveWaehlen();

    // One "-" in any row is enough, so the scan stops at the first hit. It is the same test as in
    // vonBis, so at least one row then yields a range.
    bool ranges = false;
    for (int row = 0; row < table.storedRows() && !ranges; ++row)
        ranges = table.storedText(row, kName2).contains(QChar(u'-'));

    ExportLines lines;
    QString line;
    // Column 0 is left out here and in the rows below; it holds the record number used to find the
    // D-values.
    for (int c = 1; c < worktable::kColumnCount; ++c)
        appendQuoted(line, worktable::columnName(c));
    if (ranges) {
        appendQuoted(line, QStringLiteral("von"));
        appendQuoted(line, QStringLiteral("bis"));
    }
    if (huellkurve) {
        for (const QString& name : dWertNamen())
            appendQuoted(line, name + huellkurve->suffix);
    }
    lines.append(line);

    QString lastError;
    const int32_t count = records::zustand().AnzahlDatensaetze;
    for (int row = 0; row < table.storedRows(); ++row) {
        line.clear();
        for (int c = 1; c < worktable::kColumnCount; ++c)
            appendQuoted(line, table.storedText(row, c));
        if (ranges) {
            if (const auto range = vonBis(table.storedText(row, kName2))) {
                appendQuoted(line, platform::formatGeneral((*range)[0]));
                appendQuoted(line, platform::formatGeneral((*range)[1]));
            } else {
                // Two empty fields hold the place of the range, otherwise the D-values that follow
                // would move two columns to the left.
                appendQuoted(line, QString());
                appendQuoted(line, QString());
            }
        }
        if (huellkurve) {
            // The record of the row, read from the work file into the record buffer; a row
            // without a readable record gets no D-values (never those of the record before).
            const int32_t r = table.value(row, 0).toInt();
            // The number comes from the row's cell, not from its position. The range is tested
            // first, so DatensatzLesen is never called with a number outside 1 to count.
            if (r >= 1 && r <= count && records::DatensatzLesen(r)) {
                // A readable record without grain-size data adds no fields and sets no error; its
                // line just ends early, which shifts nothing because the D-values come last.
                if (const auto werte = huellkurvenDWerte(records::ProbenPuffer(), huellkurve->variante)) {
                    for (float d : *werte)
                        appendBare(line, platform::formatGeneral(d));
                }
            } else {
                // The row is still written. Each failure replaces the one before, so only the last
                // unreadable record is passed on.
                lastError = records::recordUnreadableMessage(r);
            }
        }
        lines.append(line);
    }
    return writeExportFile(path, lines, lastError, QStringLiteral("Daten ohne Fehler exportiert!"));
}

} // namespace exchange
