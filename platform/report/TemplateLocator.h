// Finds template files beside the program; a copy under "relatorios/personalizados/" wins.
#pragma once

#include <QString>

namespace kiv::platform::report {

class TemplateLocator {
public:
    // `baseDir`: the program folder (or the folder templates are delivered in).
    explicit TemplateLocator(QString baseDir);

    // The existing file for a relative name such as "relatorios\TABELAS\x.fr3": each part is
    // matched without regard to case and either separator is accepted. Empty when absent.
    [[nodiscard]] QString find(const QString& relativePath) const;
    // The customised template when it exists (an empty name: none), else the standard one.
    // Throws ReportError naming the standard file when neither exists.
    [[nodiscard]] QString choose(const QString& customPath, const QString& standardPath) const;
    // "relatorios/personalizados/<name>.fr3" when present, else "relatorios/<area>/<name>.fr3".
    [[nodiscard]] QString chooseByName(const QString& area, const QString& name) const;

private:
    QString m_baseDir;
};

} // namespace kiv::platform::report
