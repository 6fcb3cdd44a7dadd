#include "petrography/secondary_components.h"

#include "petrography/components.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <cfloat>
#include <cmath>

namespace petrography {

namespace {

// One row of the qualifier table: lower %, upper %, mark. "keep" leaves the range as the
// user entered it (key 5).
struct Grad {
    const char* min;
    const char* max;
    const char* mark;
};

constexpr const char* keep = nullptr;

// Qualifier table per key, grades 1 to 5. Empty texts stand for grades the key does not use.
constexpr Grad kTabelle1[5] = {
    {"0", "5", "1"}, {"5", "15", "2"}, {"15", "25", "3"}, {"25", "35", "4"}, {"35", "40", "5"}};
constexpr Grad kTabelle2[5] = {{"", "", ""}, {"0", "15", ""}, {"15", "30", ""}, {"30", "40", ""}, {"", "", ""}};
constexpr Grad kTabelle3[5] = {{"", "", ""}, {"0", "15", "'"}, {"15", "30", ""}, {"30", "40", "*"}, {"", "", ""}};
constexpr Grad kTabelle4[5] = {{"", "", ""}, {"0", "10", ")"}, {"10", "30", "("}, {"30", "40", "!"}, {"", "", ""}};
constexpr Grad kTabelle5[5] = {
    {keep, keep, "''"}, {keep, keep, "'"}, {keep, keep, ""}, {keep, keep, "-"}, {keep, keep, "="}};

const Grad* tabelleDesSchluessels(std::int16_t key)
{
    switch (key) {
    case SchluesselSymbolGeologie: return kTabelle1;
    case SchluesselDin14688: return kTabelle2;
    case SchluesselDin4022: return kTabelle3;
    case SchluesselTgl24408: return kTabelle4;
    case SchluesselTgl23984: return kTabelle5;
    default: return nullptr;
    }
}

std::size_t ix(int i)
{
    return static_cast<std::size_t>(i);
}

// A range text of the qualifier table as a number (%), read in the user's locale. False for
// a text that is no number or no finite 32-bit value.
bool bereichsZahl(const QString& text, double& wert)
{
    bool ok = false;
    const double v = platform::parseNumber(text, &ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
        return false;
    wert = v;
    return true;
}

// The mark that stands right after the symbol at position `ende` (first character after the
// symbol): one character, or "''" for two apostrophes. An empty text at the end of the text.
QString zeichenNachSymbol(const QString& text, qsizetype ende)
{
    QString c = text.mid(ende, 1);
    if (c == QLatin1String("'") && text.mid(ende, 2) == QLatin1String("''"))
        c = QStringLiteral("''");
    return c;
}

// Enters the range of grade 1..5 for component i into the three estimates.
void bereichEintragen(Komponententabelle& nk, int i, int grad, std::int16_t erste)
{
    const auto& e = settings::einstellungen();
    double min = 0.0;
    double max = 0.0;
    const bool hatMin = bereichsZahl(e.ZusatzzeichenMin[ix(grad)], min);
    const bool hatMax = bereichsZahl(e.ZusatzzeichenMax[ix(grad)], max);

    // A component finer than the coarser main component (or any, without a main component)
    // takes its lower limit in the lower estimate; a coarser one (or the main component
    // itself) its upper limit, so that the lower estimate is the finer sample.
    const bool feiner = erste < i;
    const int untenVariante = feiner ? VarianteUG : VarianteOG;
    const int obenVariante = feiner ? VarianteOG : VarianteUG;
    auto& zeile = nk[ix(i)];
    if (hatMin)
        zeile[ix(untenVariante)] = static_cast<float>(min);
    if (hatMin && hatMax)
        zeile[ix(VarianteMittel)] = static_cast<float>((min + max) / 2.0);
    if (hatMax)
        zeile[ix(obenVariante)] = static_cast<float>(max);
}

} // namespace

void ZusatzzeichenFuerSchluesselSetzen(std::int16_t key)
{
    const Grad* tabelle = tabelleDesSchluessels(key);
    if (!tabelle)
        return;
    auto& e = settings::einstellungen();
    for (int g = 1; g <= 5; ++g) {
        const Grad& zeile = tabelle[g - 1];
        if (zeile.min != keep)
            e.ZusatzzeichenMin[ix(g)] = QString::fromLatin1(zeile.min);
        if (zeile.max != keep)
            e.ZusatzzeichenMax[ix(g)] = QString::fromLatin1(zeile.max);
        e.ZusatzzeichenKuerzel[ix(g)] = QString::fromLatin1(zeile.mark);
    }
}

void KonvertierungsbereicheSetzen(std::int16_t key)
{
    QString m;
    if (key == SchluesselDin4022)
        m = QStringLiteral("15");
    else if (key == SchluesselTgl24408)
        m = QStringLiteral("10");
    else
        return;
    auto& e = settings::einstellungen();
    e.ZusatzzeichenMin[1] = QString();
    e.ZusatzzeichenMax[1] = QString();
    e.ZusatzzeichenMin[2] = QStringLiteral("0");
    e.ZusatzzeichenMax[2] = m;
    e.ZusatzzeichenMin[3] = m;
    e.ZusatzzeichenMax[3] = QStringLiteral("30");
    e.ZusatzzeichenMin[4] = QStringLiteral("30");
    e.ZusatzzeichenMax[4] = QStringLiteral("40");
    e.ZusatzzeichenMin[5] = QString();
    e.ZusatzzeichenMax[5] = QString();
}

QString zusatzzeichenUebersetzen(const QString& mark, std::int16_t key)
{
    switch (key) {
    case SchluesselDin14688:
    case SchluesselDin4022:
        if (mark == QLatin1String("'"))
            return QStringLiteral("2");
        if (mark.isEmpty())
            return QStringLiteral("3");
        if (mark == QLatin1String("*"))
            return QStringLiteral("4");
        break;
    case SchluesselTgl24408:
        if (mark == QLatin1String(")"))
            return QStringLiteral("2");
        if (mark == QLatin1String("("))
            return QStringLiteral("3");
        if (mark == QLatin1String("!"))
            return QStringLiteral("4");
        break;
    case SchluesselTgl23984:
        if (mark == QLatin1String("''"))
            return QStringLiteral("1");
        if (mark == QLatin1String("'"))
            return QStringLiteral("2");
        if (mark.isEmpty())
            return QStringLiteral("3");
        if (mark == QLatin1String("-"))
            return QStringLiteral("4");
        if (mark == QLatin1String("="))
            return QStringLiteral("5");
        break;
    default: break;
    }
    return mark;
}

void NebenkomponentenErkennen(const QString& text, std::int16_t key, std::int16_t erste, const QString& hauptListe,
                              Komponententabelle& nk, QString& nebenListe)
{
    const auto& e = settings::einstellungen();
    const bool konvertierung = e.KonvertierungBeruecksichtigen == -1;
    const QString hauptGross = (QLatin1Char(',') + hauptListe + QLatin1Char(',')).toUpper();

    for (int i = 1; i <= AnzahlKomponenten; ++i) {
        const int slot = komponente(i).nebenSlot;
        // Only keys 1, 3 and 7 have a finest-sand symbol; an index without a symbol in the key
        // in force is not searched (the symbol table may still hold one from an earlier load).
        if (SchluesselSymbol(key, slot).isEmpty())
            continue;
        const QString s = symbol(slot);
        if (s.isEmpty())
            continue;
        const QString muster = QLatin1Char(',') + s;

        qsizetype pos = text.indexOf(muster);
        if (pos < 0)
            continue;

        QString bestes = QStringLiteral("0");
        while (pos >= 0) {
            QString c = zeichenNachSymbol(text, pos + muster.size());
            if (c == QLatin1String(","))
                c = konvertierung ? QStringLiteral("3") : e.ZusatzzeichenKuerzel[3];
            c = zusatzzeichenUebersetzen(c, key);
            // The highest mark wins, compared as texts by character code.
            if (QString::compare(c, bestes, Qt::CaseSensitive) >= 0)
                bestes = c;
            pos = text.indexOf(muster, pos + 1);
        }

        const QString& g = bestes;
        if (g.size() == 1 && g.at(0) >= QLatin1Char('1') && g.at(0) <= QLatin1Char('5'))
            bereichEintragen(nk, i, g.at(0).unicode() - u'0', erste);

        const QString eintrag = (QLatin1Char(',') + s + QLatin1Char(',')).toUpper();
        if (!hauptGross.contains(eintrag))
            nebenListe += nebenkomponentenEintrag(g, s, i);
    }

    // Keys 1 and 3: the finest sand counts as fine sand.
    if ((key == SchluesselSymbolGeologie || key == SchluesselDin4022)
        && nk[ix(KomponenteFeinstsand)][ix(VarianteMittel)] > 0.0f) {
        for (int v = VarianteUG; v <= VarianteOG; ++v) {
            nk[ix(KomponenteFeinsand)][ix(v)] = nk[ix(KomponenteFeinsand)][ix(v)] + nk[ix(KomponenteFeinstsand)][ix(v)];
            nk[ix(KomponenteFeinstsand)][ix(v)] = 0.0f;
        }
    }
}

} // namespace petrography
