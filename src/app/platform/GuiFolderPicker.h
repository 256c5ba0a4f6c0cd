#pragma once

#include "platform/FolderPicker.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

#include <memory>
#include <optional>

class QQmlEngine;

namespace qm {

class FolderChooserDialog;
class PortalFolderChooser;

// The folder chooser of the file tools and the space lens. It asks the desktop's own chooser first,
// through the desktop portal (`PortalFolderChooser`), over the application's window; where no portal
// answers (none on the session bus, one too old to choose folders, a failed call), it shows
// Quillmere's own (`FolderChooserDialog` in a `FolderChooserWindow`), worked by keys and a screen
// reader. Either is titled with the message, its accept button labelled "Scan", opening at the start
// folder (the home folder when none is given). Both answer the folder the user chose: the desktop's
// as it reports it, Quillmere's the row chosen since the folder shown was entered, else the folder
// shown. Each opening answers once, or not at all when a newer one replaced it; it never blocks the GUI
// thread. Lives on the GUI thread.
class GuiFolderPicker final : public QObject, public FolderPicker
{
    Q_OBJECT

public:
    // Asks the portal on the session bus (MotionSettings::sessionBusAddress()).
    explicit GuiFolderPicker(QObject* parent = nullptr);
    // Asks the portal on the bus at `portalBusAddress`; none when it is empty.
    explicit GuiFolderPicker(const QString& portalBusAddress, QObject* parent = nullptr);
    ~GuiFolderPicker() override;

    // Replaces a chooser still open (its caller gets no answer) and shows a new one.
    void choose(const QString& message, const std::optional<Path>& start, Answer answer) override;

    // The raw path of a local file address, byte for byte (percent escapes decoded as bytes);
    // nothing for an address that is not a local absolute path.
    static std::optional<Path> localPath(const QUrl& url);
    // The portal's name for `window`: "x11:<XID in hex>" on X11; empty elsewhere (on Wayland a
    // window is only named through an exported handle).
    static QString portalParentWindow(const QWindow* window);

    // Quillmere's own chooser while it is open, else null.
    QQuickWindow* ownChooserWindow() const { return m_window; }

private:
    // Shows Quillmere's own chooser for the open request.
    void showOwnChooser();
    void ownChooserFinished();
    // Answers the open request once and lets its chooser go.
    void finish(const std::optional<Path>& folder);
    // Lets Quillmere's own chooser go, at once or once control is back in the event loop.
    void dropOwnChooser(bool later);

    Answer m_answer;
    QString m_message;
    QString m_acceptLabel;
    Path m_start;
    // Counts openings: an answer for an older one is dropped.
    unsigned m_opening = 0;
    std::unique_ptr<PortalFolderChooser> m_portal;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<FolderChooserDialog> m_dialog;
    QPointer<QQuickWindow> m_window;
};

} // namespace qm
