#include "petrography/recognised_description.h"

#include "petrography/keys.h"
#include "records/sample_record.h"

#include <QStringList>

#include <algorithm>

namespace petrography {

namespace {

// Removes leading and trailing blanks (only blanks, as the list entries are padded with them).
QString ohneRandBlanks(const QString& text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text.at(anfang) == QLatin1Char(' '))
        ++anfang;
    while (ende > anfang && text.at(ende - 1) == QLatin1Char(' '))
        --ende;
    return text.mid(anfang, ende - anfang);
}

// Mark that replaces grade digit 1..5 in the notation of keys 3, 4 and 5. An empty mark
// removes the digit; grades without a mark of their own keep the digit.
QString gradZeichen(std::int16_t key, int grad)
{
    static const char* const key3[] = {"1", "'", "", "*", "5"};
    static const char* const key4[] = {"1", ")", "(", "!", "5"};
    static const char* const key5[] = {"''", "'", "", "-", "="};
    const char* const* tabelle = key == SchluesselDin4022 ? key3 : key == SchluesselTgl24408 ? key4 : key5;
    return QString::fromLatin1(tabelle[grad - 1]);
}

// Main symbols of the English notation in the order they are moved to the end of the text.
const QStringList& englischeHauptsymbole()
{
    static const QStringList symbole{QStringLiteral("Cl"),  QStringLiteral("Co"),  QStringLiteral("FSi"),
                                     QStringLiteral("MSi"), QStringLiteral("CSi"), QStringLiteral("Si"),
                                     QStringLiteral("FSa"), QStringLiteral("MSa"), QStringLiteral("CSa"),
                                     QStringLiteral("Sa"),  QStringLiteral("FGr"), QStringLiteral("MGr"),
                                     QStringLiteral("CGr"), QStringLiteral("Gr")};
    return symbole;
}

// Secondaries by falling grade: "," + symbol + digit each; the entries used are blanked out.
QString nebenkomponentenNachGrad(QString& nebenListe)
{
    QString zusatz;
    if (nebenListe.isEmpty())
        return zusatz;
    int grad = 5;
    while (grad >= 1) {
        const QChar ziffer(QLatin1Char(static_cast<char>('0' + grad)));
        const qsizetype p = nebenListe.indexOf(ziffer);
        if (p < 0) {
            --grad;
            continue;
        }
        zusatz += QLatin1Char(',') + ohneRandBlanks(nebenListe.mid(p + 1, 4)) + ziffer;
        const qsizetype anzahl = std::min<qsizetype>(5, nebenListe.size() - p);
        nebenListe.replace(p, anzahl, QString(anzahl, QLatin1Char(' ')));
    }
    return zusatz;
}

// The run-together notation of DIN EN ISO 14688-1: no grade marks, secondaries first, the
// main symbols moved to the end.
QString englischeSchreibweise(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('2'));
    t.remove(QLatin1Char('3'));
    t.remove(QLatin1Char('4'));
    t.prepend(QLatin1Char(','));
    for (const QString& symbol : englischeHauptsymbole()) {
        const QString muster = QLatin1Char(',') + symbol;
        if (t.contains(muster)) {
            t.remove(muster);
            t += symbol;
        }
    }
    t.remove(QLatin1Char(','));
    return t;
}

} // namespace

QString erkanntePetrographieText(QString& hauptListe, QString& nebenListe, std::int16_t key)
{
    const QString zusatz = nebenkomponentenNachGrad(nebenListe);

    QString voll = hauptListe;
    if (voll.startsWith(QLatin1Char(',')))
        voll.remove(0, 1);
    if (voll.endsWith(QLatin1Char(',')))
        voll.chop(1);
    voll += zusatz;
    hauptListe = voll;

    // Each run of commas becomes one comma.
    QString text;
    text.reserve(voll.size());
    for (qsizetype i = 0; i < voll.size(); ++i) {
        if (voll.at(i) == QLatin1Char(',') && i > 0 && voll.at(i - 1) == QLatin1Char(','))
            continue;
        text += voll.at(i);
    }

    switch (key) {
    case SchluesselDin4022:
    case SchluesselTgl24408:
    case SchluesselTgl23984: {
        QString markiert;
        markiert.reserve(text.size());
        for (const QChar c : text) {
            if (c >= QLatin1Char('1') && c <= QLatin1Char('5'))
                markiert += gradZeichen(key, c.unicode() - '0');
            else
                markiert += c;
        }
        return markiert;
    }
    case SchluesselDin14688: return englischeSchreibweise(text);
    default: return text;
    }
}

void ErkanntePetrographieBilden(records::ProbenDatensatz& datensatz, QString& hauptListe, QString& nebenListe,
                                std::int16_t key)
{
    datensatz.ErkanntePetrographie.set(erkanntePetrographieText(hauptListe, nebenListe, key));
}

} // namespace petrography
