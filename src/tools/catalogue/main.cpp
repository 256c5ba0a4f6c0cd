// The catalogue tool of the build, never shipped:
//   quillmere_catalogue fill-english CATALOGUE.ts
//       fills each unfilled English form of a plural message written with "(s)", in place;
//   quillmere_catalogue pseudo FULL.ts OUT.ts
//       writes the pseudo-language catalogue of every message of FULL.ts;
//   quillmere_catalogue check FROM_SOURCES.ts FULL.ts ENGLISH.ts [TRANSLATED.ts...]
//       fails, naming the messages, when the committed FULL.ts, ENGLISH.ts and translated catalogues are
//       not current with the messages lupdate found in the sources (FROM_SOURCES.ts).
//   quillmere_catalogue duplicates FULL.ts
//       fails, naming the texts, when a text stands as a message in several contexts without each
//       saying its own sense (it belongs in the shared context);
//   quillmere_catalogue explained FULL.ts
//       fails, naming the messages, when a short message has no translator's comment or a message's
//       comment does not say what each of its placeholders stands for.
// Exits 0 on success, 1 when a check fails or a file cannot be read or written, 2 on a usage error.
#include "platform/BoundedReader.h"
#include "tools/catalogue/CatalogueAudit.h"
#include "tools/catalogue/CatalogueCheck.h"
#include "tools/catalogue/CatalogueRewrites.h"
#include "tools/catalogue/LinguistCatalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

using qm::LinguistCatalogue;
using Message = LinguistCatalogue::Message;

// A catalogue of the project is well under a megabyte; this only bounds what a wrong path could make us
// read.
constexpr qint64 kCatalogueLimit = 64 * 1024 * 1024;

void complain(const QString& line)
{
    std::fprintf(stderr, "quillmere_catalogue: %s\n", qPrintable(line));
}

std::optional<QByteArray> load(const QString& path)
{
    auto bytes = qm::readBounded(QFile::encodeName(path).toStdString(), kCatalogueLimit);
    if (!bytes) {
        complain(QStringLiteral("cannot read %1: %2").arg(path, bytes.error().description()));
        return std::nullopt;
    }
    return std::move(bytes).value();
}

std::optional<std::vector<Message>> loadMessages(const QString& path)
{
    const auto bytes = load(path);
    if (!bytes)
        return std::nullopt;
    auto messages = LinguistCatalogue::read(*bytes);
    if (!messages) {
        complain(QStringLiteral("%1: %2").arg(path, messages.error()));
        return std::nullopt;
    }
    return std::move(messages).value();
}

bool save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    complain(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return false;
}

int fillEnglish(const QString& path)
{
    const auto bytes = load(path);
    if (!bytes)
        return 1;
    QStringList unfilled;
    auto filled = LinguistCatalogue::rewrite(*bytes, [&](const Message& m) {
        auto forms = qm::CatalogueRewrites::englishPlural(m);
        if (!forms && m.numerus && m.current && !m.filled())
            unfilled << m.describe();
        return forms;
    });
    if (!filled) {
        complain(QStringLiteral("%1: %2").arg(path, filled.error()));
        return 1;
    }
    for (const QString& message : unfilled)
        complain(QStringLiteral("%1: fill the English forms of %2 by hand (its source has no \"(s)\")")
                     .arg(path, message));
    if (*filled == *bytes)
        return 0;
    return save(path, *filled) ? 0 : 1;
}

int pseudo(const QString& fullPath, const QString& outPath)
{
    const auto bytes = load(fullPath);
    if (!bytes)
        return 1;
    // English's plural rules (one, other) decide which form a count reads.
    auto pseudo = LinguistCatalogue::rewrite(*bytes, &qm::CatalogueRewrites::pseudo, QStringLiteral("en"));
    if (!pseudo) {
        complain(QStringLiteral("%1: %2").arg(fullPath, pseudo.error()));
        return 1;
    }
    return save(outPath, *pseudo) ? 0 : 1;
}

int check(const QString& fromSourcesPath, const QString& fullPath, const QString& englishPath,
          const QStringList& translatedPaths)
{
    const auto fromSources = loadMessages(fromSourcesPath);
    const auto full = loadMessages(fullPath);
    const auto english = loadMessages(englishPath);
    if (!fromSources || !full || !english)
        return 1;
    std::vector<qm::CatalogueCheck::Committed> translated;
    for (const QString& path : translatedPaths) {
        auto messages = loadMessages(path);
        if (!messages)
            return 1;
        translated.push_back({path, std::move(messages).value()});
    }
    const QStringList problems =
        qm::CatalogueCheck::problems(*fromSources, {fullPath, *full}, {englishPath, *english}, translated);
    if (problems.isEmpty())
        return 0;
    for (const QString& problem : problems)
        complain(problem);
    complain(QStringLiteral("the catalogues are not current with the sources: run `cmake --build build/ci "
                            "--target update_translations` and commit translations/"));
    return 1;
}

int audit(const QString& fullPath, QStringList (*problemsOf)(const std::vector<Message>&), const char* advice)
{
    const auto full = loadMessages(fullPath);
    if (!full)
        return 1;
    const QStringList problems = problemsOf(*full);
    for (const QString& problem : problems)
        complain(QStringLiteral("%1: %2").arg(fullPath, problem));
    if (problems.isEmpty())
        return 0;
    complain(QString::fromUtf8(advice));
    return 1;
}

int usage()
{
    complain(
        QStringLiteral("usage: quillmere_catalogue fill-english CATALOGUE.ts | pseudo FULL.ts OUT.ts | "
                       "check FROM_SOURCES.ts FULL.ts ENGLISH.ts [TRANSLATED.ts...] | duplicates FULL.ts | "
                       "explained FULL.ts"));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    if (command == QStringLiteral("fill-english") && args.size() == 2)
        return fillEnglish(args.at(1));
    if (command == QStringLiteral("pseudo") && args.size() == 3)
        return pseudo(args.at(1), args.at(2));
    if (command == QStringLiteral("check") && args.size() >= 4)
        return check(args.at(1), args.at(2), args.at(3), args.mid(4));
    if (command == QStringLiteral("duplicates") && args.size() == 2)
        return audit(args.at(1), &qm::CatalogueAudit::duplicates,
                     "one text, one message: use the shared context (qsTranslate(\"Shared\", …), "
                     "QCoreApplication::translate(\"Shared\", …)) and run update_translations");
    if (command == QStringLiteral("explained") && args.size() == 2)
        return audit(args.at(1), &qm::CatalogueAudit::unexplained,
                     "add a translator's comment (//: in C++ and QML, /*: … */ inside an expression) and run "
                     "update_translations");
    return usage();
}
