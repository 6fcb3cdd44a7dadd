#include "calc/curve.h"

#include "platform/message_service.h"
#include "platform/numbers.h"
#include "records/program_state.h"

#include <QString>
#include <cmath>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace calc {

namespace {

// Texts of the failures a curve step can meet.
const char* const kIndexFehler = "Index außerhalb des gültigen Bereichs";

// Class indices in the record's order.
enum Klasse { Steine = 0, gG, mG, fG, gS, mS, fS, U, T };

void meldeFehler(const QString& text)
{
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

bool anzahlPasst(std::size_t groesse, int n)
{
    return n >= 1 && static_cast<std::size_t>(n) <= groesse;
}

// Midpoint of the interval search: (khi + klo) / 2 rounded half to even.
int mitte(int klo, int khi)
{
    const int summe = klo + khi;
    const int halb = summe / 2;
    // An odd sum lies exactly halfway: take the even neighbour.
    if (summe % 2 != 0 && halb % 2 != 0)
        return halb + 1;
    return halb;
}

// The interval search of the evaluation: klo, khi with x[klo] <= lnD < x[khi] for ascending knots.
void intervallSuchen(const double* x, int n, double lnD, int& klo, int& khi)
{
    klo = 0;
    khi = n - 1;
    while (khi - klo >= 2) {
        const int k = mitte(klo, khi);
        if (x[k] > lnD)
            khi = k;
        else
            klo = k;
    }
}

// The Hermite evaluation shared by both overloads; n >= 1 and the arrays hold n values.
double hermite(const double* x, const double* y, const double* m, int n, double lnD)
{
    int klo = 0;
    int khi = 0;
    intervallSuchen(x, n, lnD, klo, khi);
    const double h = x[khi] - x[klo];
    if (h == 0.0)
        return 0.0;
    const double t = (lnD - x[klo]) / h;
    return aufSiebdurchgangBegrenzt(hermiteKubik(t, y[klo], y[khi], h * m[klo], h * m[khi]));
}

// Shared part of both tangent routines. `grenze` is the limit of alpha^2 + beta^2, `faktor` the
// radius the tangents are pulled back to. Secants over coincident knots are 0.
void tangenten(std::span<const double> x, std::span<const double> y, std::span<double> m, int n, double grenze,
               double faktor, bool meldeDivision)
{
    std::vector<double> d(static_cast<std::size_t>(n > 1 ? n - 1 : 0), 0.0);
    std::vector<char> flach(d.size(), 0);
    // 1. Secants.
    for (int i = 0; i + 1 < n; ++i) {
        const double dx = x[i + 1] - x[i];
        if (dx == 0.0) {
            if (meldeDivision)
                meldeFehler(platform::divisionByZeroText());
            d[i] = 0.0;
        } else {
            d[i] = (y[i + 1] - y[i]) / dx;
        }
    }
    // 2. Start tangents: the end secants at both ends, the mean of the neighbouring secants inside.
    if (n >= 2) {
        m[0] = d[0];
        m[n - 1] = d[n - 2];
    }
    for (int i = 1; i + 1 < n; ++i)
        m[i] = (d[i - 1] + d[i]) / 2.0;
    // 3. Flat intervals keep the curve flat: both end tangents 0.
    for (int i = 0; i + 1 < n; ++i) {
        flach[i] = y[i] == y[i + 1] ? 1 : 0;
        if (flach[i]) {
            m[i] = 0.0;
            m[i + 1] = 0.0;
        }
    }
    // 4. Limiter in ascending order with the tangents as earlier intervals left them. The second
    //    tangent is scaled with the radius of the already corrected first one.
    for (int i = 0; i + 1 < n; ++i) {
        if (flach[i] || d[i] == 0.0)
            continue;
        const double alpha = m[i] / d[i];
        const double beta = m[i + 1] / d[i];
        const double radius2 = alpha * alpha + beta * beta;
        if (radius2 > grenze) {
            m[i] = d[i] * (faktor / std::sqrt(radius2)) * alpha;
            const double alpha2 = m[i] / d[i];
            m[i + 1] = d[i] * (faktor / std::sqrt(alpha2 * alpha2 + beta * beta)) * beta;
        }
    }
}

} // namespace

const KnotenArray& Klassengrenzen()
{
    static const KnotenArray grenzen = {static_cast<double>(0.001f), static_cast<double>(0.002f),
                                        static_cast<double>(0.063f), static_cast<double>(0.2f),
                                        static_cast<double>(0.63f),  static_cast<double>(2.0f),
                                        static_cast<double>(6.3f),   static_cast<double>(20.0f),
                                        static_cast<double>(63.0f),  static_cast<double>(100.0f)};
    return grenzen;
}

const KnotenArray& KlassengrenzenLn()
{
    static const KnotenArray ln = [] {
        KnotenArray a{};
        for (int k = 0; k < kKurvenKnoten; ++k)
            a[k] = std::log(Klassengrenzen()[k]);
        return a;
    }();
    return ln;
}

int KornsummenkurveAusFraktionen(const std::array<float, 9>& f, int variante, Kornsummenkurve& kurve)
{
    kurve.KlassengrenzenLn = KlassengrenzenLn();
    kurve.Siebdurchgang.fill(0.0);
    kurve.KurvenSteigung.fill(0.0);
    if (variante < 1 || variante > 3)
        return 0;

    auto& y = kurve.Siebdurchgang;
    auto anteil = [&f](Klasse k) { return static_cast<double>(f[k]); };
    y[0] = 0.0;
    y[1] = anteil(T);
    y[2] = y[1] + anteil(U);
    y[3] = y[2] + anteil(fS);
    y[4] = y[3] + anteil(mS);
    y[5] = y[4] + anteil(gS);
    y[6] = y[5] + anteil(fG);
    y[7] = y[6] + anteil(mG);
    y[8] = y[7] + anteil(gG);
    y[9] = 100.0;
    if ((variante == 2 || variante == 3) && y[8] == 0.0)
        return kKeineKornverteilung;
    return 0;
}

void KurvenSteigungen(std::span<const double> x, std::span<const double> y, std::span<double> m, int n)
{
    const std::size_t groesse = std::min({x.size(), y.size(), m.size()});
    if (!anzahlPasst(groesse, n)) {
        meldeFehler(QString::fromUtf8(kIndexFehler));
        return;
    }
    tangenten(x, y, m, n, 9.0, 3.0, true);
}

void KurvenSteigungen(Kornsummenkurve& kurve)
{
    tangenten(kurve.KlassengrenzenLn, kurve.Siebdurchgang, kurve.KurvenSteigung, kKurvenKnoten, 9.0, 3.0, true);
}

bool KurvenSteigungenGrafik(std::span<const double> x, std::span<const double> y, std::span<double> m, int n)
{
    const std::size_t groesse = std::min({x.size(), y.size(), m.size()});
    if (!anzahlPasst(groesse, n))
        return false;
    for (int i = 0; i + 1 < n; ++i)
        if (x[i + 1] == x[i])
            return false;
    tangenten(x, y, m, n, 0.1, 0.32, false);
    return true;
}

double SiebdurchgangBei(std::span<const double> x, std::span<const double> y, std::span<const double> m, int n,
                        double lnD)
{
    const std::size_t groesse = std::min({x.size(), y.size(), m.size()});
    if (!anzahlPasst(groesse, n)) {
        meldeFehler(QString::fromUtf8(kIndexFehler));
        return 0.0;
    }
    return hermite(x.data(), y.data(), m.data(), n, lnD);
}

double SiebdurchgangBei(const Kornsummenkurve& kurve, double lnD)
{
    return hermite(kurve.KlassengrenzenLn.data(), kurve.Siebdurchgang.data(), kurve.KurvenSteigung.data(),
                   kKurvenKnoten, lnD);
}

int kurvenIntervall(double lnD)
{
    int klo = 0;
    int khi = 0;
    intervallSuchen(KlassengrenzenLn().data(), kKurvenKnoten, lnD, klo, khi);
    return klo;
}

double kurvenPosition(double lnD, int k)
{
    const KnotenArray& x = KlassengrenzenLn();
    const double h = x[k + 1] - x[k];
    return (lnD - x[k]) / h;
}

double KurvenAnfang(const Kornsummenkurve& kurve)
{
    const auto& y = kurve.Siebdurchgang;
    const auto& grenzen = Klassengrenzen();
    int i = 0;
    while (i < kKurvenKnoten && y[i] == 0.0)
        ++i;
    if (i == kKurvenKnoten)
        return grenzen[kKurvenKnoten - 1];
    if (i == 0)
        return grenzen[0];
    return grenzen[i - 1];
}

float siebdurchgangAmGitterpunkt(const Kornsummenkurve& kurve, float d)
{
    return static_cast<float>(SiebdurchgangBei(kurve, std::log(static_cast<double>(d))));
}

} // namespace calc
