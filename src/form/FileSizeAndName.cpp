/*
 * Ties the file size to the file name controls. SizeChosen decides whether the size allows a name:
 * if not, it stores the name's choice, texts and write protection in aside_ and clears the
 * controls, and a later size with a name restores them. NameButtonChecked keeps the two name
 * buttons exclusive and opens the fields for the person's own name only. Load fills the same
 * controls from a directory entry.
 */
#include "FileSizeAndName.h"

#include "FormText.h"

#include <utility>

namespace kelmark::form {

void FileSizeAndName::DeviceChosen() {
    // While the pages are being filled, the size groups must keep what is loaded into them.
    if (controls_.HandlersHeld()) {
        return;
    }
    controls_.SetEnabled(Control::FileSizeSmallDevice, false);
    // Select raises no event, so clearing this group does not run SizeChosen from here.
    controls_.Select(Control::FileSizeSmallDevice, -1);
    controls_.SetEnabled(Control::FileSizeLargeDevice, true);
}

void FileSizeAndName::SizeChosen() {
    const bool noFileName =
        IsSizeWithoutFileName(controls_.State(Control::FileSizeLargeDevice).selected,
                              controls_.State(Control::FileSizeSmallDevice).selected);
    controls_.SetEnabled(Control::DefaultFileName, !noFileName);
    controls_.SetEnabled(Control::OwnFileName, !noFileName);
    if (noFileName) {
        // Must come before the clearing below, since it reads the values straight from the
        // controls.
        PutNameAside();
        controls_.SetChecked(Control::DefaultFileName, false);
        controls_.SetChecked(Control::OwnFileName, false);
        controls_.SetText(Control::FileName, {});
        controls_.SetText(Control::FileExtension, {});
        // Called directly because clearing the buttons raises no event that could close the
        // fields.
        OpenNameFields(false);
        controls_.SetChecked(Control::WriteProtect, false);
    }
    controls_.SetEnabled(Control::WriteProtect, !noFileName);
    if (!noFileName) {
        BringNameBack();
    }
}

void FileSizeAndName::NameButtonChecked(Control button) {
    // Other buttons, such as write protection, have no opposite to clear.
    if (button != Control::DefaultFileName && button != Control::OwnFileName) {
        return;
    }
    const Control other =
        button == Control::DefaultFileName ? Control::OwnFileName : Control::DefaultFileName;
    controls_.SetChecked(other, false);
    OpenNameFields(button == Control::OwnFileName);
}

void FileSizeAndName::OpenNameFields(bool open) {
    controls_.OpenField(Control::FileName, open);
    controls_.OpenField(Control::FileExtension, open);
}

std::string FileSizeAndName::TypedFileName() const {
    // One filled field is enough: the name "ABC" without an extension gives "ABC.".
    if (controls_.Bytes(Control::FileName).empty() &&
        controls_.Bytes(Control::FileExtension).empty()) {
        return {};
    }
    return controls_.State(Control::FileName).text + "." +
           controls_.State(Control::FileExtension).text;
}

std::vector<std::string> FileSizeAndName::NameParts(const NameAside& aside) {
    std::vector<std::string> parts;
    if (aside.defaultName) {
        parts.emplace_back(SpokenOf(Control::DefaultFileName));
    }
    // A typed name is listed even when the default name is the one checked, giving two parts. The
    // button for an own name is mentioned only if both fields are empty.
    if (!aside.name.empty() || !aside.extension.empty()) {
        parts.push_back("the name " + FromFileBytes(aside.name) + "." +
                        FromFileBytes(aside.extension));
    } else if (aside.specifiedName) {
        parts.emplace_back(SpokenOf(Control::OwnFileName));
    }
    if (aside.writeProtect) {
        parts.emplace_back("write protection");
    }
    return parts;
}

// A size without a file name clears the name's choice, its fields and
// write protection; what they held waits for a size with a file name.
void FileSizeAndName::PutNameAside() {
    NameAside aside;
    aside.defaultName = controls_.State(Control::DefaultFileName).checked;
    aside.specifiedName = controls_.State(Control::OwnFileName).checked;
    aside.writeProtect = controls_.State(Control::WriteProtect).checked;
    aside.name = controls_.Bytes(Control::FileName);
    aside.extension = controls_.Bytes(Control::FileExtension);
    const std::vector<std::string> parts = NameParts(aside);
    // Leaves aside_ as it was. Going from one size without a name to another finds the controls
    // already cleared, so parts is empty and the values held from the first change survive.
    if (!controls_.Telling() || parts.empty()) {
        return;
    }
    aside.held = true;
    aside_ = aside;
    // A selection in the small group takes precedence, so the notice quotes the size from that
    // group if there is one.
    const Control group = controls_.State(Control::FileSizeSmallDevice).selected >= 0
                              ? Control::FileSizeSmallDevice
                              : Control::FileSizeLargeDevice;
    std::string notice = Capitalised(JoinedNames(parts));
    notice += " put aside: \"";
    notice += controls_.SelectedItem(group);
    notice += "\" has no file name. ";
    notice += parts.size() > 1 ? "They come" : "It comes";
    notice += " back with a size that has one.";
    controls_.Say(std::move(notice));
}

void FileSizeAndName::BringNameBack() {
    if (!aside_.held) {
        return;
    }
    // Taken out before the setters run, so an event they raise that leads back here finds nothing
    // held.
    const NameAside aside = aside_;
    aside_ = {};
    if (aside.defaultName) {
        controls_.SetChecked(Control::DefaultFileName, true);
    }
    // The texts return even when the default name was chosen, so a name typed earlier is not lost.
    controls_.SetText(Control::FileName, aside.name);
    controls_.SetText(Control::FileExtension, aside.extension);
    if (aside.specifiedName) {
        controls_.SetChecked(Control::OwnFileName, true);
    }
    // Set outright rather than only when true, so write protection ends up exactly as it was put
    // aside.
    controls_.SetChecked(Control::WriteProtect, aside.writeProtect);
    controls_.Say(Capitalised(JoinedNames(NameParts(aside))) + " back.");
}

void FileSizeAndName::TellNameInUse(bool inUse) {
    const std::string name = TypedFileName();
    // With both fields empty there is no name to speak of, so nothing is said.
    if (name.empty()) {
        return;
    }
    std::string notice = "The name " + name;
    if (inUse) {
        notice += " is used again.";
    } else {
        notice += " is kept but not used: the file is named IDNR.0. It comes back with \"";
        notice += SpokenOf(Control::OwnFileName);
        notice += "\".";
    }
    controls_.Say(std::move(notice));
}

void FileSizeAndName::Load(const DirectoryEntry& entry) {
    // A default name leaves the name and extension fields as they are; only the button is checked.
    if (entry.isDefaultName) {
        controls_.SetChecked(Control::DefaultFileName, true);
        return;
    }
    controls_.OpenField(Control::FileName, true);
    controls_.SetText(Control::FileName, entry.name);
    controls_.OpenField(Control::FileExtension, true);
    controls_.SetText(Control::FileExtension, entry.extensionText);
    // Checked after both texts are in place, so a handler of this event already sees the loaded
    // name.
    controls_.SetChecked(Control::OwnFileName, true);
    controls_.SetEnabled(Control::OwnFileName, true);
}

} // namespace kelmark::form
