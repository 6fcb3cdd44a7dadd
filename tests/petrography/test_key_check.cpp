// Key check: the remark on descriptions converted faultily from an older key.
#include "petrography/key_check.h"
#include "petrography/keys.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <array>

namespace petrography {
namespace {

// The settings are shared by the whole process, so they are reset on both sides of each test:
// flags or a conversion switch left behind would change the key that a later test sees.
class KeyCheck : public ::testing::Test {
protected:
    void SetUp() override { settings::resetEinstellungen(); }
    void TearDown() override { settings::resetEinstellungen(); }
};

// Each key has two wordings that differ only in "zu" and "zum"; which one is expected depends on
// whether the remarks already hold text.
const QString kDin =
    QStringLiteral("Fehlerhafte Konvertierung von DIN 4022-1 zu Symbolschl\u00fcssel ber\u00fccksichtigt");
const QString kDinZum =
    QStringLiteral("Fehlerhafte Konvertierung von DIN 4022-1 zum Symbolschl\u00fcssel ber\u00fccksichtigt");
const QString kTgl =
    QStringLiteral("Fehlerhafte Konvertierung von TGL 24408/05 zu Symbolschl\u00fcssel ber\u00fccksichtigt");
const QString kTglZum =
    QStringLiteral("Fehlerhafte Konvertierung von TGL 24408/05 zum Symbolschl\u00fcssel ber\u00fccksichtigt");
const QString kEarlier = QStringLiteral("Information zur Genese entfernt");

TEST_F(KeyCheck, RemarkPerChosenKeyAndEarlierRemarks)
{
    struct Case {
        int chosenIndex; // index of the set flag: 0..5 for keys 1, 2, 3, 4, 5, 7
        std::int16_t conversion;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {2, -1, QString(), kDin},                     // "zu" when it stands alone
        {2, -1, kEarlier, kDinZum + ", " + kEarlier}, // "zum" in front of earlier remarks
        {3, -1, QString(), kTgl},
        {3, -1, kEarlier, kTglZum + ", " + kEarlier},
        {2, 0, kEarlier, kEarlier}, // conversion off: nothing
        {3, 0, QString(), QString()},
        {3, 1, QString(), QString()}, // only -1 counts as on
        {0, -1, kEarlier, kEarlier},  // keys 1, 2, 5 and 7: nothing
        {1, -1, QString(), QString()},
        {4, -1, kEarlier, kEarlier},
        {5, -1, QString(), QString()},
        {2, -1, QStringLiteral("   "), kDin}, // padding alone is no remark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.chosenIndex << " conversion " << c.conversion << " before '"
                                        << c.before.toStdString() << "'");
        // Zero-filled first, so exactly one flag is set. Both settings are overwritten in each
        // round, which is why the loop needs no reset between cases.
        std::array<std::int16_t, 6> flags{};
        flags[std::size_t(c.chosenIndex)] = 1;
        settings::einstellungen().BeschreibungsSchluessel = flags;
        settings::einstellungen().KonvertierungBeruecksichtigen = c.conversion;

        // Must follow the two assignments, since the active key is derived from them. With
        // conversion -1, index 3 (key 4) and index 0 (key 1) both give active key 1, yet only
        // index 3 expects the TGL remark, so the passed key alone cannot decide it.
        std::int16_t key = AktiverSchluessel();
        const std::int16_t keyBefore = key;
        QString remarks = c.before;
        const QString description = QStringLiteral("mS,fs2;G:fl");
        SchluesselPruefen(key, remarks, description);
        EXPECT_EQ(remarks, c.after);
        EXPECT_EQ(key, keyBefore);
    }
}

TEST_F(KeyCheck, ConvertedKeyFourArrivesAsKeyOneAndNamesTgl)
{
    settings::einstellungen().BeschreibungsSchluessel = {0, 0, 0, 1, 0, 0};
    settings::einstellungen().KonvertierungBeruecksichtigen = -1;
    // 0 is no valid key, so the 1 asserted below can only come from the load.
    std::int16_t key = 0;
    BeschreibungsSchluesselLaden(key);
    ASSERT_EQ(key, 1);
    QString remarks = kEarlier;
    SchluesselPruefen(key, remarks, QStringLiteral("KS,SF)"));
    // The remark names TGL although the key passed in is 1, and takes the "zum" form because an
    // earlier remark follows it.
    EXPECT_EQ(remarks, kTglZum + ", " + kEarlier);
}

} // namespace
} // namespace petrography
