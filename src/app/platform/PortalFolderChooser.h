#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace qm {

// The desktop's own folder chooser, asked of the desktop portal on the session bus
// (`org.freedesktop.portal.FileChooser.OpenFile` with `directory`, which portals have from the
// interface's version 3): the desktop's dialog, with its keyboard and screen-reader support. The
// interface's version is read first; then the request's `Response` is subscribed to at the path the
// portal will give it (from the connection's name and a token of its own) before `OpenFile` is called,
// so no answer can come before the subscription. The bus is connected on the job pool; every call is
// asynchronous with a time limit, and the user's answer is awaited without one. The answer is the
// first address the portal returns, decoded to raw bytes. Nothing is started on the bus for this (a
// portal that is not running does not answer). Lives on the GUI thread; one request at a time.
class PortalFolderChooser final : public QObject
{
    Q_OBJECT

public:
    // How an opening ended.
    enum class Outcome {
        Chosen,     // the user chose a folder (`folder`)
        Cancelled,  // the user cancelled, the dialog ended otherwise, or chose no local folder
        Unavailable // no portal, one older than version 3, a failed call, or the portal went away
    };
    using Answer = std::function<void(Outcome outcome, const std::optional<Path>& folder)>;

    // The oldest FileChooser version that chooses folders.
    static constexpr uint minimumVersion = 3;
    // How long the bus, the version and the opening call may take before the portal counts as absent.
    static constexpr int callTimeoutMs = 5000;

    // Asks the portal on the bus at `busAddress` (empty: no portal).
    explicit PortalFolderChooser(QString busAddress, QObject* parent = nullptr);
    // Closes a dialog still open and the connection.
    ~PortalFolderChooser() override;

    // Opens the desktop's chooser titled `title`, its accept button `acceptLabel`, at `start`, over the
    // window `parentWindow` ("x11:<hex>", or empty), and calls `answer` once. A request still open is
    // closed first and never answered.
    void choose(const QString& title, const QString& acceptLabel, const Path& start,
                const QString& parentWindow, Answer answer);

    // The raw path of a `file://` address as a portal writes it (percent escapes decoded as bytes; a
    // host part only when empty or "localhost"); nothing for any other address, a relative path or one
    // with a NUL.
    static std::optional<Path> pathOfUri(const QString& uri);
    // The request object's path the portal gives a request of the connection `uniqueName` made with
    // `token`.
    static QString requestPath(const QString& uniqueName, const QString& token);
    // What a `Response(code, results)` answers.
    static std::pair<Outcome, std::optional<Path>> outcomeOf(uint code, const QVariantMap& results);

private slots:
    void onResponse(uint code, const QVariantMap& results, const QDBusMessage& message);

private:
    void connected(unsigned request, const QString& connectionName);
    void versionRead(unsigned request, QDBusPendingCallWatcher* call);
    void opened(unsigned request, QDBusPendingCallWatcher* call);
    // Subscribes to `Response` at `path`, dropping any earlier subscription.
    bool subscribe(const QString& path);
    void finish(Outcome outcome, const std::optional<Path>& folder);
    // Drops the request: its subscription, and the dialog when `closeDialog`.
    void drop(bool closeDialog);

    QString m_busAddress;
    QString m_connectionName;
    // The open request; 0 when none. Callbacks of an older request are ignored.
    unsigned m_request = 0;
    unsigned m_nextRequest = 0;
    Answer m_answer;
    QString m_title;
    QString m_acceptLabel;
    Path m_start;
    QString m_parentWindow;
    QString m_token;
    QString m_portalName;
    QString m_subscribedPath;
};

} // namespace qm
