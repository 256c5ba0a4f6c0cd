#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace qm::test {

// The compiled catalogue (.qm) at `path`, installed over the catalogues already installed for as long
// as this lives; make it before the page or model whose texts it should word, since a text is looked
// up when it is built. A file that cannot be read installs nothing (`loaded` says so).
class InstalledCatalogue
{
public:
    explicit InstalledCatalogue(const QString& path)
    {
        m_loaded = m_translator.load(path);
        if (m_loaded)
            QCoreApplication::installTranslator(&m_translator);
    }
    ~InstalledCatalogue()
    {
        if (m_loaded)
            QCoreApplication::removeTranslator(&m_translator);
    }
    InstalledCatalogue(const InstalledCatalogue&) = delete;
    InstalledCatalogue& operator=(const InstalledCatalogue&) = delete;

    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

} // namespace qm::test
