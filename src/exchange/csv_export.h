#pragma once
// Export of the work table as the CSV exchange file ".CSV" ("MS EXCEL-Austauschdatei") for
// spreadsheet programs: every column but "#" as quoted items each followed by ";", the range
// columns "von" and "bis" taken from a range in Name2 (such as 2,5-4,0), and on request the
// eighteen D-values of the lower or upper envelope curve, computed afresh from each record's
// class fractions.
#include "records/sample_record.h"

#include <QString>

#include <array>
#include <optional>

namespace exchange {

// An envelope curve: the estimate it is drawn from and the suffix of its columns.
struct Huellkurve {
    int variante;   // records::VarianteUG (lower) or records::VarianteOG (upper)
    QString suffix; // "_u_HK" or "_o_HK"
};

// Asks "D-Werte der unteren Hüllkurve ausgeben?" and, on No, "D-Werte der oberen Hüllkurve
// ausgeben?" (Yes and No, Yes the default). No envelope curve when both are answered No.
std::optional<Huellkurve> HuellkurveWaehlen();

// The names of the eighteen D-values in the order of the export: "D99", "D95", ... "D2".
const std::array<QString, 18>& dWertNamen();

// The eighteen D-values (mm) of estimate `variante` of the record in the order of dWertNamen(),
// through the curve functions of the calculation; none when that estimate holds no grain-size
// data. A value that its march does not reach is 0.
std::optional<std::array<float, 18>> huellkurvenDWerte(const records::ProbenDatensatz& record, int variante);

// The "von" and "bis" values of a designation holding "-": the text before and after its first
// "-", each read with ZahlAusText ("2,5-4,0" -> 2.5 and 4; "<0,5-1" -> 0.5 and 1). None without
// a "-".
std::optional<std::array<float, 2>> vonBis(const QString& name2);

// Writes the work table to the CSV file at `path` (replacing an existing one only by a complete
// new file): the header line, then one line per row in the order the view shows, in Windows-1252
// with CR LF. Asks for the envelope curve first. The range columns appear when at least one
// row's Name2 holds "-". Reports the outcome in one message ("Daten ohne Fehler exportiert!");
// an empty work table writes nothing, asks nothing and says "Keine Daten vorhanden.". True when
// the file was written.
bool CsvExportieren(const QString& path);

} // namespace exchange
