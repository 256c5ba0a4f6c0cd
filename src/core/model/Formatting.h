#pragma once

#include <QString>

namespace qm::Formatting {

// printf's text for `format` written in the "C" locale whatever locale the process has set: a decimal
// point, no grouping, and C's rounding (an exact half goes to the even digit: "%.2f" of 0.125 reads
// "0.12"). At most 255 bytes of output are kept; an encoding error gives an empty text.
QString cFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// `cText`, a number as printf writes it in the "C" locale (ASCII digits, an optional leading '-' and at
// most one '.'), written in the default locale (`QLocale()`, which the program sets to the user's
// formats locale at start, so QML's `Qt.locale()` agrees): its digits, its decimal sign, its minus
// sign and its grouping of the whole part ("1234.5" reads "1,234.5" in English, "1.234,5" in German,
// "١٬٢٣٤٫٥" in Egyptian Arabic). Only how the digits are written changes: printf's rounding and
// precision hold, and nothing is formatted from a double again. Any other text comes back as it is.
QString localized(const QString& cText);

// The whole number `n` in the default locale: "12,345" in English, "12.345" in German; the "C"
// locale writes no grouping ("12345").
QString count(qint64 n);

// The percentage `n` in the default locale, through the message "%1%" ("42%"), since where a
// language writes the percent sign is its own.
QString percent(qint64 n);

// Byte-count text as shown on screen: "0 KB" for zero or less; otherwise the file-size style,
// 1000 bytes to the kilobyte: "1 byte", "999 bytes", "12 KB", "1.5 MB", "1.23 GB", with
// trailing zeros dropped and a value that would round to 1000 of a unit shown in the next unit.
// The figure is printf's in the "C" locale, then `localized`, and placed into the unit's message
// ("%1 KB", the plural "%Ln byte(s)") of the installed catalogues; the process's C locale plays no part.
QString byteCount(qint64 bytes);

// A byte-count text in two parts, for a screen that draws the figure apart from its unit (the scan
// ring): the figure exactly as `byteCount` writes it ("1.5", "0", "999") and the unit alone from a
// message of its own ("MB", "KB", the plural "bytes"). Taken from the byte count, never from splitting
// a translated text, so a language that writes "1,5 Mo" with a no-break space still gets "1,5" and "Mo".
struct SizeParts
{
    QString figure;
    QString unit;

    bool operator==(const SizeParts&) const = default;
};
SizeParts byteCountParts(qint64 bytes);

// Byte-count text for memory sizes: the same digits and the same "0 KB", "1 byte" and "999 bytes"
// as `byteCount`, but 1024 bytes to the kilobyte, still written "KB", "MB", "GB" (never "kB" or
// "KiB"): 1,048,576 bytes read "1 MB", 25,274,736,640 bytes "23.54 GB". A value that would round to
// 1000 of a unit is shown in the next unit ("0.98 GB" for 1000 MB).
QString memoryByteCount(qint64 bytes);

} // namespace qm::Formatting
