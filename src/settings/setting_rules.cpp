/*
 * Decides which values the settings may hold, words the reason for a refused one and puts defaults
 * in place of refused values. The number rules, lists and text checks judge one value and change
 * nothing. EinstellungenPruefen runs them over a whole Einstellungen object through a Pruefung,
 * which writes the default, counts the replacement and, on request, records the caption found by
 * einstellungsname. kTextregeln ties a text field to its list, and kEinstellungsnamen ties a field
 * name to its caption and dialog.
 */
#include "settings/setting_rules.h"

#include "platform/cp1252.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "settings/file_types.h"
#include "settings/kf_method_names.h"

namespace settings {

// Tests finiteness, then wholeness, then both limits, each of which may belong to the range or
// not. With min 0 excluded and max 100 included, 0 fails, 0.01 and 100 pass, and 100.01 fails.
bool Zahlenregel::gilt(double wert) const
{
    // NaN and both infinities end here, so the floor and the comparisons below see ordinary
    // numbers only.
    if (!std::isfinite(wert))
        return false;
    // 10.0 equals its floor and passes; 10.5 has the floor 10 and is refused even when it lies
    // between the limits.
    if (ganzzahlig && wert != std::floor(wert))
        return false;
    const bool ueberMin = minEingeschlossen ? wert >= min : wert > min;
    const bool unterMax = maxEingeschlossen ? wert <= max : wert < max;
    return ueberMin && unterMax;
}

// Both limits are valid values. As in the rules and lists below, the object is a function-local
// static: it is built on the first call, and callers share it by reference instead of owning a
// copy.
const Zahlenregel& regelTemperatur()
{
    static const Zahlenregel r{0.0, true, 100.0, true, false, "zulässig sind 0 bis 100 °C"};
    return r;
}

// Open at both ends: 0 and 100 are refused, while 0.5 and 99.9 pass.
const Zahlenregel& regelPorositaet()
{
    static const Zahlenregel r{0.0, false, 100.0, false, false, "zulässig sind Werte über 0 und unter 100 %"};
    return r;
}

// Open at the bottom only: 0 is refused and 100 passes.
const Zahlenregel& regelProzent()
{
    static const Zahlenregel r{0.0, false, 100.0, true, false, "zulässig sind Werte über 0 bis 100 %"};
    return r;
}

// Has the limits of regelProzent but admits 0 as well, so a share of nothing is valid.
const Zahlenregel& regelGewichtsanteil()
{
    static const Zahlenregel r{0.0, true, 100.0, true, false, "zulässig sind 0 bis 100 %"};
    return r;
}

// The last flag demands a whole number, so 10 passes and 10.5 does not.
const Zahlenregel& regelSchriftgroesse()
{
    static const Zahlenregel r{1.0, true, 72.0, true, true, "zulässig sind 1 bis 72 Punkt"};
    return r;
}

// A size must be above 0; compare regelVersatzCm, where 0 and negative values are valid.
const Zahlenregel& regelGroesseCm()
{
    static const Zahlenregel r{0.0, false, 1000.0, true, false, "zulässig sind Werte über 0 bis 1000 cm"};
    return r;
}

const Zahlenregel& regelVersatzCm()
{
    static const Zahlenregel r{-1000.0, true, 1000.0, true, false, "zulässig sind -1000 bis 1000 cm"};
    return r;
}

// The upper limit 32767 is the largest value an int16_t can hold.
const Zahlenregel& regelStrichstaerke()
{
    static const Zahlenregel r{1.0, true, 32767.0, true, true, "zulässig sind ganze Zahlen von 1 bis 32767"};
    return r;
}

// The rule counts in tenths of what its text tells the user: the value 1 stands for 0,1 and 32767
// for 3276,7. Check the stored number with it, not the displayed one.
const Zahlenregel& regelSymbolgroesse()
{
    static const Zahlenregel r{1.0, true, 32767.0, true, true, "zulässig sind 0,1 bis 3276,7"};
    return r;
}

// Judges one limit by itself. That the minimum lies under the maximum, as the text says, needs
// both values and is tested by EinstellungenPruefen.
const Zahlenregel& regelSkalagrenze()
{
    static const Zahlenregel r{0.0,  false, 10000.0,
                               true, false, "zulässig sind Werte über 0 bis 10000 mm, das Minimum unter dem Maximum"};
    return r;
}

// The text for a refused pair of limits. It is the one of the single limit, which already mentions
// the order of the two.
QString grundSkalagrenzen()
{
    return regelSkalagrenze().grund();
}

// The automatic choice comes first, followed by the ten methods in the order of kKfVerfahren,
// which makes eleven entries. A method added to that array appears here without further change.
const QStringList& kfVerfahrenTexte()
{
    static const QStringList list = [] {
        QStringList texte{kKfAutomatisch};
        texte.append(QStringList(kKfVerfahren.begin(), kKfVerfahren.end()));
        return texte;
    }();
    return list;
}

// The spelling matters in this and the other lists: regelGilt compares whole texts, case included,
// so "M/s" would not match "m/s".
const QStringList& kfEinheitTexte()
{
    static const QStringList list{"cm/s", "m/s", "m/Tag", "m/Jahr"};
    return list;
}

const QStringList& glimmergehaltTexte()
{
    static const QStringList list{"kein Glimmergehalt bis Spuren", "schwach glimmrig", "stark glimmrig"};
    return list;
}

const QStringList& gesamtporositaetTexte()
{
    static const QStringList list{"Balke et al. (2000)", "Beims & Luckner (1999)", "Helmbold", "Istomina (1957)"};
    return list;
}

const QStringList& nutzporositaetTexte()
{
    static const QStringList list{
        "Golf (1966)",  "Hennig (1966)", "Helmbold (1988)", "Seiler (1975)", "Beyer & Schweiger (1969)",
        "Marotz (1968)"};
    return list;
}

const QStringList& durchflussporositaetTexte()
{
    static const QStringList list{"Balke et al. (2000)", "Beims & Luckner (1999)"};
    return list;
}

const QStringList& durchlaessigkeitTexte()
{
    static const QStringList list{"DIN 18130-1 (1998)", "AG Boden (1994)", "HK 50 (1987)", "Breddin (1963)"};
    return list;
}

// Offers a choice but sets no limit: the row of FrostVerfahren in kTextregeln has no list, so a
// text that is missing here is still accepted.
const QStringList& frostTexte()
{
    static const QStringList list{"ZTVE-StB 97"};
    return list;
}

const QStringList& benennungTexte()
{
    static const QStringList list{"DIN 4022-1", "DIN EN ISO 14688-1"};
    return list;
}

// Built from kDateitypen, so the order is SLV, MDB, CSV, TXT. A position in this list is not the
// type's code: SLV stands first but has code 4.
const QStringList& dateitypTexte()
{
    static const QStringList list = [] {
        QStringList texte;
        for (const Dateityp& typ : kDateitypen)
            texte.append(typ.text.toString());
        return texte;
    }();
    return list;
}

namespace {

// The text settings with their rules, in the order the loader checks them: the list a setting is
// chosen from, or none for a typed text.
struct Textregel {
    // The key under which einstellungsname looks up the caption.
    const char* feld;
    // A pointer to member works on any Einstellungen object, so one row reads the checked value
    // and its default alike. It also serves as the search key in textregel.
    QString Einstellungen::*wert;
    // A function instead of a list, so the list is built when it is first asked for and not while
    // this table is being initialised. Null marks a typed text.
    const QStringList& (*texte)();
};

// The row order is also the order in which replaced texts are reported. A new row needs an entry
// in kEinstellungsnamen too; without one the report shows the bare field name.
const Textregel kTextregeln[] = {
    {"KfVerfahren", &Einstellungen::KfVerfahren, kfVerfahrenTexte},
    {"KfEinheit", &Einstellungen::KfEinheit, kfEinheitTexte},
    {"GlimmergehaltWahl", &Einstellungen::GlimmergehaltWahl, glimmergehaltTexte},
    {"GesamtporositaetVerfahren", &Einstellungen::GesamtporositaetVerfahren, gesamtporositaetTexte},
    {"NutzporositaetVerfahren", &Einstellungen::NutzporositaetVerfahren, nutzporositaetTexte},
    {"DurchflussporositaetVerfahren", &Einstellungen::DurchflussporositaetVerfahren, durchflussporositaetTexte},
    {"DurchlaessigkeitsGliederung", &Einstellungen::DurchlaessigkeitsGliederung, durchlaessigkeitTexte},
    {"BenennungNorm", &Einstellungen::BenennungNorm, benennungTexte},
    {"Standarddateityp", &Einstellungen::Standarddateityp, dateitypTexte},
    // The frost scheme may be typed: another text turns the frost class off.
    {"FrostVerfahren", &Einstellungen::FrostVerfahren, nullptr},
    {"KopfUeberschrift", &Einstellungen::KopfUeberschrift, nullptr},
    {"LegendeUeberschrift", &Einstellungen::LegendeUeberschrift, nullptr},
    {"KopfFirmenname", &Einstellungen::KopfFirmenname, nullptr},
    {"KopfAdresse1", &Einstellungen::KopfAdresse1, nullptr},
    {"KopfAdresse2", &Einstellungen::KopfAdresse2, nullptr},
    {"KopfProbenehmer", &Einstellungen::KopfProbenehmer, nullptr},
    {"KopfArtProbe", &Einstellungen::KopfArtProbe, nullptr},
};

// Finds the row by comparing member pointers. Null means that the field has no row, and both
// callers then treat it as a typed text.
const Textregel* textregel(QString Einstellungen::*feld)
{
    for (const Textregel& r : kTextregeln) {
        if (r.wert == feld)
            return &r;
    }
    return nullptr;
}

// Takes the row instead of the field, so EinstellungenPruefen can walk the table without searching
// it again for each setting.
bool regelGilt(const Textregel& r, const QString& text)
{
    // A typed text has no list to match; its characters alone decide.
    if (!r.texte)
        return getipptGilt(text);
    // A default-constructed object supplies the default of each field; it is built once, at the
    // first text that has a list.
    static const Einstellungen standard;
    // The default is valid even if its list lacks it. Otherwise EinstellungenPruefen would replace
    // such a text by itself and count that as a replacement on every run.
    return text == standard.*r.wert || r.texte().contains(text);
}

} // namespace

// Applies the same regelGilt as EinstellungenPruefen, so a text accepted here is not replaced
// there.
bool textGilt(QString Einstellungen::*feld, const QString& text)
{
    const Textregel* r = textregel(feld);
    return r ? regelGilt(*r, text) : getipptGilt(text);
}

// Does not ask whether the text is valid: a text from the list would get a reason too. Call it
// only after textGilt has returned false.
QString textGrund(QString Einstellungen::*feld, const QString& text)
{
    const Textregel* r = textregel(feld);
    // For a setting with a list, an unusable character is the first reason to be named; "kein
    // Eintrag der Liste" is given only when the characters themselves are acceptable.
    return r && r->texte && getipptGilt(text) ? QStringLiteral("kein Eintrag der Liste") : getipptGrund(text);
}

namespace {

// The first character of `text` that the settings file cannot keep: a control character, or one
// that Windows-1252 has no byte for (it would come back as "?"). Null where there is none.
QChar ungueltigesZeichen(const QString& text)
{
    // Goes through UTF-16 units, so a character outside the basic plane arrives as two surrogates
    // and is stopped at the first of them.
    for (const QChar c : text) {
        // Tabs and line feeds belong to this category, so a typed text has to be a single line.
        if (c.category() == QChar::Other_Control)
            return c;
        // The conversion answers '?' for a character without a byte. A real question mark gives
        // the same answer, so it is let through before the conversion is asked.
        if (c != QLatin1Char('?') && platform::unicodeToCp1252(c.unicode()) == '?')
            return c;
    }
    return QChar();
}

} // namespace

// An empty text passes because the search has nothing to find, so a typed setting can be cleared.
bool getipptGilt(const QString& text)
{
    return ungueltigesZeichen(text).isNull();
}

// Searches again for the character that getipptGilt stopped at, so the reason names the first
// obstacle even if the text has several.
QString getipptGrund(const QString& text)
{
    const QChar c = ungueltigesZeichen(text);
    if (c.isNull() || c.category() == QChar::Other_Control)
        return QStringLiteral("Steuerzeichen sind nicht zulässig");
    // A pair of surrogates (an emoji) is named whole.
    const qsizetype at = text.indexOf(c);
    // If three letters are followed by an emoji, the text has 5 units and the high surrogate is at
    // 3. As 3 + 1 < 5, units 3 and 4 are taken together. A high surrogate that ends the text has
    // no partner and is taken alone.
    const QString zeichen = c.isHighSurrogate() && at + 1 < text.size() ? text.mid(at, 2) : QString(c);
    return QStringLiteral("das Zeichen \u201E") + zeichen
           + QStringLiteral("\u201C kann in den Einstellungen nicht gespeichert werden");
}

namespace {

// The dialogs' captions (window titles).
constexpr char kParameter[] = "Einstellungen Parameterberechnungen";
constexpr char kDiagramm[] = "Einstellungen Diagramm";
constexpr char kDatenblatt[] = "Einstellungen Datenblatt";
constexpr char kKopfdaten[] = "Einstellungen Kopfdaten Diagramm und Datenblatt";
constexpr char kVorbehandlung[] = "Umwandlung undifferenzierter Kornfraktionen";
constexpr char kKomponenten[] = "Einstellungen Komponentenerkennung Petrographie";
constexpr char kDateien[] = "Einstellungen Dateien";

// One checked setting: its field name, the caption the user finds it under (the text of its label,
// frame or option group without the accelerator and the closing colon; a colour by the caption of
// its row and its button "Farbe") and the dialog it is in. A setting no dialog shows (the program
// keeps it from the menus, or no control sets it) has a short description and no dialog. The
// qualifier table's captions hold %1 for the grade's row label.
struct Einstellungsname {
    // Must equal the name that the checks in EinstellungenPruefen pass on. The two scale limits
    // share the single key "SkalaMin/SkalaMax" because they are replaced as a pair.
    const char* feld;
    const char* bezeichnung; // UTF-8
    const char* dialog;      // UTF-8; nullptr: no dialog shows the setting
};

// Captions may repeat: "Schriftgröße Überschrift" stands for one setting of the diagram and one of
// the data sheet, and only the dialog tells them apart. Field names must be unique, since the
// search ends at the first match.
constexpr Einstellungsname kEinstellungsnamen[] = {
    // Parameters of the formulas.
    {"GwTemperatur", "Grundwassertemperatur (GWT)", kParameter},
    {"PorositaetKf", "Gesamtporosität für kf nach Wittmann (1980) oder Slichter (1899)", kParameter},
    {"SchrankenwertProzent", "Schrankenwert, Korngröße für Siebdurchgang bei", kParameter},
    {"AbbruchProzent", "Abbruch der Summenkurve bei", kDiagramm},
    // Font sizes.
    {"SchriftGrLegende", "Schriftgröße Legende und Statistik", kDiagramm},
    {"SchriftGrBlattListe", "Schriftgröße Datenblatt", kDatenblatt},
    {"SchriftGrBlattKopf", "Schriftgröße Kopfbereich", kDatenblatt},
    {"SchriftGrDiagramm", "Schriftgröße Diagramm", kDiagramm},
    {"SchriftGrDiagUeberschrift", "Schriftgröße Überschrift", kDiagramm},
    {"SchriftGrBlattUeberschrift", "Schriftgröße Überschrift", kDatenblatt},
    {"SchriftGrDiagKopf", "Schriftgröße Diagrammkopf", kDiagramm},
    // Sizes and offsets on the page.
    {"DiagBreite", "Breite Diagramm", kDiagramm},
    {"DiagHoehe", "Höhe Diagramm", kDiagramm},
    {"BlattBreite", "Breite Datenblatt (cm)", kDatenblatt},
    {"BlattHoehe", "Höhe Datenblatt (cm)", kDatenblatt},
    {"DiagAnfangLinks", "Anfang links", kDiagramm},
    {"DiagAnfangOben", "Anfang oben", kDiagramm},
    {"BlattAnfangLinks", "Anfang links (cm)", kDatenblatt},
    {"BlattAnfangOben", "Anfang oben (cm)", kDatenblatt},
    {"StrichstaerkeKurven", "Strichstärke Kurven", kDiagramm},
    {"SymbolGroesse", "Größe der Einzelpunkte", kDiagramm},
    {"SkalaMin/SkalaMax", "Abszisse (X-Achse): Minimum und Maximum", kDiagramm},
    // Codes of option groups and lists.
    {"Ansicht", "Ansicht des Hauptfensters (Diagramm oder Datenblatt)", nullptr},
    {"FensterTeilung", "Teilung des Hauptfensters (vertikal oder horizontal)", nullptr},
    {"StatusleisteAnzeige", "Anzeige der Statusleiste", nullptr},
    {"AbszSkala", "Abszisse (X-Achse): logarithmische Skala / lineare Skalierung", kDiagramm},
    {"OrdinateSkala", "Primäre Ordinate (permanent)", kDiagramm},
    {"Absz1Einheit", "Primäre Abszisse (permanent)", kDiagramm},
    {"Absz2Einheit", "Sekundäre Abszisse zeichnen", kDiagramm},
    {"FraktionierungNorm", "Fraktionierung im Diagrammkopf", kDiagramm},
    {"BeyerInterpoliert", "Berechnung nach Beyer", kParameter},
    {"UeberschreitungRegel", "Verhalten bei Überschreitung von 100 %", kKomponenten},
    // Texts chosen from lists.
    {"KfVerfahren", "Berechnung Durchlässigkeitsbeiwert: Verfahren", kParameter},
    {"KfEinheit", "Berechnung Durchlässigkeitsbeiwert: Einheit", kParameter},
    {"GlimmergehaltWahl", "Glimmergehalt für Verfahren nach Zieschang", kParameter},
    {"GesamtporositaetVerfahren", "Gesamtporosität n [-]", kParameter},
    {"NutzporositaetVerfahren", "Entwässerbare Porosität (Effekt. Porosität) ne [-]", kParameter},
    {"DurchflussporositaetVerfahren", "Durchflusswirksame Porosität nf [-]", kParameter},
    {"DurchlaessigkeitsGliederung", "Gliederung der Gesteinsdurchlässigkeit", kParameter},
    {"BenennungNorm", "Kurzzeichen im Diagrammkopf", kDiagramm},
    {"Standarddateityp", "Standarddateityp", kDateien},
    {"FrostVerfahren", "Frostempfindlichkeit nach", kParameter},
    // Typed texts.
    {"KopfUeberschrift", "Diagrammüberschrift", kKopfdaten},
    {"LegendeUeberschrift", "Überschrift der Legende zeichnen (nur ohne sekundäre Abszisse)", kDiagramm},
    {"KopfFirmenname", "Firmenname", kKopfdaten},
    {"KopfAdresse1", "Firmenadresse (1. Zeile)", kKopfdaten},
    {"KopfAdresse2", "Firmenadresse (2. Zeile)", kKopfdaten},
    {"KopfProbenehmer", "Probennehmer", kKopfdaten},
    {"KopfArtProbe", "Art der Probennahme", kKopfdaten},
    {"ZusatzzeichenMin", "Gewichtsanteil %1, min. [%]", kVorbehandlung},
    {"ZusatzzeichenMax", "Gewichtsanteil %1, max. [%]", kVorbehandlung},
    {"ZusatzzeichenKuerzel", "Gewichtsanteil %1, Kürzel", kVorbehandlung},
    // Colours.
    {"FarbeSaeule135", "Säule 1,3,5,... (Farbe)", kDiagramm},
    {"FarbeSaeule246", "Säule 2,4,6,... (Farbe)", kDiagramm},
    {"FarbeKornsumme", "Kornsummenkurve - Theoret. Mittelwert (Farbe)", kDiagramm},
    {"FarbeHuellkurven", "Farbe für obere und untere Hüllkurve", kDiagramm},
    {"FarbeBieske", "Kennkornlinie nach Bieske (Farbe)", kDiagramm},
    {"FarbeSchnittpunkte", "Schnittpunktlinien Mittelwertkurve (Farbe)", kDiagramm},
    {"FarbeRueckstand", "Theoretische Rückstandskurve (Farbe)", kDiagramm},
    {"FarbeKornverteilung", "Farbe der theoretischen Kornverteilungskurve", nullptr},
    {"FarbeKeineBerechnungDiag", "'Keine Berechnung' anzeigen (Farbe)", kDiagramm},
    {"FarbeKeineBerechnungBlatt", "'Keine Berechnung' anzeigen (Farbe)", kDatenblatt},
};

// The row labels of the qualifier table, grades 1 ... 5.
constexpr const char* kStufen[5] = {"sehr schwach", "schwach", "mittel", "stark", "sehr stark"};

// Replaces a value outside its rule by its default; counts the replacements and keeps the
// names of the settings replaced.
class Pruefung {
public:
    // Keeps a reference to the caller's counter, which must outlive this object. The list of names
    // may be null; replacements are then counted only.
    Pruefung(int& ersetzt, QStringList* namen) : ersetzt_(ersetzt), namen_(namen) { }

    // The value and its default must have the same type, or T cannot be deduced. Widening an
    // int16_t or a float to double is exact, so the rule judges the stored number itself.
    template <class T>
    void regel(const char* feld, T& wert, T standard, const Zahlenregel& r)
    {
        if (!r.gilt(double(wert)))
            ersetzen(feld, 0, wert, standard);
    }
    // A code of options 1 ... n.
    void code(const char* feld, int16_t& wert, int16_t standard, int16_t n)
    {
        // Codes start at 1, so a zero left in a field counts as invalid like a negative number
        // does.
        if (wert < 1 || wert > n)
            ersetzen(feld, 0, wert, standard);
    }
    // A colour 0x00BBGGRR.
    void farbe(const char* feld, int32_t& wert, int32_t standard)
    {
        // A colour uses the lower three bytes. With anything in the top byte the number is
        // negative or above the limit: 0x01000000 is 16777216, while the largest colour is
        // 16777215.
        if (wert < 0 || wert > 0x00FFFFFF)
            ersetzen(feld, 0, wert, standard);
    }
    // A text setting by its rule (textGilt). `stufe`: the grade of a text of the qualifier
    // table, else 0.
    void text(const char* feld, QString& wert, const QString& standard, bool gilt, int stufe = 0)
    {
        // The caller passes the verdict, because list settings and typed texts are judged by
        // different functions.
        if (!gilt)
            ersetzen(feld, stufe, wert, standard);
    }
    // A replacement made outside the checks above.
    void ersetzt(const char* feld, int stufe = 0)
    {
        // Counts with or without a list of names, so the number returned by EinstellungenPruefen
        // does not depend on whether the caller wants the names.
        ++ersetzt_;
        if (namen_)
            namen_->append(einstellungsname(feld, stufe));
    }

private:
    // The common end of the checks above: it overwrites the setting in place and then reports it.
    template <class T>
    void ersetzen(const char* feld, int stufe, T& wert, T standard)
    {
        // Moves from the parameter, which is a copy of its own; the object holding the defaults
        // stays intact.
        wert = std::move(standard);
        ersetzt(feld, stufe);
    }
    int& ersetzt_;
    // Not owned; names are appended to whatever the list already holds.
    QStringList* namen_;
};

} // namespace

// For "ZusatzzeichenMin" and grade 2 the caption's %1 becomes kStufen[1], so the result is
// "Gewichtsanteil schwach, min. [%]" im Dialog "Umwandlung undifferenzierter Kornfraktionen", with
// the quotation marks included.
QString einstellungsname(const char* feld, int stufe)
{
    for (const Einstellungsname& n : kEinstellungsnamen) {
        if (qstrcmp(n.feld, feld) != 0)
            continue;
        QString bezeichnung = QString::fromUtf8(n.bezeichnung);
        // Only captions with a placeholder go through arg, which warns when it finds none. A grade
        // outside 1 to 5 is inserted as a number, which keeps the index inside kStufen.
        if (bezeichnung.contains(QStringLiteral("%1")))
            bezeichnung = bezeichnung.arg(stufe >= 1 && stufe <= 5 ? QString::fromUtf8(kStufen[stufe - 1])
                                                                   : QString::number(stufe));
        QString name = QLatin1Char('"') + bezeichnung + QLatin1Char('"');
        // A setting without a dialog is named by its description alone.
        if (n.dialog)
            name += QStringLiteral(" im Dialog \"") + QString::fromUtf8(n.dialog) + QLatin1Char('"');
        return name;
    }
    // A field without an entry still gets a usable name: its own, with the grade in brackets if
    // there is one, such as X(3) for field X and grade 3.
    return stufe > 0 ? QStringLiteral("%1(%2)").arg(QString::fromLatin1(feld)).arg(stufe) : QString::fromLatin1(feld);
}

// Repairs e in place and returns the number of replacements, 0 if all checks passed. The pair of
// scale limits counts once. Names are added to ersetzte, which may be null and is not cleared
// first.
int EinstellungenPruefen(Einstellungen& e, QStringList* ersetzte)
{
    // A fresh object carries the defaults, the source of every replacement below.
    const Einstellungen d;
    int ersetzt = 0;
    // Shares the counter above by reference, so the final return sees what p has counted.
    Pruefung p(ersetzt, ersetzte);

    // Parameters of the formulas.
    p.regel("GwTemperatur", e.GwTemperatur, d.GwTemperatur, regelTemperatur());
    // Unlike the temperature before it, the porosity may reach neither 0 nor 100.
    p.regel("PorositaetKf", e.PorositaetKf, d.PorositaetKf, regelPorositaet());
    p.regel("SchrankenwertProzent", e.SchrankenwertProzent, d.SchrankenwertProzent, regelProzent());
    p.regel("AbbruchProzent", e.AbbruchProzent, d.AbbruchProzent, regelProzent());

    // The drawings.
    struct Kleinzahl {
        const char* name;
        // Points into e, so a replacement made in the loop reaches the caller's settings.
        int16_t* wert;
        int16_t standard;
    };
    for (const Kleinzahl& z :
         {Kleinzahl{"SchriftGrLegende", &e.SchriftGrLegende, d.SchriftGrLegende},
          Kleinzahl{"SchriftGrBlattListe", &e.SchriftGrBlattListe, d.SchriftGrBlattListe},
          Kleinzahl{"SchriftGrBlattKopf", &e.SchriftGrBlattKopf, d.SchriftGrBlattKopf},
          Kleinzahl{"SchriftGrDiagramm", &e.SchriftGrDiagramm, d.SchriftGrDiagramm},
          Kleinzahl{"SchriftGrDiagUeberschrift", &e.SchriftGrDiagUeberschrift, d.SchriftGrDiagUeberschrift},
          Kleinzahl{"SchriftGrBlattUeberschrift", &e.SchriftGrBlattUeberschrift, d.SchriftGrBlattUeberschrift},
          Kleinzahl{"SchriftGrDiagKopf", &e.SchriftGrDiagKopf, d.SchriftGrDiagKopf}})
        p.regel(z.name, *z.wert, z.standard, regelSchriftgroesse());
    // A separate type from Kleinzahl because regel needs the value and the default as the same
    // type, here float.
    struct Zahl {
        const char* name;
        float* wert;
        float standard;
    };
    for (const Zahl& z :
         {Zahl{"DiagBreite", &e.DiagBreite, d.DiagBreite}, Zahl{"DiagHoehe", &e.DiagHoehe, d.DiagHoehe},
          Zahl{"BlattBreite", &e.BlattBreite, d.BlattBreite}, Zahl{"BlattHoehe", &e.BlattHoehe, d.BlattHoehe}})
        p.regel(z.name, *z.wert, z.standard, regelGroesseCm());
    // Uses the offset rule, since a start position may be 0 or negative where a width or height
    // may not.
    for (const Zahl& z : {Zahl{"DiagAnfangLinks", &e.DiagAnfangLinks, d.DiagAnfangLinks},
                          Zahl{"DiagAnfangOben", &e.DiagAnfangOben, d.DiagAnfangOben},
                          Zahl{"BlattAnfangLinks", &e.BlattAnfangLinks, d.BlattAnfangLinks},
                          Zahl{"BlattAnfangOben", &e.BlattAnfangOben, d.BlattAnfangOben}})
        p.regel(z.name, *z.wert, z.standard, regelVersatzCm());
    p.regel("StrichstaerkeKurven", e.StrichstaerkeKurven, d.StrichstaerkeKurven, regelStrichstaerke());
    p.regel("SymbolGroesse", e.SymbolGroesse, d.SymbolGroesse, regelSymbolgroesse());
    // The abscissa's limits as a pair: 0 < minimum < maximum.
    if (!(regelSkalagrenze().gilt(e.SkalaMin) && regelSkalagrenze().gilt(e.SkalaMax) && e.SkalaMin < e.SkalaMax)) {
        // With a minimum of 5 and a maximum of 2 each limit passes alone, but the order fails and
        // the pair is reported once. The comparison with the defaults must precede the
        // assignments; it keeps a pair that already holds the defaults from being counted as
        // replaced.
        if (e.SkalaMin != d.SkalaMin || e.SkalaMax != d.SkalaMax)
            p.ersetzt("SkalaMin/SkalaMax");
        // Both limits are reset even if one was valid, because a valid minimum could lie above the
        // default maximum.
        e.SkalaMin = d.SkalaMin;
        e.SkalaMax = d.SkalaMax;
    }

    // Codes of option groups and lists, as the dialogs offer them.
    p.code("Ansicht", e.Ansicht, d.Ansicht, 2);
    p.code("FensterTeilung", e.FensterTeilung, d.FensterTeilung, 2);
    p.code("StatusleisteAnzeige", e.StatusleisteAnzeige, d.StatusleisteAnzeige, 2);
    p.code("AbszSkala", e.AbszSkala, d.AbszSkala, 2);
    p.code("OrdinateSkala", e.OrdinateSkala, d.OrdinateSkala, 2);
    // The last argument is the number of options, so codes 1 to 3 are valid here.
    p.code("Absz1Einheit", e.Absz1Einheit, d.Absz1Einheit, 3);
    p.code("Absz2Einheit", e.Absz2Einheit, d.Absz2Einheit, 3);
    p.code("FraktionierungNorm", e.FraktionierungNorm, d.FraktionierungNorm, 4);
    p.code("BeyerInterpoliert", e.BeyerInterpoliert, d.BeyerInterpoliert, 2);
    p.code("UeberschreitungRegel", e.UeberschreitungRegel, d.UeberschreitungRegel, 3);
    // Follows the check so that it takes over the corrected rule. The field has no check of its
    // own: its old value is overwritten on each run without being counted.
    e.UeberschreitungRegelAnzeige = e.UeberschreitungRegel;

    // Texts chosen from the dialogs' lists, and typed ones.
    for (const Textregel& r : kTextregeln)
        p.text(r.feld, e.*r.wert, d.*r.wert, regelGilt(r, e.*r.wert));
    // The grade is used directly as the array index, so element 0 is neither checked nor changed.
    // These texts have no row in kTextregeln, since a pointer to a QString member cannot designate
    // an array element.
    for (int i = 1; i <= 5; ++i) {
        // The final i gives the grade to the report, where it selects the row label within the
        // caption.
        p.text("ZusatzzeichenMin", e.ZusatzzeichenMin[i], d.ZusatzzeichenMin[i], getipptGilt(e.ZusatzzeichenMin[i]), i);
        p.text("ZusatzzeichenMax", e.ZusatzzeichenMax[i], d.ZusatzzeichenMax[i], getipptGilt(e.ZusatzzeichenMax[i]), i);
        p.text("ZusatzzeichenKuerzel", e.ZusatzzeichenKuerzel[i], d.ZusatzzeichenKuerzel[i],
               getipptGilt(e.ZusatzzeichenKuerzel[i]), i);
    }

    struct Farbe {
        const char* name;
        int32_t* wert;
        int32_t standard;
    };
    // The colours share one range test, so a new colour needs a row here and, for a readable
    // report, an entry in kEinstellungsnamen.
    for (const Farbe& f :
         {Farbe{"FarbeSaeule135", &e.FarbeSaeule135, d.FarbeSaeule135},
          Farbe{"FarbeSaeule246", &e.FarbeSaeule246, d.FarbeSaeule246},
          Farbe{"FarbeKornsumme", &e.FarbeKornsumme, d.FarbeKornsumme},
          Farbe{"FarbeHuellkurven", &e.FarbeHuellkurven, d.FarbeHuellkurven},
          Farbe{"FarbeBieske", &e.FarbeBieske, d.FarbeBieske},
          Farbe{"FarbeSchnittpunkte", &e.FarbeSchnittpunkte, d.FarbeSchnittpunkte},
          Farbe{"FarbeRueckstand", &e.FarbeRueckstand, d.FarbeRueckstand},
          Farbe{"FarbeKornverteilung", &e.FarbeKornverteilung, d.FarbeKornverteilung},
          Farbe{"FarbeKeineBerechnungDiag", &e.FarbeKeineBerechnungDiag, d.FarbeKeineBerechnungDiag},
          Farbe{"FarbeKeineBerechnungBlatt", &e.FarbeKeineBerechnungBlatt, d.FarbeKeineBerechnungBlatt}})
        p.farbe(f.name, *f.wert, f.standard);
    return ersetzt;
}

// Lists what EinstellungenPruefen would replace, without changing e: the check repairs a copy,
// which is then dropped. An empty list means that nothing would be replaced.
QStringList ungueltigeEinstellungen(const Einstellungen& e)
{
    Einstellungen kopie = e;
    QStringList namen;
    EinstellungenPruefen(kopie, &namen);
    return namen;
}

} // namespace settings
