#include "diagram/text_fit.h"

#include <cmath>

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

QStringList umbrochen(const platform::DrawingSurface& z, const QString& text, double breite, int maxZeilen)
{
    QStringList zeilen;
    if (maxZeilen < 1)
        return zeilen;
    // A text that fits stays as it is, blanks and all.
    if (text.trimmed().isEmpty())
        return zeilen;
    if (passt(z, text, breite))
        return {text};
    const QString ganz = text.simplified();
    const QStringList woerter = ganz.split(QChar(' '), Qt::SkipEmptyParts);
    qsizetype w = 0;
    while (w < woerter.size()) {
        if (zeilen.size() == maxZeilen - 1) {
            // The last line takes the rest, shortened when it does not fit.
            zeilen.append(gekuerzt(z, woerter.mid(w).join(QChar(' ')), breite));
            return zeilen;
        }
        QString zeile = woerter[w++];
        while (w < woerter.size() && passt(z, zeile + QChar(' ') + woerter[w], breite))
            zeile += QChar(' ') + woerter[w++];
        zeilen.append(gekuerzt(z, zeile, breite));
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
