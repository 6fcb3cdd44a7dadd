/*
 * Hands out the installed table picker or, while none is set, a silent one; setting null restores
 * the silent one.
 */
#include "worktable/access_picker.h"

namespace worktable {

AccessTablePicker& accessTablePicker()
{
    static SilentAccessTablePicker silent;
    AccessTablePicker* installed = detail::installed<AccessTablePicker>();
    return installed ? *installed : silent;
}

void setAccessTablePicker(AccessTablePicker* picker)
{
    detail::installed<AccessTablePicker>() = picker;
}

} // namespace worktable
