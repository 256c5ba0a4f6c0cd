/*
 * Reads systemd unit text into a SystemdUnit. `logicalLines` joins continued lines, and `apply`
 * walks them while tracking the current section. `apply` hands each [Service] Exec line to
 * `addCommands`, which splits it with `splitWords` into one ExecCommand per ";"-separated part.
 * After every `apply`, `settle` derives `program`, `arguments` and `command` from the first
 * ExecStart command, so `parse`, `withDropIn` and `read` always call the two in that order.
 * Specifiers stay unexpanded until `expandedCommand` or `expandedCommands` runs them through a
 * caller's SystemdSpecifiers.
 */
#include "core/startup/SystemdUnit.h"

#include "core/text/PlainText.h"
#include "platform/BoundedReader.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>

namespace qm {
namespace {

// The value of one hexadecimal digit in either case, or -1 for any other character; `splitWords`
// uses it to check that "\x" is followed by two digits.
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The lines of a unit with continuations joined: a line ending in a backslash goes on with the next
// non-comment line, the backslash becoming a space.
QStringList logicalLines(const QString& text)
{
    QStringList lines;
    QString pending;
    bool continuing = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = PlainText::trimmedSpacesAndTabs(line);
        // Comment lines are dropped here only inside a continuation; outside one they reach
        // `apply`, which skips them itself.
        if (continuing && (trimmed.startsWith(u'#') || trimmed.startsWith(u';')))
            continue;
        // The backslash is tested on the untrimmed line, so a blank after it ends the line instead
        // of continuing it. Example: "a \" then "b" gives "a  b".
        if (line.endsWith(u'\\')) {
            pending += line.first(line.size() - 1);
            pending += u' ';
            continuing = true;
            continue;
        }
        pending += line;
        lines.append(pending);
        pending.clear();
        continuing = false;
    }
    // A continuation still open at the end of the text is kept as the last line.
    if (continuing)
        lines.append(pending);
    return lines;
}

} // namespace

std::optional<QStringList> SystemdUnit::splitCommand(QStringView command)
{
    // Quotes and escapes are decoded first, then each word goes through
    // SystemdSpecifiers::asWritten, so "%%" turns into "%" only in this public form.
    std::optional<QStringList> words = splitWords(command);
    if (words) {
        for (QString& word : *words)
            word = SystemdSpecifiers::asWritten(word);
    }
    return words;
}

std::optional<QStringList> SystemdUnit::splitWords(QStringView command, QList<qsizetype>* separators)
{
    QStringList words;
    QString current;
    bool inWord = false;
    // Whether the word so far is exactly one ";" written without quote or escape.
    bool bareSemicolon = false;
    QChar quote;
    // Records the index the word is about to take, so a separator index points at the ";" word
    // itself; the exchange also empties `current`.
    const auto endWord = [&] {
        if (bareSemicolon && separators)
            separators->append(words.size());
        words.append(std::exchange(current, QString()));
    };
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (quote.isNull() && PlainText::isSpaceOrTab(c)) {
            if (inWord)
                endWord();
            inWord = false;
            continue;
        }
        // This is true only while the word so far is one unquoted ";", because any later character
        // of the same word sees `inWord` set. Example: "a ; b" gives a, ;, b with separators [1],
        // while "a;" and "';'" give no separator.
        bareSemicolon = !inWord && quote.isNull() && c == u';';
        // This is set for a quote character too, so "" yields an empty word.
        inWord = true;
        if (!quote.isNull() && c == quote) {
            quote = QChar();
        } else if (quote.isNull() && (c == u'"' || c == u'\'')) {
            quote = c;
        } else if (c == u'\\' && i + 1 < command.size()) {
            const QChar next = command[++i];
            if (next == u'n') {
                current += u'\n';
            } else if (next == u't') {
                current += u'\t';
            } else if (next == u'x' && i + 2 < command.size() && hexValue(command[i + 1]) >= 0 &&
                       hexValue(command[i + 2]) >= 0) {
                // "\x20" becomes a space. Without two hex digits, the branch below keeps just the
                // "x".
                current += QChar(char16_t(hexValue(command[i + 1]) * 16 + hexValue(command[i + 2])));
                i += 2;
            } else {
                current += next;
            }
        } else {
            current += c;
        }
    }
    // An unfinished quote rejects the whole command, so the caller keeps nothing from it.
    if (!quote.isNull())
        return std::nullopt;
    if (inWord)
        endWord();
    return words;
}

const QStringList& SystemdUnit::execKeys()
{
    // The list is built once, on the first call.
    static const QStringList keys{QStringLiteral("ExecCondition"), QStringLiteral("ExecStartPre"),
                                  QStringLiteral("ExecStart"),     QStringLiteral("ExecStartPost"),
                                  QStringLiteral("ExecReload"),    QStringLiteral("ExecStop"),
                                  QStringLiteral("ExecStopPost")};
    return keys;
}

void SystemdUnit::addCommands(const QString& key, QStringView value, const Path& file)
{
    // An empty assignment removes every earlier command of this key, whichever file it came from.
    if (value.isEmpty()) {
        commands.removeIf([&](const ExecCommand& c) { return c.key == key; });
        return;
    }
    // The whole line is read before anything is kept: systemd passes over a line it cannot read.
    QList<qsizetype> separators;
    const std::optional<QStringList> words = splitWords(value, &separators);
    if (!words)
        return;
    QList<ExecCommand> read;
    qsizetype from = 0;
    // The word count is added as a final boundary so that the part after the last ";" is taken
    // too. Example: words a, ;, b give separators [1, 3], so the parts are [a] and [b].
    separators.append(words->size());
    for (const qsizetype to : separators) {
        QStringList part = words->mid(from, to - from);
        from = to + 1;
        // Empty parts come from a leading, trailing or doubled ";".
        if (part.isEmpty())
            continue;
        // The prefixes stand at the start of the program's word.
        QString& first = part.first();
        qsizetype prefix = 0;
        bool argumentZero = false;
        // Any run of prefix characters is stripped, which covers "!!" and combinations such as
        // "-@".
        while (prefix < first.size() && QStringView(u"@-:+!").contains(first[prefix])) {
            argumentZero = argumentZero || first[prefix] == u'@';
            ++prefix;
        }
        first.remove(0, prefix);
        // A prefix apart from its program leaves no program: systemd passes the line over.
        if (first.isEmpty())
            return;
        // Example: "@/bin/sh sh -c x" keeps /bin/sh, -c, x.
        if (argumentZero && part.size() >= 2)
            part.removeAt(1);
        read.append(ExecCommand{key, std::move(part), file});
    }
    // Commands are appended only after every part is checked, so one part without a program drops
    // the whole line.
    commands.append(read);
}

bool SystemdUnit::apply(const QString& text, const Path& file)
{
    QString section;
    bool inSection = false;
    for (const QString& rawLine : logicalLines(text)) {
        const QStringView line = PlainText::trimmedSpacesAndTabs(rawLine);
        if (line.isEmpty() || line.front() == u'#' || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            // A header must close with "]" and name at least one character, so "[]" and "[Unit"
            // make the text unreadable.
            if (line.back() != u']' || line.size() < 3)
                return false;
            section = line.sliced(1, line.size() - 2).toString();
            inSection = true;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // A line without "=" (index -1), one starting with "=", or an assignment before any header
        // rejects the text. The unit is already partly changed by then, which is why `parse` and
        // `withDropIn` apply to a fresh unit or a copy.
        if (equals <= 0 || !inSection)
            return false;
        const QString key = PlainText::trimmedSpacesAndTabs(line.first(equals)).toString();
        const QStringView value = PlainText::trimmedSpacesAndTabs(line.sliced(equals + 1));
        // Other keys and sections are accepted and ignored. The key is compared after trimming,
        // and the value keeps its quotes.
        if (section == u"Unit" && key == u"Description") {
            description = value.toString();
        } else if (section == u"Service" && execKeys().contains(key)) {
            addCommands(key, value, file);
        } else if (section == u"Service" && key == u"ExecSearchPath") {
            if (value.isEmpty()) {
                execSearchPath.reset();
            } else {
                if (!execSearchPath)
                    execSearchPath.emplace();
                // Each non-empty assignment appends its folders and skips empty ones, so "a::b"
                // adds a and b.
                for (const QStringView folder : value.tokenize(u':', Qt::SkipEmptyParts))
                    execSearchPath->append(folder.toString());
            }
        }
    }
    return true;
}

void SystemdUnit::settle()
{
    // Cleared first, so a drop-in that empties ExecStart leaves no stale main command.
    program.clear();
    arguments.clear();
    command.clear();
    const auto main = std::find_if(commands.cbegin(), commands.cend(),
                                   [](const ExecCommand& c) { return c.key == u"ExecStart"; });
    if (main == commands.cend())
        return;
    command = main->words;
    // `first()` has a word to return, because `addCommands` stores no command without a program.
    program = SystemdSpecifiers::asWritten(command.first());
    for (qsizetype i = 1; i < command.size(); ++i)
        arguments.append(SystemdSpecifiers::asWritten(command[i]));
}

std::optional<SystemdUnit> SystemdUnit::parse(QByteArrayView bytes)
{
    const std::optional<QString> text = PlainText::decodeUtf8(bytes);
    if (!text)
        return std::nullopt;
    SystemdUnit unit;
    // No file is known here; `read` fills each command's file afterwards.
    if (!unit.apply(*text, {}))
        return std::nullopt;
    unit.settle();
    return unit;
}

std::optional<SystemdUnit> SystemdUnit::withDropIn(QByteArrayView bytes, const Path& file) const
{
    const std::optional<QString> text = PlainText::decodeUtf8(bytes);
    if (!text)
        return std::nullopt;
    // Working on a copy leaves this unit unchanged when the drop-in is rejected midway.
    SystemdUnit unit = *this;
    if (!unit.apply(*text, file))
        return std::nullopt;
    unit.settle();
    return unit;
}

std::vector<QStringList> SystemdUnit::expandedCommands(const SystemdSpecifiers& specifiers) const
{
    std::vector<QStringList> out;
    for (const ExecCommand& c : commands) {
        QStringList words;
        for (const QString& word : c.words) {
            std::optional<QString> expanded = specifiers.expand(word);
            // The first word that cannot be expanded stops this command, and the size test below
            // leaves it out while later commands are still expanded.
            if (!expanded)
                break;
            words.append(std::move(*expanded));
        }
        if (words.size() == c.words.size())
            out.push_back(std::move(words));
    }
    return out;
}

std::optional<QStringList> SystemdUnit::expandedCommand(const SystemdSpecifiers& specifiers) const
{
    QStringList out;
    out.reserve(command.size());
    for (const QString& word : command) {
        std::optional<QString> expanded = specifiers.expand(word);
        // Unlike `expandedCommands`, one unknown specifier fails the whole result.
        if (!expanded)
            return std::nullopt;
        out.append(std::move(*expanded));
    }
    return out;
}

Result<SystemdUnit> SystemdUnit::read(const Path& file, qint64 maxBytes)
{
    const Result<QByteArray> bytes = readBounded(file, maxBytes);
    if (!bytes)
        return bytes.error();
    std::optional<SystemdUnit> unit = parse(*bytes);
    // Decoding and syntax failures both become EBADMSG, while the bounded reader's errors pass
    // through unchanged.
    if (!unit)
        return Error::posix(EBADMSG, QCoreApplication::translate("SystemdUnit", "Not a unit file"));
    // Every command gets `file` here, since `parse` had no path to record.
    for (ExecCommand& command : unit->commands)
        command.file = file;
    return std::move(*unit);
}

} // namespace qm
