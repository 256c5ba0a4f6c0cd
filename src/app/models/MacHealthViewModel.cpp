/*
 * Gathers the computer's health facts on a pool thread and turns them into the Mac Health page's
 * values. refresh starts a job that reads the volume, a system sample, the battery and the launch
 * agents in turn, then hands them to apply on the GUI thread. apply keeps only the newest
 * generation, stores each changed fact with its own signal and calls recompute, which feeds the
 * stored facts to the evaluator. Each read derives the tile values, severities, rating and issue
 * list from the stored facts, the evaluation result, the dismissed ids and the open malware count.
 * Each service left empty at construction gets a default reader.
 */
#include "app/models/MacHealthViewModel.h"

#include "core/jobs/JobPool.h"
#include "core/model/Formatting.h"
#include "core/startup/LaunchAgentScanner.h"
#include "core/system/BatteryStats.h"
#include "core/system/SystemStats.h"
#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace qm {

namespace {

// Gigabytes here are decimal, 1,000,000,000 bytes; the constant is used for the free-space limit
// in storageSeverity.
constexpr double kGB = 1e9;
constexpr double kSecondsPerDay = 86'400;

QString dash()
{
    //: Shown in place of a reading that is not known.
    return QCoreApplication::translate("Shared", "\u2014");
}

// Whole days of `seconds`, truncated toward zero; 0 for a value that is not a number, and limited to
// the int range so that no reading can overflow the conversion.
int uptimeDays(double seconds)
{
    // For example 190,000 s is 2.2 days and gives 2, and -100,000 s gives -1. An infinite value
    // passes the NaN check and is clamped to the int limit.
    const double days = std::trunc(seconds / kSecondsPerDay);
    if (std::isnan(days))
        return 0;
    return int(
        std::clamp(days, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

QVariantMap recommendationMap(const HealthRecommendation& recommendation)
{
    // Severity and target are passed as raw integers for QML.
    return QVariantMap{
        {QStringLiteral("id"), recommendation.id()},
        {QStringLiteral("title"), recommendation.title},
        {QStringLiteral("detail"), recommendation.detail},
        {QStringLiteral("severity"), HealthSeverities::toRaw(recommendation.severity)},
        {QStringLiteral("actionLabel"), recommendation.actionLabel},
        {QStringLiteral("target"), HealthTargets::toRaw(recommendation.target)},
    };
}

QVariantList recommendationMaps(const std::vector<HealthRecommendation>& recommendations)
{
    QVariantList list;
    list.reserve(qsizetype(recommendations.size()));
    for (const HealthRecommendation& recommendation : recommendations)
        list.append(recommendationMap(recommendation));
    return list;
}

// `fraction` × 100 rounded half away from zero, as a percentage ("42%").
QString percentText(double fraction)
{
    // 0.425 becomes 42.5, rounds to 43 and shows as "43%"; a fraction of 1.2 shows as "120%",
    // since nothing caps it here.
    return Formatting::percent(qint64(std::round(fraction * 100)));
}

} // namespace

MacHealthViewModel::MacHealthViewModel(Services services, QObject* parent)
    : QObject(parent), m_volume(std::move(services.volume)), m_sample(std::move(services.sample)),
      m_readBattery(std::move(services.battery)), m_launchAgents(std::move(services.launchAgents)),
      m_evaluate(std::move(services.evaluate))
{
    // Home and the system root are resolved once, for the default volume reader and launch
    // scanner; injected functions do not use them.
    const Path home = services.home ? *services.home : FileSystem::homeDirectory();
    const Path systemRoot = services.systemRoot ? *services.systemRoot : Path("/");
    if (!m_volume)
        m_volume = [home] { return MacHealth::read(home); };
    if (!m_sample) {
        // The sample reader keeps a pointer to the injected clock, so the clock must outlive the
        // model.
        m_sample = [clock = &services.clock](const std::optional<SystemSnapshot>& previous) {
            SystemStats::Sources sources;
            sources.clock = clock;
            return SystemStats::snapshot(previous, sources);
        };
    }
    if (!m_readBattery)
        m_readBattery = [](const std::optional<BatteryInfo>& previous) {
            return BatteryStats::read(previous);
        };
    // The scanner is made once with the standard launch folders under home and the system root,
    // and only the agents of each scan's result are kept.
    if (!m_launchAgents) {
        // Built once; every refresh scans with a copy.
        m_launchAgents = [scanner = LaunchAgentScanner(
                              FileSystem(), LaunchAgentScanner::standardDirsOf(home, systemRoot))] {
            return scanner.scanWithCoverage().agents;
        };
    }
    if (!m_evaluate)
        m_evaluate = HealthAssessment::evaluate;
}

MacHealthViewModel::~MacHealthViewModel() = default;

// ---- refresh ----

void MacHealthViewModel::refresh()
{
    // The loading state is raised only before the first result, so later refreshes keep the last
    // values on screen while they run.
    setIsLoading(!m_result.has_value());
    // Each refresh takes a new generation; apply drops the facts of older jobs.
    const int generation = ++m_generation;
    emit generationChanged();

    const QPointer<MacHealthViewModel> self(this);
    // The job captures copies of the reader functions and the last battery reading, so it touches
    // no model member while it runs.
    startJob(
        jobPool(),
        [self, generation, volume = m_volume, sample = m_sample, readBattery = m_readBattery,
         launchAgents = m_launchAgents, previousBattery = m_battery] {
            // First the volume, the sample and the battery, then the launch folders: never at once.
            auto facts = std::make_shared<Facts>();
            facts->volume = volume();
            // No previous sample is passed to the sampler.
            facts->sample = sample(std::nullopt);
            facts->battery = readBattery(previousBattery);
            // The battery reading the job started from is kept, so apply coalesces the new reading
            // with it rather than with whatever m_battery holds by then.
            facts->previousBattery = previousBattery;
            facts->agents = launchAgents();
            // Queued on the application object, which outlives every model; dropped once the model
            // is gone.
            queueHandOver(QCoreApplication::instance(), [self, generation, facts] {
                if (self)
                    self->apply(generation, *facts);
            });
        },
        kUserInitiatedPriority);
}

void MacHealthViewModel::apply(int generation, const Facts& facts)
{
    if (generation != m_generation)
        return; // a newer refresh publishes and clears the loading state

    // A volume that could not be read keeps an earlier good reading on screen.
    if (!(facts.volume.totalBytes < 1 && m_storage.totalBytes >= 1) && facts.volume != m_storage) {
        // Reached only for a changed reading that is not an unreadable one replacing a good one: a
        // total of 0 after a 500 GB reading is ignored, while a 0 total with no earlier good
        // reading is stored.
        m_storage = facts.volume;
        emit storageChanged();
    }
    if (facts.sample != m_snapshot) {
        m_snapshot = facts.sample;
        emit snapshotChanged();
    }
    const BatteryInfo battery = facts.battery.coalesced(facts.previousBattery);
    if (battery != m_battery) {
        m_battery = battery;
        emit batteryChanged();
    }
    // Only user agents count as login items; agents of other launch domains are left out.
    const int logins =
        int(std::count_if(facts.agents.begin(), facts.agents.end(),
                          [](const LaunchAgent& agent) { return agent.domain == LaunchDomain::userAgent; }));
    if (logins != m_loginItemCount) {
        m_loginItemCount = logins;
        emit loginItemCountChanged();
    }
    // recompute runs on every applied refresh, even when no fact changed, before the loading state
    // drops.
    recompute();
    setIsLoading(false);
}

void MacHealthViewModel::recompute()
{
    const qint64 t = m_storage.totalBytes;
    const qint64 u = m_storage.usedBytes;
    HealthAssessment::Input input;
    // An unreadable disk gives a used fraction of 0 with hasDisk false, and negative available
    // space counts as 0 free.
    input.diskUsedFraction = t < 1 ? 0 : double(u) / double(t);
    input.diskFreeBytes = std::max<qint64>(m_storage.availableBytes, 0);
    input.hasDisk = t > 0;
    // The memory fraction is capped at 1 and is 0 when used RAM is unknown or the total is not
    // positive, but hasMemory follows only whether used RAM is known.
    const std::optional<qint64> used = m_snapshot.usedRAM;
    input.memoryUsedFraction =
        !used || m_snapshot.totalRAM <= 0 ? 0 : std::min(double(*used) / double(m_snapshot.totalRAM), 1.0);
    input.hasMemory = used.has_value();
    input.loginItemCount = m_loginItemCount;
    // Health and the service flag count only when a battery is present.
    input.batteryHealthPercent = m_battery.isPresent ? m_battery.healthPercent : std::nullopt;
    input.batteryServiceRecommended =
        m_battery.isPresent && m_battery.condition == BatteryCondition::serviceRecommended;
    input.uptimeDays = uptimeDays(m_snapshot.uptime);
    input.openMalwareFindings = m_openMalwareFindings;

    // The evaluator's result replaces the last one whole, and both signals fire on each call.
    m_result = m_evaluate(input);
    emit resultChanged();
    emit issuesChanged();
}

void MacHealthViewModel::setOpenMalwareFindings(int count)
{
    // Negative counts are taken as 0, and an unchanged count announces nothing.
    count = std::max(count, 0);
    if (m_openMalwareFindings == count)
        return;
    m_openMalwareFindings = count;
    // Without a result there is nothing to evaluate again, so only the issue list is announced.
    if (m_result)
        recompute();
    else
        emit issuesChanged();
}

void MacHealthViewModel::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

// ---- dismissals ----

QStringList MacHealthViewModel::dismissedList() const
{
    return QStringList(m_dismissed.begin(), m_dismissed.end());
}

void MacHealthViewModel::dismiss(const QString& id)
{
    // An empty id is ignored, and a repeated id changes nothing because insert reports it was
    // already there.
    if (id.isEmpty() || !m_dismissed.insert(id).second)
        return;
    emit dismissedChanged();
    emit issuesChanged();
}

void MacHealthViewModel::clearDismissed()
{
    if (m_dismissed.empty())
        return;
    m_dismissed.clear();
    emit dismissedChanged();
    emit issuesChanged();
}

// ---- derived values ----

QVariantList MacHealthViewModel::recommendationList() const
{
    // Empty until the first result; it includes dismissed and good recommendations, unlike
    // visibleIssueList.
    return m_result ? recommendationMaps(m_result->recommendations) : QVariantList();
}

HealthSeverity MacHealthViewModel::storageSeverity() const
{
    const qint64 t = m_storage.totalBytes;
    const qint64 u = m_storage.usedBytes;
    if (t < 1)
        return HealthSeverity::unknown;
    const double fraction = double(u) / double(t);
    // Used 90% or more, or under 8 GB available, is critical; 80% or more is warning. For a 500 GB
    // disk with 420 GB used (84%) and 6 GB available, the free-space rule makes it critical.
    if (fraction >= 0.9 || double(std::max<qint64>(m_storage.availableBytes, 0)) / kGB < 8)
        return HealthSeverity::critical;
    if (fraction >= 0.8)
        return HealthSeverity::warning;
    return HealthSeverity::good;
}

HealthSeverity MacHealthViewModel::memorySeverity() const
{
    if (!m_snapshot.usedRAM)
        return HealthSeverity::unknown;
    // Memory never reaches critical, and with an unknown or non-positive total it counts as good.
    if (m_snapshot.totalRAM > 0 && double(*m_snapshot.usedRAM) / double(m_snapshot.totalRAM) >= 0.9)
        return HealthSeverity::warning;
    return HealthSeverity::good;
}

HealthSeverity MacHealthViewModel::batterySeverity() const
{
    if (!m_battery.isPresent)
        return HealthSeverity::unknown;
    const bool service = m_battery.condition == BatteryCondition::serviceRecommended;
    const std::optional<int> health = m_battery.healthPercent;
    // Without a health figure the service flag alone gives warning. With one, below 70 is
    // critical, 70 to 79 warning, and 80 and up good unless service is recommended. So 75% gives
    // warning, and 85% with service recommended also gives warning.
    if (!health)
        return service ? HealthSeverity::warning : HealthSeverity::unknown;
    if (*health < 70)
        return HealthSeverity::critical;
    if (*health >= 80)
        return service ? HealthSeverity::warning : HealthSeverity::good;
    return HealthSeverity::warning;
}

std::vector<HealthRecommendation> MacHealthViewModel::visibleIssues() const
{
    std::vector<HealthRecommendation> issues;
    if (!m_result)
        return issues;
    for (const HealthRecommendation& recommendation : m_result->recommendations) {
        // Good recommendations and dismissed ids are left out, and the result's order is kept.
        if (recommendation.severity != HealthSeverity::good && !m_dismissed.contains(recommendation.id()))
            issues.push_back(recommendation);
    }
    return issues;
}

HealthSeverity MacHealthViewModel::displaySeverity() const
{
    const std::vector<HealthRecommendation> issues = visibleIssues();
    // Open malware findings raise the floor to warning, but only once a result exists.
    const HealthSeverity floor =
        malwareFindingsOpen() && m_result ? HealthSeverity::warning : HealthSeverity::good;
    if (issues.empty())
        return floor;
    // The highest issue severity by HealthSeverity's ordering wins over the floor; with a warning
    // floor and only issues below it, warning is returned.
    return std::max(floor, std::max_element(issues.begin(), issues.end(), [](const auto& a, const auto& b) {
                               return a.severity < b.severity;
                           })->severity);
}

QString MacHealthViewModel::displayRating() const
{
    if (!m_result)
        //: Shown while the computer's health is being measured.
        return QCoreApplication::translate("Shared", "Checking\u2026");
    const int s = m_result->score;
    //: The system's health rating.
    const QString attention = tr("Needs attention");
    //: The system's health rating.
    const QString fair = tr("Fair");
    // Threats left on the computer are never rated by the score, which does not count them.
    if (malwareFindingsOpen())
        return attention;
    // With no visible issue the score decides alone: 85 and up is Excellent, 70 to 84 Good, 50 to
    // 69 Fair, and below 50 Needs attention.
    if (visibleIssues().empty()) {
        if (s >= 85) {
            //: The system's health rating.
            return tr("Excellent");
        }
        if (s >= 70) {
            //: The system's health rating.
            return tr("Good");
        }
        return s >= 50 ? fair : attention;
    }
    // With visible issues the rating is at most Fair: a critical issue gives Needs attention,
    // otherwise a score of 50 or more gives Fair, so a score of 90 with one warning shows Fair.
    if (displaySeverity() == HealthSeverity::critical)
        return attention;
    return s >= 50 ? fair : attention;
}

QString MacHealthViewModel::batteryValue() const
{
    if (!m_battery.isPresent)
        return dash();
    // Health is preferred over the charge level; batteryCaption follows the same order, so value
    // and caption match.
    if (m_battery.healthPercent)
        return Formatting::percent(*m_battery.healthPercent);
    if (m_battery.chargePercent)
        return Formatting::percent(*m_battery.chargePercent);
    return dash();
}

QString MacHealthViewModel::batteryCaption() const
{
    if (!m_battery.isPresent)
        //: The battery tile's value on a computer without a battery.
        return tr("No battery");
    if (m_battery.healthPercent) {
        //: Under the battery's health percentage.
        return tr("maximum capacity");
    }
    if (m_battery.chargePercent) {
        //: Under the battery's charge percentage.
        return tr("charge");
    }
    //: The battery's reading.
    return tr("unavailable");
}

QString MacHealthViewModel::storageValue() const
{
    if (m_storage.totalBytes < 1)
        return dash();
    // Used over total, not capped; a total below 1 byte has already returned the dash.
    return percentText(double(m_storage.usedBytes) / double(m_storage.totalBytes));
}

QString MacHealthViewModel::storageCaption() const
{
    if (m_storage.totalBytes < 1)
        return QCoreApplication::translate("Shared", "Couldn't read disk");
    //: %1 of %2 is in use; both are sizes such as "8 GB".
    return QCoreApplication::translate("Shared", "%1 of %2")
        .arg(Formatting::byteCount(m_storage.usedBytes), Formatting::byteCount(m_storage.totalBytes));
}

QString MacHealthViewModel::memoryValue() const
{
    if (!m_snapshot.usedRAM)
        return dash();
    // A known usage with no usable total shows 0%; otherwise the share is capped at 100%.
    if (m_snapshot.totalRAM <= 0)
        return percentText(0);
    return percentText(std::min(double(*m_snapshot.usedRAM) / double(m_snapshot.totalRAM), 1.0));
}

QString MacHealthViewModel::memoryCaption() const
{
    // Each side falls back to the dash on its own, so a known total with unknown usage shows the
    // dash followed by the total.
    const QString used = m_snapshot.usedRAM ? Formatting::memoryByteCount(*m_snapshot.usedRAM) : dash();
    const QString total =
        m_snapshot.totalRAM >= 1 ? Formatting::memoryByteCount(m_snapshot.totalRAM) : dash();
    //: %1 of %2 is in use; both are sizes such as "8 GB".
    return QCoreApplication::translate("Shared", "%1 of %2").arg(used, total);
}

QString MacHealthViewModel::uptimeText() const
{
    //: %1 is how long the system has been up, such as "3d 4h"; %2 the system's name and version.
    return tr("Up %1 \u00b7 %2").arg(m_snapshot.formattedUptime(), m_snapshot.osVersion);
}

int MacHealthViewModel::storageSeverityRaw() const
{
    // The raw forms give QML the severities as integers.
    return HealthSeverities::toRaw(storageSeverity());
}

int MacHealthViewModel::memorySeverityRaw() const
{
    return HealthSeverities::toRaw(memorySeverity());
}

int MacHealthViewModel::batterySeverityRaw() const
{
    return HealthSeverities::toRaw(batterySeverity());
}

int MacHealthViewModel::displaySeverityRaw() const
{
    return HealthSeverities::toRaw(displaySeverity());
}

QVariantList MacHealthViewModel::visibleIssueList() const
{
    // The same filtered issues as visibleIssues, as maps in the same order.
    return recommendationMaps(visibleIssues());
}

} // namespace qm
