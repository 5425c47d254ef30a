// The answers that carry NFS-e: every note an entry read by the document reader, the answer's batch,
// protocol and situation, and each message of the town exactly once.
#include "XmlTeste.h"

#include "fiscal/nfse-legacy/readers/pnfsLerListaNFSe.h"

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;
using teste::dia;

// The whole part counts days and the fraction is the time of day: 0.75 of 24 hours is 18:00. A
// fixed clock keeps expectations that depend on the current date repeatable, such as the Governa
// date of receipt below.
constexpr double kAgora = 45366.75; // 15/03/2024 18:00

// Holds the reader's results after the reader itself is gone. The protocol and situation here
// belong to the answer as a whole; each note in the list carries its own, and the tests compare
// both.
struct Lido {
    bool ok = false;
    TListaNFSe lista;
    QString protocolo;
    QString situacao;
};

// Builds a new reader for each answer, so nothing read in one case can reach the next. The town
// system, the clock and the text have to be set before LerXml runs, and the results are taken only
// after it.
Lido le(P provedor, const QString& xml)
{
    TRetornoNFSe r;
    r.Provedor = provedor;
    r.Agora = kAgora;
    r.setArquivo(xml);
    Lido l;
    // The outcome is stored, not asserted, because a failed read may still leave notes and
    // messages that the tests want to look at.
    l.ok = r.LerXml();
    l.lista = r.ListaNFSe;
    l.protocolo = r.Protocolo;
    l.situacao = r.Situacao;
    return l;
}

// Makes one small note that differs from its siblings only by number: "12" gives Numero 12 and
// verification code CV12, since %1 stands in two places. Both arguments go in with a single arg
// call, so a percent sign inside the extra text is not taken for a placeholder. That text lands
// after Servico, still inside InfNfse.
QString comp(const char* numero, const char* extra = "")
{
    return QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>%1</Numero><CodigoVerificacao>CV%1</CodigoVerificacao>"
                          "<DataEmissao>2024-03-05T10:00:00</DataEmissao><Servico><Valores><ValorServicos>100.00</ValorServicos>"
                          "</Valores><ItemListaServico>0101</ItemListaServico></Servico>%2</InfNfse></Nfse></CompNfse>")
        .arg(QLatin1String(numero), QString::fromUtf8(extra));
}

TEST(NFSeLegadoListaNFSe, EachNoteOfTheAnswerAnEntry)
{
    const Lido r = le(P::proGINFES, QStringLiteral("<ConsultarNfseResposta><ListaNfse>") + comp("11") + comp("12") +
                                        QStringLiteral("</ListaNfse></ConsultarNfseResposta>"));
    EXPECT_TRUE(r.ok);
    // The size is asserted, not merely expected, because the lines below index the list. A failed
    // ASSERT leaves the whole test, so the later towns in the same test are then not checked.
    ASSERT_EQ(r.lista.CompNFSe.size(), 2);
    EXPECT_EQ(r.lista.CompNFSe[0].NFSe.Numero, "11");
    EXPECT_EQ(r.lista.CompNFSe[1].NFSe.Numero, "12");
    EXPECT_EQ(r.lista.CompNFSe[1].NFSe.CodigoVerificacao, "CV12");
    EXPECT_EQ(r.lista.CompNFSe[0].NFSe.Servico.Valores.ValorServicos, Moeda(100));
    EXPECT_EQ(r.lista.CompNFSe[0].NFSe.DataEmissao, dia(2024, 3, 5, 10));
    EXPECT_TRUE(r.lista.CompNFSe[0].NFSe.XML.startsWith("<Nfse")) << "the inner text of its CompNfse";
    EXPECT_EQ(r.lista.CompNFSe[0].NFSe.Protocolo, "0") << "no protocol in the answer";
    // The answer has neither a Situacao nor a Protocolo tag, so "4" and "0" are values the reader
    // has to supply for this kind of answer.
    EXPECT_EQ(r.situacao, "4");
    EXPECT_EQ(r.protocolo, "0");

    // There is no ListaNfse here: the note stands beside the batch number, protocol and situation.
    // Those three occur once in the answer, outside the note, and must be carried into the note's
    // entry.
    const Lido direto = le(P::proGINFES, QStringLiteral("<ConsultarLoteRpsResposta><NumeroLote>77</NumeroLote>"
                                                        "<Protocolo>P9</Protocolo><Situacao>3</Situacao>") +
                                             comp("13") + QStringLiteral("</ConsultarLoteRpsResposta>"));
    ASSERT_EQ(direto.lista.CompNFSe.size(), 1) << "the notes right under the root";
    EXPECT_EQ(direto.lista.CompNFSe[0].NFSe.NumeroLote, "77");
    EXPECT_EQ(direto.lista.CompNFSe[0].NFSe.Protocolo, "P9");
    EXPECT_EQ(direto.lista.CompNFSe[0].NFSe.Situacao, "3");

    const Lido conam = le(P::proCONAM, QStringLiteral("<Sdt_consultanotasprotocoloout><XML_Notas><Reg20><Reg20Item>"
                                                      "<NumNf>5</NumNf><SitNf>2</SitNf><DtEmi>05/03/2024</DtEmi>"
                                                      "</Reg20Item></Reg20></XML_Notas></Sdt_consultanotasprotocoloout>"));
    // value(0) gives an empty message when the list has none, so printing the reason of a failure
    // cannot itself index out of range.
    ASSERT_EQ(conam.lista.CompNFSe.size(), 1) << conam.lista.MsgRetorno.value(0).Mensagem.toStdString();
    // One tag feeds two fields: SitNf 2 marks the note as cancelled and is also kept as the text
    // "2".
    EXPECT_EQ(conam.lista.CompNFSe[0].NFSe.Cancelada, TnfseSimNao::snSim);
    EXPECT_EQ(conam.lista.CompNFSe[0].NFSe.Situacao, "2");

    // The answer holds only a batch number and a protocol, yet one entry is expected, so that both
    // can reach the caller through the list of notes.
    const Lido tecnos = le(P::ProTecnos, QStringLiteral("<EnviarLoteRpsSincronoResposta><NumeroLote>8</NumeroLote>"
                                                        "<Protocolo>PR</Protocolo></EnviarLoteRpsSincronoResposta>"));
    EXPECT_TRUE(tecnos.ok);
    ASSERT_EQ(tecnos.lista.CompNFSe.size(), 1);
    EXPECT_EQ(tecnos.lista.CompNFSe[0].NFSe.NumeroLote, "8");
    EXPECT_EQ(tecnos.lista.CompNFSe[0].NFSe.Protocolo, "PR");

    const Lido parcelas = le(P::proInfiscv11, QStringLiteral(
        "<resPedidoLoteNFSe><NFS-e><infNFSe versao=\"1.1\"><Id><nNFS-e>4</nNFS-e><dEmi>2024-03-05</dEmi><hEmi>10:00</hEmi>"
        "<cancelada>N</cancelada></Id><faturas><fat><nFat>1</nFat><dVenc>2024-04-05</dVenc><vFat>50.00</vFat></fat>"
        "<fat><nFat>2</nFat><dVenc>2024-05-05</dVenc><vFat>50.00</vFat></fat></faturas></infNFSe></NFS-e></resPedidoLoteNFSe>"));
    ASSERT_EQ(parcelas.lista.CompNFSe.size(), 1);
    // The reference points into parcelas, which lives until the end of the test.
    const TNFSe& p = parcelas.lista.CompNFSe[0].NFSe;
    EXPECT_EQ(p.Numero, "4");
    ASSERT_EQ(p.CondicaoPagamento.Parcelas.Count(), 2);
    // Items counts from zero, so index 1 is the second instalment: due on 2024-05-05, worth 50.00.
    EXPECT_EQ(p.CondicaoPagamento.Parcelas.Items(1).DataVencimento, dia(2024, 5, 5));
    EXPECT_EQ(p.CondicaoPagamento.Parcelas.Items(1).Valor, Moeda(50));
}

TEST(NFSeLegadoListaNFSe, FaultsAreAFailedResultWithTheirReason)
{
    // The page is cut off with its tags still open. It has to end as a failed result with one
    // message and no entry.
    const Lido html = le(P::proGINFES, QStringLiteral("<html><body>502 Bad Gateway"));
    EXPECT_FALSE(html.ok);
    ASSERT_EQ(html.lista.MsgRetorno.size(), 1);
    EXPECT_TRUE(html.lista.CompNFSe.isEmpty());
    EXPECT_FALSE(le(P::proGINFES, QString()).ok) << "an empty answer";

    // The first note is good and the second has "xx" for its month. The good one stays in the list
    // while the result as a whole fails, so a caller can meet notes even when ok is false.
    const Lido data = le(P::proGINFES, QStringLiteral("<ConsultarNfseResposta><ListaNfse>") + comp("1") +
                                           QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>2</Numero><DataEmissao>2024-xx-01"
                                                          "</DataEmissao></InfNfse></Nfse></CompNfse></ListaNfse></ConsultarNfseResposta>"));
    EXPECT_FALSE(data.ok) << "the last note could not be read";
    ASSERT_EQ(data.lista.CompNFSe.size(), 1);
    ASSERT_EQ(data.lista.MsgRetorno.size(), 1);
    // Only the field name is looked for, which leaves the rest of the wording free to change.
    EXPECT_TRUE(data.lista.MsgRetorno[0].Mensagem.contains(QLatin1String("DataEmissao")));
}

TEST(NFSeLegadoListaNFSe, EachMessageOnce)
{
    // Two sources of messages in one envelope: the town's own list and the SOAP fault. The list
    // comes first and the fault last, and the fault must not inherit the correction "C" of an
    // earlier message.
    const Lido abrasf = le(P::proGINFES, QStringLiteral(
        "<Envelope><Body><EnviarLoteRpsResposta><ListaMensagemRetorno>"
        "<MensagemRetorno><Codigo>E1</Codigo><Mensagem>Um</Mensagem><Correcao>C</Correcao></MensagemRetorno>"
        "<MensagemRetorno><Codigo>E2</Codigo><Mensagem>Dois</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
        "</EnviarLoteRpsResposta><Fault><faultcode>F</faultcode><faultstring>Falha</faultstring></Fault></Body></Envelope>"));
    ASSERT_EQ(abrasf.lista.MsgRetorno.size(), 3);
    EXPECT_EQ(abrasf.lista.MsgRetorno[0].Codigo, "E1");
    EXPECT_EQ(abrasf.lista.MsgRetorno[0].Correcao, "C");
    EXPECT_EQ(abrasf.lista.MsgRetorno[1].Codigo, "E2");
    EXPECT_EQ(abrasf.lista.MsgRetorno[2].Mensagem, "Falha");
    EXPECT_TRUE(abrasf.lista.MsgRetorno[2].Correcao.isEmpty());

    // Errors and alerts end up in one list, errors first, so the alert with code 3 is at index 2.
    const Lido erros = le(P::proBetha, QStringLiteral(
        "<mensagemRetorno><listaErros><erro><cdMensagem>1</cdMensagem><dsMensagem>a</dsMensagem></erro>"
        "<erro><cdMensagem>2</cdMensagem><dsMensagem>b</dsMensagem></erro></listaErros>"
        "<listaAlertas><alerta><cdMensagem>3</cdMensagem><dsMensagem>c</dsMensagem></alerta></listaAlertas></mensagemRetorno>"));
    ASSERT_EQ(erros.lista.MsgRetorno.size(), 3);
    EXPECT_EQ(erros.lista.MsgRetorno[2].Codigo, "3");

    // Several steps look for errors by these names: each error still gives one message, with its keys.
    const Lido dsf = le(P::proIssDSF, QStringLiteral(
        "<RetornoEnvioRPS><Cabecalho><Sucesso>false</Sucesso></Cabecalho><Erros>"
        "<Erro><Codigo>203</Codigo><Descricao>RPS duplicado</Descricao><ChaveRPS><InscricaoPrestador>9</InscricaoPrestador>"
        "<SerieRPS>A</SerieRPS><NumeroRPS>57</NumeroRPS></ChaveRPS></Erro>"
        "<Erro><Codigo>204</Codigo><Descricao>Outro</Descricao></Erro></Erros></RetornoEnvioRPS>"));
    // Two Erro elements must give exactly two messages; a step that added them again would raise
    // this count.
    ASSERT_EQ(dsf.lista.MsgRetorno.size(), 2);
    EXPECT_EQ(dsf.lista.MsgRetorno[0].Codigo, "203");
    // The RPS key belongs to the error that encloses it, here number 57 with error 203.
    EXPECT_EQ(dsf.lista.MsgRetorno[0].ChaveNFeRPS.NumeroRPS, "57");
    EXPECT_EQ(dsf.lista.MsgRetorno[1].Mensagem, "Outro");
    EXPECT_EQ(dsf.lista.Sucesso, "false");

    // An RPS reported as already imported still counts as success. The two messages come from the
    // cancellation block instead: SitCan S gives the first and DatCan the second.
    const Lido governa = le(P::proGoverna, QStringLiteral(
        "<Retorno><DesOco>RPS já Importado</DesOco><InfRetConsultaNotCan><SitCan>S</SitCan><DatCan>05/03/2024</DatCan>"
        "</InfRetConsultaNotCan></Retorno>"));
    EXPECT_TRUE(governa.ok);
    ASSERT_EQ(governa.lista.MsgRetorno.size(), 2);
    EXPECT_EQ(governa.lista.MsgRetorno[0].Mensagem, "Nota cancelada!");
    EXPECT_EQ(governa.lista.MsgRetorno[1].Mensagem, "Data de Cancelamento: 05/03/2024");
    ASSERT_EQ(governa.lista.CompNFSe.size(), 1);
    // The answer has no date of receipt, so it comes from the reader's clock with the time
    // dropped: 45366.75 becomes 45366, which is 15/03/2024.
    EXPECT_EQ(governa.lista.CompNFSe[0].NFSe.dhRecebimento, dia(2024, 3, 15));

    const Lido webfisco = le(P::proWebFisco, QStringLiteral(
        "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><item xsi:type=\"tns:EnvNfe\"><okk>OK</okk></item>"
        "<item xsi:type=\"tns:EnvNfe\"><okk>Senha invalida</okk></item></r>"));
    // Each item gives a message, even the one that succeeded: the text OK becomes code A0000 and
    // other text, as here, becomes Erro. A filled message list is therefore no proof of failure
    // for this town.
    ASSERT_EQ(webfisco.lista.MsgRetorno.size(), 2);
    EXPECT_EQ(webfisco.lista.MsgRetorno[0].Codigo, "A0000");
    EXPECT_EQ(webfisco.lista.MsgRetorno[1].Codigo, "Erro");
}

TEST(NFSeLegadoListaNFSe, AnswersWithoutADocument)
{
    // No note document is present; the entry is put together from loose tags under the root.
    const Lido ipm = le(P::proIPM, QStringLiteral(
        "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>321</numero_nfse>"
        "<cod_verificador_autenticidade>ABC</cod_verificador_autenticidade><data_nfse>05/03/2024</data_nfse>"
        "<hora_nfse>10:20:30</hora_nfse><link_nfse>http://x/321</link_nfse>"
        "<situacao_descricao_nfse>Emitida</situacao_descricao_nfse></retorno>"));
    EXPECT_TRUE(ipm.ok);
    // The success code 00001 must not turn up as a message.
    EXPECT_TRUE(ipm.lista.MsgRetorno.isEmpty());
    ASSERT_EQ(ipm.lista.CompNFSe.size(), 1);
    const TNFSe& n = ipm.lista.CompNFSe[0].NFSe;
    EXPECT_EQ(n.Numero, "321");
    // The date and the hour arrive in separate tags and are joined into one moment, while
    // Competencia keeps the date text as received.
    EXPECT_EQ(n.DataEmissao, dia(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(n.Competencia, "05/03/2024");
    EXPECT_EQ(n.CodigoVerificacao, "ABC");
    EXPECT_EQ(n.Link, "http://x/321");
    EXPECT_EQ(ipm.lista.ChaveNFeRPS.Numero, "321");

    // With erro as the root in place of retorno, the reader supplies code 00002 itself and carries
    // the town's text inside the message.
    const Lido semRetorno = le(P::proIPM, QStringLiteral("<erro>Falha geral</erro>"));
    ASSERT_EQ(semRetorno.lista.MsgRetorno.size(), 1);
    EXPECT_EQ(semRetorno.lista.MsgRetorno[0].Codigo, "00002");
    EXPECT_TRUE(semRetorno.lista.MsgRetorno[0].Mensagem.contains(QLatin1String("Falha geral")));

    const Lido sigiss = le(P::proSigIss, QStringLiteral(
        "<RetornoNota><Resultado>1</Resultado><Nota>88</Nota><LinkImpressao>http://x/88</LinkImpressao></RetornoNota>"));
    EXPECT_TRUE(sigiss.ok);
    ASSERT_EQ(sigiss.lista.CompNFSe.size(), 1);
    EXPECT_EQ(sigiss.lista.CompNFSe[0].NFSe.Numero, "88");

    // The XML is well formed, but the town says that the note does not exist, and this alone makes
    // the result a failure with code 0.
    const Lido giap = le(P::proGiap, QStringLiteral("<consultaResposta><notaExiste>Nao</notaExiste></consultaResposta>"));
    EXPECT_FALSE(giap.ok);
    ASSERT_EQ(giap.lista.MsgRetorno.size(), 1);
    EXPECT_EQ(giap.lista.MsgRetorno[0].Codigo, "0");
}

} // namespace
} // namespace kiv::fiscal::nfselegado
