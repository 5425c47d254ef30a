/*
 * Replaces a customer's receivable titles with new instalments: it works out their values and
 * dates, swaps the rows in the database and builds a printable list. The calculation leaves the
 * title numbers blank and saving refuses blank ones, so the caller has to fill them in between.
 * Saving makes its checks on the new titles first, then locks and checks the old ones, inserts,
 * deletes and commits in one transaction, and logs last. The report works only from the lists it
 * is given and does not read the database.
 */
#include "finance/cobranca/DesmembramentoTitulos.h"

#include "finance/cobranca/RemessaBoletos.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "platform/db/Transaction.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <QSet>

namespace kiv::finance::cobranca {

using namespace detalhe;
using platform::Decimal;
using platform::RoundingMode;

QList<NovaParcela> calculaParcelas(const Decimal& total, const Decimal& desconto, const QDate& emissao,
                                   const CondicaoParcelamento& c, const QString& tipoTitulo)
{
    QList<NovaParcela> r;
    // A count of zero or less gives an empty list, which saving refuses.
    if (c.parcelas <= 0)
        return r;
    const Decimal liquido = total - desconto;
    // Rounded to cents before it is subtracted below, so the remainder is shared out from the
    // amount really charged first.
    const Decimal p1 = (liquido * c.percprimparc / Decimal(100)).round(2, RoundingMode::HalfEven);
    QDate vencimento = emissao.addDays(c.diasprimparc);
    r << NovaParcela{QString(), emissao, vencimento, p1, tipoTitulo};
    if (c.parcelas > 1) {
        const Decimal n1(c.parcelas - 1);
        const Decimal v = ((liquido - p1) / n1).round(2, RoundingMode::HalfEven);
        // The difference can be negative: with 20.00 left for 3 instalments, each is 6.67, the sum
        // is 20.01, and the second drops to 6.66.
        const Decimal resto = (liquido - (p1 + n1 * v)).round(2, RoundingMode::HalfEven);
        for (int i = 2; i <= c.parcelas; ++i) {
            // Each due date counts from the one before, not from the issue date. With 30 days for
            // both intervals, an issue on 1 March gives 31 March and then 30 April.
            vencimento = vencimento.addDays(c.diasdemaisparc);
            r << NovaParcela{QString(), emissao, vencimento, i == 2 ? (v + resto).round(2, RoundingMode::HalfEven) : v,
                             tipoTitulo};
        }
    }
    return r;
}

// A refusal returns with `salvo` not set here, and it may carry an empty message, so callers
// should test `salvo` rather than the text. `salvo` becomes true only after the commit.
ResultadoDesmembramento salvaDesmembramento(platform::db::Connection& conexao, const Desmembramento& d,
                                            const std::function<bool()>& liberaDesconto,
                                            const std::function<void(const QString&, const QString&)>& registraLog)
{
    ResultadoDesmembramento res;
    const auto recusa = [&res](const QString& m) {
        res.mensagem = m;
        return res;
    };
    if (d.novos.isEmpty())
        return recusa(QStringLiteral("Sem agrupamentos encontrados verifique a tela"));
    // Numbers are compared trimmed because they are stored trimmed: "10" and "10 " would be the
    // same title.
    QSet<QString> vistos;
    for (const NovaParcela& p : d.novos) {
        if (p.titulo.trimmed().isEmpty())
            return recusa(QStringLiteral("Preencha o número dos títulos."));
        if (vistos.contains(p.titulo.trimmed()))
            return recusa(QStringLiteral("Esse título já existe!"));
        vistos.insert(p.titulo.trimmed());
    }
    // The old titles are still in the table at this point, so a new one cannot take over the
    // number of an old one with the same customer and type.
    for (const NovaParcela& p : d.novos)
        if (linha(conexao,
                  QStringLiteral("select 1 from contas_receber where id_cliente= :id_cliente and codigo_tipo_titulo= :tipo"
                                 " and titulo= :titulo"),
                  parametros({{"id_cliente", d.id_cliente}, {"tipo", d.codigo_tipo_titulo}, {"titulo", p.titulo.trimmed()}})))
            return recusa(QStringLiteral("Esse título já existe!"));
    QString novosNumeros, antigosNumeros;
    for (const NovaParcela& p : d.novos)
        novosNumeros += p.titulo.trimmed() + QLatin1Char(' ');
    for (const QString& n : d.numerosAntigos)
        antigosNumeros += n + QLatin1Char(' ');
    // A discount needs the release, and a missing callback counts as denied. It is asked before
    // the transaction opens, so no title stays locked while the answer is awaited.
    if (d.desconto.sign() > 0 && !(liberaDesconto && liberaDesconto()))
        return recusa(QString());

    // Log lines are only collected during the work and written after the commit, so a save that
    // fails leaves no trace of titles created or deleted.
    QList<std::pair<QString, QString>> logs;
    if (d.desconto.sign() > 0)
        logs << std::pair{QStringLiteral("CONTAS_RECEBER"),
                          QStringLiteral("Desmembramento de títulos com desconto dos títulos: ") + novosNumeros};
    platform::db::Transaction tx(conexao);
    QStringList antigos;
    // `for update` holds each old title until the transaction ends, so a payment or a boleto
    // change cannot slip in between these checks and the delete. The refusals in this loop come
    // before the first insert.
    for (int id : d.antigos) {
        const auto t = linha(conexao,
                             QStringLiteral("select titulo, valor_pago, boleto, id_cliente from contas_receber"
                                            " where id_contas_receber= :id for update"),
                             parametros({{"id", id}}));
        if (!t)
            return recusa(QStringLiteral("Título não encontrado: ") + QString::number(id));
        const QString titulo = t->value(QStringLiteral("titulo"));
        // A paid amount that does not parse counts as nothing paid. The customer is compared again
        // because the title may have changed since the list was put together.
        const auto pago = Decimal::tryParse(t->value(QStringLiteral("valor_pago")));
        if ((pago && pago->sign() > 0) || t->value(QStringLiteral("id_cliente")).toInt() != d.id_cliente)
            return recusa(QStringLiteral("O título ") + titulo + QStringLiteral(" já foi pago ou mudou; nada foi gravado"));
        // A boleto the customer may still pay at the bank must be written off there first.
        const QString boleto = t->value(QStringLiteral("boleto"));
        // Statuses outside this list, such as "REJEITADO" or "BAIXADO", let the title through. A
        // new status under which the bank can still collect has to be added here.
        if (boleto == QLatin1String("GERADO") || boleto == QLatin1String("ACEITO") || boleto == QLatin1String("REMESSA")
            || boleto == kBoletoBaixar || boleto == kBoletoBaixaEnviada)
            return recusa(QStringLiteral("O título ") + titulo
                          + QStringLiteral(" tem boleto ativo no banco; baixe o boleto antes de desmembrar"));
        antigos << titulo;
    }
    // Customer, type code, location and operation come from `d` and are the same for every new
    // row; the instalment gives number, dates and value. Its `tipo_titulo` is not stored and
    // serves the report. The remark is cut at 250 characters, so a long list of old numbers loses
    // its end.
    for (const NovaParcela& p : d.novos) {
        const auto n = linha(conexao,
                             QStringLiteral("insert into contas_receber (id_cliente, codigo_tipo_titulo, titulo, data_emissao,"
                                            " data_vencimento, valor, localizacao, operacao_cobranca, despesa_bancaria, status,"
                                            " impresso, obs) values (:cliente, :tipo, :titulo, :emissao, :vencimento, :valor,"
                                            " :localizacao, :operacao, 0, 'NORMAL', 'NAO', :obs) returning id_contas_receber"),
                             parametros({{"cliente", d.id_cliente},
                                         {"tipo", d.codigo_tipo_titulo},
                                         {"titulo", p.titulo.trimmed()},
                                         {"emissao", p.emissao},
                                         {"vencimento", p.vencimento},
                                         {"valor", p.valor.toString()},
                                         {"localizacao", d.localizacao},
                                         {"operacao", d.operacao_cobranca},
                                         {"obs", QString(QStringLiteral("REFERENTE AO AGRUPAMENTO DOS SEGUINTES TITULOS: ")
                                                          + antigosNumeros).left(250)}}));
        // The new ids are kept in the order of `d.novos`.
        res.novos << n->value(QStringLiteral("id_contas_receber")).toInt();
        logs << std::pair{QStringLiteral("CONTAS RECEBER"),
                          QStringLiteral("TITULO ") + p.titulo.trimmed() + QStringLiteral(" GERADO PARA AGRUPAMENTO")};
    }
    // `antigos` was filled in the order of `d.antigos`, so one index gives both the number for the
    // log and the id to delete. The deletes share the transaction with the inserts, so the debt is
    // never seen missing or doubled by others.
    for (int i = 0; i < d.antigos.size(); ++i) {
        logs << std::pair{QStringLiteral("CONTAS RECEBER"),
                          QStringLiteral("TITULO ") + antigos.at(i) + QStringLiteral(" FOI EXCLUIDO PARA AGRUPAMENTO")};
        conexao.execSql(QStringLiteral("delete from contas_receber where id_contas_receber = :id"),
                        parametros({{"id", d.antigos.at(i)}}));
    }
    tx.commit();
    if (registraLog)
        for (const auto& [tabela, descricao] : logs)
            registraLog(tabela, descricao);
    res.salvo = true;
    return res;
}

namespace {
// Names and numbers go into the template as XML text, where an "&" or "<" in a customer's name
// would break the parsing.
QString escapa(const QString& t) { return t.toHtmlEscaped(); }
} // namespace

// `linhas` belongs to the caller and is handed to the report by address, so it has to stay alive
// as long as the report is used. Its earlier rows are cleared first.
std::unique_ptr<platform::report::Report> relatorioDesmembramento(const QList<NovaParcela>& novos, const QString& cliente,
                                                                 const QStringList& antigos, const QString& fantasia,
                                                                 platform::report::MemoryDataSource& linhas)
{
    linhas.clear();
    // Values are added by position while the template reads them by name, so the columns of
    // `linhas` must be titulo, tipo_titulo, emissao, vencimento and valor, in this order.
    for (const NovaParcela& p : novos)
        linhas.addRow({p.titulo, p.tipo_titulo, p.emissao, p.vencimento, QVariant::fromValue(p.valor)});
    QString colunas;
    // Each entry holds the left edge, width, caption and alignment of a heading. The detail band
    // below repeats the same positions and widths, so a column has to be moved in both places.
    const QList<std::tuple<double, double, QString, QString>> c{
        {0, 40, QStringLiteral("Título"), QStringLiteral("left")},        {42, 60, QStringLiteral("Tipo Título"), QStringLiteral("left")},
        {104, 28, QStringLiteral("Emissão"), QStringLiteral("left")},     {134, 28, QStringLiteral("Vencimento"), QStringLiteral("left")},
        {164, 36, QStringLiteral("Valor Título"), QStringLiteral("right")}};
    for (const auto& [x, w, t, a] : c)
        colunas += QStringLiteral("<text x=\"%1\" y=\"20\" w=\"%2\" h=\"5\" size=\"8\" bold=\"true\" align=\"%3\">%4</text>")
                       .arg(x)
                       .arg(w)
                       .arg(a, t);
    // The content is 200 wide, which is A4's 210 less a margin of 5 on either side. The four texts
    // are filled in by a single `arg` call, so a "%1" inside a customer's name is printed as it is
    // and not taken for a placeholder.
    const QString xml =
        QStringLiteral("<report title=\"RELAÇÃO DE TÍTULOS GERADOS\"><page size=\"A4\" orientation=\"portrait\" margins=\"5\"/>"
                       "<pageHeader name=\"PageHeader1\" height=\"26\">"
                       "<text x=\"0\" y=\"0\" w=\"140\" h=\"5\" size=\"8\">Kiv</text>"
                       "<text name=\"Memo12\" x=\"0\" y=\"5\" w=\"140\" h=\"6\" bold=\"true\" size=\"11\">RELAÇÃO DE TÍTULOS GERADOS</text>"
                       "<text x=\"0\" y=\"11\" w=\"140\" h=\"5\" size=\"9\">Empresa: %1</text>"
                       "<text x=\"0\" y=\"15\" w=\"140\" h=\"5\" size=\"9\">Cliente: %2</text>"
                       "<text x=\"140\" y=\"0\" w=\"60\" h=\"5\" align=\"right\" size=\"8\">Página: [Page]</text>"
                       "<text x=\"140\" y=\"5\" w=\"60\" h=\"5\" align=\"right\" size=\"8\">Data: [Date]  Hora: [Time|HH:mm]</text>"
                       "%3<line x=\"0\" y=\"25.5\" w=\"200\" h=\"0\" width=\"0.3\"/></pageHeader>"
                       "<masterData name=\"MasterData1\" dataset=\"frxTitulos\" height=\"5\">"
                       "<text x=\"0\" y=\"0\" w=\"40\" h=\"5\" size=\"9\">[titulo]</text>"
                       "<text x=\"42\" y=\"0\" w=\"60\" h=\"5\" size=\"9\">[tipo_titulo]</text>"
                       "<text x=\"104\" y=\"0\" w=\"28\" h=\"5\" size=\"9\">[emissao|dd/MM/yyyy]</text>"
                       "<text x=\"134\" y=\"0\" w=\"28\" h=\"5\" size=\"9\">[vencimento|dd/MM/yyyy]</text>"
                       "<text x=\"164\" y=\"0\" w=\"36\" h=\"5\" size=\"9\" align=\"right\">[valor|#,##0.00]</text>"
                       "</masterData><summary name=\"ReportSummary1\" height=\"20\">"
                       "<line x=\"0\" y=\"1\" w=\"200\" h=\"0\" width=\"0.3\"/>"
                       "<text x=\"120\" y=\"2\" w=\"80\" h=\"5\" size=\"9\" bold=\"true\" align=\"right\">Total: [SUM(valor)|#,##0.00]</text>"
                       "<text name=\"memAntigos\" x=\"0\" y=\"8\" w=\"200\" h=\"10\" size=\"8\" stretch=\"true\">Títulos agrupados: %4</text>"
                       "</summary></report>")
            .arg(escapa(fantasia), escapa(cliente), colunas, escapa(antigos.join(QLatin1Char(' '))));
    auto r = std::make_unique<platform::report::Report>(platform::report::ReportTemplate::parse(xml));
    // The name has to match the `dataset` of the detail band, or the band has no rows to print.
    r->setDataSource(QStringLiteral("frxTitulos"), &linhas);
    return r;
}

} // namespace kiv::finance::cobranca
