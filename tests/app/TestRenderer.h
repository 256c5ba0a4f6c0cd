#pragma once
// The Qt Quick renderer a test main pins before its application starts: the software renderer, what
// the program draws with where no graphics device opens and the one whose faults these tests must catch,
// unless QM_TEST_RENDERER=opengl asks for OpenGL (under a private X server, Mesa's software rasteriser),
// so the same test also runs there. Qt's own QSG_RENDER_LOOP is left as the environment sets it.
#include <QByteArray>
#include <QtGlobal>

namespace qm::test {

// Whether this run asks for OpenGL.
inline bool openGLAsked()
{
    return qgetenv("QM_TEST_RENDERER") == "opengl";
}

inline void pinTestRenderer()
{
    if (openGLAsked()) {
        qunsetenv("QT_QUICK_BACKEND");
        qputenv("QSG_RHI_BACKEND", "opengl");
    } else {
        qputenv("QT_QUICK_BACKEND", "software");
    }
}

} // namespace qm::test
