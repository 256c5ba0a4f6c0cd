/*
 * Keeps a vector of folder paths with the front as the browsing root and the back as the folder
 * shown, starting with `home` alone. `push`, `popTo`, `back` and `reset` rewrite the vector. The
 * label and address readers map its folders in order.
 */
#include "app/models/FolderStack.h"

#include "platform/Workspace.h"

#include <QCoreApplication>

#include <utility>

namespace qm {
namespace {

// The last name of a folder as shown; "/" for the root itself.
QString lastName(const Path& folder)
{
    // The root of the file system has an empty last name after standardizing, so it is shown as
    // "/".
    const Path name = FileSystem::standardize(folder).filename();
    return name.empty() ? QStringLiteral("/") : FileSystem::displayName(name);
}

} // namespace

FolderStack::FolderStack(Path home) : m_home(std::move(home)), m_folders{m_home} {}

Path FolderStack::current() const
{
    return m_folders.empty() ? m_home : m_folders.back();
}

Path FolderStack::root() const
{
    return m_folders.empty() ? current() : m_folders.front();
}

QStringList FolderStack::crumbLabels() const
{
    // Both sides are standardized before the texts are compared, so the home given at creation and
    // a folder pushed later match in their standardized form.
    const Path home = FileSystem::standardize(m_home);
    QStringList labels;
    for (const Path& folder : m_folders)
        //: The crumb of the user's home folder.
        labels.append(FileSystem::standardize(folder).native() == home.native()
                          ? QCoreApplication::translate("Shared", "Home")
                          : lastName(folder));
    return labels;
}

QVariantList FolderStack::urls() const
{
    QVariantList urls;
    for (const Path& folder : m_folders)
        urls.append(Workspace::fileUrl(folder));
    return urls;
}

QString FolderStack::currentName() const
{
    return lastName(current());
}

void FolderStack::push(const Path& folder)
{
    m_folders.push_back(folder);
}

bool FolderStack::popTo(int index)
{
    // The index must lie before the last folder. Example: with 3 folders, `popTo(1)` keeps 2 and
    // `popTo(2)` returns false. The 64-bit subtraction keeps an empty stack at -1 rather than
    // wrapping.
    if (index < 0 || qint64(index) >= qint64(m_folders.size()) - 1)
        return false;
    m_folders.resize(std::size_t(index) + 1);
    return true;
}

bool FolderStack::back()
{
    // At least one folder always stays in the stack.
    if (m_folders.size() < 2)
        return false;
    m_folders.pop_back();
    return true;
}

void FolderStack::reset(const Path& folder)
{
    m_folders = {folder};
}

} // namespace qm
