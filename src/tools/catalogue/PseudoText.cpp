#include "tools/catalogue/PseudoText.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace qm {
namespace {

// Letters and their accented look-alikes; any other character stays as it is.
constexpr std::array<std::pair<char16_t, char16_t>, 20> kAccents{{
    {u'a', u'\u00E1'}, {u'e', u'\u00E9'}, {u'i', u'\u00ED'}, {u'o', u'\u00F3'}, {u'u', u'\u00FA'},
    {u'y', u'\u00FD'}, {u'c', u'\u00E7'}, {u'n', u'\u00F1'}, {u's', u'\u0161'}, {u'z', u'\u017E'},
    {u'A', u'\u00C1'}, {u'E', u'\u00C9'}, {u'I', u'\u00CD'}, {u'O', u'\u00D3'}, {u'U', u'\u00DA'},
    {u'Y', u'\u00DD'}, {u'C', u'\u00C7'}, {u'N', u'\u00D1'}, {u'S', u'\u0160'}, {u'Z', u'\u017D'},
}};

QChar accented(QChar c)
{
    for (const auto& [plain, accent] : kAccents) {
        if (c == QChar(plain))
            return QChar(accent);
    }
    return c;
}

// What is kept as written besides every character that is not a letter (the onboarding's "**" marks
// among them): QString::arg's and tr's placeholders, HTML tags and character references.
const QRegularExpression& keptPieces()
{
    static const QRegularExpression pieces(QStringLiteral(
        R"(%L?[0-9]{1,2}|%L?n|</?[A-Za-z][^<>]*>|&(?:#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);)"));
    return pieces;
}

} // namespace

QString PseudoText::of(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size() * 2 + 2);
    out += QChar(kOpen);
    qsizetype inWord = 0; // letters of the word being written so far
    qsizetype at = 0;
    auto lengthenUpTo = [&](qsizetype end) {
        for (; at < end; ++at) {
            const QChar c = text.at(at);
            if (!c.isLetter()) {
                inWord = 0;
                out += c;
                continue;
            }
            // Every other letter, from the word's first, is written twice: a word grows by half its
            // letters, rounded up, and stays one word.
            out += accented(c);
            if (inWord++ % 2 == 0)
                out += accented(c);
        }
    };
    auto it = keptPieces().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch piece = it.next();
        lengthenUpTo(piece.capturedStart());
        out += piece.captured();
        inWord = 0;
        at = piece.capturedEnd();
    }
    lengthenUpTo(text.size());
    out += QChar(kClose);
    return out;
}

} // namespace qm
