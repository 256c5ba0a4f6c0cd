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
        // A list scrolling to the row the focus went to moves by a time line of its own.
        if (item->inherits("QQuickFlickable") && item->property("moving").toBool())
            return true;
        collectAnimations(item, animations);
        pending.append(item->childItems());
    }
    return std::any_of(animations.begin(), animations.end(), [](const QObject* animation) {
        return animation->property("running").toBool() && animation->property("loops").toInt() > 0;
    });
}

// The size of every list's content in `window`: a list makes its rows over several frames, and its
// content grows as it does.
QList<QSizeF> listContents(QQuickWindow* window)
{
    QList<QSizeF> sizes;
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->inherits("QQuickFlickable"))
            sizes.append(
                QSizeF(item->property("contentWidth").toReal(), item->property("contentHeight").toReal()));
        pending.append(item->childItems());
    }
    return sizes;
}

} // namespace

bool cameToRest(QQuickWindow* window)
{
    QElapsedTimer bound;
    bound.start();
    // At rest: no animation runs, and what the last events queued (a call made later, a focus the page
    // moves once its rows are made, the rows a list makes) has run, through a quiet spell in which
    // nothing new started and no list's content changed.
    for (;;) {
        while (animating(window) && bound.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QList<QSizeF> before = listContents(window);
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if ((!animating(window) && listContents(window) == before) || bound.elapsed() >= 30'000)
            break;
    }
    return !animating(window) && QQuickTest::qWaitForPolish(window);
}

} // namespace qm::test
