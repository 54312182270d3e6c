// Save and its preview in the form: the file both views write, the check
// code the Save page quotes, and what stops Save.
#include "FormTestSupport.h"

#include "CheckCode.h"
#include "FixtureOrders.h"
#include "StoredOrder.h"

using namespace form_test;
using kelmark::form::MessageKind;
using kelmark::form::SaveBuild;
using kelmark::form::SavePreview;

namespace {

struct OpenedFixture {
    std::string file;
    kelmark::StampTime stamp;
};

OpenedFixture Open(WizardForm& form, const std::string& name) {
    OpenedFixture fixture{ReadFixture(name), {}};
    const auto stamp = kelmark::DateStampText(fixture.file);
    const auto parsed = stamp ? kelmark::ParseDateStamp(*stamp) : std::nullopt;
    EXPECT_TRUE(parsed) << name;
    if (parsed) {
        fixture.stamp = parsed->time;
    }
    const int read = static_cast<int>(std::min<std::size_t>(fixture.file.size(), 600));
    EXPECT_TRUE(form.Open(fixture.file, read).accepted) << name;
    return fixture;
}

// The preview quotes the code of the very file Save then writes, and that
// file is the kept one byte for byte (same order, same moment).
TEST(FormSave, ThePreviewQuotesTheCodeOfTheFileSaveWrites) {
    for (const char* name : {"directory_16k.0", "raw_64k.0"}) {
        WizardForm form;
        const OpenedFixture fixture = Open(form, name);
        const SavePreview preview = form.PreviewSave(fixture.stamp);
        ASSERT_TRUE(preview.built) << name;
        EXPECT_TRUE(preview.problem.empty()) << preview.problem;
        EXPECT_EQ(preview.map.file, fixture.file) << name;
        const auto code = kelmark::FileCheckCode(fixture.file);
        ASSERT_TRUE(code) << name;
        EXPECT_EQ(preview.checkCode, *code);
        EXPECT_EQ(preview.checkCodeLine, "Check code: " + *code);
        EXPECT_FALSE(preview.description.empty());

        const SaveBuild save = form.BuildSave(fixture.stamp);
        EXPECT_EQ(save.file, fixture.file) << name;
        EXPECT_TRUE(save.outcome.messages.empty());
    }
}

// Saved: the order counts as unmodified, and what Save filled in is
// reported with where the file went; nothing is said when it filled in
// nothing.
TEST(FormSave, SavedReportsWhatSaveFilledIn) {
    WizardForm form;
    Open(form, "raw_64k.0");
    Type(form, Control::CompanyName, "x");
    ASSERT_TRUE(form.Modified());
    EXPECT_TRUE(form.Saved("ORDR.7", "").messages.empty());
    EXPECT_FALSE(form.Modified());

    Type(form, Control::CompanyName, "y");
    const auto messages =
        form.Saved("ORDR.7 in your downloads", "Save filled in the extension 0.").messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(messages[0].text,
              "The order was saved as ORDR.7 in your downloads.  Save filled in the extension 0.");
    EXPECT_FALSE(form.Modified());
}

// A text that holds one of the file's own keys: the preview says what Save
// would say and quotes no code; Save builds no file and says the same; the
// order stays changed.
TEST(FormSave, ATextHoldingAKeyIsNotSaved) {
    WizardForm form;
    const OpenedFixture fixture = Open(form, "raw_64k.0");
    form.ChooseItem(Control::TextSections, 1); // Text 1
    form.ChooseItem(Control::TextType, 0);     // characters
    Type(form, Control::Text1Characters, "TEST:1");
    ASSERT_TRUE(form.Modified());
    const SavePreview preview = form.PreviewSave(fixture.stamp);
    EXPECT_EQ(preview.problem, "Text 1 contains \"ST:\", which project files reserve for their "
                               "own entries. Please change Text 1.");
    EXPECT_TRUE(preview.checkCode.empty());
    EXPECT_EQ(preview.checkCodeLine, "Check code: none until the order can be saved");
    EXPECT_TRUE(preview.built); // the map is drawn all the same

    const SaveBuild save = form.BuildSave(fixture.stamp);
    EXPECT_TRUE(save.file.empty());
    ASSERT_EQ(save.outcome.messages.size(), 1u);
    EXPECT_EQ(save.outcome.messages[0].kind, MessageKind::Message);
    EXPECT_EQ(save.outcome.messages[0].text, preview.problem);
    EXPECT_TRUE(form.Modified());
}

} // namespace
