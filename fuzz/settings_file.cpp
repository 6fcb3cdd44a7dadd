// Fuzz target of the decoder of the settings file "SILTAVO.GSP" (settings/settings_file.h): any
// bytes are decoded over the factory settings; a record taken passes the checks of the settings
// dialogs, and what is then written decodes again to the very same record.
#include "settings/setting_rules.h"
#include "settings/settings_file.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    settings::Einstellungen read;
    const settings::DecodeResult result = settings::decodeSettingsRecord(bytes, read);
    if (size < 2)
        fuzzCheck(result == settings::DecodeResult::Damaged);
    if (result != settings::DecodeResult::Ok)
        return 0;
    settings::EinstellungenPruefen(read);
    const QByteArray written = settings::encodeSettingsRecord(read);
    fuzzCheck(written.size() == settings::kSettingsRecordSize);
    settings::Einstellungen again;
    fuzzCheck(settings::decodeSettingsRecord(written, again) == settings::DecodeResult::Ok);
    fuzzCheck(settings::encodeSettingsRecord(again) == written);
    return 0;
}
