#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qm::test {

enum class Language { cpp, qml };

// An open bracket around a literal.
struct Bracket
{
    char kind = '('; // '(', '[' or '{'
    // The name written just before the bracket: for "(" what is called ("tr",
    // "QCoreApplication::translate", "std::string"; a member's name after ".", so `map.value(` and
    // `entry->value(` give ".value"), for "{" the QML type or group it opens ("Text", "palette") or what
    // it initialises, for "[" what is subscripted; empty when no name stands there (a grouping, a
    // lambda's parameters after "]", a template's ">", a JavaScript object or array).
    std::string callee;
    std::size_t offset = 0; // of the bracket in the source
    // Where the statement the bracket opens in began (a table's declaration before its "{").
    std::size_t statement = 0;
};

// One string literal of a source file, with where it stands.
struct Literal
{
    int line = 0;
    // As written between the quotes (escapes kept as written), adjacent C++ pieces joined.
    std::string text;
    // Offsets into the source: the opening quote (or the prefix of a C++ literal), just past the closing
    // quote of the last piece, and the start of the statement the literal is part of (just past the last
    // ";", "{" or "}" before it, outside comments and strings).
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t statement = 0;
    // The brackets the literal stands in, outermost first.
    std::vector<Bracket> enclosing;
};

// The string literals of a source: C++ strings (with any prefix, raw strings, adjacent pieces joined
// as the compiler joins them) or QML/JavaScript strings ('…', "…" and template text). Comments,
// character literals, numbers with digit separators, regular expression literals, `#include`,
// `#error`, `#warning`, `#pragma` and `import` lines are stepped over. A scan of the text alone: no
// preprocessor, no types; a literal in a macro's body is read where it is written.
class LiteralScanner
{
public:
    // Reads `source`, which must outlive the scanner.
    LiteralScanner(const std::string& source, Language language) : m_src(source), m_language(language) {}

    // Every literal of the source, in the order they are written. Runs once.
    std::vector<Literal> scan();

private:
    bool startsWith(const char* text) const;
    void skipPast(const std::string& end, bool countLines);
    bool skipDirectiveLine();
    void readWord();
    std::string qualified(std::size_t start, const std::string& word) const;
    void open(char bracket);
    void close();
    void addLiteral(int line, std::size_t begin, std::string text);
    void readQuoted(char quote, std::size_t begin, bool keep = true);
    void readRaw(std::size_t begin);
    void readRegex();

    const std::string& m_src;
    Language m_language;
    std::size_t m_pos = 0;
    int m_line = 1;
    bool m_lineStart = true;
    bool m_regexMayFollow = true;
    bool m_joinNext = false;
    // The last name read, while nothing but space has followed it.
    std::string m_lastWord;
    std::size_t m_statement = 0;
    std::vector<Bracket> m_enclosing;
    std::vector<Literal> m_literals;
};

// The string literals of `source` (LiteralScanner's reading).
std::vector<Literal> literalsOf(const std::string& source, Language language);

// A literal's text as shown: the escapes C++ and JavaScript share (\n, \t, \uXXXX, \" …) turned
// into the characters they stand for, in UTF-8. \x and \U escapes are not decoded.
std::string decoded(const std::string& literal);

} // namespace qm::test
