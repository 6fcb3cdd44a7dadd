#include "petrography/din14688.h"

#include <QStringList>

#include <array>
#include <utility>

namespace petrography {

namespace {

using Regel = std::pair<const char*, const char*>;

// DIN 4022 secondary symbols to DIN EN ISO 14688-1, applied in this order, each to the text
// the one before left.
constexpr std::array<Regel, 13> kNebenRegeln{{
    {"t", "cl"},
    {"fu", "fsi"},
    {"mu", "msi"},
    {"gu", "csi"},
    {"u", "si"},
    {"fs", "fsa"},
    {"ms", "msa"},
    {"gs", "csa"},
    {"fg", "fgr"},
    {"mg", "mgr"},
    {"gg", "cgr"},
    {"fx", "co"},
    {"x", "co"},
}};

// DIN 4022 main symbols to DIN EN ISO 14688-1, in this order.
constexpr std::array<Regel, 11> kHauptRegeln{{
    {"T", "Cl"},
    {"fU", "FSi"},
    {"mU", "MSi"},
    {"gU", "CSi"},
    {"U", "Si"},
    {"fS", "FSa"},
    {"mS", "MSa"},
    {"gS", "CSa"},
    {"fG", "FGr"},
    {"mG", "MGr"},
    {"gG", "CGr"},
}};

// Most components taken from a list.
constexpr int kMaxKomponenten = 8;

template <std::size_t N>
void anwenden(QString& text, const std::array<Regel, N>& regeln)
{
    for (const Regel& r : regeln)
        text.replace(QLatin1String(r.first), QLatin1String(r.second));
}

bool istGradziffer(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('5');
}

// The DIN 4022 symbol of the slot that holds `symbol` in the given key, searched among the
// slots first..last; the symbol itself when no slot holds it.
QString alsDin4022(const QString& symbol, std::int16_t key, int first, int last)
{
    for (int slot = first; slot <= last; ++slot) {
        const QString s = SchluesselSymbol(key, slot);
        if (!s.isEmpty() && s == symbol)
            return SchluesselSymbol(SchluesselSymbolGeologie, slot);
    }
    return symbol;
}

// Rewrites a list in the symbols of key 4 or 5 into the DIN 4022 symbols of the same slots.
// An entry ending in a grade digit is a secondary component, any other entry a main component
// (key 4 writes both kinds with the same symbols).
QString inDin4022Symbole(const QString& liste, std::int16_t key)
{
    QStringList teile = liste.split(QLatin1Char(','));
    for (QString& teil : teile) {
        if (teil.isEmpty())
            continue;
        if (istGradziffer(teil.back())) {
            const QString symbol = teil.left(teil.size() - 1);
            teil = alsDin4022(symbol, key, ErsterNebenSlot, AnzahlSymbole) + teil.back();
        } else {
            teil = alsDin4022(teil, key, 1, ErsterNebenSlot - 1);
        }
    }
    return teile.join(QLatin1Char(','));
}

} // namespace

QString PetrographieNachDIN14688(const QString& liste, std::int16_t key)
{
    QString text = liste;
    if (key == SchluesselTgl24408 || key == SchluesselTgl23984)
        text = inDin4022Symbole(liste, key);
    const bool umwandeln = key != SchluesselDin14688;

    // Working text: a final comma, no grade digits, double commas made single in one pass.
    text += QLatin1Char(',');
    for (const char ziffer : {'1', '2', '3', '4', '5'})
        text.remove(QLatin1Char(ziffer));
    text.replace(QStringLiteral(",,"), QStringLiteral(","));

    // Commas that bound the components; a text of at most 4 characters keeps only the first.
    std::array<qsizetype, kMaxKomponenten> komma{};
    int gefunden = 0;
    komma[0] = text.indexOf(QLatin1Char(','));
    if (komma[0] >= 0) {
        gefunden = 1;
        if (text.size() > 4) {
            while (gefunden < kMaxKomponenten) {
                const qsizetype p = text.indexOf(QLatin1Char(','), komma[gefunden - 1] + 1);
                if (p < 0)
                    break;
                komma[gefunden++] = p;
            }
        }
    }

    std::array<QString, kMaxKomponenten> komponenten;
    if (gefunden >= 1)
        komponenten[0] = text.left(komma[0]);
    for (int k = 1; k < gefunden; ++k)
        komponenten[k] = text.mid(komma[k - 1] + 1, komma[k] - komma[k - 1] - 1);

    if (umwandeln) {
        // The second component is the second main component or the first secondary.
        for (int k = 1; k < kMaxKomponenten; ++k) {
            if (!komponenten[k].isEmpty())
                anwenden(komponenten[k], kNebenRegeln);
        }
        if (!komponenten[1].isEmpty())
            anwenden(komponenten[1], kHauptRegeln);
        if (!komponenten[0].isEmpty())
            anwenden(komponenten[0], kHauptRegeln);
    }

    QString ergebnis;
    for (int k = kMaxKomponenten - 1; k >= 0; --k)
        ergebnis += komponenten[k];
    return ergebnis;
}

} // namespace petrography
