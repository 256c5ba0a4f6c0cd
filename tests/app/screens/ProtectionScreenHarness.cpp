/*
 * Builds the Protection page offscreen over a real privacy model and the malware harness's model,
 * hosted in QML the way the root view places it on the module backdrop. makeModels creates the
 * models lazily and only once, so privacy(), open() and the fixture helpers can be called in any
 * order. The privacy scanner and the Trash each get a file-system hook that passes every step
 * through a gate, which lets tests pause a scan or a trash move part way. The privacy model shares
 * its clock, home places and restore tracker with the malware harness.
 */
#include "ProtectionScreenHarness.h"

#include "core/cleaning/BoundedSizer.h"
#include "core/privacy/PrivacyScanner.h"

namespace qm::test {
namespace {

// The page on the Protection module's backdrop, with the module's tint in scope, as the root view
// makes it.
constexpr const char* kHostQml = R"(
import QtQuick
import Quillmere.App
import Quillmere.Design
import Quillmere.Screens

Item {
    id: host
    required property PrivacyViewModel privacy
    required property MalwareViewModel malware
    required property FocusedValues focused
    readonly property alias page: page

    BrandBackground {
        anchors.fill: parent
        module: "Protection"
    }
    Item {
        anchors.fill: parent
        ModuleTint.tint: QuillmereModule.tint("Protection")
        ProtectionView {
            id: page
            objectName: "protectionView"
            anchors.fill: parent
            privacy: host.privacy
            malware: host.malware
            focused: host.focused
            tab: ProtectionTab.privacy
        }
    }
}
)";

} // namespace

// Releases both gates first so a scan or trash move paused at a gate can run on. Then it closes
// the page before the privacy model it is bound to is destroyed, and drains the malware harness
// last.
ProtectionScreenHarness::~ProtectionScreenHarness()
{
    m_scanGate->release();
    m_trashGate->release();
    screen().close();
    m_privacy.reset();
    m_malware.drain();
}

PrivacyViewModel& ProtectionScreenHarness::privacy()
{
    makeModels();
    return *m_privacy;
}

// The malware model is asked for on every call, while the privacy model is built only on the first
// call. Each FileSystem hook copies its gate's shared pointer, so the hook can still reach the
// gate while any copy of the scanner or Trash exists.
void ProtectionScreenHarness::makeModels()
{
    m_malware.makeModel();
    if (m_privacy != nullptr)
        return;
    PrivacyViewModel::Services s{m_malware.clock()};
    s.scanner =
        PrivacyScanner(FileSystem([gate = m_scanGate](FsStep step, const Path&) { gate->pass(step); }),
                       BoundedSizer(), m_malware.home().places());
    s.workspace = m_workspace;
    s.restoreTracker = &m_malware.tracker();
    s.trash = Trash(FileSystem([gate = m_trashGate](FsStep step, const Path&) { gate->pass(step); }));
    m_privacy = std::make_unique<PrivacyViewModel>(std::move(s));
}

// Returns false when the host QML fails to load. Draining the malware harness afterwards lets work
// started on the page's appearance finish before the test inspects anything.
bool ProtectionScreenHarness::open(QSize size)
{
    makeModels();
    if (!screen().open(kHostQml,
                       {{QStringLiteral("privacy"), QVariant::fromValue(m_privacy.get())},
                        {QStringLiteral("malware"), QVariant::fromValue(&m_malware.model())},
                        {QStringLiteral("focused"), QVariant::fromValue(&m_focused)}},
                       size))
        return false;
    m_malware.drain();
    return true;
}

std::filesystem::path ProtectionScreenHarness::config()
{
    return m_malware.home().configHome();
}

std::filesystem::path ProtectionScreenHarness::caches()
{
    return m_malware.home().cacheHome();
}

// Writes a History and a Cookies file of the given sizes under config home / dataFolder / profile.
// The scanner then sizes them as that profile's history and cookies.
void ProtectionScreenHarness::chromiumProfile(const std::filesystem::path& dataFolder,
                                              const std::filesystem::path& profile, qint64 historyBytes,
                                              qint64 cookieBytes)
{
    const std::filesystem::path folder = config() / dataFolder / profile;
    m_malware.home().file(folder / "History", historyBytes);
    m_malware.home().file(folder / "Cookies", cookieBytes);
}

// A positive size writes one file, data_0, of that many bytes. Zero or less creates only an empty
// folder.
void ProtectionScreenHarness::cacheFolder(const std::filesystem::path& folder, qint64 bytes)
{
    if (bytes > 0)
        m_malware.home().file(caches() / folder / "data_0", bytes);
    else
        m_malware.home().folder(caches() / folder);
}

bool ProtectionScreenHarness::scanPrivacy()
{
    PrivacyViewModel& model = privacy();
    const int before = model.generation();
    model.scan();
    // Waits for the generation to pass its value from before the call and for the phase to be
    // results. A results phase left over from an earlier scan therefore does not end the wait.
    return screen().settle(
        [&] { return model.generation() > before && model.phase() == PrivacyViewModel::Phase::results; });
}

// Toggles only the first item matching both browser and kind. With no match it returns false and
// leaves the selection as it was.
bool ProtectionScreenHarness::select(const QString& browser, const QString& kind)
{
    for (const PrivacyItem& item : privacy().items()) {
        if (item.browser == browser && item.kind == kind) {
            privacy().toggle(item.id);
            return true;
        }
    }
    return false;
}

} // namespace qm::test
