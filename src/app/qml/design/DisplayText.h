#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// The engine library's wording for QML: byte counts, counted nouns and the titles of junk kinds, so a
// screen shows exactly the text the rest of the system produces. Available in QML as the singleton
// `DisplayText`; it holds no state.
class DisplayText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DisplayText(QObject* parent = nullptr);

    // The byte-count text of `bytes` (a number of bytes that may carry a fraction while it animates):
    // negative values count as 0, the fraction is dropped toward zero, and anything below 1 byte, or
    // not a number, reads "0 KB"; values beyond the signed 64-bit range read as its largest value.
    // Otherwise the file-size style, 1000 bytes to the kilobyte ("1.5 MB").
    Q_INVOKABLE static QString byteCount(double bytes);
    // The same for a memory size: 1024 bytes to the kilobyte, still written "KB", "MB", "GB"
    // ("1 MB" for 1,048,576 bytes).
    Q_INVOKABLE static QString memoryByteCount(double bytes);
    // The whole number `n` in the reader's locale ("12,345", "12.345"), with `byteCount`'s reading of a
    // fraction, a negative value or a value that is not a number (a count is never below 0).
    Q_INVOKABLE static QString count(double n);
    // The percentage `n` (a whole number, already rounded) in the reader's locale, through its message
    // ("42%"); read as `count` reads its number.
    Q_INVOKABLE static QString percent(double n);
    // The words of `message`, one translated sentence about a figure, before and after the figure's
    // placeholder `%1`, each without the spaces around it, and with `%2`, `%3`, … filled from `values`
    // in one pass (as `fill` does): a screen that draws the figure apart (larger, or on a line of its
    // own) draws these where they stand in the sentence, so a translator may put the figure anywhere.
    // "%1 used" gives "" and "used"; "Utilisé : %1" gives "Utilisé :" and ""; "%1 %2 found" with
    // "GB" gives "" and "GB found". A placeholder without a value stays as written; without a `%1` the
    // whole message comes before the figure.
    Q_INVOKABLE static QStringList aroundFigure(const QString& message, const QStringList& values = {});
    // `message` with its placeholders %1, %2, … filled from `values` in one pass, as one multi-argument
    // `QString::arg` fills them: a value that itself holds "%1" is shown as it is, never filled again.
    // At most nine values; with none, or more than nine, the message comes back as it is.
    Q_INVOKABLE static QString fill(const QString& message, const QStringList& values);
    // The on-screen title of the junk kind stored as `raw` ("userCaches" → "User Caches"); an empty
    // text for a name that is not a kind.
    Q_INVOKABLE static QString junkKindTitle(const QString& raw);
    // The help sentence of the junk kind stored as `raw`; an empty text for a name that is not a kind.
    Q_INVOKABLE static QString junkKindHelp(const QString& raw);
    // The key sequence written `portable` ("Ctrl+Q", as a shortcut is set) as a menu shows it, in the
    // words of the installed catalogues ("Strg+Q" where Qt's German catalogue is installed). Never
    // parsed back.
    Q_INVOKABLE static QString keys(const QString& portable);
};

} // namespace qm
