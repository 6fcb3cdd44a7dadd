/*
 * Looks up and installs the table picker through the platform's service slot for
 * AccessTablePicker.
 */
#include "exchange/access_picker.h"

namespace exchange {

AccessTablePicker& accessTablePicker()
{
    return platform::serviceInForce<AccessTablePicker, SilentAccessTablePicker>();
}

void setAccessTablePicker(AccessTablePicker* picker)
{
    platform::installService(picker);
}

} // namespace exchange
