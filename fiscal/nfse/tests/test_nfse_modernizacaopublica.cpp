// ModernizacaoPublica 2.02: "def:" operations with header and message escaped and no SOAPAction, the RPS, the
// batch and the cancellation signed, its RPS identifier with the RPS type, every message of the town an
// error; the reply lost after the town recorded the RPS.
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/nfse/TNFSe.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

QString resposta(const char* operacao, const QString& documento)
{
    return sob(QStringLiteral("%1Response").arg(QLatin1String(operacao)), QStringLiteral("%1Return").arg(QLatin1String(operacao)),
               documento);
}

QString chamada(const char* operacao)
{
    return QStringLiteral("<def:%1><Nfsecabecmsg>%3</Nfsecabecmsg><Nfsedadosmsg>%2</Nfsedadosmsg></def:%1>")
        .arg(QLatin1String(operacao), QStringLiteral("%1"), QStringLiteral("%2"));
}

class Modernizacao202 : public CidadeTeste {
protected:
    void SetUp() override
    {
        cidade.nome = "ModernizacaoPublica";
        cidade.provedor = "ModernizacaoPublica";
        cidade.envelope = {QStringLiteral("xmlns:def=\"http://nfse.abrasf.org.br\"")};
        cidade.cabecalho =
            QStringLiteral("<cabecalho versao=\"2.02\" xmlns=\"%1\"><versaoDados>2.02</versaoDados></cabecalho>").arg(kNs);
        cidade.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
        escolher(cidade);
    }
    Cidade cidade;
};

TEST_F(Modernizacao202, EmissaoAssinadaConsultaPorRpsCancelamentoERespostaPerdida)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("ModernizacaoPublica202")), -1);
    novaNota(QStringLiteral("7")).NFSe().IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    const TNFSeEmiteResponse& e =
        EmitidaPelaCidade(*this, "RecepcionarSincrono", resposta("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    const std::string lote = chamada("RecepcionarLoteRpsSincrono").toStdString();
    conferirPedido(cidade, {"RecepcionarSincrono", "", lote.c_str()}, e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                  .childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                  .childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")),
              QStringLiteral("rps7A1"));

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    c.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).isEmpty());
    c.MotCancelamento = QStringLiteral("Emitida em dobro & <errada>");
    const std::string cancelar = chamada("CancelarNfse").toStdString();
    const std::string porRps = chamada("ConsultarNfsePorRps").toStdString();
    CancelamentoERespostaPerdida(*this, cidade, c, {"CancelarNFSe", "", cancelar.c_str()}, resposta("CancelarNfse", cancelada()),
                                 "RecepcionarSincrono", {"ConsultarNFSeRps", "", porRps.c_str()},
                                 resposta("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
}

// Two Erro of the list are two errors, an "L000" among them too; no alert.
TEST_F(Modernizacao202, ErrosDaCidadeSaoTodosErros)
{
    novaNota(QStringLiteral("7"));
    servidor.responder(
        QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
        resposta("RecepcionarLoteRpsSincrono",
                 QStringLiteral("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><ListaMensagemRetorno><Erro><ErroID>L000"
                                "</ErroID><ErroMensagem>Aviso &amp; nota</ErroMensagem></Erro><Erro><ErroID>E2</ErroID>"
                                "<ErroMensagem>CNPJ inv&aacute;lido</ErroMensagem><ErroSolucao>Corrija</ErroSolucao></Erro>"
                                "</ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>")
                     .arg(kNs)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(e.Alertas.Count(), 0);
    ASSERT_GE(e.Erros.Count(), 2);
    EXPECT_EQ(codigos(e).mid(0, 2), (QStringList{QStringLiteral("L000"), QStringLiteral("E2")}));
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("Aviso & nota"));
    EXPECT_EQ(e.Erros[1].Descricao, QStringLiteral("CNPJ inválido"));
    EXPECT_EQ(e.Erros[1].Correcao, QStringLiteral("Corrija"));

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
