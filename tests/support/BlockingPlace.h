#pragma once

#include "platform/FileSystem.h"

#include <chrono>
#include <memory>

namespace qm::test {

// A place that stops answering, as a network share whose server went away: the file-system hook holds
// every thread that acts on exactly `place` until `release`, or until `cap` has passed in real time,
// so a fault ends in a failed check rather than a test that never ends. The hook shares its state, so a
// thread left waiting in it never outlives what it waits on. Safe from several threads.
class BlockingPlace
{
public:
    explicit BlockingPlace(Path place, std::chrono::milliseconds cap = std::chrono::seconds(20));
    // Lets every held thread go.
    ~BlockingPlace();

    // The hook to build the file system under test with.
    FileSystem::Hook hook() const;
    // Also holds every directory walk of the process that opens exactly the place (the walks of the
    // scans reach folders through DirectoryWalk, not through a FileSystem), until `release` or until
    // this place is destroyed; one place at a time.
    void holdWalks();
    // A thread waits in the hook right now.
    bool holding() const;
    // How many calls on the place reached the hook.
    int calls() const;
    // Lets every held thread (and every later one) go.
    void release();

    // What the place and its hooks share (opaque).
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace qm::test
