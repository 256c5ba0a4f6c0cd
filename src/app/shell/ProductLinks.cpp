/*
 * Keeps the product's web addresses, each parsed in strict mode once, on first use, as a
 * function-local static. It also builds the About panel's credit lines from two translatable
 * templates, support first and then the guide. Each line carries plain text, rich text with the
 * address as a link, and the address itself. `aboutCredits` and `aboutCreditsHtml` join those
 * lines.
 */
#include "app/shell/ProductLinks.h"

#include <QCoreApplication>
#include <QStringList>

#include <utility>

namespace qm::ProductLinks {
namespace {

//: %1 is the address of the product's support page.
const char* const kSupport = QT_TRANSLATE_NOOP("ProductLinks", "Support: %1");
//: %1 is the address of the product's user guide.
const char* const kGuide = QT_TRANSLATE_NOOP("ProductLinks", "User guide: %1");

QString text(const char* source)
{
    // The context must match the one the templates were marked with, or the translations are not
    // found.
    return QCoreApplication::translate("ProductLinks", source);
}

QString link(const QUrl& url)
{
    // The address is escaped once and used both as the link target and as its visible text.
    const QString text = url.toString().toHtmlEscaped();
    return QStringLiteral("<a href=\"") + text + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

} // namespace

const QUrl& supportURL()
{
    static const QUrl url(QStringLiteral("https://vellora.com/quillmere/support"), QUrl::StrictMode);
    return url;
}

const QUrl& guideURL()
{
    static const QUrl url(QStringLiteral("https://vellora.com/quillmere/guide"), QUrl::StrictMode);
    return url;
}

const QUrl& releasesURL()
{
    static const QUrl url(QStringLiteral("https://vellora.com/quillmere/releases"), QUrl::StrictMode);
    return url;
}

QList<CreditLine> aboutCreditLines()
{
    QList<CreditLine> lines;
    for (const auto& [source, url] : {std::pair{kSupport, supportURL()}, std::pair{kGuide, guideURL()}}) {
        // The words are escaped as the addresses are; the link's markup is not a translator's.
        lines.append({text(source).arg(url.toString()), text(source).toHtmlEscaped().arg(link(url)), url});
    }
    return lines;
}

QString aboutCredits()
{
    QStringList texts;
    for (const CreditLine& line : aboutCreditLines())
        texts.append(line.text);
    return texts.join(QLatin1Char('\n'));
}

QString aboutCreditsHtml()
{
    QStringList texts;
    for (const CreditLine& line : aboutCreditLines())
        texts.append(line.html);
    return texts.join(QStringLiteral("<br>"));
}

} // namespace qm::ProductLinks
