#include "core/startup/ShellCommandLine.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace qm::ShellCommandLine {
namespace {

// The last component of a path written as text, trailing slashes ignored.
QStringView lastComponent(QStringView path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

// Where a shell's options end among its arguments, and which of them it was given.
struct Options
{
    bool command = false;    // "-c": the first operand is a string to run
    bool standardIn = false; // "-s": commands come from standard input
    qsizetype operand = -1;  // the first argument that is no option, or -1
};

Options readOptions(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--" || argument == u"-") {
            options.operand = i + 1 < arguments.size() ? i + 1 : -1;
            return options;
        }
        if (argument.startsWith(u"--")) {
            if (argument == u"--rcfile" || argument == u"--init-file")
                ++i;
            continue;
        }
        if (argument.size() > 1 && (argument.front() == u'-' || argument.front() == u'+')) {
            const bool on = argument.front() == u'-';
            for (qsizetype k = 1; k < argument.size(); ++k) {
                const QChar flag = argument[k];
                if (flag == u'c' && on)
                    options.command = true;
                else if (flag == u's' && on)
                    options.standardIn = true;
                else if (flag == u'o' || flag == u'O')
                    ++i; // the option's name
            }
            continue;
        }
        options.operand = i;
        return options;
    }
    return options;
}

bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

// The variable `word` assigns ("A" for "A=1"), or nothing when it is no assignment.
std::optional<QStringView> assignedName(QStringView word)
{
    const qsizetype equals = word.indexOf(u'=');
    if (equals <= 0 || !isNameStart(word.front()))
        return std::nullopt;
    for (qsizetype i = 1; i < equals; ++i) {
        if (!isNameChar(word[i]))
            return std::nullopt;
    }
    return word.first(equals);
}

// A character that ends an unquoted word by itself.
bool endsWord(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || QStringView(u";&|()<>").contains(c);
}

// The shell's reserved words that come before a command and run nothing themselves.
const QSet<QString>& leadingKeywords()
{
    static const QSet<QString> words{QStringLiteral("!"),     QStringLiteral("if"),    QStringLiteral("then"),
                                     QStringLiteral("else"),  QStringLiteral("elif"),  QStringLiteral("do"),
                                     QStringLiteral("while"), QStringLiteral("until"), QStringLiteral("{"),
                                     QStringLiteral("time")};
    return words;
}

// Reserved words that end a compound command and run nothing.
const QSet<QString>& closingKeywords()
{
    static const QSet<QString> words{QStringLiteral("fi"), QStringLiteral("done"), QStringLiteral("}"),
                                     QStringLiteral("esac")};
    return words;
}

// Reserved words whose later words are no commands, and words that run text built when they run:
// what follows them cannot be told here.
const QSet<QString>& opaqueWords()
{
    static const QSet<QString> words{
        QStringLiteral("for"),  QStringLiteral("case"), QStringLiteral("select"), QStringLiteral("function"),
        QStringLiteral("eval"), QStringLiteral("[["),   QStringLiteral("(("),     QStringLiteral("coproc")};
    return words;
}

// One pass over a string, character by character.
class Reader
{
public:
    // `cut`: `text` is the start of a longer string.
    Reader(QStringView text, const std::optional<QString>& home, bool cut)
        : m_text(text), m_home(home), m_cut(cut)
    {}

    Reading run()
    {
        while (!m_stopped && m_at < m_text.size())
            step();
        if (m_cut)
            stop();
        else if (!m_stopped)
            endCommand();
        return std::move(m_reading);
    }

    // Ends the reading at a point past which nothing can be told: the word being read is dropped,
    // the words of its command before it are kept.
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        m_reading.whole = false;
        m_word.clear();
        m_inWord = false;
        m_redirection = false;
        endCommand();
    }

private:
    QChar peek(qsizetype ahead = 1) const
    {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : QChar();
    }

    void step()
    {
        const QChar c = m_text[m_at];
        if (c == u' ' || c == u'\t') {
            endWord();
            ++m_at;
        } else if (c == u'\n' || c == u';' || c == u'(' || c == u')') {
            endCommand();
            ++m_at;
        } else if (c == u'&') {
            if (peek() == u'>') { // bash's "&>" and "&>>": both outputs to one file
                endWord();
                m_at += peek(2) == u'>' ? 3 : 2;
                m_redirection = true;
                return;
            }
            endCommand();
            m_at += peek() == u'&' ? 2 : 1;
        } else if (c == u'|') {
            endCommand();
            m_at += (peek() == u'|' || peek() == u'&') ? 2 : 1;
        } else if (c == u'<' || c == u'>') {
            redirection();
        } else if (c == u'#' && !m_inWord) {
            while (m_at < m_text.size() && m_text[m_at] != u'\n')
                ++m_at;
        } else if (c == u'\'') {
            singleQuoted();
        } else if (c == u'"') {
            doubleQuoted();
        } else if (c == u'\\') {
            if (peek() == u'\n') {
                m_at += 2; // a continued line
                return;
            }
            m_inWord = true;
            if (m_at + 1 < m_text.size())
                ++m_at;
            m_word.append(m_text[m_at++]);
        } else if (c == u'$') {
            dollar();
        } else if (c == u'`') {
            stop();
        } else if (c == u'~' && !m_inWord) {
            tilde();
        } else {
            m_inWord = true;
            m_word.append(c);
            ++m_at;
        }
    }

    // At "<" or ">": the operator, and the word after it, its target, is no word of the command. A
    // word of digits right before it is the descriptor redirected.
    void redirection()
    {
        if (m_inWord && !m_quotedWord && !m_word.isEmpty() &&
            std::all_of(m_word.cbegin(), m_word.cend(), [](QChar d) { return d.isDigit(); })) {
            m_word.clear();
            m_inWord = false;
        }
        endWord();
        const QChar c = m_text[m_at];
        const QChar next = peek();
        if (c == u'<' && next == u'<') {
            stop(); // a here-document: its lines are no commands
            return;
        }
        m_at += (next == u'>' || next == u'&' || next == u'|' || (c == u'<' && next == u'>')) ? 2 : 1;
        m_redirection = true;
    }

    void singleQuoted()
    {
        const qsizetype end = m_text.indexOf(u'\'', m_at + 1);
        if (end < 0) {
            stop();
            return;
        }
        m_inWord = true;
        m_quotedWord = true;
        m_word.append(m_text.sliced(m_at + 1, end - m_at - 1));
        m_at = end + 1;
    }

    void doubleQuoted()
    {
        m_inWord = true;
        m_quotedWord = true;
        ++m_at;
        while (!m_stopped) {
            if (m_at >= m_text.size()) {
                stop();
                return;
            }
            const QChar c = m_text[m_at];
            if (c == u'"') {
                ++m_at;
                return;
            }
            if (c == u'\\' && QStringView(u"$`\"\\\n").contains(peek())) {
                if (peek() != u'\n')
                    m_word.append(peek());
                m_at += 2;
            } else if (c == u'$') {
                dollar();
            } else if (c == u'`') {
                stop();
            } else {
                m_word.append(c);
                ++m_at;
            }
        }
    }

    // At "$": HOME's value, a "$" standing for itself, or the end of what can be told.
    void dollar()
    {
        m_inWord = true;
        const QChar next = peek();
        QStringView name;
        qsizetype after = m_at + 1;
        if (next == u'{') {
            const qsizetype close = m_text.indexOf(u'}', m_at + 2);
            if (close < 0) {
                stop();
                return;
            }
            name = m_text.sliced(m_at + 2, close - m_at - 2);
            after = close + 1;
        } else if (isNameStart(next)) {
            qsizetype end = m_at + 1;
            while (end < m_text.size() && isNameChar(m_text[end]))
                ++end;
            name = m_text.sliced(m_at + 1, end - m_at - 1);
            after = end;
        } else if (next.isNull() || next == u' ' || next == u'\t' || next == u'\n' || next == u'/' ||
                   (next == u'"' && m_quotedWord)) {
            m_word.append(u'$');
            ++m_at;
            return;
        } else {
            stop(); // "$(", "$1", "$$", "$'…'" and the like
            return;
        }
        if (name != u"HOME" || !m_home) {
            stop();
            return;
        }
        m_word.append(*m_home);
        m_at = after;
    }

    // At "~" starting a word: the home when a slash or the word's end follows.
    void tilde()
    {
        const QChar next = peek();
        if (!next.isNull() && next != u'/' && !endsWord(next)) {
            stop(); // another user's home
            return;
        }
        if (!m_home) {
            stop();
            return;
        }
        m_inWord = true;
        m_word.append(*m_home);
        ++m_at;
    }

    void endWord()
    {
        if (m_inWord) {
            if (m_redirection)
                m_redirection = false;
            else
                m_words.append(m_word);
        }
        m_word.clear();
        m_inWord = false;
        m_quotedWord = false;
    }

    void endCommand()
    {
        endWord();
        m_redirection = false;
        QStringList words = std::exchange(m_words, {});
        if (!takeCommand(words) || words.isEmpty())
            return;
        if (m_reading.commands.size() >= kMaxCommands) {
            m_stopped = true;
            m_reading.whole = false;
            return;
        }
        m_reading.commands.push_back(std::move(words));
    }

    // Drops from `words` what comes before the word in command position; false (the reading
    // stopped) when what the command runs cannot be told.
    bool takeCommand(QStringList& words)
    {
        qsizetype first = 0;
        const auto optionsOf = [&](const QSet<QString>& withValue) {
            while (first < words.size() && words[first].startsWith(u'-') && words[first] != u"-") {
                if (words[first] == u"--") {
                    ++first;
                    return;
                }
                if (withValue.contains(words[first]))
                    ++first;
                ++first;
            }
        };
        while (first < words.size()) {
            const QString& word = words[first];
            if (const std::optional<QStringView> name = assignedName(word)) {
                if (*name == u"PATH")
                    return stopHere();
                ++first;
            } else if (leadingKeywords().contains(word)) {
                ++first;
            } else if (closingKeywords().contains(word)) {
                words.clear();
                return true;
            } else if (opaqueWords().contains(word)) {
                return stopHere();
            } else if (word == u"exec") {
                ++first;
                optionsOf({QStringLiteral("-a")});
            } else if (word == u"nohup") {
                ++first;
                optionsOf({});
            } else if (word == u"command") {
                ++first;
                if (first < words.size() && (words[first] == u"-v" || words[first] == u"-V")) {
                    words.clear(); // tells where a command is, runs nothing
                    return true;
                }
                optionsOf({});
            } else if (word == u"env") {
                ++first;
                if (std::any_of(words.cbegin() + first, words.cend(), [](const QString& w) {
                        return w.startsWith(u"-S") || w.startsWith(u"--split-string");
                    }))
                    return stopHere();
                optionsOf({QStringLiteral("-u"), QStringLiteral("-C"), QStringLiteral("--unset"),
                           QStringLiteral("--chdir")});
                while (first < words.size() && assignedName(words[first])) {
                    if (*assignedName(words[first]) == u"PATH")
                        return stopHere();
                    ++first;
                }
            } else {
                break;
            }
        }
        words = words.mid(first);
        return true;
    }

    bool stopHere()
    {
        m_stopped = true;
        m_reading.whole = false;
        return false;
    }

    QStringView m_text;
    const std::optional<QString>& m_home;
    const bool m_cut;
    qsizetype m_at = 0;
    Reading m_reading;
    QStringList m_words;        // the words of the command being read
    QString m_word;             // the word being read
    bool m_inWord = false;      // a word was started (an empty quoted one counts)
    bool m_quotedWord = false;  // part of it was quoted
    bool m_redirection = false; // the next word is a redirection's target
    bool m_stopped = false;
};

} // namespace

bool isShell(QStringView program)
{
    const QStringView name = lastComponent(program);
    return name == u"sh" || name == u"bash" || name == u"dash" || name == u"zsh";
}

std::optional<QString> commandString(const QStringList& arguments)
{
    const Options options = readOptions(arguments);
    if (!options.command || options.operand < 0)
        return std::nullopt;
    return arguments[options.operand];
}

std::optional<QString> scriptArgument(const QStringList& arguments)
{
    const Options options = readOptions(arguments);
    if (options.command || options.standardIn || options.operand < 0)
        return std::nullopt;
    return arguments[options.operand];
}

Reading read(QStringView text, const std::optional<QString>& home)
{
    // The longest prefix within the limit that ends between two characters.
    qsizetype bytes = 0;
    qsizetype length = 0;
    for (; length < text.size(); ++length) {
        const char16_t u = text[length].unicode();
        const qsizetype size = u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
        if (bytes + size > kMaxBytes)
            break;
        bytes += size;
    }
    // A string cut at the limit ends in the middle of its last word, which is left out.
    return Reader(text.first(length), home, length < text.size()).run();
}

} // namespace qm::ShellCommandLine
