#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace qm::test {

// Qt's strings as UTF-8 standard strings, for assertions whose failure GoogleTest should print as text
// (it prints a QString as its bytes). Conversions only; nothing is compared here.
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

inline std::vector<std::string> utf8(const QStringList& texts)
{
    std::vector<std::string> out;
    out.reserve(std::size_t(texts.size()));
    for (const QString& text : texts)
        out.push_back(text.toStdString());
    return out;
}

} // namespace qm::test
