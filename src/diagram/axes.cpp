#include "diagram/axes.h"

#include "diagram/labels.h"
#include "diagram/layers.h"
#include "diagram/text_fit.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace diagram {

namespace {

constexpr platform::Farbe kGrau = 0x808080;
constexpr platform::Farbe kRot = 0x0000FF;

// Phi ticks: the diameters (mm) of the Phi values 9, 8, ... -6; the finest four are the decimal
// values, not the exact powers of two.
constexpr std::array<float, 16> kPhiDurchmesser{0.00195f, 0.0039f, 0.00781f, 0.01562f, 0.03125f, 0.0625f,
                                                0.125f,   0.25f,   0.5f,     1.0f,     2.0f,     4.0f,
                                                8.0f,     16.0f,   32.0f,    64.0f};

// Rows (1-based) of the Phi table drawn for the scale ends; other ends draw no rows.
struct Zeilen {
    int erste = 1;
    int letzte = 0;
};

Zeilen phiZeilen(float minimum, float maximum)
{
    const int erste = minimum == 0.001f ? 1 : minimum == 0.01f ? 4 : 0;
    const int letzte = maximum == 100.0f ? 16 : maximum == 10.0f ? 13 : 0;
    if (erste == 0 || letzte == 0)
        return {};
    return {erste, letzte};
}

// The decades from 0.01, 0.1, 1 and 10 mm carry minor ticks. F is compared by its text (seven
// significant digits), so its drift from repeated multiplication does not matter.
bool mitZwischenstrichen(float dekade)
{
    const QString text = platform::formatGeneral(dekade);
    for (float wert : {0.01f, 0.1f, 1.0f, 10.0f})
        if (text == platform::formatGeneral(wert))
            return true;
    return false;
}

bool beschriftet(int j)
{
    return j == 1 || j == 2 || j == 6 || j == 10;
}

// Label of the value J x F on a mm (1) or µm (2) scale: floor(1000 J x F) / 1000 mm or
// floor(1000 J x F) µm, 1000 J being a 16-bit integer. A decade value that drifted just below
// its power of ten (from a lower limit such as 0.05 mm) is taken as that power, so that 2 does
// not read "1,999".
QString abszissenText(int16_t einheit, int j, float dekade)
{
    const float produkt = float(double(int16_t(1000 * j)) * double(dekade));
    const double naechste = std::round(double(produkt));
    const double ganz = std::fabs(double(produkt) - naechste) <= 1e-5 * std::max(1.0, naechste)
                            ? naechste
                            : std::floor(double(produkt));
    return platform::formatGeneral(einheit == 2 ? float(ganz) : float(ganz / 1000.0));
}

// Diameters of the minor ticks of J x F: J x F + m x F x 0.1 for m = 2, 4, 6, 8 after J = 1,
// J x F + F x 0.5 after J = 2.
template <typename Strich>
void zwischenstriche(int j, float dekade, Strich&& strich)
{
    if (!mitZwischenstrichen(dekade))
        return;
    if (j == 1) {
        for (int m = 2; m <= 8; m += 2)
            strich(double(j) * dekade + m * double(dekade) * 0.1, false);
    } else if (j == 2) {
        strich(double(j) * dekade + double(dekade) * 0.5, true);
    }
}

// A scale label centred on x(d); the µm label 100000 at the right end stands 100 s further
// right. The decade values (J = 1 and 10) rank before the values between them.
Achsenbeschriftung skalenbeschriftung(Zeichenkontext& k, const DiagrammGeometrie& g, const QString& text,
                                      int16_t einheit, int j, float d, double oben)
{
    double x = double(g.Links) + xoffLog(g, d);
    if (einheit == 2 && std::floor(d) == 100.0f)
        x += k.s(100);
    return {text, x, oben, j == 1 || j == 10 ? 0 : 1};
}

class Abszisse {
public:
    Abszisse(Zeichenkontext& k, const DiagrammGeometrie& g)
        : k_(k), g_(g), e_(settings::einstellungen()), z_(k.ziel()), basis_(double(g.Oben) + g.Hoehe)
    {
    }

    void logarithmisch()
    {
        const bool primaer = e_.Absz1Einheit == 1 || e_.Absz1Einheit == 2;
        const bool sekundaer = e_.ZeigeSekAbszisse == -1 && (e_.Absz2Einheit == 1 || e_.Absz2Einheit == 2);
        k_.Fehler.schritt([&] {
            dekadenGitter(g_.SkalaMin, g_.SkalaMax, g_.ErsteDekade, [&](int j, float dekade, float d) {
                // J = 10 of one decade and J = 1 of the next meet at the same place; both draw
                // their lines, the label stands once.
                if (!imSkalenbereich(d, g_))
                    return;
                if (primaer)
                    primaereMarken(j, dekade, d);
                if (sekundaer)
                    sekundaereMarken(j, dekade, d);
            });
        });
        // The labels after the grid, without those that would overlap a neighbour.
        const auto schritt = [&](auto&& f) { k_.Fehler.schritt(f); };
        beschriftungenSetzen(z_, primaerText_, beschriftungsAbstand(k_), schritt);
        k_.Fehler.schritt([&] { z_.setForeColor(platform::kSchwarz); });
        beschriftungenSetzen(z_, sekundaerText_, beschriftungsAbstand(k_), schritt);
        if (e_.Absz1Einheit == 3)
            primaerePhiSkala();
        if (e_.ZeigeSekAbszisse == -1)
            sekundaereAchse();
    }

    void linear()
    {
        const bool gitter = e_.ZeigeGitter == -1;
        std::vector<Achsenbeschriftung> linearText;
        for (int n = 0; n <= 10; ++n) {
            const double x = double(g_.Links) + n * double(g_.Breite) / 10.0;
            if (gitter) {
                k_.Fehler.schritt([&] { z_.line(x, g_.Oben, x, basis_ + k_.s(100)); });
                // The class boundaries inside the first millimetres, once.
                if (n == 0)
                    for (double c : {0.063, 0.2, 0.63, 6.3})
                        k_.Fehler.schritt([&] {
                            const double xc = double(g_.Links) + endlich(double(g_.Breite) / (10.0 / c));
                            z_.line(xc, basis_ + k_.s(100), xc, g_.Oben);
                        });
            }
            const QString text = QString::number(e_.Absz1Einheit == 2 ? n * 1000 : n);
            k_.Fehler.schritt([&] {
                linearText.push_back({text, x, basis_ + z_.textHeight(text), n % 5 == 0 ? 0 : 1});
            });
        }
        beschriftungenSetzen(z_, linearText, beschriftungsAbstand(k_), [&](auto&& f) { k_.Fehler.schritt(f); });
    }

    void titel()
    {
        k_.Fehler.schritt([&] { z_.setForeColor(platform::kSchwarz); });
        // The short titles stand right of the plot on the row of the scale labels (only with the
        // secondary abscissa below), the long ones centred under the plot.
        const bool sek = e_.ZeigeSekAbszisse == -1;
        bool kurz = sek;
        QString text;
        double rechtsAbstand = 200;
        switch (e_.Absz1Einheit) {
        case 1:
            kurz = sek && e_.AbszSkala == 1;
            text = kurz ? QStringLiteral("d in mm") : QStringLiteral("Korndurchmesser d in mm");
            break;
        case 2:
            text = kurz ? QStringLiteral("d in µm") : QStringLiteral("Korndurchmesser d in µm");
            rechtsAbstand = 500;
            break;
        case 3:
            text = kurz ? QStringLiteral("Phi-Wert") : QStringLiteral("Phi-Wert (-log2 des Korndurchmessers)");
            break;
        default: return;
        }
        k_.Fehler.schritt([&] {
            const double h = z_.textHeight(text);
            if (kurz)
                druckeBei(z_, text, double(g_.Links) + g_.Breite + k_.s(rechtsAbstand), basis_ + h);
            else
                druckeZentriert(z_, text, double(g_.Links) + double(g_.Breite) / 2.0, basis_ + k_.s(300) + h);
        });
    }

    void sekundaererTitel()
    {
        k_.Fehler.schritt([&] { z_.setForeColor(kGrau); });
        QString text;
        double rechtsAbstand = 200;
        switch (e_.Absz2Einheit) {
        case 1: text = QStringLiteral("d in mm"); break;
        case 2:
            text = QStringLiteral("d in µm");
            rechtsAbstand = 500;
            break;
        case 3: text = QStringLiteral("Phi-Wert"); break;
        default: break;
        }
        if (!text.isEmpty())
            k_.Fehler.schritt(
                [&] { druckeBei(z_, text, double(g_.Links) + g_.Breite + k_.s(rechtsAbstand), basis_ + k_.s(500)); });
        k_.Fehler.schritt([&] { z_.setForeColor(platform::kSchwarz); });
    }

private:
    double xVon(double d) const { return double(g_.Links) + xoffLog(g_, d); }

    void primaereMarken(int j, float dekade, float d)
    {
        LogAbszissenMarke(k_, g_, e_.Absz1Einheit, e_.ZeigeGitter == -1, j, dekade, d, &primaerText_);
    }

    void sekundaereMarken(int j, float dekade, float d)
    {
        const double ys = basis_ + k_.s(500);
        k_.Fehler.schritt([&] { z_.setForeColor(kGrau); });
        zwischenstriche(j, dekade, [&](double t, bool rot) {
            if (!imSkalenbereich(t, g_))
                return;
            k_.Fehler.schritt([&] {
                const double x = xVon(t);
                if (rot)
                    z_.line(x, ys - k_.s(50), x, ys, kRot);
                else
                    z_.line(x, ys - k_.s(50), x, ys);
            });
        });
        k_.Fehler.schritt([&] { z_.setForeColor(platform::kSchwarz); });
        if (beschriftet(j))
            k_.Fehler.schritt([&] {
                sekundaerText_.push_back(skalenbeschriftung(k_, g_, abszissenText(e_.Absz2Einheit, j, dekade),
                                                            e_.Absz2Einheit, j, d, basis_ + k_.s(530)));
            });
    }

    // The Phi values of the table rows for the scale ends: a tick 50 s up from `strichUnten`,
    // a grid line over the plot when asked for, and the label 10 - i centred with its top at
    // `textOben`, all in the fore colour.
    void phiReihe(double strichUnten, double textOben, bool gitter)
    {
        const Zeilen zeilen = phiZeilen(g_.SkalaMin, g_.SkalaMax);
        std::vector<Achsenbeschriftung> phiText;
        for (int i = zeilen.erste; i <= zeilen.letzte; ++i) {
            const float d = kPhiDurchmesser[std::size_t(i - 1)];
            k_.Fehler.schritt([&] {
                const double x = xVon(d);
                z_.line(x, strichUnten - k_.s(50), x, strichUnten);
            });
            if (gitter)
                k_.Fehler.schritt([&] {
                    const double x = xVon(d);
                    z_.line(x, basis_, x, g_.Oben);
                });
            phiText.push_back({QString::number(10 - i), xVon(d), textOben, 0});
        }
        beschriftungenSetzen(z_, phiText, beschriftungsAbstand(k_), [&](auto&& f) { k_.Fehler.schritt(f); });
    }

    void primaerePhiSkala() { phiReihe(basis_, basis_ + k_.s(30), e_.ZeigeGitter == -1); }

    void sekundaereAchse()
    {
        const double ys = basis_ + k_.s(500);
        const double rechts = double(g_.Links) + g_.Breite;
        k_.Fehler.schritt([&] { z_.setForeColor(kGrau); });
        k_.Fehler.schritt([&] { z_.line(g_.Links, ys, rechts, ys); });
        if (e_.Absz2Einheit == 3) {
            k_.Fehler.schritt([&] { z_.line(g_.Links, ys - k_.s(50), g_.Links, ys); });
            k_.Fehler.schritt([&] { z_.line(rechts, ys - k_.s(50), rechts, ys); });
            phiReihe(ys, basis_ + k_.s(530), false);
        }
        k_.Fehler.schritt([&] { z_.setForeColor(platform::kSchwarz); });
    }

    Zeichenkontext& k_;
    const DiagrammGeometrie& g_;
    const settings::Einstellungen& e_;
    platform::DrawingSurface& z_;
    double basis_; // y of the abscissa, Oben + Hoehe
    std::vector<Achsenbeschriftung> primaerText_;
    std::vector<Achsenbeschriftung> sekundaerText_;
};

} // namespace

bool imSkalenbereich(double d, const DiagrammGeometrie& g)
{
    // The decade value drifts a few units of the last place above the powers of ten, the single
    // 0.01 lies just below 0.01: a margin of a millionth keeps the values at the limits (10.000001
    // at the limit 10) and admits nothing between grid values.
    constexpr double kRand = 1e-6;
    return d >= double(g.SkalaMin) * (1.0 - kRand) && d <= double(g.SkalaMax) * (1.0 + kRand);
}

double beschriftungsAbstand(const Zeichenkontext& k)
{
    return k.s(60);
}

void LogAbszissenMarke(Zeichenkontext& k, const DiagrammGeometrie& g, int16_t einheit, bool gitter, int j, float dekade,
                       float d, std::vector<Achsenbeschriftung>* beschriftungen)
{
    auto& z = k.ziel();
    const double basis = double(g.Oben) + g.Hoehe;
    const auto xVon = [&](double t) { return double(g.Links) + xoffLog(g, t); };
    zwischenstriche(j, dekade, [&](double t, bool) {
        if (!imSkalenbereich(t, g))
            return;
        k.Fehler.schritt([&] {
            const double x = xVon(t);
            z.line(x, basis - k.s(50), x, basis);
        });
    });
    if (!beschriftet(j)) {
        if (gitter)
            k.Fehler.schritt([&] {
                const double x = xVon(d);
                z.line(x, basis, x, g.Oben);
            });
        return;
    }
    if (gitter)
        k.Fehler.schritt([&] {
            const double x = xVon(d);
            z.line(x, basis + k.s(100), x, g.Oben);
        });
    k.Fehler.schritt([&] {
        const QString text = abszissenText(einheit, j, dekade);
        const Achsenbeschriftung b = skalenbeschriftung(k, g, text, einheit, j, d, basis + z.textHeight(text));
        if (beschriftungen != nullptr)
            beschriftungen->push_back(b);
        else
            druckeZentriert(z, b.text, b.mitte, b.oben);
    });
}

void AchsenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g)
{
    const settings::Einstellungen& e = settings::einstellungen();
    auto& z = k.ziel();
    k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
    const bool band = e.ZeigeFraktionierung == -1 && e.AbszSkala == 1;
    if (band)
        BandgrenzenZeichnen(k, g);

    Abszisse abszisse(k, g);
    if (e.AbszSkala == 1)
        abszisse.logarithmisch();
    else if (e.AbszSkala == 2)
        abszisse.linear();
    abszisse.titel();
    if (e.ZeigeSekAbszisse == -1 && e.AbszSkala == 1)
        abszisse.sekundaererTitel();

    if (band) {
        k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
        FraktionierungZeichnen(k, bandUeberPlot(k, g, e.ZeigeBenennung));
        k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
    }
    OrdinatenZeichnen(k, g);
}

} // namespace diagram
