#include "app/platform/DesktopOpenFailures.h"

#include "app/platform/GuiFolderPicker.h"

#include <QFile>

namespace qm {

DesktopOpenFailures& DesktopOpenFailures::instance()
{
    static DesktopOpenFailures failures;
    return failures;
}

void DesktopOpenFailures::addressNotOpened(const QUrl& url)
{
    if (url.isLocalFile()) {
        const std::optional<Path> path = GuiFolderPicker::localPath(url);
        //: An alert's title.
        const QString title = tr("Couldn't open the folder");
        //: The folder's path follows on the next line.
        const QString message = tr("No file manager opened it. Its path:");
        emit failed(title, message,
                    path ? QFile::decodeName(QByteArray::fromStdString(path->native())) : url.toString());
        return;
    }
    const QString scheme = url.scheme();
    const bool web = scheme == QLatin1String("https") || scheme == QLatin1String("http");
    //: An alert's title: a web page did not open.
    const QString pageTitle = tr("Couldn't open the page");
    //: An alert's title: another kind of address did not open.
    const QString linkTitle = tr("Couldn't open the link");
    //: The address follows on the next line.
    const QString pageMessage = tr("No web browser opened this address:");
    //: The address follows on the next line.
    const QString linkMessage = tr("No application opened this address:");
    emit failed(web ? pageTitle : linkTitle, web ? pageMessage : linkMessage, url.toString());
}

void DesktopOpenFailures::itemNotShown(const Path& path)
{
    //: An alert's title.
    const QString title = tr("Couldn't show the item");
    //: The item's path follows on the next line.
    const QString message = tr("No file manager showed it or opened its folder. Its path:");
    emit failed(title, message, QFile::decodeName(QByteArray::fromStdString(path.native())));
}

} // namespace qm
