// XTRTecnologia against the local municipal server: the RPS as one JSON object under the issuer's key, the query by
// RPS settling a lost reply, the query by number, the cancellation, and the layout.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/xtrtecnologia/TNFSeXTRTecnologia.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace kiv::fiscal::nfse::teste {
namespace {

using testing::Transporte;

// Runs the JSON provider through the component and the recording server: nota builds the RPS,
// notaDevolvida the town's answer, and objeto turns a recorded body back into an object for
// checking. Each test queues its answer, makes the call, then compares the response, the stored
// notes and the request. Emission and cancellation send a JSON body, while the query by RPS is a
// GET with its argument in the address. The last test works on the layout alone, generating and
// reading without sending. The test token in Params is the one Emissao expects in homologation.
const Cidade kXTR{.nome = "XTRTecnologia", .provedor = "XTRTecnologia", .classe = "TZUDaNFSeProviderXTRTecnologia",
                  .extra = QStringLiteral("Params=TokenTeste:tokendeteste")};

// numero appears both quoted and as a bare JSON number, so it has to be plain digits or the reply
// is no longer valid JSON. rps is quoted and may be empty. extra is inserted right after the
// services array, so it must start with a comma, as in ",\"SituacaoNfse\":\"2\"". The link holds
// "&amp;", which the component is expected to turn into "&".
QString notaDevolvida(const char* numero, const char* rps, const char* extra = "")
{
    return QStringLiteral("{\"DadosNfse\":{\"NumeroNfse\":\"%1\",\"Numero\":%1,\"CodigoValidacao\":\"CV%1\",\"LinkNfse\":"
                          "\"https://xtr.teste/n?n=%1&amp;c=CV%1\",\"DataEmissao\":\"2025-03-05T10:00:00\",\"Mensagem\":\"Nota gerada\","
                          "\"Rps\":{\"Numero\":\"%2\",\"Serie\":\"A\",\"DataEmissao\":\"2025-03-05\"},\"Tomador\":{\"RazaoSocial\":"
                          "\"Cliente & Cia\",\"NrDocumento\":\"1234567890\",\"TipoPessoa\":\"F\"},\"Servicos\":[{\"Descricao\":\"Troca\","
                          "\"Quantidade\":2,\"ValorUnitario\":10.5}]%3}}")
        .arg(QLatin1String(numero), QLatin1String(rps), QLatin1String(extra));
}

// Text that is not a JSON object yields an empty object, so a bad body shows up as failed value
// checks and not as a crash. QJsonObject does not keep the order of the members as sent, which is
// why Emissao checks order on the raw bytes.
QJsonObject objeto(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

class XTR : public CidadeTeste {
protected:
    void SetUp() override { escolher(kXTR); }
    // Gives the note two items that differ on purpose: the first has quotes and "&" in its
    // description, a fractional total and is not taxable, the second has nothing set but its
    // taxable flag. They come out as items 1 and 2 with "N" and "S". The isento taxation is the
    // one sent as modalidade "3".
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        n.NFSe().TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMunIsento;
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        i.Descricao = QStringLiteral("Revisão & \"troca\"");
        i.ValorTotal = Decimal::parse(u"100.5");
        i.Tributavel = TnfseSimNao::snNao;
        n.NFSe().Servico.ItemServico.New().Tributavel = TnfseSimNao::snSim;
        return n;
    }
};

// The RPS in the layout's order (amounts as numbers, the date day first whatever the locale, the test token in
// homologation), the issuer's key as "Authorization"; the note's number from the reply; no key in a saved file.
TEST_F(XTR, Emissao)
{
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, notaDevolvida("301", "7"));
    const QLocale antes;
    // A month-first locale would turn 5 March into 03/05/2025 if the date were written through the
    // default locale; the body must still say 05/03/2025.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    // Restored before the first ASSERT, which leaves the test at once on failure and would
    // otherwise pass the changed default on to later tests in the process.
    QLocale::setDefault(antes);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.metodo, QByteArray("POST"));
    EXPECT_TRUE(p.contentType.startsWith("application/json"));
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kChaveAutorizTeste));
    const QJsonObject o = objeto(p.corpo);
    const QStringList chaves{
        "userid", "token", "id", "nr_nota", "ano", "mes", "data_emissao", "valor_nota", "obs", "cod_issqn", "cod_cnae", "modalidade",
        "nrrps", "nrnotasub", "local", "nome_tomador", "tinscricao", "tcnpjcpf", "tlogradouro", "tnumero", "tcomplemento", "tbairro",
        "tcidade", "tuf", "tcep", "temail", "tfone", "valor_base", "valor_desc", "valor_desci", "aliquota_iss", "valor_iss",
        "valor_outros", "valor_inss", "valor_ir", "valor_pis", "valor_cofins", "valor_csll", "valor_materiais", "codigo_obra",
        "nr_art", "motivo_canc", "itens"};
    // The members in the layout's order, as written.
    qsizetype antes_ = -1;
    // Looks for the name with its quotes and colon, so "id" is not found inside "userid". Each
    // position must be greater than the one before; a missing member gives -1 and fails as well.
    // The size check that follows then rules out members beyond the list.
    for (const QString& c : chaves) {
        const qsizetype i = p.corpo.indexOf(QByteArray("\"" + c.toUtf8() + "\":"));
        EXPECT_GT(i, antes_) << c.toStdString();
        antes_ = i;
    }
    EXPECT_EQ(o.size(), chaves.size());
    EXPECT_EQ(o.value(QStringLiteral("userid")).toString(), QString::fromLatin1(kUsuarioTeste));
    EXPECT_EQ(o.value(QStringLiteral("token")).toString(), QStringLiteral("tokendeteste"));
    EXPECT_EQ(o.value(QStringLiteral("ano")).toInt(), 2025);
    EXPECT_EQ(o.value(QStringLiteral("mes")).toInt(), 3);
    EXPECT_EQ(o.value(QStringLiteral("data_emissao")).toString(), QStringLiteral("05/03/2025 10:00:00"));
    // Comes from the note's own values and not from the items: the first item alone totals 100.5,
    // yet 100 is sent.
    EXPECT_EQ(o.value(QStringLiteral("valor_nota")).toDouble(), 100.0);
    EXPECT_EQ(o.value(QStringLiteral("aliquota_iss")).toDouble(), 5.0);
    EXPECT_EQ(o.value(QStringLiteral("cod_issqn")).toString(), QStringLiteral("0101"));
    EXPECT_EQ(o.value(QStringLiteral("modalidade")).toString(), QStringLiteral("3"));
    EXPECT_EQ(o.value(QStringLiteral("nrrps")).toInt(), 7);
    EXPECT_EQ(o.value(QStringLiteral("tcep")).toInt(), 0);
    // The apostrophe and "&" reach the town as they are; JSON needs no XML escaping, and an entity
    // here would be stored as part of the name.
    EXPECT_EQ(o.value(QStringLiteral("nome_tomador")).toString(), QStringLiteral("Cliente D'Ávila & Filhos"));
    const QJsonArray itens = o.value(QStringLiteral("itens")).toArray();
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].toObject().value(QStringLiteral("item")).toInt(), 1);
    EXPECT_EQ(itens[0].toObject().value(QStringLiteral("descricao")).toString(), QStringLiteral("Revisão & \"troca\""));
    EXPECT_EQ(itens[0].toObject().value(QStringLiteral("valor_total")).toDouble(), 100.5);
    EXPECT_EQ(itens[0].toObject().value(QStringLiteral("tributavel")).toString(), QStringLiteral("N"));
    EXPECT_EQ(itens[1].toObject().value(QStringLiteral("item")).toInt(), 2);
    EXPECT_EQ(itens[1].toObject().value(QStringLiteral("tributavel")).toString(), QStringLiteral("S"));
    conferirSemSegredos();
}

// In production the access key goes as the token; the saved RPS does not keep it. Without the authorisation key the
// call is refused before it is sent.
TEST_F(XTR, ProducaoEChaves)
{
    // Both copies of the environment, the component's and the provider's, are switched before the
    // note is built and sent.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    nfse.Provider()->ConfigGeral().Ambiente = TZUDaTipoAmbiente::taProducao;
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, notaDevolvida("301", "7"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(objeto(servidor.pedidos(QStringLiteral("GerarNFSe")).last().corpo).value(QStringLiteral("token")).toString(),
              QString::fromLatin1(kChaveAcessoTeste));
    conferirSemSegredos();

    // Clears the key sent as "Authorization" and leaves the access key used as the token in place,
    // so X119 concerns the former. The count stays at the one request made before it.
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
}

// The town's error ("message" and "dados"), a test environment's note, a reply that is no JSON, and the reply closed
// by a stray quote, which reads as the note it is.
TEST_F(XTR, RecusasEFalhas)
{
    nota(QStringLiteral("7"));
    // The body is still read although the status is 400. " E01 " is trimmed into the error's code
    // and "dados" becomes its description, so the town's own explanation reaches the caller in
    // place of a general failure.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, QStringLiteral("{\"message\":\" E01 \",\"dados\":\"Chave & CNPJ inválidos\"}"), 400);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("E01"));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Chave & CNPJ inválidos"));

    // The reply looks like a note, with number 9 and status 200 by default, but its message marks
    // a test environment. The result must be a failure with no number, so that nobody takes 9 for
    // an issued note.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json,
                       QStringLiteral("{\"DadosNfse\":{\"Numero\":9,\"Mensagem\":\"NOTA EMITIDA EM AMBIENTE DE TESTE\"}}"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_TRUE(nfse.WebService().Emite.NumeroNota.isEmpty());
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_EQ(nfse.WebService().Emite.DescSituacao, QStringLiteral("ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO."));

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, QStringLiteral("<!DOCTYPE html><html><body>Erro</body></html>"), 502);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // After the inner object closes there is a lone quote before the last brace, which a strict
    // parser rejects. The number must still be read, because treating this as a failure would hide
    // a note that was issued.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, QStringLiteral("{\"DadosNfse\":{\"Numero\":302,\"Mensagem\":\"ok\"}\"}"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(nfse.WebService().Emite.NumeroNota, QStringLiteral("302"));
}

// The reply is lost after the town took the RPS: the query by RPS finds the note, filed under its RPS, and the RPS
// went once.
TEST_F(XTR, RespostaPerdidaConsultaPorRps)
{
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    // The request is recorded although its answer comes too late, so the emission ends in X999
    // with the note's fate unknown. The query then settles it, and the count of one emission
    // checked below shows that it did not resend.
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Json, notaDevolvida("301", "7"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.Link, QStringLiteral("https://xtr.teste/n?n=301&c=CV301"));
    // The reply carries no "SituacaoNfse", and its absence is read as a normal note.
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Normal"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& n = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    EXPECT_EQ(n.CodigoVerificacao, QStringLiteral("CV301"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last();
    EXPECT_EQ(p.metodo, QByteArray("GET"));
    // Series and type are passed to the call but do not travel: the RPS number is the sole
    // argument of the query. That is why an empty number is refused with X102 below.
    EXPECT_EQ(p.consulta, QStringLiteral("NumeroRps=7"));
    EXPECT_TRUE(p.corpo.isEmpty());
    nfse.ConsultarNFSePorRps(QString(), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X102")});
}

// The query by number of a cancelled note, and the cancellation: the number and the registration's digits as numbers.
TEST_F(XTR, ConsultaPorNumeroECancelamento)
{
    // The RPS number is empty here, and no note was added beforehand. The returned note is
    // therefore stored as a new one, which brings the count to 1. Code "2" gives "Cancelada", and
    // the cancellation date comes from the nested object.
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Json,
                       notaDevolvida("301", "", ",\"SituacaoNfse\":\"2\",\"Cancelamento\":{\"Data\":\"2025-03-06T09:00:00\"}"));
    TInfConsultaNFSe i;
    i.tpConsulta = TtpConsulta::tcPorNumero;
    i.NumeroIniNFSe = QStringLiteral("301");
    nfse.ConsultarNFSeGenerico(i);
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Cancelada"));
    EXPECT_EQ(r.DataCanc, QDateTime(QDate(2025, 3, 6), QTime(9, 0)));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSe")).last().consulta, QStringLiteral("NumeroNfse=301"));
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);

    // The checks run in order: with nothing filled in, the missing number gives X108; with number
    // 57 and no reason, X110.
    TInfCancelamento c;
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X108")});
    c.NumeroNFSe = QStringLiteral("57");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    // The quotes and the "}" would end the string or the object early if the reason were pasted
    // into the body unescaped. Parsing the recorded body and getting the same text back shows that
    // it was encoded.
    c.MotCancelamento = QStringLiteral("Erro \"grave\" & } na nota");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Json,
                       QStringLiteral("{\"DadosNfse\":{\"Numero\":57,\"DataCancelamento\":\"2025-03-07\"}}"));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    EXPECT_EQ(nfse.WebService().CancelaNFSe.DataCanc, QDateTime(QDate(2025, 3, 7), QTime(0, 0)));
    const QJsonObject d = objeto(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().corpo).value(QStringLiteral("DadosNota")).toObject();
    // toInt would return 0 for a quoted number, but isDouble states the rule directly: the note
    // number has to travel as a JSON number. The registration is sent as a number too, 123456.
    EXPECT_TRUE(d.value(QStringLiteral("Numero")).isDouble());
    EXPECT_EQ(d.value(QStringLiteral("Numero")).toInt(), 57);
    EXPECT_EQ(d.value(QStringLiteral("Cancelamento")).toObject().value(QStringLiteral("Motivo")).toString(), QStringLiteral("Erro \"grave\" & } na nota"));
    EXPECT_EQ(d.value(QStringLiteral("Prestador")).toObject().value(QStringLiteral("InscricaoMunicipal")).toInt(), 123456);
}

// The layout: a number that is not one, the codes of the taxation, the reading of the returned note (the customer's
// document padded, the item's total, the link).
TEST_F(XTR, Leiaute)
{
    // "A-7" cannot be written as a number, so nrrps becomes 0. The two dates fall in different
    // months to show their sources: mes is 3, from Competencia, while data_emissao is 02/04/2025,
    // from DataEmissao. At midnight the time is left out, whereas Emissao shows it for 10:00:00.
    TNotaFiscal& n = nota(QStringLiteral("A-7"));
    n.NFSe().Tomador.Endereco.CEP = QStringLiteral("30110000");
    n.NFSe().Competencia = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    n.NFSe().DataEmissao = QDateTime(QDate(2025, 4, 2), QTime(0, 0));
    const QJsonObject o = objeto(n.GerarXML().toUtf8());
    EXPECT_EQ(o.value(QStringLiteral("nrrps")).toInt(), 0);
    EXPECT_EQ(o.value(QStringLiteral("tcep")).toInt(), 30110000);
    EXPECT_EQ(o.value(QStringLiteral("mes")).toInt(), 3);
    EXPECT_EQ(o.value(QStringLiteral("data_emissao")).toString(), QStringLiteral("02/04/2025"));
    bool ok = false;
    // The flag must be read along with the value: the unknown code "9" returns ttTribnoMun, a
    // valid-looking taxation, and only ok tells it from a real match. In the other direction a
    // taxation without a code gives an empty string.
    EXPECT_EQ(nfse.Provider()->StrToTipoTributacaoRPS(ok, QStringLiteral("3")), TTipoTributacaoRPS::ttTribnoMunIsento);
    EXPECT_TRUE(ok);
    EXPECT_EQ(nfse.Provider()->StrToTipoTributacaoRPS(ok, QStringLiteral("9")), TTipoTributacaoRPS::ttTribnoMun);
    EXPECT_FALSE(ok);
    EXPECT_EQ(nfse.Provider()->TipoTributacaoRPSToStr(TTipoTributacaoRPS::ttExpServicos), QString());

    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // LerXML takes the JSON reply as it stands and recognises it as an issued note. The document
    // has ten digits and the type is "F", so it is padded to the eleven of a CPF, 01234567890. The
    // service has no total in the reply, so it is worked out as 2 × 10.5 = 21.
    ASSERT_TRUE(lida.LerXML(notaDevolvida("301", "7")));
    const TNFSe& r = lida.NFSe();
    EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, QStringLiteral("01234567890"));
    EXPECT_EQ(r.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
    EXPECT_EQ(r.Tomador.RazaoSocial, QStringLiteral("Cliente & Cia"));
    ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(r.Servico.ItemServico[0].ValorTotal, Decimal::parse(u"21"));
    EXPECT_EQ(r.Link, QStringLiteral("https://xtr.teste/n?n=301&c=CV301"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
