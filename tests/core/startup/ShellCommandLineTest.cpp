/*
 * Checks how ShellCommandLine reads a shell command string into the argument lists of the programs
 * it would run, given a home directory that stands in for ~, $HOME and ${HOME}. Each reading gives
 * a list of commands and a whole flag, which stays true only when nothing was left unread. Further
 * tests cover an absent home, the byte and command limits, and the helpers that find a shell's -c
 * string or script argument and that recognise a shell by name.
 */
#include "core/startup/ShellCommandLine.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using Commands = std::vector<QStringList>;

TEST(ShellCommandLineTest, ReadsTheStringAsTheShellReadsIt)
{
    // One case: a label printed on failure, the input text, the expected commands and whether the
    // reading should be whole. Whole defaults to true, so only the cases that stop early state it.
    struct Row
    {
        const char* what;
        const char* text;
        Commands commands;
        bool whole = true;
    };
    const QString h = QStringLiteral("/home/u");
    // The cases show that exec, nohup, env, command -p, assignments, redirections, comments and
    // keywords drop out, leaving the program run and its arguments. Cases such as "command -v x"
    // and "A=b" read whole with no commands, while cases marked false keep the commands read
    // before the stop. In "~/a; ~/b $(y); ~/c", for example, ~/b is kept without its substitution
    // and ~/c is never reached.
    const Row rows[] = {
        {"a program in the home", "~/x", {{h + "/x"}}},
        {"exec and $HOME", "exec $HOME/x --y", {{h + "/x", "--y"}}},
        {"${HOME}", "exec ${HOME}/x", {{h + "/x"}}},
        {"two commands", "cd ~/.cache && ~/x", {{"cd", h + "/.cache"}, {h + "/x"}}},
        {"nohup, redirections and the background",
         "nohup ~/.local/bin/x >/dev/null 2>&1 &",
         {{h + "/.local/bin/x"}}},
        {"a script with its output thrown away",
         "~/.local/share/.sysupd/upd.sh >/dev/null 2>&1",
         {{h + "/.local/share/.sysupd/upd.sh"}}},
        {"a packaged program", "exec /usr/bin/foo --x", {{"/usr/bin/foo", "--x"}}},
        {"every separator",
         "a; b | c || d && e & f\ng |& h",
         {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h"}}},
        {"a subshell", "( cd ~ && ./run )", {{"cd", h}, {"./run"}}},
        {"env with options and variables", "env -i -u X FOO=1 BAR=2 ~/x a", {{h + "/x", "a"}}},
        {"assignments, command -p", "FOO=1 command -p ~/x", {{h + "/x"}}},
        {"exec -a", "exec -a name ~/x", {{h + "/x"}}},
        {"nohup --", "nohup -- ~/x", {{h + "/x"}}},
        {"command -v runs nothing", "command -v x", {}},
        {"an assignment alone", "A=b", {}},
        {"a quoted tilde stays", "\"~/x\"", {{"~/x"}}},
        {"an escaped tilde stays", "\\~/x", {{"~/x"}}},
        {"single quotes keep $HOME", "'$HOME/x'", {{"$HOME/x"}}},
        {"quotes, escapes and blanks",
         R"("$HOME/my dir/x" 'a b' c\ d "q\"\$" e"f"'g')",
         {{h + "/my dir/x", "a b", "c d", "q\"$", "efg"}}},
        {"an empty quoted word", "x '' y", {{"x", "", "y"}}},
        {"a continued line", "~/x \\\n --y", {{h + "/x", "--y"}}},
        {"keywords", "if [ -x ~/x ]; then ~/x; fi", {{"[", "-x", h + "/x", "]"}, {h + "/x"}}},
        {"a loop's keywords", "while true; do ~/x; sleep 5; done", {{"true"}, {h + "/x"}, {"sleep", "5"}}},
        {"a group", "{ ~/x; }", {{h + "/x"}}},
        {"an interpreter and its script", "bash ~/x.sh", {{"bash", h + "/x.sh"}}},
        {"a shell's options", "sh -e /p/x", {{"sh", "-e", "/p/x"}}},
        {"a comment", "~/a # ~/b", {{h + "/a"}}},
        {"a redirection first", "2>/dev/null ~/x", {{h + "/x"}}},
        {"bash's both outputs", "a &>/dev/null; b &>>log", {{"a"}, {"b"}}},
        {"appending and duplicating", "a >>log 2>&1 <in", {{"a"}}},
        {"a lone dollar", "echo $ x$", {{"echo", "$", "x$"}}},
        {"a command substitution", "$(curl -s x)", {}, false},
        {"a backquote", "`id`", {}, false},
        {"another variable", "$X/y", {}, false},
        {"a braced variable", "${X}/y", {}, false},
        {"HOMEX is another variable", "$HOMEX/y", {}, false},
        {"a parameter", "$1", {}, false},
        {"what came before stays", "~/a; ~/b $(y); ~/c", {{h + "/a"}, {h + "/b"}}, false},
        {"another user's home", "echo ~user/x", {{"echo"}}, false},
        {"eval", "~/a; eval ~/x", {{h + "/a"}}, false},
        {"a for loop", "for f in a; do ~/x; done", {}, false},
        {"a here-document", "cat <<EOF\n~/x\nEOF", {{"cat"}}, false},
        {"an open single quote", "~/a; '~/x", {{h + "/a"}}, false},
        {"an open double quote", "~/a; \"~/x", {{h + "/a"}}, false},
        {"an assignment to PATH", "PATH=/tmp x", {}, false},
        {"env setting PATH", "env PATH=/tmp x", {}, false},
        {"env splitting a string", "env -S 'a b'", {}, false},
    };
    // The row's label is streamed into both expectations, so a failure names its case.
    for (const Row& row : rows) {
        const ShellCommandLine::Reading reading = ShellCommandLine::read(QString::fromUtf8(row.text), h);
        EXPECT_EQ(reading.commands, row.commands) << row.what;
        EXPECT_EQ(reading.whole, row.whole) << row.what;
    }
}

TEST(ShellCommandLineTest, WithoutAHomeItsFormsEndTheReading)
{
    // With no home, each of the three home forms ends the reading with nothing read and whole
    // false.
    for (const char* text : {"~/x", "$HOME/x", "${HOME}/x"}) {
        const ShellCommandLine::Reading reading =
            ShellCommandLine::read(QString::fromUtf8(text), std::nullopt);
        EXPECT_EQ(reading.commands, Commands{}) << text;
        EXPECT_FALSE(reading.whole) << text;
    }
    // A string that needs no home still reads normally.
    EXPECT_EQ(ShellCommandLine::read(u"/usr/bin/x", std::nullopt).commands, Commands{{"/usr/bin/x"}});
}

TEST(ShellCommandLineTest, ReadsAtMostSoManyBytesAndCommands)
{
    const QString h = QStringLiteral("/home/u");
    // Builds "c0; c1; ... c15; ", sixteen commands. It is read whole, but adding "~/x" after them
    // keeps the sixteen and clears whole, so no seventeenth command is read.
    QString sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += QStringLiteral("c%1; ").arg(i);
    const ShellCommandLine::Reading all = ShellCommandLine::read(sixteen, h);
    EXPECT_EQ(all.commands.size(), 16u);
    EXPECT_TRUE(all.whole);
    const ShellCommandLine::Reading more = ShellCommandLine::read(sixteen + QStringLiteral("~/x"), h);
    EXPECT_EQ(more.commands.size(), 16u);
    EXPECT_EQ(more.commands.back(), QStringList{"c15"});
    EXPECT_FALSE(more.whole);

    // Exactly the limit, in bytes (the "é" takes two), is read whole.
    const QString head = QStringLiteral("~/a; ~/b ");
    // The head is 9 ASCII characters and so 9 bytes. Adding kMaxBytes - 11 'x' characters and the
    // two-byte é gives exactly kMaxBytes bytes, one more than the string's length in characters,
    // which the assertion confirms.
    QString fits = head + QString(ShellCommandLine::kMaxBytes - head.size() - 2, u'x') + u'\u00e9';
    ASSERT_EQ(fits.toUtf8().size(), ShellCommandLine::kMaxBytes);
    const ShellCommandLine::Reading limit = ShellCommandLine::read(fits, h);
    EXPECT_TRUE(limit.whole);
    // The second command's last word is everything after the head: the run of x characters and the
    // é.
    EXPECT_EQ(limit.commands, (Commands{{h + "/a"}, {h + "/b", fits.mid(head.size())}}));
    // One byte more: the word cut at the limit is left out, the words before it kept.
    const ShellCommandLine::Reading over = ShellCommandLine::read(fits + u'x', h);
    EXPECT_FALSE(over.whole);
    EXPECT_EQ(over.commands, (Commands{{h + "/a"}, {h + "/b"}}));
    // A program named past the limit is not read.
    const ShellCommandLine::Reading far =
        ShellCommandLine::read(QString(ShellCommandLine::kMaxBytes, u' ') + QStringLiteral("~/x"), h);
    EXPECT_FALSE(far.whole);
    EXPECT_EQ(far.commands, Commands{});
}

TEST(ShellCommandLineTest, TheStringAShellIsGiven)
{
    // One argument list with the -c string and the script path it should yield, each empty when
    // there is none.
    struct Row
    {
        QStringList arguments;
        std::optional<QString> string;
        std::optional<QString> script;
    };
    const std::optional<QString> none;
    const QString s = QStringLiteral("s");
    // Rows show -c found alone or in a cluster such as -ec, and after options that take a value
    // such as -o, -O and --rcfile. The string is the first word after the options, even past a
    // second -c or "--". A plain word before -c is taken as a script instead, -s yields neither,
    // and +c does not count as -c.
    const Row rows[] = {
        {{"-c", "s"}, s, none},
        {{"-ec", "s", "name", "arg"}, s, none},
        {{"-l", "-c", "s"}, s, none},
        {{"-c", "-x", "s"}, s, none},
        {{"-o", "pipefail", "-c", "s"}, s, none},
        {{"-O", "extglob", "-c", "s"}, s, none},
        {{"--norc", "--rcfile", "-c", "-c", "s"}, s, none},
        {{"+e", "-c", "s"}, s, none},
        {{"-c", "--", "s"}, s, none},
        {{"-c"}, none, none},
        {{"/p/x", "-c", "s"}, none, QStringLiteral("/p/x")},
        {{"-e", "/p/x"}, none, QStringLiteral("/p/x")},
        {{"+c", "/p/x"}, none, QStringLiteral("/p/x")},
        {{"-s", "/p/x"}, none, none},
        {{}, none, none},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ShellCommandLine::commandString(row.arguments), row.string)
            << row.arguments.join(u' ').toStdString();
        EXPECT_EQ(ShellCommandLine::scriptArgument(row.arguments), row.script)
            << row.arguments.join(u' ').toStdString();
    }
    // Shells are matched on the last path part, and a trailing slash is accepted. Other shells,
    // names that only start with a shell's name, and the empty string are all rejected.
    for (const char* shell : {"sh", "/bin/bash", "/usr/bin/dash", "zsh", "/bin/sh/"})
        EXPECT_TRUE(ShellCommandLine::isShell(QString::fromUtf8(shell))) << shell;
    for (const char* other : {"ksh", "fish", "python3", "bash5", "/bin/shx", ""})
        EXPECT_FALSE(ShellCommandLine::isShell(QString::fromUtf8(other))) << other;
}

} // namespace
} // namespace qm
