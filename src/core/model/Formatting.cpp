#include "core/model/Formatting.h"

#include <QCoreApplication>

#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace qm::Formatting {
namespace {

// Formats with C printf rounding, then drops trailing zeros and a bare decimal point.
QString fixed(double value, int decimals)
{
    QString text = cFormat("%.*f", decimals, value);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// The printed number reads less than 1000: at most three digits before the decimal point.
bool belowThousand(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return (point < 0 ? text.size() : point) <= 3;
}

// The printed figure `number` with the unit at `index` (0 for kilobytes … 5 for exabytes).
QString withUnit(const QString& number, std::size_t index)
{
    // The units are written in capitals with 1000 or 1024 bytes to the kilobyte alike (never "kB" or
    // "KiB"); a language may write them its own way.
    static constexpr std::array<const char*, 6> units{
        //: A size in kilobytes; %1 is the figure, already written ("12", "1.5").
        QT_TRANSLATE_NOOP("Formatting", "%1 KB"),
        //: A size in megabytes; %1 is the figure, already written ("12", "1.5").
        QT_TRANSLATE_NOOP("Formatting", "%1 MB"),
        //: A size in gigabytes; %1 is the figure, already written ("12", "1.23").
        QT_TRANSLATE_NOOP("Formatting", "%1 GB"),
        //: A size in terabytes; %1 is the figure, already written ("12", "1.23").
        QT_TRANSLATE_NOOP("Formatting", "%1 TB"),
        //: A size in petabytes; %1 is the figure, already written ("12", "1.23").
        QT_TRANSLATE_NOOP("Formatting", "%1 PB"),
        //: A size in exabytes; %1 is the figure, already written ("12", "1.23").
        QT_TRANSLATE_NOOP("Formatting", "%1 EB")};
    return QCoreApplication::translate("Formatting", units[index]).arg(number);
}

// The byte-count text with `base` bytes to the kilobyte.
QString byteText(qint64 bytes, double base)
{
    if (bytes <= 0)
        return withUnit(QStringLiteral("0"), 0);
    if (bytes < 1000)
        //: A size under a kilobyte, counted in bytes.
        return QCoreApplication::translate("Formatting", "%n byte(s)", nullptr, int(bytes));

    static constexpr std::array<int, 6> decimals{0, 1, 2, 2, 2, 2};
    double value = double(bytes);
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        value /= base;
        const QString text = fixed(value, decimals[i]);
        if (belowThousand(text) || i + 1 == decimals.size())
            return withUnit(text, i);
    }
    Q_UNREACHABLE();
}

} // namespace

QString cFormat(const char* format, ...)
{
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = cLocale ? ::uselocale(cLocale) : locale_t(nullptr);
    char buffer[256];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (cLocale)
        ::uselocale(previous);
    if (length < 0)
        return {};
    return QString::fromUtf8(buffer, std::min(length, int(sizeof buffer) - 1));
}

QString byteCount(qint64 bytes)
{
    return byteText(bytes, 1000.0);
}

QString memoryByteCount(qint64 bytes)
{
    return byteText(bytes, 1024.0);
}

} // namespace qm::Formatting
