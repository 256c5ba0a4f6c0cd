#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTranslator>

class QQuickItem;
class QQuickWindow;

namespace qm::test {

// What one window shows while the pseudo-language's catalogue is installed, read from its Text items
// (every visible Text with something to read that is not a symbol glyph and lies where a user can see
// it, now or by scrolling) and its controls. It finds four kinds of fault, each one line naming the
// item by its type, object name, text and QML file:
//  - a text that still reads as English: outside its pseudo-language markers ("⟦" … "⟧", nested ones
//    too) it holds a run of plain letters the pseudo-language would have accented, once what is never
//    translated is taken out: the `names` the fixture gave what the page lists (files, folders,
//    applications, launch items, threats), the module titles, browsers' names, the product's name,
//    paths, byte counts and numbers, and the ring's centre title;
//  - a text cut or running past its frame: only the texts the design lets a longer language cut (names,
//    paths and captions set on one line or a few, listed in the audit with the design's words) may be
//    cut at their own edge; any other must show whole inside its own frame, even where its QML elides;
//    and no text may be cut by an ancestor that clips it, or by the window, along an edge nothing
//    scrolls;
//  - two texts of one layer (the page, or one popup over it) that overlap where a user sees them, a
//    text on a filled shape of its own (a badge, a chip) taking the whole shape's room;
//  - a control cut by an ancestor that clips it, or cut or hidden by the window, along an edge nothing
//    scrolls; and a control reaching past the card or box it is drawn in (the nearest item around it
//    that a glass card or a filled or outlined rectangle covers whole), where it lies over a neighbour.
// Reads the window once, when the audit is made; the window must come to rest first and outlive the
// audit. It checks no colour and no text input's contents.
class PseudoTextAudit
{
public:
    PseudoTextAudit(QQuickWindow& window, const QStringList& names);

    // Every shown text that reads as English, every shown text cut where the design does not allow it,
    // every pair of shown texts that overlap and every control cut by an edge or outside its frame.
    QStringList untranslated() const { return m_untranslated; }
    QStringList cut() const { return m_cut; }
    QStringList overlapping() const { return m_overlapping; }
    QStringList outside() const { return m_outside; }
    // How many shown texts were read.
    int texts() const { return m_texts; }

    // Whether `text` reads as the pseudo-language: nothing that reads as English is left outside its
    // markers once `names` and the never-translated kinds above are taken out.
    static bool readsTranslated(const QString& text, const QStringList& names);

private:
    void walk(QQuickItem* item, int depth);
    void audit(QQuickItem* text);
    void auditControl(QQuickItem* control);
    void findOverlaps();
    // Whether `item`'s painted rectangle (`painted`, in scene coordinates) lies wholly outside what an
    // ancestor clips to or the window, so a user never sees it; in `cutBy` what cuts it or, when the
    // window alone hides it, "the window" (empty when nothing does).
    bool hidden(const QQuickItem* item, const QRectF& painted, QString& cutBy) const;

    QQuickWindow& m_window;
    QStringList m_names;
    QStringList m_untranslated;
    QStringList m_cut;
    QStringList m_overlapping;
    QStringList m_outside;
    // Every text read, with the part of it a user sees now and the popup it is shown in (null for none).
    struct Shown
    {
        const QQuickItem* text;
        QRectF seen;
        const QQuickItem* layer;
    };
    QList<Shown> m_shown;
    int m_texts = 0;
    int m_visited = 0;
};

// The pseudo-language's catalogue, installed over the English one for as long as it lives; made before
// the page and its models, since a text is looked up when it is built.
class PseudoCatalogue
{
public:
    PseudoCatalogue();
    ~PseudoCatalogue();
    PseudoCatalogue(const PseudoCatalogue&) = delete;
    PseudoCatalogue& operator=(const PseudoCatalogue&) = delete;

    bool loaded() const { return m_loaded; }
    // Where the catalogue lies.
    static const char* path();

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

} // namespace qm::test
