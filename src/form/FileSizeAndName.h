#pragma once
// The file size and the file name (the global page): a device chosen offers
// the sizes of the larger devices; a size without a file name puts the name
// choice, the name and write protection aside, and a size with one brings
// them back; the name fields open with the choice of a name of one's own.
// Private to the form.

#include "ControlStore.h"
#include "StoredOrder.h"

#include <string>
#include <vector>

namespace kelmark::form {

class FileSizeAndName {
public:
    explicit FileSizeAndName(ControlStore& controls) : controls_(controls) {}

    // A device picked: the larger devices' sizes are offered, none chosen.
    void DeviceChosen();
    // A size picked: a size without a file name puts the name aside, one
    // with a file name brings back what was put aside.
    void SizeChosen();
    // One name button checked: the other is cleared, and the name fields
    // open for a name of one's own.
    void NameButtonChecked(Control button);
    // A person's choice between the default name and their own: a typed
    // name the default puts out of use is said, and so is its return.
    void TellNameInUse(bool inUse);
    // Shows a stored order's directory entry.
    void Load(const DirectoryEntry& entry);
    // A new order: nothing is put aside.
    void Forget() { aside_ = {}; }

private:
    // What a size without a file name put aside: the name choice, the
    // name, and write protection, for when a size with a name is chosen.
    struct NameAside {
        bool held = false;
        bool defaultName = false;
        bool specifiedName = false;
        bool writeProtect = false;
        ByteString name, extension;
    };
    void OpenNameFields(bool open);
    void PutNameAside();
    void BringNameBack();
    // The name typed, "ABCD.7", or empty when neither part is.
    std::string TypedFileName() const;
    // What a notice names of what was put aside.
    static std::vector<std::string> NameParts(const NameAside& aside);

    ControlStore& controls_;
    NameAside aside_;
};

} // namespace kelmark::form
