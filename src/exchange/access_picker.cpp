#include "exchange/access_picker.h"

namespace worktable {

AccessTablePicker& accessTablePicker()
{
    return platform::serviceInForce<AccessTablePicker, SilentAccessTablePicker>();
}

void setAccessTablePicker(AccessTablePicker* picker)
{
    platform::installService(picker);
}

} // namespace worktable
