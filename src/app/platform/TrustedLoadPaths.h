#pragma once

#include <array>

namespace qm {

// Quillmere loads code and QML only from where the system installed them. Qt also looks in folders the
// environment names, and any program of the user can start Quillmere with such an environment: QML
// from an import path runs inside Quillmere and can call its models, a plugin path loads a library.
// So those variables are removed before the application object (and the QML engine) read them.
namespace TrustedLoadPaths {

// The environment variables that add folders Qt loads QML or plugins from.
inline constexpr std::array<const char*, 5> kUserLoadPathVariables{
    "QML_IMPORT_PATH", "QML2_IMPORT_PATH", "QT_PLUGIN_PATH", "QT_QUICK_CONTROLS_STYLE_PATH",
    "QT_QPA_PLATFORM_PLUGIN_PATH"};

// Removes every variable of kUserLoadPathVariables from this process's environment. Call first thing
// in main, before any Qt object exists and before a second thread runs.
void forgetUserLoadPaths();

// Removes from the command line (`argc`, `argv`, as main got them) the option that names a folder Qt
// loads its platform plugin from: "-platformpluginpath FOLDER" and "--platformpluginpath FOLDER", the
// two forms QGuiApplication reads (it takes no "=FOLDER" form; such an argument stays and loads
// nothing), each with the argument after it, whatever that is. Everything else keeps its order. Call
// before QGuiApplication exists.
void forgetPlatformPluginPathOption(int& argc, char** argv);

} // namespace TrustedLoadPaths
} // namespace qm
