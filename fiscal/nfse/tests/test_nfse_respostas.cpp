// Service requests read from INI text or files, and what clearing a response resets.
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSeWebserviceResponse.h"
#include "platform/ini/LocalTextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kiv::fiscal::nfse;
using kiv::platform::Decimal;
using kiv::platform::IniError;

namespace {

// Builds request and response objects directly, with no component or server behind them, and
// compares their fields with literal values. The request tests hand INI text or a file name to
// LerFromIni, in places reading again into an object that already holds values, so that anything
// left behind shows as a failure. The response tests set fields, call Clear and then check both
// what must be reset and what must survive. Freshly made state is checked apart from cleared
// state, because some response types differ between the two.
TEST(LerFromIni, AnEmptyQuerySectionGivesTheDefaults)
{
    TInfConsultaNFSe c;
    // These three fields start with values unlike the expected defaults, so the checks prove that
    // the read overwrites them even though the section holds none of their keys.
    c.tpConsulta = TtpConsulta::tcPorChave;
    c.Pagina = 7;
    c.DataInicial = QDateTime(QDate(2025, 1, 1), QTime());
    // The section has only the unknown key x, and the read still reports true.
    ASSERT_TRUE(c.LerFromIni("[ConsultarNFSe]\nx=1\n"));
    EXPECT_EQ(c.tpConsulta, TtpConsulta::tcPorNumero);
    EXPECT_EQ(c.tpPeriodo, TtpPeriodo::tpEmissao);
    EXPECT_EQ(c.tpRetorno, TtpRetorno::trXml);
    EXPECT_EQ(c.Pagina, 1);
    EXPECT_FALSE(c.DataInicial.isValid());
    EXPECT_FALSE(c.DataFinal.isValid());
    EXPECT_FALSE(c.DataRecibo.isValid());
}

TEST(LerFromIni, QueryCodesAndDates)
{
    TInfConsultaNFSe c;
    // Section and key names differ in case from the other tests (consultarnfse, TPRETORNO) and
    // must still match. tpConsulta is given by its code, so 7 becomes tcPorChave, while tpRetorno
    // is given by a word.
    c.LerFromIni("[consultarnfse]\ntpConsulta=7\nTPRETORNO=pdf\ntpPeriodo=2\nDataInicial=05/03/2025\n"
                 "DataFinal=31/03/2025 18:30\nDataRecibo=0\nNumeroIniNFSe=10\nPagina=3\nChaveNFSe=ABC\n");
    EXPECT_EQ(c.tpConsulta, TtpConsulta::tcPorChave);
    EXPECT_EQ(c.tpRetorno, TtpRetorno::trPDF);
    EXPECT_EQ(c.tpPeriodo, TtpPeriodo::tpCompetencia);
    // Dates are day first: 05/03/2025 is 5 March. A null QTime makes Qt use midnight, so a date
    // without a time equals 00:00 of that day.
    EXPECT_EQ(c.DataInicial, QDateTime(QDate(2025, 3, 5), QTime()));
    EXPECT_EQ(c.DataFinal, QDateTime(QDate(2025, 3, 31), QTime(18, 30)));
    // DataRecibo=0 means no date and must not raise the error that other unreadable dates give
    // below.
    EXPECT_FALSE(c.DataRecibo.isValid());
    EXPECT_EQ(c.NumeroIniNFSe, "10");
    EXPECT_EQ(c.Pagina, 3);
    EXPECT_EQ(c.ChaveNFSe, "ABC");

    // Second read into the same object: neither value can be used, so both go back to their
    // defaults instead of keeping tcPorChave and page 3 from the first read.
    c.LerFromIni("[ConsultarNFSe]\ntpConsulta=9\nPagina=x\n");
    EXPECT_EQ(c.tpConsulta, TtpConsulta::tcPorNumero) << "an unknown code gives the first member";
    EXPECT_EQ(c.Pagina, 1);

    // Dates are stricter than codes. A word, or a day missing from the calendar such as 31
    // February, throws instead of falling back to a default.
    EXPECT_THROW(c.LerFromIni("[ConsultarNFSe]\nDataInicial=amanha\n"), kiv::fiscal::EZUDaException);
    EXPECT_THROW(c.LerFromIni("[ConsultarNFSe]\nDataRecibo=31/02/2025\n"), kiv::fiscal::EZUDaException);
}

TEST(LerFromIni, LinkQueryStartsAtPageZero)
{
    TInfConsultaLinkNFSe l;
    l.LerFromIni("[ConsultarLinkNFSe]\nNumeroRps=15\nCompetencia=01/03/2025\nDtEmissao=nada\nTipoRps=1\n");
    // The text has no Pagina key. The default here is 0, where TInfConsultaNFSe starts at 1.
    EXPECT_EQ(l.Pagina, 0);
    EXPECT_EQ(l.NumeroRps, 15);
    EXPECT_EQ(l.Competencia, QDateTime(QDate(2025, 3, 1), QTime()));
    EXPECT_FALSE(l.DtEmissao.isValid()) << "read directly: an unreadable date is none, not an error";
    EXPECT_EQ(l.TipoRps, "1");
}

TEST(LerFromIni, CancellationAmounts)
{
    // Each pair is the INI text and the amount it must give. With a comma present the points are
    // thousands marks, so 2.345,67 is 2345.67. Without a comma the last point is the decimal one
    // and earlier points are dropped, so 1.234.567 is 1234.567. Text that is no number gives 0
    // without an error.
    const std::pair<const char*, const char*> valores[] = {
        {"2.345,67", "2345.67"}, {"12,5", "12.5"}, {"12.5", "12.5"}, {"1.234.567", "1234.567"},
        {"abc", "0"}, {"", "0"}, {"-3,20", "-3.2"},
    };
    for (const auto& [texto, esperado] : valores) {
        SCOPED_TRACE(texto);
        // A new object for each amount, so that a value read from the previous pair cannot satisfy
        // the check.
        TInfCancelamento c;
        c.LerFromIni(QStringLiteral("[CancelarNFSe]\nValorNFSe=%1\n").arg(QString::fromLatin1(texto)));
        EXPECT_EQ(c.ValorNFSe, Decimal::parse(QString::fromLatin1(esperado)));
    }
    TInfCancelamento c;
    c.LerFromIni("[CancelarNFSe]\nNumeroNFSe=77\nCodCancelamento=2\nMotCancelamento=Erro\nNumeroRps=x\n"
                 "CodMunicipio=3550308\nDataEmissaoNFSe=05/03/2025 10:00:00\nemail=a@b.c\n");
    EXPECT_EQ(c.NumeroNFSe, "77");
    EXPECT_EQ(c.CodCancelamento, "2");
    EXPECT_EQ(c.MotCancelamento, "Erro");
    // NumeroRps is numeric, so x reads as 0. NumeroNFSe and CodCancelamento above are compared as
    // text.
    EXPECT_EQ(c.NumeroRps, 0);
    EXPECT_EQ(c.CodMunicipio, 3550308);
    EXPECT_EQ(c.DataEmissaoNFSe, QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    EXPECT_EQ(c.email, "a@b.c");
}

TEST(LerFromIni, EventFillsTheRequestOnly)
{
    TInfEvento e;
    e.LerFromIni("[Evento]\ntpEvento=e105102\nchNFSe=123\ncMotivo=2\nxMotivo=Teste\ntpAmb=2\nverAplic=v1\n"
                 "nSeqEvento=5\n");
    // The event type is written in the INI as its code with the leading e.
    EXPECT_EQ(e.pedRegEvento.tpEvento, TtpEvento::teCancelamentoSubstituicao);
    EXPECT_EQ(e.pedRegEvento.chNFSe, "123");
    EXPECT_EQ(e.pedRegEvento.cMotivo, 2);
    EXPECT_EQ(e.pedRegEvento.xMotivo, "Teste");
    EXPECT_EQ(e.pedRegEvento.tpAmb, 2);
    EXPECT_EQ(e.pedRegEvento.verAplic, "v1");
    // The event has verAplic and nSeqEvento of its own outside pedRegEvento. The v1 in the section
    // goes to the request alone, and nSeqEvento=5 does not reach the event, which stays at 0.
    EXPECT_TRUE(e.verAplic.isEmpty());
    EXPECT_EQ(e.nSeqEvento, 0);

    e.LerFromIni("[Evento]\nchNFSe=1\n");
    // The second text has no tpEvento, so the type becomes teCancelamento and does not keep
    // teCancelamentoSubstituicao from the first read.
    EXPECT_EQ(e.pedRegEvento.tpEvento, TtpEvento::teCancelamento);
}

TEST(LerFromIni, FileOrText)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("consulta.ini");
    {
        // The inner block ends the life of the QFile, which closes and flushes it, before
        // LerFromIni opens the same path.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ConsultarNFSe]\r\ntpConsulta=3\r\n");
    }
    TInfConsultaNFSe c;
    c.LerFromIni(arquivo);
    EXPECT_EQ(c.tpConsulta, TtpConsulta::tcPorPeriodo);

    // Gives the text of the IniError, or an empty string when nothing is thrown, so an input
    // accepted by mistake shows as a mismatch. Other exception types are not caught and would fail
    // the test.
    const auto mensagem = [&](const QString& entrada) {
        try {
            c.LerFromIni(entrada);
        } catch (const IniError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    const QString falta = pasta.filePath("nao-existe.ini");
    // Input that looks like a file name gets an error naming the path. The inputs below count as
    // text and get the invalid string message instead.
    EXPECT_EQ(mensagem(falta), QString::fromUtf8("Arquivo: %1 não encontrado.").arg(falta));
    const QString invalida = QString::fromUtf8("String INI informada não é válida.");
    EXPECT_EQ(mensagem(""), invalida);
    EXPECT_EQ(mensagem("<a>x</a>"), invalida);
    EXPECT_EQ(mensagem("{\"a\": 1}"), invalida);
    // 300 letters without a section are refused as invalid text, not reported as a missing file.
    EXPECT_EQ(mensagem(QString(300, u'a')), invalida);
}

TEST(TNFSeCancelamento, NeedsADateAndAReason)
{
    TNFSeCancelamento c;
    EXPECT_FALSE(c.Cancelada());
    c.DataHora = QDateTime(QDate(2025, 3, 5), QTime(8, 0));
    // The date is valid here, so only the reason can refuse: one made of blanks counts as none.
    c.Motivo = "  ";
    EXPECT_FALSE(c.Cancelada());
    c.Motivo = "Erro";
    EXPECT_TRUE(c.Cancelada());
    c.DataHora = {};
    EXPECT_FALSE(c.Cancelada());
}

// Fills fields that Clear resets as well as fields it keeps, using values unlike the reset ones,
// so that the caller's checks can tell a reset field from one never touched.
void encher(TNFSeWebserviceResponse& r)
{
    r.Situacao = "4";
    r.NumeroLote = "10";
    r.Sucesso = true;
    r.Protocolo = "P";
    r.tpEvento = TtpEvento::teRejeicaoTomador;
    r.nSeqEvento = 3;
    // New appends an entry and returns a reference to it, so the code can be set in the same
    // expression.
    r.Erros.New().Codigo = "E1";
    r.Alertas.New();
    r.Resumos.New();
    r.ArquivoEnvio = "<a/>";
    r.EnvelopeRetorno = "<b/>";
    r.LinkVerificacao = "https://v";
    r.Status = 200;
    r.CodigoVerificacao = "CV";
    r.NumNotaSubstituidora = "9";
    r.PathNome = "/tmp/x";
    r.ReqUrl = "https://u";
    r.RespStatusCode = 500;
}

TEST(TNFSeWebserviceResponse, ClearLeavesWhatTheCoreDoesNotOwn)
{
    TNFSeWebserviceResponse r;
    encher(r);
    r.Clear();
    EXPECT_TRUE(r.Situacao.isEmpty());
    EXPECT_TRUE(r.NumeroLote.isEmpty());
    EXPECT_FALSE(r.Sucesso);
    EXPECT_TRUE(r.Protocolo.isEmpty());
    // The base response resets the event type to teCancelamento; some of the derived responses
    // below use teNenhum instead.
    EXPECT_EQ(r.tpEvento, TtpEvento::teCancelamento);
    EXPECT_EQ(r.nSeqEvento, 0);
    EXPECT_EQ(r.Erros.Count(), 0);
    EXPECT_EQ(r.Alertas.Count(), 0);
    EXPECT_EQ(r.Resumos.Count(), 0);
    EXPECT_TRUE(r.XmlEnvio().isEmpty());
    EXPECT_TRUE(r.EnvelopeRetorno.isEmpty());
    // From here down to RespStatusCode the values set by encher must survive. A response used
    // again after Clear still shows them from the earlier exchange until something overwrites
    // them.
    EXPECT_EQ(r.LinkVerificacao, "https://v");
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.CodigoVerificacao, "CV");
    EXPECT_EQ(r.NumNotaSubstituidora, "9");
    EXPECT_EQ(r.PathNome, "/tmp/x");
    EXPECT_EQ(r.ReqUrl, "https://u");
    EXPECT_EQ(r.RespStatusCode, 500);

    // XmlRetorno() returns a writable reference to ArquivoRetorno, so an assignment through the
    // accessor shows in the field.
    r.XmlRetorno() = "<c/>";
    EXPECT_EQ(r.ArquivoRetorno, "<c/>");
}

TEST(TNFSeWebserviceResponse, EachServicesOwnClearing)
{
    TNFSeConsultarDFeResponse dfe;
    EXPECT_EQ(dfe.NSU, 0) << "not cleared when made";
    // A new object has NSU 0 and a cleared one has -1, so code that depends on -1 must call Clear
    // first.
    dfe.Clear();
    EXPECT_EQ(dfe.NSU, -1);

    TNFSeEmiteResponse emite;
    EXPECT_EQ(emite.ModoEnvio, TmodoEnvio::meAutomatico);
    emite.ChaveNotaNacional = "K";
    emite.CodigoVerificacao = "C";
    emite.MaxRps = 50;
    emite.Clear();
    // Clear does not bring back the mode the object was made with: it goes from automatic to
    // asynchronous batch.
    EXPECT_EQ(emite.ModoEnvio, TmodoEnvio::meLoteAssincrono);
    EXPECT_EQ(emite.ChaveNotaNacional, "K");
    // CodigoVerificacao is emptied here, although the base response keeps it through Clear.
    EXPECT_TRUE(emite.CodigoVerificacao.isEmpty());
    EXPECT_EQ(emite.MaxRps, 0);

    TNFSeConsultaSituacaoResponse situacao;
    situacao.Clear();
    EXPECT_EQ(situacao.tpEvento, TtpEvento::teNenhum);

    TNFSeConsultarEventoResponse evento;
    evento.ChaveNFSe = "X";
    evento.Clear();
    EXPECT_EQ(evento.tpEvento, TtpEvento::teNenhum);
    EXPECT_TRUE(evento.ChaveNFSe.isEmpty());

    TNFSeConsultarParamResponse param;
    EXPECT_EQ(param.tpParamMunic, TParamMunic::pmAliquota);
    param.Parametros << "a" << "b";
    param.CodigoMunicipio = 3550308;
    param.Clear();
    // Made with pmAliquota but cleared to pmConvenio, so the two starting states differ here as
    // well.
    EXPECT_EQ(param.tpParamMunic, TParamMunic::pmConvenio);
    EXPECT_TRUE(param.Parametros.isEmpty());
    EXPECT_EQ(param.CodigoMunicipio, 0);

    // Cleared when made.
    EXPECT_EQ(TNFSeConsultaNFSeResponse().Metodo, TMetodo::tmConsultarNFSe);
    EXPECT_EQ(TNFSeConsultaLinkNFSeResponse().Metodo, TMetodo::tmConsultarLinkNFSe);
    EXPECT_EQ(TNFSeObterDANFSEResponse().Metodo, TMetodo::tmObterDANFSE);

    TNFSeCancelaNFSeResponse cancela;
    cancela.CodigoVerificacao = "C";
    cancela.InfCancelamento.NumeroNFSe = "5";
    cancela.RetCancelamento.NotasCanceladas.New().NumeroNota = "5";
    cancela.Clear();
    EXPECT_EQ(cancela.CodigoVerificacao, "C");
    EXPECT_TRUE(cancela.InfCancelamento.NumeroNFSe.isEmpty());
    EXPECT_EQ(cancela.RetCancelamento.NotasCanceladas.Count(), 0);

    TNFSeSubstituiNFSeResponse substitui;
    substitui.NumNotaSubstituida = "1";
    substitui.InfCancelamento.MotCancelamento = "m";
    substitui.Clear();
    EXPECT_EQ(substitui.NumNotaSubstituida, "1");
    EXPECT_TRUE(substitui.InfCancelamento.MotCancelamento.isEmpty());

    TNFSeConsultaLoteRpsResponse lote;
    lote.CodigoVerificacao = "L";
    // This type declares its own CodigoVerificacao, which hides the base field of the same name,
    // so the base one needs the qualified name. Clear empties the derived field only, and code
    // reading through a base reference still sees B.
    lote.TNFSeWebserviceResponse::CodigoVerificacao = "B";
    lote.Clear();
    EXPECT_TRUE(lote.CodigoVerificacao.isEmpty());
    EXPECT_EQ(lote.TNFSeWebserviceResponse::CodigoVerificacao, "B");

    TNFSeEnviarEventoResponse envia;
    envia.InfEvento.pedRegEvento.chNFSe = "K";
    envia.Token = "T";
    envia.Clear();
    EXPECT_TRUE(envia.Token.isEmpty());
    // Clear empties the token but leaves the event request as it was.
    EXPECT_EQ(envia.InfEvento.pedRegEvento.chNFSe, "K");
}

TEST(TNFSeWebserviceResponse, QueryByRpsStartsItsQueryAfresh)
{
    TNFSeConsultaNFSeporRpsResponse r;
    // There from the start, not only after the first Clear.
    EXPECT_EQ(r.InfConsultaNFSe.Pagina, 1);
    r.InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorChave;
    r.InfConsultaNFSe.Pagina = 9;
    r.Cancelamento.Motivo = "x";
    r.NumeroRps = "3";
    r.Erros.New();
    r.Clear();
    // Clear puts the nested query back to its own defaults, so page 9 becomes 1 and not 0.
    EXPECT_EQ(r.InfConsultaNFSe.tpConsulta, TtpConsulta::tcPorNumero);
    EXPECT_EQ(r.InfConsultaNFSe.Pagina, 1);
    EXPECT_TRUE(r.Cancelamento.Motivo.isEmpty());
    EXPECT_TRUE(r.NumeroRps.isEmpty());
    EXPECT_EQ(r.Erros.Count(), 0);
}

TEST(TNFSeWebserviceResponse, ListsAddAndInsert)
{
    TNFSeWebserviceResponse r;
    // Add returns the index of the new entry, counted from 0.
    EXPECT_EQ(r.Erros.Add({"E1", "um", ""}), 0);
    EXPECT_EQ(r.Erros.Add({"E3", "tres", ""}), 1);
    // Inserting at 1 moves E3 from index 1 to index 2.
    r.Erros.Insert(1, {"E2", "dois", ""});
    ASSERT_EQ(r.Erros.Count(), 3);
    EXPECT_EQ(r.Erros.Items(1).Codigo, "E2");
    EXPECT_EQ(r.Erros[2].Codigo, "E3");
    r.Erros.Delete(0);
    // Deleting the first entry closes the gap, so E2 moves down to index 0.
    EXPECT_EQ(r.Erros.Items(0).Codigo, "E2");
}

TEST(TNFSeParamsResponse, ClearEmptiesAll)
{
    TNFSeParamsResponse p;
    p.Xml = "<Rps/>";
    p.TagEnvio = "EnviarLoteRpsEnvio";
    p.Prefixo = "ns1:";
    p.CodigoVerificacao = "X";
    p.Clear();
    EXPECT_TRUE(p.Xml.isEmpty());
    EXPECT_TRUE(p.TagEnvio.isEmpty());
    EXPECT_TRUE(p.Prefixo.isEmpty());
    // Unlike the base response, this type empties CodigoVerificacao as well.
    EXPECT_TRUE(p.CodigoVerificacao.isEmpty());
}

} // namespace
