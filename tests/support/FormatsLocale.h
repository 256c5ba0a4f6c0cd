#pragma once

#include <QLocale>

namespace qm::test {

// The default locale (`QLocale()`, what figures are written in and QML's `Qt.locale()` gives) set to
// `locale` for the life of the object, as the program's start sets it to the user's formats locale;
// the default in force before comes back when it goes. The process's C locale is left alone.
class FormatsLocale
{
public:
    explicit FormatsLocale(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~FormatsLocale() { QLocale::setDefault(m_previous); }
    FormatsLocale(const FormatsLocale&) = delete;
    FormatsLocale& operator=(const FormatsLocale&) = delete;

private:
    QLocale m_previous;
};

} // namespace qm::test
