#pragma once
// The sample record: one drill sample with its description, its class fractions in three
// estimates and every computed result. On file a record is 9162 bytes, little-endian, fields
// without gaps; in memory it is a plain struct that is converted field by field.
#include <QString>
#include <array>
#include <cstdint>

namespace records {

constexpr int kRecordSize = 9162;
constexpr int kTextSize = 255;
constexpr int16_t kTrue = -1; // flags are 16-bit: true = -1, false = 0
constexpr int16_t kFalse = 0;

// Estimates of the class fractions: 1 lower, 2 mean, 3 upper.
constexpr int VarianteUG = 1;
constexpr int VarianteMittel = 2;
constexpr int VarianteOG = 3;

// Nine grain-size classes: stones, gG, mG, fG, gS, mS, fS, U, T.
constexpr int kClassCount = 9;

// A fixed text field of 255 Windows-1252 bytes. A field that was never written holds NUL bytes;
// a written one is cut to 255 characters and padded with blanks on the right.
struct Text255 {
    std::array<char, kTextSize> bytes{};

    // Writes a text: cut to 255 characters, blank-padded; characters outside Windows-1252 -> '?'.
    void set(const QString& text);
    // The 255 characters as they stand (NUL bytes as QChar(0), padding blanks included).
    QString raw() const;
    // The text as readers show and compare it (TextBereinigen of the field).
    QString clean() const;
    // The same text written into `out`, which has room for kTextSize units; returns its length.
    int cleanInto(char16_t* out) const;
    // The empty text: 255 blanks.
    void setEmpty() { bytes.fill(' '); }

    bool operator==(const Text255&) const = default;
};

struct ProbenDatensatz {
    int32_t Nr = 0;        // record number 1..N; < 1 marks an empty record
    int16_t Berechnet = 0; // -1 = results computed
    int16_t Geloescht = 0; // -1 = deleted, dropped by the next copy
    int16_t Datenart = 0;  // 1 = description text, 2 = class percentages
    Text255 Name1;         // sample name
    Text255 Name2;         // designation, may hold a depth range
    Text255 Petrographie;  // raw description
    Text255 Vorbehandlung; // pre-treated description
    Text255 ErkanntePetrographie;
    Text255 DIN14688;
    Text255 Bodengruppe;
    Text255 Kornkennzahl;
    Text255 Wasserdurchlaessigkeit;
    float kf = 0, kfMax = 0, kfMin = 0; // in the display unit of the settings
    float e = 0;
    float cMin = 0, c = 0, cMax = 0;
    float pMin = 0, p = 0, pMax = 0;    // total porosity, fraction of 1
    float NPMin = 0, NP = 0, NPMax = 0; // drainable porosity
    float DPMin = 0, DP = 0, DPMax = 0; // flow-effective porosity
    float eMin = 0, eMax = 0;
    Text255 Frostsicherheit;
    std::array<Text255, 16> PhiKlassen;
    float MedianTRASKMax = 0, MedianTRASKMin = 0, MeanTRASKMax = 0, MeanTRASKMin = 0;
    float SortTRASKMax = 0, SortTRASKMin = 0, SchiTRASKMax = 0, SchiTRASKMin = 0;
    float KurtTRASKMax = 0, KurtTRASKMin = 0;
    float MdTRASK = 0, MTRASK = 0, SoTRASK = 0, SkTRASK = 0, KTRASK = 0;
    std::array<float, 14> TraskReserve{};
    float U = 0, UMax = 0, UMin = 0;
    float DGMin = 0, DGMax = 0, KennkornDkMin = 0, KennkornDkMax = 0; // mm
    float DG = 0, DX = 0, KennkornDk = 0;                             // mm
    // D99 D95 D90 D84 D80 D75 D60 D50 D30 D25 D20 D17 D16 D10 D5 D4 D3 D2 (mm)
    float D99 = 0, D95 = 0, D90 = 0, D84 = 0, D80 = 0, D75 = 0, D60 = 0, D50 = 0, D30 = 0;
    float D25 = 0, D20 = 0, D17 = 0, D16 = 0, D10 = 0, D5 = 0, D4 = 0, D3 = 0, D2 = 0;
    Text255 Verfahren;
    Text255 Programmhinweis;
    int16_t Reduktionsregel = 0;
    std::array<float, 9> WerteReserve{};
    std::array<Text255, 6> TexteReserve;
    std::array<float, kClassCount> Fraktionen{}; // class percentages given with the sample
    // Class percentages of the three estimates in file order: [class][0] = estimate 3 (upper),
    // [class][1] = estimate 2 (mean), [class][2] = estimate 1 (lower). Use Anteil() to address
    // them by estimate number.
    std::array<std::array<float, 3>, kClassCount> FraktionenVarianten{};

    // Class percentage of class k (0..8) in estimate v (1 lower, 2 mean, 3 upper).
    float& Anteil(int k, int v) { return FraktionenVarianten[k][3 - v]; }
    float Anteil(int k, int v) const { return FraktionenVarianten[k][3 - v]; }

    bool operator==(const ProbenDatensatz&) const = default;
};

// Converts a record to its 9162 file bytes and back. fromBytes of fewer than 9162 bytes fills
// the rest with zero (an empty record).
void toBytes(const ProbenDatensatz& record, char* out);
ProbenDatensatz fromBytes(const char* data, int size = kRecordSize);
// The same into `record`, every field of which is overwritten (bytes missing at the end read
// as zero).
void fromBytes(const char* data, int size, ProbenDatensatz& record);

// The one record buffer through which every read and write of a record by number goes.
ProbenDatensatz& ProbenPuffer();

// Resets the results and derived texts of the record in the buffer (in memory only).
void DatensatzLeeren();
void DatensatzLeeren(ProbenDatensatz& record);

} // namespace records
