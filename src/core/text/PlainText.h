#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace qm {

// Text rules shared by the malware readers: strict UTF-8 decoding of bytes read from disk or from
// a child process, and trimming of inline blanks.
namespace PlainText {

// `bytes` as text when they are valid UTF-8 (an initial byte-order mark is dropped), otherwise
// nothing. Never substitutes replacement characters.
std::optional<QString> decodeUtf8(QByteArrayView bytes);
// True for the tab character and every Unicode space separator (category Zs: U+0020, U+00A0,
// U+2000..U+200A, U+3000, ...). Line breaks and other control characters are not blanks.
bool isBlank(QChar c);
// `text` without blanks (`isBlank`) at either end; a view into `text`.
QStringView trimmed(QStringView text);
// True for a space or a tab only: the blanks of configuration formats (desktop entries, unit files).
bool isSpaceOrTab(QChar c);
// `text` without spaces and tabs at either end; a view into `text`.
QStringView trimmedSpacesAndTabs(QStringView text);
// `bytes` without spaces, tabs and carriage returns at either end (a line of a key file that may have
// been written with CRLF endings); a view into `bytes`.
std::string_view trimmedBlankBytes(std::string_view bytes);

} // namespace PlainText
} // namespace qm
