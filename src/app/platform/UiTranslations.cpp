#include "app/platform/UiTranslations.h"

#include "app/platform/CompiledCatalogueCheck.h"
#include "app/platform/IsolatingTranslator.h"
#include "platform/BoundedReader.h"
#include "platform/FileSystem.h"
#include "platform/Places.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qm {

namespace {

const QString kEnglish = QStringLiteral("en");

// The message Qt decides the layout direction by: a right-to-left language's catalogue translates it
// "RTL", and the whole window mirrors (see IsolatingTranslator for the sentences' values). Named here
// so that it stands in the catalogue template for translators.
struct Message
{
    const char* source;
    const char* comment;
};
[[maybe_unused]] constexpr Message kLayoutDirection = QT_TRANSLATE_NOOP3(
    "QGuiApplication", "QT_LAYOUT_DIRECTION",
    "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in right-to-left "
    "languages (such as Hebrew and Arabic) to get proper widget layout.");

QString catalogueName(const QString& language)
{
    return QStringLiteral("quillmere_") + language + QStringLiteral(".qm");
}

bool isSafeName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                        u == u'_' || u == u'@';
        if (!ok)
            return false;
    }
    return true;
}

// A catalogue whose counts read in the reader's locale. Qt writes a plural message's "%n" in plain
// ASCII digits without grouping and "%Ln" in the default locale; every translation this catalogue
// gives for a count has its "%n" read as "%Ln", so "%n item(s)" writes "12,345 items" in English,
// "12.345 …" in German and Arabic digits where the locale uses them, like every other figure.
class LocaleCountTranslator final : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        // Qt fills "%n" only when a count is given (n >= 0); otherwise the text stays as written.
        if (n >= 0 && !text.isNull())
            text.replace(QStringLiteral("%n"), QStringLiteral("%Ln"));
        return text;
    }
};

} // namespace

UiTranslations::Sources UiTranslations::forUser(const Places& places)
{
    Sources sources;
    sources.languages = QLocale::system().uiLanguages();
    sources.dataDirs.push_back(places.dataHome());
    for (const Path& dir : places.dataDirs())
        sources.dataDirs.push_back(dir);
    sources.qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return sources;
}

QStringList UiTranslations::languageNames(const QStringList& uiLanguages)
{
    QStringList names;
    for (const QString& language : uiLanguages) {
        QString name = language;
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (!isSafeName(name))
            continue;
        while (!name.isEmpty()) {
            if (!names.contains(name))
                names.append(name);
            const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
            name.truncate(cut < 0 ? 0 : cut);
        }
    }
    return names;
}

UiTranslations::UiTranslations() : UiTranslations(Sources()) {}

UiTranslations::UiTranslations(const Sources& sources) : m_qtTranslations(sources.qtTranslations)
{
    const QString englishPath = sources.builtIn + QLatin1Char('/') + catalogueName(kEnglish);
    m_english = loadBuiltIn(englishPath);
    if (m_english)
        QCoreApplication::installTranslator(m_english.get());
    chooseFor(sources, englishPath);

    // Over both, asked first: in a right-to-left window their messages come with their values isolated.
    std::vector<const QTranslator*> catalogues;
    if (m_chosen)
        catalogues.push_back(m_chosen.get());
    if (m_english)
        catalogues.push_back(m_english.get());
    if (!catalogues.empty()) {
        m_isolating = std::make_unique<IsolatingTranslator>(std::move(catalogues));
        QCoreApplication::installTranslator(m_isolating.get());
    }
}

void UiTranslations::chooseFor(const Sources& sources, const QString& englishPath)
{
    for (const QString& language : languageNames(sources.languages)) {
        const QString name = catalogueName(language);
        for (const std::filesystem::path& dir : sources.dataDirs) {
            const std::filesystem::path path = dir / "quillmere/translations" / name.toStdString();
            if (auto translator = loadFile(path)) {
                choose(std::move(translator), language, FileSystem::displayName(path));
                return;
            }
        }
        const QString builtInPath = sources.builtIn + QLatin1Char('/') + name;
        if (builtInPath == englishPath && m_english) {
            // Already installed, under everything.
            m_language = language;
            m_catalogue = builtInPath;
            return;
        }
        if (auto translator = loadBuiltIn(builtInPath)) {
            choose(std::move(translator), language, builtInPath);
            return;
        }
    }
}

UiTranslations::~UiTranslations()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    if (m_isolating)
        QCoreApplication::removeTranslator(m_isolating.get());
    if (m_chosen)
        QCoreApplication::removeTranslator(m_chosen.get());
    if (m_qt)
        QCoreApplication::removeTranslator(m_qt.get());
    if (m_english)
        QCoreApplication::removeTranslator(m_english.get());
}

void UiTranslations::choose(std::unique_ptr<QTranslator> translator, const QString& language,
                            const QString& catalogue)
{
    // Qt's catalogue first: the translator installed last is asked first, so Quillmere's words win.
    // QLocale("de_DE") looks for qt_de_DE.qm, then qt_de.qm; the pseudo-language has no locale of its own
    // and loads none.
    auto qt = std::make_unique<QTranslator>();
    const QLocale locale(language);
    if (!m_qtTranslations.isEmpty() && locale.language() != QLocale::C &&
        qt->load(locale, QStringLiteral("qt"), QStringLiteral("_"), m_qtTranslations)) {
        m_qt = std::move(qt);
        m_qtCatalogue = m_qt->filePath();
        QCoreApplication::installTranslator(m_qt.get());
    }
    m_chosen = std::move(translator);
    m_language = language;
    m_catalogue = catalogue;
    QCoreApplication::installTranslator(m_chosen.get());
}

std::unique_ptr<QTranslator> UiTranslations::loadFile(const std::filesystem::path& path)
{
    // A FIFO or a huge file under a catalogue's name is refused by the bounded reader, without blocking
    // or reading it all.
    auto bytes = readBoundedFollowingLinks(path, kCatalogueLimit);
    return bytes ? loadBytes(std::move(bytes).value()) : nullptr;
}

std::unique_ptr<QTranslator> UiTranslations::loadBuiltIn(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? loadBytes(file.readAll()) : nullptr;
}

std::unique_ptr<QTranslator> UiTranslations::loadBytes(QByteArray bytes)
{
    // The translator reads the catalogue in place, so the bytes checked are the bytes it reads, and
    // they stay with this object.
    if (!isSoundCatalogue(bytes))
        return nullptr;
    std::unique_ptr<QTranslator> translator = std::make_unique<LocaleCountTranslator>();
    if (!translator->load(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size())))
        return nullptr;
    m_buffers.push_back(std::move(bytes));
    return translator;
}

} // namespace qm
