/*
 * Finds the absolute script an interpreter command runs. It matches the program's last path
 * component against a fixed set of interpreter names. Shells hand their arguments to
 * ShellCommandLine, and any other interpreter's first argument is taken. Only a result starting
 * with "/" is kept.
 */
#include "core/startup/LaunchAgentParser.h"

#include "core/startup/ShellCommandLine.h"

#include <QSet>

namespace qm::LaunchAgentParser {
namespace {

// Built once, on the first call.
const QSet<QString>& interpreters()
{
    static const QSet<QString> names{
        QStringLiteral("sh"),       QStringLiteral("bash"),    QStringLiteral("zsh"),
        QStringLiteral("dash"),     QStringLiteral("ksh"),     QStringLiteral("python"),
        QStringLiteral("python2"),  QStringLiteral("python3"), QStringLiteral("perl"),
        QStringLiteral("perl5"),    QStringLiteral("ruby"),    QStringLiteral("node"),
        QStringLiteral("osascript")};
    return names;
}

// The last component of a path written as text: trailing slashes are ignored ("/bin/sh/" ends in
// "sh"), and a path of slashes only is "/".
QString lastPathComponent(const QString& path)
{
    // Stops at one character, so "///" trims to "/" and is returned whole.
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    const QString trimmed = path.left(end);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    // No slash means the text is already a bare name, such as "python3".
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

} // namespace

std::optional<QString> scriptFor(const QString& program, const QStringList& arguments)
{
    const QString name = lastPathComponent(program);
    if (!interpreters().contains(name))
        return std::nullopt;
    const bool shell =
        name == u"sh" || name == u"bash" || name == u"zsh" || name == u"dash" || name == u"ksh";
    // Other interpreters take their first argument even when it is an option: "python3 -u /p/x"
    // gives "-u", which the check below rejects.
    std::optional<QString> script = shell                 ? ShellCommandLine::scriptArgument(arguments)
                                    : arguments.isEmpty() ? std::nullopt
                                                          : std::optional<QString>(arguments.front());
    if (script && script->startsWith(QLatin1Char('/')))
        return script;
    return std::nullopt;
}

} // namespace qm::LaunchAgentParser
