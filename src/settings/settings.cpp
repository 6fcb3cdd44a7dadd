/*
 * Keeps the program's one set of user settings and moves it between states: factory defaults,
 * first start, chosen description key. The defaults come from assigning a fresh Einstellungen over
 * the shared instance, after which the two header dates are set from the clock. The same code
 * converts between calendar dates and day numbers, which is how those dates are stored. Functions
 * without an Einstellungen parameter work on the shared instance, so a change shows at once to
 * whoever holds a reference to it.
 */
#include "settings/settings.h"

#include "platform/clock.h"
#include "records/program_state.h"

#include <cmath>

namespace settings {

namespace {

// First and last day a date can hold: 1 January 100 and 31 December 9999.
constexpr double kFirstDay = -657434.0;
// The last day counts in full: 2958465.75 is still 31 December 9999, hence the test against
// kLastDay + 1.0 in dateFromDayNumber.
constexpr double kLastDay = 2958465.0;

QDate dayZero()
{
    return QDate(1899, 12, 30);
}

} // namespace

Einstellungen& einstellungen()
{
    static Einstellungen instance;
    return instance;
}

void resetEinstellungen()
{
    Einstellungen& e = einstellungen();
    e = Einstellungen{};
    // Must follow the assignment, which sets both dates to 0, that is 30 December 1899.
    e.KopfDatumAusf = todayDayNumber();
    e.KopfDatumProbe = todayDayNumber();
}

void StandardEinstellungen()
{
    // Title and paths of the program state come first.
    records::ProgrammzustandStandard();

    Einstellungen& e = einstellungen();
    // A full copy, taken before the assignment wipes the instance. A setting that has to survive
    // the defaults needs its own line below that copies it back from here.
    const Einstellungen keep = e;

    // Every factory default lives in the member initialisers of Einstellungen.
    e = Einstellungen{};
    e.KopfDatumAusf = todayDayNumber();
    e.KopfDatumProbe = todayDayNumber();

    // The qualifier lists keep their current size (created by FelderDimensionieren);
    // entries 1 ... 5 get the marks "1" ... "5".
    auto fillMarks = [](QStringList& list, const QStringList& current) {
        // Growing to six entries keeps list[1] to list[5] in range even for an empty list; index 0
        // and entries past 5 keep their text.
        list = current;
        while (list.size() < 6)
            list.append(QString());
        for (int i = 1; i <= 5; ++i)
            list[i] = QString::number(i);
    };
    fillMarks(e.ZusatzzeichenListe, keep.ZusatzzeichenListe);
    fillMarks(e.ZusatzzeichenListe2, keep.ZusatzzeichenListe2);

    // Values that are 0 only at the first start: the defaults leave them alone.
    e.ZeigeEinzelpunkte = keep.ZeigeEinzelpunkte;
    e.OrdinateLinksFarbig = keep.OrdinateLinksFarbig;
    e.OrdinateRechtsFarbig = keep.OrdinateRechtsFarbig;
    e.ZeigeTickmarken = keep.ZeigeTickmarken;
    e.ZeigeSchrankenwert = keep.ZeigeSchrankenwert;
    e.ZeigeStuetzstellen = keep.ZeigeStuetzstellen;
    e.ZeigeLegendeUeberschrift = keep.ZeigeLegendeUeberschrift;
    e.ZeigeBlattUeberschrift = keep.ZeigeBlattUeberschrift;
    e.LegendeSpalten = keep.LegendeSpalten;
    e.LegendeZeilen = keep.LegendeZeilen;
    e.DiagReserve1 = keep.DiagReserve1;
    e.SysCalcReserve2 = keep.SysCalcReserve2;
    e.SysCalcReserve3 = keep.SysCalcReserve3;
    e.SysCalcReserve4 = keep.SysCalcReserve4;
    e.SysCalcReserve5 = keep.SysCalcReserve5;
    e.SysCalcReserve6 = keep.SysCalcReserve6;
    e.SysCalcReserve7 = keep.SysCalcReserve7;
    e.SysCalcReserve8 = keep.SysCalcReserve8;
    e.SysCalcReserve9 = keep.SysCalcReserve9;
    e.SysCalcReserve10 = keep.SysCalcReserve10;
    e.SysCalcReserve11 = keep.SysCalcReserve11;
    e.SysCalcReserve12 = keep.SysCalcReserve12;
    e.SysCalcReserve13 = keep.SysCalcReserve13;
    e.SysCalcReserve14 = keep.SysCalcReserve14;
    e.SysCalcReserve15 = keep.SysCalcReserve15;
    e.SysCalcReserve16 = keep.SysCalcReserve16;
    e.SysCalcReserve17 = keep.SysCalcReserve17;
    e.SysCalcReserve18 = keep.SysCalcReserve18;
    e.SysCalcReserve19 = keep.SysCalcReserve19;
    e.SysCalcReserve20 = keep.SysCalcReserve20;
    e.ReserveText1 = keep.ReserveText1;
    e.ReserveText2 = keep.ReserveText2;
}

int GewaehlterSchluessel(const Einstellungen& e)
{
    static constexpr int keys[6] = {1, 2, 3, 4, 5, 7};
    for (int i = 0; i < 6; ++i) {
        // Tests for nonzero because a set flag may be -1 (factory default) or 1 (dialog). {0, 0,
        // 0, 0, 0, 1} gives key 7.
        if (e.BeschreibungsSchluessel[i] != 0)
            return keys[i];
    }
    return 1;
}

int GewaehlterSchluessel()
{
    return GewaehlterSchluessel(einstellungen());
}

void SchluesselSetzen(Einstellungen& e, int key)
{
    static constexpr int keys[6] = {1, 2, 3, 4, 5, 7};
    // Index 0 is the fallback: key 7 selects index 5, while 6 matches nothing and so sets key 1.
    int chosen = 0;
    for (int i = 0; i < 6; ++i)
        if (keys[i] == key)
            chosen = i;
    for (int i = 0; i < 6; ++i)
        e.BeschreibungsSchluessel[i] = i == chosen ? int16_t(1) : int16_t(0);
}

void FelderDimensionieren()
{
    records::FelderDimensionieren();
    Einstellungen& e = einstellungen();
    // Drops marks set earlier; StandardEinstellungen fills entries 1 to 5 again.
    e.ZusatzzeichenListe = QStringList(6, QString());
    e.ZusatzzeichenListe2 = QStringList(6, QString());
}

double dayNumberFromDate(const QDate& date)
{
    // An invalid date yields the same number as 30 December 1899.
    if (!date.isValid())
        return 0.0;
    return static_cast<double>(dayZero().daysTo(date));
}

QDate dateFromDayNumber(double dayNumber)
{
    // Runs before the cast, since converting NaN or a huge double to qint64 is undefined. NaN
    // needs isfinite, as it would pass both comparisons.
    if (!std::isfinite(dayNumber) || dayNumber < kFirstDay || dayNumber >= kLastDay + 1.0)
        return QDate();
    // The whole part counts the days; the fraction is a time of day of either sign.
    return dayZero().addDays(static_cast<qint64>(std::trunc(dayNumber)));
}

double todayDayNumber()
{
    return dayNumberFromDate(platform::clock().now().date());
}

} // namespace settings
