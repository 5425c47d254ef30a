// Bauhaus against the local municipal server: the JSON note posted with the authorization key in its header,
// the queries by RPS and by NFS-e number as GET, the cancellation and the substitution, and its replies.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse::teste {
namespace {

using testing::Transporte;

const Cidade kBauhaus{.nome = "Bauhaus", .provedor = "Bauhaus", .classe = "TZUDaNFSeProviderBauhaus",
                      .extra = QStringLiteral("Versao=1.00")};

QJsonObject corpo(const testing::PedidoMunicipal& p) { return QJsonDocument::fromJson(p.corpo).object(); }
class Bauhaus : public CidadeTeste {
protected:
    void SetUp() override { escolher(kBauhaus); }
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.IdentificacaoRps.Serie = QStringLiteral("1");
        r.Servico.CodigoTributacaoMunicipio = QStringLiteral("101");
        r.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("12.345-6");
        r.Servico.Valores.ValorDeducoes = Decimal(10);
        r.Servico.Valores.DescontoIncondicionado = Decimal(5);
        r.Servico.Valores.ValorLiquidoNfse = Decimal(85);
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        i.Descricao = QStringLiteral("Troca de óleo & filtro \"5W30\"");
        i.Quantidade = Decimal(2);
        i.ValorUnitario = Decimal::parse(u"12.5");
        return n;
    }
};

// The issue: POST of "DadosNota" in the layout's key order with the key in Authorization; the postal code
// kept as its digits, the deductions and the note's total; the number of the reply adopted.
TEST_F(Bauhaus, Emissao)
{
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, QStringLiteral(R"({"DadosNfse":{"Numero":301,"Mensagem":"ok"}})"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_TRUE(p.contentType.startsWith("application/json")) << p.contentType.toStdString();
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kChaveAutorizTeste));
    EXPECT_TRUE(p.corpo.startsWith(R"({"DadosNota":{"MunicipioPrestacao":3106200,"NaturezaOperacao":1,"IssRetido":"N",)"))
        << p.corpo.toStdString();
    const QJsonObject d = corpo(p).value(QLatin1String("DadosNota")).toObject();
    const QJsonObject t = d.value(QLatin1String("Tomador")).toObject();
    EXPECT_EQ(t.value(QLatin1String("TipoPessoa")).toString(), QStringLiteral("J"));
    EXPECT_EQ(t.value(QLatin1String("RazaoSocial")).toString(), QStringLiteral("Cliente D'Ávila & Filhos"));
    EXPECT_EQ(t.value(QLatin1String("Endereco")).toObject().value(QLatin1String("Cep")).toInteger(), 30110000);
    EXPECT_EQ(d.value(QLatin1String("Prestador")).toObject().value(QLatin1String("InscricaoMunicipal")).toString(),
              QStringLiteral("123456"));
    const QJsonObject rps = d.value(QLatin1String("Rps")).toObject();
    EXPECT_EQ(rps.value(QLatin1String("Numero")).toInteger(), 7);
    EXPECT_EQ(rps.value(QLatin1String("DataEmissao")).toString(), QStringLiteral("2025-03-05"));
    const QJsonArray s = d.value(QLatin1String("Servicos")).toArray();
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0].toObject().value(QLatin1String("Descricao")).toString(), QStringLiteral("Troca de óleo & filtro \"5W30\""));
    EXPECT_EQ(s[0].toObject().value(QLatin1String("ValorUnitario")).toDouble(), 12.5);
    const QJsonObject v = d.value(QLatin1String("Valores")).toObject();
    EXPECT_EQ(v.value(QLatin1String("ValorDeducoes")).toDouble(), 10);
    EXPECT_EQ(v.value(QLatin1String("ValorLiquidoNota")).toDouble(), 85);
    EXPECT_EQ(v.value(QLatin1String("ValorTotalNota")).toDouble(), 95);
    EXPECT_TRUE(p.corpo.contains(R"("Valores":{"ValorServicos":100.0,"ValorDeducoes":10.0,"ValorOutrasDeducoes":0.0,"ValorPis")"))
        << p.corpo.toStdString();
    conferirSemSegredos();
}

// Refused before anything is sent: a series or RPS number that is no whole number (sent as 0 it would be
// another RPS), a call without the key. The town's message, a test-environment answer, a page, nothing.
TEST_F(Bauhaus, RecusasEFalhas)
{
    nota(QStringLiteral("7")).NFSe().IdentificacaoRps.Serie = QStringLiteral("A");
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.contains(QStringLiteral("Rps.Serie")));
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = QString::fromLatin1(kChaveAutorizTeste);

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json,
                       QStringLiteral(R"({"Message":{"Code":"NFSE-123X","Message":"Nota recusada","MessageDev":"dev",)"
                                      R"("Detail":"det","DetailDev":"","DetailError":["primeiro","segundo"]}})"),
                       400);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("123"));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Nota recusada\rdev"));
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("det\r\rsegundo\rprimeiro"));

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json,
                       QStringLiteral(R"({"DadosNfse":{"Numero":301,"Mensagem":"NOTA EMITIDA EM AMBIENTE DE TESTE"}})"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(nfse.WebService().Emite.NumeroNota.isEmpty());

    const std::vector<std::tuple<QString, int, const char*>> falhas = {
        {QString(), 200, "X999"},
        {QStringLiteral("<html><body>Service Unavailable</body></html>"), 503, "X999"},
        {QStringLiteral("{}"), 200, "X203"},
        {QStringLiteral("{}"), 500, "X203"},
    };
    for (const auto& [texto, status, codigo] : falhas) {
        SCOPED_TRACE(texto.toStdString());
        servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, texto, status);
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        EXPECT_EQ(codigos(nfse.WebService().Emite).value(0), QString::fromLatin1(codigo)) << primeiroErro(nfse.WebService().Emite);
    }
    conferirSemSegredos();
}

// The reply lost after the town made the note: the query by RPS (a GET with the number in the query string)
// finds it and the note is adopted, nothing sent again; its compressed XML saved; a cancelled note read.
TEST_F(Bauhaus, RespostaPerdidaEConsultas)
{
    nota(QStringLiteral("7"));
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.atenderSemRoteiro({});
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);

    const QString xml = QStringLiteral("<ComplNfse><Nfse><Numero>301</Numero></Nfse></ComplNfse>");
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Json,
                       QStringLiteral(R"({"DadosNfse":{"NumeroNfse":301,"DataEmissao":"2025-03-05T10:01:00","LinkNfse":)"
                                      R"("https://b.teste/?n=301&amp;k=2","CodigoValidacao":"CV-9","SituacaoNfse":1,)"
                                      R"("Rps":{"Numero":7,"Serie":1},"XmlCompactado":"%1"}})")
                           .arg(testing::FakeServidorMunicipal::documentoNacional(xml)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(q.Link, QStringLiteral("https://b.teste/?n=301&k=2"));
    EXPECT_EQ(q.DescSituacao, QStringLiteral("Normal"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(p.consulta, QStringLiteral("NumeroRps=7"));
    EXPECT_TRUE(p.corpo.isEmpty());
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kChaveAutorizTeste));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    bool salvo = false;
    for (QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("<ComplNfse>"))
            salvo = true;
    }
    EXPECT_TRUE(salvo);

    // the town holds nothing for the RPS: its message
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Json,
                       QStringLiteral(R"({"Message":{"Code":"NFSE-404","Message":"RPS nao encontrado"}})"), 404);
    nfse.ConsultarNFSePorRps(QStringLiteral("8 & 9"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("404")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().consulta, QStringLiteral("NumeroRps=8%20%26%209"));

    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Json,
                       // one quote too many between the closing braces, as the service sends it at times
                       QStringLiteral(R"({"DadosNfse":{"NumeroNfse":301,"SituacaoNfse":2,"Cancelamento":{"Data":"2025-03-06"}"}})"));
    nfse.ConsultarNFSePorNumero(QStringLiteral("301"));
    const TNFSeConsultaNFSeResponse& c = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(c.Sucesso) << primeiroErro(c);
    EXPECT_EQ(c.DescSituacao, QStringLiteral("Cancelada"));
    EXPECT_EQ(c.DataCanc.date(), QDate(2025, 3, 6));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSe")).last().consulta, QStringLiteral("NumeroNfse=301"));
    conferirSemSegredos();
}

// The cancellation and the substitution: their bodies with the numbers as integers and the issuer's
// registration's digits; the reply's number and date.
TEST_F(Bauhaus, CancelamentoESubstituicao)
{
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("000301");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("Erro \"grave\" & <valor>");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Json,
                       QStringLiteral(R"({"DadosNfse":{"Numero":301,"DataCancelamento":"2025-03-06"}})"));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& k = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(k.Sucesso) << primeiroErro(k);
    EXPECT_EQ(k.DataCanc.date(), QDate(2025, 3, 6));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("CancelarNFSe")).last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(QString::fromUtf8(p.corpo),
              QStringLiteral(R"({"DadosNota":{"Numero":301,"Cancelamento":{"Motivo":"Erro \"grave\" & <valor>"},)"
                             R"("Prestador":{"InscricaoMunicipal":123456}}})"));
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Json, QStringLiteral(R"({"DadosNfse":{}})"));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});

    nota(QStringLiteral("8"));
    c.CodCancelamento = QStringLiteral("1");
    nfse.SubstituirNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().SubstituiNFSe), QStringList{QStringLiteral("X135")});
    c.NumeroNFSeSubst = QStringLiteral("302");
    servidor.responder(QStringLiteral("SubstituirNFSe"), Transporte::Json,
                       QStringLiteral(R"({"DadosNfse":{"Numero":301,"DataCancelamento":"2025-03-06"}})"));
    nfse.SubstituirNFSe(c);
    ASSERT_TRUE(nfse.WebService().SubstituiNFSe.Sucesso) << primeiroErro(nfse.WebService().SubstituiNFSe);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("SubstituirNFSe")).last().corpo.startsWith(R"({"DadosNota":{"Numero":301,"Substituta":302,)"));
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
