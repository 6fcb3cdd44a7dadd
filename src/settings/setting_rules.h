#pragma once
// The values a number setting may take: one rule per kind of setting, shared by the settings
// dialogs (a typed value outside its rule is not stored) and the loader of the settings file (a
// value read outside its rule takes its default). A value no formula or drawing can use is so
// never stored, whichever way it comes.
#include "settings/settings.h"

#include <QString>
#include <QStringList>

namespace settings {

// A range of numbers, each end included or not, and the German text that says what is allowed.
struct Zahlenregel {
    double min;
    bool minEingeschlossen;
    double max;
    bool maxEingeschlossen;
    bool ganzzahlig;     // whole numbers only (the 16-bit settings)
    const char* erlaubt; // UTF-8, e.g. "zulässig sind 0 bis 100 °C"

    // Whether the value lies in the range (never for a value that is not a finite number).
    bool gilt(double wert) const;
    QString grund() const { return QString::fromUtf8(erlaubt); }
};

// Groundwater temperature (degC): 0 to 100, the range of liquid water, for Beyer's and the
// other viscosity terms.
const Zahlenregel& regelTemperatur();
// Total porosity typed in % (Wittmann, Slichter): above 0 and below 100.
const Zahlenregel& regelPorositaet();
// Percentages of the passing (threshold percentage, end of the curve): above 0, at most 100.
const Zahlenregel& regelProzent();
// A share of the sample in % (the ranges of the qualifier grades): 0 to 100.
const Zahlenregel& regelGewichtsanteil();
// Font sizes in points: 1 to 72 (0 draws invisible text, larger sizes are refused by the drawing).
const Zahlenregel& regelSchriftgroesse();
// Widths and heights on the page in cm: above 0, at most 1000 (10 m).
const Zahlenregel& regelGroesseCm();
// Offsets on the page in cm: -1000 to 1000.
const Zahlenregel& regelVersatzCm();
// Line width of the curves in pixels: 1 and more.
const Zahlenregel& regelStrichstaerke();
// Size of the curve markers in tenths of a point: 1 and more.
const Zahlenregel& regelSymbolgroesse();
// A limit of the logarithmic abscissa in mm: above 0, at most 10 m (and the minimum below the
// maximum); beyond, the drawing's coordinates overflow.
const Zahlenregel& regelSkalagrenze();

// The text that says why the limits of the abscissa were not taken.
QString grundSkalagrenzen();

// The texts a setting chosen from a list may hold: the entries of the dialogs' lists, in list
// order (the default "DIN 18130" of the permeability scheme stands for "DIN 18130-1 (1998)").
const QStringList& kfVerfahrenTexte();
const QStringList& kfEinheitTexte();
const QStringList& glimmergehaltTexte();
const QStringList& gesamtporositaetTexte();
const QStringList& nutzporositaetTexte();
const QStringList& durchflussporositaetTexte();
const QStringList& durchlaessigkeitTexte();
const QStringList& frostTexte();
const QStringList& benennungTexte();
const QStringList& dateitypTexte();

// The texts a text setting may hold, one rule for the dialogs (a text that fails is not stored)
// and the loader of the settings file (a text read that fails takes its default). A setting
// chosen from a list holds one of the texts its list offers (above) or its default (the
// permeability scheme's "DIN 18130" stands for its entry "DIN 18130-1 (1998)"); any other text
// names nothing the calculation or the drawing knows. A typed text (headings, names, the frost
// scheme) may hold anything the rule of typed texts takes (getipptGilt). `feld` is the setting; a text setting
// without a list of its own counts as typed.
bool textGilt(QString Einstellungen::*feld, const QString& text);
// Why `text`, which fails textGilt, was not taken: "kein Eintrag der Liste" for a setting chosen
// from a list, else (or where the text breaks it) the rule of typed texts.
QString textGrund(QString Einstellungen::*feld, const QString& text);
// The rule of typed texts: no control character (none can be typed into a text box) and no
// character that the settings file, written in Windows-1252, cannot keep (it would come back as
// "?" at the next start).
bool getipptGilt(const QString& text);
// Why `text` fails the rule of typed texts, naming the character where that is the fault.
QString getipptGrund(const QString& text);

// The name of a setting as the messages give it to the user: the caption of its control (label,
// frame or option group) in quotes and the dialog it is in, e.g. "Grundwassertemperatur (GWT)" im
// Dialog "Einstellungen Parameterberechnungen"; a setting that no dialog shows gets a short
// description in quotes. `feld` is the setting's field name ("GwTemperatur", "SkalaMin/SkalaMax"
// for the limits of the abscissa); `stufe` the grade 1 ... 5 of the qualifier table
// (ZusatzzeichenMin, ZusatzzeichenMax, ZusatzzeichenKuerzel). A field the table does not know
// is given by its field name.
QString einstellungsname(const char* feld, int stufe = 0);

// Checks every setting read from the file against the rules above and the codes and list texts
// the dialogs offer; a typed text (headings, names, the qualifier marks, the frost scheme) must
// hold no control character. Each value that fails takes its factory default (the limits of the
// abscissa together, as a pair). Returns the number of values replaced; `ersetzte`, when given,
// gets the names of the settings replaced as einstellungsname gives them, in the order of the
// checks.
int EinstellungenPruefen(Einstellungen& e, QStringList* ersetzte = nullptr);

// The names of the settings in `e` that EinstellungenPruefen would replace, in its order; `e`
// stays as it is. Empty when every setting holds its rule.
QStringList ungueltigeEinstellungen(const Einstellungen& e);

} // namespace settings
