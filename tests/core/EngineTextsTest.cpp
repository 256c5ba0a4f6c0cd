// The texts the engines word for the screens are messages of the installed catalogues: under the
// pseudo-language each reads as its pseudo wording, keeping its figures, while what the program
// stores or compares (dismissal keys, stored names) stays English.
#include "core/apps/AppScanner.h"
#include "core/apps/LeftoverFinder.h"
#include "core/disk/DiskUsage.h"
#include "core/files/DuplicateFinder.h"
#include "core/helper/HelperClient.h"
#include "core/malware/CodeSignatureNote.h"
#include "core/malware/CronScanner.h"
#include "core/malware/DetectionMethod.h"
#include "core/malware/DownloadOrigin.h"
#include "core/malware/ThreatSignature.h"
#include "core/model/Formatting.h"
#include "core/model/JunkKind.h"
#include "core/startup/LaunchDomain.h"
#include "core/system/BatteryInfo.h"
#include "core/system/HealthAssessment.h"
#include "core/system/SystemSnapshot.h"
#include "platform/Error.h"
#include "platform/Places.h"
#include "support/QtText.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace qm {
namespace {

// The pseudo-language's catalogue installed over the English one for as long as this lives.
class PseudoLanguage
{
public:
    // The catalogue path comes from the build; the translator is installed only if loading
    // succeeded, so tests must assert loaded() before reading any text as pseudo.
    PseudoLanguage()
    {
        m_loaded = m_translator.load(QStringLiteral(QM_PSEUDO_CATALOGUE));
        if (m_loaded)
            QCoreApplication::installTranslator(&m_translator);
    }
    // Removal runs whether or not installation happened, ending the override when this object
    // leaves scope.
    ~PseudoLanguage() { QCoreApplication::removeTranslator(&m_translator); }
    // The application keeps the translator's address, and QTranslator is a QObject, so the wrapper
    // can be neither copied nor assigned.
    PseudoLanguage(const PseudoLanguage&) = delete;
    PseudoLanguage& operator=(const PseudoLanguage&) = delete;

    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// Whether `text` reads as the pseudo-language words a message: between its two markers.
bool isPseudo(const QString& text)
{
    // Both markers must be present, one opening the text and one closing it; a text that only
    // contains one of them somewhere does not count.
    return text.startsWith(QChar(u'\u27E6')) && text.endsWith(QChar(u'\u27E7'));
}

// Every threshold is crossed at once: 95% of disk and memory used, 12 login items, battery health
// at 65% and 15 days of uptime. The second test expects five recommendations from it.
HealthAssessment::Input everythingWrong()
{
    HealthAssessment::Input input;
    input.hasDisk = true;
    input.diskUsedFraction = 0.95;
    input.diskFreeBytes = 20'000'000'000;
    input.hasMemory = true;
    input.memoryUsedFraction = 0.95;
    input.loginItemCount = 12;
    input.batteryHealthPercent = 65;
    input.uptimeDays = 15;
    return input;
}

// One text under test. It is produced on demand, once in English and once under the
// pseudo-language, so the callable must rebuild its text on each call rather than keep a string.
struct Row
{
    // A label that only appears in failure messages.
    const char* name;
    std::function<QString()> text;
    // A figure the text carries, kept as it is in every language; null: none.
    const char* figure = nullptr;
};

TEST(EngineTextsTest, everyTextTheEnginesWordIsAMessage)
{
    SystemSnapshot snapshot;
    // 3 days and 4 hours, which is 273,600 seconds; the row expects the figure "3" in its text.
    snapshot.uptime = 3 * 86400 + 4 * 3600;
    // 1,500,000 bytes per second; the row expects the figure "1.5".
    snapshot.netInRate = 1'500'000;
    BatteryInfo battery;
    // 125 minutes is 2 hours 5 minutes, so the row expects "5" in the text.
    battery.timeRemainingMinutes = 125;
    const DownloadOrigin origin{QStringLiteral("example.com")};
    // A home of /home/u and a root of /, so the leftover row can read the label of the first
    // search root.
    const Places places = Places::resolveWith("/home/u", {}, "/", std::nullopt);

    std::vector<Row> rows{
        {"a size in bytes", [] { return Formatting::byteCount(512); }, "512"},
        {"a size of one byte", [] { return Formatting::byteCount(1); }, "1"},
        {"a size in megabytes", [] { return Formatting::byteCount(1'500'000); }, "1.5"},
        {"no size", [] { return Formatting::byteCount(0); }, "0"},
        {"a memory size", [] { return Formatting::memoryByteCount(1'048'576); }, "1"},
        {"a junk category", [] { return JunkKinds::title(JunkKind::userCaches); }},
        {"the disk's remainder", [] { return DiskUsage::assemble({}, 1000).categories.at(0).name; }},
        {"a launch domain", [] { return LaunchDomains::title(LaunchDomain::systemAgent); }},
        {"a detection method", [] { return DetectionMethods::title(DetectionMethod::contentHash); }},
        {"a threat's severity",
         [] { return ThreatSignature::severityTitle(ThreatSignature::Severity::adware); }},
        {"a signing note",
         [] {
             // A signed package with team "T1"; the note must carry "T1" unchanged in every
             // language.
             return CodeSignatureNote::note(
                 {SigningStatus::Signed, QStringLiteral("T1"), CodeSource::package});
         },
         "T1"},
        {"a download note", [&] { return origin.note(); }, "example.com"},
        {"the duplicate search's progress", [] { return DuplicateFinder::progressText(2'000'000); }, "2"},
        {"the user's cron table", [] { return CronScanner::userSourceLabel(); }},
        {"a linked application's refusal", [] { return AppScanner::linkedBundleRefusal(); }},
        {"a maintenance fallback's success",
         [] { return HelperClient::fallbackSuccessMessage(HelperAction::flushDNS); }},
        {"an uptime", [&] { return snapshot.formattedUptime(); }, "3"},
        {"a transfer rate", [&] { return snapshot.formattedNetIn(); }, "1.5"},
        {"a battery's time left", [&] { return battery.formattedTimeRemaining().value_or(QString()); }, "5"},
        {"an error with its context", [] { return Error::posix(ENOENT, QStringLiteral("/x")).description(); },
         "/x"},
        {"a leftover's location", [&] { return LeftoverFinder::searchRoots(places).at(0).label; }},
    };
    // The number of recommendations is counted once, in English. Each row then evaluates the input
    // again when it is called, so its text follows whatever language is active at that moment.
    const std::size_t recommendations = HealthAssessment::evaluate(everythingWrong()).recommendations.size();
    for (std::size_t i = 0; i < recommendations; ++i) {
        // The lambda captures the index by value, so each row fetches its own recommendation after
        // the catalogue changes.
        const auto recommendation = [i] {
            return HealthAssessment::evaluate(everythingWrong()).recommendations.at(i);
        };
        // Each recommendation gives three rows: title, detail and button label.
        rows.push_back({"a health recommendation's title", [=] { return recommendation().title; }});
        rows.push_back({"a health recommendation's detail", [=] { return recommendation().detail; }});
        rows.push_back({"a health recommendation's button", [=] { return recommendation().actionLabel; }});
    }

    // Collected before PseudoLanguage exists, so failure messages can show the English text next
    // to its pseudo form.
    std::vector<QString> english;
    for (const Row& row : rows)
        english.push_back(row.text());
    // Installed only after the English pass and removed when the test ends.
    const PseudoLanguage pseudo;
    ASSERT_TRUE(pseudo.loaded());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString text = rows[i].text();
        EXPECT_TRUE(isPseudo(text)) << rows[i].name << ": " << text.toStdString() << " (English "
                                    << english[i].toStdString() << ")";
        // Only rows that name a figure are checked for it. For example, "a size in megabytes" must
        // still contain "1.5" inside its pseudo wording.
        if (rows[i].figure) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(rows[i].figure)))
                << rows[i].name << ": " << text.toStdString();
        }
    }
}

// What the program records or compares keeps its English whatever the language: a recommendation's
// dismissal key and the stored names that are read back.
TEST(EngineTextsTest, keysAndStoredNamesStayEnglish)
{
    // The ids and raw names below are produced while the pseudo catalogue is active, which is what
    // proves they are not translated.
    const PseudoLanguage pseudo;
    ASSERT_TRUE(pseudo.loaded());
    QStringList ids;
    for (const HealthRecommendation& r : HealthAssessment::evaluate(everythingWrong()).recommendations)
        ids.append(r.id());
    // The ids are compared in the order evaluate() returns them, including the suffix on the
    // restart id.
    EXPECT_EQ(test::utf8(ids),
              test::utf8(QStringList{"Disk is almost full", "Battery is worn out", "Memory is under pressure",
                                     "Lots of startup items", "Time to restart#2"}));

    // toRaw gives the stored form of each enum value, which is read back and compared, so it must
    // not follow the catalogue.
    EXPECT_EQ(LaunchDomains::toRaw(LaunchDomain::userAgent), QStringLiteral("Login items"));
    EXPECT_EQ(DetectionMethods::toRaw(DetectionMethod::cronPersistence), QStringLiteral("Cron job"));
    EXPECT_EQ(ThreatSignature::toRaw(ThreatSignature::Severity::malware), QStringLiteral("Malware"));
}

} // namespace
} // namespace qm
