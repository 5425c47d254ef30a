/*
 * Creates numbered stock count documents, posts them to stock and deletes them. Creation copies
 * the quantity on hand of the chosen stock rows into levantamento_estoque with atualizado 'NAO'.
 * Posting stores the counted quantities, compares them with the live stock rather than with that
 * copy, and has produtos::lancaEstoque record each difference. The atualizado flag ties the steps
 * together: one row at 'SIM' closes the document to both posting and deletion.
 */
#include "registers/estoque/LevantamentoEstoque.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/Valores.h"

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

namespace {
// Serialises the numbering of count documents between workstations.
constexpr qint64 kLockNumeroLevantamento = 0x4B49560113;
}

NovoLevantamento criaLevantamento(Connection& conn, const FiltroLevantamento& filtro)
{
    Transaction tx(conn);
    // The advisory lock lasts until the transaction ends, so it has to come before the max(codigo)
    // read, and the insert has to share its transaction. Otherwise two sessions could both read 41
    // and both create document 42.
    conn.execSql(QStringLiteral("select pg_advisory_xact_lock(:k)"), {{QStringLiteral("k"), kLockNumeroLevantamento}});
    NovoLevantamento n;
    // The number exists only through the rows inserted below. A filter that selects nothing
    // returns linhas 0 and leaves the number free for the next call.
    n.codigo = conn.selectValue(QStringLiteral("select coalesce(max(codigo), 0) + 1 from levantamento_estoque")).toInt();

    QString sql = QStringLiteral(
        "insert into levantamento_estoque (codigo, codigo_produto, id_produto, id_marca, local, unidade, estoque,"
        " minimo, descricao, marca, atualizado)"
        " select :n, p.codigo_produto, e.codigo, e.codigo_marca, p.local_estoque, left(u.abreviatura, 3), e.estoque,"
        " e.est_minimo, left(p.descricao, 40), left(m.marca, 20), 'NAO' from estoque e");
    Params p;
    p.add(QStringLiteral("n")).setAsInteger(n.codigo);
    // With a supplier the inner joins drop stock rows lacking a product, brand or unit; the other
    // branch keeps them with nulls. Testing the supplier through exists keeps one line per stock
    // row even if fornec_itens_estoque names it twice.
    if (filtro.fornecedor > 0) {
        sql += QStringLiteral(" join produtos p on p.id_produto = e.codigo join marca m on m.codigo = e.codigo_marca"
                              " join unidadeprod u on u.codigo = p.unidade_saida"
                              " where exists (select 1 from fornec_itens_estoque f where f.codigo = e.codigo"
                              " and f.codigo_marca = e.codigo_marca and f.codigo_fornecedor = :fornecedor)");
        p.add(QStringLiteral("fornecedor")).setAsInteger(filtro.fornecedor);
    } else {
        // "where true" gives the optional filters below a clause to extend, since each one starts
        // with " and".
        sql += QStringLiteral(" left join produtos p on p.id_produto = e.codigo left join marca m on m.codigo = e.codigo_marca"
                              " left join unidadeprod u on u.codigo = p.unidade_saida where true");
    }
    // Zero or less means no filter. Names and columns are literals from the calls below and only
    // the value is bound: marca 7 adds " and e.codigo_marca = :marca" with 7. A group filter also
    // drops rows whose left join found no product, because a null never equals the value.
    const auto filtroInt = [&](int valor, const char* nome, const char* coluna) {
        if (valor > 0) {
            sql += QStringLiteral(" and %1 = :%2").arg(QLatin1String(coluna), QLatin1String(nome));
            p.add(QLatin1String(nome)).setAsInteger(valor);
        }
    };
    filtroInt(filtro.grupos.grupo1, "g1", "p.codigo_grupo1");
    filtroInt(filtro.grupos.grupo2, "g2", "p.codigo_grupo2");
    filtroInt(filtro.grupos.grupo3, "g3", "p.codigo_grupo3");
    filtroInt(filtro.marca, "marca", "e.codigo_marca");
    sql += QStringLiteral(" order by p.codigo_produto, e.codigo, e.codigo_marca");
    n.linhas = static_cast<int>(conn.execSql(sql, p));
    tx.commit();
    return n;
}

// Trimming serves only the empty test. Three blanks give the "obrigatório" message, while " 412"
// passes that test and then fails on its first character, the blank. The two tipo fields are not
// checked here.
QString validaCodigos(const CodigosLevantamento& c)
{
    if (c.entrada.trimmed().isEmpty())
        return QStringLiteral("Código do movimento de entrada obrigatório");
    if (!c.entrada.startsWith(QLatin1Char('4')))
        return QStringLiteral("Código do movimento de entrada deve iniciar com 4");
    if (c.saida.trimmed().isEmpty())
        return QStringLiteral("Código do movimento de saída obrigatório");
    if (!c.saida.startsWith(QLatin1Char('8')))
        return QStringLiteral("Código do movimento de saída deve iniciar com 8");
    return {};
}

namespace {
// levantamento_estoque.qtd is numeric(15,4).
constexpr shell::Precisao kPrecisaoQtd{11, 4};
const QString kRotuloQtd = QStringLiteral("Qtd");
} // namespace

// An empty cell and a bad one are told apart through erro, which is written on failure alone. A
// caller that reuses the same string has to clear it before each call.
std::optional<Decimal> leQtdContada(QStringView texto, QString* erro)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    const auto lido = shell::leValor(shell::TipoValor::QuantidadeContada, kRotuloQtd, texto, std::nullopt, kPrecisaoQtd);
    if (!lido.ok() && erro)
        *erro = lido.mensagem;
    return lido.valor;
}

ResultadoLevantamento atualizaLevantamento(Connection& conn, int codigo,
                                           const QHash<int, std::optional<Decimal>>& digitadas,
                                           const CodigosLevantamento& codigos, int idUsuario)
{
    if (const QString erro = validaCodigos(codigos); !erro.isEmpty())
        throw AcaoRecusada(erro.toStdString());
    // The quantities arrive as plain decimals, so the limits applied by leQtdContada are checked
    // again here, before the transaction opens. Entries without a value are skipped, as they mean
    // "not counted".
    for (const auto& q : digitadas)
        if (q)
            if (const auto erro = shell::checaValor(shell::TipoValor::QuantidadeContada, kRotuloQtd, *q, std::nullopt,
                                                    kPrecisaoQtd))
                throw AcaoRecusada(erro->toStdString());
    Transaction tx(conn);
    const Params doc{{QStringLiteral("codigo"), codigo}};
    // Locking the document's rows makes a second posting of the same document wait here until the
    // first one ends, before the flag is tested.
    const auto linhas = conn.exec(QStringLiteral("select id_levantamento_estoque, id_produto, id_marca, atualizado"
                                                 " from levantamento_estoque where codigo = :codigo"
                                                 " order by codigo_produto, id_levantamento_estoque for update"),
                                  doc, Repeat::Never);
    for (int i = 0; i < linhas.rows(); ++i)
        if (textoDe(linhas, i, 3) == QLatin1String("SIM"))
            throw AcaoRecusada("Este documento já foi atualizado.");

    // The codigo condition keeps an id of another document from being changed; such an entry
    // updates no row. A null clears an earlier count, and rows absent from digitadas keep the qtd
    // already stored.
    for (auto it = digitadas.begin(); it != digitadas.end(); ++it) {
        Params p;
        p.add(QStringLiteral("id")).setAsInteger(it.key());
        p.add(QStringLiteral("codigo")).setAsInteger(codigo);
        if (it.value())
            p.add(QStringLiteral("qtd")).setAsDecimal(*it.value());
        else
            p.add(QStringLiteral("qtd")).clear();
        conn.execSql(QStringLiteral("update levantamento_estoque set qtd = :qtd"
                                    " where id_levantamento_estoque = :id and codigo = :codigo"),
                     p);
    }

    ResultadoLevantamento res;
    const QString documento = QString::number(codigo);
    // The stock rows in the one order every road takes them, before the first is changed.
    QList<produtos::ChaveEstoque> chaves;
    for (int i = 0; i < linhas.rows(); ++i)
        chaves.append({linhas.text(i, 1).toInt(), linhas.text(i, 2).toInt()});
    produtos::travaEstoques(conn, chaves);
    for (int i = 0; i < linhas.rows(); ++i) {
        const int id = linhas.text(i, 0).toInt();
        const int produto = linhas.text(i, 1).toInt();
        const int marca = linhas.text(i, 2).toInt();
        // The stock row under its lock: the difference is taken against what is stored now.
        const auto atual = conn.exec(QStringLiteral("select coalesce(e.estoque, 0), l.qtd from levantamento_estoque l"
                                                    " join estoque e on e.codigo = :p and e.codigo_marca = :m"
                                                    " where l.id_levantamento_estoque = :id for update of e"),
                                     Params{{QStringLiteral("p"), produto},
                                            {QStringLiteral("m"), marca},
                                            {QStringLiteral("id"), id}},
                                     Repeat::Never);
        // No row means the stock row no longer exists, and a null qtd means it was not counted;
        // neither touches the stock. A typed 0 is a count and is posted as one.
        if (atual.rows() > 0 && !atual.isNull(0, 1)) {
            const Decimal estoque = cellDecimal(atual, 0, 0);
            const Decimal contado = cellDecimal(atual, 0, 1);
            if (contado != estoque) {
                LancamentoAcerto l;
                l.idProduto = produto;
                l.codigoMarca = marca;
                l.idUsuario = idUsuario;
                l.numDocumento = documento;
                // The movement code carries the direction, so qtde stays positive. Stock 10 with
                // count 7 posts 3 under the saida code; stock 7 with count 10 posts 3 under the
                // entrada code. In both cases novo holds the count itself.
                if (estoque > contado) {
                    l.codigoMovimento = codigos.saida;
                    l.tipoDcto = codigos.tipoSaida;
                    l.qtde = estoque - contado;
                } else {
                    l.codigoMovimento = codigos.entrada;
                    l.tipoDcto = codigos.tipoEntrada;
                    l.qtde = contado - estoque;
                }
                l.novo = contado;
                (void)produtos::lancaEstoque(conn, l);
                ++res.lancamentos;
            }
        }
        // Rows without a count or a difference are marked too, so the whole document closes at
        // once and linhas can exceed lancamentos.
        conn.execSql(QStringLiteral("update levantamento_estoque set atualizado = 'SIM' where id_levantamento_estoque = :id"),
                     {{QStringLiteral("id"), id}});
        ++res.linhas;
    }
    tx.commit();
    return res;
}

// The check query yields 1 or no row, so a valid value means at least one row is posted. A number
// that does not exist passes the check and deletes nothing, without an error.
void excluiLevantamento(Connection& conn, int codigo)
{
    Transaction tx(conn);
    const Params doc{{QStringLiteral("codigo"), codigo}};
    if (conn.selectValue(QStringLiteral("select 1 from levantamento_estoque where codigo = :codigo and atualizado = 'SIM'"
                                        " limit 1 for update"),
                         doc)
            .isValid())
        throw AcaoRecusada("Este documento já foi atualizado e não pode ser exluido.");
    conn.execSql(QStringLiteral("delete from levantamento_estoque where codigo = :codigo"), doc);
    tx.commit();
}

} // namespace kiv::registers::estoque
