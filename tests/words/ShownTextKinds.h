#pragma once

#include "LiteralScanner.h"

#include <string>

namespace qm::test {

// Why a string literal of `source` (a file of the program, in `language`) is never shown as words of
// ours, or empty when a reader may see it as such. Told by the literal's text and by where it stands
// (the call it is an argument of, the statement it is part of), never by the file it lies in:
//  - "a message": inside a translation call (qsTr, tr, QCoreApplication::translate, the QT_TR*_NOOP
//    marks), which lupdate reads;
//  - "no words", "a URL", "a figure" (a byte count's unit), "a regular expression", "a command or path",
//    "an identifier" (one token that is not a plain word with a capital: object, symbol, colour, state,
//    file, role and environment names, D-Bus names, MIME types);
//  - by where it stands: "a log line", "a developer's message", "an object name", "a key" (of a map,
//    settings, a desktop entry, a subscript, a variable named for a key), "matched" (compared with, or
//    looked for in, what the program reads), "a name or line for the system" (settings and program
//    names, D-Bus calls, lines printed for a script), "a part of a path", "a key file's line",
//    "a name matched on disk" (byte strings, alone or in tables), "a product's own name" (the threat table);
//    "an enum's raw value" (what `toRaw` or `rawValue` returns: an identity, worded where it is shown);
//  - by what it is: "a module title" (a module's identity), "a browser's name", "the product's name".
// A plain word counts as shown where it reads as one: English's plural ending "s", a noun handed to
// the counting helper, a word a QML text binding shows (`text: "used"`). A heuristic over the text,
// not a parser: what it cannot tell goes to the caller's allow-list.
std::string neverShownKind(const Literal& literal, const std::string& source, Language language);

} // namespace qm::test
