// Any bytes opened in the order form, as the window's Open hands them over
// (at most the first 600 bytes are read): the pages are filled step by step
// and a file that fails half-way leaves what was filled. After each input,
// opening a known good file must give every control exactly the state it
// has when that file is opened in a new form, whatever the input left
// behind. The window's own Open target does the same through the widgets.

#include "FuzzChecks.h"
#include "ProjectFile.h"
#include "WizardForm.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace kelmark;
using namespace kelmark::form;

namespace {

int BytesRead(std::string_view file) {
    return static_cast<int>(std::min<std::size_t>(file.size(), 600));
}

struct Harness {
    ByteString good;
    WizardForm expected; // the good file opened in a new form
    WizardForm form;     // every input, then the good file, opened here
};

Harness& TheHarness() {
    static Harness* harness = [] {
        auto* h = new Harness;
        WizardEntries order = fuzz_checks::GoodOrder();
        h->good = BuildProjectFile(order, {2026, 12, 15, 9, 0, 0});
        const Outcome opened = h->expected.Open(h->good, BytesRead(h->good));
        Require(opened.accepted && opened.messages.empty());
        Require(h->expected.Entries().companyName == "Acme Devices" &&
                h->expected.Entries().charText2 == "World");
        return h;
    }();
    return *harness;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = TheHarness();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome outcome = h.form.Open(bytes, BytesRead(bytes));
    // Refused or failed: it says so. Accepted: the order is not modified.
    Require(outcome.accepted || !outcome.messages.empty());
    Require(!h.form.Modified());
    const Outcome good = h.form.Open(h.good, BytesRead(h.good));
    Require(good.accepted && good.messages.empty());
    for (Control c : AllControls()) {
        if (h.form.State(c) != h.expected.State(c)) {
            std::fprintf(stderr, "%s differs after the good file\n",
                         std::string(NameOf(c)).c_str());
            std::abort();
        }
    }
    return 0;
}
