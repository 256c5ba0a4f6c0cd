#include "app/platform/GuiFolderPicker.h"

#include "app/platform/FolderChooserDialog.h"
#include "app/platform/PortalFolderChooser.h"
#include "platform/Workspace.h"
#include "protocol/ShownText.h"
#include "support/EventLoopWait.h"
#include "support/TempTree.h"

#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

// The chosen folder comes back as the same bytes it has on disk, also when its name is not UTF-8.
TEST(GuiFolderPickerTest, LocalPathKeepsRawBytesOfTheAddress)
{
    for (const std::string& raw : {std::string("/home/u/Music"), std::string("/home/u/a\xff"),
                                   std::string("/tmp/with space/%41"), std::string("/tmp/ü")}) {
        const std::optional<Path> back = GuiFolderPicker::localPath(Workspace::fileUrl(Path(raw)));
        ASSERT_TRUE(back.has_value()) << raw;
        EXPECT_EQ(back->native(), raw);
    }
}

TEST(GuiFolderPickerTest, LocalPathRefusesAddressesThatAreNoLocalFolder)
{
    EXPECT_FALSE(GuiFolderPicker::localPath(QUrl(QStringLiteral("https://example.org/x"))).has_value());
    EXPECT_FALSE(GuiFolderPicker::localPath(QUrl()).has_value());
}

// The desktop portal's answer: the first address, decoded to the bytes of the path on disk (also when
// they are not UTF-8), and only a local absolute path.
TEST(GuiFolderPickerTest, PortalAddressesDecodeToRawBytes)
{
    const struct
    {
        const char* uri;
        std::optional<std::string> path;
    } rows[] = {
        {"file:///home/u/Music", "/home/u/Music"},
        {"file:///home/u/a%FF", "/home/u/a\xff"},
        {"file:///home/u/caf%C3%A9", "/home/u/caf\xc3\xa9"},
        {"file:///home/u/caf\xc3\xa9", "/home/u/caf\xc3\xa9"},
        {"file:///tmp/with%20space/%2541", "/tmp/with space/%41"},
        {"file://localhost/tmp/x", "/tmp/x"},
        {"file:///tmp/a%3Fb%23c?query#part", "/tmp/a?b#c"},
        {"file://server/tmp/x", std::nullopt},
        {"sftp://server/home/u", std::nullopt},
        {"file:relative", std::nullopt},
        {"file:///tmp/a%00b", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        const std::optional<Path> path = PortalFolderChooser::pathOfUri(QString::fromUtf8(row.uri));
        EXPECT_EQ(path ? std::optional<std::string>(path->native()) : std::nullopt, row.path) << row.uri;
    }
}

TEST(GuiFolderPickerTest, PortalResponseAnswersTheFirstLocalFolderOrNothing)
{
    const auto uris = [](std::initializer_list<const char*> list) {
        QStringList strings;
        for (const char* uri : list)
            strings.append(QString::fromUtf8(uri));
        return QVariantMap{{QStringLiteral("uris"), strings}};
    };
    using Outcome = PortalFolderChooser::Outcome;
    const struct
    {
        const char* what;
        uint code;
        QVariantMap results;
        Outcome outcome;
        std::optional<std::string> folder;
    } rows[] = {
        {"chosen", 0, uris({"file:///home/u/a%FF", "file:///home/u/b"}), Outcome::Chosen, "/home/u/a\xff"},
        {"cancelled", 1, uris({"file:///home/u/a"}), Outcome::Cancelled, std::nullopt},
        {"ended otherwise", 2, {}, Outcome::Cancelled, std::nullopt},
        {"no address", 0, {}, Outcome::Cancelled, std::nullopt},
        {"a remote folder", 0, uris({"sftp://server/x"}), Outcome::Cancelled, std::nullopt},
    };
    for (const auto& row : rows) {
        const auto [outcome, folder] = PortalFolderChooser::outcomeOf(row.code, row.results);
        EXPECT_EQ(outcome, row.outcome) << row.what;
        EXPECT_EQ(folder ? std::optional<std::string>(folder->native()) : std::nullopt, row.folder)
            << row.what;
    }
}

TEST(GuiFolderPickerTest, PortalRequestPathFollowsTheConnectionAndToken)
{
    EXPECT_EQ(PortalFolderChooser::requestPath(QStringLiteral(":1.42"), QStringLiteral("quillmere7_ab")),
              QStringLiteral("/org/freedesktop/portal/desktop/request/1_42/quillmere7_ab"));
}

// Names from disk are shown as text only: what is no text, and what would steer the text's layout or
// direction, shows as a replacement character.
TEST(GuiFolderPickerTest, OwnChooserShowsNamesAsInertText)
{
    const struct
    {
        const char* raw;
        const char16_t* shown;
    } rows[] = {
        {"Music", u"Music"},
        {"a\xff", u"a\uFFFD"},
        {"x\x1b[31my", u"x\uFFFD[31my"},
        {"line\nbreak", u"line\uFFFDbreak"},
        {"invoice\xe2\x80\xae"
         "fdp.exe",
         u"invoice\uFFFDfdp.exe"},
        {"caf\xc3\xa9", u"caf\u00e9"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ShownText::fromPath(Path(row.raw)), QString::fromUtf16(row.shown)) << row.raw;
}

// The list holds real subfolders only (no hidden one, no link, no file), reads a bounded number of
// entries, and says why a folder has no rows.
TEST(GuiFolderPickerTest, OwnChooserListsSubfoldersBoundedWithoutLinks)
{
    test::TempTree tree;
    for (const char* folder : {"b", "A", "c", ".hidden"})
        tree.folder(Path("root") / folder);
    tree.fileWithContent("root/file", "x");
    std::filesystem::create_directory_symlink(tree.path("root/A"), tree.path("root/link"));

    const FolderChooserDialog::Listing all = FolderChooserDialog::listSubfolders(tree.path("root"));
    std::vector<std::string> names;
    for (const Path& name : all.names)
        names.push_back(name.native());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_FALSE(all.truncated);
    EXPECT_EQ(all.error, 0);

    const FolderChooserDialog::Listing bounded = FolderChooserDialog::listSubfolders(tree.path("root"), 2);
    EXPECT_TRUE(bounded.truncated);
    EXPECT_LE(bounded.names.size(), 2U);

    EXPECT_EQ(FolderChooserDialog::listSubfolders(tree.path("root/none")).error, ENOENT);
    EXPECT_EQ(FolderChooserDialog::listSubfolders(tree.path("root/file")).error, ENOTDIR);
    // A link given as the folder itself (a start folder, a typed path) is followed.
    EXPECT_EQ(FolderChooserDialog::listSubfolders(tree.path("root/link")).error, 0);
}

// The path field shows a folder whose name is not text with replacement characters; taking that text
// back shows the same folder, not one named by the replacement characters' bytes.
TEST(GuiFolderPickerTest, OwnChooserTakesTheShownPathBackAsTheSameFolder)
{
    test::TempTree tree;
    const Path odd = tree.folder("caf\xe9");
    tree.folder("caf\xe9/inner");
    FolderChooserDialog dialog(QStringLiteral("Choose"), QStringLiteral("Scan"), odd);
    ASSERT_TRUE(dialog.enterTyped(dialog.shownFolder()));
    EXPECT_EQ(dialog.shownPath().native(), odd.native());
    ASSERT_TRUE(dialog.enterTyped(QStringLiteral("inner")));
    EXPECT_EQ(dialog.shownPath().native(), (odd / "inner").native());
    EXPECT_FALSE(dialog.enterTyped(QStringLiteral("  ")));
    test::drain();
}

} // namespace
} // namespace qm
