/*
 * Builds the window for the settings of the permeability, porosity and frost calculations and
 * keeps its explanatory texts and formula pictures in step with the chosen methods. The
 * constructor creates the controls and files the switchable texts and pictures in items_ under
 * their object names; the rule methods look those names up to show or hide them. Opening runs the
 * rules from the stored settings, a pick in a list runs them from its text. On storing,
 * storeSettings remembers the previous kf unit, afterStore converts the records if it changed, and
 * the handler on UeButton then redraws the sheet.
 */
#include "gui/settings/parameter_methods_dialog.h"

#include "gui/kit/controls.h"
#include "gui/settings/formula_pictures.h"
#include "settings/kf_method_names.h"
#include "settings/setting_rules.h"
#include "settings/settings.h"
#include "worktable/kf_unit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace settings::dialogs {

using kit::TwipsRect;

namespace {

// The three rectangles at the end form a column at x = 11460, just right of the section frames,
// which end at 120 + 11280 = 11400. Widening a frame means moving this column too.
constexpr SettingsDialogDesign kEntwurf{"FEinstellungenParameterberechnungen",
                                        "Einstellungen Parameterberechnungen",
                                        12912,
                                        9432,
                                        /*okIsDefault=*/false,
                                        /*hasApply=*/true,
                                        /*sizable=*/false,
                                        {11460, 120, 1260, 375},
                                        {11460, 600, 1260, 375},
                                        {11460, 1080, 1260, 375}};

// The permeability scheme "DIN 18130" shows in the list as this entry.
const QString kDin18130Eintrag = QStringLiteral("DIN 18130-1 (1998)");
// The key kept in the settings; storeSettings turns the list entry above back into it.
const QString kDin18130 = QStringLiteral("DIN 18130");

// Places of the items of the right half (twips).
constexpr TwipsRect kKfBild{7800, 640, 3246, 647};
// This place overlaps kInfoKf: it covers y 750 to 2250, the other 1500 to 3000. That works because
// the text for the automatic choice and the text of a single method are not shown together.
constexpr TwipsRect kInfoAuto{7470, 750, 3800, 1500};
constexpr TwipsRect kInfoKf{7370, 1500, 3800, 1500};
constexpr TwipsRect kGesamtBild{7800, 5470, 3246, 647};
// The Beims formula is wider than its neighbours and starts further left: 7400 + 3910 = 11310
// still lies inside the white box, which ends at 7260 + 4080 = 11340.
constexpr TwipsRect kGesamtBildBeims{7400, 5470, 3910, 647};
constexpr TwipsRect kNutzBild{7800, 6200, 3246, 647};
constexpr TwipsRect kDurchflussBild{7800, 7000, 3246, 647};
constexpr TwipsRect kDurchflussText{7900, 6985, 3246, 647};

// The kf methods with their information labels and formula pictures, in the order of the rule.
struct KfMethode {
    // Address of the shared method name, not a copy. The table can therefore be set up without
    // reading the strings, and the rules compare with *text when they run.
    const QString* text;
    // Object name of the description label and also its key in items_.
    const char* label;
    // Holds umlauts and is decoded with fromUtf8, unlike the plain ASCII names beside it, which go
    // through fromLatin1.
    const char* caption;
    // Name handed to FormulaPicture. The picture is filed under its objectName() but looked up by
    // this text, so the two have to be equal.
    const char* bild;
};

// A new method needs one row here; the constructor and the rules loop over the table. The
// automatic choice has no row, so while it is selected the loops leave all descriptions and
// formulas hidden.
const KfMethode kKfMethoden[] = {
    {&kKfVerfahrenBeyer, "infolabel_beyer",
     "Das Verfahren nach Beyer (1964) basiert auf 1.500 Einzeluntersuchungen von quartären Sanden und Kiesen "
     "und ist gültig für mittlere Lagerungsverhältnisse, mittlere Salzgehalte und eine GWT = 10 °C. ",
     "formel_beyer"},
    {&kKfVerfahrenHazen, "infolabel_hazen",
     "Das Verfahren nach Hazen ist gültig für lockere Sande und Kies und wurde im Labor an Filterkiesen für "
     "Wasserfassungen entwickelt.",
     "formel_hazen"},
    {&kKfVerfahrenZieschang, "infolabel_zieschang",
     "Das Verfahren nach Zieschang ist anzuwenden bei glimmerführenden, sandigen oder kiessandigen "
     "Grundwasserleitern ohne wesentliche Schluffgehalte (< 1%). Die Ermittlung des Koeffizienten c erfolgte "
     "über Versuche im jungquartären Talsandgebiet in Südbrandenburg (Jühnsdorf).",
     "formel_zieschang"},
    {&kKfVerfahrenBialas, "infolabel_bialas",
     "Bialas zitiert das Verfahren nach Lee et al. (USBSC) und stellt für Braunkohlendeckgebirge gute "
     "Übereinstimmung mit Pumpversuchen (verglichen mit Beyer, Hazen, Krüger, Seelheim  und Slichter) fest.",
     "formel_bialas"},
    {&kKfVerfahrenCasati, "infolabel_casati",
     "Casati führte Laborversuche mit einer Materialzusammensetzung entsprechend der Fuller-Kurve (D = 30 mm) "
     "durch. Diese Formel gilt nur für natürlich gelagertes, alle Korngrössen enthaltendes Kiessand-Material. ",
     "formel_casati"},
    {&kKfVerfahrenKaubisch, "infolabel_kaubisch",
     "Für Mischböden mit erhöhtem Feinkornanteil (10 % > Pelitgehalt > 60 %) entwickeltes Verfahren nach "
     "Kaubisch.",
     "formel_kaubisch"},
    {&kKfVerfahrenSeiler, "infolabel_seiler",
     "Seiler untersuchte Kies-Sande aus Moränen und fluviatilen Ablagerungen des bayrischen Alpenvorlandes "
     "(Quartär, 250 Proben, GWT = 10 °C) im Labor",
     "formel_seiler"},
    {&kKfVerfahrenSeelheim, "infolabel_seelheim",
     "Die Methodenentwicklung erfolgte durch Seelheim an gereinigten Quarzsanden, Kalken und Tonen, entnommen "
     "dem niederländischen Quartär. Die Formel ist gültig bei GWT = 12 °C. Bialas stellt Gültigkeit für Sande "
     "ohne schluffige Beimengungen fest! ",
     "formel_seelheim"},
    {&kKfVerfahrenSlichter, "infolabel_slichter", "Gültig für Sande und feine Kiese.", "formel_slichter"},
    {&kKfVerfahrenWittmann, "infolabel_wittmann",
     "Das Verfahren nach Wittmann ist für Kiese, Sande und Schluffe anwendbar (GWT = 10 °C) und entspricht der "
     "universell gültigen Ausgangsgleichung nach Kozeny und Carman.",
     "formel_wittmann"},
};

// The porosity lists: each entry of the list and the picture or text label shown for it.
const QStringList kGesamtTexte{"Balke et al. (2000)", "Beims & Luckner (1999)", "Istomina (1957)", "Helmbold"};
// Paired with the texts above by index, so both lists must keep the same length and order. The
// texts are compared exactly with the entry picked in the list; an entry without a counterpart
// here leaves its white box empty.
const QStringList kGesamtBilder{"formel_poro_balke", "formel_poro_beims", "formel_poro_vuko", "formel_poro_helm"};
const QStringList kNutzTexte{"Hennig (1966)", "Helmbold (1988)", "Seiler (1975)", "Beyer & Schweiger (1969)",
                             "Marotz (1968)", "Golf (1966)"};
// The last name belongs to a text label, not to a picture, and the constructor's picture loop
// stops short of it. A further picture therefore has to be inserted before it.
const QStringList kNutzBilder{"formel_e_hennig",       "formel_e_helmbold", "formel_e_seiler",
                              "formel_e_beySchweiger", "formel_e_marotz",   "formel_e_golf"};
const QStringList kDurchflussTexte{"Balke et al. (2000)", "Beims & Luckner (1999)"};
// The first name is a picture, the second a text label with a place of its own; the constructor
// creates the two separately.
const QStringList kDurchflussBilder{"formel_poro_balke_dw", "durchfl_poro_infolable_balke"};

} // namespace

// The lists offer the texts the loader of the settings file accepts.
const QStringList& kfVerfahrenEintraege()
{
    return kfVerfahrenTexte();
}
const QStringList& kfEinheitEintraege()
{
    return kfEinheitTexte();
}
const QStringList& glimmergehaltEintraege()
{
    return glimmergehaltTexte();
}
const QStringList& gesamtporositaetEintraege()
{
    return gesamtporositaetTexte();
}
const QStringList& nutzporositaetEintraege()
{
    return nutzporositaetTexte();
}
const QStringList& durchflussporositaetEintraege()
{
    return durchflussporositaetTexte();
}
const QStringList& durchlaessigkeitEintraege()
{
    return durchlaessigkeitTexte();
}
const QStringList& frostEintraege()
{
    return frostTexte();
}

// Lays out the sections from top to bottom, connects the click rules and finally applies the load
// rule. The lists are not filled here but in showSettings, which is why ladeRegel takes its texts
// from the settings and not from the controls.
FEinstellungenParameterberechnungen::FEinstellungenParameterberechnungen(const SettingsDialogServices& services)
    : SettingsDialog(kEntwurf, services)
{
    const int32_t grau = einstellungen().LabelGrau;
    // Returns the label so that setBuddy can be chained to it. The argument of setBuddy also
    // assigns the member, so creating a control and tying it to its caption happen in one
    // expression.
    const auto caption = [this](const char* name, const char* text, const TwipsRect& at) {
        return label(QString::fromLatin1(name), QString::fromUtf8(text), at);
    };

    // ---- Section "Berechnung Durchlässigkeitsbeiwert" ----------------------------------------
    frame(QStringLiteral("Rahmen_Durchlaessigkeit"), QStringLiteral("Berechnung Durchlässigkeitsbeiwert"),
          {120, 60, 11280, 4140});
    // Each list is the buddy of its caption, which names it when a text typed there is refused.
    caption("Label_Verfahren", "Verfahren:", {300, 420, 1100, 255})
        ->setBuddy(Verfahren = listBox(QStringLiteral("Verfahren"), {1440, 360, 3300, 315}));
    kf_Einheiten = listBox(QStringLiteral("kf_Einheiten"), {4860, 360, 1200, 315});
    // Only the four units the calculation knows can be chosen: a typed unit would be stored and
    // used with the factor 1, so the values of one unit would be labelled with another.
    kf_Einheiten->setEditable(false);

    // Positions are given in coordinates of the window, not of the frame: the options at y = 1140
    // lie inside the frame's span of 840 to 1560, whereas measured from the frame itself they
    // would fall below its height of 720.
    Frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("Berechnung nach Beyer"), {300, 840, 6600, 720});
    // The ids 1 and 2 match the codes that storeSettings writes to BeyerInterpoliert.
    beyer_ = optionGroup();
    Option1 = optionButton(beyer_, 1, QStringLiteral("Option1"), QStringLiteral("Interpolierter Koeffizient C"),
                           {480, 1140, 3000, 300});
    Option2 = optionButton(beyer_, 2, QStringLiteral("Option2"), QStringLiteral("Tabellarischer Koeffizient C"),
                           {3600, 1140, 3120, 300});

    caption("Label_Glimmergehalt", "Glimmergehalt für Verfahren nach Zieschang:", {300, 1740, 3540, 255})
        ->setBuddy(Glimmergehalt = listBox(QStringLiteral("Glimmergehalt"), {3900, 1680, 3000, 315}));
    // Neutral starting colour. The rules turn the list yellow for Zieschang, and a later click on
    // another method restores this colour. The load rule relies on it being set here, because it
    // does not reset the colour itself.
    kit::setBackColour(Glimmergehalt, windowBackground());

    caption("Label_GWT", "Grundwassertemperatur (GWT):", {300, 2220, 3540, 255})
        ->setBuddy(GWTemp = textBox(QStringLiteral("GWTemp"), {3900, 2160, 900, 315}, Qt::AlignCenter));
    caption("Label_GradC", "°C", {4860, 2220, 400, 255});

    caption("Label_PorositaetKf",
            "Gesamtporosität für kf nach Wittmann (1980) oder Slichter (1899):", {300, 2640, 3540, 480})
        ->setBuddy(poro_kf_wit = textBox(QStringLiteral("poro_kf_wit"), {3900, 2700, 900, 315}, Qt::AlignCenter));
    // Yellow later marks this field as needed by the chosen method. The rules change its colour
    // but not its enabled state, so the porosity can be edited under other methods too.
    kit::setBackColour(poro_kf_wit, windowBackground());
    caption("Label_ProzentKf", "%", {4860, 2760, 400, 255});

    caption("Label_Gliederung", "Gliederung der Gesteinsdurchlässigkeit", {300, 3360, 3540, 255})
        ->setBuddy(para_durchl = listBox(QStringLiteral("para_durchl"), {3900, 3300, 3000, 315}));

    // Background for the method's description and formula. It is created before them because Qt
    // stacks later sibling widgets on top; created afterwards, it would cover them.
    whiteBox(QStringLiteral("Feld_kf"), {7260, 360, 4080, 2760});
    label(QStringLiteral("Label_Temperatur"),
          QStringLiteral("Die Verfahren nach Hazen, Beyer, Zieschang, Seelheim und Bialas berücksichtigen den "
                         "Temperatureinfluss. Alle anderen Verfahren werden nach Poiseuille korrigiert."),
          {7260, 3240, 4080, 840}, grau);

    // The rules call methods directly on what items_.value() returns, and a missing key yields a
    // null pointer. Whatever name a rule uses must therefore be inserted before ladeRegel runs at
    // the end of the constructor.
    items_.insert(QStringLiteral("infolabel_auto"),
                  label(QStringLiteral("infolabel_auto"),
                        QStringLiteral("Automatisch Wahl nach Gültigkeit in der Reihenfolge: Beyer - Hazen - "
                                       "Zieschang - Bialas - Wittmann"),
                        kInfoAuto, grau));
    // The ten descriptions share one place and the ten pictures another, so the rules have to keep
    // at most one of each visible.
    for (const KfMethode& m : kKfMethoden) {
        items_.insert(QString::fromLatin1(m.label),
                      label(QString::fromLatin1(m.label), QString::fromUtf8(m.caption), kInfoKf, grau));
        auto* bild = new FormulaPicture(QString::fromLatin1(m.bild), this);
        kit::setTwipsGeometry(bild, kKfBild);
        items_.insert(bild->objectName(), bild);
    }

    // ---- Section "Berechnung Porenraum" -------------------------------------------------------
    frame(QStringLiteral("Rahmen_Porenraum"), QStringLiteral("Berechnung Porenraum"), {120, 4260, 11280, 3600});
    poro_grenzen_ignore = checkBox(QStringLiteral("poro_grenzen_ignore"), QString(), {300, 4560, 255, 255});
    // The text of the force box is a label of its own because erzwingenRegel changes its colour;
    // the box itself has an empty caption.
    Label19 =
        caption("Label19", "Berechnung auch bei Verletzung der Anwendungsgrenzen erzwingen.", {600, 4560, 6300, 480});
    caption("Label_Gesamtporositaet", "Gesamtporosität n [-]:", {300, 5580, 3540, 255})
        ->setBuddy(abs_poro = listBox(QStringLiteral("abs_poro"), {3900, 5520, 3000, 315}));
    caption("Label_Nutzporositaet", "Entwässerbare Porosität (Effekt. Porosität) ne [-]", {300, 6240, 3540, 480})
        ->setBuddy(effekt_poro = listBox(QStringLiteral("effekt_poro"), {3900, 6240, 3000, 315}));
    caption("Label_Durchflussporositaet", "Durchflusswirksame Porosität nf [-]", {300, 7080, 3540, 255})
        ->setBuddy(durchfl_poro = listBox(QStringLiteral("durchfl_poro"), {3900, 7020, 3000, 315}));

    // One box for each porosity list, stacked downwards. The item of a section must fit its box:
    // the picture at y 6200 to 6847, for example, lies in the second one, which spans 6180 to
    // 6940.
    whiteBox(QStringLiteral("Feld_Gesamtporositaet"), {7260, 5400, 4080, 780});
    whiteBox(QStringLiteral("Feld_Nutzporositaet"), {7260, 6180, 4080, 760});
    whiteBox(QStringLiteral("Feld_Durchflussporositaet"), {7260, 6960, 4080, 760});
    for (int i = 0; i < kGesamtBilder.size(); ++i) {
        auto* bild = new FormulaPicture(kGesamtBilder[i], this);
        // Index 1 is the Beims entry, which needs the wider place. Reordering kGesamtBilder means
        // adapting this index.
        kit::setTwipsGeometry(bild, i == 1 ? kGesamtBildBeims : kGesamtBild);
        items_.insert(bild->objectName(), bild);
    }
    // Runs over indices 0 to 4 of the six names; the sixth, for Golf, is created below as a label
    // under the same kind of key, so porositaetRegel can treat it like a picture.
    for (int i = 0; i < kNutzBilder.size() - 1; ++i) {
        auto* bild = new FormulaPicture(kNutzBilder[i], this);
        kit::setTwipsGeometry(bild, kNutzBild);
        items_.insert(bild->objectName(), bild);
    }
    items_.insert(QStringLiteral("formel_e_golf"),
                  label(QStringLiteral("formel_e_golf"),
                        QStringLiteral("Grafische Bestimmung des Lufthaltewertes nach Golf (1966)"), kNutzBild, grau,
                        Qt::AlignLeft | Qt::AlignVCenter));
    items_.insert(QStringLiteral("effekt_poro_infolable_beims"),
                  label(QStringLiteral("effekt_poro_infolable_beims"),
                        QStringLiteral("Bestimmung der entwässerbaren Porosität nach Beims und Luckner (Siehe DVGW "
                                       "Arbeitsblatt W 113)."),
                        kNutzBild, grau));
    items_.insert(QStringLiteral("effekt_poro_infolable_beims2"),
                  label(QStringLiteral("effekt_poro_infolable_beims2"),
                        QStringLiteral("Bestimmung der Nutzporosität nach Beims und Luckner (Siehe DVGW Arbeitsblatt "
                                       "W 113)."),
                        kNutzBild, grau));
    auto* balkeDw = new FormulaPicture(QStringLiteral("formel_poro_balke_dw"), this);
    kit::setTwipsGeometry(balkeDw, kDurchflussBild);
    items_.insert(balkeDw->objectName(), balkeDw);
    items_.insert(QStringLiteral("durchfl_poro_infolable_balke"),
                  label(QStringLiteral("durchfl_poro_infolable_balke"),
                        QStringLiteral("Grafische Bestimmung der durchflusswirksamen Porosität nach Beims und "
                                       "Luckner (1999)"),
                        kDurchflussText, grau, Qt::AlignLeft | Qt::AlignVCenter));

    // ---- Section "Sonstige Parameter" ---------------------------------------------------------
    frame(QStringLiteral("Rahmen_Sonstige"), QStringLiteral("Sonstige Parameter"), {120, 7920, 11280, 660});
    caption("Label_Schrankenwert", "Schrankenwert, Korngröße für Siebdurchgang bei:", {300, 8220, 3540, 255})
        ->setBuddy(Schrankenwert = textBox(QStringLiteral("Schrankenwert"), {3900, 8160, 700, 315}, Qt::AlignCenter));
    caption("Label_ProzentBestimmen", "% bestimmen", {4680, 8220, 1200, 255});
    caption("Label_Frost", "Frostempfindlichkeit nach:", {6000, 8220, 1900, 255})
        ->setBuddy(Frost_Auswahl = listBox(QStringLiteral("Frost_Auswahl"), {7920, 8160, 2400, 315}));

    // A changed kf unit is carried over to the existing records by afterStore. A changed method or
    // limit is not, so earlier results stay as they are until the calculation is run again.
    label(QStringLiteral("Label_Hinweis"),
          QStringLiteral("Nach Änderung der Einstellungen in diesem Formular müssen Sie die Berechnung aller "
                         "Datensätze erneut starten."),
          {120, 8640, 11280, 300}, kRot);
    literaturLink(QStringLiteral("Label16"), {11460, 8280, 1300, 255});
    hilfeLink(QStringLiteral("link_hilfe_kfWertVerfahren"), QStringLiteral("einstellungen_calc_verfahren.html"),
              {11460, 8580, 1300, 255});

    // ---- Click rules: a picked entry, a click on the force box --------------------------------
    connect(Verfahren, &QComboBox::activated, this, [this] { kfVerfahrenRegel(Verfahren->currentText(), true); });
    // QComboBox emits activated when the user picks an entry, not when code sets one. Filling the
    // lists in showSettings therefore triggers no rule, and the state on opening has to come from
    // ladeRegel.
    connect(abs_poro, &QComboBox::activated, this,
            [this] { porositaetRegel(kGesamtTexte, kGesamtBilder, abs_poro->currentText()); });
    connect(effekt_poro, &QComboBox::activated, this,
            [this] { porositaetRegel(kNutzTexte, kNutzBilder, effekt_poro->currentText()); });
    connect(durchfl_poro, &QComboBox::activated, this,
            [this] { porositaetRegel(kDurchflussTexte, kDurchflussBilder, durchfl_poro->currentText()); });
    // Unlike activated, toggled is also emitted when code changes the state, but not when
    // setChecked leaves it as it was.
    connect(poro_grenzen_ignore, &QCheckBox::toggled, this, [this](bool on) { erzwingenRegel(on); });
    // Runs after the frame's store: a unit change converted the records, the sheet shows them.
    connect(UeButton, &QPushButton::clicked, this, [this] {
        // Qt calls directly connected slots in the order of their connection, so the flag set by
        // afterStore is already up to date here. Clearing it before the redraw means that a later
        // click without a unit change does not redraw again.
        if (neuZeichnen_) {
            neuZeichnen_ = false;
            hauptfensterAnordnen(this->services());
        }
    });

    // Has to come last: the rules reach into items_ and into controls from all sections.
    ladeRegel();
}

// ---- Rules ---------------------------------------------------------------------------------------

void FEinstellungenParameterberechnungen::ladeRegel()
{
    // Brings a new window into the state that fits the stored settings. It first puts everything
    // into a neutral state, then lets the rules show what belongs to the stored methods; the
    // reverse order would hide the chosen items again.
    const Einstellungen& e = einstellungen();
    kfVerfahrenRegel(e.KfVerfahren, false);
    Glimmergehalt->setEnabled(false);
    // Qt shows child widgets together with their window unless they were hidden explicitly.
    // Without these loops the pictures sharing a place would appear on top of one another.
    for (const KfMethode& m : kKfMethoden)
        items_.value(QString::fromLatin1(m.bild))->hide();
    for (const QString& name : kGesamtBilder)
        items_.value(name)->hide();
    for (const QString& name : kNutzBilder)
        items_.value(name)->hide();
    // These two texts are not in kNutzBilder, so the loop above does not reach them. Left visible,
    // they would lie over the formula for the drainable porosity.
    items_.value(QStringLiteral("effekt_poro_infolable_beims"))->hide();
    items_.value(QStringLiteral("effekt_poro_infolable_beims2"))->hide();
    // The force box and its label (ticking the box runs its click rule as well).
    poro_grenzen_ignore->setChecked(e.AnwendungsgrenzenIgnorieren == -1);
    // The setting means "on" at -1; other values such as 0 or 1 leave the box clear. The direct
    // call is needed for that case: the box starts unticked, setChecked(false) changes nothing and
    // emits no signal, so the label's colour would not be set.
    erzwingenRegel(e.AnwendungsgrenzenIgnorieren == -1);
    kfVerfahrenStufen3bis5(e.KfVerfahren, false);
    // These calls set the visibility of all items in their lists, both ways. A stored text that
    // matches none of the entries leaves the section's box empty.
    porositaetRegel(kGesamtTexte, kGesamtBilder, e.GesamtporositaetVerfahren);
    porositaetRegel(kNutzTexte, kNutzBilder, e.NutzporositaetVerfahren);
    porositaetRegel(kDurchflussTexte, kDurchflussBilder, e.DurchflussporositaetVerfahren);
}

// Called with klick = true after a pick and with false by ladeRegel. Step 2 has to precede step 4:
// on a click on Wittmann the porosity field first gets the window colour and then turns yellow,
// while on a click on Hazen it stays neutral.
void FEinstellungenParameterberechnungen::kfVerfahrenRegel(const QString& verfahren, bool klick)
{
    // 1. The Beyer coefficient matters for Beyer and for the automatic choice, which may pick Beyer.
    const bool beyer = verfahren == kKfVerfahrenBeyer || verfahren == kKfAutomatisch;
    // With Hazen, for example, the frame and both options are greyed; the selected option is kept
    // and comes back unchanged when Beyer is picked again.
    Frame1->setEnabled(beyer);
    Option1->setEnabled(beyer);
    Option2->setEnabled(beyer);
    // 2.
    kit::setBackColour(poro_kf_wit, windowBackground());
    // The load rule runs the steps 3 to 5 later, after the force box.
    if (klick)
        kfVerfahrenStufen3bis5(verfahren, true);
}

// Shows what belongs to the method and hides the rest. Going from Zieschang to Slichter by a
// click, step 3 disables the mica list, step 4 swaps the descriptions and colours the porosity
// field yellow, the reset after it takes the yellow off the mica list, and step 5 swaps the
// formulas.
void FEinstellungenParameterberechnungen::kfVerfahrenStufen3bis5(const QString& verfahren, bool klick)
{
    // 3. The automatic choice may pick Zieschang, which needs the mica class.
    QWidget* auto_ = items_.value(QStringLiteral("infolabel_auto"));
    // Under the automatic choice the mica list can be used but is not coloured, since yellow is
    // kept for a method that was chosen directly.
    if (verfahren == kKfAutomatisch) {
        kit::setTwipsGeometry(auto_, kInfoAuto);
        auto_->show();
        Glimmergehalt->setEnabled(true);
    } else {
        auto_->hide();
        // Provisional: step 4 enables the list again if the method is Zieschang. A text that
        // matches no row keeps this state.
        Glimmergehalt->setEnabled(false);
    }
    // 4. The description of the chosen method; Zieschang needs the mica class, Slichter and
    //    Wittmann the total porosity.
    for (const KfMethode& m : kKfMethoden) {
        QWidget* info = items_.value(QString::fromLatin1(m.label));
        // Exact comparison of the whole text. Rows that do not match are hidden here, so the
        // description of the previous method disappears in the same pass.
        if (verfahren != *m.text) {
            info->hide();
            continue;
        }
        kit::setTwipsGeometry(info, kInfoKf);
        info->show();
        if (verfahren == kKfVerfahrenZieschang) {
            // The colour points the user to the input the chosen method depends on; the list must
            // also be enabled again because step 3 has just disabled it.
            kit::setBackColour(Glimmergehalt, kGelb);
            Glimmergehalt->setEnabled(true);
        } else if (verfahren == kKfVerfahrenSlichter || verfahren == kKfVerfahrenWittmann) {
            kit::setBackColour(poro_kf_wit, kGelb);
            Glimmergehalt->setEnabled(false);
        } else {
            Glimmergehalt->setEnabled(false);
        }
    }
    // Takes back the yellow left by an earlier pick of Zieschang. On loading this is skipped, as
    // the constructor has just given the list its neutral colour.
    if (klick && verfahren != kKfVerfahrenZieschang)
        kit::setBackColour(Glimmergehalt, windowBackground());
    // 5. The formula of the chosen method.
    for (const KfMethode& m : kKfMethoden)
        items_.value(QString::fromLatin1(m.bild))->hide();
    // The previous formula is already hidden at this point, so the one matching picture appears
    // alone. With the automatic choice nothing matches and the place stays free for its text.
    for (const KfMethode& m : kKfMethoden) {
        if (verfahren == *m.text) {
            QWidget* bild = items_.value(QString::fromLatin1(m.bild));
            kit::setTwipsGeometry(bild, kKfBild);
            bild->show();
        }
    }
}

// Expects bilder to be at least as long as eintraege, because the index of one is used in the
// other, and expects its names to be in items_. For "Seiler (1975)", index 2 of the list,
// formel_e_seiler becomes visible and the other five items are hidden.
void FEinstellungenParameterberechnungen::porositaetRegel(const QStringList& eintraege, const QStringList& bilder,
                                                          const QString& text)
{
    // Each item keeps the one place of its section; only the chosen method's item is seen.
    for (qsizetype i = 0; i < eintraege.size(); ++i)
        items_.value(bilder[i])->setVisible(text == eintraege[i]);
}

void FEinstellungenParameterberechnungen::erzwingenRegel(bool erzwingen)
{
    // Red warns that values may be calculated outside a method's limits of validity.
    kit::setForeColour(Label19, erzwingen ? kRot : kSchwarz);
}

// ---- Opening and storing -------------------------------------------------------------------------

void FEinstellungenParameterberechnungen::showSettings()
{
    // Puts the stored values into the controls and leaves visibility and colours alone; those are
    // the business of the rules.
    const Einstellungen& e = einstellungen();
    // A code other than 1 shows the tabular coefficient.
    Option2->setChecked(true);
    // The options exclude each other, so ticking this one clears the default set just before.
    if (e.BeyerInterpoliert == 1)
        Option1->setChecked(true);
    fillList(Verfahren, kfVerfahrenEintraege(), e.KfVerfahren);
    // A unit that is none of the four shows (and is stored by OK as) the default.
    kf_Einheiten->clear();
    // The list was emptied first, so a repeated call does not append the units a second time.
    kf_Einheiten->addItems(kfEinheitEintraege());
    // indexOf gives -1 for an unknown unit, and a list that cannot be edited has no way to show a
    // foreign text. A freshly constructed Einstellungen supplies the default unit for that case.
    const qsizetype einheit = kfEinheitEintraege().indexOf(e.KfEinheit);
    kf_Einheiten->setCurrentIndex(
        int(einheit >= 0 ? einheit : kfEinheitEintraege().indexOf(Einstellungen{}.KfEinheit)));
    fillList(Glimmergehalt, glimmergehaltEintraege(), e.GlimmergehaltWahl);
    showNumber(GWTemp, e.GwTemperatur);
    showNumber(poro_kf_wit, e.PorositaetKf);
    fillList(abs_poro, gesamtporositaetEintraege(), e.GesamtporositaetVerfahren);
    fillList(effekt_poro, nutzporositaetEintraege(), e.NutzporositaetVerfahren);
    fillList(durchfl_poro, durchflussporositaetEintraege(), e.DurchflussporositaetVerfahren);
    // The scheme key "DIN 18130" shows as it is stored, not as its list entry.
    fillList(para_durchl, durchlaessigkeitEintraege(), e.DurchlaessigkeitsGliederung);
    showNumber(Schrankenwert, e.SchrankenwertProzent);
    fillList(Frost_Auswahl, frostEintraege(), e.FrostVerfahren);
}

void FEinstellungenParameterberechnungen::storeSettings()
{
    // Disabled controls are stored like the others. A method, class or scheme is stored only as
    // an entry of its list: the calculation knows no other (a typed text is refused).
    Einstellungen& e = einstellungen();
    // Writes one of two codes. A stored value other than 1 or 2, such as 0, was shown as the
    // tabular coefficient and becomes 2 here.
    e.BeyerInterpoliert = Option1->isChecked() ? 1 : 2;
    storeList(Verfahren, &Einstellungen::KfVerfahren);
    // Has to be read before the next line overwrites the unit; afterStore needs the old value to
    // convert from.
    einheitVorher_ = e.KfEinheit;
    storeList(kf_Einheiten, &Einstellungen::KfEinheit);
    storeList(Glimmergehalt, &Einstellungen::GlimmergehaltWahl);
    // The permitted range comes from the shared setting rules, so the window holds no limits of
    // its own.
    storeNumber(GWTemp, e.GwTemperatur, regelTemperatur());
    storeNumber(poro_kf_wit, e.PorositaetKf, regelPorositaet());
    storeList(effekt_poro, &Einstellungen::NutzporositaetVerfahren);
    storeList(abs_poro, &Einstellungen::GesamtporositaetVerfahren);
    storeList(durchfl_poro, &Einstellungen::DurchflussporositaetVerfahren);
    storeNumber(Schrankenwert, e.SchrankenwertProzent, regelProzent());
    // The typed frost scheme is stored as the settings file gives it back: "ZTVE-StB 97 " would
    // turn the frost class off now and on again at the next start.
    storeList(Frost_Auswahl, &Einstellungen::FrostVerfahren);
    storeList(para_durchl, &Einstellungen::DurchlaessigkeitsGliederung);
    // Works on the text that storeList has just written, so it has to follow it. "DIN 18130-1
    // (1998)" becomes "DIN 18130"; the other schemes are stored under the text of their entry.
    if (e.DurchlaessigkeitsGliederung == kDin18130Eintrag)
        e.DurchlaessigkeitsGliederung = kDin18130;
    storeFlag(poro_grenzen_ignore, e.AnwendungsgrenzenIgnorieren);
}

void FEinstellungenParameterberechnungen::afterStore()
{
    // Status fields 5 and 6 show the new method and unit before the settings file is written.
    statusKfAnzeigen();
    // The stored kf values follow the unit: converted in every record, the table reloaded and
    // the sheet redrawn.
    const QString einheit = einstellungen().KfEinheit;
    // Compares with the unit remembered by storeSettings, which therefore has to run first. If the
    // unit is unchanged, the records are left alone and no redraw is requested.
    if (einheit != einheitVorher_) {
        worktable::KfEinheitUmrechnen(einheitVorher_, einheit);
        // From here on the records are in the new unit. Bringing the remembered unit up to date
        // keeps a further call without a new store from scaling the values twice.
        einheitVorher_ = einheit;
        // Only a request: the handler on UeButton carries out the redraw after storing is
        // finished, when the sheet can show the converted values.
        neuZeichnen_ = true;
    }
}

void EinstellungenParameterberechnungenZeigen(const SettingsDialogServices& services)
{
    openSettingsDialog<FEinstellungenParameterberechnungen>(services);
}

} // namespace settings::dialogs
