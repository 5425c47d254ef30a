// Every provider of the factory table, every operation it offers, against the local municipal server: each
// signature in what reached the town verifies there, as it was sent, by xmlsec1.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

// Ties an enumerator to its own spelling. Both fields come from one macro argument, so they can't
// drift apart, and nome points at a string literal that lasts for the whole program.
struct NomeProvedor {
    TnfseProvedor provedor;
    const char* nome;
};
// The # operator turns the argument into text, so an entry proBetha in the provider list becomes
// {TnfseProvedor::proBetha, "proBetha"}. A provider added to that list gets its row here without
// further work.
#define KIV_TESTE_NOME(m) {TnfseProvedor::m, #m},
constexpr NomeProvedor kNomes[] = {KIV_NFSE_PROVEDORES(KIV_TESTE_NOME)};
#undef KIV_TESTE_NOME

// Searches kNomes in order and cuts the first three letters, the "pro" prefix, because a town's
// Provedor key is written without it: "proBetha" gives "Betha". A value that has no row gives a
// null string.
QString nomeNaTabela(TnfseProvedor p)
{
    for (const NomeProvedor& n : kNomes)
        if (n.provedor == p)
            return QString::fromLatin1(n.nome).mid(3);
    return {};
}

// For each row of the factory table that can be created, this builds a town that should resolve to
// that row, runs the operations one after another on one component, and checks the signatures in
// the requests that each operation added to the server's list. An operation that is refused is not
// a failure here; a signature that doesn't verify is.
TEST(AssinaturasDeTodos, CadaAssinaturaEnviadaVerificaComoChegou)
{
    // Counts requests in which at least one signature was seen. Without the check on it at the
    // end, the test would also pass if nothing signed had been sent.
    int comAssinatura = 0;
    for (const LinhaFabricaProvedor& l : TZUDaNFSeXProviderManager::Tabela()) {
        if (!l.criar)
            continue;
        const QString nome = nomeNaTabela(l.provedor);
        const bool api = l.api == FlagApiPropria::Ligada;
        // Decides which kind of note is issued: the national provider and the own-API rows take
        // the national note, the others the ordinary one.
        const bool nacional = l.provedor == TnfseProvedor::proPadraoNacional || api;
        // A row that holds for every version leaves the text empty, so no Versao line is written
        // for the town further down.
        QString versao = l.versao == LinhaFabricaProvedor::kTodasVersoes ? QString()
                                                                           : VersaoNFSeToStr(TVersaoNFSe(l.versao));
        // An own-API row without a version of its own is given 1.00 explicitly. The flag depends
        // on the version: it holds at 1.01 and is dropped at 2.02, so the town has to name one
        // that keeps it.
        if (api && versao.isEmpty())
            versao = QStringLiteral("1.00");
        // Kept in a named string, not a temporary, because c.nome below stores the pointer from
        // c_str(). The same goes for provedor.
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
        // Each piece of extra ends in a line break; trimming takes off the last one.
        c.extra = extra.trimmed();
        // a bench of its own: the component and the town as new
        auto bancada = std::make_unique<Bancada>();
        Bancada& b = *bancada;
        TZUDaNFSeX& nfse = b.nfse;
        b.escolher(c);
        if (!nfse.Provider())
            continue;
        // typeid on the dereferenced provider gives its dynamic class. The text of name() depends
        // on the compiler and may carry decoration, so the row's class name is searched for inside
        // it instead of compared for equality.
        if (std::string(typeid(*nfse.Provider()).name()).find(l.classe) == std::string::npos) {
            ADD_FAILURE() << "a tabela de municípios deu outra classe";
            continue;
        }
        // Clears the list before adding note 7, so each sending operation starts with exactly one
        // note, whatever the operation before it left behind.
        const auto nota = [&] {
            nfse.NotasFiscais().Clear();
            if (nacional)
                b.novaNotaNacional(QStringLiteral("7"));
            else
                b.novaNota(QStringLiteral("7"));
        };
        using R = const TNFSeWebserviceResponse*;
        TWebServices& ws = nfse.WebService();
        // Each entry runs one operation and returns the response object that belongs to it,
        // converted to the common base type. The lambdas hold references to this iteration's
        // bench, so the list is rebuilt for each provider.
        const QList<std::pair<const char*, std::function<R()>>> operacoes = {
            {"lote", [&] { nota(); nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false); return R(&ws.Emite); }},
            {"síncrono", [&] { nota(); nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false); return R(&ws.Emite); }},
            {"unitário", [&] { nota(); nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false); return R(&ws.Emite); }},
            {"situação", [&] { nfse.ConsultarSituacao(QStringLiteral("P1"), QStringLiteral("9")); return R(&ws.ConsultaSituacao); }},
            {"lote consultado", [&] { nfse.ConsultarLoteRps(QStringLiteral("P1"), QStringLiteral("9")); return R(&ws.ConsultaLoteRps); }},
            {"por RPS", [&] {
                 nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
                 return R(&ws.ConsultaNFSeporRps);
             }},
            {"por número", [&] { nfse.ConsultarNFSePorNumero(QStringLiteral("301")); return R(&ws.ConsultaNFSe); }},
            {"por faixa", [&] { nfse.ConsultarNFSePorFaixa(QStringLiteral("301"), QStringLiteral("302")); return R(&ws.ConsultaNFSe); }},
            {"link", [&] {
                 TInfConsultaLinkNFSe q;
                 q.NumeroNFSe = QStringLiteral("301");
                 q.NumeroRps = 7;
                 nfse.ConsultarLinkNFSe(q);
                 return R(&ws.ConsultaLinkNFSe);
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
                 return R(&ws.CancelaNFSe);
             }},
            {"substituição", [&] {
                 // The note made here is the one that replaces number 301, which is identified by
                 // the cancellation data below.
                 nota();
                 TInfCancelamento k;
                 k.NumeroNFSe = QStringLiteral("301");
                 k.SerieNFSe = QStringLiteral("A");
                 k.CodCancelamento = QStringLiteral("1");
                 k.MotCancelamento = QStringLiteral("Erro na emissão da nota");
                 k.NumeroLote = QStringLiteral("9");
                 k.CodVerificacao = QStringLiteral("XYZ-9");
                 nfse.SubstituirNFSe(k);
                 return R(&ws.SubstituiNFSe);
             }},
            {"evento", [&] { nfse.EnviarEvento(eventoDeCancelamento()); return R(&ws.EnviarEvento); }},
            {"token", [&] { nfse.GerarToken(); return R(&ws.GerarToken); }},
        };
        for (const auto& [operacao, fazer] : operacoes) {
            SCOPED_TRACE(operacao);
            // The server's list grows over the whole bench. Remembering its size lets the loop
            // below start at the first request of this operation: with 4 requests before and 6
            // after, it reads indexes 4 and 5.
            const qsizetype antes = b.servidor.pedidos().size();
            // Stays null when the operation throws, since the assignment is then not reached. The
            // request itself is still checked, but there is no response whose sent message could
            // be added to the documents.
            R resposta = nullptr;
            try {
                resposta = fazer();
            } catch (const std::exception&) {
                // a refusal before or after sending: what went is what counts
            }
            const QList<testing::PedidoMunicipal> pedidos = b.servidor.pedidos();
            QStringList mensagens;
            // Takes the sent text from the responses of the whole component, not just from the one
            // returned, so a message can still be matched after an exception. Gerar is among them
            // although no entry above returns it.
            for (R r : {R(&ws.Gerar), R(&ws.Emite), R(&ws.ConsultaSituacao), R(&ws.ConsultaLoteRps), R(&ws.ConsultaNFSeporRps),
                        R(&ws.ConsultaNFSe), R(&ws.ConsultaLinkNFSe), R(&ws.CancelaNFSe), R(&ws.SubstituiNFSe),
                        R(&ws.GerarToken), R(&ws.EnviarEvento)})
                mensagens << r->ArquivoEnvio;
            for (qsizetype i = antes; i < pedidos.size(); ++i) {
                int vistas = 0;
                // a message the request carries as elements of its call is read as the town takes it out
                QStringList documentos = testing::MensagensTiradasDaChamada(DocumentosDoPedido(pedidos[i]), mensagens);
                // the message put in the request, as the town takes it out of its wrapping
                if (resposta)
                    documentos << testing::DocumentosDoTexto(resposta->ArquivoEnvio);
                // std::as_const keeps the loop from detaching the shared list.
                for (const QString& d : std::as_const(documentos)) {
                    const QStringList erros = ErrosDasAssinaturas(d, &vistas);
                    EXPECT_TRUE(erros.isEmpty()) << pedidos[i].servico.toStdString() << ": "
                                                 << erros.join(QLatin1Char('\n')).toStdString() << "\n"
                                                 << d.left(3000).toStdString();
                }
                // The comparison adds 0 or 1, so a request with three signatures counts once.
                comAssinatura += vistas > 0;
            }
        }
    }
    EXPECT_GT(comAssinatura, 0);
}

// A message that goes as elements inside its call is judged as the town takes it out of the call: its own
// signature over the whole message holds there (over the whole call it would not), and an RPS signed as a document
// of its own is still caught inside it.
TEST(AssinaturasDeTodos, AMensagemDentroDaChamadaEhJulgadaComoAPrefeituraATira)
{
    Bancada b;
    b.servidor.configurar(b.nfse, {});
    TDFeSSL& ssl = b.nfse.SSL();
    // Signs the Rps element as a root of its own. The second case then puts this finished document
    // inside a Msg, where the surroundings of the signed element are different.
    const QString rps = ssl.Assinar(QStringLiteral("<Rps xmlns=\"urn:m\"><Numero>7</Numero></Rps>"), QStringLiteral("Rps"), {});
    const struct {
        const char* caso;
        QString mensagem;
        // Whether the signature is expected to verify once the message is taken out of the call.
        bool vale;
    } casos[] = {
        {"the message signed whole",
         ssl.Assinar(QStringLiteral("<Msg xmlns=\"urn:m\"><Numero>7</Numero></Msg>"), QStringLiteral("Msg"), {}), true},
        {"an RPS signed alone, inside the message",
         QStringLiteral("<Msg xmlns=\"urn:m\">") + SemDeclaracaoXml(rps) + QStringLiteral("</Msg>"), false},
    };
    for (const auto& c : casos) {
        // An XML declaration may stand only at the very start of a document, so it has to be
        // removed before the message is placed inside another element.
        const QString chamada = QStringLiteral("<Chamada><Dados>") + SemDeclaracaoXml(c.mensagem) + QStringLiteral("</Dados></Chamada>");
        // The message is passed beside the call so that its element can be found there. One
        // document starting with <Msg must come out, neither the whole call nor the inner Rps.
        const QStringList documentos = testing::MensagensTiradasDaChamada({chamada}, {c.mensagem});
        ASSERT_EQ(documentos.size(), 1) << c.caso;
        EXPECT_TRUE(documentos.first().startsWith(QLatin1String("<Msg"))) << c.caso;
        EXPECT_EQ(ErrosDasAssinaturas(documentos.first()).isEmpty(), c.vale) << c.caso;
        // Both cases must fail when judged over the whole call. This shows that the good result of
        // the first case comes from taking the message out, not from a check that accepts
        // everything.
        EXPECT_FALSE(ErrosDasAssinaturas(chamada).isEmpty()) << c.caso;
    }
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
