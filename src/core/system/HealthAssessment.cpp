#include "core/system/HealthAssessment.h"

#include "core/model/Formatting.h"

#include <QCoreApplication>

#include <algorithm>

namespace qm::HealthAssessment {
namespace {

constexpr double kGB = 1e9;

struct Finding
{
    HealthRecommendation recommendation;
    int penalty = 0;
};

// The message `source` of this file's context in the installed catalogues' words.
QString text(const char* source)
{
    return QCoreApplication::translate("HealthAssessment", source);
}

// `title` is the title's message (QT_TRANSLATE_NOOP in this file's context): shown translated, it
// keeps its English as the recommendation's key, so that a dismissal outlives a change of language.
HealthRecommendation make(const char* title, QString detail, HealthSeverity severity, QString actionLabel,
                          HealthTarget target, QString recurrenceKey = {})
{
    HealthRecommendation recommendation{std::move(recurrenceKey), text(title), std::move(detail), severity,
                                        std::move(actionLabel),   target};
    recommendation.key = QString::fromUtf8(title);
    return recommendation;
}

// A count as a plural message's number (a negative one is no plural).
int pluralCount(int count)
{
    return std::max(count, 0);
}

std::optional<Finding> disk(const Input& input)
{
    if (!input.hasDisk)
        return std::nullopt;
    const double freeGB = double(input.diskFreeBytes) / kGB;
    const double percent = input.diskUsedFraction * 100;
    if (input.diskUsedFraction >= 0.9 || freeGB < 8) {
        QString detail;
        if (freeGB < 8) {
            //: %1 is the free space in gigabytes, with one decimal ("6.5").
            detail = QCoreApplication::translate(
                         "HealthAssessment",
                         "Only %1 GB free. Low free space slows your system down and can block updates.")
                         .arg(Formatting::cFormat("%.1f", freeGB));
        } else {
            //: %1 is the percentage of the disk in use ("93"), %2 the free space in gigabytes with one
            //: decimal ("6.5").
            detail = QCoreApplication::translate(
                         "HealthAssessment", "%1% of your disk is used, leaving %2 GB free. Clearing space "
                                             "keeps things running smoothly.")
                         .arg(Formatting::cFormat("%.0f", percent), Formatting::cFormat("%.1f", freeGB));
        }
        return Finding{make(QT_TRANSLATE_NOOP("HealthAssessment", "Disk is almost full"), detail,
                            HealthSeverity::critical,
                            //: A button that opens Cleanup.
                            text(QT_TRANSLATE_NOOP("HealthAssessment", "Free up space")),
                            HealthTarget::cleanup),
                       25};
    }
    if (input.diskUsedFraction >= 0.8) {
        return Finding{
            make(QT_TRANSLATE_NOOP("HealthAssessment", "Disk is filling up"),
                 //: %1 is the percentage of the disk in use ("85").
                 QCoreApplication::translate(
                     "HealthAssessment", "%1% of your disk is used. Clearing junk now keeps things smooth.")
                     .arg(Formatting::cFormat("%.0f", percent)),
                 HealthSeverity::warning,
                 //: A button that opens Cleanup.
                 text(QT_TRANSLATE_NOOP("HealthAssessment", "Run Cleanup")), HealthTarget::cleanup),
            12};
    }
    return std::nullopt;
}

std::optional<Finding> memory(const Input& input)
{
    if (!input.hasMemory || input.memoryUsedFraction < 0.9)
        return std::nullopt;
    return Finding{
        make(QT_TRANSLATE_NOOP("HealthAssessment", "Memory is under pressure"),
             text(QT_TRANSLATE_NOOP("HealthAssessment",
                                    "RAM is nearly full. Free inactive memory or quit heavy apps to keep "
                                    "things responsive.")),
             HealthSeverity::warning,
             //: A button that opens Performance.
             text(QT_TRANSLATE_NOOP("HealthAssessment", "Open Performance")), HealthTarget::performance),
        15};
}

std::optional<Finding> battery(const Input& input)
{
    const auto finding = [](const char* title, const QString& detail, HealthSeverity severity, int penalty) {
        //: A button that opens the battery's details.
        return Finding{make(title, detail, severity,
                            text(QT_TRANSLATE_NOOP("HealthAssessment", "View battery")),
                            HealthTarget::battery),
                       penalty};
    };
    const char* const wearingDown = QT_TRANSLATE_NOOP("HealthAssessment", "Battery is wearing down");
    if (const std::optional<int> health = input.batteryHealthPercent) {
        const QString capacity = Formatting::count(*health);
        if (*health < 70) {
            return finding(QT_TRANSLATE_NOOP("HealthAssessment", "Battery is worn out"),
                           //: %1 is the battery's maximum capacity, a percentage of its design capacity.
                           QCoreApplication::translate(
                               "HealthAssessment",
                               "Maximum capacity is %1%. Your battery holds much less charge than when new.")
                               .arg(capacity),
                           HealthSeverity::critical, 20);
        }
        if (*health < 80) {
            return finding(wearingDown,
                           //: %1 is the battery's maximum capacity, a percentage of its design capacity.
                           QCoreApplication::translate(
                               "HealthAssessment",
                               "Maximum capacity is %1%. Service is recommended once it drops below 80%.")
                               .arg(capacity),
                           HealthSeverity::warning, 12);
        }
        if (input.batteryServiceRecommended) {
            return finding(wearingDown,
                           //: %1 is the battery's maximum capacity, a percentage of its design capacity.
                           QCoreApplication::translate(
                               "HealthAssessment",
                               "Maximum capacity is %1%, but the system is reporting battery service is "
                               "recommended.")
                               .arg(capacity),
                           HealthSeverity::warning, 12);
        }
        return std::nullopt;
    }
    if (input.batteryServiceRecommended) {
        return finding(
            wearingDown,
            text(QT_TRANSLATE_NOOP("HealthAssessment",
                                   "The system is reporting that battery service is recommended.")),
            HealthSeverity::warning, 12);
    }
    return std::nullopt;
}

std::optional<Finding> loginItems(const Input& input)
{
    const int n = input.loginItemCount;
    if (n >= 9) {
        return Finding{
            make(QT_TRANSLATE_NOOP("HealthAssessment", "Lots of startup items"),
                 QCoreApplication::translate("HealthAssessment",
                                             "%n item(s) launch at login, slowing every startup. Trim "
                                             "the ones you don't need.",
                                             nullptr, pluralCount(n)),
                 HealthSeverity::warning,
                 //: A button that opens the login items in Performance.
                 text(QT_TRANSLATE_NOOP("HealthAssessment", "Manage startup")), HealthTarget::performance),
            10};
    }
    if (n >= 5) {
        return Finding{
            make(QT_TRANSLATE_NOOP("HealthAssessment", "Several startup items"),
                 QCoreApplication::translate("HealthAssessment",
                                             "%n item(s) launch at login. Review them to speed up boot.",
                                             nullptr, pluralCount(n)),
                 HealthSeverity::good,
                 //: A button that opens the login items in Performance.
                 text(QT_TRANSLATE_NOOP("HealthAssessment", "Review")), HealthTarget::performance),
            0};
    }
    return std::nullopt;
}

std::optional<Finding> uptime(const Input& input)
{
    const int d = input.uptimeDays;
    const QString key = QString::number(d / 7);
    //: A button that dismisses the reminder.
    const QString gotIt = text(QT_TRANSLATE_NOOP("HealthAssessment", "Got it"));
    if (d >= 14) {
        return Finding{
            make(QT_TRANSLATE_NOOP("HealthAssessment", "Time to restart"),
                 QCoreApplication::translate(
                     "HealthAssessment",
                     "Your computer has been up %n day(s). A restart clears caches and frees memory.",
                     nullptr, pluralCount(d)),
                 HealthSeverity::warning, gotIt, HealthTarget::none, key),
            10};
    }
    if (d >= 7) {
        return Finding{
            make(QT_TRANSLATE_NOOP("HealthAssessment", "Consider a restart"),
                 QCoreApplication::translate("HealthAssessment",
                                             "Up %n day(s). Restarting weekly keeps your system at its best.",
                                             nullptr, pluralCount(d)),
                 HealthSeverity::good, gotIt, HealthTarget::none, key),
            0};
    }
    return std::nullopt;
}

// Threats the malware scan found and the user has not removed lead to the Malware tab. They are no fault
// of the machine's health, so they cost the score nothing; but the page must never stand at "Needs
// attention" with nothing to press.
std::optional<Finding> openMalwareFindings(const Input& input)
{
    const int n = input.openMalwareFindings;
    if (n <= 0)
        return std::nullopt;
    const char* title = QT_TRANSLATE_N_NOOP("HealthAssessment", "Review %n detected item(s)");
    HealthRecommendation recommendation{
        {},
        QCoreApplication::translate("HealthAssessment", title, nullptr, n),
        QCoreApplication::translate(
            "Shared",
            QT_TRANSLATE_NOOP("Shared", "Threats found by the malware scan are still on your computer.")),
        HealthSeverity::warning,
        //: A button that opens the malware scan's findings in Protection.
        text(QT_TRANSLATE_NOOP("HealthAssessment", "Review threats")),
        HealthTarget::malware};
    // One key whatever the count, so the recommendation stays the same one while findings go.
    recommendation.key = QString::fromUtf8(title);
    return Finding{std::move(recommendation), 0};
}

} // namespace

Result evaluate(const Input& input)
{
    Result result;
    int penalty = 0;
    for (const auto rule : {disk, memory, battery, loginItems, uptime, openMalwareFindings}) {
        if (std::optional<Finding> finding = rule(input)) {
            penalty += finding->penalty;
            result.recommendations.push_back(std::move(finding->recommendation));
        }
    }
    const bool anyIssue =
        std::any_of(result.recommendations.begin(), result.recommendations.end(),
                    [](const HealthRecommendation& r) { return r.severity > HealthSeverity::good; });
    if (!anyIssue) {
        result.recommendations.push_back(
            make(QT_TRANSLATE_NOOP("HealthAssessment", "Everything looks great"),
                 text(QT_TRANSLATE_NOOP("HealthAssessment",
                                        "No issues found. Your computer is clean, fast, and healthy.")),
                 HealthSeverity::good,
                 //: A button that opens Smart Scan.
                 text(QT_TRANSLATE_NOOP("HealthAssessment", "Run Smart Scan")), HealthTarget::smartScan));
    }
    std::stable_sort(
        result.recommendations.begin(), result.recommendations.end(),
        [](const HealthRecommendation& a, const HealthRecommendation& b) { return a.severity > b.severity; });
    result.score = 100 - penalty;
    return result;
}

} // namespace qm::HealthAssessment
