#pragma once

#include "core/startup/SystemdSpecifiers.h"
#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qm {

// What a systemd unit file says about the job it starts, read with systemd's own rules: "[Section]"
// headers and "Key=Value" lines, blanks around "=" ignored, lines starting with "#" or ";" skipped, a
// line ending in a backslash continued on the next (comment lines in between are skipped). Reads the
// unit's own text and, through `withDropIn`, the drop-ins a caller found for it. Every command of
// [Service]'s Exec settings is kept as written, its specifiers ("%h") expanded only by
// `expandedCommand` and `expandedCommands` for the manager that runs it. A plain value; reads nothing
// after `read`.
class SystemdUnit
{
public:
    // The largest unit file read, in bytes; a larger one counts as unreadable.
    static constexpr qint64 kMaxBytes = 1'000'000;

    // "Description" of [Unit], its last assignment; empty when none.
    QString description;
    // One command line of an Exec setting: the key it was given with ("ExecStartPre") and its words as
    // systemd reads them before it expands specifiers (quotes and escapes decoded, every "%" as written),
    // the program first, without the prefixes "@", "-", ":", "+", "!" and "!!"; with "@" the second word
    // was the name the program is told it has and is not among them. `file` is the file the command
    // was read from (the unit's, or a drop-in's; empty when parsed from bytes without one): the file
    // that makes the manager run it.
    struct ExecCommand
    {
        QString key;
        QStringList words;
        Path file = {};

        bool operator==(const ExecCommand&) const = default;
    };

    // The keys of [Service] whose values are commands the manager runs, in the order it runs them.
    static const QStringList& execKeys();

    // Every command of the keys in `execKeys`, in the order read (the unit, then its drop-ins): each
    // line, and each part of a line split by a lone ";", one command. An empty assignment clears the
    // commands of its key read before it; a line systemd passes over (an unfinished quote, no program)
    // is passed over here and changes nothing.
    QList<ExecCommand> commands;
    // The unit's main command, the first of "ExecStart"'s: the program and its arguments as a user
    // reads them in the unit ("%%" is "%", every other specifier as written). Empty when the unit
    // starts no such command.
    QString program;
    QStringList arguments;
    // The main command's words as in `commands`; empty when there is none.
    QStringList command;
    // [Service]'s "ExecSearchPath": the folders a program named without a path is looked up in
    // instead of systemd's fixed path, in order (assignments add to it, an empty one clears it).
    // Nothing when the unit sets none.
    std::optional<QStringList> execSearchPath;

    bool operator==(const SystemdUnit&) const = default;

    // The unit in `bytes`, or nothing when they are not valid UTF-8, hold an assignment before the
    // first section, an unclosed section header, or a line that is neither blank, comment, header nor
    // assignment.
    static std::optional<SystemdUnit> parse(QByteArrayView bytes);
    // The unit in the file `file`, read through the bounded reader (a final symbolic link is not
    // followed, a FIFO or device is never opened, at most `maxBytes` bytes). The reader's error, or
    // EBADMSG when the file is no unit. Blocks on the file system.
    // Each command's `file` is `file`.
    static Result<SystemdUnit> read(const Path& file, qint64 maxBytes = kMaxBytes);
    // This unit with the drop-in `bytes` (a "<unit>.d/*.conf" file, `file` when given) read after it:
    // its assignments add to or replace the unit's as a later line of the unit would, each command it
    // adds knowing `file`. Nothing when the drop-in is no unit file (as `parse` judges it); this unit
    // is left as it was.
    std::optional<SystemdUnit> withDropIn(QByteArrayView bytes, const Path& file = {}) const;

    // `command` with its specifiers expanded by `specifiers`: the program first, then its arguments;
    // nothing when a word holds a specifier they do not know (systemd refuses to start such a
    // command), an empty list when the unit starts none.
    std::optional<QStringList> expandedCommand(const SystemdSpecifiers& specifiers) const;
    // Every command of `commands` with its specifiers expanded by `specifiers`, in order; a command
    // holding a specifier they do not know is left out, as systemd passes such a line over.
    std::vector<QStringList> expandedCommands(const SystemdSpecifiers& specifiers) const;

    // One command line of an Exec setting split into words: blanks separate, single and double quotes
    // group, a backslash escape is decoded ("\n", "\t", "\\", "\"", "\'", "\xNN"; any other escaped
    // character stands for itself), "%%" is "%". Nothing on an unfinished quote.
    static std::optional<QStringList> splitCommand(QStringView command);

private:
    // As `splitCommand`, every "%" kept as written; `separators`, when given, receives the indexes of
    // the words that were a lone unquoted ";".
    static std::optional<QStringList> splitWords(QStringView command, QList<qsizetype>* separators = nullptr);
    // Reads the assignments of `text` (from `file`) into this unit; false when it is no unit file.
    bool apply(const QString& text, const Path& file);
    // Sets `program`, `arguments` and `command` from `commands`.
    void settle();
    // Adds the commands of one Exec line with key `key`, or clears the key's on an empty value.
    void addCommands(const QString& key, QStringView value, const Path& file);
};

} // namespace qm
