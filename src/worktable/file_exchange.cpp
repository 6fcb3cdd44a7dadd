#include "worktable/file_exchange.h"

namespace worktable {

namespace {

// No type has an importer or exporter until the program installs its table.
Austausch keinAustausch(int16_t)
{
    return {};
}

std::function<Austausch(int16_t)>& table()
{
    static std::function<Austausch(int16_t)> current = keinAustausch;
    return current;
}

} // namespace

void setAustausch(std::function<Austausch(int16_t code)> table_)
{
    table() = table_ ? std::move(table_) : keinAustausch;
}

Austausch austauschFuer(int16_t code)
{
    return table()(code);
}

ScopedAustausch::ScopedAustausch(std::function<Austausch(int16_t code)> replacement)
    : previous_(std::move(table()))
{
    table() = std::move(replacement);
}

ScopedAustausch::~ScopedAustausch()
{
    table() = std::move(previous_);
}

} // namespace worktable
