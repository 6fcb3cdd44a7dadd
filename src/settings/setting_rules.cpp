#include "settings/setting_rules.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace settings {

bool Zahlenregel::gilt(double wert) const
{
    if (!std::isfinite(wert))
        return false;
    if (ganzzahlig && wert != std::floor(wert))
        return false;
    const bool ueberMin = minEingeschlossen ? wert >= min : wert > min;
    const bool unterMax = maxEingeschlossen ? wert <= max : wert < max;
    return ueberMin && unterMax;
}

const Zahlenregel& regelTemperatur()
{
    static const Zahlenregel r{0.0, true, 100.0, true, false, "zulässig sind 0 bis 100 °C"};
    return r;
}

const Zahlenregel& regelPorositaet()
{
    static const Zahlenregel r{0.0, false, 100.0, false, false, "zulässig sind Werte über 0 und unter 100 %"};
    return r;
}

const Zahlenregel& regelProzent()
{
    static const Zahlenregel r{0.0, false, 100.0, true, false, "zulässig sind Werte über 0 bis 100 %"};
    return r;
}

const Zahlenregel& regelSchriftgroesse()
{
    static const Zahlenregel r{1.0, true, 72.0, true, true, "zulässig sind 1 bis 72 Punkt"};
    return r;
}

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

const Zahlenregel& regelStrichstaerke()
{
    static const Zahlenregel r{1.0, true, 32767.0, true, true, "zulässig sind ganze Zahlen von 1 bis 32767"};
    return r;
}

const Zahlenregel& regelSymbolgroesse()
{
    static const Zahlenregel r{1.0, true, 32767.0, true, true, "zulässig sind 0,1 bis 3276,7"};
    return r;
}

const Zahlenregel& regelSkalagrenze()
{
    static const Zahlenregel r{0.0, false, 10000.0, true, false,
                               "zulässig sind Werte über 0 bis 10000 mm, das Minimum unter dem Maximum"};
    return r;
}

QString grundSkalagrenzen() { return regelSkalagrenze().grund(); }

const QStringList& kfVerfahrenTexte()
{
    static const QStringList list{"automatisch ermitteln", "Beyer (1964)",     "Bialas / USBSC (1936)",
                                  "Casati (1959)",         "Hazen (1892)",     "Kaubisch (1986)",
                                  "Seelheim (1880)",       "Seiler (1973)",    "Slichter (1899)",
                                  "Wittmann (1980)",       "Zieschang (1964)"};
    return list;
}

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
    static const QStringList list{"Golf (1966)",   "Hennig (1966)",           "Helmbold (1988)",
                                  "Seiler (1975)", "Beyer & Schweiger (1969)", "Marotz (1968)"};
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

const QStringList& dateitypTexte()
{
    static const QStringList list{"SLV", "MDB", "CSV", "TXT"};
    return list;
}

namespace {

// Replaces a value outside its rule by its default; counts the replacements.
class Pruefung {
public:
    explicit Pruefung(int& ersetzt) : ersetzt_(ersetzt) {}

    template <class T>
    void regel(T& wert, T standard, const Zahlenregel& r)
    {
        if (!r.gilt(double(wert)))
            ersetzen(wert, standard);
    }
    // A code of options 1 ... n.
    void code(int16_t& wert, int16_t standard, int16_t n)
    {
        if (wert < 1 || wert > n)
            ersetzen(wert, standard);
    }
    // A colour 0x00BBGGRR.
    void farbe(int32_t& wert, int32_t standard)
    {
        if (wert < 0 || wert > 0x00FFFFFF)
            ersetzen(wert, standard);
    }
    // A text chosen from a list: one of its entries (or the default).
    void auswahl(QString& wert, const QString& standard, const QStringList& texte)
    {
        if (wert != standard && !texte.contains(wert))
            ersetzen(wert, standard);
    }
    // A typed text: no control character (none can be typed into a text box).
    void getippt(QString& wert, const QString& standard)
    {
        for (const QChar c : wert) {
            if (c.category() == QChar::Other_Control) {
                ersetzen(wert, standard);
                return;
            }
        }
    }

private:
    template <class T>
    void ersetzen(T& wert, T standard)
    {
        wert = standard;
        ++ersetzt_;
    }
    int& ersetzt_;
};

} // namespace

int EinstellungenPruefen(Einstellungen& e)
{
    const Einstellungen d;
    int ersetzt = 0;
    Pruefung p(ersetzt);

    // Parameters of the formulas.
    p.regel(e.GwTemperatur, d.GwTemperatur, regelTemperatur());
    p.regel(e.PorositaetKf, d.PorositaetKf, regelPorositaet());
    p.regel(e.SchrankenwertProzent, d.SchrankenwertProzent, regelProzent());
    p.regel(e.AbbruchProzent, d.AbbruchProzent, regelProzent());

    // The drawings.
    for (auto [wert, standard] : {std::pair{&e.SchriftGrLegende, d.SchriftGrLegende},
                                  std::pair{&e.SchriftGrBlattListe, d.SchriftGrBlattListe},
                                  std::pair{&e.SchriftGrBlattKopf, d.SchriftGrBlattKopf},
                                  std::pair{&e.SchriftGrDiagramm, d.SchriftGrDiagramm},
                                  std::pair{&e.SchriftGrDiagUeberschrift, d.SchriftGrDiagUeberschrift},
                                  std::pair{&e.SchriftGrBlattUeberschrift, d.SchriftGrBlattUeberschrift},
                                  std::pair{&e.SchriftGrDiagKopf, d.SchriftGrDiagKopf}})
        p.regel(*wert, standard, regelSchriftgroesse());
    for (auto [wert, standard] : {std::pair{&e.DiagBreite, d.DiagBreite}, std::pair{&e.DiagHoehe, d.DiagHoehe},
                                  std::pair{&e.BlattBreite, d.BlattBreite}, std::pair{&e.BlattHoehe, d.BlattHoehe}})
        p.regel(*wert, standard, regelGroesseCm());
    for (auto [wert, standard] :
         {std::pair{&e.DiagAnfangLinks, d.DiagAnfangLinks}, std::pair{&e.DiagAnfangOben, d.DiagAnfangOben},
          std::pair{&e.BlattAnfangLinks, d.BlattAnfangLinks}, std::pair{&e.BlattAnfangOben, d.BlattAnfangOben}})
        p.regel(*wert, standard, regelVersatzCm());
    p.regel(e.StrichstaerkeKurven, d.StrichstaerkeKurven, regelStrichstaerke());
    p.regel(e.SymbolGroesse, d.SymbolGroesse, regelSymbolgroesse());
    // The abscissa's limits as a pair: 0 < minimum < maximum.
    if (!(regelSkalagrenze().gilt(e.SkalaMin) && regelSkalagrenze().gilt(e.SkalaMax) && e.SkalaMin < e.SkalaMax)) {
        if (e.SkalaMin != d.SkalaMin || e.SkalaMax != d.SkalaMax)
            ++ersetzt;
        e.SkalaMin = d.SkalaMin;
        e.SkalaMax = d.SkalaMax;
    }

    // Codes of option groups and lists, as the dialogs offer them.
    p.code(e.Ansicht, d.Ansicht, 2);
    p.code(e.FensterTeilung, d.FensterTeilung, 2);
    p.code(e.StatusleisteAnzeige, d.StatusleisteAnzeige, 2);
    p.code(e.AbszSkala, d.AbszSkala, 2);
    p.code(e.OrdinateSkala, d.OrdinateSkala, 2);
    p.code(e.Absz1Einheit, d.Absz1Einheit, 3);
    p.code(e.Absz2Einheit, d.Absz2Einheit, 3);
    p.code(e.FraktionierungNorm, d.FraktionierungNorm, 4);
    p.code(e.BeyerInterpoliert, d.BeyerInterpoliert, 2);
    p.code(e.UeberschreitungRegel, d.UeberschreitungRegel, 3);
    e.UeberschreitungRegelAnzeige = e.UeberschreitungRegel;

    // Texts chosen from the dialogs' lists, and typed ones.
    p.auswahl(e.KfVerfahren, d.KfVerfahren, kfVerfahrenTexte());
    p.auswahl(e.KfEinheit, d.KfEinheit, kfEinheitTexte());
    p.auswahl(e.GlimmergehaltWahl, d.GlimmergehaltWahl, glimmergehaltTexte());
    p.auswahl(e.GesamtporositaetVerfahren, d.GesamtporositaetVerfahren, gesamtporositaetTexte());
    p.auswahl(e.NutzporositaetVerfahren, d.NutzporositaetVerfahren, nutzporositaetTexte());
    p.auswahl(e.DurchflussporositaetVerfahren, d.DurchflussporositaetVerfahren, durchflussporositaetTexte());
    p.auswahl(e.DurchlaessigkeitsGliederung, d.DurchlaessigkeitsGliederung, durchlaessigkeitTexte());
    p.auswahl(e.BenennungNorm, d.BenennungNorm, benennungTexte());
    p.auswahl(e.Standarddateityp, d.Standarddateityp, dateitypTexte());
    // The frost scheme may be typed: another text turns the frost class off.
    p.getippt(e.FrostVerfahren, d.FrostVerfahren);
    for (auto [wert, standard] :
         {std::pair{&e.KopfUeberschrift, &d.KopfUeberschrift}, std::pair{&e.LegendeUeberschrift, &d.LegendeUeberschrift},
          std::pair{&e.KopfFirmenname, &d.KopfFirmenname}, std::pair{&e.KopfAdresse1, &d.KopfAdresse1},
          std::pair{&e.KopfAdresse2, &d.KopfAdresse2}, std::pair{&e.KopfProbenehmer, &d.KopfProbenehmer},
          std::pair{&e.KopfArtProbe, &d.KopfArtProbe}})
        p.getippt(*wert, *standard);
    for (int i = 1; i <= 5; ++i) {
        p.getippt(e.ZusatzzeichenMin[i], d.ZusatzzeichenMin[i]);
        p.getippt(e.ZusatzzeichenMax[i], d.ZusatzzeichenMax[i]);
        p.getippt(e.ZusatzzeichenKuerzel[i], d.ZusatzzeichenKuerzel[i]);
    }

    for (auto [wert, standard] : {std::pair{&e.FarbeSaeule135, d.FarbeSaeule135},
                                  std::pair{&e.FarbeSaeule246, d.FarbeSaeule246},
                                  std::pair{&e.FarbeKornsumme, d.FarbeKornsumme},
                                  std::pair{&e.FarbeHuellkurven, d.FarbeHuellkurven},
                                  std::pair{&e.FarbeBieske, d.FarbeBieske},
                                  std::pair{&e.FarbeSchnittpunkte, d.FarbeSchnittpunkte},
                                  std::pair{&e.FarbeRueckstand, d.FarbeRueckstand},
                                  std::pair{&e.FarbeKornverteilung, d.FarbeKornverteilung},
                                  std::pair{&e.FarbeKeineBerechnungDiag, d.FarbeKeineBerechnungDiag},
                                  std::pair{&e.FarbeKeineBerechnungBlatt, d.FarbeKeineBerechnungBlatt}})
        p.farbe(*wert, standard);
    return ersetzt;
}

} // namespace settings
