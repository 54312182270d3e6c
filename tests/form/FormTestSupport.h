#pragma once
// Helpers for the order form's tests: acts by control name and the changed
// controls as names, so a failing case reads as the page does.

#include "WizardForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace form_test {

using kelmark::form::Control;
using kelmark::form::Outcome;
using kelmark::form::WizardForm;

} // namespace form_test

namespace kelmark::form {
// A control's state as a failing comparison shows it.
inline void PrintTo(const ControlState& s, std::ostream* os) {
    *os << "{text \"" << s.text << "\", checked " << s.checked << ", selected " << s.selected
        << ", " << s.items.size() << " items, enabled " << s.enabled << ", shown " << s.shown
        << ", limit " << s.limit << ", readOnly " << s.readOnly << ", colour "
        << static_cast<int>(s.colour) << "}";
}
} // namespace kelmark::form

namespace form_test {

inline std::vector<std::string> Names(std::vector<Control> controls) {
    std::vector<std::string> names;
    for (Control c : controls) {
        names.emplace_back(kelmark::form::NameOf(c));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Types text at the end of a field, as a person's keys would.
inline Outcome Type(WizardForm& form, Control field, const std::string& text) {
    const int end = static_cast<int>(
        std::count_if(form.State(field).text.begin(), form.State(field).text.end(),
                      [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }));
    return form.TypeText(field, end, end, text);
}

// One case of a handler: the state before, the act, the controls it changes
// (exactly), and what they show afterwards.
struct ActCase {
    const char* name;
    std::function<void(WizardForm&)> before;
    std::function<Outcome(WizardForm&)> act;
    std::vector<Control> changed;
    std::function<void(const WizardForm&)> after;
};

inline void PrintTo(const ActCase& c, std::ostream* os) {
    *os << c.name;
}

inline void RunCase(const ActCase& c) {
    WizardForm form;
    if (c.before) {
        c.before(form);
    }
    const Outcome outcome = c.act(form);
    EXPECT_EQ(Names(outcome.changed), Names(c.changed));
    if (c.after) {
        c.after(form);
    }
}

template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

} // namespace form_test
