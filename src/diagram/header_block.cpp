#include "diagram/header_block.h"

#include "diagram/labels.h"
#include "diagram/text_fit.h"
#include "platform/date_text.h"
#include "platform/numbers.h"
#include "records/program_state.h"
#include "records/sample_record.h"
#include "records/text_helpers.h"
#include "settings/settings.h"

#include <array>

namespace diagram {

namespace {

QString bereinigt(QString text)
{
    return records::TextBereinigen(text);
}

} // namespace

std::vector<Kopfdatum> kopfdatenLinks(const QString& name1, const QString& name2)
{
    const settings::Einstellungen& e = settings::einstellungen();
    std::vector<Kopfdatum> zeilen{{1, QStringLiteral("Probenname:"), name1},
                                  {2, QStringLiteral("Bezeichnung:"), name2}};
    if (e.ZeigeProbenehmer == -1)
        zeilen.push_back({3, QStringLiteral("Probennehmer:"), bereinigt(e.KopfProbenehmer)});
    if (e.ZeigeDatumProbe == -1) {
        // The empty date (day 0 and before) shows the label alone.
        const bool tag = platform::roundHalfEven(e.KopfDatumProbe) >= 1.0;
        zeilen.push_back({4, QStringLiteral("Entnommen am:"),
                          tag ? bereinigt(platform::formatDateValue(e.KopfDatumProbe)) : QString()});
    }
    if (e.ZeigeArtProbe == -1)
        zeilen.push_back({5, QStringLiteral("Art der Entnahme:"), bereinigt(e.KopfArtProbe)});
    return zeilen;
}

std::vector<Kopfdatum> kopfdatenRechts(int datumZeile)
{
    const settings::Einstellungen& e = settings::einstellungen();
    std::vector<Kopfdatum> zeilen;
    const auto rechts = [&](int nr, const QString& text) {
        if (!text.isEmpty())
            zeilen.push_back({nr, QString(), text});
    };
    if (e.ZeigeFirmenname == -1)
        rechts(1, bereinigt(e.KopfFirmenname));
    if (e.ZeigeFirmenadresse == -1) {
        rechts(2, bereinigt(e.KopfAdresse1));
        rechts(3, bereinigt(e.KopfAdresse2));
    }
    if (e.ZeigeDatumAusf == -1)
        rechts(datumZeile, bereinigt(platform::formatDateValue(e.KopfDatumAusf)));
    return zeilen;
}

void KopfdatenZeichnen(Zeichenkontext& k, float x0, float basis, float breite, float, float zeile9, float zeile6)
{
    const settings::Einstellungen& e = settings::einstellungen();
    if (e.ZeigeDiagUeberschrift != -1)
        return;
    auto& z = k.ziel();
    const double x = x0;
    const double b = basis;
    const double w = breite;
    const double u6 = zeile6;

    // Cells: left to W / 4, middle to 2 W / 3, right to W.
    const double xMitte = x + w / 4.0;
    const double xRechts = x + 2.0 * w / 3.0;
    const double oben = b - 3.8 * u6;
    const double unten = b - 1.125 * double(zeile9);
    // The verticals stop short of the bottom rule; the right one stands 10 s inside the rules.
    const double senkrechtUnten = b - 1.7 * u6;

    k.Fehler.schritt([&] { z.setForeColor(platform::kSchwarz); });
    k.Fehler.schritt([&] { z.line(x, oben, x + w, oben); });
    k.Fehler.schritt([&] { z.line(xMitte, b - 3.1 * u6, xRechts, b - 3.1 * u6); });
    k.Fehler.schritt([&] { z.line(x, unten, x + w, unten); });
    k.Fehler.schritt([&] { z.line(x, oben, x, senkrechtUnten); });
    k.Fehler.schritt([&] { z.line(x + w - k.s(10), oben, x + w - k.s(10), senkrechtUnten); });
    k.Fehler.schritt([&] { z.line(xMitte, oben, xMitte, senkrechtUnten); });
    k.Fehler.schritt([&] { z.line(xRechts, oben, xRechts, senkrechtUnten); });

    // Tops of the five text rows.
    const std::array<double, 5> zeile{b - 3.7 * u6, b - 3.3 * u6, b - 2.9 * u6, b - 2.5 * u6, b - 2.1 * u6};

    const bool datensatz = records::zustand().AktuellerDatensatz != 0;
    const records::ProbenDatensatz& r = records::ProbenPuffer();
    const QString name1 = datensatz ? r.Name1.clean() : QString();
    const QString name2 = datensatz ? r.Name2.clean() : QString();
    const QString petrographie = datensatz ? r.ErkanntePetrographie.clean() : QString();

    // A text that would run over its cell's right edge is shortened to end 50 s before it.
    const auto drucke = [&](const QString& text, double links, double oben, double rechts) {
        k.Fehler.schritt([&] { druckeBei(z, gekuerzt(z, text, rechts - k.s(50) - links), links, oben); });
    };
    k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
    for (const Kopfdatum& d : kopfdatenLinks(name1, name2)) {
        const double oben = zeile[std::size_t(d.zeile - 1)];
        k.Fehler.schritt([&] { druckeBei(z, d.label, x + k.s(100), oben); });
        // The values stand in one column whatever the width of the labels.
        if (!d.wert.isEmpty())
            drucke(d.wert, x + k.s(1500), oben, xMitte);
    }
    for (const Kopfdatum& d : kopfdatenRechts(5))
        drucke(d.wert, xRechts + k.s(100), zeile[std::size_t(d.zeile - 1)], x + w - k.s(10));

    // Middle cell: the title on row 1 in the heading size, the user's heading on row 4; each set
    // smaller, down to a floor, and then shortened when it is wider than the cell.
    const double mitte = x + 11.0 * w / 24.0;
    const double titelBreite = xRechts - xMitte - 2.0 * k.s(100);
    const auto titel = [&](const QString& text, double punkte, double oben) {
        k.Fehler.schritt([&] {
            druckeZentriert(z, titelEinpassen(z, text, titelBreite, punkte, titelUntergrenze(punkte)), mitte, oben);
        });
    };
    titel(QStringLiteral("Körnungslinie - ") + petrographie, k.SchriftUeberschrift, zeile[0]);
    const QString ueberschrift = bereinigt(e.KopfUeberschrift);
    if (!ueberschrift.isEmpty())
        titel(ueberschrift, k.SchriftBasis, zeile[3]);
    k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
}

} // namespace diagram
