/*
 * Turns junk categories and their scan items into QVariantMaps and lists for QML. toList maps each
 * category with toMap, which builds one map per item through itemMap and adds the counts, the
 * selection state as text, a translated summary and the formatted sizes. Nothing is cached: every
 * call recounts the selected items and rebuilds the summaries from the category as given.
 */
#include "app/models/JunkCategoryMaps.h"

#include "app/models/PluralCount.h"
#include "core/model/Formatting.h"
#include "core/model/JunkKind.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QUuid>

namespace qm::JunkCategoryMaps {
namespace {

// Returns the lowercase name of the state; a value outside the three cases falls through the
// switch to "none".
QString selectionStateName(JunkCategory::SelectionState state)
{
    switch (state) {
    case JunkCategory::SelectionState::none:
        return QStringLiteral("none");
    case JunkCategory::SelectionState::some:
        return QStringLiteral("some");
    case JunkCategory::SelectionState::all:
        return QStringLiteral("all");
    }
    return QStringLiteral("none");
}

// "1 of 3 items selected" while the selection is partial (the noun follows the number of items),
// otherwise "3 items".
QString selectionSummary(const JunkCategory& category)
{
    const qint64 n = qint64(category.items.size());
    const qint64 k = qint64(category.selectedItems().size());
    // Any count short of all takes the "of" form, none selected included: 3 items with 1 selected
    // give "1 of 3 items selected", 3 with 0 give "0 of 3 items selected", and 3 of 3 take the
    // plain count form. An empty category has k equal to n at 0, so it also takes the plain form.
    if (k != n) {
        //: %1 of the category's %n items are selected.
        return QCoreApplication::translate("JunkCategoryMaps", "%1 of %n item(s) selected", "",
                                           pluralCount(n))
            .arg(QString::number(k));
    }
    //: How many items a junk category holds.
    return QCoreApplication::translate("Shared", "%n item(s)", "", pluralCount(n));
}

QVariantMap itemMap(const ScanItem& item)
{
    // The id is written without braces, and a missing modification time becomes a null value
    // rather than an absent key, so every item map has the same seven keys.
    return QVariantMap{
        {QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("name"), item.name},
        {QStringLiteral("path"), FileSystem::displayName(item.url)},
        {QStringLiteral("bytes"), item.bytes},
        {QStringLiteral("bytesText"), Formatting::byteCount(item.bytes)},
        {QStringLiteral("modified"), item.modified ? QVariant(*item.modified) : QVariant::fromValue(nullptr)},
        {QStringLiteral("isSelected"), item.isSelected},
    };
}

} // namespace

QVariantMap toMap(const JunkCategory& category)
{
    QVariantList itemList;
    itemList.reserve(qsizetype(category.items.size()));
    for (const ScanItem& item : category.items)
        itemList.append(itemMap(item));
    // The state is read once and used both for the state name and to choose sizeText.
    const JunkCategory::SelectionState state = category.selectionState();
    // sizeText shows the selected size only while the selection is partial; with none or all
    // selected it shows the total, so a category with 2 of 5 items chosen shows the size of those
    // 2.
    return QVariantMap{
        {QStringLiteral("id"), category.id()},
        {QStringLiteral("kind"), category.id()},
        {QStringLiteral("title"), JunkKinds::title(category.kind)},
        {QStringLiteral("incomplete"), category.incomplete},
        {QStringLiteral("notes"), category.notes},
        {QStringLiteral("count"), qint64(category.items.size())},
        {QStringLiteral("selectedCount"), qint64(category.selectedItems().size())},
        {QStringLiteral("selectionState"), selectionStateName(state)},
        {QStringLiteral("selectionSummary"), selectionSummary(category)},
        {QStringLiteral("formattedTotal"), category.formattedTotal()},
        {QStringLiteral("formattedSelected"), category.formattedSelected()},
        {QStringLiteral("sizeText"), state == JunkCategory::SelectionState::some
                                         ? category.formattedSelected()
                                         : category.formattedTotal()},
        {QStringLiteral("items"), itemList},
    };
}

QVariantList toList(const std::vector<JunkCategory>& categories)
{
    QVariantList list;
    // The maps keep the categories' order.
    list.reserve(qsizetype(categories.size()));
    for (const JunkCategory& category : categories)
        list.append(toMap(category));
    return list;
}

} // namespace qm::JunkCategoryMaps
