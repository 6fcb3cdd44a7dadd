/*
 * Keeps one shared state; a reset overwrites it, so references stay valid.
 */
#include "worktable/table_state.h"

namespace worktable {

Tabellenzustand& tabellenzustand()
{
    static Tabellenzustand state;
    return state;
}

void resetTabellenzustand()
{
    tabellenzustand() = Tabellenzustand{};
}

} // namespace worktable
