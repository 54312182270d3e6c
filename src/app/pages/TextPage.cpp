#include "TextPage.h"

#include "DataText.h"
#include "KeyFilters.h"
#include "PageLayout.h"
#include "TextCodec.h"
#include "UpdateGuard.h"
#include "commands/CommandGuard.h"
#include "widgets/Accessibility.h"
#include "widgets/WizardComboBox.h"
#include "widgets/RadioGroup.h"
#include "widgets/WizardLineEdit.h"
#include "widgets/WizardMemo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace kelmark;
using namespace page_layout;

TextPage::TextPage(CommandGuard& commands, UpdateGuard& guard,
                   std::function<WizardEntries()> entries)
    : WizardPage("TabPageText", QStringLiteral("Text (5)")), guard_(guard),
      entries_(std::move(entries)) {
    QLabel* title =
        MakeLabel(this, "LabelPage5Descript1",
                  QStringLiteral("The Kelmark file may contain up to two text sections..."));
    RadioGroupTxtChoices = Named(
        new RadioGroup(
            QStringLiteral(" The Choices Are:  "),
            {QStringLiteral("Omit additional text."),
             QStringLiteral("Define a text section preceding the serialization field (Text 1)."),
             QStringLiteral("Define a text section following the serialization field (Text 2)."),
             QStringLiteral("Define both text sections.")},
            this),
        "RadioGroupTxtChoices");
    SetStyle(RadioGroupTxtChoices, true, false);
    for (int i = 0; i < RadioGroupTxtChoices->Count(); ++i) {
        SetStyle(RadioGroupTxtChoices->Item(i), false, false);
    }
    QLabel* typeLabel =
        MakeLabel(this, "LabelTextType", QStringLiteral("Please select text &type:"));
    ComboBoxTextType = Named(new WizardComboBox(this), "ComboBoxTextType");
    ComboBoxTextType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBoxTextType->addItems(TextTypeItems());
    ComboBoxTextType->setMaxVisibleItems(2);
    ComboBoxTextType->setCurrentIndex(-1);
    typeLabel->setBuddy(ComboBoxTextType);
    ComboBoxTextType->setAccessibleDescription(QStringLiteral("optional"));
    RadioGroupTxtChoices->setAccessibleDescription(QStringLiteral("required"));

    QLabel* charactersHeading =
        MakeLabel(this, "LabelCEnterText", QStringLiteral("Enter Text As Characters:"));
    QLabel* charactersLabel1 = MakeLabel(this, "LabelCText1", QStringLiteral("Text 1"));
    EditCText1 = MakeEdit(this, "EditCText1", 121, 0);
    QLabel* charactersLabel2 = MakeLabel(this, "LabelCText2", QStringLiteral("Text 2"));
    EditCText2 = MakeEdit(this, "EditCText2", 121, 0);
    QLabel* hexHeading =
        MakeLabel(this, "LabelHEnterText",
                  QStringLiteral("Enter Text As Hexadecimal Characters, 2 digits per byte:"));
    QLabel* hexLabel1 = MakeLabel(this, "LabelHText1", QStringLiteral("Text 1"));
    MemoHText1 = Named(new WizardMemo(this), "MemoHText1");
    QLabel* hexLabel2 = MakeLabel(this, "LabelHText2", QStringLiteral("Text 2"));
    MemoHText2 = Named(new WizardMemo(this), "MemoHText2");
    for (QLabel* heading : {charactersHeading, hexHeading}) {
        SetStyle(heading, true, true);
        heading->setIndent(LineGap(this, 1));
    }
    // No buddies: a reader would take the captions ("Text 1" twice) for
    // the names.
    accessibility::Describe(EditCText1, QStringLiteral("Text 1 (characters)"), false);
    accessibility::Describe(EditCText2, QStringLiteral("Text 2 (characters)"), false);
    accessibility::Describe(MemoHText1, QStringLiteral("Text 1 (hexadecimal)"), false);
    accessibility::Describe(MemoHText2, QStringLiteral("Text 2 (hexadecimal)"), false);
    LabelTextNotice = MakeLabel(this, "LabelTextNotice", QString());
    LabelTextNotice->setWordWrap(true);
    accessibility::MakeNotice(LabelTextNotice);
    for (WizardLineEdit* edit : {EditCText1, EditCText2}) {
        edit->SetFilter(IsStorableCharacter);
        edit->setFont(FixedFont(font()));
        edit->setEnabled(false);
        connect(edit, &QLineEdit::textChanged, this, commands.Command([this] { OnPg5Change(); }));
    }
    for (WizardMemo* memo : {MemoHText1, MemoHText2}) {
        memo->SetFilter(OnHexKeyPress);
        memo->SetLimit(100);
        // Two lines of 52 digits: the hex texts of the largest sizes.
        memo->SetDisplaySize(52, 2);
        memo->setFont(FixedFont(font()));
        memo->setEnabled(false);
        connect(memo, &QPlainTextEdit::textChanged, this,
                commands.Command([this] { OnPg5Change(); }));
    }
    connect(RadioGroupTxtChoices, &RadioGroup::Clicked, this,
            commands.Command([this] { SelectText(); }));
    connect(RadioGroupTxtChoices, &RadioGroup::Entered, this,
            commands.Command([this] { SelectText(); }));
    connect(ComboBoxTextType, &QComboBox::activated, this,
            commands.Command([this] { SelectText(); }));

    // Headings span both columns; captions left of their fields, which
    // share one width.
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(LineGap(this, 0.35));
    fields->addWidget(charactersHeading, 0, 0, 1, 2);
    fields->addWidget(charactersLabel1, 1, 0);
    fields->addWidget(EditCText1, 1, 1);
    fields->addWidget(charactersLabel2, 2, 0);
    fields->addWidget(EditCText2, 2, 1);
    fields->addWidget(hexHeading, 3, 0, 1, 2);
    fields->addWidget(hexLabel1, 4, 0, Qt::AlignTop);
    fields->addWidget(MemoHText1, 4, 1);
    fields->addWidget(hexLabel2, 5, 0, Qt::AlignTop);
    fields->addWidget(MemoHText2, 5, 1);

    auto* typeRow = new QHBoxLayout;
    typeRow->addStretch(1);
    typeRow->addWidget(typeLabel);
    typeRow->addSpacing(LineGap(this, 1));
    typeRow->addWidget(ComboBoxTextType);
    typeRow->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setSpacing(LineGap(this, 0.35));
    column->addWidget(RadioGroupTxtChoices);
    column->addLayout(typeRow);
    column->addLayout(fields);
    column->addWidget(LabelTextNotice);
    SetContent(title, column);
}

// A notice is news only while the page is shown.
void TextPage::hideEvent(QHideEvent* event) {
    accessibility::Notify(LabelTextNotice, QString());
    WizardPage::hideEvent(event);
}

bool TextPage::IsTextType(std::string_view type) const {
    return ComboBoxTextType->currentText() ==
           QLatin1String(type.data(), static_cast<qsizetype>(type.size()));
}

int TextPage::TextChoice() const {
    return RadioGroupTxtChoices->ItemIndex();
}

void TextPage::SelectText() {
    const int choice = TextChoice();
    const bool characters = IsTextType(kTextTypeCharacters);
    const bool hexadecimal = IsTextType(kTextTypeHexadecimal);
    if (choice < 0 || (choice > 0 && !characters && !hexadecimal)) {
        return;
    }
    const bool openCharacters = choice > 0 && characters;
    const bool openHex = choice > 0 && hexadecimal;
    QWidget* const fields[] = {EditCText1, EditCText2, MemoHText1, MemoHText2};
    const bool open[] = {openCharacters && HasText1(choice), openCharacters && HasText2(choice),
                         openHex && HasText1(choice), openHex && HasText2(choice)};
    for (QWidget* field : fields) {
        field->setEnabled(false);
    }
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (open[i]) {
            fields[i]->setEnabled(true);
        }
    }
    // A field closed because the other type was chosen keeps its text aside
    // and gets it back when its type is chosen again; one closed by the
    // choice is emptied. Either way the reader is told.
    const bool telling = !guard_.Updating() && !guard_.Loading();
    QStringList emptied, keptAside;
    for (int i = 0; i < 4; ++i) {
        const bool typeInUse = i < 2 ? characters : hexadecimal;
        const QString text = FieldText(i);
        if (!open[i]) {
            if (!text.isEmpty()) {
                if (!typeInUse && telling) {
                    keptTexts_[i] = text;
                    keptAside << fields[i]->accessibleName();
                } else {
                    emptied << fields[i]->accessibleName();
                }
            }
            SetFieldText(i, QString());
        } else if (text.isEmpty() && !keptTexts_[i].isEmpty()) {
            SetFieldText(i, keptTexts_[i]);
            // No more than the room left now (another page may have taken some).
            const WizardEntries now = entries_();
            const int room = i < 2 ? FreeTextRoom(now) : FreeHexRoom(now);
            if (room < 0) {
                SetFieldText(i, keptTexts_[i].left(keptTexts_[i].size() + room));
            }
            keptTexts_[i].clear();
        }
    }
    if (telling) {
        QStringList notice;
        if (!emptied.isEmpty()) {
            notice << QStringLiteral("%1 emptied.").arg(emptied.join(QStringLiteral(" and ")));
        }
        if (!keptAside.isEmpty()) {
            notice << QStringLiteral("%1 emptied; the text comes back when %2 is chosen again.")
                          .arg(keptAside.join(QStringLiteral(" and ")),
                               characters ? QStringLiteral("Hexadecimal")
                                          : QStringLiteral("Characters"));
        }
        accessibility::Notify(LabelTextNotice, notice.join(u' '));
    }
    OnPg5Change();
}

QString TextPage::FieldText(int field) const {
    switch (field) {
    case 0:
        return EditCText1->text();
    case 1:
        return EditCText2->text();
    case 2:
        return MemoHText1->toPlainText();
    default:
        return MemoHText2->toPlainText();
    }
}

// Setting a character edit runs its change handler; a memo changes quietly.
void TextPage::SetFieldText(int field, const QString& text) {
    switch (field) {
    case 0:
        EditCText1->setText(text);
        break;
    case 1:
        EditCText2->setText(text);
        break;
    default: {
        WizardMemo* memo = field == 2 ? MemoHText1 : MemoHText2;
        memo->ClearQuietly();
        if (!text.isEmpty()) {
            const auto updating = guard_.HoldUpdating();
            memo->AppendLine(text);
        }
        break;
    }
    }
}

void TextPage::OnPg5Change() {
    if (guard_.Updating() || guard_.Loading()) {
        return;
    }
    const WizardEntries entries = entries_();
    int hexLength1 = static_cast<int>(entries.hexText1.size());
    int hexLength2 = static_cast<int>(entries.hexText2.size());

    auto limitField = [](auto* field, int limit) {
        field->SetLimit(limit);
        field->setReadOnly(limit == 0);
    };
    if (IsTextType(kTextTypeCharacters)) {
        const int room = FreeTextRoom(entries);
        limitField(EditCText1, static_cast<int>(EditCText1->text().size()) + room);
        limitField(EditCText2, static_cast<int>(EditCText2->text().size()) + room);
    }
    if (IsTextType(kTextTypeHexadecimal)) {
        const int freeRoom = FreeHexRoom(entries);
        limitField(MemoHText1, hexLength1 + freeRoom + 2);
        limitField(MemoHText2, hexLength2 + freeRoom);
        // A digit that used up the last room and left an odd count is taken
        // back again, from whichever memo it was typed into.
        if (freeRoom == 0 && TextChoice() == 3 && hexLength1 % 2 != 0) {
            auto dropLastDigit = [this](WizardMemo* memo, int& length) {
                // The memo's text as if an odd count had a leading zero.
                const QString padded =
                    (length % 2 != 0 ? QStringLiteral("0") : QString()) + memo->toPlainText();
                --length;
                const auto updating = guard_.HoldUpdating();
                memo->ClearQuietly();
                memo->AppendLine(padded.mid(1, padded.size() - 2));
                memo->moveCursor(QTextCursor::End);
            };
            if (hexLength1 > LastHexLen1) {
                dropLastDigit(MemoHText1, hexLength1);
            }
            if (hexLength2 > LastHexLen2) {
                dropLastDigit(MemoHText2, hexLength2);
            }
        }
    }
    LastHexLen1 = hexLength1;
    LastHexLen2 = hexLength2;
}

void TextPage::Reset() {
    for (QString& kept : keptTexts_) {
        kept.clear();
    }
    accessibility::Notify(LabelTextNotice, QString());
    RadioGroupTxtChoices->SetItemIndex(-1);
    {
        const QSignalBlocker blocker(ComboBoxTextType);
        ComboBoxTextType->clear();
        ComboBoxTextType->addItems(TextTypeItems());
        ComboBoxTextType->setCurrentIndex(-1);
    }
    EditCText1->Empty();
    EditCText1->setEnabled(false);
    EditCText2->Empty();
    EditCText2->setEnabled(false);
    MemoHText1->ClearQuietly();
    MemoHText1->setEnabled(false);
    MemoHText2->ClearQuietly();
    MemoHText2->setEnabled(false);
}

void TextPage::Load(OrderStage stage, const StoredOrder& order) {
    switch (stage) {
    case OrderStage::Contact:
        if (!order.settingsTextType.empty()) {
            ComboBoxTextType->setEnabled(true);
            ComboBoxTextType->setCurrentIndex(order.settingsTextType == kTextTypeCharacters ? 0
                                                                                            : 1);
        }
        break;
    case OrderStage::Texts:
        RadioGroupTxtChoices->SetItemIndex(order.textChoice); // runs SelectText, as a click would
        break;
    case OrderStage::PageCodes:
        if (order.textChoice > 0) {
            // Selects the text type and opens its fields for the sections that exist.
            auto openType = [&](int type, QWidget* field1, QWidget* field2) {
                ComboBoxTextType->setCurrentIndex(type);
                field1->setEnabled(HasText1(order.textChoice) || field1->isEnabled());
                field2->setEnabled(HasText2(order.textChoice) || field2->isEnabled());
            };
            const PageTextTypes types = TextTypesOfPages(order.pageCodes, order.directoryLayout);
            if (types.characters) {
                openType(0, EditCText1, EditCText2);
            }
            if (types.hexadecimal) {
                openType(1, MemoHText1, MemoHText2);
            }
        }
        break;
    case OrderStage::Shown: {
        if (ComboBoxTextType->currentIndex() == 0) {
            EditCText1->setText(FromFileBytes(order.shownText1));
            EditCText2->setText(FromFileBytes(order.shownText2));
            break;
        }
        const QString hex1 = FromFileBytes(order.shownText1);
        const QString hex2 = FromFileBytes(order.shownText2);
        auto place = [](WizardMemo* memo, const QString& hex, int& lastLength) {
            if (hex.isEmpty()) {
                return;
            }
            if (hex.size() > memo->Limit()) {
                memo->SetLimit(static_cast<int>(hex.size()));
            }
            memo->AppendLine(hex);
            lastLength = static_cast<int>(hex.size());
        };
        place(MemoHText1, hex1, LastHexLen1);
        place(MemoHText2, hex2, LastHexLen2);
        // A full file: no field takes more than it holds.
        if (FreeTextRoom(entries_()) <= 0) {
            EditCText1->SetLimit(static_cast<int>(order.texts.text1.size()));
            EditCText2->SetLimit(static_cast<int>(order.texts.text2.size()));
            MemoHText1->SetLimit(static_cast<int>(hex1.size()));
            MemoHText2->SetLimit(static_cast<int>(hex2.size()));
        }
        break;
    }
    default:
        break;
    }
}

void TextPage::Fill(WizardEntries& entries) const {
    entries.textType = ToFileBytes(ComboBoxTextType->currentText());
    entries.charText1 = ToFileBytes(EditCText1->text());
    entries.charText2 = ToFileBytes(EditCText2->text());
    entries.hexText1 = ToFileBytes(MemoHText1->toPlainText());
    entries.hexText2 = ToFileBytes(MemoHText2->toPlainText());
}

void TextPage::ShowSaveDefaults(const WizardEntries& /*saved*/) {
    if (TextChoice() < 0) {
        RadioGroupTxtChoices->SetItemIndex(0); // omit: closes and empties the text fields
    }
}

QWidget* TextPage::FirstMissingInput() const {
    return IsComplete() ? nullptr : RadioGroupTxtChoices->Item(0);
}

bool TextPage::IsComplete() const {
    return TextChoice() >= 0;
}
