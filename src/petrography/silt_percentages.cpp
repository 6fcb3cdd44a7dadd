#include "petrography/silt_percentages.h"

#include "calc/remarks.h"
#include "platform/numbers.h"
#include "records/sample_record.h"

#include <cmath>
#include <limits>

namespace petrography {

namespace {

// Replaces every occurrence of needle by replacement, scanning once from the left, and
// returns how many were replaced.
int ersetzenZaehlen(QString& text, const QString& needle, const QString& replacement)
{
    int anzahl = 0;
    QString ergebnis;
    ergebnis.reserve(text.size());
    qsizetype von = 0;
    for (;;) {
        const qsizetype treffer = text.indexOf(needle, von);
        if (treffer < 0)
            break;
        ergebnis += QStringView(text).mid(von, treffer - von);
        ergebnis += replacement;
        von = treffer + needle.size();
        ++anzahl;
    }
    ergebnis += QStringView(text).mid(von);
    text = ergebnis;
    return anzahl;
}

// The symbols read from a key-7 text, in class order stones, gG, mG, fG, gS, mS, fS, U, T.
constexpr const char* kProzentSymbole[9] = {"fx", "gg", "mg", "fg", "gs", "ms", "fs", "u", "t"};

// A percentage text as a 16-bit whole number (halves to even); 0 when it is no number or
// lies outside the 16-bit range.
std::int16_t prozentWert(const QString& text)
{
    bool ok = false;
    const double v = platform::parseNumber(text, &ok);
    if (!ok || !std::isfinite(v))
        return 0;
    const double gerundet = platform::roundHalfEven(v);
    if (gerundet < std::numeric_limits<std::int16_t>::min() || gerundet > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(gerundet);
}

} // namespace

void SchluffanteileZusammenfassen(QString& text)
{
    const QString silt = QStringLiteral(",u");
    int umgewandelt = 0;
    umgewandelt += ersetzenZaehlen(text, QStringLiteral(",gu"), silt);
    umgewandelt += ersetzenZaehlen(text, QStringLiteral(",mu"), silt);
    umgewandelt += ersetzenZaehlen(text, QStringLiteral(",fu"), silt);

    if (umgewandelt >= 2) {
        // Entries visited by grade from 5 down to 1, each grade from the left: the first one
        // visited stays, every later one is removed.
        bool behalten = false;
        for (int grad = 5; grad >= 1; --grad) {
            const QString eintrag = silt + QChar(u'0' + grad);
            qsizetype pos = text.indexOf(eintrag);
            while (pos >= 0) {
                if (!behalten) {
                    behalten = true;
                    pos = text.indexOf(eintrag, pos + eintrag.size());
                } else {
                    text.remove(pos, eintrag.size());
                    pos = text.indexOf(eintrag, pos);
                }
            }
        }
    }
    text.remove(QLatin1Char(' '));
}

std::array<std::int16_t, 9> prozenteAusText(const QString& text)
{
    // Main and secondary symbols read alike.
    QString kopie = text;
    kopie.replace(QLatin1Char('T'), QLatin1Char('t'));
    kopie.replace(QLatin1Char('U'), QLatin1Char('u'));
    kopie.replace(QLatin1Char('S'), QLatin1Char('s'));
    kopie.replace(QLatin1Char('G'), QLatin1Char('g'));
    kopie.replace(QLatin1Char('X'), QLatin1Char('x'));

    std::array<std::int16_t, 9> werte{};
    for (std::size_t k = 0; k < werte.size(); ++k) {
        const QString s = QString::fromLatin1(kProzentSymbole[k]);
        const qsizetype pos = kopie.indexOf(s);
        if (pos < 0)
            continue;
        const qsizetype anfang = pos + s.size();
        const qsizetype komma = kopie.indexOf(QLatin1Char(','), anfang);
        const qsizetype laenge = komma < 0 ? -1 : komma - anfang;
        werte[k] = prozentWert(kopie.mid(anfang, laenge));
    }
    return werte;
}

void PruefeKomponentensumme(records::ProbenDatensatz& datensatz, const QString& text, QString& remarks)
{
    const std::array<std::int16_t, 9> werte = prozenteAusText(text);
    int summe = 0;
    for (std::int16_t w : werte)
        summe += w;

    if (summe > 100)
        remarks = calc::prependRemark(QStringLiteral("Komponentensumme > 100 %"), remarks);
    else if (summe < 100)
        remarks = calc::prependRemark(QStringLiteral("Komponentensumme < 100 %"), remarks);

    for (std::size_t k = 0; k < werte.size(); ++k)
        datensatz.Anteil(static_cast<int>(k), records::VarianteMittel) = static_cast<float>(werte[k]);
}

} // namespace petrography
