// Files that are not what they seem: devices, pipes, folders, huge or unreadable files and
// planted links, as the save and the files a command line names meet them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/platform/RegularFile.h"
#include "engine/platform/SettingsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, made before the body runs and removed after it, so planted
// pipes and links can't touch another test.
struct Scratch : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/tether-hostile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The error code keeps both calls from throwing, since some tests leave no settings
        // behind. remove_all deletes a link itself, not what it points to.
        std::error_code ec;
        fs::permissions(dir / "settings", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::string In(const std::string& name) const { return (dir / name).string(); }
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// ---- reading a named file -------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::function<std::string(Scratch&)> make;  // returns the path to read
    RegularFile::Status status;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlyRegular : public Scratch, public ::testing::WithParamInterface<ReadCase> {};

// The reason must be empty exactly when the read succeeds, and a refused file must hand over no
// text, not even a first part. A pipe with no writer would hang the test if it were opened in the
// ordinary blocking way.
TEST_P(ReadOnlyRegular, FilesThatAreNotSmallRegularOnesAreRefusedWithoutBlocking) {
    const std::string path = GetParam().make(*this);
    const RegularFile::Text got = RegularFile::Read(path, 1024);
    EXPECT_EQ(got.status, GetParam().status) << got.reason;
    EXPECT_EQ(got.Ok(), got.reason.empty());
    if (!got.Ok()) {
        EXPECT_TRUE(got.text.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyRegular,
                         ::testing::Values(ReadCase{"Regular",
                                                    [](Scratch& s) {
                                                        Scratch::Put(s.In("f"), "Money=5\n");
                                                        return s.In("f");
                                                    },
                                                    RegularFile::Status::Ok},
                                           ReadCase{"AtTheCap",
                                                    [](Scratch& s) {
                                                        // The cap is inclusive: 1024 bytes pass and the next
                                                        // case's 1025 do not.
                                                        Scratch::Put(s.In("f"), std::string(1024, 'x'));
                                                        return s.In("f");
                                                    },
                                                    RegularFile::Status::Ok},
                                           ReadCase{"OneOverTheCap",
                                                    [](Scratch& s) {
                                                        Scratch::Put(s.In("f"), std::string(1025, 'x'));
                                                        return s.In("f");
                                                    },
                                                    RegularFile::Status::TooLarge},
                                           ReadCase{"SparseAndHuge",
                                                    [](Scratch& s) {
                                                        const int fd = ::open(s.In("f").c_str(),
                                                                              O_WRONLY | O_CREAT, 0644);
                                                        // 3LL << 30 is 3,221,225,472 bytes, above what a
                                                        // signed 32-bit size can hold. ftruncate only sets
                                                        // the length, so the file takes next to no disk
                                                        // space. EXPECT is used because ASSERT can't return
                                                        // from a function that gives back a string.
                                                        EXPECT_EQ(::ftruncate(fd, 3LL << 30), 0);
                                                        ::close(fd);
                                                        return s.In("f");
                                                    },
                                                    RegularFile::Status::TooLarge},
                                           ReadCase{"Missing", [](Scratch& s) { return s.In("none"); },
                                                    RegularFile::Status::Missing},
                                           ReadCase{"Folder", [](Scratch& s) { return s.dir.string(); },
                                                    RegularFile::Status::NotRegular},
                                           ReadCase{"Device",
                                                    [](Scratch&) { return std::string("/dev/zero"); },
                                                    RegularFile::Status::NotRegular},
                                           ReadCase{"LinkToDevice",
                                                    [](Scratch& s) {
                                                        // /dev/zero reports no length yet never stops giving
                                                        // bytes, so a size check alone would let it through,
                                                        // by a link or directly.
                                                        fs::create_symlink("/dev/zero", s.In("l"));
                                                        return s.In("l");
                                                    },
                                                    RegularFile::Status::NotRegular},
                                           ReadCase{"Fifo",
                                                    [](Scratch& s) {
                                                        EXPECT_EQ(::mkfifo(s.In("p").c_str(), 0644), 0);
                                                        return s.In("p");
                                                    },
                                                    RegularFile::Status::NotRegular}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFileWrite, AFullDiskAndAMissingFolderAreReported) {
    std::string why;
    // On Linux each write to /dev/full fails as if the disk had no room, which lets the error path
    // run without filling one.
    EXPECT_FALSE(RegularFile::Write("/dev/full", "data", &why));
    EXPECT_NE(why.find("No space"), std::string::npos) << why;
    EXPECT_FALSE(RegularFile::Write("/nonexistent-folder/x.png", "data", &why));
    // Writing is looser than reading: a device that takes the data is accepted here, while Read
    // refuses devices.
    EXPECT_TRUE(RegularFile::Write("/dev/null", "data", &why));
}

// ---- the save that cannot be read ---------------------------------------------------

struct UnreadableCase {
    const char* name;
    std::function<void(Scratch&)> make;  // puts something unreadable at DIR/settings
};
void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableSave : public Scratch, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSave, IsWarnedAboutPlayedWithDefaultsAndNeverWrittenOver) {
    GetParam().make(*this);
    const std::string path = In("settings");
    struct stat before {};
    // lstat looks at the entry itself; stat would follow the link case to /dev/zero and miss a
    // link that had been replaced.
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    ::testing::internal::CaptureStderr();
    {
        // The store lives in a block of its own so that its destructor runs before stderr is
        // collected and the file is looked at again; a late write or warning is caught too.
        SettingsStore store(path);
        EXPECT_FALSE(store.HasKey("Money"));
        EXPECT_EQ(store.GetInt("Money", 100), 100);
        EXPECT_FALSE(store.Saves());
        EXPECT_FALSE(store.ReadProblem().empty());
        store.SetInt("Money", 380);
        store.Flush();
        EXPECT_EQ(store.WriteCount(), 0);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
    // First and last match at the same place means the warning came exactly once.
    EXPECT_EQ(err.find("cannot be read"), err.rfind("cannot be read")) << "warned more than once:\n" << err;
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    // A new inode would mean another file was renamed over the old one; size and time catch a
    // write in place.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the unreadable save was replaced";
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableSave,
    ::testing::Values(
        UnreadableCase{"LinkToDevice", [](Scratch& s) { fs::create_symlink("/dev/zero", s.In("settings")); }},
        UnreadableCase{"Fifo", [](Scratch& s) { ASSERT_EQ(::mkfifo(s.In("settings").c_str(), 0644), 0); }},
        UnreadableCase{"Folder", [](Scratch& s) { fs::create_directory(s.In("settings")); }},
        UnreadableCase{"Huge",
                       [](Scratch& s) {
                           const int fd = ::open(s.In("settings").c_str(), O_WRONLY | O_CREAT, 0644);
                           EXPECT_EQ(::ftruncate(fd, 3LL << 30), 0);
                           ::close(fd);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Root reads any file, so the store is tried by an unprivileged child when the test runs as root.
TEST_F(Scratch, ASaveWithoutReadPermissionIsKeptWhole) {
    const std::string path = In("settings");
    Put(path, "Money=555\n");
    fs::permissions(path, fs::perms::none);
    // mkdtemp gives the folder mode 0700, so the child could not enter it after changing user; the
    // file itself stays closed to everyone.
    fs::permissions(dir, fs::perms::all);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first, since after setuid the process no longer has the right to change
        // it. Exit code 3 tells a failed switch from 1, a failed check.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        SettingsStore store(path);
        // The child reports through its exit code only: _exit skips destructors and GoogleTest's
        // own ending, which belong to the parent.
        const bool defaults = !store.HasKey("Money") && !store.Saves() && !store.ReadProblem().empty();
        store.SetInt("Money", 380);
        store.Flush();
        ::_exit(defaults && store.WriteCount() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Gives the parent the right to read the file again when it does not run as root.
    fs::permissions(path, fs::perms::owner_all);
    EXPECT_EQ(Get(path), "Money=555\n");
}

// ---- writing the save -----------------------------------------------------------------

TEST_F(Scratch, PlantedLinksBesideTheSaveAreNeverFollowed) {
    const std::string victim = In("victim"), outside = In("outside");
    Put(victim, "precious\n");
    // The old fixed temporary name, and names of the current pattern, dangling or not.
    fs::create_symlink(victim, In("settings.tmp"));
    // A dangling link is the sharper trap: creating a file through it would make outside appear,
    // which is checked below.
    fs::create_symlink(outside, In("settings.tmp-AAAAAA"));
    fs::create_symlink(victim, In("settings.tmp-BBBBBB"));
    {
        SettingsStore store(In("settings"));
        store.SetInt("Money", 135);
        store.Flush();
        EXPECT_EQ(store.WriteCount(), 1);
    }
    EXPECT_EQ(Get(In("settings")), "Money=135\n");
    EXPECT_EQ(Get(victim), "precious\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(In("settings"))) == false);
    // The planted names of the current pattern count too, so the store has to clear them away as
    // well as its own file, while their targets stay as they were.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(SettingsStore::IsTemporaryName(entry.path().filename().string(), "settings"))
            << entry.path() << " left behind";
}

TEST(SettingsParse, AByteOrderMarkIsSkipped) {
    // Starts at -1, so the 0 expected below has to come from Parse.
    int bad = -1;
    // The escape \xBF ends at M because M is no hex digit. Left in, the three bytes would make the
    // first key differ from Money.
    const auto values = SettingsStore::Parse("\xEF\xBB\xBFMoney=5\nCurrentLevel=2\n", &bad);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(values, (std::map<std::string, int32_t>{{"CurrentLevel", 2}, {"Money", 5}}));
}

// ---- two processes on one folder --------------------------------------------------------

TEST_F(Scratch, ASecondProcessOnTheFolderSaysOnceThatItSavesNothing) {
    const std::string path = In("settings");
    Put(path, "Money=555\n");
    SettingsStore first(path);
    ASSERT_TRUE(first.Saves());
    SettingsStore sameProcess(path);  // this process holds the folder already
    EXPECT_TRUE(sameProcess.Saves());

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // fork copies the parent's memory, so whatever the stores remember there about holding the
    // folder reaches the child too. The test passes only if the child is still told apart as
    // another process.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(pipeFds[1], 2);
        SettingsStore second(path);
        SettingsStore third(path);
        const bool read = second.GetInt("Money") == 555;
        // Ten refused saves over two stores, yet the parent expects a single line on stderr.
        for (int i = 0; i < 5; ++i) {
            second.SetInt("Money", i);
            second.Flush();
            third.SetInt("Money", 100 + i);
            third.Flush();
        }
        ::_exit(read && !second.Saves() && !third.Saves() && second.WriteCount() == 0 ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string err;
    char buf[512];
    // read returns 0 only when no write end is open: the parent has just closed its own and the
    // child's go when it exits. Emptying the pipe before waitpid means that a child with much to
    // say can't block on a full pipe.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(Get(path), "Money=555\n");
    size_t lines = 0;
    for (char c : err) lines += c == '\n';
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_NE(err.find("will not be saved"), std::string::npos) << err;

    // The child inherited copies of first and its open files; its exit must not end the parent's
    // hold, so saving still works here.
    first.SetInt("Money", 600);
    first.Flush();
    EXPECT_EQ(Get(path), "Money=600\n");
}

}  // namespace
