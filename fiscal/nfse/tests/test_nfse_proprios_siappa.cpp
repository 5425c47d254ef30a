// Siappa against the local municipal server: the RPS record with the issuer's credentials (kept out of the saved
// files) in "ws_gera_nfse_token.Execute", the status of each reply record, the query by number, the cancellation
// and the token.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/siappa/TNFSeSiappa.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QFile>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

const Cidade kSiappa{.nome = "Siappa", .provedor = "Siappa", .classe = "TZUDaNFSeProviderSiappa"};

// Unlike the Prescon helper, this one inserts the content as it is, because it is made of
// elements. Callers must therefore pass well-formed XML with its entities already escaped.
QString resposta(const char* procedimento, const QString& conteudo)
{
    // The procedure name stands before ".ExecuteResponse" in both tags. The arguments are filled
    // in one pass, so percent signs in the content are left alone.
    return QStringLiteral("<%1.ExecuteResponse xmlns=\"issqnwebev3v2\">%2</%1.ExecuteResponse>").arg(QLatin1String(procedimento), conteudo);
}

// Builds the emission record. Number 301, the code, the date and the link are there whatever the
// status, so a refusal made with "N" still carries a number and the reader has to go by the
// status.
QString gerada(const char* status, const char* codigo, const char* mensagem)
{
    // The link's ampersand is written as an entity here and must come out as a plain one in the
    // response. The message is inserted unescaped, so callers write their own entities, and it is
    // read as UTF-8 for its accents.
    return QStringLiteral("<Sdt_ws_001_out_gera_nfse_token><ws_001_out_status_retorno>%1</ws_001_out_status_retorno>"
                          "<ws_001_out_codigo_retorno>%2</ws_001_out_codigo_retorno><ws_001_out_msg_retorno>%3</ws_001_out_msg_retorno>"
                          "<ws_001_out_nfse_numero>301</ws_001_out_nfse_numero><ws_001_out_nfse_data_hora>05/03/2025 10:01:02"
                          "</ws_001_out_nfse_data_hora><ws_001_out_nfse_cod_validacao>VAL-1</ws_001_out_nfse_cod_validacao>"
                          "<ws_001_out_nfse_url_emissao>https://nfse.teste/?n=301&amp;c=VAL-1</ws_001_out_nfse_url_emissao>"
                          "</Sdt_ws_001_out_gera_nfse_token>")
        .arg(QLatin1String(status), QLatin1String(codigo), QString::fromUtf8(mensagem));
}

// One record of the query's reply. The number is used three times, so "302" also gives the code
// VAL-302 and a link ending in 302. The status is fixed at "S", which leaves the message as the
// only sign that a note was cancelled.
QString registro(const char* numero, const char* mensagem)
{
    return QStringLiteral("<Sdt_ws_003_out_cons_nfse_token><ws_003_out_status_retorno>S</ws_003_out_status_retorno>"
                          "<ws_003_out_msg_retorno>%2</ws_003_out_msg_retorno><ws_003_out_nfse_numero>%1</ws_003_out_nfse_numero>"
                          "<ws_003_out_nfse_cod_validacao>VAL-%1</ws_003_out_nfse_cod_validacao><ws_003_out_nfse_url_emissao>"
                          "https://nfse.teste/%1</ws_003_out_nfse_url_emissao></Sdt_ws_003_out_cons_nfse_token>")
        .arg(QLatin1String(numero), QString::fromUtf8(mensagem));
}

class Siappa : public CidadeTeste {
protected:
    // Runs ahead of each test body, so the notes and calls there already work with this town.
    void SetUp() override { escolher(kSiappa); }
};

// The record inside the procedure in the town's namespace: the credentials, the taker's kind, the local
// retention, a line break of the description kept; the reply's number, code and link.
TEST_F(Siappa, Emissao)
{
    // No NFS-e number is set, in contrast with Prescon: here the town assigns it, and the 301
    // expected below comes from the reply.
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().Prestador.Endereco.CodigoMunicipio = QStringLiteral("3550308");
    // The line break and the markup are there for the check of the detailed description further
    // down.
    n.NFSe().Servico.Discriminacao = QStringLiteral("Conserto & <motor>\nsegunda linha");
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, resposta("ws_gera_nfse_token", gerada("S", "0", "ok")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("VAL-1"));
    EXPECT_EQ(r.Link, QStringLiteral("https://nfse.teste/?n=301&c=VAL-1"));
    // The town writes the day first, so 05/03/2025 must be read as 5 March and not as 3 May.
    EXPECT_EQ(r.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 1, 2)));

    const XmlNode c = raizDo(QStringLiteral("RecepcionarSincrono"));
    // The dot is part of the element's name, not a separator, so the whole name is compared. The
    // namespace is checked on its own in the next line.
    EXPECT_EQ(c.localName(), QStringLiteral("ws_gera_nfse_token.Execute"));
    EXPECT_EQ(c.namespaceUri(), QStringLiteral("issqnwebev3v2"));
    const XmlNode rps = c.childByLocalName(QStringLiteral("Sdt_ws_001_in_gera_nfse_token"));
    // The fields below are read from this node, so without it the test stops here instead of
    // reporting each field as a separate failure.
    ASSERT_TRUE(bool(rps));
    // The three credentials travel inside the record itself, which is why the saved copies have to
    // be checked at the end.
    EXPECT_EQ(textoEm(rps, "ws_001_in_prest_insc_seq"), QString::fromLatin1(kUsuarioTeste));
    EXPECT_EQ(textoEm(rps, "ws_001_in_prest_ws_senha"), QString::fromLatin1(kSenhaTeste));
    EXPECT_EQ(textoEm(rps, "ws_001_in_prest_ws_token"), QString::fromLatin1(kChaveAutorizTeste));
    EXPECT_EQ(textoEm(rps, "ws_001_in_tom_nat"), QStringLiteral("F"));
    EXPECT_EQ(textoEm(rps, "ws_001_in_nfse_local_retencao"), QStringLiteral("N"));
    EXPECT_EQ(textoEm(rps, "ws_001_in_nfse_aliquota_aplicada"), QStringLiteral("5.00"));
    // An element that is not in the record reads as the marker "ausente" in angle brackets, so
    // this asserts that the deductions are left out and not sent as zero.
    EXPECT_EQ(textoEm(rps, "ws_001_in_nfse_valor_deducoes"), QStringLiteral("<ausente>"));
    // The short description is a fixed sentence pointing to the detailed one, where the note's own
    // text goes.
    EXPECT_EQ(textoEm(rps, "ws_001_in_nfse_desc_resumida"), QStringLiteral("VIDE DESCRICAO DETALHADA"));
    // The line break is sent as a vertical bar, while the ampersand and angle brackets come back
    // as they were.
    EXPECT_EQ(textoEm(rps, "ws_001_in_nfse_desc_detalhada"), QStringLiteral("Conserto & <motor>|segunda linha"));
    EXPECT_EQ(textoEm(rps, "ws_001_in_opcao_execucao"), QStringLiteral("T"));
    conferirRpsSalvo(kSiappa);
    conferirSemSegredos();

    // The mode field follows the configured environment at the moment the XML is generated: the
    // same note gave "T" before the switch and gives "D" after it. Only the XML is built again
    // here, nothing is sent.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoEm(documento.root(), "ws_001_in_opcao_execucao"), QStringLiteral("D"));
}

// A record with status "N" is the town's error; a reply without the record, an HTML page and a lost reply
// (no query by RPS: the core asks the user, the RPS was sent once).
TEST_F(Siappa, RecusasEFalhas)
{
    novaNota(QStringLiteral("7"));
    // This record also holds number 301 and a code, yet the "N" must win and make the emission
    // fail with the town's code 12.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("ws_gera_nfse_token", gerada("N", "12", "Atividade &amp; alíquota inválidas")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("12")}) << primeiroErro(nfse.WebService().Emite);
    // The helper was given the ampersand as an entity, and the description must show it decoded.
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("Atividade & alíquota inválidas"));
    // Empty braces make an empty string, so the response element arrives with no record in it.
    // This town's reader reports that as X999, where Prescon has X202 for its missing element.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, resposta("ws_gera_nfse_token", {}));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    // From here on the reply comes too late, so the component cannot know whether the town issued
    // the note.
    atrasar(QStringLiteral("RecepcionarSincrono"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // One request for each of the four emissions: the refusal, the empty response, the HTML page
    // and the lost reply. A fifth would mean that the RPS had been sent again.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 4);
    // A query by RPS asked for by hand raises an exception here, whereas Prescon answers it with
    // an error in the response.
    EXPECT_ANY_THROW(nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")));
}

// The query by number: its checks in order, two records stored (a note's own link kept, a test note cancelled).
TEST_F(Siappa, ConsultaPorNumero)
{
    TInfConsultaNFSe q;
    q.tpConsulta = TtpConsulta::tcPorNumero;
    // Only the number is given at first, and the missing date is the first thing reported.
    q.NumeroIniNFSe = QStringLiteral("301");
    nfse.ConsultarNFSeGenerico(q);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X115")});
    // With date and service code filled in, the next gap is the verification code, reported as
    // X117. No reply is set before these two calls.
    q.DataInicial = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    q.CodServ = QStringLiteral("0101");
    nfse.ConsultarNFSeGenerico(q);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X117")});
    q.CodVerificacao = QStringLiteral("VAL-301");

    // Note 301 already exists locally with its own link before the query, so the test can tell an
    // updated note from a new one.
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().Numero = QStringLiteral("301");
    n.NFSe().Link = QStringLiteral("https://proprio/301");
    // Two records in one response: 301 meets the local note, and 302 has none and must be added.
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       resposta("ws_consulta_nfse_token", registro("301", "ok") + registro("302", "A nfs-e de teste está cancelada")));
    nfse.ConsultarNFSeGenerico(q);
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    const XmlNode c = raizDo(QStringLiteral("ConsultarNFSe"));
    EXPECT_EQ(c.localName(), QStringLiteral("ws_consulta_nfse_token.Execute"));
    const XmlNode r = c.childByLocalName(QStringLiteral("Sdt_ws_003_in_cons_nfse_token"));
    // The month sent is taken from DataInicial, 5 March, and written with two digits.
    EXPECT_EQ(textoEm(r, "ws_003_in_nfse_mes"), QStringLiteral("03"));
    EXPECT_EQ(textoEm(r, "ws_003_in_prest_cnpj"), QStringLiteral("11222333000181"));
    EXPECT_EQ(textoEm(r, "ws_003_in_opcao_execucao"), QStringLiteral("T"));
    // Both pointers are looked up after the query, because the query itself adds a note to the
    // list.
    const TNotaFiscal* a = nfse.NotasFiscais().FindByNFSe(QStringLiteral("301"));
    const TNotaFiscal* b = nfse.NotasFiscais().FindByNFSe(QStringLiteral("302"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The record for 301 brings a link too, but one already held by the note is not overwritten.
    EXPECT_EQ(a->NFSe().Link, QStringLiteral("https://proprio/301"));
    EXPECT_EQ(a->NFSe().SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(b->NFSe().CodigoVerificacao, QStringLiteral("VAL-302"));
    // Both records have status "S", so the cancelled state of 302 can come only from its message.
    EXPECT_EQ(b->NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
    conferirSemSegredos();
}

// The cancellation (the issue date checked first) and the token (a token without status is no error).
TEST_F(Siappa, CancelamentoEToken)
{
    TInfCancelamento k;
    k.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(k);
    // Only the number is known at this point, and the missing issue date is reported before the
    // service code and verification code that are also empty.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X122")});
    // The date is needed because the request identifies the note by year and month as well as by
    // number; both appear in the list of fields checked below.
    k.DataEmissaoNFSe = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    k.CodServ = QStringLiteral("0101");
    k.CodVerificacao = QStringLiteral("VAL-301");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("ws_cancela_nfse_token", QStringLiteral("<Sdt_ws_002_out_canc_nfse_token><ws_002_out_status_retorno>S"
                                                                       "</ws_002_out_status_retorno><ws_002_out_msg_retorno>Cancelada"
                                                                       "</ws_002_out_msg_retorno></Sdt_ws_002_out_canc_nfse_token>")));
    nfse.CancelarNFSe(k);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    EXPECT_EQ(nfse.WebService().CancelaNFSe.RetCancelamento.MsgCanc, QStringLiteral("Cancelada"));
    // The joined names fix the order of the record's fields as well as their presence.
    EXPECT_EQ(filhos(raizDo(QStringLiteral("CancelarNFSe")).childByLocalName(QStringLiteral("Sdt_ws_002_in_canc_nfse_token"))),
              QStringLiteral("ws_002_in_prest_insc_seq,ws_002_in_prest_cnpj,ws_002_in_prest_ws_senha,ws_002_in_prest_ws_token,"
                             "ws_002_in_nfse_ano,ws_002_in_nfse_mes,ws_002_in_nfse_numero,ws_002_in_nfse_cod_especie,"
                             "ws_002_in_nfse_cod_atividade,ws_002_in_nfse_cod_validacao,ws_002_in_opcao_execucao"));

    // This reply has no status field, so the token's presence alone has to count as success.
    servidor.responder(QStringLiteral("GerarToken"), Transporte::Soap11,
                       resposta("ws_gera_token", QStringLiteral("<Ws_000_out_token>TK-1</Ws_000_out_token><Ws_000_out_data_expiracao>"
                                                                "06/03/2025 10:00</Ws_000_out_data_expiracao>")));
    nfse.GerarToken();
    ASSERT_TRUE(nfse.WebService().GerarToken.Sucesso) << primeiroErro(nfse.WebService().GerarToken);
    EXPECT_EQ(nfse.WebService().GerarToken.Token, QStringLiteral("TK-1"));
    // The expiry comes without seconds, unlike the date of an emission, and must still be read,
    // day first, as 6 March at 10:00.
    EXPECT_EQ(nfse.WebService().GerarToken.DataExpiracao, QDateTime(QDate(2025, 3, 6), QTime(10, 0)));
    // The token is asked for with registration, CNPJ and password; unlike the other requests, this
    // one carries no earlier token.
    EXPECT_EQ(filhos(raizDo(QStringLiteral("GerarToken"))),
              QStringLiteral("Ws_000_in_prest_insc_seq,Ws_000_in_prest_cnpj,Ws_000_in_prest_ws_senha,Ws_000_in_opc_execucao"));
    // Again without a status, but now with a message and no token, which makes it a failure.
    servidor.responder(QStringLiteral("GerarToken"), Transporte::Soap11,
                       resposta("ws_gera_token", QStringLiteral("<Ws_000_out_msg_retorno>Senha</Ws_000_out_msg_retorno>")));
    nfse.GerarToken();
    EXPECT_FALSE(nfse.WebService().GerarToken.Sucesso);
    conferirSemSegredos();
}

// The town's NFS-e read by its root; another document is no RPS of this layout.
TEST_F(Siappa, Leitura)
{
    // Starts from an empty note, so each value checked below must come from the XML.
    TNotaFiscal& n = nfse.NotasFiscais().New();
    ASSERT_TRUE(n.LerXML(QStringLiteral(
        "<NFS_E_XML><cabecalho><Cab_CNPJ>11222333000181</Cab_CNPJ></cabecalho><Detalhes_NFS_e><Reg_NFS_E>"
        "<NFS_E_DATA_HORA_CAD>05/03/2025 10:01:02</NFS_E_DATA_HORA_CAD><NFS_E_NRO>301</NFS_E_NRO><NFS_E_STATUS>C</NFS_E_STATUS>"
        "<NFS_E_TOM_NOME_RSO>Cliente &amp; Filhos</NFS_E_TOM_NOME_RSO><NFS_E_DES_DET>a;b</NFS_E_DES_DET>"
        "<NFS_E_VLR_BRUTO>100.00</NFS_E_VLR_BRUTO><NFS_E_ALQ_APL>2.00</NFS_E_ALQ_APL></Reg_NFS_E></Detalhes_NFS_e></NFS_E_XML>")));
    const TNFSe& f = n.NFSe();
    // The kind of document is not passed in; the reader has to work it out from the XML.
    EXPECT_EQ(f.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(f.Numero, QStringLiteral("301"));
    // Status "C" in the record becomes the cancelled state.
    EXPECT_EQ(f.SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(f.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 1, 2)));
    EXPECT_EQ(f.Tomador.RazaoSocial, QStringLiteral("Cliente & Filhos"));
    // The sample has only the gross amount, and the net value of the note is expected to be that
    // same 100.
    EXPECT_EQ(f.Servico.Valores.ValorLiquidoNfse, Decimal::parse(u"100"));
    // The issuer's CNPJ stands in the header, outside the record that holds the other fields.
    EXPECT_EQ(f.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
}

// The token of the replies (the token request's and a record's own) is in no saved file nor log line, and it is
// still read whole.
TEST_F(Siappa, TokenDaRespostaEmNenhumArquivo)
{
    QStringList log;
    // Keeps the log lines in memory for the search at the end of the test.
    nfse.OnGerarLog = [&log](const QString& linha, bool& tratado) {
        log << linha;
        tratado = true;
    };
    // Fifteen characters long, which sets the length of the mask looked for in the files.
    const QString token = QStringLiteral("TK-9f8e7d6c5b4a");
    servidor.responder(QStringLiteral("GerarToken"), Transporte::Soap11,
                       resposta("ws_gera_token", QStringLiteral("<Ws_000_out_token>%1</Ws_000_out_token><Ws_000_out_data_expiracao>"
                                                                "06/03/2025 10:00</Ws_000_out_data_expiracao>").arg(token)));
    nfse.GerarToken();
    ASSERT_TRUE(nfse.WebService().GerarToken.Sucesso) << primeiroErro(nfse.WebService().GerarToken);
    EXPECT_EQ(nfse.WebService().GerarToken.Token, token);
    // The cancellation is the second way a token can arrive: its reply record has a token element
    // of its own, under another name.
    TInfCancelamento k;
    k.NumeroNFSe = QStringLiteral("301");
    k.DataEmissaoNFSe = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    k.CodServ = QStringLiteral("0101");
    k.CodVerificacao = QStringLiteral("VAL-301");
    // The message beside the token serves as a control, since it must stay readable in the saved
    // file.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("ws_cancela_nfse_token",
                                QStringLiteral("<Sdt_ws_002_out_canc_nfse_token><ws_002_out_status_retorno>S</ws_002_out_status_retorno>"
                                               "<ws_002_out_token>%1</ws_002_out_token><ws_002_out_msg_retorno>Cancelada"
                                               "</ws_002_out_msg_retorno></Sdt_ws_002_out_canc_nfse_token>").arg(token)));
    nfse.CancelarNFSe(k);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);

    int mascarados = 0;
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // Without this stop, an unreadable file would count as one without the token.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(conteudo.contains(token)) << f.fileName().toStdString();
        // Counts files holding a run of asterisks as long as the token, whichever of the two
        // replies they belong to.
        if (conteudo.contains(QString(token.size(), QLatin1Char('*'))))
            ++mascarados;
        // Applies only to files with the cancellation reply, the one place where this message
        // element occurs.
        if (conteudo.contains(QLatin1String("ws_002_out_msg_retorno")))
            EXPECT_TRUE(conteudo.contains(QLatin1String(">Cancelada<"))) << "the record's other texts are kept";
    }
    // At least two, not exactly two, so a reply saved in more than one file does not fail the
    // test. The count also shows that the search above had something to look at.
    EXPECT_GE(mascarados, 2) << "both replies saved, their tokens masked";
    for (const QString& l : std::as_const(log))
        EXPECT_FALSE(l.contains(token)) << l.toStdString();
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
