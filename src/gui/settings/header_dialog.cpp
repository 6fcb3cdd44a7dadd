/*
 * Builds the dialog for the header data of diagram and data sheet, fills it from the settings and
 * writes the entries back. The constructor creates each control once; showSettings and
 * storeSettings then walk the same controls in the same order, one copying from the shared
 * Einstellungen object and the other into it. A new field therefore needs an entry in all three
 * places. Plain texts and flags go through helpers of the base class, while the two dates pass
 * through showDate and storeDate, which must format alike so that an untouched date is recognised.
 */
#include "gui/settings/header_dialog.h"

#include "platform/date_text.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace settings::dialogs {

namespace {

// The button rectangles start at x = 8640, right of the separator line at 8520, and the help link
// shares that column. The second rectangle is left empty.
constexpr SettingsDialogDesign kEntwurf{"FEinstellungenKopfBeschriftung",
                                        "Einstellungen Kopfdaten Diagramm und Datenblatt",
                                        9948,
                                        3876,
                                        /*okIsDefault=*/true,
                                        /*hasApply=*/false,
                                        /*sizable=*/true,
                                        {8640, 240, 1095, 375},
                                        {},
                                        {8640, 720, 1095, 375}};

// The two columns (twips) and the rows of their bottom group (kind of sampling, sampler), which
// stands as low as the window's inner height lets it.
constexpr double kLinks = 240;
// The left column is 3612 wide and ends at 3852; the right one runs from 4560 to 8060, clear of
// the separator.
constexpr double kRechts = 4560;
// A field is 285 high, so it ends at 2820 + 285 = 3105, just above the check box at 3120.
constexpr double kUntenLabel = 2580, kUntenFeld = 2820, kUntenBox = 3120;

// A text for a header field: the date as the user's short date (and time where it has one).
void showDate(QLineEdit* box, double tagesnummer)
{
    // storeDate compares the box with this same formatting; a different format here would make
    // every untouched date look edited.
    box->setText(platform::formatDateValue(tagesnummer));
}

// A typed date; a text that is no date (a word, a day the month does not have) is refused. An
// emptied box keeps the date it had.
void storeDate(const QLineEdit* box, double& tagesnummer)
{
    // The date as shown keeps the stored day number, time of day included.
    if (box->text().trimmed().isEmpty() || box->text() == platform::formatDateValue(tagesnummer))
        return;
    // Reached only when the text differs from the shown date. With a stored 45000.5 and an
    // untouched box the function has already returned, so the half day survives. The comparison is
    // exact: an added blank counts as an edit and is parsed. The message uses a formatted date as
    // its example of the expected form.
    if (!platform::parseDateValue(box->text(), tagesnummer))
        eingabeAbgelehnt(box, box->text(),
                         QStringLiteral("kein Datum; bitte als Tag.Monat.Jahr eingeben (z. B. ")
                             + platform::formatDateValue(tagesnummer) + QStringLiteral(")"));
}

} // namespace

// Controls are placed in twips, left column first, then the right one.
FEinstellungenKopfBeschriftung::FEinstellungenKopfBeschriftung(const SettingsDialogServices& services)
    : SettingsDialog(kEntwurf, services)
{
    line(QStringLiteral("Line_Knoepfe"), {8520, 120, 30, 3180});

    // Creates a text box with an optional label above it. A null caption gives no label, and
    // yLabel is then unused. A labelBreite of 0 means the label is as wide as its box. Names and
    // captions are decoded as UTF-8 because some contain umlauts. The length limit also cuts
    // longer texts set later by showSettings.
    const auto feld = [&](const char* name, const char* caption, double x, double yLabel, double yBox, double breite,
                          double labelBreite = 0) {
        QLineEdit* box = textBox(QString::fromUtf8(name), {x, yBox, breite, 285});
        if (caption)
            label(QStringLiteral("Label_") + QString::fromUtf8(name), QString::fromUtf8(caption),
                  {x, yLabel, labelBreite > 0 ? labelBreite : breite, 255})
                ->setBuddy(box);
        // The settings file keeps 255 characters of each header text.
        box->setMaxLength(255);
        return box;
    };
    const auto anzeigen = [&](const char* name, const char* caption, double x, double y, double breite) {
        return checkBox(QString::fromUtf8(name), QString::fromUtf8(caption), {x, y, breite, 240});
    };

    E_Ueberschrift = feld("E_Überschrift", "Diagrammüberschrift:", kLinks, 240, 480, 3612);
    // The caption needs more room than its box of 1692: with 1900 it ends at 240 + 1900 = 2140,
    // just before the second date at 2160.
    E_DatumAusf = feld("E_DatumAusf", "Datum der Ausfertigung:", kLinks, 1320, 1560, 1692, 1900);
    E_DatumAusfAnzeigen = anzeigen("E_DatumAusfAnzeigen", "Datum anzeigen", kLinks, 1920, 1692);
    // This box ends at 2160 + 1692 = 3852, flush with the full-width fields of the column.
    E_DatumProbe = feld("E_DatumProbe", "Datum der Probennahme:", 2160, 1320, 1560, 1692, 2280);
    E_DatumProbeAnzeigen = anzeigen("E_DatumProbeAnzeigen", "Datum anzeigen", 2160, 1920, 1692);
    E_ArtProbe = feld("E_ArtProbe", "Art der Probennahme:", kLinks, kUntenLabel, kUntenFeld, 3612);
    E_ArtProbeAnzeigen = anzeigen("E_ArtProbeAnzeigen", "Art der Probennahme anzeigen", kLinks, kUntenBox, 3612);

    E_Firmenname = feld("E_Firmenname", "Firmenname:", kRechts, 240, 480, 3500);
    E_FirmennameAnzeigen = anzeigen("E_FirmennameAnzeigen", "Firmenname anzeigen", kRechts, 840, 3500);
    E_Firmenadesse1 = feld("E_Firmenadesse1", "Firmenadresse:", kRechts, 1320, 1560, 3500);
    // Second address line, under the caption of the first; hence no label, and 0 for its position.
    E_Firmenadesse2 = feld("E_Firmenadesse2", nullptr, kRechts, 0, 1920, 3500);
    E_FirmenadresseAnzeigen = anzeigen("E_FirmenadresseAnzeigen", "Adresse anzeigen", kRechts, 2280, 3500);
    E_Probenehmer = feld("E_Probenehmer", "Probennehmer:", kRechts, kUntenLabel, kUntenFeld, 3500);
    E_ProbenehmerAnzeigen = anzeigen("E_ProbenehmerAnzeigen", "Probennehmer anzeigen", kRechts, kUntenBox, 3500);

    link_hilfe_EinstDatenblatt = hilfeLink(QStringLiteral("link_hilfe_EinstDatenblatt"),
                                           QStringLiteral("einstellungen_design.html"), {8640, 3060, 1095, 255});
}

void FEinstellungenKopfBeschriftung::showSettings()
{
    const Einstellungen& e = einstellungen();
    E_Ueberschrift->setText(e.KopfUeberschrift);
    showDate(E_DatumAusf, e.KopfDatumAusf);
    showFlag(E_DatumAusfAnzeigen, e.ZeigeDatumAusf);
    showDate(E_DatumProbe, e.KopfDatumProbe);
    showFlag(E_DatumProbeAnzeigen, e.ZeigeDatumProbe);
    E_ArtProbe->setText(e.KopfArtProbe);
    showFlag(E_ArtProbeAnzeigen, e.ZeigeArtProbe);
    E_Firmenname->setText(e.KopfFirmenname);
    showFlag(E_FirmennameAnzeigen, e.ZeigeFirmenname);
    E_Firmenadesse1->setText(e.KopfAdresse1);
    E_Firmenadesse2->setText(e.KopfAdresse2);
    showFlag(E_FirmenadresseAnzeigen, e.ZeigeFirmenadresse);
    E_Probenehmer->setText(e.KopfProbenehmer);
    showFlag(E_ProbenehmerAnzeigen, e.ZeigeProbenehmer);
}

// Values are written straight into the shared settings, one control after the other, with no
// working copy in between. When a date is refused, the fields above it have already been handled.
void FEinstellungenKopfBeschriftung::storeSettings()
{
    Einstellungen& e = einstellungen();
    storeFixedText(E_Ueberschrift, e.KopfUeberschrift);
    storeDate(E_DatumAusf, e.KopfDatumAusf);
    storeFlag(E_DatumAusfAnzeigen, e.ZeigeDatumAusf);
    storeDate(E_DatumProbe, e.KopfDatumProbe);
    storeFlag(E_DatumProbeAnzeigen, e.ZeigeDatumProbe);
    storeFixedText(E_ArtProbe, e.KopfArtProbe);
    storeFlag(E_ArtProbeAnzeigen, e.ZeigeArtProbe);
    storeFixedText(E_Firmenname, e.KopfFirmenname);
    storeFlag(E_FirmennameAnzeigen, e.ZeigeFirmenname);
    storeFixedText(E_Firmenadesse1, e.KopfAdresse1);
    // Both address lines are stored separately but share the single display flag
    // ZeigeFirmenadresse.
    storeFixedText(E_Firmenadesse2, e.KopfAdresse2);
    storeFlag(E_FirmenadresseAnzeigen, e.ZeigeFirmenadresse);
    storeFixedText(E_Probenehmer, e.KopfProbenehmer);
    storeFlag(E_ProbenehmerAnzeigen, e.ZeigeProbenehmer);
}

void EinstellungenKopfBeschriftungZeigen(const SettingsDialogServices& services)
{
    openSettingsDialog<FEinstellungenKopfBeschriftung>(services);
}

} // namespace settings::dialogs
