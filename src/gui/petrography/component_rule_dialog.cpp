#include "gui/petrography/component_rule_dialog.h"

#include "gui/kit/shapes.h"
#include "settings/settings.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace petrography::dialogs {

using namespace settings::dialogs;

namespace {

// Outer width 6816 twips; the height holds the frame (down to 2532 twips) and the help link (down
// to 2775 twips) below the title bar. OK is the default button (Enter), "Abbrechen" the cancel
// button.
constexpr SettingsDialogDesign kEntwurf{"FEinstellungenKomponentenerkennung",
                                        "Einstellungen Komponentenerkennung Petrographie",
                                        6816,
                                        3240,
                                        /*okIsDefault=*/true,
                                        /*hasApply=*/false,
                                        /*sizable=*/false,
                                        {5520, 120, 1215, 375},
                                        {},
                                        {5520, 600, 1215, 375}};

} // namespace

FEinstellungenKomponentenerkennung::FEinstellungenKomponentenerkennung(const SettingsDialogServices& services)
    : SettingsDialog(kEntwurf, services)
{
    Frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("Verhalten bei Überschreitung von 100 %"),
                   {240, 240, 4812, 2292});
    Frame1->setFont(dialogFont(true));
    // The options lie inside the frame: their places count from the frame's corner.
    regel = optionGroup();
    Option1 = optionButton(regel, 1, QStringLiteral("Option1"), QStringLiteral("Nur Nebenkomponenten reduzieren"),
                           {240 + 240, 240 + 360, 3372, 492});
    Option2 = optionButton(regel, 2, QStringLiteral("Option2"), QStringLiteral("Nur Hauptkomponente(n) reduzieren"),
                           {240 + 240, 240 + 960, 3612, 492});
    Option3 = optionButton(regel, 3, QStringLiteral("Option3"), QStringLiteral("Alle Komponenten reduzieren"),
                           {240 + 240, 240 + 1560, 3612, 492});
    // At design no option is selected.
    regel->setExclusive(false);
    for (QRadioButton* o : {Option1, Option2, Option3})
        o->setChecked(false);
    regel->setExclusive(true);
    link_hilfe_Vorb_Schluessel = hilfeLink(QStringLiteral("link_hilfe_Vorb_Schlüssel"),
                                           QStringLiteral("einstellungen_vorbehandlung.html"), {5520, 2400, 855, 375});
    auto* linie = new kit::LineShape(this);
    linie->setObjectName(QStringLiteral("Line1"));
    linie->setLine(5400, 120, 5400, 2640);
}

void FEinstellungenKomponentenerkennung::showSettings()
{
    // Rule 1, 2 or 3 selects its option; another value selects none.
    showOption(regel, settings::einstellungen().UeberschreitungRegel);
}

void FEinstellungenKomponentenerkennung::storeSettings()
{
    settings::Einstellungen& e = settings::einstellungen();
    // With no option selected the rule keeps its value.
    storeOption(regel, e.UeberschreitungRegel);
    e.UeberschreitungRegelAnzeige = e.UeberschreitungRegel;
}

void FEinstellungenKomponentenerkennung::afterStore()
{
    statusReduktionAnzeigen();
}

} // namespace petrography::dialogs
