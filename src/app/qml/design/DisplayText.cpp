#include "app/qml/design/DisplayText.h"

#include "core/model/Formatting.h"
#include "core/model/JunkKind.h"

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

} // namespace qm
