#pragma once

#include "core/jobs/ExitGate.h"
#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace qm {

// Runs `apply(model)` on the GUI thread, unless the model is gone by then. Called from pool threads: the
// job never touches the model, it only queues the call on the application object (which outlives every
// model); calls queued from one thread arrive in the order they were queued. The hand-over is shown to
// ThreadSanitizer (`queueHandOver`). Once the application has begun to end (ExitGate.h) nothing is
// queued: the models go with it. Returns whether the call was queued (false when there is no application
// object or its end has begun).
template <typename Model, typename Apply> bool postTo(const QPointer<Model>& self, Apply apply)
{
    bool queued = false;
    unlessExiting([&] {
        queued = queueHandOver(QCoreApplication::instance(), [self, apply = std::move(apply)]() mutable {
            if (self)
                apply(*self);
        });
    });
    return queued;
}

} // namespace qm
