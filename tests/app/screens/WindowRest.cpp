#include "WindowRest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QtQuickTest/quicktest.h>

#include <algorithm>

namespace qm::test {
namespace {

void collectAnimations(QObject* object, QList<QObject*>& out)
{
    for (QObject* child : object->children()) {
        // Items come through the item tree, where a page's delegates live too.
        if (qobject_cast<QQuickItem*>(child) != nullptr)
            continue;
        if (child->inherits("QQuickAbstractAnimation"))
            out.append(child);
        collectAnimations(child, out);
    }
}

// Whether an animation that ends (an appearance, an expansion; not a spinner) still runs in `window`.
bool animating(QQuickWindow* window)
{
    QList<QObject*> animations;
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        collectAnimations(item, animations);
        pending.append(item->childItems());
    }
    return std::any_of(animations.begin(), animations.end(), [](const QObject* animation) {
        return animation->property("running").toBool() && animation->property("loops").toInt() > 0;
    });
}

} // namespace

bool cameToRest(QQuickWindow* window)
{
    QElapsedTimer bound;
    bound.start();
    while (animating(window) && bound.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !animating(window) && QQuickTest::qWaitForPolish(window);
}

} // namespace qm::test
