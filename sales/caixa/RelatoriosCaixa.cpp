/*
 * Builds the cash desk's fixed-width text reports as lists of lines, and the listing of authorised
 * invoices as a template report over rows held in memory. The period summary is 39 columns wide
 * and the audit of one register 78. Both take entries from `caixa` and their payments from
 * `caixa_modalidades`, subtract the change given in each modality, and share one table of type
 * labels. Totals build up while lines are produced, so the order of the sections is part of the
 * calculation.
 */
#include "sales/caixa/RelatoriosCaixa.h"

#include "platform/text/TypedDate.h"

#include "platform/report/TemplateLocator.h"
#include "sales/caixa/BancoCaixa.h"

#include <stdexcept>

namespace kiv::sales::caixa {

using namespace detalhe;
using namespace texto;

namespace {

// `largura` is the width of the label column. At 30, the summary adds a value of 9 to reach 39
// columns and the audit one of 48 to reach 78.
struct RotuloTipo {
    QString tipo;
    QString texto;
    int largura;
};

// The order here is the printing order in both the summary and the audit. A type missing from the
// list is neither printed by those loops nor added to the summary's balance. ABERTURA is left out
// because both reports handle it separately, before the loop.
const QList<RotuloTipo>& rotulos()
{
    static const QList<RotuloTipo> r {
        {kVenda, QStringLiteral("Total de vendas"), 30},
        {kTaxa, QStringLiteral("Total de taxas"), 30},
        {kRetirada, QStringLiteral("Total de retiradas"), 30},
        {kRetorno, QStringLiteral("Total de retornos"), 30},
        {kEstorno, QStringLiteral("Total de estornos"), 30},
        {kRecebimento, QStringLiteral("Total de outros recebimentos"), 30},
        {kReforco, QStringLiteral("Reforço"), 30},
        {kCrCliente, QStringLiteral("Crédito de Cliente"), 29},
    };
    return r;
}

// `onde` goes into the SQL as it stands, so it must be a condition written in the code, with its
// values bound through `p`. The sums ignore `operacao`, which leaves the sign to the caller. A
// type without rows has no key, and the callers use that to leave its line out.
QMap<QString, Decimal> somaPorTipo(Connection& conn, const QString& onde, const Params& p)
{
    QMap<QString, Decimal> out;
    for (const auto& l : linhas(conn, QStringLiteral("select tipo_registro, sum(total) as total from caixa where ") + onde
                                          + QStringLiteral(" group by tipo_registro"),
                                p))
        out[rowText(l, "tipo_registro")] += rowDecimal(l, "total");
    return out;
}

// Sale-modality groups of a period: L 23 + R 16 (total - change given in the modality).
Decimal gruposModalidade(Connection& conn, const Params& periodo, const QString& tipos, QStringList& out)
{
    // `tipos` is a list of quoted SQL literals placed straight into the text. The change subquery
    // does not look at `tipos`: it takes every entry of the period whose change was given in the
    // modality. A sale of 70 paid with 100 in cash has a payment of 100 and change of 30, so the
    // group shows 70.
    const auto grupos = linhas(
        conn,
        QStringLiteral("select trim(m.descricao) as descricao, cm.id_modalidade_pagamento,"
                       " sum(case when c.operacao = '-' then -cm.valor else cm.valor end) as total,"
                       " (select sum(t.troco) from caixa t where t.data between :d1 and :d2"
                       "  and t.id_modalidade_troco = cm.id_modalidade_pagamento) as troco"
                       " from caixa c join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                       " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                       " where c.data between :d1 and :d2 and c.tipo_registro in (")
            + tipos
            + QStringLiteral(") group by m.descricao, cm.id_modalidade_pagamento order by m.descricao, cm.id_modalidade_pagamento"),
        periodo);
    Decimal soma;
    for (const auto& g : grupos) {
        const Decimal v = rowDecimal(g, "total") - rowDecimal(g, "troco");
        soma += v;
        // A payment wholly reversed leaves the section, as it leaves the total.
        if (v.isZero())
            continue;
        out << L(23, rowText(g, "descricao")) + R(16, valor(v));
    }
    return soma;
}

} // namespace

// The lines are appended in printing order, and gruposModalidade writes straight into the same
// list. Each heading must therefore be in place before its call, and the section's total is added
// after it.
QStringList resumoCaixa(Connection& conn, const QDate& d1, const QDate& d2, const ContextoRelatorio& ctx)
{
    const Params periodo {{QStringLiteral("d1"), d1}, {QStringLiteral("d2"), d2}};
    const auto empresa = linhas(conn, QStringLiteral("select fantasia, saldo_automatico_troco from empresa limit 1"));
    const QString fantasia = empresa.isEmpty() ? QString() : rowText(empresa.first(), "fantasia");
    const bool saldoAutomatico = !empresa.isEmpty() && rowText(empresa.first(), "saldo_automatico_troco") == QLatin1String("SIM");
    const auto tipos = somaPorTipo(conn, QStringLiteral("data between :d1 and :d2"), periodo);

    QStringList l {fantasia,
                   QStringLiteral("Usuário: ") + ctx.usuario,
                   QStringLiteral("Data de: ") + d1.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" à ")
                       + d2.toString(QStringLiteral("dd-MM-yyyy")),
                   QString(), QString(), QString(),
                   QStringLiteral("**   RESUMO POR OPERACAO DE CAIXA    **"), QString(), hifens(39),
                   QStringLiteral("OPERAÇÃO                          VALOR"), QStringLiteral("------------------------ --------------")};
    Decimal saldo;
    // With the change carried over automatically, only the first day's opening is money put in.
    const auto aberturas = saldoAutomatico ? somaPorTipo(conn, QStringLiteral("data = :d1"), {{QStringLiteral("d1"), d1}}) : tipos;
    // If the register opens with 50 on each of three days, the period's sum would be 150; with the
    // automatic carry-over only the first day's 50 enters the balance.
    if (aberturas.contains(kAbertura)) {
        const Decimal a = aberturas.value(kAbertura);
        l << L(30, QStringLiteral("Troco de abertura")) + R(9, valor(a));
        saldo += a;
    }
    for (const auto& r : rotulos()) {
        if (!tipos.contains(r.tipo))
            continue;
        const Decimal v = tipos.value(r.tipo);
        l << L(r.largura, r.texto) + R(9, valor(v));
        // The sums carry no sign, so withdrawals and reversals are subtracted here. An opening of
        // 50, sales of 500 and withdrawals of 100 give a balance of 450.
        if (r.tipo == kRetirada || r.tipo == kEstorno)
            saldo -= v;
        else
            saldo += v;
    }
    l << QString() << L(29, QStringLiteral("Total")) + R(10, valor(saldo)) << QString() << QString()
      << QStringLiteral("**  Resumo por modalidade de venda   **") << QString() << hifens(39)
      << QStringLiteral("MODALIDADE                        VALOR") << QStringLiteral("---------------------- ----------------");
    // A reversal (its entry copies the sale's payments with "-") comes off the method it was paid with.
    const Decimal somaVendas = gruposModalidade(conn, periodo, QStringLiteral("'VENDA', 'ESTORNO'"), l);
    l << QString() << L(29, QStringLiteral("Total")) + R(10, valor(somaVendas)) << QString() << QString()
      << QStringLiteral("**  Resumo por modalidade de entrada  **") << QString() << hifens(39)
      << QStringLiteral("MODALIDADE                        VALOR") << QStringLiteral("---------------------- ----------------");
    // Compared with the sales section this one adds other receipts and customer credits. The
    // change taken off each modality is the same in both, because it does not depend on the types
    // asked for.
    const Decimal somaEntradas = gruposModalidade(conn, periodo, QStringLiteral("'VENDA', 'RECEBIMENTO', 'CR. CLIENTE', 'ESTORNO'"), l);
    // Entries of one order share its number and count once. An entry without an order counts by
    // its own id, with a "c" in front so that it cannot match an order number: orders 10 and 10
    // plus entry 77 without one make two tickets. An aggregate without grouping gives one row even
    // for an empty period, which is why first() can be taken directly.
    const auto tickets = linhas(conn,
                                // A ticket is a sale: one paid in two entries is one ticket.
                                QStringLiteral("select count(distinct coalesce(num_pedido::text, 'c' || id_caixa)) as n, sum(total) as total"
                                               " from caixa where data between :d1 and :d2 and tipo_registro = 'VENDA' and total is not null"),
                                periodo)
                             .first();
    // The average is rounded half up to two decimals: three tickets totalling 200,00 give 66,67.
    const int n = rowInt(tickets, QStringLiteral("n"));
    // No sale in the period: the average is shown as 0,00.
    const Decimal medio = n > 0 ? Decimal::divide(rowDecimal(tickets, "total"), Decimal(n), 2, platform::RoundingMode::HalfUp) : Decimal();
    l << QString() << L(29, QStringLiteral("Total")) + R(10, valor(somaEntradas)) << QString() << QString()
      << QStringLiteral("Nº de tickets ") + R(25, Decimal(n).format(u"#,##0")) << QStringLiteral("Ticket médio ") + R(26, valor(medio));
    return l;
}

// A register has many rows on its day, and the distinct reduces them to one line per number and
// user. A number used by two users therefore appears twice. An invalid date returns an empty list
// without asking the database.
QList<CaixaAuditado> caixasDoDia(Connection& conn, const QDate& dia)
{
    QList<CaixaAuditado> out;
    if (!dia.isValid())
        return out;
    for (const auto& l : linhas(conn,
                                QStringLiteral("select distinct c.num_caixa, u.nome as usuario, c.data from caixa c"
                                               " left join usuarios u on u.idusuario = c.id_usuario where c.data = :d"
                                               " order by c.num_caixa, u.nome"),
                                {{QStringLiteral("d"), dia}}))
        out.append({rowInt(l, QStringLiteral("num_caixa")), rowText(l, "usuario"), data(l.value(QStringLiteral("data")))});
    return out;
}

// The lambdas below each produce one section, and the branch at the end chooses which of them run
// and in what order. Normal prints the whole closing, PorTipo the entries other than sales, and
// the remaining kind both listings narrowed by modality and payment condition.
// `filtro.tipoRegistro` has no effect on that last kind.
QStringList auditoriaCaixa(Connection& conn, int numCaixa, const QDate& dia, TipoAuditoria tipo, const FiltroAuditoria& filtro,
                           const ContextoRelatorio& ctx)
{
    // `chave` identifies the register by day and number and stays unfiltered; the other parameter
    // lists start as copies of it and add what their own query needs.
    Params chave {{QStringLiteral("d"), dia}, {QStringLiteral("n"), numCaixa}};
    const auto empresa = linhas(conn, QStringLiteral("select fantasia from empresa limit 1"));
    QStringList l {empresa.isEmpty() ? QString() : rowText(empresa.first(), "fantasia"), QStringLiteral("Usuário: ") + ctx.usuario,
                   QStringLiteral("  Caixa: ") + QString::number(numCaixa),
                   QStringLiteral("   Data: ") + ctx.hoje.toString(QStringLiteral("dd-MM-yyyy")), QString(), hifens(78)};
    const bool todos = filtro.tipoRegistro == QLatin1String("TODOS");
    const bool filtra = tipo == TipoAuditoria::Filtro;

    // The payment-row filters of "FILTRO", as SQL on cm.
    QString filtroPagamento;
    Params p = chave;
    // An id of 0 means no filter. For the other kinds `filtroPagamento` stays empty, so the
    // lambdas can append it without asking which report is running.
    if (filtra && filtro.idModalidade > 0) {
        filtroPagamento += QStringLiteral(" and cm.id_modalidade_pagamento = :m");
        p.add(QStringLiteral("m")).setValue(filtro.idModalidade);
    }
    if (filtra && filtro.idCondicao > 0) {
        filtroPagamento += QStringLiteral(" and cm.id_prazo_pagamento = :cond");
        p.add(QStringLiteral("cond")).setValue(filtro.idCondicao);
    }

    // Both sums are changed by the lambdas as a side effect: linhasVenda adds to both,
    // linhasEntrada to `movimento`. Each listing must run once, and before any line that prints a
    // total from them; a second call would count its amounts twice.
    Decimal movimento, trocos;
    const auto linhasVenda = [&]() {
        QStringList out;
        // The sales are read without the payment filters, which apply to the payment query below.
        // A sale with no payment left after filtering prints no line and adds no change.
        const auto vendas = linhas(conn,
                                   QStringLiteral("select * from caixa where data = :d and num_caixa = :n and hora_abertura is null"
                                                  " and tipo_registro = 'VENDA' order by id_caixa"),
                                   chave);
        for (const auto& v : vendas) {
            Params pv = p;
            pv.add(QStringLiteral("id")).setValue(rowInt(v, QStringLiteral("id_caixa")));
            const auto pags = linhas(conn,
                                     QStringLiteral("select cm.valor, trim(m.descricao) as descricao from caixa_modalidades cm"
                                                    " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                                                    " where cm.id_caixa = :id")
                                         + filtroPagamento + QStringLiteral(" order by cm.id_caixa_modalidades"),
                                     pv);
            QString numero;
            Decimal trocoVenda;
            bool primeira = true;
            for (const auto& pg : pags) {
                // Order number and change belong to the sale, not to one payment, so they go on
                // its first line only and are cleared after it. Order 12 paid with 50 by card and
                // 60 in cash, with 10 of change, prints 50 / 10 / 40 and then 60 / 0 / 60. That
                // leaves `movimento` at 110 and `trocos` at 10, a net sale of 100.
                if (primeira) {
                    numero = rowText(v, "num_pedido");
                    trocoVenda = rowDecimal(v, "troco");
                    trocos += trocoVenda;
                    primeira = false;
                }
                const QString descricao = rowText(pg, "descricao");
                const Decimal vp = rowDecimal(pg, "valor");
                out << L(10, numero) + descricao.left(15) + brancos(20 - static_cast<int>(descricao.size())) + R(16, valor(vp))
                        + R(16, valor(trocoVenda)) + R(16, valor(vp - trocoVenda));
                numero.clear();
                trocoVenda = Decimal();
                if (rowText(v, "operacao") == QLatin1String("+"))
                    movimento += vp;
                else
                    movimento -= vp;
            }
        }
        return out;
    };
    // A non-empty `condicaoTipo` must name :tipo, because that parameter is bound exactly when the
    // text is not empty. `soma` may be null when the caller needs no total of its own.
    const auto linhasEntrada = [&](const QString& condicaoTipo, Decimal* soma) {
        QStringList out;
        Params pe = p;
        QString onde = condicaoTipo;
        if (!onde.isEmpty())
            pe.add(QStringLiteral("tipo")).setValue(filtro.tipoRegistro);
        // The left joins keep entries that have no expense account or payment row. Once a payment
        // filter is appended, entries without a payment row drop out, since null matches no id.
        const auto rows = linhas(conn,
                                 QStringLiteral("select c.tipo_registro, c.obs, c.total, c.operacao, trim(pc.descricao) as conta,"
                                                " trim(m.descricao) as modalidade from caixa c"
                                                " left join planocontadespesa pc on trim(pc.codigo) = trim(c.id_planocontadespesa)"
                                                " left join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                                                " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                                                " where c.data = :d and c.num_caixa = :n and c.hora_abertura is null"
                                                " and c.tipo_registro not in ('VENDA', 'ABERTURA')")
                                     + onde + filtroPagamento + QStringLiteral(" order by c.id_caixa, cm.id_caixa_modalidades"),
                                 pe);
        for (const auto& e : rows) {
            const QString conta = rowText(e, "conta").left(10);
            const QString obs = e.value(QStringLiteral("obs"));
            // The account is cut to 10 characters, and the brackets and padding bring it to 13
            // columns: a name of 6 takes 1 + 6 + 1 + 5.
            out << L(9, rowText(e, "tipo_registro")) + QStringLiteral("(") + conta + QStringLiteral(")")
                    + brancos(11 - static_cast<int>(conta.size())) + obs + brancos(20 - static_cast<int>(obs.size()))
                    + L(21, rowText(e, "modalidade").left(15)) + R(15, valor(rowDecimal(e, "total")));
            // `soma` adds the amounts as stored, while `movimento` follows `operacao`, so a
            // withdrawal raises the first and lowers the second.
            if (soma)
                *soma += rowDecimal(e, "total");
            if (rowText(e, "operacao") == QLatin1String("+"))
                movimento += rowDecimal(e, "total");
            else
                movimento -= rowDecimal(e, "total");
        }
        return out;
    };
    // Reads the change given in one modality over the whole register, using `chave` and none of
    // the filters. `soVendas` limits it to sale entries, to match a section that itself counts
    // only sales.
    const auto trocoModalidade = [&](int modalidade, bool soVendas) {
        Params pt = chave;
        pt.add(QStringLiteral("m")).setValue(modalidade);
        return decimalOfText(conn.selectValue(QStringLiteral("select sum(troco) from caixa where data = :d and num_caixa = :n"
                                                   " and id_modalidade_troco = :m")
                                        + (soVendas ? QStringLiteral(" and tipo_registro = 'VENDA'") : QString()),
                                    pt)
                       .toString());
    };
    // `condicao` is SQL from the code, and `pb` must bind each placeholder it names. Opening
    // change is counted with the other payments: 50 of opening cash and a sale received as 100
    // with 30 of change give 120 for cash.
    const auto blocoTotal = [&](const QString& condicao, Params pb) {
        QStringList out {QString(), QString(), asteriscos(28) + QStringLiteral(" Total do fechamento ") + asteriscos(29), QString(),
                         hifens(78), QStringLiteral("MODALIDADE") + brancos(63) + QStringLiteral("VALOR"), hifens(78)};
        for (const auto& g : linhas(conn,
                                    QStringLiteral("select trim(m.descricao) as descricao, cm.id_modalidade_pagamento,"
                                                   " sum(case when c.operacao = '-' then -cm.valor else cm.valor end) as total"
                                                   " from caixa c join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                                                   " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                                                   " where c.data = :d and c.num_caixa = :n")
                                        + condicao
                                        + QStringLiteral(" group by m.descricao, cm.id_modalidade_pagamento"
                                                         " order by m.descricao, cm.id_modalidade_pagamento"),
                                    pb))
            out << L(23, rowText(g, "descricao"))
                    + R(55, valor(rowDecimal(g, "total") - trocoModalidade(rowInt(g, QStringLiteral("id_modalidade_pagamento")), false)));
        return out;
    };
    // Only sales are read here, so the payments are summed without a sign and only change given in
    // sales is subtracted. A type condition other than VENDA contradicts the fixed one and leaves
    // just the heading.
    const auto blocoVendas = [&](const QString& condicao, Params pb) {
        QStringList out {QString(), QString(), asteriscos(24) + QStringLiteral(" RESUMO POR OPERAÇÃO DE VENDA ") + asteriscos(24),
                         QString(), hifens(78), QStringLiteral("MODALIDADE") + brancos(63) + QStringLiteral("VALOR"), hifens(78)};
        for (const auto& g : linhas(conn,
                                    QStringLiteral("select trim(m.descricao) as descricao, cm.id_modalidade_pagamento, sum(cm.valor) as total"
                                                   " from caixa c join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                                                   " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                                                   " where c.data = :d and c.num_caixa = :n and c.tipo_registro = 'VENDA'")
                                        + condicao
                                        + QStringLiteral(" group by m.descricao, cm.id_modalidade_pagamento"
                                                         " order by m.descricao, cm.id_modalidade_pagamento"),
                                    pb))
            out << L(23, rowText(g, "descricao"))
                    + R(55, valor(rowDecimal(g, "total") - trocoModalidade(rowInt(g, QStringLiteral("id_modalidade_pagamento")), true)));
        return out;
    };
    const QString cabecalhoVendas = QStringLiteral("PEDIDO    ESPECIE                     RECEBIDO           TROCO         LIQUIDO");
    const QString sublinhaVendas = QStringLiteral("--------- -------------------- --------------- --------------- ---------------");

    if (tipo == TipoAuditoria::Normal) {
        // The header is of type ABERTURA too; requiring a total and no `hora_abertura` selects the
        // entry holding the opening change. Without one the opening counts as zero.
        const auto ab = linhas(conn,
                               QStringLiteral("select total from caixa where data = :d and num_caixa = :n and tipo_registro = 'ABERTURA'"
                                              " and total is not null and hora_abertura is null order by id_caixa limit 1"),
                               chave);
        const Decimal abertura = ab.isEmpty() ? Decimal() : rowDecimal(ab.first(), "total");
        l << cabecalhoVendas << sublinhaVendas << QStringLiteral("TROCO DE INICIO: ") + R(61, valor(abertura)) << QString();
        l << linhasVenda();
        // At this point `movimento` holds sales alone, because linhasEntrada has not run yet.
        // Moving that call above this line would mix withdrawals and receipts into the day's
        // sales.
        l << QString() << QStringLiteral("TOTAL DE VENDAS NO DIA: ") + R(54, valor(movimento - trocos)) << QString();
        l << linhasEntrada(QString(), nullptr);
        // Now `movimento` holds the other entries as well. With an opening of 50, 110 received in
        // sales, 10 of change and a withdrawal of 30, the sales line shows 100 and this one 120.
        l << QString() << QStringLiteral("TOTAL DO FECHAMENTO: ") + R(57, valor(movimento + abertura - trocos));
        Params pb = chave;
        QString soTipo;
        // The parameter is added only together with the condition that names it. ABERTURA stays in
        // the list so that the closing block still counts the opening change when one type is
        // chosen.
        if (!todos) {
            soTipo = QStringLiteral(" and c.tipo_registro in (:tipo, 'ABERTURA')");
            pb.add(QStringLiteral("tipo")).setValue(filtro.tipoRegistro);
        }
        l << blocoTotal(soTipo, pb);
        Params pv = chave;
        QString soVenda;
        if (!todos) {
            soVenda = QStringLiteral(" and c.tipo_registro = :tipo");
            pv.add(QStringLiteral("tipo")).setValue(filtro.tipoRegistro);
        }
        l << blocoVendas(soVenda, pv);
        l << QString() << QString() << asteriscos(24) + QStringLiteral(" RESUMO POR OPERACAO DE CAIXA ") + asteriscos(24) << QString()
          << hifens(78) << QStringLiteral("OPERAÇÃO") + brancos(65) + QStringLiteral("VALOR") << hifens(78);
        // This section lists amounts per type as stored, without a sign or a balance. Header rows
        // are left out by the test on `hora_abertura`.
        QMap<QString, Decimal> porTipo;
        for (const auto& r : linhas(conn,
                                    QStringLiteral("select tipo_registro, sum(total) as total from caixa where data = :d and num_caixa = :n"
                                                   " and hora_abertura is null group by tipo_registro"),
                                    chave))
            porTipo[rowText(r, "tipo_registro")] += rowDecimal(r, "total");
        if (porTipo.contains(kAbertura))
            l << L(30, QStringLiteral("Troco de abertura")) + R(48, valor(porTipo.value(kAbertura)));
        for (const auto& r : rotulos())
            if (porTipo.contains(r.tipo))
                l << L(r.largura, r.texto) + R(48, valor(porTipo.value(r.tipo)));
    } else if (tipo == TipoAuditoria::PorTipo) {
        l << QStringLiteral("TIPO REG TIPO DESP    OBS                  MODALIDADE                    TOTAL")
          << QStringLiteral("-------- ------------ -------------------- -------------------- --------------");
        Decimal soma;
        // The listing has to run first, since it fills the `soma` printed on the next line.
        l << linhasEntrada(todos ? QString() : QStringLiteral(" and c.tipo_registro = :tipo"), &soma);
        l << QStringLiteral("Total: ") + R(71, valor(soma));
    } else {
        l << cabecalhoVendas << sublinhaVendas;
        l << linhasVenda();
        l << QString();
        l << linhasEntrada(QString(), nullptr);
        // The filters were written on the alias `cm`, which both blocks also use for the payment
        // rows, so the same text fits them. `p` carries the matching :m and :cond values.
        l << blocoTotal(filtroPagamento, p);
        l << blocoVendas(filtroPagamento, p);
    }
    return l;
}

// The period is that of the order's date, not of the invoice. Each authorised transmission gives a
// row, in the order of its id; an order without one is absent, while a missing customer only
// leaves the name empty.
std::unique_ptr<platform::report::MemoryDataSource> notasAutorizadas(Connection& conn, ModeloListagem modelo,
                                                                     const QDate& d1, const QDate& d2)
{
    auto out = std::make_unique<platform::report::MemoryDataSource>(
        QStringList {QStringLiteral("cliente"), QStringLiteral("cpfcnpj"), QStringLiteral("num_pedido"), QStringLiteral("nnf"),
                     QStringLiteral("vnf")});
    const auto r = linhas(conn,
                          QStringLiteral("select c.nome, n.cpfcnpj, p.num_pedido, e.nnf, n.vnf from pedidos p"
                                         " left join clientes c on c.id_cliente = p.codigo_cliente"
                                         " join nf_saida n on n.num_pedido = p.num_pedido and n.modelo = :modelo"
                                         " join nf_saida_envios e on e.id_nf_saida = n.id_nf_saida and e.status = 'AUTORIZADA'"
                                         " where p.data_pedido between :d1 and :d2 order by e.id_nf_saida_envio"),
                          {{QStringLiteral("modelo"), modelo == ModeloListagem::Nfce ? QStringLiteral("65") : QStringLiteral("55")},
                           {QStringLiteral("d1"), d1},
                           {QStringLiteral("d2"), d2}});
    for (const auto& l : r)
        out->addRow({rowText(l, "nome"), rowText(l, "cpfcnpj"), rowInt(l, QStringLiteral("num_pedido")), rowText(l, "nnf"),
                     QVariant::fromValue(rowDecimal(l, QStringLiteral("vnf")))});
    return out;
}

// Both typed dates are checked before the database or the template is touched, and a text that is
// not a date ends the call with an exception naming the field.
ListagemNotas listagemNotas(Connection& conn, const QString& pastaPrograma, ModeloListagem modelo, const QString& de,
                            const QString& ate)
{
    const QDate d1 = platform::typedDate(de);
    const QDate d2 = platform::typedDate(ate);
    if (!d1.isValid())
        throw std::runtime_error(platform::notADateText(QStringLiteral("De"), de).toStdString());
    if (!d2.isValid())
        throw std::runtime_error(platform::notADateText(QStringLiteral("Até"), ate).toStdString());
    const bool nfce = modelo == ModeloListagem::Nfce;
    const platform::report::TemplateLocator locator(pastaPrograma);
    ListagemNotas m {notasAutorizadas(conn, modelo, d1, d2),
                     platform::report::Report::fromFile(
                         locator.chooseByName(QStringLiteral("caixa"), nfce ? QStringLiteral("rel_nfce") : QStringLiteral("rel_nfc")))};
    // The report gets a plain pointer to rows that `dados` owns, so the two must be kept together
    // for as long as the report is used. Returning `m` is no problem: moving the owner does not
    // move the rows.
    m.report.setDataSource(QStringLiteral("frxDBDataset1"), m.dados.get());
    // The template is chosen at run time and may lack this object or the title, so each is looked
    // for before it is filled.
    if (m.report.hasObject(QStringLiteral("memEmpresa")))
        m.report.setText(QStringLiteral("memEmpresa"),
                         conn.selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString().trimmed());
    if (m.report.hasObject(QStringLiteral("memTitulo"))) {
        // The NFC-e title widens to its text; the NF-e title keeps its width.
        m.report.setAutoWidth(QStringLiteral("memTitulo"), nfce);
        // The title shows the dates as the user typed them, not the parsed values used in the
        // query.
        m.report.setText(QStringLiteral("memTitulo"),
                         (nfce ? QStringLiteral("RELATÓRIO DE NFCE de") : QStringLiteral("RELATÓRIO DE NFC de")) + de
                             + QStringLiteral(" até ") + ate);
    }
    return m;
}

} // namespace kiv::sales::caixa
