/*
 * Answers the workshop registers' questions to the database and reads the rows of their printed
 * lists. The functions stand alone: each works on the caller's connection and keeps no state
 * between calls. The existence checks select the constant 1, so a null result means that no row
 * matched. Table and column names come from texts fixed in the code, picked by an enum or a local
 * table, while the caller's values are bound as parameters.
 */
#include "services/CadastrosOficina.h"

#include "platform/db/Connection.h"
#include "shell/Valores.h"

namespace kiv::services {

namespace {

// Fixed texts only: the caller picks a register, never a column name.
QString colunaOs(UsadoPelaOs registro)
{
    switch (registro) {
    case UsadoPelaOs::Seguradora: return QStringLiteral("id_seguradora");
    case UsadoPelaOs::Status: return QStringLiteral("id_os_status");
    case UsadoPelaOs::MensagemGarantia: return QStringLiteral("id_mens_garantia");
    case UsadoPelaOs::Veiculo: return QStringLiteral("id_veiculo");
    }
    // Only a value outside the four enumerators gets here. A new enumerator needs its own case
    // above, since an empty column name makes the statement invalid.
    return {};
}

} // namespace

bool usadoPorOs(platform::db::Connection& conn, UsadoPelaOs registro, const QVariant& id)
{
    // A null id equals nothing in SQL, so the answer is known without a query.
    if (!id.isValid() || id.isNull())
        return false;
    return !conn.selectValue(QStringLiteral("select 1 from os where %1 = :id limit 1").arg(colunaOs(registro)),
                             {{QStringLiteral("id"), id}})
                .isNull();
}

bool nomeEmUso(platform::db::Connection& conn, NomeUnico registro, const QString& nome, const QVariant& idAtual)
{
    // Whatever is not Seguradora is looked up in msggarantiaos, so a third enumerator would need
    // its own branch here.
    const bool seguradora = registro == NomeUnico::Seguradora;
    const QString tabela = seguradora ? QStringLiteral("seguradoras") : QStringLiteral("msggarantiaos");
    const QString chave = seguradora ? QStringLiteral("id_seguradora") : QStringLiteral("id_msggarantiaos");
    const bool inserindo = !idAtual.isValid() || idAtual.isNull();
    QString sql = QStringLiteral("select 1 from %1 where nome = :nome").arg(tabela);
    platform::db::Params p {{QStringLiteral("nome"), nome}};
    // While editing, the row's own name must not count: saving row 7 under its old name adds "<>
    // 7" and finds nothing. While inserting, the condition has to stay out, because a comparison
    // with null is never true and would hide real duplicates.
    if (!inserindo) {
        sql += QStringLiteral(" and %1 <> :id").arg(chave);
        p.add(QStringLiteral("id")).setValue(idAtual);
    }
    return !conn.selectValue(sql + QStringLiteral(" limit 1"), p).isNull();
}

int placasIguais(platform::db::Connection& conn, const QString& placa)
{
    // Counts exact matches, including the vehicle being edited if it is already stored with this
    // plate.
    return conn.selectValue(QStringLiteral("select count(*) from veiculos where placa = :placa"),
                            {{QStringLiteral("placa"), placa}})
        .toInt();
}

bool clienteAtivo(platform::db::Connection& conn, const QVariant& id)
{
    // A missing customer and an inactive one both give false. The trim lets a padded "SIM" match.
    return !conn.selectValue(QStringLiteral("select 1 from clientes where id_cliente = :id and trim(ativo) = 'SIM'"),
                             {{QStringLiteral("id"), id}})
                .isNull();
}

QString fantasiaEmpresa(platform::db::Connection& conn)
{
    // Sorting by the name makes the choice repeatable should the table hold several rows.
    return conn.selectValue(QStringLiteral("select fantasia from empresa order by 1 limit 1")).toString().trimmed().toUpper();
}

QList<LinhaServicoGrupo> servicosPorGrupo(platform::db::Connection& conn)
{
    // The group is named on the service whose description comes first among those of a group of that name.
    const platform::db::PgResult r = conn.exec(
        QStringLiteral("select case when s.descricao = (select min(s2.descricao) from servicos s2 join grupos_servicos g2"
                       " on g2.id_grupos_servicos = s2.id_grupos_servicos where g2.descricao = g.descricao)"
                       " then g.descricao else '' end, s.descricao, coalesce(s.horas, 0), coalesce(s.minutos, 0),"
                       " coalesce(s.preco, 0), coalesce(s.custo, 0), s.tipo"
                       " from servicos s join grupos_servicos g on g.id_grupos_servicos = s.id_grupos_servicos"
                       " order by g.descricao, s.descricao"),
        {}, platform::db::Repeat::IfSafe);
    QList<LinhaServicoGrupo> out;
    // Cells are read by position, so a change in the select's column order has to be repeated
    // here. With services A and B in group G, the rows arrive as (G, A) and ('', B).
    for (int i = 0; i < r.rows(); ++i) {
        LinhaServicoGrupo l;
        l.grupo = r.text(i, 0);
        l.descricao = r.text(i, 1);
        l.horas = r.text(i, 2).toInt();
        l.minutos = r.text(i, 3).toInt();
        // The database writes decimals with a point, whatever separator the screens use.
        l.preco = platform::Decimal::parse(r.text(i, 4), QLatin1Char('.'));
        l.custo = platform::Decimal::parse(r.text(i, 5), QLatin1Char('.'));
        l.tipo = r.text(i, 6);
        out.append(l);
    }
    return out;
}

std::optional<QString> recusaValoresServico(platform::db::Connection& conn, const ValoresServico& v)
{
    // valor refers into `v`, which outlives the loop, so no amount is copied.
    struct Campo {
        const std::optional<platform::Decimal>& valor;
        const char* coluna;
        const char* rotulo;
        shell::TipoValor tipo;
    };
    // The order of this list decides which message comes out when several fields fail: price,
    // hours, minutes, then cost.
    for (const Campo& c : {Campo {v.preco, "preco", "Preço", shell::TipoValor::PrecoUnitario},
                           Campo {v.horas, "horas", "Horas", shell::TipoValor::QuantidadeContada},
                           Campo {v.minutos, "minutos", "Minutos", shell::TipoValor::QuantidadeContada},
                           Campo {v.custo, "custo", "Custo", shell::TipoValor::PrecoUnitario}}) {
        // An amount not typed is no error here.
        if (!c.valor)
            continue;
        const QString rotulo = QString::fromUtf8(c.rotulo);
        // The integer columns hold whole numbers within an integer.
        const auto precisao = c.tipo == shell::TipoValor::PrecoUnitario
                                  ? shell::precisaoColuna(conn, QStringLiteral("servicos"), QString::fromLatin1(c.coluna))
                                  : std::optional<shell::Precisao>(shell::Precisao {9, 0});
        // Prices are measured against the real column's precision, counts against nine whole
        // digits: 999,999,999 stays below the 2,147,483,647 of a four-byte integer. The first
        // failing field ends the loop.
        if (auto m = shell::checaValor(c.tipo, rotulo, *c.valor, std::nullopt, precisao))
            return m;
    }
    return std::nullopt;
}

} // namespace kiv::services
