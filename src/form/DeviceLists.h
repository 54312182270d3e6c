#pragma once
// The device list (the device page): the list offered, and a list granted
// by an access code, which keeps the device chosen where it offers it too.
// Private to the form.

#include "ControlStore.h"

namespace kelmark::form {

class DeviceLists {
public:
    explicit DeviceLists(ControlStore& controls) : controls_(controls) {}

    // Offers the rows of a list, none chosen.
    void Install(DeviceList list);
    // A list granted by an access code: the device chosen stays chosen
    // where the new list offers it too; otherwise it is cleared, and said.
    void Grant(DeviceList list);

private:
    ControlStore& controls_;
};

} // namespace kelmark::form
