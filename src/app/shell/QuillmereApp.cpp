/*
 * Fills in defaults for any service left empty, then routes desktop open failures out through its
 * own `openFailed` signal and starts the update service. The onboarding flag is read from and
 * written to the user settings on every access, with no copy kept in memory. The factory calls
 * create per-window and per-page objects with C++ ownership, so the QML engine never deletes them;
 * `releaseLoop` ends the page loops.
 */
#include "app/shell/QuillmereApp.h"

#include "app/models/BatteryPoller.h"
#include "app/models/PerformanceViewModel.h"
#include "app/models/StatisticsLoop.h"
#include "app/platform/DesktopOpenFailures.h"
#include "app/shell/ModuleModels.h"
#include "app/shell/ProductLinks.h"
#include "core/permissions/FullDiskAccessWatch.h"
#include "core/system/MacHealth.h"
#include "platform/SoftwareUpdater.h"

#include <QDesktopServices>
#include <QPointer>
#include <QQmlEngine>
#include <QSettings>

#include <utility>

namespace qm {
namespace {

const QString kOnboardingKey = QStringLiteral("hasSeenPermissionsOnboarding");

// Every call opens the same user-scope store under the same two names, so reads and writes always
// meet.
QSettings userSettings()
{
    return QSettings(QStringLiteral("Vellora"), QStringLiteral("Quillmere"));
}

} // namespace

QuillmereApp::QuillmereApp(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_firstFrame(m_services.firstFrame != nullptr ? m_services.firstFrame : &m_shownFrame)
{
    if (!m_services.fullDiskAccessProbe)
        m_services.fullDiskAccessProbe = FullDiskAccessWatch::lastKnown(this, Places::current(), [](bool) {});
    if (!m_services.openUrl)
        m_services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (!m_services.storageReader)
        m_services.storageReader = &MacHealth::current;
    connect(&DesktopOpenFailures::instance(), &DesktopOpenFailures::failed, this, &QuillmereApp::openFailed);
    m_services.updater.start();
}

QuillmereApp::~QuillmereApp() = default;

bool QuillmereApp::hasSeenPermissionsOnboarding() const
{
    return userSettings().value(kOnboardingKey, false).toBool();
}

void QuillmereApp::setHasSeenPermissionsOnboarding(bool seen)
{
    // An unchanged value writes nothing and sends no signal.
    if (seen == hasSeenPermissionsOnboarding())
        return;
    QSettings settings = userSettings();
    settings.setValue(kOnboardingKey, seen);
    // `sync` writes the value to disk at once instead of waiting for the settings object to go
    // away.
    settings.sync();
    emit hasSeenPermissionsOnboardingChanged();
}

QString QuillmereApp::version() const
{
    // `QM_APP_VERSION` must expand to a string literal for `QStringLiteral` to accept it.
    return QStringLiteral(QM_APP_VERSION);
}

QVariantList QuillmereApp::aboutCreditLines() const
{
    QVariantList lines;
    for (const ProductLinks::CreditLine& line : ProductLinks::aboutCreditLines())
        lines.append(QVariantMap{{QStringLiteral("text"), line.text},
                                 {QStringLiteral("html"), line.html},
                                 {QStringLiteral("url"), line.url}});
    return lines;
}

bool QuillmereApp::isFullDiskAccessGranted() const
{
    // After the constructor the probe is never empty, so this call needs no check.
    return m_services.fullDiskAccessProbe();
}

void QuillmereApp::checkForUpdates()
{
    m_services.updater.checkForUpdates();
}

void QuillmereApp::openGuide() const
{
    open(ProductLinks::guideURL());
}

void QuillmereApp::openSupport() const
{
    open(ProductLinks::supportURL());
}

void QuillmereApp::open(const QUrl& url) const
{
    // Covers the case where the opener reports that no handler took the address;
    // `DesktopOpenFailures` then raises `failed`, which reaches `openFailed`.
    if (!m_services.openUrl(url))
        DesktopOpenFailures::instance().addressNotOpened(url);
}

void QuillmereApp::openLink(const QUrl& url) const
{
    const QString scheme = url.scheme();
    // Any other scheme, and an invalid address, is dropped without a signal.
    if (url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        open(url);
}

ModuleModels* QuillmereApp::createModuleModels(QObject* owner)
{
    ModuleModels::Services services{m_services.clock, m_services.activity, m_services.storageReader};
    services.diskVolume = m_services.diskVolume;
    services.folderPicker = m_services.folderPicker;
    services.firstFrame = m_firstFrame;
    auto* models = new ModuleModels(services, owner);
    // With C++ ownership the engine never deletes the container; only `owner`, its parent, does.
    QQmlEngine::setObjectOwnership(models, QQmlEngine::CppOwnership);
    return models;
}

StatisticsLoop* QuillmereApp::createPerformanceStatsLoop(PerformanceViewModel* model, QObject* owner)
{
    // If the model is gone, `refreshStats` is not called and `finished` is never invoked.
    auto sample = [model = QPointer<PerformanceViewModel>(model)](std::function<void()> finished) {
        if (model != nullptr)
            model->refreshStats(std::move(finished));
    };
    auto* loop = new StatisticsLoop(m_services.clock, m_services.activity, StatisticsLoop::kPerformancePause,
                                    std::move(sample), owner);
    QQmlEngine::setObjectOwnership(loop, QQmlEngine::CppOwnership);
    return loop;
}

BatteryPoller* QuillmereApp::createBatteryPoller(QObject* owner)
{
    auto* poller = new BatteryPoller(
        BatteryPoller::Services{m_services.clock, m_services.activity, m_services.powerSupplyRoot}, owner);
    QQmlEngine::setObjectOwnership(poller, QQmlEngine::CppOwnership);
    return poller;
}

void QuillmereApp::releaseLoop(QObject* loop)
{
    // `deleteLater` defers the deletion to the event loop, so a loop that is still inside one of
    // its own callbacks is not deleted under itself.
    if (loop != nullptr)
        loop->deleteLater();
}

} // namespace qm
