/*
 * Implements the selection rules as functions over a list of findings that is copied, never
 * changed in place. `toggled` flips one finding and carries its new state to every finding linked
 * to it, `removableSelected` gathers the removable findings that are selected or linked to a
 * selected one, and `formattedSelected` sums their bytes. The link between two findings is decided
 * by `goesWith` alone.
 */
#include "app/models/ThreatSelection.h"

#include "core/model/Formatting.h"

#include <algorithm>

namespace qm {

std::optional<std::vector<ThreatFinding>> ThreatSelection::toggled(const std::vector<ThreatFinding>& findings,
                                                                   const QUuid& id)
{
    const auto found = std::find_if(findings.begin(), findings.end(),
                                    [&](const ThreatFinding& finding) { return finding.id == id; });
    if (found == findings.end())
        return std::nullopt;
    // The caller's list stays as it was; the new state is the opposite of the clicked finding's,
    // so clicking a selected finding with unselected companions clears all of them.
    std::vector<ThreatFinding> result = findings;
    const bool selected = !found->isSelected;
    // A login item and what it starts go together: selecting one selects the others.
    for (ThreatFinding& finding : result) {
        if (finding.id == id || goesWith(*found, finding))
            finding.isSelected = selected;
    }
    return result;
}

bool ThreatSelection::goesWith(const ThreatFinding& finding, const ThreatFinding& other)
{
    const auto names = [](const ThreatFinding& a, const ThreatFinding& b) {
        return std::any_of(a.removedWith.begin(), a.removedWith.end(), [&](const Path& path) {
            // Both paths go through FileSystem::standardize before they are compared, so two
            // spellings of one path that it maps alike still count as the same item.
            return FileSystem::standardize(path) == FileSystem::standardize(b.url);
        });
    };
    return finding.id != other.id && (names(finding, other) || names(other, finding));
}

std::vector<ThreatFinding> ThreatSelection::removableSelected(const std::vector<ThreatFinding>& findings)
{
    std::vector<ThreatFinding> selected;
    for (const ThreatFinding& finding : findings) {
        if (!finding.removable)
            continue;
        // An unselected removable finding still counts when some selected finding goes with it;
        // each finding is checked against the whole list.
        const bool chosen = finding.isSelected ||
                            std::any_of(findings.begin(), findings.end(), [&](const ThreatFinding& other) {
                                return other.isSelected && goesWith(other, finding);
                            });
        if (chosen)
            selected.push_back(finding);
    }
    return selected;
}

QString ThreatSelection::formattedSelected(const std::vector<ThreatFinding>& findings)
{
    qint64 bytes = 0;
    for (const ThreatFinding& finding : removableSelected(findings))
        bytes += finding.bytes;
    // The sum includes linked findings the user did not tick themselves, since it comes from
    // `removableSelected`.
    return Formatting::byteCount(bytes);
}

} // namespace qm
