/*
 * Checks a desktop entry reader from text to values. parse accepts or refuses whole files by line
 * rules, and rawValue looks keys up per group. string, boolean and stringList decode values, and
 * execArguments splits Exec into arguments with quoting and field codes. read loads a file through
 * a size-capped reader that refuses links and FIFOs and reports POSIX errors.
 */
#include "core/xdg/DesktopEntry.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qm {
namespace {

// Takes a NUL-terminated literal as a view, so the test text cannot hold a zero byte.
std::optional<DesktopEntry> parse(const char* text)
{
    return DesktopEntry::parse(QByteArrayView(text));
}

TEST(DesktopEntryTest, AcceptsOrRefusesAFileByTheFormatsRules)
{
    struct Case
    {
        const char* why;
        const char* text;
        bool valid;
    };
    // Accepted files start with a Desktop Entry group and hold only comments, blanks, group
    // headers and keys with a non-empty name and locale, all in UTF-8; each refused case breaks
    // one of these.
    const Case cases[] = {
        {"comments and blank lines before the first group", "# c\n\n  # indented\n[Desktop Entry]\nName=a\n",
         true},
        {"CRLF line ends", "[Desktop Entry]\r\nName=a\r\n", true},
        {"blanks around the equals sign", "[Desktop Entry]\nName \t=\t a\n", true},
        {"a further group", "[Desktop Entry]\nName=a\n[Desktop Action New]\nExec=b\n", true},
        {"a locale key", "[Desktop Entry]\nName[sr@latin]=a\n", true},
        {"no group at all", "# only a comment\n", false},
        {"an empty file", "", false},
        {"a key before the first group", "Name=a\n[Desktop Entry]\n", false},
        {"another first group", "[Desktop Action]\n[Desktop Entry]\nName=a\n", false},
        {"a line that is nothing", "[Desktop Entry]\nName=a\njust words\n", false},
        {"an unclosed group header", "[Desktop Entry\nName=a\n", false},
        {"an empty key", "[Desktop Entry]\n=a\n", false},
        {"a bracket inside the key", "[Desktop Entry]\nNa[m]e=a\n", false},
        {"an empty locale", "[Desktop Entry]\nName[]=a\n", false},
        {"bytes that are not UTF-8", "[Desktop Entry]\nName=a\xff\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text).has_value(), c.valid) << c.why;
}

TEST(DesktopEntryTest, ARepeatedKeyKeepsItsLastValueAndARepeatedGroupContinues)
{
    // Desktop Entry appears twice yet groups() lists it once; Exec from the second block replaces
    // /bin/true while Name from the first stays.
    const auto entry = parse("[Desktop Entry]\nExec=/bin/true\nName=first\n[Other]\nX=1\n"
                             "[Desktop Entry]\nExec=/opt/miner\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->groups(), QStringList({"Desktop Entry", "Other"}));
    EXPECT_EQ(entry->rawValue("Exec"), "/opt/miner");
    EXPECT_EQ(entry->rawValue("Name"), "first");
    EXPECT_EQ(entry->rawValue("X", "Other"), "1");
    // rawValue looks in Desktop Entry unless a group is named, so the X in Other is not found
    // there.
    EXPECT_EQ(entry->rawValue("X"), std::nullopt);
    EXPECT_EQ(entry->rawValue("Name[de]"), std::nullopt) << "a locale key is its own key";
}

TEST(DesktopEntryTest, DecodesStringsBooleansAndLists)
{
    // Name holds the escapes for blank, tab, newline, return and backslash, an unknown \x kept as
    // written, and a lone backslash at the end, also kept.
    const auto entry = parse("[Desktop Entry]\n"
                             "Name=a\\sb\\tc\\nd\\re\\\\f\\xg\\\n"
                             "Hidden=true \n"
                             "One=1\nZero=0\nYes=yes\nCaps=True\n"
                             "OnlyShowIn=GNOME;Unity;\n"
                             "NotShowIn=A\\;B;C\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->string("Name"), QStringLiteral("a b\tc\nd\re\\f\\xg\\"));
    EXPECT_EQ(entry->string("Missing"), std::nullopt);

    // The blank after true is dropped; only true, false, 1 and 0 decode, so yes and True give
    // nullopt.
    EXPECT_EQ(entry->boolean("Hidden"), true);
    EXPECT_EQ(entry->boolean("One"), true);
    EXPECT_EQ(entry->boolean("Zero"), false);
    EXPECT_EQ(entry->boolean("Yes"), std::nullopt);
    EXPECT_EQ(entry->boolean("Caps"), std::nullopt);
    EXPECT_EQ(entry->boolean("Missing"), std::nullopt);

    // A trailing semicolon adds no empty item, and an escaped semicolon stays inside its item.
    EXPECT_EQ(entry->stringList("OnlyShowIn"), QStringList({"GNOME", "Unity"}));
    EXPECT_EQ(entry->stringList("NotShowIn"), QStringList({"A;B", "C"}));
    EXPECT_TRUE(entry->stringList("Missing").isEmpty());
}

TEST(DesktopEntryTest, SplitsTheCommandLineWithItsQuotingAndFieldCodes)
{
    struct Case
    {
        const char* exec;
        std::optional<QStringList> arguments;
    };
    // Exec is string-decoded first, then split. Outside quotes, blanks separate arguments and a
    // backslash escapes the next character. Inside double quotes, a backslash escapes only ", $, `
    // and backslash. Single quotes keep everything, and quoted and bare parts next to each other
    // join. File and URL codes vanish and %% gives %. An unclosed quote, or no program left, gives
    // nullopt.
    const Case cases[] = {
        {"/usr/bin/app --flag", QStringList{"/usr/bin/app", "--flag"}},
        {"  app \t a  ", QStringList{"app", "a"}},
        {"\"/opt/my app/run\" x", QStringList{"/opt/my app/run", "x"}},
        // In the file a backslash inside quotes is written twice, once for the string and once for the
        // quoting.
        {R"(sh -c "echo \\"hi\\" \\$HOME \\`x\\` \\\\ \\q")",
         QStringList{"sh", "-c", R"(echo "hi" $HOME `x` \ \q)"}},
        {R"(a\sb c)", QStringList{"a", "b", "c"}},
        {R"(a\\\sb c)", QStringList{"a b", "c"}},
        {"app %f %F %u %U %d %D %n %N %v %m %z", QStringList{"app"}},
        {"app --file=%f 100%% \"%f\"", QStringList{"app", "--file=", "100%", ""}},
        {"app %c --at=%k %i", QStringList{"app", "My App", "--at=/x/app.desktop", "--icon", "app-icon"}},
        {"app x%i", QStringList{"app", "x"}},
        {"sh -c 'cd ~/.cache && \"$x\" \\\\q'", QStringList{"sh", "-c", "cd ~/.cache && \"$x\" \\q"}},
        {"a' b' \"c \"d e", QStringList{"a b", "c d", "e"}},
        {"'unfinished", std::nullopt},
        {"\"unfinished", std::nullopt},
        {"%U", std::nullopt},
        {"", std::nullopt},
    };
    // Name and Icon feed %c and %i; a lone %i gives --icon plus the Icon value, while x%i drops
    // the code and keeps x.
    for (const Case& c : cases) {
        const QByteArray text =
            QByteArray("[Desktop Entry]\nName=My App\nIcon=app-icon\nExec=") + c.exec + '\n';
        const auto entry = DesktopEntry::parse(text);
        ASSERT_TRUE(entry) << c.exec;
        EXPECT_EQ(entry->execArguments("/x/app.desktop"), c.arguments) << c.exec;
    }
    // Without Exec there is nothing to split, so nullopt; without Icon a lone %i simply drops out.
    EXPECT_EQ(parse("[Desktop Entry]\nName=a\n")->execArguments(), std::nullopt) << "no Exec";
    EXPECT_EQ(parse("[Desktop Entry]\nExec=app %i\n")->execArguments(), QStringList{"app"}) << "no Icon";
}

TEST(DesktopEntryTest, KeepsHostileTextAsPlainText)
{
    // The right-to-left override and the shell syntax come back byte for byte: Name is kept as is
    // and Exec splits only on blanks.
    const auto entry =
        parse("[Desktop Entry]\nName=<b>x</b> \u202Egnp.exe\nExec=/tmp/$(reboot) `id` ; rm -rf ~\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->string("Name"), QStringLiteral("<b>x</b> \u202Egnp.exe"));
    EXPECT_EQ(entry->execArguments(), QStringList({"/tmp/$(reboot)", "`id`", ";", "rm", "-rf", "~"}))
        << "nothing is expanded as a shell would";
}

TEST(DesktopEntryTest, ReadsThroughTheBoundedReader)
{
    test::TempTree tree;
    const QByteArray good = "[Desktop Entry]\nExec=/opt/a\n";
    const Path file = tree.fileWithContent("good.desktop", good);
    const Path link = tree.symlink("good.desktop", "link.desktop");
    const Path fifo = tree.fifo("fifo.desktop");
    const Path junk = tree.fileWithContent("junk.desktop", "not an entry\n");
    // One byte over kMaxBytes, made of comment characters, so only its size can make it fail.
    const Path big = tree.file("big.desktop", DesktopEntry::kMaxBytes + 1, '#');

    const auto read = DesktopEntry::read(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rawValue("Exec"), "/opt/a");
    // A cap equal to the file's size reads it and one byte less gives EFBIG, so the cap is
    // inclusive.
    EXPECT_TRUE(DesktopEntry::read(file, good.size()));
    EXPECT_TRUE(DesktopEntry::read(file, good.size() - 1).error().isPosix(EFBIG));
    EXPECT_TRUE(DesktopEntry::read(link).error().isPosix(ELOOP)) << "a final link is not followed";
    EXPECT_FALSE(DesktopEntry::read(fifo)) << "a FIFO is refused without blocking";
    EXPECT_TRUE(DesktopEntry::read(junk).error().isPosix(EBADMSG));
    EXPECT_FALSE(DesktopEntry::read(big));
    EXPECT_TRUE(DesktopEntry::read(tree.path("missing.desktop")).error().isPosix(ENOENT));
}

} // namespace
} // namespace qm
