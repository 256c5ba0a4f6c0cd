#include "core/startup/LaunchAgentParser.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

std::optional<QString> some(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList words(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

TEST(LaunchAgentParser, TheScriptAnInterpreterIsGiven)
{
    struct Case
    {
        const char* what;
        const char* program;
        QStringList arguments;
        std::optional<QString> expected;
    };
    const std::optional<QString> none;
    const Case cases[] = {
        {"an interpreter with an absolute script", "/bin/sh", words({"/opt/x.sh"}), some("/opt/x.sh")},
        {"an interpreter by name alone", "python3", words({"/opt/x.py"}), some("/opt/x.py")},
        {"a relative script", "/usr/bin/python3", words({"x.py"}), none},
        {"an interpreter with no argument", "/bin/bash", {}, none},
        {"Python3 with a capital is no interpreter", "/usr/bin/Python3", words({"/opt/x.py"}), none},
        {"env is no interpreter", "/usr/bin/env", words({"/usr/bin/python3", "/opt/x.py"}), none},
        {"python3.11 is no interpreter", "/usr/bin/python3.11", words({"/opt/x.py"}), none},
        {"a trailing slash still names the interpreter", "/bin/sh/", words({"/opt/x"}), some("/opt/x")},
        {"a path of slashes only", "//", words({"/opt/x"}), none},
        {"an empty program", "", words({"/opt/x"}), none},
        {"a shell's options come before its script", "/bin/sh", words({"-e", "/p/x", "a"}), some("/p/x")},
        {"a shell's option with a value", "bash", words({"-o", "pipefail", "--norc", "/p/x"}), some("/p/x")},
        {"a shell's options end at --", "/bin/dash", words({"-x", "--", "/p/x"}), some("/p/x")},
        {"a shell given a string to run", "/bin/sh", words({"-c", "/p/x"}), none},
        {"a shell given a string, with other options", "/bin/bash", words({"-ec", "/p/x"}), none},
        {"a shell reading its standard input", "/bin/sh", words({"-s", "/p/x"}), none},
        {"another interpreter's option is its first argument", "python3", words({"-u", "/p/x.py"}), none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchAgentParser::scriptFor(QString::fromUtf8(c.program), c.arguments), c.expected)
            << c.what;
}

TEST(LaunchAgentParser, TheThirteenInterpreters)
{
    for (const char* name : {"sh", "bash", "zsh", "dash", "ksh", "python", "python2", "python3", "perl",
                             "perl5", "ruby", "node", "osascript"}) {
        const QString bare = QString::fromLatin1(name);
        EXPECT_EQ(LaunchAgentParser::scriptFor("/usr/bin/" + bare, words({"/opt/s"})), some("/opt/s"))
            << name;
        EXPECT_EQ(LaunchAgentParser::scriptFor(bare, words({"/opt/s"})), some("/opt/s")) << name;
        EXPECT_EQ(LaunchAgentParser::scriptFor(bare.toUpper(), words({"/opt/s"})), std::nullopt) << name;
    }
}

} // namespace
} // namespace qm
