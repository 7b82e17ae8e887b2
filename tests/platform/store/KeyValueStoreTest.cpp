/*
 * Exercises a SQLite-backed key-value store through typed reads and writes, reopening, damaged
 * files, write failures and a killed process. Logic tests use an in-memory store, while those
 * about files open a path in a per-test directory. The fixture owns that directory and a log sink
 * that gathers error messages, so a file test can check three things together: what the open call
 * returned, what was left on disk and what was reported. Stores are closed by leaving a scope or
 * resetting the pointer, and this has to happen before a test edits the file or expects a clean
 * reopen.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The process id and test name go into the directory name, so test processes running side by
    // side do not share a database. The directory is removed first because a killed earlier run
    // may have left one under a reused id.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::temp_directory_path() / ("carom-kvs-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        // Only errors are kept, so tests can assert an exact count without being upset by warnings
        // or information. The sink captures this fixture and must be taken off again before the
        // fixture dies.
        Log::SetSink([this](ELogLevel level, std::string_view m) {
            if (level == ELogLevel::Error) _errors.emplace_back(m);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        fs::remove_all(_dir);
    }
    // Two parent directories that SetUp does not create: a test that opens this path directly
    // relies on Open to make them, and one that writes the file by hand must create them first.
    fs::path DbPath() const { return _dir / "nested" / "dir" / "prefs.db"; }
    // Lists the databases that were moved aside. A write-ahead log moved along with its database
    // has the same prefix and is skipped, so one damaged store counts as one. The parent directory
    // must exist, since the iterator throws otherwise.
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(DbPath().parent_path()))
            if (e.path().filename().string().starts_with("prefs.db.corrupt-") &&
                !e.path().filename().string().ends_with("-wal"))
                out.push_back(e.path());
        return out;
    }

    fs::path _dir;
    std::vector<std::string> _errors;
};

TEST_F(KeyValueStoreTest, RoundTripsEachTypeAndOverwrites) {
    auto store = KeyValueStore::OpenInMemory();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("missing", "dflt"), "dflt");

    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal
    // before the minus sign is applied.
    EXPECT_TRUE(store->SetInt("i", -2147483647 - 1));
    EXPECT_TRUE(store->SetFloat("f", 0.1f));
    EXPECT_TRUE(store->SetString("s", "héllo, \"world\"\n"));
    EXPECT_TRUE(store->SetString("empty", ""));
    EXPECT_EQ(store->GetInt("i"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("f"), 0.1f);
    EXPECT_EQ(store->GetString("s"), "héllo, \"world\"\n");
    EXPECT_TRUE(store->HasKey("empty"));
    // A stored empty string is a value of its own: the default is for a missing key, not for an
    // empty one.
    EXPECT_EQ(store->GetString("empty", "dflt"), "");

    // Overwriting may change the type.
    store->SetInt("i", 5);
    EXPECT_EQ(store->GetInt("i"), 5);
    store->SetString("i", "text");
    EXPECT_EQ(store->GetString("i"), "text");
    // The text replaced the number 5 rather than being stored beside it, so an int read falls back
    // to its default of 9.
    EXPECT_EQ(store->GetInt("i", 9), 9);
}

// Numbers convert into each other, but text and numbers do not: a read across that line gives the
// caller's default, even for text such as "12" that looks like a number.
TEST_F(KeyValueStoreTest, CrossTypeReads) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetFloat("f", -2.75f);
    store->SetInt("i", 3);
    store->SetString("t", "12");
    store->SetFloat("big", 1e20f);
    EXPECT_EQ(store->GetInt("f"), -2);  // truncates towards zero
    EXPECT_EQ(store->GetFloat("i"), 3.0f);
    EXPECT_EQ(store->GetInt("t", -1), -1);
    EXPECT_EQ(store->GetFloat("t", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    // 1e20 is far above the int range, and a plain C++ cast of it would be undefined behaviour;
    // the read has to clamp to the largest int.
    EXPECT_EQ(store->GetInt("big"), 2147483647);
}

TEST_F(KeyValueStoreTest, HasDeleteAndDeleteAll) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetInt("a", 1);
    store->SetString("b", "x");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_TRUE(store->DeleteKey("a"));
    EXPECT_FALSE(store->HasKey("a"));
    // Deleting a key that does not exist counts as success, so callers need no HasKey check first.
    EXPECT_TRUE(store->DeleteKey("never-there"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("a", 2);  // usable after DeleteAll
    EXPECT_EQ(store->GetInt("a"), 2);
}

TEST_F(KeyValueStoreTest, AwkwardKeysStayDistinct) {
    auto store = KeyValueStore::OpenInMemory();
    // Keys that a careless store would merge or misread: they differ in trailing spaces or case,
    // hold quotes or SQL text, or are empty. The last two need explicit lengths, because building
    // them from the literal alone would stop at the NUL and make both "nul".
    const std::vector<std::string> keys = {"key_ResetCount",
                                           "key_ResetCount  ",
                                           "key_ResetCount ",
                                           "it's",
                                           "\"quoted\"",
                                           "a'; DROP TABLE prefs; --",
                                           "%",
                                           "_",
                                           "",
                                           "KEY_RESETCOUNT",
                                           std::string("nul\0inside", 10),
                                           std::string("nul\0other", 9)};
    // All keys are written before any is read, so a merged pair shows up as a wrong number. If
    // case were ignored, for example, key 9 would overwrite key 0, which would then read 109
    // instead of 100.
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i) + 100));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 100) << i;
    store->DeleteKey("key_ResetCount  ");
    EXPECT_FALSE(store->HasKey("key_ResetCount  "));
    EXPECT_TRUE(store->HasKey("key_ResetCount"));
    EXPECT_TRUE(store->HasKey("key_ResetCount "));
    // LIKE-style wildcards are not patterns.
    store->DeleteKey("%");
    EXPECT_TRUE(store->HasKey("_"));
}

TEST_F(KeyValueStoreTest, PersistsAcrossReopenWithDirectoriesCreated) {
    {
        // The inner scope closes the first store, so the values read further down come from the
        // file and not from memory held by the same object.
        auto store = KeyValueStore::Open(DbPath());
        ASSERT_TRUE(store);
        store->SetInt("PLAYER_DIAMOND_KEY", 250);
        store->SetFloat("key_LineStateRemainTimer", 12.5f);
        store->SetString("GOT_BALL_SKIN_KEY", "1,4,");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        // No Save(): every set is already committed.
    }
    auto store = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("PLAYER_DIAMOND_KEY"), 250);
    EXPECT_EQ(store->GetFloat("key_LineStateRemainTimer"), 12.5f);
    EXPECT_EQ(store->GetString("GOT_BALL_SKIN_KEY"), "1,4,");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(_errors.empty());
}

// Both connections stay open throughout, so the reader sees 42 only if the write was committed
// when SetInt returned and the reader holds no older snapshot.
TEST_F(KeyValueStoreTest, CommittedValuesAreVisibleToAnotherConnectionAtOnce) {
    auto writer = KeyValueStore::Open(DbPath());
    auto reader = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(writer && reader);
    writer->SetInt("k", 42);
    EXPECT_EQ(reader->GetInt("k"), 42);
}

TEST_F(KeyValueStoreTest, GarbageFileIsMovedAsideAndAFreshStoreBegins) {
    fs::create_directories(DbPath().parent_path());
    const std::string garbage = "this is not a database, just some text that is long enough......";
    std::ofstream(DbPath()) << garbage;

    auto store = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("anything"));
    EXPECT_TRUE(store->SetInt("fresh", 1));
    EXPECT_EQ(store->GetInt("fresh"), 1);

    // The bad file has to be kept unchanged under its new name, and the single error must give
    // both the old and the new path so that the user's data can be found again.
    auto aside = CorruptFiles();
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0]);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find(DbPath().string()), std::string::npos) << _errors[0];
    EXPECT_NE(_errors[0].find(aside[0].string()), std::string::npos) << _errors[0];
}

TEST_F(KeyValueStoreTest, DamagedPageFailsQuickCheckAndIsMovedAside) {
    {
        auto store = KeyValueStore::Open(DbPath());
        ASSERT_TRUE(store);
        // 400 values of 200 bytes come to 80,000 bytes of text, more than the 65,536 the size
        // check asks for. That makes the table span many pages, so there is content beyond the
        // header to damage.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(store->Save());
    }
    auto size = fs::file_size(DbPath());
    ASSERT_GT(size, 16u * 4096u);
    {
        // Scribble over the interior of a b-tree page past the header page.
        std::fstream f(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
        // Offset 12288 skips the first three 4096-byte blocks. The file header stays intact, so
        // the file still looks like SQLite and the damage has to be found by checking its content.
        f.seekp(4096 * 3);
        std::string junk(4096, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    auto store = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(store);
    // The replacement starts empty: nothing is salvaged from the damaged file into the new store.
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_TRUE(store->SetInt("fresh", 3));
    EXPECT_EQ(CorruptFiles().size(), 1u);
    EXPECT_EQ(_errors.size(), 1u);
}

// The file here is a valid database whose prefs table has other columns. Being readable is
// therefore not enough for a file to be kept; its table must also fit the store.
TEST_F(KeyValueStoreTest, DatabaseWithAnotherPrefsTableIsMovedAside) {
    fs::create_directories(DbPath().parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (a INTEGER); INSERT INTO prefs VALUES (1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the path, so no other connection is using the file when it is
    // moved.
    sqlite3_close(db);

    auto store = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetInt("k", 1));
    EXPECT_EQ(CorruptFiles().size(), 1u);
    EXPECT_EQ(_errors.size(), 1u);
}

// SQLite treats a zero-length file as a new database, so this must neither be moved aside nor
// reported as damage.
TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStore) {
    fs::create_directories(DbPath().parent_path());
    std::ofstream{DbPath()};
    auto store = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetInt("k", 1));
    EXPECT_TRUE(CorruptFiles().empty());
    EXPECT_TRUE(_errors.empty());
}

TEST_F(KeyValueStoreTest, UnopenablePathReturnsNullWithError) {
    fs::create_directories(_dir);
    std::ofstream(_dir / "file") << "x";
    auto store = KeyValueStore::Open(_dir / "file" / "prefs.db");  // parent is a regular file
    EXPECT_FALSE(store);
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find((_dir / "file" / "prefs.db").string()), std::string::npos) << _errors[0];
}

// The current store is a plain pointer that does not own its object. Destroying the store has to
// clear it, or later callers would reach freed memory.
TEST_F(KeyValueStoreTest, CurrentIsClearedWhenItsStoreGoes) {
    auto store = KeyValueStore::OpenInMemory();
    KeyValueStore::SetCurrent(store.get());
    EXPECT_EQ(KeyValueStore::Current(), store.get());
    store.reset();
    EXPECT_EQ(KeyValueStore::Current(), nullptr);
}

// An XDG directory is used only when it is an absolute path; a null, empty or relative one falls
// back to the home directory. With neither given, the result must still be a usable, non-empty
// path.
TEST(KeyValueStoreDefaultDirectory, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/carom"},
        {nullptr, "/home/p", "/home/p/.local/share/carom"},
        {"", "/home/p", "/home/p/.local/share/carom"},
        {"relative/dir", "/home/p", "/home/p/.local/share/carom"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyValueStore::DefaultDirectory(c.xdg, c.home), fs::path(c.expected))
            << (c.xdg ? c.xdg : "(null)");
    EXPECT_FALSE(KeyValueStore::DefaultDirectory(nullptr, nullptr).empty());
}

TEST(KeyValueStoreDefaultDirectory, ReadsTheEnvironment) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned. The null check on that
    // pointer is kept apart from the copy, so an unset variable is unset again rather than left as
    // an empty string.
    std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/carom-xdg-test", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath(), fs::path("/tmp/carom-xdg-test/carom/prefs.db"));
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}


// A process killed in the middle of writes loses nothing it was told was committed.
TEST_F(KeyValueStoreTest, CommittedValuesSurviveAKill) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child opens its own store after the fork, since an SQLite connection must not be carried
    // across one. It leaves through _exit so that it never runs the test framework's remaining
    // work or the fixture's cleanup, which would delete the directory the parent still needs.
    if (child == 0) {
        close(pipefd[0]);
        auto store = KeyValueStore::Open(DbPath());
        for (int i = 0;; ++i) {
            if (!store || !store->SetInt("k" + std::to_string(i), i * 7)) _exit(3);
            // Reported only after SetInt returned: the value is committed.
            if (write(pipefd[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
    }
    // The parent must drop its write end: otherwise the draining read below would never see end of
    // file after the child's death and would block.
    close(pipefd[1]);
    // Waits for at least 200 reported writes so that the kill lands in the middle of a busy run.
    // If the child exits early, the read ends the loop and the check on the count fails instead of
    // hanging.
    int last = -1, got = 0;
    while (last < 200 && read(pipefd[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Drain what the child reported before it died.
    while (read(pipefd[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
    close(pipefd[0]);
    ASSERT_GE(last, 200);
    auto store = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(store);
    // Key i must hold i * 7, so key 200 reads 1400. The default of -1 is no multiple of 7, which
    // keeps a lost key from passing as a stored one.
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i * 7) << "key k" << i;
    EXPECT_TRUE(_errors.empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A write that cannot commit (here: another connection holds the write lock past the busy
// timeout, as a read-only file or a full disk would refuse it) is told once per run of failures,
// every later write is still tried, and a success ends the run.
TEST_F(KeyValueStoreTest, WriteFailuresAreToldOncePerRunAndWritesKeepBeingTried) {
    auto store = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(store);
    std::vector<std::string> told;
    store->SetWriteFailureHandler([&](const std::string& reason) { told.push_back(reason); });

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the store from writing until COMMIT.
    // Each failed write below first waits out the store's busy timeout, which makes this test slow
    // by nature.
    auto lock = [&] { ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK); };
    auto unlock = [&] { ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); };

    lock();
    EXPECT_FALSE(store->SetInt("a", 1));
    EXPECT_FALSE(store->SetInt("b", 2));
    EXPECT_TRUE(store->WritesFailing());
    ASSERT_EQ(told.size(), 1u) << "one notice for a run of failures";
    EXPECT_FALSE(told[0].empty());

    unlock();
    EXPECT_TRUE(store->SetInt("a", 3)) << "the next write is tried again and succeeds";
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_FALSE(store->WritesFailing());

    lock();
    EXPECT_FALSE(store->SetInt("c", 4));
    EXPECT_EQ(told.size(), 2u) << "a new failure after a success is told again";
    // A handler installed while writes fail hears of it at once.
    int late = 0;
    // The new handler replaces the old one and is called during installation, because the failed
    // write of "c" has left the store in a failing run.
    store->SetWriteFailureHandler([&](const std::string&) { ++late; });
    EXPECT_EQ(late, 1);
    unlock();
    sqlite3_close(other);
}

// Only a file whose content is damaged is moved aside; one that cannot be opened for another
// reason (here a directory in its place) stays where it is and is reported.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeOpenedIsLeftInPlace) {
    // Makes prefs.db itself a directory with something in it, so a store that moved it aside or
    // replaced it would be caught by the checks on its content.
    fs::create_directories(DbPath() / "inside");
    auto store = KeyValueStore::Open(DbPath());
    EXPECT_FALSE(store);
    EXPECT_TRUE(fs::is_directory(DbPath() / "inside"));
    EXPECT_TRUE(CorruptFiles().empty());
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find("cannot open " + DbPath().string()), std::string::npos) << _errors[0];
}

TEST_F(KeyValueStoreTest, AStoreMovedAsideNamesTheKeptFile) {
    fs::create_directories(DbPath().parent_path());
    std::ofstream(DbPath()) << "not a database at all, but long enough to be looked at..........";
    auto store = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(store);
    ASSERT_EQ(CorruptFiles().size(), 1u);
    EXPECT_EQ(store->MovedAsideFile(), CorruptFiles()[0]);
    // The second open finds the fresh store left by the first. The name of the moved file belongs
    // to the open that moved it and is not remembered across opens.
    auto again = KeyValueStore::Open(DbPath());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->MovedAsideFile().empty()) << "a sound store moves nothing";
}

}  // namespace
}  // namespace engine
