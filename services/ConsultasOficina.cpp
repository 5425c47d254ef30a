/*
 * Builds the look-ups' select statements without running them; the caller gets the text and its
 * parameters together. Each statement keeps to rows whose ativo is "SIM" and adds its conditions
 * step by step, binding a value wherever it adds a placeholder. Column choices from the screen
 * pass through fixed names with a default, because a column cannot be bound like a value.
 */
#include "services/ConsultasOficina.h"

#include <QHash>

namespace kiv::services {

namespace {

// "AB" becomes "%AB%", which finds it anywhere in the column; an empty text becomes "%%" and
// matches any non-null value.
QString padrao(const QString& texto)
{
    return QLatin1Char('%') + texto + QLatin1Char('%');
}

} // namespace

const QStringList& colunasConsultaVeiculos()
{
    // These names double as column names: consultaVeiculos lowers them and puts them after "v.",
    // so a new entry must be a real column of veiculos.
    static const QStringList c {QStringLiteral("PLACA"), QStringLiteral("MODELO"), QStringLiteral("FABRICANTE"),
                                QStringLiteral("COR"), QStringLiteral("ANO"), QStringLiteral("COMBUSTIVEL")};
    return c;
}

Consulta consultaVeiculos(const QString& coluna, const QString& texto, bool todos, std::optional<int> cliente)
{
    // Only a name of the fixed list reaches the statement.
    const QString col = colunasConsultaVeiculos().contains(coluna) ? coluna.toLower() : QStringLiteral("placa");
    Consulta c;
    // Without the coalesce a null column would fail even "%%", and the vehicle would vanish from
    // an unfiltered list. The left join keeps vehicles that have no owner.
    c.sql = QStringLiteral("select v.*, c.nome from veiculos v %1 join clientes c on c.id_cliente = v.id_cliente"
                           " where v.ativo = :ativo and coalesce(v.%2, '') like :texto")
                .arg(todos ? QStringLiteral("left") : QStringLiteral("inner"), col);
    c.params.add(QStringLiteral("ativo")).setValue(QStringLiteral("SIM"));
    c.params.add(QStringLiteral("texto")).setValue(padrao(texto));
    if (!todos && cliente) {
        c.sql += QStringLiteral(" and v.id_cliente = :cliente");
        c.params.add(QStringLiteral("cliente")).setValue(*cliente);
    }
    // The id settles ties, so vehicles of the same model or colour keep a steady order.
    c.sql += QStringLiteral(" order by v.%1, v.id_veiculo").arg(col);
    return c;
}

const QStringList& colunasConsultaServicos()
{
    // These are labels, not columns. Each must match a key of `expressoes` in consultaServicos
    // letter for letter, or the search falls back to the description.
    static const QStringList c {QStringLiteral("CÓDIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("DATA DE CADASTRO"),
                                QStringLiteral("TIPO"), QStringLiteral("GRUPO")};
    return c;
}

Consulta consultaServicos(const QString& coluna, const QString& texto)
{
    Consulta c;
    c.sql = QStringLiteral(
        "select servicos.*, grupos_servicos.ativo as a, grupos_servicos.descricao as grupo from servicos"
        " left join grupos_servicos on servicos.id_grupos_servicos = grupos_servicos.id_grupos_servicos"
        " where servicos.ativo = :ativo");
    c.params.add(QStringLiteral("ativo")).setValue(QStringLiteral("SIM"));
    // Leaving before the "like" matters: a service without a group has a null group name, which no
    // pattern matches.
    if (texto.isEmpty()) {
        c.sql += QStringLiteral(" order by servicos.descricao");
        return c;
    }
    // Code and date are turned into text so that part of them can be searched: "/03/" finds the
    // services registered in March.
    static const QHash<QString, QString> expressoes {
        {QStringLiteral("CÓDIGO"), QStringLiteral("cast(servicos.codigo as text)")},
        {QStringLiteral("DESCRICAO"), QStringLiteral("servicos.descricao")},
        {QStringLiteral("DATA DE CADASTRO"), QStringLiteral("to_char(servicos.data_cadastro, 'DD/MM/YYYY')")},
        {QStringLiteral("TIPO"), QStringLiteral("servicos.tipo")},
        {QStringLiteral("GRUPO"), QStringLiteral("grupos_servicos.descricao")},
    };
    c.sql += QStringLiteral(" and %1 like :texto").arg(expressoes.value(coluna, QStringLiteral("servicos.descricao")));
    c.params.add(QStringLiteral("texto")).setValue(padrao(texto));
    return c;
}

Consulta consultaTecnicos(const QString& texto)
{
    Consulta c;
    // Both statements below use :ativo, so it is bound before they part.
    c.params.add(QStringLiteral("ativo")).setValue(QStringLiteral("SIM"));
    if (texto.isEmpty()) {
        c.sql = QStringLiteral("select * from tecnicos where ativo = :ativo order by nome");
        return c;
    }
    c.sql = QStringLiteral("select * from tecnicos where ativo = :ativo and nome like :texto");
    c.params.add(QStringLiteral("texto")).setValue(padrao(texto));
    return c;
}

} // namespace kiv::services
