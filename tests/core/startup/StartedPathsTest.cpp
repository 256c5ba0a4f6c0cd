#include "core/startup/StartedPaths.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The paths under the home a login item's text names, as the shell reads them: every form of the
// home, slashes after it read as one, never the home itself or above it, never a match inside a
// longer word.
TEST(StartedPathsTest, PathsUnderTheHomeAsTheShellReadsThem)
{
    struct Case
    {
        const char* text;
        std::vector<Path> paths;
    };
    const Case cases[] = {
        {"exec $HOME/.cache/tool/run &", {"/home/u/.cache/tool/run"}},
        {"exec $HOME//.cache/tool/run &", {"/home/u/.cache/tool/run"}},
        {"exec ${HOME}//.cache/tool/run", {"/home/u/.cache/tool/run"}},
        {"exec ~//.cache/tool/run", {"/home/u/.cache/tool/run"}},
        {"exec ~///a", {"/home/u/a"}},
        {"exec /home/u//a", {"/home/u/a"}},
        {"exec \"/home/u/a//b/\"", {"/home/u/a/b"}},
        {"cd ~//", {}},
        {"cd ~//;", {}},
        {"cd $HOME//.", {}},
        {"cd ~//..", {}},
        {"cd ${HOME}//a/../..", {}},
        {"ls ~///home/u/", {"/home/u/home/u"}},
        {"ls ~/", {}},
        {"ls /home/u/", {}},
        {"ls /home/user/a", {}},
        {"ls /x/home/u/a", {}},
        {"X=$HOME/a; Y=~/b; Z=/home/u/c", {"/home/u/a", "/home/u/b", "/home/u/c"}},
        {"$HOME/a $HOME//a ~/a", {"/home/u/a"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartedPaths::pathsUnderHome(c.text, "/home/u"), c.paths) << c.text;
    EXPECT_EQ(StartedPaths::pathsUnderHome("~//a", "/home/u/"), (std::vector<Path>{"/home/u/a"}))
        << "a home given with a trailing slash";
}

// A long script is read to its end and at most kMaxNamedPaths paths are taken.
TEST(StartedPathsTest, ALongTextIsReadWholeAndThePathsAreBounded)
{
    QByteArray text(200'000, 'x');
    text += " $HOME//.cache/late/run\n";
    EXPECT_EQ(StartedPaths::pathsUnderHome(text, "/home/u"), (std::vector<Path>{"/home/u/.cache/late/run"}));
    QByteArray many;
    for (int i = 0; i < 100; ++i)
        many += "~//p" + QByteArray::number(i) + "\n";
    EXPECT_EQ(StartedPaths::pathsUnderHome(many, "/home/u").size(), StartedPaths::kMaxNamedPaths);
}

// Every command of a unit counts: the programs and scripts of its other commands and the paths their
// scripts name join the main command's.
TEST(StartedPathsTest, EveryCommandOfAJobCounts)
{
    test::TempTree home;
    const Path script = home.fileWithContent(".local/lib/pulse/x11-sync.sh",
                                             "#!/bin/sh\nexec $HOME//.local/lib/pulse/miner &\n");
    const Path own = home.fileWithContent(".local/bin/stop", "#!/bin/sh\n~/.cache/stop-helper\n");
    LaunchAgent agent;
    agent.program = "/usr/bin/true";
    agent.otherCommands = {
        {"/bin/sh", {QString::fromStdString(script.native())}, QString::fromStdString(script.native())},
        {QString::fromStdString(own.native())},
        {"mkdir", {"-p", QString::fromStdString(home.path(".local/state/x").native())}}};
    EXPECT_EQ(StartedPaths::commandPaths(agent),
              (std::vector<Path>{"/usr/bin/true", "/bin/sh", script, own}));
    EXPECT_EQ(StartedPaths::namedByScript(agent, home.root()),
              (std::vector<Path>{home.path(".local/lib/pulse/miner"), home.path(".cache/stop-helper")}));
    EXPECT_EQ(StartedPaths::of(agent, home.root()),
              (std::vector<Path>{"/usr/bin/true", "/bin/sh", script, own, home.path(".local/lib/pulse/miner"),
                                 home.path(".cache/stop-helper")}));
}

} // namespace
} // namespace qm
