#pragma once

// Removal of genesis annotations ("G:" followed by a genesis code, e.g. "G:fl") from a
// description in the symbol key, before the rest of the pre-treatment reads it.

#include <QString>
#include <QStringList>

namespace petrography {

// The 358 genesis codes in the order they are removed (longer codes before the shorter
// codes that begin them).
const QStringList& GeneseCodes();

// Removes every "fX" and "fx", then every "G:" + code for each genesis code in order
// (case-sensitive). When the text changed, remarks becomes "Information zur Genese entfernt"
// (the caller passes the still empty remarks of the record).
void GeneseEntfernen(QString& text, QString& remarks);

} // namespace petrography
