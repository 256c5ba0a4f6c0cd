#include "ShownTextKinds.h"

#include "app/navigation/QuillmereModule.h"
#include "core/browsers/BrowserTable.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

namespace qm::test {
namespace {

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The calls whose literal arguments are messages (or their context and disambiguation): lupdate reads them.
const std::vector<std::string>& translationCalls()
{
    static const std::vector<std::string> names{"qsTr",
                                                "qsTrId",
                                                "qsTranslate",
                                                "QT_TR_NOOP",
                                                "QT_TRANSLATE_NOOP",
                                                "QT_TR_N_NOOP",
                                                "QT_TRID_NOOP",
                                                "QT_TRANSLATE_N_NOOP",
                                                "QT_TRANSLATE_NOOP3",
                                                "tr",
                                                ".tr",
                                                "qtTrId",
                                                "QCoreApplication::translate"};
    return names;
}

// Calls that only make a string of a literal: what counts is what stands around them.
const std::vector<std::string>& wrappers()
{
    static const std::vector<std::string> names{"QStringLiteral",
                                                "QLatin1String",
                                                "QLatin1StringView",
                                                "QByteArrayLiteral",
                                                "QString",
                                                "QByteArray",
                                                "QStringView",
                                                "QUtf8StringView",
                                                "QAnyStringView",
                                                "QLatin1Char",
                                                "QString::fromUtf8",
                                                "QString::fromLatin1",
                                                "QString::fromLocal8Bit",
                                                "QByteArray::fromRawData",
                                                "std::string",
                                                "std::string_view"};
    return names;
}

// The innermost bracket around the literal that is not a wrapper's call; null when there is none.
const Bracket* around(const Literal& literal)
{
    for (auto it = literal.enclosing.rbegin(); it != literal.enclosing.rend(); ++it) {
        if (it->kind != '(' || !contains(wrappers(), it->callee))
            return &*it;
    }
    return nullptr;
}

std::string callee(const Literal& literal)
{
    const Bracket* bracket = around(literal);
    return bracket != nullptr && bracket->kind == '(' ? bracket->callee : std::string();
}

// Whether nothing but wrappers' calls stands between the bracket around the literal and the literal:
// it is the first thing inside.
bool firstInside(const Literal& literal, const std::string& source)
{
    const Bracket* bracket = around(literal);
    if (bracket == nullptr)
        return false;
    static const std::regex onlyWrappers(R"(^(\s*[A-Za-z0-9_:]+\s*\()*\s*$)");
    return std::regex_match(source.substr(bracket->offset + 1, literal.begin - bracket->offset - 1),
                            onlyWrappers);
}

// Whether the literal (with its wrappers) is one side of an equality test: matched against what the
// program reads (a file's status line, a tool's reply), never shown.
bool compared(const Literal& literal, const std::string& source)
{
    std::size_t wrapped = 0;
    for (auto it = literal.enclosing.rbegin();
         it != literal.enclosing.rend() && it->kind == '(' && contains(wrappers(), it->callee); ++it)
        ++wrapped;
    const std::string before = source.substr(literal.statement, literal.begin - literal.statement);
    static const std::regex comparedBefore(R"((==|!=)\s*([A-Za-z0-9_:]+\s*\(\s*)*$|\bcase\s+$)");
    if (std::regex_search(before, comparedBefore))
        return true;
    std::size_t at = literal.end;
    const auto skipSpace = [&] {
        while (at < source.size() && std::isspace(static_cast<unsigned char>(source[at])))
            ++at;
    };
    // A user-defined literal's suffix ("…"_s, "…"_L1) and the wrappers' closing brackets.
    while (at < source.size() && (std::isalnum(static_cast<unsigned char>(source[at])) || source[at] == '_'))
        ++at;
    for (std::size_t i = 0; i < wrapped; ++i) {
        skipSpace();
        if (at < source.size() && source[at] == ')')
            ++at;
    }
    skipSpace();
    return source.compare(at, 2, "==") == 0 || source.compare(at, 2, "!=") == 0;
}

// The literal's words as a reader would see them: escapes decoded, and what a program fills in or
// reads rather than a reader (placeholders, HTML tags and character references) taken out.
std::string wordsOf(const std::string& literal)
{
    static const std::regex filled(R"(%L?[0-9]{1,2}|%L?n|</?[A-Za-z][^<>]*(>|$)|&#?[A-Za-z0-9]+;)");
    return std::regex_replace(decoded(literal), filled, " ");
}

// The module titles and ids: a module's identity, never translated.
const std::set<std::string>& moduleNames()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (const QuillmereModule module : QuillmereModules::allCases) {
            out.insert(QuillmereModules::rawValue(module).toStdString());
            out.insert(QuillmereModules::title(module).toStdString());
        }
        return out;
    }();
    return names;
}

// Browsers' own names, never translated.
const std::set<std::string>& browserNames()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (const BrowserTable::Row& row : BrowserTable::rows())
            out.insert(row.name.toStdString());
        return out;
    }();
    return names;
}

// Whether the literal is a key: the first argument of a member that looks a key up or stores under
// it (in maps, settings, desktop entries, objects, JSON) or of a function that reads a value by it
// (`iniValue("Path", …)`); any argument of the battery readings' accessors (`string(map, "…")`); the
// first thing inside a subscript; or what a variable named for a key holds (`const QString psKey = …`).
bool isKey(const Literal& literal, const std::string& source, const std::string& statement)
{
    static const std::regex keyedMember(R"(^\.(value|insert|contains|remove|take|string|boolean|integer|)"
                                        R"(stringList|property|setProperty|find|constFind|count|setValue|)"
                                        R"(hasOwnProperty)$|^\w*Value$)");
    static const std::vector<std::string> accessors{"string", "boolean", "integer"};
    static const std::regex keyVariable(R"(\b\w*[Kk]eys?\s*(=(?!=)|:(?!:)|\{|\()[^;]*$)");
    const std::string call = callee(literal);
    const Bracket* bracket = around(literal);
    return (std::regex_search(call, keyedMember) && firstInside(literal, source)) ||
           contains(accessors, call) ||
           (bracket != nullptr && bracket->kind == '[' && !bracket->callee.empty() &&
            firstInside(literal, source)) ||
           std::regex_search(statement, keyVariable);
}

// Members that look for a literal in a text the program read: the literal is matched, never shown.
const std::vector<std::string>& matchingCalls()
{
    static const std::vector<std::string> names{".startsWith", ".endsWith",    ".indexOf",   ".lastIndexOf",
                                                ".compare",    ".starts_with", ".ends_with", ".rfind",
                                                ".includes",   ".match",       ".test",      ".search"};
    return names;
}

// Where a literal speaks to a developer: QML's registration errors, assertions, fatal errors.
const std::vector<std::string>& developerCalls()
{
    static const std::vector<std::string> names{"QML_UNCREATABLE",
                                                "Q_ASSERT_X",
                                                "static_assert",
                                                "qFatal",
                                                "qmlRegisterUncreatableType",
                                                "qmlRegisterUncreatableMetaObject",
                                                "Q_CLASSINFO"};
    return names;
}

// Calls that name the program to the system (its settings, its folders' names) or speak to the system
// (D-Bus, a terminal that runs a script): their literals are names or lines for a program.
const std::vector<std::string>& systemCalls()
{
    static const std::vector<std::string> names{"QSettings",
                                                "QCoreApplication::setOrganizationName",
                                                "QGuiApplication::setOrganizationName",
                                                "QCoreApplication::setApplicationName",
                                                "QGuiApplication::setApplicationName",
                                                "QGuiApplication::setDesktopFileName",
                                                "QDBusMessage::createMethodCall",
                                                "QDBusMessage::createSignal",
                                                "std::printf",
                                                "printf",
                                                "std::fprintf",
                                                "fprintf",
                                                "std::puts",
                                                "std::fputs"};
    return names;
}

// Calls that make a row of a table of other makers' products: the names are theirs.
const std::vector<std::string>& productTableCalls()
{
    static const std::vector<std::string> names{"signature"};
    return names;
}

bool within(const Literal& literal, const std::vector<std::string>& calls)
{
    return std::any_of(literal.enclosing.begin(), literal.enclosing.end(), [&](const Bracket& bracket) {
        return bracket.kind == '(' && contains(calls, bracket.callee);
    });
}

// Whether the literal (with its wrappers) is a part of a path built with `/`.
bool pathPart(const Literal& literal, const std::string& source)
{
    const std::string before = source.substr(literal.statement, literal.begin - literal.statement);
    static const std::regex slashBefore(R"([^/*]/\s*([A-Za-z0-9_:]+\s*\(\s*)*$)");
    if (std::regex_search(before, slashBefore))
        return true;
    std::size_t at = literal.end;
    while (at < source.size() && (std::isspace(static_cast<unsigned char>(source[at])) || source[at] == ')'))
        ++at;
    return at + 1 < source.size() && source[at] == '/' && source[at + 1] != '/' && source[at + 1] != '*';
}

// The statement the literal stands in, and in C++ where it stands in a braced list, the statement that
// list belongs to before it: `static const std::vector<std::string> names{` for each name of the table.
std::string statementOf(const Literal& literal, const std::string& source, Language language)
{
    std::string text = source.substr(literal.statement, literal.begin - literal.statement);
    if (const Bracket* list = around(literal);
        language == Language::cpp && list != nullptr && list->kind == '{') {
        text = source.substr(list->statement, list->offset + 1 - list->statement) + " " + text;
    }
    return text;
}

// Whether the literal lies in the body of a function whose header `header` matches: the statement
// before one of the braces around it.
bool inFunction(const Literal& literal, const std::string& source, const std::regex& header)
{
    return std::any_of(literal.enclosing.begin(), literal.enclosing.end(), [&](const Bracket& bracket) {
        return bracket.kind == '{' &&
               std::regex_search(source.substr(bracket.statement, bracket.offset - bracket.statement),
                                 header);
    });
}

} // namespace

std::string neverShownKind(const Literal& literal, const std::string& source, Language language)
{
    const std::string call = callee(literal);
    // A class's own tr (`MalwareViewModel::tr`) is a translation call too.
    const std::size_t qualifier = call.rfind("::");
    if (contains(translationCalls(), call) ||
        (qualifier != std::string::npos && call.compare(qualifier, std::string::npos, "::tr") == 0))
        return "a message";
    const std::string words = wordsOf(literal.text);
    static const std::regex letter("[A-Za-z]");
    if (!std::regex_search(words, letter))
        return "no words";
    static const std::regex url(R"(^[a-z][a-z0-9+.-]*://|^mailto:)");
    if (std::regex_search(words, url))
        return "a URL";

    const std::string statement = statementOf(literal, source, language);
    static const std::regex log(R"(\bq(C?(Debug|Info|Warning|Critical)|Fatal)\b|\bconsole\s*\.\s*\w+\s*\()");
    if (std::regex_search(statement, log))
        return "a log line";
    if (contains(developerCalls(), call))
        return "a developer's message";
    static const std::regex findChild(R"(\bfindChild(ren)?\s*(<[^<>]*>)?\s*\(\s*([A-Za-z0-9_:]+\s*\(\s*)*$)");
    static const std::regex qmlObjectName(R"(^\s*objectName\s*:)");
    if (call == ".setObjectName" || call == "setObjectName" || std::regex_search(statement, findChild) ||
        (language == Language::qml && std::regex_search(statement, qmlObjectName)))
        return "an object name";
    if (isKey(literal, source, statement))
        return "a key";
    if (contains(matchingCalls(), call) || compared(literal, source))
        return "matched";
    static const std::regex settings(R"(\bQSettings\s+\w+\s*[({][^;]*$)");
    if (contains(systemCalls(), call) || std::regex_search(statement, settings))
        return "a name or line for the system";
    if (within(literal, productTableCalls()))
        return "a product's own name";
    static const std::vector<std::string> pathCalls{"Path", "fs::path", "std::filesystem::path"};
    if (language == Language::cpp && (pathPart(literal, source) || contains(pathCalls, call)))
        return "a part of a path";

    static const std::regex rawValueFunction(R"(\b(rawValue|toRaw)\s*\([^()]*\)\s*(const\s*)?$)");
    if (language == Language::cpp && inFunction(literal, source, rawValueFunction))
        return "an enum's raw value";

    const std::string text = decoded(literal.text);
    if (moduleNames().count(text) != 0)
        return "a module title";
    if (text == "Quillmere")
        return "the product's name";
    if (browserNames().count(text) != 0)
        return "a browser's name";
    // A byte count's unit, with or without its figure.
    static const std::regex figure(R"(^\s*[0-9.,]*\s*[KMGTPE]B\s*$)");
    if (std::regex_match(text, figure))
        return "a figure";
    // A key file's group header or a key of one of its lines.
    static const std::regex group(R"(^\s*\[[A-Za-z][A-Za-z ]*\]|^\s*[A-Za-z][A-Za-z0-9-]*=\s*$)");
    if (std::regex_search(text, group))
        return "a key file's line";
    // A shell command or a path: it starts with a path, or holds an option or a shell operator. (A
    // sentence that names a path further on is still a sentence.)
    static const std::regex command(
        R"(^\s*[/~]/?[A-Za-z._-]|(^|\s)--?[A-Za-z-]*(\s|$)|&&|\|\||\$\(|;;|[0-9]?>&?[0-9]|>/dev/)");
    if (std::regex_search(text, command))
        return "a command or path";
    // A regular expression: its escapes and groups as written.
    static const std::regex pattern(R"(\\\\?[sdwbSDW]|\(\?[:!=]|\[\^|\.\*)");
    if (std::regex_search(literal.text, pattern))
        return "a regular expression";
    // Byte strings: names the engines match on disk, alone or in a table, never shown (shown texts are
    // QStrings).
    static const std::regex byteTable(
        R"(\bstd::(vector|set|array)\s*<\s*(std::string|std::string_view|const char\s*\*)|)"
        R"(\bstd::string(_view)?\s+\w+\s*(=|\{)\s*$)");
    if (language == Language::cpp && std::regex_search(statement, byteTable))
        return "a name matched on disk";

    // Words that read as words wherever they stand: English's plural ending, added to a noun; a noun
    // handed to the counting helper; a plain word a QML text binding shows as it is (`text: "used"`,
    // `readonly property string ringSubtitle: … "scanning"`).
    static const std::regex countedNoun(R"((^|[.:])countedNoun$)");
    if (text == "s" || text == "es" || std::regex_search(call, countedNoun))
        return {};
    static const std::regex shownBinding(
        R"(^\s*(readonly\s+)?(property\s+\w+\s+)?(Accessible\.(name|description)|text|title|subtitle|caption|)"
        R"(headline|subhead|label|message|summary|detail|placeholderText|\w+(Text|Title|Subtitle|Caption|Label|)"
        R"(Help|Summary|Message))\s*:)");
    static const std::regex plainWord(R"(^[A-Za-z][a-z]*$)");
    const bool inQmlObject = !literal.enclosing.empty() && literal.enclosing.back().kind == '{' &&
                             !literal.enclosing.back().callee.empty() &&
                             literal.enclosing.back().callee != "palette" &&
                             std::all_of(literal.enclosing.begin(), literal.enclosing.end(),
                                         [](const Bracket& b) { return b.kind == '{'; });
    if (language == Language::qml && inQmlObject && std::regex_search(statement, shownBinding) &&
        std::regex_match(text, plainWord))
        return {};
    static const std::regex space(R"(\s)");
    if (!std::regex_search(text, space)) {
        // One token: a name, key, path, file, symbol, identifier or environment name, unless it is a
        // plain word with a capital (a button's "Clean", "Cancel").
        static const std::regex word(R"(^[A-Z][a-z]+(['’-][A-Za-z]+)*[.!?:…]*$|^OK$)");
        if (!std::regex_match(text, word))
            return "an identifier";
    }
    return {};
}

} // namespace qm::test
