/*
 * Replaces the rows of the device control and, for a granted list, looks up the earlier choice by
 * its text, since its row number may differ in the new list.
 */
#include "DeviceLists.h"

namespace kelmark::form {

void DeviceLists::Install(DeviceList list) {
    controls_.SetItems(Control::Device, DeviceRows(list));
}

void DeviceLists::Grant(DeviceList list) {
    // Copied into a string because Install replaces the items that the view points into.
    const std::string chosen(controls_.SelectedItem(Control::Device));
    {
        const ControlStore::Filling filling(controls_); // a new list is no change of the order
        Install(list);
        if (!chosen.empty()) {
            controls_.Select(Control::Device, controls_.FindItem(Control::Device, chosen));
        }
    }
    // Runs after the Filling scope has closed, as Say drops its text while that guard lives.
    if (!chosen.empty() && controls_.State(Control::Device).selected < 0) {
        controls_.Say("The new device list does not offer " + chosen +
                      ": no device is chosen now. Please choose one on the " +
                      std::string(PageCaption(kDevicePage)) + " page.");
    }
}

} // namespace kelmark::form
