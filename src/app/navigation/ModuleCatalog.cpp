/*
 * Serves the module table from `QuillmereModules` and the "Go" shortcuts from `QuillmereCommands`
 * to QML. Modules are keyed by their id string. Each lookup first parses the id with
 * `fromRawValue` and returns an empty value when parsing fails.
 */
#include "app/navigation/ModuleCatalog.h"

#include "app/navigation/QuillmereCommands.h"
#include "app/navigation/QuillmereModule.h"

namespace qm {

ModuleCatalog::ModuleCatalog(QObject* parent) : QObject(parent) {}

QStringList ModuleCatalog::allCases() const
{
    QStringList ids;
    // The ids follow the order of `QuillmereModules::allCases`.
    for (QuillmereModule module : QuillmereModules::allCases)
        ids.append(QuillmereModules::id(module));
    return ids;
}

bool ModuleCatalog::isModule(const QString& id) const
{
    return QuillmereModules::fromRawValue(id).has_value();
}

int ModuleCatalog::indexOf(const QString& id) const
{
    const std::optional<QuillmereModule> module = QuillmereModules::fromRawValue(id);
    // -1 marks a text that names no module.
    return module ? QuillmereModules::index(*module) : -1;
}

QString ModuleCatalog::title(const QString& id) const
{
    const std::optional<QuillmereModule> module = QuillmereModules::fromRawValue(id);
    return module ? QuillmereModules::title(*module) : QString();
}

QString ModuleCatalog::systemImage(const QString& id) const
{
    const std::optional<QuillmereModule> module = QuillmereModules::fromRawValue(id);
    return module ? QuillmereModules::systemImage(*module) : QString();
}

QColor ModuleCatalog::tint(const QString& id) const
{
    const std::optional<QuillmereModule> module = QuillmereModules::fromRawValue(id);
    return module ? QuillmereModules::tint(*module) : QColor();
}

QString ModuleCatalog::shortcut(int index) const
{
    // `index` is passed through unchecked; any index for which `QuillmereCommands` has no shortcut
    // gives an empty string.
    const std::optional<QKeySequence> sequence = QuillmereCommands::shortcut(index);
    return sequence ? sequence->toString(QKeySequence::PortableText) : QString();
}

QString ModuleCatalog::shortcutText(int index) const
{
    const std::optional<QKeySequence> sequence = QuillmereCommands::shortcut(index);
    // Differs from `shortcut` only in using the native, localised text form.
    return sequence ? sequence->toString(QKeySequence::NativeText) : QString();
}

} // namespace qm
