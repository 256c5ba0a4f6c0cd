/*
 * Carries out an uninstall plan's road. For each road it builds a `Cleaner` from the plan's guard
 * roots and home items and hands it `ScanItem`s made for the plan's paths. On the trash road,
 * whether the application's own item shows up among the report's trashed items decides whether
 * anything else is moved. Reports from separate cleanings are merged with their scopes joined, so
 * `undo` can restore them together. The administrator move and the sizing are delegated to the
 * functions given at construction.
 */
#include "core/apps/Uninstaller.h"

#include "core/cleaning/Cleaner.h"
#include "core/cleaning/SafetyGuard.h"

#include <algorithm>
#include <utility>

namespace qm {
namespace {

ScanItem uninstallItem(const Path& url, const QString& name, qint64 bytes)
{
    ScanItem item;
    item.url = url;
    item.name = name;
    item.bytes = bytes;
    item.isSelected = true;
    return item;
}

template <typename T> void append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

void appendReport(CleanReport& to, const CleanReport& from)
{
    append(to.trashed, from.trashed);
    append(to.failures, from.failures);
    append(to.failureDetails, from.failureDetails);
    // Joining the scopes makes the merged report's scope cover both cleanings, which `undo` relies
    // on through `Cleaner::undoWithinScope`.
    to.scope = to.scope.joined(from.scope);
}

// True when `report` moved `item` (as given or standardised) to the Trash.
bool trashedItem(const CleanReport& report, const Path& item)
{
    // The report may record the original either as given or in standardised form, so both
    // spellings are compared.
    const std::string standardized = FileSystem::standardize(item).native();
    return std::any_of(report.trashed.begin(), report.trashed.end(), [&](const TrashedItem& t) {
        return t.original.native() == item.native() || t.original.native() == standardized;
    });
}

Cleaner cleanerFor(const UninstallPlan& plan, const Trash& trash)
{
    // A fresh `Cleaner` is built per call, guarded by this plan's roots and home items only.
    return Cleaner(SafetyGuard(plan.guardRoots, plan.homeItems), trash);
}

} // namespace

CleanReport Uninstaller::Outcome::report() const
{
    // The application's report comes first and the leftovers are appended after it, keeping that
    // order in every list.
    CleanReport all = app;
    appendReport(all, leftovers);
    return all;
}

Uninstaller::AdminMove Uninstaller::adminMoveUnder(const Path& opt)
{
    // `opt` is captured by value, so the returned move outlives the argument it was built from.
    return [opt](const Path& folder) {
        PrivilegedUninstall::Environment environment;
        environment.appDirectories = {opt};
        return PrivilegedUninstall::moveToUserTrash(folder, environment);
    };
}

Uninstaller::Uninstaller(Trash trash, Measure measure, AdminMove adminMove)
    : m_trash(std::move(trash)), m_measure(std::move(measure)), m_adminMove(std::move(adminMove))
{}

Uninstaller::Outcome Uninstaller::run(const InstalledApp& app, const UninstallPlan& plan) const
{
    Outcome outcome;
    switch (plan.road) {
    case UninstallPlan::Road::refusedLink:
    case UninstallPlan::Road::refusedOwnership:
        // Refused roads return the default outcome: both reports empty and `appWent` false.
        return outcome;
    case UninstallPlan::Road::leftoversOnly:
        if (!plan.leftovers.empty())
            outcome.leftovers = cleanerFor(plan, m_trash).clean(plan.leftovers);
        return outcome;
    case UninstallPlan::Road::trash:
        break;
    }
    // A trash road with no items moves nothing, not even the leftovers.
    if (plan.items.empty())
        return outcome;
    const Cleaner cleaner = cleanerFor(plan, m_trash);
    const Path& itself = plan.items.front();
    // A plan size of 0 or less triggers measuring. The default-constructed stop token can never be
    // signalled, so the measure runs to its end.
    const qint64 bytes = plan.appBytes >= 1 ? plan.appBytes : m_measure(app, std::stop_token());
    outcome.app = cleaner.clean({uninstallItem(itself, app.name, bytes)});
    // When the application itself did not go, the function returns here with `leftovers` empty and
    // no other item moved.
    outcome.appWent = trashedItem(outcome.app, itself);
    if (!outcome.appWent)
        return outcome;
    if (plan.items.size() > 1) {
        std::vector<ScanItem> rest;
        for (std::size_t i = 1; i < plan.items.size(); ++i)
            rest.push_back(
                uninstallItem(plan.items[i], FileSystem::displayName(plan.items[i].filename()), 0));
        appendReport(outcome.app, cleaner.clean(rest));
    }
    if (!plan.leftovers.empty())
        outcome.leftovers = cleaner.clean(plan.leftovers);
    return outcome;
}

PrivilegedUninstall::Result Uninstaller::moveAsAdministrator(const UninstallPlan& plan) const
{
    return m_adminMove(plan.adminTarget);
}

CleanReport Uninstaller::moveLeftovers(const UninstallPlan& plan) const
{
    // With no leftovers, an empty report is returned and no `Cleaner` is built.
    if (plan.leftovers.empty())
        return {};
    return cleanerFor(plan, m_trash).clean(plan.leftovers);
}

UndoResult Uninstaller::undo(const CleanReport& report) const
{
    return Cleaner::undoWithinScope(report, m_trash);
}

} // namespace qm
