// Page 5: which text sections exist, in which form, and how many characters
// each open field may still take.

#include "Unitveska.h"

#include "DataText.h"

#include <QComboBox>

using namespace kelmark;

namespace {
// A string_view need not end in a zero, so its length is passed along.
bool IsTextType(const QComboBox* combo, std::string_view type) {
    return combo->currentText() == QLatin1String(type.data(), static_cast<qsizetype>(type.size()));
}
} // namespace

// Opens the text fields that the section choice and the text type call for, and empties the rest.
// Choice 0 means no text, 1 the first section, 2 the second and 3 both. With no choice, or a
// section chosen but no type yet, everything stays as it is.
void TFormVESKA::SelectText() {
    const int choice = RadioGroupTxtChoices->ItemIndex();
    const bool characters = IsTextType(ComboBoxTextType, kTextTypeCharacters);
    const bool hexadecimal = IsTextType(ComboBoxTextType, kTextTypeHexadecimal);
    if (choice < 0 || (choice > 0 && !characters && !hexadecimal)) {
        return;
    }
    const bool first = choice == 1 || choice == 3;
    const bool second = choice == 2 || choice == 3;
    const bool openCharacters = choice > 0 && characters;
    const bool openHex = choice > 0 && hexadecimal;

    QWidget* const fields[] = {EditCText1, EditCText2, MemoHText1, MemoHText2};
    const bool open[] = {openCharacters && first, openCharacters && second, openHex && first,
                         openHex && second};
    for (QWidget* field : fields) {
        SetFieldOpen(field, false);
    }
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (open[i]) {
            SetFieldOpen(fields[i], true);
        }
    }
    // Clearing a character edit runs its change handler; emptying a memo does not.
    if (!open[0]) {
        EditCText1->clear();
    }
    if (!open[1]) {
        EditCText2->clear();
    }
    if (!open[2]) {
        MemoHText1->ClearQuietly();
    }
    if (!open[3]) {
        MemoHText2->ClearQuietly();
    }
    // The limits are worked out once more after all fields have their final state, because
    // emptying a memo has not triggered it.
    OnPg5Change();
}

// Recomputes how much each field may still take after every change. While a file loads or code
// rewrites a memo it does nothing, so half-filled fields are not measured.
void TFormVESKA::OnPg5Change() {
    if (Updating || FileLoading) {
        return;
    }
    const WizardEntries entries = Entries();
    int hexLength1 = static_cast<int>(entries.hexText1.size());
    int hexLength2 = static_cast<int>(entries.hexText2.size());
    const QString padded1 =
        (hexLength1 % 2 != 0 ? QStringLiteral("0") : QString()) + MemoHText1->toPlainText();
    const QString padded2 =
        (hexLength2 % 2 != 0 ? QStringLiteral("0") : QString()) + MemoHText2->toPlainText();

    const int dataBytes = static_cast<int>(BuildFileDataText(entries).size()) - kDataTextLeadBytes;
    const int maxBytes = MaxFileBytes(entries);

    auto limitField = [](auto* field, int limit) {
        field->SetLimit(limit);
        field->setReadOnly(limit == 0);
    };
    if (IsTextType(ComboBoxTextType, kTextTypeCharacters)) {
        // Both fields share one remaining room, and each limit is the field's own length plus that
        // room. With 100 bytes allowed, 90 used and 30 characters in the first field, its limit is
        // 40. Typing in one field lowers the other's limit on the next run.
        const int room = maxBytes - dataBytes;
        limitField(EditCText1, static_cast<int>(EditCText1->text().size()) + room);
        limitField(EditCText2, static_cast<int>(EditCText2->text().size()) + room);
    }
    if (IsTextType(ComboBoxTextType, kTextTypeHexadecimal)) {
        const int freeRoom = FreeHexRoom(entries);
        limitField(MemoHText1, hexLength1 + freeRoom + 2);
        limitField(MemoHText2, hexLength2 + freeRoom);
        // A digit that used up the last room and left an odd count is taken
        // back again, from whichever memo it was typed into.
        if (freeRoom == 0 && RadioGroupTxtChoices->ItemIndex() == 3 && hexLength1 % 2 != 0) {
            // An odd text such as ABC arrives as 0ABC; leaving out the padding zero and the last
            // digit gives AB. Updating makes the nested change event return at once, and the
            // cursor goes back to the end so that typing can go on.
            auto dropLastDigit = [this](WizardMemo* memo, const QString& padded, int& length) {
                // length refers to the caller's variable, so the value remembered below matches
                // the shortened memo.
                --length;
                Updating = true;
                memo->ClearQuietly();
                memo->AppendLine(padded.mid(1, padded.size() - 2));
                memo->moveCursor(QTextCursor::End);
                Updating = false;
            };
            // The memo that is longer than at the last run is the one that was typed into.
            if (hexLength1 > LastHexLen1) {
                dropLastDigit(MemoHText1, padded1, hexLength1);
            }
            if (hexLength2 > LastHexLen2) {
                dropLastDigit(MemoHText2, padded2, hexLength2);
            }
        }
    }
    LastHexLen1 = hexLength1;
    LastHexLen2 = hexLength2;
}
