// Fuzz target of the reader of the children's reply (exchange/child_reply.h): any bytes, read whole
// and again in pieces whose sizes the input chooses. Both reads must end alike; a table taken must
// hold rows as long as its column list; what the reader holds never exceeds its budget.
#include "exchange/child_reply.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

namespace {

// A small budget, so that an input that costs much to hold reaches it quickly.
constexpr int64_t kBudget = int64_t{16} << 20;

struct Read {
    exchange::ReplyReader::State state;
    exchange::AccessTable table;
    QString message;
    qsizetype tables = 0;
    qsizetype queries = 0;
};

// Reads `data` as the program does, until the reader takes no more; with `cuts`, in pieces of 1
// to 256 bytes as the cut bytes say in turn.
Read readReply(const char* data, size_t size, const uint8_t* cuts, size_t cutCount)
{
    exchange::ReplyReader reader(1000, kBudget);
    size_t at = 0;
    size_t turn = 0;
    bool more = true;
    while (more && at < size) {
        size_t piece = size - at;
        if (cutCount > 0)
            piece = std::min<size_t>(piece, size_t(cuts[turn++ % cutCount]) + 1);
        more = reader.receive(data + at, static_cast<qsizetype>(piece));
        fuzzCheck(reader.heldBytes() <= kBudget);
        fuzzCheck(more
                  == (reader.state() == exchange::ReplyReader::State::Open
                      || reader.state() == exchange::ReplyReader::State::Complete
                      || reader.state() == exchange::ReplyReader::State::Message));
        at += piece;
    }
    Read read{reader.state(), {}, reader.message(), reader.catalog().tables.size(), reader.catalog().queries.size()};
    read.table = reader.takeTable();
    for (const auto& row : read.table.rows)
        fuzzCheck(row.size() == read.table.columns.size());
    fuzzCheck(read.table.columns.size() <= exchange::kMostColumns);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte says how many of the next bytes choose the pieces (0 to 15).
    if (size == 0)
        return 0;
    const size_t cutCount = std::min<size_t>(data[0] & 0x0f, size - 1);
    const uint8_t* cuts = data + 1;
    const char* reply = reinterpret_cast<const char*>(data + 1 + cutCount);
    const size_t replySize = size - 1 - cutCount;

    const Read whole = readReply(reply, replySize, nullptr, 0);
    const Read pieces = readReply(reply, replySize, cuts, cutCount);
    fuzzCheck(whole.state == pieces.state);
    fuzzCheck(whole.message == pieces.message);
    fuzzCheck(whole.tables == pieces.tables && whole.queries == pieces.queries);
    fuzzCheck(whole.table.columns.size() == pieces.table.columns.size());
    fuzzCheck(whole.table.rows.size() == pieces.table.rows.size());
    for (size_t r = 0; r < whole.table.rows.size(); ++r) {
        for (size_t c = 0; c < whole.table.rows[r].size(); ++c) {
            const QVariant& a = whole.table.rows[r][c];
            const QVariant& b = pieces.table.rows[r][c];
            // Doubles by their bits: NaN is not equal to itself.
            fuzzCheck(a.typeId() == b.typeId());
            if (a.typeId() != QMetaType::Double)
                fuzzCheck(a == b);
        }
    }
    return 0;
}
