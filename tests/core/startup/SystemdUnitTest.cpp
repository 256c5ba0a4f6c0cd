/*
 * Checks how SystemdUnit reads unit text: sections, Exec lines with prefixes, quotes, escapes and
 * continuations, the description, drop-ins that add to or clear commands, and refusal of text that
 * is not a unit. Specifier expansion is checked against SystemdSpecifiers built for a user's
 * manager and for the system's, and reading from disk goes through SystemdUnit::read with
 * errno-coded failures. Most tests loop over tables of cases and tag each assertion with the row's
 * text or reason.
 */
#include "core/startup/SystemdUnit.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace qm {
namespace {

// Lets each row pass its literal straight to SystemdUnit::parse; an empty optional means the text
// was refused.
std::optional<SystemdUnit> parse(const char* text)
{
    return SystemdUnit::parse(QByteArrayView(text));
}

TEST(SystemdUnitTest, ReadsDescriptionAndTheFirstCommand)
{
    struct Case
    {
        const char* why;
        // In the raw-string row the closing \n is a backslash and an n, which parsing turns into a
        // newline argument, as e\x41 becomes eA and "c\"d" becomes c"d. A single-quoted span stays
        // one argument with its double quotes, and a trailing backslash joins the next line past a
        // comment line.
        const char* text;
        QString description;
        QString program;
        QStringList arguments;
    };
    // The program comes from the first ExecStart still standing after an empty assignment, and the
    // last Description wins. Every prefix character is taken off: "-:+/opt/a b" gives /opt/a with
    // {"b"}, and "@" makes the next word argument zero, so "kworker" lands in neither field. Keys
    // under [Install] fill nothing.
    const Case cases[] = {
        {"plain",
         "[Unit]\nDescription=Sync\n[Service]\nExecStart=/usr/bin/sync --now\n",
         "Sync",
         "/usr/bin/sync",
         {"--now"}},
        {"blanks, comments and CRLF",
         "# c\n; c\n[Unit]\r\n  Description = A B  \r\n[Service]\r\nExecStart = /x\r\n",
         "A B",
         "/x",
         {}},
        {"prefixes", "[Service]\nExecStart=-:+/opt/a b\n", "", "/opt/a", {"b"}},
        {"full privileges prefix", "[Service]\nExecStart=!!/opt/a\n", "", "/opt/a", {}},
        {"argument zero",
         "[Service]\nExecStart=@/opt/miner kworker -o pool\n",
         "",
         "/opt/miner",
         {"-o", "pool"}},
        {"first command of several", "[Service]\nExecStart=/a\nExecStart=/b\n", "", "/a", {}},
        {"an empty assignment resets", "[Service]\nExecStart=/a\nExecStart=\nExecStart=/b\n", "", "/b", {}},
        {"last description wins", "[Unit]\nDescription=one\nDescription=two\n", "two", "", {}},
        {"keys of other sections", "[Install]\nDescription=x\nExecStart=/y\n[Unit]\n", "", "", {}},
        {"a continued line",
         "[Service]\nExecStart=/opt/a \\\n# between\n  --flag\n",
         "",
         "/opt/a",
         {"--flag"}},
        {"quotes and escapes",
         R"([Service]
ExecStart=/bin/sh -c 'echo "a b"; x' "c\"d" e\x41 100%% \n)",
         "",
         "/bin/sh",
         {"-c", "echo \"a b\"; x", "c\"d", "eA", "100%", "\n"}},
        {"a bare program name", "[Service]\nExecStart=xmrig\n", "", "xmrig", {}},
    };
    for (const Case& c : cases) {
        const auto unit = parse(c.text);
        // ASSERT ends the test on a refused row before the next lines dereference the empty
        // optional.
        ASSERT_TRUE(unit) << c.why;
        EXPECT_EQ(unit->description, c.description) << c.why;
        EXPECT_EQ(unit->program, c.program) << c.why;
        // Even unexpanded, "100%%" in an argument already reads as "100%".
        EXPECT_EQ(unit->arguments, c.arguments) << c.why;
    }
}

TEST(SystemdUnitTest, SpecifiersAreExpandedWordByWordAfterQuotesAndEscapes)
{
    // A user's manager for home /home/u, user u with uid 1000 and group staff with gid 50; the
    // rows show %t giving /run/user/1000 and %S, %L, %E and %C giving folders under the home.
    const SystemdSpecifiers user = SystemdSpecifiers::forUser(
        Places::resolveWith("/home/u", {}, "/", std::nullopt), {"u", "1000", "staff", "50"});
    struct Case
    {
        const char* exec;
        std::optional<QStringList> command; // as the user's manager runs it
        QString program;                    // as written
    };
    // Quotes come off before expansion, so "%h/My Apps/a" stays one word, "%%h" gives a literal
    // %h, and a lone trailing "%" stays. With "-@" the word "name" is argument zero and leaves the
    // command. Any unknown specifier makes the whole command empty, while the program field keeps
    // its text unexpanded.
    const Case cases[] = {
        {"%h/bin/a", QStringList{"/home/u/bin/a"}, "%h/bin/a"},
        {"\"%h/My Apps/a\" %u:%g", QStringList{"/home/u/My Apps/a", "u:staff"}, "%h/My Apps/a"},
        {"/bin/echo %%h 100%% 5%", QStringList{"/bin/echo", "%h", "100%", "5%"}, "/bin/echo"},
        {"-@%h/a name %U/%G", QStringList{"/home/u/a", "1000/50"}, "%h/a"},
        {"/bin/a %t %S %L %E %C",
         QStringList{"/bin/a", "/run/user/1000", "/home/u/.local/state", "/home/u/.local/state/log",
                     "/home/u/.config", "/home/u/.cache"},
         "/bin/a"},
        {"/bin/a %i", std::nullopt, "/bin/a"}, // an instance this reading does not know
        {"%Z/a", std::nullopt, "%Z/a"},
        {"/bin/a \\x25h", QStringList{"/bin/a", "/home/u"}, "/bin/a"}, // an escaped "%" is one
    };
    for (const Case& c : cases) {
        const std::optional<SystemdUnit> unit =
            SystemdUnit::parse(QByteArray("[Service]\nExecStart=") + c.exec + "\n");
        ASSERT_TRUE(unit) << c.exec;
        EXPECT_EQ(unit->program, c.program) << c.exec;
        EXPECT_EQ(unit->expandedCommand(user), c.command) << c.exec;
    }
    // The system's manager, whatever user the service runs as.
    const std::optional<SystemdUnit> daemon =
        SystemdUnit::parse("[Service]\nUser=backup\nExecStart=%h/bin/backup %u %U %E %C %S %L %t %T %V\n");
    ASSERT_TRUE(daemon);
    // Under the system's manager %h and %u give root's and %U gives 0 although User=backup is set,
    // and every folder sits under the root /r, not the home /h passed.
    EXPECT_EQ(daemon->expandedCommand(
                  SystemdSpecifiers::forSystem(Places::resolveWith("/h", {}, "/r", std::nullopt))),
              (QStringList{"/r/root/bin/backup", "root", "0", "/r/etc", "/r/var/cache", "/r/var/lib",
                           "/r/var/log", "/r/run", "/r/tmp", "/r/var/tmp"}));
}

TEST(SystemdUnitTest, RefusesWhatIsNoUnit)
{
    // Any one of these rules broken makes parse return nothing rather than a partial unit.
    const char* const cases[] = {
        "ExecStart=/a\n[Service]\n",         // an assignment before any section
        "[Service\nExecStart=/a\n",          // an unclosed header
        "[Service]\nwords without equals\n", // a line that is nothing
        "[Unit]\nDescription=\xff\n",        // not UTF-8
    };
    for (const char* text : cases)
        EXPECT_FALSE(parse(text)) << text;
}

// Every command of the Exec settings is kept with its key, prefixes taken off, in the order read; an
// empty assignment clears its key's, a lone ";" separates two commands on one line, and a line systemd
// passes over (an unfinished quote, a prefix with no program) changes nothing and leaves the unit
// readable. A drop-in read after the unit adds to and clears its commands the same way.
TEST(SystemdUnitTest, KeepsEveryCommandOfEveryExecSetting)
{
    using C = SystemdUnit::ExecCommand;
    struct Case
    {
        const char* why;
        const char* text;
        const char* dropIn;
        QList<C> commands;
        QString program;
    };
    // A lone ";" splits a line, while "\;" and a quoted ";" are arguments. The unfinished-quote
    // lines are both dropped, ExecStart among them, so the program is empty. The drop-in that
    // clears ExecStart removes only that key's entries; the new /b lands after ExecStartPre.
    const Case cases[] = {
        {"every key, repeated",
         "[Service]\nExecCondition=/c\nExecStartPre=-/p1\nExecStartPre=/p2 a\nExecStart=/s\n"
         "ExecStartPost=+/q\nExecReload=:/r\nExecStop=!/t\nExecStopPost=!!/u x\n",
         nullptr,
         {{"ExecCondition", {"/c"}},
          {"ExecStartPre", {"/p1"}},
          {"ExecStartPre", {"/p2", "a"}},
          {"ExecStart", {"/s"}},
          {"ExecStartPost", {"/q"}},
          {"ExecReload", {"/r"}},
          {"ExecStop", {"/t"}},
          {"ExecStopPost", {"/u", "x"}}},
         "/s"},
        {"argument zero",
         "[Service]\nExecStartPre=@/m kworker -o\n",
         nullptr,
         {{"ExecStartPre", {"/m", "-o"}}},
         ""},
        {"an empty assignment clears its own key only",
         "[Service]\nExecStartPre=/a\nExecStop=/b\nExecStartPre=\nExecStartPre=/c\n",
         nullptr,
         {{"ExecStop", {"/b"}}, {"ExecStartPre", {"/c"}}},
         ""},
        {"a lone semicolon separates commands",
         "[Service]\nExecStartPre=/a x ; -/b \\; \";\"\n",
         nullptr,
         {{"ExecStartPre", {"/a", "x"}}, {"ExecStartPre", {"/b", ";", ";"}}},
         ""},
        {"an unfinished quote is passed over",
         "[Service]\nExecStartPre=/bin/sh %h/x.sh\nExecStopPost=/usr/bin/rm \"a\nExecStart=/s \"b\n",
         nullptr,
         {{"ExecStartPre", {"/bin/sh", "%h/x.sh"}}},
         ""},
        {"a prefix without its program is passed over",
         "[Service]\nExecStart=- /a\nExecStart=/b\n",
         nullptr,
         {{"ExecStart", {"/b"}}},
         "/b"},
        {"other sections' keys are no commands",
         "[Unit]\nExecStartPre=/a\n[Install]\nExecStop=/b\n",
         nullptr,
         {},
         ""},
        {"a drop-in adds",
         "[Service]\nExecStart=/usr/bin/true\n",
         "[Service]\nExecStartPre=/bin/sh %h/.local/lib/x.sh\n",
         {{"ExecStart", {"/usr/bin/true"}}, {"ExecStartPre", {"/bin/sh", "%h/.local/lib/x.sh"}}},
         "/usr/bin/true"},
        {"a drop-in clears and replaces the main command",
         "[Service]\nExecStart=/a\nExecStartPre=/p\n",
         "[Service]\nExecStart=\nExecStart=/b\n",
         {{"ExecStartPre", {"/p"}}, {"ExecStart", {"/b"}}},
         "/b"},
    };
    for (const Case& c : cases) {
        std::optional<SystemdUnit> unit = parse(c.text);
        ASSERT_TRUE(unit) << c.why;
        if (c.dropIn) {
            // withDropIn returns a new optional, so a refused drop-in shows up as an empty unit
            // here.
            unit = unit->withDropIn(c.dropIn);
            ASSERT_TRUE(unit) << c.why;
        }
        EXPECT_EQ(unit->commands, c.commands) << c.why;
        EXPECT_EQ(unit->program, c.program) << c.why;
    }
    // The refused drop-in leaves the const unit it was called on reading /a.
    const auto unit = parse("[Service]\nExecStart=/a\n");
    ASSERT_TRUE(unit);
    EXPECT_FALSE(unit->withDropIn("[Service\nExecStart=/b\n")) << "a drop-in that is no unit file";
    EXPECT_EQ(unit->program, "/a");
}

// A command holding a specifier the manager does not know is left out of the expanded commands,
// as systemd passes it over; the others are expanded.
TEST(SystemdUnitTest, ExpandsEveryCommandLeavingOutThoseWithUnknownSpecifiers)
{
    const SystemdSpecifiers user = SystemdSpecifiers::forUser(
        Places::resolveWith("/home/u", {}, "/", std::nullopt), {"u", "1000", "staff", "50"});
    // %q is unknown to the user's manager, so ExecStop drops out while the others keep their
    // order.
    const auto unit = parse("[Service]\nExecStartPre=/bin/sh %h/a.sh\nExecStart=/usr/bin/true\n"
                            "ExecStop=%q/b\nExecStopPost=/c 100%%\n");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->expandedCommands(user),
              (std::vector<QStringList>{{"/bin/sh", "/home/u/a.sh"}, {"/usr/bin/true"}, {"/c", "100%"}}));
}

TEST(SystemdUnitTest, KeepsHostileTextAsWritten)
{
    // Nothing is escaped or shell-expanded: markup, a right-to-left override and command
    // substitution stay as written.
    const auto unit =
        parse("[Unit]\nDescription=<img src=x> \u202Eevil\n[Service]\nExecStart=/tmp/$(id) %h `x`\n");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->description, QStringLiteral("<img src=x> \u202Eevil"));
    EXPECT_EQ(unit->program, "/tmp/$(id)");
    EXPECT_EQ(unit->arguments, QStringList({"%h", "`x`"}));
}

TEST(SystemdUnitTest, ReadsThroughTheBoundedReader)
{
    test::TempTree tree;
    const Path file = tree.fileWithContent("a.service", "[Service]\nExecStart=/opt/a\n");
    const Path link = tree.symlink("a.service", "b.service");
    const Path fifo = tree.fifo("c.service");
    const Path junk = tree.fileWithContent("d.service", "junk\n");

    const auto read = SystemdUnit::read(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, "/opt/a");
    EXPECT_TRUE(SystemdUnit::read(link).error().isPosix(ELOOP));
    // Only that a FIFO fails is checked, not which errno.
    EXPECT_FALSE(SystemdUnit::read(fifo));
    EXPECT_TRUE(SystemdUnit::read(junk).error().isPosix(EBADMSG));
    // The second argument caps the bytes read; this 27-byte file is over a cap of 5.
    EXPECT_TRUE(SystemdUnit::read(file, 5).error().isPosix(EFBIG));
}

} // namespace
} // namespace qm
