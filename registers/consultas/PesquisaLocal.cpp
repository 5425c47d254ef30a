/*
 * Filters loaded rows in memory through a callback on the dataset instead of a filter expression.
 * The criteria are flattened into one column list, and the first column that matches accepts the
 * row.
 */
#include "registers/consultas/PesquisaLocal.h"

#include "platform/db/Dataset.h"

namespace kiv::registers::consultas {

using platform::db::Dataset;
using platform::db::Field;

void filtraLocal(Dataset& dataset, const QList<CriterioPesquisa>& criterios, const QString& texto)
{
    struct Coluna {
        QString campo;
        Comparacao comparacao;
        bool maiusculas;
    };
    // Looking up each name now makes an unknown column fail here, before the dataset's current
    // filter is touched.
    QList<Coluna> colunas;
    for (const CriterioPesquisa& c : criterios) {
        for (const QString& nome : c.campos)
            colunas.append({dataset.fieldByName(nome).fieldName(), c.comparacao, c.maiusculas});
    }
    dataset.setFiltered(false);
    dataset.setFilter(QString());
    // Fields are found by name at each row: a reopened dataset may hold new ones.
    dataset.onFilterRecord = [colunas, texto](Dataset& d, bool& accept) {
        accept = false;
        for (const Coluna& c : colunas) {
            const Field* f = d.findField(c.campo);
            if (!f || f->isNull())
                continue;
            QString valor = f->asString();
            if (c.maiusculas)
                valor = valor.toUpper();
            // Only the value is trimmed or upper-cased, so the caller must supply the text ready:
            // with maiusculas set, "ana" never matches "Ana". An empty text is contained in every
            // non-null value.
            if (c.comparacao == Comparacao::Igual ? valor.trimmed() == texto : valor.contains(texto)) {
                accept = true;
                return;
            }
        }
    };
    dataset.setFiltered(true);
}

void semFiltro(Dataset& dataset)
{
    dataset.setFiltered(false);
    dataset.onFilterRecord = nullptr;
}

} // namespace kiv::registers::consultas
