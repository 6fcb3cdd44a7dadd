#include "exchange/access_picker.h"

namespace worktable {

AccessTablePicker& accessTablePicker()
{
    return detail::inForce<AccessTablePicker, SilentAccessTablePicker>();
}

void setAccessTablePicker(AccessTablePicker* picker)
{
    detail::installed<AccessTablePicker>() = picker;
}

} // namespace worktable
