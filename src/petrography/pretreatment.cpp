#include "petrography/pretreatment.h"

#include "calc/remarks.h"
#include "petrography/genesis.h"
#include "petrography/key_check.h"
#include "petrography/keys.h"
#include "petrography/subdivision.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "records/text_helpers.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>

namespace petrography {

namespace {

const QChar kComma = QLatin1Char(',');

// Longest text a record field holds (characters).
constexpr qsizetype kFieldLength = records::kTextSize;

// Separators of the symbol key; each run of them becomes one comma.
const QString kSeparators = QStringLiteral(";-_/,.:()[]{}\\");

// Annotations the component recognition cannot read (lag = layer, ls = lens, fX = stones of
// 63 to 100 mm), removed in this order.
const std::array<const char*, 18> kAnnotations = {
    "lag(U)", "lag(T)",    "lag(S)", "lag(G)",    "lag(U,voe)", "lag(T,voe)", "lag(S,voe)", "lag(G,voe)", "ls(T,voe)",
    "ls(T)",  "ls(U,voe)", "ls(U)",  "ls(S,voe)", "ls(S)",      "ls(G,voe)",  "ls(G)",      "fX",         "fx",
};

const QString kKeyWarning = QStringLiteral("Vermutlich falscher Beschreibungsschl\u00fcssel gew\u00e4hlt");
const QString kRemarkCoarseSilt = QStringLiteral("grobschluffig zu schluffig");

bool isOn(std::int16_t flag)
{
    return flag == -1;
}

// Cuts a text to what a record field holds without splitting a surrogate pair.
QString cutToField(const QString& text)
{
    if (text.size() <= kFieldLength)
        return text;
    qsizetype end = kFieldLength;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString withoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            out += c;
    }
    return out;
}

// The single character of the symbol in a slot, or a null character when the symbol is
// not one character long (the main symbols the semicolon rule lowers are single letters
// in the symbol key).
QChar singleSymbol(int slot)
{
    const QString s = symbol(slot);
    return s.size() == 1 ? s.at(0) : QChar();
}

// Symbol key: every run of separators becomes one comma, blanks go. With the semicolon rule
// on, the main components after the first ";" are read as secondary ones (X -> x, G -> g,
// S -> s, U -> u; a "G:" stays, T is never lowered). A separator before the first emitted
// character is dropped, so the text never starts with a comma.
QString rebuildSymbolKey(const QString& working, bool semicolonRule)
{
    const QChar stones = singleSymbol(SlotStones);
    const QChar gravel = singleSymbol(SlotGravel);
    const QChar sand = singleSymbol(SlotSand);
    const QChar silt = singleSymbol(SlotSilt);
    const QChar stonesSec = singleSymbol(SlotStonesSec);
    const QChar gravelSec = singleSymbol(SlotGravelSec);
    const QChar sandSec = singleSymbol(SlotSandSec);
    const QChar siltSec = singleSymbol(SlotSiltSec);

    QString result;
    result.reserve(working.size());
    bool secondaryPart = false;
    for (qsizetype i = 0; i < working.size(); ++i) {
        QChar c = working.at(i);
        if (c == QLatin1Char(';') && semicolonRule)
            secondaryPart = true;
        if (kSeparators.contains(c)) {
            if (!result.isEmpty() && !result.endsWith(kComma))
                result += kComma;
            continue;
        }
        if (c == QLatin1Char(' '))
            continue;
        if (secondaryPart) {
            if (c == stones && !stonesSec.isNull())
                c = stonesSec;
            else if (c == gravel && !gravelSec.isNull() && charAt(working, i + 1) != QLatin1Char(':'))
                c = gravelSec;
            else if (c == sand && !sandSec.isNull())
                c = sandSec;
            else if (c == silt && !siltSec.isNull())
                c = siltSec;
        }
        result += c;
    }
    return result;
}

// The secondary symbols that may stand first by mistake, each followed by a comma
// ("x,g,gg,mg,fg,s,gs,ms,fs,ffs,u,t," in the symbol key).
QString secondarySymbolList()
{
    static constexpr std::array<int, 12> kSecondarySlots = {
        SlotStonesSec,     SlotGravelSec,     SlotCoarseGravelSec, SlotMediumGravelSec, SlotFineGravelSec, SlotSandSec,
        SlotCoarseSandSec, SlotMediumSandSec, SlotFineSandSec,     SlotFinestSandSec,   SlotSiltSec,       SlotClaySec,
    };
    QString list;
    for (int slot : kSecondarySlots)
        list += symbol(slot) + kComma;
    return list;
}

// Keys 1 and 3: a secondary symbol standing first is read as the main component
// ("fs,mS" -> "fS,mS", "x,T" -> "X,T"): its last letter before the comma is upper-cased.
void upperCaseLeadingSecondary(QString& text)
{
    const qsizetype comma = text.indexOf(kComma);
    if (comma <= 0)
        return; // no comma, or nothing before it
    const QString piece = text.left(comma + 1);
    if (!secondarySymbolList().contains(piece))
        return;
    const QChar c = text.at(comma - 1);
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        text[comma - 1] = QChar(c.unicode() - 32);
}

} // namespace

QString collapseRepeatedKeyWarning(const QString& remarks)
{
    return replaceEvery(remarks, kKeyWarning + QStringLiteral(", ") + kKeyWarning, kKeyWarning);
}

PretreatedDescription pretreatDescription(const QString& description, std::int16_t key)
{
    const auto& e = settings::einstellungen();
    QString working = description;
    records::TextBereinigen(working);

    // Key 7 carries percentages in the text; the recognition reads it as it stands.
    if (key == SchluesselProzente)
        return {cutToField(working), QString()};

    QString result;
    QString remarks;
    if (!working.isEmpty()) {
        GeneseEntfernen(working, remarks);
        for (const char* annotation : kAnnotations)
            working = replaceEvery(working, QString::fromLatin1(annotation), QString());

        // A closing bracket at the end marks bracketed secondaries: the brackets are dropped
        // ("(" then counts as a separator in the symbol key).
        if ((key == SchluesselSymbolGeologie || key == SchluesselDin14688 || key == SchluesselDin4022)
            && working.endsWith(QLatin1Char(')')))
            working.remove(QLatin1Char(')'));

        result = withoutBlanks(working);
        SchluesselPruefen(key, remarks, working);

        if (!result.endsWith(kComma))
            result += kComma;
        working = result;
        working.remove(QLatin1Char('.'));

        switch (key) {
        case SchluesselDin14688: result = key2Trennen(working, u"FMC"); break;
        case SchluesselSymbolGeologie: result = rebuildSymbolKey(working, isOn(e.SemikolonEndeHauptkomponenten)); break;
        default: result = working; break;
        }

        if (!result.isEmpty()) {
            // TGL 24408: a leading "K" is dropped unless it is the gravel symbol itself.
            if (key == SchluesselTgl24408 && result.startsWith(QLatin1Char('K'))
                && !result.startsWith(QStringLiteral("K,")) && !result.startsWith(QStringLiteral("KF,"))
                && !result.startsWith(QStringLiteral("KM,")) && !result.startsWith(QStringLiteral("KG,")))
                result.remove(0, 1);

            if (key == SchluesselSymbolGeologie || key == SchluesselDin4022)
                upperCaseLeadingSecondary(result);

            // The subdivisions get a copy of the key: they must not change the run's key.
            std::int16_t k = key;
            if (isOn(e.UmwandelnKies))
                KiesigUntergliedern(result, remarks, k);
            k = key;
            if (isOn(e.UmwandelnKiesHK))
                KiesUntergliedern(result, remarks, k);
            k = key;
            if (isOn(e.UmwandelnSand))
                SandigUntergliedern(result, remarks, k);
            k = key;
            if (isOn(e.UmwandelnSandHK))
                SandUntergliedern(result, remarks, k);

            const QString coarseSilt = symbol(SlotCoarseSiltSec);
            if (isOn(e.UmwandelnGrobSchluff) && !coarseSilt.isEmpty()) {
                const qsizetype at = result.indexOf(coarseSilt);
                if (at >= 0) {
                    result.replace(at, coarseSilt.size(), symbol(SlotSiltSec));
                    remarks = calc::prependRemark(kRemarkCoarseSilt, remarks);
                }
            }

            if (result.endsWith(kComma))
                result.chop(1);
        }
    }

    remarks = collapseRepeatedKeyWarning(remarks);
    return {cutToField(result), cutToField(remarks)};
}

void VorbehandlungPetrographie(std::int32_t first, std::int32_t last)
{
    std::int16_t key = 0;
    BeschreibungsSchluesselLaden(key);
    if (first > last)
        return;

    auto& file = records::Arbeitsdatei();
    if (!file.isOpen())
        return;
    // Only records that exist are treated: the pre-treatment must not add records to the
    // work file, and a record that cannot be read must not be overwritten with the buffer
    // of the record before it.
    const std::int32_t count = file.count();
    const std::int32_t from = std::max<std::int32_t>(first, 1);
    const std::int32_t to = std::min(last, count);
    // The records move in blocks: one read and one write per 64 records.
    records::RecordFile::Batch batch(file, to);
    for (std::int32_t i = from; i <= to; ++i) {
        if (!records::DatensatzLesen(i))
            continue;
        records::DatensatzLeeren();
        auto& record = records::ProbenPuffer();

        const QString description = record.Petrographie.clean();
        record.Petrographie.set(description);

        const PretreatedDescription pretreated = pretreatDescription(description, key);
        record.Vorbehandlung.set(pretreated.text);
        if (key != SchluesselProzente)
            record.Programmhinweis.set(pretreated.remarks);

        records::DatensatzSchreiben(i);
    }
}

} // namespace petrography
