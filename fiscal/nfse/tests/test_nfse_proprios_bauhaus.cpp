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

// SetUp hands this description to escolher before each test, so a different provider, class or
// version here would change what all the expectations below are measured against.
const Cidade kBauhaus{.nome = "Bauhaus", .provedor = "Bauhaus", .classe = "TZUDaNFSeProviderBauhaus",
                      .extra = QStringLiteral("Versao=1.00")};

// Text that is not valid JSON gives an empty object instead of an exception: the lookups on it
// then return "" or 0 and the expectations fail by themselves. QJsonObject also keeps its keys
// sorted, so anything about the order of keys has to be checked on the raw body.
QJsonObject corpo(const testing::PedidoMunicipal& p) { return QJsonDocument::fromJson(p.corpo).object(); }
// Fixture that puts the town in place and builds the notes. The tests share the component nfse and
// the scripted server servidor: a reply is set with responder before the call that consumes it,
// and pedidos is read only after that call.
class Bauhaus : public CidadeTeste {
protected:
    void SetUp() override { escolher(kBauhaus); }
    // Adds a note to the component's own list and returns a reference into it, so a test can go on
    // changing the note before it is issued. Clearing NotasFiscais ends the use of that reference.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.IdentificacaoRps.Serie = QStringLiteral("1");
        r.Servico.CodigoTributacaoMunicipio = QStringLiteral("101");
        // Written with punctuation on purpose: the issue has to send only the digits, "123456".
        r.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("12.345-6");
        r.Servico.Valores.ValorDeducoes = Decimal(10);
        r.Servico.Valores.DescontoIncondicionado = Decimal(5);
        // The amounts fit together: services of 100 from novaNota, less the deductions of 10 and
        // the discount of 5, give the net 85. Change one of them and the totals expected in
        // Emissao have to change too.
        r.Servico.Valores.ValorLiquidoNfse = Decimal(85);
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        // The accent, the ampersand and the quotes must come through the JSON escaping unchanged;
        // Emissao compares the parsed text with this same literal.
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
    // The number arrives as a JSON integer and is adopted as the text "301", both in the response
    // and in the note itself.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, QStringLiteral(R"({"DadosNfse":{"Numero":301,"Mensagem":"ok"}})"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_TRUE(p.contentType.startsWith("application/json")) << p.contentType.toStdString();
    // The key is the whole value of the header: the comparison is for equality, so a scheme word
    // in front of it would fail.
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kChaveAutorizTeste));
    // Compared as raw text because parsing loses the order of the keys, and the layout's order is
    // what this line protects. From here on the parsed object serves, as only the values matter.
    EXPECT_TRUE(p.corpo.startsWith(R"({"DadosNota":{"MunicipioPrestacao":3106200,"NaturezaOperacao":1,"IssRetido":"N",)"))
        << p.corpo.toStdString();
    const QJsonObject d = corpo(p).value(QLatin1String("DadosNota")).toObject();
    const QJsonObject t = d.value(QLatin1String("Tomador")).toObject();
    EXPECT_EQ(t.value(QLatin1String("TipoPessoa")).toString(), QStringLiteral("J"));
    EXPECT_EQ(t.value(QLatin1String("RazaoSocial")).toString(), QStringLiteral("Cliente D'Ávila & Filhos"));
    // The postal code has to be a JSON number: toInteger gives 0 for a string, so a quoted
    // "30110000" would fail here. The registration on the next line is the opposite case, since
    // toString gives an empty text for a number.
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
    // The total takes off only the discount, 100 - 5 = 95, while the net above also takes off the
    // deductions, 100 - 5 - 10 = 85.
    EXPECT_EQ(v.value(QLatin1String("ValorTotalNota")).toDouble(), 95);
    // Amounts are written with a decimal place even when whole, and a zero amount is still
    // written. Both facts vanish once the body is parsed, hence the check on the raw text.
    EXPECT_TRUE(p.corpo.contains(R"("Valores":{"ValorServicos":100.0,"ValorDeducoes":10.0,"ValorOutrasDeducoes":0.0,"ValorPis")"))
        << p.corpo.toStdString();
    conferirSemSegredos();
}

// Refused before anything is sent: a series or RPS number that is no whole number (sent as 0 it would be
// another RPS), a call without the key. The town's message, a test-environment answer, a page, nothing.
TEST_F(Bauhaus, RecusasEFalhas)
{
    // The letter cannot become the integer the layout asks for. The error text has to name the
    // field, "Rps.Serie", so that the user knows what to correct.
    nota(QStringLiteral("7")).NFSe().IdentificacaoRps.Serie = QStringLiteral("A");
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.contains(QStringLiteral("Rps.Serie")));
    // Without this the note of series "A" would stay in the list and the next call would fail
    // because of it, hiding the answer about the missing key.
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
    // Asked without a service name, so it covers all of them, and it has to stand before the first
    // scripted reply below: from there on the requests do reach the server.
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    // The key goes back because the same note, RPS 7, is issued again and again in the rest of the
    // test.
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = QString::fromLatin1(kChaveAutorizTeste);

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json,
                       QStringLiteral(R"({"Message":{"Code":"NFSE-123X","Message":"Nota recusada","MessageDev":"dev",)"
                                      R"("Detail":"det","DetailDev":"","DetailError":["primeiro","segundo"]}})"),
                       400);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1);
    // Only the digits of the town's code are kept: "NFSE-123X" becomes "123".
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("123"));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Nota recusada\rdev"));
    // The correction joins Detail, DetailDev and the list DetailError, the latter from last to
    // first, with a carriage return between them. The empty DetailDev keeps its place, so "det",
    // "", "segundo", "primeiro" give the two returns in a row.
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("det\r\rsegundo\rprimeiro"));

    // The reply carries a number and looks like a success, but its message says the note came from
    // the test environment. It must end as an error and the 301 must not be adopted, since no real
    // note stands behind it.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json,
                       QStringLiteral(R"({"DadosNfse":{"Numero":301,"Mensagem":"NOTA EMITIDA EM AMBIENTE DE TESTE"}})"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(nfse.WebService().Emite.NumeroNota.isEmpty());

    // Each row is the reply's text, its HTTP status and the error expected. Nothing at all or a
    // page is not JSON and gives X999; a JSON object without a note gives X203, and the rows with
    // 200 and 500 show that the status does not alter that.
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
        // value(0) yields an empty text when there are no errors, so a call that wrongly succeeds
        // shows up as a failed comparison and not as an index out of range.
        EXPECT_EQ(codigos(nfse.WebService().Emite).value(0), QString::fromLatin1(codigo)) << primeiroErro(nfse.WebService().Emite);
    }
    conferirSemSegredos();
}

// The reply lost after the town made the note: the query by RPS (a GET with the number in the query string)
// finds it and the note is adopted, nothing sent again; its compressed XML saved; a cancelled note read.
TEST_F(Bauhaus, RespostaPerdidaEConsultas)
{
    nota(QStringLiteral("7"));
    // The request reaches the server but the issue ends in X999, so the component cannot tell
    // whether the note exists. The note stays in the list under RPS 7, and the query further down
    // depends on that to find where to store the number.
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.atenderSemRoteiro({});
    // The recovery rests on this service being offered; Conam's tests assert the opposite for
    // their town.
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);

    // The root's name doubles as a marker: after the query the saved files are searched for
    // "<ComplNfse>", which can be found only if the document was expanded before being written.
    const QString xml = QStringLiteral("<ComplNfse><Nfse><Numero>301</Numero></Nfse></ComplNfse>");
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Json,
                       QStringLiteral(R"({"DadosNfse":{"NumeroNfse":301,"DataEmissao":"2025-03-05T10:01:00","LinkNfse":)"
                                      R"("https://b.teste/?n=301&amp;k=2","CodigoValidacao":"CV-9","SituacaoNfse":1,)"
                                      R"("Rps":{"Numero":7,"Serie":1},"XmlCompactado":"%1"}})")
                           .arg(testing::FakeServidorMunicipal::documentoNacional(xml)));
    // The query takes the RPS number, the series and a third value, yet only the number travels:
    // the query string checked below is exactly "NumeroRps=7".
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    // The town puts XML escaping inside the JSON text, so "&amp;" has to be turned into "&" once
    // more after the JSON is read; otherwise the link's second parameter would be wrong.
    EXPECT_EQ(q.Link, QStringLiteral("https://b.teste/?n=301&k=2"));
    EXPECT_EQ(q.DescSituacao, QStringLiteral("Normal"));
    // The number went into the note already in the list, found by its RPS, which is what makes a
    // second issue unnecessary.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(p.consulta, QStringLiteral("NumeroRps=7"));
    EXPECT_TRUE(p.corpo.isEmpty());
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kChaveAutorizTeste));
    // Still a single POST after the lost reply and the query: a second one could create a second
    // note for the same RPS.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    bool salvo = false;
    // Walks the whole output folder and looks at contents only, so the name and the subfolder of
    // the saved file may change without breaking the test.
    for (QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("<ComplNfse>"))
            salvo = true;
    }
    EXPECT_TRUE(salvo);

    // the town holds nothing for the RPS: its message
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Json,
                       QStringLiteral(R"({"Message":{"Code":"NFSE-404","Message":"RPS nao encontrado"}})"), 404);
    // The space and the ampersand have to be percent-encoded. A bare "&" would end the parameter,
    // and the town would be asked for RPS "8 " with another parameter after it.
    nfse.ConsultarNFSePorRps(QStringLiteral("8 & 9"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("404")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().consulta, QStringLiteral("NumeroRps=8%20%26%209"));

    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Json,
                       // one quote too many between the closing braces, as the service sends it at times
                       QStringLiteral(R"({"DadosNfse":{"NumeroNfse":301,"SituacaoNfse":2,"Cancelamento":{"Data":"2025-03-06"}"}})"));
    // A strict JSON parser rejects that reply because of the stray quote, so success here means
    // that the text was repaired before it was read. Situation 2 and the date inside Cancelamento
    // are then taken from the repaired object.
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
// A returned note with the RPS's date takes it as its own date; without one it keeps the NFS-e's.
TEST_F(Bauhaus, DataDoRpsNaNotaDevolvida)
{
    // Each row is a fragment put in place of %1 in the same reply, whose own date is 6 March. The
    // RPS date is one day earlier, so the expected day tells which of the two was used.
    const struct {
        const char* rps;
        QDate data;
    } casos[] = {{R"("Rps":{"Numero":8,"Serie":1,"DataEmissao":"2025-03-05"})", QDate(2025, 3, 5)},
                 {R"("Rps":{"Numero":8,"Serie":1})", QDate(2025, 3, 6)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rps);
        // A new note for each row: a date left by the first row could otherwise pass for the
        // result of the second.
        TNFSe lida;
        TtpXML tipo = TtpXML::txmlNFSe;
        QString tratado;
        // Despite its name, LerXML is given the JSON reply here. It fills the note passed to it,
        // and the assertion stops the test before an unread note is examined.
        ASSERT_TRUE(nfse.Provider()->LerXML(QStringLiteral(R"({"DadosNfse":{"NumeroNfse":302,"DataEmissao":"2025-03-06T11:00:00",%1}})")
                                                .arg(QLatin1String(c.rps)),
                                            lida, tipo, tratado));
        EXPECT_EQ(lida.DataEmissao.date(), c.data);
        EXPECT_EQ(lida.IdentificacaoRps.Numero, QStringLiteral("8"));
    }
}

// One TInfCancelamento is filled step by step: each operation is first called with a required
// field missing, to see its error code, and then again once that field is set.
TEST_F(Bauhaus, CancelamentoESubstituicao)
{
    TInfCancelamento c;
    // The leading zeros have to go, as the number is sent as the integer 301.
    c.NumeroNFSe = QStringLiteral("000301");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    // In JSON only the quotes need a backslash; the ampersand and the angle brackets must arrive
    // as they are, not as XML entities.
    c.MotCancelamento = QStringLiteral("Erro \"grave\" & <valor>");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Json,
                       QStringLiteral(R"({"DadosNfse":{"Numero":301,"DataCancelamento":"2025-03-06"}})"));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& k = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(k.Sucesso) << primeiroErro(k);
    EXPECT_EQ(k.DataCanc.date(), QDate(2025, 3, 6));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("CancelarNFSe")).last();
    EXPECT_EQ(p.metodo, "POST");
    // The body is compared whole, so an added key or another order fails. The registration is a
    // number here, although the issue sends it as a string, and no note has been loaded yet for it
    // to come from.
    EXPECT_EQ(QString::fromUtf8(p.corpo),
              QStringLiteral(R"({"DadosNota":{"Numero":301,"Cancelamento":{"Motivo":"Erro \"grave\" & <valor>"},)"
                             R"("Prestador":{"InscricaoMunicipal":123456}}})"));
    // An answer with DadosNfse but nothing inside confirms no cancellation, so it must give X209
    // and not pass as a success.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Json, QStringLiteral(R"({"DadosNfse":{}})"));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});

    nota(QStringLiteral("8"));
    // Everything but the substitute's number is filled in, so the X135 that follows can only refer
    // to that number.
    c.CodCancelamento = QStringLiteral("1");
    nfse.SubstituirNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().SubstituiNFSe), QStringList{QStringLiteral("X135")});
    c.NumeroNFSeSubst = QStringLiteral("302");
    servidor.responder(QStringLiteral("SubstituirNFSe"), Transporte::Json,
                       QStringLiteral(R"({"DadosNfse":{"Numero":301,"DataCancelamento":"2025-03-06"}})"));
    nfse.SubstituirNFSe(c);
    ASSERT_TRUE(nfse.WebService().SubstituiNFSe.Sucesso) << primeiroErro(nfse.WebService().SubstituiNFSe);
    // Numero is the note being replaced, "000301" sent as 301, and Substituta the one that takes
    // its place; swapping them would cancel the wrong note.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("SubstituirNFSe")).last().corpo.startsWith(R"({"DadosNota":{"Numero":301,"Substituta":302,)"));
    conferirSemSegredos();
}

// Every key of `entrada` stands in `saida` with the same value.
void conferirChaves(const QString& entrada, const QString& saida)
{
    // Both texts are parsed, so the order and the layout of the lines do not count. The check runs
    // one way only: keys that exist just in `saida` go unnoticed, which is why the test also
    // compares the list of sections.
    const platform::IniFile a = platform::IniFile::fromText(entrada);
    const platform::IniFile b = platform::IniFile::fromText(saida);
    for (const QString& secao : a.sections())
        for (const auto& [chave, valor] : a.sectionValues(secao))
            EXPECT_EQ(b.readString(secao, chave, QStringLiteral("<ausente>")), valor) << secao.toStdString() << "." << chave.toStdString();
}

// The layout's own INI form, INI -> note -> INI: an RPS and a returned note read and written back as they came,
// a second reading giving the same text; the marker of the line breaks both ways.
TEST_F(Bauhaus, FormaIni)
{
    const QString rps = QStringLiteral(
        "[IdentificacaoNFSe]\nTipoXML=RPS\n"
        "[Prestador]\nInscricaoMunicipal=123456\n"
        "[Tomador]\nTipo=3\nCNPJCPF=11222333000181\nInscricaoMunicipal=998\nRazaoSocial=Cliente D'Ávila & Filhos\n"
        "NomeFantasia=CF\nCodigoMunicipio=3106200\nBairro=Centro\nLogradouro=Rua A\nNumero=10\nComplemento=Sala 2\n"
        "CEP=30110-000\nCodigoPais=1058\nTelefone=3133334444\nEmail=c@x.teste\n"
        "[IdentificacaoRps]\nNumero=7\nSerie=1\nDataEmissaoRps=05/03/2025 10:30:15\nNaturezaOperacao=1\n"
        "[Servico]\nCodigoMunicipio=3106200\nCodigoTributacaoMunicipio=101\nCodigoCnae=4520001\nItemListaServico=14.01\n"
        "xItemListaServico=Lubrificação\n"
        "[Itens001]\nDescricao=Troca de óleo;filtro <5W30>\nUnidade=UN\nQuantidade=2\nValorUnitario=12.5\n"
        "[Itens002]\nDescricao=Filtro\nUnidade=PC\nQuantidade=1\nValorUnitario=75\n"
        "[Valores]\nAliquota=2\nValorServicos=100\nValorDeducoes=10\nDescontoCondicionado=0\nDescontoIncondicionado=5\n"
        "BaseCalculo=85\nValorCofins=0\nValorCsll=0\nValorInss=0\nValorIr=0\nValorPis=1.5\nISSRetido=2\n");
    TNFSe r;
    // Read into an empty note, so what the assertions find comes from the text or from the
    // reader's own derived values.
    ASSERT_TRUE(nfse.Provider()->LerIni(rps, r));
    EXPECT_EQ(r.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(r.Prestador.IdentificacaoPrestador.InscricaoMunicipal, QStringLiteral("123456"));
    EXPECT_EQ(r.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJdoMunicipio);
    EXPECT_EQ(r.Tomador.Endereco.CEP, QStringLiteral("30110-000"));
    EXPECT_EQ(r.Tomador.Endereco.CodigoPais, 1058);
    EXPECT_EQ(r.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 30, 15)));
    // An RPS has only DataEmissaoRps in its text, and the reader uses it for both dates. The
    // returned note further down has the two keys, and there they stay apart.
    EXPECT_EQ(r.DataEmissaoRps, r.DataEmissao);
    EXPECT_EQ(r.NaturezaOperacao, TnfseNaturezaOperacao::no1);
    ASSERT_EQ(r.Servico.ItemServico.Count(), 2);
    // The form writes a line break as ";" so that the text stays on one line; reading turns it
    // back into a carriage return and line feed.
    EXPECT_EQ(r.Servico.ItemServico[0].Descricao, QStringLiteral("Troca de óleo\r\nfiltro <5W30>"));
    EXPECT_EQ(r.Servico.ItemServico[0].ValorUnitario, Decimal::parse(u"12.5"));
    const TValores& v = r.Servico.Valores;
    EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stNormal);
    // The three derived amounts have no key in the text. The federal retentions are PIS 1.5 plus
    // four zeros; the net is 100 - 10 - 5 - 1.5 = 83.5; the total takes off only the discount, 100
    // - 5 = 95.
    EXPECT_EQ(v.RetencoesFederais, Decimal::parse(u"1.5"));
    EXPECT_EQ(v.ValorLiquidoNfse, Decimal::parse(u"83.5"));
    EXPECT_EQ(v.ValorTotalNotaFiscal, Decimal(95));
    const QString rpsDeVolta = nfse.Provider()->GerarIni(r);
    conferirChaves(rps, rpsDeVolta);
    EXPECT_EQ(platform::IniFile::fromText(rpsDeVolta).sections(),
              (QStringList{"IdentificacaoNFSe", "Prestador", "Tomador", "IdentificacaoRps", "Servico", "Itens001", "Itens002", "Valores"}));
    TNFSe r2;
    ASSERT_TRUE(nfse.Provider()->LerIni(rpsDeVolta, r2));
    // The second round must repeat the first text exactly, so nothing drifts when a note is read
    // and saved many times.
    EXPECT_EQ(nfse.Provider()->GerarIni(r2), rpsDeVolta);

    // The returned note's form: its identification, the issuer's data, the cancellation's reason, the tax; its
    // item sections are not read (nor written).
    const QString nota = QStringLiteral(
        "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=301\nCodigoVerificacao=AB-12\nLink=https://nfse.teste/?n=301&c=AB-12\n"
        "SeriePrestacao=U\nValorCredito=1.25\nStatusNFSe=2\n"
        "[NFSeCancelamento]\nMotivoCancelamento=Erro & <valor>\n"
        "[DadosPrestador]\nRazaoSocial=Oficina Ltda\nNomeFantasia=Oficina\nCNPJ=11222333000181\nInscricaoMunicipal=123456\n"
        "Logradouro=Av. B\nNumero=20\nComplemento=Loja 1\nBairro=Savassi\nCodigoMunicipio=3106200\nxMunicipio=Belo Horizonte\n"
        "UF=MG\nCEP=30140-000\nTelefone=3130001111\nEmail=o@x.teste\n"
        "[Tomador]\nTipo=2\nCNPJCPF=12345678909\nRazaoSocial=Maria\n"
        "[IdentificacaoRps]\nNumero=7\nSerie=1\nDataEmissaoRps=05/03/2025\nNaturezaOperacao=1\nSeriePrestacao=U\n"
        "OutrasInformacoes=um;dois\nDataEmissao=06/03/2025 08:00:00\nCompetencia=01/03/2025\n"
        "[Servico]\nCodigoMunicipio=3106200\nItemListaServico=14.01\n"
        "[Itens001]\nDescricao=Nao lido\nQuantidade=1\nValorUnitario=9\n"
        "[Valores]\nValorServicos=200\nBaseCalculo=200\nAliquota=2\nISSRetido=1\nOutrasRetencoes=3\nValorIss=4\n"
        "ValorTotalTributos=7.5\n");
    TNFSe f;
    // In this test `nota` is the text and hides the fixture's method of the same name.
    ASSERT_TRUE(nfse.Provider()->LerIni(nota, f));
    EXPECT_EQ(f.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(f.Numero, QStringLiteral("301"));
    EXPECT_EQ(f.Link, QStringLiteral("https://nfse.teste/?n=301&c=AB-12"));
    EXPECT_EQ(f.ValorCredito, Decimal::parse(u"1.25"));
    EXPECT_EQ(f.SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(f.MotivoCancelamento, QStringLiteral("Erro & <valor>"));
    EXPECT_EQ(f.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(f.Prestador.Endereco.Bairro, QStringLiteral("Savassi"));
    EXPECT_EQ(f.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
    // A date without a time is read as midnight, not refused.
    EXPECT_EQ(f.DataEmissaoRps, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    EXPECT_EQ(f.DataEmissao, QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
    EXPECT_EQ(f.OutrasInformacoes, QStringLiteral("um\r\ndois"));
    EXPECT_EQ(f.Servico.ItemServico.Count(), 0);
    EXPECT_EQ(f.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(f.Servico.Valores.ValorTotalTributos, Decimal::parse(u"7.5"));
    const QString notaDeVolta = nfse.Provider()->GerarIni(f);
    // The removal works on a copy, and the literal has to match the item block above character for
    // character. If it did not, nothing would be removed and conferirChaves would ask for keys
    // that the writer leaves out.
    conferirChaves(QString(nota).remove(QStringLiteral("[Itens001]\nDescricao=Nao lido\nQuantidade=1\nValorUnitario=9\n")), notaDeVolta);
    EXPECT_FALSE(platform::IniFile::fromText(notaDeVolta).sectionExists(u"Itens001"));
    TNFSe f2;
    ASSERT_TRUE(nfse.Provider()->LerIni(notaDeVolta, f2));
    EXPECT_EQ(nfse.Provider()->GerarIni(f2), notaDeVolta);
}

// What the form leaves: no retention without the key or with a code outside the table, no total without the
// values; an RPS's note-only keys (its number, the tax) unread; a text's line break never starts a line of its own.
TEST_F(Bauhaus, FormaIniCasosDeBorda)
{
    // The section [Valores] is there but has no ISSRetido, and the result is "not withheld".
    // Numero=99 is dropped because the text counts as an RPS.
    TNFSe a;
    ASSERT_TRUE(nfse.Provider()->LerIni(QStringLiteral("[IdentificacaoNFSe]\nNumero=99\n[Valores]\nValorServicos=10\n"), a));
    EXPECT_EQ(a.tpXML, TtpXML::txmlRPS) << "without TipoXML an RPS";
    EXPECT_EQ(a.Numero, QString());
    EXPECT_EQ(a.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    TNFSe b;
    ASSERT_TRUE(nfse.Provider()->LerIni(QStringLiteral("[Valores]\nISSRetido=0\nValorIss=5\n"), b));
    EXPECT_EQ(b.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal) << "\"0\" is no code of the table";
    EXPECT_EQ(b.Servico.Valores.ValorIss, Decimal()) << "the tax is a note's key";
    TNFSe c;
    // Set before reading to show that LerIni fills the note it is given without resetting it: with
    // no [Valores] section, the 42 survives.
    c.Servico.Valores.ValorLiquidoNfse = Decimal(42);
    ASSERT_TRUE(nfse.Provider()->LerIni(QStringLiteral("[Tomador]\nRazaoSocial=X\n[Itens001]\nDescricao=A\n[Itens002]\nDescricao=FIM\n"
                                                       "[Itens003]\nDescricao=C\n"), c));
    EXPECT_EQ(c.Servico.Valores.ValorLiquidoNfse, Decimal(42)) << "no values, no totals";
    EXPECT_EQ(c.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPFNaoIdentificada);
    // "FIM" as a description ends the list. Itens001 is read, Itens002 stops the reading, and
    // Itens003 is never reached, so one item remains.
    EXPECT_EQ(c.Servico.ItemServico.Count(), 1);

    TNFSe d;
    // Written as it is, this name would open a second [IdentificacaoNFSe] section and turn the RPS
    // into a note on the next reading. Each break, "\r\n" or "\n", becomes a single space instead.
    d.Tomador.RazaoSocial = QStringLiteral("Linha\r\n[IdentificacaoNFSe]\nTipoXML=NFSE");
    d.Servico.ItemServico.New().Descricao = QStringLiteral("um\r\ndois\nEmail=x");
    const QString texto = nfse.Provider()->GerarIni(d);
    const platform::IniFile ini = platform::IniFile::fromText(texto);
    EXPECT_EQ(ini.readString(u"IdentificacaoNFSe", u"TipoXML"), QStringLiteral("RPS"));
    EXPECT_EQ(ini.readString(u"Tomador", u"RazaoSocial"), QStringLiteral("Linha [IdentificacaoNFSe] TipoXML=NFSE"));
    // In a description the break becomes ";", and "\r\n" counts as one break:
    // "um\r\ndois\nEmail=x" gives two semicolons, not three. The next check confirms that Email
    // did not become a key.
    EXPECT_EQ(ini.readString(u"Itens001", u"Descricao"), QStringLiteral("um;dois;Email=x"));
    EXPECT_EQ(ini.readString(u"Itens001", u"Email", QStringLiteral("<ausente>")), QStringLiteral("<ausente>"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
