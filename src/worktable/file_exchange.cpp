#include "worktable/file_exchange.h"

#include <utility>

namespace worktable {

void setFileExchange(FileExchangeTable table)
{
    platform::installValue(std::move(table));
}

FileExchange fileExchangeFor(int16_t code)
{
    // No table: no type has an importer or exporter.
    const FileExchangeTable& table = platform::valueInForce<FileExchangeTable>();
    return table ? table(code) : FileExchange{};
}

} // namespace worktable
