#include "core/apps/Uninstaller.h"

#include "core/cleaning/Cleaner.h"
#include "core/cleaning/SafetyGuard.h"

#include <algorithm>
#include <iterator>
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
}

// True when `report` moved `item` (as given or standardised) to the Trash.
bool trashedItem(const CleanReport& report, const Path& item)
{
    const std::string standardized = FileSystem::standardize(item).native();
    return std::any_of(report.trashed.begin(), report.trashed.end(), [&](const TrashedItem& t) {
        return t.original.native() == item.native() || t.original.native() == standardized;
    });
}

Cleaner cleanerFor(const UninstallPlan& plan, const Trash& trash)
{
    return Cleaner(SafetyGuard(plan.guardRoots, plan.homeItems), trash);
}

} // namespace

CleanReport Uninstaller::Outcome::report() const
{
    CleanReport all = app;
    appendReport(all, leftovers);
    return all;
}

Uninstaller::AdminMove Uninstaller::adminMoveUnder(const Path& opt)
{
    return [opt](const Path& folder) {
        PrivilegedUninstall::Environment environment;
        environment.appDirectories = {opt};
        return PrivilegedUninstall::moveToUserTrash(folder, environment);
    };
}

Uninstaller::Uninstaller(std::vector<Path> ownRoots, Trash trash, Measure measure, AdminMove adminMove)
    : m_ownRoots(std::move(ownRoots)), m_trash(std::move(trash)), m_measure(std::move(measure)),
      m_adminMove(std::move(adminMove))
{}

Uninstaller::Outcome Uninstaller::run(const InstalledApp& app, const UninstallPlan& plan) const
{
    Outcome outcome;
    switch (plan.road) {
    case UninstallPlan::Road::refusedLink:
    case UninstallPlan::Road::refusedOwnership:
        return outcome;
    case UninstallPlan::Road::leftoversOnly:
        if (!plan.leftovers.empty())
            outcome.leftovers = cleanerFor(plan, m_trash).clean(plan.leftovers);
        return outcome;
    case UninstallPlan::Road::trash:
        break;
    }
    if (plan.items.empty())
        return outcome;
    const Cleaner cleaner = cleanerFor(plan, m_trash);
    const Path& itself = plan.items.front();
    const qint64 bytes = plan.appBytes >= 1 ? plan.appBytes : m_measure(app, std::stop_token());
    outcome.app = cleaner.clean({uninstallItem(itself, app.name, bytes)});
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
    if (plan.leftovers.empty())
        return {};
    return cleanerFor(plan, m_trash).clean(plan.leftovers);
}

GuardScope Uninstaller::scopeOf(const UninstallPlan& plan) const
{
    GuardScope scope{{}, plan.homeItems};
    std::copy_if(plan.guardRoots.begin(), plan.guardRoots.end(), std::back_inserter(scope.roots),
                 [this](const Path& root) {
                     return std::none_of(m_ownRoots.begin(), m_ownRoots.end(),
                                         [&](const Path& own) { return own.native() == root.native(); });
                 });
    return scope;
}

UndoResult Uninstaller::undo(const CleanReport& report, const GuardScope& scope) const
{
    return Cleaner(scope.guardWith(m_ownRoots), m_trash).undo(report);
}

} // namespace qm
