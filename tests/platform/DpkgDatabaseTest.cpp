#include "platform/BoundedReader.h"
#include "platform/CodeSigner.h"
#include "platform/PackageDatabase.h"
#include "platform/UniqueFd.h"
#include "support/TempTree.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <set>

namespace qm {
namespace {

namespace fs = std::filesystem;

QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// A whole file written at once, without the fixture's checks (a hundred thousand of them are made).
void writeFile(const fs::path& path, const QByteArray& content)
{
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(fd) << path;
    ASSERT_EQ(::write(fd.get(), content.constData(), std::size_t(content.size())), content.size()) << path;
}

QByteArray installed(const QByteArray& name, const QByteArray& extra = {})
{
    return "Package: " + name + "\nStatus: install ok installed\nVersion: 1.0\n" + extra + "\n";
}

// A database of 100,000 installed packages, each with its checksum list, where the packages that vouch
// for the programs asked about are spread over all of them: listing the info folder with a bound of
// 50,000 names, as it once was read, reaches only some of them, and which ones depends on the folder's
// order. Read by package, every one vouches. Its 400 MB fixture lies where QM_BIG_DPKG_FIXTURE names (a
// folder the suite's cleanup removes even when this test is killed at its limit), else in a temp folder.
TEST(DpkgDatabaseTest, EveryPackageOfAHundredThousandVouchesForItsFiles)
{
    test::TempTree t;
    const QByteArray named = qgetenv("QM_BIG_DPKG_FIXTURE");
    const fs::path root = named.isEmpty() ? t.root() : fs::path(named.toStdString());
    // Removed at the end, passing or failing, as the temp folder is.
    struct RemovedAtEnd
    {
        fs::path folder;
        ~RemovedAtEnd()
        {
            std::error_code ignored;
            if (!folder.empty())
                fs::remove_all(folder, ignored);
        }
    } const removedAtEnd{named.isEmpty() ? fs::path() : root};
    if (!named.isEmpty()) {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    constexpr int kPackages = 100'000;
    constexpr int kVouching = 20;
    const fs::path info = root / "var/lib/dpkg/info";
    fs::create_directories(info);
    fs::create_directories(root / "usr/bin");
    const auto started = std::chrono::steady_clock::now();
    QByteArray status;
    status.reserve(kPackages * 64);
    std::vector<Path> programs;
    std::vector<QString> vouchedBy;
    for (int i = 0; i < kPackages; ++i) {
        const QByteArray name = "pkg" + QByteArray::number(i);
        status += installed(name);
        QByteArray sums = md5(name) + "  usr/share/doc/" + name + "/copyright\n";
        if (i % (kPackages / kVouching) == kPackages / kVouching / 2) {
            const QByteArray content = "program of " + name + "\n";
            programs.push_back(root / "usr/bin" / name.toStdString());
            writeFile(programs.back(), content);
            vouchedBy.push_back(QString::fromLatin1(name));
            sums += md5(content) + "  usr/bin/" + name + "\n";
        }
        writeFile(info / (name.toStdString() + ".md5sums"), sums);
    }
    writeFile(root / "var/lib/dpkg/status", status);
    const auto made = std::chrono::steady_clock::now();

    const SecCodeSigner signer(root);
    const std::vector<CodeSignatureInfo> infos = signer.inspectAll(programs);
    const auto read = std::chrono::steady_clock::now();

    ASSERT_EQ(infos.size(), programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        EXPECT_EQ(infos[i], (CodeSignatureInfo{SigningStatus::Signed, vouchedBy[i], CodeSource::package}))
            << programs[i];
    }
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    std::cout << "made in " << duration_cast<milliseconds>(made - started).count() << " ms, read in "
              << duration_cast<milliseconds>(read - made).count() << " ms\n";
}

// The three packages of the partial-read table's database with `between` among them: its "first"
// records the program asked about.
QByteArray threePackages(const QByteArray& between = {})
{
    return installed("first") + between + installed("second") + installed("third");
}

// A status file as long as a machine's: "first", then sixty packages with long descriptions, then the
// rest of the three.
QByteArray longStatus()
{
    QByteArray fillers;
    for (int i = 0; i < 60; ++i) {
        fillers += installed("filler" + QByteArray::number(i),
                             "Architecture: amd64\nDescription: a filler package\n It stands for one of many "
                             "packages.\n .\n Its text fills a block of the file.\n");
    }
    return threePackages(fillers);
}

// `text` with `count` bytes from `at` put in place of its own (as a disk writes a block over a file).
QByteArray overwritten(QByteArray text, qsizetype at, const QByteArray& block)
{
    return text.replace(at, block.size(), block);
}

// Where a 4 KB block written over longStatus() begins so that it covers the blank lines between many
// paragraphs and ends inside a field's value.
qsizetype blockStartInLongStatus()
{
    const QByteArray text = longStatus();
    const qsizetype valueEnd = text.indexOf("Description: a filler", text.size() / 2) + 20;
    return valueEnd - 4096;
}

// Where the database could be read only in part, a file no record was found for is "can't tell",
// never unsigned; a file a record was found for keeps its answer.
TEST(DpkgDatabaseTest, APartialReadNeverAnswersUnsigned)
{
    struct Case
    {
        const char* what;
        DpkgDatabase::Limits limits;
        std::function<void(test::TempTree&)> spoil;
        SigningStatus recorded;   // the program a package recorded
        SigningStatus unrecorded; // a program none recorded
    };
    const auto withLimit = [](auto set) {
        DpkgDatabase::Limits limits;
        set(limits);
        return limits;
    };
    const auto none = [](test::TempTree&) {};
    const auto statusOf = [](const QByteArray& text) {
        return [text](test::TempTree& t) { t.fileWithContent("var/lib/dpkg/status", text); };
    };
    using S = SigningStatus;
    const std::vector<Case> cases = {
        {"nothing amiss", {}, none, S::Signed, S::Unsigned},
        {"more packages than read", withLimit([](auto& l) { l.packages = 2; }), none, S::Signed, S::Unknown},
        {"a status file past its bound", withLimit([](auto& l) { l.statusBytes = 64; }), none, S::Unknown,
         S::Unknown},
        {"a checksum list past its bound", withLimit([](auto& l) { l.listBytes = 60; }),
         [](test::TempTree& t) { t.fileWithContent("var/lib/dpkg/info/third.md5sums", QByteArray(61, 'x')); },
         S::Signed, S::Unknown},
        {"a checksum list that is a folder",
         {},
         [](test::TempTree& t) { t.folder("var/lib/dpkg/info/third.md5sums"); },
         S::Signed,
         S::Unknown},
        {"a status file that cannot be read",
         {},
         [](test::TempTree& t) {
             fs::remove(t.path("var/lib/dpkg/status"));
             t.folder("var/lib/dpkg/status");
         },
         S::Unknown,
         S::Unknown},
        {"no database at all",
         {},
         [](test::TempTree& t) { fs::remove_all(t.path("var/lib/dpkg")); },
         S::Unsigned,
         S::Unsigned},
        {"a status file cut inside a paragraph",
         {},
         [](test::TempTree& t) {
             t.fileWithContent("var/lib/dpkg/status", installed("first") + installed("second").left(20));
         },
         S::Signed,
         S::Unknown},
        {"a package named as dpkg never names one",
         {},
         [](test::TempTree& t) {
             t.fileWithContent("var/lib/dpkg/status", installed("first") + installed("Second_Package"));
         },
         S::Signed,
         S::Unknown},
        // Damage: the file is whole but no longer what dpkg wrote.
        {"a NUL in a value",
         {},
         statusOf(threePackages("Package: x1\nStatus: install ok installed\nVersion: 1" +
                                QByteArray(1, '\0') + "\n\n")),
         S::Signed,
         S::Unknown},
        {"an escape in a value",
         {},
         statusOf(threePackages("Package: x1\nStatus: install ok installed\nVersion: \x1b[2J\n\n")),
         S::Signed,
         S::Unknown},
        {"a carriage return at a line's end",
         {},
         statusOf(threePackages("Package: x1\r\nStatus: install ok installed\n\n")),
         S::Signed,
         S::Unknown},
        {"a line that is neither a field nor a continuation",
         {},
         statusOf(threePackages("Package: x1\nStatus: install ok installed\nno field here\n\n")),
         S::Signed,
         S::Unknown},
        {"a field name dpkg does not write",
         {},
         statusOf(threePackages("Package: x1\nStatus: install ok installed\nVer sion: 1\n\n")),
         S::Signed,
         S::Unknown},
        {"a continuation that begins a paragraph",
         {},
         statusOf(threePackages(" lost\nPackage: x1\nStatus: install ok installed\n\n")),
         S::Signed,
         S::Unknown},
        {"a field twice in one paragraph",
         {},
         statusOf(threePackages("Package: x1\nStatus: install ok installed\nVersion: 1\nversion: 2\n\n")),
         S::Signed,
         S::Unknown},
        {"a doubled Package:",
         {},
         statusOf(threePackages("Package: x1\nStatus: install ok installed\nPackage: x2\n\n")),
         S::Signed,
         S::Unknown},
        {"a state of two words",
         {},
         statusOf(threePackages("Package: x1\nStatus: ok installed\n\n")),
         S::Signed,
         S::Unknown},
        {"a state that is not dpkg's",
         {},
         statusOf(threePackages("Package: x1\nStatus: install ok instaled\n\n")),
         S::Signed,
         S::Unknown},
        {"a want that is not dpkg's",
         {},
         statusOf(threePackages("Package: x1\nStatus: keep ok installed\n\n")),
         S::Signed,
         S::Unknown},
        {"a flag that is not dpkg's",
         {},
         statusOf(threePackages("Package: x1\nStatus: install bad installed\n\n")),
         S::Signed,
         S::Unknown},
        {"a long status file, intact", {}, statusOf(longStatus()), S::Signed, S::Unsigned},
        {"a zeroed 4 KB block across paragraphs, ending inside a value",
         {},
         statusOf(overwritten(longStatus(), blockStartInLongStatus(), QByteArray(4096, '\0'))),
         S::Signed,
         S::Unknown},
        {"4 KB of garbage from inside a value a third into the file, gluing paragraphs together",
         {},
         [](test::TempTree& t) {
             std::mt19937 random(1);
             QByteArray garbage(4096, '\0');
             for (char& byte : garbage)
                 byte = char(random() & 0xff);
             const QByteArray text = longStatus();
             const qsizetype at = text.indexOf("Description: a filler", text.size() / 3) + 20;
             t.fileWithContent("var/lib/dpkg/status", overwritten(text, at, garbage));
         },
         S::Signed,
         S::Unknown},
        {"no status file beside the packages' file lists",
         {},
         [](test::TempTree& t) {
             t.fileWithContent("var/lib/dpkg/info/first.list", "/usr/bin/first\n");
             fs::remove(t.path("var/lib/dpkg/status"));
         },
         S::Unknown,
         S::Unknown},
    };
    for (const Case& c : cases) {
        test::TempTree t;
        const QByteArray program = "first's program\n";
        const fs::path recorded = t.fileWithContent("usr/bin/first", program);
        const fs::path other = t.fileWithContent("usr/bin/other", "nobody's\n");
        t.fileWithContent("var/lib/dpkg/status",
                          installed("first") + installed("second") + installed("third"));
        t.fileWithContent("var/lib/dpkg/info/first.md5sums", md5(program) + "  usr/bin/first\n");
        t.fileWithContent("var/lib/dpkg/info/second.md5sums", md5("x") + "  usr/share/second\n");
        c.spoil(t);
        const SecCodeSigner signer(t.root(), std::make_shared<const DpkgDatabase>(t.root(), c.limits));
        const std::vector<CodeSignatureInfo> infos = signer.inspectAll({recorded, other});
        ASSERT_EQ(infos.size(), 2u) << c.what;
        EXPECT_EQ(infos[0].status, c.recorded) << c.what << ": the recorded program";
        EXPECT_EQ(infos[1].status, c.unrecorded) << c.what << ": a program none recorded";
        // Every answer of a question over a database read in part says so.
        const bool whole = c.unrecorded == S::Unsigned;
        EXPECT_EQ(infos[0].recordsWhole, whole) << c.what << ": the recorded program";
        EXPECT_EQ(infos[1].recordsWhole, whole) << c.what << ": a program none recorded";
    }
}

// The damage rules above refuse every removal for every user when they misjudge a status file dpkg
// wrote: this machine's own reads whole, and so do its package states.
TEST(DpkgDatabaseTest, ThisMachinesOwnStatusFileReadsWhole)
{
    const Result<QByteArray> status =
        readBounded(Path("/var/lib/dpkg/status"), DpkgDatabase::Limits{}.statusBytes);
    if (!status)
        GTEST_SKIP() << "this machine has no dpkg status file";
    test::TempTree t;
    t.fileWithContent("var/lib/dpkg/status", *status);
    const DpkgDatabase database(t.root());
    EXPECT_TRUE(database.recordedFiles({}).complete);
    EXPECT_TRUE(database.packageStates().complete);
    EXPECT_FALSE(DpkgDatabase::parseStatus(*status).empty());
}

// A package's configuration files are recorded by the checksums the status file keeps for them
// ("Conffiles"), including paths with spaces; obsolete ones and those not yet installed are not.
TEST(DpkgDatabaseTest, ConfigurationFilesAreRecordedByTheStatusFile)
{
    test::TempTree t;
    const QByteArray entry = "[Desktop Entry]\nExec=agent\n";
    const fs::path autostart = t.fileWithContent("etc/xdg/autostart/agent.desktop", entry);
    const fs::path changed = t.fileWithContent("etc/agent/agent.conf", "edited by the administrator\n");
    const fs::path spaced = t.fileWithContent("etc/agent/with space.conf", "as shipped\n");
    const fs::path obsolete = t.fileWithContent("etc/agent/old.conf", "old\n");
    const fs::path fresh = t.fileWithContent("etc/agent/new.conf", "new\n");
    t.fileWithContent(
        "var/lib/dpkg/status",
        installed("agent", "Architecture: amd64\nConffiles:\n /etc/xdg/autostart/agent.desktop " +
                               md5(entry) + "\n /etc/agent/agent.conf " + md5("as shipped\n") +
                               "\n /etc/agent/with space.conf " + md5("as shipped\n") +
                               " remove-on-upgrade\n /etc/agent/old.conf " + md5("old\n") +
                               " obsolete\n /etc/agent/new.conf newconffile\n") +
            "Package: removed\nStatus: deinstall ok config-files\nConffiles:\n /etc/agent/new.conf " +
            md5("new\n") + "\n\n");

    const SecCodeSigner signer(t.root());
    const std::vector<CodeSignatureInfo> infos =
        signer.inspectAll({autostart, changed, spaced, obsolete, fresh});
    ASSERT_EQ(infos.size(), 5u);
    EXPECT_EQ(infos[0], (CodeSignatureInfo{SigningStatus::Signed, u"agent"_qs, CodeSource::package}));
    EXPECT_EQ(infos[1], (CodeSignatureInfo{SigningStatus::Invalid, u"agent"_qs, CodeSource::package}));
    EXPECT_EQ(infos[2], (CodeSignatureInfo{SigningStatus::Signed, u"agent"_qs, CodeSource::package}));
    EXPECT_EQ(infos[3], CodeSignatureInfo{});
    EXPECT_EQ(infos[4], CodeSignatureInfo{});
}

// A package whose every instance is removed with its settings kept is told apart from one with an
// instance still there for any architecture; a status file that cannot be read whole, or holds more
// paragraphs than are read, or a paragraph that cannot be judged, answers incompletely.
TEST(DpkgDatabaseTest, PackageStatesTellRemovedPackagesWithTheirSettingsKept)
{
    const QByteArray status =
        installed("nano") +
        "Package: skypeforlinux\nStatus: deinstall ok config-files\nArchitecture: amd64\n\n"
        "Package: teams\nStatus: deinstall ok config-files\nArchitecture: amd64\n\n"
        "Package: teams\nStatus: install ok unpacked\nArchitecture: i386\n\n"
        "Package: gone\nStatus: purge ok not-installed\n\n";
    const PackageStates states = DpkgDatabase::parsePackageStates(status, 100);
    EXPECT_TRUE(states.complete);
    EXPECT_EQ(states.configFilesOnly, (std::set<QString>{QStringLiteral("skypeforlinux")}));
    EXPECT_EQ(states.present, (std::set<QString>{QStringLiteral("nano"), QStringLiteral("teams")}));

    EXPECT_FALSE(DpkgDatabase::parsePackageStates(status, 4).complete) << "more paragraphs than are read";
    EXPECT_FALSE(DpkgDatabase::parsePackageStates("Status: install ok installed\n\n", 100).complete)
        << "a paragraph that names no package";

    test::TempTree tree;
    tree.fileWithContent("var/lib/dpkg/status", status);
    EXPECT_EQ(DpkgDatabase(tree.root()).packageStates(), states);
    DpkgDatabase::Limits small;
    small.statusBytes = 16;
    EXPECT_FALSE(DpkgDatabase(tree.root(), small).packageStates().complete) << "a status file read in part";
    test::TempTree none;
    EXPECT_EQ(DpkgDatabase(none.root()).packageStates(), (PackageStates{{}, {}, true})) << "no database";
}

} // namespace
} // namespace qm
