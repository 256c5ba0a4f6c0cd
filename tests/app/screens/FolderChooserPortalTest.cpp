// The folder chooser through the desktop portal, with a stand-in portal in this process on a private
// session bus: a FileChooser of version 3 or more is asked for a folder and its answer comes back as
// the path's raw bytes, also when the portal answers before it returns the request; a cancel answers
// nothing; an older portal, none, a failed call or one that never returns opens Quillmere's own chooser
// instead, without stopping the event loop; and each opening answers only its own request.
#include "app/platform/GuiFolderPicker.h"
#include "app/platform/PortalFolderChooser.h"
#include "support/EventLoopWait.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");

// One request object of the stand-in portal: it notes when the caller closes it.
class FakeRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    bool closed = false;

public slots:
    void Close() { closed = true; }
};

// The portal's file chooser: its `version`, and `OpenFile`, which notes what it was asked and makes the
// request object where the portal makes it (from the caller's name and its token). With `answer` set,
// it sends the request's `Response` before it returns the request, as a quick desktop may; else the
// test answers a request later with `respond`.
class FakeFileChooser : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)

public:
    struct Asked
    {
        QString parentWindow;
        QString title;
        QVariantMap options;
        QString handle;
    };
    struct Answer
    {
        uint code;
        QVariantMap results;
    };

    uint portalVersion = 3;
    bool failOpen = false;
    // OpenFile never returns.
    bool silentOpen = false;
    std::optional<Answer> answer;
    std::vector<Asked> asked;
    std::vector<std::unique_ptr<FakeRequest>> requests;

    uint version() const { return portalVersion; }

    // Sends `Response(code, results)` for the request at `handle`, from `connection`.
    static bool respond(const QString& connection, const QString& handle, uint code,
                        const QVariantMap& results)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << code << results;
        return QDBusConnection(connection).send(signal);
    }

public slots:
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& title, const QVariantMap& options)
    {
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle = kObject + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                               options.value(QStringLiteral("handle_token")).toString();
        asked.push_back({parentWindow, title, options, handle});
        if (failOpen) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                           QStringLiteral("no backend"));
            return {};
        }
        requests.push_back(std::make_unique<FakeRequest>());
        connection().registerObject(handle, requests.back().get(), QDBusConnection::ExportAllSlots);
        if (silentOpen) {
            setDelayedReply(true);
            return {};
        }
        if (answer)
            respond(connection().name(), handle, answer->code, answer->results);
        return QDBusObjectPath(handle);
    }
};

QVariantMap urisOf(const QStringList& uris)
{
    return {{QStringLiteral("uris"), uris}};
}

class FolderChooserPortalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.started)
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
    }

    // Serves the stand-in portal on the bus.
    void serve()
    {
        QDBusConnection connection = bus.connect(QStringLiteral("portal"));
        ASSERT_TRUE(connection.isConnected());
        ASSERT_TRUE(connection.registerObject(
            kObject, &portal, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(connection.registerService(kPortal));
    }

    // Opens the picker at `start` and records its answers.
    void choose(const Path& start)
    {
        picker->choose(QStringLiteral("Choose a folder to scan"), start,
                       [this](const std::optional<Path>& folder) { answers.push_back(folder); });
    }

    test::PrivateSessionBus bus;
    FakeFileChooser portal;
    std::unique_ptr<GuiFolderPicker> picker = std::make_unique<GuiFolderPicker>(bus.address);
    std::vector<std::optional<Path>> answers;
};

TEST_F(FolderChooserPortalTest, TheFolderChosenComesBackAsItsRawBytes)
{
    serve();
    // The desktop answers at once, before the request it returns has reached the caller.
    portal.answer =
        FakeFileChooser::Answer{0, urisOf({QStringLiteral("file:///home/u/caf%E9/r%C3%A9sum%C3%A9%20%25"),
                                           QStringLiteral("file:///home/u/b")})};
    choose(Path("/home/u/start\xff"));
    ASSERT_TRUE(test::settle([&] { return !answers.empty(); })) << "the portal's answer never arrived";
    ASSERT_EQ(answers.size(), 1U);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->native(), std::string("/home/u/caf\xe9/r\xc3\xa9sum\xc3\xa9 %"));
    EXPECT_EQ(picker->ownChooserWindow(), nullptr) << "Quillmere's own chooser opened as well";

    ASSERT_EQ(portal.asked.size(), 1U);
    const FakeFileChooser::Asked& asked = portal.asked[0];
    EXPECT_EQ(asked.title, QStringLiteral("Choose a folder to scan"));
    EXPECT_EQ(asked.parentWindow, QString()) << "no X11 window here";
    EXPECT_EQ(asked.options.value(QStringLiteral("directory")), QVariant(true));
    EXPECT_EQ(asked.options.value(QStringLiteral("accept_label")).toString(), QStringLiteral("Scan"));
    EXPECT_EQ(asked.options.value(QStringLiteral("current_folder")).toByteArray(),
              QByteArray("/home/u/start\xff\0", 15));
    EXPECT_FALSE(asked.options.value(QStringLiteral("handle_token")).toString().isEmpty());
}

TEST_F(FolderChooserPortalTest, CancelledOrEndedOtherwiseAnswersNothing)
{
    serve();
    for (const uint code : {1U, 2U}) {
        portal.answer = FakeFileChooser::Answer{code, {}};
        choose(Path("/home/u"));
        ASSERT_TRUE(test::settle([&] { return answers.size() == (code == 1 ? 1U : 2U); }));
        EXPECT_FALSE(answers.back().has_value()) << "response " << code;
        EXPECT_EQ(picker->ownChooserWindow(), nullptr) << "response " << code;
    }
}

// Where no portal chooses folders, Quillmere's own chooser opens; the portal is not asked to open one.
TEST_F(FolderChooserPortalTest, WithoutAPortalThatChoosesFoldersTheOwnChooserOpens)
{
    const struct
    {
        const char* what;
        bool served;
        uint version;
        bool failOpen;
        bool silentOpen;
        bool opened;
    } cases[] = {
        {"version 2", true, 2, false, false, false},
        {"version 1", true, 1, false, false, false},
        {"a failed call", true, 3, true, false, true},
        {"an opening that never returns", true, 3, false, true, true},
        {"no portal on the bus", false, 3, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.served && !QDBusConnection(QStringLiteral("portal")).isConnected())
            serve();
        if (!c.served) {
            QDBusConnection(QStringLiteral("portal")).unregisterService(kPortal);
            QDBusConnection(QStringLiteral("portal")).unregisterObject(kObject);
        }
        portal.portalVersion = c.version;
        portal.failOpen = c.failOpen;
        portal.silentOpen = c.silentOpen;
        portal.asked.clear();
        portal.requests.clear();
        picker = std::make_unique<GuiFolderPicker>(bus.address);
        answers.clear();
        // The window keeps turning its event loop while the portal is asked.
        int turns = 0;
        QTimer turning;
        QObject::connect(&turning, &QTimer::timeout, [&] { ++turns; });
        turning.start(50);
        choose(Path("/tmp"));
        ASSERT_TRUE(test::settle([&] { return picker->ownChooserWindow() != nullptr; }))
            << "Quillmere's own chooser did not open";
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(portal.asked.size(), c.opened ? 1U : 0U)
            << "whether the portal was asked to open a chooser";
        if (c.silentOpen) {
            EXPECT_GE(turns, (PortalFolderChooser::callTimeoutMs / 50) / 2)
                << "the wait blocked the event loop";
            ASSERT_TRUE(test::settle([&] { return portal.requests.at(0)->closed; }))
                << "the request given up on was not closed";
        }
        // Keys reach the chooser once the window system has made it the active window (its
        // shortcuts are the focus window's): the window asks for that as it opens, and the answer comes
        // through the event loop, later than the window itself under a slow build.
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker->ownChooserWindow(), 30'000))
            << "Quillmere's own chooser did not become the active window";
        QTest::keyClick(picker->ownChooserWindow(), Qt::Key_Escape);
        ASSERT_TRUE(test::settle([&] { return answers.size() == 1; }));
        EXPECT_FALSE(answers[0].has_value());
    }
}

// A newer opening closes the request still open, which never answers; an answer to it, or one from
// anyone but the portal, is not taken for the newer one.
TEST_F(FolderChooserPortalTest, EachOpeningAnswersOnlyItsOwnRequest)
{
    serve();
    choose(Path("/home/u"));
    ASSERT_TRUE(test::settle([&] { return portal.asked.size() == 1; }));
    choose(Path("/home/u"));
    ASSERT_TRUE(test::settle([&] { return portal.asked.size() == 2 && portal.requests[0]->closed; }))
        << "the first request was not closed";
    const QString first = portal.asked[0].handle;
    const QString second = portal.asked[1].handle;
    EXPECT_NE(first, second);

    FakeFileChooser::respond(QStringLiteral("portal"), first, 0,
                             urisOf({QStringLiteral("file:///home/u/first")}));
    bus.connect(QStringLiteral("stranger"));
    FakeFileChooser::respond(QStringLiteral("stranger"), second, 0,
                             urisOf({QStringLiteral("file:///home/u/forged")}));
    test::spin(300);
    EXPECT_TRUE(answers.empty()) << "an answer to another request, or from another sender, was taken";

    FakeFileChooser::respond(QStringLiteral("portal"), second, 0,
                             urisOf({QStringLiteral("file:///home/u/second")}));
    ASSERT_TRUE(test::settle([&] { return answers.size() == 1; }));
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->native(), "/home/u/second");

    // A later opening answers its own choice again.
    portal.answer = FakeFileChooser::Answer{0, urisOf({QStringLiteral("file:///home/u/third")})};
    choose(Path("/home/u"));
    ASSERT_TRUE(test::settle([&] { return answers.size() == 2; }));
    ASSERT_TRUE(answers[1].has_value());
    EXPECT_EQ(answers[1]->native(), "/home/u/third");
    test::spin(100);
    EXPECT_EQ(answers.size(), 2U);
}

// An answer of any other shape than the portal's `Response(u, a{sv})` at the request's path, from the
// portal or from any other program of the session, is not taken and does not stop Quillmere; the
// portal's own answer still is.
TEST_F(FolderChooserPortalTest, AnAnswerOfAnotherShapeIsIgnored)
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    qDBusRegisterMetaType<QList<int>>();
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<QMap<QString, QDBusVariant>>();
    const QMap<QString, QString> uriTexts{{QStringLiteral("uris"), QStringLiteral("file:///home/u/x")}};
    const QList<QByteArray> byteLists{QByteArray("file:///home/u/x"), QByteArray("\xff")};
    const QVariant code = QVariant::fromValue(0U);
    const struct
    {
        const char* what;
        QVariantList arguments;
    } shapes[] = {
        {"u a{ss}", {code, QVariant::fromValue(uriTexts)}},
        {"ai", {QVariant::fromValue(QList<int>{0, 1, 2})}},
        {"aay", {QVariant::fromValue(byteLists)}},
        {"u aay", {code, QVariant::fromValue(byteLists)}},
        {"u ai", {code, QVariant::fromValue(QList<int>{7})}},
        {"u as", {code, QStringList{QStringLiteral("file:///home/u/x")}}},
        {"u s", {code, QStringLiteral("file:///home/u/x")}},
        {"u v", {code, QVariant::fromValue(QDBusVariant(QStringLiteral("file:///home/u/x")))}},
        {"u", {code}},
        {"no arguments", {}},
        {"i a{sv}", {0, QVariant::fromValue(urisOf({QStringLiteral("file:///home/u/x")}))}},
        {"s a{sv}", {QStringLiteral("0"), QVariant::fromValue(urisOf({QStringLiteral("file:///home/u/x")}))}},
        {"u a{sv} s",
         {code, QVariant::fromValue(urisOf({QStringLiteral("file:///home/u/x")})), QStringLiteral("x")}},
        {"a{sv} u", {QVariant::fromValue(urisOf({QStringLiteral("file:///home/u/x")})), code}},
    };
    serve();
    bus.connect(QStringLiteral("stranger"));
    choose(Path("/home/u"));
    ASSERT_TRUE(test::settle([&] { return portal.asked.size() == 1; }));
    const QString handle = portal.asked[0].handle;
    for (const QString& sender : {QStringLiteral("portal"), QStringLiteral("stranger")}) {
        for (const auto& shape : shapes) {
            QDBusMessage signal = QDBusMessage::createSignal(
                handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            signal.setArguments(shape.arguments);
            EXPECT_TRUE(QDBusConnection(sender).send(signal))
                << shape.what << " from " << sender.toStdString();
        }
    }
    test::spin(500);
    EXPECT_TRUE(answers.empty()) << "an answer of another shape was taken";

    FakeFileChooser::respond(QStringLiteral("portal"), handle, 0,
                             urisOf({QStringLiteral("file:///home/u/kept")}));
    ASSERT_TRUE(test::settle([&] { return answers.size() == 1; }));
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0]->native(), "/home/u/kept");
}

} // namespace
} // namespace qm

#include "FolderChooserPortalTest.moc"
