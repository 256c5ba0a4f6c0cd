/*
 * Implements the text helpers: strict UTF-8 decoding that turns any invalid sequence into failure,
 * and trimming of blanks at both ends of UTF-16 or byte views without copying the text.
 */
#include "core/text/PlainText.h"

#include <QStringDecoder>

namespace qm::PlainText {

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    // Stateless keeps no partial sequence between calls, so each call decodes `bytes` entirely on
    // its own.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isBlank(QChar c)
{
    // Every space separator lies in the Basic Multilingual Plane, so a single UTF-16 unit decides.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The second loop stops at `begin`, so an all-blank text yields an empty view and the two ends
    // never cross.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimmedSpacesAndTabs(QStringView text)
{
    while (!text.isEmpty() && isSpaceOrTab(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpaceOrTab(text.back()))
        text.chop(1);
    return text;
}

std::string_view trimmedBlankBytes(std::string_view bytes)
{
    // Only ASCII blanks count here, because a byte view cannot recognise multibyte separators such
    // as U+00A0.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!bytes.empty() && blank(bytes.front()))
        bytes.remove_prefix(1);
    while (!bytes.empty() && blank(bytes.back()))
        bytes.remove_suffix(1);
    return bytes;
}

} // namespace qm::PlainText
