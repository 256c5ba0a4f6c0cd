#include "AccessibilityAudit.h"

#include "app/qml/design/Symbols.h"

#include <QCoreApplication>
#include <QFont>
#include <QMap>
#include <QMetaEnum>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>

#include <algorithm>
#include <tuple>

namespace qm::test {
namespace {

// Bounds of every walk, far above any page (a page draws a few thousand items).
constexpr int kMaxDepth = 256;
constexpr int kMaxItems = 200'000;

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ListItem:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// Controls a user picks among, one of a list each: those a reader must tell apart by what it hears.
bool selects(QAccessible::Role role)
{
    return role == QAccessible::CheckBox || role == QAccessible::RadioButton || role == QAccessible::ListItem;
}

// Roles a screen reader reads by the element's name without going into what the element draws: Qt
// lists the items inside them as children, but a reader announces the control (or the picture, the
// gauge, the label) and moves on.
bool readAsOne(QAccessible::Role role)
{
    return isControl(role) || role == QAccessible::ProgressBar || role == QAccessible::Graphic ||
           role == QAccessible::StaticText || role == QAccessible::Indicator;
}

QString roleName(QAccessible::Role role)
{
    const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key != nullptr ? QString::fromLatin1(key) : QString::number(int(role));
}

// Shown: visible, and no ancestor is fully transparent.
bool shown(const QQuickItem* item)
{
    if (item == nullptr || !item->isVisible())
        return false;
    for (const QQuickItem* each = item; each != nullptr; each = each->parentItem()) {
        if (each->opacity() <= 0)
            return false;
    }
    return true;
}

bool isSymbol(const QQuickItem* text)
{
    return text->property("font").value<QFont>().family() ==
           QString::fromUtf8(Symbols::fontFamily.data(), qsizetype(Symbols::fontFamily.size()));
}

// Whether the text item reads `text` as markup (Qt::RichText, Text.StyledText, or Text.AutoText that
// looks like markup).
bool isMarkup(const QQuickItem* item, const QString& text)
{
    constexpr int kRichText = 1;
    constexpr int kAutoText = 2;
    constexpr int kStyledText = 4;
    const int format = item->property("textFormat").toInt();
    return format == kRichText || format == kStyledText || (format == kAutoText && Qt::mightBeRichText(text));
}

// What a reader should hear for a text item: its text, or for markup the text without its tags.
QString readableText(const QQuickItem* item)
{
    const QString text = item->property("text").toString();
    return isMarkup(item, text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// An item that shows text a user reads: a Text, a TextEdit, or a TextInput the user cannot type into
// (an editable field is a control of its own); not a symbol glyph, not a password.
bool bearsText(const QQuickItem* item)
{
    constexpr int kNormalEcho = 0;
    const bool text = item->inherits("QQuickText") || item->inherits("QQuickTextEdit") ||
                      (item->inherits("QQuickTextInput") && item->property("readOnly").toBool() &&
                       item->property("echoMode").toInt() == kNormalEcho);
    return text && !readableText(item).trimmed().isEmpty() && !isSymbol(item);
}

bool isDialog(QAccessible::Role role)
{
    return role == QAccessible::Dialog || role == QAccessible::AlertMessage;
}

// Whether the item says `Accessible.ignored: true` itself (its attached object is its child).
bool ignoredOnPurpose(const QQuickItem* item)
{
    for (const QObject* child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property("ignored").toBool();
    }
    return false;
}

QPointF sceneCentre(const QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

QString withoutSpaces(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

// Whether `name` says what the text item shows: exactly, or for markup the same characters (a line
// break written as a tag may be read as nothing or as a space).
bool saysText(const QString& name, const QQuickItem* item)
{
    const QString text = readableText(item);
    if (name == text)
        return true;
    return isMarkup(item, item->property("text").toString()) && withoutSpaces(name) == withoutSpaces(text);
}

QString quoted(QString text)
{
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (text.size() > 70)
        text = text.left(67) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Lets what an action posted land, as the application's event loop would: the events, then the items
// a view let go (without the second, a row a list made anew lives on, unseen and deaf, where a pointer
// to it still finds it). A selection changes in the model at once; nothing waits for the pool, where a
// page may hold a scan on purpose.
void settleEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString checkedWord(bool checked)
{
    return checked ? QStringLiteral("checked") : QStringLiteral("unchecked");
}

} // namespace

AccessibilityAudit::AccessibilityAudit(QQuickWindow& window) : m_window(window)
{
    reach(QAccessible::queryAccessibleInterface(&window), 0, m_reached);
    m_checkBoxes = checkBoxesIn(window.contentItem(), m_reached);
    auditControls();
    auditDialogs();
    m_visited = 0;
    auditTexts(window.contentItem(), 0);
    for (const QQuickItem* box : std::as_const(m_checkBoxes))
        auditRow(box);
    m_hidden.sort();
    m_visited = 0;
    auditStops(window.contentItem(), 0);
    m_silent.sort();
}

void AccessibilityAudit::auditStops(QQuickItem* item, int depth)
{
    if (item == nullptr || depth > kMaxDepth || ++m_visited > kMaxItems || !shown(item))
        return;
    if (item->activeFocusOnTab() && item->isEnabled()) {
        if (ignoredOnPurpose(item))
            m_silent.append(QStringLiteral("Tab stop the reader ignores: %1").arg(describe(item)));
        else if (!m_reached.contains(item))
            m_silent.append(QStringLiteral("Tab stop outside the tree: %1").arg(describe(item)));
    }
    for (QQuickItem* child : item->childItems())
        auditStops(child, depth + 1);
}

void AccessibilityAudit::reach(QAccessibleInterface* parent, int depth, Tree& tree)
{
    if (parent == nullptr || depth > kMaxDepth)
        return;
    const int count = parent->childCount();
    for (int i = 0; i < count && tree.size() < kMaxItems; ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child == nullptr || !child->isValid())
            continue;
        const auto* item = qobject_cast<const QQuickItem*>(child->object());
        if (item == nullptr || tree.contains(item))
            continue;
        tree.insert(item, Node{child->role(), child->text(QAccessible::Name),
                               child->text(QAccessible::Description), child->text(QAccessible::Value)});
        reach(child, depth + 1, tree);
    }
}

QList<QQuickItem*> AccessibilityAudit::checkBoxesIn(QQuickItem* root, const Tree& tree)
{
    QList<QQuickItem*> boxes;
    // Depth first, each item before its children, in the item tree's order.
    QList<std::pair<QQuickItem*, int>> pending{{root, 0}};
    int visited = 0;
    while (!pending.isEmpty() && ++visited < kMaxItems) {
        const auto [item, depth] = pending.takeLast();
        if (item == nullptr || depth > kMaxDepth || !shown(item))
            continue;
        if (const auto node = tree.constFind(item);
            node != tree.cend() && node->role == QAccessible::CheckBox)
            boxes.append(item);
        const QList<QQuickItem*> children = item->childItems();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.append({*child, depth + 1});
    }
    return boxes;
}

QList<QQuickItem*> AccessibilityAudit::currentCheckBoxes() const
{
    Tree tree;
    reach(QAccessible::queryAccessibleInterface(&m_window), 0, tree);
    return checkBoxesIn(m_window.contentItem(), tree);
}

void AccessibilityAudit::auditControls()
{
    // The controls a reader hears alike, by role, name and description.
    QMap<std::tuple<int, QString, QString>, QStringList> heard;
    for (auto it = m_reached.cbegin(); it != m_reached.cend(); ++it) {
        if (!isControl(it->role) || !shown(it.key()))
            continue;
        ++m_controls;
        if (it->name.trimmed().isEmpty())
            m_unnamed.append(
                QStringLiteral("%1 without a name: %2").arg(roleName(it->role), describe(it.key())));
        else if (selects(it->role))
            heard[{int(it->role), it->name, it->description}].append(describe(it.key()));
    }
    m_unnamed.sort();
    for (auto it = heard.begin(); it != heard.end(); ++it) {
        if (it->size() < 2)
            continue;
        it->sort();
        m_twins.append(QStringLiteral("%1 %2 (%3) read alike %4 times:\n    %5")
                           .arg(roleName(QAccessible::Role(std::get<0>(it.key()))),
                                quoted(std::get<1>(it.key())), quoted(std::get<2>(it.key())),
                                QString::number(it->size()), it->join(QStringLiteral("\n    "))));
    }
}

void AccessibilityAudit::auditDialogs()
{
    for (auto it = m_reached.cbegin(); it != m_reached.cend(); ++it) {
        if (!isDialog(it->role) || !shown(it.key()))
            continue;
        if (it->name.trimmed().isEmpty())
            m_dialogs.append(
                QStringLiteral("%1 without a name: %2").arg(roleName(it->role), describe(it.key())));
        for (const QQuickItem* each = it.key()->parentItem(); each != nullptr; each = each->parentItem()) {
            const auto around = m_reached.constFind(each);
            if (around != m_reached.cend() && isDialog(around->role)) {
                m_dialogs.append(QStringLiteral("%1 %2 inside %3 %4, read twice: %5")
                                     .arg(roleName(it->role), quoted(it->name), roleName(around->role),
                                          quoted(around->name), describe(it.key())));
                break;
            }
        }
    }
    m_dialogs.sort();
}

void AccessibilityAudit::auditTexts(QQuickItem* item, int depth)
{
    if (item == nullptr || depth > kMaxDepth || ++m_visited > kMaxItems || !shown(item))
        return;
    // A field that takes typing is a control, whether or not it has been given a role.
    if ((item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
        !item->property("readOnly").toBool() && item->isEnabled() && !m_reached.contains(item) &&
        !insideElement(item)) {
        ++m_controls;
        m_unnamed.append(QStringLiteral("input field not in the tree: %1").arg(describe(item)));
    }
    const QQuickItem* element = nullptr;
    if (bearsText(item) && ((element = elementAround(item)) != nullptr ||
                            (element = elementOver(item, !ignoredOnPurpose(item))) != nullptr)) {
        // Read through the element it lies in or under, which must say it.
        if (!says(element, item))
            m_hidden.append(QStringLiteral("text not said by the element it is read through (%1): %2")
                                .arg(readAs(element), describe(item)));
    } else if (bearsText(item)) {
        // A Text is read as static text; a field a user reads but cannot type into may be an editable
        // text too. Either says what it shows.
        const auto node = m_reached.constFind(item);
        const bool role = node != m_reached.cend() &&
                          (node->role == QAccessible::StaticText ||
                           (!item->inherits("QQuickText") && node->role == QAccessible::EditableText));
        if (role && saysText(node->name, item))
            ++m_exposedTexts;
        else
            m_hidden.append(QStringLiteral("text not read (%1): %2").arg(readAs(item), describe(item)));
    } else if (const auto node = m_reached.constFind(item); node != m_reached.cend() &&
                                                            node->role == QAccessible::StaticText &&
                                                            !node->name.trimmed().isEmpty()) {
        // A static text that is not a Text item (a tile, a chip) is read too.
        ++m_exposedTexts;
    }
    for (QQuickItem* child : item->childItems())
        auditTexts(child, depth + 1);
}

const QQuickItem* AccessibilityAudit::elementAround(const QQuickItem* item) const
{
    for (const QQuickItem* each = item->parentItem(); each != nullptr; each = each->parentItem()) {
        const auto node = m_reached.constFind(each);
        if (node != m_reached.cend() && readAsOne(node->role) && !node->name.trimmed().isEmpty())
            return each;
    }
    return nullptr;
}

const QQuickItem* AccessibilityAudit::elementOver(const QQuickItem* item, bool controlsOnly) const
{
    const QPointF centre = sceneCentre(item);
    for (auto it = m_reached.cbegin(); it != m_reached.cend(); ++it) {
        const QQuickItem* element = it.key();
        if (element != item && readAsOne(it->role) && (!controlsOnly || isControl(it->role)) &&
            !it->name.trimmed().isEmpty() && shown(element) && !element->isAncestorOf(item) &&
            !item->isAncestorOf(element) && dialogAround(element) == dialogAround(item) &&
            element->mapRectToScene(element->boundingRect()).contains(centre))
            return element;
    }
    return nullptr;
}

const QQuickItem* AccessibilityAudit::dialogAround(const QQuickItem* item) const
{
    for (const QQuickItem* each = item; each != nullptr; each = each->parentItem()) {
        const auto node = m_reached.constFind(each);
        if (node != m_reached.cend() && isDialog(node->role))
            return each;
    }
    return nullptr;
}

bool AccessibilityAudit::says(const QQuickItem* element, const QQuickItem* item) const
{
    const auto node = m_reached.constFind(element);
    if (node == m_reached.cend())
        return false;
    // Each word and figure of the text said, in any order and with any separators ("3 MB · <1%" in
    // "3 MB, <1% of used space").
    const QString heard = node->name + QLatin1Char(' ') + node->description + QLatin1Char(' ') + node->value;
    static const QRegularExpression separators(QStringLiteral("[\\s\u00b7\u2014\u2013,;:()]+"));
    const QStringList words = readableText(item).split(separators, Qt::SkipEmptyParts);
    return std::all_of(words.cbegin(), words.cend(),
                       [&](const QString& word) { return heard.contains(word, Qt::CaseInsensitive); });
}

void AccessibilityAudit::auditRow(const QQuickItem* box)
{
    // The row: the nearest item around the box that shows text of its own (not inside another element
    // than one around the box too) and holds no other check box. A few levels at most: further out
    // lies the list the row is in.
    constexpr int kRowLevels = 4;
    const QQuickItem* context = elementAround(box);
    const QQuickItem* row = box->parentItem();
    for (int level = 0; level < kRowLevels && row != nullptr; ++level, row = row->parentItem()) {
        if (std::any_of(m_checkBoxes.cbegin(), m_checkBoxes.cend(), [&](const QQuickItem* other) {
                return other != box && row->isAncestorOf(other) && !other->isAncestorOf(box);
            }))
            return;
        QList<const QQuickItem*> texts;
        QList<const QQuickItem*> pending{row};
        int visited = 0;
        while (!pending.isEmpty() && ++visited < kMaxItems) {
            const QQuickItem* each = pending.takeLast();
            if (!shown(each) || each == box)
                continue;
            if (bearsText(each) && elementAround(each) == context)
                texts.append(each);
            for (const QQuickItem* child : each->childItems())
                pending.append(child);
        }
        if (texts.isEmpty())
            continue;
        for (const QQuickItem* text : std::as_const(texts)) {
            if (!says(box, text))
                m_hidden.append(QStringLiteral("text of the row not said by its check box (%1): %2")
                                    .arg(readAs(box), describe(text)));
        }
        return;
    }
}

QString AccessibilityAudit::readAs(const QQuickItem* item) const
{
    const auto node = m_reached.constFind(item);
    if (node != m_reached.cend())
        return node->description.isEmpty()
                   ? QStringLiteral("read as %1 %2").arg(roleName(node->role), quoted(node->name))
                   : QStringLiteral("read as %1 %2, %3")
                         .arg(roleName(node->role), quoted(node->name), quoted(node->description));
    for (const QQuickItem* each = item->parentItem(); each != nullptr; each = each->parentItem()) {
        const auto around = m_reached.constFind(each);
        if (around != m_reached.cend() && around->role != QAccessible::Client &&
            around->role != QAccessible::Pane)
            return QStringLiteral("not in the tree, inside %1 %2")
                .arg(roleName(around->role), quoted(around->name));
    }
    return QStringLiteral("not in the tree");
}

QStringList AccessibilityAudit::unstatedChoices(const QStringList& choices) const
{
    QStringList faults;
    for (const QString& prefix : choices) {
        int members = 0;
        int checked = 0;
        for (auto it = m_reached.cbegin(); it != m_reached.cend(); ++it) {
            const QQuickItem* item = it.key();
            if (!shown(item) || !item->objectName().startsWith(prefix))
                continue;
            ++members;
            if (it->role != QAccessible::RadioButton && it->role != QAccessible::PageTab) {
                faults.append(QStringLiteral("a choice read as %1 %2, not as a radio button or a tab: %3")
                                  .arg(roleName(it->role), quoted(it->name), describe(item)));
                continue;
            }
            QAccessibleInterface* iface =
                QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(item));
            if (iface != nullptr && iface->state().checked)
                ++checked;
        }
        if (members > 0 && checked != 1)
            faults.append(QStringLiteral("%1 of the %2 choices \"%3…\" read as checked, where one is chosen")
                              .arg(QString::number(checked), QString::number(members), prefix));
    }
    for (auto it = m_reached.cbegin(); it != m_reached.cend(); ++it) {
        if (it->role != QAccessible::Slider || !shown(it.key()))
            continue;
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(it.key()));
        QAccessibleValueInterface* value = iface != nullptr ? iface->valueInterface() : nullptr;
        if (value == nullptr) {
            faults.append(QStringLiteral("slider without a value: %1").arg(describe(it.key())));
            continue;
        }
        const double low = value->minimumValue().toDouble();
        const double high = value->maximumValue().toDouble();
        const double now = value->currentValue().toDouble();
        if (!(low < high) || now < low || now > high)
            faults.append(QStringLiteral("slider at %1 in the range %2..%3: %4")
                              .arg(QString::number(now), QString::number(low), QString::number(high),
                                   describe(it.key())));
        if (iface->text(QAccessible::Description).trimmed().isEmpty())
            faults.append(
                QStringLiteral("slider without its unit (no description): %1").arg(describe(it.key())));
    }
    faults.sort();
    return faults;
}

QStringList AccessibilityAudit::checkBoxes(const std::function<QString()>& selection,
                                           const QStringList& selectors)
{
    QStringList failures;

    // Each item the page selects with is a check box, or lies in or around one.
    QList<QQuickItem*> pending{m_window.contentItem()};
    int visited = 0;
    while (!pending.isEmpty() && ++visited < kMaxItems) {
        QQuickItem* item = pending.takeFirst();
        if (!shown(item))
            continue;
        pending.append(item->childItems());
        const QString name = item->objectName();
        if (name.isEmpty() || std::none_of(selectors.begin(), selectors.end(),
                                           [&](const QString& s) { return name.startsWith(s); }))
            continue;
        const bool checkBox =
            std::any_of(m_checkBoxes.begin(), m_checkBoxes.end(), [&](const QQuickItem* box) {
                return box == item || box->isAncestorOf(item) || item->isAncestorOf(box);
            });
        if (!checkBox)
            failures.append(
                QStringLiteral("selects, but is no check box (%1): %2").arg(readAs(item), describe(item)));
    }

    // Each check box says it is one and works the selection both ways a reader works it. A box is known
    // by its place among the page's check boxes, read again before each: a list may make every row anew
    // when the selection changes, and the rows an old list held are then no longer the page's.
    const int count = int(m_checkBoxes.size());
    for (int place = 0; place < count; ++place) {
        const QList<QQuickItem*> current = currentCheckBoxes();
        if (current.size() != count) {
            failures.append(
                QStringLiteral("the page shows %1 check boxes after %2 were worked, where it "
                               "showed %3; the rest were not worked")
                    .arg(QString::number(current.size()), QString::number(place), QString::number(count)));
            break;
        }
        QPointer<QQuickItem> box = current.at(place);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box.data());
        if (iface == nullptr)
            continue;
        if (!iface->state().checkable)
            failures.append(QStringLiteral("check box without the checkable state: %1").arg(describe(box)));
        for (const QString& action :
             {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
            failures += work(box, place, action, selection);
            if (box.isNull())
                break;
        }
    }
    failures.sort();
    return failures;
}

QList<QQuickItem*> AccessibilityAudit::pushButtons() const
{
    QList<QQuickItem*> buttons;
    QList<std::pair<QQuickItem*, int>> pending{{m_window.contentItem(), 0}};
    for (int visited = 0; !pending.isEmpty() && ++visited < kMaxItems;) {
        const auto [item, depth] = pending.takeLast();
        if (item == nullptr || depth > kMaxDepth || !shown(item))
            continue;
        if (const auto node = m_reached.constFind(item);
            node != m_reached.cend() && node->role == QAccessible::Button && item->isEnabled())
            buttons.append(item);
        const QList<QQuickItem*> children = item->childItems();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.append({*child, depth + 1});
    }
    return buttons;
}

QString AccessibilityAudit::press(QQuickItem* button)
{
    const QString where = describe(button);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    QAccessibleActionInterface* actions = iface != nullptr ? iface->actionInterface() : nullptr;
    if (actions == nullptr || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return QStringLiteral("push button without the press action: %1").arg(where);
    // An item that only reads as a button (a tile, a bubble) has no click to wait for: its press action
    // is its handler.
    if (button->metaObject()->indexOfSignal("clicked()") < 0) {
        actions->doAction(QAccessibleActionInterface::pressAction());
        settleEvents();
        return {};
    }
    const QSignalSpy clicks(button, SIGNAL(clicked()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    settleEvents();
    if (clicks.count() != 1)
        return QStringLiteral("the press action clicked %1 times: %2")
            .arg(QString::number(clicks.count()), where);
    return {};
}

QStringList AccessibilityAudit::work(QPointer<QQuickItem>& box, int place, const QString& action,
                                     const std::function<QString()>& selection)
{
    QStringList failures;
    const QString where = describe(box);
    // What a reader hears of the box, and what the model has selected.
    const auto state = [&] { return QAccessible::queryAccessibleInterface(box.data())->state().checked; };
    const auto selected = [&] { return selection ? selection() : QString(); };
    const auto act = [&] {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box.data());
        QAccessibleActionInterface* actions = iface != nullptr ? iface->actionInterface() : nullptr;
        if (actions == nullptr || !actions->actionNames().contains(action))
            return false;
        actions->doAction(action);
        settleEvents();
        return true;
    };
    // After a change, the box at the same place: the same one, or what the page made in its stead.
    const auto follow = [&] {
        if (box.isNull())
            box = currentCheckBoxes().value(place);
        return !box.isNull();
    };

    const bool wasChecked = state();
    const QString before = selected();
    if (!act()) {
        failures.append(QStringLiteral("check box without the %1 action: %2").arg(action, where));
        return failures;
    }
    if (box.isNull()) {
        failures.append(QStringLiteral("check box replaced by its own %1 action: %2").arg(action, where));
        // Put the page back through the box made in its stead.
        if (follow() && selected() != before)
            act();
        follow();
        return failures;
    }
    // The state and the selection change together; without a selection to read, the state alone.
    const bool turned = state() != wasChecked;
    const bool changed = selected() != before;
    if (turned || changed) {
        if (!turned)
            failures.append(
                QStringLiteral("%1 left the check box %2: %3").arg(action, checkedWord(wasChecked), where));
        if (!changed && selection)
            failures.append(
                QStringLiteral("%1 left the selection as it was (%2): %3").arg(action, before, where));
        // Put it back, so the next check box starts from the page as it was.
        act();
        follow();
        return failures;
    }

    // Nothing changed: the model refused, or the action never arrived. The pointer tells which; a click
    // the model takes means the reader's action is lost on the way.
    if (!click(box)) {
        failures.append(QStringLiteral("%1 changed nothing, and the box lies outside the window where a "
                                       "click would tell a refusal from a lost action: %2")
                            .arg(action, where));
        return failures;
    }
    if (!box.isNull() && state() == wasChecked && selected() == before)
        return failures;
    failures.append(QStringLiteral("%1 left the check box %2 and the selection as it was (%3), where a click "
                                   "changes them: %4")
                        .arg(action, checkedWord(wasChecked), before, where));
    if (follow())
        click(box);
    follow();
    return failures;
}

bool AccessibilityAudit::click(const QQuickItem* box)
{
    const QPoint centre = sceneCentre(box).toPoint();
    if (!QRect(QPoint(0, 0), m_window.size()).contains(centre))
        return false;
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre);
    settleEvents();
    return true;
}

QString AccessibilityAudit::describe(const QQuickItem* item)
{
    if (item == nullptr)
        return QStringLiteral("<gone>");
    QString type = QString::fromLatin1(item->metaObject()->className());
    type.remove(QRegularExpression(QStringLiteral("_QML(TYPE)?_\\d+$")));
    QString text = type;
    if (!item->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(item->objectName());
    const QString shownText = item->property("text").toString();
    if (!shownText.isEmpty())
        text += QStringLiteral(" text ") + quoted(shownText);
    const QQmlContext* context = qmlContext(item);
    const QString file = context != nullptr ? context->baseUrl().fileName() : QString();
    QStringList around;
    for (const QQuickItem* each = item->parentItem(); each != nullptr && around.size() < 2;
         each = each->parentItem()) {
        if (!each->objectName().isEmpty())
            around.append(each->objectName());
    }
    text += QStringLiteral(" (%1%2)").arg(
        file.isEmpty() ? QStringLiteral("host") : file,
        around.isEmpty() ? QString() : QStringLiteral(", in ") + around.join(QStringLiteral(" < ")));
    return text;
}

} // namespace qm::test
