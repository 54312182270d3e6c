// The order address as the window reads it and as --set-order-address
// checks it: one plain e-mail address, from the user's settings or else the
// administrator's system-wide ones.

#include "OrderAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* name;
    QString text;
    bool oneAddress;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class MailAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(MailAddressTest, TellsOneAddressFromAnythingElse) {
    EXPECT_EQ(IsOneMailAddress(GetParam().text), GetParam().oneAddress) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, MailAddressTest,
    ::testing::Values(
        AddressCase{"Plain", "orders@kelmark.example", true},
        AddressCase{"DotsPlusAndSubdomains", "first.last+kms@mail.kelmark.co.uk", true},
        AddressCase{"HyphensAndUnderscores", "order_desk-2@kel-mark.example", true},
        AddressCase{"Empty", "", false}, AddressCase{"NoAt", "orders.kelmark.example", false},
        AddressCase{"NoLocalPart", "@kelmark.example", false},
        AddressCase{"NoDomain", "orders@", false},
        AddressCase{"DomainOfOneLabel", "orders@kelmark", false},
        AddressCase{"NumericDomain", "orders@192.168.1.20", false},
        AddressCase{"TwoAts", "orders@sales@kelmark.example", false},
        AddressCase{"TwoAddressesWithComma", "a@kelmark.example,b@kelmark.example", false},
        AddressCase{"TwoAddressesWithSpace", "a@kelmark.example b@kelmark.example", false},
        AddressCase{"NameAndAngleBrackets", "Orders <orders@kelmark.example>", false},
        AddressCase{"TrailingLineBreak", "orders@kelmark.example\n", false},
        AddressCase{"SecondLine", "orders@kelmark.example\nBcc: x@y.example", false},
        AddressCase{"LeadingSpace", " orders@kelmark.example", false},
        AddressCase{"MailtoHeaders", "orders@kelmark.example?bcc=x", false},
        AddressCase{"PercentEscape", "orders%0A@kelmark.example", false},
        AddressCase{"LooksLikeAnOption", "--utf8@kelmark.example", false},
        AddressCase{"LeadingDot", ".orders@kelmark.example", false},
        AddressCase{"TrailingDotInLocalPart", "orders.@kelmark.example", false},
        AddressCase{"DoubledDot", "or..ders@kelmark.example", false},
        AddressCase{"EmptyLabel", "orders@kelmark..example", false},
        AddressCase{"TrailingDotInDomain", "orders@kelmark.example.", false},
        AddressCase{"LabelStartsWithHyphen", "orders@-kelmark.example", false},
        AddressCase{"LabelEndsWithHyphen", "orders@kelmark-.example", false},
        AddressCase{"NonAsciiLocalPart", QStringLiteral("bestellungen.m\u00fcller@kelmark.example"),
                    false},
        AddressCase{"LocalPartOf64", QString(64, u'o') + "@kelmark.example", true},
        AddressCase{"LocalPartOf65", QString(65, u'o') + "@kelmark.example", false},
        AddressCase{"LabelOf64", "orders@" + QString(64, u'k') + ".example", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// Settings in folders of the test's own: the user's and the system-wide.
class OrderAddressSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user_.isValid() && system_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("Kelmark"));
        QCoreApplication::setApplicationName(QStringLiteral("Project Setup"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user_.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system_.path());
    }
    static void Write(const QTemporaryDir& folder, const QByteArray& text) {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Kelmark")));
        QFile file(folder.filePath(QStringLiteral("Kelmark/Project Setup.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir user_, system_;
};

TEST_F(OrderAddressSettingsTest, NoneWhereNothingIsSet) {
    EXPECT_EQ(OrderAddress(), QString());
}

TEST_F(OrderAddressSettingsTest, TheAdministratorsAddressWhereTheUserHasNone) {
    Write(system_, "[Orders]\nAddress=orders@kelmark.example\n");
    EXPECT_EQ(OrderAddress(), "orders@kelmark.example");
    Write(user_, "[Orders]\nAddress=sales@kelmark.example\n");
    EXPECT_EQ(OrderAddress(), "sales@kelmark.example");
}

TEST_F(OrderAddressSettingsTest, AStoredTextThatIsNotOneAddressIsNone) {
    Write(user_, "[Orders]\nAddress=\"a@kelmark.example, b@kelmark.example\"\n");
    EXPECT_EQ(OrderAddress(), QString());
}

TEST_F(OrderAddressSettingsTest, StoringWritesTheUsersSettingsOnly) {
    EXPECT_EQ(StoreOrderAddress(QStringLiteral("orders@kelmark.example")), StoreResult::Stored);
    EXPECT_EQ(OrderAddress(), "orders@kelmark.example");
    EXPECT_TRUE(QFile::exists(user_.filePath(QStringLiteral("Kelmark/Project Setup.conf"))));
    EXPECT_FALSE(QFile::exists(system_.filePath(QStringLiteral("Kelmark/Project Setup.conf"))));
    EXPECT_EQ(StoreOrderAddress(QStringLiteral("orders@kelmark")), StoreResult::NotOneAddress);
    EXPECT_EQ(OrderAddress(), "orders@kelmark.example");
}

} // namespace
