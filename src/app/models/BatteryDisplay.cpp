/*
 * Turns one battery reading into the texts, colours and ring fraction the Battery page shows. Each
 * function reads only the `BatteryInfo` it is given and keeps no state, so the same reading always
 * gives the same output. `isFull` is checked first by `statusTitle`, `statusDetail` and
 * `timeRemainingTileValue`, so a full battery shows no time estimate. Any value that was not read
 * is shown as `dash()`.
 */
#include "app/models/BatteryDisplay.h"

#include "core/model/Formatting.h"

#include <QCoreApplication>

#include <algorithm>

namespace qm::BatteryDisplay {
namespace {

// The placeholder is an em dash translated under the "Shared" context, so a language can replace
// it. Every "not read" value in this file uses it.
QString dash()
{
    //: Shown in place of a reading that is not known.
    return QCoreApplication::translate("Shared", "\u2014");
}

} // namespace

QColor red()
{
    return QColor(242, 86, 107);
}

QColor orange()
{
    return QColor(246, 162, 60);
}

QColor green()
{
    return QColor(111, 217, 87);
}

QColor secondary()
{
    // Plain white at 64% opacity. It is used for colours whose value is not known.
    return QColor::fromRgbF(1, 1, 1, 0.64f);
}

bool isFull(const BatteryInfo& battery)
{
    // The battery counts as full only when it is reported fully charged and the charge is either
    // missing or above 99. For example, fully charged at 99% is not full, so the title falls
    // through to "Charging" or "Plugged In".
    return battery.fullyCharged && (!battery.chargePercent || *battery.chargePercent > 99);
}

QString statusTitle(const BatteryInfo& battery)
{
    // The order gives the precedence: full beats charging, and charging beats plugged in. A
    // battery that reports both full and charging reads "Fully Charged".
    if (isFull(battery))
        return QCoreApplication::translate("BatteryDisplay", "Fully Charged");
    if (battery.isCharging)
        return QCoreApplication::translate("BatteryDisplay", "Charging");
    if (battery.isPluggedIn)
        return QCoreApplication::translate("BatteryDisplay", "Plugged In");
    return QCoreApplication::translate("BatteryDisplay", "On Battery");
}

std::optional<QString> statusDetail(const BatteryInfo& battery)
{
    // A full battery has no detail line at all, not even an estimate.
    if (isFull(battery))
        return std::nullopt;
    // The estimate is formatted once and shared by the charging branch and the on-battery branch.
    const std::optional<QString> time = battery.formattedTimeRemaining();
    if (battery.isCharging)
        //: %1 is a duration such as "2h 5m".
        return time ? QCoreApplication::translate("BatteryDisplay", "About %1 until full.").arg(*time)
                    : QCoreApplication::translate("BatteryDisplay", "Calculating time to full\u2026");
    // This branch is reached only when the battery is not charging. Fully charged at 99% or less
    // (which `isFull` rejected) gets no detail. Otherwise the line says power is connected but not
    // charging.
    if (battery.isPluggedIn)
        return battery.fullyCharged ? std::nullopt
                                    : std::optional<QString>(QCoreApplication::translate(
                                          "BatteryDisplay", "Connected to power but not charging."));
    //: %1 is a duration such as "2h 5m".
    return time ? QCoreApplication::translate("BatteryDisplay", "About %1 remaining.").arg(*time)
                : QCoreApplication::translate("BatteryDisplay", "Estimating time remaining\u2026");
}

QString timeTileTitle(const BatteryInfo& battery)
{
    return battery.isCharging ? QCoreApplication::translate("BatteryDisplay", "Time to full")
                              : QCoreApplication::translate("BatteryDisplay", "Time remaining");
}

QString timeRemainingTileValue(const BatteryInfo& battery)
{
    // When power is connected but the battery is not charging, the title would say "Time
    // remaining". The tile shows a dash instead of an estimate.
    if (isFull(battery) || (!battery.isCharging && battery.isPluggedIn))
        return dash();
    return battery.formattedTimeRemaining().value_or(dash());
}

QColor chargeColor(const BatteryInfo& battery)
{
    // Charging is always green, whatever the level. When not charging: 20% or less is red, 21–40%
    // is orange, and above 40% is green. For example, 35% on battery gives orange.
    if (battery.isCharging)
        return green();
    if (!battery.chargePercent)
        return secondary();
    if (*battery.chargePercent <= 20)
        return red();
    if (*battery.chargePercent <= 40)
        return orange();
    return green();
}

QColor healthColor(const BatteryInfo& battery)
{
    // Unknown health gets the neutral colour, whatever the condition.
    if (!battery.healthPercent)
        return secondary();
    const int health = *battery.healthPercent;
    // When service is recommended, health never shows green. For example, 85 gives orange and 65
    // gives red.
    if (battery.condition == BatteryCondition::serviceRecommended)
        return health < 70 ? red() : orange();
    // In any other condition: 80 and above is green, 70–79 is orange, and below 70 is red.
    if (health >= 80)
        return green();
    return health >= 70 ? orange() : red();
}

QColor conditionColor(const BatteryInfo& battery)
{
    switch (battery.condition) {
    case BatteryCondition::normal:
        return green();
    case BatteryCondition::serviceRecommended:
        return red();
    case BatteryCondition::unknown:
        break;
    }
    // `unknown` breaks out of the switch, and so does any value the cases do not list; both get
    // the neutral colour.
    return secondary();
}

QString chargeText(const BatteryInfo& battery)
{
    // For example, 87 becomes "87%".
    return battery.chargePercent ? QString::number(*battery.chargePercent) + QLatin1Char('%') : dash();
}

double fillFraction(const BatteryInfo& battery)
{
    // Unknown charge and 0% both give 0.001, never 0. For example, 87 gives 0.87.
    const double fraction = battery.chargePercent ? *battery.chargePercent / 100.0 : 0.0;
    return std::max(fraction, 0.001);
}

QString powerSourceText(const BatteryInfo& battery)
{
    // Only `isPluggedIn` decides the text; charging does not matter.
    if (battery.isPluggedIn) {
        //: The power source: the mains through the power adapter.
        return QCoreApplication::translate("BatteryDisplay", "Power Adapter");
    }
    //: The power source: the computer runs on its battery.
    return QCoreApplication::translate("BatteryDisplay", "Battery");
}

QString healthText(const BatteryInfo& battery)
{
    return battery.healthPercent ? QString::number(*battery.healthPercent) + QLatin1Char('%') : dash();
}

QString cycleText(const BatteryInfo& battery)
{
    // A cycle count of zero gives a dash as well, because the test is on the whole optional.
    return battery.cycleCount ? QString::number(*battery.cycleCount) : dash();
}

QString conditionText(const BatteryInfo& battery)
{
    switch (battery.condition) {
    case BatteryCondition::normal:
        //: The battery's condition.
        return QCoreApplication::translate("BatteryDisplay", "Normal");
    case BatteryCondition::serviceRecommended:
        //: The battery's condition.
        return QCoreApplication::translate("BatteryDisplay", "Service Recommended");
    case BatteryCondition::unknown:
        break;
    }
    //: The battery's condition.
    return QCoreApplication::translate("BatteryDisplay", "Unknown");
}

QString conditionIcon(const BatteryInfo& battery)
{
    switch (battery.condition) {
    case BatteryCondition::normal:
        return QStringLiteral("checkmark.seal.fill");
    case BatteryCondition::serviceRecommended:
        return QStringLiteral("exclamationmark.triangle.fill");
    case BatteryCondition::unknown:
        break;
    }
    // The question-mark icon covers `unknown` and any value the switch does not list.
    return QStringLiteral("questionmark.circle");
}

QString temperatureText(const BatteryInfo& battery)
{
    if (!battery.temperatureC)
        return dash();
    // C's rounding, as the format promises (30.5 reads "30"; Qt's formatting would say "31").
    return Formatting::cFormat("%.0f\u00b0C", *battery.temperatureC);
}

} // namespace qm::BatteryDisplay
