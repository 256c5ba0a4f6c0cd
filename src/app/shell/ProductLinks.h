#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace qm::ProductLinks {

// The product's support page, parsed once on first use.
const QUrl& supportURL();
// The product's user guide, parsed once on first use.
const QUrl& guideURL();
// The page that lists the product's releases, where "Check for Updates…" leads.
const QUrl& releasesURL();

// One line of the About panel's credits: its plain text ("Support: " and the support address), the
// same as rich text for a label (the address a link to itself, escaped for markup) and the address.
struct CreditLine
{
    QString text;
    QString html;
    QUrl url;
};

// The About panel's credits, line by line: the support page, then the user guide.
QList<CreditLine> aboutCreditLines();
// The credits as plain text, the lines separated by a line break.
QString aboutCredits();
// The same text as rich text for a label, the lines separated by a line break.
QString aboutCreditsHtml();

} // namespace qm::ProductLinks
