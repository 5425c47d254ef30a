/*
 * Checks the typed purchase period, opens the invoice queries on a Query the caller owns, and adds
 * up the invoice values. The typed texts go through conferePeriodoEmissao first; the
 * PeriodoEmissao it fills is then handed to one of the two list queries, which share their
 * conditions and opening steps. Nothing is kept here between calls: the rows stay in the caller's
 * Query, and somaVnf reads them there, so it must still be open.
 */
#include "purchasing/pedidos/RelatoriosComprasNf.h"

#include "platform/text/TypedDate.h"

#include "platform/db/Field.h"
#include "platform/db/RowValues.h"

#include <QStringList>

namespace kiv::purchasing::pedidos {

using platform::Decimal;
using platform::db::Query;

namespace {

// Fields are looked up in the result, so this runs after the open; a name the result lacks is
// skipped without an error.
void formata(platform::db::Dataset& q, std::initializer_list<const char*> campos, const QString& formato)
{
    for (const char* c : campos)
        if (auto* f = q.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(formato);
}

// The conditions both invoice lists share, the supplier first.
QString condicoes(const std::optional<PeriodoEmissao>& periodo, const QVariant& fornecedor)
{
    // A condition true for every row lets each filter below start with " and", whichever of them
    // apply. The supplier test is on the joined row, so choosing one drops invoices whose supplier
    // is not found.
    QString where = QStringLiteral(" where 1 = 1");
    if (fornecedor.isValid() && !fornecedor.isNull())
        where += QStringLiteral(" and f.codigo = :fornecedor");
    if (periodo)
        where += QStringLiteral(" and n.data_emissao between :data_ini and :data_fim");
    return where;
}

// Opens `sql` with the filters condicoes wrote into it. The two tests here must stay the same as
// in condicoes, so that a value is bound exactly when its placeholder is in the text.
void abre(Query& q, const QString& sql, const std::optional<PeriodoEmissao>& periodo, const QVariant& fornecedor)
{
    q.close();
    q.setReadOnly(true);
    q.params().clear();
    q.setSql(sql);
    if (fornecedor.isValid() && !fornecedor.isNull())
        q.setParam(QStringLiteral("fornecedor"), fornecedor);
    if (periodo) {
        q.paramByName(QStringLiteral("data_ini")).setAsDate(periodo->inicio);
        q.paramByName(QStringLiteral("data_fim")).setAsDate(periodo->fim);
    }
    q.open();
}

} // namespace

// True for "  /  /    ", "__/__/____" and an empty text, where the loop never runs; one typed
// digit, as in "1 /  /    ", makes it false.
bool dataEmBranco(const QString& texto)
{
    for (const QChar c : texto)
        if (c != u' ' && c != u'/' && c != u'_')
            return false;
    return true;
}

std::optional<QDate> leDataDigitada(const QString& texto)
{
    const QStringList partes = texto.split(u'/');
    if (partes.size() != 3)
        return std::nullopt;
    int n[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString p = partes[i].trimmed();
        bool ok = false;
        // toInt also takes a sign, so "+5" would read as 5; the leading-digit test below refuses
        // it.
        const int v = p.toInt(&ok);
        // day and month of one or two digits, a year of four
        if (!ok || p.isEmpty() || p.size() > (i == 2 ? 4 : 2) || (i == 2 && p.size() != 4) || !p.front().isDigit())
            return std::nullopt;
        n[i] = v;
    }
    // The parts were typed day first, but QDate takes the year first; 31/02/2024 gets this far and
    // is refused as invalid.
    const QDate d(n[2], n[1], n[0]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Blank boxes are reported before unreadable dates, and those before a reversed period. `periodo`
// is written after all the checks have passed, so an error leaves it as it was.
std::optional<QString> conferePeriodoEmissao(const QString& inicio, const QString& fim, PeriodoEmissao& periodo)
{
    if (dataEmBranco(inicio) || dataEmBranco(fim))
        return QStringLiteral("Datas não podem ser vazias.");
    const auto de = leDataDigitada(inicio);
    const auto ate = leDataDigitada(fim);
    if (!de)
        return platform::notADateText(QStringLiteral("Data Inicial"), inicio);
    if (!ate)
        return platform::notADateText(QStringLiteral("Data Final"), fim);
    if (*de > *ate)
        return QStringLiteral("Data inicial não pode ser maior que a data final");
    periodo = {*de, *ate};
    return std::nullopt;
}

void abreNotasCompra(Query& q, const std::optional<PeriodoEmissao>& periodo, const QVariant& fornecedor)
{
    // The key breaks ties of one day so the list keeps one order between runs.
    abre(q,
         QStringLiteral("select n.id_nf_entrada, n.numero_nf, n.data_emissao, n.vnf, f.razao_social, n.status"
                        " from nf_entrada n left join fornecedores f on f.codigo = n.id_fornecedor")
             + condicoes(periodo, fornecedor) + QStringLiteral(" order by n.data_emissao desc, n.id_nf_entrada desc"),
         periodo, fornecedor);
    formata(q, {"vnf"}, QStringLiteral("0.00"));
}

void abreItensNotaCompra(Query& q, const QVariant& idNfEntrada)
{
    q.close();
    q.setReadOnly(true);
    q.params().clear();
    q.setSql(QStringLiteral("select i.*, p.codigo_produto, p.descricao, m.marca from nf_entrada_itens i"
                            " left join produtos p on p.id_produto = i.id_produto left join marca m on m.codigo = i.id_marca"
                            " where i.id_nf_entrada = :id_nf_entrada order by i.id_nf_entrada_itens"));
    q.setParam(QStringLiteral("id_nf_entrada"), idNfEntrada);
    q.open();
    formata(q, {"vuntrib", "vprod"}, QStringLiteral("0.00"));
}

void abreComprasPeriodo(Query& q, const std::optional<PeriodoEmissao>& periodo, const QVariant& fornecedor)
{
    // Ascending names put the invoices of a supplier that no longer exists (no name) last.
    abre(q,
         QStringLiteral("select n.numero_nf as num_documento, f.razao_social as fornecedor, n.id_ordem_compra,"
                        " n.data_emissao as data_em, n.vprod as produtos, n.vipi as ipi, n.vfrete as frete,"
                        " n.vst as subst_tributaria, n.natop, n.vnf"
                        " from nf_entrada n left join fornecedores f on f.codigo = n.id_fornecedor")
             + condicoes(periodo, fornecedor)
             + QStringLiteral(" order by f.razao_social, n.data_emissao desc, n.id_nf_entrada desc"),
         periodo, fornecedor);
    // These are the aliases of the select above; an alias changed there but not here would lose
    // its format silently.
    formata(q, {"produtos", "ipi", "frete", "subst_tributaria", "vnf"}, QStringLiteral("#,##0.00"));
}

// Reads the rows by index, so the dataset's current row does not move. A closed dataset, or one
// without `vnf`, gives 0.
Decimal somaVnf(const platform::db::Dataset& q)
{
    Decimal soma;
    const auto* f = q.isActive() ? q.findField(QStringLiteral("vnf")) : nullptr;
    if (!f)
        return soma;
    const int indice = f->index();
    for (int r = 0; r < q.recordCount(); ++r)
        soma += platform::db::decimalOfValue(q.valueAt(r, indice));
    return soma;
}

QString textoTotalCompras(const Decimal& soma) { return QStringLiteral("R$ ") + soma.format(u"#,##0.00"); }

} // namespace kiv::purchasing::pedidos
