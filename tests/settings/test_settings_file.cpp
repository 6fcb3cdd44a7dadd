// The settings file: byte layout, round trip, the awkward files a user's folder may hold.
#include "platform/message_service.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "settings/settings.h"
#include "settings/setting_rules.h"
#include "settings/settings_file.h"
#include "support/small_tmpfs.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <unistd.h>

using settings::DecodeResult;
using settings::Einstellungen;
using settings::einstellungen;
using settings::kSettingsRecordSize;

namespace {

// Checks how the settings travel between memory and SILTAVO.GSP: the byte layout, the round trip,
// and what a load or save does when the file is damaged, foreign, unreadable, oversized or a link,
// or when the disk is full. Small helpers read and patch little-endian values at fixed offsets,
// and one settings object with changed values feeds most tests. A load goes through two stages,
// decoding the record and then checking its values against the rules of the dialogs; some tests
// call the decoder alone to see the first stage by itself. Settings, program state and program
// folder are global, so most tests save, reset and then load, to be sure the values come from the
// file.
int16_t int16At(const QByteArray& d, qsizetype offset)
{
    return qFromLittleEndian<qint16>(d.constData() + offset);
}

int32_t int32At(const QByteArray& d, qsizetype offset)
{
    return qFromLittleEndian<qint32>(d.constData() + offset);
}

// The four bytes are first put in order as an integer and then copied into a float. That gives the
// same value on a machine of either byte order, and memcpy avoids reading an integer through a
// float pointer.
float floatAt(const QByteArray& d, qsizetype offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(d.constData() + offset);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// Overwrites two bytes in place and never extends the array, so offset + 2 must lie within it.
// data() gives a shared QByteArray its own bytes first, so patching a copy leaves the good record
// it was made from intact.
void putInt16(QByteArray& d, qsizetype offset, int16_t v)
{
    qToLittleEndian<qint16>(v, d.data() + offset);
}

// Takes any bit pattern, NaN and infinity included, which is how the tests plant numbers the load
// has to refuse.
void putFloat(QByteArray& d, qsizetype offset, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian<quint32>(bits, d.data() + offset);
}

// A fixed text field as the file holds it: the text, then blanks up to n bytes.
QByteArray padded(const QByteArray& text, qsizetype n)
{
    // n counts bytes, and text must not be longer than n. Characters outside ASCII have to be
    // given in Windows-1252 already: "\xC4" is one byte and gets 49 blanks in a field of 50, where
    // UTF-8 would need two bytes.
    return text + QByteArray(n - text.size(), ' ');
}

// A file that cannot be opened gives an empty array, the same as an empty file. Where the
// difference matters, the tests ask for the file's existence as well.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A failed ASSERT returns from this helper only, and the calling test continues. The QFile closes
// on return, so the bytes are in the file before the caller loads it. Truncate matters because the
// tests often write a shorter file over a longer one.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Every setting that the file keeps, set to a value that differs from its default. The
// variable texts use 22 + 5 bytes, so everything after them moves by that much.
Einstellungen everyPersistedSettingChanged()
{
    // Fields that are not set here (LabelGrau, ZusatzzeichenListe2, DarstellungsVariante and the
    // paper settings) are the ones the file does not keep. They hold their defaults, so after a
    // reset and a load the whole object can be compared with ==.
    Einstellungen e;
    // Counting up makes two swapped fields of the record visible: SchriftGrAnzeige gets 100,
    // FensterTeilung 101. Some of these numbers break the rules of the dialogs and are replaced
    // further down, so the last assignment to a field is the one that counts.
    int16_t n = 100; // distinct integers, none of them a default
    e.SchriftGrAnzeige = n++;
    e.FensterTeilung = n++;
    e.StatusleisteAnzeige = n++;
    e.ImportDatenformat = 1; // the file keeps it as 1 whatever it is
    e.ProbenBezeichnungArt = n++;
    e.UmwandelnGrobSchluff = n++;
    // Entry 0 stays empty because the file has room for entries 1 to 5 only, 50 bytes each. "Ä"
    // tests the character set and "d d" shows that cutting the padding leaves an inner blank
    // alone.
    e.ZusatzzeichenListe = QStringList{QString(), "a", "bb", QString::fromUtf8("Ä"), "d d", "e"};
    e.BeschreibungsSchluessel = {0, 0, 0, 1, 0, 0};
    e.UmwandelnSand = n++;
    e.UmwandelnSandHK = n++;
    e.UmwandelnKies = n++;
    e.UmwandelnKiesHK = n++;
    e.KonvertierungBeruecksichtigen = n++;
    e.VorbReserve1 = n++;
    e.VorbReserve2 = n++;
    e.VorbReserve3 = n++;
    e.VorbReserve4 = n++;
    e.SemikolonEndeHauptkomponenten = n++;
    e.BerechnungSchluff = n++;
    // Here begins the byte count that the offsets rest on: 8 bytes of lower limits, 9 of upper
    // limits and 5 of marks make 22. The degree sign counts as one byte, since the file is in
    // Windows-1252. Other text lengths here mean new values for s, s1 and s2 in the tests.
    e.ZusatzzeichenMin = {QString(), "1", "6", "16", "26", "36"};
    e.ZusatzzeichenMax = {QString(), "6", "16", "26", "36", "41"};
    e.ZusatzzeichenKuerzel = {QString(), "a", "b", "c", "d", QString::fromUtf8("°")};
    e.SchriftGrLegende = n++;
    e.SchriftGrBlattListe = n++;
    e.SchriftGrBlattKopf = n++;
    e.SchriftGrDiagramm = n++;
    e.Ansicht = n++;
    e.SymbolGroesse = n++;
    e.ZeigeDiagUeberschrift = n++;
    e.ZeigeBlattUeberschrift = n++;
    e.ZeigeSaeulen = n++;
    e.SchriftGrDiagUeberschrift = n++;
    e.SchriftGrBlattUeberschrift = n++;
    e.SchriftGrDiagKopf = n++;
    // Rule and display copy have to agree, because the file stores one value for both and the load
    // fills the two from it.
    e.UeberschreitungRegel = 3;
    e.UeberschreitungRegelAnzeige = 3;
    for (int16_t* f :
         {&e.SysCalcReserve1,  &e.SysCalcReserve2,  &e.SysCalcReserve3,  &e.SysCalcReserve4,   &e.SysCalcReserve5,
          &e.SysCalcKf,        &e.SysCalcP,         &e.SysCalcNp,        &e.SysCalcDp,         &e.SysCalcE,
          &e.SysCalcFrost,     &e.SysCalcC,         &e.SysCalcKfMaxMin,  &e.SysCalcUMaxMin,    &e.SysCalcDx,
          &e.SysCalcDk,        &e.SysCalcDg,        &e.SysCalcStat,      &e.SysCalcPetro14688, &e.SysCalcPetro18196,
          &e.SysCalc18130,     &e.SysCalcReserve6,  &e.SysCalcReserve7,  &e.SysCalcReserve8,   &e.SysCalcReserve9,
          &e.SysCalcReserve10, &e.SysCalcReserve11, &e.SysCalcReserve12, &e.SysCalcReserve13,  &e.SysCalcReserve14,
          &e.SysCalcReserve15, &e.SysCalcReserve16, &e.SysCalcReserve17, &e.SysCalcReserve18,  &e.SysCalcReserve19,
          &e.SysCalcReserve20})
        *f = n++;
    // Two and three bytes. These texts lie behind the marks, so the fields between the marks and
    // them move by 22 bytes and the fields after them by 27.
    e.ReserveText1 = "R1";
    e.ReserveText2 = "R2x";
    for (int16_t* f : {&e.ZeigeGitter,
                       &e.StatistikRechts,
                       &e.ZeigeBenennung,
                       &e.FraktionierungNorm,
                       &e.ZeigeFraktionierung,
                       &e.ZeigeKornverteilungskurve,
                       &e.ZeigeKornsummenkurve,
                       &e.ZeigeRueckstandskurve,
                       &e.ZeigeBieske,
                       &e.ZeigeEinzelpunkte,
                       &e.ZeigeSchnittpunktlinien,
                       &e.OrdinateLinksFarbig,
                       &e.OrdinateRechtsFarbig,
                       &e.DiagReserve1,
                       &e.AbszSkala,
                       &e.OrdinateSkala,
                       &e.ZeigeTickmarken,
                       &e.ZeigeSekAbszisse,
                       &e.ZeigeOrdinate2,
                       &e.ZeigeSchrankenwert,
                       &e.ZeigeHuellkurveOben,
                       &e.ZeigeHuellkurveUnten,
                       &e.ZeigeStuetzstellen,
                       &e.ZeigeLegende,
                       &e.ZeigeLegendeUeberschrift,
                       &e.LegendeSpalten,
                       &e.LegendeZeilen,
                       &e.ZeigeFirmenname,
                       &e.ZeigeFirmenadresse,
                       &e.ZeigeProbenehmer,
                       &e.ZeigeArtProbe,
                       &e.ZeigeDatumAusf,
                       &e.ZeigeDatumProbe,
                       &e.Absz1Einheit,
                       &e.Absz2Einheit,
                       &e.BeyerInterpoliert,
                       &e.StrichstaerkeKurven,
                       &e.ZeigeKeineBerechnungDiag,
                       &e.ZeigeKeineBerechnungBlatt,
                       &e.AnwendungsgrenzenIgnorieren})
        *f = n++;
    // Ten colours counted up from here end at 0x0001020C, well inside the 24 bits that the check
    // of the loaded values allows.
    int32_t colour = 0x00010203;
    for (int32_t* f : {&e.FarbeSaeule135, &e.FarbeSaeule246, &e.FarbeKornsumme, &e.FarbeHuellkurven, &e.FarbeBieske,
                       &e.FarbeSchnittpunkte, &e.FarbeRueckstand, &e.FarbeKornverteilung, &e.FarbeKeineBerechnungDiag,
                       &e.FarbeKeineBerechnungBlatt})
        *f = colour++;
    // The steps 3.25, 4.75, 6.25 and so on are exact in binary, so they survive the file bit for
    // bit and can be compared with ==. SkalaMax is ninth and gets 15.25, SkalaMin tenth and gets
    // 16.75; the maximum is raised at the end to put the pair in order.
    float x = 3.25f;
    for (float* f :
         {&e.DiagAnfangLinks, &e.DiagAnfangOben, &e.DiagHoehe, &e.DiagBreite, &e.BlattAnfangLinks, &e.BlattAnfangOben,
          &e.ReserveFaktor1, &e.ReserveFaktor2, &e.SkalaMax, &e.SkalaMin, &e.AbbruchProzent, &e.SchrankenwertProzent,
          &e.GwTemperatur, &e.PorositaetKf, &e.BlattBreite, &e.BlattHoehe}) {
        *f = x;
        x += 1.5f;
    }
    e.KopfDatumAusf = settings::dayNumberFromDate(QDate(2024, 3, 15));
    e.KopfDatumProbe = settings::dayNumberFromDate(QDate(1987, 6, 1));
    e.Standarddateityp = "CSV";
    // The u umlaut, the dash and the euro sign each have one byte in Windows-1252 (FC, 96, 80).
    // The last two do not exist in Latin-1, so a writer using that set would be found out.
    e.KopfUeberschrift = QString::fromUtf8("Brunnengalerie Süd – Erkundung €");
    e.LegendeUeberschrift = "Legende";
    e.KopfFirmenname = "Firma";
    e.KopfAdresse1 = QString::fromUtf8("Große Straße 1");
    e.KopfAdresse2 = "12345 Ort";
    e.KopfProbenehmer = "P. Meier";
    e.KopfArtProbe = "Ungestört";
    // From here on most texts are entries of the dialogs' lists. The load compares them as whole
    // texts, letter case included, so a spelling that no list offers would come back as the
    // default.
    e.BenennungNorm = "DIN EN ISO 14688-1";
    e.GlimmergehaltWahl = "stark glimmrig";
    e.DurchlaessigkeitsGliederung = "Breddin (1963)";
    e.KfVerfahren = "Beyer (1964)";
    e.KfEinheit = "m/Tag";
    e.NutzporositaetVerfahren = "Marotz (1968)";
    e.GesamtporositaetVerfahren = "Istomina (1957)";
    e.DurchflussporositaetVerfahren = "Beims & Luckner (1999)";
    e.FrostVerfahren = "andere";
    // Values the dialogs accept (each other than its default), so that the load's checks keep them.
    e.FensterTeilung = 1;
    e.StatusleisteAnzeige = 2;
    e.Ansicht = 2;
    e.AbszSkala = 2;
    e.OrdinateSkala = 2;
    e.Absz1Einheit = 2;
    e.Absz2Einheit = 2;
    e.FraktionierungNorm = 3;
    e.BeyerInterpoliert = 2;
    // Seven font sizes, 11 to 17: each different, so a swap still shows, and each a size the load
    // accepts.
    int16_t punkte = 11;
    for (int16_t* f : {&e.SchriftGrLegende, &e.SchriftGrBlattListe, &e.SchriftGrBlattKopf, &e.SchriftGrDiagramm,
                       &e.SchriftGrDiagUeberschrift, &e.SchriftGrBlattUeberschrift, &e.SchriftGrDiagKopf})
        *f = punkte++;
    e.SymbolGroesse = 55;
    e.StrichstaerkeKurven = 3;
    // The maximum has to lie above SkalaMin, which is 16.75 from the loop above. Otherwise the
    // load would put both limits back to their defaults.
    e.SkalaMax = 150.0f;
    return e;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
        // Taken after the reset and before any load, so it is what the settings must still hold
        // when a file counts for nothing.
        defaults_ = einstellungen();
    }
    void TearDown() override
    {
        settings::resetEinstellungen();
        records::resetZustand();
    }
    // Asked anew at each call, because some tests move the program folder. After such a move
    // path() names the file in the new folder.
    QString path() const { return settings::settingsFilePath(); }

    TempProgramFolder folder_;
    Einstellungen defaults_;
};

} // namespace

TEST_F(SettingsFile, LivesInTheProgramFolder)
{
    EXPECT_EQ(QDir::cleanPath(path()), QDir::cleanPath(folder_.file("SILTAVO.GSP")));
}

TEST_F(SettingsFile, FirstSaveWritesTheDefaultLayout)
{
    // Loading without a file must neither change the settings nor create the file; only the save
    // below writes one.
    settings::EinstellungenLaden(); // no file: nothing changes
    EXPECT_EQ(einstellungen(), defaults_);
    EXPECT_FALSE(QFile::exists(path()));

    ASSERT_TRUE(settings::EinstellungenSpeichern());
    const QByteArray d = readFile(path());
    // The size is fixed whatever the texts hold. The fields alone take 4957 bytes when all
    // variable texts are empty, and the remaining 34 are the room those texts share. What they
    // leave unused lies at the end of the record.
    ASSERT_EQ(d.size(), 4991);
    EXPECT_EQ(int16At(d, 0), 4);
    EXPECT_EQ(int16At(d, 2), 8);  // SchriftGrAnzeige
    EXPECT_EQ(int16At(d, 4), 2);  // FensterTeilung
    EXPECT_EQ(int16At(d, 6), 1);  // StatusleisteAnzeige
    EXPECT_EQ(int16At(d, 8), 1);  // ImportDatenformat
    EXPECT_EQ(int16At(d, 10), 2); // ProbenBezeichnungArt
    EXPECT_EQ(int16At(d, 12), 0); // UmwandelnGrobSchluff
    // Five fields of 50 bytes from offset 14 end at 264, where the six key flags begin. Nothing
    // before offset 298 depends on the length of a text.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.mid(14 + 50 * i, 50), padded(QByteArray::number(i + 1), 50)) << i;
    const int16_t keyFlags[] = {-1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(int16At(d, 264 + 2 * i), keyFlags[i]) << i;
    EXPECT_EQ(int16At(d, 276), -1); // UmwandelnSand
    EXPECT_EQ(int16At(d, 284), 0);  // KonvertierungBeruecksichtigen
    EXPECT_EQ(int16At(d, 286), -1); // VorbReserve1
    EXPECT_EQ(int16At(d, 294), -1); // SemikolonEndeHauptkomponenten
    EXPECT_EQ(int16At(d, 296), -1); // BerechnungSchluff

    // The qualifier texts at 298, each as length and bytes: min 1, max 1, min 2, ...
    // and then the five marks; 22 bytes of text in all.
    const QByteArray expectedTexts = QByteArray("\x01\x00"
                                                "0"
                                                "\x01\x00"
                                                "5"
                                                "\x01\x00"
                                                "5"
                                                "\x02\x00"
                                                "15"
                                                "\x02\x00"
                                                "15"
                                                "\x02\x00"
                                                "25"
                                                "\x02\x00"
                                                "25"
                                                "\x02\x00"
                                                "35"
                                                "\x02\x00"
                                                "35"
                                                "\x02\x00"
                                                "40"
                                                "\x01\x00"
                                                "1"
                                                "\x01\x00"
                                                "2"
                                                "\x01\x00"
                                                "3"
                                                "\x01\x00"
                                                "4"
                                                "\x01\x00"
                                                "5",
                                                52);
    EXPECT_EQ(d.mid(298, 52), expectedTexts);

    // Everything behind the qualifier texts moves by their 22 bytes.
    const int s = 22;
    EXPECT_EQ(int16At(d, 328 + s), 5);                                              // SchriftGrLegende
    EXPECT_EQ(int16At(d, 350 + s), 6);                                              // SchriftGrDiagKopf
    EXPECT_EQ(int16At(d, 352 + s), 1);                                              // UeberschreitungRegel
    EXPECT_EQ(int16At(d, 354 + s), -1);                                             // SysCalcReserve1
    EXPECT_EQ(int16At(d, 356 + s), 0);                                              // SysCalcReserve2
    EXPECT_EQ(int16At(d, 364 + s), -1);                                             // SysCalcKf
    EXPECT_EQ(int16At(d, 394 + s), -1);                                             // SysCalc18130
    EXPECT_EQ(int16At(d, 396 + s), 0);                                              // SysCalcReserve6
    EXPECT_EQ(int16At(d, 426 + s), 0);                                              // ReserveText1, empty
    EXPECT_EQ(int16At(d, 428 + s), 0);                                              // ReserveText2, empty
    EXPECT_EQ(int16At(d, 430 + s), -1);                                             // ZeigeGitter
    EXPECT_EQ(int16At(d, 462 + s), 0);                                              // ZeigeTickmarken
    EXPECT_EQ(int16At(d, 496 + s), 1);                                              // Absz1Einheit
    EXPECT_EQ(int16At(d, 498 + s), 3);                                              // Absz2Einheit
    EXPECT_EQ(int16At(d, 502 + s), 2);                                              // StrichstaerkeKurven
    EXPECT_EQ(int16At(d, 506 + s), -1);                                             // ZeigeKeineBerechnungBlatt
    EXPECT_EQ(int32At(d, 508 + s), 0x00C0C0C0);                                     // FarbeSaeule135
    EXPECT_EQ(int32At(d, 520 + s), 0x0000FF80);                                     // FarbeHuellkurven
    EXPECT_EQ(int32At(d, 544 + s), 0x000000FF);                                     // FarbeKeineBerechnungBlatt
    EXPECT_EQ(floatAt(d, 548 + s), 2.0f);                                           // DiagAnfangLinks
    EXPECT_EQ(floatAt(d, 556 + s), 9.0f);                                           // DiagHoehe
    EXPECT_EQ(floatAt(d, 560 + s), 18.0f);                                          // DiagBreite
    EXPECT_EQ(floatAt(d, 580 + s), 100.0f);                                         // SkalaMax
    EXPECT_EQ(floatAt(d, 584 + s), 0.001f);                                         // SkalaMin
    EXPECT_EQ(floatAt(d, 588 + s), 99.98f);                                         // AbbruchProzent
    // Dates are kept as 4-byte floats. A whole day number of today's size is far below 2^24, where
    // floats still hold every integer, so the conversion loses nothing.
    EXPECT_EQ(floatAt(d, 596 + s), static_cast<float>(settings::todayDayNumber())); // KopfDatumAusf
    EXPECT_EQ(floatAt(d, 604 + s), 10.0f);                                          // GwTemperatur
    EXPECT_EQ(floatAt(d, 616 + s), 18.0f);                                          // BlattHoehe
    // Seventeen texts of 255 bytes follow each other from 620, so text k (counted from 0) stands
    // at 620 + k * 255, and the field behind the last is at 620 + 17 * 255 = 4955.
    EXPECT_EQ(d.mid(620 + s, 255), padded("SLV", 255));
    EXPECT_EQ(d.mid(620 + 3 * 255 + s, 255), padded("NRV GmbH", 255));
    EXPECT_EQ(d.mid(620 + 11 * 255 + s, 255), padded("automatisch ermitteln", 255));
    EXPECT_EQ(d.mid(620 + 12 * 255 + s, 255), padded("m/s", 255));
    EXPECT_EQ(d.mid(620 + 16 * 255 + s, 255), padded("ZTVE-StB 97", 255));
    EXPECT_EQ(int16At(d, 4955 + s), 0); // AnwendungsgrenzenIgnorieren
}

TEST_F(SettingsFile, EverySettingSurvivesSaveAndLoad)
{
    const Einstellungen changed = everyPersistedSettingChanged();
    einstellungen() = changed;
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    // The encoder converts and pads for the file only; the settings in memory must come out of a
    // save as they went in.
    EXPECT_EQ(einstellungen(), changed); // saving changes nothing in memory

    // The writer's layout with texts: qualifier texts 27 bytes (22 + 5 of the reserve
    // texts) shift the fields behind them.
    const QByteArray d = readFile(path());
    ASSERT_EQ(d.size(), 4991);
    // Entry 3 of the list is the third field from 14, hence 100 bytes further on.
    EXPECT_EQ(d.mid(14 + 100, 50), padded("\xC4", 50)); // "Ä" in Windows-1252
    EXPECT_EQ(int16At(d, 264 + 6), 1);                  // the flag of key 4
    EXPECT_EQ(d.mid(298, 3), QByteArray("\x01\x00"
                                        "1",
                                        3));
    const int s1 = 22;
    // The fifteen qualifier texts end at 298 + 30 + 22 = 350. The last one is a length word and a
    // single byte, so it begins 3 bytes before that.
    EXPECT_EQ(d.mid(298 + 30 + 22 - 3, 3), QByteArray("\x01\x00\xB0", 3)); // last mark "°"
    EXPECT_EQ(int16At(d, 328 + s1), changed.SchriftGrLegende);
    EXPECT_EQ(int16At(d, 352 + s1), 3);
    // Both reserve texts in one piece: 2 + 2 bytes for "R1" and 2 + 3 for "R2x" make 9, which
    // takes the next field from 448 to 457, the same as 430 + 27.
    EXPECT_EQ(d.mid(426 + s1, 9), QByteArray("\x02\x00"
                                             "R1"
                                             "\x03\x00"
                                             "R2x",
                                             9));
    const int s2 = 27;
    EXPECT_EQ(int16At(d, 430 + s2), changed.ZeigeGitter);
    EXPECT_EQ(int32At(d, 508 + s2), changed.FarbeSaeule135);
    EXPECT_EQ(floatAt(d, 548 + s2), changed.DiagAnfangLinks);
    EXPECT_EQ(floatAt(d, 596 + s2), 45366.0f); // 15 March 2024
    EXPECT_EQ(d.mid(620 + 255 + s2, 255), padded("Brunnengalerie S\xFC"
                                                 "d \x96 Erkundung \x80",
                                                 255));
    EXPECT_EQ(int16At(d, 4955 + s2), changed.AnwendungsgrenzenIgnorieren);

    // Without this reset the settings would still hold the changed values, and a load that did
    // nothing would pass.
    settings::resetEinstellungen();
    settings::EinstellungenLaden();

    Einstellungen expected = changed;
    // Not kept in the file: these stay as they were before the load.
    expected.LabelGrau = defaults_.LabelGrau;
    expected.ZusatzzeichenListe2 = defaults_.ZusatzzeichenListe2;
    expected.DarstellungsVariante = defaults_.DarstellungsVariante;
    expected.PapierFormat = defaults_.PapierFormat;
    expected.SeiteBreiteCm = defaults_.SeiteBreiteCm;
    expected.SeiteHoeheCm = defaults_.SeiteHoeheCm;
    expected.Ausrichtung = defaults_.Ausrichtung;
    expected.PapierGroesse = defaults_.PapierGroesse;
    EXPECT_EQ(einstellungen(), expected);
    // Flag position 3 was set, which reads as key 4.
    EXPECT_EQ(settings::GewaehlterSchluessel(), 4);
    EXPECT_EQ(settings::dateFromDayNumber(einstellungen().KopfDatumAusf), QDate(2024, 3, 15));
    EXPECT_EQ(settings::dateFromDayNumber(einstellungen().KopfDatumProbe), QDate(1987, 6, 1));
}

TEST_F(SettingsFile, RuleFieldFillsTheRuleAndItsDisplayCopy)
{
    // Rule and copy differ on purpose. If the file kept the copy, or the load left it alone, the
    // last check would not see 2.
    einstellungen().UeberschreitungRegel = 2;
    einstellungen().UeberschreitungRegelAnzeige = 3; // the copy is not stored
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    settings::resetEinstellungen();
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen().UeberschreitungRegel, 2);
    EXPECT_EQ(einstellungen().UeberschreitungRegelAnzeige, 2);
}

// A file whose first bytes are not our version (an older program's, or noise) is not lost
// silently: it is kept beside under the name one message gives, then the defaults hold.
TEST_F(SettingsFile, FileOfAnotherVersionIsKeptBesideAndDefaultsRemain)
{
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    QByteArray noise(4991, '\0');
    // A fixed seed, so that a failure can be repeated. Noise could by chance begin with our
    // version number, and the lines below change it to 7 in that case so that this stays a test of
    // a foreign version.
    std::mt19937 rng(4991u);
    for (char& c : noise)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    if (int16At(noise, 0) == 4)
        putInt16(noise, 0, 7);
    // Apart from its version number this record is complete and readable. It must be refused for
    // the 3 alone, before any of its values is used.
    QByteArray older = settings::encodeSettingsRecord(everyPersistedSettingChanged());
    putInt16(older, 0, 3);
    int n = 0;
    for (const QByteArray& bytes : {older, noise}) {
        SCOPED_TRACE(n);
        writeFile(path(), bytes);
        messages.messages.clear();

        settings::EinstellungenLaden();
        // The file has left its place, unlike one with our version but damaged contents, which
        // also stays under the settings name until the next save.
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_EQ(einstellungen(), defaults_);
        // The first copy from the older record is still there in the second round, so the noise
        // has to go to ".defekt2". The two records must therefore run in this order, with n
        // counted along.
        const QString copy = path() + QStringLiteral(".defekt") + (n == 0 ? QString() : QStringLiteral("2"));
        EXPECT_EQ(readFile(copy), bytes);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_TRUE(messages.messages[0].text.contains(QDir::toNativeSeparators(copy)))
            << messages.messages[0].text.toStdString();
        EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Standardeinstellungen")));

        // The next save writes a file of our own version.
        ASSERT_TRUE(settings::EinstellungenSpeichern());
        EXPECT_EQ(int16At(readFile(path()), 0), 4);
        // Removes only the file just saved. The ".defekt" copy must stay, as the next round
        // expects its name to be taken.
        QFile::remove(path());
        ++n;
    }
}

TEST_F(SettingsFile, DialogKeyFlagsReadBackAsTheSameKey)
{
    // The list mirrors the flag positions: position k stands for keys[k], and the last one is key
    // 7 because 6 is not used.
    const int keys[] = {1, 2, 3, 4, 5, 7};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(keys[k]);
        std::array<int16_t, 6> flags{0, 0, 0, 0, 0, 0};
        flags[k] = 1; // as the pre-treatment dialog writes them
        einstellungen().BeschreibungsSchluessel = flags;
        ASSERT_TRUE(settings::EinstellungenSpeichern());
        settings::resetEinstellungen();
        settings::EinstellungenLaden();
        // The flags come back as 1 and not as the -1 of the factory default, so the load keeps the
        // stored number and does not rewrite it through the key.
        EXPECT_EQ(einstellungen().BeschreibungsSchluessel, flags);
        EXPECT_EQ(settings::GewaehlterSchluessel(), keys[k]);
    }
}

TEST_F(SettingsFile, StoredImportFormatReadsBackAsOne)
{
    // Two separate guards are tested. The writer puts 1 at offset 8 although memory holds 2, and
    // the reader gives 1 although the patched file holds 2.
    einstellungen().ImportDatenformat = 2;
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    QByteArray d = readFile(path());
    EXPECT_EQ(int16At(d, 8), 1);

    putInt16(d, 8, 2); // a file that holds 2 all the same
    writeFile(path(), d);
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen().ImportDatenformat, 1);
}

TEST_F(SettingsFile, DateWithoutTimeOfDayRoundTrips)
{
    // The dates cover an ordinary day, day 0, a negative number and the largest one, 2958465. All
    // are below 2^24 = 16777216 in size, so a 4-byte float holds them exactly and the day cannot
    // slip.
    const QDate dates[] = {QDate(2024, 3, 15), QDate(1899, 12, 30), QDate(1850, 1, 1), QDate(9999, 12, 31)};
    for (const QDate& date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        einstellungen().KopfDatumAusf = settings::dayNumberFromDate(date);
        ASSERT_TRUE(settings::EinstellungenSpeichern());
        // 596 is the offset with empty texts, and the factory texts move it by 22.
        const float stored = floatAt(readFile(path()), 596 + 22);
        EXPECT_EQ(stored, static_cast<float>(settings::dayNumberFromDate(date)));
        EXPECT_EQ(stored, std::floor(stored));

        settings::resetEinstellungen();
        settings::EinstellungenLaden();
        EXPECT_EQ(settings::dateFromDayNumber(einstellungen().KopfDatumAusf), date);
        EXPECT_EQ(einstellungen().KopfDatumAusf, settings::dayNumberFromDate(date));
    }
}

TEST_F(SettingsFile, OverlongFixedTextsAreCutTo255Characters)
{
    QString longText;
    for (int i = 0; i < 300; ++i)
        longText += QChar(u'a' + i % 26);
    // Letters a to z over and over, 300 of them, so a cut at the wrong place shows: the last kept
    // letter has index 254, and 254 % 26 = 20 makes it a "u". The umlaut added to the heading lies
    // behind the cut and must not appear.
    einstellungen().KfVerfahren = longText;
    einstellungen().KopfUeberschrift = longText + QString::fromUtf8("ü");
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    EXPECT_EQ(readFile(path()).size(), 4991);

    // The record holds the cut texts (a method no list offers is then refused by the load).
    Einstellungen read = defaults_;
    // Calls the decoder directly, without the rule check, to see the method text as the record
    // holds it. The heading is free text, so it also passes the full load further down.
    ASSERT_EQ(settings::decodeSettingsRecord(readFile(path()), read), DecodeResult::Ok);
    EXPECT_EQ(read.KfVerfahren, longText.left(255));
    EXPECT_EQ(read.KopfUeberschrift, longText.left(255));
    EXPECT_EQ(read.KfEinheit, "m/s"); // the next field is untouched
    settings::resetEinstellungen();
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen().KopfUeberschrift, longText.left(255));
}

// All variable texts share 34 bytes. Here 17 of percentages, 40 of marks and 5 of reserve text ask
// for 62, so 28 have to go. The reserve texts give up their 5, the marks the other 23, and the
// percentages stay whole because they are needed as numbers. That leaves 17 + 17 = 34.
TEST_F(SettingsFile, OverlongQualifierTextsAreCutSoTheRecordFits)
{
    Einstellungen& e = einstellungen();
    // Marks typed freely: 40 bytes of marks plus 17 of percentages and 5 of reserve text.
    e.ZusatzzeichenKuerzel = {QString(), "sehr schwach", "schwach", "mittel", "stark", "sehr stark"};
    e.ReserveText1 = "abc";
    e.ReserveText2 = "de";
    // A copy taken before the save serves twice: to show that cutting happens in the record and
    // not in memory, and to compare the texts read back with what was typed.
    const Einstellungen typed = e;
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    EXPECT_EQ(einstellungen(), typed); // memory keeps what was typed

    const QByteArray d = readFile(path());
    ASSERT_EQ(d.size(), 4991);
    settings::resetEinstellungen();
    ASSERT_EQ(settings::decodeSettingsRecord(d, einstellungen()), DecodeResult::Ok);
    const Einstellungen& r = einstellungen();

    // Sums the bytes in use. These texts are plain ASCII, so size(), which counts characters,
    // gives the same number.
    qsizetype total = 0;
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        // The percentages are short and stay whole; the marks keep their beginning.
        EXPECT_EQ(r.ZusatzzeichenMin[i], typed.ZusatzzeichenMin[i]);
        EXPECT_EQ(r.ZusatzzeichenMax[i], typed.ZusatzzeichenMax[i]);
        EXPECT_TRUE(typed.ZusatzzeichenKuerzel[i].startsWith(r.ZusatzzeichenKuerzel[i]));
        // Each mark keeps at least two characters. The cut is shared among the marks, so none is
        // emptied to spare another.
        EXPECT_GE(r.ZusatzzeichenKuerzel[i].size(), 2);
        total += r.ZusatzzeichenMin[i].size() + r.ZusatzzeichenMax[i].size() + r.ZusatzzeichenKuerzel[i].size();
    }
    // The reserve texts, read by nothing, give way first.
    EXPECT_TRUE(r.ReserveText1.isEmpty());
    EXPECT_TRUE(r.ReserveText2.isEmpty());
    // The room has to be used up completely; a smaller total would mean that more was cut than
    // needed.
    EXPECT_EQ(total, settings::kVariableTextRoom);
    // The fields behind the texts are intact.
    EXPECT_EQ(r.AnwendungsgrenzenIgnorieren, 0);
    EXPECT_EQ(r.FrostVerfahren, "ZTVE-StB 97");
    EXPECT_EQ(r.KfVerfahren, "automatisch ermitteln");

    // Just enough room: nothing is cut.
    settings::resetEinstellungen();
    // The limit itself is allowed. With 34 bytes of text the last field starts at 4955 + 34 = 4989
    // and its two bytes end exactly at 4991.
    einstellungen().ReserveText1 = "123456789012"; // 22 + 12 = 34 bytes
    const QByteArray exact = settings::encodeSettingsRecord(einstellungen());
    Einstellungen back = defaults_;
    ASSERT_EQ(settings::decodeSettingsRecord(exact, back), DecodeResult::Ok);
    EXPECT_EQ(back.ReserveText1, "123456789012");
    EXPECT_EQ(int16At(exact, 4955 + 34), 0);
    EXPECT_EQ(exact.mid(620 + 34, 3), "SLV");
}

// A number that cannot be used costs only its own setting: the decoder still reports success, and
// that field keeps what it held before the load, here the default. This is milder than a bad text
// length, which makes all that follows unreadable and rejects the whole record.
TEST_F(SettingsFile, UnreadableValuesKeepTheirSetting)
{
    QByteArray d = settings::encodeSettingsRecord(everyPersistedSettingChanged());
    const int s = 27;                                              // text bytes of the changed settings
    putFloat(d, 560 + s, std::numeric_limits<float>::quiet_NaN()); // DiagBreite
    putFloat(d, 564 + s, std::numeric_limits<float>::infinity());  // BlattAnfangLinks
    // Finite, but no date: the range of day numbers runs from -657434 to 2958465, and both this
    // and the -1e7 below lie outside it.
    putFloat(d, 596 + s, 1e30f);                                   // KopfDatumAusf
    putFloat(d, 600 + s, -1e7f);                                   // KopfDatumProbe
    writeFile(path(), d);

    settings::EinstellungenLaden();
    const Einstellungen& e = einstellungen();
    EXPECT_EQ(e.DiagBreite, defaults_.DiagBreite);
    EXPECT_EQ(e.BlattAnfangLinks, defaults_.BlattAnfangLinks);
    EXPECT_EQ(e.KopfDatumAusf, defaults_.KopfDatumAusf);
    EXPECT_EQ(e.KopfDatumProbe, defaults_.KopfDatumProbe);
    // The rest of the file is read.
    const Einstellungen changed = everyPersistedSettingChanged();
    EXPECT_EQ(e.DiagHoehe, changed.DiagHoehe);
    EXPECT_EQ(e.KfEinheit, changed.KfEinheit);
    EXPECT_EQ(e.AnwendungsgrenzenIgnorieren, changed.AnwendungsgrenzenIgnorieren);
}

// A wrong length moves every field behind it, so nothing of such a record may be used. With 4000
// at offset 298 the next length is read at 4300, in the blank padding of a fixed text: two blanks
// give 0x2020 = 8224, which lies beyond the 4991 bytes and beyond 9000 as well. A negative length
// must be refused before it is used as a size.
TEST_F(SettingsFile, DamagedLengthsCountAsNoFile)
{
    const QByteArray good = settings::encodeSettingsRecord(everyPersistedSettingChanged());
    struct Case {
        const char* what;
        qsizetype offset;
        int16_t length;
        qsizetype fileSize;
    };
    const Case cases[] = {
        {"negative length of the first qualifier text", 298, -1, 4991},
        {"most negative length", 298, std::numeric_limits<int16_t>::min(), 4991},
        {"length reaching past the record", 298, 4000, 4991},
        {"length past the record in a longer file", 298, 4000, 9000},
        {"reserve text too long", 426 + 22, 60, 4991},
        {"largest length", 298, std::numeric_limits<int16_t>::max(), 4991},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so exactly one length is wrong at a time.
        QByteArray d = good;
        if (c.fileSize > d.size())
            d.append(c.fileSize - d.size(), 'x');
        putInt16(d, c.offset, c.length);
        writeFile(path(), d);

        settings::EinstellungenLaden();
        EXPECT_EQ(einstellungen(), defaults_);
        EXPECT_TRUE(QFile::exists(path())); // kept; the next save replaces it

        // A damaged load must not stand in the way of the next save. The settings are still the
        // defaults, so the file has to be byte for byte their encoding.
        ASSERT_TRUE(settings::EinstellungenSpeichern());
        EXPECT_EQ(readFile(path()), settings::encodeSettingsRecord(defaults_));
    }
}

TEST_F(SettingsFile, TruncatedFilesCountAsNoFile)
{
    const QByteArray good = settings::encodeSettingsRecord(everyPersistedSettingChanged());
    // The fields take 4957 bytes and the texts of this record 27, so its last field ends at 4984.
    // Every shorter length is damaged; from 4984 to 4991 only unused bytes are missing.
    const qsizetype recordEnd = 4957 + 27;
    for (qsizetype size = 0; size <= kSettingsRecordSize; ++size) {
        // An exactly sized buffer, so a read past its end is caught by the sanitizer.
        std::unique_ptr<char[]> buffer(new char[std::max<qsizetype>(size, 1)]);
        std::memcpy(buffer.get(), good.constData(), size);
        // fromRawData does not copy, so the decoder works on the exactly sized heap block itself.
        // The buffer has to outlive data, which its earlier declaration ensures.
        const QByteArray data = QByteArray::fromRawData(buffer.get(), size);

        Einstellungen e = defaults_;
        const DecodeResult result = settings::decodeSettingsRecord(data, e);
        if (size < recordEnd) {
            ASSERT_EQ(result, DecodeResult::Damaged) << size;
            // The settings must be untouched even when almost the whole record was there. The
            // decoder may therefore write to its target only once it knows that the record is
            // complete.
            ASSERT_EQ(e, defaults_) << size;
        } else {
            // The bytes behind the record carry no meaning.
            ASSERT_EQ(result, DecodeResult::Ok) << size;
            ASSERT_EQ(e.KfEinheit, "m/Tag") << size;
        }
    }

    // Through the file: a cut-off file is left alone and the defaults stay.
    writeFile(path(), good.left(1000));
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), defaults_);
    EXPECT_TRUE(QFile::exists(path()));
    // An empty file lacks even the version number; it counts as damaged, not as another version.
    writeFile(path(), QByteArray());
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), defaults_);
}

TEST_F(SettingsFile, RandomFilesNeverCrashOrReadBeyondTheData)
{
    // The fixed seed gives the same rounds at each run with the same standard library, and the
    // round number in a failure message leads back to the bytes.
    std::mt19937 rng(20240315u);
    const QByteArray good = settings::encodeSettingsRecord(everyPersistedSettingChanged());
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::uniform_int_distribution<int> sizeDist(0, 6000);
        std::uniform_int_distribution<int> byteDist(0, 255);
        QByteArray bytes;
        // Three kinds of input reach different depths. Pure noise mostly ends at the version
        // number, noise behind the right version gets as far as the lengths of the texts, and a
        // good record with a few hits can pass both and reach the assignments.
        switch (round % 3) {
        case 0: // noise
            bytes.resize(sizeDist(rng));
            for (char& c : bytes)
                c = static_cast<char>(byteDist(rng));
            break;
        case 1: // noise with our version in front
            bytes.resize(std::max(2, sizeDist(rng)));
            for (char& c : bytes)
                c = static_cast<char>(byteDist(rng));
            putInt16(bytes, 0, 4);
            break;
        default: { // a good record with a few bytes hit, cut at a random length
            bytes = good;
            const int hits = 1 + round % 8;
            for (int h = 0; h < hits; ++h) {
                // The first 701 bytes hold the version, the flags, all text lengths and the
                // numbers, where a wrong byte has the most effect. Behind them lie the rest of the
                // fixed texts and one last number.
                const int pos = std::uniform_int_distribution<int>(0, 700)(rng);
                bytes[pos] = static_cast<char>(byteDist(rng));
            }
            bytes.truncate(std::uniform_int_distribution<int>(0, 4991)(rng));
            break;
        }
        }
        std::unique_ptr<char[]> buffer(new char[std::max<qsizetype>(bytes.size(), 1)]);
        std::memcpy(buffer.get(), bytes.constData(), bytes.size());
        const QByteArray data = QByteArray::fromRawData(buffer.get(), bytes.size());

        Einstellungen e = defaults_;
        const DecodeResult result = settings::decodeSettingsRecord(data, e);
        // Whatever is accepted must keep the decoder's promises even from random bytes: import
        // format 1, rule and copy alike, finite numbers and a real date. Anything else must leave
        // the settings as they were.
        if (result == DecodeResult::Ok) {
            ++accepted;
            ASSERT_EQ(e.ImportDatenformat, 1);
            ASSERT_EQ(e.UeberschreitungRegelAnzeige, e.UeberschreitungRegel);
            ASSERT_TRUE(std::isfinite(e.DiagBreite) && std::isfinite(e.GwTemperatur));
            ASSERT_TRUE(settings::dateFromDayNumber(e.KopfDatumAusf).isValid());
        } else {
            ASSERT_EQ(e, defaults_) << "round " << round;
        }
    }
    EXPECT_GT(accepted, 0); // the damaged-record rounds reach the field assignments too

    // A few through the file itself.
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes(std::uniform_int_distribution<int>(0, 5000)(rng), '\0');
        for (char& c : bytes)
            c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        if (round % 2 == 0 && bytes.size() >= 2)
            putInt16(bytes, 0, 4);
        writeFile(path(), bytes);
        settings::resetEinstellungen();
        // Works out beforehand what the load should give: decode into a copy of the reset
        // settings, then apply the rule check as the load does. Without that second step, values
        // the load replaces would look like errors.
        Einstellungen probe = einstellungen();
        const DecodeResult expected = settings::decodeSettingsRecord(bytes, probe);
        if (expected == DecodeResult::Ok)
            settings::EinstellungenPruefen(probe);
        settings::EinstellungenLaden();
        ASSERT_EQ(einstellungen(), expected == DecodeResult::Ok ? probe : defaults_) << round;
        // Only a file of another version leaves its place. A good one and a damaged one are both
        // still there after the load.
        ASSERT_EQ(QFile::exists(path()), expected != DecodeResult::WrongVersion) << round;
        QFile::remove(path());
    }
}

TEST_F(SettingsFile, SaveReplacesTheWholeFileAndLeavesNoScratchFile)
{
    // At 7000 bytes it is longer than the record, so a save that wrote over it without cutting
    // would leave 2009 old bytes at the end.
    writeFile(path(), QByteArray(7000, 'z')); // an odd old file
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    EXPECT_EQ(readFile(path()), settings::encodeSettingsRecord(defaults_));
    // Hidden files are listed too, so that a temporary file with a leading dot would not be
    // missed.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SILTAVO.GSP"});
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFileAndSaysSoOnce)
{
    einstellungen().KfEinheit = "cm/s";
    // A value other than the default goes into the old file, so "unchanged" can be told from
    // "written anew with the defaults".
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    const QByteArray before = readFile(path());

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope(messages);
    // A folder that does not exist cannot take the file.
    platform::setProgramFolder(folder_.file("fehlt"));
    einstellungen().KfEinheit = "m/Jahr";
    EXPECT_FALSE(settings::EinstellungenSpeichern());
    EXPECT_FALSE(QFile::exists(folder_.file("fehlt/SILTAVO.GSP")));
    // One failure, one message, even though a save takes several steps that could each report it.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(messages.messages[0].title, records::zustand().ProgrammTitel);
    EXPECT_TRUE(messages.messages[0].text.startsWith("Die Einstellungen konnten nicht gespeichert werden."));
    EXPECT_TRUE(messages.messages[0].text.contains(folder_.file("fehlt/SILTAVO.GSP")));

    // path() follows the program folder, so the folder has to be set back before the old file can
    // be read again.
    platform::setProgramFolder(folder_.path());
    EXPECT_EQ(readFile(path()), before);
}

TEST_F(SettingsFile, FullDiskKeepsTheOldSettingsAndSaysSoOnce)
{
    einstellungen().KfEinheit = "cm/s";
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    const QByteArray before = readFile(path());
    const Einstellungen saved = einstellungen();

    struct Case {
        const char* name;
        platform::SimulatedWriteFaults faults;
    };
    // Each entry gives the bytes that may be written, whether the sync fails and whether the
    // rename fails; the last two cases use -1 and set no byte limit. The record of 4991 bytes does
    // not fit in 4096, and with 4990 only the last byte is missing, which a save that ignored a
    // short write would overlook.
    const Case cases[] = {
        {"no room at all", {0, false, false}},
        {"room for one page", {4096, false, false}},
        {"room for all but the last byte", {kSettingsRecordSize - 1, false, false}},
        {"the sync fails", {-1, true, false}},
        {"the rename fails", {-1, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingMessageService messages;
        platform::ScopedMessageService scope(messages);
        // Lives for one round only, so the faults of one case do not reach the next and the load
        // after the loop works on an ordinary disk.
        platform::ScopedWriteFaults faults(c.faults);
        einstellungen().KfEinheit = "m/Jahr";
        EXPECT_FALSE(settings::EinstellungenSpeichern());
        EXPECT_EQ(readFile(path()), before);
        // The new contents are written to a scratch file first. After a failure at any stage that
        // file must be gone and the old one still in place.
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SILTAVO.GSP"});
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.contains("Die bisherige Datei ist unverändert."));
    }
    // The next start reads the settings saved before, not the defaults.
    settings::resetEinstellungen();
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), saved);
}

TEST_F(SettingsFile, RealFullDiskKeepsTheOldSettings)
{
    // Eight pages: the settings file takes two, a filler takes all but one of the rest.
    SILTAVO_SMALL_TMPFS(disk, qint64{8} * 4096);
    // From here on path() points into the small disk. The temporary folder of the fixture is not
    // used until Back restores it.
    platform::setProgramFolder(disk.path());
    // Restores the folder in its destructor, so that also happens when an ASSERT leaves the test
    // early. Being declared after the disk, it runs before the disk is taken down.
    struct Back {
        QString folder;
        ~Back() { platform::setProgramFolder(folder); }
    } back{folder_.path()};

    einstellungen().KfEinheit = "cm/s";
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    const QByteArray before = readFile(path());
    const Einstellungen saved = einstellungen();
    {
        QFile filler(disk.file("filler"));
        // Unbuffered, so each write reaches the disk at once and its result shows when the disk is
        // full. With a buffer the loop would go on after the last page was used.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        // Gives one page back. The old settings file takes two of the eight pages and the filler
        // five, so one stays free: enough to begin the new file of 4991 bytes but not to finish
        // it.
        ASSERT_TRUE(filler.resize(filler.size() - 4096));
    }

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope(messages);
    einstellungen().KfEinheit = "m/Jahr";
    EXPECT_FALSE(settings::EinstellungenSpeichern());
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"SILTAVO.GSP", "filler"}));
    ASSERT_EQ(messages.messages.size(), 1);
    // The message has to carry the system's own reason, disk full, and not just say that the save
    // failed.
    EXPECT_TRUE(messages.messages[0].text.contains(platform::systemErrorText(ENOSPC)));

    settings::resetEinstellungen();
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), saved);
}

TEST_F(SettingsFile, FolderInPlaceOfTheFileIsLeftAlone)
{
    // A folder under the settings name can be neither read as a file nor replaced by one. The load
    // has to pass over it, and the save has to fail without removing it.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("SILTAVO.GSP"));
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), defaults_);
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope(messages);
    EXPECT_FALSE(settings::EinstellungenSpeichern());
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(SettingsFile, DamagedFileIsKeptBesideUnderTheNameTheMessageGives)
{
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    const QByteArray good = settings::encodeSettingsRecord(everyPersistedSettingChanged());
    // The version number in front is intact, so it is the missing rest that makes the file damaged
    // and not its version.
    const QByteArray cut = good.left(2400); // cut in half
    writeFile(path(), cut);

    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), defaults_);
    const QString copy = path() + QStringLiteral(".defekt");
    EXPECT_EQ(readFile(copy), cut);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QDir::toNativeSeparators(copy)))
        << messages.messages[0].text.toStdString();
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Standardeinstellungen")));

    // The next damaged file does not replace the first copy.
    writeFile(path(), good.left(10));
    settings::EinstellungenLaden();
    EXPECT_EQ(readFile(copy), cut);
    EXPECT_EQ(readFile(copy + QStringLiteral("2")), good.left(10));
    EXPECT_EQ(messages.messages.size(), 2);

    // The defaults written at the end replace the damaged file; the copies stay.
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    // Loads the file just saved. The count of messages stays at 2, which shows that the defaults
    // replaced the damaged file and that the start after it is quiet again.
    settings::EinstellungenLaden();
    EXPECT_EQ(messages.messages.size(), 2);
    EXPECT_TRUE(QFile::exists(copy));
}

// A settings file the user may not read is said once at the load, naming the file and the cause,
// and set aside under the damaged copy's name, so that the save at the end does not replace the
// settings that could not be read.
TEST_F(SettingsFile, AnUnreadableFileIsSaidAndSetAsideBeforeTheSave)
{
    // The permission bits do not hold root back, so the load would succeed and there would be
    // nothing to test.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    const QByteArray good = settings::encodeSettingsRecord(everyPersistedSettingChanged());
    writeFile(path(), good);
    // Mode 0200 lets the owner write but not read, so opening the file for reading fails with
    // EACCES. Renaming it needs rights to the folder only, which is why it can still be set aside.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0200), 0);

    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), defaults_);
    ASSERT_EQ(messages.messages.size(), 1);
    const QString copy = path() + QStringLiteral(".defekt");
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Die Einstellungsdatei \"") + QDir::toNativeSeparators(path())
                  + QStringLiteral("\" kann nicht gelesen werden: ") + platform::systemErrorText(EACCES)
                  + QStringLiteral(" Es gelten die Standardeinstellungen.\rDie Datei wurde als \"")
                  + QDir::toNativeSeparators(copy) + QStringLiteral("\" aufbewahrt."));
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    // The copy is the renamed original and still has its mode 0200, so it must be made readable
    // before its contents can be compared.
    ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), 0600), 0);
    EXPECT_EQ(readFile(copy), good);
}

// What is read of the settings file is bounded before it is read: an 8 GB (sparse) file is set
// aside by its name alone, unread, with the one message, and the defaults are used. A link
// planted under the copy's name is replaced: the bad file's bytes never land where it leads.
// A link under the settings name itself is no settings file: the defaults stay, and the save
// replaces the link, leaving what it names as it was.
TEST_F(SettingsFile, AnOversizedFileIsSetAsideAndLinksAreNeverFollowed)
{
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    {
        QFile huge(path());
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // 8 GB in size but with no data blocks written, so the test needs hardly any disk space. A
        // load that read the file first and judged it afterwards would need the memory for it.
        ASSERT_TRUE(huge.resize(qint64(8) << 30));
    }
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("fremd.dat"));
    const QString copy = path() + QStringLiteral(".defekt");
    // The target of this link does not exist. If anything were written through the link, the
    // target would come into being, and the check after the load would find it.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(copy).constData()), 0);

    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), defaults_);
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    // The copy has the full size, which fits a file that was renamed and not read and written
    // again.
    EXPECT_EQ(QFileInfo(copy).size(), qint64(8) << 30);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Die Einstellungsdatei \"") + QDir::toNativeSeparators(path())
                  + QStringLiteral("\" ist beschädigt und kann nicht gelesen werden. Es gelten die "
                                   "Standardeinstellungen.\rDie Datei wurde als \"")
                  + QDir::toNativeSeparators(copy) + QStringLiteral("\" aufbewahrt."));
    QFile::remove(copy);

    // A link under the settings name: not read, and replaced by the save.
    const QByteArray foreign = settings::encodeSettingsRecord(everyPersistedSettingChanged());
    writeFile(outside, foreign);
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(path()).constData()), 0);
    messages.messages.clear();
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), defaults_);
    EXPECT_TRUE(messages.messages.isEmpty());
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    // A plain file now stands where the link was. Its former target still holds the foreign
    // record, so the save did not write through the link.
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(readFile(outside), foreign);
}

TEST_F(SettingsFile, LoadedValuesOutsideTheDialogsRulesTakeTheirDefaults)
{
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    // The cases hold plain function pointers, which lambdas without captures convert to. damage
    // puts one bad value into the settings, isDefault tells whether the load replaced it, and
    // setting is the name the message must give.
    struct Case {
        const char* what;
        void (*damage)(Einstellungen&);
        bool (*isDefault)(const Einstellungen&, const Einstellungen&);
        const char* setting; // as the message names it (UTF-8)
    };
    // The limits of the abscissa are judged as a pair. Either of them may be the bad one, and both
    // go back to their defaults, since one default next to the user's other limit might not be in
    // order.
    const Case cases[] = {
        {"abscissa maximum 1e12", [](Einstellungen& e) { e.SkalaMax = 1e12f; },
         [](const Einstellungen& e, const Einstellungen& d) {
             return e.SkalaMax == d.SkalaMax && e.SkalaMin == d.SkalaMin;
         },
         "\"Abszisse (X-Achse): Minimum und Maximum\" im Dialog \"Einstellungen Diagramm\""},
        {"abscissa minimum above the maximum", [](Einstellungen& e) { e.SkalaMin = 500.0f; },
         [](const Einstellungen& e, const Einstellungen& d) {
             return e.SkalaMax == d.SkalaMax && e.SkalaMin == d.SkalaMin;
         },
         "\"Abszisse (X-Achse): Minimum und Maximum\" im Dialog \"Einstellungen Diagramm\""},
        {"groundwater -40 degC", [](Einstellungen& e) { e.GwTemperatur = -40.0f; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.GwTemperatur == d.GwTemperatur; },
         "\"Grundwassertemperatur (GWT)\" im Dialog \"Einstellungen Parameterberechnungen\""},
        {"porosity 100 %", [](Einstellungen& e) { e.PorositaetKf = 100.0f; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.PorositaetKf == d.PorositaetKf; },
         "\"Gesamtporosität für kf nach Wittmann (1980) oder Slichter (1899)\" im Dialog \"Einstellungen "
         "Parameterberechnungen\""},
        {"threshold 150 %", [](Einstellungen& e) { e.SchrankenwertProzent = 150.0f; },
         [](const Einstellungen& e, const Einstellungen& d) {
             return e.SchrankenwertProzent == d.SchrankenwertProzent;
         },
         "\"Schrankenwert, Korngröße für Siebdurchgang bei\" im Dialog \"Einstellungen Parameterberechnungen\""},
        {"legend font 0 points", [](Einstellungen& e) { e.SchriftGrLegende = 0; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.SchriftGrLegende == d.SchriftGrLegende; },
         "\"Schriftgröße Legende und Statistik\" im Dialog \"Einstellungen Diagramm\""},
        {"sheet font 30000 points", [](Einstellungen& e) { e.SchriftGrBlattListe = 30000; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.SchriftGrBlattListe == d.SchriftGrBlattListe; },
         "\"Schriftgröße Datenblatt\" im Dialog \"Einstellungen Datenblatt\""},
        {"diagram width -3 cm", [](Einstellungen& e) { e.DiagBreite = -3.0f; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.DiagBreite == d.DiagBreite; },
         "\"Breite Diagramm\" im Dialog \"Einstellungen Diagramm\""},
        {"sheet offset 1e9 cm", [](Einstellungen& e) { e.BlattAnfangLinks = 1e9f; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.BlattAnfangLinks == d.BlattAnfangLinks; },
         "\"Anfang links (cm)\" im Dialog \"Einstellungen Datenblatt\""},
        {"line width 0", [](Einstellungen& e) { e.StrichstaerkeKurven = 0; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.StrichstaerkeKurven == d.StrichstaerkeKurven; },
         "\"Strichstärke Kurven\" im Dialog \"Einstellungen Diagramm\""},
        {"abscissa scale code 7", [](Einstellungen& e) { e.AbszSkala = 7; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.AbszSkala == d.AbszSkala; },
         "\"Abszisse (X-Achse): logarithmische Skala / lineare Skalierung\" im Dialog \"Einstellungen Diagramm\""},
        {"rule above 100 % code -2", [](Einstellungen& e) { e.UeberschreitungRegel = -2; },
         [](const Einstellungen& e, const Einstellungen& d) {
             return e.UeberschreitungRegel == d.UeberschreitungRegel
                    && e.UeberschreitungRegelAnzeige == d.UeberschreitungRegel;
         },
         "\"Verhalten bei Überschreitung von 100 %\" im Dialog \"Einstellungen Komponentenerkennung Petrographie\""},
        {"colour beyond 24 bits", [](Einstellungen& e) { e.FarbeBieske = -5; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.FarbeBieske == d.FarbeBieske; },
         "\"Kennkornlinie nach Bieske (Farbe)\" im Dialog \"Einstellungen Diagramm\""},
        {"kf unit of garbage around a unit",
         [](Einstellungen& e) { e.KfEinheit = QString::fromUtf8("m/s \x7f\xc3\xa4 m/s"); },
         [](const Einstellungen& e, const Einstellungen& d) { return e.KfEinheit == d.KfEinheit; },
         "\"Berechnung Durchlässigkeitsbeiwert: Einheit\" im Dialog \"Einstellungen Parameterberechnungen\""},
        {"kf unit in another letter case", [](Einstellungen& e) { e.KfEinheit = "M/TAG"; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.KfEinheit == d.KfEinheit; },
         "\"Berechnung Durchlässigkeitsbeiwert: Einheit\" im Dialog \"Einstellungen Parameterberechnungen\""},
        {"kf method no list offers", [](Einstellungen& e) { e.KfVerfahren = "Beyer"; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.KfVerfahren == d.KfVerfahren; },
         "\"Berechnung Durchlässigkeitsbeiwert: Verfahren\" im Dialog \"Einstellungen Parameterberechnungen\""},
        {"porosity method of another list", [](Einstellungen& e) { e.DurchflussporositaetVerfahren = "Hennig (1966)"; },
         [](const Einstellungen& e, const Einstellungen& d) {
             return e.DurchflussporositaetVerfahren == d.DurchflussporositaetVerfahren;
         },
         "\"Durchflusswirksame Porosität nf [-]\" im Dialog \"Einstellungen Parameterberechnungen\""},
        {"mica content", [](Einstellungen& e) { e.GlimmergehaltWahl = "glimmrig"; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.GlimmergehaltWahl == d.GlimmergehaltWahl; },
         "\"Glimmergehalt für Verfahren nach Zieschang\" im Dialog \"Einstellungen Parameterberechnungen\""},
        {"permeability scheme", [](Einstellungen& e) { e.DurchlaessigkeitsGliederung = "DIN 18130-2"; },
         [](const Einstellungen& e, const Einstellungen& d) {
             return e.DurchlaessigkeitsGliederung == d.DurchlaessigkeitsGliederung;
         },
         "\"Gliederung der Gesteinsdurchlässigkeit\" im Dialog \"Einstellungen Parameterberechnungen\""},
        {"naming of the band", [](Einstellungen& e) { e.BenennungNorm = "ISO"; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.BenennungNorm == d.BenennungNorm; },
         "\"Kurzzeichen im Diagrammkopf\" im Dialog \"Einstellungen Diagramm\""},
        {"default file type", [](Einstellungen& e) { e.Standarddateityp = "XLS"; },
         [](const Einstellungen& e, const Einstellungen& d) { return e.Standarddateityp == d.Standarddateityp; },
         "\"Standarddateityp\" im Dialog \"Einstellungen Dateien\""},
        {"heading with a control character",
         [](Einstellungen& e) { e.KopfUeberschrift = QString::fromUtf8("Brunnen\x1b[2J"); },
         [](const Einstellungen& e, const Einstellungen& d) { return e.KopfUeberschrift == d.KopfUeberschrift; },
         "\"Diagrammüberschrift\" im Dialog \"Einstellungen Kopfdaten Diagramm und Datenblatt\""},
        {"qualifier mark with a control character", [](Einstellungen& e) { e.ZusatzzeichenKuerzel[3] = "\x01"; },
         [](const Einstellungen& e, const Einstellungen& d) {
             return e.ZusatzzeichenKuerzel[3] == d.ZusatzzeichenKuerzel[3];
         },
         "\"Gewichtsanteil mittel, Kürzel\" im Dialog \"Umwandlung undifferenzierter Kornfraktionen\""},
    };
    const Einstellungen changed = everyPersistedSettingChanged();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Einstellungen bad = changed;
        c.damage(bad);
        // Written with the encoder alone, past any check, so the bad value does reach the file.
        // The encoder stores the numbers as they are.
        writeFile(path(), settings::encodeSettingsRecord(bad));
        settings::resetEinstellungen();
        messages.messages.clear();
        settings::EinstellungenLaden();
        EXPECT_TRUE(c.isDefault(einstellungen(), defaults_));
        // Every other value is read as it stands.
        Einstellungen others = einstellungen();
        Einstellungen expected = changed;
        // Finds out by trial whether the case touches a limit of the abscissa, since the load then
        // resets both although the damage changed only one.
        const bool pair = [&] {
            Einstellungen x = changed;
            c.damage(x);
            return x.SkalaMin != changed.SkalaMin || x.SkalaMax != changed.SkalaMax;
        }();
        // The damage is applied again to both the loaded settings and the original ones. That
        // makes the damaged field equal on both sides, so the comparison below looks at all the
        // others. Example: SkalaMin = 500 makes the load reset the maximum from 150 to 100 as
        // well, which is why both limits are set alike for the pair.
        for (Einstellungen* x : {&others, &expected}) {
            c.damage(*x);
            // A case that changes the rule would leave its display copy behind, so the copy is
            // drawn along on both sides.
            x->UeberschreitungRegelAnzeige = x->UeberschreitungRegel;
            if (pair) { // the limits of the abscissa go together
                x->SkalaMin = defaults_.SkalaMin;
                x->SkalaMax = defaults_.SkalaMax;
            }
        }
        EXPECT_EQ(others, expected);
        // One message names the file and the setting whose value was replaced.
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Die Einstellungsdatei \"") + QDir::toNativeSeparators(path())
                      + QStringLiteral("\" enthielt einen ungültigen Wert für die Einstellung ")
                      + QString::fromUtf8(c.setting) + QStringLiteral(". Er wurde durch seinen Standardwert ersetzt."));
    }

    // Several values replaced: still one message, with their number and their names.
    Einstellungen bad = changed;
    bad.KfEinheit = "m/s m/s";
    bad.AbszSkala = 9;
    bad.GwTemperatur = 400.0f;
    writeFile(path(), settings::encodeSettingsRecord(bad));
    settings::resetEinstellungen();
    messages.messages.clear();
    settings::EinstellungenLaden();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.endsWith(QStringLiteral(
        "\" enthielt 3 ungültige Werte. Sie wurden durch ihre Standardwerte ersetzt:\r"
        "\"Grundwassertemperatur (GWT)\" im Dialog \"Einstellungen Parameterberechnungen\", "
        "\"Abszisse (X-Achse): logarithmische Skala / lineare Skalierung\" im Dialog "
        "\"Einstellungen Diagramm\", "
        "\"Berechnung Durchlässigkeitsbeiwert: Einheit\" im Dialog \"Einstellungen Parameterberechnungen\"")))
        << messages.messages[0].text.toStdString();

    // A file that holds only valid values loads without a word.
    writeFile(path(), settings::encodeSettingsRecord(changed));
    settings::resetEinstellungen();
    messages.messages.clear();
    settings::EinstellungenLaden();
    EXPECT_EQ(einstellungen(), changed);
    EXPECT_TRUE(messages.messages.isEmpty());
    messages.messages.clear();

    // Noise with the right version, texts included: whatever is read passes every rule, at
    // every start, and the start says once that values were replaced.
    std::mt19937 rng(32u);
    for (int round = 0; round < 200; ++round) {
        // Each round starts from the good record again. Bytes 0 and 1 keep the version, and 298 to
        // 459 stay as they are because a broken length would reject the record before any value
        // was checked.
        QByteArray bytes = settings::encodeSettingsRecord(changed);
        // Even rounds stop before the fixed texts, which start at 620 + 27 = 647 in this record,
        // and so test the numbers with good texts. Odd rounds spoil the texts too.
        const int end = round % 2 == 0 ? 620 : 4991;
        for (int i = 2; i < end; ++i)
            if (i < 298 || i >= 460) // leave the lengths of the variable texts readable
                bytes[i] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        writeFile(path(), bytes);
        settings::resetEinstellungen();
        messages.messages.clear();
        settings::EinstellungenLaden();
        Einstellungen geprueft = einstellungen();
        // Checking the loaded settings a second time must replace nothing. So the defaults put in
        // place pass the rules themselves, and one replacement does not make another value
        // invalid.
        ASSERT_EQ(settings::EinstellungenPruefen(geprueft), 0) << round;
        const Einstellungen& e = einstellungen();
        ASSERT_TRUE(e.SkalaMin > 0.0f && e.SkalaMin < e.SkalaMax && e.SkalaMax <= 10000.0f) << round;
        ASSERT_TRUE(e.SchriftGrLegende >= 1 && e.SchriftGrLegende <= 72) << round;
        ASSERT_TRUE(settings::kfEinheitTexte().contains(e.KfEinheit)) << round;
        ASSERT_EQ(messages.messages.size(), 1) << round;
    }
}

TEST_F(SettingsFile, MessageNamesTheReplacedSettingsAsTheDialogsShowThem)
{
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    // Unlike the cases before, these damage several values at once, and what counts is the exact
    // wording. The names list follows the order of the checks, which can differ from the order in
    // which damage sets the values.
    struct Case {
        const char* what;
        void (*damage)(Einstellungen&);
        std::vector<const char*> names; // in the order of the checks (UTF-8)
    };
    const Case cases[] = {
        {"a number and a code",
         [](Einstellungen& e) {
             e.GwTemperatur = 400.0f;
             e.UeberschreitungRegel = 0;
         },
         {"\"Grundwassertemperatur (GWT)\" im Dialog \"Einstellungen Parameterberechnungen\"",
          "\"Verhalten bei Überschreitung von 100 %\" im Dialog \"Einstellungen Komponentenerkennung Petrographie\""}},
        {"a chosen text and a colour",
         [](Einstellungen& e) {
             // 0x01000000 is the first value that no longer fits in 24 bits. The colour is set
             // before the text here but named after it.
             e.FarbeKornsumme = 0x01000000;
             e.NutzporositaetVerfahren = "Golf";
         },
         {"\"Entwässerbare Porosität (Effekt. Porosität) ne [-]\" im Dialog \"Einstellungen Parameterberechnungen\"",
          "\"Kornsummenkurve - Theoret. Mittelwert (Farbe)\" im Dialog \"Einstellungen Diagramm\""}},
        // The same caption in two dialogs: the dialog tells them apart.
        {"the scale pair and font sizes of two dialogs",
         [](Einstellungen& e) {
             // A minimum of 0 is refused because the lower limit has to be greater than 0. The two
             // headings share one caption, so only the dialog's name tells the user which font
             // size was replaced.
             e.SkalaMin = 0.0f;
             e.SchriftGrBlattUeberschrift = 99;
             e.SchriftGrDiagUeberschrift = 0;
         },
         {"\"Schriftgröße Überschrift\" im Dialog \"Einstellungen Diagramm\"",
          "\"Schriftgröße Überschrift\" im Dialog \"Einstellungen Datenblatt\"",
          "\"Abszisse (X-Achse): Minimum und Maximum\" im Dialog \"Einstellungen Diagramm\""}},
        {"a setting no dialog shows and texts of the grade table",
         [](Einstellungen& e) {
             // FensterTeilung allows no 5, and no dialog offers it, so its name stands without
             // one. The tab and 0x7F in the texts are control characters, refused wherever they
             // stand in the text.
             e.FensterTeilung = 5;
             e.ZusatzzeichenMin[1] = "0\t";
             e.ZusatzzeichenMax[5] = "\x7f";
         },
         {"\"Teilung des Hauptfensters (vertikal oder horizontal)\"",
          "\"Gewichtsanteil sehr schwach, min. [%]\" im Dialog \"Umwandlung undifferenzierter Kornfraktionen\"",
          "\"Gewichtsanteil sehr stark, max. [%]\" im Dialog \"Umwandlung undifferenzierter Kornfraktionen\""}},
        {"one setting no dialog shows",
         [](Einstellungen& e) { e.Ansicht = 3; },
         {"\"Ansicht des Hauptfensters (Diagramm oder Datenblatt)\""}},
        {"a header text without a label of its own",
         [](Einstellungen& e) { e.KopfAdresse2 = "Weg\r12"; },
         {"\"Firmenadresse (2. Zeile)\" im Dialog \"Einstellungen Kopfdaten Diagramm und Datenblatt\""}},
    };
    const Einstellungen changed = everyPersistedSettingChanged();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Einstellungen bad = changed;
        c.damage(bad);
        const QByteArray record = settings::encodeSettingsRecord(bad);
        writeFile(path(), record);
        settings::resetEinstellungen();
        messages.messages.clear();
        settings::EinstellungenLaden();

        QStringList names;
        for (const char* n : c.names)
            names << QString::fromUtf8(n);
        const QString file = QStringLiteral("Die Einstellungsdatei \"") + QDir::toNativeSeparators(path());
        // One replaced value gives a sentence in the singular that holds the name. From two on,
        // the message gives the number and then the names after a carriage return, separated by
        // commas.
        const QString expected =
            names.size() == 1
                ? file + QStringLiteral("\" enthielt einen ungültigen Wert für die Einstellung ") + names[0]
                      + QStringLiteral(". Er wurde durch seinen Standardwert ersetzt.")
                : file
                      + QStringLiteral("\" enthielt %1 ungültige Werte. Sie wurden durch ihre Standardwerte ersetzt:")
                            .arg(names.size())
                      + QChar('\r') + names.join(QStringLiteral(", "));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text, expected);
        // The names are the message's only: the file on disk is left as it was.
        EXPECT_EQ(readFile(path()), record);
    }
}

TEST_F(SettingsFile, EveryCheckedSettingHasItsOwnNameForTheUser)
{
    // Every value the checks look at, damaged at once.
    Einstellungen e;
    // Starts from untouched defaults and damages 74 values in five groups: 13 numbers, 19 codes
    // and sizes, 17 texts, 15 grade texts and 10 colours. -5000 lies below the allowed range of
    // each number. SkalaMax is left out, since the limits of the abscissa are replaced and named
    // as one.
    for (float* f : {&e.GwTemperatur, &e.PorositaetKf, &e.SchrankenwertProzent, &e.AbbruchProzent, &e.DiagBreite,
                     &e.DiagHoehe, &e.BlattBreite, &e.BlattHoehe, &e.DiagAnfangLinks, &e.DiagAnfangOben,
                     &e.BlattAnfangLinks, &e.BlattAnfangOben, &e.SkalaMin})
        *f = -5000.0f;
    for (int16_t* i :
         {&e.SchriftGrLegende, &e.SchriftGrBlattListe, &e.SchriftGrBlattKopf, &e.SchriftGrDiagramm,
          &e.SchriftGrDiagUeberschrift, &e.SchriftGrBlattUeberschrift, &e.SchriftGrDiagKopf, &e.StrichstaerkeKurven,
          &e.SymbolGroesse, &e.Ansicht, &e.FensterTeilung, &e.StatusleisteAnzeige, &e.AbszSkala, &e.OrdinateSkala,
          &e.Absz1Einheit, &e.Absz2Einheit, &e.FraktionierungNorm, &e.BeyerInterpoliert, &e.UeberschreitungRegel})
        *i = 0;
    // The text is in none of the lists and also holds a control character, so it fails both kinds
    // of rule: the choice from a list and the free header text.
    for (QString* t :
         {&e.KfVerfahren, &e.KfEinheit, &e.GlimmergehaltWahl, &e.GesamtporositaetVerfahren, &e.NutzporositaetVerfahren,
          &e.DurchflussporositaetVerfahren, &e.DurchlaessigkeitsGliederung, &e.BenennungNorm, &e.Standarddateityp,
          &e.FrostVerfahren, &e.KopfUeberschrift, &e.LegendeUeberschrift, &e.KopfFirmenname, &e.KopfAdresse1,
          &e.KopfAdresse2, &e.KopfProbenehmer, &e.KopfArtProbe})
        *t = QStringLiteral("x\x01");
    // Entry 0 is left alone, as the grades count from 1. That gives 5 grades in 3 tables, each of
    // which needs a name of its own.
    for (int i = 1; i <= 5; ++i)
        for (auto* tabelle : {&e.ZusatzzeichenMin, &e.ZusatzzeichenMax, &e.ZusatzzeichenKuerzel})
            (*tabelle)[size_t(i)] = QStringLiteral("\x02");
    // -1 has all 32 bits set and so lies outside the 24 bits of a colour.
    for (int32_t* c : {&e.FarbeSaeule135, &e.FarbeSaeule246, &e.FarbeKornsumme, &e.FarbeHuellkurven, &e.FarbeBieske,
                       &e.FarbeSchnittpunkte, &e.FarbeRueckstand, &e.FarbeKornverteilung, &e.FarbeKeineBerechnungDiag,
                       &e.FarbeKeineBerechnungBlatt})
        *c = -1;

    QStringList names;
    // Calls the check directly, without a file. It returns the number of replaced values and fills
    // the list with their names.
    const int replaced = settings::EinstellungenPruefen(e, &names);
    // The comparison with a fresh object shows two things: every damaged value was found, and each
    // went back to its own default. A value that the check overlooked would still differ here.
    EXPECT_EQ(e, Einstellungen{});
    ASSERT_EQ(names.size(), replaced);
    // Each is named by its caption (in quotes, never by its field name) and told apart from
    // every other.
    for (const QString& n : names) {
        EXPECT_TRUE(n.startsWith(QLatin1Char('"'))) << n.toStdString();
        // In Qt captions an ampersand marks the shortcut letter. In the text of a message it would
        // show as a stray character.
        EXPECT_FALSE(n.contains(QLatin1Char('&'))) << n.toStdString();
        EXPECT_FALSE(n.contains(QStringLiteral(":\""))) << n.toStdString(); // no closing colon
    }
    // removeDuplicates keeps the first of each name and the order, so the list stays equal to
    // names only if no name occurs twice. A new checked setting that borrowed the name of another
    // would fail here.
    QStringList unique = names;
    unique.removeDuplicates();
    EXPECT_EQ(unique, names);
}
