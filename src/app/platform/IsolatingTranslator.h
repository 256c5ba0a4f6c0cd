#pragma once

#include <QString>
#include <QTranslator>

#include <vector>

namespace qm {

// Keeps every value filled into a sentence in its own direction in a right-to-left window: a file's
// name, a path or "1.5 GB" filled into an Arabic or Hebrew sentence would otherwise take the
// sentence's direction and read scrambled ("report.pdf" around its dot, "GB 1.5"). Every message is
// looked up through the catalogues before its values are filled (`tr`, `qsTr`,
// `QCoreApplication::translate`, and `DisplayText.fill` over a looked-up message), so this one place
// covers C++ and QML alike: while the application's layout direction is right to left, this
// translator answers each message the program's catalogues hold with every placeholder wrapped in
// U+2068 FIRST STRONG ISOLATE … U+2069 POP DIRECTIONAL ISOLATE. Left to right it answers nothing, so
// every text, English included, stays byte for byte as the catalogues have it. A message no catalogue
// holds (one a partial catalogue lacks, read as its English source) is not wrapped.
class IsolatingTranslator : public QTranslator
{
public:
    // Over `catalogues`, asked in their order (the chosen language's first, then English); none may be
    // null, and each must outlive this translator.
    explicit IsolatingTranslator(std::vector<const QTranslator*> catalogues);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

    // `message` with each placeholder a value is filled into (%1 … %99, %L1, %n, %Ln) between U+2068
    // and U+2069; "%" followed by anything else stays as it is.
    static QString isolatePlaceholders(const QString& message);

private:
    std::vector<const QTranslator*> m_catalogues;
};

} // namespace qm
