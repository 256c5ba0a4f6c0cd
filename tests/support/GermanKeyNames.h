#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace qm::test {

// Qt's German names of the modifier keys ("Strg", "Umschalt"), as Qt's own German catalogue gives them
// in its QShortcut context, installed over the installed catalogues for as long as this lives.
class GermanKeyNames : public QTranslator
{
public:
    GermanKeyNames() { QCoreApplication::installTranslator(this); }
    ~GermanKeyNames() override { QCoreApplication::removeTranslator(this); }
    GermanKeyNames(const GermanKeyNames&) = delete;
    GermanKeyNames& operator=(const GermanKeyNames&) = delete;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (qstrcmp(context, "QShortcut") != 0)
            return {};
        if (qstrcmp(sourceText, "Ctrl") == 0)
            return QStringLiteral("Strg");
        if (qstrcmp(sourceText, "Shift") == 0)
            return QStringLiteral("Umschalt");
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace qm::test
