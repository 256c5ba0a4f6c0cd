#pragma once

#include "WindowRest.h"

#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace qm::test {

// A module page brought to the state a screen test checks: drawn from its real view models over a
// fixture home in a window of this process.
struct ModulePage
{
    // The harness or fixture that holds the page and its models.
    std::shared_ptr<void> fixture;
    QQuickWindow* window = nullptr;
    // What the page has selected, read from its model; empty where the page selects nothing.
    std::function<QString()> selection;
    // Object-name prefixes of the items the page selects with.
    QStringList selectors;
    // The names the fixture gave what the page lists (files, folders, applications, launch items,
    // threats), which the page shows as they are.
    QStringList names;
    // Why the state was not reached; empty when it was.
    QString failure;
};

// One module page: its name in test names ("SmartScan", "LargeAndOld"), how to bring it to its state
// before a scan (`withResults` false) or with results in a window of `size` logical pixels, and a
// size large enough that the page shows all it has in that state without scrolling.
struct ModuleScreen
{
    const char* name;
    ModulePage (*open)(bool withResults, QSize size);
    QSize wholePage;
};

// The thirteen module pages, in the sidebar's order (Protection's two tabs and Files' two tools each
// a page of their own). Before a scan each is held where it starts or shows what a first visit shows;
// with results each shows its findings: Cleanup's categories opened, one application's sheet open
// over the list, Malware with a finding of the user's and one of the system's.
const std::vector<ModuleScreen>& moduleScreens();

void PrintTo(const ModuleScreen& screen, std::ostream* out);

} // namespace qm::test
