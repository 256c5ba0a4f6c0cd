// The desktop's reduce-motion and high-contrast settings followed in a process of their own, as in the
// program: nothing here uses a D-Bus type before MotionSettings subscribes, and the settings portal is
// another process (standin_portal.py) on the private session bus DBUS_SESSION_BUS_ADDRESS names. Each
// change the portal announces must be followed within a few seconds. Exits 0 when all were, 1 when one
// was not, 2 when the process was not fresh or the portal could not be reached.
#include "app/qml/design/MotionSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QMetaType>
#include <QTextStream>

#include <functional>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Turns the event loop until `done` holds or `ms` milliseconds pass; returns whether it held.
bool settle(const std::function<bool()>& done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Asks the stand-in portal to announce a change of one boolean setting (no D-Bus type of QtDBus's own
// is used for it).
bool announce(const QString& nameSpace, const QString& key, bool value)
{
    QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                                                        QStringLiteral("control"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/quillmere/StandIn"),
        QStringLiteral("org.quillmere.StandIn"), QStringLiteral("Change"));
    call << nameSpace << key << value;
    return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (QMetaType::fromName("QDBusVariant").isValid()) {
        out()
            << "FAIL: the process is not fresh: QDBusVariant was registered before the settings were read\n";
        return 2;
    }
    qm::MotionSettings settings;
    bool read = false;
    QObject::connect(&settings, &qm::MotionSettings::preferenceRead, [&] { read = true; });
    if (!settle([&] { return read; })) {
        out() << "FAIL: the start-up read never ended\n";
        return 2;
    }
    if (settings.highContrast() || settings.reduceMotion()) {
        out() << "FAIL: the portal's start-up answers (high contrast and animations off) were not as "
                 "expected\n";
        return 2;
    }
    const QString a11y = QStringLiteral("org.gnome.desktop.a11y.interface");
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const struct
    {
        const char* what;
        QString nameSpace;
        QString key;
        bool value;
        bool highContrast;
        bool reduceMotion;
    } steps[] = {
        {"high contrast on", a11y, QStringLiteral("high-contrast"), true, true, false},
        {"animations off", gnome, QStringLiteral("enable-animations"), false, true, true},
        {"high contrast off", a11y, QStringLiteral("high-contrast"), false, false, true},
        {"animations on", gnome, QStringLiteral("enable-animations"), true, false, false},
    };
    int missed = 0;
    for (const auto& step : steps) {
        if (!announce(step.nameSpace, step.key, step.value)) {
            out() << "FAIL: the stand-in portal did not take the change " << step.what << "\n";
            return 2;
        }
        const bool followed = settle([&] {
            return settings.highContrast() == step.highContrast &&
                   settings.reduceMotion() == step.reduceMotion;
        });
        out() << (followed ? "followed: " : "FAIL: not followed: ") << step.what << "\n";
        missed += followed ? 0 : 1;
    }
    return missed == 0 ? 0 : 1;
}
