/*
 * Copies the stock into inventory rows under a reference date, loads and corrects those rows, and
 * lays them out as a fixed-width text book. After the snapshot, the rows stand on their own:
 * loading, totals and book use the stored quantities and values, not the live stock. Corrections
 * are made on a local copy and written back together. The book is first built as a list of lines
 * and only then written to disk, so its layout can be checked without a file.
 */
#include "registers/estoque/InventarioFiscal.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QFile>

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

int criaInventario(Connection& conn, const QDate& referencia, PrecoInventario preco, bool semEstoque)
{
    if (!referencia.isValid())
        throw AcaoRecusada("Data inválida");
    Transaction tx(conn);
    Params p;
    p.add(QStringLiteral("ref")).setAsDate(referencia);
    // The chosen value lands in the column custo_medio either way, so a stored row does not tell a
    // cost price from an average cost.
    const QString valor = preco == PrecoInventario::PrecoCusto ? QStringLiteral("e.preco_custo") : QStringLiteral("e.custo_medio");
    // The left joins keep a stock row whose product, brand, unit or classification is not found,
    // with nulls in those columns. Texts are cut to 30, 20, 2 and 11 characters on the way in.
    // With `semEstoque` rows at zero and below are taken as well.
    const auto n = conn.execSql(
        QStringLiteral("insert into inventario (codigo_produto, descricao, marca, unidade, qtd, custo_medio,"
                       " data_referencia, data_geracao, classificacao_fiscal)"
                       " select p.codigo_produto, left(p.descricao, 30), left(m.marca, 20), left(u.abreviatura, 2),"
                       " e.estoque, %1, :ref, current_date, left(c.classificacao, 11)"
                       " from estoque e left join produtos p on p.id_produto = e.codigo"
                       " left join marca m on m.codigo = e.codigo_marca"
                       " left join unidadeprod u on u.codigo = p.unidade_saida"
                       " left join classificacao_fiscal c on c.codigo = p.tabela_clas_fiscal"
                       " %2")
            .arg(valor, semEstoque ? QString() : QStringLiteral("where e.estoque > 0")),
        p);
    tx.commit();
    return static_cast<int>(n);
}

std::vector<ItemInventario> carregaInventario(Connection& conn, const QDate& referencia)
{
    Params p;
    p.add(QStringLiteral("ref")).setAsDate(referencia);
    // One product code can occur several times, for instance once per brand; the id as second key
    // keeps the order of such rows the same at each load.
    const auto r = conn.exec(QStringLiteral("select id_inventario, codigo_produto, descricao, marca, unidade, qtd,"
                                            " custo_medio, data_geracao, classificacao_fiscal, data_referencia"
                                            " from inventario where data_referencia = :ref"
                                            " order by codigo_produto, id_inventario"),
                             p, Repeat::IfSafe);
    std::vector<ItemInventario> itens;
    for (int i = 0; i < r.rows(); ++i) {
        ItemInventario it;
        it.idInventario = r.text(i, 0).toInt();
        it.codigoProduto = textoDe(r, i, 1);
        it.descricao = textoDe(r, i, 2);
        it.marca = textoDe(r, i, 3);
        it.unidade = textoDe(r, i, 4);
        it.qtd = cellDecimal(r, i, 5);
        it.custoMedio = cellDecimal(r, i, 6);
        it.dataGeracao = QDate::fromString(textoDe(r, i, 7), Qt::ISODate);
        it.classificacaoFiscal = textoDe(r, i, 8);
        it.dataReferencia = QDate::fromString(textoDe(r, i, 9), Qt::ISODate);
        itens.push_back(std::move(it));
    }
    return itens;
}

QDate ultimaReferencia(Connection& conn)
{
    const auto v = conn.selectValue(QStringLiteral("select max(data_referencia)::text from inventario"));
    // max() over an empty table still returns one row, holding null.
    return v.isNull() ? QDate() : QDate::fromString(v.toString(), Qt::ISODate);
}

void gravaInventario(Connection& conn, const std::vector<ItemInventario>& alterados, const std::vector<int>& excluidos)
{
    Transaction tx(conn);
    // Rows are found by id, and the reference date is among the columns written, so changing it
    // moves the row to another inventory. Updates run before deletions: a row in both lists ends
    // up deleted.
    for (const auto& it : alterados) {
        Params p;
        p.add(QStringLiteral("id")).setAsInteger(it.idInventario);
        p.add(QStringLiteral("codigo")).setAsString(it.codigoProduto);
        p.add(QStringLiteral("descricao")).setAsString(it.descricao);
        p.add(QStringLiteral("marca")).setAsString(it.marca);
        p.add(QStringLiteral("unidade")).setAsString(it.unidade);
        p.add(QStringLiteral("qtd")).setAsDecimal(it.qtd);
        p.add(QStringLiteral("custo")).setAsDecimal(it.custoMedio);
        p.add(QStringLiteral("geracao")).setAsDate(it.dataGeracao);
        p.add(QStringLiteral("ref")).setAsDate(it.dataReferencia);
        conn.execSql(QStringLiteral("update inventario set codigo_produto = :codigo, descricao = :descricao,"
                                    " marca = :marca, unidade = :unidade, qtd = :qtd, custo_medio = :custo,"
                                    " data_geracao = :geracao, data_referencia = :ref where id_inventario = :id"),
                     p);
    }
    for (int id : excluidos)
        conn.execSql(QStringLiteral("delete from inventario where id_inventario = :id"), {{QStringLiteral("id"), id}});
    tx.commit();
}

namespace {

QString numero(const Decimal& d)
{
    return d.format(u"#,##0.00");
}

// Right-aligned in `largura`; a longer text is written whole.
QString direita(const QString& t, int largura)
{
    return t.rightJustified(largura, QLatin1Char(' '), false);
}

QString data(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

// Counts item lines only; headings, carried totals and blank lines come on top. Both lists of the
// book break their pages by it.
constexpr int kItensPorFolha = 62;

} // namespace

QString totalInventario(const std::vector<ItemInventario>& itens)
{
    Decimal valor;
    Decimal qtd;
    for (const auto& it : itens) {
        // Each row is multiplied before summing: 2 at 3.50 and 1 at 4.00 give a value of 11 and a
        // quantity of 3.
        valor += it.qtd * it.custoMedio;
        qtd += it.qtd;
    }
    return QStringLiteral("Total do inventário: ") + numero(valor) + QLatin1Char('\n') + QStringLiteral("Qtde. total: ")
           + numero(qtd);
}

QStringList livroInventario(const std::vector<ItemInventario>& itens, const EmpresaLivro& empresa)
{
    QStringList out;
    const QString hifens118(118, QLatin1Char('-'));
    // Shared by both lists; the code list below goes on from the value reached here.
    int folha = 1;
    Decimal total;
    int naFolha = 0;
    for (const auto& it : itens) {
        // The heading waits for an item to print, so a full page with nothing after it opens no
        // empty one. Its reference date comes from the item that opens the page. The carried total
        // is 0 on the first page and repeats the previous page's "A TRANSPORTAR" on later ones.
        if (naFolha == 0) {
            out << QString()
                << QStringLiteral("                                             REGISTRO DE INVENTARIO")
                << QStringLiteral("FIRMA: ") + empresa.razaoSocial
                << QStringLiteral("INSC EST. ") + empresa.inscricaoEstadual
                       + QStringLiteral("                   ESTOQUE EXISTENTE EM: ") + data(it.dataReferencia)
                       + QStringLiteral("                           CGC: ") + empresa.cnpj
                << QStringLiteral("FOLHA: ") + QString::number(folha) << hifens118
                << QStringLiteral("CLASSIFICACAO FISCAL  DISCRIMINACAO                                 UNIDADE  "
                                  "QUANTIDADE      UNITARIO      VALOR TOTAL")
                << hifens118 << QStringLiteral("                      TRANSPORTE") + direita(numero(total), 86);
        }
        const Decimal valor = it.qtd * it.custoMedio;
        // The widths 22 + 50 + 2 + 13 + 14 + 17 add up to 118, the length of the hyphen rule.
        // Padding does not cut, so a longer text pushes the columns after it to the right.
        out << it.classificacaoFiscal.leftJustified(22) + it.descricao.leftJustified(50) + it.unidade.leftJustified(2)
                   + direita(numero(it.qtd), 13) + direita(numero(it.custoMedio), 14) + direita(numero(valor), 17);
        total += valor;
        if (++naFolha == kItensPorFolha) {
            ++folha;
            // Printed after the item's value was added, so it includes the whole page. The width
            // is 83 against 86 for "TRANSPORTE" because this label is three characters longer;
            // both lines end at column 118.
            out << QStringLiteral("                      A TRANSPORTAR") + direita(numero(total), 83);
            naFolha = 0;
        }
    }
    out << QString();
    // The padding is measured on the total without thousands separators, so each separator moves
    // the line's end one column to the right: 999.99 ends at column 116 and 1,234.56 at 117. The
    // max keeps the count of blanks from going negative on a very long total.
    const QString simples = total.format(u"0.00");
    out << QString(std::max(0, 109 - static_cast<int>(simples.size())), QLatin1Char(' ')) + QStringLiteral("Total: ")
               + numero(total);
    // Strikes out the unused rest of the page: 15 asterisks ending at column 118, then a diagonal
    // with one asterisk per free item line, each a column further left. With 53 items there are 9
    // of them; from 54 on the strike is left out. At 0 there are 62, the last after 40 blanks, so
    // the indent stays positive.
    if (naFolha <= 53) {
        out << QString(103, QLatin1Char(' ')) + QString(15, QLatin1Char('*'));
        for (int i = 0; i < kItensPorFolha - naFolha; ++i)
            out << QString(101 - i, QLatin1Char(' ')) + QLatin1Char('*');
    }

    const QString hifens80(80, QLatin1Char('-'));
    int naPagina = 0;
    for (const auto& it : itens) {
        // Same paging as above with its own item counter, but dated by generation, not by
        // reference. An empty inventory prints no heading here.
        if (naPagina == 0) {
            out << QString() << QString() << QStringLiteral("LISTA DE CODIGOS DE PRODUTOS")
                << QStringLiteral("FIRMA: ") + empresa.razaoSocial
                << QStringLiteral("INSC EST. ") + empresa.inscricaoEstadual + QStringLiteral("                  CGC: ")
                       + empresa.cnpj
                << QStringLiteral("FOLHA: ") + QString::number(folha)
                       + QStringLiteral("                                                      DATA: ")
                       + data(it.dataGeracao)
                << hifens80 << QStringLiteral("CODIGO DO PRODUTO   DISCRIMINACAO                                 CLASSIF FISCAL")
                << hifens80;
        }
        out << it.codigoProduto.leftJustified(20) + it.descricao.leftJustified(52) + it.classificacaoFiscal;
        if (++naPagina == kItensPorFolha) {
            ++folha;
            naPagina = 0;
        }
    }
    return out;
}

QString gravaLivroInventario(const QString& caminho, const QStringList& linhas)
{
    const QString nome = caminho + QStringLiteral(".txt");
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(f.errorString().toStdString());
    for (const auto& l : linhas) {
        // One byte per character keeps the columns aligned for programs that read by position.
        // Characters outside Latin-1 cannot be kept.
        QByteArray b = l.toLatin1();
        b += "\r\n";
        if (f.write(b) != b.size())
            throw std::runtime_error(f.errorString().toStdString());
    }
    // Writes may sit in the file's buffer, so a full disk can show up only here; without this
    // check the path of an incomplete file could be returned. A failure after opening leaves the
    // partial file behind, and an earlier file of that name is already gone.
    if (!f.flush())
        throw std::runtime_error(f.errorString().toStdString());
    return nome;
}

} // namespace kiv::registers::estoque
