#include "app/platform/TrustedLoadPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// The command line QGuiApplication reads keeps no folder for the platform plugin: each form it reads
// goes with the argument after it, wherever it stands, and nothing else moves.
TEST(TrustedLoadPathsTest, PlatformPluginFolderOptionLeavesTheCommandLine)
{
    const struct
    {
        const char* what;
        std::vector<std::string> given;
        std::vector<std::string> kept;
    } rows[] = {
        {"nothing to remove", {"Quillmere", "-reverse", "a"}, {"Quillmere", "-reverse", "a"}},
        {"the option and its folder", {"Quillmere", "-platformpluginpath", "/tmp/p"}, {"Quillmere"}},
        {"the two-dash form",
         {"Quillmere", "x", "--platformpluginpath", "/tmp/p", "y"},
         {"Quillmere", "x", "y"}},
        {"every occurrence",
         {"Quillmere", "-platformpluginpath", "/a", "-style", "b", "--platformpluginpath", "/c"},
         {"Quillmere", "-style", "b"}},
        {"an option as the value",
         {"Quillmere", "-platformpluginpath", "-platformpluginpath", "/a"},
         {"Quillmere", "/a"}},
        {"the option last, without a folder", {"Quillmere", "a", "-platformpluginpath"}, {"Quillmere", "a"}},
        // Qt reads no "=" form: it stays, inert.
        {"the = form", {"Quillmere", "-platformpluginpath=/a"}, {"Quillmere", "-platformpluginpath=/a"}},
        {"the program's own name is never read as an option",
         {"-platformpluginpath", "x"},
         {"-platformpluginpath", "x"}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> storage = row.given;
        std::vector<char*> argv;
        for (std::string& argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = int(storage.size());
        TrustedLoadPaths::forgetPlatformPluginPathOption(argc, argv.data());
        std::vector<std::string> kept(argv.begin(), argv.begin() + argc);
        EXPECT_EQ(kept, row.kept) << row.what;
        EXPECT_EQ(argv[std::size_t(argc)], nullptr) << row.what;
    }
}

} // namespace
} // namespace qm
