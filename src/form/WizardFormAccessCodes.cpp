#include "FormRules.h"

namespace kelmark::form {

void WizardForm::Rules::GrantDeviceList(DeviceList list) {
    const std::string chosen(SelectedItem(Control::Device));
    {
        const Filling filling(*this); // a new list is no change of the order
        InstallDeviceList(list);
        if (!chosen.empty()) {
            Select(Control::Device, FindItem(Control::Device, chosen));
        }
    }
    if (!chosen.empty() && S(Control::Device).selected < 0) {
        Say("The new device list does not offer " + chosen +
            ": no device is chosen now. Please choose one on the " + std::string(PageCaption(1)) +
            " page.");
    }
}

Outcome WizardForm::OpenAccessCodeDialog() {
    return rules_->Act(Actor::Person, [&] { rules_->SetShown(Control::AccessCodeDialog, true); });
}

Outcome WizardForm::ConfirmAccessCode() {
    return AccessCodeChecked(codes_ != nullptr ? codes_->Check(State(Control::AccessCode).text)
                                               : AccessCodeAnswer{});
}

Outcome WizardForm::AccessCodeChecked(const AccessCodeAnswer& answer) {
    return rules_->Act(Actor::Person, [&] {
        Outcome& out = *rules_->out;
        if (!answer.readable) {
            out.messages.push_back({MessageKind::Message, answer.reason});
            rules_->SetShown(Control::AccessCodeDialog, false);
            return;
        }
        for (DeviceList list : answer.granted) {
            out.messages.push_back({MessageKind::Information,
                                    "Password has been verified and changes have taken affect."});
            rules_->SetShown(Control::AccessCodeDialog, false);
            rules_->GrantDeviceList(list);
        }
        if (answer.granted.empty()) {
            // The dialog stays for another try, the code ready to be typed over.
            out.messages.push_back({MessageKind::Message, "Password is not a valid password."});
            out.focus = Control::AccessCode;
        }
    });
}

Outcome WizardForm::CancelAccessCode() {
    return rules_->Act(Actor::Person, [&] {
        rules_->SetTypedText(Control::AccessCode, "", ByteString());
        rules_->SetShown(Control::AccessCodeDialog, false);
    });
}

} // namespace kelmark::form
