/*
 * Parses desktop-entry files into ordered groups of raw key/value pairs and reads typed values
 * from them. parse decodes strict UTF-8 and requires the first group to be kMainGroup. It merges
 * repeated group headers and lets a repeated key overwrite its earlier value. Any malformed line
 * rejects the whole file. Values are stored undecoded: string, boolean and stringList apply the
 * escapes and types each time they are read. execArguments splits the unescaped Exec value into
 * shell-like tokens and expands its field codes into an argument list.
 */
#include "core/xdg/DesktopEntry.h"

#include "core/text/PlainText.h"
#include "platform/BoundedReader.h"

#include <QCoreApplication>

#include <cerrno>

namespace qm {
namespace {

// A key is a name without brackets, "=" or control characters, optionally followed by one locale in
// brackets ("Name[sr@latin]").
bool isValidKey(QStringView key)
{
    if (key.isEmpty())
        return false;
    qsizetype end = key.size();
    if (key.back() == u']') {
        const qsizetype open = key.indexOf(u'[');
        // The key is rejected when there is no '[' at all or nothing before it, as in "[de]".
        if (open <= 0)
            return false;
        // This is the text between the brackets. For "Name[sr@latin]", open is 4 and end is 14, so
        // it takes the 8 characters "sr@latin".
        const QStringView locale = key.sliced(open + 1, end - open - 2);
        if (locale.isEmpty() || locale.contains(u'[') || locale.contains(u']'))
            return false;
        // Only the part before '[' goes through the name check below.
        end = open;
    }
    for (const QChar c : key.first(end)) {
        if (c == u'[' || c == u']' || c == u'=' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// Brackets and control characters are refused, while '=' and spaces are allowed in a group name.
bool isValidGroupName(QStringView name)
{
    for (const QChar c : name) {
        if (c == u'[' || c == u']' || c.category() == QChar::Other_Control)
            return false;
    }
    return !name.isEmpty();
}

// The string escapes of a value; `listSeparator` also turns "\;" into ";".
QString unescape(QStringView value, bool listSeparator)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end of the value is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value[i + 1];
        switch (next.unicode()) {
        case u's':
            out.append(u' ');
            break;
        case u'n':
            out.append(u'\n');
            break;
        case u't':
            out.append(u'\t');
            break;
        case u'r':
            out.append(u'\r');
            break;
        case u'\\':
            out.append(u'\\');
            break;
        case u';':
            if (listSeparator) {
                out.append(u';');
                break;
            }
            // Outside lists "\;" is no escape, and like any unknown pair such as "\x" it keeps
            // both characters.
            [[fallthrough]];
        default:
            out.append(c);
            out.append(next);
            break;
        }
        // Skips the character the escape consumed.
        ++i;
    }
    return out;
}

// One argument of a command line before its field codes are expanded.
struct Token
{
    QString text;
    bool quoted = false;
};

// Splits at unquoted spaces and tabs. Double quotes honour only \", \`, \$ and \\; outside quotes
// a backslash takes the next character literally; single quotes take everything literally. For
// example, `a "b c"d` gives "a" and the quoted "b cd".
std::optional<std::vector<Token>> splitCommand(const QString& command)
{
    std::vector<Token> tokens;
    Token current;
    bool inToken = false;
    bool inQuotes = false;
    bool inSingleQuotes = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (inSingleQuotes) {
            if (c == u'\'')
                inSingleQuotes = false;
            else
                current.text.append(c);
            continue;
        }
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\\' && i + 1 < command.size() &&
                       QStringView(u"\"`$\\").contains(command[i + 1])) {
                current.text.append(command[++i]);
            } else {
                current.text.append(c);
            }
            continue;
        }
        if (PlainText::isSpaceOrTab(c)) {
            if (inToken) {
                tokens.push_back(std::move(current));
                current = Token();
                inToken = false;
            }
            continue;
        }
        // This is set for an opening quote too, so `""` yields an empty quoted token that
        // execArguments keeps.
        inToken = true;
        if (c == u'"') {
            inQuotes = true;
            current.quoted = true;
        } else if (c == u'\'') {
            // The launchers of this platform's desktops read single quotes as the shell does.
            inSingleQuotes = true;
            current.quoted = true;
        } else if (c == u'\\' && i + 1 < command.size()) {
            current.text.append(command[++i]);
        } else {
            current.text.append(c);
        }
    }
    // A quote left open rejects the whole command.
    if (inQuotes || inSingleQuotes)
        return std::nullopt;
    if (inToken)
        tokens.push_back(std::move(current));
    return tokens;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(QByteArrayView bytes)
{
    const std::optional<QString> text = PlainText::decodeUtf8(bytes);
    if (!text)
        return std::nullopt;

    DesktopEntry entry;
    Group* current = nullptr;
    for (QStringView line : QStringView(*text).split(u'\n')) {
        // Removes the carriage return of CRLF line endings, which the split on '\n' leaves behind.
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = PlainText::trimmedSpacesAndTabs(line);
        // Only a line whose first non-blank character is '#' is a comment. A '#' after a value
        // stays part of the value.
        if (line.isEmpty() || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            if (line.back() != u']')
                return std::nullopt;
            const QStringView name = line.sliced(1, line.size() - 2);
            if (!isValidGroupName(name))
                return std::nullopt;
            // A key or any other group before the main group rejects the file.
            if (entry.m_groups.empty() && name != kMainGroup)
                return std::nullopt;
            current = nullptr;
            // A repeated header reopens the existing group, so its keys merge into the first
            // occurrence and group order follows first appearance.
            for (Group& existing : entry.m_groups) {
                if (existing.name == name)
                    current = &existing;
            }
            if (!current) {
                entry.m_groups.push_back(Group{name.toString(), {}});
                current = &entry.m_groups.back();
            }
            continue;
        }
        // The split is at the first '=', so "Exec=a=b" has key "Exec" and value "a=b".
        const qsizetype equals = line.indexOf(u'=');
        // A line without '=', or a key before any header, rejects the file.
        if (equals < 0 || !current)
            return std::nullopt;
        const QStringView key = PlainText::trimmedSpacesAndTabs(line.first(equals));
        if (!isValidKey(key))
            return std::nullopt;
        // The value is kept with its escapes; they are undone only when read.
        const QString value = PlainText::trimmedSpacesAndTabs(line.sliced(equals + 1)).toString();
        bool replaced = false;
        // A repeated key takes the newer value but keeps the position of its first occurrence.
        for (auto& [existingKey, existingValue] : current->entries) {
            if (existingKey == key) {
                existingValue = value;
                replaced = true;
            }
        }
        if (!replaced)
            current->entries.emplace_back(key.toString(), value);
    }
    // A file with only blank lines and comments is not an entry.
    if (entry.m_groups.empty())
        return std::nullopt;
    return entry;
}

Result<DesktopEntry> DesktopEntry::read(const Path& file, qint64 maxBytes)
{
    // Read errors pass through unchanged, while content that fails to parse becomes EBADMSG.
    const Result<QByteArray> bytes = readBounded(file, maxBytes);
    if (!bytes)
        return bytes.error();
    std::optional<DesktopEntry> entry = parse(*bytes);
    if (!entry)
        return Error::posix(EBADMSG, QCoreApplication::translate("DesktopEntry", "Not a desktop entry"));
    return std::move(*entry);
}

const DesktopEntry::Group* DesktopEntry::group(const QString& name) const
{
    // Group names are unique, because parse merges repeated headers.
    for (const Group& candidate : m_groups) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

QStringList DesktopEntry::groups() const
{
    QStringList names;
    for (const Group& candidate : m_groups)
        names.append(candidate.name);
    return names;
}

std::optional<QString> DesktopEntry::rawValue(const QString& key, const QString& groupName) const
{
    const Group* found = group(groupName);
    if (!found)
        return std::nullopt;
    // Keys are unique within a group, so the first match holds the last value written.
    for (const auto& [candidate, value] : found->entries) {
        if (candidate == key)
            return value;
    }
    return std::nullopt;
}

std::optional<QString> DesktopEntry::string(const QString& key, const QString& groupName) const
{
    const std::optional<QString> raw = rawValue(key, groupName);
    if (!raw)
        return std::nullopt;
    return unescape(*raw, false);
}

std::optional<bool> DesktopEntry::boolean(const QString& key, const QString& groupName) const
{
    const std::optional<QString> raw = rawValue(key, groupName);
    if (!raw)
        return std::nullopt;
    const QStringView value = PlainText::trimmedSpacesAndTabs(*raw);
    // Only these exact spellings count, so "True" or "yes" give nothing.
    if (value == u"true" || value == u"1")
        return true;
    if (value == u"false" || value == u"0")
        return false;
    return std::nullopt;
}

QStringList DesktopEntry::stringList(const QString& key, const QString& groupName) const
{
    const std::optional<QString> raw = rawValue(key, groupName);
    QStringList items;
    // An absent key gives an empty list, the same as an empty value.
    if (!raw)
        return items;
    qsizetype start = 0;
    for (qsizetype i = 0; i < raw->size(); ++i) {
        // Escaped characters are skipped during the separator scan, so "a\;b;c" gives "a;b" and
        // "c".
        if (raw->at(i) == u'\\') {
            ++i; // an escaped character never separates
            continue;
        }
        if (raw->at(i) == u';') {
            items.append(unescape(QStringView(*raw).sliced(start, i - start), true));
            start = i + 1;
        }
    }
    // A trailing ';' adds no empty item: "a;b;" gives two items, while "a;;b" keeps an empty
    // middle item.
    if (start < raw->size())
        items.append(unescape(QStringView(*raw).sliced(start), true));
    return items;
}

std::optional<QStringList> DesktopEntry::execArguments(const Path& location) const
{
    // The string escapes (such as "\s") are undone before the command is split into tokens.
    const std::optional<QString> command = string(QStringLiteral("Exec"));
    if (!command)
        return std::nullopt;
    const std::optional<std::vector<Token>> tokens = splitCommand(*command);
    if (!tokens)
        return std::nullopt;

    const std::optional<QString> name = string(QStringLiteral("Name"));
    const std::optional<QString> icon = string(QStringLiteral("Icon"));
    QStringList arguments;
    for (const Token& token : *tokens) {
        const QString& text = token.text;
        // An unquoted "%i" standing alone becomes two arguments, "--icon" and the icon, or none at
        // all when Icon is absent or empty.
        if (!token.quoted && text == u"%i") {
            if (icon && !icon->isEmpty())
                arguments << QStringLiteral("--icon") << *icon;
            continue;
        }
        QString expanded;
        // This stays true only while every character belongs to a field code that expands to
        // nothing (such as %f, %u, %F, %U or an unknown letter). So "%U" vanishes, while "file:%U"
        // becomes "file:".
        bool onlyDroppedCodes = !text.isEmpty();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A '%' at the very end of an argument is kept literally.
            if (text[i] != u'%' || i + 1 == text.size()) {
                expanded.append(text[i]);
                onlyDroppedCodes = false;
                continue;
            }
            const QChar code = text[++i];
            if (code == u'%') {
                expanded.append(u'%');
                onlyDroppedCodes = false;
            } else if (code == u'c') {
                // %c becomes the unescaped Name, or nothing when Name is absent.
                expanded.append(name.value_or(QString()));
                onlyDroppedCodes = false;
            } else if (code == u'k') {
                // %k becomes FileSystem::displayName of `location`.
                expanded.append(FileSystem::displayName(location));
                onlyDroppedCodes = false;
            } else if (code == u'i') {
                // "%i" inside a longer argument cannot become two arguments.
                onlyDroppedCodes = false;
            }
        }
        // A quoted "%U" is not dropped and still yields an empty argument.
        if (onlyDroppedCodes && !token.quoted)
            continue;
        arguments.append(expanded);
    }
    // A command that expands to no arguments, such as "Exec=%U", is treated like a missing one.
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

} // namespace qm
