#pragma once
// The real Access files of the import tests, read in place; copies of them for the tests that
// change or damage a file are written with the exchange tests' file helpers (exchange_test.h).
#include <QString>

namespace exchange::testing_support {

// Jet 3 (Access 97): German sample database with many saved queries.
inline QString jet3File()
{
    return QStringLiteral(SILTAVO_ACCESS_FIXTURES "/nwind.mdb");
}
// Jet 4 (Access 2000-2003): one table "DateTest".
inline QString jet4File()
{
    return QStringLiteral(SILTAVO_ACCESS_FIXTURES "/DateTestDatabase.mdb");
}
// ACE 12 (Access 2007 and later): one table "Asset Items".
inline QString aceFile()
{
    return QStringLiteral(SILTAVO_ACCESS_FIXTURES "/ASampleDatabase.accdb");
}

} // namespace exchange::testing_support
