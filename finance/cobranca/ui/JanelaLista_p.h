// The receivables screen's list as the per-title dialogs read it from their properties.
#pragma once

#include "finance/cobranca/ui/ServicosCobranca.h"

#include <QDialog>
#include <QList>
#include <QVariant>

namespace kiv::finance::cobranca::ui {

inline QList<int> titulosDe(const QObject& janela)
{
    QList<int> r;
    for (const QVariant& v : janela.property(kPropTitulos).toList())
        r << v.toInt();
    return r;
}

inline int tituloDe(const QObject& janela) { return janela.property(kPropTitulo).toInt(); }

} // namespace kiv::finance::cobranca::ui
