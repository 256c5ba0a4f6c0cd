#include "PseudoTextAudit.h"

#include "AccessibilityAudit.h"
#include "app/navigation/QuillmereModule.h"
#include "app/qml/design/Symbols.h"
#include "core/browsers/BrowserTable.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qm::test {
namespace {

// Bounds of every walk, far above any page (a page draws a few thousand items).
constexpr int kMaxDepth = 256;
constexpr int kMaxItems = 200'000;
// How far a text may reach past an edge before it counts as cut: rounding, never a letter.
constexpr qreal kSlack = 1.0;
// Text.RichText, Text.AutoText and Text.StyledText.
constexpr int kRichText = 1;
constexpr int kAutoText = 2;
constexpr int kStyledText = 4;

bool isSymbol(const QQuickItem* text)
{
    return text->property("font").value<QFont>().family() ==
           QString::fromUtf8(Symbols::fontFamily.data(), qsizetype(Symbols::fontFamily.size()));
}

// What the text item shows: its text, or for markup the text without its tags.
QString shownText(const QQuickItem* item)
{
    const QString text = item->property("text").toString();
    const int format = item->property("textFormat").toInt();
    const bool markup =
        format == kRichText || format == kStyledText || (format == kAutoText && Qt::mightBeRichText(text));
    return markup ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The texts the design lets a longer language cut, each by the QML file that declares it and its
// object name or id, with the design's words: names, paths and other outside text in rows and tiles,
// on one line or a few. Any other text shows whole, whatever its QML sets: a text that elides is cut
// only when it is here.
struct MayBeCut
{
    const char* file;
    const char* name;
    const char* why;
};
constexpr MayBeCut kMayBeCut[] = {
    {"ItemRow.qml", "itemName", "an item's name: one line, cut in the middle"},
    {"SelectableFileRow.qml", "fileName", "a file's name: one line, cut in the middle"},
    {"SelectableFileRow.qml", "fileSubtitle", "a file's folder or link note: one line, cut at the head"},
    {"FolderBar.qml", "folderPath", "the chosen folder's path: one line, cut at the head"},
    {"AgentRow.qml", "agentName", "a launch item's name: one line, cut in the middle"},
    {"AgentRow.qml", "agentProgram", "a launch item's program: one line, cut in the middle"},
    {"ThreatRow.qml", "detailText", "a finding's methods, notes and path: one line, cut in the middle"},
    {"SpaceListRow.qml", "nameText", "an entry's name: one line, cut in the middle"},
    {"MapBubble.qml", "bubbleName", "a bubble's entry name: one line, cut in the middle"},
    {"MapBubble.qml", "bubbleSize", "a bubble's size: inside a block at most 0.92 of the bubble wide"},
    {"CloudRow.qml", "itemName", "a cloud item's name: one line, cut in the middle"},
    {"AppRow.qml", "bundleIdText", "an application's identifier: one line, cut in the middle"},
    {"LeftoverRow.qml", "nameText", "a leftover's name: one line, cut in the middle"},
    {"UninstallSheet.qml", "bundlePath", "the application's path: one line, cut in the middle"},
    {"HealthMetricTile.qml", "captionText", "a health tile's caption: one line, cut in the middle"},
    {"DiskTile.qml", "tileName", "a folder tile's name: one line, cut at the tail"},
    {"DiskLegendChip.qml", "chipName", "a legend chip's name: one line"},
    {"ExploreCard.qml", "subtitleText", "an explore card's subtitle: at most two lines"},
    {"ExploreCard.qml", "subtitleLines", "an explore card's subtitle: at most two lines"},
    {"BatteryStatTile.qml", "valueText", "a battery value: one line, shrinking before it is cut"},
};

// Whether the design lets the text be cut at its own edge (see kMayBeCut).
bool mayBeCut(const QQuickItem* text)
{
    QQmlContext* context = qmlContext(text);
    if (context == nullptr)
        return false;
    const QString file = context->baseUrl().fileName();
    const QString id = context->nameForObject(const_cast<QQuickItem*>(text));
    return std::any_of(std::begin(kMayBeCut), std::end(kMayBeCut), [&](const MayBeCut& entry) {
        const QString name = QString::fromLatin1(entry.name);
        return file == QLatin1String(entry.file) && (text->objectName() == name || id == name);
    });
}

// Whether an ancestor shows `text` as the ring's centre title, which is never translated.
bool isRingTitle(const QQuickItem* item, const QString& text)
{
    for (const QQuickItem* each = item->parentItem(); each != nullptr; each = each->parentItem()) {
        const QVariant title = each->property("centerTitle");
        if (title.isValid())
            return title.toString() == text;
    }
    return false;
}

// `text` without every part between the pseudo-language's markers, markers included (a marked text
// may hold others, filled into its placeholders).
QString outsideMarkers(const QString& text)
{
    QString out;
    int depth = 0;
    for (const QChar c : text) {
        if (c == QChar(u'\u27E6'))
            ++depth;
        else if (c == QChar(u'\u27E7'))
            depth = std::max(0, depth - 1);
        else if (depth == 0)
            out += c;
    }
    return out;
}

// The names never translated wherever they stand: the module titles, browsers' and the product's.
const QStringList& fixedNames()
{
    static const QStringList names = [] {
        QStringList out{QStringLiteral("Quillmere")};
        for (const QuillmereModule module : QuillmereModules::allCases)
            out << QuillmereModules::title(module) << QuillmereModules::rawValue(module);
        for (const BrowserTable::Row& row : BrowserTable::rows())
            out << row.name;
        return out;
    }();
    return names;
}

QString number(qreal value)
{
    return QString::number(value, 'f', 1);
}

// The popup a text is shown in (its card stands over the page and whatever else is below it), or null
// for the window's own content.
const QQuickItem* layerOf(const QQuickItem* item)
{
    for (const QQuickItem* each = item->parentItem(); each != nullptr; each = each->parentItem()) {
        if (each->inherits("QQuickPopupItem"))
            return each;
    }
    return nullptr;
}

// How many shown texts `item` holds, counting only as far as `most`.
int textsUnder(const QQuickItem* item, int most, int depth = 0)
{
    int count = 0;
    for (const QQuickItem* child : item->childItems()) {
        if (count >= most || depth > 4)
            break;
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        if (child->inherits("QQuickText"))
            ++count;
        count += textsUnder(child, most - count, depth + 1);
    }
    return count;
}

// The room a text takes, in scene coordinates: where it is painted, and where it stands on a filled
// shape of its own (a badge, a chip) that whole shape too, which may not lie under another text either.
QRectF roomOf(const QQuickItem* text, const QRectF& painted)
{
    const QQuickItem* shape = text->parentItem();
    if (shape == nullptr || !shape->inherits("QQuickRectangle") ||
        shape->property("color").value<QColor>().alpha() == 0 || textsUnder(shape, 2) != 1)
        return painted;
    return painted | shape->mapRectToScene(QRectF(0, 0, shape->width(), shape->height()));
}

// What of `rect` (in scene coordinates) a user sees now: the part inside every ancestor of `item` that
// clips.
QRectF seenPart(const QQuickItem* item, QRectF rect)
{
    for (const QQuickItem* each = item->parentItem(); each != nullptr; each = each->parentItem()) {
        if (each->clip())
            rect &= each->mapRectToScene(QRectF(0, 0, each->width(), each->height()));
    }
    return rect;
}

} // namespace

PseudoTextAudit::PseudoTextAudit(QQuickWindow& window, const QStringList& names) : m_window(window)
{
    m_names = names;
    walk(window.contentItem(), 0);
    findOverlaps();
    m_untranslated.sort();
    m_cut.sort();
    m_overlapping.sort();
    m_outside.sort();
}

bool PseudoTextAudit::readsTranslated(const QString& text, const QStringList& names)
{
    QString rest = outsideMarkers(text);
    // Paths first, whole (a name may be a part of one), then the names, the longest first so that a
    // name holding another goes whole, then byte counts (the file-size style's "1 byte", "12 bytes",
    // "1.5 MB"); digits are no letters.
    static const QRegularExpression path(QStringLiteral(R"(\S*/\S*)"));
    rest.replace(path, QStringLiteral(" "));
    QStringList all = names + fixedNames();
    std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : all) {
        if (!name.isEmpty())
            rest.replace(name, QStringLiteral(" "));
    }
    static const QRegularExpression bytes(QStringLiteral(R"(\b\d+(\.\d+)?\s?(bytes?|[KMGTPE]B)\b)"));
    rest.replace(bytes, QStringLiteral(" "));
    // A run of plain letters with one the pseudo-language accents is English left as it was.
    static const QRegularExpression english(QStringLiteral("[A-Za-z]*[aeiouycnszAEIOUYCNSZ][A-Za-z]*"));
    for (auto it = english.globalMatch(rest); it.hasNext();) {
        if (it.next().capturedLength() >= 2)
            return false;
    }
    return true;
}

void PseudoTextAudit::walk(QQuickItem* item, int depth)
{
    if (item == nullptr || depth > kMaxDepth || ++m_visited > kMaxItems || !item->isVisible() ||
        item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText"))
        audit(item);
    else if (item->inherits("QQuickControl"))
        auditControl(item);
    for (QQuickItem* child : item->childItems())
        walk(child, depth + 1);
}

void PseudoTextAudit::audit(QQuickItem* item)
{
    const QString text = shownText(item);
    if (text.trimmed().isEmpty() || isSymbol(item))
        return;
    // The text as laid out, aligned in its frame: it may reach past the frame on any side.
    const QRectF painted = item->mapRectToScene(item->boundingRect());
    QString cutBy;
    if (hidden(item, painted, cutBy))
        return;
    ++m_texts;
    m_shown.append({item,
                    seenPart(item, roomOf(item, painted)) & QRectF(QPointF(0, 0), QSizeF(m_window.size())),
                    layerOf(item)});
    const QString where = AccessibilityAudit::describe(item);
    if (!isRingTitle(item, text) && !readsTranslated(text, m_names))
        m_untranslated.append(QStringLiteral("reads as English: %1").arg(where));
    if (!cutBy.isEmpty()) {
        m_cut.append(QStringLiteral("cut by %1: %2").arg(cutBy, where));
        return;
    }
    if (mayBeCut(item))
        return;
    if (item->property("truncated").toBool()) {
        m_cut.append(QStringLiteral("cut short by its own elide or line limit: %1").arg(where));
        return;
    }
    const QRectF frame(0, 0, item->width(), item->height());
    const QRectF own = item->boundingRect();
    if (own.left() < frame.left() - kSlack || own.right() > frame.right() + kSlack ||
        own.top() < frame.top() - kSlack || own.bottom() > frame.bottom() + kSlack)
        m_cut.append(QStringLiteral("runs past its frame (%1 x %2 drawn in %3 x %4): %5")
                         .arg(number(own.width()), number(own.height()), number(frame.width()),
                              number(frame.height()), where));
}

namespace {

// Whether `shape` draws a frame over the whole of `owner`, its parent: a card's glass, or a rectangle
// with a fill or an outline, laid over the owner's whole rectangle.
bool framesWhole(const QQuickItem* shape, const QQuickItem* owner)
{
    if (!shape->isVisible() || shape->opacity() <= 0 || std::abs(shape->x()) > kSlack ||
        std::abs(shape->y()) > kSlack || std::abs(shape->width() - owner->width()) > kSlack ||
        std::abs(shape->height() - owner->height()) > kSlack || owner->width() <= 0 || owner->height() <= 0)
        return false;
    if (QString::fromLatin1(shape->metaObject()->className()).startsWith(QLatin1String("GlassCard")))
        return true;
    if (!shape->inherits("QQuickRectangle"))
        return false;
    const QObject* border = shape->property("border").value<QObject*>();
    return shape->property("color").value<QColor>().alpha() > 0 ||
           (border != nullptr && border->property("width").toReal() > 0 &&
            border->property("color").value<QColor>().alpha() > 0);
}

// The nearest item around `item` that a frame of its own outlines (a card, a box), or null; none past
// a list or a scrolled area, whose rows lie beyond its frame while scrolled away.
const QQuickItem* frameAround(const QQuickItem* item)
{
    for (const QQuickItem* each = item->parentItem(); each != nullptr; each = each->parentItem()) {
        if (each->inherits("QQuickFlickable"))
            return nullptr;
        const QList<QQuickItem*> children = each->childItems();
        if (std::any_of(children.cbegin(), children.cend(), [&](const QQuickItem* child) {
                return !child->isAncestorOf(item) && framesWhole(child, each);
            }))
            return each;
    }
    return nullptr;
}

} // namespace

void PseudoTextAudit::auditControl(QQuickItem* item)
{
    if (item->width() <= 0 || item->height() <= 0)
        return;
    // A control belongs inside the card or box it is drawn in, within the padding the card keeps (its
    // `padding`, where it has one): one pushed past it lies on the card's border or over a neighbour,
    // where a click reaches the neighbour.
    if (const QQuickItem* frame = frameAround(item)) {
        const QRectF whole = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const QRectF own = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // What spans the card whole is the card's own drawing, not its content.
        const bool spansFrame = std::abs(own.left() - whole.left()) <= kSlack &&
                                std::abs(own.right() - whole.right()) <= kSlack &&
                                std::abs(own.top() - whole.top()) <= kSlack &&
                                std::abs(own.bottom() - whole.bottom()) <= kSlack;
        const QVariant padding = frame->property("padding");
        const qreal inset = padding.isValid() && !spansFrame ? std::max<qreal>(0, padding.toReal()) : 0;
        const QRectF bounds = whole.adjusted(inset, inset, -inset, -inset);
        if (own.left() < bounds.left() - kSlack || own.right() > bounds.right() + kSlack ||
            own.top() < bounds.top() - kSlack || own.bottom() > bounds.bottom() + kSlack)
            m_outside.append(
                QStringLiteral("control outside its frame (%1 to %2 across, frame %3 to %4): %5 in %6")
                    .arg(number(own.left()), number(own.right()), number(bounds.left()),
                         number(bounds.right()), AccessibilityAudit::describe(item),
                         AccessibilityAudit::describe(frame)));
    }
    // A control wholly past the window's edge is one no user reaches: that counts too.
    QString cutBy;
    const bool unseen =
        hidden(item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())), cutBy);
    if (!cutBy.isEmpty() && (!unseen || cutBy == QStringLiteral("the window")))
        m_outside.append(
            QStringLiteral("control cut by %1: %2").arg(cutBy, AccessibilityAudit::describe(item)));
}

void PseudoTextAudit::findOverlaps()
{
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        for (qsizetype j = i + 1; j < m_shown.size(); ++j) {
            const Shown& a = m_shown.at(i);
            const Shown& b = m_shown.at(j);
            if (a.layer != b.layer)
                continue;
            const QRectF both = a.seen & b.seen;
            if (both.width() > kSlack && both.height() > kSlack)
                m_overlapping.append(QStringLiteral("%1 overlaps %2 by %3 x %4")
                                         .arg(AccessibilityAudit::describe(a.text),
                                              AccessibilityAudit::describe(b.text), number(both.width()),
                                              number(both.height())));
        }
    }
}

bool PseudoTextAudit::hidden(const QQuickItem* item, const QRectF& painted, QString& cutBy) const
{
    // Along an axis a flickable around the text scrolls, an edge shows more when scrolled: only what
    // lies wholly outside the flickable's content can never be seen.
    bool scrollsAcross = false;
    bool scrollsDown = false;
    const auto check = [&](const QRectF& bounds, bool acrossToo, bool downToo, const QString& what) {
        const bool outside =
            (acrossToo && (painted.right() <= bounds.left() || painted.left() >= bounds.right())) ||
            (downToo && (painted.bottom() <= bounds.top() || painted.top() >= bounds.bottom()));
        if (outside)
            return true;
        const bool reaches =
            (acrossToo &&
             (painted.left() < bounds.left() - kSlack || painted.right() > bounds.right() + kSlack)) ||
            (downToo &&
             (painted.top() < bounds.top() - kSlack || painted.bottom() > bounds.bottom() + kSlack));
        if (reaches && cutBy.isEmpty())
            cutBy = what;
        return false;
    };
    for (const QQuickItem* each = item->parentItem(); each != nullptr; each = each->parentItem()) {
        const QRectF bounds = each->mapRectToScene(QRectF(0, 0, each->width(), each->height()));
        if (each->inherits("QQuickFlickable")) {
            const bool across = each->property("contentWidth").toReal() > each->width() + kSlack;
            const bool down = each->property("contentHeight").toReal() > each->height() + kSlack;
            if (each->clip() && check(bounds, !across, !down, AccessibilityAudit::describe(each)))
                return true;
            scrollsAcross = scrollsAcross || across;
            scrollsDown = scrollsDown || down;
            continue;
        }
        if (each->clip() && check(bounds, !scrollsAcross, !scrollsDown, AccessibilityAudit::describe(each)))
            return true;
    }
    const QRectF window(QPointF(0, 0), QSizeF(m_window.size()));
    const bool outsideWindow = check(window, !scrollsAcross, !scrollsDown, QStringLiteral("the window"));
    if (outsideWindow && cutBy.isEmpty())
        cutBy = QStringLiteral("the window");
    return outsideWindow;
}

PseudoCatalogue::PseudoCatalogue()
{
    m_loaded = m_translator.load(QString::fromUtf8(path()));
    if (m_loaded)
        QCoreApplication::installTranslator(&m_translator);
}

PseudoCatalogue::~PseudoCatalogue()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}

const char* PseudoCatalogue::path()
{
    return QM_PSEUDO_CATALOGUE;
}

} // namespace qm::test
