#include "app/qml/design/DisplayText.h"

#include "core/model/Formatting.h"
#include "core/model/JunkKind.h"

#include <QKeySequence>

#include <cmath>
#include <limits>

namespace qm {
namespace {

// `value` as a whole count: the fraction dropped toward zero, NaN and negatives as 0, and values past
// the 64-bit range as its largest value (a double cannot hold that exactly, so the test is ">=").
qint64 wholeCount(double value)
{
    if (std::isnan(value) || value < 1)
        return 0;
    constexpr double limit = static_cast<double>(std::numeric_limits<qint64>::max());
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(std::trunc(value));
}

} // namespace

DisplayText::DisplayText(QObject* parent) : QObject(parent) {}

QString DisplayText::byteCount(double bytes)
{
    return Formatting::byteCount(wholeCount(bytes));
}

QString DisplayText::memoryByteCount(double bytes)
{
    return Formatting::memoryByteCount(wholeCount(bytes));
}

QString DisplayText::count(double n)
{
    return Formatting::count(wholeCount(n));
}

QString DisplayText::percent(double n)
{
    return Formatting::percent(wholeCount(n));
}

QStringList DisplayText::aroundFigure(const QString& message, const QStringList& values)
{
    // A right-to-left window's messages come with each placeholder isolated (U+2068 … U+2069); the
    // figure is drawn apart, so the marks around %1 go with it rather than standing as words.
    constexpr char16_t kIsolate = u'\u2068';
    constexpr char16_t kPopIsolate = u'\u2069';
    QStringList pieces{QString()};
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message[i];
        const qsizetype digit = i + 1 < message.size() ? message[i + 1].digitValue() : -1;
        // Single-digit placeholders, as the messages have them: %1 splits, %2 … %9 take their values.
        if (c == u'%' && pieces.size() == 1 && digit == 1) {
            const bool isolated = pieces.back().endsWith(QChar(kIsolate));
            if (isolated)
                pieces.back().chop(1);
            pieces.append(QString());
            ++i;
            if (isolated && i + 1 < message.size() && message[i + 1] == QChar(kPopIsolate))
                ++i;
        } else if (c == u'%' && digit >= 2 && digit - 2 < values.size()) {
            pieces.back() += values[digit - 2];
            ++i;
        } else {
            pieces.back() += c;
        }
    }
    if (pieces.size() == 1)
        pieces.append(QString());
    return {pieces[0].trimmed(), pieces[1].trimmed()};
}

QString DisplayText::fill(const QString& message, const QStringList& v)
{
    switch (v.size()) {
    case 1:
        return message.arg(v[0]);
    case 2:
        return message.arg(v[0], v[1]);
    case 3:
        return message.arg(v[0], v[1], v[2]);
    case 4:
        return message.arg(v[0], v[1], v[2], v[3]);
    case 5:
        return message.arg(v[0], v[1], v[2], v[3], v[4]);
    case 6:
        return message.arg(v[0], v[1], v[2], v[3], v[4], v[5]);
    case 7:
        return message.arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    case 8:
        return message.arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    case 9:
        return message.arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    default:
        return message;
    }
}

QString DisplayText::junkKindTitle(const QString& raw)
{
    const std::optional<JunkKind> kind = JunkKinds::fromRaw(raw);
    return kind ? JunkKinds::title(*kind) : QString();
}

QString DisplayText::junkKindHelp(const QString& raw)
{
    const std::optional<JunkKind> kind = JunkKinds::fromRaw(raw);
    return kind ? JunkKinds::help(*kind) : QString();
}

QString DisplayText::keys(const QString& portable)
{
    return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

} // namespace qm
