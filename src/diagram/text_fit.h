#pragma once
// Fitting texts to their place on the drawing surface: a title set smaller down to a floor and
// then shortened with "…", a value wrapped at word boundaries into the lines it may take, and
// scale or class labels of which one that would overlap its neighbour is left out, as plotting
// programs do. Every width is measured on the surface the text is drawn on, so the screen, the
// printer and the recording surface of the tests fit alike.
#include "platform/drawing_surface.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace diagram {

// The text as it fits into `breite` twips in the current font: whole when it fits, else cut at
// the end (trailing blanks and commas dropped) and followed by "…"; "…" alone when not even one
// character fits, and an empty text when not even that fits.
QString gekuerzt(const platform::DrawingSurface& z, const QString& text, double breite);

// Sets the font size for a title: `punkte` when the text fits into `breite` twips, else the
// largest size down to `untergrenze` (in half-point steps) at which it fits, else the floor,
// where the text is shortened. Returns the text to print at the size left set on the surface.
QString titelEinpassen(platform::DrawingSurface& z, const QString& text, double breite, double punkte,
                       double untergrenze);

// The smallest size a title is set in to fit its cell: 70 % of its own size, not below 1 point.
double titelUntergrenze(double punkte);

// The text broken into at most `maxZeilen` lines of at most `breite` twips each in the current
// font: at blanks, and after a comma that is no decimal comma between two digits (the comma
// stays at the end of its line), so that lists such as "gS,mS,fg2" wrap and numbers stay whole.
// A text that fits stays one line, unchanged. A piece wider than a line, and the last line when
// text remains beyond it, is shortened with "…". An empty text gives no line.
QStringList umbrochen(const platform::DrawingSurface& z, const QString& text, double breite, int maxZeilen);

// The text broken as umbrochen does, at the font size `punkte` when it fits there whole, else at
// the largest size down to `untergrenze` (in half-point steps) at which it fits whole, else at
// the floor, where it is shortened. Leaves the size of the lines returned set on the surface.
QStringList umbrochenEingepasst(platform::DrawingSurface& z, const QString& text, double breite, int maxZeilen,
                                double punkte, double untergrenze);

// A label of a scale or a band row: its text centred on x `mitte` with its top at `oben`. Labels
// of a lower `rang` are placed first (0 for the decade values, 1 for the values between).
struct Achsenbeschriftung {
    QString text;
    double mitte = 0;
    double oben = 0;
    int rang = 0;
};

// Prints the labels of one row: in order of their rank and, within a rank, in the given order,
// each one whose box keeps at least `abstand` twips from every label printed before; a label that
// would come closer to or overlap a neighbour is left out. Printing failures of a label are
// passed on to `schritt`, which runs the print (the caller's error regime).
template <typename Schritt>
void beschriftungenSetzen(platform::DrawingSurface& z, const std::vector<Achsenbeschriftung>& marken, double abstand,
                          Schritt&& schritt);

// The horizontal extent of a printed label.
struct Spanne {
    double links = 0;
    double rechts = 0;
};

// True when the extent keeps `abstand` from every one of `belegt`.
bool frei(const std::vector<Spanne>& belegt, const Spanne& s, double abstand);

} // namespace diagram

#include "diagram/labels.h"

#include <algorithm>

namespace diagram {

template <typename Schritt>
void beschriftungenSetzen(platform::DrawingSurface& z, const std::vector<Achsenbeschriftung>& marken, double abstand,
                          Schritt&& schritt)
{
    std::vector<std::size_t> reihenfolge(marken.size());
    for (std::size_t i = 0; i < marken.size(); ++i)
        reihenfolge[i] = i;
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(),
                     [&](std::size_t a, std::size_t b) { return marken[a].rang < marken[b].rang; });
    std::vector<bool> gesetzt(marken.size(), false);
    std::vector<Spanne> belegt;
    for (std::size_t i : reihenfolge) {
        const Achsenbeschriftung& m = marken[i];
        double breite = 0;
        schritt([&] { breite = z.textWidth(m.text); });
        const Spanne s{m.mitte - breite / 2.0, m.mitte + breite / 2.0};
        if (!frei(belegt, s, abstand))
            continue;
        belegt.push_back(s);
        gesetzt[i] = true;
    }
    // Printed in their own order, so that the recorded sequence follows the scale.
    for (std::size_t i = 0; i < marken.size(); ++i)
        if (gesetzt[i])
            schritt([&] { druckeZentriert(z, marken[i].text, marken[i].mitte, marken[i].oben); });
}

} // namespace diagram
