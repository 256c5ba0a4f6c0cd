#include "app/shell/ProductLinks.h"

#include <QCoreApplication>

namespace qm::ProductLinks {
namespace {

//: %1 is the address of the product's support page.
const char* const kSupport = QT_TRANSLATE_NOOP("ProductLinks", "Support: %1");
//: %1 is the address of the product's user guide.
const char* const kGuide = QT_TRANSLATE_NOOP("ProductLinks", "User guide: %1");

QString text(const char* source)
{
    return QCoreApplication::translate("ProductLinks", source);
}

QString link(const QUrl& url)
{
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

QString aboutCredits()
{
    return text(kSupport).arg(supportURL().toString()) + QLatin1Char('\n') +
           text(kGuide).arg(guideURL().toString());
}

QString aboutCreditsHtml()
{
    // The words are escaped as the addresses are; the links' markup is not a translator's.
    return text(kSupport).toHtmlEscaped().arg(link(supportURL())) + QStringLiteral("<br>") +
           text(kGuide).toHtmlEscaped().arg(link(guideURL()));
}

} // namespace qm::ProductLinks
