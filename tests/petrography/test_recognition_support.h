#pragma once
// A work file in a temporary program folder for the recognition tests: records are written
// with the text the pre-treatment would have left, recognised through the work file and read
// back.
#include "petrography/keys.h"
#include "petrography/recognition.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "support/temp_program_folder.h"
#include "work_file_test.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace petrography::recognition_test {

using records::ProbenDatensatz;

// The class fractions of one class in the lower, mean and upper estimate (%).
using Drei = std::array<float, 3>;

inline Drei klasse(const ProbenDatensatz& r, int k)
{
    return {r.Anteil(k, records::VarianteUG), r.Anteil(k, records::VarianteMittel), r.Anteil(k, records::VarianteOG)};
}

inline Drei nk(const Komponententabelle& t, int i)
{
    return {t[std::size_t(i)][1], t[std::size_t(i)][2], t[std::size_t(i)][3]};
}

// Positions of the classes in a record.
enum Klasse { Steine = 0, gG, mG, fG, gS, mS, fS, U, T };

// A record as the pre-treatment leaves it: results reset, the pre-treated text, the remarks.
inline ProbenDatensatz vorbehandelt(const QString& vorbehandlung, const QString& remarks = {},
                                    std::int16_t datenart = 1)
{
    ProbenDatensatz r;
    r.Nr = 1;
    r.Datenart = datenart;
    r.Petrographie.set(vorbehandlung);
    records::DatensatzLeeren(r);
    r.Vorbehandlung.set(vorbehandlung);
    r.Programmhinweis.set(remarks);
    return r;
}

class RecognitionFile : public testing_support::WorkFileTest {
protected:
    // Chooses a key as the settings dialog stores it and loads its symbols, as the
    // pre-treatment of the same command does.
    static void chooseKeyWithSymbols(int key)
    {
        WorkFileTest::chooseKey(key);
        std::int16_t active = 0;
        BeschreibungsSchluesselLaden(active);
    }

    // Recognises one record through the work file and returns it as it was written back.
    // `ergebnis`, when given, receives what the recognition of the same record found.
    ProbenDatensatz recognise(const ProbenDatensatz& input, Erkennungsergebnis* ergebnis = nullptr)
    {
        write({input});
        KomponentenerkennungPetrographie(1, 1);
        ProbenDatensatz out = read(1);
        if (ergebnis) {
            ProbenDatensatz copy = input;
            *ergebnis = datensatzErkennen(copy, ErkennungVorbereiten());
            EXPECT_EQ(copy, out) << "in memory and through the work file differ";
        }
        return out;
    }
};

} // namespace petrography::recognition_test
