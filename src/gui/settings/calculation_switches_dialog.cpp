/*
 * Builds a dialog from a table in which each row ties a check box to one member of the settings.
 * The constructor walks that table and keeps each box in boxes_ under its row index, and the other
 * methods use the same index to get from a box to its flag. showSettings copies the flags into the
 * boxes and storeSettings copies them back, so ticks set by hand or through setAll change no
 * setting until storeSettings runs. Some rows also carry a link that opens the parameter-methods
 * dialog on top.
 */
#include "gui/settings/calculation_switches_dialog.h"

#include "gui/kit/controls.h"
#include "gui/settings/parameter_methods_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace settings::dialogs {

namespace {

using E = Einstellungen;

constexpr SettingsDialogDesign kEntwurf{"FEinstellungenBerechnung",
                                        "Einstellungen Berechnungen",
                                        12912,
                                        7932,
                                        /*okIsDefault=*/true,
                                        /*hasApply=*/true,
                                        /*sizable=*/false,
                                        {11400, 240, 1260, 375},
                                        {11400, 720, 1260, 375},
                                        {11400, 1200, 1260, 375}};

// Rows of the table (twips): first row, row step, and the three columns.
constexpr double kErsteZeile = 480;
// Row index 4 starts at 480 + 4 * 360 = 1920; a box is 300 high, which leaves 60 twips to the next
// row.
constexpr double kZeilenAbstand = 360;
// The columns must not overlap: boxes end at 180 + 3840 = 4020, rules run from 4080 to 8160, and
// links from 8280 to 11220, short of the buttons at 11400.
constexpr double kSpalteBox = 180, kBreiteBox = 3840;
constexpr double kSpalteRegel = 4080, kBreiteRegel = 4080;
constexpr double kSpalteLink = 8280, kBreiteLink = 2940;

constexpr int32_t kRegelGrau = 0x00808080;

// The order in which the opener and OK go through the boxes (rows 1, 2, 4, 3, 5 ... 14, 16, 15).
constexpr int kReihenfolge[16] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14};

} // namespace

// The position of an entry is its row on screen and its index in boxes_ and kReihenfolge, so
// moving an entry means checking kReihenfolge as well. Each flag is a pointer to member, which
// lets one loop load or store all the settings. An empty rule or link text means the row gets no
// such label.
const std::array<CalculationSwitch, 16>& calculationSwitches()
{
    // Built once on the first call; being static, it outlives the call, so the returned reference
    // stays valid.
    static const std::array<CalculationSwitch, 16> list{{
        {"E_sys_calc_UMaxMin", "Ungleichförmigkeitszahl", &E::SysCalcUMaxMin, false, true, "DIN EN ISO 14688-2:2004",
         ""},
        {"E_sys_calc_kf", "Durchlässigkeitsbeiwert (kf-Wert)", &E::SysCalcKf, false, true, "verschiedene Verfahren",
         "Label16"},
        {"E_sys_calc_kfmaxmin", "kf-Wert Schwankungsbereich", &E::SysCalcKfMaxMin, false, true, "", ""},
        {"E_sys_calc_18130", "Wasserdurchlässigkeit", &E::SysCalc18130, true, true, "DIN 18130-1: 1998", ""},
        {"E_sys_calc_p", "Porosität", &E::SysCalcP, true, true, "BEIMS/LUCKNER (1999)", "Label17"},
        {"E_sys_calc_np", "Entwässerbare Porosität / Nutzporosität", &E::SysCalcNp, true, true,
         "BEIMS/LUCKNER, HENNIG, MAROTZ, HELMBOLD...", "Label18"},
        {"E_sys_calc_dp", "Durchflusswirksame Porosität", &E::SysCalcDp, true, true,
         "zitiert in BEIMS & LUCKNER (1999)", "Label18a"},
        {"E_sys_calc_e", "Porenzahl", &E::SysCalcE, true, true, "DIN 18135-1: 1997", ""},
        {"E_sys_calc_C", "Krümmungszahl", &E::SysCalcC, true, true, "DIN 18196: 1988", ""},
        {"E_sys_calc_petro18196", "Petrographie", &E::SysCalcPetro18196, true, true, "DIN 18196: 1988", ""},
        {"E_sys_calc_dx", "Schrankenwert", &E::SysCalcDx, true, true, "-", "Label20"},
        {"E_sys_calc_dk", "Kennkorn dk", &E::SysCalcDk, true, true,
         "BIEKSE, E. (1961): Zur Schüttkornbestimmung bei Kiesschüttungsbrunnen, bbr 12: 407 - 411, Berlin ", ""},
        {"E_sys_calc_dg", "Maßgeblicher Korndurchmesser dg", &E::SysCalcDg, true, true, "DVGW Arbeitsblatt W 113: 2001",
         ""},
        {"E_sys_calc_petro14688", "Bodengruppe", &E::SysCalcPetro14688, true, true, "DIN 14688-1: 2003", ""},
        {"E_sys_calc_Stat", "Statistik Korngrößenparameter", &E::SysCalcStat, true, true,
         "TRASK, P. D. (1932): Origin and environment of source sediments of petroleum. Gulf Publ. to "
         "Houston, Texas.",
         ""},
        {"E_sys_calc_frost", "Frostempfindlichkeitsklasse", &E::SysCalcFrost, true, false,
         "ZTVE-StB94: 1997 mit Bezug zur Bodengruppe nach DIN 14688-1", ""},
    }};
    return list;
}

FEinstellungenBerechnung::FEinstellungenBerechnung(const SettingsDialogServices& services)
    : SettingsDialog(kEntwurf, services)
{
    const QFont bold = dialogFont(true);
    label(QStringLiteral("Label_Parameter"), QStringLiteral("Zu berechnender Parameter:"),
          {kSpalteBox, 120, kBreiteBox, 255})
        ->setFont(bold);
    label(QStringLiteral("Label_Regel"), QStringLiteral("nach Regel:"), {kSpalteRegel, 120, kBreiteRegel, 255})
        ->setFont(bold);
    label(QStringLiteral("Label_Einstellung"), QStringLiteral("Einstellungsmöglichkeiten"),
          {kSpalteLink, 120, kBreiteLink, 255})
        ->setFont(bold);

    // 6.75 points are 135 twips, so the letters of two lines take 270 of the 345 twips of a rule
    // label.
    const QFont ruleFont = kit::windowFont(QStringLiteral("MS Sans Serif"), 6.75);
    const auto& switches = calculationSwitches();
    for (std::size_t row = 0; row < switches.size(); ++row) {
        const CalculationSwitch& s = switches[row];
        const double top = kErsteZeile + double(row) * kZeilenAbstand;
        QCheckBox* box =
            checkBox(QString::fromLatin1(s.box), QString::fromUtf8(s.caption), {kSpalteBox, top, kBreiteBox, 300});
        box->setEnabled(s.enabled);
        box->setVisible(s.visible);
        // Showing, storing and setAll all rely on the box having the same index as its table
        // entry.
        boxes_[row] = box;
        // Tests the first character, so an empty text creates no label, while "-" does create one.
        if (*s.rule) {
            // Centred on the row of its check box; a long rule takes two lines.
            QLabel* rule =
                label(QStringLiteral("Regel_") + QString::fromLatin1(s.box).mid(11), QString::fromUtf8(s.rule),
                      {kSpalteRegel, top - 22, kBreiteRegel, 345}, kRegelGrau, Qt::AlignLeft | Qt::AlignVCenter);
            rule->setFont(ruleFont);
            rule->setVisible(s.visible);
        }
        if (*s.link) {
            // The links open the parameter-methods dialog above this one; this dialog keeps its
            // pending ticks meanwhile.
            hoverLink(QString::fromLatin1(s.link), QStringLiteral("Formular: Parameterberechnung (F5)"),
                      {kSpalteLink, top + 30, kBreiteLink, 255}, [this] {
                          // The services are copied so that the changed owner applies to the
                          // nested dialog alone. The accessor needs this-> because the plain name
                          // is the constructor's parameter, which the lambda does not capture.
                          SettingsDialogServices nested = this->services();
                          nested.owner = this;
                          EinstellungenParameterberechnungenZeigen(nested);
                      });
        }
    }

    // The 15 is the index of the last row: 480 + 15 * 360 + 120 = 6000. It does not follow the
    // table's size, so a longer table needs it changed too.
    const double unten = kErsteZeile + 15 * kZeilenAbstand + 120;
    select_all = button(QStringLiteral("select_all"), QStringLiteral("Alle an"), {240, unten, 1200, 375});
    select_none = button(QStringLiteral("select_none"), QStringLiteral("Alle aus"), {1560, unten, 1200, 375});
    connect(select_all, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(select_none, &QPushButton::clicked, this, [this] { setAll(false); });
    label(QStringLiteral("Label_Hinweis"),
          QStringLiteral("Nach Änderung der Formulareinstellungen müssen Sie die Berechnung aller Datensätze "
                         "erneut starten."),
          {240, unten + 540, 10900, 300}, kRot);

    literaturLink(QStringLiteral("Label22"), {11400, 6660, 1300, 255});
    hilfeLink(QStringLiteral("link_hilfe_EinstBerechnung"), QStringLiteral("einstellungen_calc.html"),
              {11400, 6960, 1300, 255});
}

// Compares object names exactly, including case, and returns nullptr when no box matches, so
// callers with an uncertain name must check the result.
QCheckBox* FEinstellungenBerechnung::box(const QString& name) const
{
    for (QCheckBox* b : boxes_) {
        if (b->objectName() == name)
            return b;
    }
    return nullptr;
}

void FEinstellungenBerechnung::showSettings()
{
    // The disabled and the hidden boxes are set too.
    Einstellungen& e = einstellungen();
    // kReihenfolge holds each index from 0 to 15 once, so no box is skipped or set twice. A row
    // left out there would be neither loaded here nor stored later.
    for (int row : kReihenfolge)
        showFlag(boxes_[row], e.*calculationSwitches()[row].flag);
}

void FEinstellungenBerechnung::storeSettings()
{
    // Every box is read back, the disabled and the hidden one too, so they keep what they showed.
    Einstellungen& e = einstellungen();
    for (int row : kReihenfolge)
        storeFlag(boxes_[row], e.*calculationSwitches()[row].flag);
}

// Changes the boxes alone, not the settings. Disabled boxes keep the state loaded from their
// flags; visibility is not considered.
void FEinstellungenBerechnung::setAll(bool on)
{
    const auto& switches = calculationSwitches();
    for (std::size_t row = 0; row < switches.size(); ++row) {
        if (switches[row].enabled)
            boxes_[row]->setChecked(on);
    }
}

void EinstellungenBerechnungZeigen(const SettingsDialogServices& services)
{
    openSettingsDialog<FEinstellungenBerechnung>(services);
}

} // namespace settings::dialogs
