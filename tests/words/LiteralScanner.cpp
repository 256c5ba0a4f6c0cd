/*
 * Walks a C++ or QML/JavaScript source once, character by character, collecting each string
 * literal with its line, offsets, statement start and the stack of brackets open around it. scan()
 * hands each character to a reader for comments, directive lines, quoted or raw strings, words or
 * regular expressions. Those readers advance the shared position and line count and set the state
 * the next character depends on: whether a slash may start a regex, whether the next C++ literal
 * joins the previous one, and the last name read, which open() records as the bracket's callee.
 * literalsOf runs one scanner per source, and decoded turns a literal's escapes into UTF-8.
 */
#include "LiteralScanner.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <regex>

namespace qm::test {
namespace {

// The cast to unsigned char keeps the bytes of UTF-8 text from reaching isalnum as negative
// values, which it does not accept.
bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

} // namespace

std::vector<Literal> LiteralScanner::scan()
{
    while (m_pos < m_src.size()) {
        const char c = m_src[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
            m_lineStart = true;
            // A QML binding or a line of JavaScript ends with its line unless a bracket stays open.
            if (m_language == Language::qml && (m_enclosing.empty() || m_enclosing.back().kind == '{'))
                m_statement = m_pos;
            continue;
        }
        // Indentation leaves m_lineStart set, so an indented "#include" or "import" is still a
        // directive.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_pos;
            continue;
        }
        // Only the first non-space character of a line is tried as a directive.
        const bool lineStart = m_lineStart;
        m_lineStart = false;
        if (lineStart && skipDirectiveLine())
            continue;
        // The line comment stops before its newline, so the newline branch counts the line and
        // marks the next line's start.
        if (startsWith("//")) {
            skipPast("\n", false);
            continue;
        }
        if (startsWith("/*")) {
            skipPast("*/", true);
            continue;
        }
        if (c == '"' || (m_language == Language::qml && (c == '\'' || c == '`'))) {
            readQuoted(c, m_pos);
            continue;
        }
        // A character literal is consumed without being recorded, so its quote opens no string; it
        // also stops the C++ literals around it from joining.
        if (c == '\'') { // a C++ character literal
            readQuoted(c, m_pos, false);
            continue;
        }
        if (isIdentifierChar(c)) {
            readWord();
            continue;
        }
        // After a name, a number or a closing bracket the slash divides and falls through to the
        // punctuation below: `a / b` is division, but `= /a+/` starts a regex.
        if (c == '/' && m_language == Language::qml && m_regexMayFollow) {
            readRegex();
            continue;
        }
        // open() runs before m_lastWord is cleared, so the name just before "(" becomes its
        // callee; "{" moves m_statement only afterwards, so a brace records the statement it
        // follows, e.g. a declaration before `names{`.
        if (c == '(' || c == '[' || c == '{')
            open(c);
        else if (c == ')' || c == ']' || c == '}')
            close();
        if (c == ';' || c == '{' || c == '}')
            m_statement = m_pos + 1;
        m_regexMayFollow = c != ')' && c != ']' && c != '}';
        m_joinNext = false;
        m_lastWord.clear();
        ++m_pos;
    }
    return m_literals;
}

bool LiteralScanner::startsWith(const char* text) const
{
    return m_src.compare(m_pos, std::strlen(text), text) == 0;
}

// When `end` is missing, the skip runs to the end of the source. With countLines false it stops at
// `end` rather than past it, leaving "\n" to scan().
void LiteralScanner::skipPast(const std::string& end, bool countLines)
{
    const std::size_t found = m_src.find(end, m_pos);
    const std::size_t stop =
        found == std::string::npos ? m_src.size() : found + (countLines ? end.size() : 0);
    m_line +=
        int(std::count(m_src.begin() + std::ptrdiff_t(m_pos), m_src.begin() + std::ptrdiff_t(stop), '\n'));
    m_pos = stop;
}

// `#include "…"` and QML's `import "…"` name files, and `#error`, `#warning` and `#pragma` speak to the
// compiler: none is a text.
bool LiteralScanner::skipDirectiveLine()
{
    static const std::regex cppInclude(R"(^#\s*(include|error|warning|pragma)\b)");
    static const std::regex qmlImport(R"(^import\s)");
    const std::size_t end = m_src.find('\n', m_pos);
    const std::string line = m_src.substr(m_pos, end == std::string::npos ? std::string::npos : end - m_pos);
    if (!std::regex_search(line, m_language == Language::cpp ? cppInclude : qmlImport))
        return false;
    // Stops at the newline rather than past it, so scan() still counts the line; a `#define` line
    // does not match and its literals are read.
    m_pos = end == std::string::npos ? m_src.size() : end;
    return true;
}

void LiteralScanner::readWord()
{
    const std::size_t start = m_pos;
    // A quote or a dot belongs to a number (3'888'000, 1.5e3), never to a name.
    const bool number = std::isdigit(static_cast<unsigned char>(m_src[start])) != 0;
    while (m_pos < m_src.size() &&
           (isIdentifierChar(m_src[m_pos]) || (number && (m_src[m_pos] == '\'' || m_src[m_pos] == '.'))))
        ++m_pos;
    const std::string word = m_src.substr(start, m_pos - start);
    // A C++ prefix counts only when the quote follows it directly, and the literal's begin is then
    // the prefix: for `u8R"(x)"` it is the "u".
    const bool prefix = m_language == Language::cpp && m_pos < m_src.size() && m_src[m_pos] == '"' &&
                        (word == "u" || word == "U" || word == "L" || word == "u8" || word == "R" ||
                         word == "uR" || word == "UR" || word == "LR" || word == "u8R");
    if (prefix) {
        if (word.back() == 'R')
            readRaw(start);
        else
            readQuoted('"', start);
        return;
    }
    // After return, typeof or case an expression starts, so a slash begins a regex; after any
    // other name it divides.
    m_regexMayFollow = word == "return" || word == "typeof" || word == "case";
    m_joinNext = false;
    m_lastWord = number ? std::string() : qualified(start, word);
}

// `word`, which starts at `start`, as a call names it: with its qualifiers ("std::string"), or after
// "." for a member ("map.value" and "entry->value" both give ".value"). Only what touches the word
// counts, so a comment's full stop never makes a member.
std::string LiteralScanner::qualified(std::size_t start, const std::string& word) const
{
    const std::size_t at = start;
    if (at >= 1 && m_src[at - 1] == '.')
        return "." + word;
    if (at >= 2 && m_src.compare(at - 2, 2, "->") == 0)
        return "." + word;
    // Only the nearest qualifier is kept: in `a::b::c` the word "c" gives "b::c".
    if (at >= 2 && m_src.compare(at - 2, 2, "::") == 0) {
        std::size_t qualifier = at - 2;
        while (qualifier > 0 && isIdentifierChar(m_src[qualifier - 1]))
            --qualifier;
        return m_src.substr(qualifier, at - qualifier) + word;
    }
    return word;
}

void LiteralScanner::open(char bracket)
{
    m_enclosing.push_back({bracket, m_lastWord, m_pos, std::min(m_statement, m_pos)});
}

void LiteralScanner::close()
{
    // An unmatched closing bracket is ignored, so the stack never underflows.
    if (!m_enclosing.empty())
        m_enclosing.pop_back();
}

void LiteralScanner::addLiteral(int line, std::size_t begin, std::string text)
{
    if (m_language == Language::cpp && m_joinNext && !m_literals.empty()) {
        m_literals.back().text += text;
        m_literals.back().end = m_pos;
    } else {
        // Each literal keeps its own copy of the brackets open at that moment.
        m_literals.push_back(
            {line, std::move(text), begin, m_pos, std::min(m_statement, begin), m_enclosing});
    }
    m_joinNext = m_language == Language::cpp;
    m_regexMayFollow = false;
    m_lastWord.clear();
}

void LiteralScanner::readQuoted(char quote, std::size_t begin, bool keep)
{
    // The line is taken before reading, so a literal that spans lines is reported at its first.
    const int line = m_line;
    std::string text;
    ++m_pos;
    while (m_pos < m_src.size() && m_src[m_pos] != quote) {
        // An escape pair is copied as written, so `\"` does not end the literal.
        if (m_src[m_pos] == '\\' && m_pos + 1 < m_src.size()) {
            text += m_src.substr(m_pos, 2);
            m_pos += 2;
            continue;
        }
        if (m_src[m_pos] == '\n')
            ++m_line;
        text += m_src[m_pos++];
    }
    ++m_pos;
    if (keep) {
        addLiteral(line, begin, std::move(text));
    } else {
        m_joinNext = false;
        m_lastWord.clear();
    }
}

// The delimiter is ")" plus the characters between the quote and "(", then a quote: for `R"x(a)x"`
// it is `)x"` and the text is "a".
void LiteralScanner::readRaw(std::size_t begin)
{
    const int line = m_line;
    const std::size_t open = m_src.find('(', m_pos);
    const std::string delimiter = ")" + m_src.substr(m_pos + 1, open - m_pos - 1) + "\"";
    const std::size_t close = m_src.find(delimiter, open);
    const std::string text = m_src.substr(open + 1, close - open - 1);
    m_line += int(std::count(text.begin(), text.end(), '\n'));
    m_pos = close + delimiter.size();
    addLiteral(line, begin, text);
}

// A slash inside a character class does not end the regex, so `/[/]a/g` reads as one; the letters
// after the closing slash are its flags.
void LiteralScanner::readRegex()
{
    bool inClass = false;
    ++m_pos;
    while (m_pos < m_src.size() && m_src[m_pos] != '\n') {
        const char c = m_src[m_pos++];
        if (c == '\\')
            ++m_pos;
        else if (c == '[')
            inClass = true;
        else if (c == ']')
            inClass = false;
        else if (c == '/' && !inClass)
            break;
    }
    while (m_pos < m_src.size() && std::isalpha(static_cast<unsigned char>(m_src[m_pos])))
        ++m_pos;
    m_regexMayFollow = false;
    m_lastWord.clear();
}

// A scanner runs only once, so each call builds a fresh one.
std::vector<Literal> literalsOf(const std::string& source, Language language)
{
    return LiteralScanner(source, language).scan();
}

// Only \n and \t become control characters; any other escaped character stands for itself, so `\"`
// gives a quote and `\\` a backslash, and a lone trailing backslash is kept.
std::string decoded(const std::string& literal)
{
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            out += literal[i];
            continue;
        }
        const char c = literal[++i];
        if (c == 'u' && i + 4 < literal.size()) {
            const unsigned code = unsigned(std::stoul(literal.substr(i + 1, 4), nullptr, 16));
            i += 4;
            if (code < 0x80) {
                out += char(code);
            } else if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
                out += char(0x80 | (code & 0x3F));
            } else {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            }
        } else {
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

} // namespace qm::test
