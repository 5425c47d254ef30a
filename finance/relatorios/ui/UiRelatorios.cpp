/*
 * Fills look-up combos from two-column queries and reads the chosen key back. The key is stored
 * trimmed, as text, in the item's data, which is why chave has to parse it into a number.
 */
#include "finance/relatorios/ui/UiRelatorios.h"

#include "platform/db/Connection.h"

#include <QComboBox>

namespace kiv::finance::relatorios::ui {

void recarrega(QComboBox* combo, platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    // Read before clear(), which discards the items and their keys.
    const QVariant antes = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
    combo->clear();
    const auto r = conn.exec(sql, params, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        combo->addItem(r.isNull(i, 1) ? QString() : r.text(i, 1).trimmed(), r.text(i, 0).trimmed());
    // findData gives -1 for a key that is gone. Setting -1 also undoes the choice QComboBox makes
    // by itself when the first item enters an empty list.
    combo->setCurrentIndex(antes.isValid() ? combo->findData(antes) : -1);
}

int chave(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return -1;
    bool ok = false;
    // A key that is not a whole number, such as "A1", gives -1, the same as no choice.
    const int v = combo->currentData().toString().toInt(&ok);
    return ok ? v : -1;
}

void carregaListas(kiv::platform::db::Connection& conn, QComboBox* tipo, QComboBox* operacao, QComboBox* local,
                   QComboBox* cliente, QComboBox* vendedor)
{
    const kiv::platform::db::Params ativo {{QStringLiteral("ativo"), QStringLiteral("SIM")}};
    recarrega(tipo, conn, QStringLiteral("select codigo, descricao from tipostitulo"));
    recarrega(operacao, conn, QStringLiteral("select codigo, descricao from operacaocobranca"));
    recarrega(local, conn, QStringLiteral("select codigo, descricao from localizatitulo"));
    recarrega(cliente, conn, QStringLiteral("select id_cliente, nome from clientes where ativo= :ativo order by nome asc"), ativo);
    recarrega(vendedor, conn, QStringLiteral("select codigo, nome from vendedores where ativo= :ativo order by nome asc"), ativo);
}

} // namespace kiv::finance::relatorios::ui
