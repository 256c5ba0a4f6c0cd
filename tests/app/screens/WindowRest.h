#pragma once

#include <QQuickWindow>

namespace qm::test {

// Runs the event loop until what appears in `window` has appeared (no animation that ends still runs)
// and its items are polished, or 30 s pass (a generous bound, never a measurement). A page may hold a
// scan on purpose, so the pool is not waited for. False when it did not come to rest.
bool cameToRest(QQuickWindow* window);

} // namespace qm::test
