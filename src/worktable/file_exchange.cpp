#include "worktable/file_exchange.h"

namespace worktable {

namespace {

// No type has an importer or exporter until the program installs its table.
FileExchange noFileExchange(int16_t)
{
    return {};
}

std::function<FileExchange(int16_t)>& table()
{
    static std::function<FileExchange(int16_t)> current = noFileExchange;
    return current;
}

} // namespace

void setFileExchange(std::function<FileExchange(int16_t code)> table_)
{
    table() = table_ ? std::move(table_) : noFileExchange;
}

FileExchange fileExchangeFor(int16_t code)
{
    return table()(code);
}

ScopedFileExchange::ScopedFileExchange(std::function<FileExchange(int16_t code)> replacement)
    : previous_(std::move(table()))
{
    table() = std::move(replacement);
}

ScopedFileExchange::~ScopedFileExchange()
{
    table() = std::move(previous_);
}

} // namespace worktable
