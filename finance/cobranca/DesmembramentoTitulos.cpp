#include "finance/cobranca/DesmembramentoTitulos.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "platform/db/Transaction.h"

#include <QSet>

namespace kiv::finance::cobranca {

using namespace detalhe;
using platform::Decimal;
using platform::RoundingMode;

QList<NovaParcela> calculaParcelas(const Decimal& total, const Decimal& desconto, const QDate& emissao,
                                   const CondicaoParcelamento& c, const QString& tipoTitulo)
{
    QList<NovaParcela> r;
    if (c.parcelas <= 0)
        return r;
    const Decimal liquido = total - desconto;
    const Decimal p1 = (liquido * c.percprimparc / Decimal(100)).round(2, RoundingMode::HalfEven);
    QDate vencimento = emissao.addDays(c.diasprimparc);
    r << NovaParcela{QString(), emissao, vencimento, p1, tipoTitulo};
    if (c.parcelas > 1) {
        const Decimal n1(c.parcelas - 1);
        const Decimal v = ((liquido - p1) / n1).round(2, RoundingMode::HalfEven);
        const Decimal resto = (liquido - (p1 + n1 * v)).round(2, RoundingMode::HalfEven);
        for (int i = 2; i <= c.parcelas; ++i) {
            vencimento = vencimento.addDays(c.diasdemaisparc);
            r << NovaParcela{QString(), emissao, vencimento, i == 2 ? (v + resto).round(2, RoundingMode::HalfEven) : v,
                             tipoTitulo};
        }
    }
    return r;
}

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
    QSet<QString> vistos;
    for (const NovaParcela& p : d.novos) {
        if (p.titulo.trimmed().isEmpty())
            return recusa(QStringLiteral("Preencha o número dos títulos."));
        if (vistos.contains(p.titulo.trimmed()))
            return recusa(QStringLiteral("Esse título já existe!"));
        vistos.insert(p.titulo.trimmed());
    }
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
    if (d.desconto.sign() > 0 && !(liberaDesconto && liberaDesconto()))
        return recusa(QString());

    QList<std::pair<QString, QString>> logs;
    if (d.desconto.sign() > 0)
        logs << std::pair{QStringLiteral("CONTAS_RECEBER"),
                          QStringLiteral("Desmembramento de títulos com desconto dos títulos: ") + novosNumeros};
    platform::db::Transaction tx(conexao);
    QStringList antigos;
    for (int id : d.antigos) {
        const auto t = linha(conexao,
                             QStringLiteral("select titulo, valor_pago, boleto, id_cliente from contas_receber"
                                            " where id_contas_receber= :id for update"),
                             parametros({{"id", id}}));
        if (!t)
            return recusa(QStringLiteral("Título não encontrado: ") + QString::number(id));
        const QString titulo = t->value(QStringLiteral("titulo"));
        const auto pago = Decimal::tryParse(t->value(QStringLiteral("valor_pago")));
        if ((pago && pago->sign() > 0) || t->value(QStringLiteral("id_cliente")).toInt() != d.id_cliente)
            return recusa(QStringLiteral("O título ") + titulo + QStringLiteral(" já foi pago ou mudou; nada foi gravado"));
        // A boleto the customer may still pay at the bank must be written off there first.
        const QString boleto = t->value(QStringLiteral("boleto"));
        if (boleto == QLatin1String("GERADO") || boleto == QLatin1String("ACEITO") || boleto == QLatin1String("REMESSA"))
            return recusa(QStringLiteral("O título ") + titulo
                          + QStringLiteral(" tem boleto ativo no banco; baixe o boleto antes de desmembrar"));
        antigos << titulo;
    }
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
        res.novos << n->value(QStringLiteral("id_contas_receber")).toInt();
        logs << std::pair{QStringLiteral("CONTAS RECEBER"),
                          QStringLiteral("TITULO ") + p.titulo.trimmed() + QStringLiteral(" GERADO PARA AGRUPAMENTO")};
    }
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

} // namespace kiv::finance::cobranca
