/*
 * Tells whether an application's bundle path, once standardised, is itself a symbolic link, and
 * supplies the translated message that refuses removing such a linked bundle.
 */
#include "core/apps/AppScanner.h"

#include <QCoreApplication>

namespace qm {

bool AppScanner::isLinkedBundle(const Path& bundle, const FileSystem& fileManager)
{
    const auto status = fileManager.status(FileSystem::standardize(bundle));
    return status && status->isSymlink();
}

QString AppScanner::linkedBundleRefusal()
{
    return QCoreApplication::translate("AppScanner",
                                       "It is a link to an application stored elsewhere. Remove "
                                       "the application itself from where the link points.");
}

} // namespace qm
