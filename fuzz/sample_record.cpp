// Fuzz target of the record decoder (records/sample_record.h), the 9162-byte layout of the work
// file, the resume file and ".SLV" files: any bytes are read as a record (a short one padded with
// zeros); written again, a whole record gives back its very bytes, and its texts read as the
// readers show them.
#include "records/sample_record.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int taken = static_cast<int>(std::min<size_t>(size, records::kRecordSize));
    records::ProbenDatensatz record = records::fromBytes(reinterpret_cast<const char*>(data), taken);
    char written[records::kRecordSize];
    records::toBytes(record, written);
    fuzzCheck(std::memcmp(written, data, static_cast<size_t>(taken)) == 0);
    for (int i = taken; i < records::kRecordSize; ++i)
        fuzzCheck(written[i] == 0);
    for (const records::Text255* text :
         {&record.Name1, &record.Name2, &record.Petrographie, &record.Vorbehandlung, &record.Programmhinweis}) {
        const QString raw = text->raw();
        fuzzCheck(raw.size() == records::kTextSize);
        fuzzCheck(text->clean().size() <= records::kTextSize);
    }
    return 0;
}
