/*
 * Shows the data sheet's settings for editing and writes them back. The constructor lays out the
 * controls, with two small lambdas for the repeated rows of caption and field, and keeps them in
 * public members. showSettings fills the three font lists and then copies each value from the
 * object behind einstellungen() into its control; storeSettings hands each control and the
 * matching field to a store helper. Both methods have to name the same pairs of control and field:
 * a setting left out of one is either not shown or not kept.
 */
#include "gui/settings/data_sheet_dialog.h"

#include "gui/settings/sheet_limits.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace settings::dialogs {

namespace {

// Laid out by hand: clang-format 14 lays this table out in two ways by turns, one per run.
// clang-format off
constexpr SettingsDialogDesign kEntwurf{"FEinstellungenDatenblatt",
                                        "Einstellungen Datenblatt",
                                        8292,
                                        2376,
                                        /*okIsDefault=*/true,
                                        /*hasApply=*/false,
                                        /*sizable=*/false,
                                        {6960, 240, 1095, 375},
                                        {},
                                        {6960, 720, 1095, 375}};
// clang-format on

// Rows of the size boxes and the font lists (twips), and the bottom row of the notice and its
// colour, which stands as low as the window's inner height lets it.
constexpr double kZeilen[4] = {240, 600, 960, 1320};
// Stands 300 twips below the last of kZeilen instead of the usual 360. A text box in that last row
// ends at 1320 + 285 = 1605, so 15 twips stay free.
constexpr double kUntereZeile = 1620;

} // namespace

FEinstellungenDatenblatt::FEinstellungenDatenblatt(const SettingsDialogServices& services)
    : SettingsDialog(kEntwurf, services)
{
    line(QStringLiteral("Line_Knoepfe"), {6840, 120, 30, 1800});

    // Builds one row of the left column. The caption sits 30 twips lower than its box, so that its
    // text lines up with the typed value, and the buddy ties the two together. fromUtf8 is needed
    // because control names and captions contain umlauts.
    const auto mass = [&](const char* name, const char* caption, int row) {
        QLabel* l = label(QStringLiteral("Label_") + QString::fromUtf8(name), QString::fromUtf8(caption),
                          {240, kZeilen[row] + 30, 1620, 255});
        QLineEdit* box =
            textBox(QString::fromUtf8(name), {1920, kZeilen[row], 900, 285}, Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(box);
        return box;
    };
    E_BreiteDatenblatt = mass("E_BreiteDatenblatt", "Breite Datenblatt (cm):", 0);
    E_HoeheDatenblatt = mass("E_HöheDatenblatt", "Höhe Datenblatt (cm):", 1);
    E_AnfangLinks = mass("E_AnfangLinks", "Anfang links (cm):", 2);
    E_AnfangOben = mass("E_AnfangOben", "Anfang oben (cm):", 3);
    E_KeineBerechnung = checkBox(QStringLiteral("E_KeineBerechnung"), QStringLiteral("'Keine Berechnung' anzeigen"),
                                 {240, kUntereZeile, 2700, 255});

    E_Ueberschrift = checkBox(QStringLiteral("E_Überschrift"), QStringLiteral("Überschrift darstellen"),
                              {3240, kZeilen[0], 3000, 255});
    const auto schrift = [&](const char* name, const char* caption, int row) {
        QLabel* l = label(QStringLiteral("Label_") + QString::fromUtf8(name), QString::fromUtf8(caption),
                          {3240, kZeilen[row] + 30, 1860, 255});
        QComboBox* list = listBox(QString::fromUtf8(name), {5160, kZeilen[row], 900, 300});
        l->setBuddy(list);
        return list;
    };
    E_SchriftgrUeS = schrift("E_SchriftgrÜS", "Schriftgröße Überschrift:", 1);
    E_SchriftGrKopf = schrift("E_SchriftGrKopf", "Schriftgröße Kopfbereich:", 2);
    E_SchriftgroesseListe = schrift("E_SchriftgrößeListe", "Schriftgröße Datenblatt:", 3);
    // The helper returns swatch and button as a pair. The button starts 15 twips higher and is 30
    // taller, so both are centred at 1755: 1620 + 135 and 1605 + 150.
    std::tie(E_FarbeKeineBerechnung, AwFarbeKeineBerechnung) =
        colourSwatch(QStringLiteral("E_FarbeKeineBerechnung"), QStringLiteral("AwFarbeKeineBerechnung"),
                     {3240, kUntereZeile, 480, 270}, {3840, kUntereZeile - 15, 720, 300});

    link_hilfe_EinstDatenblatt =
        hilfeLink(QStringLiteral("link_hilfe_EinstDatenblatt"), QStringLiteral("einstellungen_datenblattdesign.html"),
                  {6960, kUntereZeile, 1095, 255});
}

void FEinstellungenDatenblatt::showSettings()
{
    const Einstellungen& e = einstellungen();

    // The three font lists, each in ascending order.
    QStringList ueberschrift;
    QStringList kopf;
    QStringList liste{QStringLiteral("6"), QStringLiteral("7")};
    // One loop feeds three lists that share the sizes 8 to 12. The sheet list already holds 6 and
    // 7 and so runs from 6 to 12, the header list from 8 to 12; the next loop takes the heading
    // list on to 16.
    for (int i = 8; i <= 12; ++i) {
        ueberschrift << QString::number(i);
        liste << QString::number(i);
        kopf << QString::number(i);
    }
    for (int i = 13; i <= 16; ++i)
        ueberschrift << QString::number(i);
    // The lists come before the values: filling clears a list, so a size shown earlier would be
    // lost.
    fillList(E_SchriftgroesseListe, liste, QString());
    fillList(E_SchriftgrUeS, ueberschrift, QString());
    fillList(E_SchriftGrKopf, kopf, QString());

    showNumber(E_AnfangLinks, e.BlattAnfangLinks);
    showNumber(E_AnfangOben, e.BlattAnfangOben);
    showColour(E_FarbeKeineBerechnung, e.FarbeKeineBerechnungBlatt);
    showFlag(E_KeineBerechnung, e.ZeigeKeineBerechnungBlatt);
    showNumber(E_BreiteDatenblatt, e.BlattBreite);
    showNumber(E_HoeheDatenblatt, e.BlattHoehe);
    showNumber(E_SchriftGrKopf, e.SchriftGrBlattKopf);
    showNumber(E_SchriftgroesseListe, e.SchriftGrBlattListe);
    showNumber(E_SchriftgrUeS, e.SchriftGrBlattUeberschrift);
    showFlag(E_Ueberschrift, e.ZeigeBlattUeberschrift);
}

void FEinstellungenDatenblatt::storeSettings()
{
    Einstellungen& e = einstellungen();
    // Width and height use storeSizeCm, the two positions storeOffsetCm. A new measure needs the
    // helper of its own kind.
    storeSizeCm(E_BreiteDatenblatt, e.BlattBreite);
    storeSizeCm(E_HoeheDatenblatt, e.BlattHoehe);
    storeOffsetCm(E_AnfangLinks, e.BlattAnfangLinks);
    storeOffsetCm(E_AnfangOben, e.BlattAnfangOben);
    storeFlag(E_KeineBerechnung, e.ZeigeKeineBerechnungBlatt);
    storeFlag(E_Ueberschrift, e.ZeigeBlattUeberschrift);
    storeFontSize(E_SchriftgrUeS, e.SchriftGrBlattUeberschrift);
    storeFontSize(E_SchriftGrKopf, e.SchriftGrBlattKopf);
    storeFontSize(E_SchriftgroesseListe, e.SchriftGrBlattListe);
    storeColour(E_FarbeKeineBerechnung, e.FarbeKeineBerechnungBlatt);
}

void EinstellungenDatenblattZeigen(const SettingsDialogServices& services)
{
    openSettingsDialog<FEinstellungenDatenblatt>(services);
}

} // namespace settings::dialogs
