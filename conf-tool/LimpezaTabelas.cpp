/*
 * Empties the groups of tables chosen by position and moves the numbering of the orders on.
 * planejaLimpeza turns the positions into a PlanoLimpeza: table names, their oids, the tables the
 * foreign keys add, and fixed statements. The plan's confirmacao words it for the user, and
 * executaLimpeza then works from the same plan without searching for more tables, so what is
 * deleted is what was listed. A plan must therefore be run on the database it was made from, as
 * oids mean nothing in another one. numeroPedido and alteraNumeracaoPedidos stand apart and share
 * no state with the clean-up.
 */
#include "conf-tool/LimpezaTabelas.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <limits>

namespace kiv::conf_tool {

using platform::db::Repeat;

namespace {

// The positions handed to planejaLimpeza are indexes into this array, so a group added or moved
// changes what a given position means. Names are split at the commas and not trimmed, so the lists
// hold no blanks. A group may carry a statement as well as tables; where the last two fields are
// left out, it has no statement and is not disabled.
const GrupoLimpeza kGrupos[] = {
    {u"chkTelasAJuda", u"Telas de ajuda", u"Tabelas", "telas"},
    {u"chkOS", u"OS", u"OS", "os,os_servicos,os_eventos"},
    {u"chkVeiculos", u"Veiculos", u"OS", "veiculos"},
    {u"chkMsggarantiaos", u"Mensagem Garantia OS", u"OS", "msggarantiaos"},
    {u"chkCodtribmun", u"Cod. Tributário Municipal", u"OS", "codigo_trib_mun"},
    {u"chkItemlistaserv", u"Item Lista Serviço", u"OS", "item_lista_servico"},
    {u"chkServicosos", u"Serviços", u"OS", "servicos"},
    {u"chkGruposservicos", u"Grupos Serviços", u"OS", "grupos_servicos"},
    {u"chkSeguradoras", u"Seguradoras", u"OS", "seguradoras"},
    {u"chkCaixa", u"Caixa", u"Caixa", "caixa_modalidades,caixa"},
    {u"chk1", u"Pedido", u"Atendimento", "itens_pedido,pedidos"},
    {u"chkGrupos", u"Grupos", u"Tabelas", "nivel_grupo1,nivel_grupo2,nivel_grupo3"},
    {u"chkClientes", u"Clientes", u"Cadastros",
     "clientes_autorizados,clientes_aux,clientes_cobranca,clientes_contatos,clientes_credito,clientes_entrega,clientes_telemarketing,clientes_valor_credito,clientes_credito_compra,clientes"},
    {u"chkRepresentantes", u"Representantes", u"Cadastros", "representacoes_contatos,representacoes"},
    {u"chkSegmento", u"Segmento", u"Tabelas", "segmercado"},
    {u"chkLocalizacao", u"Localização", u"Tabelas", "localizatitulo"},
    {u"chkCondicao", u"Condição", u"Tabelas", "condicaopag"},
    {u"chkFornecedores", u"Fornecedores", u"Cadastros", "fornec_itens_estoque,fornecedores_contatos,fornecedores"},
    {u"chkVendedores", u"Vendedores", u"Cadastros", "vendedores"},
    {u"chkProdutos", u"Proodutos", u"Cadastros", "estoque,produtos_imagem,produtos"},
    {u"chkTransportadoras", u"Tranportadoras", u"Cadastros", "transportadoras"},
    {u"chkTecnicos", u"Tecnicos", u"Cadastros", "tecnicos"},
    {u"chkPlanoConta", u"Plano de Conta/ Despesa", u"Tabelas", "planocontadespesa"},
    {u"chkCfop", u"Movimento Estoque (cfop)", u"Tabelas", "movimentoestoque"},
    {u"chkMotivDevolucao", u"Motivo devolucao", u"Tabelas", "motivodevolucao"},
    // the box that once emptied nothing empties what it names
    {u"chkModalidadeReembolco", u"Modalidade Reembolco", u"Tabelas", "modalidade_reembolco"},
    {u"chkUnidadeProduto", u"Unidade Produto", u"Tabelas", "unidadeprod", nullptr, true},
    {u"chkMarcas", u"Marcas", u"Tabelas", "marca"},
    {u"chkTiposTitulo", u"Tipos Titulos", u"Tabelas", "tipostitulo"},
    {u"chkOperacoesobranca", u"Operacoes cobranca", u"Tabelas", "operacaocobranca"},
    {u"chkDespesasFinanceiras", u"Despesas Financeiras", u"Tabelas", "despesafinanc"},
    {u"chkModalidade", u"Modalidade", u"Tabelas", "modalidadepag"},
    {u"chkFrete", u"Frete", u"Tabelas", "frete"},
    {u"chkCartao", u"Cartao", u"Tabelas", "cartao_credito"},
    {u"chkMensagemNF", u"Mensagem NF", u"Tabelas", "msg_nota_fiscal"},
    {u"chkIcmExterno", u"ICMS Externo", u"Tabelas", "icmexterno,classificacao_fiscal_uf"},
    {u"chkClassificacaoFiscal", u"Classificacao Fiscal", u"Tabelas", "classificacao_fiscal"},
    {u"chkIcmInterno", u"ICMS Interno", u"Tabelas", "icminterno"},
    {u"chkCst", u"CST", u"Tabelas", "codsituacaotrib", nullptr, true},
    {u"chkReducao", u"Reducao base calculo", u"Tabelas", "reducao"},
    {u"chkMensagemVenda", u"Mensagem Venda", u"Tabelas", "msgfechaorc"},
    {u"chkMensagemOS", u"Mensagem OS", u"Tabelas", "msggarantiaos"},
    {u"chkStatusCliente", u"Status Cliente", u"Tabelas", "statuscliente"},
    {u"chkComissaoProduto", u"Comissao Produto", u"Tabelas", "comissao_prod_faixas,comissao_prod,comissao_produto"},
    {u"chkComissaoServicos", u"Comissao Servicos", u"Tabelas", "comissao_serv,comissao_servico,comissao_serv_faixas"},
    {u"chkContas_pagar", u"Contas Pagar", u"Financeiro", "contas_pagar"},
    {u"chkContas_Receber", u"Contas Receber", u"Financeiro", "contas_receber"},
    {u"chkNf_Saida", u"NF Saida", u"Faturamento",
     "nf_saida_itens,nf_saida_devolucao,nf_saida_envios,nf_saida_faturas,nf_saida,nf_saida_referenciadas"},
    {u"chkNf_Entrada", u"NF Entrada", u"Faturamento", "nf_entrada_itens,nf_entrada_faturas,nf_entrada"},
    {u"chkMovimentos_Estoque", u"Movimentos Estoque", u"Materiais", "estoque_movimentacao"},
    {u"chkOrdem_compra", u"Ordem Compra", u"Materiais", "ordem_compra,itens_ordem_compra"},
    {u"chkGarantias_Devolucao", u"Garantias e Devolução", u"Materiais", "garantias,itens_garantia"},
    {u"chkConecao_loja", u"Conexão Loja Virtual", u"Outros", "loja_virtual"},
    {u"chkZera_Estoque", u"Zera Estoque de Produtos", u"Outros", "", "UPDATE estoque SET estoque = 0"},
    {u"chkDados_Ultima_Compra", u"Limpar Dados Última Compra", u"Outros", "",
     "UPDATE estoque SET data_ultima_compra = NULL, qtd_comprada = NULL, preco_compra = NULL, "
     "codigo_fornec_ult_compra = NULL"},
};

// Writes the oids as a PostgreSQL array literal, which the queries cast to oid[]: 16401 and 16407
// become "{16401,16407}", and an empty list becomes "{}". That lets a whole list travel as one
// bound parameter.
QString listaOids(const QList<unsigned int>& oids)
{
    QStringList s;
    for (unsigned int o : oids)
        s << QString::number(o);
    return u'{' + s.join(u',') + u'}';
}

} // namespace

std::span<const GrupoLimpeza> gruposLimpeza()
{
    // The array has static storage, so the span stays valid for the whole run.
    return kGrupos;
}

// Builds the text from the plan alone, without touching the database. The opening sentence and the
// final question are always there; the lines for reached tables, statements and absent tables
// appear only when their lists hold something.
QString PlanoLimpeza::confirmacao() const
{
    QString t = QStringLiteral("Serão esvaziadas as tabelas: ") + tabelas.join(QStringLiteral(", ")) + u'.';
    if (!alcancadas.isEmpty())
        t += QStringLiteral("\nTambém serão esvaziadas, por fazerem referência a elas: ")
             + alcancadas.join(QStringLiteral(", ")) + u'.';
    if (!comandos.isEmpty())
        t += QStringLiteral("\nSerão executados: ") + comandos.join(QStringLiteral("; ")) + u'.';
    if (!ausentes.isEmpty())
        t += QStringLiteral("\nNão existem neste banco e ficam de fora: ") + ausentes.join(QStringLiteral(", ")) + u'.';
    t += QStringLiteral("\nNada disso pode ser desfeito depois. Deseja realmente continuar?");
    return t;
}

// Only reads the database. The chosen names are resolved first, then the foreign keys are followed
// from their oids; the result holds all that executaLimpeza needs.
PlanoLimpeza planejaLimpeza(platform::db::Connection& conn, const QList<int>& marcados)
{
    PlanoLimpeza p;
    // Walking the groups instead of `marcados` gives the plan the order of kGrupos whatever order
    // the boxes were ticked in. A position given twice counts once, and one outside the array
    // matches nothing.
    for (int i = 0; i < int(std::size(kGrupos)); ++i) {
        if (!marcados.contains(i))
            continue;
        const GrupoLimpeza& g = kGrupos[i];
        // Empty pieces are dropped, so a list without names adds no table and the group
        // contributes only its statement.
        for (const QString& nome : QString::fromLatin1(g.tabelas).split(u',', Qt::SkipEmptyParts)) {
            if (p.tabelas.contains(nome) || p.ausentes.contains(nome))
                continue;   // "Mensagem OS" and "Mensagem Garantia OS" name the same table
            // to_regclass gives null for a name that does not exist, where a plain cast to
            // regclass would raise an error and end the planning. The name is looked up through
            // the connection's search path.
            const QVariant oid = conn.selectValue(QStringLiteral("select to_regclass(:t)::oid"), {{QStringLiteral("t"), nome}});
            if (oid.isNull()) {
                p.ausentes << nome;
                continue;
            }
            // Name and oid are added together, so until the reached tables are appended below,
            // both lists match position by position.
            p.tabelas << nome;
            p.oids << oid.toUInt();
        }
        if (g.comando)
            p.comandos << QString::fromLatin1(g.comando);
    }
    // Without a table there is no reference to follow; a plan that only runs statements is
    // complete here.
    if (p.oids.isEmpty())
        return p;
    // Every table that refers to an emptied one, and so on down the references.
    const auto r = conn.exec(QStringLiteral(
        "with recursive alvo(oid) as (\n"
        "  select unnest(cast(:oids as oid[]))\n"
        "  union\n"
        "  select c.conrelid from pg_constraint c join alvo a on c.confrelid = a.oid where c.contype = 'f'\n"
        ") select oid, oid::regclass::text from alvo where oid <> all (cast(:oids as oid[])) order by 2"),
        {{QStringLiteral("oids"), listaOids(p.oids)}}, Repeat::IfSafe);
    // The query leaves out the oids it was given, so this adds only further tables and no oid
    // twice. Its `union` drops repeated rows, which also ends the recursion when tables refer to
    // each other in a circle. If A is chosen, B refers to A and C refers to B, both B and C are
    // added.
    for (int i = 0; i < r.rows(); ++i) {
        p.oids << r.text(i, 0).toUInt();
        p.alcancadas << r.text(i, 1);
    }
    return p;
}

// Works from the oids for the deletes and the sequences, and from `comandos` for the rest; the
// plan's name lists are not read. The order of the deletes comes from the foreign keys as they
// stand now, not from the order of the plan.
void executaLimpeza(platform::db::Connection& conn, const PlanoLimpeza& plano)
{
    // Deletes, numbering and statements share this transaction, and the commit is the last step;
    // an exception on the way leaves before it.
    platform::db::Transaction t(conn);
    if (!plano.oids.isEmpty()) {
        // The same list serves both queries below: the tables to order and the tables whose
        // sequences restart.
        const platform::db::Params oids {{QStringLiteral("oids"), listaOids(plano.oids)}};
        // Row by row, as the program's login may (it truncates nothing): the tables that refer to others go first,
        // so no key is left pointing at an emptied row. A table that refers to these and was not confirmed makes the
        // statement fail.
        const auto r = conn.exec(QStringLiteral(
            "with recursive alvo(oid) as (select unnest(cast(:oids as oid[]))),\n"
            "nivel(oid, n) as (\n"
            "  select a.oid, 0 from alvo a\n"
            "  union all\n"
            "  select c.confrelid, n.n + 1 from nivel n join pg_constraint c on c.conrelid = n.oid\n"
            "  where c.contype = 'f' and c.confrelid <> c.conrelid and c.confrelid in (select oid from alvo) and n.n < 64\n"
            ") select oid::regclass::text from nivel group by oid order by max(n), 1"),
            oids, Repeat::Never);
        // Rows come lowest level first. Each table starts at 0 and pushes the tables it refers to
        // one level up, and the highest level counts: if itens_pedido refers to pedidos, it stays
        // at 0 while pedidos reaches 1 and is emptied after it. A reference of a table to itself
        // is left out, and the limit of 64 ends the recursion for circles. The regclass text comes
        // already quoted where needed, so it can be joined into the statement.
        for (int i = 0; i < r.rows(); ++i)
            conn.execSql(QStringLiteral("delete from ") + r.text(i, 0));
        // The numbering starts again: the sequences of these tables' columns, and the structure's numbering
        // sequences (which belong to no column) that only these tables draw from.
        const auto seqs = conn.exec(QStringLiteral(
            "select distinct s.seqrelid::regclass::text, s.seqstart from pg_sequence s\n"
            "where exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = s.seqrelid\n"
            "    and d.refclassid = 'pg_class'::regclass and d.deptype in ('a', 'i') and d.refobjid = any (cast(:oids as oid[])))\n"
            "or (exists (select 1 from pg_attrdef a join pg_depend d on d.classid = 'pg_attrdef'::regclass and d.objid = a.oid\n"
            "      and d.refclassid = 'pg_class'::regclass where d.refobjid = s.seqrelid and a.adrelid = any (cast(:oids as oid[])))\n"
            "  and not exists (select 1 from pg_attrdef a2 join pg_depend d2 on d2.classid = 'pg_attrdef'::regclass\n"
            "      and d2.objid = a2.oid where d2.refobjid = s.seqrelid and a2.adrelid <> all (cast(:oids as oid[]))))"),
            oids, Repeat::Never);
        // With false as third argument, setval makes the next number drawn the given value itself:
        // a sequence that starts at 1 gives 1, not 2. The value is the sequence's own start, not a
        // fixed 1.
        for (int i = 0; i < seqs.rows(); ++i)
            (void)conn.selectValue(QStringLiteral("select setval(cast(:s as regclass), cast(:v as bigint), false)"),
                                   {{QStringLiteral("s"), seqs.text(i, 0)}, {QStringLiteral("v"), seqs.text(i, 1)}});
    }
    // The statements run after the deletes, so an update of a table emptied by the same plan finds
    // no rows and changes nothing.
    for (const QString& comando : plano.comandos)
        conn.execSql(comando);
    t.commit();
}

// Surrounding blanks are ignored and the rest must be a whole decimal number: " 1500 " gives 1500,
// while "12a" and blank text give none. Zero and negative numbers pass here;
// alteraNumeracaoPedidos refuses them.
std::optional<qint64> numeroPedido(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString alteraNumeracaoPedidos(platform::db::Connection& conn, qint64 numero)
{
    // Accepts 1 to 2147483647, the range of a 32-bit signed integer; 2147483648 is refused before
    // the database is touched.
    if (numero < 1 || numero > std::numeric_limits<qint32>::max())
        return QStringLiteral("Número inválido");
    // The table lock lasts until this transaction ends, so it covers both the check and the
    // setval. PostgreSQL accepts LOCK TABLE only inside a transaction block.
    platform::db::Transaction t(conn);
    // No order is saved between the look at the highest number and the restart.
    conn.execSql(QStringLiteral("lock table pedidos in share row exclusive mode"));
    // An empty table gives 0 instead of null, so 1 is then accepted.
    const qint64 maior = conn.selectValue(QStringLiteral("select coalesce(max(num_pedido), 0) from pedidos")).toLongLong();
    // With 120 as the highest order, 120 is refused and 121 accepted; the third argument of setval
    // below makes 121 the very next number. Leaving here skips the commit, as nothing was changed.
    if (numero <= maior)
        return QStringLiteral("O novo número deve ser maior que o do último pedido (%1).").arg(maior);
    // The program's login moves a numbering on by setval: it alters no sequence.
    (void)conn.selectValue(QStringLiteral("select setval('pedidos_num_pedido_seq', cast(:n as bigint), false)"),
                           {{QStringLiteral("n"), numero}});
    t.commit();
    return {};
}

} // namespace kiv::conf_tool
