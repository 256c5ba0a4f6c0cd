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

FileSystem hooked(const FileSystem::Hook& hook)
{
    return hook ? FileSystem(hook) : FileSystem();
}

Trash trashOf(const PromiseHome& at)
{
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
    FileScanner::Services services;
    services.home = at.home;
    services.systemRoot = at.systemRoot;
    services.fileSystem = hooked(at.scanHook);
    if (at.scanHook) {
        services.hook = [hook = at.scanHook, home = at.home](FileScanner::Checkpoint point, qint64) {
            if (point == FileScanner::Checkpoint::Listing)
                hook(FsStep::List, home);
        };
    }
    return FileScanner(std::move(services));
}

// ---- Smart Scan ----

class SmartScanRun final : public ModuleRun
{
public:
    explicit SmartScanRun(const PromiseHome& at)
    {
        SmartScanViewModel::Services services{at.clock};
        services.scanner = junkScanner(at);
        services.trash = trashOf(at);
        services.fullDiskAccess = [] { return true; };
        services.restoreTracker = &at.tracker;
        m_model = std::make_unique<SmartScanViewModel>(std::move(services));
    }
    void scan() override { m_model->scan(); }
    int selectEverything() override
    {
        for (const JunkCategory& category : std::vector<JunkCategory>(m_model->categories())) {
            const bool all = std::all_of(category.items.begin(), category.items.end(),
                                         [](const ScanItem& item) { return item.isSelected; });
            if (!all)
                m_model->toggleCategory(category.id());
        }
        return m_model->selectedCount();
    }
    void clean() override { m_model->confirmClean(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override
    {
        return m_model->phase() == SmartScanViewModel::Phase::scanning || m_model->isCleaning() ||
               m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
    QString note() const override { return m_model->failureNote(); }

private:
    std::unique_ptr<SmartScanViewModel> m_model;
};

// ---- Cleanup ----

class CleanupRun final : public ModuleRun
{
public:
    explicit CleanupRun(const PromiseHome& at)
    {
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
        m_model->selectAll(true);
        return m_model->selectedCount();
    }
    void clean() override { m_model->confirmClean(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override
    {
        return m_model->phase() == CleanupViewModel::Phase::scanning ||
               m_model->phase() == CleanupViewModel::Phase::cleaning || m_model->restoring();
    }
    bool canUndo() const override { return m_model->hasUndoOffer(); }
    QString note() const override { return m_model->failureNote(); }

private:
    std::unique_ptr<CleanupViewModel> m_model;
};

// ---- Privacy ----

class PrivacyRun final : public ModuleRun
{
public:
    explicit PrivacyRun(const PromiseHome& at)
    {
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
        for (const PrivacyItem& item : std::vector<PrivacyItem>(m_model->items())) {
            if (!item.isSelected)
                m_model->toggle(item.id);
        }
        return m_model->selectedCount();
    }
    void clean() override { m_model->confirmClean(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override
    {
        return m_model->phase() == PrivacyViewModel::Phase::scanning || m_model->isCleaning() ||
               m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
    QString note() const override { return m_model->failureNote(); }

private:
    std::unique_ptr<PrivacyViewModel> m_model;
};

// ---- Malware ----

class MalwareRun final : public ModuleRun
{
public:
    explicit MalwareRun(const PromiseHome& at)
    {
        MalwareViewModel::Services services{at.clock};
        services.home = at.home;
        services.systemRoot = at.systemRoot;
        // The definitions the program ships, and nothing cached or fetched.
        services.definitions = shippedDefinitionsOnly(at.systemRoot / "no-definitions-cache");
        services.definitions->shipped = {};
        services.trash = trashOf(at);
        services.workspace = std::make_shared<FakeWorkspace>();
        services.restoreTracker = &at.tracker;
        if (at.scanHook) {
            // The real scanner, whose reading of the home the scan hook sees first (the scanner takes
            // no file-system seam of its own).
            auto scanner = std::make_shared<const MalwareScanner>(MalwareScanner::forSystem(
                at.home, at.systemRoot, {}, {}, {}, CleanupScanner::placesOf(at.home, at.systemRoot)));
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
        for (const ThreatFinding& finding : std::vector<ThreatFinding>(m_model->findings())) {
            if (finding.removable && !finding.isSelected)
                m_model->toggle(finding.id);
        }
        return m_model->removableSelectedCount();
    }
    void clean() override { m_model->confirmClean(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override
    {
        return m_model->phase() == MalwareViewModel::Phase::scanning || m_model->isCleaning() ||
               m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
    QString note() const override { return m_model->failureNoteText(); }

private:
    std::unique_ptr<MalwareViewModel> m_model;
};

// ---- Applications: the sheet of one listed application, every leftover chosen ----

class ApplicationsRun final : public ModuleRun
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
        const auto app = std::find_if(m_model->apps().begin(), m_model->apps().end(),
                                      [&](const InstalledApp& a) { return a.name == m_appName; });
        if (app == m_model->apps().end()) {
            ADD_FAILURE() << "not listed: " << m_appName.toStdString();
            return 0;
        }
        m_model->openUninstaller(InstalledApp(*app));
        if (!settle([&] { return !m_model->findingLeftovers(); }))
            ADD_FAILURE() << "the leftover search never ended";
        for (const LeftoverItem& item : std::vector<LeftoverItem>(m_model->leftovers())) {
            if (!item.isSelected)
                m_model->toggleLeftover(item.id);
        }
        return m_model->uninstallItemCount();
    }
    void clean() override { m_model->confirmUninstall(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override
    {
        return m_model->phase() == ApplicationsViewModel::Phase::loading || m_model->sizing() ||
               m_model->findingLeftovers() || !m_model->inFlightActionIDs().empty() || m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
    QString note() const override { return m_model->uninstallFailure().value_or(QString()); }

private:
    QString m_appName;
    std::unique_ptr<ApplicationsViewModel> m_model;
};

// ---- Large & Old and Duplicates ----

class LargeFilesRun final : public ModuleRun
{
public:
    explicit LargeFilesRun(const PromiseHome& at)
    {
        LargeFilesViewModel::Services services{at.clock};
        services.home = at.home;
        services.scanner = fileScanner(at);
        services.trash = trashOf(at);
        services.fullDiskAccess = [] { return true; };
        services.folderPicker = std::make_shared<FakeFolderPicker>();
        services.restoreTracker = &at.tracker;
        m_model = std::make_unique<LargeFilesViewModel>(std::move(services));
        // The generated home is small: its larger files, not only those of 100 MB.
        m_model->setMinMB(0.1);
    }
    void scan() override { m_model->scan(); }
    int selectEverything() override
    {
        for (const FileEntry& file : std::vector<FileEntry>(m_model->files())) {
            if (!file.isSelected)
                m_model->toggle(file.id);
        }
        return m_model->selectedCount();
    }
    void clean() override { m_model->confirmClean(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override
    {
        return m_model->phase() == FileToolViewModel::Phase::scanning || m_model->cleaning() ||
               m_model->restoring();
    }
    bool canUndo() const override { return m_model->hasUndo(); }
    QString note() const override { return m_model->failureNote(); }

private:
    std::unique_ptr<LargeFilesViewModel> m_model;
};

class DuplicatesRun final : public ModuleRun
{
public:
    explicit DuplicatesRun(const PromiseHome& at)
    {
        DuplicatesViewModel::Services services{at.clock};
        services.home = at.home;
        services.scanner = fileScanner(at);
        services.trash = trashOf(at);
        services.fullDiskAccess = [] { return true; };
        services.folderPicker = std::make_shared<FakeFolderPicker>();
        services.restoreTracker = &at.tracker;
        m_model = std::make_unique<DuplicatesViewModel>(services);
    }
    void scan() override { m_model->scan(); }
    // Every copy but the first of each group, as a user keeps one.
    int selectEverything() override
    {
        for (const DuplicateGroup& group : std::vector<DuplicateGroup>(m_model->groups())) {
            for (std::size_t i = 1; i < group.files.size(); ++i) {
                if (!group.files[i].isSelected)
                    m_model->toggle(group.files[i].id);
            }
        }
        return m_model->selectedCount();
    }
    void clean() override { m_model->confirmClean(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override
    {
        return m_model->phase() == FileToolViewModel::Phase::scanning || m_model->cleaning() ||
               m_model->restoring();
    }
    bool canUndo() const override { return m_model->hasUndo(); }
    QString note() const override { return m_model->failureNote(); }

private:
    std::unique_ptr<DuplicatesViewModel> m_model;
};

// ---- Space Lens: every entry of the home its removal rule allows ----

class SpaceLensRun final : public ModuleRun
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
        for (const SizedEntry& entry : std::vector<SizedEntry>(m_model->entries()))
            m_model->toggleSelect(entry);
        return m_model->selectedCount();
    }
    void clean() override { m_model->confirmRemove(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override { return m_model->scanning() || m_model->removing() || m_model->restoring(); }
    bool canUndo() const override { return m_model->hasLastReport(); }
    QString note() const override { return m_model->failureNote(); }

private:
    std::unique_ptr<SpaceLensViewModel> m_model;
};

// ---- Performance: each of the user's login items, disabled and undone one at a time ----

class PerformanceRun final : public ModuleRun
{
public:
    explicit PerformanceRun(const PromiseHome& at)
    {
        PerformanceViewModel::Services services{at.clock};
        services.places = Places::of(at.home, at.systemRoot);
        services.home = at.home;
        services.systemRoot = at.systemRoot;
        services.scanFileSystem = hooked(at.scanHook);
        services.trash = trashOf(at);
        services.host = &m_host;
        services.powerSources = &m_power;
        services.volume = [](const Path&) { return MacHealth{40'000, 100'000, 60'000}; };
        services.restoreTracker = &at.tracker;
        m_model = std::make_unique<PerformanceViewModel>(std::move(services));
    }
    void scan() override { m_model->load(); }
    int selectEverything() override
    {
        m_items.clear();
        for (const LaunchAgent& agent : m_model->agents()) {
            if (agent.domain == LaunchDomain::userAgent)
                m_items.push_back(agent);
        }
        return static_cast<int>(m_items.size());
    }
    int rounds() const override { return static_cast<int>(m_items.size()); }
    void chooseRound(int round) override
    {
        for (const LaunchAgent& agent : m_model->agents()) {
            if (agent.id() == m_items.at(static_cast<std::size_t>(round)).id())
                m_model->setPendingRemoval(agent);
        }
    }
    void clean() override { m_model->confirmDisable(); }
    void undo() override { m_model->undoLast(); }
    bool busy() const override
    {
        return m_model->loading() || m_model->disableInFlight() || m_model->restoring();
    }
    bool canUndo() const override { return m_model->canUndo(); }
    QString note() const override { return m_model->disableFailureText(); }

private:
    FakeHostStatistics m_host;
    FakePowerSources m_power;
    std::vector<LaunchAgent> m_items;
    std::unique_ptr<PerformanceViewModel> m_model;
};

template <typename Run> ModuleRow row(std::string name)
{
    return ModuleRow{std::move(name), [](const PromiseHome& at) { return std::make_unique<Run>(at); }};
}

} // namespace

const std::vector<ModuleRow>& moduleRows()
{
    static const std::vector<ModuleRow> rows = {
        row<SmartScanRun>("SmartScan"),
        row<CleanupRun>("Cleanup"),
        row<PrivacyRun>("Privacy"),
        row<MalwareRun>("Malware"),
        // A packaged application stays installed: only its data in the home goes.
        ModuleRow{"ApplicationsData",
                  [](const PromiseHome& at) {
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

const ModuleRow& moduleRow(const std::string& name)
{
    const std::vector<ModuleRow>& rows = moduleRows();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ModuleRow& row) { return row.name == name; });
    if (found == rows.end()) {
        ADD_FAILURE() << "no module row " << name;
        return rows.front();
    }
    return *found;
}

} // namespace qm::test
