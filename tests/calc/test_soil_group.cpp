/*
 * Checks the choice of a DIN 18196 soil group from the class fractions, U and Cc. The share of
 * fines (silt plus clay) decides first: below 5 % the grading class picks the group, from 5 to 40
 * % the larger of silt and clay does, and above that the soil counts as cohesive. Sand of 60 % or
 * more separates the sand groups from the gravel groups. The last test covers the overload that
 * takes its fractions from the shared record buffer.
 */
#include "calc/soil_group.h"

#include <gtest/gtest.h>

#include "records/sample_record.h"

namespace {

// Fractions in record order: stones, gG, mG, fG, gS, mS, fS, silt, clay (%).
std::array<float, 9> probe(float kies, float sand, float schluff, float ton)
{
    // All gravel goes into mG and all sand into mS, so the tests state sums instead of single
    // classes.
    return {0, 0, kies, 0, 0, sand, 0, schluff, ton};
}

TEST(Bodengruppe, GradingClass)
{
    struct Fall {
        float U, Cc;
        int klasse;
    };
    // Below U = 6 the class is 1 whatever Cc is. From 6 on, class 2 needs Cc strictly between 1
    // and 3; both bounds themselves give class 3.
    const Fall faelle[] = {
        {3.0f, 0.5f, 1}, {5.99f, 2.0f, 1}, {6.0f, 2.0f, 2}, {6.0f, 1.0f, 3},
        {6.0f, 3.0f, 3}, {8.0f, 2.99f, 2}, {8.0f, 0.8f, 3}, {8.0f, 1.01f, 2},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(calc::Abstufungsklasse(f.U, f.Cc), f.klasse) << f.U << " " << f.Cc;
}

TEST(Bodengruppe, WorkedExamples)
{
    struct Fall {
        std::array<float, 9> fraktionen;
        float U, Cc;
        const char16_t* gruppe;
    };
    // For example 50, 30, 15, 5 has 20 % fines, hence the star, more silt than clay, hence U, and
    // only 30 % sand, hence G. In the last two rows 45 % fines override sand, gravel and grading
    // alike.
    const Fall faelle[] = {
        {probe(12, 85, 2, 1), 3.0f, 2.0f, u"SE - enggestufte Sande"},
        {probe(12, 85, 2, 1), 8.0f, 2.0f, u"SW - weitgestufte Sand-Kies-Gemische"},
        {probe(12, 85, 2, 1), 8.0f, 0.8f, u"SI - intermittierend gestufte Sand-Kies-Gemische"},
        {probe(85, 12, 2, 1), 3.0f, 2.0f, u"GE - enggestufte Kies"},
        {probe(85, 12, 2, 1), 8.0f, 2.0f, u"GW - weitgestufte Kies-Sand-Gemische"},
        {probe(85, 12, 2, 1), 8.0f, 3.0f, u"GI - intermittierend gestufte Kies-Sand-Gemische"},
        {probe(60, 30, 7, 3), 3.0f, 2.0f, u"GU - Kies-Schluff-Gemisch"},
        {probe(50, 30, 15, 5), 3.0f, 2.0f, u"GU* - Kies-Schluff-Gemisch"},
        {probe(60, 30, 3, 7), 3.0f, 2.0f, u"GT - Kies-Ton-Gemisch"},
        {probe(50, 30, 5, 15), 3.0f, 2.0f, u"GT* - Kies-Ton-Gemisch"},
        {probe(20, 70, 7, 3), 3.0f, 2.0f, u"SU - Sand-Schluff-Gemisch"},
        {probe(10, 70, 12, 8), 3.0f, 2.0f, u"SU* - Sand-Schluff-Gemisch"},
        {probe(20, 70, 3, 7), 3.0f, 2.0f, u"ST - Sand-Ton-Gemisch"},
        {probe(10, 70, 8, 12), 3.0f, 2.0f, u"ST* - Sand-Ton-Gemisch"},
        {probe(0, 55, 30, 15), 3.0f, 2.0f, u"bindiges Sediment"},
        {probe(55, 0, 15, 30), 30.0f, 0.5f, u"bindiges Sediment"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(calc::BodengruppeDIN18196(f.U, f.Cc, f.fraktionen), QString::fromUtf16(f.gruppe))
            << QString::fromUtf16(f.gruppe).toStdString();
}

TEST(Bodengruppe, ValuesOnTheBoundsFollowDin18196)
{
    struct Fall {
        std::array<float, 9> fraktionen;
        const char16_t* gruppe;
    };
    // With 30 % each of gravel and sand the result is a gravel group, because sand stays below 60
    // %.
    const Fall faelle[] = {
        // 5 % fines already make a mixed soil, 15 % a strongly mixed one, 40 % still are mixed.
        {probe(65, 30, 3, 2), u"GU - Kies-Schluff-Gemisch"},
        {probe(55, 30, 10, 5), u"GU* - Kies-Schluff-Gemisch"},
        {probe(30, 30, 25, 15), u"GU* - Kies-Schluff-Gemisch"},
        // 60 % sand gives a sand soil.
        {probe(38, 60, 1, 1), u"SE - enggestufte Sande"},
        {probe(30, 60, 6, 4), u"SU - Sand-Schluff-Gemisch"},
        // Equal silt and clay count as silt.
        {probe(20, 70, 5, 5), u"SU - Sand-Schluff-Gemisch"},
        {probe(30, 30, 20, 20), u"GU* - Kies-Schluff-Gemisch"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(calc::BodengruppeDIN18196(3.0f, 2.0f, f.fraktionen), QString::fromUtf16(f.gruppe))
            << QString::fromUtf16(f.gruppe).toStdString();
}

TEST(Bodengruppe, SandIsTheSumOfTheThreeSandClasses)
{
    // 25 % each of fine, medium and coarse sand: 75 % sand.
    const std::array<float, 9> f = {0, 0, 0, 23, 25, 25, 25, 1, 1};
    // No single sand class reaches 60 %, so only their sum gives a sand group.
    EXPECT_EQ(calc::BodengruppeDIN18196(3.0f, 2.0f, f), QStringLiteral("SE - enggestufte Sande"));
}

TEST(Bodengruppe, ReadsTheMeanEstimateOfTheRecordBuffer)
{
    // A reference to the shared buffer: what is written here stays visible to other code until it
    // is reset.
    records::ProbenDatensatz& r = records::ProbenPuffer();
    r = records::ProbenDatensatz{};
    const std::array<float, 9> mittel = probe(10, 70, 8, 12);
    for (int k = 0; k < records::kClassCount; ++k) {
        r.Anteil(k, records::VarianteMittel) = mittel[static_cast<std::size_t>(k)];
        // The other two estimates hold only stones or only clay, so reading either by mistake
        // could not give a sand-clay mixture.
        r.Anteil(k, records::VarianteUG) = k == 0 ? 100.0f : 0.0f;
        r.Anteil(k, records::VarianteOG) = k == 8 ? 100.0f : 0.0f;
    }
    EXPECT_EQ(calc::BodengruppeDIN18196(3.0f, 2.0f), QStringLiteral("ST* - Sand-Ton-Gemisch"));
    // Clears the shared buffer so that later tests do not see this record.
    r = records::ProbenDatensatz{};
}

} // namespace
