#pragma once

#include "platform/PackageDatabase.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace qm::test {

// A package database that owns what the test told it: each package with its version and files (paths
// compare byte for byte). Counts its queries. Safe to call from several threads.
class FakePackageDatabase final : public PackageDatabase
{
public:
    // `name` at `version` owns `files` from now on.
    void install(const QString& name, const QString& version, std::vector<Path> files)
    {
        const std::lock_guard lock(m_mutex);
        m_packages[name] = Package{version, std::move(files)};
    }

    // `recordedFiles` answers `file` (compared byte for byte) with `package` and `md5` from now on.
    void record(const Path& file, const QString& package, const QByteArray& md5)
    {
        const std::lock_guard lock(m_mutex);
        m_recorded[file] = RecordedFile{package, md5};
    }

    // `recordedFiles` says from now on that its answer stands on a database read only in part.
    void setIncomplete()
    {
        const std::lock_guard lock(m_mutex);
        m_complete = false;
    }

    RecordedFiles recordedFiles(const std::vector<Path>& files) const override
    {
        const std::lock_guard lock(m_mutex);
        ++m_queries;
        RecordedFiles found{{}, m_complete};
        for (const Path& file : files) {
            if (const auto it = m_recorded.find(file); it != m_recorded.end())
                found.files.emplace(file, it->second);
        }
        return found;
    }

    std::map<Path, InstalledPackage> owners(const std::vector<Path>& files) const override
    {
        const std::lock_guard lock(m_mutex);
        ++m_queries;
        std::map<Path, InstalledPackage> found;
        for (const Path& file : files) {
            for (const auto& [name, package] : m_packages) {
                for (const Path& owned : package.files) {
                    if (owned.native() == file.native())
                        found.emplace(file, InstalledPackage{name, package.version});
                }
            }
        }
        return found;
    }

    std::vector<Path> filesOf(const QString& name) const override
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_packages.find(name);
        return found == m_packages.end() ? std::vector<Path>{} : found->second.files;
    }

    int queries() const
    {
        const std::lock_guard lock(m_mutex);
        return m_queries;
    }

private:
    struct Package
    {
        QString version;
        std::vector<Path> files;
    };
    mutable std::mutex m_mutex;
    mutable int m_queries = 0;
    bool m_complete = true;
    std::map<QString, Package> m_packages;
    std::map<Path, RecordedFile> m_recorded;
};

} // namespace qm::test
