/*
 * Runs the real Space Lens model behind its page in a test window. The first `open` builds the
 * model once over the fixture home and system root. Its sizer's Collecting checkpoint blocks on a
 * shared semaphore while sizing is held, and its Trash's file steps pass through the gate. Each
 * `open` then loads the host QML with the model and activity as required properties. Rows and
 * bubbles are found by object names built from the entry's id.
 */
#include "SpaceLensScreenHarness.h"

#include "core/files/FileScanner.h"

#include <QtQuickTest/quicktest.h>

namespace qm::test {
namespace {

// The page on the Space Lens module's backdrop, with the module's tint in scope, as the shell shows it.
constexpr const char* kHostQml = R"(
import QtQuick
import Quillmere.App
import Quillmere.Design
import Quillmere.Screens

Item {
    id: host
    required property SpaceLensViewModel spaceLens
    required property AppActivity appActivity
    readonly property alias page: page

    BrandBackground {
        anchors.fill: parent
        module: "Space Lens"
    }
    Item {
        anchors.fill: parent
        ModuleTint.tint: QuillmereModule.tint("Space Lens")
        SpaceLensView {
            id: page
            objectName: "spaceLensView"
            anchors.fill: parent
            model: host.spaceLens
            activity: host.appActivity
        }
    }
}
)";

} // namespace

SpaceLensScreenHarness::SpaceLensScreenHarness()
{
    // The graphics stack keeps its caches under XDG_CACHE_HOME; they go beside the home.
    qputenv("XDG_CACHE_HOME", QByteArray(m_caches.root().c_str()));
}

SpaceLensScreenHarness::~SpaceLensScreenHarness()
{
    // Held sizer threads and gated Trash moves are let go first, so the drain below can wait for
    // their jobs to finish rather than for them to block.
    m_trashGate->release();
    holdSizing(false);
    m_screen.close();
    // The page goes before the model, and the model before the drain.
    m_model.reset();
    m_screen.drain();
}

void SpaceLensScreenHarness::holdSizing(bool hold)
{
    m_hold->held = hold;
    // Clearing `held` stops new waits, and 4096 permits wake any checkpoint already blocked in
    // `acquire`.
    if (!hold)
        m_hold->permits.release(1 << 12);
}

void SpaceLensScreenHarness::letOne()
{
    // One permit lets one waiting checkpoint through, or the next one if none waits yet.
    m_hold->permits.release();
}

bool SpaceLensScreenHarness::open(QSize size)
{
    // Only the first call builds the model, so a reopen after `close` keeps its state.
    if (m_model == nullptr) {
        SpaceLensViewModel::Services services{m_clock};
        services.home = m_home.home();
        services.systemRoot = m_system.root();
        FileScanner::Services scanning;
        scanning.home = m_home.home();
        scanning.systemRoot = m_system.root();
        scanning.readLimit = m_readLimit;
        // The hook holds the shared `Hold`, not the harness, so a sizer thread can still reach it.
        scanning.hook = [hold = m_hold](FileScanner::Checkpoint point, qint64) {
            if (point == FileScanner::Checkpoint::Collecting && hold->held)
                hold->permits.acquire();
        };
        services.scanner = FileScanner(scanning);
        services.trash =
            Trash(FileSystem([gate = m_trashGate](FsStep step, const Path&) { gate->pass(step); }));
        // The probe reads the atomic on every call, so `setAccess` after `open` still applies.
        services.fullDiskAccess = [access = m_access] { return access->load(); };
        services.folderPicker = m_picker;
        services.workspace = m_workspace;
        services.restoreTracker = &m_tracker;
        m_model = std::make_unique<SpaceLensViewModel>(std::move(services));
    }
    return m_screen.open(
        kHostQml,
        {{QStringLiteral("spaceLens"), QVariant::fromValue(m_model.get())},
         {QStringLiteral("appActivity"), QVariant::fromValue(static_cast<AppActivity*>(&m_activity))}},
        size);
}

QString SpaceLensScreenHarness::entryId(const std::string& name) const
{
    if (m_model == nullptr)
        return {};
    // On duplicate names, the first entry in the model's order wins.
    for (const SizedEntry& entry : m_model->entries())
        if (entry.name.native() == name)
            return entry.id.toString(QUuid::WithoutBraces);
    return {};
}

QQuickItem* SpaceLensScreenHarness::row(const std::string& name) const
{
    const QString id = entryId(name);
    return id.isEmpty() ? nullptr : find(QStringLiteral("row:") + id);
}

QQuickItem* SpaceLensScreenHarness::bubble(const std::string& name) const
{
    const QString id = entryId(name);
    return id.isEmpty() ? nullptr : find(QStringLiteral("bubble:") + id);
}

bool SpaceLensScreenHarness::settlePass()
{
    if (!settle([&] { return m_model != nullptr && !m_model->scanning(); }))
        return false;
    // The list and the map lay out their new rows when the window is next polished.
    return window() == nullptr || QQuickTest::qWaitForPolish(window());
}

bool SpaceLensScreenHarness::answerChooser(const std::filesystem::path& folder)
{
    // A rejected folder shows as a new request, so the count is taken before answering.
    const std::size_t asked = m_picker->requests().size();
    m_picker->answer(folder);
    // Taken once its first read answered (the folder is then the current one), or not taken and the
    // chooser asked again.
    return settle([&] { return m_model->current() == folder || m_picker->requests().size() != asked; });
}

} // namespace qm::test
