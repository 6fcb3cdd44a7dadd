#include "petrography/key_check.h"

#include "calc/remarks.h"
#include "petrography/keys.h"
#include "settings/settings.h"

namespace petrography {

void SchluesselPruefen(std::int16_t& key, QString& remarks, const QString& description)
{
    // The remark names the chosen key, not the active one: a converted key 4 arrives here as key 1.
    Q_UNUSED(key);
    Q_UNUSED(description);
    if (settings::einstellungen().KonvertierungBeruecksichtigen != -1)
        return;

    // The remark reads "zu" when it stands alone and "zum" when earlier remarks follow it.
    // Blanks and NULs at the end are padding of a record text, not remarks.
    qsizetype end = remarks.size();
    while (end > 0 && (remarks.at(end - 1) == QLatin1Char(' ') || remarks.at(end - 1) == QChar(0)))
        --end;
    const bool alone = end == 0;
    QString remark;
    switch (settings::GewaehlterSchluessel()) {
    case SchluesselDin4022:
        remark =
            alone
                ? QStringLiteral("Fehlerhafte Konvertierung von DIN 4022-1 zu Symbolschl\u00fcssel ber\u00fccksichtigt")
                : QStringLiteral(
                    "Fehlerhafte Konvertierung von DIN 4022-1 zum Symbolschl\u00fcssel ber\u00fccksichtigt");
        break;
    case SchluesselTgl24408:
        remark = alone ? QStringLiteral(
                     "Fehlerhafte Konvertierung von TGL 24408/05 zu Symbolschl\u00fcssel ber\u00fccksichtigt")
                       : QStringLiteral(
                           "Fehlerhafte Konvertierung von TGL 24408/05 zum Symbolschl\u00fcssel ber\u00fccksichtigt");
        break;
    default: return;
    }
    remarks = calc::prependRemark(remark, remarks);
}

} // namespace petrography
