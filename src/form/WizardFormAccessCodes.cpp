// The access-code dialog's acts: a granted code installs its device list
// (DeviceLists::Grant).

#include "FormRules.h"

namespace kelmark::form {

Outcome WizardForm::OpenAccessCodeDialog() {
    return rules_->controls.Act(
        Actor::Person, [&] { rules_->controls.SetShown(Control::AccessCodeDialog, true); });
}

// Without an AccessCodeCheck the answer is a default one: readable, with nothing granted. The
// person is then told that the password is not valid and the dialog stays open, just as for a
// wrong code.
Outcome WizardForm::ConfirmAccessCode() {
    return AccessCodeChecked(codes_ != nullptr ? codes_->Check(State(Control::AccessCode).text)
                                               : AccessCodeAnswer{});
}

// Three results are told apart here: codes that cannot be read, one or more lists granted, and
// none granted.
Outcome WizardForm::AccessCodeChecked(const AccessCodeAnswer& answer) {
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Person, [&] {
        Outcome& out = controls.Current();
        // The early return means that the granted lists of an unreadable answer are never looked
        // at. The dialog closes here, unlike after a wrong code.
        if (!answer.readable) {
            out.messages.push_back({MessageKind::Message, answer.reason});
            controls.SetShown(Control::AccessCodeDialog, false);
            return;
        }
        // Every list granted brings its own message box, so a code that grants two lists shows the
        // text twice.
        for (DeviceList list : answer.granted) {
            out.messages.push_back({MessageKind::Information,
                                    "Password has been verified and changes have taken affect."});
            controls.SetShown(Control::AccessCodeDialog, false);
            rules_->devices.Grant(list);
        }
        if (answer.granted.empty()) {
            // The dialog stays for another try, the code ready to be typed over.
            out.messages.push_back({MessageKind::Message, "Password is not a valid password."});
            out.focus = Control::AccessCode;
        }
    });
}

Outcome WizardForm::CancelAccessCode() {
    ControlStore& controls = rules_->controls;
    return controls.Act(Actor::Person, [&] {
        // The typed code is emptied before the dialog is hidden, so a cancelled code does not stay
        // in the control.
        controls.SetTypedText(Control::AccessCode, "", ByteString());
        controls.SetShown(Control::AccessCodeDialog, false);
    });
}

} // namespace kelmark::form
