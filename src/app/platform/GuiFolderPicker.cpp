/*
 * Asks the desktop portal for a folder first and, only when the portal reports it unavailable,
 * builds Quillmere's own chooser window from an inline QML source in a private engine made on
 * first need. Each `choose` bumps `m_opening`, which its portal callback captures, so an answer
 * for a replaced opening is dropped. `finish` takes the stored answer out before letting the
 * chooser go and then calls it, so a request is answered at most once. `dropOwnChooser` unhooks
 * the dialog, hides and deletes the window, then the dialog.
 */
#include "app/platform/GuiFolderPicker.h"

#include "app/platform/FolderChooserDialog.h"
#include "app/platform/PortalFolderChooser.h"
#include "app/platform/SessionBusAddress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace qm {
namespace {

// The window is made from C++ so that no text reaches the QML source.
const QByteArray kChooserSource = QByteArrayLiteral("import Quillmere.Shell\nFolderChooserWindow {}\n");

// The application's window, for a chooser to be shown over.
QWindow* mainWindow()
{
    // Takes the first visible Quick window with no transient parent, so a chooser already shown
    // over the main window is skipped; the focus window is the fallback and may be null.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (qobject_cast<QQuickWindow*>(window) && window->isVisible() &&
            window->transientParent() == nullptr)
            return window;
    }
    return QGuiApplication::focusWindow();
}

} // namespace

GuiFolderPicker::GuiFolderPicker(QObject* parent) : GuiFolderPicker(sessionBusAddress(), parent) {}

GuiFolderPicker::GuiFolderPicker(const QString& portalBusAddress, QObject* parent)
    : QObject(parent), m_portal(std::make_unique<PortalFolderChooser>(portalBusAddress))
{}

GuiFolderPicker::~GuiFolderPicker()
{
    // Cleared first so nothing is answered during destruction; the chooser is deleted at once, as
    // no event loop turn is left for this object.
    m_answer = {};
    dropOwnChooser(false);
}

std::optional<Path> GuiFolderPicker::localPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    // Escapes are decoded to bytes from the fully encoded path, so a name that is not UTF-8 keeps
    // its exact bytes: "%FF" becomes the single byte 0xFF.
    const QByteArray raw = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (raw.isEmpty() || raw.front() != '/')
        return std::nullopt;
    return Path(raw.toStdString());
}

QString GuiFolderPicker::portalParentWindow(const QWindow* window)
{
    // The window id is written in hex: an id of 0x3a00007 gives "x11:3a00007".
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

void GuiFolderPicker::choose(const QString& message, const std::optional<Path>& start, Answer answer)
{
    // Deferred, since `choose` may be called from inside the old dialog's own signal.
    dropOwnChooser(true);
    m_answer = std::move(answer);
    m_message = message;
    m_start = start ? *start : FileSystem::homeDirectory();
    const unsigned opening = ++m_opening;
    //: The chooser's button that scans the folder chosen.
    m_acceptLabel = QCoreApplication::translate("Shared", "Scan");
    m_portal->choose(
        message, m_acceptLabel, m_start, portalParentWindow(mainWindow()),
        [this, opening](PortalFolderChooser::Outcome outcome, const std::optional<Path>& folder) {
            if (opening != m_opening)
                return;
            // Any outcome other than Unavailable, a cancellation included, answers directly with
            // `folder`.
            if (outcome == PortalFolderChooser::Outcome::Unavailable)
                showOwnChooser();
            else
                finish(folder);
        });
}

void GuiFolderPicker::showOwnChooser()
{
    if (!m_engine)
        m_engine = std::make_unique<QQmlEngine>();
    auto* dialog = new FolderChooserDialog(m_message, m_acceptLabel, m_start, this);
    QQmlComponent component(m_engine.get());
    component.setData(kChooserSource, QUrl());
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("chooser"), QVariant::fromValue<QObject*>(dialog)}});
    auto* window = qobject_cast<QQuickWindow*>(made);
    // When the source makes no window, both objects are deleted and the request is answered with
    // nothing.
    if (window == nullptr) {
        delete made;
        delete dialog;
        finish(std::nullopt);
        return;
    }
    m_dialog = dialog;
    m_window = window;
    connect(dialog, &FolderChooserDialog::finished, this, &GuiFolderPicker::ownChooserFinished);
    if (QWindow* parent = mainWindow())
        window->setTransientParent(parent);
    window->show();
    window->requestActivate();
}

void GuiFolderPicker::ownChooserFinished()
{
    const std::optional<Path> answer = m_dialog ? m_dialog->answer() : std::nullopt;
    finish(answer);
}

void GuiFolderPicker::finish(const std::optional<Path>& folder)
{
    // Taken out before the call, so a `choose` made from inside the callback installs its own
    // answer rather than having it cleared afterwards.
    Answer answer = std::exchange(m_answer, {});
    dropOwnChooser(true);
    if (answer)
        answer(folder);
}

void GuiFolderPicker::dropOwnChooser(bool later)
{
    // A dialog that is answering is still in its own call: it goes, with its window, once control is
    // back in the event loop; the window goes first, as its bindings read the dialog.
    if (m_dialog)
        m_dialog->disconnect(this);
    if (m_window) {
        m_window->hide();
        if (later)
            std::exchange(m_window, nullptr)->deleteLater();
        else
            delete m_window.data();
    }
    if (m_dialog) {
        if (later)
            std::exchange(m_dialog, nullptr)->deleteLater();
        else
            delete m_dialog.data();
    }
}

} // namespace qm
