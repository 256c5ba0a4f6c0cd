/*
 * Builds the table of module runs: each row pairs a name with a factory that, given a PromiseHome,
 * wires one module's view model to the home's paths, clock, restore tracker and hooks, plus fakes
 * for the workspace, pickers and host. Each run adapts its model to the shared ModuleRun calls:
 * scan, select everything, clean, undo, busy, canUndo and note. The helpers at the top turn the
 * home's optional scan and trash hooks into the file systems, trash and scanners the models take,
 * so every hooked module reports its listing and trash moves the same way. A run stores a pointer
 * to the home's tracker, so the PromiseHome must outlive it; a run's items are read only after its
 * scan has ended.
 */
#include "ModuleTable.h"

#include "app/models/ApplicationsViewModel.h"
#include "app/models/CleanupViewModel.h"
#include "app/models/DuplicatesViewModel.h"
#include "app/models/LargeFilesViewModel.h"
#include "app/models/MalwareViewModel.h"
#include "app/models/PerformanceViewModel.h"
#include "app/models/PrivacyViewModel.h"
#include "app/models/SmartScanViewModel.h"
#include "app/models/SpaceLensViewModel.h"
#include "core/cleaning/MountTable.h"
#include "core/cleaning/TrashBin.h"
#include "core/files/FileScanner.h"
#include "core/junk/CleanupScanner.h"
#include "core/privacy/PrivacyScanner.h"
#include "platform/Places.h"
#include "platform/Trash.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppLocator.h"
#include "support/FakeFolderPicker.h"
#include "support/FakeHostStatistics.h"
#include "support/FakePowerSources.h"
#include "support/FakeWorkspace.h"
#include "support/ShippedDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm::test {

namespace {

// Turns an optional hook into a FileSystem; shared by the trash, junk scanner, file scanner and
// Performance scan.
FileSystem hooked(const FileSystem::Hook& hook)
{
    // An empty hook gives the default FileSystem, so a home without hooks runs on plain calls.
    return hook ? FileSystem(hook) : FileSystem();
}

Trash trashOf(const PromiseHome& at)
{
    // Every module that takes this trash sends its moves through the home's trash hook, if it has
    // one.
    return Trash(hooked(at.trashHook));
}

CleanupScanner junkScanner(const PromiseHome& at)
{
    // No application of the machine's own is known: whether a folder is an orphan depends only on
    // the fixture's system root.
    return CleanupScanner(hooked(at.scanHook), at.home, at.systemRoot, std::make_shared<FakeAppLocator>());
}

// The engine of the file tools and Space Lens over the home. The duplicate finder's opens pass the scan
// hook; the sizer walks with plain calls, so the hook sees the home listed when its listing starts.
FileScanner fileScanner(const PromiseHome& at)
{
    // Services are filled field by field, then moved into the scanner; the hook callback is added
    // only when there is a scan hook.
    FileScanner::Services services;
    services.home = at.home;
    services.systemRoot = at.systemRoot;
    services.fileSystem = hooked(at.scanHook);
    if (at.scanHook) {
        // The lambda captures its own copies of the hook and home path, and ignores the
        // checkpoint's number argument.
        services.hook = [hook = at.scanHook, home = at.home](FileScanner::Checkpoint point, qint64) {
            // Of all checkpoints, only Listing is forwarded, and always as a List step on the
            // home, whatever folder is being listed.
            if (point == FileScanner::Checkpoint::Listing)
                hook(FsStep::List, home);
        };
    }
    return FileScanner(std::move(services));
}

// What the modules' models share: an undo is `undoLast`.
template <typename Model> class ModelRun : public ModuleRun
{
public:
    // Every run built on ModelRun undoes through undoLast; none overrides this.
    void undo() override { m_model->undoLast(); }

protected:
    // Toggles every row of `rows` (a copy: a toggle may change the model's list) that is not selected.
    template <typename Row> void selectEach(std::vector<Row> rows)
    {
        for (const Row& row : rows) {
            // Only unselected rows are toggled, so a row already selected stays selected rather
            // than being flipped off.
            if (!row.isSelected)
                m_model->toggle(row.id);
        }
    }

    // Null until the derived run's constructor creates the model; every other method assumes it is
    // set.
    std::unique_ptr<Model> m_model;
};

// Most modules' models: a clean is `confirmClean`, the note `failureNote`.
template <typename Model> class CleaningRun : public ModelRun<Model>
{
public:
    void clean() override { this->m_model->confirmClean(); }
    // The model's failure note, whatever text it holds; CleaningRun itself does not test it.
    QString note() const override { return this->m_model->failureNote(); }
};

// ---- Smart Scan ----

class SmartScanRun final : public CleaningRun<SmartScanViewModel>
{
public:
    explicit SmartScanRun(const PromiseHome& at)
    {
        SmartScanViewModel::Services services{at.clock};
        services.scanner = junkScanner(at);
        services.trash = trashOf(at);
        // Full disk access is always reported as granted, so the scan is not limited by a
        // permission check.
        services.fullDiskAccess = [] { return true; };
        // The tracker's address is stored, so the home must outlive this run.
        services.restoreTracker = &at.tracker;
        m_model = std::make_unique<SmartScanViewModel>(std::move(services));
    }
    void scan() override { m_model->scan(); }
    int selectEverything() override
    {
        // Categories are copied first, because toggling a category may change the list being
        // walked.
        for (const JunkCategory& category : std::vector<JunkCategory>(m_model->categories())) {
            const bool all = std::all_of(category.items.begin(), category.items.end(),
                                         [](const ScanItem& item) { return item.isSelected; });
            // A category whose items are all selected is left alone; an empty category counts as
            // all selected and is skipped too.
            if (!all)
                m_model->toggleCategory(category.id());
        }
        // The model's own count is returned, not the number of toggles made.
        return m_model->selectedCount();
    }
    bool busy() const override
    {
        return m_model->phase() == SmartScanViewModel::Phase::scanning || m_model->isCleaning() ||
               m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
};

// ---- Cleanup ----

class CleanupRun final : public CleaningRun<CleanupViewModel>
{
public:
    explicit CleanupRun(const PromiseHome& at)
    {
        // The services are given positionally, so their order must match
        // CleanupViewModel::Services field by field.
        m_model = std::make_unique<CleanupViewModel>(CleanupViewModel::Services{
            at.clock,
            junkScanner(at),
            // Never the machine's own volumes and their trash folders.
            TrashBin(std::nullopt, FileSystem(), [] { return MountTable(); }),
            trashOf(at),
            [] { return true; },
            std::make_shared<FakeWorkspace>(),
            &at.tracker,
        });
    }
    void scan() override { m_model->scan(false); }
    int selectEverything() override
    {
        // A single call selects every item, unlike the runs that toggle row by row.
        m_model->selectAll(true);
        return m_model->selectedCount();
    }
    bool busy() const override
    {
        return m_model->phase() == CleanupViewModel::Phase::scanning ||
               m_model->phase() == CleanupViewModel::Phase::cleaning || m_model->restoring();
    }
    // Undo is offered here through hasUndoOffer rather than canUndo.
    bool canUndo() const override { return m_model->hasUndoOffer(); }
};

// ---- Privacy ----

class PrivacyRun final : public CleaningRun<PrivacyViewModel>
{
public:
    explicit PrivacyRun(const PromiseHome& at)
    {
        // The privacy scanner gets only the places of the home and system root, not the scan hook,
        // so that hook never sees this module's reading.
        m_model = std::make_unique<PrivacyViewModel>(PrivacyViewModel::Services{
            at.clock,
            PrivacyScanner(Places::of(at.home, at.systemRoot)),
            std::make_shared<FakeWorkspace>(),
            trashOf(at),
            &at.tracker,
        });
    }
    void scan() override { m_model->scan(); }
    int selectEverything() override
    {
        // Rows are passed by value into selectEach, which copies them before toggling.
        selectEach(m_model->items());
        return m_model->selectedCount();
    }
    bool busy() const override
    {
        return m_model->phase() == PrivacyViewModel::Phase::scanning || m_model->isCleaning() ||
               m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
};

// ---- Malware ----

class MalwareRun final : public ModelRun<MalwareViewModel>
{
public:
    explicit MalwareRun(const PromiseHome& at)
    {
        // Fields are set one by one after the clock, then the whole struct is moved into the
        // model.
        MalwareViewModel::Services services{at.clock};
        services.home = at.home;
        // The definitions cache path lies under the fixture's system root, so no cache of the
        // machine's own is read.
        services.systemRoot = at.systemRoot;
        // The definitions the program ships, and nothing cached or fetched.
        services.definitions = shippedDefinitionsOnly(at.systemRoot / "no-definitions-cache");
        services.definitions->shipped = {};
        services.trash = trashOf(at);
        services.workspace = std::make_shared<FakeWorkspace>();
        services.restoreTracker = &at.tracker;
        // No user service manager runs here: a program that always succeeds stands in for systemctl, so
        // the starters are stopped and reloaded as on a desktop and then moved like any other item.
        services.userServices = UserServiceManager(nullptr, "/bin/true");
        // Without a scan hook, services.scanner is left as the Services default.
        if (at.scanHook) {
            // The real scanner, whose reading of the home the scan hook sees first (the scanner takes
            // no file-system seam of its own).
            auto scanner = std::make_shared<const MalwareScanner>(MalwareScanner::forSystem(
                at.home, at.systemRoot, {}, {}, {}, CleanupScanner::placesOf(at.home, at.systemRoot)));
            // The shared_ptr lets every copy of this lambda use the same scanner; each call
            // reports a List of the home to the hook before the real scan starts.
            services.scanner = [scanner, hook = at.scanHook, home = at.home](
                                   const MalwareDefinitions& definitions,
                                   const MalwareScanner::Progress& progress, std::stop_token stop) {
                hook(FsStep::List, home);
                return scanner->scan(definitions, progress, std::move(stop));
            };
        }
        m_model = std::make_unique<MalwareViewModel>(std::move(services));
    }
    void scan() override { m_model->scan(); }
    int selectEverything() override
    {
        // Selecting a finding may select others that go with it (a starter and what it starts), so each
        // one's state is read afresh before it is toggled.
        std::vector<QUuid> ids;
        // Ids are gathered first because a toggle may select linked findings and change the list.
        for (const ThreatFinding& finding : m_model->findings())
            ids.push_back(finding.id);
        for (const QUuid& id : ids) {
            // The findings are searched afresh for each id; a finding that is not removable, or
            // already selected by a linked toggle, is skipped.
            for (const ThreatFinding& finding : m_model->findings()) {
                if (finding.id == id && finding.removable && !finding.isSelected) {
                    m_model->toggle(finding.id);
                    break;
                }
            }
        }
        // Only removable selected findings are counted, matching what a clean can move.
        return m_model->removableSelectedCount();
    }
    bool busy() const override
    {
        return m_model->phase() == MalwareViewModel::Phase::scanning || m_model->isCleaning() ||
               m_model->restoring();
    }
    void clean() override { m_model->confirmClean(); }
    bool canUndo() const override { return m_model->canUndo(); }
    QString note() const override { return m_model->failureNoteText(); }
};

// ---- Applications: the sheet of one listed application, every leftover chosen ----

class ApplicationsRun final : public ModelRun<ApplicationsViewModel>
{
public:
    ApplicationsRun(const PromiseHome& at, QString appName) : m_appName(std::move(appName))
    {
        ApplicationsViewModel::Services services{at.clock};
        services.home = at.home;
        services.systemRoot = at.systemRoot;
        services.places = Places::of(at.home, at.systemRoot);
        services.own = ApplicationsViewModel::OwnIdentity{Path("/nowhere/Quillmere")};
        services.workspace = std::make_shared<FakeWorkspace>();
        // Any call records a test failure, but still returns success so the run carries on to its
        // later checks.
        services.adminMove = [](const Path&) {
            ADD_FAILURE() << "no application of the generated home needs an administrator";
            return PrivilegedUninstall::Result::success();
        };
        services.trash = trashOf(at);
        services.fullDiskAccess = [] { return true; };
        services.restoreTracker = &at.tracker;
        m_model = std::make_unique<ApplicationsViewModel>(std::move(services));
    }
    void scan() override { m_model->load(); }
    int selectEverything() override
    {
        // The app is matched by exact display name against the loaded list, so scan must have
        // finished first.
        const auto app = std::find_if(m_model->apps().begin(), m_model->apps().end(),
                                      [&](const InstalledApp& a) { return a.name == m_appName; });
        // An app not listed fails the test and selects nothing, returning 0.
        if (app == m_model->apps().end()) {
            ADD_FAILURE() << "not listed: " << m_appName.toStdString();
            return 0;
        }
        // A copy is passed, so no reference into apps() is held across a call that may change it.
        m_model->openUninstaller(InstalledApp(*app));
        // Waits until the leftover search ends; if it never does, the failure is recorded and
        // selection goes on with whatever leftovers are listed.
        if (!settle([&] { return !m_model->findingLeftovers(); }))
            ADD_FAILURE() << "the leftover search never ended";
        // Leftovers are copied, since toggling may change the model's list.
        for (const LeftoverItem& item : std::vector<LeftoverItem>(m_model->leftovers())) {
            if (!item.isSelected)
                m_model->toggleLeftover(item.id);
        }
        // The count returned is the uninstall item count, not the number of leftovers toggled.
        return m_model->uninstallItemCount();
    }
    void clean() override { m_model->confirmUninstall(); }
    bool busy() const override
    {
        // Busy also covers sizing, the leftover search and any action still in flight, not only
        // loading and restoring.
        return m_model->phase() == ApplicationsViewModel::Phase::loading || m_model->sizing() ||
               m_model->findingLeftovers() || !m_model->inFlightActionIDs().empty() || m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
    // No failure gives an empty note.
    QString note() const override { return m_model->uninstallFailure().value_or(QString()); }

private:
    QString m_appName;
};

// ---- Large & Old and Duplicates: the two file tools over the home ----

// The services both file tools take, over the home.
template <typename Services> Services fileToolServices(const PromiseHome& at)
{
    // Both file tools' Services types must have these fields; each call builds a fresh scanner,
    // trash and picker.
    Services services{at.clock};
    services.home = at.home;
    services.scanner = fileScanner(at);
    services.trash = trashOf(at);
    services.fullDiskAccess = [] { return true; };
    services.folderPicker = std::make_shared<FakeFolderPicker>();
    services.restoreTracker = &at.tracker;
    return services;
}

template <typename Model> class FileToolRun : public CleaningRun<Model>
{
public:
    explicit FileToolRun(const PromiseHome& at)
    {
        // this-> is needed because m_model lives in a dependent base class.
        this->m_model = std::make_unique<Model>(fileToolServices<typename Model::Services>(at));
    }
    void scan() override { this->m_model->scan(); }
    bool busy() const override
    {
        // Both file tools report their phase with FileToolViewModel::Phase.
        return this->m_model->phase() == FileToolViewModel::Phase::scanning || this->m_model->cleaning() ||
               this->m_model->restoring();
    }
    // Undo availability comes from hasUndo on either file tool.
    bool canUndo() const override { return this->m_model->hasUndo(); }
};

class LargeFilesRun final : public FileToolRun<LargeFilesViewModel>
{
public:
    explicit LargeFilesRun(const PromiseHome& at) : FileToolRun(at)
    {
        // The generated home is small: its larger files, not only those of 100 MB.
        m_model->setMinMB(0.1);
    }
    int selectEverything() override
    {
        // Selects every listed file that meets the 0.1 MB minimum set in the constructor.
        selectEach(m_model->files());
        return m_model->selectedCount();
    }
};

class DuplicatesRun final : public FileToolRun<DuplicatesViewModel>
{
public:
    using FileToolRun::FileToolRun;
    // Every copy but the first of each group, as a user keeps one.
    int selectEverything() override
    {
        // Groups are copied, then each group's files from the second on go to selectEach; e.g. a
        // group of three toggles its second and third files if they are unselected.
        for (const DuplicateGroup& group : std::vector<DuplicateGroup>(m_model->groups()))
            selectEach(std::vector<FileEntry>(group.files.begin() + 1, group.files.end()));
        return m_model->selectedCount();
    }
};

// ---- Space Lens: every entry of the home its removal rule allows ----

class SpaceLensRun final : public ModelRun<SpaceLensViewModel>
{
public:
    explicit SpaceLensRun(const PromiseHome& at)
    {
        SpaceLensViewModel::Services services{at.clock};
        services.home = at.home;
        services.systemRoot = at.systemRoot;
        services.scanner = fileScanner(at);
        services.trash = trashOf(at);
        services.fullDiskAccess = [] { return true; };
        services.folderPicker = std::make_shared<FakeFolderPicker>();
        services.workspace = std::make_shared<FakeWorkspace>();
        services.restoreTracker = &at.tracker;
        m_model = std::make_unique<SpaceLensViewModel>(std::move(services));
    }
    void scan() override { m_model->load(); }
    int selectEverything() override
    {
        // Each entry is toggled once whatever its state; the list is copied so toggling cannot
        // disturb the walk.
        for (const SizedEntry& entry : std::vector<SizedEntry>(m_model->entries()))
            m_model->toggleSelect(entry);
        return m_model->selectedCount();
    }
    void clean() override { m_model->confirmRemove(); }
    bool busy() const override { return m_model->scanning() || m_model->removing() || m_model->restoring(); }
    // Undo is offered once the model has a last removal report.
    bool canUndo() const override { return m_model->hasLastReport(); }
    QString note() const override { return m_model->failureNote(); }
};

// ---- Performance: each of the user's login items, disabled and undone one at a time ----

class PerformanceRun final : public ModelRun<PerformanceViewModel>
{
public:
    explicit PerformanceRun(const PromiseHome& at)
    {
        PerformanceViewModel::Services services{at.clock};
        services.places = Places::of(at.home, at.systemRoot);
        services.home = at.home;
        services.systemRoot = at.systemRoot;
        // Only the Performance scan's file-system reads pass the scan hook; host and power figures
        // come from the fakes below.
        services.scanFileSystem = hooked(at.scanHook);
        services.trash = trashOf(at);
        // The model holds pointers to this run's own fakes rather than copies.
        services.host = &m_host;
        services.powerSources = &m_power;
        // Every volume query returns the same fixed figures, whatever the path.
        services.volume = [](const Path&) { return MacHealth{40'000, 100'000, 60'000}; };
        services.restoreTracker = &at.tracker;
        m_model = std::make_unique<PerformanceViewModel>(std::move(services));
    }
    void scan() override { m_model->load(); }
    int selectEverything() override
    {
        // Cleared first, so calling selectEverything again does not add the same agents twice.
        m_items.clear();
        // Only user agents are kept as rounds; agents of other domains are never disabled here.
        for (const LaunchAgent& agent : m_model->agents()) {
            if (agent.domain == LaunchDomain::userAgent)
                m_items.push_back(agent);
        }
        return static_cast<int>(m_items.size());
    }
    // The rounds count is zero until selectEverything has filled m_items, so it must be called
    // first.
    int rounds() const override { return static_cast<int>(m_items.size()); }
    void chooseRound(int round) override
    {
        // The agent is looked up afresh by id, so the model gets its current entry rather than the
        // copy kept in m_items.
        for (const LaunchAgent& agent : m_model->agents()) {
            // at() throws for a round outside 0 to rounds() - 1.
            if (agent.id() == m_items.at(static_cast<std::size_t>(round)).id())
                m_model->setPendingRemoval(agent);
        }
    }
    void clean() override { m_model->confirmDisable(); }
    bool busy() const override
    {
        return m_model->loading() || m_model->disableInFlight() || m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
    // The note is the model's disable failure text.
    QString note() const override { return m_model->disableFailureText(); }

private:
    FakeHostStatistics m_host;
    FakePowerSources m_power;
    std::vector<LaunchAgent> m_items;
};

template <typename Run> ModuleRow row(std::string name)
{
    // The factory builds a fresh run from the home on each call; Run needs a constructor taking a
    // PromiseHome.
    return ModuleRow{std::move(name), [](const PromiseHome& at) { return std::make_unique<Run>(at); }};
}

} // namespace

const std::vector<ModuleRow>& moduleRows()
{
    // Built once, on first call, and shared by every later call; row order is the order callers
    // iterate.
    static const std::vector<ModuleRow> rows = {
        row<SmartScanRun>("SmartScan"),
        row<CleanupRun>("Cleanup"),
        row<PrivacyRun>("Privacy"),
        row<MalwareRun>("Malware"),
        // A packaged application stays installed: only its data in the home goes.
        ModuleRow{"ApplicationsData",
                  [](const PromiseHome& at) {
                      // Both Applications rows use ApplicationsRun, differing only in the listed
                      // name they look for.
                      return std::make_unique<ApplicationsRun>(at, QStringLiteral("Thunderbird Mail"));
                  }},
        // The IDE the Toolbox installed in the home goes with its folders.
        ModuleRow{"ApplicationsUninstall",
                  [](const PromiseHome& at) {
                      return std::make_unique<ApplicationsRun>(
                          at, QStringLiteral("IntelliJ IDEA Community Edition"));
                  }},
        row<LargeFilesRun>("LargeAndOld"),
        row<DuplicatesRun>("Duplicates"),
        row<SpaceLensRun>("SpaceLens"),
        row<PerformanceRun>("PerformanceLoginItems"),
    };
    return rows;
}

// Returns the row whose name matches exactly, the first one if names repeat.
const ModuleRow& moduleRow(const std::string& name)
{
    const std::vector<ModuleRow>& rows = moduleRows();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ModuleRow& row) { return row.name == name; });
    // An unknown name fails the test but still returns the first row, so the caller can go on
    // without a null.
    if (found == rows.end()) {
        ADD_FAILURE() << "no module row " << name;
        return rows.front();
    }
    return *found;
}

} // namespace qm::test
