#include "worktable/kf_unit.h"

#include "calc/kf.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "worktable/grid_sync.h"
#include "worktable/record_commands.h"
#include "worktable/row_writing.h"
#include "worktable/work_table.h"

#include <cmath>

namespace worktable {

namespace {

void umrechnen(records::ProbenDatensatz& r, const QString& alt, const QString& neu)
{
    r.kf = kfInEinheit(r.kf, alt, neu);
    r.kfMin = kfInEinheit(r.kfMin, alt, neu);
    r.kfMax = kfInEinheit(r.kfMax, alt, neu);
}

} // namespace

float kfInEinheit(float kf, const QString& alt, const QString& neu)
{
    // From the old unit back to m/s and into the new one in 64 bits: the factors are whole
    // numbers, the product of a 32-bit value with one is exact, so only the division rounds
    // before the result is rounded to 32 bits.
    const double wert = double(kf) * calc::KfEinheitFaktor(neu) / calc::KfEinheitFaktor(alt);
    return std::isfinite(wert) ? static_cast<float>(wert) : 0.0f;
}

bool KfEinheitUmrechnen(const QString& alt, const QString& neu)
{
    if (calc::KfEinheitFaktor(alt) == calc::KfEinheitFaktor(neu))
        return true;
    records::Programmzustand& z = records::zustand();
    umrechnen(records::ProbenPuffer(), alt, neu);
    if (!records::ArbeitsdateiOffen())
        return true;
    bool alle = true;
    records::RecordFile& datei = records::Arbeitsdatei();
    for (int32_t n = 1; n <= z.AnzahlDatensaetze; ++n) {
        records::ProbenDatensatz r;
        if (!datei.read(n, r)) {
            alle = false;
            continue;
        }
        umrechnen(r, alt, neu);
        if (!datei.write(n, r))
            alle = false;
    }
    if (z.AnzahlDatensaetze > 0)
        z.DatenGeaendert = -1;

    if (workTable().isOpen()) {
        SpaltenbreitenMerken();
        TabelleNeuLaden();
        // The reload leaves the view on its first row; the record that was current is shown again.
        DatensatzAnzeigen(0);
        SpaltenbreitenWiederherstellen();
    }

    if (!alle)
        platform::messageService().show(
            QStringLiteral("Die kf-Werte konnten nicht in allen Datensätzen in die Einheit ") + neu
                + QStringLiteral(" umgerechnet werden."),
            z.ProgrammTitel, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok,
            platform::MessageAnswer::Ok);
    return alle;
}

} // namespace worktable
