/*
 * Registers a product from an item of an incoming invoice, with its stock row, bar code row and
 * supplier link, and adds the tax classification and the unit when they are missing. The dialog
 * first shows the code from sugereCodigoProduto; that suggestion comes back next to the code the
 * user left in the field, and cadastraProdutoNf compares the two to decide whether to draw a fresh
 * number. All the rows are written under one savepoint, so they are kept or dropped together. A
 * caller tells the outcomes apart by ok, and a refused check from a caught error by alerta.
 */
#include "purchasing/custos/NovoProdutoNf.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "purchasing/custos/ItemManualNf.h"
#include "registers/produtos/CodigosProduto.h"

#include <QDateTime>
#include <QFileInfo>

namespace kiv::purchasing::custos {

using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;
using platform::db::keyOrNull;

namespace {

// Reads the literal as UTF-8, which the accented messages below depend on.
QString s(const char* t) { return QString::fromUtf8(t); }

Decimal preco(const QString& t) { return leValor(t).value_or(Decimal()); }

// First column of the first row, or an empty text both when there is no row and when the value is
// null. It also runs the "insert ... returning" statements below, hence Repeat::Never: running one
// twice would add a second row.
QString primeiro(Connection& conn, const QString& sql, const Params& p)
{
    const auto r = conn.exec(sql, p, Repeat::Never);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QString();
}

} // namespace

QString sugereCodigoProduto(Connection& conn)
{
    if (conn.inTransaction()) {
        // Inside the invoice's save: only a suggestion, read without the numbering's lock, which would
        // stay held (and stop other workstations) while the user fills the dialog; "Cadastrar" takes
        // the code again under the lock.
        const auto r = conn.exec(QStringLiteral("select coalesce(max(btrim(codigo_produto)::numeric), 0) + 1"
                                                " from produtos where btrim(codigo_produto) ~ '^[0-9]{1,19}$'"),
                                 {}, Repeat::Never);
        return r.text(0, 0);
    }
    // The rollback gives the lock back at once, so the number is not reserved: another workstation
    // may be shown the same one, which is why cadastraProdutoNf draws it again.
    platform::db::Transaction tx(conn);
    const QString c = registers::produtos::proximoCodigoProduto(conn);
    tx.rollback();
    return c;
}

Decimal markupCadastro(const Decimal& custo, const Decimal& venda)
{
    // This also keeps the division away from a zero cost. Otherwise cost 80 and sale 100 give
    // (1.25 - 1) * 100 = 25, and a sale below cost gives a negative markup: cost 100 and sale 80
    // give -20.
    if (custo <= Decimal() || venda <= Decimal())
        return {};
    return ((venda / custo - 1) * 100).round(3);
}

QString nomeImagemProduto(const QDateTime& agora, int idProduto, const QString& arquivo)
{
    // For 5 March 2024 at 14:07, product 12 and "fotos/a.png" the name is "050324140712a.png". The
    // folder is dropped, and the id keeps two products apart when the same picture is loaded
    // within one minute.
    return agora.toString(s("ddMMyyhhmm")) + QString::number(idProduto) + QFileInfo(arquivo).fileName();
}

ProdutoCadastrado cadastraProdutoNf(Connection& conn, const DadosNovoProduto& d)
{
    ProdutoCadastrado r;
    // Fills the result for a failed check. The checks run before the savepoint is opened, so a
    // refusal has touched nothing in the database, and only the first failing field is reported.
    const auto recusa = [&r](const char* m) {
        r.mensagem = s(m);
        r.alerta = true;
        return r;
    };
    if (d.marca <= 0)
        return recusa("Campo marca obrigatório");
    if (d.cclasstrib.trimmed().isEmpty())
        return recusa("Campo Cclasstrib obrigatório: escolha na lista ou cadastre a classificação pelo botão \"...\" ao lado"
                      " (ou em \"Arquivos\" > \"Tabelas\" > \"Tributário\" > \"Cclasstrib\").");
    if (d.codigoProduto.trimmed().isEmpty())
        return recusa("Campo código do produto obrigatório");
    if (d.descricao.trimmed().isEmpty())
        return recusa("Campo descrição obrigatório");
    for (const QString* p : {&d.precoCusto, &d.precoVarejo, &d.precoAtacado, &d.precoSite})
        if (p->trimmed().isEmpty())
            return recusa("Campos de preço são obrigatórios");
    if (d.icmsInterno <= 0)
        return recusa("Campo ICMS obrigatório");

    // Its own transaction, or a savepoint in the caller's: a failure here never ends the caller's work.
    platform::db::Savepoint parte(conn);
    try {
        QString codigo = d.codigoProduto.trimmed();
        // If 42 was suggested and another workstation has registered 42 meanwhile, the new number
        // is drawn here, inside the same unit as the insert. A code the user changed is kept as
        // typed.
        if (codigo == d.codigoSugerido.trimmed())
            codigo = registers::produtos::proximoCodigoProduto(conn);

        // Stays empty when the item has no CST or the table has no conversion for it, and is then
        // stored as null. The company's regime picks the column: "1" reads conversao_simples,
        // anything else conversao_normal.
        QString sitTrib;
        if (!d.cst.trimmed().isEmpty())
            sitTrib = primeiro(conn,
                               d.regimeIcms.trimmed() != QLatin1String("1")
                                   ? s("select conversao_normal from codsituacaotrib where codigo = :cst")
                                   : s("select conversao_simples from codsituacaotrib where codigo = :cst"),
                               {{s("cst"), d.cst.trimmed()}});
        QString ncm = primeiro(conn, s("select classificacao from classificacao_fiscal where classificacao = :ncm limit 1"),
                               {{s("ncm"), d.ncm}});
        // The classification is added when missing, with the item's CEST. An existing row is left
        // as it is, so its CEST is not updated from the invoice.
        if (ncm.isEmpty()) {
            conn.execSql(s("insert into classificacao_fiscal (classificacao, cest) values (:ncm, :cest)"),
                         {{s("ncm"), d.ncm}, {s("cest"), d.cest}});
            ncm = d.ncm;
        }
        // Units are matched by their first two characters: "UNID" looks for "UN". If several rows
        // share the abbreviation the lowest code wins; if none does, a row is added with the full
        // text as its description.
        const QString abrev = d.unidade.left(2);
        QString unidade = primeiro(conn, s("select codigo from unidadeprod where abreviatura = :abrev order by codigo limit 1"),
                                   {{s("abrev"), abrev}});
        if (unidade.isEmpty())
            unidade = primeiro(conn, s("insert into unidadeprod (descricao, abreviatura) values (:descricao, :abrev)"
                                       " returning codigo"),
                               {{s("descricao"), d.unidade}, {s("abrev"), abrev}});

        const QString descricao = d.descricao.toUpper();
        // A blank or unreadable measure becomes null, which keeps "not given" apart from a real 0.
        const auto medida = [](const QString& t) { return leValor(t) ? QVariant(leValor(t)->toString()) : QVariant(); };
        Params p {{s("g1"), keyOrNull(d.grupo1)},
                  {s("g2"), keyOrNull(d.grupo2)},
                  {s("g3"), keyOrNull(d.grupo3)},
                  {s("codigo"), codigo},
                  {s("descricao"), descricao},
                  {s("reduzida"), descricao.left(20)},
                  {s("icm"), d.icmsInterno},
                  {s("cclasstrib"), d.cclasstrib},
                  {s("altura"), medida(d.altura)},
                  {s("largura"), medida(d.largura)},
                  {s("comprimento"), medida(d.comprimento)},
                  {s("peso"), medida(d.peso)},
                  {s("sit"), sitTrib.isEmpty() ? QVariant() : QVariant(sitTrib)},
                  {s("ncm"), ncm.trimmed()},
                  {s("unidade"), unidade.toInt()}};
        // The id generated by the database comes back through "returning" and links the three rows
        // that follow. The typed code fills both codigo_reduzido and codigo_produto, and the
        // single weight fills both net and gross.
        const int idProduto =
            primeiro(conn,
                     s("insert into produtos (codigo_grupo1, codigo_grupo2, codigo_grupo3, paga_comissao, multiplo_entrada,"
                       " local_estoque, gera_nf, codigo_reduzido, codigo_produto, descricao, descricao_reduzida, tabela_icm,"
                       " cclasstrib, altura, largura, comprimento, peso_liquido, peso_bruto, tabela_sit_tributaria, ncm,"
                       " unidade_entrada, unidade_saida)"
                       " values (:g1, :g2, :g3, 'SIM', 1, 'LOJA', 'SIM', :codigo, :codigo, :descricao, :reduzida, :icm,"
                       " :cclasstrib, :altura, :largura, :comprimento, :peso, :peso, :sit, :ncm, :unidade, :unidade)"
                       " returning id_produto"),
                     p)
                .toInt();

        const Decimal custo = preco(d.precoCusto), varejo = preco(d.precoVarejo), atacado = preco(d.precoAtacado),
                      site = preco(d.precoSite);
        // Stock is kept per product and brand, so the brand goes here and not into produtos. The
        // new row starts with quantity 0, and its three markups are worked out from the same cost.
        conn.execSql(s("insert into estoque (codigo, codigo_marca, desconto_atacado, desconto_varejo, tipo_produto,"
                       " preco_custo, preco_varejo, preco_atacado, preco_site, markup_varejo, markup_atacado, markup_site,"
                       " site, origem, desconto_varejo_max, desconto_atacado_max, estoque, ativo, comprar)"
                       " values (:id, :marca, 0, 0, 'NORMAL', :custo, :varejo, :atacado, :site, :mv, :ma, :ms, :siteflag,"
                       " '0', 0, 0, 0, 'SIM', 'SIM')"),
                     {{s("id"), idProduto},
                      {s("marca"), d.marca},
                      {s("custo"), custo.toString()},
                      {s("varejo"), varejo.toString()},
                      {s("atacado"), atacado.toString()},
                      {s("site"), site.toString()},
                      {s("mv"), markupCadastro(custo, varejo).toString()},
                      {s("ma"), markupCadastro(custo, atacado).toString()},
                      {s("ms"), markupCadastro(custo, site).toString()},
                      {s("siteflag"), d.site}});
        // A code another product holds already is refused by the products area's own check (under
        // its lock); an empty one is kept as the row of a product without a code.
        if (d.codigoBarras.trimmed().isEmpty())
            conn.execSql(s("insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (:id, :marca, :cb)"),
                         {{s("id"), idProduto}, {s("marca"), d.marca}, {s("cb"), d.codigoBarras}});
        else if (registers::produtos::adicionaCodigoBarras(conn, idProduto, d.marca, d.codigoBarras.trimmed())
                 == registers::produtos::InclusaoCodigoBarras::JaExiste)
            throw std::runtime_error(s("Código de barras informado já existe cadastrado").toStdString());
        // An already existing link is left alone instead of failing the statement, which would
        // undo the whole registration.
        conn.execSql(s("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
                       " values (:id, :marca, :fornecedor, :prod) on conflict do nothing"),
                     {{s("id"), idProduto}, {s("marca"), d.marca}, {s("fornecedor"), d.fornecedor},
                      {s("prod"), d.codigoProdFornec}});
        // The result is filled only after the commit, so a failure in any statement or in the
        // commit itself leaves ok false and idProduto 0.
        parte.commit();
        r.ok = true;
        r.idProduto = idProduto;
        r.codigoProduto = codigo;
    } catch (const std::exception& e) {
        // The duplicate bar code thrown above arrives here too, so the product and stock rows
        // already inserted are undone with it. Here alerta stays false, unlike in the refused
        // checks.
        parte.rollback();
        r.mensagem = QString::fromUtf8(e.what());
    }
    return r;
}

} // namespace kiv::purchasing::custos
