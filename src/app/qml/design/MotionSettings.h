#pragma once

#include <QByteArray>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace qm {

// The desktop's motion and contrast preferences, followed as they change. Whether looping effects
// (shimmer, pulsing head and rings, the scan ring's sweep) should stand still: the desktop's
// reduce-motion preference. Reduce motion when GNOME's
// `org.gnome.desktop.interface enable-animations` is off or KDE's animation speed
// (`AnimationDurationFactor` of kdeglobals' [KDE] group) is 0 ("instant"). Both are asked of the
// desktop's settings portal on the session bus, whose `SettingChanged` signal is then followed; when
// the portal does not answer KDE's, `$XDG_CONFIG_HOME/kdeglobals` is read once (bounded) instead.
// Nothing runs as a child and nothing is written under the home (a `gsettings` child makes dconf
// write its cache there); no portal is started. Motion stays on until an answer says otherwise, and
// stays on without a session bus, without a running portal or with answers of another type. One-shot
// effects ignore it. Whether the design system draws its high-contrast palette: GNOME's
// `org.gnome.desktop.a11y.interface high-contrast`, or the portal's own `org.freedesktop.appearance
// contrast` (1: higher) where a newer portal has it, asked on the same connection and followed the
// same way; off until an answer says otherwise. Available in QML as the singleton `MotionSettings`;
// tests and the gallery may write `reduceMotion` and `highContrast`, and a written value is never
// replaced by a later answer or change.
class MotionSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // True when looping effects should rest in place. Writable, so a test can force either value.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // True when text and outlines should use the high-contrast palette. Writable, as above.
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY highContrastChanged)

public:
    // How long the portal may take to answer before the preference counts as unknown (milliseconds).
    static constexpr int readTimeoutMs = 1000;
    // The largest kdeglobals read (bytes); a larger file counts as no answer.
    static constexpr qint64 kdeglobalsLimit = 512 * 1024;

    // Motion on; asks the session's portal in the background (readDesktopPreference()).
    explicit MotionSettings(QObject* parent = nullptr);
    // Stops following the desktop's changes and closes the connections it opened.
    ~MotionSettings() override;

    // The session bus address to ask, from DBUS_SESSION_BUS_ADDRESS (its "unix:" entries only: an
    // "autolaunch:" entry starts dbus-launch, which writes under the home, and "unixexec:" starts a
    // program), else "unix:path=$XDG_RUNTIME_DIR/bus" when a socket is there; empty when there is none.
    // Reads the environment and one status; opens nothing.
    static QString sessionBusAddress();

    // `enable-animations` as the settings portal (`org.freedesktop.portal.Settings.Read`) on the bus at
    // `busAddress` answers it: the boolean it holds, nothing when the bus cannot be reached, no portal
    // is running (none is started for this), the call fails or exceeds `timeoutMs`, or the value is not
    // a boolean. Connects a private connection of its own and closes it again; blocks up to the
    // timeout (after the connection), so call it off the GUI thread. Safe on any thread.
    static std::optional<bool> readAnimationsEnabled(const QString& busAddress,
                                                     int timeoutMs = readTimeoutMs);

    // KDE's animation speed factor in the text of a kdeglobals file: the last `AnimationDurationFactor`
    // of a [KDE] group (a `[$i]` marker on the key or group allowed), when it is a finite number of at
    // least 0; nothing otherwise. Pure.
    static std::optional<double> parseAnimationDurationFactor(const QByteArray& kdeglobals);

    // Asks `busAddress` on a pool thread and returns at once: subscribes to the portal's
    // `SettingChanged` (kept until this object goes), then reads both settings on the same connection
    // (so no change after the answers is missed), and falls back to kdeglobals for KDE's. The answers
    // are applied on this object's thread unless `reduceMotion` was written meanwhile or the object is
    // gone; a setting `SettingChanged` announced after the read began keeps the announced value. A
    // subscription QtDBus refuses is logged. `preferenceRead` is emitted when the read ends, whatever it
    // found. An empty address reads only kdeglobals.
    void readDesktopPreference(const QString& busAddress);

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    bool highContrast() const { return m_highContrast; }
    void setHighContrast(bool high);

signals:
    void reduceMotionChanged();
    void highContrastChanged();
    // A read started by readDesktopPreference has ended (with or without an answer).
    void preferenceRead();

private slots:
    // The portal's `SettingChanged(namespace, key, value)`; keys other than the four read are ignored.
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    struct Subscriptions;

    // What one read of the desktop found; a member without an answer stays as last heard.
    struct Answers
    {
        std::optional<bool> animationsEnabled;
        std::optional<double> durationFactor;
        std::optional<bool> gnomeHighContrast;
        std::optional<quint32> appearanceContrast;
    };

    // When each setting was last announced by `SettingChanged`, as a count of announcements (0: never).
    struct Announced
    {
        quint64 animationsEnabled = 0;
        quint64 durationFactor = 0;
        quint64 gnomeHighContrast = 0;
        quint64 appearanceContrast = 0;
    };

    // Applies a read's answers, except those a setting announced after the read began (`readStart`, the
    // count of announcements then) replaced: the announcement is newer than what the read saw.
    void applyDesktopPreference(const Answers& answers, quint64 readStart);
    void follow();
    void publish(bool reduce);
    void publishContrast(bool high);

    bool m_reduceMotion = false;
    bool m_written = false; // set by setReduceMotion: a later answer from the desktop does not replace it
    std::optional<bool> m_animationsEnabled; // GNOME's, as last heard
    std::optional<double> m_durationFactor;  // KDE's, as last heard
    bool m_highContrast = false;
    bool m_contrastWritten = false;                 // set by setHighContrast, as m_written for motion
    std::optional<bool> m_gnomeHighContrast;        // GNOME's high-contrast, as last heard
    std::optional<quint32> m_appearanceContrast;    // the portal's contrast (0 none, 1 higher), as last heard
    std::shared_ptr<Subscriptions> m_subscriptions; // shared with the pool jobs that subscribe
    quint64 m_announcements = 0;                    // how many known settings `SettingChanged` announced
    Announced m_announced;
};

} // namespace qm
