/*
 * Builds the diagram settings dialog, fills it from the settings and writes it back. The
 * constructor places the controls on a grid in twips, connects boxes and options to small rule
 * methods and runs the starting rules once. showSettings fills the lists, then shows the values; a
 * box that changes runs its rule through its signal, so the order of these calls matters, and
 * closingRules has the last word on the controls it sets. storeSettings goes the other way, field
 * by field. The rules govern what can be edited, and ruleG also clears a tick.
 */
#include "gui/settings/diagram_dialog.h"

#include "gui/kit/controls.h"
#include "platform/numbers.h"
#include "gui/settings/sheet_limits.h"
#include "settings/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace settings::dialogs {

namespace {

using kit::TwipsRect;

// Laid out by hand: clang-format 14 lays this table out in two ways by turns, one per run.
// clang-format off
constexpr SettingsDialogDesign kEntwurf{"FEinstellungenDiagramm",
                                        "Einstellungen Diagramm",
                                        15036,
                                        8400,
                                        /*okIsDefault=*/true,
                                        /*hasApply=*/false,
                                        /*sizable=*/false,
                                        {13680, 240, 1095, 375},
                                        {},
                                        {13680, 720, 1095, 375}};
// clang-format on

// Left column (twips): rows of the group "Darstellung" from the first row down, and the columns
// of check box, swatch, button and the box or hint right of them.
constexpr double kLinks = 240;
// Row i starts at 420 + i * 345. The left group uses rows 0 to 13: row 13 starts at 4905, and its
// list, set 15 higher and 300 tall, ends at 5190, above the separator at 5340. One more row would
// start at 5250 and run into it.
constexpr double kZeile0 = 420;
constexpr double kZeilenAbstand = 345;
constexpr double kBreiteBox = 3120;
constexpr double kSpalteFeld = 3480, kBreiteFeld = 480;
constexpr double kSpalteKnopf = 4020, kBreiteKnopf = 720;
// This column ends at 4860 + 2220 = 7080, short of the vertical separator that the constructor
// draws at 7170.
constexpr double kSpalteRechts = 4860, kBreiteRechts = 2220;
constexpr double kHoeheBox = 255, kHoeheFeld = 285, kHoeheListe = 300;

// Rows of the group "Maße Diagramm", below its separator.
constexpr double kMasseTrenner = 5340;
constexpr double kMasseZeile0 = 5760;

// Right column: its left edge, the column of the lists, and its right edge.
constexpr double kRechts = 7440;
// kSpalteListe + kBreiteListe is 10440 + 2880 = 13320, the value of kRechterRand, so lists and
// full-width captions end on one line. Change the three together.
constexpr double kSpalteListe = 10440, kBreiteListe = 2880;
constexpr double kRechterRand = 13320;

constexpr double zeile(int i)
{
    return kZeile0 + i * kZeilenAbstand;
}

constexpr double masseZeile(int i)
{
    return kMasseZeile0 + i * kZeilenAbstand;
}

// Both ends are included: zahlen(4, 12) gives nine entries, "4" to "12". With von greater than bis
// the list is empty.
QStringList zahlen(int von, int bis)
{
    QStringList list;
    for (int i = von; i <= bis; ++i)
        list << QString::number(i);
    return list;
}

// The order is part of the stored data: the setting holds the position in this list plus 1.
// Reordering or inserting would give saved codes another meaning, so a new entry belongs at the
// end, with the upper bound 4 in showSettings raised to match.
const QStringList& fraktionierungen()
{
    static const QStringList list{QStringLiteral("DIN 4022 / DIN 14688"), QStringLiteral("DIN 19683"),
                                  QStringLiteral("DIN 18123"), QStringLiteral("TGL 23984")};
    return list;
}

// Changes a copy of the widget's own font, so that family, size and weight stay as they are.
void setItalic(QWidget* w, bool italic)
{
    QFont f = w->font();
    f.setItalic(italic);
    w->setFont(f);
}

} // namespace

// Turns a list text into the stored code, which counts from 1; 0 means that the text is not in the
// list. "DIN 18123" stands at index 2 and gives 3. The comparison is exact and case-sensitive, so
// an empty or slightly different text also gives 0. showSettings does the reverse.
int16_t fraktionierungsCode(const QString& text)
{
    const qsizetype i = fraktionierungen().indexOf(text);
    return i < 0 ? int16_t(0) : int16_t(i + 1);
}

FEinstellungenDiagramm::FEinstellungenDiagramm(const SettingsDialogServices& services)
    : SettingsDialog(kEntwurf, services)
{
    const QFont fett = dialogFont(true);
    const auto ueberschrift = [&](const char* name, const QString& text, double x, double y) {
        label(QString::fromUtf8(name), text, {x, y, 3000, 255})->setFont(fett);
    };
    const auto box = [&](const char* name, const QString& caption, const TwipsRect& at) {
        return checkBox(QString::fromUtf8(name), caption, at);
    };
    // Puts swatch and button into a row of the left group and returns them as a pair for std::tie.
    // The button starts 15 twips higher and is 30 taller, so both share one centre: in row 0 the
    // swatch covers 420 to 705, the button 405 to 720.
    const auto farbe = [&](const char* feld, const char* knopf, int row) {
        return colourSwatch(QString::fromUtf8(feld), QString::fromUtf8(knopf),
                            {kSpalteFeld, zeile(row), kBreiteFeld, kHoeheFeld},
                            {kSpalteKnopf, zeile(row) - 15, kBreiteKnopf, kHoeheFeld + 30});
    };
    const auto hinweis = [&](const char* name, const QString& text, int row, int32_t colour) {
        return label(QString::fromUtf8(name), text, {kSpalteRechts, zeile(row) + 30, kBreiteRechts, 255}, colour);
    };
    // Read once here for Label13, which no rule recolours. The rules fetch the grey from the
    // settings again when they run.
    const int32_t grau = einstellungen().LabelGrau;

    line(QStringLiteral("Line_Knoepfe"), {13500, 120, 30, 7680});
    line(QStringLiteral("Line_Spalten"), {7170, 120, 30, 7680});

    // ---- "Darstellung" --------------------------------------------------------------------------
    ueberschrift("Label_Darstellung", QStringLiteral("Darstellung"), kLinks, 120);
    E_Kornsummenkurve = box("E__Kornsummenkurve", QStringLiteral("Kornsummenkurve - Theoret. Mittelwert"),
                            {kLinks, zeile(0), kBreiteBox, kHoeheBox});
    std::tie(E_FarbeKornsumme, AwFarbeKornsummenkurve) = farbe("E__FarbeKornsumme", "AwFarbeKornsummenkurve", 0);
    E_FarbeLOrdZ = box("E__FarbeLOrdZ", QStringLiteral("Farbe für linke Ordinate"),
                       {kSpalteRechts, zeile(0), kBreiteRechts, kHoeheBox});
    E_HuellkOben = box("E__HüllkOben", QStringLiteral("Kornsummenkurve - Obere Hüllkurve"),
                       {kLinks, zeile(1), kBreiteBox, kHoeheBox});
    std::tie(E_FarbeObGr, AwFarbeObGr) = farbe("E__FarbeObGr", "AwFarbeObGr", 1);
    // One colour serves both envelopes, so row 2 has no swatch and this hint wraps over rows 1 and
    // 2. It is 2 * 345 - 60 = 630 twips tall and ends at 1425, just above row 3 at 1455.
    Label13 = label(QStringLiteral("Label13"), QStringLiteral("Farbe für obere und untere Hüllkurve"),
                    {kSpalteRechts, zeile(1) + 30, kBreiteRechts, 2 * kZeilenAbstand - 60}, grau);
    Label13->setWordWrap(true);
    E_HuellkUnten = box("E__HüllkUnten", QStringLiteral("Kornsummenkurve - Untere Hüllkurve"),
                        {kLinks, zeile(2), kBreiteBox, kHoeheBox});
    E_Rueckstandskurve = box("E__Rückstandskurve", QStringLiteral("Theoretische Rückstandskurve"),
                             {kLinks, zeile(3), kBreiteBox, kHoeheBox});
    std::tie(E_FarbeRueckstand, AwFarbeRueckstand) = farbe("E__FarbeRückstand", "AwFarbeRückstand", 3);
    E_FarbeROrdZ = box("E__FarbeROrdZ", QStringLiteral("Farbe für rechte Ordinate"),
                       {kSpalteRechts, zeile(3), kBreiteRechts, kHoeheBox});
    E_SaeulenZeichnen = box("E_SäulenZeichnen", QStringLiteral("Fraktionen als Säulendiagramm"),
                            {kLinks, zeile(4), kBreiteBox, kHoeheBox});
    std::tie(E_FarbeSaeule135, AwFarbeSaeule135) = farbe("E__FarbeSäule135", "AwFarbeSäule135", 4);
    Label14 = hinweis("Label14", QStringLiteral("Säule 1,3,5,..."), 4, kSchwarz);
    // The bars alternate between two colours, so their single check box takes two rows: row 5 has
    // only a swatch, a button and a hint.
    std::tie(E_FarbeSaeule246, AwFarbeSaeule246) = farbe("E__FarbeSäule246", "AwFarbeSäule246", 5);
    Label15 = hinweis("Label15", QStringLiteral("Säule 2,4,6,..."), 5, kSchwarz);
    E_Bieske = box("E__Bieske", QStringLiteral("Kennkornlinie nach Bieske"), {kLinks, zeile(6), kBreiteBox, kHoeheBox});
    std::tie(E_FarbeBieske, AwFarbeBieske) = farbe("E__FarbeBieske", "AwFarbeBieske", 6);
    E_SchnittpD80 = box("E__SchnittpD80", QStringLiteral("Schnittpunktlinien Mittelwertkurve"),
                        {kLinks, zeile(7), kBreiteBox, kHoeheBox});
    std::tie(E_FarbeSchnittpD80, AwFarbeSchnittpD80) = farbe("E__FarbeSchnittpD80", "AwFarbeSchnittpD80", 7);
    Label16 = hinweis("Label16", QStringLiteral("Für D80, D60, etc..."), 7, kSchwarz);
    E_KeineBerechnung = box("E_KeineBerechnung", QStringLiteral("'Keine Berechnung' anzeigen"),
                            {kLinks, zeile(8), kBreiteBox, kHoeheBox});
    std::tie(E_KeineBerechnungFarbe, AwKeineBerechnungFarbe) =
        farbe("E_KeineBerechnungFarbe", "AwKeineBerechnungFarbe", 8);
    E_Stuetzstellen = box("E__Stützstellen", QStringLiteral("Stützstellen"), {kLinks, zeile(9), kBreiteBox, kHoeheBox});
    E_Einzelp = box("E__Einzelp", QStringLiteral("Einzelpunkte auf Mittelwertkurve"),
                    {kLinks, zeile(10), kBreiteBox, kHoeheBox});
    // The width of 1260 covers the swatch and button columns together, from 3480 to 4740. The
    // fields of rows 12 and 13 use it too.
    E_GrSymbole = listBox(QStringLiteral("E__GrSymbole"), {kSpalteFeld, zeile(10) - 15, 1260, kHoeheListe});
    setFeldname(E_GrSymbole, QStringLiteral("Größe der Einzelpunkte"));
    E_Schrankenwert =
        box("E__Schrankenwert", QStringLiteral("Schrankenwert"), {kLinks, zeile(11), kBreiteBox, kHoeheBox});
    QLabel* abbruch = label(QStringLiteral("Label_Abbruch"), QStringLiteral("Abbruch der Summenkurve bei:"),
                            {kLinks, zeile(12) + 30, kBreiteBox, 255});
    E_AbbruchProz = textBox(QStringLiteral("E__AbbruchProz"), {kSpalteFeld, zeile(12), 1260, kHoeheFeld},
                            Qt::AlignRight | Qt::AlignVCenter);
    abbruch->setBuddy(E_AbbruchProz);
    label(QStringLiteral("Label_SumProzent"), QStringLiteral("Sum-%"), {kSpalteFeld + 1340, zeile(12) + 30, 900, 255});
    QLabel* strich = label(QStringLiteral("Label_Strichstaerke"), QStringLiteral("Strichstärke Kurven:"),
                           {kLinks, zeile(13) + 30, kBreiteBox, 255});
    E_StrStKurven = listBox(QStringLiteral("E__StrStKurven"), {kSpalteFeld, zeile(13) - 15, 1260, kHoeheListe});
    strich->setBuddy(E_StrStKurven);

    // ---- "Maße Diagramm" ------------------------------------------------------------------------
    line(QStringLiteral("Line_Masse"), {kLinks, kMasseTrenner, 6690, 30});
    ueberschrift("Label_Masse", QStringLiteral("Maße Diagramm"), kLinks, kMasseTrenner + 120);
    // Builds a measure row of three parts: caption, centred box and the unit. The unit label takes
    // the box name into its own name, which keeps the names of the four "cm" labels distinct.
    const auto mass = [&](const char* name, const char* caption, int row) {
        QLabel* l = label(QStringLiteral("Label_") + QString::fromUtf8(name), QString::fromUtf8(caption),
                          {kLinks, masseZeile(row) + 30, 1560, 255});
        QLineEdit* feld = textBox(QString::fromUtf8(name), {1800, masseZeile(row), 900, kHoeheFeld}, Qt::AlignCenter);
        l->setBuddy(feld);
        label(QStringLiteral("Label_cm_") + QString::fromUtf8(name), QStringLiteral("cm"),
              {2760, masseZeile(row) + 30, 360, 255});
        return feld;
    };
    E_DiagAnfangLinks = mass("E_DiagAnfangLinks", "Anfang links:", 0);
    E_DiagAnfangOben = mass("E_DiagAnfangOben", "Anfang oben:", 1);
    E_DiagrammBreite = mass("E_DiagrammBreite", "Breite Diagramm:", 2);
    E_DiagrammHoehe = mass("E_DiagrammHöhe", "Höhe Diagramm:", 3);
    E_UeberschriftZ =
        box("E_ÜberschriftZ", QStringLiteral("Überschrift zeichnen"), {kSpalteFeld, masseZeile(0), 3000, kHoeheBox});
    // The list is created and assigned to its member inside the setBuddy argument, which saves a
    // named label. The other font size lists below follow the same pattern; the member is set once
    // the statement has finished.
    label(QStringLiteral("Label_SchriftUeberschrift"), QStringLiteral("Schriftgröße Überschrift:"),
          {kSpalteFeld, masseZeile(1) + 30, 2100, 255})
        ->setBuddy(E_SchriftgrUeS =
                       listBox(QStringLiteral("E_SchriftgrÜS"), {5640, masseZeile(1) - 15, 900, kHoeheListe}));
    label(QStringLiteral("Label_SchriftDiagramm"), QStringLiteral("Schriftgröße Diagramm:"),
          {kSpalteFeld, masseZeile(2) + 30, 2100, 255})
        ->setBuddy(E_SchriftgroesseDiagramm =
                       listBox(QStringLiteral("E_SchriftgrößeDiagramm"), {5640, masseZeile(2) - 15, 900, kHoeheListe}));

    // ---- "Ordinate (Y-Achse)" ---------------------------------------------------------------------
    ueberschrift("Label_Ordinate", QStringLiteral("Ordinate (Y-Achse)"), kRechts, 120);
    frame(QStringLiteral("Frame_Ordinate"), QStringLiteral("Primäre Ordinate (permanent)"),
          {kRechts, 360, kRechterRand - kRechts, 585});
    // The number given to each option is the value that showOption and storeOption exchange with
    // the settings: here 1 is linear and 2 logarithmic. Renumbering would change what saved
    // settings mean.
    ordinate = optionGroup();
    E_OrdinateLinear = optionButton(ordinate, 1, QStringLiteral("E_OrdinateLinear"),
                                    QStringLiteral("linear (Standard)"), {kRechts + 120, 630, 2640, kHoeheBox});
    E_OrdinateLoga = optionButton(ordinate, 2, QStringLiteral("E_OrdinateLoga"), QStringLiteral("logarithmisch"),
                                  {kSpalteListe + 120, 630, 2640, kHoeheBox});
    E_Ordinate2Z =
        box("E_Ordinate2Z", QStringLiteral("Sekundäre Ordinate (Rückstand)"), {kRechts, 1050, 2880, kHoeheBox});
    E_Ordinate2Z_Hinweis =
        label(QStringLiteral("E_Ordinate2Z_Hinweis"), QStringLiteral("Zur Einblendung Statistik deaktivieren!"),
              {kSpalteListe, 1065, kRechterRand - kSpalteListe, 255}, kRot);
    // Hidden until ruleG shows it, together with the locked check box it explains.
    E_Ordinate2Z_Hinweis->hide();
    E_TickmYZ = box("E_TickmYZ", QStringLiteral("Tickmarken zeichnen"), {kRechts, 1365, 2880, kHoeheBox});

    // ---- "Abszisse (X-Achse)" ---------------------------------------------------------------------
    ueberschrift("Label_Abszisse", QStringLiteral("Abszisse (X-Achse)"), kRechts, 1740);
    frame(QStringLiteral("Frame_Abszisse1"), QStringLiteral("Primäre Abszisse (permanent)"),
          {kRechts, 1980, 2880, 1140});
    // The units are numbered 1 for mm, 2 for µm and 3 for Phi, and abszisse2 below uses the same
    // numbers. The separate groups let each axis have a unit of its own.
    abszisse1 = optionGroup();
    E_Absz1mm = optionButton(abszisse1, 1, QStringLiteral("E_Absz1mm"), QStringLiteral("Korndurchmesser in mm"),
                             {kRechts + 120, 2250, 2640, kHoeheBox});
    E_Absz1um = optionButton(abszisse1, 2, QStringLiteral("E_Absz1µm"), QStringLiteral("Korndurchmesser in µm"),
                             {kRechts + 120, 2535, 2640, kHoeheBox});
    E_Absz1Phi = optionButton(abszisse1, 3, QStringLiteral("E_Absz1Phi"), QStringLiteral("Phi-Wert"),
                              {kRechts + 120, 2820, 2640, kHoeheBox});
    E_SekAbszZ =
        box("E_SekAbszZ", QStringLiteral("Sekundäre Abszisse zeichnen"), {kSpalteListe, 1995, kBreiteListe, kHoeheBox});
    // This frame has no title of its own; the check box above it serves as one. It starts lower
    // than the primary frame but ends level with it: 2190 + 930 and 1980 + 1140 both give 3120.
    frame(QStringLiteral("Frame_Abszisse2"), QString(), {kSpalteListe, 2190, kBreiteListe, 930});
    abszisse2 = optionGroup();
    E_Absz2mm = optionButton(abszisse2, 1, QStringLiteral("E_Absz2mm"), QStringLiteral("Korndurchmesser in mm"),
                             {kSpalteListe + 120, 2250, 2640, kHoeheBox});
    E_Absz2um = optionButton(abszisse2, 2, QStringLiteral("E_Absz2µm"), QStringLiteral("Korndurchmesser in µm"),
                             {kSpalteListe + 120, 2535, 2640, kHoeheBox});
    E_Absz2Phi = optionButton(abszisse2, 3, QStringLiteral("E_Absz2Phi"), QStringLiteral("Phi-Wert"),
                              {kSpalteListe + 120, 2820, 2640, kHoeheBox});
    Label21 = label(QStringLiteral("Label21"), QStringLiteral("Minimum:"), {kRechts, 3300, 1080, 255});
    E_SkalaMin = listBox(QStringLiteral("E_SkalaMin"), {kRechts + 1140, 3255, 1320, kHoeheListe});
    Label21->setBuddy(E_SkalaMin);
    Label22 = label(QStringLiteral("Label22"), QStringLiteral("Maximum:"), {kRechts, 3645, 1080, 255});
    E_SkalaMax = listBox(QStringLiteral("E_SkalaMax"), {kRechts + 1140, 3600, 1320, kHoeheListe});
    Label22->setBuddy(E_SkalaMax);
    frame(QStringLiteral("Frame_Skala"), QString(), {kSpalteListe, 3210, kBreiteListe, 705});
    // The numbering is the reverse of the ordinate's: here 1 is logarithmic and 2 linear. Don't
    // share constants or code between the two groups without allowing for that.
    skala = optionGroup();
    E_AbszLoga = optionButton(skala, 1, QStringLiteral("E_AbszLoga"), QStringLiteral("logarithmische Skala"),
                              {kSpalteListe + 120, 3300, 2640, kHoeheBox});
    E_AbszLinear = optionButton(skala, 2, QStringLiteral("E_AbszLinear"), QStringLiteral("lineare Skalierung"),
                                {kSpalteListe + 120, 3585, 2640, kHoeheBox});

    // ---- "Diagrammkopf / Gitter" ------------------------------------------------------------------
    ueberschrift("Label_Kopf", QStringLiteral("Diagrammkopf / Gitter"), kRechts, 4080);
    E_FraktionierungZ =
        box("E_FraktionierungZ", QStringLiteral("Fraktionierung im Diagrammkopf:"), {kRechts, 4380, 2880, kHoeheBox});
    E_FraktionierungL = listBox(QStringLiteral("E_FraktionierungL"), {kSpalteListe, 4365, kBreiteListe, kHoeheListe});
    setFeldname(E_FraktionierungL, QStringLiteral("Fraktionierung im Diagrammkopf"));
    label(QStringLiteral("Label_SchriftKopf"), QStringLiteral("Schriftgröße Diagrammkopf:"),
          {kRechts + 270, 4755, 2610, 255})
        ->setBuddy(E_SchriftGrKopf =
                       listBox(QStringLiteral("E_SchriftGrKopf"), {kSpalteListe, 4710, 900, kHoeheListe}));
    E_BenennungZ =
        box("E_BenennungZ", QStringLiteral("Kurzzeichen im Diagrammkopf:"), {kRechts, 5070, 2880, kHoeheBox});
    E_BenennungL = listBox(QStringLiteral("E_BenennungL"), {kSpalteListe, 5055, kBreiteListe, kHoeheListe});
    setFeldname(E_BenennungL, QStringLiteral("Kurzzeichen im Diagrammkopf"));
    E_GitterYZ = box("E_GitterYZ", QStringLiteral("Gitterlinien zeichnen"), {kRechts, 5415, 2880, kHoeheBox});

    // ---- "Legende / Statistik" --------------------------------------------------------------------
    ueberschrift("Label_Legende", QStringLiteral("Legende / Statistik"), kRechts, 5820);
    E_LegendeZ = box("E_LegendeZ", QStringLiteral("Legende zeichnen"), {kRechts, 6120, 2880, kHoeheBox});
    // The long caption takes the whole row; its text box stands beside it in the list column of
    // the row below.
    E_LegendeUeSZ =
        box("E_LegendeÜSZ", QStringLiteral("Überschrift der Legende zeichnen (nur ohne sekundäre Abszisse)"),
            {kRechts, 6435, kRechterRand - kRechts, kHoeheBox});
    E_LegendeUeS = textBox(QStringLiteral("E_LegendeÜS"), {kSpalteListe, 6720, kBreiteListe, kHoeheFeld});
    // QLineEdit applies this limit to setText as well as to typing, so a longer heading from the
    // settings would be cut when shown.
    E_LegendeUeS->setMaxLength(255);
    E_StatRechtsZ = box("E_StatRechtsZ", QStringLiteral("Statistik tabellarisch ausgeben (ersetzt sekundäre Ordinate)"),
                        {kRechts, 7065, kRechterRand - kRechts, kHoeheBox});
    label(QStringLiteral("Label_SchriftLegende"), QStringLiteral("Schriftgröße Legende und Statistik:"),
          {kRechts, 7425, 2880, 255})
        ->setBuddy(E_SchrGrLegende =
                       listBox(QStringLiteral("E_SchrGrLegende"), {kSpalteListe, 7380, 900, kHoeheListe}));

    // ---- Button column ------------------------------------------------------------------------------
    Label17 = literaturLink(QStringLiteral("Label17"), {13680, 7140, 1200, 255});
    link_hilfe = hilfeLink(QStringLiteral("link_hilfe_Vorb_Schlüssel"),
                           QStringLiteral("einstellungen_diagrammdesign.html"), {13680, 7440, 1200, 255});

    // ---- Rules --------------------------------------------------------------------------------------
    connect(E_Kornsummenkurve, &QCheckBox::toggled, this, [this] { ruleA(); });
    // Switching the scale makes both buttons send toggled, one going off and one coming on. Only
    // the one coming on runs ruleB, so a change is handled once, when the new choice can already
    // be read from E_AbszLinear.
    for (QRadioButton* option : {E_AbszLinear, E_AbszLoga})
        connect(option, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected)
                ruleB();
        });
    connect(E_BenennungZ, &QCheckBox::toggled, this, [this] { ruleC(); });
    connect(E_FraktionierungZ, &QCheckBox::toggled, this, [this] { ruleD(); });
    connect(E_LegendeUeSZ, &QCheckBox::toggled, this, [this] { ruleE(); });
    connect(E_SekAbszZ, &QCheckBox::toggled, this, [this] { ruleF(); });
    connect(E_StatRechtsZ, &QCheckBox::toggled, this, [this] { ruleG(); });

    // toggled is sent only when a state changes, so a box that starts clear and stays clear would
    // never run its rule. This call gives the controls a matching state from the start. It comes
    // last because the rules reach into groups all over the dialog and need every control to
    // exist.
    loadRules();
}

// Lets the residual curve, its colour and the right ordinate's colour be edited only while the
// mean curve is ticked, and greys two hints otherwise. Ticks and colours are left alone, so they
// are back as they were when the mean curve is ticked again. loadRules does not call this rule;
// closingRules sets the same controls from the setting.
void FEinstellungenDiagramm::ruleA()
{
    const bool an = E_Kornsummenkurve->isChecked();
    // The casts give the braced list one element type; pointers to different widget classes could
    // not form a list to loop over.
    for (QWidget* w : {static_cast<QWidget*>(E_Rueckstandskurve), static_cast<QWidget*>(E_FarbeRueckstand),
                       static_cast<QWidget*>(AwFarbeRueckstand), static_cast<QWidget*>(E_FarbeROrdZ)})
        w->setEnabled(an);
    const int32_t farbe = an ? kSchwarz : einstellungen().LabelGrau;
    kit::setForeColour(Label14, farbe);
    kit::setForeColour(Label16, farbe);
}

// With a linear scale the limits, the secondary abscissa and the header's fractions cannot be
// edited. Only the enabled state changes, so a ticked box stays ticked. The three unit options of
// the secondary abscissa are also set by ruleF, so the rule that ran last decides their state.
void FEinstellungenDiagramm::ruleB()
{
    const bool linear = E_AbszLinear->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(E_SkalaMax), static_cast<QWidget*>(E_SkalaMin), static_cast<QWidget*>(E_SekAbszZ),
          static_cast<QWidget*>(E_FraktionierungZ), static_cast<QWidget*>(E_Absz2mm), static_cast<QWidget*>(E_Absz2um),
          static_cast<QWidget*>(E_Absz2Phi)})
        w->setEnabled(!linear);
    const int32_t farbe = linear ? einstellungen().LabelGrau : kSchwarz;
    kit::setForeColour(Label21, farbe);
    kit::setForeColour(Label22, farbe);
}

// The list follows its box, as in ruleD. A disabled list keeps its text, so ticking the box again
// brings back the earlier choice.
void FEinstellungenDiagramm::ruleC()
{
    E_BenennungL->setEnabled(E_BenennungZ->isChecked());
}

void FEinstellungenDiagramm::ruleD()
{
    E_FraktionierungL->setEnabled(E_FraktionierungZ->isChecked());
}

// ruleF and closingRules set this text box too, so the state given here holds only until one of
// them runs.
void FEinstellungenDiagramm::ruleE()
{
    E_LegendeUeS->setEnabled(E_LegendeUeSZ->isChecked());
}

// The legend's heading is offered only without a secondary abscissa, as its caption says. Ticking
// the abscissa locks the heading's box and text but removes neither; clearing it unlocks both,
// whatever ruleE set before.
void FEinstellungenDiagramm::ruleF()
{
    const bool sekundaer = E_SekAbszZ->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(E_LegendeUeSZ), static_cast<QWidget*>(E_LegendeUeS), static_cast<QWidget*>(E_Absz2mm),
          static_cast<QWidget*>(E_Absz2um), static_cast<QWidget*>(E_Absz2Phi)})
        w->setEnabled(!sekundaer);
}

// The statistics table and the secondary ordinate exclude each other, and the table wins. Ticking
// it clears and locks the ordinate's box, sets that caption in italics, shows the hint and turns
// its own caption red. Clearing it undoes the lock and the marking.
void FEinstellungenDiagramm::ruleG()
{
    const bool statistik = E_StatRechtsZ->isChecked();
    // The tick is removed, not remembered: after the statistics are switched off, the user has to
    // tick the secondary ordinate again.
    if (statistik)
        E_Ordinate2Z->setChecked(false);
    E_Ordinate2Z->setEnabled(!statistik);
    setItalic(E_Ordinate2Z, statistik);
    E_Ordinate2Z_Hinweis->setVisible(statistik);
    kit::setForeColour(E_StatRechtsZ, statistik ? kRot : kSchwarz);
}

// Sets the starting state from the constructor, before any setting is shown. It also fixes
// schluessel7_, which showSettings reads, so it has to run first. The key is looked up once, and
// no rule enables the envelope boxes again, so they stay locked in this dialog.
void FEinstellungenDiagramm::loadRules()
{
    // Key 7 knows one estimate only: the envelope boxes cannot be ticked. The settings are left
    // alone here; the opener shows both boxes clear, and only an OK stores that.
    schluessel7_ = GewaehlterSchluessel() == 7;
    if (schluessel7_) {
        E_HuellkOben->setEnabled(false);
        E_HuellkUnten->setEnabled(false);
    }
    // The order counts where rules share a control. ruleE and ruleF both set E_LegendeUeS, and
    // ruleF comes second: with all boxes still clear, ruleE disables the text box and ruleF
    // enables it again.
    ruleE();
    ruleF();
    ruleB();
    ruleD();
    ruleC();
    ruleG();
}

// Runs at the end of showSettings and settles controls whose state would otherwise depend on which
// boxes happened to change. If the heading's box goes from ticked to clear while the secondary
// abscissa stays clear, only ruleE runs and disables the text box; here it is enabled again, since
// the abscissa alone decides.
void FEinstellungenDiagramm::closingRules()
{
    const bool sekundaer = E_SekAbszZ->isChecked();
    E_LegendeUeSZ->setEnabled(!sekundaer);
    E_LegendeUeS->setEnabled(!sekundaer);

    // The mean curve from the setting rather than from its box.
    const Einstellungen& e = einstellungen();
    for (QWidget* w : {static_cast<QWidget*>(E_Rueckstandskurve), static_cast<QWidget*>(E_FarbeRueckstand),
                       static_cast<QWidget*>(AwFarbeRueckstand), static_cast<QWidget*>(E_FarbeROrdZ)})
        w->setEnabled(e.ZeigeKornsummenkurve != 0);
    // A flag of -1 gives enabled controls and black hints, a flag of 0 disabled controls and grey
    // ones.
    const int32_t farbe = e.ZeigeKornsummenkurve == -1 ? kSchwarz : e.LabelGrau;
    kit::setForeColour(Label14, farbe);
    kit::setForeColour(Label16, farbe);
}

// Copies the settings into the controls and only reads them. Lists come first, because filling
// clears them, then the values, then closingRules. Moving a line among the values can change the
// result wherever the box has a rule.
void FEinstellungenDiagramm::showSettings()
{
    const Einstellungen& e = einstellungen();

    // The lists, each cleared and filled in its order; their texts follow with the settings.
    fillList(E_FraktionierungL, fraktionierungen(), QString());
    // The short-name standard is kept as its text, which is shown unchanged further down, whereas
    // the fraction standard is kept as a number and has to be looked up.
    fillList(E_BenennungL, {QStringLiteral("DIN 4022-1"), QStringLiteral("DIN EN ISO 14688-1")}, QString());
    fillList(E_SkalaMax, {QStringLiteral("10"), QStringLiteral("100")}, QString());
    fillList(E_SkalaMin, {QStringLiteral("0,001"), QStringLiteral("0,01")}, QString());
    fillList(E_StrStKurven, zahlen(1, 20), QString());
    fillList(E_GrSymbole, zahlen(1, 20), QString());
    for (QComboBox* list : {E_SchriftgroesseDiagramm, E_SchriftGrKopf, E_SchrGrLegende})
        fillList(list, zahlen(4, 12), QString());
    fillList(E_SchriftgrUeS, zahlen(8, 16), QString());

    // The settings in this order: a check box or option given a new value runs its rule at once.
    showFlag(E_KeineBerechnung, e.ZeigeKeineBerechnungDiag);
    showColour(E_KeineBerechnungFarbe, e.FarbeKeineBerechnungDiag);
    showNumber(E_AbbruchProz, e.AbbruchProzent);
    showFlag(E_Bieske, e.ZeigeBieske);
    showFlag(E_Einzelp, e.ZeigeEinzelpunkte);
    showColour(E_FarbeBieske, e.FarbeBieske);
    showColour(E_FarbeKornsumme, e.FarbeKornsumme);
    showFlag(E_FarbeLOrdZ, e.OrdinateLinksFarbig);
    showColour(E_FarbeObGr, e.FarbeHuellkurven);
    showFlag(E_FarbeROrdZ, e.OrdinateRechtsFarbig);
    showColour(E_FarbeRueckstand, e.FarbeRueckstand);
    showColour(E_FarbeSaeule135, e.FarbeSaeule135);
    showColour(E_FarbeSaeule246, e.FarbeSaeule246);
    showColour(E_FarbeSchnittpD80, e.FarbeSchnittpunkte);
    showFlag(E_SaeulenZeichnen, e.ZeigeSaeulen);
    // The symbol size in tenths: 70 shows as 7, 75 as 7,5.
    E_GrSymbole->setEditText(platform::formatGeneralDouble(e.SymbolGroesse / 10.0));
    // schluessel7_ comes from loadRules. With key 7 both envelope boxes are shown clear even where
    // the settings have them on.
    showFlag(E_HuellkOben, schluessel7_ ? int16_t(0) : e.ZeigeHuellkurveOben);
    showFlag(E_HuellkUnten, schluessel7_ ? int16_t(0) : e.ZeigeHuellkurveUnten);
    showFlag(E_Kornsummenkurve, e.ZeigeKornsummenkurve);
    showFlag(E_Rueckstandskurve, e.ZeigeRueckstandskurve);
    showFlag(E_SchnittpD80, e.ZeigeSchnittpunktlinien);
    showFlag(E_Schrankenwert, e.ZeigeSchrankenwert);
    showNumber(E_StrStKurven, e.StrichstaerkeKurven);
    showFlag(E_Stuetzstellen, e.ZeigeStuetzstellen);
    showOption(abszisse1, e.Absz1Einheit);
    showOption(abszisse2, e.Absz2Einheit);
    showOption(skala, e.AbszSkala);
    E_BenennungL->setEditText(e.BenennungNorm);
    showFlag(E_BenennungZ, e.ZeigeBenennung);
    showNumber(E_DiagAnfangLinks, e.DiagAnfangLinks);
    showNumber(E_DiagAnfangOben, e.DiagAnfangOben);
    showNumber(E_DiagrammBreite, e.DiagBreite);
    showNumber(E_DiagrammHoehe, e.DiagHoehe);
    showFlag(E_UeberschriftZ, e.ZeigeDiagUeberschrift);
    // Code 3 shows the entry at index 2, "DIN 18123". The check keeps at() inside the list; for a
    // code outside 1 to 4 no text is set, and an OK without a choice then goes to the refusal
    // branch in storeSettings.
    if (e.FraktionierungNorm >= 1 && e.FraktionierungNorm <= 4)
        E_FraktionierungL->setEditText(fraktionierungen().at(e.FraktionierungNorm - 1));
    showFlag(E_FraktionierungZ, e.ZeigeFraktionierung);
    showFlag(E_GitterYZ, e.ZeigeGitter);
    E_LegendeUeS->setText(e.LegendeUeberschrift);
    showFlag(E_LegendeUeSZ, e.ZeigeLegendeUeberschrift);
    showFlag(E_LegendeZ, e.ZeigeLegende);
    showFlag(E_Ordinate2Z, e.ZeigeOrdinate2);
    showOption(ordinate, e.OrdinateSkala);
    showNumber(E_SchriftGrKopf, e.SchriftGrDiagKopf);
    showNumber(E_SchriftgroesseDiagramm, e.SchriftGrDiagramm);
    showNumber(E_SchriftgrUeS, e.SchriftGrDiagUeberschrift);
    showFlag(E_SekAbszZ, e.ZeigeSekAbszisse);
    showNumber(E_SkalaMax, e.SkalaMax);
    showNumber(E_SkalaMin, e.SkalaMin);
    // Has to come after E_Ordinate2Z. If the settings hold both flags, the ordinate is ticked
    // first and ruleG clears it as this box is ticked; the other way round, showing the ordinate
    // would tick it again beside the statistics.
    showFlag(E_StatRechtsZ, e.StatistikRechts);
    showFlag(E_TickmYZ, e.ZeigeTickmarken);
    showNumber(E_SchrGrLegende, e.SchriftGrLegende);

    closingRules();
}

// Writes straight into the settings object, one control at a time, grouped as in the dialog. The
// fields do not wait for each other: a refused symbol size or fraction standard keeps its old
// value, and the lines after it still run.
void FEinstellungenDiagramm::storeSettings()
{
    Einstellungen& e = einstellungen();

    // "Darstellung"
    storeFlag(E_Kornsummenkurve, e.ZeigeKornsummenkurve);
    storeColour(E_FarbeKornsumme, e.FarbeKornsumme);
    storeFlag(E_FarbeLOrdZ, e.OrdinateLinksFarbig);
    storeFlag(E_HuellkOben, e.ZeigeHuellkurveOben);
    storeColour(E_FarbeObGr, e.FarbeHuellkurven);
    storeFlag(E_HuellkUnten, e.ZeigeHuellkurveUnten);
    storeFlag(E_Rueckstandskurve, e.ZeigeRueckstandskurve);
    storeColour(E_FarbeRueckstand, e.FarbeRueckstand);
    storeFlag(E_FarbeROrdZ, e.OrdinateRechtsFarbig);
    storeFlag(E_SaeulenZeichnen, e.ZeigeSaeulen);
    storeColour(E_FarbeSaeule135, e.FarbeSaeule135);
    storeColour(E_FarbeSaeule246, e.FarbeSaeule246);
    storeFlag(E_Bieske, e.ZeigeBieske);
    storeColour(E_FarbeBieske, e.FarbeBieske);
    storeFlag(E_SchnittpD80, e.ZeigeSchnittpunktlinien);
    storeColour(E_FarbeSchnittpD80, e.FarbeSchnittpunkte);
    storeFlag(E_KeineBerechnung, e.ZeigeKeineBerechnungDiag);
    storeColour(E_KeineBerechnungFarbe, e.FarbeKeineBerechnungDiag);
    storeFlag(E_Stuetzstellen, e.ZeigeStuetzstellen);
    storeFlag(E_Einzelp, e.ZeigeEinzelpunkte);
    {
        // Tenths: the typed size times 10, rounded half to even ("7,25" gives 72). The marker
        // must have a size to be drawn.
        bool ok = false;
        // The box shows whole units while the setting counts tenths, so "7,5" becomes 75. ok tells
        // whether the text was a number.
        const double zehntel = platform::parseNumber(E_GrSymbole->currentText(), &ok) * 10.0;
        // Rounds only a finite number. Unreadable text gives 0.0 and is refused below because ok
        // is false; an infinite product also gives 0.0 but still has to pass the size rule.
        const double ganz = ok && std::isfinite(zehntel) ? platform::roundHalfEven(zehntel) : 0.0;
        // The rule checks the rounded value, the one that would be stored, and the conversion to
        // int16_t happens only after it has agreed. A refusal leaves SymbolGroesse unchanged and
        // gives one of two reasons: not a number, or the rule's own.
        if (ok && settings::regelSymbolgroesse().gilt(ganz))
            e.SymbolGroesse = int16_t(ganz);
        else
            eingabeAbgelehnt(E_GrSymbole, E_GrSymbole->currentText(),
                             ok ? settings::regelSymbolgroesse().grund() : grundKeineZahl(E_GrSymbole->currentText()));
    }
    storeFlag(E_Schrankenwert, e.ZeigeSchrankenwert);
    storeNumber(E_AbbruchProz, e.AbbruchProzent, settings::regelProzent());
    // The drawing takes line widths of 1 pixel and more.
    storeNumber(E_StrStKurven, e.StrichstaerkeKurven, 1, INT16_MAX);

    // "Maße Diagramm"
    storeOffsetCm(E_DiagAnfangLinks, e.DiagAnfangLinks);
    storeOffsetCm(E_DiagAnfangOben, e.DiagAnfangOben);
    storeSizeCm(E_DiagrammBreite, e.DiagBreite);
    storeSizeCm(E_DiagrammHoehe, e.DiagHoehe);
    storeFlag(E_UeberschriftZ, e.ZeigeDiagUeberschrift);
    storeFontSize(E_SchriftgrUeS, e.SchriftGrDiagUeberschrift);
    storeFontSize(E_SchriftgroesseDiagramm, e.SchriftGrDiagramm);

    // Ordinate and abscissa
    storeOption(ordinate, e.OrdinateSkala);
    storeFlag(E_Ordinate2Z, e.ZeigeOrdinate2);
    storeFlag(E_TickmYZ, e.ZeigeTickmarken);
    storeOption(abszisse1, e.Absz1Einheit);
    storeFlag(E_SekAbszZ, e.ZeigeSekAbszisse);
    storeOption(abszisse2, e.Absz2Einheit);
    // Minimum and maximum go in as a pair, with both boxes and both fields in one call, unlike the
    // measures above, which are stored one by one.
    storeScaleLimits(E_SkalaMin, E_SkalaMax, e.SkalaMin, e.SkalaMax);
    storeOption(skala, e.AbszSkala);

    // Header of the diagram and grid
    storeFlag(E_FraktionierungZ, e.ZeigeFraktionierung);
    // Only a text from the list has a code, so what is stored here lies between 1 and 4. Any other
    // text gives 0: it is reported as refused, and the earlier standard stays in force.
    if (const int16_t code = fraktionierungsCode(E_FraktionierungL->currentText()); code != 0)
        e.FraktionierungNorm = code;
    else
        eingabeAbgelehnt(E_FraktionierungL, E_FraktionierungL->currentText(), QStringLiteral("kein Eintrag der Liste"));
    storeFontSize(E_SchriftGrKopf, e.SchriftGrDiagKopf);
    storeFlag(E_BenennungZ, e.ZeigeBenennung);
    storeList(E_BenennungL, &Einstellungen::BenennungNorm);
    storeFlag(E_GitterYZ, e.ZeigeGitter);

    // Legend and statistics
    storeFlag(E_LegendeZ, e.ZeigeLegende);
    storeFlag(E_LegendeUeSZ, e.ZeigeLegendeUeberschrift);
    storeFixedText(E_LegendeUeS, e.LegendeUeberschrift);
    storeFlag(E_StatRechtsZ, e.StatistikRechts);
    storeFontSize(E_SchrGrLegende, e.SchriftGrLegende);
}

void EinstellungenDiagrammZeigen(const SettingsDialogServices& services)
{
    openSettingsDialog<FEinstellungenDiagramm>(services);
}

} // namespace settings::dialogs
