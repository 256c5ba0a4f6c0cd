#include "helper/ClientCheck.h"

#include "UnitCapabilities.h"
#include "support/TempTree.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace qm {
namespace {

// Where this kernel keeps memfds, as the helper learns it at start.
const std::optional<dev_t> kMemory = ClientCheck::memoryFileDevice();

// What a process runs after its fork so that it ends when this process does, however this one ends:
// its stand-in sleeps for minutes.
std::function<void()> endingWithThisProcess()
{
    return [parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    };
}

void endsWithThisProcess(QProcess& process)
{
    process.setChildProcessModifier(endingWithThisProcess());
}

// A copy of /bin/sleep standing in for the installed application, running while the test lasts.
class RunningClient
{
public:
    explicit RunningClient(const fs::path& executable)
    {
        endsWithThisProcess(m_process);
        m_process.start(QString::fromStdString(executable.native()), {QStringLiteral("600")});
    }
    ~RunningClient()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool started() { return m_process.waitForStarted(); }
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }

private:
    QProcess m_process;
};

// A copy of /bin/sleep in `tree` standing in for the installed application: root's, mode 0755.
fs::path installedProgram(test::TempTree& tree)
{
    const fs::path trusted = tree.path("bin/Quillmere");
    fs::create_directories(trusted.parent_path());
    fs::copy_file("/bin/sleep", trusted);
    tree.chmod(trusted, 0755);
    return trusted;
}

TEST(ClientCheckTest, AdmitsOnlyTheTrustedFileWhileRootOwnsItAndNobodyElseMayWriteIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: only a root-owned executable is ever trusted";
    test::TempTree tree;
    const fs::path trusted = installedProgram(tree);
    RunningClient client(trusted);
    ASSERT_TRUE(client.started());

    EXPECT_TRUE(ClientCheck::admitsProcess(client.pid(), trusted, kMemory));
    EXPECT_FALSE(ClientCheck::admitsProcess(client.pid(), tree.path("bin/Other"), kMemory));
    EXPECT_FALSE(ClientCheck::admitsProcess(client.pid(), tree.symlink(trusted, "bin/link"), kMemory));
    EXPECT_FALSE(ClientCheck::admitsProcess(client.pid(), fs::path("/bin/sleep"), kMemory));

    struct Mode
    {
        mode_t mode;
        bool admitted;
    };
    for (const Mode& row : {Mode{0755, true}, Mode{0700, true}, Mode{0775, false}, Mode{0757, false},
                            Mode{0777, false}, Mode{0555, true}}) {
        tree.chmod(trusted, row.mode);
        EXPECT_EQ(ClientCheck::admitsProcess(client.pid(), trusted, kMemory), row.admitted)
            << std::oct << row.mode;
    }
    tree.chmod(trusted, 0755);
    tree.chown(trusted);
    EXPECT_FALSE(ClientCheck::admitsProcess(client.pid(), trusted, kMemory)) << "owned by another user";
    tree.chown(trusted, 0, 0);
    EXPECT_TRUE(ClientCheck::admitsProcess(client.pid(), trusted, kMemory));

    // The running file moved away and another put in its place: the process no longer runs the
    // trusted file.
    fs::rename(trusted, tree.path("bin/Quillmere.old"));
    fs::copy_file("/bin/sleep", trusted);
    EXPECT_FALSE(ClientCheck::admitsProcess(client.pid(), trusted, kMemory));
    // Positive control: the same file under its new name is still what the process runs.
    EXPECT_TRUE(ClientCheck::admitsProcess(client.pid(), tree.path("bin/Quillmere.old"), kMemory));
    fs::remove(tree.path("bin/Quillmere.old"));
    EXPECT_FALSE(ClientCheck::admitsProcess(client.pid(), tree.path("bin/Quillmere.old"), kMemory))
        << "deleted file";

    EXPECT_FALSE(ClientCheck::admitsProcess(0, trusted, kMemory));
    EXPECT_FALSE(ClientCheck::admitsProcess(-1, trusted, kMemory));
}

// One line of /proc/<pid>/maps for `file` as the kernel writes it (its device and inode as they are
// now), with `permissions` and the path the kernel would name.
std::string mapsLine(const fs::path& file, const std::string& permissions, const std::string& shown)
{
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return "7f0000000000-7f0000001000 " + permissions + " 00000000 00:00 1 " + shown;
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x", major(st.st_dev), minor(st.st_dev));
    return "7f0000000000-7f0000001000 " + permissions + " 00000000 " + device + " " +
           std::to_string(st.st_ino) + "                   " + shown;
}

// A process's folder under a fixture /proc: what it runs, its tracer and the code it maps decide.
TEST(ClientCheckTest, RefusesATracedCallerAndOneThatRunsCodeAUserCouldHaveWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: only root-owned code is ever trusted";
    test::TempTree tree;
    const fs::path trusted = installedProgram(tree);
    const fs::path othersLibrary = tree.fileWithContent("home/user/.local/lib/libhook.so", "x");
    tree.chown(othersLibrary);
    const fs::path groupWritable = tree.fileWithContent("lib/libgroup.so", "x");
    tree.chmod(groupWritable, 0775);
    const fs::path othersWritable = tree.fileWithContent("lib/libothers.so", "x");
    tree.chmod(othersWritable, 0757);
    const fs::path replaced = tree.fileWithContent("lib/libreplaced.so", "x");
    const std::string replacedLine = mapsLine(replaced, "r-xp", replaced.native());
    // Made before the old one goes, so the new file cannot take its inode.
    tree.fileWithContent("lib/libreplaced.new", "y");
    fs::rename(tree.path("lib/libreplaced.new"), replaced);
    const fs::path libc = "/usr/lib/x86_64-linux-gnu/libc.so.6";
    const std::string base =
        mapsLine(trusted, "r-xp", trusted.native()) + "\n" + mapsLine(libc, "r-xp", libc.native()) + "\n" +
        "7ffd0000000-7ffd0002000 r-xp 00000000 00:00 0                          [vdso]\n";
    const std::string status = "Name:\tQuillmere\nState:\tS (sleeping)\nTracerPid:\t0\nUid:\t0\t0\t0\t0\n";

    // Qt Quick's JIT maps its code from a memfd; the kernel lists the memfd's device and inode and a name
    // any code may choose. A memfd device other than the one learnt stands for a deleted file elsewhere.
    ASSERT_TRUE(kMemory.has_value()) << "no memfd could be made";
    char memoryDevice[32];
    std::snprintf(memoryDevice, sizeof memoryDevice, "%02x:%02x", major(*kMemory), minor(*kMemory));
    // The fixture's memory (its mem file): zeros, as the JIT's memfds begin, up to 0x40000, and an ELF
    // header at 0x30000.
    const std::string jitCode = std::string("00010000-00020000 r-xp 00000000 ") + memoryDevice +
                                " 7171                       /memfd:JITCode:QtQml (deleted)\n";
    const std::string jitCodeAfterItsStart = std::string("00020000-00021000 ---s 00000000 ") + memoryDevice +
                                             " 7172 /memfd:JITCode:QtQml (deleted)\n" +
                                             "00021000-00022000 r-xs 00001000 " + memoryDevice +
                                             " 7172 /memfd:JITCode:QtQml (deleted)\n";
    const std::string memoryLibrary = std::string("00030000-00031000 r--p 00000000 ") + memoryDevice +
                                      " 7373 /memfd:hook (deleted)\n" + "00031000-00032000 r-xp 00001000 " +
                                      memoryDevice + " 7373 /memfd:hook (deleted)\n";
    const std::string memoryCodeWithoutItsStart =
        std::string("00031000-00032000 r-xp 00001000 ") + memoryDevice + " 7474 /memfd:hook (deleted)\n";
    const std::string memoryBeyondReach =
        std::string("7f3000000000-7f3000001000 r-xp 00000000 ") + memoryDevice + " 7575 /memfd:x (deleted)\n";
    QByteArray memory(0x40000, '\0');
    memory.replace(0x30000, 4,
                   "\x7f"
                   "ELF");
    struct stat libcFile;
    ASSERT_EQ(::stat("/usr/lib/x86_64-linux-gnu/libc.so.6", &libcFile), 0);
    char fileDevice[32];
    std::snprintf(fileDevice, sizeof fileDevice, "%02x:%02x", major(libcFile.st_dev), minor(libcFile.st_dev));
    const std::string namedLikeJitCode = std::string("7f2000000000-7f2000010000 r-xp 00000000 ") +
                                         fileDevice + " 7171 /memfd:JITCode:QtQml (deleted)\n";

    struct Row
    {
        const char* what;
        std::string status;
        std::string maps;
        bool admitted;
        std::optional<dev_t> memoryDevice = kMemory;
    };
    const std::vector<Row> rows = {
        {"code mapped from a memfd (Qt Quick's JIT)", status, base + jitCode, true},
        {"code mapped from a memfd, with no memfd device learnt", status, base + jitCode, false,
         std::nullopt},
        {"code mapped from a memfd past its start, which is mapped without access", status,
         base + jitCodeAfterItsStart, true},
        {"a library mapped from a memfd (its header in the read-only mapping before its code)", status,
         base + memoryLibrary, false},
        {"code mapped from a memfd whose start is not mapped", status, base + memoryCodeWithoutItsStart,
         false},
        {"code mapped from a memfd whose start cannot be read", status, base + memoryBeyondReach, false},
        {"a deleted file on a real file system, named like the JIT's memfd", status, base + namedLikeJitCode,
         false},
        {"the installed program and the system's libraries", status, base, true},
        {"anonymous executable memory (a JIT)", status,
         base + "7f1000000000-7f1000100000 rwxp 00000000 00:00 0 \n", true},
        {"a user's file mapped without execute permission", status,
         base + mapsLine(othersLibrary, "r--p", othersLibrary.native()), true},
        {"traced", "Name:\tQuillmere\nTracerPid:\t4242\n", base, false},
        {"no tracer line", "Name:\tQuillmere\n", base, false},
        {"a library another user owns (LD_PRELOAD)", status,
         base + mapsLine(othersLibrary, "r-xp", othersLibrary.native()), false},
        {"a library its group may write", status,
         base + mapsLine(groupWritable, "r-xp", groupWritable.native()), false},
        {"a library anyone may write", status,
         base + mapsLine(othersWritable, "r-xp", othersWritable.native()), false},
        {"a library replaced since it was mapped", status, base + replacedLine, false},
        {"a deleted library", status, base + mapsLine(libc, "r-xp", libc.native() + " (deleted)"), false},
        {"a mapping without a path", status, base + mapsLine(libc, "r-xp", "[heap]"), false},
        {"a line that is not a mapping", status, base + "garbage\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::TempTree proc;
        proc.symlink(trusted, "4711/exe");
        proc.fileWithContent("4711/status", QByteArray::fromStdString(row.status));
        proc.fileWithContent("4711/maps", QByteArray::fromStdString(row.maps));
        proc.fileWithContent("4711/mem", memory);
        const std::optional<std::string> refusal =
            ClientCheck::refusalOf(4711, trusted, row.memoryDevice, proc.root());
        EXPECT_EQ(!refusal, row.admitted) << refusal.value_or("admitted");
    }
}

// A running copy of the program with a library another user owns preloaded, and one a tracer holds, are
// refused as they run; the same program alone is admitted.
TEST(ClientCheckTest, SeesAPreloadedLibraryAndATracerInARunningProcess)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: only root-owned code is ever trusted";
    test::TempTree tree;
    const fs::path trusted = installedProgram(tree);
    const fs::path hook = tree.path("home/libhook.so");
    fs::create_directories(hook.parent_path());
    fs::copy_file("/usr/lib/x86_64-linux-gnu/libm.so.6", hook);
    tree.chown(hook);

    RunningClient alone(trusted);
    ASSERT_TRUE(alone.started());
    EXPECT_EQ(ClientCheck::refusalOf(alone.pid(), trusted, kMemory), std::nullopt);

    QProcess preloaded;
    endsWithThisProcess(preloaded);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromStdString(hook.native()));
    preloaded.setProcessEnvironment(environment);
    preloaded.start(QString::fromStdString(trusted.native()), {QStringLiteral("600")});
    ASSERT_TRUE(preloaded.waitForStarted());
    const pid_t preloadedPid = static_cast<pid_t>(preloaded.processId());
    // The loader maps the library before the program's own code runs; give it that moment.
    std::optional<std::string> refusal;
    for (int waited = 0; waited < 10'000 && !refusal; waited += 10) {
        refusal = ClientCheck::refusalOf(preloadedPid, trusted, kMemory);
        if (!refusal)
            ::usleep(10'000);
    }
    EXPECT_NE(refusal.value_or(""), "") << "the preloaded library was not seen";
    EXPECT_NE(refusal.value_or("").find(hook.native()), std::string::npos) << refusal.value_or("");
    preloaded.kill();
    preloaded.waitForFinished();

    // Seized, the process runs on, traced; it is killed with its tracer's hold when the test ends.
    ASSERT_EQ(::ptrace(PTRACE_SEIZE, alone.pid(), nullptr, nullptr), 0) << std::strerror(errno);
    EXPECT_NE(ClientCheck::refusalOf(alone.pid(), trusted, kMemory).value_or("").find("traced"),
              std::string::npos);
}

// The loader takes a preloaded library from an inherited memfd (LD_PRELOAD=/proc/self/fd/N) as readily
// as from a file. Checked as the unit runs the helper, with its capabilities alone, a running copy of
// the program is refused with a library another user owns preloaded from a file and with a library
// preloaded from a memfd, and admitted alone.
TEST(ClientCheckTest, SeesALibraryPreloadedFromAFileOrAMemfdWithTheUnitsCapabilitiesAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: only root-owned code is ever trusted";
    test::TempTree tree;
    const fs::path trusted = installedProgram(tree);
    const fs::path libm = "/usr/lib/x86_64-linux-gnu/libm.so.6";
    const fs::path hook = tree.path("home/libhook.so");
    fs::create_directories(hook.parent_path());
    fs::copy_file(libm, hook);
    tree.chown(hook);
    QFile library(QString::fromStdString(libm.native()));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    const QByteArray libraryBytes = library.readAll();

    RunningClient alone(trusted);
    ASSERT_TRUE(alone.started());
    EXPECT_EQ(test::callerCheckUnderUnitCapabilities(alone.pid(), trusted.native()), std::nullopt);

    struct Row
    {
        const char* what;
        bool fromMemory;
        std::string refusal; // a part of the refusal
    };
    for (const Row& row : {Row{"a user's file", false, hook.native()}, Row{"a memfd", true, "memfd:hook"}}) {
        SCOPED_TRACE(row.what);
        QProcess preloaded;
        QProcessEnvironment environment;
        if (row.fromMemory) {
            test::holdInMemory(preloaded, libraryBytes, endingWithThisProcess());
            environment.insert(QStringLiteral("LD_PRELOAD"), test::memoryPreloadPath());
        } else {
            endsWithThisProcess(preloaded);
            environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromStdString(hook.native()));
        }
        preloaded.setProcessEnvironment(environment);
        preloaded.start(QString::fromStdString(trusted.native()), {QStringLiteral("600")});
        ASSERT_TRUE(preloaded.waitForStarted());
        const QString maps = QStringLiteral("/proc/%1/maps").arg(preloaded.processId());
        // The loader maps the library before the program's own code runs; give it that moment.
        bool mapped = false;
        for (int waited = 0; waited < 10'000 && !mapped; waited += 10) {
            QFile file(maps);
            mapped = file.open(QIODevice::ReadOnly) && file.readAll().contains("hook");
            if (!mapped)
                ::usleep(10'000);
        }
        ASSERT_TRUE(mapped) << "the library was never mapped";
        const std::optional<std::string> refusal =
            test::callerCheckUnderUnitCapabilities(pid_t(preloaded.processId()), trusted.native());
        EXPECT_NE(refusal.value_or("").find(row.refusal), std::string::npos) << refusal.value_or("admitted");
        preloaded.kill();
        preloaded.waitForFinished();
    }
}

} // namespace
} // namespace qm
