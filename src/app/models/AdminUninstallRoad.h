#pragma once

#include "core/apps/InstalledApp.h"
#include "core/apps/PrivilegedUninstall.h"
#include "core/apps/UninstallPlan.h"
#include "core/apps/Uninstaller.h"
#include "core/model/CleanReport.h"
#include "platform/ChildProcesses.h"
#include "platform/FileSystem.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

// The administrator road of an uninstall: the application's folder moved to the Trash with
// administrator rights (the system's password prompt stays open for as long as the user takes), then,
// once it went, the plan's chosen leftovers with the user's rights. It runs beside the undo session:
// nothing of it joins the undo record, because no undo here has the rights to put the folder back.
// The folder's move waits on the prompt on a thread of its own (never on the job pool the modules' jobs
// share), the leftovers' move on the job pool; one road at a time; answers on the GUI thread; words nothing
// (its owner does). Remembers the last road that ended well for its owner's undo bar and Trash link.
class AdminUninstallRoad : public QObject
{
    Q_OBJECT

public:
    // How one road ended.
    struct Outcome
    {
        // The folder's move: cancelled (the prompt was dismissed), failed (with the tool's message) or
        // succeeded (with the `files/` folder of the Trash it went to).
        PrivilegedUninstall::Result move;
        // The leftovers' move after a successful folder move; empty otherwise.
        CleanReport leftovers;
    };
    // Called on the GUI thread when a road ends, with its application and outcome.
    using Done = std::function<void(const InstalledApp& app, const Outcome& outcome)>;

    // Moves with `uninstaller` (its administrator move and its leftovers' move).
    explicit AdminUninstallRoad(Uninstaller uninstaller, QObject* parent = nullptr);

    // A road runs: from its start until its folder's move answered (the leftovers' move after it does
    // not count). Its setter starts and stops nothing.
    bool running() const { return m_running; }
    void setRunning(bool value);
    // Starts the road for `app` by `plan` unless one runs (then false, and nothing starts). `done` is
    // called once, unless this object is gone by then.
    bool start(const InstalledApp& app, UninstallPlan plan, Done done);
    // Gives up the running road while its prompt is up (the user cancelled the sheet): ends the prompt's
    // process, so nobody can approve it any more, and drops the road's answer, whatever it is: no
    // leftover moves and `done` is not called. The road no longer runs. Does nothing when none runs.
    void cancel();

    // The name of the application the last road removed (none after another kind of uninstall), and
    // its setter; setting none also forgets `lastTrashFiles`.
    const std::optional<QString>& lastName() const { return m_lastName; }
    void setLastName(std::optional<QString> name);
    // The `files/` folder of the Trash the last road's move went to; kept beside `lastName`.
    const std::optional<Path>& lastTrashFiles() const { return m_lastTrashFiles; }
    // Remembers `name` as the last road's application, and the folder its move went to (none when
    // empty).
    void remember(const QString& name, const Path& trashFiles);

signals:
    // `running` changed.
    void runningChanged();
    // `lastName` changed.
    void lastNameChanged();

private:
    // The folder's move answered: a successful one goes on with the leftovers.
    void applyMove(const InstalledApp& app, const UninstallPlan& plan,
                   const PrivilegedUninstall::Result& result, const Done& done);

    Uninstaller m_uninstaller;
    bool m_running = false;
    // The running road's children (its prompt) and its number; an answer of an earlier number is dropped.
    std::shared_ptr<ChildScope> m_children;
    quint64 m_generation = 0;
    std::optional<QString> m_lastName;
    std::optional<Path> m_lastTrashFiles;
};

} // namespace qm
