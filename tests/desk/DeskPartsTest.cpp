// The desk's parts without HTTP: what it takes as an order, the way of an
// order's status, tokens and secrets, the store, and production runs as
// archives that hold what kelmark-units writes.

#include "Credentials.h"
#include "DeskServer.h"
#include "OrderIntake.h"
#include "OrderStatus.h"
#include "ProductionZip.h"
#include "SqliteStore.h"

#include "DeskTestFiles.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <zip.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace kelmark::desk;

namespace {

// Reads an archive held in memory into a map from entry name to entry bytes. Comparing two such
// maps compares names and contents, whatever the order of the entries or their compression.
std::map<std::string, std::string> Unzip(const std::string& archive) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip neither copies nor frees it, so archive must
    // outlive the open zip.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(zip, nullptr) << zip_error_strerror(&error);
    std::map<std::string, std::string> files;
    if (!zip) {
        // A successful open hands the source over to zip, and zip_close releases it. After a
        // failed open it still belongs to this function.
        zip_source_free(source);
        return files;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        // Sized to the entry's uncompressed length, so that a single read can take the whole
        // entry.
        std::string bytes(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        files[stat.name] = bytes;
    }
    zip_close(zip);
    return files;
}

TEST(DeskIntake, TakesAnInspectedOrderWithItsCodeCompanyAndDevice) {
    const auto taken = TakeOrder(Fixture("raw_64k.0"));
    // TakeOrder answers with either a NewOrder or a Refusal. The test has to stop here on a
    // Refusal, since std::get would throw on the next line.
    ASSERT_TRUE(std::holds_alternative<NewOrder>(taken));
    const auto& order = std::get<NewOrder>(taken);
    // The code kelmark-inspect and the wizard give for this fixture.
    EXPECT_EQ(order.checkCode, "WZC8-FWE3");
    EXPECT_EQ(order.company, "Zentrova Test Lab");
    EXPECT_EQ(order.device, "64K-bits Kelmark (KM-64A/KM-64B)");
    EXPECT_EQ(order.verdict, "ok");
    EXPECT_EQ(order.file, Fixture("raw_64k.0"));
}

TEST(DeskIntake, RefusesWhatIsNoSoundOrderSayingWhy) {
    std::string flipped = Fixture("raw_64k.0");
    // Changes one bit and keeps the length, so only a check of the contents can notice it.
    flipped[5] = static_cast<char>(flipped[5] ^ 0x40);
    const std::string whole = Fixture("raw_64k.0");
    const struct {
        std::string bytes, reason;
    } cases[] = {
        {"", "the order is empty"},
        {"<html>hello</html>", "this is not a Kelmark project file"},
        {flipped, "the project file is damaged"},
        {whole.substr(0, 200), "the project file is damaged"},
        {std::string(5000, 'x'), "at most 672 bytes"},
    };
    // Each expected text is looked for inside the reason, which may say more around it. The 5000
    // bytes of x are no project file either, yet the reason they must get is the size limit, so
    // that check has to win over the one for the format.
    for (const auto& c : cases) {
        const auto taken = TakeOrder(c.bytes);
        ASSERT_TRUE(std::holds_alternative<Refusal>(taken)) << c.reason;
        EXPECT_NE(std::get<Refusal>(taken).reason.find(c.reason), std::string::npos)
            << std::get<Refusal>(taken).reason;
    }
}

TEST(DeskStatus, GoesForwardOnlyAndRejectsWithANoteBeforeShipping) {
    // The way is received, confirmed, produced, shipped, with rejected as an end beside it.
    // Staying at the same status counts as not going forward, and a note of blanks counts as no
    // note.
    const struct {
        const char *from, *to, *note;
        bool allowed;
    } cases[] = {
        {"received", "confirmed", "", true},
        {"received", "produced", "", true}, // a step may be skipped
        {"confirmed", "shipped", "", true},
        {"confirmed", "received", "", false},
        {"produced", "produced", "", false},
        {"received", "rejected", "wrong device", true},
        {"produced", "rejected", "  ", false}, // no note
        {"shipped", "rejected", "late", false},
        {"rejected", "confirmed", "", false},
        {"received", "lost", "", false},
    };
    for (const auto& c : cases) {
        // StatusChangeRefusal gives the reason for a refusal, and an empty optional means the
        // change is allowed, hence the negation.
        EXPECT_EQ(!StatusChangeRefusal(c.from, c.to, c.note).has_value(), c.allowed)
            << c.from << " -> " << c.to;
    }
}

TEST(DeskCredentials, TokensParseOnlyInTheirOwnForm) {
    const std::string secret = NewTokenSecret();
    ASSERT_EQ(secret.size(), 64u);
    // TokenText and ParseToken must be each other's inverse: the number 42 and the secret go in
    // and come out unchanged.
    const auto parts = ParseToken(TokenText(42, secret));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->id, 42);
    EXPECT_EQ(parts->secret, secret);
    // In order: a secret of 63 characters, no number, the number zero, a number that is not
    // digits, another prefix, 64 characters that are not hexadecimal digits, and nothing at all.
    for (const std::string& wrong :
         {std::string("kd_42_") + secret.substr(1), "kd__" + secret, "kd_0_" + secret,
          "kd_x_" + secret, "xx_42_" + secret, "kd_42_" + std::string(64, 'G'), std::string()}) {
        EXPECT_FALSE(ParseToken(wrong)) << wrong;
    }
}

TEST(DeskCredentials, SecretsAreKeptSaltedAndMatchOnlyThemselves) {
    const std::string first = HashSecret("correct horse");
    const std::string second = HashSecret("correct horse");
    EXPECT_NE(first, second); // each with its own salt
    EXPECT_EQ(first.find("correct"), std::string::npos);
    EXPECT_TRUE(SecretMatches(first, "correct horse"));
    // A trailing blank is part of the secret; nothing is trimmed before the comparison.
    EXPECT_FALSE(SecretMatches(first, "correct horse "));
    // A stored value that is not in the form HashSecret writes matches nothing, not even the same
    // text.
    EXPECT_FALSE(SecretMatches("plain text", "plain text"));
}

TEST(DeskStore, KeepsOrdersAndAnswersAKeyWithItsFirstOrder) {
    TemporaryFolder folder;
    const std::string path = (folder.Path() / "orders.sqlite").string();
    NewOrder order;
    constexpr char kAwkwardBytes[] = "\x00\x0D'; DROP TABLE orders; --\xFF";
    // The length is given because the bytes begin with a zero: built from the pointer alone, the
    // string would be empty. The 1 taken off is the terminator that sizeof counts.
    order.file = std::string(kAwkwardBytes, sizeof kAwkwardBytes - 1);
    order.checkCode = "AAAA-BBBB";
    order.company = "O'Brien \"Parts\" & Co";
    order.client = "127.0.0.1";
    order.received = "2026-12-18T10:00:00Z";
    order.idempotencyKey = "key-1";
    OrderId id = 0;
    {
        // The inner block closes this store before the file is opened again below, so what is read
        // there comes from the disk and not from this object.
        SqliteStore store(path);
        const AddResult first = store.AddOrder(order);
        ASSERT_EQ(first.outcome, AddOutcome::Created);
        id = first.order.id;
        // The same key with the same bytes is a repeat of the first request and adds no order;
        // with other bytes, as below, it is a conflict and adds none either.
        EXPECT_EQ(store.AddOrder(order).outcome, AddOutcome::Replayed);
        NewOrder other = order;
        other.file += "x";
        EXPECT_EQ(store.AddOrder(other).outcome, AddOutcome::KeyConflict);
        other.idempotencyKey.reset();
        // Without a key nothing ties this order to the first one, so it becomes the second of the
        // two orders counted after reopening.
        EXPECT_EQ(store.AddOrder(other).outcome, AddOutcome::Created);
    }
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.SchemaVersion(), kSchemaVersion);
    EXPECT_EQ(reopened.OrderFile(id), order.file);
    EXPECT_EQ(reopened.FindOrder(id)->company, order.company);
    EXPECT_EQ(reopened.ListOrders(10, std::nullopt).size(), 2u);
    EXPECT_EQ(reopened.ListOrders(10, id + 1).front().id, id); // newest first, below id + 1

    // The second argument is the status the caller believes the order has. The change is made only
    // if that is still true, so the next call, which also says received, is refused and leaves no
    // line in the history.
    EXPECT_TRUE(reopened.ChangeStatus(id, "received", {"confirmed", "", "ana", "t1"}));
    EXPECT_FALSE(reopened.ChangeStatus(id, "received", {"produced", "", "ben", "t2"})); // stale
    const auto history = reopened.StatusHistory(id);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].status, "received");
    // The first line of the history comes from AddOrder itself, with the order's client as the one
    // who did it.
    EXPECT_EQ(history[0].who, "127.0.0.1");
    EXPECT_EQ(history[1].status, "confirmed");
    EXPECT_EQ(history[1].who, "ana");
}

// Orders that arrive together are committed together: each key still has
// one order, whichever of its senders comes first, and every other sender
// of the same key and bytes is answered with that order.
TEST(DeskStore, TakesEachKeyOnceWhenManySendItAtOnce) {
    TemporaryFolder folder;
    SqliteStore store((folder.Path() / "orders.sqlite").string());
    // Each thread sends 20 orders. The store must end up with 10 shared ones and 16 times 10 own
    // ones, 170 in all.
    constexpr int kThreads = 16, kShared = 10, kOwn = 10;
    auto orderOf = [](const std::string& key, const std::string& file) {
        NewOrder order;
        order.file = file;
        order.checkCode = "AAAA-BBBB";
        order.client = "127.0.0.1";
        order.received = "2026-12-18T10:00:00Z";
        order.idempotencyKey = key;
        return order;
    };
    // Made at full size before the threads start, so each thread appends to its own inner vector
    // and no lock is needed. Entry k of that vector is the answer for key number k.
    std::vector<std::vector<AddResult>> results(kThreads);
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop goes on changing it while the threads run.
        senders.emplace_back([&, t] {
            for (int k = 0; k < kShared + kOwn; ++k) {
                // For k = 3 every thread sends shared-3; for k = 12 thread 2 alone sends own-2-12.
                std::string key = k < kShared ? "shared-" : "own-";
                if (k >= kShared) {
                    key += std::to_string(t);
                    key += "-";
                }
                key += std::to_string(k);
                // The bytes follow from the key, so all senders of a shared key send the same
                // order and none of them may see a conflict.
                results[t].push_back(store.AddOrder(orderOf(key, "bytes of " + key)));
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    std::set<OrderId> ids;
    for (int k = 0; k < kShared + kOwn; ++k) {
        int created = 0;
        std::set<OrderId> ofKey;
        for (int t = 0; t < kThreads; ++t) {
            const AddResult& result = results[t][static_cast<std::size_t>(k)];
            // The comparison counts as 1 or 0, which makes created the number of threads whose
            // order was the new one.
            created += result.outcome == AddOutcome::Created;
            EXPECT_NE(result.outcome, AddOutcome::KeyConflict);
            ofKey.insert(result.order.id);
        }
        if (k < kShared) {
            EXPECT_EQ(created, 1) << "shared key " << k;
            EXPECT_EQ(ofKey.size(), 1u) << "shared key " << k;
        } else {
            // Own keys differ from thread to thread, so all 16 orders are new and have 16
            // different ids.
            EXPECT_EQ(created, kThreads);
            EXPECT_EQ(ofKey.size(), static_cast<std::size_t>(kThreads));
        }
        ids.insert(ofKey.begin(), ofKey.end());
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kShared + kThreads * kOwn));
    // The limit of 500 is well above the 170 orders expected, so the list is not cut short and its
    // size can be compared.
    EXPECT_EQ(store.ListOrders(500, std::nullopt).size(), ids.size());
    EXPECT_EQ(store.AddOrder(orderOf("shared-0", "other bytes")).outcome, AddOutcome::KeyConflict);
}

TEST(DeskStore, RefusesADatabaseOfANewerSchema) {
    TemporaryFolder folder;
    const std::string path = (folder.Path() / "orders.sqlite").string();
    { SqliteStore store(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The store above has made a sound database first; only its version number is then raised, so
    // nothing else can be the cause of the refusal.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    try {
        SqliteStore newer(path);
        // Reached only if the constructor returns normally, so a store that opens the file fails
        // the test.
        FAIL() << "a newer schema was opened";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("schema version 99"), std::string::npos);
    }
}

// The archive holds every file kelmark-units writes for the same order, count
// and format, byte for byte, and nothing else.
TEST(DeskProductionRun, ArchiveEqualsWhatKelmarkUnitsWrites) {
    for (const char* format : {"bin", "ihex", "srec"}) {
        for (const char* fixture : {"raw_64k.0", "directory_16k.0"}) {
            // A new folder for each fixture and format, so files of an earlier run cannot turn up
            // in written.
            TemporaryFolder folder;
            const fs::path file = fs::path(KELMARK_TEST_DATA) / fixture;
            // The paths stand in single quotes for the shell, and the tool's output is dropped;
            // only its exit status and its files count.
            const std::string command = std::string(KELMARK_UNITS) + " --count 12 --format " +
                                        format + " --out '" + (folder.Path() / "run").string() +
                                        "' '" + file.string() + "' >/dev/null 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            std::map<std::string, std::string> written;
            for (const auto& entry : fs::directory_iterator(folder.Path() / "run")) {
                written[entry.path().filename().string()] = ReadBytes(entry.path());
            }
            const RunZip run = ProductionRunZip(Fixture(fixture), 12, *ParseImageFormat(format));
            ASSERT_TRUE(run.error.empty()) << run.error;
            // Comparing the maps covers both directions: a file missing from the archive fails the
            // test as much as one too many.
            EXPECT_EQ(Unzip(run.zip), written) << fixture << " " << format;
            // 12 units and one file more. Without this, two empty sets would compare as equal.
            EXPECT_EQ(written.size(), 13u);
        }
    }
}

TEST(DeskProductionRun, RefusesARunPastTheSerialField) {
    const RunZip run =
        ProductionRunZip(Fixture("raw_64k.0"), 0, kelmark::units::ImageFormat::Binary);
    EXPECT_FALSE(run.error.empty());
    EXPECT_FALSE(ParseImageFormat("hex"));
}

} // namespace

namespace {

// A socket connected to 127.0.0.1:port.
int Connect(int port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Only a non-fatal check can stand here, since ASSERT needs a function that returns void. The
    // caller owns the returned socket and closes it.
    EXPECT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return sock;
}

// A client that sends its request a byte at a time is cut off at the
// request's deadline, and the one worker it held answers the next client.
TEST(DeskServerLimits, ASlowClientCannotHoldTheOnlyWorker) {
    TemporaryFolder folder;
    SqliteStore store((folder.Path() / "orders.sqlite").string());
    DeskSettings settings;
    // Port 0 lets the system pick a free port, which Bind returns, so tests running side by side
    // do not collide.
    settings.port = 0;
    settings.threads = 1;
    settings.requestTimeoutSeconds = 1;
    DeskServer server(store, settings);
    const auto port = server.Bind();
    ASSERT_TRUE(port);
    // Run blocks until Stop is called, so it needs a thread of its own, and Stop must come before
    // the join at the end.
    std::thread running([&server] { server.Run(); });

    const int slow = Connect(*port);
    const std::string request = "POST /api/orders HTTP/1.1\r\nHost: x\r\nContent-Length: 400\r\n"
                                "Content-Type: application/x-kelmark-project\r\n\r\n" +
                                std::string(400, 'x');
    // Far longer than the deadline if every byte were taken.
    std::thread trickle([slow, &request] {
        for (const char byte : request) {
            // MSG_NOSIGNAL turns sending to a closed connection into an error return; otherwise
            // SIGPIPE would end the whole test process.
            if (::send(slow, &byte, 1, MSG_NOSIGNAL) != 1) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the worker has taken it

    httplib::Client client("127.0.0.1", *port);
    // The body alone takes 400 times 100 ms, or 40 seconds, to trickle in. If the slow client kept
    // the worker, this wait of 30 seconds would run out and the test would fail.
    client.set_read_timeout(30, 0);
    const auto answer = client.Get("/api/desk");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);

    char byte = 0;
    // 0 means the desk closed the connection and -1 that it was reset; both will do. An answer
    // would give 1.
    EXPECT_LE(::recv(slow, &byte, 1, 0), 0); // closed, not answered
    ::shutdown(slow, SHUT_RDWR);
    // The shutdown above makes the next send fail, so the thread ends soon. The socket is closed
    // only after the join, so the thread cannot send to a number already given to something else.
    trickle.join();
    ::close(slow);
    server.Stop();
    running.join();
}

// The body limit holds for a body sent in chunks too: it is refused
// before it is read.
TEST(DeskServerLimits, AChunkedBodyIsRefusedUnread) {
    TemporaryFolder folder;
    SqliteStore store((folder.Path() / "orders.sqlite").string());
    DeskSettings settings;
    settings.port = 0;
    DeskServer server(store, settings);
    const auto port = server.Bind();
    ASSERT_TRUE(port);
    std::thread running([&server] { server.Run(); });

    const int sock = Connect(*port);
    // The request ends after the first chunk's size, hexadecimal 10000 or 65536 bytes, with none
    // of the data sent. A desk that read the body before answering would be left waiting for it.
    const std::string request = "POST /api/orders HTTP/1.1\r\nHost: x\r\n"
                                "Content-Type: application/x-kelmark-project\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n10000\r\n";
    ASSERT_EQ(::send(sock, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    std::string answer(200, '\0');
    const ssize_t got = ::recv(sock, answer.data(), answer.size(), 0);
    ASSERT_GT(got, 0);
    // 411 is Length Required: the desk wants the length stated up front.
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 411")) << answer;
    ::close(sock);
    EXPECT_TRUE(store.ListOrders(10, std::nullopt).empty());
    server.Stop();
    running.join();
}

} // namespace
