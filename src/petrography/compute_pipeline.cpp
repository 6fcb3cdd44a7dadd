#include "petrography/compute_pipeline.h"

#include "calc/driver.h"
#include "petrography/from_fractions.h"
#include "petrography/pretreatment.h"
#include "petrography/recognition.h"

namespace petrography {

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
    // Recognition and the description from class fractions in one pass: a record either stage
    // leaves alone stays as read, and the second takes the record as the first would have
    // written it, so the records are those of the two stages one after the other.
    KomponentenerkennungPetrographie(first, last, beschreibungAusFraktionen);
    announce(Rechenstufe::Berechnung);
    calc::BerechneDatensaetze(first, last);
}

} // namespace petrography
