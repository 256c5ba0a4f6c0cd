#include "app/platform/GuiFolderPicker.h"

#include "platform/Workspace.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

// "Scan" answers the row selected in the chooser, else the folder it shows. What counts as the selected
// row depends on the chooser: Qt Quick's moves its own selection to the first subfolder by itself, so
// only the row the user chose counts; the desktop's (a platform theme's, which no test can drive)
// reports its selection, one click on a row included, as the dialog's selected folder.
TEST(GuiFolderPickerTest, TheSelectedRowWinsOverTheFolderShown)
{
    const QUrl home = QUrl::fromLocalFile(QStringLiteral("/home/u"));
    const QUrl music = QUrl::fromLocalFile(QStringLiteral("/home/u/Music"));
    const QUrl documents = QUrl::fromLocalFile(QStringLiteral("/home/u/Documents"));
    const QUrl remote(QStringLiteral("sftp://server/home/u"));
    struct Row
    {
        const char* name;
        GuiFolderPicker::Accepted accepted;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"desktop's chooser, a row selected with one click", {false, {}, music, home}, "/home/u/Music"},
        {"desktop's chooser, no row selected", {false, {}, home, home}, "/home/u"},
        {"desktop's chooser, no selection reported", {false, {}, {}, home}, "/home/u"},
        {"desktop's chooser, a remote folder selected", {false, {}, remote, home}, std::nullopt},
        {"Qt Quick's chooser, a row the user chose", {true, music, documents, home}, "/home/u/Music"},
        {"Qt Quick's chooser, no row chosen", {true, {}, documents, home}, "/home/u"},
        {"Qt Quick's chooser showing a remote folder", {true, {}, {}, remote}, std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<Path> answer = GuiFolderPicker::acceptedFolder(row.accepted);
        EXPECT_EQ(answer ? std::optional<std::string>(answer->native()) : std::nullopt, row.expected)
            << row.name;
    }
}

} // namespace
} // namespace qm
