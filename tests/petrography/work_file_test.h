#pragma once
// A work file in a temporary program folder for the tests that run a stage of the calculation
// command over records: records are written by number, the stage runs over the range, and the
// records are read back as the stage left them.
#include "petrography/keys.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace petrography::testing_support {

class WorkFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
        zustandZuruecksetzen();
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
    }
    void TearDown() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }

    // Chooses a description key as the settings dialog stores it: +1 for the chosen key,
    // 0 for the others.
    static void chooseKey(int key)
    {
        auto& flags = settings::einstellungen().BeschreibungsSchluessel;
        flags.fill(0);
        flags[std::size_t(key == 7 ? 5 : key - 1)] = 1;
    }

    // Writes the records as records 1, 2, ... of the work file, numbered in that order.
    void write(const std::vector<records::ProbenDatensatz>& rs)
    {
        for (std::size_t i = 0; i < rs.size(); ++i) {
            records::ProbenDatensatz r = rs[i];
            r.Nr = std::int32_t(i + 1);
            ASSERT_TRUE(records::Arbeitsdatei().write(r.Nr, r));
        }
        records::zustand().AnzahlDatensaetze = std::int32_t(rs.size());
    }
    records::ProbenDatensatz read(std::int32_t n)
    {
        records::ProbenDatensatz r;
        EXPECT_TRUE(records::Arbeitsdatei().read(n, r));
        return r;
    }

    TempProgramFolder folder;
};

} // namespace petrography::testing_support
