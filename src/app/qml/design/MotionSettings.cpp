#include "app/qml/design/MotionSettings.h"

#include "app/platform/ContrastPreference.h"
#include "app/platform/SessionBusAddress.h"
#include "core/bus/SignalSubscription.h"
#include "core/jobs/JobPool.h"
#include "core/jobs/PostTo.h"
#include "platform/BoundedReader.h"
#include "platform/Places.h"
#include "platform/ThreadHandOver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace qm {
namespace {

const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGnomeNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKdeNamespace = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");
const QString kGnomeA11yNamespace = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kGnomeContrastKey = QStringLiteral("high-contrast");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kAppearanceContrastKey = QStringLiteral("contrast");

// The value inside however many variants wrap it: the portal's Read answers the setting wrapped once
// more than its type says.
QVariant unwrapped(QVariant value)
{
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

std::optional<bool> asBoolean(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool();
    return std::nullopt;
}

// The portal's contrast: an unsigned 32-bit number (0: no preference, 1: higher); nothing for any
// other type.
std::optional<quint32> asContrast(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<quint32>())
        return value.value<quint32>();
    return std::nullopt;
}

// A speed factor: a number (never text that reads as one), finite and not negative.
std::optional<double> asFactor(const QVariant& value)
{
    const int type = value.metaType().id();
    if (type != QMetaType::Double && type != QMetaType::Float && type != QMetaType::Int &&
        type != QMetaType::UInt && type != QMetaType::LongLong && type != QMetaType::ULongLong)
        return std::nullopt;
    const double factor = value.toDouble();
    if (!std::isfinite(factor) || factor < 0)
        return std::nullopt;
    return factor;
}

// One setting as the portal answers `Read` on `bus`; an invalid value when it gives none in time.
QVariant readSetting(const QDBusConnection& bus, const QString& nameSpace, const QString& key, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kDesktopPortalService, kDesktopPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    call << nameSpace << key;
    // Only a portal that already runs answers: starting one here could start what writes under the
    // home on our behalf.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
        return unwrapped(reply.arguments().constFirst());
    return {};
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("qm-motion-settings-") + QString::number(counter.fetch_add(1));
}

// KDE's factor from the user's kdeglobals, read within its cap (through a link, as dotfile managers
// keep it); nothing when it is missing, too large or says nothing usable.
std::optional<double> readKdeglobalsFactor()
{
    const Path file = Places::current().configHome() / "kdeglobals";
    const Result<QByteArray> text = readBoundedFollowingLinks(file, MotionSettings::kdeglobalsLimit);
    if (!text)
        return std::nullopt;
    return MotionSettings::parseAnimationDurationFactor(*text);
}

// A kdeglobals key or group name without its trailing `[$…]` markers.
QByteArray withoutMarkers(QByteArray name)
{
    while (name.endsWith(']')) {
        const qsizetype open = name.lastIndexOf("[$");
        if (open < 0)
            break;
        name.truncate(open);
    }
    return name.trimmed();
}

} // namespace

// The connections that follow the portal's changes for one MotionSettings. A pool job subscribes
// under the lock only while the object is alive, so the object never goes during a subscription and
// no subscription is made after it went.
struct MotionSettings::Subscriptions
{
    std::mutex mutex;
    MotionSettings* receiver = nullptr; // null once the object is going
    QStringList connections;
};

MotionSettings::MotionSettings(QObject* parent)
    : QObject(parent), m_subscriptions(std::make_shared<Subscriptions>())
{
    m_subscriptions->receiver = this;
    readDesktopPreference(sessionBusAddress());
}

MotionSettings::~MotionSettings()
{
    QStringList connections;
    {
        const std::lock_guard lock(m_subscriptions->mutex);
        m_subscriptions->receiver = nullptr;
        connections.swap(m_subscriptions->connections);
    }
    for (const QString& name : connections)
        QDBusConnection::disconnectFromBus(name);
}

QString MotionSettings::sessionBusAddress()
{
    return qm::sessionBusAddress();
}

std::optional<bool> MotionSettings::readAnimationsEnabled(const QString& busAddress, int timeoutMs)
{
    if (busAddress.isEmpty())
        return std::nullopt;
    const QString name = nextConnectionName();
    std::optional<bool> answer;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(busAddress, name);
        if (bus.isConnected())
            answer = asBoolean(readSetting(bus, kGnomeNamespace, kGnomeKey, timeoutMs));
    }
    QDBusConnection::disconnectFromBus(name);
    return answer;
}

std::optional<double> MotionSettings::parseAnimationDurationFactor(const QByteArray& kdeglobals)
{
    std::optional<double> factor;
    bool inKde = false;
    for (const QByteArray& raw : kdeglobals.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            inKde = close > 0 && withoutMarkers(line.left(close + 1)) == "[KDE]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inKde || equals <= 0 || withoutMarkers(line.left(equals)) != kKdeKey.toLatin1())
            continue;
        bool ok = false;
        const double value = line.mid(equals + 1).trimmed().toDouble(&ok);
        factor = ok && std::isfinite(value) && value >= 0 ? std::optional<double>(value) : std::nullopt;
    }
    return factor;
}

void MotionSettings::readDesktopPreference(const QString& busAddress)
{
    const QPointer<MotionSettings> self(this);
    // QtDBus refuses a slot whose argument types have no registered metatype, and nothing else in the
    // program may have used QDBusVariant yet.
    qRegisterMetaType<QDBusVariant>();
    const quint64 readStart = m_announcements;
    startJob(jobPool(), [self, subscriptions = m_subscriptions, busAddress, readStart] {
        Answers answers;
        if (!busAddress.isEmpty()) {
            const QString name = nextConnectionName();
            bool kept = false;
            {
                const QDBusConnection bus = QDBusConnection::connectToBus(busAddress, name);
                if (bus.isConnected()) {
                    {
                        const std::lock_guard lock(subscriptions->mutex);
                        // Only the portal's shape is delivered: one of another shape would fail to
                        // fill the slot's variant, which QtDBus answers by aborting.
                        const BusSignal changed{kDesktopPortalService, kDesktopPortalPath, kSettingsInterface,
                                                QStringLiteral("SettingChanged"), QStringLiteral("ssv")};
                        if (subscriptions->receiver != nullptr &&
                            subscribeToSignal(bus, changed, subscriptions->receiver,
                                              SLOT(settingChanged(QString, QString, QDBusVariant)))) {
                            subscriptions->connections.append(name);
                            kept = true;
                        }
                    }
                    answers.animationsEnabled =
                        asBoolean(readSetting(bus, kGnomeNamespace, kGnomeKey, readTimeoutMs));
                    answers.durationFactor =
                        asFactor(readSetting(bus, kKdeNamespace, kKdeKey, readTimeoutMs));
                    answers.gnomeHighContrast =
                        asBoolean(readSetting(bus, kGnomeA11yNamespace, kGnomeContrastKey, readTimeoutMs));
                    answers.appearanceContrast = asContrast(
                        readSetting(bus, kAppearanceNamespace, kAppearanceContrastKey, readTimeoutMs));
                }
            }
            if (!kept)
                QDBusConnection::disconnectFromBus(name);
        }
        if (!answers.durationFactor)
            answers.durationFactor = readKdeglobalsFactor();
        postTo(self, [answers, readStart](MotionSettings& settings) {
            settings.applyDesktopPreference(answers, readStart);
        });
    });
}

void MotionSettings::applyDesktopPreference(const Answers& answers, quint64 readStart)
{
    if (answers.animationsEnabled && m_announced.animationsEnabled <= readStart)
        m_animationsEnabled = answers.animationsEnabled;
    if (answers.durationFactor && m_announced.durationFactor <= readStart)
        m_durationFactor = answers.durationFactor;
    if (answers.gnomeHighContrast && m_announced.gnomeHighContrast <= readStart)
        m_gnomeHighContrast = answers.gnomeHighContrast;
    if (answers.appearanceContrast && m_announced.appearanceContrast <= readStart)
        m_appearanceContrast = answers.appearanceContrast;
    follow();
    emit preferenceRead();
}

void MotionSettings::settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    const QVariant setting = unwrapped(value.variant());
    const quint64 now = m_announcements + 1;
    if (nameSpace == kGnomeNamespace && key == kGnomeKey) {
        if (const std::optional<bool> enabled = asBoolean(setting)) {
            m_animationsEnabled = enabled;
            m_announced.animationsEnabled = m_announcements = now;
        }
    } else if (nameSpace == kKdeNamespace && key == kKdeKey) {
        if (const std::optional<double> factor = asFactor(setting)) {
            m_durationFactor = factor;
            m_announced.durationFactor = m_announcements = now;
        }
    } else if (nameSpace == kGnomeA11yNamespace && key == kGnomeContrastKey) {
        if (const std::optional<bool> high = asBoolean(setting)) {
            m_gnomeHighContrast = high;
            m_announced.gnomeHighContrast = m_announcements = now;
        }
    } else if (nameSpace == kAppearanceNamespace && key == kAppearanceContrastKey) {
        if (const std::optional<quint32> contrast = asContrast(setting)) {
            m_appearanceContrast = contrast;
            m_announced.appearanceContrast = m_announcements = now;
        }
    } else {
        return;
    }
    follow();
}

void MotionSettings::follow()
{
    if (!m_written)
        publish((m_animationsEnabled && !*m_animationsEnabled) ||
                (m_durationFactor && *m_durationFactor == 0.0));
    if (!m_contrastWritten)
        publishContrast((m_gnomeHighContrast && *m_gnomeHighContrast) ||
                        (m_appearanceContrast && *m_appearanceContrast == 1));
}

void MotionSettings::setReduceMotion(bool reduce)
{
    m_written = true;
    publish(reduce);
}

void MotionSettings::setHighContrast(bool high)
{
    m_contrastWritten = true;
    publishContrast(high);
}

void MotionSettings::publishContrast(bool high)
{
    if (high == m_highContrast)
        return;
    m_highContrast = high;
    ContrastPreference::instance()->setHighContrast(high);
    emit highContrastChanged();
}

void MotionSettings::publish(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    emit reduceMotionChanged();
}

} // namespace qm
