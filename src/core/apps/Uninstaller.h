#pragma once

#include "core/apps/InstalledApp.h"
#include "core/apps/PrivilegedUninstall.h"
#include "core/apps/UninstallPlan.h"
#include "core/model/CleanReport.h"
#include "core/model/UndoResult.h"
#include "platform/FileSystem.h"
#include "platform/Trash.h"

#include <QtGlobal>

#include <functional>
#include <stop_token>
#include <vector>

namespace qm {

// Carries out an `UninstallPlan`: moves what the plan names to the Trash under the plan's guard and
// answers what became of it as a value, and puts a recorded uninstall back. Decides no road (the
// planner did) and words nothing (the caller does). Synchronous and a plain value, cheap to copy and
// safe to share between threads: every call blocks on the file system, the administrator move on
// the password prompt too, so all belong on a worker thread.
class Uninstaller
{
public:
    // The allocated bytes of `app` (AppInventory::measure); called on the uninstalling thread.
    using Measure = std::function<qint64(const InstalledApp& app, std::stop_token stop)>;
    // Moves an application's folder to the Trash with administrator rights
    // (PrivilegedUninstall::moveToUserTrash); blocks while the prompt is open.
    using AdminMove = std::function<PrivilegedUninstall::Result(const Path& folder)>;

    // What an uninstall with the user's rights did.
    struct Outcome
    {
        // The application's own items (the application itself first, then what goes with it, such as
        // its menu entry); empty on the leftovers-only road and the refused roads.
        CleanReport app;
        // The chosen leftovers; empty when the application itself stayed on the trash road.
        CleanReport leftovers;
        // The application itself went to the Trash (the trash road only).
        bool appWent = false;

        // Everything it moved and failed to move: the application's items, then the leftovers, failures
        // beside their details as every report keeps them.
        CleanReport report() const;
    };

    // The real administrator move: an application's own folder under `opt` (which no package owns)
    // to the user's Trash with the system's password prompt (PrivilegedUninstall::moveToUserTrash).
    static AdminMove adminMoveUnder(const Path& opt);

    // Moves with the user's rights go to and come back from `trash`; `measure` sizes an application
    // whose plan knows no size; `adminMove` is the administrator road's move.
    Uninstaller(Trash trash, Measure measure, AdminMove adminMove);

    // Runs the plan's road with the user's rights. The trash road moves the application itself, then,
    // only once it went, the rest of its items and the chosen leftovers (an entry or data moved from
    // beside a program that stayed would hide or break an installed program); its first item carries
    // `app`'s name and the plan's size (measured when the plan knows none). The leftovers-only road
    // moves only the chosen leftovers. The refused roads move nothing.
    Outcome run(const InstalledApp& app, const UninstallPlan& plan) const;

    // The administrator road's first step: moves the plan's administrator target with administrator
    // rights. Moves no leftover.
    PrivilegedUninstall::Result moveAsAdministrator(const UninstallPlan& plan) const;
    // The administrator road's second step, once the first succeeded: the plan's chosen leftovers, moved
    // with the user's rights under the plan's guard.
    CleanReport moveLeftovers(const UninstallPlan& plan) const;

    // Moves `report`'s items back under the scope its uninstalls moved under (the plan's guard, which
    // admits a program's folder in the home and its leftovers directly in the home); never replaces
    // anything (Cleaner::undoWithinScope).
    UndoResult undo(const CleanReport& report) const;

private:
    Trash m_trash;
    Measure m_measure;
    AdminMove m_adminMove;
};

} // namespace qm
