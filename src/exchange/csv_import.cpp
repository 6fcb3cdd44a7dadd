/*
 * Fixes the format to Csv for the shared import functions, which do the splitting and importing.
 */
#include "exchange/csv_import.h"

namespace exchange {

SampleFields splitCsvLine(const QString& line)
{
    return splitLine(line, ExchangeFormat::Csv);
}

SampleImport CsvImportieren(const QString& path, records::RecordFile& ziel, int32_t first)
{
    return importSamples(path, ziel, first, ExchangeFormat::Csv);
}

} // namespace exchange
