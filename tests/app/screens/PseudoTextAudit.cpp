#include "PseudoTextAudit.h"

#include "AccessibilityAudit.h"
#include "app/navigation/QuillmereModule.h"
#include "app/qml/design/Symbols.h"
#include "core/browsers/BrowserTable.h"

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <climits>

namespace qm::test {
namespace {

// Bounds of every walk, far above any page (a page draws a few thousand items).
constexpr int kMaxDepth = 256;
constexpr int kMaxItems = 200'000;
// How far a text may reach past an edge before it counts as cut: rounding, never a letter.
constexpr qreal kSlack = 1.0;
// Text.ElideNone, Text.StyledText and Text.RichText.
constexpr int kElideNone = 3;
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

// Whether the QML of the text lets it be cut at its own edge.
bool allowsCut(const QQuickItem* text)
{
    return text->property("elide").toInt() != kElideNone ||
           text->property("maximumLineCount").toInt() < INT_MAX;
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

} // namespace

PseudoTextAudit::PseudoTextAudit(QQuickWindow& window, const QStringList& names) : m_window(window)
{
    m_names = names;
    walk(window.contentItem(), 0);
    m_untranslated.sort();
    m_cut.sort();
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
    const QString where = AccessibilityAudit::describe(item);
    if (!isRingTitle(item, text) && !readsTranslated(text, m_names))
        m_untranslated.append(QStringLiteral("reads as English: %1").arg(where));
    if (!cutBy.isEmpty()) {
        m_cut.append(QStringLiteral("cut by %1: %2").arg(cutBy, where));
        return;
    }
    if (allowsCut(item))
        return;
    const QRectF frame(0, 0, item->width(), item->height());
    const QRectF own = item->boundingRect();
    if (own.left() < frame.left() - kSlack || own.right() > frame.right() + kSlack ||
        own.top() < frame.top() - kSlack || own.bottom() > frame.bottom() + kSlack)
        m_cut.append(QStringLiteral("runs past its frame (%1 x %2 drawn in %3 x %4, no elide): %5")
                         .arg(number(own.width()), number(own.height()), number(frame.width()),
                              number(frame.height()), where));
}

bool PseudoTextAudit::hidden(const QQuickItem* text, const QRectF& painted, QString& cutBy) const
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
    for (const QQuickItem* each = text->parentItem(); each != nullptr; each = each->parentItem()) {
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
    return check(window, !scrollsAcross, !scrollsDown, QStringLiteral("the window"));
}

} // namespace qm::test
