#pragma once

// Every user setting of the program, one program-wide instance.
//
// Types: flag = int16_t (on = -1, off = 0), code = int16_t, float = float,
// colour = int32_t 0x00BBGGRR, text = QString, date = double day number
// (day 0 = 30 December 1899, the fraction is the time of day).
//
// The member initialisers hold the factory defaults, so a default-constructed
// Einstellungen is the state of a first start without settings file, except the
// two header dates, which StandardEinstellungen() sets to today.  Values that
// are "0 at first start" (reserves, some show flags) start at 0 here and are
// never touched by StandardEinstellungen().

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

#include "settings/kf_method_names.h"

namespace settings {

struct Einstellungen {
    // ---- Description key and pre-treatment ------------------------------------
    // Flags of the keys 1, 2, 3, 4, 5 and 7 (in this order). The dialog writes +1
    // for the chosen key and 0 for the others; the factory default is -1 on key 1.
    // Read the chosen key through GewaehlterSchluessel().
    std::array<int16_t, 6> BeschreibungsSchluessel{-1, 0, 0, 0, 0, 0};
    int16_t KonvertierungBeruecksichtigen = 0;
    int16_t UmwandelnSand = -1;
    int16_t UmwandelnSandHK = -1;
    int16_t UmwandelnKies = -1;
    int16_t UmwandelnKiesHK = -1;
    int16_t UmwandelnGrobSchluff = 0;
    int16_t SemikolonEndeHauptkomponenten = -1;
    int16_t BerechnungSchluff = -1;
    // Qualifier grades 1 ... 5 at indices 1 ... 5; index 0 is unused and stays empty.
    std::array<QString, 6> ZusatzzeichenMin{QString(), "0", "5", "15", "25", "35"};  // lower %
    std::array<QString, 6> ZusatzzeichenMax{QString(), "5", "15", "25", "35", "40"}; // upper %
    std::array<QString, 6> ZusatzzeichenKuerzel{QString(), "1", "2", "3", "4", "5"}; // marks
    // The marks once more (list 0 ... 5, entries 1 ... 5 used); stored in the file, read by nothing.
    QStringList ZusatzzeichenListe{QString(), "1", "2", "3", "4", "5"};
    int16_t VorbReserve1 = -1;
    int16_t VorbReserve2 = 0;
    int16_t VorbReserve3 = 0;
    int16_t VorbReserve4 = 0;

    // ---- Component rules ------------------------------------------------------
    // Components above 100 %: 1 only secondaries reduced, 2 only main components, 3 all.
    int16_t UeberschreitungRegel = 1;
    int16_t UeberschreitungRegelAnzeige = 1; // copy shown in the status bar

    // ---- Calculation switches (on only when -1) ---------------------------------
    int16_t SysCalcKf = -1;
    int16_t SysCalcP = -1;
    int16_t SysCalcNp = -1;
    int16_t SysCalcDp = -1;
    int16_t SysCalcE = -1;
    int16_t SysCalcFrost = -1;
    int16_t SysCalcC = -1;
    int16_t SysCalcKfMaxMin = -1;
    int16_t SysCalcUMaxMin = -1;
    int16_t SysCalcDx = -1;
    int16_t SysCalcDk = -1;
    int16_t SysCalcDg = -1;
    int16_t SysCalcStat = -1;
    int16_t SysCalcPetro14688 = -1;
    int16_t SysCalcPetro18196 = -1;
    int16_t SysCalc18130 = -1;
    int16_t SysCalcReserve1 = -1;
    // Reserves 2 ... 20: 0 at first start, left alone by StandardEinstellungen().
    int16_t SysCalcReserve2 = 0;
    int16_t SysCalcReserve3 = 0;
    int16_t SysCalcReserve4 = 0;
    int16_t SysCalcReserve5 = 0;
    int16_t SysCalcReserve6 = 0;
    int16_t SysCalcReserve7 = 0;
    int16_t SysCalcReserve8 = 0;
    int16_t SysCalcReserve9 = 0;
    int16_t SysCalcReserve10 = 0;
    int16_t SysCalcReserve11 = 0;
    int16_t SysCalcReserve12 = 0;
    int16_t SysCalcReserve13 = 0;
    int16_t SysCalcReserve14 = 0;
    int16_t SysCalcReserve15 = 0;
    int16_t SysCalcReserve16 = 0;
    int16_t SysCalcReserve17 = 0;
    int16_t SysCalcReserve18 = 0;
    int16_t SysCalcReserve19 = 0;
    int16_t SysCalcReserve20 = 0;

    // ---- Methods and parameters -----------------------------------------------
    QString KfVerfahren = kKfAutomatisch;
    QString KfEinheit = QStringLiteral("m/s"); // "cm/s", "m/s", "m/Tag", "m/Jahr"
    int16_t BeyerInterpoliert = 1;             // 1 interpolated C, 2 tabulated C
    QString GlimmergehaltWahl = QStringLiteral("kein Glimmergehalt bis Spuren");
    float GwTemperatur = 10.0f;         // groundwater temperature, degC
    float PorositaetKf = 54.0f;         // total porosity for Wittmann/Slichter, %
    float SchrankenwertProzent = 43.0f; // passing of the threshold diameter, %
    QString DurchlaessigkeitsGliederung = QStringLiteral("DIN 18130");
    QString GesamtporositaetVerfahren = QStringLiteral("Balke et al. (2000)");
    QString NutzporositaetVerfahren = QStringLiteral("Hennig (1966)");
    QString DurchflussporositaetVerfahren = QStringLiteral("Balke et al. (2000)");
    int16_t AnwendungsgrenzenIgnorieren = 0;
    // The frost scheme. The parameter dialog's OK and apply store it like the dialog's other
    // lists, also a typed text; the frost class is computed only while it is "ZTVE-StB 97".
    QString FrostVerfahren = QStringLiteral("ZTVE-StB 97");

    // ---- Diagram --------------------------------------------------------------
    int16_t ZeigeKornsummenkurve = -1;
    int16_t ZeigeHuellkurveOben = -1;
    int16_t ZeigeHuellkurveUnten = -1;
    int16_t ZeigeRueckstandskurve = -1;
    int16_t ZeigeKornverteilungskurve = 0;
    int16_t ZeigeBieske = 0;
    int16_t ZeigeEinzelpunkte = 0; // 0 at first start
    int16_t ZeigeSchnittpunktlinien = -1;
    int16_t ZeigeSchrankenwert = 0; // 0 at first start
    int16_t ZeigeStuetzstellen = 0; // 0 at first start
    int16_t ZeigeSaeulen = -1;
    int16_t ZeigeGitter = -1;
    int16_t ZeigeTickmarken = 0; // 0 at first start
    int16_t StatistikRechts = 0;
    int16_t ZeigeOrdinate2 = -1;
    int16_t OrdinateLinksFarbig = 0;  // 0 at first start
    int16_t OrdinateRechtsFarbig = 0; // 0 at first start
    int16_t AbszSkala = 1;            // 1 logarithmic, 2 linear
    int16_t OrdinateSkala = 1;        // 1 linear, 2 logarithmic
    int16_t Absz1Einheit = 1;         // 1 mm, 2 um, 3 Phi
    int16_t Absz2Einheit = 3;
    int16_t ZeigeSekAbszisse = -1;
    float SkalaMin = 0.001f;       // mm
    float SkalaMax = 100.0f;       // mm
    float AbbruchProzent = 99.98f; // %
    int16_t ZeigeFraktionierung = -1;
    int16_t FraktionierungNorm = 1; // 1 DIN 4022 / DIN 14688, 2 DIN 19683, 3 DIN 18123, 4 TGL 23984
    int16_t ZeigeBenennung = -1;
    QString BenennungNorm = QStringLiteral("DIN 4022-1");
    int16_t ZeigeLegende = -1;
    int16_t ZeigeLegendeUeberschrift = 0; // 0 at first start
    QString LegendeUeberschrift = QStringLiteral("Legende und Parameter");
    int16_t LegendeSpalten = 0; // 0 at first start; written by the diagram
    int16_t LegendeZeilen = 0;  // 0 at first start; written by the diagram
    int16_t ZeigeDiagUeberschrift = -1;
    int16_t ZeigeKeineBerechnungDiag = -1;
    int16_t StrichstaerkeKurven = 2; // 1 ... 20
    int16_t SymbolGroesse = 70;      // tenths
    int32_t FarbeSaeule135 = 0x00C0C0C0;
    int32_t FarbeSaeule246 = 0x00808080;
    int32_t FarbeKornsumme = 0x00FF8000;
    int32_t FarbeHuellkurven = 0x0000FF80;
    int32_t FarbeBieske = 0x000000FF;
    int32_t FarbeSchnittpunkte = 0x004080FF;
    int32_t FarbeRueckstand = 0x00800040;
    int32_t FarbeKornverteilung = 0x00A00000;
    int32_t FarbeKeineBerechnungDiag = 0x000000FF;
    int16_t SchriftGrDiagramm = 8;
    int16_t SchriftGrDiagUeberschrift = 12;
    int16_t SchriftGrDiagKopf = 6;
    int16_t SchriftGrLegende = 5;
    float DiagAnfangLinks = 2.0f; // cm
    float DiagAnfangOben = 1.0f;  // cm
    float DiagBreite = 18.0f;     // cm
    float DiagHoehe = 9.0f;       // cm
    int16_t DiagReserve1 = 0;     // 0 at first start

    // ---- Data sheet -----------------------------------------------------------
    int16_t ZeigeBlattUeberschrift = 0; // 0 at first start
    int16_t ZeigeKeineBerechnungBlatt = -1;
    int32_t FarbeKeineBerechnungBlatt = 0x000000FF;
    int16_t SchriftGrBlattKopf = 10;
    int16_t SchriftGrBlattUeberschrift = 14;
    int16_t SchriftGrBlattListe = 9;
    float BlattAnfangLinks = 2.0f; // cm
    float BlattAnfangOben = 2.0f;  // cm
    float BlattBreite = 26.0f;     // cm
    float BlattHoehe = 18.0f;      // cm

    // ---- Header data of diagram and data sheet ---------------------------------
    QString KopfUeberschrift = QStringLiteral("Trinkwassergewinnungsanlage Lindenau");
    QString KopfFirmenname = QStringLiteral("NRV GmbH");
    QString KopfAdresse1 = QStringLiteral("Brunnenweg 12");
    QString KopfAdresse2 = QStringLiteral("04109 Leipzig");
    QString KopfProbenehmer = QStringLiteral("M. Bergmann");
    QString KopfArtProbe = QStringLiteral("Gest\u00f6rt");
    double KopfDatumAusf = 0.0;  // day number; today after StandardEinstellungen()
    double KopfDatumProbe = 0.0; // day number; today after StandardEinstellungen()
    int16_t ZeigeFirmenname = -1;
    int16_t ZeigeFirmenadresse = -1;
    int16_t ZeigeProbenehmer = -1;
    int16_t ZeigeArtProbe = -1;
    int16_t ZeigeDatumAusf = -1;
    int16_t ZeigeDatumProbe = -1;

    // ---- Window and files -----------------------------------------------------
    int16_t Ansicht = 1;             // 1 grain-size diagram, 2 data sheet
    int16_t FensterTeilung = 2;      // 1 vertical, 2 horizontal
    int16_t StatusleisteAnzeige = 1; // 1 shown, 2 hidden
    QString Standarddateityp = QStringLiteral("SLV");
    int16_t ImportDatenformat = 1; // always 1
    int16_t SchriftGrAnzeige = 8;
    int16_t ProbenBezeichnungArt = 2; // 1 sample name, 2 name and designation

    // ---- Reserves kept in the settings file ------------------------------------
    float ReserveFaktor1 = 1.0f;
    float ReserveFaktor2 = 1.0f;
    QString ReserveText1; // 0 at first start (empty)
    QString ReserveText2; // 0 at first start (empty)

    // ---- Set by the defaults but kept in no file --------------------------------
    int32_t LabelGrau = 0x00404040;
    QStringList ZusatzzeichenListe2{QString(), "1", "2", "3", "4", "5"};
    int16_t DarstellungsVariante = 1;
    QString PapierFormat = QStringLiteral("A4");
    float SeiteBreiteCm = 29.7f; // cm, A4 landscape
    float SeiteHoeheCm = 21.0f;  // cm
    int16_t Ausrichtung = 2;     // 1 portrait, 2 landscape
    int16_t PapierGroesse = 9;   // printer paper-size code, 9 = A4

    friend bool operator==(const Einstellungen&, const Einstellungen&) = default;
};

// The one settings instance of the program.
Einstellungen& einstellungen();

// Test helper: puts the settings into the state of a first start without settings
// file (every factory default, reserves 0, both header dates today). Touches nothing else.
void resetEinstellungen();

// Factory defaults of every setting, plus the program title and paths (done first).
// Leaves the values that are "0 at first start" as they are. Writes no file.
void StandardEinstellungen();

// The chosen description key: the key of the first nonzero flag in the order 1, 2,
// 3, 4, 5, 7; key 1 when all flags are 0. Returns 1, 2, 3, 4, 5 or 7.
// This is the one rule of every reader of the key (pre-treatment, recognition, calculation,
// status bar, diagram and data sheet), also for a file that holds several nonzero flags.
int GewaehlterSchluessel();
int GewaehlterSchluessel(const Einstellungen& e);

// Writes a chosen description key as the pre-treatment dialog stores it: 1 in the flag of
// `key`, 0 in the five others, so that exactly one flag is nonzero. A number that is no key
// (other than 1, 2, 3, 4, 5, 7) writes key 1.
void SchluesselSetzen(Einstellungen& e, int key);

// Creates the qualifier lists ZusatzzeichenListe and ZusatzzeichenListe2 anew as six
// empty texts (indices 0 ... 5), after the program-wide lists of the record library.
void FelderDimensionieren();

// Day numbers: day 0 = 30 December 1899, whole days, no time of day.
double dayNumberFromDate(const QDate& date);
QDate dateFromDayNumber(double dayNumber); // invalid QDate for a non-finite or absurd number
double todayDayNumber();

} // namespace settings
