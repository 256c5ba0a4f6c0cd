#pragma once

#include "app/models/RestoreTracker.h"
#include "platform/FileSystem.h"
#include "support/FakeClock.h"

#include <QString>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qm::test {

// What every module's model is made over: a fixture home and the system root beside it, one clock and
// restore tracker, and two file-system hooks (empty: none) every model's Trash and every scanner pass
// through, so a test can hold a job at one place or turn the volume read-only in the middle of an undo.
// The hooks run on pool threads.
struct PromiseHome
{
    Path home;
    Path systemRoot;
    FakeClock& clock;
    RestoreTracker& tracker;
    FileSystem::Hook trashHook = {};
    FileSystem::Hook scanHook = {};
};

// One module driven through its real view model (its engines, guard, Trash and session), the way its
// page drives it. Every step starts the model's work and returns; `busy` tells whether it still runs.
class ModuleRun
{
public:
    virtual ~ModuleRun() = default;
    // Starts the module's scan (or listing); the scan offers what a clean may take.
    virtual void scan() = 0;
    // Selects everything the module offers and answers how many items that is (0: nothing offered).
    virtual int selectEverything() = 0;
    // Moves the selection to the Trash.
    virtual void clean() = 0;
    // Moves what the last clean took back.
    virtual void undo() = 0;
    // Whether the model still works (a scan, a clean, an undo or the rescan that follows one).
    virtual bool busy() const = 0;
    // Whether an undo is on offer.
    virtual bool canUndo() const = 0;
    // The failure note the page would show (empty: none).
    virtual QString note() const = 0;
    // A module that takes one item per clean (Performance's login items) is cleaned and undone once
    // per item: the count of rounds a clean-and-undo needs, asked after `selectEverything`.
    virtual int rounds() const { return 1; }
    // Before round `round` (from 0) of such a module: chooses that round's item.
    virtual void chooseRound(int /*round*/) {}
};

// A row of the table: the module's name and how its model is made over a home.
struct ModuleRow
{
    std::string name;
    std::function<std::unique_ptr<ModuleRun>(const PromiseHome&)> make;
};

// Names the row in test output.
inline void PrintTo(const ModuleRow& row, std::ostream* out)
{
    *out << row.name;
}

// Every module that moves things to the Trash, each by its real model: Smart Scan, Cleanup, Privacy,
// Malware, Applications (an installed application's data; an application installed in the home),
// Large & Old, Duplicates, Space Lens and Performance's login items. A new module that moves things
// joins here: a ModuleRun for its model (ModuleTable.cpp has bases for the usual confirmClean /
// undoLast / failureNote shape) made with the PromiseHome's hooks in its Trash and scanner, and a row
// below; the undo round trip then runs it in all its passes, and a LongJob row in
// WindowKeepsAnsweringTest.cpp puts its long jobs in that table.
const std::vector<ModuleRow>& moduleRows();
// The row of `moduleRows` named `name`; fails the test (and answers the first row) for an unknown name.
const ModuleRow& moduleRow(const std::string& name);

} // namespace qm::test
