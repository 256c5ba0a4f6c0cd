// Qt Quick Shapes are used nowhere: Qt 6.4's Shapes on the software renderer read their item from the
// render thread after the item left its window, under either render loop, so the design's parts draw
// themselves. Read in the program's own QML, as built into it, and in the tests' QML.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Where the QML of the program's modules is built in.
const QString kModulesRoot = QStringLiteral(":/qt-project.org/imports/Quillmere");

// The text of a QML document without its comments and the insides of its strings, so that neither
// can open or close a block.
QString codeOnly(const QString& text)
{
    QString code;
    code.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            while (i < text.size() && text[i] != u'\n')
                ++i;
            code.append(u'\n');
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? text.size() : end + 1;
            code.append(u' ');
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            qsizetype j = i + 1;
            while (j < text.size() && text[j] != c) {
                if (text[j] == u'\\')
                    ++j;
                ++j;
            }
            code.append(c).append(c);
            i = j;
        } else {
            code.append(c);
        }
    }
    return code;
}

// The lines of a QML document that import Qt Quick Shapes (with or without a version or a qualifier).
QList<int> shapesImports(const QString& text)
{
    static const QRegularExpression import(QStringLiteral(R"(^[ \t]*import[ \t]+QtQuick\.Shapes([ \t;]|$))"),
                                           QRegularExpression::MultilineOption);
    const QString code = codeOnly(text);
    QList<int> lines;
    for (auto it = import.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        lines.append(int(code.left(match.capturedStart()).count(u'\n')) + 1);
    }
    return lines;
}

TEST(ShapeUseTest, AnImportOfQtQuickShapesIsFoundByItsLine)
{
    const struct
    {
        const char* name;
        const char* text;
        QList<int> lines;
    } rows[] = {
        {"plain", "import QtQuick\nimport QtQuick.Shapes\nItem {}\n", {2}},
        {"versioned and qualified", "import QtQuick\n  import QtQuick.Shapes 1.15 as S\n", {2}},
        {"with a semicolon", "import QtQuick.Shapes;\nItem {}\n", {1}},
        {"at the end without a newline", "import QtQuick\nimport QtQuick.Shapes", {2}},
        {"in a comment", "import QtQuick\n// import QtQuick.Shapes\n/* import QtQuick.Shapes */\n", {}},
        {"in a string", "Text { text: \"import QtQuick.Shapes\" }\n", {}},
        {"another module of the same stem", "import QtQuick.ShapesExtra\n", {}},
        {"the design's own parts", "import QtQuick\nimport Quillmere.Design\nCapsuleShape {}\n", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shapesImports(QString::fromUtf8(row.text)), row.lines);
    }
}

// Every QML document under `root` (recursively) that imports Qt Quick Shapes, as "path:line".
QStringList importsUnder(const QString& root, QStringList& documents)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        documents.append(path);
        for (const int line : shapesImports(QString::fromUtf8(file.read(1 << 20))))
            found.append(QStringLiteral("%1:%2").arg(path).arg(line));
    }
    return found;
}

TEST(ShapeUseTest, NeitherTheProgramNorItsTestsImportQtQuickShapes)
{
    QStringList documents;
    QStringList found = importsUnder(kModulesRoot, documents);
    // The reading saw the program: its screens and the design parts that drew Shapes before.
    EXPECT_GT(documents.size(), 100);
    for (const char* part : {"BrandBackground", "ProgressSpinner", "BlurredRing", "BlurredDisc",
                             "CapsuleShape", "GradientRing", "ScanHead", "ShimmerBand"})
        EXPECT_TRUE(
            documents.contains(kModulesRoot + QStringLiteral("/Design/%1.qml").arg(QLatin1String(part))))
            << part;
    const qsizetype programs = documents.size();
    found += importsUnder(QStringLiteral(QM_TESTS_SOURCE_DIR), documents);
    // And the tests' QML: the design's Quick tests and the pictures of its parts.
    EXPECT_GT(documents.size() - programs, 5);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace qm
