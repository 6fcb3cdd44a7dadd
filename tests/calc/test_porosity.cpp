/*
 * Checks the total, drainable and flow-effective porosity and the pore number against known
 * values, application limits and warning texts, at two levels. The plain functions get the method
 * name and the remarks as arguments: a table of cases goes through one dispatcher, and further
 * tests probe the bounds of the kf tables, the rounding to float and the joining and cutting of
 * remarks. The fixture tests then call the operations that read the method from the global
 * settings and put warnings into the global record buffer. Both are shared state, so the fixture
 * resets them before and after each test. Where estimates follow each other, the total porosity
 * comes first, because its result is an input of the drainable one.
 */
#include "calc/porosity.h"
#include "records/sample_record.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Selects the function a table row goes to. The three take different arguments, so the kind also
// decides which columns of the row are read.
enum class Kind { Total, Drainable, FlowEffective };

// The warning texts end in ", " because they are expected in front of a remark that is already
// there. A warning that stands alone is expected without this separator, which is why the tests
// for empty remarks spell their text out instead of using these constants.
const QString kIstomina = QStringLiteral("Gesamtporosität (Istomina, 1957): Anwendungsgrenzen verletzt, ");
const QString kHelmbold = QStringLiteral("Gesamtporosität (Helmbold): Anwendungsgrenzen verletzt, ");
const QString kHennig = QStringLiteral("Entwässerbare Porosität (Hennig, 1966): Anwendungsgrenzen verletzt, ");
const QString kGolf = QStringLiteral("Entwässerbare Porosität Golf, 1966): Anwendungsgrenzen verletzt, ");
const QString kMarotz = QStringLiteral("Speichernutzbare Porosität (Marotz, 1968): Anwendungsgrenzen verletzt, ");
const QString kHelmbold88 = QStringLiteral("Entwässerbare Porosität (Helmbold, 1988): Anwendungsgrenzen verletzt, ");
const QString kSeiler = QStringLiteral("Entwässerbare Porosität (Seiler, 1975): Anwendungsgrenzen verletzt, ");
const QString kBeyerSchweiger =
    QStringLiteral("Entwässerbare Porosität nach Beyer & Schweiger (1969): Anwendungsgrenzen verletzt, ");
const QString kBeimsLuckner =
    QStringLiteral("Durchflusswirksame Porosität (Beims & Luckner, 1999): Anwendungsgrenzen verletzt, ");

// Every table row starts with this remark. It shows two things at once: a warning must not replace
// what was there, and a calculation without a warning must leave it alone.
const QString kEarlier = QStringLiteral("kiesig differenziert");

// One row of the table. Columns that a kind does not read are filled with 0: n for the total
// porosity, U for the drainable one, d for the flow-effective one. The initialisers are
// positional, so a new field in the middle shifts every row.
struct Case {
    const char* label;
    Kind kind;
    const char* method;
    float kf; // m/s
    float U;
    float n; // total porosity handed on (ne, nf)
    float d; // D10 (total porosity) or D50 (drainable porosity), mm
    // 1 is the lower, 2 the mean and 3 the upper estimate. No row with 1 expects a warning, even
    // where the same input warns at 2: Istomina with U = 1.4 gives 0 in all three, but silently
    // for the lower estimate.
    std::int16_t variante;
    // Only -1 forces the formula beyond its limits; the Istomina row with 1 behaves as with 0.
    // Forcing does not silence the warning for every method: Istomina at U = 1.4 turns from 0 with
    // a warning into 0.4514 without one, while Golf at kf = 0.001 gives 0 both times and warns
    // only when forced. Beims & Luckner at 1e-8 gives 0.10 * 0.3 = 0.03 together with the warning.
    std::int16_t force;
    // 0 is expected for input outside the limits as well as for input that has no result (kf = 0,
    // U = 0, n = NaN), so the value alone does not tell the two apart. Some rows write the formula
    // out: Hennig forced at kf = 0.002 is 0.05 * log10(0.002) + 0.4, about 0.2651.
    double expected;
    const QString* warning; // nullptr: the remarks stay as they were
};

// Passes on only the columns the chosen function takes and lets it change the caller's remarks in
// place, so that the caller can compare them afterwards.
float run(const Case& c, QString& remarks)
{
    const QString method = QString::fromUtf8(c.method);
    switch (c.kind) {
    case Kind::Total: return calc::totalPorosity(method, c.kf, c.U, c.d, c.variante, c.force, remarks);
    case Kind::Drainable: return calc::drainablePorosity(method, c.kf, c.n, c.d, c.variante, c.force, remarks);
    case Kind::FlowEffective: return calc::flowEffectivePorosity(method, c.kf, c.U, c.n, c.variante, c.force, remarks);
    }
    // Reached only by a kind outside the enumeration. No row expects a negative value, so -1 fails
    // the comparison instead of passing for a legitimate 0.
    return -1.0f;
}

// Stands ahead of the table because a row there uses it as n; the pore number test needs it too.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// clang-format off
const Case kCases[] = {
    // Total porosity.
    {"Balke U=1",                    Kind::Total, "Balke et al. (2000)", 1e-4f, 1.0f, 0, 0.1f, 2, 0, 0.42, nullptr},
    {"Balke U=8",                    Kind::Total, "Balke et al. (2000)", 1e-4f, 8.0f, 0, 0.1f, 2, 0, 0.2625, nullptr},
    {"Balke U=0 cannot be computed", Kind::Total, "Balke et al. (2000)", 1e-4f, 0.0f, 0, 0.1f, 2, 0, 0.0, nullptr},
    {"Beims & Luckner n",            Kind::Total, "Beims & Luckner (1999)", 1e-4f, 8.0f, 0, 0.1f, 2, 0, 0.33, nullptr},
    {"Beims & Luckner n kf=0",       Kind::Total, "Beims & Luckner (1999)", 0.0f, 8.0f, 0, 0.1f, 2, -1, 0.0, nullptr},
    {"Beims & Luckner n kf<0",       Kind::Total, "Beims & Luckner (1999)", -1e-4f, 8.0f, 0, 0.1f, 2, 0, 0.0, nullptr},
    {"Istomina U=1.4 mean",          Kind::Total, "Istomina (1957)", 1e-4f, 1.4f, 0, 0.1f, 2, 0, 0.0, &kIstomina},
    {"Istomina U=1.4 upper",         Kind::Total, "Istomina (1957)", 1e-4f, 1.4f, 0, 0.1f, 3, 0, 0.0, &kIstomina},
    {"Istomina U=1.4 lower",         Kind::Total, "Istomina (1957)", 1e-4f, 1.4f, 0, 0.1f, 1, 0, 0.0, nullptr},
    {"Istomina U=1.4 forced",        Kind::Total, "Istomina (1957)", 1e-4f, 1.4f, 0, 0.1f, 2, -1, 0.45144885856710454, nullptr},
    {"Istomina inside",              Kind::Total, "Istomina (1957)", 1e-4f, 5.0f, 0, 0.1f, 2, 0, 0.3554455363965, nullptr},
    {"Istomina U=1.5 inside",        Kind::Total, "Istomina (1957)", 1e-4f, 1.5f, 0, 0.1f, 2, 0, 0.255 * (1 + std::pow(0.83, 1.5)), nullptr},
    {"Istomina U=38.5",              Kind::Total, "Istomina (1957)", 1e-4f, 38.5f, 0, 0.1f, 2, 0, 0.0, &kIstomina},
    {"Istomina D10=0.05",            Kind::Total, "Istomina (1957)", 1e-4f, 5.0f, 0, 0.05f, 2, 0, 0.0, &kIstomina},
    {"Istomina force flag 1",        Kind::Total, "Istomina (1957)", 1e-4f, 1.4f, 0, 0.1f, 2, 1, 0.0, &kIstomina},
    {"Helmbold inside",              Kind::Total, "Helmbold", 1e-5f, 3.0f, 0, 0.1f, 2, 0, 0.40963588794059874, nullptr},
    {"Helmbold kf=1e-9",             Kind::Total, "Helmbold", 1e-9f, 3.0f, 0, 0.1f, 2, 0, 0.5400052696322315, nullptr},
    {"Helmbold kf=0.002",            Kind::Total, "Helmbold", 0.002f, 3.0f, 0, 0.1f, 2, 0, 0.0, &kHelmbold},
    {"Helmbold forced kf=0",         Kind::Total, "Helmbold", 0.0f, 3.0f, 0, 0.1f, 2, -1, 0.0, nullptr},
    {"unknown total method",         Kind::Total, "Balke et al. 2000", 1e-4f, 8.0f, 0, 0.1f, 2, 0, 0.0, nullptr},

    // Drainable porosity.
    {"Hennig kf=1e-4",               Kind::Drainable, "Hennig (1966)", 1e-4f, 0, 0.3f, 0.5f, 2, 0, 0.2, nullptr},
    {"Hennig kf=0.002",              Kind::Drainable, "Hennig (1966)", 0.002f, 0, 0.3f, 0.5f, 2, 0, 0.0, &kHennig},
    {"Hennig kf=0.002 lower",        Kind::Drainable, "Hennig (1966)", 0.002f, 0, 0.3f, 0.5f, 1, 0, 0.0, nullptr},
    {"Hennig kf=0.002 forced",       Kind::Drainable, "Hennig (1966)", 0.002f, 0, 0.3f, 0.5f, 2, -1, 0.05 * std::log10(0.002) + 0.4, nullptr},
    {"Hennig forced kf=0",           Kind::Drainable, "Hennig (1966)", 0.0f, 0, 0.3f, 0.5f, 2, -1, 0.0, nullptr},
    {"Golf kf=1e-5",                 Kind::Drainable, "Golf (1966)", 1e-5f, 0, 0.3f, 0.5f, 2, 0, 0.1318475439664396, nullptr},
    {"Golf kf=1e-7",                 Kind::Drainable, "Golf (1966)", 1e-7f, 0, 0.3f, 0.5f, 2, 0, 0.03514542316150297, nullptr},
    {"Golf kf=1e-4",                 Kind::Drainable, "Golf (1966)", 1e-4f, 0, 0.3f, 0.5f, 2, 0, 0.20847015418866083, nullptr},
    {"Golf kf=0.001",                Kind::Drainable, "Golf (1966)", 0.001f, 0, 0.3f, 0.5f, 2, 0, 0.0, nullptr},
    {"Golf kf=0.001 forced",         Kind::Drainable, "Golf (1966)", 0.001f, 0, 0.3f, 0.5f, 2, -1, 0.0, &kGolf},
    {"Golf kf=0.001 forced lower",   Kind::Drainable, "Golf (1966)", 0.001f, 0, 0.3f, 0.5f, 1, -1, 0.0, nullptr},
    {"Golf kf=1.5e-8 forced",        Kind::Drainable, "Golf (1966)", 1.5e-8f, 0, 0.3f, 0.5f, 3, -1, 0.0, &kGolf},
    {"Marotz inside",                Kind::Drainable, "Marotz (1968)", 1e-3f, 0, 0.3f, 0.5f, 2, 0, 0.12, nullptr},
    {"Marotz kf=1e-5",               Kind::Drainable, "Marotz (1968)", 1e-5f, 0, 0.3f, 0.5f, 2, 0, 0.0, &kMarotz},
    {"Helmbold (1988) kf=0.01",      Kind::Drainable, "Helmbold (1988)", 0.01f, 0, 0.3f, 0.5f, 2, 0, 0.34, nullptr},
    {"Helmbold (1988) kf=0.01 forced", Kind::Drainable, "Helmbold (1988)", 0.01f, 0, 0.3f, 0.5f, 2, -1, 0.34, nullptr},
    {"Helmbold (1988) kf=1e-4",      Kind::Drainable, "Helmbold (1988)", 1e-4f, 0, 0.3f, 0.5f, 2, 0, 0.17532814622800214, nullptr},
    {"Helmbold (1988) kf=1e-9",      Kind::Drainable, "Helmbold (1988)", 1e-9f, 0, 0.3f, 0.5f, 2, 0, 0.0, nullptr},
    {"Helmbold (1988) kf=1e-9 forced", Kind::Drainable, "Helmbold (1988)", 1e-9f, 0, 0.3f, 0.5f, 2, -1, 0.0, &kHelmbold88},
    {"Seiler D50=11",                Kind::Drainable, "Seiler (1975)", 1e-4f, 0, 0.3f, 11.0f, 2, 0, 0.0, &kSeiler},
    {"Seiler D50=1",                 Kind::Drainable, "Seiler (1975)", 1e-4f, 0, 0.3f, 1.0f, 2, 0, 0.0, &kSeiler},
    {"Seiler inside",                Kind::Drainable, "Seiler (1975)", 1e-4f, 0, 0.3f, 5.0f, 2, 0, 0.05625, nullptr},
    {"Seiler D50=11 forced",         Kind::Drainable, "Seiler (1975)", 1e-4f, 0, 0.3f, 11.0f, 2, -1, 0.05625, nullptr},
    {"Beyer & Schweiger kf=3e-7",    Kind::Drainable, "Beyer & Schweiger (1969)", 3e-7f, 0, 0.3f, 0.5f, 2, 0, 0.048, nullptr},
    {"Beyer & Schweiger kf=3.5e-7",  Kind::Drainable, "Beyer & Schweiger (1969)", 3.5e-7f, 0, 0.3f, 0.5f, 2, 0, 19 * 0.3 / 100, nullptr},
    {"Beyer & Schweiger kf=1e-8",    Kind::Drainable, "Beyer & Schweiger (1969)", 1e-8f, 0, 0.3f, 0.5f, 2, 0, 6 * 0.3 / 100, nullptr},
    {"Beyer & Schweiger kf=7.5e-4",  Kind::Drainable, "Beyer & Schweiger (1969)", 7.5e-4f, 0, 0.3f, 0.5f, 2, 0, 89.8 * 0.3 / 100, nullptr},
    {"Beyer & Schweiger kf=0.001",   Kind::Drainable, "Beyer & Schweiger (1969)", 0.001f, 0, 0.3f, 0.5f, 2, 0, 90 * 0.3 / 100, nullptr},
    {"Beyer & Schweiger kf=0.002",   Kind::Drainable, "Beyer & Schweiger (1969)", 0.002f, 0, 0.3f, 0.5f, 2, 0, 0.0, &kBeyerSchweiger},
    {"Beyer & Schweiger forced above", Kind::Drainable, "Beyer & Schweiger (1969)", 0.002f, 0, 0.3f, 0.5f, 2, -1, 0.0, nullptr},
    {"Beyer & Schweiger forced below", Kind::Drainable, "Beyer & Schweiger (1969)", 1e-9f, 0, 0.3f, 0.5f, 2, -1, 6 * 0.3 / 100, nullptr},
    {"unknown drainable method",     Kind::Drainable, "Hennig", 1e-4f, 0, 0.3f, 0.5f, 2, 0, 0.0, nullptr},

    // Flow-effective porosity.
    {"Beims & Luckner kf=1e-6",      Kind::FlowEffective, "Beims & Luckner (1999)", 1e-6f, 3.0f, 0.3f, 0, 2, 0, 0.06, nullptr},
    {"Beims & Luckner r=0.11",       Kind::FlowEffective, "Beims & Luckner (1999)", 1.2e-7f, 3.0f, 0.3f, 0, 2, 0, 0.11 * 0.3, nullptr},
    {"Beims & Luckner r=0.25",       Kind::FlowEffective, "Beims & Luckner (1999)", 1.5e-6f, 3.0f, 0.3f, 0, 2, 0, 0.25 * 0.3, nullptr},
    {"Beims & Luckner r=0.26",       Kind::FlowEffective, "Beims & Luckner (1999)", 1.6e-6f, 3.0f, 0.3f, 0, 2, 0, 0.26 * 0.3, nullptr},
    {"Beims & Luckner r=0.89",       Kind::FlowEffective, "Beims & Luckner (1999)", 0.03f, 3.0f, 0.3f, 0, 2, 0, 0.89 * 0.3, nullptr},
    {"Beims & Luckner kf=0.04",      Kind::FlowEffective, "Beims & Luckner (1999)", 0.04f, 3.0f, 0.3f, 0, 2, 0, 0.0, nullptr},
    {"Beims & Luckner kf=1e-7",      Kind::FlowEffective, "Beims & Luckner (1999)", 1e-7f, 3.0f, 0.3f, 0, 2, 0, 0.0, &kBeimsLuckner},
    {"Beims & Luckner kf=0.06",      Kind::FlowEffective, "Beims & Luckner (1999)", 0.06f, 3.0f, 0.3f, 0, 2, 0, 0.0, &kBeimsLuckner},
    {"Beims & Luckner forced 1e-8",  Kind::FlowEffective, "Beims & Luckner (1999)", 1e-8f, 3.0f, 0.3f, 0, 2, -1, 0.10 * 0.3, &kBeimsLuckner},
    {"Beims & Luckner forced lower", Kind::FlowEffective, "Beims & Luckner (1999)", 1e-8f, 3.0f, 0.3f, 0, 1, -1, 0.10 * 0.3, nullptr},
    {"Beims & Luckner forced 0.06",  Kind::FlowEffective, "Beims & Luckner (1999)", 0.06f, 3.0f, 0.3f, 0, 2, -1, 0.0, &kBeimsLuckner},
    {"Balke nf U=4",                 Kind::FlowEffective, "Balke et al. (2000)", 1e-4f, 4.0f, 0.3f, 0, 2, 0, 0.25, nullptr},
    {"Balke nf U=144 is 0",          Kind::FlowEffective, "Balke et al. (2000)", 1e-4f, 144.0f, 0.3f, 0, 2, 0, 0.0, nullptr},
    {"Balke nf U=400 not negative",  Kind::FlowEffective, "Balke et al. (2000)", 1e-4f, 400.0f, 0.3f, 0, 2, 0, 0.0, nullptr},
    {"Balke nf U<0",                 Kind::FlowEffective, "Balke et al. (2000)", 1e-4f, -4.0f, 0.3f, 0, 2, 0, 0.0, nullptr},
    {"Balke nf n=NaN",               Kind::FlowEffective, "Balke et al. (2000)", 1e-4f, 4.0f, nan, 0, 2, 0, 0.0, nullptr},
};
// clang-format on

TEST(Porosity, MethodsLimitsAndWarnings)
{
    // The remarks are created anew for each row. Shared remarks would collect the warnings of
    // earlier rows and make every later comparison depend on the order of the table.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        QString remarks = kEarlier;
        const float value = run(c, remarks);
        // Rows such as U = 0, kf = 0 or below, a negative U and n = NaN would lead a division,
        // logarithm or root to infinity or NaN; the result must be an ordinary number even then.
        EXPECT_TRUE(std::isfinite(value));
        // The expected values are doubles while inputs and results are floats. Near 0.45
        // neighbouring floats lie about 3e-8 apart, so 2e-7 leaves room for a rounded input such
        // as 1.4f but not for a wrong coefficient.
        EXPECT_NEAR(value, c.expected, 2e-7);
        // The whole text is compared, not just searched for the warning, so a doubled warning, a
        // missing separator or a lost earlier remark fails as well.
        if (c.warning)
            EXPECT_EQ(remarks, *c.warning + kEarlier);
        else
            EXPECT_EQ(remarks, kEarlier);
    }
}

// The first and last bound of every row of the two kf tables: a kf on a bound takes that
// bound's value, the next float above it the value of the next bound. With n = 1 the porosity
// is the table value itself (r, or v / 100). Forced and for the lower estimate, so that the
// bounds outside the limits are read too without touching the remarks.
TEST(Porosity, RowEndsOfTheKfTables)
{
    // Example: {3e-7f, 0.16, 0.19} says that kf = 3e-7 still gives 16 / 100, while the next larger
    // float already gives 19 / 100. There is no interpolation between bounds. Where above is 0.0
    // the table ends, and even a forced calculation has no value beyond it.
    struct Bound {
        float kf;     // m/s
        double here;  // value on the bound
        double above; // value just above it
    };
    // clang-format off
    const Bound beimsLuckner[] = {
        {1e-7f, 0.10, 0.11},    {8.7e-7f, 0.19, 0.20},  {1e-6f, 0.20, 0.21},    {2.05e-6f, 0.29, 0.30},
        {2.2e-6f, 0.30, 0.31},  {4.2e-6f, 0.39, 0.40},  {4.4e-6f, 0.40, 0.41},  {9e-6f, 0.49, 0.50},
        {1e-5f, 0.50, 0.51},    {3.4e-5f, 0.59, 0.60},  {4e-5f, 0.60, 0.61},    {1.7e-4f, 0.69, 0.70},
        {2e-4f, 0.70, 0.71},    {1.6e-3f, 0.79, 0.80},  {2.1e-3f, 0.80, 0.81},  {3e-2f, 0.89, 0.0},
        {1.45e-6f, 0.24, 0.25}, {1.55e-6f, 0.25, 0.26}, {1.7e-6f, 0.26, 0.27},
    };
    // The steps between rows are uneven: 9e-8 to 1e-7 goes from 0.087 to 0.09, but just above 1e-7
    // the value jumps to 0.13. The bounds 9e-4 and 1e-3 share 0.90, so passing 9e-4 changes
    // nothing.
    const Bound beyerSchweiger[] = {
        {1e-8f, 0.06, 0.062},   {9e-8f, 0.087, 0.09},   {1e-7f, 0.09, 0.13},    {3e-7f, 0.16, 0.19},
        {9e-7f, 0.275, 0.29},   {1e-6f, 0.29, 0.40},    {9e-6f, 0.61, 0.62},    {1e-5f, 0.62, 0.69},
        {9e-5f, 0.82, 0.83},    {1e-4f, 0.83, 0.865},   {9e-4f, 0.90, 0.90},    {1e-3f, 0.90, 0.0},
    };
    // clang-format on
    const auto above = [](float kf) { return std::nextafter(kf, std::numeric_limits<float>::infinity()); };
    // Both loops use the same remarks and they are compared once at the end. That is enough,
    // because a warning from any call would stay in front of the text.
    QString remarks = kEarlier;
    for (const Bound& b : beimsLuckner) {
        SCOPED_TRACE(b.kf);
        const QString m = QStringLiteral("Beims & Luckner (1999)");
        EXPECT_NEAR(calc::flowEffectivePorosity(m, b.kf, 3.0f, 1.0f, 1, -1, remarks), b.here, 1e-7);
        // The step goes to the neighbouring float, not to a rounded decimal slightly above. This
        // tells "up to and including the bound" from "below the bound", which a coarser step would
        // miss.
        EXPECT_NEAR(calc::flowEffectivePorosity(m, above(b.kf), 3.0f, 1.0f, 1, -1, remarks), b.above, 1e-7);
    }
    for (const Bound& b : beyerSchweiger) {
        SCOPED_TRACE(b.kf);
        const QString m = QStringLiteral("Beyer & Schweiger (1969)");
        EXPECT_NEAR(calc::drainablePorosity(m, b.kf, 1.0f, 0.5f, 1, -1, remarks), b.here, 1e-7);
        EXPECT_NEAR(calc::drainablePorosity(m, above(b.kf), 1.0f, 0.5f, 1, -1, remarks), b.above, 1e-7);
    }
    // Many of these calls are forced at or beyond a limit; variante 1 is what keeps them silent,
    // as forced Beims & Luckner calls do warn for the mean estimate.
    EXPECT_EQ(remarks, kEarlier);
}

// Results are rounded once to 32 bits: the same float as the formula in double.
TEST(Porosity, ResultsAreTheFormulaRoundedToFloat)
{
    // Exact comparison is intended in this test. A tolerance would hide an intermediate result
    // that was rounded to float before the last step.
    QString remarks;
    EXPECT_EQ(calc::totalPorosity(QStringLiteral("Balke et al. (2000)"), 1e-4f, 8.0f, 0.1f, 2, 0, remarks), 0.2625f);
    // n is widened from 0.3f because the function receives the float, which is about 0.300000012.
    // The product is then 0.0480000019 instead of 0.048, a difference of half the distance between
    // floats in that range, so a plain 0.3 could round to a different neighbour.
    EXPECT_EQ(calc::drainablePorosity(QStringLiteral("Beyer & Schweiger (1969)"), 3e-7f, 0.3f, 0.5f, 2, 0, remarks),
              static_cast<float>(16.0 * static_cast<double>(0.3f) / 100.0));
    // Same pattern with the table value r = 0.20 for kf = 1e-6: r times the widened n, rounded
    // once at the end.
    EXPECT_EQ(calc::flowEffectivePorosity(QStringLiteral("Beims & Luckner (1999)"), 1e-6f, 3.0f, 0.3f, 2, 0, remarks),
              static_cast<float>(0.2 * static_cast<double>(0.3f)));
}

// Remarks made up only of blanks count as empty: neither the blanks nor the separator ", " may
// follow the warning.
TEST(Porosity, WarningOnEmptyRemarksStandsAlone)
{
    QString remarks = QString(255, QLatin1Char(' '));
    // kf = 0.002 lies outside the limits of Hennig. The returned 0 is not looked at here, since
    // the case table already covers it.
    calc::drainablePorosity(QStringLiteral("Hennig (1966)"), 0.002f, 0.3f, 0.5f, 2, 0, remarks);
    EXPECT_EQ(remarks, QStringLiteral("Entwässerbare Porosität (Hennig, 1966): Anwendungsgrenzen verletzt"));
}

// n, then ne of the same estimate: the later warning stands in front of the earlier one.
TEST(Porosity, LaterWarningStandsInFrontAndLongRemarksAreCut)
{
    // The 20 characters of the remark are padded with 235 blanks to the full width of 255. The
    // padding has to be dropped before a warning is put in front, otherwise blanks would fill the
    // end of the text and the exact comparison below would fail.
    QString remarks = kEarlier.leftJustified(255, QLatin1Char(' '));
    const QString istomina = QStringLiteral("Istomina (1957)");
    const QString hennig = QStringLiteral("Hennig (1966)");
    // U = 1.4 violates the limits of Istomina and kf = 0.002 those of Hennig, so each of the two
    // calls adds its own warning to the same remarks.
    EXPECT_EQ(calc::totalPorosity(istomina, 0.002f, 1.4f, 0.1f, 2, 0, remarks), 0.0f);
    // n is 0 because that is what the call before returned. The limit warning still appears, so it
    // does not depend on a usable n.
    EXPECT_EQ(calc::drainablePorosity(hennig, 0.002f, 0.0f, 0.5f, 2, 0, remarks), 0.0f);
    EXPECT_EQ(remarks, kHennig + kIstomina + kEarlier);

    // The warnings take 62 characters (Istomina) and 68 (Hennig). With the 200 x this makes 330,
    // so 255 - 130 = 125 x remain. The cut falls at the right end: the newest warning survives and
    // the oldest text is lost first. Cutting after each call or only once at the end gives the
    // same text.
    QString longRemarks = QString(200, QLatin1Char('x'));
    calc::totalPorosity(istomina, 0.002f, 1.4f, 0.1f, 2, 0, longRemarks);
    calc::drainablePorosity(hennig, 0.002f, 0.0f, 0.5f, 2, 0, longRemarks);
    EXPECT_EQ(longRemarks, (kHennig + kIstomina + QString(200, QLatin1Char('x'))).left(255));
}

// The pore number is n / (1 - n): for n = 0.3 that is 0.3 / 0.7 = 0.4286. Values of n without a
// finite result give 0.
TEST(Porosity, PoreNumber)
{
    EXPECT_EQ(calc::Porenzahl(1e-4f, 3.0f, 0.3f), 0.3f / 0.7f);
    EXPECT_NEAR(calc::Porenzahl(1e-4f, 3.0f, 0.3f), 0.4286, 1e-4);
    EXPECT_EQ(calc::Porenzahl(1e-4f, 3.0f, 0.0f), 0.0f);
    // n = 1 has no pore number; 0 is stored instead of an infinite value.
    EXPECT_EQ(calc::Porenzahl(1e-4f, 3.0f, 1.0f), 0.0f);
    // NaN compares false with everything, so a check for n = 1 alone would let it through into the
    // result.
    EXPECT_EQ(calc::Porenzahl(1e-4f, 3.0f, nan), 0.0f);
}

} // namespace

namespace {

// The operations the calculation calls take their method from the settings and put their
// warnings in front of the remarks of the record buffer.
class PorosityOnRecord : public ::testing::Test {
protected:
    // Starts from the default methods and a fresh record, whatever other tests in the same process
    // left behind. Tests here change only the setting they are about and rely on the defaults for
    // the rest.
    void SetUp() override
    {
        settings::resetEinstellungen();
        records::ProbenPuffer() = records::ProbenDatensatz{};
    }
    // Undoes a changed method name or a written remark, so that tests outside this fixture do not
    // inherit them.
    void TearDown() override
    {
        settings::resetEinstellungen();
        records::ProbenPuffer() = records::ProbenDatensatz{};
    }
};

// With the default methods and input inside their limits, all three operations give a value and
// leave an existing remark as it is.
TEST_F(PorosityOnRecord, DefaultMethodsNeedNoRemarks)
{
    records::ProbenPuffer().Programmhinweis.set(kEarlier);
    // The result is handed on as n to the drainable porosity below, as within one estimate. The
    // flow-effective call uses its own U = 4 and n = 0.3 instead, to meet the table row that gives
    // 0.25.
    const float n = calc::Gesamtporositaet(1e-4f, 8.0f, 0.1f, 2, 0);
    EXPECT_EQ(n, 0.2625f);                                                                // Balke et al. (2000)
    EXPECT_NEAR(calc::EntwaesserbarePorositaet(1e-4f, 8.0f, n, 0.5f, 2, 0), 0.2, 2e-7);   // Hennig (1966)
    EXPECT_NEAR(calc::DurchflusswirksamePorositaet(1e-4f, 4.0f, 0.3f, 2, 0), 0.25, 2e-7); // Balke
    EXPECT_EQ(records::ProbenPuffer().Programmhinweis.clean(), kEarlier);
}

// The same sequence as with the plain functions, but here the remarks travel through the record
// buffer: the second operation has to find the first one's warning there and put its own in front.
TEST_F(PorosityOnRecord, WarningsOfOneEstimateStandInFrontOfTheRecordRemarks)
{
    // Only the total porosity method is changed. The drainable one stays at its default, which is
    // why the expected text names Hennig.
    settings::einstellungen().GesamtporositaetVerfahren = QStringLiteral("Istomina (1957)");
    records::ProbenPuffer().Programmhinweis.set(kEarlier);

    // One pair of inputs violates both limits: U = 1.4 for Istomina, kf = 0.002 for Hennig.
    const float n = calc::Gesamtporositaet(0.002f, 1.4f, 0.1f, 2, 0);
    EXPECT_EQ(n, 0.0f);
    EXPECT_EQ(calc::EntwaesserbarePorositaet(0.002f, 1.4f, n, 0.5f, 2, 0), 0.0f);
    EXPECT_EQ(records::ProbenPuffer().Programmhinweis.clean(),
              QStringLiteral("Entwässerbare Porosität (Hennig, 1966): Anwendungsgrenzen verletzt, "
                             "Gesamtporosität (Istomina, 1957): Anwendungsgrenzen verletzt, "
                             "kiesig differenziert"));
}

// Three calls with the same U = 1.4 outside Istomina's limits, differing only in variante and
// force. The one that warns has to come last: the record is not cleared in between, and its
// warning would break the checks for empty remarks.
TEST_F(PorosityOnRecord, ForceSwitchAndLowerEstimate)
{
    settings::einstellungen().GesamtporositaetVerfahren = QStringLiteral("Istomina (1957)");
    // Empty remarks let the last check see the warning alone, without the separator at its end.
    records::ProbenPuffer().Programmhinweis.setEmpty();

    // Lower estimate: 0 and no warning.
    EXPECT_EQ(calc::Gesamtporositaet(1e-4f, 1.4f, 0.1f, 1, 0), 0.0f);
    EXPECT_EQ(records::ProbenPuffer().Programmhinweis.clean(), QString());

    // Forced: the formula whatever the limits, no warning.
    EXPECT_NEAR(calc::Gesamtporositaet(1e-4f, 1.4f, 0.1f, 2, -1), 0.45144885856710454, 2e-7);
    EXPECT_EQ(records::ProbenPuffer().Programmhinweis.clean(), QString());

    // Upper estimate, not forced: the warning alone.
    EXPECT_EQ(calc::Gesamtporositaet(1e-4f, 1.4f, 0.1f, 3, 0), 0.0f);
    EXPECT_EQ(records::ProbenPuffer().Programmhinweis.clean(),
              QStringLiteral("Gesamtporosität (Istomina, 1957): Anwendungsgrenzen verletzt"));
}

// Covers a remarks field that nothing has been assigned to since the record was created. Without a
// warning the operation must not write it back at all, not even as an empty text.
TEST_F(PorosityOnRecord, NeverWrittenRemarksStayUntouchedWithoutWarning)
{
    // A copy, not a reference; otherwise the comparison after the call would hold the field
    // against itself.
    const records::Text255 neverWritten = records::ProbenPuffer().Programmhinweis;
    calc::Gesamtporositaet(1e-4f, 8.0f, 0.1f, 2, 0);
    // Compares the stored fields themselves. Comparing clean() texts could miss a change in the
    // stored form that reads the same.
    EXPECT_EQ(records::ProbenPuffer().Programmhinweis, neverWritten);

    settings::einstellungen().DurchflussporositaetVerfahren = QStringLiteral("Beims & Luckner (1999)");
    // kf = 1e-8 lies below the limit, since even 1e-7 warns in the case table. Not forced, the
    // mean estimate gives 0 and a warning.
    EXPECT_EQ(calc::DurchflusswirksamePorositaet(1e-8f, 3.0f, 0.3f, 2, 0), 0.0f);
    // A field never written counts as empty when a warning arrives: the warning stands alone, with
    // nothing of the initial content behind it.
    EXPECT_EQ(records::ProbenPuffer().Programmhinweis.clean(),
              QStringLiteral("Durchflusswirksame Porosität (Beims & Luckner, 1999): Anwendungsgrenzen verletzt"));
}

// Method names are compared exactly, including upper and lower case. A name that does not match
// gives 0, not the default method and not an error.
TEST_F(PorosityOnRecord, UnknownMethodNameGivesZero)
{
    // Differs from the valid name only in its first letter. With "Hennig (1966)" the same kf =
    // 1e-4 would give 0.2, so the 0 comes from the name and not from the input.
    settings::einstellungen().NutzporositaetVerfahren = QStringLiteral("hennig (1966)");
    EXPECT_EQ(calc::EntwaesserbarePorositaet(1e-4f, 3.0f, 0.3f, 0.5f, 2, 0), 0.0f);
}

} // namespace
