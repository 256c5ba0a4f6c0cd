/*
 * Backs the disk usage page: load runs one DiskUsageScanner pass on the job pool and hands its
 * report back to the GUI thread, where applyScan turns each category into a map for the page.
 * Categories that have a folder also go into a second list and feed tileFrames' treemap weights
 * and reveal's lookup. m_scanning keeps a second load from starting while one runs, and
 * m_generation tags each run. The workspace used to show folders is created on first use when none
 * was given.
 */
#include "app/models/DiskViewModel.h"

#include "app/platform/GuiWorkspace.h"
#include "core/disk/Treemap.h"
#include "core/jobs/JobPool.h"
#include "core/model/Formatting.h"
#include "platform/ThreadHandOver.h"
#include "platform/Workspace.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>

#include <cmath>

namespace qm {

namespace {

// The color keeps only the low 24 bits, dropping any alpha byte: 0xFF3366CC becomes 0x3366CC.
QVariantMap categoryMap(const DiskCategory& category, qint64 totalUsed)
{
    const QString size = Formatting::byteCount(category.bytes);
    const QString share = DiskViewModel::percentText(category.bytes, totalUsed);
    return QVariantMap{
        {QStringLiteral("name"), category.name},
        {QStringLiteral("bytes"), category.bytes},
        {QStringLiteral("color"), QColor::fromRgb(QRgb(category.colorHex & 0xFFFFFFu))},
        {QStringLiteral("symbol"), category.symbol},
        {QStringLiteral("hasFolder"), category.url.has_value()},
        {QStringLiteral("sizeText"), size},
        {QStringLiteral("share"), share},
        //: %1 is a category's size, such as "1.2 GB"; %2 its share of the used space, such as "12%".
        {QStringLiteral("sizeLine"), DiskViewModel::tr("%1 \u00b7 %2").arg(size, share)},
        {QStringLiteral("helpText"), DiskViewModel::helpText(category, totalUsed)},
    };
}

} // namespace

// A scanner left empty in Services becomes a default one; the workspace may stay null until reveal
// needs it.
DiskViewModel::DiskViewModel(Services services, QObject* parent)
    : QObject(parent), m_scanner(services.scanner ? std::move(*services.scanner) : DiskUsageScanner()),
      m_workspace(std::move(services.workspace))
{}

// Stops a running scan; its posted result is dropped once the model is gone, through the QPointer
// check in load.
DiskViewModel::~DiskViewModel()
{
    if (m_scanStop)
        m_scanStop->request_stop();
}

QString DiskViewModel::totalUsedText() const
{
    return Formatting::byteCount(totalUsed());
}

QString DiskViewModel::freeText() const
{
    return Formatting::byteCount(free());
}

QString DiskViewModel::totalText() const
{
    return Formatting::byteCount(total());
}

// A share with no known total shows a dash; 5 of 1000 bytes (0.5%) reads "<1%", 125 of 1000
// (12.5%) rounds to "13%", and a part above the total is capped at 100%.
QString DiskViewModel::percentText(qint64 part, qint64 total)
{
    if (total < 1) {
        //: Shown in place of a share that is not known.
        return QCoreApplication::translate("Shared", "\u2014");
    }
    const double pct = double(part) / double(total) * 100.0;
    if (pct < 1) {
        //: A share below one percent; %1 is "1%" as the reader's locale writes it ("1 %", "١٪").
        return QCoreApplication::translate("Shared", "<%1").arg(Formatting::percent(1));
    }
    // std::round rounds halves away from zero.
    return Formatting::percent(qint64(std::min(std::round(pct), 100.0)));
}

// Only categories with a folder mention clicking, since reveal ignores the others.
QString DiskViewModel::helpText(const DiskCategory& category, qint64 totalUsed)
{
    const QString size = Formatting::byteCount(category.bytes);
    const QString share = percentText(category.bytes, totalUsed);
    if (category.url) {
        //: %1 is a category's name, %2 its size such as "1.2 GB", %3 its share such as "12%".
        return tr("%1: %2 \u2014 %3 of used space. Click to show in your file manager.")
            .arg(category.name, size, share);
    }
    //: %1 is a category's name, %2 its size such as "1.2 GB", %3 its share such as "12%".
    return tr("%1: %2 \u2014 %3 of used space").arg(category.name, size, share);
}

// Ignored while a scan runs, so repeated calls share one scan; m_loading stays true until a
// current result lands.
void DiskViewModel::load()
{
    if (m_scanning)
        return;
    m_scanning = true;
    const int generation = ++m_generation;
    m_loading = true;
    emit stateChanged();

    auto stop = std::make_shared<std::stop_source>();
    m_scanStop = stop;
    const QPointer<DiskViewModel> self(this);
    startJob(
        jobPool(),
        [self, generation, stop, scanner = m_scanner] {
            // The report is held behind a shared_ptr that the handed-over closure captures.
            auto report = std::make_shared<DiskUsageReport>(scanner.scan(stop->get_token()));
            // Queued on the application object, which outlives every model; the job never touches
            // the model itself.
            queueHandOver(QCoreApplication::instance(), [self, generation, report] {
                if (self)
                    self->applyScan(generation, std::move(*report));
            });
        },
        kUserInitiatedPriority);
}

// m_scanning is cleared first, even for a stale result, so a later load can start.
void DiskViewModel::applyScan(int generation, DiskUsageReport report)
{
    m_scanning = false;
    if (generation != m_generation) {
        emit stateChanged();
        return;
    }
    m_loading = false;
    // Category maps are rebuilt, and reportChanged emitted, only when the report differs from the
    // one shown; stateChanged always fires.
    if (m_report != report) {
        m_categories.clear();
        m_actionable.clear();
        for (const DiskCategory& category : report.categories) {
            const QVariantMap map = categoryMap(category, report.totalUsed);
            m_categories.append(map);
            if (category.url)
                m_actionable.append(map);
        }
        m_report = std::move(report);
        emit reportChanged();
    }
    emit stateChanged();
}

// Weights use the same filter and order as the actionable list: only categories with a folder, in
// report order. With no report the layout gets no weights.
QVariantList DiskViewModel::tileFrames(double width, double height) const
{
    std::vector<double> weights;
    if (m_report) {
        for (const DiskCategory& category : m_report->categories) {
            if (category.url)
                weights.push_back(double(category.bytes));
        }
    }
    QVariantList out;
    for (const Treemap::Rect& r : Treemap::layout(weights, Treemap::Rect{0, 0, width, height})) {
        out.append(QVariantMap{{QStringLiteral("x"), r.x},
                               {QStringLiteral("y"), r.y},
                               {QStringLiteral("width"), r.width},
                               {QStringLiteral("height"), r.height}});
    }
    return out;
}

// Finds the first category with this name that has a folder; a name without a folder, or with no
// report yet, does nothing.
void DiskViewModel::reveal(const QString& name)
{
    if (!m_report)
        return;
    for (const DiskCategory& category : m_report->categories) {
        if (category.name != name || !category.url)
            continue;
        // Created on first use when the constructor was given no workspace.
        if (!m_workspace)
            m_workspace = std::make_shared<GuiWorkspace>();
        m_workspace->reveal(*category.url);
        return;
    }
}

} // namespace qm
