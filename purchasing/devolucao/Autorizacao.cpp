/*
 * Builds the refund authorisation of one return. A header query and an item query, both chosen by
 * order number and sequence, are opened and bound to the report template as its two data sources;
 * the total in words and the date and time of agora are then written into text objects. The result
 * keeps queries, sources and report together, since the report is given the sources by plain
 * pointer and they must live as long as it does.
 */
#include "purchasing/devolucao/Autorizacao.h"

#include "fiscal/base/lookups/TZUDaExtenso.h"
#include "platform/report/TemplateLocator.h"

namespace kiv::purchasing::devolucao {

Autorizacao montaAutorizacao(platform::db::Connection& conn, const QString& pastaPrograma, int numPedido, int sequencia,
                             const QDateTime& agora)
{
    const platform::report::TemplateLocator locator(pastaPrograma);
    Autorizacao a {std::make_unique<platform::db::Query>(conn), std::make_unique<platform::db::Query>(conn), nullptr, nullptr,
                   platform::report::Report::fromFile(
                       locator.chooseByName(QStringLiteral("atendimento"), QStringLiteral("autorizacao")))};
    a.cabecalho->setSql(QStringLiteral(
        "select pd.*, pd.num_pedido as num_pedido1, mr.descricao as motivo, mp.descricao as modpag, c.nome as cliente,"
        " u.nome as nome_usuario from pedido_devolucao as pd"
        " left join pedidos as p on p.num_pedido = pd.num_pedido"
        " left join modalidadepag as mp on mp.codigo = p.codigo_modalidade"
        " left join clientes as c on c.id_cliente = p.codigo_cliente"
        " left join usuarios as u on u.idusuario = pd.usuario"
        " left join modalidade_reembolco as mr on mr.codigo = pd.modalidade_reembolso"
        " where pd.num_pedido = :num_pedido and pd.sequencia = :sequencia"));
    // Counting starts at position 0, which holds no character, so a length of 31 yields the first
    // 30 characters of the description.
    a.itens->setSql(QStringLiteral(
        "select SUBSTRING(pr.descricao,0,31) as descricao, pr.codigo_produto, i.qtd_devolvida"
        " from itens_pedido_devolucao as i left join produtos as pr on pr.id_produto = i.id_produto"
        " where i.num_pedido = :num_pedido and i.sequencia = :sequencia order by i.id_itens_pedido_devolucao"));
    for (auto* q : {a.cabecalho.get(), a.itens.get()}) {
        q->setParam(QStringLiteral("num_pedido"), numPedido);
        q->setParam(QStringLiteral("sequencia"), sequencia);
        q->setReadOnly(true);
        q->open();
    }
    // Queries and sources sit behind unique_ptr, so their addresses stay the same when the
    // Autorizacao is returned to the caller.
    a.fonteCabecalho = std::make_unique<platform::report::DatasetDataSource>(*a.cabecalho);
    a.fonteItens = std::make_unique<platform::report::DatasetDataSource>(*a.itens);
    a.report.setDataSource(QStringLiteral("frxDBRel_Tabelas"), a.fonteCabecalho.get());
    a.report.setDataSource(QStringLiteral("frxDBRel_Tabelas2"), a.fonteItens.get());
    // A text object that the chosen template lacks is skipped, so a customised template may leave
    // these out.
    const auto texto = [&a](const char* objeto, const QString& valor) {
        if (a.report.hasObject(QString::fromLatin1(objeto)))
            a.report.setText(QString::fromLatin1(objeto), valor);
    };
    fiscal::TZUDaExtenso extenso;
    extenso.setStrMoeda(QStringLiteral("Real"));
    extenso.setStrMoedas(QStringLiteral("Reais"));
    extenso.setStrCentavo(QStringLiteral("Centavo"));
    extenso.setStrCentavos(QStringLiteral("Centavos"));
    // Without a header row there is no total to read, and 0 is written in words instead.
    extenso.setValor(a.cabecalho->isEmpty() ? platform::Decimal(0)
                                            : a.cabecalho->fieldByName(QStringLiteral("total")).asDecimal());
    texto("memo18", QLatin1Char('(') + extenso.Texto() + QLatin1Char(')'));
    texto("memo30", agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    texto("memo32", agora.time().toString(QStringLiteral("HH:mm")));
    return a;
}

} // namespace kiv::purchasing::devolucao
