// The answers to a sent batch and to the query of its situation, of every layout family, read into one
// record: protocol, date, keys of the issued notes and one message per message of the town.
#include "fiscal/nfse-legacy/readers/pnfsEnvLoteRpsResposta.h"

#include <QDate>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;

constexpr double kAgora = 45300.5;

double dia(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDate(1899, 12, 30).daysTo(QDate(a, m, d)) + (h * 3600 + mi * 60 + s) / 86400.0;
}

template <class L>
QStringList mensagens(const L& lista)
{
    QStringList r;
    for (const auto& m : lista)
        r << m.Codigo + QLatin1Char('/') + m.Mensagem + (m.Correcao.isEmpty() ? QString() : QLatin1Char('/') + m.Correcao);
    return r;
}

QStringList chaves(const TInfRec& r)
{
    QStringList c;
    for (const TChaveNFeRPS& k : r.ListaChaveNFeRPS)
        c << k.Numero + QLatin1Char('|') + k.CodigoVerificacao + QLatin1Char('|') + k.NumeroRPS;
    return c;
}

struct Recibo {
    bool ok = false;
    TInfRec inf;
};

Recibo recibo(P provedor, const QString& xml)
{
    TretEnvLote r;
    r.Provedor = provedor;
    r.Agora = kAgora;
    r.setArquivo(xml);
    Recibo x;
    x.ok = r.LerXml();
    x.inf = r.InfRec;
    return x;
}

TEST(NFSeLegadoReciboLote, ByLayout)
{
    const struct {
        const char* nome;
        P provedor;
        const char* xml;
        bool ok;
        const char* protocolo;
        double data;
        QStringList mensagens;
        QStringList chaves;
    } casos[] = {
        {"ABRASF date only", P::proABRASFv1,
         "<EnviarLoteRpsResposta><NumeroLote>5</NumeroLote><DataRecebimento>2024-05-02</DataRecebimento>"
         "<Protocolo>P1</Protocolo></EnviarLoteRpsResposta>",
         true, "P1", dia(2024, 5, 2), {}, {}},
        {"ABRASF date and time", P::proABRASFv1,
         "<EnviarLoteRpsResposta><DataRecebimento>2024-05-02T10:11:12</DataRecebimento><Protocolo>P1</Protocolo>"
         "</EnviarLoteRpsResposta>",
         true, "P1", dia(2024, 5, 2, 10, 11, 12), {}, {}},
        {"ABRASF list: each message once, with its RPS", P::proABRASFv2,
         "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><IdentificacaoRps><Numero>9</Numero>"
         "<Serie>A</Serie><Tipo>2</Tipo></IdentificacaoRps><Codigo>E1</Codigo><Mensagem>um</Mensagem>"
         "<Correcao>c1</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem>dois</Mensagem>"
         "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>",
         true, "", 0, {"E1/um/c1", "E2/dois"}, {}},
        {"ISSDigital: bare lists, and a list of items read once", P::proISSDigital,
         "<R><ListaMensagemRetorno><Codigo>A</Codigo><Mensagem>a</Mensagem></ListaMensagemRetorno>"
         "<ListaMensagemRetorno><Codigo>B</Codigo><Mensagem>b</Mensagem></ListaMensagemRetorno></R>",
         true, "", 0, {"A/a", "B/b"}, {}},
        {"ISSDigital list with items: no repeat", P::proISSDigital,
         "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>A</Codigo><Mensagem>a</Mensagem></MensagemRetorno>"
         "</ListaMensagemRetorno></R>",
         true, "", 0, {"A/a"}, {}},
        {"Elotech keys", P::proElotech,
         "<R><Protocolo>7</Protocolo><InfNfse><ChaveAcesso>K1</ChaveAcesso></InfNfse><InfNfse><ChaveAcesso>K2"
         "</ChaveAcesso></InfNfse></R>",
         true, "7", 0, {}, {"K1||", "K2||"}},
        {"AEG results only with ResultadoErro", P::proAEG,
         "<R><Resultado><ResultadoCodigo>9</ResultadoCodigo><ResultadoErro>falhou</ResultadoErro></Resultado></R>",
         true, "", 0, {"9/falhou"}, {}},
        {"AEG results without an error", P::proAEG,
         "<R><Resultado><ResultadoCodigo>0</ResultadoCodigo></Resultado></R>", true, "", 0, {}, {}},
        {"SOAP 1.2 fault", P::proABRASFv2,
         "<Envelope><Body><Fault><Code><Value>soap:Receiver</Value></Code><Reason><Text>caiu</Text></Reason>"
         "<Detail>tente depois</Detail></Fault></Body></Envelope>",
         true, "", 0, {"soap:Receiver/caiu/tente depois"}, {}},
        {"ISSDSF alerts in order, then errors", P::proIssDSF,
         "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><NumeroLote>33</NumeroLote>"
         "<DataEnvioLote>2024-05-02T08:00:00</DataEnvioLote></Cabecalho><Alertas>\n <Alerta><Codigo>1</Codigo>"
         "<Descricao>a1</Descricao></Alerta><Alerta><Codigo>2</Codigo><Descricao>a2</Descricao></Alerta>\n"
         "<Alerta><Codigo>3</Codigo><Descricao>a3</Descricao></Alerta></Alertas><Erros><Erro><Codigo>9</Codigo>"
         "<Descricao>e</Descricao></Erro></Erros></RetornoEnvioLoteRPS>",
         true, "33", dia(2024, 5, 2, 8), {"1/a1", "2/a2", "3/a3", "9/e"}, {}},
        {"Friburgo: an error empties the protocol", P::proFriburgo,
         "<R><Protocolo>88</Protocolo><Erro><ErroID>1</ErroID><ErroMensagem>m</ErroMensagem>"
         "<ErroSolucao>s</ErroSolucao></Erro></R>",
         true, "", 0, {"1/m/s"}, {}},
        {"EL: code, separator, message; the first empty one ends", P::proEL,
         "<R><numeroProtocolo>4</numeroProtocolo><mensagens>E001 - primeira</mensagens>"
         "<mensagens>E002 - </mensagens><mensagens>E003 - terceira</mensagens></R>",
         true, "4", 0, {"E001/primeira"}, {}},
        {"NFSeBrasil: no protocol, two errors", P::proNFSeBrasil,
         "<RespostaLoteRps><Sucesso>false</Sucesso><Protocolo>Nao foi gerado numero de protocolo para essa transacao."
         "</Protocolo><erros><erro>um</erro><erro>dois</erro></erros></RespostaLoteRps>",
         true, "", 0, {"/um\r", "/dois\r"}, {}},
        {"Governa: keys of the accepted RPS only", P::proGoverna,
         "<RetornoLoteRps><DesOco>Importado com sucesso</DesOco><InfRetRps><FlgRet>V</FlgRet><NumNot>1</NumNot>"
         "<CodVer>a</CodVer><NumRPS>11</NumRPS></InfRetRps><InfRetRps><FlgRet>N</FlgRet><NumNot>2</NumNot>"
         "</InfRetRps><InfRetRps><FlgRet>V</FlgRet><NumNot>3</NumNot><CodVer>c</CodVer><NumRPS>13</NumRPS>"
         "</InfRetRps></RetornoLoteRps>",
         true, "0", kAgora, {}, {"1|a|11", "3|c|13"}},
        {"CONAM accepted", P::proCONAM,
         "<Sdt_processarpsout><Id>Arquivo Aceito</Id><Protocolo>55</Protocolo></Sdt_processarpsout>", true, "55", 0,
         {}, {}},
        {"CONAM refused", P::proCONAM,
         "<Sdt_processarpsout><Id>Arquivo com erro</Id><Protocolo>55</Protocolo><Messages><Message><Id>1</Id>"
         "<Description>d</Description></Message></Messages></Sdt_processarpsout>",
         true, "", 0, {"1/d"}, {}},
        {"SP batch 0", P::proSP,
         "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>false</Sucesso><InformacoesLote><NumeroLote>0</NumeroLote>"
         "</InformacoesLote></Cabecalho><Erro><Codigo>204</Codigo><Descricao>x</Descricao></Erro>"
         "</RetornoEnvioLoteRPS>",
         true, "", 0, {"204/x"}, {}},
        {"SMARAPD receipt", P::proSMARAPD,
         "<recibo><codrecibo>R9</codrecibo><datahora>02/05/2024</datahora></recibo>", true, "R9", dia(2024, 5, 2), {},
         {}},
        {"IPM accepted", P::proIPM,
         "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>12</numero_nfse>"
         "<cod_verificador_autenticidade>ABC</cod_verificador_autenticidade><data_nfse>02/05/2024</data_nfse>"
         "<hora_nfse>10:20:30</hora_nfse></retorno>",
         true, "ABC", dia(2024, 5, 2, 10, 20, 30), {}, {"12|ABC|12"}},
        {"IPM refused", P::proIPM,
         "<retorno><mensagem><codigo>00150 - falta A</codigo><codigo>00151 - falta B</codigo></mensagem></retorno>",
         false, "", 0, {"00150/00150 - falta A", "00151/00151 - falta B"}, {}},
        {"GeisWeb", P::proGeisWeb,
         "<EnviaLoteRpsResposta><EnviaLoteRpsResposta><Msg><Erro>1</Erro><Status>s1</Status></Msg><Msg><Erro>2"
         "</Erro><Status>s2</Status></Msg></EnviaLoteRpsResposta></EnviaLoteRpsResposta>",
         true, "", 0, {"1/s1", "2/s2"}, {}},
        {"Giap: one issued, the last refused", P::proGiap,
         "<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao><numeroNota>70</numeroNota>"
         "<codigoVerificacao>V</codigoVerificacao><numeroRps>1</numeroRps></notaFiscal><notaFiscal>"
         "<statusEmissao>400</statusEmissao><messages code=\"E1\" message=\"CPF inválido: corrija\"/></notaFiscal>"
         "</nfeResposta>",
         false, "200", kAgora, {"E1/CPF inválido/ corrija"}, {"70|V|1"}},
        {"SigIss issued", P::proSigIss,
         "<GerarNotaResponse><Resultado xsi:type=\"xsd:int\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">1"
         "</Resultado><Nota>44</Nota><DescricaoErros><item><id>1</id><DescricaoProcesso>p1</DescricaoProcesso>"
         "</item></DescricaoErros><DescricaoErros><item><id>2</id><DescricaoProcesso>p2</DescricaoProcesso></item>"
         "</DescricaoErros></GerarNotaResponse>",
         true, "44", kAgora, {"1/p1", "2/p2"}, {}},
        {"SigIss refused", P::proSigIss,
         "<GerarNotaResponse><Resultado>0</Resultado><DescricaoErros><id>1</id><DescricaoErro>e1</DescricaoErro>"
         "</DescricaoErros><DescricaoErros><id>2</id><DescricaoErro>e2</DescricaoErro></DescricaoErros>"
         "</GerarNotaResponse>",
         true, "", 0, {"1/e1", "2/e2"}, {}},
        {"AssessorPublico protocol", P::proAssessorPublico, "<R><Mensagem> 123 </Mensagem></R>", true, "123", kAgora,
         {}, {}},
        {"AssessorPublico error", P::proAssessorPublico, "<R><ERRO>lote inválido</ERRO></R>", false, "", 0,
         {"/lote inválido"}, {}},
        {"CTA keys and an error without description", P::proCTA,
         "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><NumeroLote>8</NumeroLote></Cabecalho>"
         "<ChaveNFSeRPS><NumeroNFe>100</NumeroNFe><CodigoVerificacao>Z</CodigoVerificacao><NumeroRPS>1</NumeroRPS>"
         "</ChaveNFSeRPS><Erros><Erro>texto só</Erro></Erros></RetornoEnvioLoteRPS>",
         true, "8", 0, {"/texto só"}, {"100|Z|1"}},
        {"Equiplano errors then alert", P::proEquiplano,
         "<R><nrProtocolo>6</nrProtocolo><mensagemRetorno><listaErros><erro><cdMensagem>1</cdMensagem>"
         "<dsMensagem>a</dsMensagem></erro><erro><cdMensagem>2</cdMensagem><dsMensagem>b</dsMensagem></erro>"
         "</listaErros><listaAlertas><alerta><cdMensagem>3</cdMensagem><dsMensagem>c</dsMensagem></alerta>"
         "</listaAlertas></mensagemRetorno></R>",
         true, "6", 0, {"1/a", "2/b", "3/c"}, {}},
        {"Infisc accepted", P::proInfisc,
         "<confirmaLote><sit>100</sit><cLote>21</cLote><dhRecbto>2024-05-02T09:00:00</dhRecbto></confirmaLote>", true,
         "21", dia(2024, 5, 2, 9), {}, {}},
        {"Infisc refused", P::proInfisc,
         "<confirmaLote><sit>200</sit><mot>123 Error xpto</mot><CNPJ>1</CNPJ><dhRecbto>d</dhRecbto></confirmaLote>",
         true, "", 0, {"123/123 Error xpto CNPJ 1 DATA d"}, {}},
        {"not a document", P::proABRASFv2, "<html><body>Erro 500", false, "", 0, {}, {}},
        {"a date that is none", P::proABRASFv2,
         "<R><Protocolo>1</Protocolo><DataRecebimento>ontem</DataRecebimento></R>", false, "1", 0, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Recibo r = recibo(c.provedor, QString::fromUtf8(c.xml));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.inf.Protocolo, QString::fromLatin1(c.protocolo));
        EXPECT_NEAR(r.inf.DataRecebimento, c.data, 1e-6);
        if (QLatin1String(c.nome).startsWith(QLatin1String("not a")) || QLatin1String(c.nome).startsWith(QLatin1String("a date"))) {
            ASSERT_EQ(r.inf.MsgRetorno.size(), 1) << "a reply that cannot be read is a failure with its reason";
            EXPECT_FALSE(r.inf.MsgRetorno[0].Mensagem.isEmpty());
            continue;
        }
        EXPECT_EQ(mensagens(r.inf.MsgRetorno), c.mensagens);
        EXPECT_EQ(chaves(r.inf), c.chaves);
    }
}

TEST(NFSeLegadoReciboLote, DetailsOfTheRecord)
{
    const Recibo abrasf = recibo(P::proABRASFv2,
                                 "<R><ListaMensagemRetorno><MensagemRetorno><IdentificacaoRps><Numero>9</Numero><Serie>A"
                                 "</Serie><Tipo>2</Tipo></IdentificacaoRps><Codigo>E1</Codigo></MensagemRetorno>"
                                 "<MensagemRetorno><Codigo>E2</Codigo></MensagemRetorno>"
                                 "</ListaMensagemRetorno></R>");
    ASSERT_EQ(abrasf.inf.MsgRetorno.size(), 2);
    EXPECT_EQ(abrasf.inf.MsgRetorno[0].IdentificacaoRps.Numero, "9");
    EXPECT_EQ(abrasf.inf.MsgRetorno[0].IdentificacaoRps.Serie, "A");
    EXPECT_EQ(abrasf.inf.MsgRetorno[0].IdentificacaoRps.Tipo, TnfseTipoRPS::trNFConjugada);
    EXPECT_EQ(abrasf.inf.MsgRetorno[1].IdentificacaoRps.Tipo, TnfseTipoRPS::trRPS);

    const Recibo sp = recibo(P::proSP,
                             "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>7"
                             "</NumeroLote><CNPJ>11</CNPJ><QtdNotasProcessadas>2</QtdNotasProcessadas>"
                             "<ValorTotalServicos>10.50</ValorTotalServicos></InformacoesLote></Cabecalho>"
                             "<Alerta><Codigo>1</Codigo><Descricao>a</Descricao><ChaveRPS><NumeroRPS>3</NumeroRPS>"
                             "</ChaveRPS></Alerta></RetornoEnvioLoteRPS>");
    EXPECT_EQ(sp.inf.NumeroLote, "7");
    EXPECT_EQ(sp.inf.InformacoesLote.CPFCNPJRemetente, "11");
    EXPECT_EQ(sp.inf.InformacoesLote.QtdNotasProcessadas, 2);
    EXPECT_EQ(sp.inf.InformacoesLote.ValorTotalServico, Moeda::parse(u"10.5"));
    ASSERT_EQ(sp.inf.MsgRetorno.size(), 1);
    EXPECT_TRUE(sp.inf.MsgRetorno[0].Alerta);
    EXPECT_EQ(sp.inf.MsgRetorno[0].ChaveNFeRPS.NumeroRPS, "3");

    const Recibo sp0 = recibo(P::proSP, "<RetornoEnvioLoteRPS><Cabecalho><InformacoesLote><NumeroLote>0</NumeroLote>"
                                        "</InformacoesLote></Cabecalho></RetornoEnvioLoteRPS>");
    EXPECT_EQ(sp0.inf.NumeroLote, "0");

    const QString erro = QStringLiteral("<recibo><Erro>false</Erro><codrecibo>R9</codrecibo></recibo>");
    const Recibo smarapd = recibo(P::proSMARAPD, erro);
    EXPECT_TRUE(smarapd.inf.Protocolo.isEmpty());
    ASSERT_EQ(smarapd.inf.MsgRetorno.size(), 1);
    EXPECT_TRUE(smarapd.inf.MsgRetorno[0].Mensagem.contains(QLatin1String("<codrecibo>R9</codrecibo>")));

    const Recibo ipm = recibo(P::proIPM, "<html>Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario: x</html>");
    EXPECT_FALSE(ipm.ok);
    ASSERT_EQ(ipm.inf.MsgRetorno.size(), 1);
    EXPECT_EQ(ipm.inf.MsgRetorno[0].Codigo, "00002");
    EXPECT_EQ(ipm.inf.MsgRetorno[0].Mensagem, QString::fromUtf8("Usuário e/ou senha informados são inválidos"));

    // A value with markup characters stays one value.
    const Recibo escapado = recibo(P::proABRASFv2, "<R><Protocolo>a&amp;b&lt;c</Protocolo></R>");
    EXPECT_EQ(escapado.inf.Protocolo, "a&b<c");
}

struct Situacao {
    bool ok = false;
    TInfSit inf;
};

Situacao situacao(P provedor, const QString& xml)
{
    TretSitLote r;
    r.Provedor = provedor;
    r.setArquivo(xml);
    Situacao s;
    s.ok = r.LerXml();
    s.inf = r.InfSit;
    return s;
}

QString abrasfSit(const char* situacao, const char* mensagens = "")
{
    return QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>12</NumeroLote><Situacao>%1</Situacao>%2"
                          "</ConsultarSituacaoLoteRpsResposta>")
        .arg(QString::fromLatin1(situacao), QString::fromLatin1(mensagens));
}

TEST(NFSeLegadoSituacaoLote, ByLayout)
{
    const struct {
        const char* nome;
        P provedor;
        QString xml;
        bool ok;
        const char* situacao;
        QStringList mensagens;
    } casos[] = {
        {"ABRASF processed", P::proABRASFv1, abrasfSit("4"), true, "4", {}},
        {"ABRASF E92: still waiting", P::proABRASFv1,
         abrasfSit("3", "<ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo><Mensagem>aguarde</Mensagem>"
                        "</MensagemRetorno></ListaMensagemRetorno>"),
         true, "2", {"E92/aguarde"}},
        {"ABRASF other code: error", P::proABRASFv1,
         abrasfSit("3", "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>x</Mensagem>"
                        "</MensagemRetorno></ListaMensagemRetorno>"),
         true, "Erro", {"E10/x"}},
        {"ABRASF the last message decides", P::proABRASFv1,
         abrasfSit("3", "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo></MensagemRetorno>"
                        "<MensagemRetorno><Codigo> E92 </Codigo></MensagemRetorno></ListaMensagemRetorno>"),
         true, "2", {"E10/", "E92/"}},
        {"SOAP fault after the messages", P::proABRASFv2,
         QStringLiteral("<Envelope><Body>") + abrasfSit("2", "<ListaMensagemRetorno><MensagemRetorno><Codigo>E92"
                                                             "</Codigo></MensagemRetorno></ListaMensagemRetorno>")
             + QStringLiteral("<Fault><faultcode>S</faultcode><faultstring>f</faultstring></Fault></Body></Envelope>"),
         true, "Erro", {"E92/", "S/f"}},
        {"SP not processed", P::proSP,
         QStringLiteral("<RetornoInformacoesLote><Cabecalho><Sucesso>false</Sucesso><InformacoesLote>"
                        "<QtdeNotasProcessadas>3</QtdeNotasProcessadas></InformacoesLote></Cabecalho>"
                        "</RetornoInformacoesLote>"),
         true, "2", {}},
        {"SP processed", P::proSP,
         QStringLiteral("<RetornoInformacoesLote><Cabecalho><Sucesso>true</Sucesso></Cabecalho>"
                        "<Erro><Codigo>1</Codigo><Descricao>d</Descricao></Erro></RetornoInformacoesLote>"),
         true, "4", {"1/d"}},
        {"Infisc 217", P::proInfisc, QStringLiteral("<R><cLote>1</cLote><sit>217</sit></R>"), true, "1", {}},
        {"Infisc 100", P::proInfisc, QStringLiteral("<R><sit>100</sit></R>"), true, "4", {}},
        {"Infisc 100 with a note still waiting", P::proInfisc,
         QStringLiteral("<R><sit>100</sit><NFSe><chvAcessoNFSe>K</chvAcessoNFSe><sit>217</sit>"
                        "<motivos><mot>1 Error a</mot><mot>aviso</mot></motivos></NFSe></R>"),
         true, "2", {"1/1 Error a", "/aviso"}},
        {"Infisc 200", P::proInfisc, QStringLiteral("<R><sit>200</sit><mot>45 Error falhou</mot></R>"), true, "3",
         {"45/45 Error falhou"}},
        {"CONAM 5 reads no messages", P::proCONAM,
         QStringLiteral("<Sdt_consultaprotocoloout><PrtXSts>5</PrtXSts><Messages><Message><Id>1</Id></Message>"
                        "</Messages></Sdt_consultaprotocoloout>"),
         true, "5", {}},
        {"CONAM 3", P::proCONAM,
         QStringLiteral("<Sdt_consultaprotocoloout><PrtXSts>3</PrtXSts><Messages><Message><Id>1</Id>"
                        "<Description>d</Description></Message></Messages></Sdt_consultaprotocoloout>"),
         true, "3", {"1/d"}},
        {"Equiplano errors then alert", P::proEquiplano,
         QStringLiteral("<R><nrLoteRps>3</nrLoteRps><stLote>3</stLote><mensagemRetorno><listaErros><erro>"
                        "<cdMensagem>1</cdMensagem></erro><erro><cdMensagem>2</cdMensagem></erro></listaErros>"
                        "<listaAlertas><alerta><cdMensagem>3</cdMensagem></alerta></listaAlertas></mensagemRetorno></R>"),
         true, "3", {"1/", "2/", "3/"}},
        {"EL", P::proEL,
         QStringLiteral("<R><situacaoLoteRps>1</situacaoLoteRps><mensagens>E001 - m</mensagens></R>"), true, "1",
         {"E001/m"}},
        {"ISSDSF reads nothing", P::proIssDSF, abrasfSit("4"), false, "", {}},
        {"NFSeBrasil reads nothing", P::proNFSeBrasil, abrasfSit("4"), false, "", {}},
        {"Siat reads nothing", P::proSiat, abrasfSit("4"), false, "", {}},
        {"not a document", P::proABRASFv2, QStringLiteral("<html>"), false, "Erro", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Situacao s = situacao(c.provedor, c.xml);
        EXPECT_EQ(s.ok, c.ok);
        EXPECT_EQ(s.inf.Situacao, QString::fromLatin1(c.situacao));
        if (QLatin1String(c.nome) == QLatin1String("not a document")) {
            EXPECT_EQ(s.inf.MsgRetorno.size(), 1);
            continue;
        }
        EXPECT_EQ(mensagens(s.inf.MsgRetorno), c.mensagens);
    }
    const Situacao infisc = situacao(P::proInfisc, casos[9].xml);
    ASSERT_EQ(infisc.inf.MsgRetorno.size(), 2);
    EXPECT_EQ(infisc.inf.MsgRetorno[0].chvAcessoNFSe, "K");
    EXPECT_EQ(infisc.inf.MsgRetorno[0].sit, "100");
    EXPECT_EQ(situacao(P::proSP, casos[5].xml).inf.InformacoesLote.QtdNotasProcessadas, 3);
    EXPECT_EQ(situacao(P::proABRASFv1, abrasfSit("4")).inf.NumeroLote, "12");
}

// The town's script for one batch, answer after answer, each read by a fresh reader as the situation
// service does: not received, not processed (the only answer that makes it ask again), processed.
TEST(NFSeLegadoSituacaoLote, ScriptNotReceivedWaitingProcessed)
{
    QStringList vistas;
    QList<bool> esperando;
    for (const char* s : {"1", "2", "4"}) {
        TretSitLote leitor;
        leitor.Provedor = P::proABRASFv2;
        leitor.setArquivo(abrasfSit(s));
        EXPECT_TRUE(leitor.LerXml());
        EXPECT_TRUE(leitor.InfSit.MsgRetorno.isEmpty());
        vistas << leitor.InfSit.Situacao;
        esperando << (leitor.InfSit.Situacao == QLatin1String("2"));
    }
    EXPECT_EQ(vistas, (QStringList{"1", "2", "4"}));
    EXPECT_EQ(esperando, (QList<bool>{false, true, false}));
}

} // namespace
} // namespace kiv::fiscal::nfselegado
