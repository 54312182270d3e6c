// The whole order: a device list offered, the wizard reset, a file opened.

#include "FormRules.h"

#include "FileCheck.h"
#include "FormText.h"
#include "ProjectFile.h"
#include "ProjectReader.h"

namespace kelmark::form {

Outcome WizardForm::InstallDeviceList(DeviceList list) {
    return rules_->controls.Act(Actor::Filling, [&] { rules_->devices.Install(list); });
}

Outcome WizardForm::Reset() {
    return rules_->controls.Act(Actor::Filling, [&] { rules_->Reset(); });
}

Outcome WizardForm::Open(std::string_view fileBytes, int bytesRead) {
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Filling, [&] {
        Outcome& out = controls.Current();
        const ReadBuffer buffer(fileBytes);
        if (!LooksLikeProjectFile(buffer)) {
            out.accepted = false;
            out.messages.push_back({MessageKind::Message, "This is not a valid Kelmark file."});
            return;
        }
        rules_->Reset();
        controls.MarkUnmodified();
        // A file that did not arrive whole still opens as far as it reads;
        // the person is told what the file check found.
        const FileCheck check =
            CheckProjectFile(fileBytes.substr(0, static_cast<std::size_t>(std::max(0, bytesRead))));
        auto tellDamage = [&] {
            if (check.Sound()) {
                return;
            }
            constexpr std::size_t kTold = 3;
            std::string found;
            for (std::size_t i = 0; i < check.problems.size() && i < kTold; ++i) {
                if (i > 0) {
                    found += "; ";
                }
                found += check.problems[i];
            }
            if (check.problems.size() > kTold) {
                found += "; and " + std::to_string(check.problems.size() - kTold) + " more";
            }
            out.messages.push_back(
                {MessageKind::Message,
                 "This file is damaged: " + FromFileBytes(found) +
                     ".  The pages show what could be read from it and may hold damaged "
                     "values: please check every page, or ask for the file again."});
        };
        // Each step is shown as soon as it is read: an error that ends the
        // reading leaves what was read before it in place.
        try {
            ReadStoredOrder(buffer, bytesRead, [this](OrderStage stage, const StoredOrder& order) {
                rules_->Load(stage, order);
            });
        } catch (const CommandError& error) {
            out.messages.push_back({MessageKind::Error, FromFileBytes(error.what())});
        }
        tellDamage();
    });
}

WizardEntries WizardForm::Entries() const {
    return rules_->controls.Entries();
}

} // namespace kelmark::form
