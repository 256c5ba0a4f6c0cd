#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// Reading the string a shell is given with "-c" as the shell reads it, to learn which programs it
// runs. Pure: it touches no file, looks nothing up and never fails.
namespace qm::ShellCommandLine {

// The longest string read, in UTF-8 bytes, and the most commands taken from one.
inline constexpr qsizetype kMaxBytes = 4096;
inline constexpr std::size_t kMaxCommands = 16;

// What one "-c" string runs.
struct Reading
{
    // The words of each simple command, from the word in command position on: assignments before
    // it, redirections and the wrappers "exec", "nohup", "command" and "env" (with env's options and
    // VAR=x words) and the shell's keywords ("if", "then", "do", "!", …) are left out; "~", "$HOME"
    // and "${HOME}" are expanded, quotes and backslashes removed. A command the string ends in the
    // middle of is left out; one whose later words could not be read keeps the words before them.
    std::vector<QStringList> commands;
    // False when the string could not be read to its end: it is longer than kMaxBytes, holds more
    // than kMaxCommands commands, a quote is left open, or it meets "$(…)", a backquote, a variable
    // other than HOME, "~user", a here-document, "eval", a "for" or "case", or an assignment to PATH.
    // What follows that point names nothing.
    bool whole = true;

    bool operator==(const Reading&) const = default;
};

// Whether `program` (its last path component) is one of the shells whose "-c" string is read: sh,
// bash, dash or zsh.
bool isShell(QStringView program);

// The string a shell's `arguments` (those after the program) give it to run: the first argument
// that is no option once an option cluster holding "c" was met ("-c", "-ec", "-lc"; "-o" and "-O"
// take the next argument, as do bash's "--rcfile" and "--init-file"; "--" or "-" ends the options).
// Nothing when no "-c" comes first.
std::optional<QString> commandString(const QStringList& arguments);

// The script a shell's `arguments` give it to run ("sh -e /p/x" gives "/p/x"): the first argument
// that is no option, read as `commandString` reads them; nothing when they hold "-c" or "-s".
std::optional<QString> scriptArgument(const QStringList& arguments);

// Reads `text` as the shell reads it: single and double quotes, backslashes, comments; commands end
// at ";", "&&", "||", "|", "&", "(", ")" and newlines. `home` is what "~", "$HOME" and "${HOME}"
// stand for; when it is unknown, meeting them ends the reading as another variable does.
Reading read(QStringView text, const std::optional<QString>& home);

} // namespace qm::ShellCommandLine
