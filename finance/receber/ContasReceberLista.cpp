/*
 * Turns a filter over receivable titles into SQL text with bound parameters, and adds up amounts
 * from title rows. A filter is prepared for a fresh start, a reset or the overdue titles;
 * consultaContasReceber then reads it without changing it and hands back the query for the caller
 * to run. Dates are measured against the day the caller passes in, except the dias_atraso column,
 * which uses the database's CURRENT_DATE. Only creditoClientes queries the database itself.
 */
#include "finance/receber/ContasReceberLista.h"

#include "platform/db/Connection.h"

namespace kiv::finance::receber {

using platform::Decimal;

namespace {

QDate primeiroDoMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }
// Leap years are covered: 10 February 2024 gives 29 February.
QDate ultimoDoMes(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// Switches all four periods off but still fills in their dates, ready for when one is activated.
// The start of the due period is left alone, so each caller must set it.
void periodosDoMes(FiltroContasReceber& f, const QDate& hoje)
{
    for (PeriodoFiltro* p : {&f.emissao, &f.pagamento, &f.liquidacao}) {
        p->ativo = false;
        p->de = primeiroDoMes(hoje);
        p->ate = ultimoDoMes(hoje);
    }
    f.vencimento.ativo = false;
    f.vencimento.ate = hoje.addDays(-2);
}

} // namespace

FiltroContasReceber filtroInicial(const QDate& hoje)
{
    FiltroContasReceber f;
    periodosDoMes(f, hoje);
    f.vencimento.de = QDate(2001, 1, 1);
    f.excluidos = false;
    f.semBoleto = false;
    f.diasAtraso = false;
    f.mostraNf = false;
    f.naoPagos = true;
    return f;
}

// Unlike filtroInicial, this works on an existing filter and lets paid titles in. Fields not
// assigned here, such as diasAtraso and mostraNf, keep their values.
void reiniciaFiltro(FiltroContasReceber& f, const QDate& hoje)
{
    periodosDoMes(f, hoje);
    f.vencimento.de = QDate(2000, 1, 1);
    f.excluidos = false;
    f.semBoleto = false;
    f.naoPagos = false;
    // The query applies an id only when it is above zero, so -1 here and 0 in filtroVencidos both
    // mean no restriction.
    f.idCliente = f.tipo = f.localizacao = f.operacao = -1;
    f.titulo.clear();
}

// Keeps idCliente, so a chosen client's overdue titles can be listed alone. With today at 10 March
// the range ends on 8 March; a title due on the 9th is not listed, though emAtraso already counts
// it as late.
void filtroVencidos(FiltroContasReceber& f, const QDate& hoje)
{
    f.emissao.ativo = f.pagamento.ativo = f.liquidacao.ativo = false;
    f.vencimento = {true, QDate(2000, 1, 1), hoje.addDays(-2)};
    f.excluidos = false;
    f.semBoleto = false;
    f.naoPagos = true;
    f.tipo = f.localizacao = f.operacao = 0;
    f.titulo.clear();
}

ConsultaSql consultaContasReceber(const FiltroContasReceber& f)
{
    ConsultaSql c;
    QStringList l;
    auto& p = c.params;
    l << QStringLiteral("select cr.*,c.nome as cliente, t.descricao as tipo,  o.descricao as operacao, l.descricao as localizacao_1, l.dias,");
    // Both branches yield a dias_atraso column, so the result has the same shape either way. Due
    // on the 10th and paid on the 15th gives 5; paid on the 8th gives -2, which greatest raises to
    // 0.
    if (f.diasAtraso)
        l << QStringLiteral("greatest(0,") << QStringLiteral("case") << QStringLiteral("when cr.data_pagamento is not null")
          << QStringLiteral("then (cr.data_pagamento - cr.data_vencimento)") << QStringLiteral("else (CURRENT_DATE-cr.data_vencimento) end")
          << QStringLiteral(")as dias_atraso,");
    else
        l << QStringLiteral(" 0 as dias_atraso,");
    if (f.mostraNf) {
        // A subselect used as a column may return one row at most, hence the limit; the descending
        // order makes it the authorised note with the highest id_nf_saida.
        l << QStringLiteral("(select cast(nnf as varchar(20)) from nf_saida_pedidos as nfp ")
          << QStringLiteral("left join nf_saida_envios nfe on nfe.id_nf_saida= nfp.id_nf_saida where nfp.num_pedido=cr.num_pedido ")
          << QStringLiteral("and nfe.status = :autorizada order by nfe.id_nf_saida desc limit 1 ) as nnf");
        p.add(QStringLiteral("autorizada")).setValue(QStringLiteral("AUTORIZADA"));
    } else {
        l << QStringLiteral("cast(0 as varchar(20)) as nnf");
    }
    l << QStringLiteral("from contas_receber as cr") << QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente")
      << QStringLiteral("left join tipostitulo as t on t.codigo= cr.codigo_tipo_titulo")
      << QStringLiteral("left join operacaocobranca as o on o.codigo= cr.operacao_cobranca")
      << QStringLiteral("left join localizatitulo as l on l.codigo= cr.localizacao");
    // Ticked, the box shows the deleted titles only.
    l << (f.excluidos ? QStringLiteral("where cr.status= :status") : QStringLiteral("where cr.status <> :status"));
    p.add(QStringLiteral("status")).setValue(QStringLiteral("EXCLUIDO"));
    if (f.naoPagos)
        l << QStringLiteral("and cr.data_pagamento is null");
    if (f.semBoleto) {
        l << QStringLiteral("and (cr.numero_no_banco is null or cr.numero_no_banco= :numero_no_banco)");
        p.add(QStringLiteral("numero_no_banco")).setValue(QString(QLatin1String("")));
    }
    // Adds one inclusive date range, or nothing when the period is off. The suffix keeps parameter
    // names apart: "e" gives :dataei and :dataef. Rows whose date is null fail the comparison, so
    // an active payment period combined with naoPagos returns nothing.
    const auto periodo = [&](const PeriodoFiltro& d, const char* coluna, const char* sufixo) {
        if (!d.ativo)
            return;
        const QString s = QString::fromLatin1(sufixo);
        l << QStringLiteral("and cr.%1>= :data%2i and cr.%1<= :data%2f").arg(QLatin1String(coluna), s);
        p.add(QStringLiteral("data%1i").arg(s)).setValue(d.de);
        p.add(QStringLiteral("data%1f").arg(s)).setValue(d.ate);
    };
    periodo(f.emissao, "data_emissao", "e");
    periodo(f.vencimento, "data_vencimento", "v");
    periodo(f.pagamento, "data_pagamento", "p");
    periodo(f.liquidacao, "data_liquidacao", "l");
    if (f.idCliente > 0) {
        l << QStringLiteral("and c.id_cliente= :id_cliente");
        p.add(QStringLiteral("id_cliente")).setValue(f.idCliente);
    }
    if (f.tipo > 0) {
        l << QStringLiteral("and cr.codigo_tipo_titulo= :tipo");
        p.add(QStringLiteral("tipo")).setValue(f.tipo);
    }
    if (f.localizacao > 0) {
        l << QStringLiteral("and cr.localizacao= :localizacao");
        p.add(QStringLiteral("localizacao")).setValue(f.localizacao);
    }
    if (!f.boleto.isEmpty()) {
        // "VAZIO" is a marker, not a stored value to match: it also takes in titles whose boleto
        // is null. An empty filter text means no condition at all.
        if (f.boleto == QLatin1String("VAZIO")) {
            l << QStringLiteral("and (cr.boleto=:boleto1 or cr.boleto is null)");
            p.add(QStringLiteral("boleto1")).setValue(QString(QLatin1String("")));
        } else {
            l << QStringLiteral("and cr.boleto= :boleto");
            p.add(QStringLiteral("boleto")).setValue(f.boleto);
        }
    }
    if (f.operacao > 0) {
        l << QStringLiteral("and cr.operacao_cobranca= :operacao");
        p.add(QStringLiteral("operacao")).setValue(f.operacao);
    }
    // The typed text is a bound value: quotes and the like are data, never SQL.
    if (!f.titulo.isEmpty()) {
        l << QStringLiteral("and cr.titulo like :titulo");
        p.add(QStringLiteral("titulo")).setValue(QString(QLatin1Char('%') + f.titulo + QLatin1Char('%')));
    }
    if (!f.numeroBanco.isEmpty()) {
        l << QStringLiteral("and cr.numero_no_banco like :numbanco");
        p.add(QStringLiteral("numbanco")).setValue(QString(QLatin1Char('%') + f.numeroBanco + QLatin1Char('%')));
    }
    // The first active period in this order decides the sorting; a settlement period never does,
    // and falls back to the due date.
    const char* ordem = f.emissao.ativo ? "data_emissao"
        : f.vencimento.ativo            ? "data_vencimento"
        : f.pagamento.ativo             ? "data_pagamento"
                                        : "data_vencimento";
    l << QStringLiteral("order by cr.%1 ,c.nome, cr.titulo").arg(QLatin1String(ordem));
    c.sql = l.join(QLatin1Char('\n'));
    return c;
}

// An idCliente of zero or less sums the unused credits of all clients.
Decimal creditoClientes(platform::db::Connection& conn, int idCliente)
{
    QString sql = QStringLiteral("select sum(valor) as total from clientes_credito_compra\n"
                                 "where data_utilizacao is null and exclusao is null");
    platform::db::Params p;
    if (idCliente > 0) {
        sql += QStringLiteral("\nand id_cliente= :id_cliente");
        p.add(QStringLiteral("id_cliente")).setValue(idCliente);
    }
    const auto r = conn.exec(sql, p, platform::db::Repeat::IfSafe);
    // A sum without grouping returns one row even when nothing matched, with null in it; that
    // counts as zero.
    if (r.rows() == 0 || r.isNull(0, 0))
        return Decimal(0);
    return Decimal::parse(r.text(0, 0), QLatin1Char('.'));
}

TotaisContasReceber somaTotais(const QList<LinhaTotal>& linhas, const Decimal& creditos, const QDate& hoje)
{
    TotaisContasReceber t;
    t.creditos = creditos;
    for (const LinhaTotal& l : linhas) {
        // A title with any payment is left out whole, not counted by its remainder: 80 with 30
        // paid adds to neither total.
        if (l.valor <= Decimal(0) || l.valorPago != Decimal(0))
            continue;
        // A title due today is not yet overdue and goes to aVencer.
        if (l.vencimento < hoje)
            t.vencidos += l.valor - l.valorPago;
        else
            t.aVencer += l.valor - l.valorPago;
    }
    return t;
}

bool emAtraso(const LinhaTotal& linha, const QDate& hoje)
{
    // The validity test is needed because a null QDate compares as earlier than any real date.
    return linha.vencimento.isValid() && linha.vencimento < hoje && linha.valorPago == Decimal(0);
}

// Totals are withheld only when master is "NAO", ignoring surrounding spaces, and no client is
// selected.
bool mostraTotais(const QString& master, int idCliente)
{
    return master.trimmed() != QLatin1String("NAO") || idCliente > 0;
}

} // namespace kiv::finance::receber
