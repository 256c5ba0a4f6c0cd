#pragma once

#include "tools/catalogue/LinguistCatalogue.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

// Whether the committed catalogues are current with the sources: the full catalogue and each translated
// catalogue hold exactly the messages lupdate finds in the sources (a translated one may keep vanished
// messages beside them), and the English catalogue holds every plural message among them with each
// English form filled in. Compares messages only (context, source, comment, plural),
// never their order or locations; it does not run lupdate.
class CatalogueCheck
{
public:
    // A committed catalogue by the name a person knows it by ("translations/quillmere.ts").
    struct Committed
    {
        QString name;
        std::vector<LinguistCatalogue::Message> messages;
    };

    // One line per problem, each naming the message and the catalogue: a message of `fromSources` that
    // `full` or a `translated` catalogue lacks, a message one of them holds as current that the sources
    // no longer have, a plural message that
    // `english` lacks or holds with a form empty or unfinished, and one `english` holds that is no
    // longer a plural message of the sources. Empty when both are current. Messages marked vanished or
    // obsolete in a committed catalogue count as absent.
    static QStringList problems(const std::vector<LinguistCatalogue::Message>& fromSources,
                                const Committed& full, const Committed& english,
                                const std::vector<Committed>& translated = {});
};

} // namespace qm
