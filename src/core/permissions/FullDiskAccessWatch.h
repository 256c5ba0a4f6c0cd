#pragma once

// FullDiskAccess* is the read-access probe here: whether Quillmere can open the home's folders for
// reading. There is no switch to turn on; a place that does not answer in time is "can't tell".

#include "core/permissions/FullDiskAccess.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Clock;

// The read-access answer a screen shows, kept without ever waiting for it: `granted` is the last known
// answer (at first: granted, so no banner flashes before the first probe), and `refresh` asks the
// probe again on the job pool, one probe at a time. A probe that answers "can't tell" (a place that did
// not answer in time) leaves the last known answer as it is. Lives on the GUI thread.
class FullDiskAccessWatch : public QObject
{
    Q_OBJECT

public:
    // Runs on the job pool, never on the caller's thread; it must bound its own waits.
    using Probe = std::function<FullDiskAccess::Answer()>;

    explicit FullDiskAccessWatch(Probe probe, QObject* parent = nullptr);

    // `FullDiskAccess::probe` of `places` through `fs`, timed on `clock` (null: the system's). The probe
    // shares what it uses, so it may run on after the caller and the watch are gone.
    static Probe probeOf(Places places, FileSystem fs, std::shared_ptr<const Clock> clock = nullptr);
    // A watch owned by `owner` over `probeOf(places, fs, clock)` (null clock: the system's), with its
    // first probe started, that hands every change of its answer to `changed`; returned as the function
    // a view model asks on the GUI thread: it answers the last known value at once and starts a probe
    // unless one is out.
    static std::function<bool()> lastKnown(QObject* owner, Places places,
                                           std::function<void(bool granted)> changed,
                                           FileSystem fs = FileSystem(),
                                           std::shared_ptr<const Clock> clock = nullptr);

    // The last known answer: true until a probe answers `denied`, false until one answers `granted`.
    bool granted() const { return m_granted; }
    // What the last finished probe answered (none yet).
    std::optional<FullDiskAccess::Answer> lastAnswer() const { return m_lastAnswer; }
    // A probe is out.
    bool probing() const { return m_probing; }
    // Starts a probe on the job pool unless one is out; returns at once.
    void refresh();

signals:
    // `granted` changed.
    void grantedChanged();
    // A probe finished, whatever it answered.
    void answered();

private:
    void deliver(FullDiskAccess::Answer answer);

    Probe m_probe;
    bool m_granted = true;
    bool m_probing = false;
    std::optional<FullDiskAccess::Answer> m_lastAnswer;
};

} // namespace qm
