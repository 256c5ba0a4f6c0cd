// The reduce-motion and high-contrast preferences as the desktop's settings portal answers them on a
// private session bus, with a stand-in portal in this process; which bus address is asked; and that no
// portal is started.
#include "app/qml/design/MotionSettings.h"

#include "support/EventLoopWait.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace qm {
namespace {

// Sets (or, with nothing, unsets) an environment variable for the life of the object, then puts the
// old state back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// The settings portal: answers Read of a setting named in `answers` ("namespace key") with its value,
// of KDE's animation speed with `kdeAnswer` and of anything else with `answer` (an error when it is
// invalid, nothing at all when `silent`), and remembers what it was asked.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant answer;
    QVariant kdeAnswer;
    QHash<QString, QVariant> answers;
    bool silent = false;
    QStringList asked;
    // A setting ("namespace key") whose Read is held until `release` answers it with `answers`' value.
    QString held;
    std::optional<QDBusMessage> heldCall;

    // Answers the held Read now; false when none waits.
    bool release()
    {
        if (!heldCall)
            return false;
        const QDBusMessage call = *std::exchange(heldCall, std::nullopt);
        const QVariant value = answers.value(held);
        return QDBusConnection(QStringLiteral("portal"))
            .send(call.createReply(QVariant::fromValue(QDBusVariant(value))));
    }

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        asked.append(nameSpace + QLatin1Char(' ') + key);
        if (silent) {
            setDelayedReply(true); // and never answered
            return {};
        }
        const QString setting = nameSpace + QLatin1Char(' ') + key;
        if (setting == held) {
            setDelayedReply(true);
            heldCall = message();
            return {};
        }
        const QVariant& value = answers.contains(setting)                         ? answers[setting]
                                : key == QLatin1String("AnimationDurationFactor") ? kdeAnswer
                                                                                  : answer;
        if (!value.isValid())
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("no such key"));
        return QDBusVariant(value);
    }
};

// A private session bus for one test, on which this process serves the stand-in portal.
class PrivateBus : public test::PrivateSessionBus
{
public:
    // Serves `portal` as the desktop's portal.
    bool serve(FakePortal& portal)
    {
        QDBusConnection bus = connect(QStringLiteral("portal"));
        return bus.isConnected() &&
               bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                  QDBusConnection::ExportAllSlots) &&
               bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // Announces a change of one setting as the portal does (`SettingChanged`, the value as a variant).
    bool announce(const QString& nameSpace, const QString& key, const QVariant& value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
        return QDBusConnection(QStringLiteral("portal")).send(signal);
    }

    // Sends `SettingChanged` with `arguments` as they are, whatever their shape.
    bool announceRaw(const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal.setArguments(arguments);
        return QDBusConnection(QStringLiteral("portal")).send(signal);
    }

    // An activatable portal: a service file whose program leaves `marker` when the bus starts it.
    void activatablePortal(const QString& marker)
    {
        const QString program = folder() + QStringLiteral("/portal.sh");
        QFile script(program);
        if (!script.open(QIODevice::WriteOnly) ||
            script.write("#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n") < 0)
            ADD_FAILURE() << "cannot write the portal stand-in";
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile service(serviceFolder() + QStringLiteral("/org.freedesktop.portal.Desktop.service"));
        if (!service.open(QIODevice::WriteOnly) ||
            service.write("[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=" +
                          QFile::encodeName(program) + "\n") < 0)
            ADD_FAILURE() << "cannot write the service file";
    }
};

// Runs the blocking read on another thread while this one serves the stand-in portal.
std::optional<bool> readWhileServing(const QString& address)
{
    std::future<std::optional<bool>> read = std::async(
        std::launch::async, [address] { return MotionSettings::readAnimationsEnabled(address, 2000); });
    EXPECT_TRUE(
        test::settle([&] { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return read.get();
}

// A private bus with the stand-in portal served on it.
class MotionSettingsPortal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.started)
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        ASSERT_TRUE(bus.serve(portal));
    }

    PrivateBus bus;
    FakePortal portal;
};

// Settings that read motion on from the stand-in portal (GNOME's animations on, KDE's speed normal), with
// no other source of the setting, and now follow what the portal announces.
class MotionSettingsFollowing : public MotionSettingsPortal
{
protected:
    void SetUp() override
    {
        MotionSettingsPortal::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        portal.answer = QVariant::fromValue(QDBusVariant(true));
        portal.kdeAnswer = QVariant::fromValue(QDBusVariant(1.0));
        portal.answers[QStringLiteral("org.gnome.desktop.a11y.interface high-contrast")] =
            QVariant::fromValue(QDBusVariant(false));
        QSignalSpy read(&settings, &MotionSettings::preferenceRead);
        settings.readDesktopPreference(bus.address);
        ASSERT_TRUE(test::settle([&] { return read.count() == 2; }));
        ASSERT_FALSE(settings.reduceMotion());
        ASSERT_FALSE(settings.highContrast());
    }

    QTemporaryDir config;
    const ScopedEnv configHome{"XDG_CONFIG_HOME", QFile::encodeName(config.path())};
    const ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    const ScopedEnv runtime{"XDG_RUNTIME_DIR", std::nullopt};
    MotionSettings settings;
};

TEST_F(MotionSettingsPortal, OnlyABooleanFromThePortalDecides)
{
    const struct
    {
        const char* what;
        QVariant answer;
        std::optional<bool> enabled;
    } cases[] = {
        {"on, wrapped once more as the portal does", QVariant::fromValue(QDBusVariant(true)), true},
        {"off, wrapped once more", QVariant::fromValue(QDBusVariant(false)), false},
        {"off, wrapped once", QVariant(false), false},
        {"a string", QVariant(QStringLiteral("false")), std::nullopt},
        {"a number", QVariant(0), std::nullopt},
        {"an error", QVariant(), std::nullopt},
    };
    for (const auto& c : cases) {
        portal.answer = c.answer;
        EXPECT_EQ(readWhileServing(bus.address), c.enabled) << c.what;
    }
    EXPECT_EQ(portal.asked.size(), std::size(cases));
    EXPECT_EQ(portal.asked.value(0), QStringLiteral("org.gnome.desktop.interface enable-animations"));

    portal.silent = true;
    EXPECT_EQ(readWhileServing(bus.address), std::nullopt) << "a portal that never answers";
}

TEST(MotionSettings, WithoutARunningPortalMotionStaysOnAndNoneIsStarted)
{
    PrivateBus bus;
    if (!bus.started)
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("portal-started"));
    bus.activatablePortal(marker);
    EXPECT_EQ(MotionSettings::readAnimationsEnabled(bus.address), std::nullopt);
    {
        // Nor does following the portal's changes start it.
        const ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
        MotionSettings settings;
        QSignalSpy read(&settings, &MotionSettings::preferenceRead);
        settings.readDesktopPreference(bus.address);
        EXPECT_TRUE(test::settle([&] { return read.count() == 2; }));
    }
    QThread::msleep(300); // time for a started program to leave its mark
    EXPECT_FALSE(QFile::exists(marker)) << "the read started the portal";

    EXPECT_EQ(MotionSettings::readAnimationsEnabled(QString()), std::nullopt);
    EXPECT_EQ(MotionSettings::readAnimationsEnabled(QStringLiteral("unix:path=") + folder.filePath("no-bus")),
              std::nullopt);
}

TEST_F(MotionSettingsPortal, TheAnswerArrivesInTheBackgroundAndAWrittenValueWins)
{
    portal.answer = QVariant::fromValue(QDBusVariant(false));
    QTemporaryDir config;
    const ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    {
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
        MotionSettings settings;
        QSignalSpy read(&settings, &MotionSettings::preferenceRead);
        EXPECT_FALSE(settings.reduceMotion()) << "motion on until an answer";
        ASSERT_TRUE(test::settle([&] { return read.count() == 1; }));
        EXPECT_FALSE(settings.reduceMotion()) << "no session bus: motion on";

        settings.readDesktopPreference(bus.address);
        EXPECT_FALSE(settings.reduceMotion()) << "the read does not block";
        ASSERT_TRUE(test::settle([&] { return read.count() == 2; }));
        EXPECT_TRUE(settings.reduceMotion()) << "animations off: reduce motion";
    }

    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    MotionSettings settings;
    QSignalSpy read(&settings, &MotionSettings::preferenceRead);
    QSignalSpy changed(&settings, &MotionSettings::reduceMotionChanged);
    settings.setReduceMotion(false); // as a test or the gallery does, before the answer lands
    ASSERT_TRUE(test::settle([&] { return read.count() == 1; }));
    EXPECT_FALSE(settings.reduceMotion()) << "a written value is not replaced by the desktop's";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(portal.asked.size(), 8) << "the default address is the session's, asked for all four settings";

    settings.setReduceMotion(true);
    settings.setReduceMotion(true);
    EXPECT_TRUE(settings.reduceMotion());
    settings.setReduceMotion(false);
    EXPECT_EQ(changed.count(), 2) << "a write of the same value is not a change";
}

// Writes `text` as kdeglobals in `folder` (nothing: no file).
void writeKdeglobals(const QTemporaryDir& folder, const std::optional<QByteArray>& text)
{
    QFile file(folder.filePath(QStringLiteral("kdeglobals")));
    if (!text) {
        file.remove();
        return;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*text) != text->size())
        ADD_FAILURE() << "cannot write kdeglobals";
}

// GNOME's and KDE's settings as the portal answers them at the start, and kdeglobals where the portal
// has no answer for KDE's.
TEST_F(MotionSettingsPortal, GnomesAndKdesSettingsAtTheStartWithKdeglobalsAsFallback)
{
    QTemporaryDir config;
    const ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    const QByteArray instant = "[General]\nAnimationDurationFactor=1\n[KDE]\nAnimationDurationFactor=0\n";
    const QByteArray normal = "[KDE]\nAnimationDurationFactor=1\n";
    const QVariant on = QVariant::fromValue(QDBusVariant(true));
    const QVariant off = QVariant::fromValue(QDBusVariant(false));
    const struct
    {
        const char* what;
        bool bus;
        QVariant gnome;
        QVariant kde;
        std::optional<QByteArray> kdeglobals;
        bool reduce;
    } cases[] = {
        {"GNOME animates, KDE's speed normal", true, on, QVariant::fromValue(QDBusVariant(1.0)), instant,
         false},
        {"KDE's speed instant", true, on, QVariant::fromValue(QDBusVariant(0.0)), std::nullopt, true},
        {"GNOME's animations off", true, off, QVariant::fromValue(QDBusVariant(1.0)), normal, true},
        {"KDE's speed a text", true, on, QVariant::fromValue(QDBusVariant(QStringLiteral("0"))), normal,
         false},
        {"no KDE answer: kdeglobals says instant", true, on, QVariant(), instant, true},
        {"no KDE answer: kdeglobals says normal", true, on, QVariant(), normal, false},
        {"no KDE answer and no kdeglobals", true, on, QVariant(), std::nullopt, false},
        {"no bus: kdeglobals says instant", false, QVariant(), QVariant(), instant, true},
        {"no bus and no kdeglobals", false, QVariant(), QVariant(), std::nullopt, false},
    };
    for (const auto& c : cases) {
        portal.answer = c.gnome;
        portal.kdeAnswer = c.kde;
        writeKdeglobals(config, c.kdeglobals);
        MotionSettings settings;
        QSignalSpy read(&settings, &MotionSettings::preferenceRead);
        ASSERT_TRUE(test::settle([&] { return read.count() == 1; })) << c.what;
        settings.readDesktopPreference(c.bus ? bus.address : QString());
        ASSERT_TRUE(test::settle([&] { return read.count() == 2; })) << c.what;
        EXPECT_EQ(settings.reduceMotion(), c.reduce) << c.what;
    }
}

// One change the stand-in portal announces, and the followed value expected after it.
struct Step
{
    const char* what;
    QString nameSpace;
    QString key;
    QVariant value;
    bool after;
};

// Announces `steps` in order and expects `seen` (the values announced by the settings' change signal)
// to become the changes the steps make, each once.
void expectFollowed(PrivateBus& bus, const std::vector<Step>& steps, const std::vector<bool>& seen)
{
    std::vector<bool> expected;
    bool now = false;
    for (const Step& step : steps) {
        ASSERT_TRUE(bus.announce(step.nameSpace, step.key, step.value)) << step.what;
        if (step.after != now)
            expected.push_back(step.after);
        now = step.after;
    }
    // One connection delivers the changes in order: the last one's arrival means every one arrived.
    EXPECT_TRUE(test::settle([&] { return seen.size() >= expected.size(); }));
    EXPECT_EQ(seen, expected);
}

// Each change the portal announces is followed, in order; a change of another key or of a value of
// another type changes nothing.
TEST_F(MotionSettingsFollowing, FollowsTheChangesThePortalAnnounces)
{
    std::vector<bool> seen;
    QObject::connect(&settings, &MotionSettings::reduceMotionChanged,
                     [&] { seen.push_back(settings.reduceMotion()); });

    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const QString animations = QStringLiteral("enable-animations");
    const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
    const QString speed = QStringLiteral("AnimationDurationFactor");
    // Each with whether motion is reduced after it.
    const std::vector<Step> steps{
        {"GNOME's animations off", gnome, animations, false, true},
        {"and on again", gnome, animations, true, false},
        {"KDE's speed instant", kde, speed, 0.0, true},
        {"another key of GNOME's", gnome, QStringLiteral("clock-format"), QStringLiteral("24h"), true},
        {"KDE's speed as a text", kde, speed, QStringLiteral("1"), true},
        {"GNOME's animations as a text", gnome, animations, QStringLiteral("true"), true},
        {"a negative speed", kde, speed, -1.0, true},
        {"KDE's speed normal", kde, speed, 1.0, false},
        {"KDE's speed halved", kde, speed, 0.5, false},
        {"another namespace", QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
         QVariant(1u), false},
        {"GNOME's off while KDE's animates", gnome, animations, false, true},
        {"KDE's instant as well", kde, speed, 0.0, true},
        {"GNOME's on while KDE's is instant", gnome, animations, true, true},
        {"KDE's speed slower", kde, speed, 1.25, false},
    };
    expectFollowed(bus, steps, seen);
}

// A `SettingChanged` of another shape than the portal's (a bare dictionary where the value's variant
// belongs, a missing value) is passed over without taking the program down, and a well-formed change
// after it is still followed.
TEST_F(MotionSettingsFollowing, ASignalOfAnotherShapeIsPassedOver)
{
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const QString animations = QStringLiteral("enable-animations");
    const QVariantMap bare{{QStringLiteral("enable-animations"), false}};
    const struct
    {
        const char* what;
        QVariantList arguments;
    } malformed[] = {
        {"ssa{sv}", {gnome, animations, QVariant::fromValue(bare)}},
        {"ss", {gnome, animations}},
        {"ssb", {gnome, animations, false}},
    };
    for (const auto& signal : malformed)
        ASSERT_TRUE(bus.announceRaw(signal.arguments)) << signal.what;
    // One connection delivers in order: once the well-formed change is followed, the others were passed.
    ASSERT_TRUE(bus.announce(gnome, animations, false));
    EXPECT_TRUE(test::settle([&] { return settings.reduceMotion(); }));
}

// High contrast as the portal answers it at the start, on the connection that reads motion: GNOME's
// high-contrast, or the portal's own contrast where a newer portal has it; only values of the right
// type decide, and without an answer the default palette stays.
TEST_F(MotionSettingsPortal, HighContrastAtTheStartFromGnomesSettingOrThePortalsContrast)
{
    QTemporaryDir config;
    const ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    const QString gnomeKey = QStringLiteral("org.gnome.desktop.a11y.interface high-contrast");
    const QString portalKey = QStringLiteral("org.freedesktop.appearance contrast");
    const auto wrapped = [](const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); };
    const struct
    {
        const char* what;
        QVariant gnome;
        QVariant contrast;
        bool high;
    } cases[] = {
        {"GNOME's on, no portal contrast (Debian 12's portals)", wrapped(true), QVariant(), true},
        {"GNOME's off", wrapped(false), QVariant(), false},
        {"the portal's contrast higher", QVariant(), wrapped(1u), true},
        {"the portal's contrast without preference", QVariant(), wrapped(0u), false},
        {"GNOME's off, the portal's higher", wrapped(false), wrapped(1u), true},
        {"GNOME's on, the portal's without preference", wrapped(true), wrapped(0u), true},
        {"GNOME's as a text", wrapped(QStringLiteral("true")), QVariant(), false},
        {"the portal's as a signed number", QVariant(), wrapped(1), false},
        {"neither answers", QVariant(), QVariant(), false},
    };
    for (const auto& c : cases) {
        portal.answer = QVariant::fromValue(QDBusVariant(true));
        portal.answers[gnomeKey] = c.gnome;
        portal.answers[portalKey] = c.contrast;
        MotionSettings settings;
        QSignalSpy read(&settings, &MotionSettings::preferenceRead);
        ASSERT_TRUE(test::settle([&] { return read.count() == 1; })) << c.what;
        EXPECT_FALSE(settings.highContrast()) << c.what << ": the default palette until an answer";
        settings.readDesktopPreference(bus.address);
        ASSERT_TRUE(test::settle([&] { return read.count() == 2; })) << c.what;
        EXPECT_EQ(settings.highContrast(), c.high) << c.what;
        EXPECT_FALSE(settings.reduceMotion()) << c.what << ": motion is a setting of its own";
    }
    EXPECT_TRUE(portal.asked.contains(gnomeKey));
    EXPECT_TRUE(portal.asked.contains(portalKey));
}

// Each change of either contrast setting the portal announces is followed, in order; motion changes
// leave the palette, and a written value is not replaced by a later change.
TEST_F(MotionSettingsFollowing, FollowsTheContrastChangesThePortalAnnounces)
{
    std::vector<bool> seen;
    QObject::connect(&settings, &MotionSettings::highContrastChanged,
                     [&] { seen.push_back(settings.highContrast()); });
    const QString a11y = QStringLiteral("org.gnome.desktop.a11y.interface");
    const QString contrast = QStringLiteral("high-contrast");
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    const QString portalContrast = QStringLiteral("contrast");
    // Each with whether the high-contrast palette is in force after it.
    const std::vector<Step> steps{
        {"GNOME's high contrast on", a11y, contrast, true, true},
        {"GNOME's animations off", QStringLiteral("org.gnome.desktop.interface"),
         QStringLiteral("enable-animations"), false, true},
        {"GNOME's high contrast off", a11y, contrast, false, false},
        {"the portal's contrast higher", appearance, portalContrast, QVariant(1u), true},
        {"GNOME's as a text", a11y, contrast, QStringLiteral("false"), true},
        {"the portal's as a text", appearance, portalContrast, QStringLiteral("0"), true},
        {"the portal's without preference", appearance, portalContrast, QVariant(0u), false},
        {"another key of the same namespace", a11y, QStringLiteral("show-status-shapes"), true, false},
        {"GNOME's on again", a11y, contrast, true, true},
    };
    expectFollowed(bus, steps, seen);

    settings.setHighContrast(false);
    ASSERT_TRUE(bus.announce(a11y, contrast, false));
    ASSERT_TRUE(bus.announce(a11y, contrast, true));
    // A motion change after them tells when both have been delivered.
    ASSERT_TRUE(bus.announce(QStringLiteral("org.gnome.desktop.interface"),
                             QStringLiteral("enable-animations"), false));
    ASSERT_TRUE(test::settle([&] { return settings.reduceMotion(); }));
    EXPECT_FALSE(settings.highContrast()) << "a written value is not replaced by the desktop's";
}

// A change the portal announces while the start-up read is on its way is newer than that read's
// answer: the answer read before it does not put the old value back.
TEST_F(MotionSettingsFollowing, AnAnnouncedChangeWinsOverAnAnswerReadBeforeIt)
{
    const QString a11y = QStringLiteral("org.gnome.desktop.a11y.interface");
    const QString contrast = QStringLiteral("high-contrast");
    portal.held = a11y + QLatin1Char(' ') + contrast;
    QSignalSpy read(&settings, &MotionSettings::preferenceRead);
    settings.readDesktopPreference(bus.address);
    ASSERT_TRUE(test::settle([&] { return portal.heldCall.has_value(); }));
    ASSERT_TRUE(bus.announce(a11y, contrast, true));
    ASSERT_TRUE(bus.announce(QStringLiteral("org.gnome.desktop.interface"),
                             QStringLiteral("enable-animations"), false));
    ASSERT_TRUE(test::settle([&] { return settings.highContrast() && settings.reduceMotion(); }));
    ASSERT_TRUE(portal.release()); // answers high contrast off, as it was when the read began
    ASSERT_TRUE(test::settle([&] { return read.count() == 1; }));
    EXPECT_TRUE(settings.highContrast()) << "the announced high contrast is kept";
    EXPECT_TRUE(settings.reduceMotion()) << "the announced animations off are kept";

    // A read begun after the announcements is newer than them.
    portal.held.clear();
    settings.readDesktopPreference(bus.address);
    ASSERT_TRUE(test::settle([&] { return read.count() == 2; }));
    EXPECT_FALSE(settings.highContrast());
    EXPECT_FALSE(settings.reduceMotion());
}

TEST(MotionSettings, KdeglobalsAnimationSpeed)
{
    const struct
    {
        const char* text;
        std::optional<double> factor;
    } cases[] = {
        {"[KDE]\nAnimationDurationFactor=0\n", 0.0},
        {"[General]\nColorScheme=Breeze\n\n[KDE]\nLookAndFeelPackage=x\nAnimationDurationFactor=0.5\n", 0.5},
        {"[KDE]\n  AnimationDurationFactor = 0.25  \n", 0.25},
        {"[KDE][$i]\nAnimationDurationFactor[$i]=0\n", 0.0},
        {"[KDE]\nAnimationDurationFactor=1\nAnimationDurationFactor=0\n", 0.0},
        {"[General]\nAnimationDurationFactor=0\n", std::nullopt},
        {"[KDE Action Restrictions]\nAnimationDurationFactor=0\n", std::nullopt},
        {"AnimationDurationFactor=0\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=slow\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=-1\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=nan\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactorX=0\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MotionSettings::parseAnimationDurationFactor(c.text), c.factor) << c.text;
}

// A listening socket at `path`, as a session bus leaves in the runtime folder.
int listeningSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(),
                std::min<size_t>(bytes.size(), sizeof(address.sun_path) - 1));
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 1) != 0)
        ADD_FAILURE() << "cannot listen at " << path.toStdString();
    return fd;
}

TEST(MotionSettings, OnlyAUnixSessionAddressIsAskedAndNothingThatStartsAProgram)
{
    QTemporaryDir withSocket;
    QTemporaryDir withFile;
    const int socket = listeningSocket(withSocket.filePath(QStringLiteral("bus")));
    QFile plain(withFile.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QByteArray socketRuntime = QFile::encodeName(withSocket.path());

    const struct
    {
        const char* what;
        std::optional<QByteArray> address;
        std::optional<QByteArray> runtime;
        QString expected;
    } cases[] = {
        {"a unix address", "unix:path=/run/user/1000/bus", std::nullopt,
         QStringLiteral("unix:path=/run/user/1000/bus")},
        {"an abstract socket with a guid", "unix:abstract=/tmp/dbus-x,guid=12ab", socketRuntime,
         QStringLiteral("unix:abstract=/tmp/dbus-x,guid=12ab")},
        {"autolaunch dropped from a list", "unix:path=/a;autolaunch:", std::nullopt,
         QStringLiteral("unix:path=/a")},
        {"autolaunch alone: the runtime folder's socket", "autolaunch:", socketRuntime,
         QStringLiteral("unix:path=") + withSocket.path() + QStringLiteral("/bus")},
        {"a program to run", "unixexec:path=/bin/sh", std::nullopt, QString()},
        {"tcp", "tcp:host=localhost,port=1", std::nullopt, QString()},
        {"nothing at all", std::nullopt, std::nullopt, QString()},
        {"a runtime folder whose bus is a plain file", std::nullopt, QFile::encodeName(withFile.path()),
         QString()},
        {"a relative runtime folder", std::nullopt, QByteArray("run"), QString()},
    };
    for (const auto& c : cases) {
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
        const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(MotionSettings::sessionBusAddress(), c.expected) << c.what;
    }
    ::close(socket);
}

} // namespace
} // namespace qm

#include "MotionSettingsTest.moc"
