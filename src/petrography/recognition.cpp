#include "petrography/recognition.h"

#include "calc/remarks.h"
#include "petrography/components.h"
#include "petrography/din14688.h"
#include "petrography/fractions.h"
#include "petrography/keys.h"
#include "petrography/recognised_description.h"
#include "petrography/secondary_components.h"
#include "petrography/shares.h"
#include "petrography/silt_percentages.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>

namespace petrography {

namespace {

const QChar kKomma = QLatin1Char(',');

bool an(std::int16_t flag)
{
    return flag == -1;
}

// True when "," + the symbol of the slot + "," stands in the text (an empty symbol never does).
bool symbolSteht(const QString& text, int slot)
{
    const QString s = symbol(slot);
    return !s.isEmpty() && text.contains(kKomma + s + kKomma);
}

// The rejection rules in their order; empty when the description is usable.
QString ablehnungsgrund(const QString& text, std::int16_t key, std::int16_t n)
{
    const auto& e = settings::einstellungen();
    if (symbolSteht(text, SlotSand) && e.UmwandelnSandHK == 0)
        return QStringLiteral("Ungültige Hauptkomponente (Sand - ") + symbol(SlotSand) + QLatin1Char(')');
    if (symbolSteht(text, SlotGravel) && e.UmwandelnKiesHK == 0)
        return QStringLiteral("Ungültige Hauptkomponente (Kies - ") + symbol(SlotGravel) + QLatin1Char(')');
    if (symbolSteht(text, SlotSilt) && e.BerechnungSchluff == 0)
        return QStringLiteral("Ungültige Hauptkomponente (Schluff - ") + symbol(SlotSilt) + QLatin1Char(')');
    if (symbolSteht(text, SlotStones))
        return QStringLiteral("Ungültige Hauptkomponente (Steine - ") + symbol(SlotStones) + QLatin1Char(')');
    if (symbolSteht(text, SlotFineStones))
        return QStringLiteral("Ungültige Hauptkomponente (") + symbol(SlotFineStones) + QLatin1Char(')');
    if (symbolSteht(text, SlotClay))
        return QStringLiteral("Ungültige Hauptkomponente (Ton - ") + symbol(SlotClay) + QLatin1Char(')');
    if ((n == 0 && key != SchluesselProzente) || n >= 3)
        return keineHauptkomponenteHinweis();
    return QString();
}

// A text with none of these letters is no description at all: its rejection replaces the
// earlier remarks instead of being put in front of them.
bool hatBeschreibungsbuchstaben(const QString& text)
{
    static const QString buchstaben = QStringLiteral("fmgsgxutFMGSGXUTcCkKioeEbB");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return buchstaben.contains(c); });
}

// Key 4 writes a bracket in front of a secondary symbol for its grade: the bracket is moved
// behind the symbol, where the mark is read (",(KG" -> ",KG(").
QString key4KlammernVerschieben(const QString& text)
{
    QString t = text;
    for (int i = 1; i <= AnzahlKomponenten; ++i) {
        if (i == KomponenteFeinstsand)
            continue;
        const QString s = symbol(komponente(i).nebenSlot);
        if (s.isEmpty())
            continue;
        const QString vorher = QStringLiteral(",(") + s;
        const QString nachher = kKomma + s + QLatin1Char('(');
        // Every occurrence, ignoring case, one pass from the left.
        QString ergebnis;
        qsizetype von = 0;
        for (;;) {
            const qsizetype treffer = t.indexOf(vorher, von, Qt::CaseInsensitive);
            if (treffer < 0)
                break;
            ergebnis += QStringView(t).mid(von, treffer - von);
            ergebnis += nachher;
            von = treffer + vorher.size();
        }
        ergebnis += QStringView(t).mid(von);
        t = ergebnis;
    }
    return t;
}

// Key 2: the main symbols are taken out of the sequence and put in front of the text, so that
// whatever followed them follows the component before: ",fsa,Cl2," -> "Cl,fsa2,".
QString key2HauptsymboleVorziehen(const QString& text)
{
    static const std::array<const char*, 14> kHauptsymbole = {",Cl",  ",Co",  ",FSi", ",MSi", ",CSi", ",Si",  ",FSa",
                                                              ",MSa", ",CSa", ",Sa",  ",FGr", ",MGr", ",CGr", ",Gr"};
    QString t = text;
    for (const char* h : kHauptsymbole) {
        const QString muster = QString::fromLatin1(h);
        if (!t.contains(muster))
            continue;
        t = replaceEvery(t, muster, QString());
        t.prepend(muster.mid(1));
    }
    return t;
}

QString ohneRandkommas(const QString& text)
{
    QString t = text;
    if (t.startsWith(kKomma))
        t.remove(0, 1);
    if (t.endsWith(kKomma))
        t.chop(1);
    return t;
}

} // namespace

std::int16_t ErkennungVorbereiten()
{
    std::int16_t key = static_cast<std::int16_t>(settings::GewaehlterSchluessel());
    if (key >= 1 && key <= 5)
        ZusatzzeichenFuerSchluesselSetzen(key);
    if ((key == SchluesselDin4022 || key == SchluesselTgl24408)
        && settings::einstellungen().KonvertierungBeruecksichtigen == -1) {
        // Descriptions converted faultily from these keys into the key-1 notation keep the
        // grades of their old key.
        KonvertierungsbereicheSetzen(key);
        key = SchluesselSymbolGeologie;
    }
    return key;
}

Erkennungsergebnis datensatzErkennen(records::ProbenDatensatz& datensatz, std::int16_t key)
{
    Erkennungsergebnis ergebnis;
    Petrographiezustand& z = zustand();
    const auto& e = settings::einstellungen();

    // Every record read starts with empty component lists, also one that is then skipped;
    // the tables are emptied only for a record that is worked on.
    z.HauptkomponentenListe.clear();
    z.NebenkomponentenListe.clear();

    const QString vorbehandlung = datensatz.Vorbehandlung.clean();
    QString text = vorbehandlung;
    if (key == SchluesselDin14688)
        text = key2Trennen(text, u"FMCfmc");
    if (text.isEmpty() || datensatz.Datenart != 1)
        return ergebnis;

    ergebnis.verarbeitet = true;
    datensatz.Vorbehandlung.set(vorbehandlung);
    QString remarks = datensatz.Programmhinweis.raw();
    KomponentenZuruecksetzen(z);

    if (!text.endsWith(kKomma))
        text.append(kKomma);
    if (!text.startsWith(kKomma))
        text.prepend(kKomma);

    // Main components, coarse to fine.
    for (int i = 1; i <= AnzahlKomponenten; ++i) {
        const int slot = komponente(i).hauptSlot;
        if (slot == 0)
            continue; // finest sand has no main-component form
        const QString s = symbol(slot);
        if (s.isEmpty())
            continue;
        bool gefunden = false;
        if (key == SchluesselDin14688)
            gefunden = text.contains(s);
        else if (key == SchluesselProzente)
            gefunden = text.contains(kKomma + s);
        else
            gefunden = text.contains(kKomma + s + kKomma);
        if (!gefunden)
            continue;
        const bool erste = ergebnis.erste == 0;
        if (erste)
            ergebnis.erste = static_cast<std::int16_t>(i);
        else
            ergebnis.zweite = static_cast<std::int16_t>(i);
        hauptkomponenteAnfuegen(z.HauptkomponentenListe, s, erste);
        ++ergebnis.n;
    }

    const QString grund = ablehnungsgrund(text, key, ergebnis.n);
    if (!grund.isEmpty()) {
        ergebnis.abgelehnt = true;
        ergebnis.text = text;
        ergebnis.hauptkomponenten = z.HauptkomponentenListe;
        remarks = hatBeschreibungsbuchstaben(text) ? calc::prependRemark(grund, remarks) : grund;
        datensatz.Programmhinweis.set(remarks);
        return ergebnis;
    }

    if (an(e.UmwandelnGrobSchluff) && key != SchluesselProzente)
        SchluffanteileZusammenfassen(text);

    if (key == SchluesselTgl24408)
        text = key4KlammernVerschieben(text);
    else if (key == SchluesselDin14688)
        text = key2HauptsymboleVorziehen(text);
    ergebnis.text = text;

    NebenkomponentenErkennen(text, key, ergebnis.erste, z.HauptkomponentenListe, z.AnteileNK, z.NebenkomponentenListe);
    ergebnis.hauptkomponenten = z.HauptkomponentenListe;
    ergebnis.nebenkomponenten = z.NebenkomponentenListe;
    ergebnis.nebenanteile = z.AnteileNK;

    if (key == SchluesselProzente) {
        PruefeKomponentensumme(datensatz, text, remarks);
        datensatz.ErkanntePetrographie.set(ohneRandkommas(text));
    } else {
        HauptkomponentenAnteile(datensatz, ergebnis.n, ergebnis.erste, ergebnis.zweite, ModusBeschreibung);
        KomponentenInFraktionen(datensatz);
        ErkanntePetrographieBilden(datensatz, z.HauptkomponentenListe, z.NebenkomponentenListe, key);
    }

    if (an(e.SysCalcPetro14688))
        datensatz.DIN14688.set(PetrographieNachDIN14688(z.HauptkomponentenListe, key));
    else
        datensatz.DIN14688.set(QStringLiteral("0"));

    datensatz.Programmhinweis.set(remarks);
    return ergebnis;
}

void KomponentenerkennungPetrographie(std::int32_t first, std::int32_t last,
                                      const std::function<bool(records::ProbenDatensatz&)>& danach)
{
    const std::int16_t key = ErkennungVorbereiten();
    if (first > last)
        return;
    auto& datei = records::Arbeitsdatei();
    if (!datei.isOpen())
        return;
    // Records outside the work file are empty and would not be worked on; the range is cut
    // to the file so that the work file never grows here.
    const std::int32_t von = std::max<std::int32_t>(first, 1);
    const std::int32_t bis = std::min(last, datei.count());
    // The records move in blocks: one read and one write per 64 records.
    records::RecordFile::Batch block(datei, bis);
    for (std::int32_t i = von; i <= bis; ++i) {
        // A record that cannot be read is not written: the buffer would hold another record.
        if (!records::DatensatzLesen(i))
            continue;
        records::ProbenDatensatz& datensatz = records::ProbenPuffer();
        const bool erkannt = datensatzErkennen(datensatz, key).verarbeitet;
        const bool weiterbearbeitet = danach && danach(datensatz);
        if (erkannt || weiterbearbeitet)
            records::DatensatzSchreiben(i);
    }
}

} // namespace petrography
