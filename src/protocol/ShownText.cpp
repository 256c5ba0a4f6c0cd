/*
 * Turns outside text into inert text to show: control, format, line and paragraph separator
 * characters become U+FFFD, and a path is decoded for display first.
 */
#include "protocol/ShownText.h"

namespace qm::ShownText {

QString fromText(QString text)
{
    for (QChar& c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QString fromPath(const Path& path)
{
    return fromText(FileSystem::displayName(path));
}

} // namespace qm::ShownText
