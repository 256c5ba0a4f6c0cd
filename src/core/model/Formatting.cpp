#include "core/model/Formatting.h"

#include <QCoreApplication>
#include <QLocale>

#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <optional>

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

// The units, written in capitals with 1000 or 1024 bytes to the kilobyte alike (never "kB" or "KiB"); a
// language may write them its own way. With the figure, as most texts show a size:
constexpr std::array<const char*, 6> kUnitsWithFigure{
    //: A size in kilobytes; %1 is the figure, already written in the reader's locale ("12", "1.5").
    QT_TRANSLATE_NOOP("Formatting", "%1 KB"),
    //: A size in megabytes; %1 is the figure, already written in the reader's locale ("12", "1.5").
    QT_TRANSLATE_NOOP("Formatting", "%1 MB"),
    //: A size in gigabytes; %1 is the figure, already written in the reader's locale ("12", "1.23").
    QT_TRANSLATE_NOOP("Formatting", "%1 GB"),
    //: A size in terabytes; %1 is the figure, already written in the reader's locale ("12", "1.23").
    QT_TRANSLATE_NOOP("Formatting", "%1 TB"),
    //: A size in petabytes; %1 is the figure, already written in the reader's locale ("12", "1.23").
    QT_TRANSLATE_NOOP("Formatting", "%1 PB"),
    //: A size in exabytes; %1 is the figure, already written in the reader's locale ("12", "1.23").
    QT_TRANSLATE_NOOP("Formatting", "%1 EB")};
// ... and alone, where a screen draws the figure apart (the scan ring: "12" large over "KB found").
constexpr std::array<const char*, 6> kUnitsAlone{
    //: The unit of kilobytes alone, drawn apart from its figure (the scan ring's "KB found").
    QT_TRANSLATE_NOOP("Formatting", "KB"),
    //: The unit of megabytes alone, drawn apart from its figure (the scan ring's "MB found").
    QT_TRANSLATE_NOOP("Formatting", "MB"),
    //: The unit of gigabytes alone, drawn apart from its figure (the scan ring's "GB found").
    QT_TRANSLATE_NOOP("Formatting", "GB"),
    //: The unit of terabytes alone, drawn apart from its figure (the scan ring's "TB found").
    QT_TRANSLATE_NOOP("Formatting", "TB"),
    //: The unit of petabytes alone, drawn apart from its figure (the scan ring's "PB found").
    QT_TRANSLATE_NOOP("Formatting", "PB"),
    //: The unit of exabytes alone, drawn apart from its figure (the scan ring's "EB found").
    QT_TRANSLATE_NOOP("Formatting", "EB")};

// A byte count measured for the screen: printf's figure in the "C" locale with trailing zeros dropped,
// and its unit (0 for kilobytes … 5 for exabytes); below a kilobyte, no unit: `bytes` counts bytes.
struct Measure
{
    QString cFigure;
    std::optional<std::size_t> unit;
    qint64 bytes = 0;
};

// The byte count with `base` bytes to the kilobyte.
Measure measure(qint64 bytes, double base)
{
    if (bytes <= 0)
        return {QStringLiteral("0"), 0, 0};
    if (bytes < 1000)
        return {QString::number(bytes), std::nullopt, bytes};

    static constexpr std::array<int, 6> decimals{0, 1, 2, 2, 2, 2};
    double value = double(bytes);
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        value /= base;
        QString text = fixed(value, decimals[i]);
        if (belowThousand(text) || i + 1 == decimals.size())
            return {std::move(text), i, bytes};
    }
    Q_UNREACHABLE();
}

QString byteText(const Measure& m)
{
    if (!m.unit)
        //: A size under a kilobyte, counted in bytes; %Ln is the count in the reader's locale.
        return QCoreApplication::translate("Formatting", "%Ln byte(s)", nullptr, int(m.bytes));
    return QCoreApplication::translate("Formatting", kUnitsWithFigure[*m.unit]).arg(localized(m.cFigure));
}

// Every character of `digits` (ASCII digits) as the locale writes that digit.
QString eachDigit(const QLocale& locale, QStringView digits)
{
    QString text;
    for (const QChar c : digits)
        text += locale.toString(int(c.unicode() - u'0'));
    return text;
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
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

QString localized(const QString& cText)
{
    const bool negative = cText.startsWith(u'-');
    const QStringView digits = QStringView(cText).sliced(negative ? 1 : 0);
    const qsizetype point = digits.indexOf(u'.');
    const QStringView whole = point < 0 ? digits : digits.first(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.sliced(point + 1);
    if (!allDigits(whole) || (point >= 0 && !allDigits(fraction)))
        return cText;

    const QLocale locale;
    // The locale's own writing of the whole part gives its grouping (sizes and minimum included) and
    // its digits; a whole part too long for 64 bits keeps its digits ungrouped.
    bool fits = false;
    const qulonglong value = whole.toULongLong(&fits);
    QString text = fits ? locale.toString(value) : eachDigit(locale, whole);
    if (negative)
        text.prepend(locale.negativeSign());
    if (point >= 0)
        text += locale.decimalPoint() + eachDigit(locale, fraction);
    return text;
}

QString count(qint64 n)
{
    return QLocale().toString(n);
}

QString percent(qint64 n)
{
    //: A percentage: %1 is the figure, already written in the reader's locale ("42"). Put the percent
    //: sign where your language writes it ("42 %", "%42").
    return QCoreApplication::translate("Formatting", "%1%").arg(count(n));
}

QString byteCount(qint64 bytes)
{
    return byteText(measure(bytes, 1000.0));
}

SizeParts byteCountParts(qint64 bytes)
{
    const Measure m = measure(bytes, 1000.0);
    if (!m.unit) {
        //: The unit of a size under a kilobyte alone, drawn apart from its figure (the scan ring's
        //: "bytes found"); the count chooses the plural form.
        return {count(m.bytes), QCoreApplication::translate("Formatting", "byte(s)", nullptr, int(m.bytes))};
    }
    return {localized(m.cFigure), QCoreApplication::translate("Formatting", kUnitsAlone[*m.unit])};
}

QString memoryByteCount(qint64 bytes)
{
    return byteText(measure(bytes, 1024.0));
}

} // namespace qm::Formatting
