/*
 * Creates, copies and deletes products and their stock rows per brand, and moves quantities
 * between shop and deposit. The larger operations share one pattern: open a transaction, take a
 * lock, check, write, and commit last, so a refusal returns an enum value before the commit.
 * movimentaDeposito alone can also join a transaction the caller has open. The lock has to come
 * before the checks, since otherwise another workstation could change the answer between check and
 * write.
 */
#include "registers/produtos/LinhasEstoque.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "registers/produtos/Bloqueios.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/MovimentoEstoque.h"

namespace kiv::registers::produtos {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

namespace {

// The key of a stock row, product plus brand. The statements that use it must name their
// parameters :p and :m.
Params chave(const ItemEstoque& item)
{
    return Params{{QStringLiteral("p"), item.idProduto}, {QStringLiteral("m"), item.idMarca}};
}
} // namespace

// The code is compared as a number, so "0", "00" and " 102 " all give SIM, while "60" gives NAO.
// Empty or non-numeric text also gives NAO: toInt returns 0 for it, and only the ok flag keeps
// that from passing as code 0.
QString situTribEspecialPadrao(const QString& tabelaSitTributaria)
{
    bool ok = false;
    const int n = tabelaSitTributaria.trimmed().toInt(&ok);
    return ok && (n == 0 || n == 102) ? QStringLiteral("SIM") : QStringLiteral("NAO");
}

// Deletes one brand's stock row with what hangs from it, unless an order item or a stock movement
// mentions that product and brand. The product itself stays; excluiProduto removes it once no
// stock row is left.
ExclusaoLinha excluiLinhaEstoque(Connection& conn, const ItemEstoque& item)
{
    Transaction tx(conn);
    // The row stays locked until the transaction ends, so another session that wants to change or
    // lock it waits. If the row does not exist, nothing is locked.
    const auto lock = conn.exec(QStringLiteral("select 1 from estoque where codigo = :p and codigo_marca = :m"
                                               " for update"),
                                chave(item), Repeat::Never);
    const auto usado = conn.exec(QStringLiteral("select 1 where exists (select 1 from itens_pedido"
                                                " where id_produto = :p and codigo_marca = :m)"
                                                " or exists (select 1 from estoque_movimentacao"
                                                " where id_produto = :p and codigo_marca = :m)"),
                                 chave(item), Repeat::Never);
    if (usado.rows() > 0)
        return ExclusaoLinha::ComMovimentacao;
    // Barcodes, conversions and supplier codes go before the stock row they belong to. The key
    // columns are named differently from table to table, though the values are the same two.
    conn.execSql(QStringLiteral("delete from produtos_codigo_barras where id_produto = :p and id_marca = :m"),
                 chave(item));
    conn.execSql(QStringLiteral("delete from convert_itens_estoque where id_produto = :p and id_marca = :m"),
                 chave(item));
    conn.execSql(QStringLiteral("delete from fornec_itens_estoque where codigo = :p and codigo_marca = :m"),
                 chave(item));
    conn.execSql(QStringLiteral("delete from estoque where codigo = :p and codigo_marca = :m"), chave(item));
    tx.commit();
    return ExclusaoLinha::Excluida;
}

// Deletes a product that has neither stock rows nor movements. Stock rows are tested first, so a
// product with both is reported as ComFichaEstoque; the caller would remove those rows with
// excluiLinhaEstoque.
ExclusaoProduto excluiProduto(Connection& conn, int idProduto)
{
    Transaction tx(conn);
    const Params id{{QStringLiteral("id"), idProduto}};
    const auto lock = conn.exec(QStringLiteral("select 1 from produtos where id_produto = :id for update"), id,
                                Repeat::Never);
    if (conn.exec(QStringLiteral("select 1 from estoque where codigo = :id limit 1"), id, Repeat::Never).rows() > 0)
        return ExclusaoProduto::ComFichaEstoque;
    if (conn.exec(QStringLiteral("select 1 from estoque_movimentacao where id_produto = :id limit 1"), id,
                  Repeat::Never)
            .rows()
        > 0)
        return ExclusaoProduto::ComMovimentacao;
    conn.execSql(QStringLiteral("delete from produtos where id_produto = :id"), id);
    tx.commit();
    return ExclusaoProduto::Excluido;
}

// Changes the deposit quantity here and leaves the shop quantity and the ledger row to
// lancaEstoque, inside one transaction so that the two cannot drift apart. Enviar takes from the
// shop, Trazer takes from the deposit, and Acerto overwrites the deposit figure.
ResultadoDeposito movimentaDeposito(Connection& conn, const ItemEstoque& item, AcaoDeposito acao, const Decimal& qtde,
                                    int idUsuario, const QDateTime& agora)
{
    // Zero is meaningful only for Acerto, where it empties the deposit; a transfer needs more than
    // zero.
    if (acao == AcaoDeposito::Acerto ? qtde.isNegative() : (qtde.isNegative() || qtde.isZero()))
        return ResultadoDeposito::Ignorado;
    // Opened only when the caller has no transaction. Inside the caller's, nothing is committed
    // here, so the move takes effect or is undone together with the caller's other work.
    std::optional<Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    Params p{{QStringLiteral("p"), item.idProduto}, {QStringLiteral("m"), item.idMarca}};
    p.add(QStringLiteral("q")).setAsDecimal(qtde);
    // The database compares the quantities while locking the row, so the answer still holds when
    // the update runs. Column 0 tells whether the shop has enough, column 1 whether the deposit
    // has; a null quantity counts as 0.
    const auto linha = conn.exec(QStringLiteral("select coalesce(estoque, 0) >= :q, coalesce(est_deposito, 0) >= :q"
                                                " from estoque where codigo = :p and codigo_marca = :m for update"),
                                 p, Repeat::Never);
    if (linha.rows() == 0)
        return ResultadoDeposito::Ignorado;
    // deposito is the SQL expression for the new deposit quantity, chosen by the action.
    QString deposito, tipo, codigo;
    Decimal loja;   // what the shop's quantity on hand moves by
    switch (acao) {
    case AcaoDeposito::Enviar:
        // With 10 in the shop, a null deposit and 4 to send, the test passes, the deposit becomes
        // 0 + 4 = 4 and the shop moves by -4. Sending 11 would be refused before anything is
        // written.
        if (linha.text(0, 0) != QLatin1String("t"))
            return ResultadoDeposito::FaltaEstoque;
        deposito = QStringLiteral("coalesce(est_deposito, 0) + :q");
        loja = -qtde;
        tipo = QStringLiteral("PE");
        codigo = QStringLiteral("5152");
        break;
    case AcaoDeposito::Trazer:
        // Here the deposit is the side that must hold enough, and the shop gains what the deposit
        // loses.
        if (linha.text(0, 1) != QLatin1String("t"))
            return ResultadoDeposito::FaltaDeposito;
        deposito = QStringLiteral("coalesce(est_deposito, 0) - :q");
        loja = qtde;
        tipo = QStringLiteral("DV");
        codigo = QStringLiteral("1152");
        break;
    // The quantity replaces the deposit figure whatever it was, so there is nothing to compare,
    // and loja keeps its initial zero.
    case AcaoDeposito::Acerto:
        deposito = QStringLiteral(":q");
        tipo = QStringLiteral("DV");
        codigo = QStringLiteral("1152");
        break;
    }
    // The text joined into the statement is one of the three literals chosen above; the quantity
    // itself stays a bound parameter.
    conn.execSql(QStringLiteral("update estoque set est_deposito = ") + deposito
                     + QStringLiteral(" where codigo = :p and codigo_marca = :m"),
                 p);
    // The shop's quantity and the move's one ledger row through the one stock routine. Setting the
    // deposit moves nothing in or out of the shop: its ledger row carries 0, so the movement
    // history's running balance of the shop stock stays true.
    LancamentoEstoque l;
    // soma carries the signed change of the shop stock, while qtde below is the unsigned amount
    // shown in the ledger: sending 4 gives soma -4 and qtde 4.
    l.idProduto = item.idProduto;
    l.codigoMarca = item.idMarca;
    l.soma = loja;
    l.codigoMovimento = codigo;
    l.tipoDcto = tipo;
    // The document number is the time to the minute, so moves made within the same minute share it
    // and it cannot serve as a unique key.
    l.numDocumento = agora.toString(QStringLiteral("yyMMddHHmm"));
    l.qtde = acao == AcaoDeposito::Acerto ? Decimal(0) : qtde;
    l.idUsuario = idUsuario;
    l.precos = LancamentoEstoque::Precos::Custo;
    l.desconto = Decimal(0);
    (void)lancaEstoque(conn, l);
    if (propria)
        propria->commit();
    return ResultadoDeposito::Movido;
}

// Copies a product under a new code, with its stock rows and, if asked, its photo rows. Everything
// is written in one transaction, so a failure part way leaves no half-copied product.
ResultadoCopia copiaProduto(Connection& conn, const CopiaProduto& copia, int* novoId)
{
    // Upper case is applied before both the duplicate test and the insert, so "ab1" is refused
    // when "AB1" exists.
    const QString codigo = copia.codigo.toUpper();
    if (codigo.isEmpty())
        return ResultadoCopia::CodigoVazio;
    Transaction tx(conn);
    // A row lock cannot protect a code that no row holds yet, so an advisory lock stands in for
    // it. Two copies asking for the same code run one after the other, and the second finds the
    // first one's product. PostgreSQL releases the lock when the transaction ends.
    conn.execSql(QStringLiteral("select pg_advisory_xact_lock(:area, :chave)"),
                 Params{{QStringLiteral("area"), bloqueio::kArea}, {QStringLiteral("chave"), bloqueio::kCodigoProduto}});
    if (conn.exec(QStringLiteral("select 1 from produtos where codigo_produto = :c"), {{QStringLiteral("c"), codigo}},
                  Repeat::Never)
            .rows()
        > 0)
        return ResultadoCopia::CodigoExiste;
    // Both column lists must stay in step: only the code is new, and the other values come from
    // the source row in the same order.
    const auto novo = conn.exec(
        QStringLiteral("insert into produtos (codigo_produto, codigo_grupo1, codigo_grupo2, codigo_grupo3, descricao,"
                       " codigo_original, unidade_entrada, multiplo_entrada, unidade_saida, tabela_icm,"
                       " tabela_sit_tributaria, tabela_red_base_calc, ncm, peso_bruto, peso_liquido, codigo_reduzido,"
                       " paga_comissao, gera_nf, local_estoque, aplicacao, cclasstrib)"
                       " select :c, codigo_grupo1, codigo_grupo2, codigo_grupo3, descricao, codigo_original,"
                       " unidade_entrada, multiplo_entrada, unidade_saida, tabela_icm, tabela_sit_tributaria,"
                       " tabela_red_base_calc, ncm, peso_bruto, peso_liquido, codigo_reduzido, paga_comissao, gera_nf,"
                       " local_estoque, aplicacao, cclasstrib from produtos where id_produto = :origem"
                       " returning id_produto"),
        Params{{QStringLiteral("c"), codigo}, {QStringLiteral("origem"), copia.idOrigem}}, Repeat::Never);
    // The select yields no row when the source product does not exist. The exception leaves before
    // the commit.
    if (novo.rows() == 0)
        throw std::runtime_error("source product not found");
    const int id = novo.text(0, 0).toInt();

    // Descriptive columns come from the source row; quantities, costs, prices and discounts start
    // at 0; the retail price date is the zero date, as the sheet has always written it.
    Params p{{QStringLiteral("novo"), id}, {QStringLiteral("origem"), copia.idOrigem}};
    // Without copia.marca, each stock row of the source is copied under its own brand. With it,
    // only the row of marcaSelecionada is copied, stored under the new brand. For a source with
    // brands 3 and 7, the first way gives rows 3 and 7; marca 9 with selecionada 7 gives a single
    // row 9 holding the descriptive data of 7.
    QString fonte = QStringLiteral("from estoque where codigo = :origem");
    QString marca = QStringLiteral("codigo_marca");
    if (copia.marca) {
        p.add(QStringLiteral("marca")).setAsInteger(*copia.marca);
        p.add(QStringLiteral("selecionada")).setAsInteger(copia.marcaSelecionada);
        fonte += QStringLiteral(" and codigo_marca = :selecionada");
        marca = QStringLiteral(":marca");
    }
    // The thirteen zeros match the columns from preco_custo to markup_varejo by position, so a
    // column added there needs its value in the same place. The row count is kept for the fallback
    // below.
    const qint64 linhas = conn.execSql(QStringLiteral("insert into estoque (codigo, codigo_marca, tipo_produto, disposicao, codigo_fabrica,"
                                " origem, site, tributa_ipi, id_anp, st_especial, validade, situ_trib_especial,"
                                " comprar, data_cadastro, preco_custo, estoque, preco_varejo, preco_atacado,"
                                " desconto_atacado, desconto_varejo, desconto_varejo_max, desconto_atacado_max,"
                                " qtde_desconto, est_minimo, ponto_reposicao, markup_atacado, markup_varejo,"
                                " atualizadov, ativo)"
                                " select :novo, ")
                     + marca
                     + QStringLiteral(", tipo_produto, disposicao, codigo_fabrica, origem, site, tributa_ipi, id_anp,"
                                      " st_especial, validade, situ_trib_especial, comprar, data_cadastro,"
                                      " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, date '1899-12-30', 'SIM' ")
                     + fonte,
                 p);
    // The selected brand had no stock row to copy from, yet the new product still needs one for
    // the requested brand. This row has the same zeros and date, but its descriptive columns are
    // left to the table's defaults.
    if (copia.marca && linhas == 0)
        conn.execSql(QStringLiteral("insert into estoque (codigo, codigo_marca, preco_custo, estoque, preco_varejo,"
                                    " preco_atacado, desconto_atacado, desconto_varejo, desconto_varejo_max,"
                                    " desconto_atacado_max, qtde_desconto, est_minimo, ponto_reposicao,"
                                    " markup_atacado, markup_varejo, atualizadov, ativo)"
                                    " values (:novo, :marca, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,"
                                    " date '1899-12-30', 'SIM')"),
                     Params{{QStringLiteral("novo"), id}, {QStringLiteral("marca"), *copia.marca}});
    // Only rows are copied, not files: both products then name the same photo file, which is why
    // deleting a photo row must not delete the file.
    if (copia.clonaImagens)
        conn.execSql(QStringLiteral("insert into produtos_imagem (id_produto, imagem)"
                                    " select :novo, imagem from produtos_imagem where id_produto = :origem"
                                    " order by id_produto_imagem"),
                     Params{{QStringLiteral("novo"), id}, {QStringLiteral("origem"), copia.idOrigem}});
    tx.commit();
    // Set only after the commit, so the caller's variable is untouched on a refusal; a null
    // pointer means the caller does not want the id.
    if (novoId)
        *novoId = id;
    return ResultadoCopia::Copiado;
}

// Registers a product from little more than a description and a price, filling the rest with
// defaults, and gives it one stock row under the brand DIVERSOS.OS with quantity 0.
ResultadoCadastroRapido cadastroRapido(Connection& conn, const CadastroRapido& c, int* novoId)
{
    if (c.descricao.isEmpty() || c.preco.isZero())
        return ResultadoCadastroRapido::Invalido;
    Transaction tx(conn);
    // taken first: it also serialises the description check and the brand's creation
    const QString proximo = proximoCodigoProduto(conn);
    // The description must match exactly to count as a duplicate; a difference in case is enough
    // to let it through.
    if (conn.exec(QStringLiteral("select 1 from produtos where descricao = :d limit 1"),
                  {{QStringLiteral("d"), c.descricao}}, Repeat::Never)
            .rows()
        > 0)
        return ResultadoCadastroRapido::DescricaoExiste;
    // The lowest code wins if several active brands have this name. An inactive one is not reused:
    // a new active brand is created instead.
    auto marca = conn.exec(QStringLiteral("select codigo from marca where marca = 'DIVERSOS.OS' and ativo = 'SIM'"
                                          " order by codigo limit 1"),
                           {}, Repeat::Never);
    if (marca.rows() == 0)
        marca = conn.exec(QStringLiteral("insert into marca (marca, ativo) values ('DIVERSOS.OS', 'SIM')"
                                         " returning codigo"),
                          {}, Repeat::Never);
    const int codigoMarca = marca.text(0, 0).toInt();
    // "TMP" and twelve digits of date and time, to the second. It becomes the product code when
    // autonumera is off; proximo is then dropped, and the call above served only for its lock.
    const QString temporario = QStringLiteral("TMP") + c.agora.toString(QStringLiteral("ddMMyyHHmmss"));
    // The reduced code is the first seven characters of the stamp, "TMP" plus day and month, so
    // products made on the same day share it.
    Params p{{QStringLiteral("codigo"), c.autonumera ? proximo : temporario},
             {QStringLiteral("descricao"), c.descricao},
             {QStringLiteral("reduzida"), c.descricao.left(20)},
             {QStringLiteral("cst"), c.simples ? QStringLiteral("102") : QStringLiteral("00")},
             {QStringLiteral("codigo_reduzido"), temporario.left(7)}};
    // Tax and unit codes are not asked for: the lowest code in each lookup table is taken.
    const auto novo = conn.exec(
        QStringLiteral("insert into produtos (codigo_produto, descricao, descricao_reduzida, ncm, tabela_sit_tributaria,"
                       " tabela_icm, unidade_entrada, unidade_saida, multiplo_entrada, local_estoque, paga_comissao,"
                       " peso_liquido, peso_bruto, gera_nf, codigo_reduzido)"
                       " values (:codigo, :descricao, :reduzida, '00000000', :cst,"
                       " (select min(codigo) from icminterno), (select min(codigo) from unidadeprod),"
                       " (select min(codigo) from unidadeprod), 1, 'LOJA', 'SIM', 1, 1, 'SIM', :codigo_reduzido)"
                       " returning id_produto"),
        p, Repeat::Never);
    const int id = novo.text(0, 0).toInt();
    Params e;
    e.add(QStringLiteral("id")).setAsInteger(id);
    e.add(QStringLiteral("marca")).setAsInteger(codigoMarca);
    e.add(QStringLiteral("preco")).setAsDecimal(c.preco);
    // The cost is assumed to be half the price, so a price of 30 stores a cost of 15. Both markups
    // are written as a fixed 50, and retail and wholesale start at the same price.
    e.add(QStringLiteral("custo")).setAsDecimal(c.preco / Decimal(2));
    conn.execSql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_varejo, preco_atacado,"
                                " preco_custo, markup_varejo, markup_atacado, desconto_varejo, desconto_atacado,"
                                " desconto_varejo_max, desconto_atacado_max, preco_site, tipo_produto, site, origem,"
                                " ativo)"
                                " values (:id, :marca, 0, :preco, :preco, :custo, 50, 50, 0, 0, 0, 0, 0, 'NORMAL',"
                                " 'NAO', '0', 'SIM')"),
                 e);
    tx.commit();
    if (novoId)
        *novoId = id;
    return ResultadoCadastroRapido::Gravado;
}

// Changes the stock rows of this brand across all products in one statement. The text is stored as
// given, so pass the "SIM" or "NAO" used elsewhere.
void defineAtivoDaMarca(Connection& conn, const QVariant& codigoMarca, const QString& ativo)
{
    conn.execSql(QStringLiteral("update estoque set ativo = :ativo where codigo_marca = :codigo"),
                 {{QStringLiteral("ativo"), ativo}, {QStringLiteral("codigo"), codigoMarca}});
}

// Clears the site date on the product's stock rows of every brand, not just one.
void marcaParaSite(Connection& conn, int idProduto)
{
    conn.execSql(QStringLiteral("update estoque set atualizado_site = null where codigo = :codigo"),
                 {{QStringLiteral("codigo"), idProduto}});
}

} // namespace kiv::registers::produtos
