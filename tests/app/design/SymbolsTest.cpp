/*
 * Checks the symbol table against the icon font package installed on the system and against its
 * other users. Each entry's code point must equal the one the package's SCSS variable list gives
 * its material name, the loaded font must support it, and glyph() must return it as text. The
 * table must be strictly sorted by system name, find must match only exact names, every module's
 * symbol must have an entry, and SymbolCatalog must register the font and expose the same table.
 */
#include "app/qml/design/Symbols.h"

#include "app/navigation/QuillmereModule.h"
#include "app/qml/design/SymbolCatalog.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

// The font package's own list of glyph names and code points (its SCSS variables), read as the oracle
// for the table's code points.
QHash<QString, char32_t> packagedCodepoints()
{
    // The path is fixed; without the package the empty hash trips the caller's size assertion
    // instead of failing per entry.
    QFile file(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QHash<QString, char32_t> codepoints;
    // An entry is a quoted lowercase name, a colon and hex digits followed by a comma: "abc_1":
    // 1f, maps abc_1 to 31.
    static const QRegularExpression entry(QStringLiteral(R"re("([a-z0-9_]+)":\s*([0-9a-f]+),)re"));
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        codepoints.insert(match.captured(1), match.captured(2).toUInt(nullptr, 16));
    }
    return codepoints;
}

// A string_view need not end in a null, so its length is passed explicitly.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(SymbolsTest, EveryGlyphIsTheNamedIconOfTheInstalledFont)
{
    const QHash<QString, char32_t> codepoints = packagedCodepoints();
    ASSERT_GT(codepoints.size(), 1000) << "the icon font package's code point list is missing";
    const QRawFont font(qs(Symbols::fontFile), 24);
    ASSERT_TRUE(font.isValid()) << "the icon font file is missing";

    ASSERT_FALSE(Symbols::all().empty());
    for (const SymbolGlyph& entry : Symbols::all()) {
        SCOPED_TRACE(std::string(entry.systemName));
        const QString material = qs(entry.materialName);
        ASSERT_TRUE(codepoints.contains(material)) << "no icon named " << material.toStdString();
        EXPECT_EQ(entry.codepoint, codepoints.value(material));
        EXPECT_TRUE(font.supportsCharacter(static_cast<uint>(entry.codepoint)));
        // fromUcs4 with one code point yields one or, above the basic plane, two UTF-16 units.
        EXPECT_EQ(Symbols::glyph(entry.systemName), QString::fromUcs4(&entry.codepoint, 1));
    }
}

TEST(SymbolsTest, LookupIsExactAndSortedWithoutRepeats)
{
    const auto all = Symbols::all();
    // Strict less-than between neighbours proves both the order and that no name repeats.
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].systemName, all[i].systemName);

    ASSERT_TRUE(Symbols::find("trash").has_value());
    EXPECT_EQ(Symbols::find("trash")->materialName, "delete_outline");
    EXPECT_EQ(Symbols::find("trash.fill")->materialName, "delete");
    // Near misses: case, a trailing space or dot, a longer name, and empty input.
    for (const char* unknown : {"", "Trash", "trash ", "trash.", "trash.circle", "zzz"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(Symbols::find(unknown).has_value());
        EXPECT_TRUE(Symbols::glyph(unknown).isEmpty());
    }
}

TEST(SymbolsTest, EveryModuleSymbolHasAGlyph)
{
    for (QuillmereModule module : QuillmereModules::allCases) {
        const QString symbol = QuillmereModules::systemImage(module);
        EXPECT_TRUE(Symbols::find(symbol.toStdString()).has_value()) << symbol.toStdString();
    }
}

// Which symbols a right-to-left window mirrors: those that point a way along the line of text.
TEST(SymbolsTest, OnlySymbolsThatPointAlongTheLineAreMirrored)
{
    struct Case
    {
        const char* name;
        bool pointsAWay;
    };
    // The last two rows expect a bare direction word to count at either end, while "lefthalf" does
    // not count.
    const Case cases[] = {
        {"chevron.right", true},
        {"arrow.uturn.backward", true},
        {"arrow.uturn.backward.circle", true},
        {"arrow.up.forward.app", true},
        {"chevron.down", false},
        {"chevron.up", false},
        {"arrow.clockwise", false},
        {"clock.arrow.circlepath", false},
        {"trash", false},
        {"shield.lefthalf.filled", false},
        {"", false},
        {"right.", true},
        {".left", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Symbols::pointsAWay(c.name), c.pointsAWay) << c.name;
}

TEST(SymbolCatalogTest, MakesTheGlyphFontAvailable)
{
    // Construction alone must make the font family known to QFontDatabase.
    const SymbolCatalog catalog;
    EXPECT_TRUE(QFontDatabase::families().contains(catalog.fontFamily()));
    EXPECT_EQ(catalog.names().size(), static_cast<qsizetype>(Symbols::all().size()));
    EXPECT_EQ(catalog.glyph(QStringLiteral("sparkles")), QString(QChar(0xE65F)));
    EXPECT_EQ(catalog.materialName(QStringLiteral("sparkles")), QStringLiteral("auto_awesome"));
    EXPECT_EQ(catalog.glyph(QStringLiteral("no.such.symbol")), QString());
}

} // namespace
} // namespace qm
