/*
 * Wraps each argument placeholder of a looked-up message in Unicode directional isolates, but only
 * while the application lays out right to left. translate asks the held catalogues in their order
 * and passes the first non-null answer to isolatePlaceholders. That function walks the message
 * once and uses placeholderAt to measure each placeholder that starts at a '%'. In a left-to-right
 * layout translate answers a null string, so Qt goes on to its other installed translators.
 */
#include "app/platform/IsolatingTranslator.h"

#include <QGuiApplication>

namespace qm {
namespace {

constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The length of the placeholder at `at` (which holds a "%"), or 0 when none starts there: "%n", "%Ln",
// or "%" with an optional "L" and one or two digits that are not 0 (as `QString::arg` reads them).
qsizetype placeholderAt(const QString& message, qsizetype at)
{
    qsizetype i = at + 1;
    if (i < message.size() && message[i] == QLatin1Char('L'))
        ++i;
    if (i >= message.size())
        return 0;
    if (message[i] == QLatin1Char('n'))
        return i + 1 - at;
    if (!isDigit(message[i]))
        return 0;
    qsizetype end = i + 1;
    if (end < message.size() && isDigit(message[end]))
        ++end;
    // Example: for "%L12" at 0, i skips the L to 2, the two digits end at 4, and the result is 4;
    // "%0" reads 0 and gives 0, so it stays plain text.
    return message.mid(i, end - i).toInt() > 0 ? end - at : 0;
}

} // namespace

IsolatingTranslator::IsolatingTranslator(std::vector<const QTranslator*> catalogues)
    : m_catalogues(std::move(catalogues))
{}

QString IsolatingTranslator::translate(const char* context, const char* sourceText,
                                       const char* disambiguation, int n) const
{
    // A null answer here lets Qt ask the translators installed before this one, which give the
    // unwrapped text.
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return {};
    for (const QTranslator* catalogue : m_catalogues) {
        const QString found = catalogue->translate(context, sourceText, disambiguation, n);
        if (!found.isNull())
            return isolatePlaceholders(found);
    }
    return {};
}

bool IsolatingTranslator::isEmpty() const
{
    for (const QTranslator* catalogue : m_catalogues) {
        if (!catalogue->isEmpty())
            return false;
    }
    return true;
}

QString IsolatingTranslator::isolatePlaceholders(const QString& message)
{
    QString isolated;
    isolated.reserve(message.size() + 8);
    // Text outside placeholders, including a '%' that starts none (as in "100%"), is copied one
    // character at a time.
    for (qsizetype i = 0; i < message.size();) {
        const qsizetype length = message[i] == QLatin1Char('%') ? placeholderAt(message, i) : 0;
        if (length == 0) {
            isolated.append(message[i]);
            ++i;
            continue;
        }
        isolated.append(QChar(kFirstStrongIsolate));
        isolated.append(QStringView(message).mid(i, length));
        isolated.append(QChar(kPopDirectionalIsolate));
        i += length;
    }
    return isolated;
}

} // namespace qm
