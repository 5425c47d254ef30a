/*
 * Turns a stored invoice into product, stock and ledger changes, item by item, inside a
 * transaction that the caller opens and ends. The invoice row supplies date, number and supplier;
 * the CFOP of each item selects a movement type, whose SIM flags decide whether stock moves, the
 * last purchase is recorded and the supplier is noted. The stock row is locked and read before
 * anything is derived from it. The ledger row is then assembled in m and passed to
 * insereMovimentoNfEntrada together with the signed stock change.
 */
#include "purchasing/ConfirmaEntradaNf.h"

#include "platform/db/Connection.h"
#include "purchasing/Registro.h"
#include "registers/produtos/MovimentoEstoque.h"

namespace kiv::purchasing {

using platform::db::Params;

namespace {

// Flags are stored as text, so surrounding blanks and letter case are ignored; anything other than
// SIM, an empty text included, counts as no.
bool sim(const Registro& r, const char* coluna)
{
    return r.texto(QString::fromLatin1(coluna)).trimmed().compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0;
}

} // namespace

void confirma_entrada_nf(platform::db::Connection& conexao, int idNfEntrada, int idUsuario)
{
    // Without a transaction the row lock taken below would end with its own statement, and a
    // failure halfway would leave the earlier items posted.
    if (!conexao.inTransaction())
        throw EntradaNfError("incoming invoice posting needs the caller's open transaction");
    const Params id{{QStringLiteral("id"), idNfEntrada}};
    const auto nfs = carrega(conexao, QStringLiteral("select * from nf_entrada where id_nf_entrada = :id"), id);
    if (nfs.isEmpty())
        throw EntradaNfError("incoming invoice not found");
    const Registro& nf = nfs.first();
    // Rows are locked in product order, so two invoices of the same products queue instead of
    // locking each other out.
    const auto itens = carrega(conexao,
                               QStringLiteral("select * from nf_entrada_itens where id_nf_entrada = :id"
                                              " order by id_produto, id_marca, id_nf_entrada_itens"),
                               id);
    for (const Registro& item : itens) {
        const int produto = item.inteiro(QStringLiteral("id_produto"));
        const int marca = item.inteiro(QStringLiteral("id_marca"));
        const QString cfop = item.texto(QStringLiteral("cfop")).trimmed();
        // The counted quantity, not the invoiced one, drives the stock change, the last purchase
        // and the per-unit figures.
        const Decimal qtde = item.decimal(QStringLiteral("qtde_conferida"));

        conexao.execSql(QStringLiteral("update produtos set ncm = :ncm where id_produto = :id"),
                        Params{{QStringLiteral("ncm"), item.texto(QStringLiteral("ncm"))},
                               {QStringLiteral("id"), produto}});

        const Params chave{{QStringLiteral("codigo"), produto}, {QStringLiteral("marca"), marca}};
        // The lock keeps other transactions from changing this product and brand, so the previous
        // prices copied to the ledger are still the ones in force when its row is written.
        const auto estoques = carrega(conexao,
                                      QStringLiteral("select * from estoque where codigo = :codigo"
                                                     " and codigo_marca = :marca for update"),
                                      chave);
        const auto tipos = carrega(conexao, QStringLiteral("select * from movimentoestoque where codigo = :codigo"),
                                   Params{{QStringLiteral("codigo"), cfop}});
        // A CFOP without a movement type leaves a blank record: no flag reads SIM, so neither soma
        // nor the last purchase is set, while the ledger row is still written.
        const Registro tipo = tipos.isEmpty() ? Registro() : tipos.first();

        Registro anterior;
        // Having no value means that no stock change is asked for, either for lack of a stock row
        // or because the type does not move stock; that is distinct from a change of zero.
        std::optional<Decimal> soma;
        if (!estoques.isEmpty()) {
            anterior = estoques.first();
            if (sim(tipo, "estoque")) {
                // CFOP of an outgoing operation (first digit above 4) takes the goods out.
                const int primeiro = cfop.isEmpty() || !cfop.at(0).isDigit() ? 0 : cfop.at(0).digitValue();
                // Three counted units give -3 under CFOP 5202 and 3 under 1102. A CFOP that is
                // empty or does not start with a digit gets 0 and so counts as incoming.
                soma = primeiro > 4 ? -qtde : qtde;
            }
            if (sim(tipo, "informapreco")) {
                // Starting from a copy of chave brings along codigo and marca, which the where
                // clause needs.
                Params p = chave;
                p.add(QStringLiteral("data")).setValue(parametro(nf.valor(QStringLiteral("data_saida"))));
                p.add(QStringLiteral("qtde")).setValue(QVariant::fromValue(qtde));
                p.add(QStringLiteral("preco")).setValue(QVariant::fromValue(item.decimal(QStringLiteral("valor_real"))));
                p.add(QStringLiteral("fornecedor")).setValue(parametro(nf.valor(QStringLiteral("id_fornecedor"))));
                conexao.execSql(QStringLiteral("update estoque set data_ultima_compra = :data, qtd_comprada = :qtde,"
                                               " preco_compra = :preco, codigo_fornec_ult_compra = :fornecedor"
                                               " where codigo = :codigo and codigo_marca = :marca"),
                                p);
            }
        }

        Registro m;
        m.set(QStringLiteral("id_produto"), produto);
        m.set(QStringLiteral("codigo_marca"), marca);
        m.set(QStringLiteral("data"), nf.valor(QStringLiteral("data_saida")));
        m.set(QStringLiteral("tipo_dcto"), QStringLiteral("NF"));
        m.set(QStringLiteral("codigo_movimento_estoque"), cfop);
        m.set(QStringLiteral("num_documento"), nf.texto(QStringLiteral("numero_nf")));
        // The ledger row keeps the quantity as counted, also for an outgoing CFOP; the direction
        // travels in soma alone.
        m.set(QStringLiteral("qtde"), qtde);
        m.set(QStringLiteral("preco"), item.decimal(QStringLiteral("valor_real")));
        m.set(QStringLiteral("preco_custo"), item.decimal(QStringLiteral("valor_real")));
        m.set(QStringLiteral("analise"), QStringLiteral("NAO"));
        m.set(QStringLiteral("id_usuario"), idUsuario);
        m.set(QStringLiteral("codigo_situacao_trib"), item.texto(QStringLiteral("cst")));
        m.set(QStringLiteral("id_nf_entrada"), idNfEntrada);
        // The stock column custo_medio, for example, goes into custo_medio_anterior. Without a
        // stock row these figures are read from a blank record.
        for (const char* c : {"preco_custo", "custo_medio", "preco_varejo", "preco_atacado", "preco_site",
                              "markup_varejo", "markup_atacado"})
            m.set(QString::fromLatin1(c) + QStringLiteral("_anterior"), anterior.decimal(QString::fromLatin1(c)));
        // Item totals become amounts per counted unit: a freight of 30 over 12 units is stored as
        // 2.50. With nothing counted the division is skipped and the six columns stay unset.
        if (qtde > Decimal()) {
            const auto porUnidade = [&](const char* coluna) { return item.decimal(QString::fromLatin1(coluna)) / qtde; };
            m.set(QStringLiteral("desconto"), porUnidade("vdesc"));
            m.set(QStringLiteral("seguro"), porUnidade("vseg"));
            m.set(QStringLiteral("ipi"), porUnidade("i_vipi"));
            m.set(QStringLiteral("subst_tributaria"), porUnidade("vicmsst"));
            m.set(QStringLiteral("frete"), porUnidade("vfrete"));
            m.set(QStringLiteral("desp_acessorias"), porUnidade("voutro"));
        }
        if (sim(tipo, "informaforn") && nf.inteiro(QStringLiteral("id_fornecedor")) > 0)
            m.set(QStringLiteral("codigo_fornecedor"), nf.inteiro(QStringLiteral("id_fornecedor")));

        // A value set in m reaches the insert only if its column is listed here, so a new m.set
        // needs its name added as well. Columns left unset above are passed too, which keeps the
        // column list the same for each item.
        QStringList colunas{QStringLiteral("id_produto"), QStringLiteral("codigo_marca"), QStringLiteral("data"),
                            QStringLiteral("tipo_dcto"), QStringLiteral("codigo_movimento_estoque"),
                            QStringLiteral("num_documento"), QStringLiteral("qtde"), QStringLiteral("preco"),
                            QStringLiteral("preco_custo"), QStringLiteral("analise"), QStringLiteral("id_usuario"),
                            QStringLiteral("codigo_situacao_trib"), QStringLiteral("id_nf_entrada"),
                            QStringLiteral("preco_custo_anterior"), QStringLiteral("custo_medio_anterior"),
                            QStringLiteral("preco_varejo_anterior"), QStringLiteral("preco_atacado_anterior"),
                            QStringLiteral("preco_site_anterior"), QStringLiteral("markup_varejo_anterior"),
                            QStringLiteral("markup_atacado_anterior"), QStringLiteral("desconto"),
                            QStringLiteral("seguro"), QStringLiteral("ipi"), QStringLiteral("subst_tributaria"),
                            QStringLiteral("frete"), QStringLiteral("desp_acessorias"),
                            QStringLiteral("codigo_fornecedor")};
        QList<std::pair<QString, QVariant>> valores;
        for (const QString& c : colunas)
            valores.append({c, parametro(m.valor(c))});
        (void)registers::produtos::insereMovimentoNfEntrada(conexao, valores, soma);
    }
}

} // namespace kiv::purchasing
