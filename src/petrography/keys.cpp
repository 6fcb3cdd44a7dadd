#include "petrography/keys.h"

#include "settings/settings.h"

namespace petrography {

namespace {

// Symbols per slot (index 0 unused). Keys 1, 3 and 7 share the DIN 4022 column;
// keys 2, 4 and 5 have no symbol for slot 22 (finest sand), marked by nullptr.
struct SymbolRow {
    const char* din4022;  // keys 1, 3, 7
    const char* iso14688; // key 2
    const char* tgl24408; // key 4
    const char* tgl23984; // key 5
};

constexpr std::array<SymbolRow, AnzahlSymbole + 1> kSchluesselSymbole = {{
    {nullptr, nullptr, nullptr, nullptr}, // slot 0 is not used
    {"T", "Cl", "T", "T"},                // 1 clay
    {"fU", "FSi", "UF", "FSu"},           // 2 fine silt
    {"mU", "MSi", "UM", "MSu"},           // 3 medium silt
    {"gU", "CSi", "UG", "GSu"},           // 4 coarse silt
    {"U", "Si", "U", "Su"},               // 5 silt
    {"fS", "FSa", "SF", "Fs"},            // 6 fine sand
    {"mS", "MSa", "SM", "Ms"},            // 7 medium sand
    {"gS", "CSa", "SG", "Gs"},            // 8 coarse sand
    {"S", "Sa", "S", "S"},                // 9 sand, undifferentiated
    {"fG", "FGr", "KF", "Fki"},           // 10 fine gravel
    {"mG", "MGr", "KM", "Mki"},           // 11 medium gravel
    {"gG", "CGr", "KG", "Gki"},           // 12 coarse gravel
    {"G", "Gr", "K", "Ki"},               // 13 gravel, undifferentiated
    {"fX", "FCo", "EF", "Fst"},           // 14 stones 63 to 100 mm
    {"X", "Co", "E", "St"},               // 15 stones, undifferentiated
    {"t", "cl", "T", "t"},                // 16 clayey
    {"fu", "fsi", "UF", "fsu"},           // 17 fine-silty
    {"mu", "msi", "UM", "msu"},           // 18 medium-silty
    {"gu", "csi", "UG", "gsu"},           // 19 coarse-silty
    {"u", "si", "U", "su"},               // 20 silty
    {"fs", "fsa", "SF", "fs"},            // 21 fine-sandy
    {"ffs", nullptr, nullptr, nullptr},   // 22 finest-sandy
    {"ms", "msa", "SM", "ms"},            // 23 medium-sandy
    {"gs", "csa", "SG", "gs"},            // 24 coarse-sandy
    {"s", "sa", "S", "s"},                // 25 sandy, undifferentiated
    {"fg", "fgr", "KF", "fki"},           // 26 fine-gravelly
    {"mg", "mgr", "KM", "mki"},           // 27 medium-gravelly
    {"gg", "cgr", "KG", "gki"},           // 28 coarse-gravelly
    {"g", "gr", "K", "ki"},               // 29 gravelly, undifferentiated
    {"fx", "fco", "EF", "fst"},           // 30 stony 63 to 100 mm
    {"x", "co", "E", "st"},               // 31 stony, undifferentiated
}};

// Marks of the qualifier grades 1..5 for keys 1..5 (index 0 unused).
// Keys 2 and 3 share one row; key 7 keeps whatever marks are in force.
constexpr std::array<std::array<const char*, 6>, 6> kSchluesselZusatzzeichen = {{
    {"", "", "", "", "", ""},      // no key 0
    {"", "1", "2", "3", "4", "5"}, // key 1
    {"", "", "'", "", "*", ""},    // key 2
    {"", "", "'", "", "*", ""},    // key 3
    {"", "", ")", "(", "!", ""},   // key 4
    {"", "''", "'", "", "-", "="}, // key 5
}};

bool isLoadableKey(std::int16_t key)
{
    return (key >= 1 && key <= 5) || key == SchluesselProzente;
}

} // namespace

Petrographiezustand& zustand()
{
    static Petrographiezustand state;
    return state;
}

void zustandZuruecksetzen()
{
    zustand() = Petrographiezustand{};
}

QString symbol(int slot)
{
    if (slot < 1 || slot > AnzahlSymbole)
        return QString();
    return zustand().KomponentenSymbole[std::size_t(slot)];
}

QString SchluesselSymbol(std::int16_t key, int slot)
{
    if (slot < 1 || slot > AnzahlSymbole || !isLoadableKey(key))
        return QString();
    const SymbolRow& row = kSchluesselSymbole[std::size_t(slot)];
    const char* text = nullptr;
    switch (key) {
    case SchluesselDin14688: text = row.iso14688; break;
    case SchluesselTgl24408: text = row.tgl24408; break;
    case SchluesselTgl23984: text = row.tgl23984; break;
    default: text = row.din4022; break; // keys 1, 3 and 7
    }
    return text ? QString::fromLatin1(text) : QString();
}

QString SchluesselBezeichnung(std::int16_t key)
{
    switch (key) {
    case SchluesselSymbolGeologie: return QStringLiteral("Symbolschl\u00fcssel Geologie (SEP)");
    case SchluesselDin14688: return QStringLiteral("DIN EN ISO 14688-1 (2003)");
    case SchluesselDin4022: return QStringLiteral("DIN 4022-1 (1987) / DIN 4023");
    case SchluesselTgl24408: return QStringLiteral("TGL 24408 (1978)");
    case SchluesselTgl23984: return QStringLiteral("TGL 23984 (1971)");
    case SchluesselProzente: return QStringLiteral("DIN 4022 plus Prozentanteil");
    default: return QString();
    }
}

QString ZusatzzeichenStufeName(int grade)
{
    switch (grade) {
    case 1: return QStringLiteral("sehr schwach");
    case 2: return QStringLiteral("schwach");
    case 3: return QStringLiteral("mittel");
    case 4: return QStringLiteral("stark");
    case 5: return QStringLiteral("sehr stark");
    default: return QString();
    }
}

QString SchluesselZusatzzeichen(std::int16_t key, int grade)
{
    if (key < 1 || key > 5 || grade < 1 || grade > 5)
        return QString();
    return QString::fromLatin1(kSchluesselZusatzzeichen[std::size_t(key)][std::size_t(grade)]);
}

QString Zusatzzeichen(int grade)
{
    if (grade < 1 || grade > 5)
        return QString();
    return settings::einstellungen().ZusatzzeichenKuerzel[std::size_t(grade)];
}

std::int16_t AktiverSchluessel()
{
    const auto chosen = std::int16_t(settings::GewaehlterSchluessel());
    // Descriptions converted faultily from TGL 24408 into the symbol key are read as key 1.
    if (chosen == SchluesselTgl24408 && settings::einstellungen().KonvertierungBeruecksichtigen == -1)
        return SchluesselSymbolGeologie;
    return chosen;
}

QString replaceEvery(const QString& text, const QString& needle, const QString& replacement)
{
    if (needle.isEmpty())
        return text;
    qsizetype hit = text.indexOf(needle, 0, Qt::CaseSensitive);
    if (hit < 0)
        return text; // shared, no copy
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (hit >= 0) {
        result += QStringView(text).mid(from, hit - from);
        result += replacement;
        from = hit + needle.size();
        hit = text.indexOf(needle, from, Qt::CaseSensitive);
    }
    result += QStringView(text).mid(from);
    return result;
}

QString key2Trennen(const QString& text, QStringView symbolStarts)
{
    const QString comma = QStringLiteral(",");
    QString t = text;
    for (QChar c : symbolStarts)
        t = replaceEvery(t, QString(c), comma + c);
    t = replaceEvery(t, QStringLiteral("*"), QStringLiteral("*,"));
    t = replaceEvery(t, QStringLiteral("'"), QStringLiteral("',"));
    if (!t.contains(QLatin1String("FS")) && !t.contains(QLatin1String("MS")) && !t.contains(QLatin1String("CS")))
        t = replaceEvery(t, QStringLiteral("S"), QStringLiteral(",S"));
    if (!t.contains(QLatin1String("FGr")) && !t.contains(QLatin1String("MGr")) && !t.contains(QLatin1String("CGr")))
        t = replaceEvery(t, QStringLiteral("Gr"), QStringLiteral(",Gr"));
    t.prepend(comma);
    while (t.contains(QLatin1String(",,")))
        t = replaceEvery(t, QStringLiteral(",,"), comma);
    return t;
}

QChar charAt(const QString& text, qsizetype pos)
{
    if (pos < 0 || pos >= text.size())
        return QChar();
    return text.at(pos);
}

void BeschreibungsSchluesselLaden(std::int16_t& key)
{
    key = AktiverSchluessel();

    // Slot 22 (finest sand) exists only in keys 1, 3 and 7; the other keys leave it as it was.
    auto& symbols = zustand().KomponentenSymbole;
    for (int slot = 1; slot <= AnzahlSymbole; ++slot) {
        if (slot == SlotFinestSandSec && SchluesselSymbol(key, slot).isEmpty())
            continue;
        symbols[std::size_t(slot)] = SchluesselSymbol(key, slot);
    }

    // Keys 1 to 5 grade secondary components by fixed marks; key 7 uses percentages
    // and leaves the marks in force untouched.
    if (key >= 1 && key <= 5) {
        auto& marks = settings::einstellungen().ZusatzzeichenKuerzel;
        for (int grade = 1; grade <= 5; ++grade)
            marks[std::size_t(grade)] = SchluesselZusatzzeichen(key, grade);
    }
}

} // namespace petrography
