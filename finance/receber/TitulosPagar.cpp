/*
 * Writes and removes rows of contas_pagar. One function fills the gaps of a title from the
 * supplier and the defaults it is given, then inserts it; the other deletes by incoming invoice.
 * They meet in the id_nf_entrada column, so a title created without an invoice is out of the
 * deletion's reach.
 */
#include "finance/receber/TitulosPagar.h"

#include "platform/db/Connection.h"

namespace kiv::finance::receber {

using platform::db::Params;
using platform::db::Repeat;

int gera_titulos_pagar(platform::db::Connection& conexao, const TituloPagar& t, const PadroesTitulo& padroes)
{
    QString plano = t.planoContaDespesa;
    // The supplier is queried only when the caller names no account. A missing supplier row or a
    // null account leaves plano empty, and the title is still inserted.
    if (plano.isEmpty()) {
        Params p;
        p.add(QStringLiteral("codigo")).setValue(t.idFornecedor);
        const auto r = conexao.exec(QStringLiteral("select plano_de_contas from fornecedores where codigo= :codigo"), p,
                                    Repeat::Never, QStringLiteral("gera_titulos_pagar"));
        if (r.rows() && !r.isNull(0, 0))
            plano = r.text(0, 0).trimmed();
    }
    // With a default of 3, a code of 5 stays 5 while 0 and -1 become 3. The default itself is not
    // checked.
    const auto codigo = [](int dado, int padrao) { return dado > 0 ? dado : padrao; };
    Params p;
    p.add(QStringLiteral("titulo")).setValue(t.titulo);
    p.add(QStringLiteral("fornecedor")).setValue(t.idFornecedor);
    p.add(QStringLiteral("valor")).setValue(QVariant::fromValue(t.valor));
    p.add(QStringLiteral("emissao")).setValue(t.emissao);
    p.add(QStringLiteral("vencimento")).setValue(t.vencimento);
    p.add(QStringLiteral("local")).setValue(codigo(t.localizacao, padroes.localizacao));
    p.add(QStringLiteral("operacao")).setValue(codigo(t.operacaoCobranca, padroes.operacaoCobranca));
    p.add(QStringLiteral("tipo")).setValue(codigo(t.tipoTitulo, padroes.tipoTitulo));
    p.add(QStringLiteral("documento")).setValue(t.documento);
    // An id of 0 is bound as null: the branch subselect then matches no row and coalesce falls to
    // :filial.
    p.add(QStringLiteral("nf")).setValue(t.idNfEntrada ? QVariant(t.idNfEntrada) : QVariant());
    p.add(QStringLiteral("plano")).setValue(plano);
    p.add(QStringLiteral("filial")).setValue(t.idFilial > 0 ? t.idFilial : 1);
    const auto r = conexao.exec(
        QStringLiteral("insert into contas_pagar (status, id_filial, titulo, id_fornecedor, valor, data_emissao,"
                       " data_vencimento, localizacao, operacao_cobranca, codigo_tipo_titulo, documento, id_nf_entrada,"
                       " planocontadespesa) values ('NORMAL',"
                       " coalesce((select n.id_filial from nf_entrada n where n.id_nf_entrada = :nf), :filial), :titulo, :fornecedor, :valor, :emissao, :vencimento,"
                       " :local, :operacao, :tipo, :documento, :nf, :plano) returning id_contas_pagar"),
        p, Repeat::Never, QStringLiteral("gera_titulos_pagar"));
    // The id comes from the returning clause, so no second query is needed.
    return r.text(0, 0).toInt();
}

void apagaTitulosDaNotaEntrada(platform::db::Connection& conexao, int idNfEntrada)
{
    conexao.execSql(QStringLiteral("delete from contas_pagar where id_nf_entrada = :nf"),
                    platform::db::Params {{QStringLiteral("nf"), idNfEntrada}});
}

} // namespace kiv::finance::receber
