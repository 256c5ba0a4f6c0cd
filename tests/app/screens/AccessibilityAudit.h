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
// window draws. It finds three kinds of fault: a control a user can act on that has no name; a check
// box that does not say, or does not change, what is selected; a text the window shows that the tree
// does not carry. Each fault is one line naming the item by its file, type, object name and text.
// The tree is read once, when the audit is made; accessibility must be on (ScreenReaderSwitch) before
// the window's items are made, and the window must outlive the audit. It checks no focus and no order.
class AccessibilityAudit
{
public:
    explicit AccessibilityAudit(QQuickWindow& window);

    // Every shown control a user can act on (button, check box, radio button, list item, slider, spin
    // box, editable text, tab, menu item, combo box, link) whose name is empty, and every shown field
    // that takes typing but is not in the tree at all.
    QStringList unnamedControls() const { return m_unnamed; }
    // Every shown text (a Text item with something to read, not a symbol glyph) that the tree does not
    // carry as static text named by what it shows. A text inside an element read as one (a named
    // button, check box, progress bar, graphic, list item or static text, ...) is read through that
    // element's name and is not asked for; so is a text set `Accessible.ignored` that such an element
    // covers (drawn beside it in the item tree, under it on screen).
    QStringList hiddenTexts() const { return m_hidden; }
    // What a reader cannot tell of a choice or a value: every shown item whose object name starts with
    // one of `choices` (the segments of a switch, a tab row or a sort, one group per prefix) that is
    // not read as a radio button or a page tab, and each group that does not have exactly one of its
    // segments checked; every shown slider whose range is empty or does not hold its value, or that
    // has no description (the value with its unit).
    QStringList unstatedChoices(const QStringList& choices) const;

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

    // The item as a developer finds it: QML type, object name, text, the file it is written in and
    // its nearest named ancestors.
    static QString describe(const QQuickItem* item);

private:
    // What the tree says of one item it reached.
    struct Node
    {
        QAccessible::Role role;
        QString name;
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
    void auditTexts(QQuickItem* item, int depth);
    // Whether an ancestor of `item` is an element read as one by its name.
    bool insideElement(const QQuickItem* item) const;
    // Whether a shown element read as one covers the middle of `item` on screen.
    bool underElement(const QQuickItem* item) const;
    QString readAs(const QQuickItem* item) const;

    QQuickWindow& m_window;
    Tree m_reached;
    QList<QQuickItem*> m_checkBoxes;
    QStringList m_unnamed;
    QStringList m_hidden;
    int m_exposedTexts = 0;
    int m_controls = 0;
    int m_visited = 0;
};

} // namespace qm::test
