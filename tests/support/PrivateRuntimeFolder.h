#pragma once

#include <QtGlobal>

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace qm::test {

// A runtime folder of the test process's own (XDG_RUNTIME_DIR: a fresh folder under /tmp, mode 0700) when
// the environment names none, as under CTest as root: Qt would otherwise make /tmp/runtime-<user> for a
// Qt GUI application and leave it behind. Child programs the tests start inherit it. Removed (links not
// followed) when it goes: make it before the application object, so it outlives it.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder()
    {
        if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
            return;
        char pattern[] = "/tmp/qm-runtime-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        m_folder = pattern;
        qputenv("XDG_RUNTIME_DIR", pattern);
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;
    ~PrivateRuntimeFolder()
    {
        if (m_folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

} // namespace qm::test
