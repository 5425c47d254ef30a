// Every provider of the factory table, every operation it offers, against the local municipal server: each
// signature in what reached the town verifies there, as it was sent, by xmlsec1.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

struct NomeProvedor {
    TnfseProvedor provedor;
    const char* nome;
};
#define KIV_TESTE_NOME(m) {TnfseProvedor::m, #m},
constexpr NomeProvedor kNomes[] = {KIV_NFSE_PROVEDORES(KIV_TESTE_NOME)};
#undef KIV_TESTE_NOME

QString nomeNaTabela(TnfseProvedor p)
{
    for (const NomeProvedor& n : kNomes)
        if (n.provedor == p)
            return QString::fromLatin1(n.nome).mid(3);
    return {};
}

TEST(AssinaturasDeTodos, CadaAssinaturaEnviadaVerificaComoChegou)
{
    int comAssinatura = 0;
    for (const LinhaFabricaProvedor& l : TZUDaNFSeXProviderManager::Tabela()) {
        if (!l.criar)
            continue;
        const QString nome = nomeNaTabela(l.provedor);
        const bool api = l.api == FlagApiPropria::Ligada;
        const bool nacional = l.provedor == TnfseProvedor::proPadraoNacional || api;
        QString versao = l.versao == LinhaFabricaProvedor::kTodasVersoes ? QString()
                                                                           : VersaoNFSeToStr(TVersaoNFSe(l.versao));
        if (api && versao.isEmpty())
            versao = QStringLiteral("1.00");
        const std::string caso = nome.toStdString() + " " + versao.toStdString() + (api ? " API" : "") + " (" + l.classe + ")";
        SCOPED_TRACE(caso);

        QString extra;
        if (!versao.isEmpty())
            extra += QStringLiteral("Versao=%1\n").arg(versao);
        if (api)
            extra += QStringLiteral("Params=APIPropria:\n");
        const std::string provedor = nome.toStdString();
        Cidade c;
        c.nome = caso.c_str();
        c.provedor = provedor.c_str();
        c.extra = extra.trimmed();
        // a bench of its own: the component and the town as new
        auto bancada = std::make_unique<Bancada>();
        Bancada& b = *bancada;
        TZUDaNFSeX& nfse = b.nfse;
        b.escolher(c);
        if (!nfse.Provider())
            continue;
        if (std::string(typeid(*nfse.Provider()).name()).find(l.classe) == std::string::npos) {
            ADD_FAILURE() << "a tabela de municípios deu outra classe";
            continue;
        }
        const auto nota = [&] {
            nfse.NotasFiscais().Clear();
            if (nacional)
                b.novaNotaNacional(QStringLiteral("7"));
            else
                b.novaNota(QStringLiteral("7"));
        };
        const QList<std::pair<const char*, std::function<void()>>> operacoes = {
            {"lote", [&] { nota(); nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false); }},
            {"síncrono", [&] { nota(); nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false); }},
            {"unitário", [&] { nota(); nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false); }},
            {"situação", [&] { nfse.ConsultarSituacao(QStringLiteral("P1"), QStringLiteral("9")); }},
            {"lote consultado", [&] { nfse.ConsultarLoteRps(QStringLiteral("P1"), QStringLiteral("9")); }},
            {"por RPS", [&] { nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")); }},
            {"por número", [&] { nfse.ConsultarNFSePorNumero(QStringLiteral("301")); }},
            {"por faixa", [&] { nfse.ConsultarNFSePorFaixa(QStringLiteral("301"), QStringLiteral("302")); }},
            {"link", [&] {
                 TInfConsultaLinkNFSe q;
                 q.NumeroNFSe = QStringLiteral("301");
                 q.NumeroRps = 7;
                 nfse.ConsultarLinkNFSe(q);
             }},
            {"cancelamento", [&] {
                 TInfCancelamento k;
                 k.NumeroNFSe = QStringLiteral("301");
                 k.SerieNFSe = QStringLiteral("A");
                 k.CodCancelamento = QStringLiteral("1");
                 k.MotCancelamento = QStringLiteral("Erro na emissão da nota");
                 k.CodVerificacao = QStringLiteral("XYZ-9");
                 k.NumeroRps = 7;
                 k.SerieRps = QStringLiteral("A");
                 k.ChaveNFSe = QStringLiteral("31062002211222333000181000000000030125030000000000");
                 k.DataEmissaoNFSe = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
                 nfse.CancelarNFSe(k);
             }},
            {"substituição", [&] {
                 nota();
                 TInfCancelamento k;
                 k.NumeroNFSe = QStringLiteral("301");
                 k.SerieNFSe = QStringLiteral("A");
                 k.CodCancelamento = QStringLiteral("1");
                 k.MotCancelamento = QStringLiteral("Erro na emissão da nota");
                 k.NumeroLote = QStringLiteral("9");
                 k.CodVerificacao = QStringLiteral("XYZ-9");
                 nfse.SubstituirNFSe(k);
             }},
            {"evento", [&] { nfse.EnviarEvento(eventoDeCancelamento()); }},
            {"token", [&] { nfse.GerarToken(); }},
        };
        for (const auto& [operacao, fazer] : operacoes) {
            SCOPED_TRACE(operacao);
            const qsizetype antes = b.servidor.pedidos().size();
            try {
                fazer();
            } catch (const std::exception&) {
                // a refusal before or after sending: what went is what counts
            }
            const QList<testing::PedidoMunicipal> pedidos = b.servidor.pedidos();
            for (qsizetype i = antes; i < pedidos.size(); ++i) {
                int vistas = 0;
                for (const QString& d : DocumentosDoPedido(pedidos[i])) {
                    const QStringList erros = ErrosDasAssinaturas(d, &vistas);
                    EXPECT_TRUE(erros.isEmpty()) << pedidos[i].servico.toStdString() << ": "
                                                 << erros.join(QLatin1Char('\n')).toStdString() << "\n"
                                                 << d.left(3000).toStdString();
                }
                comAssinatura += vistas > 0;
            }
        }
    }
    EXPECT_GT(comAssinatura, 0);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
