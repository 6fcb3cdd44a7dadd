#include "diagram/text_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace diagram {

namespace {

const QString kAuslassung = QStringLiteral("…");

bool passt(const platform::DrawingSurface& z, const QString& text, double breite)
{
    return z.textWidth(text) <= breite;
}

// The text up to n characters without the blanks and commas it would end in.
QString anfang(const QString& text, qsizetype n)
{
    QString s = text.left(n);
    while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar(',') || s.back() == QChar(';')))
        s.chop(1);
    return s;
}

} // namespace

QString gekuerzt(const platform::DrawingSurface& z, const QString& text, double breite)
{
    if (passt(z, text, breite))
        return text;
    // The longest beginning that fits with the ellipsis; the width grows with the length.
    qsizetype unten = 0, oben = text.size();
    while (unten < oben) {
        const qsizetype n = (unten + oben + 1) / 2;
        if (passt(z, anfang(text, n) + kAuslassung, breite))
            unten = n;
        else
            oben = n - 1;
    }
    const QString kurz = anfang(text, unten) + kAuslassung;
    return passt(z, kurz, breite) ? kurz : QString();
}

double titelUntergrenze(double punkte)
{
    return std::max(1.0, 0.7 * punkte);
}

QString titelEinpassen(platform::DrawingSurface& z, const QString& text, double breite, double punkte,
                       double untergrenze)
{
    untergrenze = std::min(untergrenze, punkte);
    z.setFontSize(punkte);
    double groesse = punkte;
    while (!passt(z, text, breite) && groesse > untergrenze) {
        groesse = std::max(untergrenze, groesse - 0.5);
        z.setFontSize(groesse);
    }
    return gekuerzt(z, text, breite);
}

namespace {

// The pieces a text may be broken into: at blanks (the blank is dropped at a break) and after a
// comma (the comma stays at the end of its line), so that a list such as "gS,mS,fg2" can wrap
// although it holds no blank. `blank` says whether a blank stood before the piece.
struct Stueck {
    QString text;
    bool blank = false;
};

std::vector<Stueck> stuecke(const QString& ganz)
{
    std::vector<Stueck> ergebnis;
    QString aktuell;
    bool blank = false; // a blank stood before the piece being collected
    const auto abschliessen = [&] {
        if (!aktuell.isEmpty())
            ergebnis.push_back({aktuell, blank});
        aktuell.clear();
        blank = false;
    };
    for (qsizetype i = 0; i < ganz.size(); ++i) {
        const QChar c = ganz[i];
        if (c == QChar(' ')) {
            abschliessen();
            blank = true;
            continue;
        }
        aktuell += c;
        // A decimal comma between two digits is no place to break: a number stays whole.
        const bool dezimal = i > 0 && i + 1 < ganz.size() && ganz[i - 1].isDigit() && ganz[i + 1].isDigit();
        if (c == QChar(',') && !dezimal)
            abschliessen();
    }
    abschliessen();
    return ergebnis;
}

// The pieces of `text` set into at most `maxZeilen` lines of `breite` twips; `ganz` says whether
// all of it fitted (otherwise the last line, or a piece wider than a line, is shortened).
QStringList umbrechen(const platform::DrawingSurface& z, const QString& text, double breite, int maxZeilen, bool& ganz)
{
    ganz = true;
    QStringList zeilen;
    if (maxZeilen < 1) {
        ganz = text.trimmed().isEmpty();
        return zeilen;
    }
    // A text that fits stays as it is, blanks and all.
    if (text.trimmed().isEmpty())
        return zeilen;
    if (passt(z, text, breite))
        return {text};
    const std::vector<Stueck> teile = stuecke(text.simplified());
    const auto verbunden = [&](const QString& zeile, const Stueck& s) {
        return s.blank ? zeile + QChar(' ') + s.text : zeile + s.text;
    };
    std::size_t w = 0;
    while (w < teile.size()) {
        if (zeilen.size() == maxZeilen - 1) {
            // The last line takes the rest, shortened when it does not fit.
            QString rest = teile[w++].text;
            for (; w < teile.size(); ++w)
                rest = verbunden(rest, teile[w]);
            const QString kurz = gekuerzt(z, rest, breite);
            ganz = ganz && kurz == rest;
            zeilen.append(kurz);
            return zeilen;
        }
        QString zeile = teile[w++].text;
        while (w < teile.size() && passt(z, verbunden(zeile, teile[w]), breite))
            zeile = verbunden(zeile, teile[w++]);
        const QString kurz = gekuerzt(z, zeile, breite);
        ganz = ganz && kurz == zeile;
        zeilen.append(kurz);
    }
    return zeilen;
}

} // namespace

QStringList umbrochen(const platform::DrawingSurface& z, const QString& text, double breite, int maxZeilen)
{
    bool ganz = true;
    return umbrechen(z, text, breite, maxZeilen, ganz);
}

QStringList umbrochenEingepasst(platform::DrawingSurface& z, const QString& text, double breite, int maxZeilen,
                                double punkte, double untergrenze)
{
    untergrenze = std::min(untergrenze, punkte);
    double groesse = punkte;
    z.setFontSize(groesse);
    bool ganz = true;
    QStringList zeilen = umbrechen(z, text, breite, maxZeilen, ganz);
    while (!ganz && groesse > untergrenze) {
        groesse = std::max(untergrenze, groesse - 0.5);
        z.setFontSize(groesse);
        zeilen = umbrechen(z, text, breite, maxZeilen, ganz);
    }
    return zeilen;
}

bool frei(const std::vector<Spanne>& belegt, const Spanne& s, double abstand)
{
    for (const Spanne& b : belegt)
        if (s.links < b.rechts + abstand && b.links < s.rechts + abstand)
            return false;
    return true;
}

} // namespace diagram
