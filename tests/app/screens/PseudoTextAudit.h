#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace qm::test {

// What one window shows while the pseudo-language's catalogue is installed, read from its Text items
// (every visible Text with something to read that is not a symbol glyph and lies where a user can see
// it, now or by scrolling). It finds two kinds of fault, each one line naming the item by its type,
// object name, text and QML file:
//  - a text that still reads as English: outside its pseudo-language markers ("⟦" … "⟧", nested ones
//    too) it holds a run of plain letters the pseudo-language would have accented, once what is never
//    translated is taken out: the `names` the fixture gave what the page lists (files, folders,
//    applications, launch items, threats), the module titles, browsers' names, the product's name,
//    paths, byte counts and numbers, and the ring's centre title;
//  - a text cut or running past its frame where its QML does not allow it: a text that sets `elide` or
//    `maximumLineCount` may be cut at its own edge, any other must show whole inside its own frame; and
//    no text may be cut by an ancestor that clips it, or by the window, along an edge nothing scrolls.
// Reads the window once, when the audit is made; the window must come to rest first and outlive the
// audit. It checks no colour, no overlap between texts and no text input's contents.
class PseudoTextAudit
{
public:
    PseudoTextAudit(QQuickWindow& window, const QStringList& names);

    // Every shown text that reads as English, and every shown text cut where its QML does not allow it.
    QStringList untranslated() const { return m_untranslated; }
    QStringList cut() const { return m_cut; }
    // How many shown texts were read.
    int texts() const { return m_texts; }

    // Whether `text` reads as the pseudo-language: nothing that reads as English is left outside its
    // markers once `names` and the never-translated kinds above are taken out.
    static bool readsTranslated(const QString& text, const QStringList& names);

private:
    void walk(QQuickItem* item, int depth);
    void audit(QQuickItem* text);
    // Whether `text`'s painted rectangle (`painted`, in scene coordinates) lies wholly outside what an
    // ancestor clips to, so a user never sees it; otherwise, in `cutBy`, what cuts it (empty when
    // nothing does).
    bool hidden(const QQuickItem* text, const QRectF& painted, QString& cutBy) const;

    QQuickWindow& m_window;
    QStringList m_names;
    QStringList m_untranslated;
    QStringList m_cut;
    int m_texts = 0;
    int m_visited = 0;
};

} // namespace qm::test
