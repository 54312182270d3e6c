// The maker's pages over HTTP: the desk in this process on 127.0.0.1, its
// SQLite store in a temporary folder, a clock the test sets. Sign-in and its
// backoff, the session cookie, CSRF, the status form, downloads, and texts
// from a crafted file shown as typed.

#include "Credentials.h"
#include "DeskServer.h"
#include "FixtureOrders.h"
#include "ProjectFile.h"
#include "SqliteStore.h"

#include "DeskTestFiles.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zip.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace kelmark::desk;

namespace {

// SetUp gives this one password to each maker, so a test that signs in needs only a name.
constexpr std::string_view kPassword = "a long pass phrase";
// The desk's clock counts milliseconds, while the store's FindSession takes seconds, hence the
// division by 1000 where a test asks the store directly.
constexpr std::int64_t kStartMs = 1797588000000; // 2026-12-18T10:00:00Z
constexpr std::string_view kWrong = "The name or the password is wrong.";

bool Has(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The value of a cookie a response sets, and the whole Set-Cookie line.
struct SetCookie {
    std::string value, line;
};
std::optional<SetCookie> CookieSet(const httplib::Response& response, const std::string& name) {
    // A response can carry several Set-Cookie lines, and these must be read one by one by index.
    for (std::size_t i = 0; i < response.get_header_value_count("Set-Cookie"); ++i) {
        const std::string line = response.get_header_value("Set-Cookie", i);
        // The equals sign belongs to the comparison, so a cookie whose longer name merely begins
        // with this one is not taken for it.
        if (line.starts_with(name + "=")) {
            const std::size_t start = name.size() + 1;
            // For kelmark_desk_session, 20 characters long, the value starts at 21 and runs to the
            // first semicolon. Without a semicolon the count is larger than what is left, and
            // substr stops at the end of the line.
            return SetCookie{line.substr(start, line.find(';') - start), line};
        }
    }
    return std::nullopt;
}

// The value of the first hidden csrf field of a page.
std::string CsrfOf(const std::string& html) {
    // Bound to the exact markup of the page: if the attributes change their order or spacing,
    // nothing is found and the result is empty.
    constexpr std::string_view kField = R"(name="csrf" value=")";
    const auto start = html.find(kField);
    if (start == std::string::npos) {
        return {};
    }
    const auto begin = start + kField.size();
    return html.substr(begin, html.find('"', begin) - begin);
}

// Gives the names of the entries only; the tests here check which files a run holds, while their
// bytes are compared in the tests without HTTP.
std::set<std::string> ZipEntries(const std::string& archive) {
    std::set<std::string> names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        // The source is still ours after a failed open; after a successful one zip_close releases
        // it.
        zip_source_free(source);
        // ADD_FAILURE marks the test as failed and goes on, which lets a function with a return
        // value report it; the empty set then goes back to the caller.
        ADD_FAILURE() << "no zip archive: " << zip_error_strerror(&error);
        return names;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        names.insert(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    }
    zip_close(zip);
    return names;
}

std::string FileOf(kelmark::WizardEntries entries) {
    // A fixed time goes into the file instead of the current one, so the same entries do not give
    // other bytes merely because the test runs later.
    return kelmark::BuildProjectFile(entries, kRawFixtureTime);
}

// What a signed-in browser sends: the session's cookie, and the token its
// forms carry.
struct Browser {
    std::string cookie; // "kelmark_desk_session=…"
    std::string csrf;
    // Takes the extra headers by value, so adding the cookie does not touch the caller's own set.
    httplib::Headers Headers(httplib::Headers more = {}) const {
        more.emplace("Cookie", cookie);
        return more;
    }
};

// Runs a desk for each test and talks to it over HTTP. The store and its folder last for the whole
// test, while each Start makes a new server on top of them, so a test can change the settings and
// still find its orders and makers. Tests call Start before any request.
class DeskPages : public ::testing::Test {
protected:
    // Makers are written straight to the store, without going through a page. The server is left
    // to the test, which may want settings of its own.
    void SetUp() override {
        store_ = std::make_unique<SqliteStore>((folder_.Path() / "orders.sqlite").string());
        for (const char* maker : {"ana", "ben", "cy"}) {
            store_->SetMakerPassword(maker, HashSecret(kPassword));
        }
    }
    // Also runs when an ASSERT has ended the test early. Without it a running thread would be
    // destroyed unjoined, which ends the process.
    void TearDown() override { Stop(); }

    void Start(const std::function<void(DeskSettings&)>& change = {}) {
        // Allows a second Start within a test: the old server is gone before the new one uses the
        // same store.
        Stop();
        DeskSettings settings;
        settings.data = folder_.Path().string();
        settings.port = 0;
        // With zero here, the test that posts 52 orders while the clock stands still gets each of
        // them accepted.
        settings.maxOrdersPerMinute = 0;
        settings.threads = 2;
        // An empty function counts as false, so Start() keeps the values above. A given one runs
        // after them and can override each of them.
        if (change) {
            change(settings);
        }
        server_ = std::make_unique<DeskServer>(*store_, settings);
        // Set before Run starts, so that no request is served by another clock. The desk's time
        // then moves only when a test changes nowMs_.
        server_->Context().nowMs = [this] { return nowMs_.load(); };
        const auto port = server_->Bind();
        ASSERT_TRUE(port);
        port_ = *port;
        thread_ = std::thread([this] { server_->Run(); });
    }
    void Stop() {
        if (server_) {
            // The order matters: Stop makes Run return, the join waits for that, and only then may
            // the server that the thread was using be destroyed.
            server_->Stop();
            thread_.join();
            server_.reset();
        }
    }

    // A new client for each call, which remembers no cookies. What a request carries is just what
    // the test puts into its headers.
    httplib::Client Client() const { return httplib::Client("127.0.0.1", port_); }

    OrderId PostOrder(const std::string& bytes) {
        auto answer = Client().Post("/api/orders", bytes, "application/x-kelmark-project");
        EXPECT_TRUE(answer && answer->status == 201) << (answer ? answer->body : "no answer");
        // The prefix named here is 12 characters long, so /api/orders/7 leaves 7.
        const std::string id = answer->get_header_value("Location").substr(12); // /api/orders/
        return std::stoll(id);
    }

    // The sign-in form's answer to a name and password, with the form's own
    // token and cookie.
    httplib::Result TrySignIn(const std::string& name, std::string_view password,
                              httplib::Headers headers = {}) {
        auto client = Client();
        // The caller's headers go with both the form and its answer, so a forwarded address or
        // protocol is the same for the two requests.
        auto form = client.Get("/desk/sign-in", headers);
        EXPECT_TRUE(form && form->status == 200);
        const auto token = CookieSet(*form, "kelmark_desk_sign_in");
        EXPECT_TRUE(token);
        // The desk expects its token twice, in this cookie and in the form's csrf field; a post
        // with only one of them is refused.
        headers.emplace("Cookie", "kelmark_desk_sign_in=" + token->value);
        return client.Post("/desk/sign-in", headers,
                           httplib::Params{{"csrf", CsrfOf(form->body)},
                                           {"name", name},
                                           {"password", std::string(password)}});
    }

    Browser SignIn(const std::string& name = "ana") {
        auto answer = TrySignIn(name, kPassword);
        EXPECT_TRUE(answer && answer->status == 303);
        const auto session = CookieSet(*answer, "kelmark_desk_session");
        EXPECT_TRUE(session);
        Browser browser{"kelmark_desk_session=" + session->value, ""};
        // The sign-in answer is a redirect without a form, so the session's token is read from the
        // queue page. The same token serves the status form and the sign-out.
        auto queue = Client().Get("/desk/", browser.Headers());
        EXPECT_TRUE(queue && queue->status == 200);
        browser.csrf = CsrfOf(queue->body);
        return browser;
    }

    // Adds no token by itself; callers put csrf among the fields.
    httplib::Result ChangeStatus(const Browser& browser, OrderId id, httplib::Params fields) {
        return Client().Post("/desk/orders/" + std::to_string(id) + "/status", browser.Headers(),
                             fields);
    }

    // Members are destroyed in reverse order, so the server goes before the store it refers to,
    // and the folder with the database file goes last.
    TemporaryFolder folder_{"desk-pages"};
    std::unique_ptr<SqliteStore> store_;
    // Atomic because the server's threads read it while the test moves it forward.
    std::atomic<std::int64_t> nowMs_{kStartMs};
    std::unique_ptr<DeskServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(DeskPages, SendsASignedOutRequestToTheSignInPage) {
    Start();
    const OrderId id = PostOrder(ReadFixture("raw_64k.0"));
    const std::string order = "/desk/orders/" + std::to_string(id);
    // A live session's secret in the address opens nothing.
    const auto session = CookieSet(*TrySignIn("ana", kPassword), "kelmark_desk_session");
    ASSERT_TRUE(session);
    // None of these requests has a cookie. Order 999999 does not exist, yet gets the same redirect
    // as a real one, so the answer does not tell which orders there are. The posts lack a form
    // token too, but must be redirected and not get 403: the session is looked at first.
    const struct {
        std::string method, path;
    } cases[] = {
        {"GET", "/desk/"},
        {"GET", "/desk/?kelmark_desk_session=" + session->value},
        {"GET", order},
        {"GET", order + "/file"},
        {"GET", order + "/units?count=2&format=bin"},
        {"GET", "/desk/orders/999999"},
        {"POST", order + "/status"},
        {"POST", "/desk/sign-out"},
    };
    for (const auto& c : cases) {
        auto client = Client();
        auto answer = c.method == "GET" ? client.Get(c.path) : client.Post(c.path);
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, 303) << c.method << " " << c.path;
        EXPECT_EQ(answer->get_header_value("Location"), "/desk/sign-in") << c.path;
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store") << c.path;
        EXPECT_TRUE(Has(answer->get_header_value("Content-Security-Policy"), "form-action 'self'"))
            << c.path;
    }
}

TEST_F(DeskPages, WrongSignInsGetOneAnswerWhateverWasWrong) {
    Start();
    // All five come from one address, and the fifth still gets 401. One more case would be
    // answered with 429 by the backoff, so the list cannot grow without moving the clock or
    // changing the address.
    const struct {
        std::string name, password;
    } cases[] = {
        {"ana", "a long pass phrasE"},
        {"nobody", std::string(kPassword)}, // no such maker
        {"ANA", std::string(kPassword)},    // names are as given
        {"", ""},
        {std::string(500, 'a'), std::string(kPassword)},
    };
    for (const auto& c : cases) {
        auto answer = TrySignIn(c.name, c.password);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 401) << c.name;
        EXPECT_TRUE(Has(answer->body, kWrong)) << c.name;
        EXPECT_FALSE(CookieSet(*answer, "kelmark_desk_session")) << c.name;
    }
}

TEST_F(DeskPages, SignInCookieIsHttpOnlyStrictAndSecureOnlyOverTlsBehindTheProxy) {
    // X-Forwarded-Proto counts only when the settings say there is a proxy in front. Otherwise a
    // client could have written it, and the second case expects it to be ignored.
    const struct {
        bool behindProxy;
        const char* forwardedProto;
        bool secure;
    } cases[] = {
        {false, nullptr, false},
        {false, "https", false}, // no proxy to trust
        {true, "http", false},
        {true, "https", true},
    };
    for (const auto& c : cases) {
        // Starts a new desk for each case, over the same store, so the makers need not be added
        // again.
        Start([&](DeskSettings& settings) { settings.behindProxy = c.behindProxy; });
        httplib::Headers headers;
        if (c.forwardedProto) {
            headers.emplace("X-Forwarded-Proto", c.forwardedProto);
        }
        auto answer = TrySignIn("ana", kPassword, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 303);
        EXPECT_EQ(answer->get_header_value("Location"), "/desk/");
        const auto cookie = CookieSet(*answer, "kelmark_desk_session");
        ASSERT_TRUE(cookie);
        // 64 lowercase hexadecimal digits, or 32 bytes written out.
        EXPECT_EQ(cookie->value.size(), 64u);
        EXPECT_EQ(cookie->value.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_TRUE(Has(cookie->line, "; Path=/desk/")) << cookie->line;
        EXPECT_TRUE(Has(cookie->line, "; HttpOnly")) << cookie->line;
        EXPECT_TRUE(Has(cookie->line, "; SameSite=Strict")) << cookie->line;
        // Compares both ways: Secure has to be there in the last case and absent in the others.
        EXPECT_EQ(Has(cookie->line, "; Secure"), c.secure) << cookie->line;
        // The store knows the session by the secret's hash alone.
        const auto session = store_->FindSession(SessionHash(cookie->value), kStartMs / 1000);
        ASSERT_TRUE(session);
        EXPECT_EQ(session->maker, "ana");
        EXPECT_FALSE(store_->FindSession(cookie->value, kStartMs / 1000));
    }
}

// Five failures of a name, or from an address, within 15 minutes: the next
// attempt is not checked, right password or not, until the wait is over.
TEST_F(DeskPages, BacksOffAfterFiveFailedSignInsPerNameAndPerAddress) {
    // Behind a proxy the address comes from X-Forwarded-For, which lets one test act for many
    // clients. Otherwise all attempts would count for 127.0.0.1.
    Start([](DeskSettings& settings) { settings.behindProxy = true; });
    // The second case fills only the address's count, as each name fails once and cy not at all.
    // The third fills only the count of ben, who then comes from an address without failures. So
    // neither count can stand in for the other.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> failures; // name, address
        std::string name, address;                                 // then, rightly
    } cases[] = {
        {"one name from one address",
         {{"ana", "10.0.0.1"},
          {"ana", "10.0.0.1"},
          {"ana", "10.0.0.1"},
          {"ana", "10.0.0.1"},
          {"ana", "10.0.0.1"}},
         "ana",
         "10.0.0.1"},
        {"many names from one address",
         {{"n1", "10.0.0.2"},
          {"n2", "10.0.0.2"},
          {"n3", "10.0.0.2"},
          {"n4", "10.0.0.2"},
          {"n5", "10.0.0.2"}},
         "cy",
         "10.0.0.2"},
        {"one name from many addresses",
         {{"ben", "10.0.1.1"},
          {"ben", "10.0.1.2"},
          {"ben", "10.0.1.3"},
          {"ben", "10.0.1.4"},
          {"ben", "10.0.1.5"}},
         "ben",
         "10.0.1.9"},
    };
    int longestWait = 0;
    for (const auto& c : cases) {
        for (const auto& [name, address] : c.failures) {
            auto failed = TrySignIn(name, "wrong", {{"X-Forwarded-For", address}});
            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->status, 401) << c.what;
        }
        // The password is right this time, so 429 shows that the attempt was turned away on the
        // count alone.
        auto refused = TrySignIn(c.name, kPassword, {{"X-Forwarded-For", c.address}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 429) << c.what;
        EXPECT_FALSE(CookieSet(*refused, "kelmark_desk_session")) << c.what;
        // A missing header reads as an empty string, which atoi turns into 0, and the check below
        // catches that.
        const int wait = std::atoi(refused->get_header_value("Retry-After").c_str());
        EXPECT_GT(wait, 0) << c.what;
        EXPECT_TRUE(Has(refused->body, "wait " + std::to_string(wait) + " seconds")) << c.what;
        longestWait = std::max(longestWait, wait);
    }
    // Another maker from another address is not held up meanwhile.
    auto other = TrySignIn("cy", kPassword, {{"X-Forwarded-For", "10.0.2.1"}});
    // The second case turned cy away for the address alone; from another address the same name
    // signs in at once.
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 303);

    // Moves the desk's clock past the longest of the waits, from seconds to milliseconds, so the
    // test itself does not have to wait.
    nowMs_ += std::int64_t{longestWait} * 1000;
    for (const auto& c : cases) {
        auto answer = TrySignIn(c.name, kPassword, {{"X-Forwarded-For", c.address}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 303) << c.what;
    }
}

TEST_F(DeskPages, RefusesAFormWithoutTheSessionsToken) {
    Start();
    const OrderId id = PostOrder(ReadFixture("raw_64k.0"));
    const Browser browser = SignIn();
    // Makes sure a real token was found; with an empty one several of the cases below would no
    // longer test what they say.
    ASSERT_EQ(browser.csrf.size(), 64u);
    const std::string status = "/desk/orders/" + std::to_string(id) + "/status";
    // No token, an empty one, a wrong one of the right length, the right one in the address
    // instead of the body, and for sign-out none and one that lacks its first character.
    const struct {
        std::string path;
        httplib::Params fields;
    } cases[] = {
        {status, {{"status", "confirmed"}, {"from", "received"}}},
        {status, {{"status", "confirmed"}, {"from", "received"}, {"csrf", ""}}},
        {status, {{"status", "confirmed"}, {"from", "received"}, {"csrf", std::string(64, '0')}}},
        {status + "?csrf=" + browser.csrf, {{"status", "confirmed"}, {"from", "received"}}},
        {"/desk/sign-out", {}},
        {"/desk/sign-out", {{"csrf", browser.csrf.substr(1)}}},
    };
    for (const auto& c : cases) {
        // The session cookie is valid each time, so the 403 can only be due to the token.
        auto answer = Client().Post(c.path, browser.Headers(), c.fields);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 403) << c.path;
    }
    // The refused posts must also have had no effect, which the answer's status alone would not
    // show.
    EXPECT_EQ(store_->FindOrder(id)->status, "received");
    auto queue = Client().Get("/desk/", browser.Headers());
    EXPECT_EQ(queue->status, 200); // still signed in

    // The sign-in form has a token of its own.
    auto withoutCookie =
        Client().Post("/desk/sign-in", httplib::Params{{"csrf", std::string(64, 'a')},
                                                       {"name", "ana"},
                                                       {"password", std::string(kPassword)}});
    ASSERT_TRUE(withoutCookie);
    EXPECT_EQ(withoutCookie->status, 403);
    auto otherToken = Client().Post(
        "/desk/sign-in", {{"Cookie", "kelmark_desk_sign_in=" + std::string(64, 'a')}},
        httplib::Params{
            {"csrf", std::string(64, 'b')}, {"name", "ana"}, {"password", std::string(kPassword)}});
    ASSERT_TRUE(otherToken);
    // Both values have the right length but differ from each other: the field has to equal the
    // cookie.
    EXPECT_EQ(otherToken->status, 403);
    EXPECT_FALSE(CookieSet(*otherToken, "kelmark_desk_session"));
}

TEST_F(DeskPages, ChangesTheStatusInTheMakersNameOrSaysWhyNot) {
    Start();
    const OrderId id = PostOrder(ReadFixture("raw_64k.0"));
    const Browser ben = SignIn("ben");
    const std::string page = "/desk/orders/" + std::to_string(id);

    auto changed = ChangeStatus(ben, id,
                                {{"csrf", ben.csrf},
                                 {"from", "received"},
                                 {"status", "confirmed"},
                                 {"note", "checked by phone"}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 303);
    // Only the beginning is compared, so the address may carry something after the order's page.
    EXPECT_TRUE(changed->get_header_value("Location").starts_with(page));
    const auto history = store_->StatusHistory(id);
    // The receipt of the order is the first line, and the change just made the second.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].status, "confirmed");
    EXPECT_EQ(history[1].who, "ben");
    EXPECT_EQ(history[1].note, "checked by phone");
    // The time is the desk's clock, which still stands at kStartMs.
    EXPECT_EQ(history[1].at, "2026-12-18T10:00:00Z");
    auto shown = Client().Get(page, ben.Headers());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Has(shown->body, "<td>confirmed</td><td>checked by phone</td><td>ben</td>"));

    // from is the status the maker's page showed, which may be out of date. 409 answers a change
    // that the order's present state does not allow, and 400 a field that is wrong by itself, such
    // as an unknown status or a note of 1001 characters.
    const struct {
        std::string from, to, note;
        int status;
        std::string says;
    } refused[] = {
        {"confirmed", "received", "", 409, "cannot go back to received"},
        {"confirmed", "confirmed", "", 409, "cannot go back to confirmed"},
        {"confirmed", "rejected", " ", 409, "needs a note"},
        {"confirmed", "lost", "", 400, "unknown status"},
        {"received", "produced", "", 409, "changed meanwhile"}, // seen before the change
        {"confirmed", "produced", std::string(1001, 'x'), 400, "at most 1000"},
    };
    for (const auto& c : refused) {
        auto answer = ChangeStatus(
            ben, id, {{"csrf", ben.csrf}, {"from", c.from}, {"status", c.to}, {"note", c.note}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status) << c.to;
        EXPECT_TRUE(Has(answer->body, c.says)) << c.to;
        EXPECT_TRUE(Has(answer->body, "class=\"problem\"")) << c.to;
    }
    EXPECT_EQ(store_->FindOrder(id)->status, "confirmed");
    EXPECT_EQ(store_->StatusHistory(id).size(), 2u);

    // A note's length is counted in characters, as the browser counts it.
    std::string longNote;
    // Each é is two bytes in UTF-8, so the note has 1000 characters but 2000 bytes. Counting bytes
    // would refuse it.
    for (int i = 0; i < 1000; ++i) {
        longNote += "\xC3\xA9"; // é
    }
    auto produced = ChangeStatus(
        ben, id,
        {{"csrf", ben.csrf}, {"from", "confirmed"}, {"status", "produced"}, {"note", longNote}});
    ASSERT_TRUE(produced);
    EXPECT_EQ(produced->status, 303);
    // Read back whole, so the note was not cut somewhere in the middle either.
    EXPECT_EQ(store_->StatusHistory(id).back().note, longNote);

    // A shipped order offers no further status.
    auto shipped =
        ChangeStatus(ben, id, {{"csrf", ben.csrf}, {"from", "produced"}, {"status", "shipped"}});
    ASSERT_TRUE(shipped);
    ASSERT_EQ(shipped->status, 303);
    auto done = Client().Get(page, ben.Headers());
    // Shipped is an end: the page says so, and the form's status field is gone.
    EXPECT_TRUE(Has(done->body, "its status no longer changes"));
    EXPECT_FALSE(Has(done->body, "name=\"status\""));
}

TEST_F(DeskPages, DownloadsTheFileAsPostedAndRunsOfUnits) {
    Start();
    const std::string file = ReadFixture("raw_64k.0");
    const OrderId id = PostOrder(file);
    const Browser browser = SignIn();
    const std::string page = "/desk/orders/" + std::to_string(id);

    auto download = Client().Get(page + "/file", browser.Headers());
    ASSERT_TRUE(download);
    EXPECT_EQ(download->status, 200);
    // The file comes back byte for byte as it was posted, not rebuilt from what was read out of
    // it.
    EXPECT_EQ(download->body, file);
    EXPECT_EQ(download->get_header_value("Content-Type"), "application/x-kelmark-project");
    // As an attachment the file is saved by the browser and not shown as a page.
    EXPECT_TRUE(download->get_header_value("Content-Disposition").starts_with("attachment"));

    const struct {
        int count;
        std::string format;
    } runs[] = {{1, "bin"}, {7, "ihex"}, {12, "srec"}};
    for (const auto& [count, format] : runs) {
        auto run =
            Client().Get(page + "/units?count=" + std::to_string(count) + "&format=" + format,
                         browser.Headers());
        ASSERT_TRUE(run);
        EXPECT_EQ(run->status, 200) << run->body;
        EXPECT_EQ(run->get_header_value("Content-Type"), "application/zip");
        const auto entries = ZipEntries(run->body);
        // One file for each unit and the manifest: 7 units make 8 entries.
        EXPECT_EQ(entries.size(), static_cast<std::size_t>(count) + 1) << format;
        EXPECT_TRUE(entries.contains("manifest.csv")) << format;
    }
}

// 2 hexadecimal serial bytes from FFF0: units 1 to 16 fit, the 17th not.
TEST_F(DeskPages, ShowsARunsSerialsAndRefusesRunsThatCannotBe) {
    // A limit of 1000 lets 17 units pass the count check and fail only at the serial field, while
    // 1001 fails at the limit itself.
    Start([](DeskSettings& settings) { settings.maxUnitsPerRun = 1000; });
    const OrderId id = PostOrder(FileOf(Varied(DirectoryFixtureOrder(), [](auto& e) {
        e.serialByteCount = "2";
        e.serialStartNumber = "FFF0";
    })));
    const Browser browser = SignIn();
    const std::string page = "/desk/orders/" + std::to_string(id);

    auto preview = Client().Get(page + "?count=16&format=srec", browser.Headers());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->status, 200);
    // Unit 1 has FFF0 and unit 16 has FFF0 plus 15, which is FFFF, the last number two bytes can
    // hold.
    EXPECT_TRUE(Has(preview->body, "Units 1 to 16 carry the serial numbers <strong>FFF0</strong> "
                                   "to <strong>FFFF</strong>"));
    EXPECT_TRUE(Has(preview->body, R"(<option value="srec" selected>)"));

    // 422 stands for a request that is well formed but that this order cannot fill; 400 for a
    // count or format that is missing, unreadable or out of range.
    const struct {
        std::string query;
        int status;
    } cases[] = {
        {"?count=17&format=bin", 422},   {"?count=0&format=bin", 400}, {"?count=x&format=bin", 400},
        {"?count=1001&format=bin", 400}, {"?count=2&format=hex", 400}, {"?format=bin", 400},
    };
    for (const auto& c : cases) {
        auto run = Client().Get(page + "/units" + c.query, browser.Headers());
        ASSERT_TRUE(run);
        EXPECT_EQ(run->status, c.status) << c.query;
        // A refusal is a page for the maker to read, not an archive with an error inside.
        EXPECT_TRUE(run->get_header_value("Content-Type").starts_with("text/html")) << c.query;
        EXPECT_TRUE(Has(run->body, "class=\"problem\"")) << c.query;
    }
}

// The raw-layout fixture: "Hello" and "World!" around six serial bytes in
// decimal ASCII from 1234, one packet in page 0 of the image.
TEST_F(DeskPages, ShowsTheOrdersSummaryMapAndFileCheck) {
    Start();
    const OrderId id = PostOrder(ReadFixture("raw_64k.0"));
    const Browser browser = SignIn();
    // 100 units from 1234 end at 1234 plus 99, or 1333, the last number looked for below.
    auto page =
        Client().Get("/desk/orders/" + std::to_string(id) + "?count=100", browser.Headers());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    const std::string& html = page->body;
    EXPECT_TRUE(Has(html, "<title>Order " + std::to_string(id) +
                              " \xE2\x80\x93 Kelmark order desk</title>"));
    EXPECT_TRUE(Has(html, "<span class=\"check-code\">WZC8-FWE3</span></h1>"));
    EXPECT_TRUE(Has(html, "<strong>ok</strong>"));
    for (const char* row : {
             "<h3>Contact</h3>",
             "<h3>Device and layout</h3>",
             "<h3>Serial field</h3>",
             "<h3>Texts</h3>",
             "<h3>File</h3>",
             R"(<th scope="row">Mail stop</th><td>MS-12</td>)",
             R"(<th scope="row">First number (unit 1)</th><td>1234</td>)",
             R"(<th scope="row">Last number for 100 units</th><td>1333</td>)",
             R"(<th scope="row">Text 2 bytes (hex)</th><td>57 6F 72 6C 64 21</td>)",
             R"(<th scope="row">Size</th><td>352 bytes</td>)",
             "Units 1 to 100 carry the serial numbers <strong>1234</strong> to "
             "<strong>1333</strong>",
         }) {
        EXPECT_TRUE(Has(html, row)) << row;
    }
    // Counts the table cells whose class begins with the given role. With its closing quote the
    // role must match to the end, and the empty role counts every cell of the map.
    const auto cells = [&html](std::string_view role) {
        const std::string cell = "<td class=\"role-" + std::string(role);
        int count = 0;
        for (auto at = html.find(cell); at != std::string::npos; at = html.find(cell, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(cells(""), 128);
    EXPECT_EQ(cells("text1\""), 5);
    EXPECT_EQ(cells("serial\""), 6);
    EXPECT_EQ(cells("text2\""), 6);
    EXPECT_EQ(cells("crc\""), 2);
    EXPECT_EQ(cells("lead\""), 4);
    EXPECT_EQ(cells("length\""), 1);
    // 5 + 6 + 6 + 2 + 4 + 1 cells make the 24 used ones, which leaves 104 of the 128 unused.
    EXPECT_EQ(cells("unused\""), 128 - 24);
    EXPECT_TRUE(Has(html, "24 of 128 bytes used"));
}

// What a customer typed reaches the page as text, however it reads as HTML.
TEST_F(DeskPages, ShowsTheFilesTextsAsTyped) {
    Start();
    // The first case types HTML into three fields. The second has quotes, an ampersand and letters
    // stored as single bytes, such as FC for ü, which the page has to show as UTF-8, here C3 BC.
    const struct {
        std::function<void(kelmark::WizardEntries&)> change;
        std::vector<std::string> shown; // in the order page's HTML
        std::string listed;             // in the queue's
    } cases[] = {
        {[](auto& e) {
             e.companyName = "<script>alert(1)</script>";
             e.contact = "\"Jo\" <b>";
             e.charText1 = "<img src=x onerror=alert(2)>";
         },
         {"&lt;script&gt;alert(1)&lt;/script&gt;", "&quot;Jo&quot; &lt;b&gt;",
          "&lt;img src=x onerror=alert(2)&gt;"},
         "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {[](auto& e) {
             e.companyName = "O'Brien \"Parts\" & M\xFCller";
             // The literal is split because b and e are hexadecimal digits too: written in one
             // piece, they would be read as part of the escape.
             e.city = "K\xF8"
                      "benhavn";
         },
         {"O&#39;Brien &quot;Parts&quot; &amp; M\xC3\xBCller", "K\xC3\xB8"
                                                               "benhavn"},
         "O&#39;Brien &quot;Parts&quot; &amp; M\xC3\xBCller"},
    };
    const Browser browser = SignIn();
    for (const auto& c : cases) {
        const OrderId id = PostOrder(FileOf(Varied(RawFixtureOrder(), c.change)));
        auto page = Client().Get("/desk/orders/" + std::to_string(id), browser.Headers());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        for (const std::string& shown : c.shown) {
            EXPECT_TRUE(Has(page->body, shown)) << shown;
        }
        auto queue = Client().Get("/desk/", browser.Headers());
        EXPECT_TRUE(Has(queue->body, c.listed)) << c.listed;
        // The raw forms must appear nowhere in either page. This also holds the pages themselves
        // to having no script or img element, since the search cannot tell whose it is.
        for (const std::string* html : {&page->body, &queue->body}) {
            EXPECT_FALSE(Has(*html, "<script")) << c.listed;
            EXPECT_FALSE(Has(*html, "<img")) << c.listed;
            EXPECT_FALSE(Has(*html, "\"Jo\"")) << c.listed;
        }
    }
}

TEST_F(DeskPages, ListsOrdersNewestFirstFiftyToAPage) {
    Start();
    const std::string file = ReadFixture("directory_16k.0");
    std::vector<OrderId> ids;
    // One full page of 50 and two orders more, so the second page is short and the last.
    for (int i = 0; i < 52; ++i) {
        ids.push_back(PostOrder(file));
    }
    const Browser browser = SignIn();
    // Collects the order numbers from the links that open each row, in the order the page shows
    // them.
    const auto rows = [](const std::string& html) {
        std::vector<std::string> links;
        constexpr std::string_view kRow = R"(<tr><th scope="row"><a href="/desk/orders/)";
        for (auto at = html.find(kRow); at != std::string::npos; at = html.find(kRow, at + 1)) {
            const auto begin = at + kRow.size();
            links.push_back(html.substr(begin, html.find('"', begin) - begin));
        }
        return links;
    };
    auto first = Client().Get("/desk/", browser.Headers());
    ASSERT_TRUE(first);
    const auto firstRows = rows(first->body);
    ASSERT_EQ(firstRows.size(), 50u);
    // The first page runs from ids[51] down to ids[2], which makes 50 rows and leaves ids[1] and
    // ids[0] for the second.
    EXPECT_EQ(firstRows.front(), std::to_string(ids[51]));
    EXPECT_EQ(firstRows.back(), std::to_string(ids[2]));
    EXPECT_TRUE(Has(first->body, "Signed in as <strong>ana</strong>"));
    // The link names the last order shown, and the next page lists those below it. Orders that
    // arrive in between therefore do not shift the rows.
    EXPECT_TRUE(Has(first->body, "href=\"/desk/?after=" + std::to_string(ids[2]) + "\""));

    auto second = Client().Get("/desk/?after=" + std::to_string(ids[2]), browser.Headers());
    ASSERT_TRUE(second);
    EXPECT_EQ(rows(second->body),
              (std::vector<std::string>{std::to_string(ids[1]), std::to_string(ids[0])}));
    // No further orders, so no link to a next page.
    EXPECT_FALSE(Has(second->body, "?after="));
    EXPECT_EQ(Client().Get("/desk/?after=x", browser.Headers())->status, 400);
}

TEST_F(DeskPages, SignOutAndExpiryEndTheSession) {
    Start([](DeskSettings& settings) { settings.sessionHours = 2; });
    // Two sessions, so the test can see that signing out ends just the one.
    const Browser leaving = SignIn("ana");
    const Browser staying = SignIn("ben");

    auto out =
        Client().Post("/desk/sign-out", leaving.Headers(), httplib::Params{{"csrf", leaving.csrf}});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 303);
    EXPECT_EQ(out->get_header_value("Location"), "/desk/sign-in");
    const auto cleared = CookieSet(*out, "kelmark_desk_session");
    ASSERT_TRUE(cleared);
    // An empty value with Max-Age=0 tells the browser to drop the cookie at once.
    EXPECT_EQ(cleared->value, "");
    EXPECT_TRUE(Has(cleared->line, "Max-Age=0"));

    // Sends the old cookie all the same, as a browser that kept it would. The session has to be
    // over on the desk's side too.
    auto old = Client().Get("/desk/", leaving.Headers());
    EXPECT_EQ(old->status, 303);
    EXPECT_EQ(Client().Get("/desk/", staying.Headers())->status, 200);

    // Exactly the two hours of sessionHours: at that moment the session already counts as expired.
    nowMs_ += 2 * 3600 * 1000;
    auto expired = Client().Get("/desk/", staying.Headers());
    EXPECT_EQ(expired->status, 303);
    EXPECT_EQ(expired->get_header_value("Location"), "/desk/sign-in");
    // The next sign-in clears expired sessions from the store.
    const std::string stayingHash =
        SessionHash(staying.cookie.substr(staying.cookie.find('=') + 1));
    // Asked as of time 0, before the session's expiry, the store still finds it. So it has only
    // expired so far and not been removed, and the same question after cy signs in shows the
    // removal.
    EXPECT_TRUE(store_->FindSession(stayingHash, 0));
    SignIn("cy");
    EXPECT_FALSE(store_->FindSession(stayingHash, 0));
}

} // namespace
