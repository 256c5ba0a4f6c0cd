// A Shape is only ever drawn through the design parts, each of which makes it afresh in a ShapeLoader
// whenever the part is shown in a window: a Shape that left its window (a popup that closed) and came
// back crashed Qt 6.4's software renderer. Read in the program's own QML, as built into it.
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

// Every Shape a QML document declares outside a ShapeLoader, by line; a document outside the design
// system may declare none at all. Blocks are told by the type name before their brace (the last part
// of a qualified name); any other brace (a function, a binding's block, an object literal) opens an
// unnamed block.
QStringList shapesNotMadeAfresh(const QString& document, const QString& text)
{
    const QString code = codeOnly(text);
    const bool design = document.contains(QStringLiteral("/Quillmere/Design/"));
    static const QRegularExpression typeBefore(QStringLiteral(R"(([A-Za-z_][A-Za-z0-9_]*)\s*$)"));
    QStringList stack;
    QStringList found;
    int line = 1;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\n') {
            ++line;
        } else if (c == u'{') {
            const qsizetype lineStart = code.lastIndexOf(u'\n', i) + 1;
            const QRegularExpressionMatch name = typeBefore.match(code.mid(lineStart, i - lineStart));
            const QString type =
                name.hasMatch() && name.captured(1).front().isUpper() ? name.captured(1) : QString();
            if (type == QStringLiteral("Shape") &&
                (!design || !stack.contains(QStringLiteral("ShapeLoader"))))
                found.append(QStringLiteral("%1:%2").arg(document).arg(line));
            stack.append(type);
        } else if (c == u'}' && !stack.isEmpty()) {
            stack.removeLast();
        }
    }
    return found;
}

const QString kDesignPart = QStringLiteral(":/qt-project.org/imports/Quillmere/Design/Part.qml");
const QString kScreen = QStringLiteral(":/qt-project.org/imports/Quillmere/Screens/Page.qml");

TEST(ShapeUseTest, OnlyADesignPartsShapeLoaderDeclaresAShape)
{
    const struct
    {
        const char* name;
        QString document;
        const char* text;
        QStringList found;
    } rows[] = {
        {"a raw Shape in a screen's popup",
         kScreen,
         "import QtQuick\nimport QtQuick.Shapes\nPopup {\n    Shape {\n        ShapePath {}\n    }\n}\n",
         {kScreen + QStringLiteral(":4")}},
        {"a ShapeLoader in a screen",
         kScreen,
         "Item {\n    ShapeLoader {\n        sourceComponent: Shape {}\n    }\n}\n",
         {kScreen + QStringLiteral(":3")}},
        {"a qualified Shape in a part",
         kDesignPart,
         "Item {\n    S.Shape {\n    }\n}\n",
         {kDesignPart + QStringLiteral(":2")}},
        {"a part's Shape as its root",
         kDesignPart,
         "Shape {\n    ShapePath {}\n}\n",
         {kDesignPart + QStringLiteral(":1")}},
        {"a part's Shape beside its loader",
         kDesignPart,
         "Item {\n    ShapeLoader {\n        sourceComponent: Item {}\n    }\n    Shape {}\n}\n",
         {kDesignPart + QStringLiteral(":5")}},
        {"a part's Shape made by its loader",
         kDesignPart,
         "Item {\n    function f() { if (x) { return { a: 1 } } }\n    ShapeLoader {\n"
         "        sourceComponent: Item {\n            Repeater {\n                Shape {}\n            }\n"
         "        }\n    }\n}\n",
         {}},
        {"a screen using the parts",
         kScreen,
         "Item {\n    CapsuleShape {}\n    ProgressSpinner {}\n    // Shape {\n    Text { text: \"Shape {\" "
         "}\n}\n",
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shapesNotMadeAfresh(row.document, QString::fromUtf8(row.text)), row.found);
    }
}

TEST(ShapeUseTest, TheProgramsShapesAreAllMadeAfreshByTheDesignParts)
{
    QStringList documents;
    QStringList found;
    QDirIterator it(kModulesRoot, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        documents.append(path);
        found += shapesNotMadeAfresh(path, QString::fromUtf8(file.read(1 << 20)));
    }
    // The reading saw the program: its screens and the design parts that draw Shapes.
    EXPECT_GT(documents.size(), 100);
    for (const char* part : {"BrandBackground", "ProgressSpinner", "BlurredRing", "BlurredDisc",
                             "CapsuleShape", "GradientRing", "ShapeLoader"})
        EXPECT_TRUE(
            documents.contains(kModulesRoot + QStringLiteral("/Design/%1.qml").arg(QLatin1String(part))))
            << part;
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace qm
