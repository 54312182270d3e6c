#include "FormRules.h"

namespace kelmark::form {

void WizardForm::Rules::GrantDeviceList(DeviceList list) {
    const std::string chosen(SelectedItem(C::ComboBoxDeviceSelect));
    {
        const Filling filling(*this); // a new list is no change of the order
        InstallDeviceList(list);
        if (!chosen.empty()) {
            Select(C::ComboBoxDeviceSelect, FindItem(C::ComboBoxDeviceSelect, chosen));
        }
    }
    if (!chosen.empty() && S(C::ComboBoxDeviceSelect).selected < 0) {
        Say("The new device list does not offer " + chosen +
            ": no device is chosen now. Please choose one on the " + std::string(PageCaption(1)) +
            " page.");
    }
}

Outcome WizardForm::ShowAccessCodeDialog() {
    return rules_->Act(Actor::Person, [&] { rules_->SetShown(Control::PasswordDlg, true); });
}

Outcome WizardForm::ConfirmAccessCode() {
    return AccessCodeChecked(codes_ != nullptr ? codes_->Check(State(Control::Password).text)
                                               : AccessCodeAnswer{});
}

Outcome WizardForm::AccessCodeChecked(const AccessCodeAnswer& answer) {
    return rules_->Act(Actor::Person, [&] {
        Outcome& out = *rules_->out;
        if (!answer.readable) {
            out.messages.push_back({MessageKind::Message, answer.reason});
            rules_->SetShown(Control::PasswordDlg, false);
            return;
        }
        for (DeviceList list : answer.granted) {
            out.messages.push_back({MessageKind::Information,
                                    "Password has been verified and changes have taken affect."});
            rules_->SetShown(Control::PasswordDlg, false);
            rules_->GrantDeviceList(list);
        }
        if (answer.granted.empty()) {
            // The dialog stays for another try, the code ready to be typed over.
            out.messages.push_back({MessageKind::Message, "Password is not a valid password."});
            out.focus = Control::Password;
        }
    });
}

Outcome WizardForm::CancelAccessCode() {
    return rules_->Act(Actor::Person, [&] {
        rules_->SetTypedText(Control::Password, "", ByteString());
        rules_->SetShown(Control::PasswordDlg, false);
    });
}

} // namespace kelmark::form
