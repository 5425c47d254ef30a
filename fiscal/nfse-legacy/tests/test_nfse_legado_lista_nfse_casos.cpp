// The answers that carry NFS-e: every note an entry, the answer's batch values, and every message of the
// town once, in order.
#include "fiscal/nfse-legacy/readers/pnfsLerListaNFSe.h"

#include <QDate>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;

// A day count whose fraction is the time of day, so .75 is 18:00. The fraction is deliberately not
// zero: the proGoverna case below expects 45400.0, which would prove nothing about dropping the
// time if this value were already a whole day.
constexpr double kHoje = 45400.75;

// Builds one complete CompNfse without an enclosing answer, so each test chooses the root and list
// around it. The first argument fills the Id, the note number and the verification code, the
// second the RPS number and the declaration's Id: nota("11", "1") gives note 11 with code CV11,
// issued from RPS 1. The provider's name holds an escaped ampersand so that a test can check it
// comes back decoded.
QString nota(const char* numero, const char* rps)
{
    return QStringLiteral(
               "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"n%1\"><Numero>%1</Numero><CodigoVerificacao>CV%1"
               "</CodigoVerificacao><DataEmissao>2024-04-10T11:00:00</DataEmissao><ValoresNfse><BaseCalculo>500.00"
               "</BaseCalculo><ValorIss>10.00</ValorIss></ValoresNfse><PrestadorServico><IdentificacaoPrestador>"
               "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>998877</InscricaoMunicipal>"
               "</IdentificacaoPrestador><RazaoSocial>Oficina &amp; Filhos</RazaoSocial></PrestadorServico>"
               "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"rps%2\"><Rps><IdentificacaoRps>"
               "<Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-04-09"
               "</DataEmissao><Status>1</Status></Rps><Competencia>2024-04-01</Competencia><Servico><Valores>"
               "<ValorServicos>500.00</ValorServicos></Valores><IssRetido>2</IssRetido><ItemListaServico>14.01"
               "</ItemListaServico><Discriminacao>Troca</Discriminacao><CodigoMunicipio>3136702</CodigoMunicipio>"
               "<ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj>"
               "</CpfCnpj></Prestador><Tomador><IdentificacaoTomador><CpfCnpj><Cnpj>98765432000110</Cnpj></CpfCnpj>"
               "</IdentificacaoTomador><RazaoSocial>Cliente SA</RazaoSocial></Tomador>"
               "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>")
        .arg(QString::fromLatin1(numero), QString::fromLatin1(rps));
}

// Holds copies of what one reading leaves behind, because the reader itself is local to le and is
// gone when the test looks at the result.
struct Lido {
    bool ok = false;
    TListaNFSe lista;
    QString protocolo;
    QString situacao;
};

// Runs one answer through a fresh reader, so nothing from an earlier case can leak into the next.
// Provider, clock and text are set before LerXml, and the results are copied after it. The return
// value is kept rather than asserted here, since several cases expect a failure and still examine
// the messages that came with it.
Lido le(P provedor, const QString& xml)
{
    TRetornoNFSe r;
    r.Provedor = provedor;
    r.Agora = kHoje;
    r.setArquivo(xml);
    Lido l;
    l.ok = r.LerXml();
    l.lista = r.ListaNFSe;
    l.protocolo = r.Protocolo;
    l.situacao = r.Situacao;
    return l;
}

// Flattens each message to code/text/correction so that a whole list compares in one step, order
// included. Both slashes are written even when a part is empty: a message with just a code reads
// "E1//", and one without a correction "E2/dois/".
QStringList mensagens(const TListaNFSe& l)
{
    QStringList r;
    for (const auto& m : l.MsgRetorno)
        r << m.Codigo + QLatin1Char('/') + m.Mensagem + QLatin1Char('/') + m.Correcao;
    return r;
}

// Two notes in one ListaNfse must give two separate entries in document order, each with its own
// values and its own piece of XML. The note numbers (11, 12) and RPS numbers (1, 2) all differ, so
// a value taken from the wrong note or the wrong level shows up.
TEST(NFSeLegadoListaNFSeCasos, EveryNoteOfAQueryInOrder)
{
    const Lido l = le(P::proABRASFv2, QStringLiteral("<ConsultarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                                                     "<ListaNfse>%1%2</ListaNfse></ConsultarNfseResposta>")
                                          .arg(nota("11", "1"), nota("12", "2")));
    // On failure this prints the messages the reader collected, which usually tell why the answer
    // was rejected.
    EXPECT_TRUE(l.ok) << mensagens(l.lista).join(u'|').toStdString();
    // Fatal on purpose: the two references below index into the list and would be out of range if
    // a note were missing.
    ASSERT_EQ(l.lista.CompNFSe.size(), 2);
    const TNFSe& a = l.lista.CompNFSe[0].NFSe;
    const TNFSe& b = l.lista.CompNFSe[1].NFSe;
    EXPECT_EQ(a.Numero, "11");
    EXPECT_EQ(b.Numero, "12");
    EXPECT_EQ(a.CodigoVerificacao, "CV11");
    EXPECT_EQ(a.IdentificacaoRps.Numero, "1");
    EXPECT_EQ(b.IdentificacaoRps.Numero, "2");
    EXPECT_EQ(a.PrestadorServico.RazaoSocial, "Oficina & Filhos");
    EXPECT_EQ(a.Tomador.IdentificacaoTomador.CpfCnpj, "98765432000110");
    EXPECT_EQ(a.ValoresNfse.ValorIss, Moeda(10));
    // The XML kept for a note starts at its Nfse element, not at the CompNfse around it, and stops
    // before the next note. The two checks that follow prove the cut by finding number 11 and not
    // finding number 12.
    EXPECT_TRUE(a.XML.startsWith("<Nfse")) << a.XML.left(40).toStdString();
    EXPECT_TRUE(a.XML.contains("<Numero>11</Numero>"));
    EXPECT_FALSE(a.XML.contains("<Numero>12</Numero>"));
    EXPECT_EQ(a.Protocolo, "0") << "an answer without protocol";
    EXPECT_EQ(a.Situacao, "4");
    // The defaults "0" and "4" are expected on the reader as well as on the note, so the two
    // levels have to agree when the answer sends neither value.
    EXPECT_EQ(l.protocolo, "0");
    EXPECT_EQ(l.situacao, "4");
    EXPECT_TRUE(l.lista.MsgRetorno.isEmpty());
}

// Here the note has no ListaNfse around it and must still be found. The batch number, protocol and
// situation stand beside it in the root, and the reader has to copy them onto the entry: 77, P9
// and 3 replace the defaults seen in the previous test.
TEST(NFSeLegadoListaNFSeCasos, BatchValuesAndNotesDirectlyUnderTheRoot)
{
    const Lido l = le(P::proABRASFv2, QStringLiteral("<ConsultarLoteRpsResposta><NumeroLote>77</NumeroLote>"
                                                     "<Protocolo>P9</Protocolo><Situacao>3</Situacao>%1</ConsultarLoteRpsResposta>")
                                          .arg(nota("21", "5")));
    EXPECT_TRUE(l.ok);
    ASSERT_EQ(l.lista.CompNFSe.size(), 1);
    EXPECT_EQ(l.lista.CompNFSe[0].NFSe.Numero, "21");
    EXPECT_EQ(l.lista.CompNFSe[0].NFSe.NumeroLote, "77");
    EXPECT_EQ(l.lista.CompNFSe[0].NFSe.Protocolo, "P9");
    EXPECT_EQ(l.lista.CompNFSe[0].NFSe.Situacao, "3");

    // For this provider the situation comes from the Status element. When that is absent the
    // result stays empty instead of becoming "4", the value expected from proABRASFv2 above.
    EXPECT_EQ(le(P::proCenti, QStringLiteral("<GerarNfseResposta><Status>3</Status></GerarNfseResposta>")).situacao, "3");
    EXPECT_EQ(le(P::proCenti, QStringLiteral("<GerarNfseResposta/>")).situacao, "") << "Centi's situation as sent";
}

// A note the reader cannot read makes the whole answer a failure, with its reason, even when a later
// note reads well.
TEST(NFSeLegadoListaNFSeCasos, AFailedNoteIsNotHiddenByTheNextOne)
{
    // The first note is well-formed XML, but "ontem" is no date, so the failure comes from reading
    // a value and not from parsing the document. Note 30 must leave a message and no entry, while
    // note 31 is still listed. The false result therefore does not mean an empty list.
    const Lido l = le(P::proABRASFv2, QStringLiteral("<ConsultarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse><Numero>30</Numero>"
                                                     "<DataEmissao>ontem</DataEmissao></InfNfse></Nfse></CompNfse>%1"
                                                     "</ListaNfse></ConsultarNfseResposta>")
                                          .arg(nota("31", "3")));
    EXPECT_FALSE(l.ok);
    ASSERT_EQ(l.lista.CompNFSe.size(), 1);
    EXPECT_EQ(l.lista.CompNFSe[0].NFSe.Numero, "31");
    ASSERT_EQ(l.lista.MsgRetorno.size(), 1);
    // The wording is left open; the test demands just that some reason is given.
    EXPECT_FALSE(l.lista.MsgRetorno[0].Mensagem.isEmpty());

    // The text breaks off with its tags still open, and ccedil is not an entity that plain XML
    // predefines. It must end in one message and no entries.
    const Lido html = le(P::proABRASFv2, QStringLiteral("<html><body>Servi&ccedil;o indispon"));
    EXPECT_FALSE(html.ok) << "a page that is no document is no answer";
    EXPECT_TRUE(html.lista.CompNFSe.isEmpty());
    EXPECT_EQ(html.lista.MsgRetorno.size(), 1);
}

// One row per answer layout, each checked for the result, the exact messages in order and the
// number of entries. A message read twice, for instance once by general code and once by a
// provider's own branch, makes the list longer and fails the row.
TEST(NFSeLegadoListaNFSeCasos, MessagesOfEachLayoutOncePerTownMessage)
{
    const struct {
        const char* nome;
        P provedor;
        const char* xml;
        // This does not tell whether the town accepted the note. The refused proIPM answer expects
        // true along with two messages, while the refused proSigIss answer and the missing note of
        // proGiap expect false.
        bool ok;
        // Written in the form mensagens() produces. Some texts are composed by the reader: "00150
        // - falta A" gives code 00150 with the whole text as message, process "p" and error "e"
        // join into "p: e", and an answer without a retorno element becomes the message itself
        // under code 00002.
        QStringList mensagens;
        // Entries and messages are independent of each other. The cancelled note of proGoverna
        // gives two messages and one entry, and the batch of ProTecnos gives one entry and no
        // message.
        int entradas;
    } casos[] = {
        {"ABRASF list then faults", P::proABRASFv2,
         "<Envelope><Body><ConsultarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
         "<Mensagem>um</Mensagem><Correcao>c1</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo>"
         "<Mensagem>dois</Mensagem></MensagemRetorno></ListaMensagemRetorno></ConsultarNfseResposta>"
         "<Fault><faultcode>S</faultcode><faultstring>f</faultstring><detail>d</detail></Fault></Body></Envelope>",
         true, {"E1/um/c1", "E2/dois/", "S/f/"}, 0},
        {"SpeedGov's list read once", P::proSpeedGov,
         "<ConsultarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo></MensagemRetorno>"
         "</ListaMensagemRetorno></ConsultarNfseResposta>",
         true, {"E1//"}, 0},
        {"errors then alert", P::proEquiplano,
         "<R><mensagemRetorno><listaErros><erro><cdMensagem>1</cdMensagem><dsMensagem>a</dsMensagem></erro><erro>"
         "<cdMensagem>2</cdMensagem><dsMensagem>b</dsMensagem></erro></listaErros><listaAlertas><alerta>"
         "<cdMensagem>3</cdMensagem><dsMensagem>c</dsMensagem><dsCorrecao>x</dsCorrecao></alerta></listaAlertas>"
         "</mensagemRetorno></R>",
         true, {"1/a/", "2/b/", "3/c/x"}, 0},
        {"ISSDSF errors once each, with their own RPS", P::proIssDSF,
         "<RetornoConsulta><Cabecalho><Sucesso>false</Sucesso></Cabecalho><Erros><Erro><Codigo>10</Codigo>"
         "<Descricao>d1</Descricao><ChaveRPS><NumeroRPS>1</NumeroRPS></ChaveRPS></Erro><Erro><Codigo>11</Codigo>"
         "<Descricao>d2</Descricao><ChaveRPS><NumeroRPS>2</NumeroRPS></ChaveRPS></Erro></Erros></RetornoConsulta>",
         true, {"10/d1/", "11/d2/"}, 0},
        {"Governa", P::proGoverna,
         "<RetornoConsultaNotCan><DesOco>RPS já Importado</DesOco><InfRetConsultaNotCan><SitCan>S</SitCan>"
         "<DatCan>2024-05-02</DatCan></InfRetConsultaNotCan></RetornoConsultaNotCan>",
         true, {"/Nota cancelada!/", "/Data de Cancelamento: 2024-05-02/"}, 1},
        {"IPM refused", P::proIPM,
         "<retorno><mensagem><codigo>00150 - falta A</codigo><codigo>00151 - falta B</codigo></mensagem></retorno>",
         true, {"00150/00150 - falta A/", "00151/00151 - falta B/"}, 0},
        {"IPM without retorno", P::proIPM, "<erro>sem acesso</erro>", true, {"00002/<erro>sem acesso</erro>/"}, 0},
        {"SigIss issued", P::proSigIss,
         "<RetornoNota><Resultado>1</Resultado><Nota>55</Nota><LinkImpressao>https://x/55</LinkImpressao></RetornoNota>",
         true, {}, 1},
        {"SigIss refused", P::proSigIss,
         "<R><RetornoNota><Resultado>0</Resultado></RetornoNota><DescricaoErros><id>7</id><DescricaoProcesso>p"
         "</DescricaoProcesso><DescricaoErro>e</DescricaoErro></DescricaoErros></R>",
         false, {"7/p: e/"}, 0},
        {"WebFisco items", P::proWebFisco,
         "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><item xsi:type=\"tns:EnvNfe\"><okk>OK</okk></item>"
         "<item xsi:type=\"tns:EnvNfe\"><okk>CNPJ inválido</okk></item><item xsi:type=\"tns:Outro\"><okk>OK</okk>"
         "</item></r>",
         true, {"A0000/OK/", "Erro/CNPJ inválido/"}, 0},
        {"Giap note missing", P::proGiap, "<consultaResposta><notaExiste>Nao</notaExiste></consultaResposta>", false,
         {"0/Nota Não Existe/"}, 0},
        {"GeisWeb", P::proGeisWeb,
         "<ConsultaLoteRpsResposta><ConsultaLoteRpsResposta><Msg><Erro>1</Erro><Status>s</Status></Msg>"
         "</ConsultaLoteRpsResposta></ConsultaLoteRpsResposta>",
         true, {"1/s/"}, 0},
        {"AssessorPublico", P::proAssessorPublico,
         "<NFSE><INCONSISTENCIA><ERRO>e1</ERRO><ERRO>e2</ERRO></INCONSISTENCIA></NFSE>", true, {"/e1/", "/e2/"}, 0},
        {"EgoverneISS refused", P::proEgoverneISS,
         "<EmitirResponse><Erro>true</Erro><MensagemErro>m</MensagemErro></EmitirResponse>", true, {"Erro/m/"}, 0},
        {"CONAM", P::proCONAM,
         "<Sdt_consultanotasprotocoloout><Messages><Message><Id>1</Id><Description>d</Description></Message>"
         "</Messages></Sdt_consultanotasprotocoloout>",
         true, {"1/d/"}, 0},
        {"Tecnos batch without notes", P::ProTecnos,
         "<EnviarLoteRpsSincronoResposta><NumeroLote>3</NumeroLote><Protocolo>X</Protocolo>"
         "</EnviarLoteRpsSincronoResposta>",
         true, {}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Decoded as UTF-8 because some rows hold accented text, which must match the expected
        // messages character for character.
        const Lido l = le(c.provedor, QString::fromUtf8(c.xml));
        EXPECT_EQ(l.ok, c.ok);
        EXPECT_EQ(mensagens(l.lista), c.mensagens);
        EXPECT_EQ(l.lista.CompNFSe.size(), c.entradas);
    }
}

// In these answers no complete note document exists, so the entry or message is filled from loose
// elements of the provider's own layout. Some answers repeat rows of the table above, which
// counted the entries; here their contents are checked.
TEST(NFSeLegadoListaNFSeCasos, ProviderValuesWithoutADocument)
{
    // A note that is not cancelled (SitCan is N) still gives an entry. With no date in the answer,
    // the reception date comes from the clock set in le, cut from 45400.75 to 45400.
    const Lido governa = le(P::proGoverna, QStringLiteral("<R><InfRetConsultaNotCan><SitCan>N</SitCan></InfRetConsultaNotCan></R>"));
    ASSERT_EQ(governa.lista.CompNFSe.size(), 1);
    EXPECT_DOUBLE_EQ(governa.lista.CompNFSe[0].NFSe.dhRecebimento, 45400.0) << "today, without the time";

    const Lido ipm = le(P::proIPM, QStringLiteral(
                                       "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>99"
                                       "</numero_nfse><cod_verificador_autenticidade>CVA</cod_verificador_autenticidade>"
                                       "<codigo_autenticidade>AUT</codigo_autenticidade><data_nfse>02/05/2024</data_nfse>"
                                       "<hora_nfse>10:20:30</hora_nfse><link_nfse>https://ipm/99</link_nfse>"
                                       "<situacao_descricao_nfse>Cancelada</situacao_descricao_nfse>"
                                       "<rps><nro_recibo_provisorio>4</nro_recibo_provisorio></rps></retorno>"));
    EXPECT_TRUE(ipm.ok);
    // Code 00001 reports success and must not turn into a message, unlike 00150 and 00151 in the
    // table.
    EXPECT_TRUE(ipm.lista.MsgRetorno.isEmpty());
    ASSERT_EQ(ipm.lista.CompNFSe.size(), 1);
    const TNFSe& n = ipm.lista.CompNFSe[0].NFSe;
    EXPECT_EQ(n.Numero, "99");
    EXPECT_EQ(n.CodigoVerificacao, "CVA");
    EXPECT_EQ(n.Protocolo, "AUT");
    EXPECT_EQ(n.Link, "https://ipm/99");
    // Dates count days from 30 December 1899, with the time as a fraction. 2 May 2024 is day
    // 45414, and 10:20:30 is 37230 seconds, about 0.4309 of a day, so date and time arrive in two
    // elements and must end up in one value.
    EXPECT_DOUBLE_EQ(n.DataEmissao, QDate(1899, 12, 30).daysTo(QDate(2024, 5, 2)) + (10 * 3600 + 20 * 60 + 30) / 86400.0);
    // This field is text and keeps the date exactly as the town wrote it, while the same element
    // was converted for DataEmissao.
    EXPECT_EQ(n.Competencia, "02/05/2024");
    // The description "Cancelada" has to set both the flag here and the RPS status on the next
    // line.
    EXPECT_EQ(n.Cancelada, TnfseSimNao::snSim);
    EXPECT_EQ(n.Status, TnfseStatusRPS::srCancelado);
    EXPECT_EQ(n.IdentificacaoRps.Numero, "4");
    // The numbers are also expected in the list's own key, so a caller can match note and RPS
    // without opening the entry.
    EXPECT_EQ(ipm.lista.ChaveNFeRPS.Numero, "99");
    EXPECT_EQ(ipm.lista.ChaveNFeRPS.NumeroRPS, "4");

    const Lido sig = le(P::proSigIss, QStringLiteral("<RetornoNota><Resultado>1</Resultado><Nota>55</Nota>"
                                                     "<LinkImpressao>https://x/55</LinkImpressao></RetornoNota>"));
    ASSERT_EQ(sig.lista.CompNFSe.size(), 1);
    EXPECT_EQ(sig.lista.CompNFSe[0].NFSe.Numero, "55");
    EXPECT_EQ(sig.lista.CompNFSe[0].NFSe.Link, "https://x/55");

    const Lido sp = le(P::proSP, QStringLiteral("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho>"
                                                "<ChaveNFeRPS><ChaveNFe><NumeroNFe>8</NumeroNFe><CodigoVerificacao>V"
                                                "</CodigoVerificacao></ChaveNFe><ChaveRPS><NumeroRPS>2</NumeroRPS>"
                                                "</ChaveRPS></ChaveNFeRPS></RetornoConsulta>"));
    // Kept as the text the answer sent, not converted to a boolean.
    EXPECT_EQ(sp.lista.Sucesso, "true");
    // This success answer pairs a note with its RPS but carries no note. The pair arrives as a
    // message entry whose key holds both numbers, 8 and 2.
    ASSERT_EQ(sp.lista.MsgRetorno.size(), 1);
    EXPECT_EQ(sp.lista.MsgRetorno[0].ChaveNFeRPS.Numero, "8");
    EXPECT_EQ(sp.lista.MsgRetorno[0].ChaveNFeRPS.NumeroRPS, "2");

    // A batch answer without notes still yields one entry, so the batch number and protocol are
    // not lost.
    const Lido tecnos = le(P::ProTecnos, QStringLiteral("<EnviarLoteRpsSincronoResposta><NumeroLote>3</NumeroLote>"
                                                        "<Protocolo>X</Protocolo></EnviarLoteRpsSincronoResposta>"));
    ASSERT_EQ(tecnos.lista.CompNFSe.size(), 1);
    EXPECT_EQ(tecnos.lista.CompNFSe[0].NFSe.NumeroLote, "3");
    EXPECT_EQ(tecnos.lista.CompNFSe[0].NFSe.Protocolo, "X");
}

} // namespace
} // namespace kiv::fiscal::nfselegado
