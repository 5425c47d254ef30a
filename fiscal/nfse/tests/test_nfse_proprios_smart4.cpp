// Smart4 against the local municipal server: every request one "nfse:ExecuteRequest" with its operation, the user,
// the password's digest and the message as text; the batch, its query, the query by RPS settling a lost reply, the
// cancellation, and the layout.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/smart4/TNFSeSmart4.h"
#include "fiscal/nfse/providers/smart4/TZUDaNFSeProviderSmart4.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QLocale>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

const Cidade kSmart4{.nome = "Smart4", .provedor = "Smart4", .classe = "TZUDaNFSeProviderSmart4",
                     .extra = QStringLiteral("HomNameSpace=urn:smart4.teste\nProNameSpace=urn:smart4.teste")};
// MD5 of the test password's Latin-1 bytes.
constexpr const char* kDigesto = "2097c525131a76a86d44ca8431e9ea4d";

// The service's reply: its message escaped in "Mensagem".
QString resposta(const QString& mensagem)
{
    return QStringLiteral("<ExecuteResponse xmlns=\"urn:smart4.teste\"><Mensagem>%1</Mensagem></ExecuteResponse>").arg(mensagem.toHtmlEscaped());
}

QString notaDevolvida(const char* cod, const char* rps)
{
    return QStringLiteral("<NOTA><COD>%1</COD><SEQUENCIA>%2</SEQUENCIA><RPS>CV%1</RPS><LOTE>9</LOTE><SITCOD>1</SITCOD><DATA>05/03/2025"
                          "</DATA><HORA>10:30:00</HORA><MESCOMP>3</MESCOMP><ANOCOMP>2024</ANOCOMP><LINK>https://s4.teste/n?c=%1&amp;v=2"
                          "</LINK><VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS><RETENCAO>2.00</RETENCAO><ICMS>1.00</ICMS><IPI>0.50</IPI>"
                          "<TOMNOMERAZAO>Cliente &amp; Cia</TOMNOMERAZAO><SERVICOS><SERVICO><CODIGO>1</CODIGO><DESCRICAO>Troca</DESCRICAO>"
                          "<QUANTIDADE>2</QUANTIDADE><VALOR>50.00</VALOR></SERVICO></SERVICOS></NOTA>")
        .arg(QLatin1String(cod), QLatin1String(rps));
}

class Smart4 : public CidadeTeste {
protected:
    void SetUp() override { escolher(kSmart4); }
    TNotaFiscal& nota(const QString& numero, const QDate& dia = QDate(2025, 3, 5))
    {
        TNotaFiscal& n = novaNota(numero);
        n.NFSe().DataEmissao = QDateTime(dia, QTime(10, 0));
        n.NFSe().Servico.MunicipioIncidencia = 3106200;
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        i.Descricao = QStringLiteral("Revisão & <troca>");
        i.ValorUnitario = Decimal::parse(u"100");
        i.Quantidade = Decimal::parse(u"1");
        return n;
    }
    // The message the call carried, as the town reads it.
    XmlNode webxml(const QString& servico)
    {
        const QString t = textoEm(raizDo(servico), "Webxml");
        documento = XmlDocument::parse(t);
        return documento.root();
    }
};

// The batch: its competence from the first RPS, the user, the password's digest and the message as the text of
// "nfse:Webxml" (a value with "&" or "<" one value of the document the town reads); the protocol of the reply.
TEST_F(Smart4, EmissaoEmLote)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"), QDate(2025, 4, 2));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, resposta(QStringLiteral(" PROTO-123 ")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("PROTO-123"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last();
    EXPECT_EQ(p.soapAction, QByteArray());
    EXPECT_TRUE(p.corpo.contains("xmlns:nfse=\"urn:smart4.teste\""));
    const XmlNode chamada = raizDo(QStringLiteral("RecepcionarSincrono"));
    EXPECT_EQ(chamada.name(), QStringLiteral("nfse:ExecuteRequest"));
    EXPECT_EQ(filhos(chamada), QStringLiteral("Operacao,Usuario,Senha,Webxml"));
    EXPECT_EQ(textoEm(chamada, "Operacao"), QStringLiteral("1"));
    EXPECT_EQ(textoEm(chamada, "Usuario"), QString::fromLatin1(kUsuarioTeste));
    EXPECT_EQ(textoEm(chamada, "Senha"), QString::fromLatin1(kDigesto));
    EXPECT_FALSE(p.corpo.contains(kSenhaTeste));
    // The digest stands in for the password: the response's copy of the request does not keep it.
    EXPECT_FALSE(r.EnvelopeEnvio.contains(QLatin1String(kDigesto)));
    const XmlNode m = webxml(QStringLiteral("RecepcionarSincrono"));
    EXPECT_EQ(filhos(m), QStringLiteral("IDENTIFICACAO,NOTAS"));
    EXPECT_EQ(filhos(m.childByLocalName(QStringLiteral("IDENTIFICACAO"))), QStringLiteral("MESCOMP,ANOCOMP,INSCRICAO,VERSAO"));
    EXPECT_EQ(textoEm(m, "IDENTIFICACAO/MESCOMP") + textoEm(m, "IDENTIFICACAO/ANOCOMP"), QStringLiteral("032025"));
    EXPECT_EQ(textoEm(m, "IDENTIFICACAO/INSCRICAO"), QStringLiteral("12.345-6"));
    const QList<XmlNode> notas = m.childByLocalName(QStringLiteral("NOTAS")).childElements(QStringLiteral("NOTA"));
    ASSERT_EQ(notas.size(), 2);
    EXPECT_EQ(textoEm(notas[0], "OBSERVACAO"), QStringLiteral("Conserto & revisao <motor> ]]> \"ok\""));
    EXPECT_EQ(textoEm(notas[0], "LOTE"), QStringLiteral("9"));
    EXPECT_EQ(textoEm(notas[0], "TOMADOR/NOMERAZAO"), QStringLiteral("Cliente D'Avila & Filhos"));
    EXPECT_EQ(textoEm(notas[1], "DATAEMISSAO"), QStringLiteral("02/04/2025"));
    conferirRpsSalvo(kSmart4);
    conferirSemSegredos();
}

// The digest of the password: always the same 32 lower-case digits for the same password (known vectors).
TEST_F(Smart4, DigestoDaSenha)
{
    EXPECT_EQ(TZUDaNFSeProviderSmart4::DigestoSenha(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(TZUDaNFSeProviderSmart4::DigestoSenha(QString::fromLatin1(kSenhaTeste)), QString::fromLatin1(kDigesto));
    EXPECT_EQ(TZUDaNFSeProviderSmart4::DigestoSenha(QStringLiteral("senhaé")), QStringLiteral("12dc743cc3dadeaecac3cb9a05500dd2"));
}

// The town's inconsistencies each an error with its text; a reply without its message, an HTML page and a SOAP fault
// are failures.
TEST_F(Smart4, InconsistenciasEFalhas)
{
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta(QStringLiteral("<NFSE><INCONSISTENCIA><ERRO>CNPJ &amp; IM inválidos</ERRO></INCONSISTENCIA>"
                                               "<INCONSISTENCIA><ERRO>Data inválida</ERRO></INCONSISTENCIA></NFSE>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 2);
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & IM inválidos"));
    EXPECT_EQ(r.Erros[1].Codigo, QString());
    EXPECT_TRUE(r.Protocolo.isEmpty());

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, QStringLiteral("<ExecuteResponse xmlns=\"urn:x\"/>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responderFalha(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, QStringLiteral("soap:Server"), QStringLiteral("Falha"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
}

// The batch's reply is lost after the town took it: the query by RPS (in the batch the RPS went in) finds the note,
// and the batch went once.
TEST_F(Smart4, RespostaPerdidaConsultaPorRps)
{
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    atrasar(QStringLiteral("RecepcionarSincrono"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta(QStringLiteral("<NFSE>") + notaDevolvida("301", "7") + QStringLiteral("</NFSE>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("CV301"));
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 1);
    EXPECT_EQ(textoEm(raizDo(QStringLiteral("ConsultarNFSeRps")), "Operacao"), QStringLiteral("3"));
    const XmlNode m = webxml(QStringLiteral("ConsultarNFSeRps"));
    EXPECT_EQ(filhos(m.childByLocalName(QStringLiteral("IDENTIFICACAO"))), QStringLiteral("INSCRICAO,LOTE,RPS"));
    EXPECT_EQ(textoEm(m, "IDENTIFICACAO/LOTE") + QLatin1Char('/') + textoEm(m, "IDENTIFICACAO/RPS"), QStringLiteral("9/7"));

    // An RPS the component does not hold has no batch to be asked in.
    nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X111")});
    conferirSemSegredos();
}

// The batch query loads every note of the reply; none is X203. The cancellation names the batch and the RPS.
TEST_F(Smart4, ConsultaDeLoteECancelamento)
{
    nfse.ConsultarLoteRps(QString(), QString());
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X111")});
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta(QStringLiteral("<NFSE>") + notaDevolvida("301", "7") + notaDevolvida("302", "8") + notaDevolvida("303", "9")
                                + QStringLiteral("</NFSE>")));
    nfse.ConsultarLoteRps(QString(), QStringLiteral("9"));
    ASSERT_TRUE(nfse.WebService().ConsultaLoteRps.Sucesso) << primeiroErro(nfse.WebService().ConsultaLoteRps);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 3);
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, resposta(QStringLiteral("<NFSE/>")));
    nfse.ConsultarLoteRps(QString(), QStringLiteral("9"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X203")});

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X102")});
    c.NumeroRps = 7;
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X111")});
    c.NumeroLote = QStringLiteral("9");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta(QStringLiteral("Nota cancelada")));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    EXPECT_EQ(textoEm(raizDo(QStringLiteral("CancelarNFSe")), "Operacao"), QStringLiteral("2"));
    EXPECT_EQ(textoEm(webxml(QStringLiteral("CancelarNFSe")), "IDENTIFICACAO/RPS"), QStringLiteral("7"));
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, QStringLiteral("<ExecuteResponse xmlns=\"urn:x\"/>"));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
}

// The layout: the place of the service, the customer's kind, the hour, the services; the reader takes the dates day
// first whatever the locale, the competence, the link, the cancellation by its reason alone, the services replaced.
TEST_F(Smart4, Leiaute)
{
    TNotaFiscal& n = nota(QStringLiteral("7"));
    documento = XmlDocument::parse(n.GerarXML());
    XmlNode d = documento.root();
    EXPECT_EQ(textoEm(d, "LOCAL"), QStringLiteral("D"));
    EXPECT_EQ(textoEm(d, "UFFORA"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(d, "HORAEMISSAO"), QStringLiteral("10:00:00"));
    EXPECT_EQ(textoEm(d, "TOMADOR/NATUREZA"), QStringLiteral("F"));
    n.NFSe().Servico.MunicipioIncidencia = 3550308;
    n.NFSe().Servico.UFPrestacao = QStringLiteral("SP");
    n.NFSe().DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    n.NFSe().Tomador.IdentificacaoTomador.CpfCnpj.clear();
    for (int i = 0; i < 10; ++i)
        n.NFSe().Servico.ItemServico.New().Descricao = QStringLiteral("x");
    QString alertas;
    QString xml;
    ASSERT_TRUE(nfse.Provider()->GerarXml(n.NFSe(), xml, alertas));
    documento = XmlDocument::parse(xml);
    d = documento.root();
    EXPECT_EQ(textoEm(d, "LOCAL") + textoEm(d, "UFFORA") + textoEm(d, "MUNICIPIOFORA"), QStringLiteral("FSP3550308"));
    EXPECT_EQ(textoEm(d, "HORAEMISSAO"), QString());
    EXPECT_EQ(textoEm(d, "TOMADOR/NATUREZA"), QStringLiteral("J"));
    EXPECT_EQ(d.childByLocalName(QStringLiteral("SERVICOS")).childElements(QStringLiteral("SERVICO")).size(), 11);
    EXPECT_TRUE(alertas.contains(QStringLiteral("Máximo 10"))) << alertas.toStdString();

    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    lida.NFSe().Servico.ItemServico.New().Descricao = QStringLiteral("antigo");
    const bool ok = lida.LerXML(notaDevolvida("301", "7"));
    QLocale::setDefault(antes);
    ASSERT_TRUE(ok);
    const TNFSe& r = lida.NFSe();
    EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(r.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    EXPECT_EQ(r.Competencia, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(r.Link, QStringLiteral("https://s4.teste/n?c=301&v=2"));
    EXPECT_EQ(r.Servico.Valores.OutrasRetencoes, Decimal::parse(u"1.5"));
    EXPECT_EQ(r.Servico.Valores.ValorIssRetido, Decimal::parse(u"2"));
    ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(r.Servico.ItemServico[0].ValorTotal, Decimal::parse(u"100"));
    EXPECT_EQ(r.SituacaoNfse, TStatusNFSe::snNormal);

    TNotaFiscal& cancelada = nfse.NotasFiscais().New();
    ASSERT_TRUE(cancelada.LerXML(QStringLiteral("<NOTA><COD>5</COD><MOTIVOCANCEL>Erro</MOTIVOCANCEL><MESCOMP>0</MESCOMP></NOTA>")));
    EXPECT_EQ(cancelada.NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_TRUE(cancelada.NFSe().NfseCancelamento.Sucesso);
    EXPECT_FALSE(cancelada.NFSe().NfseCancelamento.DataHora.isValid());

    // The layout's own RPS reads back as an RPS, its date day first.
    TNotaFiscal& rps = nfse.NotasFiscais().New();
    ASSERT_TRUE(rps.LerXML(xml));
    EXPECT_EQ(rps.NFSe().tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(rps.NFSe().IdentificacaoRps.Numero, QStringLiteral("7"));
    EXPECT_EQ(rps.NFSe().DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
