// The cancellation answers of every layout family read into one result: date, success, echo and messages.
#include "fiscal/nfse-legacy/readers/pnfsCancNfseResposta.h"

#include <QDate>

#include <functional>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;

// Day 45300 is 9 January 2024 and the half is noon. The fraction matters: a layout that keeps the
// day alone gives 45300, which the checks can tell from the full moment.
constexpr double kAgora = 45300.5; // the call's "now"

// Holds the reader's result by value, because the reader itself is a local of le() and is gone
// when the checks run.
struct Lido {
    bool ok = false;
    TInfCanc inf;
};

// Reads one answer with a fresh reader, so nothing is carried from one case to the next. The
// provider, the moment and the text must all be in place before LerXml, which picks the layout by
// the provider.
Lido le(P provedor, const QString& xml)
{
    TretCancNFSe r;
    r.Provedor = provedor;
    // Some layouts date the cancellation with the moment of the call. Fixing it here makes those
    // dates predictable.
    r.Agora = kAgora;
    r.setArquivo(xml);
    Lido l;
    l.ok = r.LerXml();
    l.inf = r.InfCanc;
    return l;
}

// Flattens the messages into short texts so that content and order can be compared at once: code,
// slash, message, with an exclamation mark in front of an alert. A message without a code begins
// with the slash, and an alert without one with "!/". The correction text is left out.
QStringList codigos(const TInfCanc& i)
{
    QStringList c;
    for (const auto& m : i.MsgRetorno)
        c << (m.Alerta ? QStringLiteral("!") : QString()) + m.Codigo + QLatin1Char('/') + m.Mensagem;
    return c;
}

// Builds a date in the form the reader returns, days since 30 December 1899 plus the part of the
// day gone by. For 12 April 2024 at 08:00 that is 45394 + 28800/86400, about 45394.3333.
double dia(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDate(1899, 12, 30).daysTo(QDate(a, m, d)) + (h * 3600 + mi * 60 + s) / 86400.0;
}

TEST(NFSeLegadoRespostaCancelamento, ByLayout)
{
    // The expected result of reading one answer per row. A refusal may still be a successful
    // reading: the ABRASF refusal returns true with its messages, while the IPM refusal returns
    // false. The success text is kept as each layout gives it, so "TRUE", "S", "2" and "false" all
    // appear.
    const struct {
        const char* nome;
        P provedor;
        const char* xml;
        bool ok;
        // Zero means that the reading gives no date, either because the answer has none or because
        // that layout does not take one from the call.
        double dataHora;
        const char* sucesso;
        // In the order they must come out. The ISSDSF row has its alert first and the Equiplano
        // row has its alert last, so the order belongs to the layout.
        QStringList mensagens;
    } casos[] = {
        {"ABRASF confirmation", P::proABRASFv2,
         "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao Id=\"c1\"><Pedido>"
         "<InfPedidoCancelamento Id=\"p9\"><IdentificacaoNfse><Numero>77</Numero><CpfCnpj><Cnpj>123</Cnpj></CpfCnpj>"
         "<CodigoMunicipio>3136702</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
         "</InfPedidoCancelamento></Pedido><DataHora>2024-04-12T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
         "</RetCancelamento></CancelarNfseResposta>",
         true, dia(2024, 4, 12, 8), "", {}},
        {"ABRASF refusal in a list", P::proABRASFv1,
         "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Nota ja cancelada &amp; paga"
         "</Mensagem><Correcao>-</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E80</Codigo><Mensagem>Outra</Mensagem>"
         "</MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>",
         true, 0, "", {"E79/Nota ja cancelada & paga", "E80/Outra"}},
        {"ABRASF list outside the root, read once", P::proABRASFv2,
         "<Resposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Fora</Mensagem></MensagemRetorno>"
         "</ListaMensagemRetorno></Resposta>",
         true, 0, "", {"E1/Fora"}},
        {"SOAP fault", P::proABRASFv1,
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>soap:Server"
         "</faultcode><faultstring>Falhou</faultstring></soap:Fault></soap:Body></soap:Envelope>",
         true, 0, "", {"soap:Server/Falhou"}},
        {"nothing known", P::proABRASFv1, "<Qualquer/>", true, 0, "", {}},
        {"Ginfes TRUE in any case", P::proGINFES,
         "<ns2:CancelarNfseResposta xmlns:ns2=\"x\"><ns2:Sucesso>TRUE</ns2:Sucesso><ns2:DataHora>2024-05-01T10:00:00</ns2:DataHora>"
         "<ns2:MensagemRetorno><ns2:Mensagem>Nota CANCELADA COM SUCESSO</ns2:Mensagem></ns2:MensagemRetorno></ns2:CancelarNfseResposta>",
         true, dia(2024, 5, 1, 10), "TRUE", {}},
        {"Elotech compact date", P::proElotech,
         "<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento><ConfirmacaoCancelamento><DataHora>20240601131415</DataHora>"
         "</ConfirmacaoCancelamento></NfseCancelamento></tcRetCancelamento></CancelarNfseResposta>",
         true, dia(2024, 6, 1, 13, 14, 15), "S", {}},
        {"Adm code 05", P::proAdm,
         "<CancelarNfseEnvioResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>05</Codigo><Mensagem>Nota cancelada com SUCESSO"
         "</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno>"
         "</ListaMensagemRetorno></CancelarNfseEnvioResposta>",
         true, 0, "S", {"A1/Aviso"}},
        {"Centi status 3", P::proCenti, "<CancelarNfseResposta><Status>3</Status></CancelarNfseResposta>", true, 0, "S", {}},
        {"SimplISS code is the success", P::proSimplISS,
         "<CancelarNfseResposta><CodigoCancelamento>2</CodigoCancelamento></CancelarNfseResposta>", true, 0, "2", {}},
        {"ISSDSF alert before error", P::proIssDSF,
         "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>S</Sucesso></Cabecalho><Alertas><Alerta><Codigo>1</Codigo><Descricao>a"
         "</Descricao></Alerta></Alertas><Erros><Erro><Codigo>2</Codigo><Descricao>b</Descricao></Erro></Erros>"
         "</RetornoCancelamentoNFSe>",
         true, 45300, "S", {"!1/a", "2/b"}},
        {"ISSDSF without root", P::proSiat, "<Outro/>", false, 0, "", {}},
        {"Equiplano alerts after errors", P::proEquiplano,
         "<es><sucesso>false</sucesso><mensagemRetorno><listaErros><erro><cdMensagem>1</cdMensagem><dsMensagem>x</dsMensagem></erro>"
         "<erro><cdMensagem>2</cdMensagem><dsMensagem>y</dsMensagem></erro></listaErros><listaAlertas><alerta><cdMensagem>3"
         "</cdMensagem><dsMensagem>z</dsMensagem></alerta></listaAlertas></mensagemRetorno></es>",
         true, 0, "false", {"1/x", "2/y", "!3/z"}},
        {"Infisc refusal", P::proInfisc,
         "<resCancelaNFSe><sit>200</sit><mot>E123Error recusada</mot><CNPJ>1</CNPJ><dhRecbto>2024-01-01</dhRecbto></resCancelaNFSe>",
         true, 0, "200", {"123/E123Error recusada CNPJ 1 DATA 2024-01-01"}},
        {"IPM success", P::proIPM, "<retorno><mensagem><codigo>00001 - Cancelada</codigo></mensagem></retorno>", true, kAgora,
         "True", {}},
        {"IPM refusal", P::proIPM, "<retorno><mensagem><codigo>00102 - Nao encontrada</codigo></mensagem></retorno>", false, 0,
         "False", {"00102/Nao encontrada"}},
        {"SigIss without error list", P::proSigIss, "<RetornoNota><Resultado>0</Resultado></RetornoNota>", false, 0, "",
         {"0/Nota Não Existe"}},
        {"Governa already cancelled", P::proGoverna,
         "<RetornoLoteCancelamento><InfRetNotCan><FlgRet>F</FlgRet><DesOco>Nota ja cancelada</DesOco></InfRetNotCan>"
         "<InfRetNotCan><FlgRet>F</FlgRet><DesOco>OK!</DesOco></InfRetNotCan></RetornoLoteCancelamento>",
         true, kAgora, "F", {"!/Nota ja cancelada"}},
        {"CONAM refusal still dated", P::proCONAM,
         "<Sdt_retornocancelanfe><Retorno>false</Retorno><Messages><Message><Id>9</Id><Description>Nao</Description></Message>"
         "</Messages></Sdt_retornocancelanfe>",
         true, kAgora, "false", {"9/Nao"}},
        {"eGoverne success", P::proEgoverneISS, "<CancelarResponse><Erro>false</Erro></CancelarResponse>", true, 0, "true", {}},
        {"Giap refusal from the attributes", P::proGiap,
         "<nfeResposta><notaFiscal><statusEmissao>400</statusEmissao><messages code=\"E7\" message=\"Falhou: corrija\"/>"
         "</notaFiscal></nfeResposta>",
         false, 0, "", {"E7/Falhou"}},
        {"NFSeBrasil reads nothing", P::proNFSeBrasil, "<x/>", false, 0, "", {}},
        {"not a document", P::proABRASFv2, "<CancelarNfseResposta>", false, 0, "", {"/Resposta inválida do webservice"}},
    };
    // The texts go through fromUtf8 because some expected messages have accents.
    for (const auto& c : casos) {
        const Lido l = le(c.provedor, QString::fromUtf8(c.xml));
        EXPECT_EQ(l.ok, c.ok) << c.nome;
        // A millionth of a day is under a tenth of a second, while one second is about 0.0000116,
        // so the tolerance absorbs rounding but still catches a date that is one second off.
        EXPECT_NEAR(l.inf.DataHora, c.dataHora, 1e-6) << c.nome;
        EXPECT_EQ(l.inf.Sucesso, QString::fromUtf8(c.sucesso)) << c.nome;
        QStringList m = codigos(l.inf);
        // The message for a malformed document goes on with details after the fixed words. When
        // that row is expected and exactly one message came, it is cut to the expected length, so
        // only the fixed part is compared; a different number of messages is left whole and fails
        // below.
        if (c.mensagens.size() == 1 && c.mensagens.first().endsWith(QLatin1String("webservice")) && m.size() == 1)
            m.first() = m.first().left(c.mensagens.first().size());
        // Some rows also show what is dropped or built. Adm's code 05 with its success text sets
        // "S" and is not listed, while A1 is. Governa's "OK!" adds no message. Infisc's "E123Error
        // recusada" gives the code 123, keeps the reason whole and adds the CNPJ and the date
        // behind it.
        EXPECT_EQ(m, c.mensagens) << c.nome << ": " << m.join(QLatin1Char('|')).toStdString();
    }
    // Reads the first row again for the fields the table has no column for, so the ABRASF
    // confirmation must stay at the top of the table.
    const Lido eco = le(P::proABRASFv2, QString::fromUtf8(casos[0].xml));
    EXPECT_EQ(eco.inf.Pedido.IdentificacaoNfse.Numero, "77");
    // In this answer the number sits in a Cnpj element inside CpfCnpj; the ISSNet case below has
    // it directly in CpfCnpj, and both end up in the same field.
    EXPECT_EQ(eco.inf.Pedido.IdentificacaoNfse.Cnpj, "123");
    EXPECT_EQ(eco.inf.Pedido.IdentificacaoNfse.CodigoMunicipio, "3136702");
    // Two different Id attributes are kept apart: p9 comes from the request's information and c1,
    // checked next, from the confirmation around it.
    EXPECT_EQ(eco.inf.Pedido.InfID.ID, "p9");
    EXPECT_EQ(eco.inf.Confirmacao, "c1");
    EXPECT_EQ(eco.inf.Pedido.CodigoCancelamento, "1");
}

// The branches the table above leaves out, with what each takes besides its date, success and messages.
TEST(NFSeLegadoRespostaCancelamento, WhatEachLayoutEchoes)
{
    // These layouts fill different fields, so a row carries its own check instead of columns of
    // expected values.
    const struct {
        const char* nome;
        P provedor;
        const char* xml;
        bool ok;
        // Receives what was read and the case's name, which is added to the failure texts because
        // the lambdas are shared by one loop.
        std::function<void(const TInfCanc&, const char*)> confere;
    } casos[] = {
        {"ISSNet: its confirmation and its echo", P::proISSNet,
         "<CancelarNfseResposta><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>5</Numero>"
         "<CpfCnpj>123</CpfCnpj><InscricaoMunicipal>9</InscricaoMunicipal></IdentificacaoNfse></InfPedidoCancelamento></Pedido>"
         "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2024-05-01T10:00:00</DataHora></InfConfirmacaoCancelamento>"
         "</Confirmacao><ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>m</Mensagem></MensagemRetorno>"
         "</ListaMensagemRetorno></CancelarNfseResposta>",
         true,
         [](const TInfCanc& i, const char* c) {
             // Date and success come from InfConfirmacaoCancelamento, beside the request and not
             // around it.
             EXPECT_NEAR(i.DataHora, dia(2024, 5, 1, 10), 1e-6) << c;
             EXPECT_EQ(i.Sucesso, "true") << c;
             EXPECT_EQ(i.Pedido.IdentificacaoNfse.Numero, "5") << c;
             EXPECT_EQ(i.Pedido.IdentificacaoNfse.Cnpj, "123") << c;
             EXPECT_EQ(i.Pedido.IdentificacaoNfse.InscricaoMunicipal, "9") << c;
             // A confirmed cancellation can still bring messages; success does not stop the list
             // from being read.
             EXPECT_EQ(codigos(i), QStringList{"A1/m"}) << c;
         }},
        {"Ginfes keeps its success text", P::proGINFES,
         "<CancelarNfseResposta><Sucesso>true</Sucesso><DataHora>2024-05-01T10:00:00</DataHora><Mensagem>ok</Mensagem>"
         "</CancelarNfseResposta>",
         true, [](const TInfCanc& i, const char* c) { EXPECT_EQ(i.MsgCanc, "ok") << c; }},
        {"SpeedGov does not", P::proSpeedGov,
         "<CancelarNfseResposta><Sucesso>true</Sucesso><DataHora>2024-05-01T10:00:00</DataHora><Mensagem>ok</Mensagem>"
         "</CancelarNfseResposta>",
         true,
         [](const TInfCanc& i, const char* c) {
             // The answer is the same as in the Ginfes case above. The date is taken alike, but
             // the text "ok" is not kept.
             EXPECT_NEAR(i.DataHora, dia(2024, 5, 1, 10), 1e-6) << c;
             EXPECT_TRUE(i.MsgCanc.isEmpty()) << c;
         }},
        {"DSF of Sao Jose: the confirmation's date and the note", P::proDSFSJC,
         "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
         "<IdentificacaoNfse><Numero>7</Numero></IdentificacaoNfse></InfPedidoCancelamento></Pedido>"
         "<DataHoraCancelamento>2024-05-02T11:00:00</DataHoraCancelamento></Confirmacao></NfseCancelamento></RetCancelamento>"
         "</CancelarNfseResposta>",
         true,
         [](const TInfCanc& i, const char* c) {
             // The date element here is DataHoraCancelamento, where the ABRASF confirmation in the
             // first table uses DataHora.
             EXPECT_NEAR(i.DataHora, dia(2024, 5, 2, 11), 1e-6) << c;
             // The answer has no success element; the "S" is set by the reader on finding the
             // confirmation.
             EXPECT_EQ(i.Sucesso, "S") << c;
             EXPECT_EQ(i.Pedido.IdentificacaoNfse.Numero, "7") << c;
         }},
        {"SigCorp: the cancellation date month first", P::proSigCorp,
         "<CancelarNfseResposta><DataHoraCancelamento>05/02/2024 11:00:00</DataHoraCancelamento></CancelarNfseResposta>", true,
         [](const TInfCanc& i, const char* c) { EXPECT_NEAR(i.DataHora, dia(2024, 5, 2, 11), 1e-6) << c; }},
        {"Agili: the request's protocol", P::proAgili,
         "<CancelarNfseResposta><ProtocoloRequerimentoCancelamento>P-3</ProtocoloRequerimentoCancelamento>"
         "</CancelarNfseResposta>",
         true, [](const TInfCanc& i, const char* c) { EXPECT_EQ(i.Protocolo, "P-3") << c; }},
        {"TcheInfo 2: the code is the success", P::proTcheInfov2,
         "<CancelarNfseResposta><CodigoCancelamento>1</CodigoCancelamento></CancelarNfseResposta>", true,
         [](const TInfCanc& i, const char* c) { EXPECT_EQ(i.Sucesso, "1") << c; }},
        {"EL: cancelled, its messages", P::proEL,
         "<retorno><situacao>C</situacao><mensagens>um</mensagens><mensagens>dois</mensagens></retorno>", true,
         [](const TInfCanc& i, const char* c) {
             // The answer has no date, so the moment of the call is used. Its two messages are
             // repeated plain elements, and each becomes an entry without a code.
             EXPECT_NEAR(i.DataHora, kAgora, 1e-6) << c;
             EXPECT_EQ(codigos(i), (QStringList{"/um", "/dois"})) << c;
         }},
        {"SMARAPD: its word found", P::proSMARAPD, "<r>Cancelada com sucesso</r>", true,
         [](const TInfCanc& i, const char* c) {
             // The layout has no fields to read, so success is decided by looking for a word in
             // the answer's text.
             EXPECT_EQ(i.Sucesso, "S") << c;
             EXPECT_TRUE(i.MsgCanc.contains(QLatin1String("Cancelada com sucesso"))) << c;
             // The text is kept in both places: as the cancellation message and as an entry in the
             // list, even on success.
             EXPECT_EQ(i.MsgRetorno.size(), 1) << c;
         }},
        {"AssessorPublico: its word is capitalised", P::proAssessorPublico, "<r>Cancelada com sucesso</r>", true,
         [](const TInfCanc& i, const char* c) {
             // Exactly the text that counts as success for SMARAPD does not count here, since the
             // letters' case matters. The reading itself still returns true, so a caller cannot
             // take that result as proof of cancellation.
             EXPECT_TRUE(i.Sucesso.isEmpty()) << c;
             EXPECT_EQ(i.MsgRetorno.size(), 1) << c << ": the answer as its message";
         }},
        {"GeisWeb: the inner answer's messages", P::proGeisWeb,
         "<CancelaNfseResposta><CancelaNfseResposta><Msg><Erro>1</Erro><Status>Nao cancelada</Status></Msg>"
         "</CancelaNfseResposta></CancelaNfseResposta>",
         true, [](const TInfCanc& i, const char* c) { EXPECT_EQ(codigos(i), QStringList{"1/Nao cancelada"}) << c; }},
        {"SP: the batch, the alert and the error with their keys", P::proSP,
         "<RetornoCancelamentoNFe><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>3</NumeroLote><CPF>111</CPF>"
         "<QtdeNotasProcessadas>2</QtdeNotasProcessadas><ValorTotalServicos>10.50</ValorTotalServicos></InformacoesLote>"
         "</Cabecalho><Alerta><Codigo>A</Codigo><Descricao>x</Descricao><ChaveNFe><Numero>9</Numero></ChaveNFe></Alerta>"
         "<Erro><Codigo>E</Codigo><Descricao>y</Descricao><ChaveRPS><NumeroRPS>4</NumeroRPS></ChaveRPS></Erro>"
         "</RetornoCancelamentoNFe>",
         true,
         [](const TInfCanc& i, const char* c) {
             // The header gives success but no date, so the moment of the call is used.
             EXPECT_NEAR(i.DataHora, kAgora, 1e-6) << c;
             EXPECT_EQ(i.InformacoesLote.NumeroLote, "3") << c;
             // The sender came as a CPF element and is stored in the field shared by both kinds of
             // number.
             EXPECT_EQ(i.InformacoesLote.CPFCNPJRemetente, "111") << c;
             EXPECT_EQ(i.InformacoesLote.QtdNotasProcessadas, 2) << c;
             // Compared as a Moeda parsed from the same digits, which keeps binary floating point
             // out of the comparison.
             EXPECT_EQ(i.InformacoesLote.ValorTotalServico, Moeda::parse(u"10.50")) << c;
             // An ASSERT, because the two lines below index into the list. It leaves the lambda
             // alone, and the loop goes on to the next case.
             ASSERT_EQ(codigos(i), (QStringList{"!A/x", "E/y"})) << c;
             // The alert names its note by ChaveNFe and the error its RPS by ChaveRPS; the two
             // keys land in different fields of the same record.
             EXPECT_EQ(i.MsgRetorno[0].ChaveNFeRPS.Numero, "9") << c;
             EXPECT_EQ(i.MsgRetorno[1].ChaveNFeRPS.NumeroRPS, "4") << c;
         }},
        {"SigIss: cancelled", P::proSigIss,
         "<RetornoNota><Resultado>1</Resultado><DescricaoProcesso>Cancelamento</DescricaoProcesso>"
         "<DescricaoErro>ok</DescricaoErro></RetornoNota>",
         true,
         [](const TInfCanc& i, const char* c) {
             // Result 1 is turned into the text "True"; the answer itself never has that word.
             EXPECT_EQ(i.Sucesso, "True") << c;
             EXPECT_NEAR(i.DataHora, kAgora, 1e-6) << c;
             // The process and the error description are joined by a colon and a space, on success
             // too. The refusal in the next case builds its message in the same way and takes its
             // code from the error list.
             EXPECT_EQ(i.MsgCanc, "Cancelamento: ok") << c;
             // The answer has no list of notes, yet one entry is added for the cancelled note.
             EXPECT_EQ(i.NotasCanceladas.size(), 1) << c;
         }},
        {"SigIss: refused with its error list", P::proSigIss,
         "<RetornoNota><Resultado>0</Resultado><DescricaoProcesso>Cancelamento</DescricaoProcesso>"
         "<DescricaoErro>nao</DescricaoErro><DescricaoErros><id>12</id></DescricaoErros></RetornoNota>",
         false, [](const TInfCanc& i, const char* c) { EXPECT_EQ(codigos(i), QStringList{"12/Cancelamento: nao"}) << c; }},
        {"Giap: cancelled", P::proGiap,
         "<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao><numeroNota>44</numeroNota>"
         "<messages message=\"Cancelada\"/></notaFiscal></nfeResposta>",
         true,
         [](const TInfCanc& i, const char* c) {
             // Status 200 is the success here, and the same number is also stored as the protocol.
             EXPECT_EQ(i.Sucesso, "True") << c;
             EXPECT_EQ(i.Protocolo, "200") << c;
             // The text comes from the message attribute. The next case has no messages element,
             // and a standard sentence takes its place.
             EXPECT_EQ(i.MsgCanc, "Cancelada") << c;
             // Guards the index on the next line, which would read past the end of an empty list.
             ASSERT_EQ(i.NotasCanceladas.size(), 1) << c;
             EXPECT_EQ(i.NotasCanceladas[0].NumeroNota, "44") << c;
         }},
        {"Giap: cancelled without a message", P::proGiap,
         "<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao></notaFiscal></nfeResposta>", true,
         [](const TInfCanc& i, const char* c) { EXPECT_EQ(i.MsgCanc, "Nota Fiscal Cancelada com Sucesso!") << c; }},
        {"ISSDSF: the notes cancelled", P::proIssDSF,
         "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>true</Sucesso></Cabecalho><NotasCanceladas><Nota>"
         "<InscricaoMunicipalPrestador>9</InscricaoMunicipalPrestador><NumeroNota>10</NumeroNota>"
         "<CodigoVerificacao>CV</CodigoVerificacao></Nota><Nota><NumeroNota>11</NumeroNota></Nota></NotasCanceladas>"
         "</RetornoCancelamentoNFSe>",
         true,
         [](const TInfCanc& i, const char* c) {
             // The call's moment is 45300.5, and the half day must be gone.
             EXPECT_NEAR(i.DataHora, 45300, 1e-6) << c << ": the day alone";
             // The second note has a number and nothing else, so a note with missing elements must
             // still make its own entry.
             ASSERT_EQ(i.NotasCanceladas.size(), 2) << c;
             EXPECT_EQ(i.NotasCanceladas[0].InscricaoMunicipalPrestador, "9") << c;
             EXPECT_EQ(i.NotasCanceladas[0].CodigoVerficacao, "CV") << c;
             EXPECT_EQ(i.NotasCanceladas[1].NumeroNota, "11") << c;
         }},
        {"Infisc: cancelled", P::proInfisc,
         "<resCancelaNFSe><sit>100</sit><CNPJ>123</CNPJ><chvAcessoNFS-e>K1</chvAcessoNFS-e>"
         "<dhRecbto>2024-06-01T09:00:00</dhRecbto><nProt>77</nProt></resCancelaNFSe>",
         true,
         [](const TInfCanc& i, const char* c) {
             // Status 100 is the cancelled one, and then the date is read from dhRecbto. In the
             // refusal of the first table the same element only ends up in the message text and
             // the date stays zero.
             EXPECT_NEAR(i.DataHora, dia(2024, 6, 1, 9), 1e-6) << c;
             EXPECT_EQ(i.Protocolo, "77") << c;
             // The access key is stored as the note's number, as this answer has no separate
             // number.
             EXPECT_EQ(i.Pedido.IdentificacaoNfse.Numero, "K1") << c;
             EXPECT_EQ(i.Pedido.IdentificacaoNfse.Cnpj, "123") << c;
         }},
        {"Infisc: a reason without Error has no code", P::proInfisc,
         "<resCancelaNFSe><sit>200</sit><mot>Nota inexistente</mot></resCancelaNFSe>", true,
         [](const TInfCanc& i, const char* c) { EXPECT_EQ(codigos(i), QStringList{"/Nota inexistente CNPJ  DATA "}) << c; }},
        {"Equiplano: its cancellation date", P::proEquiplano,
         "<es><sucesso>true</sucesso><dtCancelamento>2024-06-01T09:00:00</dtCancelamento></es>", true,
         [](const TInfCanc& i, const char* c) { EXPECT_NEAR(i.DataHora, dia(2024, 6, 1, 9), 1e-6) << c; }},
        {"an empty answer is a failed reading with its reason", P::proABRASFv2, "", false,
         [](const TInfCanc& i, const char* c) { EXPECT_EQ(codigos(i), QStringList{"/Resposta vazia do webservice."}) << c; }},
    };
    // A wrong return value does not stop the row: its own check still runs, so one pass shows both
    // kinds of failure.
    for (const auto& c : casos) {
        const Lido l = le(c.provedor, QString::fromUtf8(c.xml));
        EXPECT_EQ(l.ok, c.ok) << c.nome;
        c.confere(l.inf, c.nome);
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
