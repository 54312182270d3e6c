/*
 * Serves the desk's pages to its makers: signing in and out, the queue of orders, one order with
 * its status form, and the downloads of its file and of a production run. AddMakerPages binds the
 * paths to handlers; the queue, the order paths and the sign-out go through SignedIn, which finds
 * the session by its cookie, checks a posted form's token and only then calls the page. Order
 * pages start with PathOrder, build their HTML as strings and send it with SendPage, while a
 * change that succeeds ends in Redirect. The handlers hold the DeskContext by reference, so it
 * must outlive the server.
 */
#include "MakerPages.h"

#include "CodePage.h"
#include "Credentials.h"
#include "DeskServer.h"
#include "DeskStyle.h"
#include "HtmlText.h"
#include "OrderDownloads.h"
#include "OrderIntake.h"
#include "OrderStatus.h"
#include "ProductionRun.h"
#include "ProductionZip.h"
#include "ProjectFile.h"
#include "SignInBackoff.h"
#include "SummaryContent.h"
#include "SummaryHtml.h"
#include "WholeNumber.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

namespace kelmark::desk {
namespace {

constexpr std::string_view kSessionCookie = "kelmark_desk_session";
// The sign-in form's token before there is a session (see SignInToken).
constexpr std::string_view kSignInCookie = "kelmark_desk_sign_in";
// With default-src 'none' and no script-src, no script runs, and inline styles are refused as
// well: the pages must manage with plain forms and the style sheet. A page that needs more needs a
// change here too.
constexpr const char* kPagePolicy =
    "default-src 'none'; style-src 'self'; img-src 'self' data:; form-action 'self'; "
    "base-uri 'none'; frame-ancestors 'none'";
constexpr std::string_view kWrongSignIn = "The name or the password is wrong.";
constexpr std::size_t kQueuePage = 50;
// As hex text a secret has twice as many characters, 64, which is the length SignInToken asks of a
// cookie.
constexpr std::size_t kSecretBytes = 32;
// SignInPage writes this limit out as maxlength 64, and StatusSection writes the note's as
// maxlength 1000, so a change here has to be made there too.
constexpr std::size_t kLongestName = 64;
constexpr std::size_t kLongestPassword = 1024;
constexpr std::size_t kLongestNote = 1000;

using Fields = std::map<std::string, std::string>;

// What the pages share beyond the desk's context.
struct PagesState {
    // One for all sign-ins, so that failures add up from request to request; one made for each
    // request would start empty every time.
    SignInBackoff backoff;
    // A stored hash no password matches: an unknown name costs the same
    // hashing as a known one, so the answer's time does not tell them apart.
    std::string decoyHash = HashSecret(HexText(RandomBytes(kSecretBytes)));
};

// Sessions are reckoned in whole seconds, the desk's clock in milliseconds. The division drops the
// rest: 1999 ms is second 1.
std::int64_t NowSeconds(const DeskContext& desk) {
    return desk.nowMs() / 1000;
}

// Equal texts, compared in a time that does not depend on where they differ.
bool SameToken(std::string_view given, std::string_view expected) {
    // An empty expected text matches nothing, so a form without a token does not pass against a
    // cookie with an empty value.
    if (given.size() != expected.size() || expected.empty()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        // A bit that differs once stays set, so the loop needs no early return and goes through
        // the whole text even when the first character is wrong.
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    }
    return difference == 0;
}

// The first value of a cookie the request carries. Only the Cookie header
// is read: a session is never taken from the address.
std::optional<std::string> CookieValue(const httplib::Request& request, std::string_view name) {
    // A request may carry its cookies in more than one header line, so they are searched in turn.
    const std::size_t headers = request.get_header_value_count("Cookie");
    for (std::size_t h = 0; h < headers; ++h) {
        const std::string header = request.get_header_value("Cookie", h);
        std::size_t start = 0;
        while (start < header.size()) {
            std::size_t end = header.find(';', start);
            if (end == std::string::npos) {
                end = header.size();
            }
            std::string_view pair(header.data() + start, end - start);
            // Browsers put a blank after each semicolon; left in place, it would become part of
            // the second cookie's name, which would then never match.
            while (!pair.empty() && pair.front() == ' ') {
                pair.remove_prefix(1);
            }
            const auto equals = pair.find('=');
            // Only the first equals sign divides the pair, so a value may hold one itself: "a=b=c"
            // gives "b=c". A pair without one is passed over.
            if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
                return std::string(pair.substr(equals + 1));
            }
            // Steps over the semicolon. After the last pair this lies beyond the end, which ends
            // the loop.
            start = end + 1;
        }
    }
    return std::nullopt;
}

// A form's fields, from the body alone (httplib merges the address's query
// into the request's parameters; a form's token must come in its body).
Fields FormFields(const httplib::Request& request) {
    Fields fields;
    const std::string type = request.get_header_value("Content-Type");
    // Compares only the beginning, as a charset may follow the type. A body of another type gives
    // no fields, so it has no token either and the form is refused.
    if (!type.starts_with("application/x-www-form-urlencoded")) {
        return fields;
    }
    httplib::Params params;
    httplib::detail::parse_query_text(request.body, params);
    for (auto& [name, value] : params) {
        fields.emplace(name, value); // the first of a name
    }
    return fields;
}

// A field that is missing reads as an empty text, so callers check once for both; SameToken then
// turns a missing token down by its length.
std::string Field(const Fields& fields, const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

// The characters of a UTF-8 text, as the browser counts a field's length.
std::size_t Characters(std::string_view text) {
    // Counts the bytes that begin a character and leaves out the continuation bytes, whose top two
    // bits are 10: "é" is the bytes C3 A9 and counts as 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Came over TLS, as the proxy in front of the desk says.
bool OverTls(const DeskContext& desk, const httplib::Request& request) {
    // Without a proxy the header is ignored, because then it is only what the client itself wrote.
    return desk.settings.behindProxy && request.get_header_value("X-Forwarded-Proto") == "https";
}

void SetCookie(const DeskContext& desk, const httplib::Request& request,
               httplib::Response& response, std::string_view name, std::string_view value,
               bool remove = false) {
    // A cookie is removed by setting it again with the same name and path, so both cases share
    // this line. The path also keeps the cookie from being sent to the pages outside /desk/. With
    // no Max-Age the browser drops it when its own session ends; how long a sign-in lasts is kept
    // in the store.
    std::string cookie = Cat(name, "=", value, "; Path=/desk/; HttpOnly; SameSite=Strict");
    if (remove) {
        cookie += "; Max-Age=0";
    }
    if (OverTls(desk, request)) {
        cookie += "; Secure";
    }
    // In httplib set_header adds a header and replaces none, so SignIn can set one cookie and
    // remove another in the same answer.
    response.set_header("Set-Cookie", cookie);
}

// The headers of every answer under /desk/.
void PageHeaders(httplib::Response& response) {
    response.set_header("Content-Security-Policy", kPagePolicy);
    // Keeps orders and form tokens out of caches, the browser's own included. The style sheet does
    // not come through here, as it may be kept.
    response.set_header("Cache-Control", "no-store");
}

void SendPage(httplib::Response& response, int status, const std::string& html) {
    response.status = status;
    response.set_content(html, "text/html; charset=utf-8");
}

void Redirect(httplib::Response& response, const std::string& location) {
    // 303 makes the browser fetch the new place with GET, so reloading after a posted form repeats
    // the page and not the post.
    response.status = 303;
    response.set_header("Location", location);
}

// Takes plain text, not HTML: a text that is escaped already would show its entities. The alert
// role has a screen reader speak it.
std::string Problem(std::string_view text) {
    return Cat("<p class=\"problem\" role=\"alert\">", Escape(text), "</p>\n");
}

// A page that says only what went wrong, with a way back.
std::string ProblemPage(std::string_view title, std::string_view text, const SignedInAs& maker,
                        const std::string& back, std::string_view backText) {
    // The title is handed to PageFrame as plain text because the frame escapes it; the heading is
    // made here and needs its own Escape.
    return PageFrame(title, &maker,
                     Cat("<h1>", Escape(title), "</h1>\n", Problem(text), "<p><a href=\"",
                         Escape(back), "\">", Escape(backText), "</a></p>\n"));
}

// ---- Sign-in ----

// The sign-in form is guarded against a forged sign-in by a token before
// the session: a random cookie of its own (HttpOnly, SameSite=Strict) that
// the form's hidden field repeats (double submit). This works whatever the
// browser sends as Origin (some strip it) and whatever host name a proxy
// puts in front of the desk, which an Origin check would have to be told.
std::string SignInToken(const httplib::Request& request) {
    const auto cookie = CookieValue(request, kSignInCookie);
    // A cookie that looks like a token made here is used again, so that opening the form in a
    // second tab does not spoil the one in the first. Anything else, such as a text of another
    // length, is replaced by a fresh token.
    if (cookie && cookie->size() == kSecretBytes * 2 &&
        cookie->find_first_not_of("0123456789abcdef") == std::string::npos) {
        return *cookie;
    }
    return HexText(RandomBytes(kSecretBytes));
}

// The sign-in form; the keyboard starts in the name, or in the password when
// the name is filled in again after a failed sign-in.
std::string SignInPage(std::string_view token, std::string_view name, std::string_view problem) {
    std::string body = "<div class=\"sign-in card\">\n<h1>Sign in</h1>\n";
    if (!problem.empty()) {
        body += Problem(problem);
    }
    body +=
        Cat("<form method=\"post\" action=\"/desk/sign-in\" class=\"stack\">\n", CsrfField(token),
            "\n<div><label for=\"name\">Name</label>"
            "<input id=\"name\" name=\"name\" autocomplete=\"username\" required "
            "maxlength=\"64\"",
            name.empty() ? " autofocus" : "", " value=\"", Escape(name),
            "\"></div>\n<div><label for=\"password\">Password</label>"
            "<input id=\"password\" name=\"password\" type=\"password\" "
            "autocomplete=\"current-password\" required",
            name.empty() ? "" : " autofocus",
            "></div>\n"
            "<div><button type=\"submit\">Sign in</button></div>\n</form>\n</div>\n");
    return PageFrame("Sign in", nullptr, body);
}

// The store is asked by hash, because SignIn saved SessionHash(secret) and not the secret itself,
// which only the browser keeps. Nothing comes back when the cookie is missing or empty, and
// callers treat that as not signed in.
std::optional<Session> CurrentSession(DeskContext& desk, const httplib::Request& request) {
    const auto secret = CookieValue(request, kSessionCookie);
    if (!secret || secret->empty()) {
        return std::nullopt;
    }
    return desk.store.FindSession(SessionHash(*secret), NowSeconds(desk));
}

void ShowSignIn(DeskContext& desk, const httplib::Request& request, httplib::Response& response) {
    PageHeaders(response);
    if (CurrentSession(desk, request)) {
        Redirect(response, "/desk/");
        return;
    }
    const std::string token = SignInToken(request);
    // The cookie and the hidden field must hold the same text, since SignIn compares the two; both
    // are therefore made from this one token.
    SetCookie(desk, request, response, kSignInCookie, token);
    SendPage(response, 200, SignInPage(token, "", ""));
}

// The order of the steps matters: first the form's token, then the backoff, then the password. A
// form without its token thus never reaches the backoff, and a client told to wait costs no
// password hashing. Only a password that matches clears the backoff and opens a session.
void SignIn(DeskContext& desk, PagesState& state, const httplib::Request& request,
            httplib::Response& response) {
    PageHeaders(response);
    const Fields fields = FormFields(request);
    const auto cookie = CookieValue(request, kSignInCookie);
    // The cookie may have gone since the form was shown. The page sent back carries a cookie and a
    // field that agree again, so the maker can sign in straight from it.
    if (!cookie || !SameToken(Field(fields, "csrf"), *cookie)) {
        const std::string token = SignInToken(request);
        SetCookie(desk, request, response, kSignInCookie, token);
        SendPage(response, 403,
                 SignInPage(token, "",
                            "This sign-in form has expired or did not come from this desk. "
                            "Please sign in again."));
        return;
    }
    const std::string name = Field(fields, "name");
    const std::string password = Field(fields, "password");
    // A name longer than any maker's is counted by its first part, so that
    // the backoff keeps no long texts.
    const std::vector<std::string> keys = {
        Cat("address ", desk.ClientAddress(request)),
        Cat("name ", std::string_view(name).substr(0, kLongestName + 1))};
    // The prefixes in the keys keep a name that looks like an address from sharing that address's
    // count. A name of 70 bytes is counted by its first 65, one more than the limit, so it cannot
    // fall together with a name of 64 that may exist. A value returned is the number of seconds to
    // wait.
    if (const auto wait = state.backoff.Take(keys, desk.nowMs())) {
        response.set_header("Retry-After", std::to_string(*wait));
        SendPage(response, 429,
                 SignInPage(*cookie, name,
                            Cat("Too many sign-ins failed. Please wait ", std::to_string(*wait),
                                " seconds and try again.")));
        return;
    }
    std::optional<std::string> hash;
    // Input that is too long is not looked up. The hash then stays empty, and the sign-in fails
    // below just as for an unknown name.
    if (name.size() <= kLongestName && password.size() <= kLongestPassword) {
        hash = desk.store.MakerPasswordHash(name);
    }
    // Worked out before hash is tested: joined into the condition below, behind !hash, the
    // comparison would be skipped for an unknown name and the decoy would do nothing.
    const bool matches = SecretMatches(hash.value_or(state.decoyHash), password);
    if (!hash || !matches) {
        // The same status and text for an unknown name and a wrong password, so the answer does
        // not say which of the two it was.
        SendPage(response, 401, SignInPage(*cookie, name, kWrongSignIn));
        return;
    }
    state.backoff.Succeeded(keys);
    const std::int64_t now = NowSeconds(desk);
    // Clearing up with each sign-in that succeeds keeps expired sessions from piling up while the
    // desk is in use.
    desk.store.RemoveExpiredSessions(now);
    // Made anew for each sign-in; a value the browser brought along is never taken over as the
    // session's secret.
    const std::string secret = HexText(RandomBytes(kSecretBytes));
    // The form token is a second random text and not derived from the secret, because it is
    // written into the pages while the secret stays in an HttpOnly cookie. With 12 session hours
    // the end lies 12 * 3600 = 43200 seconds from now.
    desk.store.AddSession(Session{SessionHash(secret), name, HexText(RandomBytes(kSecretBytes)),
                                  now + std::int64_t{desk.settings.sessionHours} * 3600});
    SetCookie(desk, request, response, kSessionCookie, secret);
    // The sign-in token has done its work; the next sign-in form makes a new one.
    SetCookie(desk, request, response, kSignInCookie, "", true);
    Redirect(response, "/desk/");
}

// ---- What every signed-in page does first ----

using PageHandler =
    std::function<void(const httplib::Request&, httplib::Response&, const Session&, const Fields&)>;

// Answers a request of a signed-in maker; sends anyone else to the sign-in
// page, and refuses a form posted without the session's token.
httplib::Server::Handler SignedIn(DeskContext& desk, bool posted, PageHandler handler) {
    return [&desk, posted, handler = std::move(handler)](const httplib::Request& request,
                                                         httplib::Response& response) {
        PageHeaders(response);
        const auto session = CurrentSession(desk, request);
        if (!session) {
            Redirect(response, "/desk/sign-in");
            return;
        }
        Fields fields;
        // Fixed when the path is registered, and it has to be true for a path that changes
        // something: only then is the token checked. With false the handler gets empty fields,
        // whatever the request's body holds.
        if (posted) {
            fields = FormFields(request);
            if (!SameToken(Field(fields, "csrf"), session->csrfToken)) {
                const SignedInAs maker{session->maker, session->csrfToken};
                SendPage(response, 403,
                         ProblemPage("Not done",
                                     "This form did not come from this desk's page "
                                     "or has expired; nothing was changed.",
                                     maker, "/desk/", "Back to the orders"));
                return;
            }
        }
        handler(request, response, *session, fields);
    };
}

SignedInAs MakerOf(const Session& session) {
    return {session.maker, session.csrfToken};
}

void SignOut(DeskContext& desk, const httplib::Request& request, httplib::Response& response,
             const Session& session) {
    // The session leaves the store first, so a copy of the cookie kept elsewhere stops working as
    // well. Removing only the browser's cookie would leave the session valid until it expires.
    desk.store.RemoveSession(session.idHash);
    SetCookie(desk, request, response, kSessionCookie, "", true);
    Redirect(response, "/desk/sign-in");
}

// ---- The queue ----

std::string OrderLink(OrderId id) {
    return Cat("/desk/orders/", std::to_string(id));
}

// An ISO-8601 UTC time as a person reads it ("2026-12-18 10:22:33 UTC"),
// the machine's form beside it.
std::string TimeHtml(std::string_view iso) {
    std::string shown(iso);
    // Rewrites only the 20 characters of a time to the second, with the T at position 10 and a Z
    // at the end. Another text, such as one with fractions of a second, is shown as it stands.
    if (shown.size() == 20 && shown[10] == 'T' && shown.back() == 'Z') {
        shown[10] = ' ';
        shown.pop_back();
        shown += " UTC";
    }
    return Cat("<time datetime=\"", Escape(iso), "\">", Escape(shown), "</time>");
}

std::string StatusBadge(std::string_view status) {
    return Cat("<span class=\"status\">", Escape(status), "</span>");
}

void ShowQueue(DeskContext& desk, const httplib::Request& request, httplib::Response& response,
               const Session& session) {
    const SignedInAs maker = MakerOf(session);
    std::optional<OrderId> after;
    if (request.has_param("after")) {
        // A parameter that is there but is no whole number from 1 up is refused and not ignored;
        // otherwise a mistyped address would show the newest orders as if they were the page asked
        // for.
        after = Whole<OrderId>(request.get_param_value("after"), 1, INT64_MAX);
        if (!after) {
            SendPage(response, 400,
                     ProblemPage("Orders", "The page of orders asked for is no order number.",
                                 maker, "/desk/", "The newest orders"));
            return;
        }
    }
    // One more than shown tells whether there are older ones.
    auto orders = desk.store.ListOrders(static_cast<int>(kQueuePage + 1), after);
    const bool more = orders.size() > kQueuePage;
    // Of 51 orders found the last is cut off before the table is built, so that orders.back()
    // further down is the last one shown and the link to older orders leads on to the one dropped
    // here.
    if (more) {
        orders.resize(kQueuePage);
    }
    std::string body = "<h1>Orders</h1>\n";
    // With a number given, an empty list only means that nothing lies before it; the desk may
    // still hold orders.
    if (orders.empty()) {
        body += after ? "<p>No older orders.</p>\n" : "<p>No orders yet.</p>\n";
    } else {
        body += Cat(ScrollBox("Orders"), "<table class=\"queue\">\n<caption>",
                    after ? Cat("Orders before number ", std::to_string(*after))
                          : std::string("The newest orders"),
                    ", newest first</caption>\n<thead><tr><th scope=\"col\">Order</th>"
                    "<th scope=\"col\">Received</th><th scope=\"col\">Company</th>"
                    "<th scope=\"col\">Device</th><th scope=\"col\">Check code</th>"
                    "<th scope=\"col\">Verdict</th><th scope=\"col\">Status</th></tr></thead>\n"
                    "<tbody>\n");
        for (const OrderRecord& order : orders) {
            body += Cat("<tr><th scope=\"row\"><a href=\"", OrderLink(order.id), "\">",
                        std::to_string(order.id), "</a></th><td>", TimeHtml(order.received),
                        "</td><td class=\"company\">", Escape(order.company), "</td><td>",
                        Escape(order.device), "</td><td class=\"check-code\">",
                        Escape(order.checkCode), "</td><td>", Escape(order.verdict), "</td><td>",
                        StatusBadge(order.status), "</td></tr>\n");
        }
        body += "</tbody>\n</table>\n</div>\n";
    }
    if (after || more) {
        body += "<nav class=\"pager\" aria-label=\"Pages of orders\">";
        if (after) {
            body += "<a href=\"/desk/\">The newest orders</a>";
        }
        // The link names the last order shown and not a page number, so orders that come in
        // meanwhile do not shift the pages. More than 50 were found here, so the list is not empty
        // and back() has something to give.
        if (more) {
            body += Cat("<a href=\"/desk/?after=", std::to_string(orders.back().id),
                        "\">Older orders</a>");
        }
        body += "</nav>\n";
    }
    SendPage(response, 200, PageFrame("Orders", &maker, body));
}

// ---- One order ----

// What the order page shows beyond the order: a refused status change with
// what was asked, and a production run's count and format.
struct OrderPageExtras {
    std::string statusProblem;
    // Put back into the form, so that a refused change does not cost the maker the note already
    // typed.
    std::string askedStatus, askedNote;
    // Holds a count only when a valid one was asked for. Without it the form starts at 1 and no
    // serial numbers are shown.
    std::optional<std::uint64_t> runCount;
    std::string runFormat = "bin";
    std::string runProblem;
};

std::string RunPreview(const std::string& file, std::uint64_t count) {
    try {
        // Throws when the file gives no production run. The catch below turns that into a message,
        // so the rest of the order page still appears.
        const units::ProductionRun run(inspect::InputInMemory("order", file));
        // Asked before the serial numbers are formed, so a count that runs past the counter's
        // range gets an explanation and not a last number that does not exist.
        if (const auto overflow = run.FirstOverflow(1, count)) {
            return Problem(
                overflow->Describe(std::string(run.CountStyle()), run.Order().serialByteCount));
        }
        // The serial numbers come as Windows-1252 text while the page is UTF-8, so they are
        // converted first and escaped after that.
        return Cat("<p>Units 1 to ", std::to_string(count), " carry the serial numbers <strong>",
                   Escape(Windows1252ToUtf8(run.ShownSerial(1))), "</strong> to <strong>",
                   Escape(Windows1252ToUtf8(run.ShownSerial(count))), "</strong>.</p>\n");
    } catch (const std::exception& refused) {
        return Problem(Cat("No production run: ", refused.what()));
    }
}

// The first of each pair is what the form sends back, so it must be a name that ParseImageFormat
// accepts; AskedRun turns others down.
constexpr std::pair<std::string_view, std::string_view> kFormats[] = {
    {"bin", "Binary (.bin)"}, {"ihex", "Intel HEX (.hex)"}, {"srec", "Motorola S-record (.srec)"}};

// One form with two buttons. The first sends the count and format to the order page itself, which
// comes back with the preview; the second has a formaction of its own and sends the same fields to
// /units for the download. As both are GETs, the form carries no token.
std::string RunSection(const DeskContext& desk, const OrderRecord& order, const std::string& file,
                       const OrderPageExtras& extras) {
    const std::string id = std::to_string(order.id);
    std::string html = Cat("<section aria-labelledby=\"run\">\n<h2 id=\"run\">Production run</h2>\n"
                           "<form method=\"get\" action=\"",
                           OrderLink(order.id),
                           "#run\" class=\"row\">\n<div><label for=\"count\">Units</label>"
                           "<input id=\"count\" name=\"count\" type=\"number\" min=\"1\" max=\"",
                           std::to_string(desk.settings.maxUnitsPerRun),
                           "\" inputmode=\"numeric\" required value=\"",
                           extras.runCount ? std::to_string(*extras.runCount) : std::string("1"),
                           "\"></div>\n<div><label for=\"format\">Format</label>"
                           "<select id=\"format\" name=\"format\">");
    for (const auto& [value, caption] : kFormats) {
        html += Cat("<option value=\"", value, "\"", value == extras.runFormat ? " selected" : "",
                    ">", caption, "</option>");
    }
    html += Cat("</select></div>\n<div><button type=\"submit\" class=\"secondary\">Show the "
                "serial numbers</button></div>\n<div><button type=\"submit\" formaction=\"",
                OrderLink(order.id), "/units\">Download the run (zip)</button></div>\n</form>\n");
    // A problem goes before the preview: with a count of 5 and an unknown format the count is
    // valid, yet only the complaint is shown.
    if (!extras.runProblem.empty()) {
        html += Problem(extras.runProblem);
    } else if (extras.runCount) {
        html += RunPreview(file, *extras.runCount);
    }
    html += "</section>\n";
    return html;
}

std::string StatusSection(const OrderRecord& order, const std::vector<StatusChange>& history,
                          const SignedInAs& maker, const OrderPageExtras& extras) {
    std::string html = Cat("<section aria-labelledby=\"status\">\n<h2 id=\"status\">Status: ",
                           StatusBadge(order.status), "</h2>\n", ScrollBox("Status history"),
                           "<table>\n<caption>Status history, "
                           "oldest first</caption>\n<thead><tr><th scope=\"col\">Status</th>"
                           "<th scope=\"col\">Note</th><th scope=\"col\">Who</th>"
                           "<th scope=\"col\">When</th></tr></thead>\n<tbody>\n");
    for (const StatusChange& change : history) {
        html +=
            Cat("<tr><td>", Escape(change.status), "</td><td>", Escape(change.note), "</td><td>",
                Escape(change.who), "</td><td>", TimeHtml(change.at), "</td></tr>\n");
    }
    html += "</tbody>\n</table>\n</div>\n";
    if (!extras.statusProblem.empty()) {
        html += Problem(extras.statusProblem);
    }
    // The choices are found by asking the rule that ChangeStatus applies later, so the form and
    // the check cannot drift apart. An empty list means the order has reached a status that it
    // does not leave.
    std::vector<std::string_view> next;
    for (const std::string_view status : kStatuses) {
        // "rejected" is offered with its note; the form says it needs one.
        if (!StatusChangeRefusal(order.status, status, "a note")) {
            next.push_back(status);
        }
    }
    if (next.empty()) {
        html += Cat("<p>The order is ", Escape(order.status),
                    "; its status no longer changes.</p>\n</section>\n");
        return html;
    }
    // The hidden field "from" keeps the status the maker had in view when the page was made.
    // ChangeStatus compares it with the stored one to notice a change made by somebody else in
    // between.
    html += Cat("<h3>Change the status</h3>\n<form method=\"post\" action=\"", OrderLink(order.id),
                "/status\" class=\"stack\">\n", CsrfField(maker.csrfToken),
                "<input type=\"hidden\" name=\"from\" value=\"", Escape(order.status),
                "\">\n<div><label for=\"new-status\">New status</label>"
                "<select id=\"new-status\" name=\"status\">");
    for (const std::string_view status : next) {
        html += Cat("<option value=\"", status, "\"",
                    status == extras.askedStatus ? " selected" : "", ">", status, "</option>");
    }
    html += Cat("</select></div>\n<div><label for=\"note\">Note <span class=\"muted\">(a "
                "rejection needs one)</span></label><textarea id=\"note\" name=\"note\" "
                "maxlength=\"1000\" rows=\"3\">",
                Escape(extras.askedNote),
                "</textarea></div>\n<div><button type=\"submit\">Change the status</button>"
                "</div>\n</form>\n</section>\n");
    return html;
}

std::string OrderPage(DeskContext& desk, const OrderRecord& order, const SignedInAs& maker,
                      const OrderPageExtras& extras) {
    const std::string id = std::to_string(order.id);
    // An order with no stored file is treated as one with an empty file, so the page still comes
    // and gives its size as 0 bytes.
    const std::string file = desk.store.OrderFile(order.id).value_or("");
    const std::string fileName = OrderFileName(order.id);
    std::string body =
        Cat("<h1>Order ", id, ", check code <span class=\"check-code\">", Escape(order.checkCode),
            "</span></h1>\n<dl class=\"card facts\">", "<dt>Received</dt><dd>",
            TimeHtml(order.received), "</dd><dt>Sent from</dt>", "<dd>", Escape(order.client),
            "</dd><dt>Company</dt><dd>", Escape(order.company), "</dd><dt>Device</dt><dd>",
            Escape(order.device), "</dd><dt>Project file</dt><dd><a href=\"", OrderLink(order.id),
            "/file\" download=\"", fileName, "\">Download ", fileName, "</a> (",
            std::to_string(file.size()), " bytes)</dd></dl>\n");

    // The file is inspected anew for each view of the page, whereas the queue shows the verdict
    // kept in the order's record.
    const auto report = InspectOrder(file, fileName);
    body += Cat("<h2>File check</h2>\n<p>The inspector's verdict: <strong>",
                Escape(report.value("verdict", "")), "</strong>");
    // A reason that is null is left out; reading it as a string would throw.
    if (report["reason"].is_string()) {
        body += Cat(", ", Escape(report["reason"].get<std::string>()));
    }
    body += ".</p>\n";

    // A file that cannot be summarised costs only this part of the page. The status form still
    // follows, so such an order can still be rejected.
    try {
        body += SummaryHtml(summary::SummarizeContent(file, fileName, extras.runCount));
    } catch (const std::exception& failed) {
        body += Problem(Cat("The file gives no summary: ", failed.what()));
    }
    body += StatusSection(order, desk.store.StatusHistory(order.id), maker, extras);
    body += RunSection(desk, order, file, extras);
    return PageFrame(Cat("Order ", id), &maker, body);
}

// The order the path names; answers with a page saying there is none.
std::optional<OrderRecord> PathOrder(DeskContext& desk, const httplib::Request& request,
                                     httplib::Response& response, const Session& session) {
    // The paths let through 1 to 18 digits, and the largest 64-bit number has 19, so the range
    // cannot be exceeded here. The lower bound still matters: order 0 ends in the same answer as
    // an unknown number.
    const auto id = Whole<OrderId>(request.matches[1], 1, INT64_MAX);
    auto order = id ? desk.store.FindOrder(*id) : std::nullopt;
    // The answer is complete after this, so a caller that gets nothing back must return without
    // touching the response.
    if (!order) {
        SendPage(response, 404,
                 ProblemPage("No such order", "There is no order of this number.", MakerOf(session),
                             "/desk/", "Back to the orders"));
    }
    return order;
}

// The unit count and format a production run's form gives, or why not.
struct RunAsked {
    // Empty when no count was given and also when the one given is wrong; problem tells the two
    // apart.
    std::optional<std::uint64_t> count;
    std::string format = "bin";
    std::string problem;
};

RunAsked AskedRun(const DeskContext& desk, const httplib::Request& request) {
    RunAsked asked;
    if (request.has_param("format")) {
        asked.format = request.get_param_value("format");
        // Falls back to a known format, so that the form shown again has a valid choice selected
        // beside the message.
        if (!ParseImageFormat(asked.format)) {
            asked.format = "bin";
            asked.problem = "The format is Binary, Intel HEX or Motorola S-record.";
        }
    }
    if (request.has_param("count")) {
        asked.count =
            Whole<std::uint64_t>(request.get_param_value("count"), 1, desk.settings.maxUnitsPerRun);
        // Replaces a message about the format, if there is one: a single problem is shown at a
        // time, and the count comes first.
        if (!asked.count) {
            asked.problem = Cat("The number of units is a whole number from 1 to ",
                                std::to_string(desk.settings.maxUnitsPerRun), ".");
        }
    }
    return asked;
}

void ShowOrder(DeskContext& desk, const httplib::Request& request, httplib::Response& response,
               const Session& session) {
    const auto order = PathOrder(desk, request, response, session);
    if (!order) {
        return;
    }
    const RunAsked run = AskedRun(desk, request);
    OrderPageExtras extras;
    extras.runCount = run.count;
    extras.runFormat = run.format;
    extras.runProblem = run.problem;
    // A wrong count or format does not hide the order: the whole page is sent with status 400, and
    // the message stands in its production run section. A missing count is no problem here, since
    // the page is mostly opened without one.
    SendPage(response, run.problem.empty() ? 200 : 400,
             OrderPage(desk, *order, MakerOf(session), extras));
}

void ChangeStatus(DeskContext& desk, const httplib::Request& request, httplib::Response& response,
                  const Session& session, const Fields& fields) {
    const auto order = PathOrder(desk, request, response, session);
    if (!order) {
        return;
    }
    OrderPageExtras extras;
    extras.askedStatus = Field(fields, "status");
    extras.askedNote = Field(fields, "note");
    const std::string from = Field(fields, "from");
    // The refusals below are conflicts with the order's state unless a branch says otherwise; the
    // two that concern the form's own content set 400.
    int status = 409;
    if (!IsStatus(extras.askedStatus)) {
        status = 400;
        // Taking the value without a test relies on StatusChangeRefusal giving a reason for every
        // text that IsStatus does not know. The two have to keep agreeing on this.
        extras.statusProblem = *StatusChangeRefusal(order->status, extras.askedStatus, "");
    } else if (Characters(extras.askedNote) > kLongestNote) {
        // Counted in characters and not bytes, to go with the maxlength of the text box: a note of
        // 1000 times "é" is 2000 bytes long and still passes.
        status = 400;
        extras.statusProblem =
            Cat("A note has at most ", std::to_string(kLongestNote), " characters.");
    } else if (from != order->status) {
        // Refused even if the change would be allowed from the new status too, because the maker
        // decided while looking at the old one.
        extras.statusProblem = Cat("The order changed meanwhile: it is ", order->status,
                                   " now. Nothing was changed; please look at it again.");
    } else if (const auto refusal =
                   StatusChangeRefusal(order->status, extras.askedStatus, extras.askedNote)) {
        extras.statusProblem = Cat("Not changed: ", *refusal, ".");
    } else if (!desk.store.ChangeStatus(
                   order->id, from,
                   {extras.askedStatus, extras.askedNote, session.maker, desk.NowIso()})) {
        // The comparison with "from" above used an order read a moment earlier, and another
        // request may have changed it since. The store is therefore given "from" as well, and its
        // refusal to write is reported here.
        extras.statusProblem = "The order changed meanwhile. Nothing was changed; please look at "
                               "it again.";
    } else {
        Redirect(response, Cat(OrderLink(order->id), "#status"));
        return;
    }
    // Read again, so the page shows the status that holds now and its form carries that as the
    // next "from". The earlier copy serves only if the order can no longer be found.
    const auto now = desk.store.FindOrder(order->id);
    SendPage(response, status, OrderPage(desk, now.value_or(*order), MakerOf(session), extras));
}

void SendFile(DeskContext& desk, const httplib::Request& request, httplib::Response& response,
              const Session& session) {
    const auto order = PathOrder(desk, request, response, session);
    if (!order) {
        return;
    }
    SendOrderFile(response, order->id, desk.store.OrderFile(order->id).value_or(""));
}

void SendRun(DeskContext& desk, const httplib::Request& request, httplib::Response& response,
             const Session& session) {
    const auto order = PathOrder(desk, request, response, session);
    if (!order) {
        return;
    }
    RunAsked run = AskedRun(desk, request);
    // AskedRun lets a missing count pass because the order page can do without one. A download
    // cannot, so here it becomes a problem.
    if (run.problem.empty() && !run.count) {
        run.problem = "The number of units is missing.";
    }
    const std::string back = Cat(OrderLink(order->id), "#run");
    const std::string title = Cat("Order ", std::to_string(order->id), ": no production run");
    if (!run.problem.empty()) {
        SendPage(response, 400,
                 ProblemPage(title, run.problem, MakerOf(session), back, "Back to the order"));
        return;
    }
    // Both values can be taken without a test: with no problem left the count is set, and the
    // format is either the default or one that ParseImageFormat has accepted already.
    const RunZip zip = ProductionRunZip(desk.store.OrderFile(order->id).value_or(""), *run.count,
                                        *ParseImageFormat(run.format));
    // The run is made in full before any of it is sent, so a failure can still be answered with a
    // page. What was asked was well formed and the order gave no such run, hence 422 and not 400.
    if (!zip.error.empty()) {
        SendPage(response, 422,
                 ProblemPage(title, zip.error, MakerOf(session), back, "Back to the order"));
        return;
    }
    SendRunZip(response, order->id, *run.count, zip.zip);
}

} // namespace

void AddMakerPages(httplib::Server& http, DeskContext& desk) {
    // Lives as long as the server's handlers that hold it.
    auto state = std::make_shared<PagesState>();

    // The cookies are set for the path /desk/, and a browser does not send them to /desk. The
    // session cannot be seen here, so the request is passed on before anything is checked.
    http.Get("/desk", [](const httplib::Request&, httplib::Response& response) {
        PageHeaders(response);
        Redirect(response, "/desk/");
    });
    http.Get("/desk/desk.css", [](const httplib::Request&, httplib::Response& response) {
        // Served without a session because the sign-in page needs it too. It holds nothing of any
        // order, so the browser may keep it, but no-cache has it ask before using its copy again.
        response.set_header("Content-Security-Policy", kPagePolicy);
        response.set_header("Cache-Control", "no-cache");
        response.set_content(std::string(kDeskStyle), "text/css; charset=utf-8");
    });
    http.Get("/desk/sign-in",
             [&desk](const httplib::Request& request, httplib::Response& response) {
                 ShowSignIn(desk, request, response);
             });
    http.Post("/desk/sign-in",
              [&desk, state](const httplib::Request& request, httplib::Response& response) {
                  SignIn(desk, *state, request, response);
              });
    // A POST with the session's token, so that a mere link on some other page cannot sign a maker
    // out.
    http.Post("/desk/sign-out",
              SignedIn(desk, true,
                       [&desk](const httplib::Request& request, httplib::Response& response,
                               const Session& session,
                               const Fields&) { SignOut(desk, request, response, session); }));
    http.Get("/desk/",
             SignedIn(desk, false,
                      [&desk](const httplib::Request& request, httplib::Response& response,
                              const Session& session,
                              const Fields&) { ShowQueue(desk, request, response, session); }));
    // httplib compares the pattern with the whole path, so this one does not take
    // /desk/orders/5/file as well. The group in brackets is what PathOrder reads as matches[1]; a
    // new order path must keep the number as its first group.
    http.Get(R"(/desk/orders/(\d{1,18}))",
             SignedIn(desk, false,
                      [&desk](const httplib::Request& request, httplib::Response& response,
                              const Session& session,
                              const Fields&) { ShowOrder(desk, request, response, session); }));
    // The one order path that changes something, so it is registered as posted and its handler
    // gets the form's fields.
    http.Post(R"(/desk/orders/(\d{1,18})/status)",
              SignedIn(desk, true,
                       [&desk](const httplib::Request& request, httplib::Response& response,
                               const Session& session, const Fields& fields) {
                           ChangeStatus(desk, request, response, session, fields);
                       }));
    http.Get(R"(/desk/orders/(\d{1,18})/file)",
             SignedIn(desk, false,
                      [&desk](const httplib::Request& request, httplib::Response& response,
                              const Session& session,
                              const Fields&) { SendFile(desk, request, response, session); }));
    http.Get(R"(/desk/orders/(\d{1,18})/units)",
             SignedIn(desk, false,
                      [&desk](const httplib::Request& request, httplib::Response& response,
                              const Session& session,
                              const Fields&) { SendRun(desk, request, response, session); }));
}

} // namespace kelmark::desk
