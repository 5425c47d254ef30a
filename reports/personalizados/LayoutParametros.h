// The parameter page of a Python script, as its `layout` describes it (a JSON array, one object per input).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kiv::reports::personalizados {

struct CampoLayout {
    QString label;
    QString tipo;        // "data", "inteiro", "string", "combo"; any other: the caption alone
    QString nomeCampo;   // the input is "py_" + this
    QString padrao;      // "default" of an "inteiro"
    QString placeholder; // of a "string"
    QStringList opcoes;  // of a "combo"
    [[nodiscard]] bool temEntrada() const;
};

struct LayoutLido {
    QList<CampoLayout> campos;
    QString erro; // not empty: the page is not built, and this says why
};

// Text that is no JSON at all (an empty layout among it) gives no input; JSON that is not an array of objects,
// an entry without what its kind needs, or a name that is no identifier or comes twice gives `erro`.
[[nodiscard]] LayoutLido leLayout(const QString& texto);

} // namespace kiv::reports::personalizados
