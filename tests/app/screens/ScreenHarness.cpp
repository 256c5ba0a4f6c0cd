/*
 * Hosts one QML page in a window of this process for screen tests. `open` builds a fresh engine,
 * runs an optional preparation step, then makes the host component inside a window that mirrors
 * its children when the theme reads right to left, and shows it. `close` removes the window before
 * the engine. While a harness lives, a process-wide message handler collects Qt's warnings and
 * GSETTINGS_BACKEND points at the memory back end; the destructor restores both. The lookup
 * helpers walk only visible items, which `click` and `scrollIntoView` then act on.
 */
#include "ScreenHarness.h"

#include "support/EventLoopWait.h"

#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>

namespace qm::test {
namespace {

// Qt may call the message handler from any thread, so every read and write of g_warnings takes
// this lock.
QMutex g_messagesMutex;
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Keeps warnings, criticals and fatals, and passes debug and info messages on untouched; every
// message still reaches the handler this one replaced.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker lock(&g_messagesMutex);
        g_warnings.append(message);
    }
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, message);
}

// The program's window shape: LayoutMirroring follows Theme.rightToLeft, and childrenInherit
// carries it to every item made inside the window.
const char* const kWindowQml = R"(import QtQuick
import Quillmere.Design
Window {
    LayoutMirroring.enabled: Theme.rightToLeft
    LayoutMirroring.childrenInherit: true
}
)";

// Depth first, each parent before its descendants. `under` itself is not tested, and a hidden item
// is skipped together with its whole subtree, so a visible child of a hidden parent is never
// found.
template <typename Match> void collect(const QQuickItem* under, const Match& match, QList<QQuickItem*>& out)
{
    for (QQuickItem* child : under->childItems()) {
        if (!child->isVisible())
            continue;
        if (match(child->objectName()))
            out.append(child);
        collect(child, match, out);
    }
}

} // namespace

ScreenHarness::ScreenHarness()
{
    widenPool();
    {
        QMutexLocker lock(&g_messagesMutex);
        g_warnings.clear();
    }
    g_previousHandler = qInstallMessageHandler(recordMessage);
    // The design system asks gsettings for the motion preference; keep its default back end from
    // writing into the real home.
    m_savedBackend = qgetenv("GSETTINGS_BACKEND");
    m_hadBackend = qEnvironmentVariableIsSet("GSETTINGS_BACKEND");
    qputenv("GSETTINGS_BACKEND", "memory");
}

ScreenHarness::~ScreenHarness()
{
    close();
    drain();
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    if (m_hadBackend)
        qputenv("GSETTINGS_BACKEND", m_savedBackend);
    else
        qunsetenv("GSETTINGS_BACKEND");
}

bool ScreenHarness::open(const char* hostQml, const QVariantMap& properties, QSize size,
                         const Prepare& prepare)
{
    close();
    m_engine = std::make_unique<QQmlEngine>();
    // `prepare` runs on the new engine before any component is made, so a setting it writes, such
    // as setReduceMotion's, is already in place when the page loads.
    if (prepare) {
        const QString error = prepare(*m_engine);
        if (!error.isEmpty()) {
            m_errors.append(error);
            return false;
        }
    }
    QQmlComponent component(m_engine.get());
    component.setData(hostQml, QUrl());
    if (!component.isReady()) {
        m_errors.append(component.errorString());
        return false;
    }
    // A window as the program's is: mirrored in a right-to-left language. The page is made inside it,
    // so that it is laid out in the window's direction from the start, as the program's screens are.
    QQmlComponent window(m_engine.get());
    window.setData(kWindowQml, QUrl());
    m_window.reset(qobject_cast<QQuickWindow*>(window.create()));
    if (m_window == nullptr) {
        m_errors.append(window.errorString());
        return false;
    }
    m_window->setColor(Qt::black);
    m_window->resize(size);
    // beginCreate lets the root take its initial properties and its window parent before
    // completeCreate, so the page's bindings first run already inside the mirrored window.
    QObject* root = component.beginCreate(m_engine->rootContext());
    m_root = qobject_cast<QQuickItem*>(root);
    if (m_root != nullptr) {
        component.setInitialProperties(m_root, properties);
        m_root->setParent(m_window.get());
        m_root->setParentItem(m_window->contentItem());
    }
    if (root != nullptr)
        component.completeCreate();
    if (m_root == nullptr || component.isError()) {
        m_errors.append(component.errorString());
        // A root that exists but is not a QQuickItem was never given a parent, so it is deleted
        // here; a QQuickItem root belongs to the window and goes with it.
        if (m_root == nullptr)
            delete root;
        m_root = nullptr;
        return false;
    }
    m_root->setSize(QSizeF(size));
    // The host must expose a `page` property; without one, open shows the window yet returns
    // false.
    m_page = m_root->property("page").value<QQuickItem*>();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        m_errors.append(QStringLiteral("the window was not shown"));
        return false;
    }
    return m_page != nullptr;
}

// The object sets MotionSettings.reduceMotion in onCompleted, so the value is written during
// create and the object can be destroyed at once. An empty string means success, which is what a
// Prepare returns.
QString ScreenHarness::setReduceMotion(QQmlEngine& engine, bool reduceMotion)
{
    QQmlComponent motion(&engine);
    motion.setData(QByteArray("import QtQml\nimport Quillmere.Design\nQtObject { Component.onCompleted: "
                              "MotionSettings.reduceMotion = ") +
                       (reduceMotion ? "true" : "false") + " }",
                   QUrl());
    const std::unique_ptr<QObject> setter(motion.create());
    return setter != nullptr ? QString() : motion.errorString();
}

void ScreenHarness::close()
{
    // The window goes before the engine whose components made it; the root is a child of the
    // window and is not deleted separately.
    m_page = nullptr;
    m_root = nullptr;
    m_window.reset();
    m_engine.reset();
}

QObject* ScreenHarness::pageObject(const char* property) const
{
    return m_page != nullptr ? m_page->property(property).value<QObject*>() : nullptr;
}

QString ScreenHarness::contentName() const
{
    auto* loader = qobject_cast<QQuickItem*>(pageObject("content"));
    auto* item = loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
    return item != nullptr ? item->objectName() : QString();
}

QQuickItem* ScreenHarness::find(const QString& objectName, const QQuickItem* under) const
{
    if (under == nullptr)
        under = m_window != nullptr ? m_window->contentItem() : nullptr;
    if (under == nullptr)
        return nullptr;
    QList<QQuickItem*> found;
    collect(
        under, [&](const QString& name) { return name == objectName; }, found);
    return found.isEmpty() ? nullptr : found.first();
}

QList<QQuickItem*> ScreenHarness::findAll(const QString& objectName, const QQuickItem* under) const
{
    if (under == nullptr)
        under = m_window != nullptr ? m_window->contentItem() : nullptr;
    QList<QQuickItem*> found;
    if (under != nullptr)
        collect(
            under, [&](const QString& name) { return name == objectName; }, found);
    return found;
}

QList<QQuickItem*> ScreenHarness::findAllStartingWith(const QString& prefix) const
{
    QList<QQuickItem*> found;
    if (m_window != nullptr)
        collect(
            m_window->contentItem(), [&](const QString& name) { return name.startsWith(prefix); }, found);
    return found;
}

void ScreenHarness::click(QQuickItem* target)
{
    if (target == nullptr || m_window == nullptr)
        return;
    // Waits for pending polish so layouts have placed the target before its centre is mapped;
    // scene coordinates are window coordinates, so the point is used directly.
    QQuickTest::qWaitForPolish(m_window.get());
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Centres the target vertically in the page's `scroll`, clamped to the scrollable range. For
// example, contentHeight 2000 and height 600 give maxY 1400; a 100-tall target at y 1800 wants
// 1800 + 50 - 300 = 1550, so contentY becomes 1400. A target outside the scroll's content is left
// alone.
void ScreenHarness::scrollIntoView(QQuickItem* target)
{
    auto* scroll = qobject_cast<QQuickItem*>(pageObject("scroll"));
    auto* content = scroll != nullptr ? scroll->property("contentItem").value<QQuickItem*>() : nullptr;
    if (target == nullptr || content == nullptr || !content->isAncestorOf(target))
        return;
    const QPointF inContent = target->mapToItem(content, QPointF(0, 0));
    const qreal maxY = std::max<qreal>(0, scroll->property("contentHeight").toReal() - scroll->height());
    const qreal wanted = inContent.y() + target->height() / 2 - scroll->height() / 2;
    scroll->setProperty("contentY", std::clamp<qreal>(wanted, 0, maxY));
}

QStringList ScreenHarness::warnings() const
{
    QMutexLocker lock(&g_messagesMutex);
    return g_warnings;
}

void ScreenHarness::drain()
{
    test::drain();
}

void ScreenHarness::wait(int ms)
{
    QTest::qWait(ms);
}

QImage ScreenHarness::grab()
{
    return m_window != nullptr ? m_window->grabWindow() : QImage();
}

} // namespace qm::test
