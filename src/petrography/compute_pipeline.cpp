#include "petrography/compute_pipeline.h"

#include "calc/driver.h"
#include "petrography/from_fractions.h"
#include "petrography/pretreatment.h"
#include "petrography/recognition.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"

#include <algorithm>

namespace petrography {

namespace {

// Component recognition and the description from class fractions in one pass: each record is
// read once and written at most once, where the two stages one after the other read every
// record twice. The result is the same: a record either stage leaves alone is left as read,
// and the second step takes the record as the first one would have written it. The range is
// cut to the work file, as both stages cut it (records outside it are empty and neither
// stage works on an empty record).
void erkennenUndAusKornverteilung(std::int32_t first, std::int32_t last)
{
    const std::int16_t key = ErkennungVorbereiten();
    if (first > last)
        return;
    auto& datei = records::Arbeitsdatei();
    if (!datei.isOpen())
        return;
    const std::int32_t von = std::max<std::int32_t>(first, 1);
    const std::int32_t bis = std::min(last, datei.count());
    records::RecordFile::Batch block(datei, bis);
    // 64-bit counter: a last number at the top of the 32-bit range must still end the loop.
    for (std::int64_t i = von; i <= bis; ++i) {
        const auto nr = static_cast<std::int32_t>(i);
        // A record that cannot be read is not written: the buffer would hold another record.
        if (!records::DatensatzLesen(nr))
            continue;
        records::ProbenDatensatz& datensatz = records::ProbenPuffer();
        const bool erkannt = datensatzErkennen(datensatz, key).verarbeitet;
        const bool beschrieben = beschreibungAusFraktionen(datensatz);
        if (erkannt || beschrieben)
            records::DatensatzSchreiben(nr);
    }
}

}  // namespace

void DatensaetzeVollstaendigBerechnen(std::int32_t first, std::int32_t last,
                                      const std::function<void(Rechenstufe)>& beforeStage)
{
    const auto announce = [&beforeStage](Rechenstufe stufe) {
        if (beforeStage)
            beforeStage(stufe);
    };
    announce(Rechenstufe::Vorbehandlung);
    VorbehandlungPetrographie(first, last);
    announce(Rechenstufe::Komponentenerkennung);
    erkennenUndAusKornverteilung(first, last);
    announce(Rechenstufe::Berechnung);
    calc::BerechneDatensaetze(first, last);
}

}  // namespace petrography
