/*
 * Holds the scan's junk categories together with their QML maps and applies the selection
 * operations to them. Every change works on a copy of the categories and ends in set, which
 * replaces them and rebuilds the map list, so list always describes the current categories.
 * setShown filters before calling set, and prune goes through setShown, so a category that loses
 * its last item is dropped. The sums walk all categories on each call and keep no state.
 */
#include "app/models/JunkSelection.h"

#include "app/models/JunkCategoryMaps.h"

#include <algorithm>
#include <utility>

namespace qm {

void JunkSelection::set(std::vector<JunkCategory> categories)
{
    // The maps are built from the stored categories after the move, so the two stay in step.
    m_categories = std::move(categories);
    m_list = JunkCategoryMaps::toList(m_categories);
}

void JunkSelection::setShown(std::vector<JunkCategory> categories)
{
    // Only categories with something to show, a coverage note or a note on what was left out stay listed.
    std::erase_if(categories, [](const JunkCategory& c) {
        // A category is dropped only when all three hold: no items, not incomplete, and no notes.
        return c.items.empty() && !c.incomplete && c.notes.isEmpty();
    });
    set(std::move(categories));
}

bool JunkSelection::selectAll(bool selected)
{
    // Nothing to change, so no rebuild and nothing for the owner to announce.
    if (m_categories.empty())
        return false;
    std::vector<JunkCategory> categories = m_categories;
    for (JunkCategory& category : categories) {
        for (ScanItem& item : category.items)
            item.isSelected = selected;
    }
    set(std::move(categories));
    return true;
}

bool JunkSelection::setCategory(const QString& id, bool selected)
{
    const auto found = std::find_if(m_categories.begin(), m_categories.end(),
                                    [&](const JunkCategory& c) { return c.id() == id; });
    // A category with no items is refused here, which also makes toggleCategory return false for
    // it.
    if (found == m_categories.end() || found->items.empty())
        return false;
    std::vector<JunkCategory> categories = m_categories;
    // The iterator points into m_categories, so its offset is used to reach the same category in
    // the copy.
    for (ScanItem& item : categories[std::size_t(found - m_categories.begin())].items)
        item.isSelected = selected;
    set(std::move(categories));
    return true;
}

bool JunkSelection::toggleCategory(const QString& id)
{
    const auto found = std::find_if(m_categories.begin(), m_categories.end(),
                                    [&](const JunkCategory& c) { return c.id() == id; });
    if (found == m_categories.end())
        return false;
    // A fully selected category is deselected; one with none or some selected becomes fully
    // selected. An empty category is refused by setCategory whatever its state.
    return setCategory(id, found->selectionState() != JunkCategory::SelectionState::all);
}

bool JunkSelection::toggleItem(const QString& categoryId, const QUuid& itemId)
{
    for (std::size_t c = 0; c < m_categories.size(); ++c) {
        // Only the first category with the id is searched; an item id not found in it returns
        // false without looking at later categories.
        if (m_categories[c].id() != categoryId)
            continue;
        const std::vector<ScanItem>& current = m_categories[c].items;
        for (std::size_t i = 0; i < current.size(); ++i) {
            if (current[i].id != itemId)
                continue;
            std::vector<JunkCategory> categories = m_categories;
            categories[c].items[i].isSelected = !categories[c].items[i].isSelected;
            set(std::move(categories));
            return true;
        }
        return false;
    }
    return false;
}

bool JunkSelection::prune(const std::set<Path::string_type>& trashed)
{
    std::vector<JunkCategory> categories = m_categories;
    for (JunkCategory& category : categories)
        std::erase_if(category.items,
                      [&](const ScanItem& item) { return trashed.contains(item.url.native()); });
    setShown(std::move(categories));
    // The result tells whether no category is left, not whether anything was removed; the
    // categories and maps are rebuilt on every call.
    return m_categories.empty();
}

std::vector<ScanItem> JunkSelection::selectedItems() const
{
    std::vector<ScanItem> selected;
    for (const JunkCategory& category : m_categories) {
        for (const ScanItem& item : category.items) {
            if (item.isSelected)
                selected.push_back(item);
        }
    }
    return selected;
}

int JunkSelection::selectedCount() const
{
    int count = 0;
    // Each category's count is narrowed to int before it is added.
    for (const JunkCategory& category : m_categories)
        count += int(std::count_if(category.items.begin(), category.items.end(),
                                   [](const ScanItem& item) { return item.isSelected; }));
    return count;
}

qint64 JunkSelection::selectedBytes() const
{
    qint64 bytes = 0;
    for (const JunkCategory& category : m_categories) {
        for (const ScanItem& item : category.items) {
            if (item.isSelected)
                bytes += item.bytes;
        }
    }
    return bytes;
}

int JunkSelection::totalItems() const
{
    int count = 0;
    for (const JunkCategory& category : m_categories)
        count += int(category.items.size());
    return count;
}

qint64 JunkSelection::totalBytes() const
{
    qint64 bytes = 0;
    for (const JunkCategory& category : m_categories) {
        for (const ScanItem& item : category.items)
            bytes += item.bytes;
    }
    return bytes;
}

} // namespace qm
