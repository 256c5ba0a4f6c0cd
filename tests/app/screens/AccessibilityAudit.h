#pragma once

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace qm::test {

// What a screen reader meets in one window, read the way it reads it: the accessibility tree Qt builds
// from the window's items (every interface reached from the window's own), beside the item tree the
// window draws. It finds these kinds of fault: a control a user can act on that has no name; controls a
// user must tell apart that read alike; a check box that does not say, or does not change, what is
// selected; a text the window shows that the tree does not carry, or that the element it lies in (or
// the check box whose row it shares) does not say; a dialog read without a name or twice; a Tab stop
// the reader does not meet. Each fault is
// one line naming the item by its file, type, object name and text.
// The tree is read once, when the audit is made; accessibility must be on (ScreenReaderSwitch) before
// the window's items are made, and the window must outlive the audit. It checks no focus order, only which
// items take Tab.
class AccessibilityAudit
{
public:
    explicit AccessibilityAudit(QQuickWindow& window);

    // Every shown control a user can act on (button, check box, radio button, list item, slider, spin
    // box, editable text, tab, menu item, combo box, link) whose name is empty, and every shown field
    // that takes typing but is not in the tree at all.
    QStringList unnamedControls() const { return m_unnamed; }
    // Every group of shown controls a user picks among (check boxes, radio buttons, list items) of one
    // role that a reader hears alike (the same name and the same description), such as two copies of one
    // file named by the file's name alone: a user moving among them cannot tell which is which.
    QStringList twins() const { return m_twins; }
    // Every shown text (a Text item with something to read, not a symbol glyph; a TextEdit; a read-only
    // TextInput) that the tree does not carry with a role and named by what it shows. A text inside an
    // element read as one (a named button, check box, progress bar, graphic, list item or static text,
    // ...) is read through that element, and so is a text drawn under a control that covers it (a row
    // whose button lies over its texts) or a text set `Accessible.ignored` that such an element covers
    // (drawn beside it in the item tree, under it on screen): the element's name, description or value
    // must then say it. A check box says the texts of its row too (the nearest items around it that show
    // text and hold no other check box): the folder, size or date a sighted user reads beside it.
    QStringList hiddenTexts() const { return m_hidden; }
    // What a reader cannot tell of a choice or a value: every shown item whose object name starts with
    // one of `choices` (the segments of a switch, a tab row or a sort, one group per prefix) that is
    // not read as a radio button or a page tab, and each group that does not have exactly one of its
    // segments checked; every shown slider whose range is empty or does not hold its value, or that
    // has no description (the value with its unit).
    QStringList unstatedChoices(const QStringList& choices) const;

    // Every shown dialog (or alert) without a name, and every one that lies inside another: a reader
    // announces each it enters, so a popup's own dialog around the named card is read twice.
    QStringList dialogs() const { return m_dialogs; }
    // Every shown, enabled item that Tab stops on (`activeFocusOnTab`) but a reader does not meet: set
    // `Accessible.ignored`, or outside the tree. Tab lands there and the reader says nothing.
    QStringList silentStops() const { return m_silent; }
    // How many shown static texts with a name the tree carries, and how many shown controls.
    int exposedTexts() const { return m_exposedTexts; }
    int controls() const { return m_controls; }

    // Works every shown check box of the tree through its accessible actions, as a screen reader's
    // user does, and says what failed: a check box without the checkable state; a toggle or press that
    // changes its checked state but not the page's selection (`selection`, a fingerprint read from the
    // model; not checked when empty), or the selection but not the state; one that changes neither while
    // a click at the box's middle does (an action that never arrives; where the click changes nothing
    // either, the model refused, which is no fault); one that makes the box anew. Each change is done
    // once more to put it back. The boxes are read afresh from the tree before each one is worked, by
    // their place in it, since an action may make rows anew that it did not act on. Before that, every
    // shown item whose object name starts with one of `selectors` (the items a page selects with) must
    // have a check box at it, around it or inside it. Changes the page while it runs; `checkBoxCount`
    // says how many check boxes there are.
    QStringList checkBoxes(const std::function<QString()>& selection, const QStringList& selectors);
    int checkBoxCount() const { return m_checkBoxes.size(); }

    // Every shown, enabled push button of the tree, in the item tree's order (each item before its
    // children).
    QList<QQuickItem*> pushButtons() const;
    // Presses `button` once through its accessible press action, as a screen reader's user does, and
    // says what failed: no press action, or a press that did not emit `clicked` exactly once (an item
    // without that signal, read as a button, is only pressed). Changes the page.
    static QString press(QQuickItem* button);

    // The item as a developer finds it: QML type, object name, text, the file it is written in and
    // its nearest named ancestors.
    static QString describe(const QQuickItem* item);

private:
    // What the tree says of one item it reached.
    struct Node
    {
        QAccessible::Role role;
        QString name;
        QString description;
        // A value a control reads after its name (a combo box's current choice).
        QString value;
    };

    using Tree = QHash<const QQuickItem*, Node>;

    // Adds to `tree` every item reached from `parent`, with what the tree says of it.
    static void reach(QAccessibleInterface* parent, int depth, Tree& tree);
    // The shown check boxes of `tree` under `root`, in the item tree's order.
    static QList<QQuickItem*> checkBoxesIn(QQuickItem* root, const Tree& tree);
    // The shown check boxes of the window's tree as it is now.
    QList<QQuickItem*> currentCheckBoxes() const;
    // Works `box`, the check box at `place`, through `action`; the faults, and the box it leaves
    // (another where the page made it anew).
    QStringList work(QPointer<QQuickItem>& box, int place, const QString& action,
                     const std::function<QString()>& selection);
    // Clicks the middle of `box` with the pointer; false where it lies outside the window.
    bool click(const QQuickItem* box);
    void auditControls();
    void auditDialogs();
    void auditTexts(QQuickItem* item, int depth);
    void auditStops(QQuickItem* item, int depth);
    // Each shown text of the row around `box` that `box` does not say.
    void auditRow(const QQuickItem* box);
    // The nearest ancestor of `item` that is an element read as one by its name, or null.
    const QQuickItem* elementAround(const QQuickItem* item) const;
    bool insideElement(const QQuickItem* item) const { return elementAround(item) != nullptr; }
    // The shown element read as one (only a control, with `controlsOnly`) that covers the middle of
    // `item` on screen, or null.
    const QQuickItem* elementOver(const QQuickItem* item, bool controlsOnly) const;
    // The dialog `item` lies in (a popup over the window), or null: what lies behind it covers nothing.
    const QQuickItem* dialogAround(const QQuickItem* item) const;
    // Whether what the tree says of `element` (its name, description and value) carries `item`'s text.
    bool says(const QQuickItem* element, const QQuickItem* item) const;
    QString readAs(const QQuickItem* item) const;

    QQuickWindow& m_window;
    Tree m_reached;
    QList<QQuickItem*> m_checkBoxes;
    QStringList m_unnamed;
    QStringList m_twins;
    QStringList m_hidden;
    QStringList m_dialogs;
    QStringList m_silent;
    int m_exposedTexts = 0;
    int m_controls = 0;
    int m_visited = 0;
};

} // namespace qm::test
