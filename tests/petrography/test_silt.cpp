// Silt sub-fractions read as silt, and the percentages that key-7 descriptions carry.
#include "test_recognition_support.h"

#include "petrography/silt_percentages.h"

namespace petrography::recognition_test {
namespace {

TEST(SiltSubFractions, MergedIntoSilt)
{
    struct Fall {
        const char* vorher;
        const char* nachher;
    };
    const Fall faelle[] = {
        {",mS,gu2,fu3,", ",mS,u3,"},       // two conversions: merged
        {",mS,gu2,", ",mS,u2,"},           // one conversion, no merging
        {",mS,u1,gu2,", ",mS,u1,u2,"},     // one conversion: the entries stay
        {",mS,gu,mu2,", ",mS,u,u2,"},      // an entry without digit stays
        {",mS,gu4,u2,fu4,u4,", ",mS,u4,"}, // leftmost of the highest grade remains
        {",gu2,mu3,u,", ",u3,u,"},         {",mS,gu2,mu2,fu2,", ",mS,u2,"},
        {",mS,fs2,", ",mS,fs2,"},          {", mS, gu2,", ",mS,gu2,"}, // blanks go after the conversion
        {",mS,ggu2,", ",mS,ggu2,"},                                    // only at the start of a component
    };
    for (const Fall& f : faelle) {
        QString text = QString::fromLatin1(f.vorher);
        SchluffanteileZusammenfassen(text);
        EXPECT_EQ(text, QString::fromLatin1(f.nachher)) << f.vorher;
    }
}

TEST(Key7Percentages, ReadFromTheText)
{
    struct Fall {
        const char* text;
        std::array<std::int16_t, 9> werte; // stones, gG, mG, fG, gS, mS, fS, U, T
    };
    const Fall faelle[] = {
        {",mS73,fs19,gs8,", {0, 0, 0, 0, 8, 73, 19, 0, 0}},
        {",G60,S30,u10,", {0, 0, 0, 0, 0, 0, 0, 10, 0}},      // undifferentiated: not read
        {",ffs20,fS50,", {0, 0, 0, 0, 0, 0, 20, 0, 0}},       // first "fs" inside "ffs"
        {",mS60,gu20,fs20,", {0, 0, 0, 0, 0, 60, 20, 20, 0}}, // first "u" inside "gu"
        {",T40,U35,fX5,gG10,mG5,fG5,", {5, 10, 5, 5, 0, 0, 0, 35, 40}},
        {",mSabc,fs20,", {0, 0, 0, 0, 0, 0, 20, 0, 0}},   // no number: 0
        {",mS40000,fs20,", {0, 0, 0, 0, 0, 0, 20, 0, 0}}, // beyond 16 bits: 0
        {",mS,fs20,", {0, 0, 0, 0, 0, 0, 20, 0, 0}},      // no percentage: 0
        {",mS 72 ,fs28,", {0, 0, 0, 0, 0, 72, 28, 0, 0}}, // blanks around the number
        {"mS100", {0, 0, 0, 0, 0, 100, 0, 0, 0}},         // up to the end without comma
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(prozenteAusText(QString::fromLatin1(f.text)), f.werte) << f.text;
}

TEST(Key7Percentages, SumRemarks)
{
    struct Fall {
        const char* text;
        const char* frueher;
        const char* hinweis;
    };
    const Fall faelle[] = {
        {",mS73,fs19,gs8,", "", ""},
        {",mS73,fs19,gs8,", "alt", "alt"},
        {",mS70,fs19,gs8,", "", "Komponentensumme < 100 %"},
        {",mS80,fs19,gs8,", "", "Komponentensumme > 100 %"},
        {",mS80,fs19,gs8,", "alt", "Komponentensumme > 100 %, alt"},
        {",G60,S30,u10,", "", "Komponentensumme < 100 %"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        records::ProbenDatensatz r;
        // The remarks as the record holds them: padded to the full field.
        QString remarks = QString::fromLatin1(f.frueher).leftJustified(255, QLatin1Char(' '));
        PruefeKomponentensumme(r, QString::fromLatin1(f.text), remarks);
        records::Text255 feld;
        feld.set(remarks);
        EXPECT_EQ(feld.clean(), QString::fromUtf8(f.hinweis));
        // No separator left hanging at the end of a remark that stands alone.
        EXPECT_FALSE(remarks.trimmed().endsWith(QLatin1Char(',')));
    }
}

// Through the work file: the silt merge under its setting, and key 7 taking its percentages
// as the mean class fractions while the other estimates stay as they were.
TEST_F(RecognitionFile, SiltMergeThroughTheWorkFile)
{
    struct Fall {
        std::int16_t grobSchluff;
        const char* text;
        const char* erkannt;
        Drei schluff;
    };
    const Fall faelle[] = {
        {-1, "mS,gu2,fu3", "mS,u3", {15, 20, 25}}, {-1, "mS,gu2", "mS,u2", {5, 10, 15}},
        {-1, "mS,u1,gu2", "mS,u2", {5, 10, 15}},   {-1, "mS,gu,mu2", "mS,u3", {15, 20, 25}},
        {0, "mS,gu2,fu3", "mS", {0, 0, 0}}, // the sub-fractions are no component then
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        settings::resetEinstellungen();
        settings::einstellungen().UmwandelnGrobSchluff = f.grobSchluff;
        chooseKeyWithSymbols(1);
        const ProbenDatensatz out = recognise(vorbehandelt(QString::fromLatin1(f.text)));
        EXPECT_EQ(out.ErkanntePetrographie.clean(), QString::fromLatin1(f.erkannt));
        EXPECT_EQ(klasse(out, U), f.schluff);
    }
}

TEST_F(RecognitionFile, Key7ThroughTheWorkFile)
{
    struct Fall {
        const char* text;
        const char* frueher;
        const char* hinweis;
        std::array<float, 9> mittel;
    };
    const Fall faelle[] = {
        {"mS73,fs19,gs8", "", "", {0, 0, 0, 0, 8, 73, 19, 0, 0}},
        {"mS70,fs19,gs8", "", "Komponentensumme < 100 %", {0, 0, 0, 0, 8, 70, 19, 0, 0}},
        {"mS80,fs19,gs8", "alt", "Komponentensumme > 100 %, alt", {0, 0, 0, 0, 8, 80, 19, 0, 0}},
        {"G60,S30,u10", "", "Komponentensumme < 100 %", {0, 0, 0, 0, 0, 0, 0, 10, 0}},
        {"ffs20,fS50", "", "Komponentensumme < 100 %", {0, 0, 0, 0, 0, 0, 20, 0, 0}},
        {"mS60,gu20,fs20", "", "", {0, 0, 0, 0, 0, 60, 20, 20, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        settings::resetEinstellungen();
        // Coarse silt on: key 7 never merges, the text stays as written.
        settings::einstellungen().UmwandelnGrobSchluff = -1;
        chooseKeyWithSymbols(7);
        ProbenDatensatz input = vorbehandelt(QString::fromLatin1(f.text), QString::fromLatin1(f.frueher));
        input.Anteil(mS, records::VarianteUG) = 7.0f;
        input.Anteil(T, records::VarianteOG) = 3.0f;
        input.Anteil(mG, records::VarianteMittel) = 99.0f; // overwritten: every class is set
        const ProbenDatensatz out = recognise(input);
        EXPECT_EQ(out.Programmhinweis.clean(), QString::fromUtf8(f.hinweis));
        EXPECT_EQ(out.ErkanntePetrographie.clean(), QString::fromLatin1(f.text));
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(out.Anteil(k, records::VarianteMittel), f.mittel[std::size_t(k)]) << k;
        EXPECT_EQ(out.Anteil(mS, records::VarianteUG), 7.0f);
        EXPECT_EQ(out.Anteil(T, records::VarianteOG), 3.0f);
        EXPECT_EQ(out.Reduktionsregel, 0); // the shares are not completed for key 7
    }
}

} // namespace
} // namespace petrography::recognition_test
