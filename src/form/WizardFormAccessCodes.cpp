#include "FormRules.h"

namespace kelmark::form {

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
            const Rules::Filling filling(*rules_); // a new list is no change of the order
            rules_->InstallDeviceList(list);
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
