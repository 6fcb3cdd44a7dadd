#include "petrography/compute_pipeline.h"

#include "calc/driver.h"
#include "petrography/from_fractions.h"
#include "petrography/pretreatment.h"
#include "petrography/recognition.h"

namespace petrography {

void DatensaetzeVollstaendigBerechnen(std::int32_t first, std::int32_t last)
{
    VorbehandlungPetrographie(first, last);
    KomponentenerkennungPetrographie(first, last);
    PetrographieAusKornverteilung(first, last);
    calc::BerechneDatensaetze(first, last);
}

}  // namespace petrography
