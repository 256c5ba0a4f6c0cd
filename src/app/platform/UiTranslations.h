#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <vector>

class QTranslator;

namespace qm {

class Places;

// The catalogues every text of the program is looked up in, installed on the application object: the
// built-in English catalogue first (English's plural forms, so "%n item(s)" reads "2 items"), then over
// it the first catalogue found for the user's languages in their order of preference. For each
// language, and each shorter form of it ("de_DE", then "de"), a catalogue
// `<data dir>/quillmere/translations/quillmere_<lang>.qm` in the XDG data folders, in their order, wins
// over the built-in `:/i18n/quillmere_<lang>.qm`, so a translator or a packager adds a language without
// rebuilding. Beneath the chosen catalogue go Qt's own catalogues for its language (`qt_<lang>.qm` from
// Qt's translations folder, which names qtbase_<lang> and the others), so the words Qt's own dialogs
// show read in the same language, and a message of Quillmere's wins over Qt's. A message the chosen
// catalogue lacks reads as the English catalogue has it, or as its source. Installs before the first QML
// loads (QML looks texts up when it builds them); it never switches languages while the program runs, and it
// does not set the locale numbers and dates use.
class UiTranslations
{
public:
    // Where catalogues are looked for, and for which languages.
    struct Sources
    {
        // The user's languages, most wanted first, as QLocale::uiLanguages() gives them ("de-DE", "fr").
        QStringList languages;
        // The XDG data folders (the data home first, then the data dirs), each holding its catalogues in
        // quillmere/translations.
        std::vector<std::filesystem::path> dataDirs;
        // The built-in catalogues' folder (a resource folder in the program).
        QString builtIn = QStringLiteral(":/i18n");
        // Qt's catalogues' folder (QLibraryInfo's translations path for the program; empty: none).
        QString qtTranslations;
    };

    // The largest catalogue read from a data folder, in bytes; a larger one is passed over.
    static constexpr qint64 kCatalogueLimit = 16 * 1024 * 1024;

    // The current user's: QLocale::system().uiLanguages() (which follows LANGUAGE, then LC_ALL,
    // LC_MESSAGES and LANG), the data folders of `places` and Qt's translations folder.
    static Sources forUser(const Places& places);

    // The language names catalogues are looked for under, in order: each of `uiLanguages` with "_" for
    // "-" and then its shorter forms ("de-Latn-DE" gives "de_Latn_DE", "de_Latn", "de"), each once. A
    // name with anything but ASCII letters, digits, "_" and "@" is left out, since it becomes part of a
    // file name.
    static QStringList languageNames(const QStringList& uiLanguages);

    // Installs the English catalogue and the first catalogue found for `sources`; both are removed again
    // when this goes. Needs the application object. A catalogue that cannot be read, is not a catalogue
    // or is not sound (`isSoundCatalogue`: damaged, empty, or naming other catalogues) is passed over,
    // like one that is not there.
    explicit UiTranslations(const Sources& sources);
    // Installs the built-in English catalogue alone (what the test programs read).
    UiTranslations();
    ~UiTranslations();
    UiTranslations(const UiTranslations&) = delete;
    UiTranslations& operator=(const UiTranslations&) = delete;

    // Whether the built-in English catalogue was installed (false only when the program lacks it).
    bool hasEnglish() const { return m_english != nullptr; }
    // The language name of the catalogue chosen for the user ("qps", "de"), and its file; both empty
    // when none was found, so English alone reads. When the choice is the built-in English catalogue,
    // it is not installed a second time.
    const QString& language() const { return m_language; }
    const QString& catalogue() const { return m_catalogue; }
    // The file of Qt's own catalogue installed beneath the chosen one; empty when none was (English, or
    // no catalogue of Qt's for the language).
    const QString& qtCatalogue() const { return m_qtCatalogue; }

private:
    // A translator of the catalogue in the data folder file `path` or the built-in file `builtIn`; null
    // when there is none there or it cannot be read or loaded.
    std::unique_ptr<QTranslator> loadFile(const std::filesystem::path& path);
    std::unique_ptr<QTranslator> loadBuiltIn(const QString& path);
    // A translator of `bytes`, which `m_buffers` keeps for it; null when they are not a sound catalogue.
    std::unique_ptr<QTranslator> loadBytes(QByteArray bytes);
    // Installs `translator` as the user's choice.
    void choose(std::unique_ptr<QTranslator> translator, const QString& language, const QString& catalogue);

    std::vector<QByteArray> m_buffers;
    std::unique_ptr<QTranslator> m_english;
    std::unique_ptr<QTranslator> m_qt;
    std::unique_ptr<QTranslator> m_chosen;
    QString m_language;
    QString m_catalogue;
    QString m_qtCatalogue;
    QString m_qtTranslations;
};

} // namespace qm
