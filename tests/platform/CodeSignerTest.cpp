#include "platform/CodeSigner.h"

#include "platform/PackageDatabase.h"
#include "support/FakeCodeSigner.h"
#include "support/FakePackageDatabase.h"
#include "support/PrivilegeDrop.h"
#include "support/TempTree.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace qm {
namespace {

namespace fs = std::filesystem;

// The MD5 of `bytes` as dpkg writes it, from Qt's own implementation (not the signer's).
QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// A system root laid out as Debian 12 lays it out (merged /usr: /bin is a link to usr/bin) with a
// package database in it.
class SystemRoot
{
public:
    SystemRoot()
    {
        tree.folder("usr/bin");
        tree.symlink("usr/bin", "bin");
    }

    // An installed package with its md5sums list, lines as dpkg writes them ("<name>:<arch>" for a
    // package installed for several architectures, as dpkg names its files then).
    void md5sums(const std::string& package, const QByteArray& lines)
    {
        tree.fileWithContent("var/lib/dpkg/info/" + package + ".md5sums", lines);
        installed(package);
    }

    // An installed package's file list, one absolute path a line.
    void list(const std::string& package, const QByteArray& lines)
    {
        tree.fileWithContent("var/lib/dpkg/info/" + package + ".list", lines);
    }

    // `package` named in the status file as installed.
    void installed(const std::string& package)
    {
        const std::size_t colon = package.find(':');
        status += "Package: " + QByteArray::fromStdString(package.substr(0, colon)) +
                  "\nStatus: install ok installed\nVersion: 1\n";
        if (colon != std::string::npos)
            status += "Architecture: " + QByteArray::fromStdString(package.substr(colon + 1)) +
                      "\nMulti-Arch: same\n";
        status += "\n";
        tree.fileWithContent("var/lib/dpkg/status", status);
    }

    test::TempTree tree;
    QByteArray status;
};

// Signed, invalid and unsigned as this platform answers them: a package's record (through merged
// /usr, diversions and the architecture qualifier), Flatpak and snap deployments, and everything that
// must stay unsigned.
TEST(CodeSignerTest, PackagesAndDeploymentsVouchForTheirFiles)
{
    SystemRoot root;
    test::TempTree& t = root.tree;
    const QByteArray bash = "#!bash\n";
    const QByteArray ls = "ls program\n";
    const QByteArray moverOwn = "the wrapper's mover\n";
    const QByteArray moverOriginal = "the original mover\n";
    // bash recorded under /usr/bin, ls under /bin (as dpkg records them), a changed program, a diverted
    // pair, a file the administrator diverted, a link, a FIFO and a file past the cap.
    t.fileWithContent("usr/bin/bash", bash);
    t.fileWithContent("usr/bin/ls", ls);
    t.fileWithContent("usr/bin/tool", "changed since\n");
    t.fileWithContent("usr/bin/mover", moverOwn);
    t.fileWithContent("usr/bin/mover.real", moverOriginal);
    t.fileWithContent("usr/sbin/local", "mine\n");
    t.symlink("bash", "usr/bin/sh");
    // Alternatives-style chains of links: to a packaged program, to a changed one, out of the root, up
    // past the root (which stops there, as "/.." is "/"), and in a loop.
    const QByteArray terminal = "the terminal\n";
    t.fileWithContent("usr/bin/terminal.wrapper", terminal);
    t.symlink("/usr/bin/terminal.wrapper", "etc/alternatives/x-terminal-emulator");
    t.symlink("/etc/alternatives/x-terminal-emulator", "usr/bin/x-terminal-emulator");
    t.symlink("../../etc/alternatives/editor", "usr/bin/editor");
    t.symlink("/usr/bin/tool", "etc/alternatives/editor");
    t.symlink("../../../../../../../../../../../../usr/bin/bash", "usr/bin/up");
    t.symlink("loop-b", "usr/bin/loop-a");
    t.symlink("loop-a", "usr/bin/loop-b");
    t.fifo("usr/bin/pipe");
    t.sparseFile("usr/bin/huge", SecCodeSigner::kMaxHashBytes + 1);
    root.md5sums("bash:amd64", md5(bash) + "  usr/bin/bash\n");
    root.md5sums("coreutils", md5(ls) + "  bin/ls\n" + md5("x") + "  bin/pipe\n");
    root.md5sums("tool",
                 md5("as installed\n") + "  usr/bin/tool\n" + md5(QByteArray(10, '\0')) + "  usr/bin/huge\n");
    root.md5sums("dash", md5(bash) + "  usr/bin/sh\n");
    root.md5sums("mover", md5(moverOriginal) + "  usr/bin/mover\n");
    root.md5sums("mover-wrapper", md5(moverOwn) + "  usr/bin/mover\n");
    root.md5sums("localpkg", md5("mine\n") + "  usr/sbin/local\n");
    root.md5sums("terminal", md5(terminal) + "  usr/bin/terminal.wrapper\n");
    t.fileWithContent("var/lib/dpkg/diversions", "/usr/bin/mover\n/usr/bin/mover.real\nmover-wrapper\n"
                                                 "/usr/sbin/local\n/usr/sbin/local.distrib\n:\n");
    // Deployments, and look-alikes that are none.
    t.fileWithContent("var/lib/flatpak/app/org.example.Notes/x86_64/stable/4f2a/files/bin/notes", "elf");
    t.fileWithContent("var/lib/flatpak/runtime/org.gnome.Platform/x86_64/44/9c1d/files/bin/gjs", "elf");
    t.fileWithContent("snap/hello-world/29/bin/echo", "elf");
    t.fileWithContent("snap/bin/hello-world", "launcher");
    t.fileWithContent("snap/Hello/29/bin/echo", "elf");
    t.fileWithContent("var/lib/flatpak/exports/bin/org.example.Notes", "#!/bin/sh\n");
    t.fileWithContent("usr/local/bin/own", "mine\n");
    test::TempTree elsewhere;
    const fs::path outside = elsewhere.fileWithContent("usr/bin/bash", bash);
    t.symlink(outside, "usr/bin/escape");

    struct Case
    {
        fs::path code;
        SigningStatus status;
        std::optional<QString> name;
        CodeSource source;
    };
    const auto signedBy = [](const char* name, CodeSource source = CodeSource::package) {
        return Case{{}, SigningStatus::Signed, QString::fromUtf8(name), source};
    };
    const auto at = [&](const char* path, Case c) {
        c.code = t.path(path);
        return c;
    };
    const Case nothing{{}, SigningStatus::Unsigned, std::nullopt, CodeSource::none};
    const std::vector<Case> cases = {
        at("usr/bin/bash", signedBy("bash")),
        at("bin/bash", signedBy("bash")),
        at("usr/bin/ls", signedBy("coreutils")),
        at("bin/ls", signedBy("coreutils")),
        at("usr/bin/tool", {{}, SigningStatus::Invalid, u"tool"_qs, CodeSource::package}),
        at("usr/bin/mover", signedBy("mover-wrapper")),
        at("usr/bin/mover.real", signedBy("mover")),
        at("usr/sbin/local", nothing),
        at("usr/bin/sh", signedBy("bash")),
        at("usr/bin/x-terminal-emulator", signedBy("terminal")),
        at("etc/alternatives/x-terminal-emulator", signedBy("terminal")),
        at("usr/bin/editor", {{}, SigningStatus::Invalid, u"tool"_qs, CodeSource::package}),
        at("usr/bin/up", signedBy("bash")),
        at("usr/bin/escape", nothing),
        at("usr/bin/loop-a", nothing),
        at("usr/bin/pipe", nothing),
        at("usr/bin/huge", {{}, SigningStatus::Unknown, u"tool"_qs, CodeSource::package}),
        at("usr/bin/missing", nothing),
        at("usr/local/bin/own", nothing),
        at("var/lib/flatpak/app/org.example.Notes/x86_64/stable/4f2a/files/bin/notes",
           signedBy("org.example.Notes", CodeSource::flatpak)),
        at("var/lib/flatpak/runtime/org.gnome.Platform/x86_64/44/9c1d/files/bin/gjs",
           signedBy("org.gnome.Platform", CodeSource::flatpak)),
        at("var/lib/flatpak/exports/bin/org.example.Notes", nothing),
        at("snap/hello-world/29/bin/echo", signedBy("hello-world", CodeSource::snap)),
        at("snap/bin/hello-world", nothing),
        at("snap/Hello/29/bin/echo", nothing),
        at("snap/hello-world/29/bin/missing", nothing),
        Case{outside, SigningStatus::Unsigned, std::nullopt, CodeSource::none},
    };

    const SecCodeSigner signer(t.root());
    std::vector<Path> codes;
    for (const Case& c : cases)
        codes.push_back(c.code);
    const std::vector<CodeSignatureInfo> together = signer.inspectAll(codes);
    ASSERT_EQ(together.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const CodeSignatureInfo expected{c.status, c.name, c.source};
        EXPECT_EQ(together[i], expected) << c.code;
        EXPECT_EQ(signer.inspect(c.code), expected) << c.code << " alone";
    }
}

// A file a package records but whose content cannot be compared with a record is "can't tell", never
// unsigned, and names its package: the package keeps no checksum list, its list leaves the file out, or
// the file cannot be hashed (past the cap, or closed to the reader). The database itself reads whole.
TEST(CodeSignerTest, ARecordedFileThatCannotBeComparedCannotBeTold)
{
    SystemRoot root;
    test::TempTree& t = root.tree;
    const QByteArray kept = "kept\n";
    const fs::path keptFile = t.fileWithContent("usr/bin/kept", kept);
    const fs::path noSums = t.fileWithContent("usr/bin/nosums", "a\n");
    const fs::path leftOut = t.fileWithContent("usr/bin/left-out", "b\n");
    const fs::path huge = t.sparseFile("usr/bin/huge", SecCodeSigner::kMaxHashBytes + 1);
    const fs::path closed = t.fileWithContent("usr/bin/closed", "c\n");
    fs::permissions(closed, fs::perms::none);
    root.installed("nosums");
    root.list("nosums", "/.\n/usr\n/usr/bin\n/usr/bin/nosums\n");
    root.md5sums("partial", md5(kept) + "  usr/bin/kept\n" + md5("c\n") + "  usr/bin/closed\n" +
                                md5(QByteArray(10, '\0')) + "  usr/bin/huge\n");
    root.list("partial", "/usr/bin/kept\n/usr/bin/left-out\n/usr/bin/closed\n/usr/bin/huge\n");

    const SecCodeSigner signer(t.root());
    const auto untold = [](const char* package) {
        return CodeSignatureInfo{SigningStatus::Unknown, QString::fromUtf8(package), CodeSource::package};
    };
    EXPECT_EQ(signer.inspectAll({keptFile, noSums, leftOut, huge}),
              (std::vector<CodeSignatureInfo>{{SigningStatus::Signed, u"partial"_qs, CodeSource::package},
                                              untold("nosums"),
                                              untold("partial"),
                                              untold("partial")}));
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs to run as root to drop privileges for the unreadable file";
    const test::DroppedPrivileges nobody;
    // The reader still reads the database and the packaged program beside it.
    EXPECT_EQ(signer.inspectAll({closed, keptFile}),
              (std::vector<CodeSignatureInfo>{untold("partial"),
                                              {SigningStatus::Signed, u"partial"_qs, CodeSource::package}}));
}

// The database is read once for all the programs of one question.
TEST(CodeSignerTest, OneQuestionReadsThePackageDatabaseOnce)
{
    test::TempTree t;
    const fs::path a = t.fileWithContent("usr/bin/a", "a");
    const fs::path b = t.fileWithContent("usr/bin/b", "b");
    const auto packages = std::make_shared<test::FakePackageDatabase>();
    packages->record("/usr/bin/a", "pa", md5("a"));
    packages->record("/usr/bin/b", "pb", md5("other"));
    const SecCodeSigner signer(t.root(), packages);

    const std::vector<CodeSignatureInfo> infos = signer.inspectAll({a, b, t.path("usr/bin/c")});

    EXPECT_EQ(packages->queries(), 1);
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0], (CodeSignatureInfo{SigningStatus::Signed, u"pa"_qs, CodeSource::package}));
    EXPECT_EQ(infos[1], (CodeSignatureInfo{SigningStatus::Invalid, u"pb"_qs, CodeSource::package}));
    EXPECT_EQ(infos[2], CodeSignatureInfo{});
}

TEST(CodeSignerTest, TheFakeAnswersWhatItWasToldAndRecordsTheQuestions)
{
    test::FakeCodeSigner fake;
    const CodeSignatureInfo signedInfo{SigningStatus::Signed, u"editor"_qs, CodeSource::package};
    fake.setInfo("/usr/bin/editor", signedInfo);

    EXPECT_EQ(fake.inspect("/usr/bin/editor"), signedInfo);
    EXPECT_EQ(fake.inspect("/usr/bin/other"), CodeSignatureInfo{});
    EXPECT_EQ(fake.inspections(), (std::vector<Path>{"/usr/bin/editor", "/usr/bin/other"}));
}

} // namespace
} // namespace qm
