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
    KomponentenerkennungPetrographie(first, last);
    PetrographieAusKornverteilung(first, last);
    announce(Rechenstufe::Berechnung);
    calc::BerechneDatensaetze(first, last);
}

}  // namespace petrography
