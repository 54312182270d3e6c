#pragma once
// The order form's rules put together: the control store and the rule units,
// and which rule answers which change (as a widget's event would run its
// handler). WizardForm's acts go through here. Private to the form.
//
//   ControlStore      the controls, their bytes, and what an act changed
//   FieldInput        what a field takes of typed text, and what it leaves out
//   DeviceLists       the device list, and one granted by an access code
//   FileSizeAndName   the file size, and the name put aside and brought back
//   SerialField       the count stepped, the start number fitted to count and style
//   TextSections      the sections chosen, texts kept aside, the text room shared
//   LoadOrder.cpp     a new order (Reset) and a stored one shown step by step

#include "ControlStore.h"
#include "DeviceLists.h"
#include "FileSizeAndName.h"
#include "SerialField.h"
#include "StoredOrder.h"
#include "TextSections.h"

namespace kelmark::form {

class FormRules final : public ControlStore::Events {
public:
    // The controls as a new window shows them.
    FormRules();
    FormRules(const FormRules&) = delete;
    FormRules& operator=(const FormRules&) = delete;

    ControlStore controls{*this};
    DeviceLists devices{controls};
    FileSizeAndName fileName{controls};
    SerialField serial{controls};
    TextSections texts{controls};

    // A drop-down list's row picked: its change rule runs.
    void ItemPicked(Control list);

    // The wizard cleared for another order.
    void Reset();
    // Shows one step of reading a stored order, as the reading gives it.
    void Load(OrderStage stage, const StoredOrder& order);

private:
    void TextComing(Control field, const ByteString& bytes) override;
    void TextChanged(Control field) override;
    void ItemClicked(Control group) override;
    void ButtonChecked(Control button) override;

    void Start();
    void LoadContact(const StoredOrder& order);
};

} // namespace kelmark::form
