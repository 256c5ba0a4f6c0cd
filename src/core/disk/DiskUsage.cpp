/*
 * Completes the Disk page's category list: it adds a remainder for used space that no category
 * covers, drops empty categories, orders them by size and flags when they add up to more than the
 * used space.
 */
#include "core/disk/DiskUsage.h"

#include <QCoreApplication>

#include <algorithm>

namespace qm::DiskUsage {

Assembled assemble(const std::vector<DiskCategory>& measured, qint64 totalUsed)
{
    qint64 sum = 0;
    for (const DiskCategory& category : measured)
        sum += category.bytes;
    Assembled out;
    out.categories = measured;
    //: The disk's used space that no category accounts for.
    out.categories.push_back(DiskCategory{QCoreApplication::translate("DiskUsage", "System & Other"),
                                          std::max<qint64>(0, totalUsed - sum), kRemainderColor, std::nullopt,
                                          QStringLiteral("gearshape")});
    // With 100 bytes used and 120 measured, the remainder clamps to 0 and is dropped here.
    std::erase_if(out.categories, [](const DiskCategory& c) { return c.bytes < 1; });
    // Stable, so equal sizes keep their measured order and the remainder stays after them.
    std::stable_sort(out.categories.begin(), out.categories.end(),
                     [](const DiskCategory& a, const DiskCategory& b) { return a.bytes > b.bytes; });
    out.overcounted = totalUsed < sum;
    return out;
}

} // namespace qm::DiskUsage
