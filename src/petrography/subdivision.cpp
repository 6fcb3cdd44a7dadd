#include "petrography/subdivision.h"

#include "calc/remarks.h"
#include "petrography/keys.h"

#include <array>
#include <optional>

namespace petrography {

namespace {

const QString kComma = QStringLiteral(",");

// True when symbol is non-empty and occurs anywhere in text (also inside a longer symbol).
bool has(const QString& text, const QString& symbol)
{
    return !symbol.isEmpty() && text.contains(symbol, Qt::CaseSensitive);
}

// A grade text read as a whole number; nothing when it is not one (the marks "'", "*",
// ")", "(", "!", "-", "=" or an empty mark). Such a grade cannot be lowered.
std::optional<int> gradeNumber(const QString& grade)
{
    bool ok = false;
    const int value = grade.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// One entry of a subdivision: "," + symbol + grade.
QString entry(const QString& symbol, const QString& grade)
{
    return kComma + symbol + grade;
}

// The grade written after a secondary symbol, and the length of the component
// (comma, symbol and, when present, the mark).
struct SecondaryComponent {
    QString grade;
    qsizetype length = 0;
};

// Reads the component that starts with the comma at p: the mark is the character right
// after the symbol; a comma there (or the end of the text) means no mark, and then the
// grade is gradeWithoutMark. A mark of the key that is longer than one character (key 5
// writes "sehr schwach" as "''") is read whole, so that the entries keep its grade.
SecondaryComponent readSecondary(const QString& text, qsizetype p, const QString& symbol,
                                 const QString& gradeWithoutMark)
{
    const qsizetype markPos = p + 1 + symbol.size();
    const QChar mark = charAt(text, markPos);
    if (mark.isNull() || mark == QLatin1Char(','))
        return {gradeWithoutMark, 1 + symbol.size()};
    QString grade(mark);
    for (int g = 1; g <= 5; ++g) {
        const QString keyMark = Zusatzzeichen(g);
        if (keyMark.size() > grade.size() && QStringView(text).mid(markPos).startsWith(keyMark))
            grade = keyMark;
    }
    return {grade, 1 + symbol.size() + grade.size()};
}

// Position of the first comma that is followed by the whole symbol sym, that is by sym and
// then no further letter; -1 when there is none. In keys 4 and 5 longer symbols begin with
// the sandy symbol ("SF" fine sand, "SM" medium sand; "st" stony, "su" silty); they are
// other components and must not be taken for it.
qsizetype findWholeSecondary(const QString& text, const QString& sym)
{
    const QString needle = kComma + sym;
    for (qsizetype p = text.indexOf(needle, 0, Qt::CaseSensitive); p >= 0;
         p = text.indexOf(needle, p + 1, Qt::CaseSensitive)) {
        if (!charAt(text, p + needle.size()).isLetter())
            return p;
    }
    return -1;
}

// Grade 0 to 5 of a neighbouring secondary symbol, by substring tests in a fixed order:
// 3 for "symbol,", then 1 to 5 for symbol followed by the mark of that grade, else 0.
int neighbourGrade(const QString& text, const QString& symbol)
{
    if (symbol.isEmpty())
        return 0;
    if (has(text, symbol + kComma))
        return 3;
    for (int grade = 1; grade <= 5; ++grade) {
        if (has(text, symbol + Zusatzzeichen(grade)))
            return grade;
    }
    return 0;
}

// The description without the main component of length len at p; ends with a comma.
// With the main component standing first this is the text after its comma; a main
// component further on keeps the components before and after it.
QString restWithout(const QString& text, qsizetype p, qsizetype len)
{
    QString rest = text.left(p) + text.mid(p + len);
    if (!rest.endsWith(kComma))
        rest += kComma;
    return rest;
}

// Finds the undifferentiated main component mainSymbol + "," as the main subdivisions do;
// -1 when there is none to subdivide. differentiated are the three main fractions whose
// presence (followed by a comma) means the component is already subdivided.
qsizetype findMainComponent(const QString& text, const QString& mainSymbol, std::int16_t key,
                            bool key4FirstComponentOnly, std::initializer_list<int> differentiated)
{
    if (mainSymbol.isEmpty())
        return -1;
    const QString pattern = mainSymbol + kComma;
    if (key == SchluesselTgl24408) {
        // Key 4 writes main and secondary components with the same symbols; differentiated
        // fractions therefore are not looked for.
        if (key4FirstComponentOnly) {
            const qsizetype firstComma = text.indexOf(kComma);
            const QString first = firstComma < 0 ? QString() : text.left(firstComma + 1);
            if (!first.contains(pattern, Qt::CaseSensitive))
                return -1;
        }
        return text.indexOf(pattern, 0, Qt::CaseSensitive);
    }
    for (int slot : differentiated) {
        if (has(text, symbol(slot) + kComma))
            return -1;
    }
    return text.indexOf(pattern, 0, Qt::CaseSensitive);
}

} // namespace

void SandigUntergliedern(QString& text, QString& remarks, std::int16_t& key)
{
    const QString s = symbol(SlotSandSec);
    if (s.isEmpty())
        return;
    const qsizetype p = findWholeSecondary(text, s);
    if (p < 0)
        return;

    // The mark follows the symbol; a component without one counts as grade "3".
    const SecondaryComponent component = readSecondary(text, p, s, QStringLiteral("3"));
    const QString& grade = component.grade;

    const QString gs = symbol(SlotCoarseSandSec);
    const QString ms = symbol(SlotMediumSandSec);
    const QString fs = symbol(SlotFineSandSec);

    QString entries;
    bool replace = true;
    if (has(text, symbol(SlotStones)) || has(text, symbol(SlotGravel))) {
        // Coarser neighbour: most of the sand is coarse, less medium, least fine.
        const auto n = gradeNumber(grade);
        if (!n)
            return;
        entries += entry(gs, grade);
        const int medium = *n - 1;
        if (medium > 0)
            entries += entry(ms, QString::number(medium));
        const int fine = medium - 1;
        // Key 3 knows no grade 1 ("sehr schwach"), so a fine sand of grade 1 is left out.
        if (fine > (key == SchluesselDin4022 ? 1 : 0))
            entries += entry(fs, QString::number(fine));
    } else if (has(text, symbol(SlotSand))) {
        // Main sand beside it: every sand fraction not yet a main component, same grade.
        if (!has(text, symbol(SlotCoarseSand) + kComma))
            entries += entry(gs, grade);
        if (!has(text, symbol(SlotMediumSand) + kComma))
            entries += entry(ms, grade);
        if (!has(text, symbol(SlotFineSand) + kComma))
            entries += entry(fs, grade);
    } else if (has(text, symbol(SlotSilt))) {
        // Finer neighbour: most of the sand is fine, less medium, least coarse.
        const auto n = gradeNumber(grade);
        if (!n)
            return;
        entries += entry(fs, grade);
        if (*n - 1 > 0)
            entries += entry(ms, QString::number(*n - 1));
        if (*n - 2 > 0)
            entries += entry(gs, QString::number(*n - 2));
    } else {
        replace = false;
    }

    if (replace)
        text = text.left(p) + entries + text.mid(p + component.length);
    remarks = calc::prependRemark(QStringLiteral("sandig differenziert"), remarks);
}

void KiesigUntergliedern(QString& text, QString& remarks, std::int16_t& key)
{
    const QString g = symbol(SlotGravelSec);
    if (g.isEmpty())
        return;

    // The unmarked component is tried first, then the marked ones in a fixed grade order.
    // Key 3 knows only the marks of grades 2, 4 and 3.
    static constexpr std::array<int, 5> kAllGrades{1, 2, 3, 4, 5};
    static constexpr std::array<int, 3> kKey3Grades{2, 4, 3};
    const int* grades = key == SchluesselDin4022 ? kKey3Grades.data() : kAllGrades.data();
    const std::size_t gradeCount = key == SchluesselDin4022 ? kKey3Grades.size() : kAllGrades.size();
    qsizetype p = text.indexOf(kComma + g + kComma, 0, Qt::CaseSensitive);
    for (std::size_t i = 0; p < 0 && i < gradeCount; ++i)
        p = text.indexOf(kComma + g + Zusatzzeichen(grades[i]) + kComma, 0, Qt::CaseSensitive);
    if (p < 0)
        return;

    if (key == SchluesselDin14688) {
        // The marks of key 2 are turned into digits for the subdivision and back afterwards.
        // These replacements keep every position up to and including the component at p.
        if (text.contains(kComma + g + kComma, Qt::CaseSensitive))
            text = replaceEvery(text, kComma + g + kComma, kComma + g + QStringLiteral("3,"));
        text = replaceEvery(text, QStringLiteral("*"), QStringLiteral("4"));
        text = replaceEvery(text, QStringLiteral("'"), QStringLiteral("2"));
    }

    const QString gradeWithoutMark = key == SchluesselDin14688 ? QStringLiteral("3") : Zusatzzeichen(3);
    const SecondaryComponent component = readSecondary(text, p, g, gradeWithoutMark);
    const QString& grade = component.grade;

    const QString gg = symbol(SlotCoarseGravelSec);
    const QString mg = symbol(SlotMediumGravelSec);
    const QString fg = symbol(SlotFineGravelSec);

    QString entries;
    bool replace = true;
    if (has(text, symbol(SlotStones))) {
        // Stones beside it: most of the gravel is coarse.
        const auto n = gradeNumber(grade);
        if (!n)
            return;
        entries += entry(gg, grade);
        if (*n - 1 > 0)
            entries += entry(mg, QString::number(*n - 1));
        if (*n - 2 > 0)
            entries += entry(fg, QString::number(*n - 2));
    } else if (has(text, symbol(SlotGravel))) {
        // Main gravel beside it: every gravel fraction not yet a main component, same grade.
        if (!has(text, symbol(SlotCoarseGravel) + kComma))
            entries += entry(gg, grade);
        if (!has(text, symbol(SlotMediumGravel) + kComma))
            entries += entry(mg, grade);
        if (!has(text, symbol(SlotFineGravel) + kComma))
            entries += entry(fg, grade);
    } else if (has(text, symbol(SlotSilt)) || has(text, symbol(SlotSand))) {
        // Finer neighbour: most of the gravel is fine.
        const auto n = gradeNumber(grade);
        if (!n)
            return;
        entries += entry(fg, grade);
        if (*n - 1 > 0)
            entries += entry(mg, QString::number(*n - 1));
        if (*n - 2 > 0)
            entries += entry(gg, QString::number(*n - 2));
    } else {
        replace = false;
    }

    if (replace)
        text = text.left(p) + entries + text.mid(p + component.length);
    remarks = calc::prependRemark(QStringLiteral("kiesig differenziert"), remarks);

    if (key == SchluesselDin14688) {
        // Back to the marks of key 2: 4 "stark" is "*", 3 "mittel" has no mark,
        // 2 "schwach" (and the 1 that key 2 does not know) is "'".
        text = replaceEvery(text, QStringLiteral("4"), QStringLiteral("*"));
        text = replaceEvery(text, QStringLiteral("3"), QString());
        text = replaceEvery(text, QStringLiteral("2"), QStringLiteral("'"));
        text = replaceEvery(text, QStringLiteral("1"), QStringLiteral("'"));
    }
}

void KiesUntergliedern(QString& text, QString& remarks, std::int16_t& key)
{
    const QString G = symbol(SlotGravel);
    const QString S = symbol(SlotSand);
    const qsizetype p = findMainComponent(text, G, key, true, {SlotFineGravel, SlotMediumGravel, SlotCoarseGravel});
    if (p < 0)
        return;
    // Gravel and sand as neighbouring main components are left for the sand subdivision.
    if (has(text, G + kComma + S) || has(text, S + kComma + G))
        return;

    const QString rest = restWithout(text, p, G.size() + 1);

    // Stones pull the gravel to the coarse side, sand to the fine side.
    const int stones = neighbourGrade(text, symbol(SlotStonesSec));
    const int sand = neighbourGrade(text, symbol(SlotSandSec));
    const QString fg = symbol(SlotFineGravelSec);
    const QString gg = symbol(SlotCoarseGravelSec);
    QString joined;
    if (stones > sand)
        joined = gg + Zusatzzeichen(4) + kComma + fg + Zusatzzeichen(2) + kComma;
    else if (sand > stones)
        joined = fg + Zusatzzeichen(4) + kComma + gg + Zusatzzeichen(2) + kComma;
    else
        joined = fg + Zusatzzeichen(3) + kComma + gg + Zusatzzeichen(3) + kComma;
    joined += rest;

    // Exactly one comma at the end.
    while (joined.endsWith(QStringLiteral(",,")))
        joined.chop(1);
    if (!joined.endsWith(kComma))
        joined += kComma;

    text = symbol(SlotMediumGravel) + kComma + joined;
    remarks = calc::prependRemark(QStringLiteral("Kies differenziert"), remarks);
}

void SandUntergliedern(QString& text, QString& remarks, std::int16_t& key)
{
    const QString S = symbol(SlotSand);
    const qsizetype p = findMainComponent(text, S, key, false, {SlotFineSand, SlotMediumSand, SlotCoarseSand});
    if (p < 0)
        return;

    const QString rest = restWithout(text, p, S.size() + 1);

    // Gravel pulls the sand to the coarse side, silt to the fine side.
    const int gravel = neighbourGrade(text, symbol(SlotGravelSec));
    const int silt = neighbourGrade(text, symbol(SlotSiltSec));
    const QString fs = symbol(SlotFineSandSec);
    const QString gs = symbol(SlotCoarseSandSec);
    QString joined;
    if (gravel > silt)
        joined = gs + Zusatzzeichen(4) + kComma + fs + Zusatzzeichen(2) + kComma;
    else if (silt > gravel)
        joined = fs + Zusatzzeichen(4) + kComma + gs + Zusatzzeichen(2) + kComma;
    else
        joined = fs + Zusatzzeichen(3) + kComma + gs + Zusatzzeichen(3) + kComma;
    joined += rest;

    // The text ends without its last comma; the pre-treatment drops a final comma anyway.
    if (joined.endsWith(kComma))
        joined.chop(1);
    else
        joined += kComma;

    text = symbol(SlotMediumSand) + kComma + joined;
    remarks = calc::prependRemark(QStringLiteral("Sand differenziert"), remarks);
}

} // namespace petrography
