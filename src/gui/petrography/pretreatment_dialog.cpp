/*
 * Builds the dialog that picks the description key and its pre-treatment switches, and moves its
 * entries to and from settings::einstellungen(). Selecting a key's option runs
 * SchluesselDarstellungAnwenden, which takes that key's column from a fixed table, refills the
 * grade table and enables or clears the dependent switches. showSettings therefore selects the
 * option first and writes the stored ranges and marks over the column's texts afterwards. Storing
 * copies the boxes and then, for every key but 5, replaces the displayed ranges by plain numbers
 * from a second table. Key 5 has editable ranges, so its entries are checked instead.
 */
#include "gui/petrography/pretreatment_dialog.h"

#include "gui/kit/controls.h"
#include "gui/kit/shapes.h"
#include "platform/numbers.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace petrography::dialogs {

using namespace settings::dialogs;

namespace {

// The three rectangles belong to OK, "Übernehmen" and "Abbrechen" in this order, each 480 twips
// below the one before (120, 600, 1080). OK is not the default button here because the constructor
// gives that role to UeButton.
constexpr SettingsDialogDesign kEntwurf{"FEinstellungenVorbehandlung",
                                        "Umwandlung undifferenzierter Kornfraktionen",
                                        kVorbehandlungBreite,
                                        kVorbehandlungHoehe,
                                        /*okIsDefault=*/false,
                                        /*hasApply=*/true,
                                        /*sizable=*/false,
                                        {11520, 120, 1215, 375},
                                        {11520, 600, 1215, 375},
                                        {11520, 1080, 1215, 375}};

// Colours (0x00BBGGRR).
constexpr int32_t kSchwarz = 0x00000000;
constexpr int32_t kWeiss = 0x00FFFFFF;
constexpr int32_t kHellgrau = 0x00C0C0C0;
constexpr int32_t kGrau = 0x00808080;

// The six key options with their captions and example texts.
struct SchluesselOption {
    const char* caption;
    const char* beispiel;
};
// The order must be that of kSchluessel: the constructor pairs entry i here with key i there, so
// an entry moved in one array alone would label an option with another key's caption.
constexpr SchluesselOption kOptionen[6] = {
    {"Symbolschlüssel Geologie (SEP)", "Kürzel: T,U,fU,mU,gU,S,fS,mS,gS,G,fG,mG,gG,X   Beispiel: mS-gS;fs4,fg2,u1"},
    {"DIN EN ISO 14688-1 (2003)", "Kurzzeichen: Cl,Si,Sa,Fsa,Msa,Csa,Gr,FGr,MGr,CGr,Co   Beispiel: sifsamsaCsa"},
    {"DIN 4022-1 (1987) / DIN 4023",
     "Kurzzeichen nach DIN 4022 oder Kurzform nach DIN 4023: T,U,fU,mU,gU,S,fS,mS,gS,G,fG,mG,gG,X"
     "                      Beispiel: gS,fg2,ms1"},
    {"TGL 24408 (1978)", "Abkürzungsschlüssel: T,U,S,SF,SM,SG,K,KF,KM,KG,E,B   Beispiel: KM,KF),KG(,SG!"},
    {"TGL 23984 (1971)", "T,Su,S,Fs,Ms,Gs,Ki,Fki,Mki,Gki,St,B    Beispiel: Gs,fki=,mki',ms,fs''"},
    {"DIN 4022 plus Prozentanteil", "Bsp: mS73,fs19,gs8"},
};

// What the key rule shows for one key.
enum class Hintergrund { Weiss, RandHellgrau, Gelb, Hellgrau }; // Rand: rows 1 and 5 light gray
// RandDurchgestrichen strikes the captions of rows 1 and 5 in light gray, for keys with three
// grades; AlleDurchgestrichen strikes all five but leaves them black.
enum class Stufen { Normal, RandDurchgestrichen, AlleDurchgestrichen };

// Purely what the dialog displays; the values that reach the settings for fixed keys come from
// Schluesselwerte. The table in spalte() fills the fields by position, so a field added or moved
// here must be added or moved in all six entries.
struct Schluesselspalte {
    const char* kuerzel[5];
    // Index 0 is the row "sehr schwach", index 4 "sehr stark". A fixed lower bound carries "> "
    // because the grade begins above it: "> 5" and "15" read as more than 5 up to 15.
    const char* min[5];
    const char* max[5];
    Hintergrund bereiche;      // background of the lower and upper boxes
    Hintergrund kuerzelFelder; // background of the mark boxes
    bool bereicheEditierbar;   // the ten range boxes can be typed into
    Stufen stufen;
    bool konvertierung; // Vorb_Konvertierung enabled
    bool semikolon;     // Vorb_Semikolon enabled with its tick; else unticked and disabled
    bool unterteilung;  // the four subdivision boxes, coarse silt and silt main component
    const char* kiesBeispiel;
};

// Finds a key's column by its position in kSchluessel, so the entries must stand in the same order
// as that array. The table is static, which keeps the returned reference valid after the call.
const Schluesselspalte& spalte(int key)
{
    static const Schluesselspalte spalten[6] = {
        {{"1", "2", "3", "4", "5"},
         {"> 0", "> 5", "> 15", "> 25", "> 35"},
         {"5", "15", "25", "35", "40"},
         Hintergrund::Weiss,
         Hintergrund::Weiss,
         false,
         Stufen::Normal,
         false,
         true,
         true,
         "Bsp: Umwandlung <G>  zu <mG,fg3,gg3> oder <G,gs3>  zu <mG,fg4,gs3,gg2>"},
        {{"", "", "", "", ""},
         {"", "> 0", "> 15", "> 30", ""},
         {"", "15", "30", "40", ""},
         Hintergrund::RandHellgrau,
         Hintergrund::RandHellgrau,
         false,
         Stufen::RandDurchgestrichen,
         false,
         false,
         true,
         "Bsp: Umwandlung <Gr>  zu <fgrcgrMGr> oder <csaGr>  zu <cgr'csafgr*MGr>"},
        {{"", "'", "", "*", ""},
         {"", "> 0", "> 15", "> 30", ""},
         {"", "15", "30", "40", ""},
         Hintergrund::RandHellgrau,
         Hintergrund::RandHellgrau,
         false,
         Stufen::RandDurchgestrichen,
         true,
         false,
         true,
         "Bsp: Umwandlung <G>  zu <mG,fg,gg> oder <G,gs>  zu <mG,fg*,gs,gg'>"},
        {{"", ")", "(", "!", ""},
         {"", "> 0", "> 10", "> 30", ""},
         {"", "10", "30", "40", ""},
         Hintergrund::RandHellgrau,
         Hintergrund::RandHellgrau,
         false,
         Stufen::RandDurchgestrichen,
         true,
         false,
         false,
         "Bsp: Umwandlung <K>  zu <KM,(KF,(KG> oder <K,(SG>  zu <KM,KF!,(SG,KG)>"},
        {{"''", "'", "", "-", "="},
         {"0", "10", "20", "30", "40"},
         {"10", "20", "30", "40", "50"},
         Hintergrund::Gelb,
         Hintergrund::Weiss,
         true,
         Stufen::Normal,
         false,
         false,
         false,
         "Bsp: Umwandlung <Ki>  zu <Mki,fki,gki> oder <Ki,gs>  zu <Mki,fki-,gs,gki'>"},
        {{"", "", "", "", ""},
         {"", "", "", "", ""},
         {"", "", "", "", ""},
         Hintergrund::Hellgrau,
         Hintergrund::Hellgrau,
         false,
         Stufen::AlleDurchgestrichen,
         false,
         false,
         false,
         ""},
    };
    // The position decides, not the key's number: the last entry belongs to key 7 although its
    // index is 5.
    for (int i = 0; i < 6; ++i)
        if (FEinstellungenVorbehandlung::kSchluessel[i] == key)
            return spalten[i];
    // A key outside the six gets the first column, so the caller has a valid reference in every
    // case.
    return spalten[0];
}

// What OK and "Übernehmen" store for the qualifier grades of a key: ranges and marks list.
// Key 5 keeps the ranges as typed (nullptr here).
struct Schluesselwerte {
    // Bounds without the "> " of the display, so that they can be read as numbers: row 2 of key 1
    // shows "> 5" and stores "5". An empty string means that the key has no such grade.
    const char* min[5];
    const char* max[5];
    const char* liste[5];
};

// Returns the fixed values of a key, or nullptr when there are none to impose: for key 5, whose
// ranges are typed, and for 0, when no option is selected. The caller tells these two apart. The
// pointers refer to static data and stay valid.
const Schluesselwerte* gespeicherteWerte(int key)
{
    static const Schluesselwerte schluessel1{
        {"0", "5", "15", "25", "35"}, {"5", "15", "25", "35", "40"}, {"1", "2", "3", "4", "5"}};
    static const Schluesselwerte schluessel2{
        {"", "0", "15", "30", ""}, {"", "15", "30", "40", ""}, {"", "", "", "", ""}};
    static const Schluesselwerte schluessel3{
        {"", "0", "15", "30", ""}, {"", "15", "30", "40", ""}, {"", "'", "", "*", ""}};
    static const Schluesselwerte schluessel4{
        {"", "0", "10", "30", ""}, {"", "10", "30", "40", ""}, {"", ")", "(", "!", ""}};
    static const Schluesselwerte schluessel7{{"", "", "", "", ""}, {"", "", "", "", ""}, {"", "", "", "", ""}};
    switch (key) {
    case 1: return &schluessel1;
    case 2: return &schluessel2;
    case 3: return &schluessel3;
    case 4: return &schluessel4;
    case 7: return &schluessel7;
    default: return nullptr;
    }
}

// The marks list that OK stores for key 5.
constexpr const char* kListeSchluessel5[5] = {"''", "'", "", "-", "="};

// Row numbers count from 0, so the light gray edge rows 1 and 5 are 0 and 4 here. For
// RandHellgrau, row 0 gives kHellgrau and row 2 gives kWeiss.
int32_t hintergrundFarbe(Hintergrund h, int zeile)
{
    switch (h) {
    case Hintergrund::Weiss: return kWeiss;
    case Hintergrund::RandHellgrau: return (zeile == 0 || zeile == 4) ? kHellgrau : kWeiss;
    case Hintergrund::Gelb: return 0x0000FFFF;
    case Hintergrund::Hellgrau: return kHellgrau;
    }
    // Reached just for a value outside the enumeration; every path thus returns a colour.
    return kWeiss;
}

// Works on a copy of the label's font and changes the strike-out alone, so size and weight stay.
// Caption colour and strike-out are set together, because a switch of key has to undo both.
void setStrikeOut(QLabel* label, bool on, int32_t colour)
{
    QFont font = label->font();
    font.setStrikeOut(on);
    label->setFont(font);
    kit::setForeColour(label, colour);
}

// The system's button-face colour, with which a frame shape does not show on the dialog.
int32_t buttonFace()
{
    // Read from the palette at each call, so it follows the colours in force when the dialog is
    // built, and turned into the 0x00BBGGRR order that borderColour uses.
    return kit::bgrFromColour(QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
}

} // namespace

// ---- The dialog --------------------------------------------------------------------------------

FEinstellungenVorbehandlung::FEinstellungenVorbehandlung(const SettingsDialogServices& services)
    : SettingsDialog(kEntwurf, services)
{
    // "Übernehmen" is the default button: Enter presses it (keyPressEvent).
    UeButton->setDefault(true);
    const QFont bold = dialogFont(true);

    // ---- Key area -----------------------------------------------------------------------------
    label(QStringLiteral("Label9"), QStringLiteral("Wahl des Beschreibungsschlüssels"), {240, 120, 4200, 255})
        ->setFont(bold);
    link_hilfe_Vorb_Schluessel = hilfeLink(QStringLiteral("link_hilfe_Vorb_Schlüssel"),
                                           QStringLiteral("einstellungen_schluessel.html"), {10200, 120, 855, 255});
    schluesselGruppe = optionGroup();
    for (int i = 0; i < 6; ++i) {
        // Rows of 420 twips: the last option stands at 480 + 5 * 420 = 2580 and its example text
        // ends at 2600 + 400 = 3000, just above the dividing line at 3060. A seventh row would
        // cross that line.
        const double top = 480 + i * 420;
        // The key itself, not the index, is the button's id in the group and the suffix of both
        // object names.
        const int key = kSchluessel[size_t(i)];
        Vorb_Schluessel_opt[size_t(i)] =
            optionButton(schluesselGruppe, key, QStringLiteral("Vorb_Schluessel_opt%1").arg(key),
                         QString::fromUtf8(kOptionen[i].caption), {240, top, 3000, 255});
        QLabel* beispiel = label(QStringLiteral("petroSymbol_opt%1").arg(key), QString::fromUtf8(kOptionen[i].beispiel),
                                 {3360, top + 20, 7800, 400}, kGrau);
        beispiel->setWordWrap(true);
        // Hidden until laden or SchluesselDarstellungAnwenden shows the example of the key
        // concerned.
        beispiel->hide();
        petroSymbol_opt[size_t(i)] = beispiel;
    }
    // Selected before the signals are connected below, so no rule runs yet on controls that do not
    // exist so far. The price is that selecting key 1 again later emits nothing, which laden makes
    // up for.
    Vorb_Schluessel_opt[0]->setChecked(true);
    auto* linie = new kit::LineShape(this);
    linie->setObjectName(QStringLiteral("Line1"));
    linie->setLine(120, 3060, 11280, 3060);
    auto* senkrecht = new kit::LineShape(this);
    senkrecht->setObjectName(QStringLiteral("Line2"));
    senkrecht->setLine(11400, 120, 11400, 8280);

    // ---- Conversion correction ------------------------------------------------------------------
    Vorb_Konvertierung =
        checkBox(QStringLiteral("Vorb_Konvertierung"),
                 QStringLiteral("Fehlerhafte Konvertierung des Beschreibungsschlüssels berücksichtigen"),
                 {240, 3180, 6000, 255});
    Label2 = label(QStringLiteral("Label2"),
                   QStringLiteral("Diese Option korrigiert fehlerhaft in den Symbolschlüssel Geologie konvertierte "
                                  "petrographische Beschreibungen. Ursprünglich in älteren "
                                  "Beschreibungsschlüsseln notierte und unter Nichtbeachtung der unterschiedlichen "
                                  "halbquantitativen Abstufungen der Nebenkomponentenanteile konvertierte "
                                  "Datensätze werden korrekt übersetzt und neu berechnet."),
                   {480, 3480, 5760, 1400}, kGrau);
    Label2->setWordWrap(true);

    // ---- Grade table --------------------------------------------------------------------------
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Gewichtsanteil"), {7800, 3180, 2820, 255}, kSchwarz,
                   Qt::AlignHCenter | Qt::AlignTop);
    Label3->setFont(bold);
    const char* const kopf[3] = {"min. [%]", "max. [%]", "Kürzel"};
    const double spalten[3] = {7800, 8760, 9720};
    for (int c = 0; c < 3; ++c)
        head[size_t(c)] = label(QStringLiteral("head_%1").arg(c + 1), QString::fromUtf8(kopf[c]),
                                {spalten[c], 3450, 900, 255}, kSchwarz, Qt::AlignHCenter | Qt::AlignTop);
    const char* const stufe[5] = {"sehr schwach", "schwach", "mittel", "stark", "sehr stark"};
    for (int r = 0; r < 5; ++r) {
        // Five rows of 330 twips: the last starts at 3750 + 4 * 330 = 5070 and ends at 5370,
        // inside the two frame shapes, which reach down to 3675 + 1770 = 5445.
        const double top = 3750 + r * 330;
        side[size_t(r)] = label(QStringLiteral("side_%1").arg(r + 1), QString::fromUtf8(stufe[r]),
                                {6480, top, 1200, 300}, kSchwarz, Qt::AlignLeft | Qt::AlignVCenter);
        I_min[size_t(r)] = textBox(QStringLiteral("I_min_%1").arg(r + 1), {spalten[0], top, 900, 300}, Qt::AlignCenter);
        I_max[size_t(r)] = textBox(QStringLiteral("I_max_%1").arg(r + 1), {spalten[1], top, 900, 300}, Qt::AlignCenter);
        K[size_t(r)] = textBox(QStringLiteral("K_%1").arg(r + 1), {spalten[2], top, 900, 300}, Qt::AlignCenter);
        // A refused entry is named by its row and column, as the settings file's message names it.
        const std::array<QLineEdit*, 3> zeile{I_min[size_t(r)], I_max[size_t(r)], K[size_t(r)]};
        // The box in row "schwach" and the first column is named "Gewichtsanteil schwach, min.
        // [%]". Both parts go into one arg call, so the percent sign of a heading is not searched
        // for place markers again.
        for (size_t c = 0; c < zeile.size(); ++c)
            setFeldname(
                zeile[c],
                QStringLiteral("Gewichtsanteil %1, %2").arg(QString::fromUtf8(stufe[r]), QString::fromUtf8(kopf[c])));
    }
    Shape1 = new kit::RectangleShape(kit::RectangleShape::Style::Frame, this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // Shape1 spans 7725 to 9675 twips and so encloses the min. and max. columns, which end at
    // 9660. Shape2, starting at the same corner, runs to 10635 and takes in the marks column as
    // well, which ends at 10620.
    Shape1->setTwips(7725, 3675, 1950, 1770);
    Shape2 = new kit::RectangleShape(kit::RectangleShape::Style::Frame, this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setTwips(7725, 3675, 2910, 1770);
    for (kit::RectangleShape* shape : {Shape1, Shape2}) {
        shape->borderColour = 0x000000FF;
        shape->borderWidth = 3;
    }

    // ---- Subdivision of undifferentiated gravel and sand ---------------------------------------
    QGroupBox* frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("Umwandlung undifferenzierter Kornfraktionen"),
                              {120, 5520, 4320, 1500});
    frame3->setFont(bold);
    link_hilfe_Vorb_Umwandlung = hilfeLink(QStringLiteral("link_hilfe_Vorb_Umwandlung"),
                                           QStringLiteral("einstellungen_vorbehandlung.html"), {3480, 5790, 855, 255});
    // The places of these boxes count from the dialog's corner and not from the frame's: they run
    // from 5820 to 6975 and the frame from 5520 to 7020. Moving the frame means moving the boxes
    // too.
    Vorb_UmwandelnKies_HK = checkBox(QStringLiteral("Vorb_UmwandelnKies_HK"),
                                     QStringLiteral("Hauptbestandteil Kies untergliedern"), {240, 5820, 3200, 255});
    Vorb_UmwandelnKies = checkBox(QStringLiteral("Vorb_UmwandelnKies"),
                                  QStringLiteral("Nebenbestandteil Kies/kiesig untergliedern"), {240, 6120, 3900, 255});
    Vorb_UmwandelnSand_HK = checkBox(QStringLiteral("Vorb_UmwandelnSand_HK"),
                                     QStringLiteral("Hauptbestandteil Sand untergliedern"), {240, 6420, 3900, 255});
    Vorb_UmwandelnSand = checkBox(QStringLiteral("Vorb_UmwandelnSand"),
                                  QStringLiteral("Nebenbestandteil Sand/sandig untergliedern"), {240, 6720, 3900, 255});

    QGroupBox* frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("Hinweise"), {4560, 5520, 6720, 2000});
    kit::setForeColour(frame1, kGrau);
    Label1 = label(QStringLiteral("Label1"),
                   QStringLiteral("Bei der automatischen Unwandlung undifferenzierter Kornfraktionen - wie "
                                  "beispielsweise der Angabe \"S\" für Sand - wird eine normalverteilte "
                                  "Kornzusammensetzung der Bohrgutprobe angenommen. Als neue Hauptkomponente wird "
                                  "der Mittelteil der Fraktion (Bsp: mS bei \"S\") angenommen. Die Anwendung dieser "
                                  "Option unterliegt der Verantwortung des Nutzers und kann eine fachgerechte und "
                                  "differenzierte Bohrgutansprache nicht ersetzen! "),
                   {4680, 5850, 6480, 1170}, kGrau);
    Label1->setWordWrap(true);
    // This design caption, with quotation marks, is what key 1 shows when the dialog opens;
    // choosing a key later replaces it with the text of that key's column.
    Vorb_UmwandelnKies_HK_Text =
        label(QStringLiteral("Vorb_UmwandelnKies_HK_Text"),
              QStringLiteral("Bsp: Umwandlung \"G\"  zu \"mG,fg3,gg3\" oder \"G,gs3\"  zu \"mG,fg4,gs3,gg2\""),
              {4680, 7035, 6480, 225}, kGrau);
    Label10 = label(QStringLiteral("Label10"),
                    QStringLiteral("Bsp: Umwandlung \"S\"  zu \"mS,fs3,gs3\" oder \"S,fg3\"  zu \"mS,gs4,fg3,fs2\""),
                    {4680, 7260, 6480, 225}, kGrau);

    // ---- Other switches --------------------------------------------------------------------------
    QGroupBox* frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("Sonstiges"), {120, 7080, 4320, 1200});
    frame5->setFont(bold);
    Vorb_BerechnungSchluff =
        checkBox(QStringLiteral("Vorb_BerechnungSchluff"),
                 QStringLiteral("Berechnung der Hauptkomponente Schluff zulassen"), {240, 7380, 4100, 255});
    Vorb_UmwandelnGrobSchluff =
        checkBox(QStringLiteral("Vorb_UmwandelnGrobSchluff"),
                 QStringLiteral("Nebenbestandteil Grobschluff als Schluff erkennen"), {240, 7680, 4100, 255});
    Vorb_Semikolon =
        checkBox(QStringLiteral("Vorb_Semikolon"), QStringLiteral("Semikolon (;) als Endezeichen der Hauptkomponenten"),
                 {240, 7980, 4100, 255});
    QGroupBox* frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("Hinweise"), {4560, 7580, 6720, 700});
    kit::setForeColour(frame2, kGrau);
    Vorb_Semikolon_label = label(QStringLiteral("Vorb_Semikolon_label"),
                                 QStringLiteral("Komponenten nach Semikolon werden als Nebenanteil ausgewertet."),
                                 {4680, 7890, 6480, 255}, kGrau);

    Label4 = literaturLink(QStringLiteral("Label4"), {11520, 8040, 1215, 255});

    // ---- Rules of the controls ------------------------------------------------------------------
    for (size_t i = 0; i < 6; ++i) {
        const int key = kSchluessel[i];
        // A change of key toggles two buttons, the old one off and the new one on. Acting on the
        // selected one alone applies the new column once and never the column of the key being
        // left.
        connect(Vorb_Schluessel_opt[i], &QRadioButton::toggled, this, [this, key](bool selected) {
            if (selected)
                SchluesselDarstellungAnwenden(key);
        });
    }
    connect(Vorb_Konvertierung, &QCheckBox::toggled, this, [this](bool ticked) { konvertierungRegel(ticked); });
    connect(Vorb_Semikolon, &QCheckBox::toggled, this,
            [this](bool ticked) { kit::setForeColour(Vorb_Semikolon_label, ticked ? kSchwarz : kGrau); });
    // The state passed by the signal is ignored: the hint depends on all four boxes together, so
    // unterteilungHinweis reads each of them anew.
    for (QCheckBox* box : {Vorb_UmwandelnKies_HK, Vorb_UmwandelnKies, Vorb_UmwandelnSand_HK, Vorb_UmwandelnSand})
        connect(box, &QCheckBox::toggled, this, [this] { unterteilungHinweis(); });

    // Must come last: it touches controls from every section above and relies on the connected
    // rules, for instance when it unticks Vorb_Semikolon.
    laden();
}

// Gives nullptr for a key outside the six. SchluesselDarstellungAnwenden checks for that; the
// other callers use the result directly, so they have to pass a key that has an option.
QRadioButton* FEinstellungenVorbehandlung::option(int key) const
{
    for (size_t i = 0; i < 6; ++i)
        if (kSchluessel[i] == key)
            return Vorb_Schluessel_opt[i];
    return nullptr;
}

// The selected key as the dialog shows it, which may differ from the key in the settings until it
// is stored; 0 when no option is selected.
int FEinstellungenVorbehandlung::gewaehlterSchluessel() const
{
    for (size_t i = 0; i < 6; ++i)
        if (Vorb_Schluessel_opt[i]->isChecked())
            return kSchluessel[i];
    return 0;
}

// The load rule: runs on the design state, before the opener copies any setting.
void FEinstellungenVorbehandlung::laden()
{
    kit::setForeColour(Label1, kGrau);
    // In the colour of the dialog's face the frames cannot be seen, even while the shapes are
    // still shown. entryAccepted gives Shape1 its red back when it needs the warning.
    Shape1->borderColour = buttonFace();
    Shape2->borderColour = buttonFace();
    for (size_t i = 0; i < 6; ++i)
        petroSymbol_opt[i]->setVisible(i == 0);
    const int key = settings::GewaehlterSchluessel();
    if (key == 1) {
        // Key 1 is selected from design: its column is applied here, since selecting it again
        // runs no rule. The gravel example keeps its design caption.
        const QString kiesBeispiel = Vorb_UmwandelnKies_HK_Text->text();
        SchluesselDarstellungAnwenden(1);
        Vorb_UmwandelnKies_HK_Text->setText(kiesBeispiel);
        // The column of key 1 enables this box but leaves its tick alone, so the tick is cleared
        // here; showSettings then sets it from the settings.
        Vorb_Semikolon->setChecked(false);
    } else {
        // The opener's selection of the key's option applies its whole column.
        for (size_t i = 0; i < 6; ++i)
            if (kSchluessel[i] == key)
                petroSymbol_opt[i]->setVisible(true);
    }
}

// Brings the whole dialog into the state of one key. It overwrites what stands in the grade table,
// so ranges typed under key 5 are lost when another key is selected, and stored texts have to be
// written after this call.
void FEinstellungenVorbehandlung::SchluesselDarstellungAnwenden(int key)
{
    // The warning frames belong to the previous entry, so they go even when the check below ends
    // the call.
    Shape1->hide();
    Shape2->hide();
    QRadioButton* o = option(key);
    // Guards against a key that has no option or is not the selected one, so that the table cannot
    // show a column that contradicts the selected option.
    if (!o || !o->isChecked())
        return;
    const Schluesselspalte& s = spalte(key);
    for (size_t r = 0; r < 5; ++r)
        K[r]->setText(QString::fromUtf8(s.kuerzel[r]));
    for (size_t r = 0; r < 5; ++r)
        I_min[r]->setText(QString::fromUtf8(s.min[r]));
    for (size_t r = 0; r < 5; ++r)
        I_max[r]->setText(QString::fromUtf8(s.max[r]));
    for (size_t r = 0; r < 5; ++r) {
        kit::setBackColour(I_min[r], hintergrundFarbe(s.bereiche, int(r)));
        kit::setBackColour(I_max[r], hintergrundFarbe(s.bereiche, int(r)));
        kit::setBackColour(K[r], hintergrundFarbe(s.kuerzelFelder, int(r)));
        I_min[r]->setReadOnly(!s.bereicheEditierbar);
        I_max[r]->setReadOnly(!s.bereicheEditierbar);
        // The marks stay read-only under every key, also under key 5, where just the ten range
        // boxes can be typed into.
        K[r]->setReadOnly(true);
        // A box that cannot be typed into takes no focus either.
        const Qt::FocusPolicy focus = s.bereicheEditierbar ? Qt::StrongFocus : Qt::NoFocus;
        I_min[r]->setFocusPolicy(focus);
        I_max[r]->setFocusPolicy(focus);
        K[r]->setFocusPolicy(Qt::NoFocus);
    }
    for (size_t r = 0; r < 5; ++r) {
        switch (s.stufen) {
        case Stufen::Normal: setStrikeOut(side[r], false, kSchwarz); break;
        case Stufen::RandDurchgestrichen:
            // The edge rows have no range under these keys. The other rows are reset explicitly,
            // since coming from key 7 they would otherwise stay struck out.
            if (r == 0 || r == 4)
                setStrikeOut(side[r], true, kHellgrau);
            else
                setStrikeOut(side[r], false, kSchwarz);
            break;
        case Stufen::AlleDurchgestrichen: setStrikeOut(side[r], true, kSchwarz); break;
        }
    }
    for (size_t i = 0; i < 6; ++i)
        petroSymbol_opt[i]->setVisible(kSchluessel[i] == key);
    Vorb_Konvertierung->setEnabled(s.konvertierung);
    // The tick is cleared before the box is disabled, because a disabled box that kept its tick
    // would still be stored as set. Under key 1 the present tick remains.
    if (!s.semikolon)
        Vorb_Semikolon->setChecked(false);
    Vorb_Semikolon->setEnabled(s.semikolon);
    for (QCheckBox* box : {Vorb_UmwandelnGrobSchluff, Vorb_UmwandelnKies_HK, Vorb_UmwandelnKies, Vorb_UmwandelnSand_HK,
                           Vorb_UmwandelnSand, Vorb_BerechnungSchluff}) {
        // Same rule for the subdivision and silt boxes: under keys 4, 5 and 7 they lose their
        // ticks, and returning to key 1 enables them again without restoring the ticks. Clearing
        // one of the four subdivision boxes also updates the hint colour through its toggled
        // signal.
        if (!s.unterteilung)
            box->setChecked(false);
        box->setEnabled(s.unterteilung);
    }
    Vorb_UmwandelnKies_HK_Text->setText(QString::fromUtf8(s.kiesBeispiel));
}

// While the correction is ticked, just keys 3 and 4 can be chosen; unticking makes all six
// available again. Label2 turns red as long as it is in force.
void FEinstellungenVorbehandlung::konvertierungRegel(bool ticked)
{
    kit::setForeColour(Label2, ticked ? 0x000000FF : kGrau);
    for (size_t i = 0; i < 6; ++i) {
        const int key = kSchluessel[i];
        Vorb_Schluessel_opt[i]->setEnabled(!ticked || key == 3 || key == 4);
    }
    if (ticked) {
        const int key = gewaehlterSchluessel();
        // A selected key 1, 2 or 7 moves to key 3, whose own rule then refills the table. Key 5
        // stays selected although its option is disabled now, so a stored key 5 is not changed by
        // showing the tick.
        if (key != 3 && key != 4 && key != 5)
            option(3)->setChecked(true);
    }
}

void FEinstellungenVorbehandlung::unterteilungHinweis()
{
    // One ticked box is enough for the hint to turn black: unticking the gravel box while a sand
    // box is ticked keeps it black.
    const bool eine = Vorb_UmwandelnKies_HK->isChecked() || Vorb_UmwandelnKies->isChecked()
                      || Vorb_UmwandelnSand_HK->isChecked() || Vorb_UmwandelnSand->isChecked();
    kit::setForeColour(Label1, eine ? kSchwarz : kGrau);
}

void FEinstellungenVorbehandlung::showSettings()
{
    const settings::Einstellungen& e = settings::einstellungen();
    // These ticks are set before the key is selected, so that the key's rule has the last word:
    // with key 4 stored, a set UmwandelnKies ticks the box first and selecting key 4 then clears
    // and disables it.
    showFlag(Vorb_Semikolon, e.SemikolonEndeHauptkomponenten);
    showFlag(Vorb_UmwandelnGrobSchluff, e.UmwandelnGrobSchluff);
    showFlag(Vorb_UmwandelnKies, e.UmwandelnKies);
    showFlag(Vorb_UmwandelnSand, e.UmwandelnSand);
    showFlag(Vorb_UmwandelnKies_HK, e.UmwandelnKiesHK);
    showFlag(Vorb_UmwandelnSand_HK, e.UmwandelnSandHK);
    // The option of the key in force, by the one rule every reader of the key follows (the first
    // nonzero flag, key 1 when all are 0): the dialog never shows another key than the one the
    // descriptions are read with. Selecting it runs its rule when it was not selected yet.
    option(settings::GewaehlterSchluessel(e))->setChecked(true);
    // Follows the key because konvertierungRegel judges the selected one: a stored tick leaves key
    // 4 alone but moves key 1 to key 3.
    showFlag(Vorb_Konvertierung, e.KonvertierungBeruecksichtigen);
    showFlag(Vorb_BerechnungSchluff, e.BerechnungSchluff);
    // Comes after both rules above, since each can refill these boxes. The stored text replaces
    // the column's display text, so an opened dialog shows "5" where selecting the key by hand
    // shows "> 5". The settings count the grades from 1, the boxes from 0.
    for (size_t r = 0; r < 5; ++r) {
        I_min[r]->setText(e.ZusatzzeichenMin[r + 1]);
        I_max[r]->setText(e.ZusatzzeichenMax[r + 1]);
    }
    for (size_t r = 0; r < 5; ++r)
        K[r]->setText(e.ZusatzzeichenKuerzel[r + 1]);
}

bool FEinstellungenVorbehandlung::entryAccepted()
{
    // Key 5 takes its ranges from the table: with all ten range boxes empty there is nothing to
    // read the grades by. The entry is refused as a whole, before any setting changes.
    if (gewaehlterSchluessel() != 5)
        return true;
    // One filled range box is enough here, and blanks count as empty. Whether the text is a usable
    // number is left to rangeTextAccepted.
    for (size_t r = 0; r < 5; ++r)
        if (!I_min[r]->text().trimmed().isEmpty() || !I_max[r]->text().trimmed().isEmpty())
            return true;
    // Points at the ten empty boxes with the red frame, which laden had made invisible. It is
    // raised above the boxes it encloses and disappears with the next key selection.
    Shape1->borderColour = 0x000000FF;
    Shape1->show();
    Shape1->raise();
    Shape1->update();
    Shape2->hide();
    return false;
}

// A range box of key 5 holds its grade's share in % as the recognition reads it (a number in
// the user's locale, 0 to 100) or nothing (the grade has no range). Any other text would leave
// the shares of the grade at 0 without a word: it is refused. The text itself is stored as typed.
bool FEinstellungenVorbehandlung::rangeTextAccepted(const QLineEdit* box)
{
    const QString text = box->text();
    // Nothing or blanks alone mean a grade without a range and pass before the number is read, as
    // they would otherwise be refused as no number.
    if (text.trimmed().isEmpty())
        return true;
    // Judged as the exact number typed: "100,0000001" is more than 100 %, also where a 32-bit
    // float rounds it to 100.
    bool ok = false;
    const double anteil = platform::parseNumber(text, &ok);
    // Infinity and not-a-number can be read as numbers but are no share, so they get the same
    // reason as "abc".
    if (!ok || !std::isfinite(anteil)) {
        eingabeAbgelehnt(box, text, grundKeineZahl(text));
        return false;
    }
    // A readable number outside the permitted range ends here: "120" passes the check above and is
    // refused with the rule's own reason, so that the message can name the limits.
    if (!settings::regelGewichtsanteil().gilt(anteil)) {
        eingabeAbgelehnt(box, text, settings::regelGewichtsanteil().grund());
        return false;
    }
    return true;
}

void FEinstellungenVorbehandlung::storeSettings()
{
    EinstellungenVorbehandlungUebernehmen();
}

// Takes over the ticks, then the key, then the table. The order within the table part matters: the
// boxes are copied first and the fixed values laid over them, so reversing the two would leave
// display texts such as "> 15" in the settings.
void FEinstellungenVorbehandlung::EinstellungenVorbehandlungUebernehmen()
{
    settings::Einstellungen& e = settings::einstellungen();
    storeFlag(Vorb_Semikolon, e.SemikolonEndeHauptkomponenten);
    storeFlag(Vorb_UmwandelnGrobSchluff, e.UmwandelnGrobSchluff);
    storeFlag(Vorb_UmwandelnKies, e.UmwandelnKies);
    storeFlag(Vorb_UmwandelnSand, e.UmwandelnSand);
    storeFlag(Vorb_UmwandelnKies_HK, e.UmwandelnKiesHK);
    storeFlag(Vorb_UmwandelnSand_HK, e.UmwandelnSandHK);
    // +1 in the flag of the selected key, 0 in the others. The key in force keeps its flags: the
    // factory's -1 on key 1 means the same key as +1, and OK without a change writes the
    // settings file as it was.
    const int key = gewaehlterSchluessel();
    // Without a selected option (key 0) the flags stay untouched as well, so storing cannot leave
    // the settings without a key.
    if (key != 0 && key != settings::GewaehlterSchluessel(e))
        settings::SchluesselSetzen(e, key);
    storeFlag(Vorb_Konvertierung, e.KonvertierungBeruecksichtigen);
    storeFlag(Vorb_BerechnungSchluff, e.BerechnungSchluff);
    for (size_t r = 0; r < 5; ++r) {
        if (key == 5) {
            rangeTextAccepted(I_min[r]);
            rangeTextAccepted(I_max[r]);
        }
        // Final for key 5 alone. For the fixed keys this is provisional: row 3 of key 1 puts ">
        // 15" here and the table below turns it into "15".
        storeText(I_min[r], e.ZusatzzeichenMin[r + 1]);
        storeText(I_max[r], e.ZusatzzeichenMax[r + 1]);
    }
    // The marks are kept as the box shows them under every key; the fixed values below concern the
    // ranges and the separate list.
    for (size_t r = 0; r < 5; ++r)
        storeText(K[r], e.ZusatzzeichenKuerzel[r + 1]);

    // The ranges of keys 1 to 4 and 7 are fixed; the texts with "> " never reach the settings.
    while (e.ZusatzzeichenListe.size() < 6)
        e.ZusatzzeichenListe.append(QString());
    // The list was filled up to six entries just before, since the grades use the indices 1 to 5
    // and assigning to a missing entry is not allowed. Entry 0 is left as it is.
    if (const Schluesselwerte* w = gespeicherteWerte(key)) {
        for (size_t r = 0; r < 5; ++r) {
            e.ZusatzzeichenMin[r + 1] = QString::fromUtf8(w->min[r]);
            e.ZusatzzeichenMax[r + 1] = QString::fromUtf8(w->max[r]);
            e.ZusatzzeichenListe[qsizetype(r) + 1] = QString::fromUtf8(w->liste[r]);
        }
    } else if (key == 5) {
        // Key 5 gets its marks list here but keeps the ranges from the boxes. With key 0 neither
        // branch runs and the list keeps its content.
        for (size_t r = 0; r < 5; ++r)
            e.ZusatzzeichenListe[qsizetype(r) + 1] = QString::fromUtf8(kListeSchluessel5[r]);
    }
    // The settings file holds the ranges and marks in a room of 34 bytes together; typed longer,
    // the writer would cut them and the next start would read other ranges than those computed
    // with now. The longest box takes the focus.
    if (const qsizetype bytes = settings::qualifierTextBytes(e); bytes > settings::kVariableTextRoom) {
        // The search compares the number of characters, whereas the limit counts bytes. Of equally
        // long boxes the first one wins, reading row by row, and I_min[0] stands when no box is
        // longer.
        const QLineEdit* laengstes = I_min[0];
        for (size_t r = 0; r < 5; ++r)
            for (const QLineEdit* box : {I_min[r], I_max[r], K[r]})
                if (box->text().size() > laengstes->text().size())
                    laengstes = box;
        eingabeAbgelehnt(laengstes, QStringLiteral("Gewichtsanteil (min., max., Kürzel)"),
                         QStringLiteral("zusammen %1 Zeichen").arg(bytes),
                         QStringLiteral("die Einstellungsdatei hat für sie %1 Zeichen Platz; bitte kürzer eingeben")
                             .arg(settings::kVariableTextRoom));
    }
    // The semicolon rule belongs to key 1 alone; under key 4 the key rule has disabled it already.
    if (key == 1)
        Vorb_Semikolon->setEnabled(true);
    else if (key != 4 && key != 0)
        Vorb_Semikolon->setEnabled(false);
    // Key 7 has no ranges at all, so neither frame has anything to point at.
    if (key == 7) {
        Shape1->hide();
        Shape2->hide();
    }
}

void FEinstellungenVorbehandlung::afterStore()
{
    // Runs once the settings hold the new key, so that the status bar shows the stored key and not
    // the previous one.
    statusSchluesselAnzeigen();
}

// Handles Enter itself instead of leaving it to the base class. With the focus in a text box,
// check box or key option, Enter therefore applies the entries.
void FEinstellungenVorbehandlung::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A button with the focus is pressed by Enter; elsewhere Enter presses "Übernehmen".
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled())
            focused->click();
        else
            UeButton->click();
        // Marks the key as used, so that it is not passed on to a parent and cannot trigger a
        // second action.
        event->accept();
        return;
    }
    // Every other key keeps the behaviour of the base dialog.
    SettingsDialog::keyPressEvent(event);
}

} // namespace petrography::dialogs
