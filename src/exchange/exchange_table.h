#pragma once
// The program's importers and exporters by file type, for the open, add and save flows of the
// work table. The flows know only the interface in worktable/file_exchange.h; the program (and
// the tests of the exchange formats) install this table there once at the start.
#include "worktable/file_exchange.h"

#include <cstdint>

namespace exchange {

// The importer and exporter of a type code (kTypMDB, kTypCSV, kTypTXT); empty functions for any
// other code.
worktable::FileExchange programFileExchange(int16_t code);

} // namespace exchange
