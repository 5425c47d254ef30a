// eISS against the local municipal server: the token traded for the access key, the batch of notes as the
// Base64 of one JSON object with the bearer token, and the service's JSON replies.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse::teste {
namespace {

using testing::Transporte;

const Cidade keISS{.nome = "eISS", .provedor = "eISS", .classe = "TZUDaNFSeProvidereISS", .extra = QStringLiteral("Versao=1.00")};
// The quotes belong to the value: the service answers with a JSON string, and the tests expect it
// to be kept and sent as the bearer token with its quotes.
const QString kToken = QStringLiteral("\"tk-9f8e7d\"");
// The paths serve both to prepare a reply and to look up the requests that arrived, so token calls
// and batch calls are counted apart.
const QString kCaminhoToken = QStringLiteral("GerarToken/Api/Integracao/Token");
const QString kCaminhoLote = QStringLiteral("Recepcionar/Api/Importacao/NotaFiscal/Prestador");

// The notes come from nota, the token and batch replies are queued by path, and after Emitir the
// tests look at the result, the recorded requests and the saved files. A test that is not about
// fetching the token sets GerarToken.Token beforehand, which leaves the batch as the first call
// made.
class eISS : public CidadeTeste {
protected:
    void SetUp() override { escolher(keISS); }
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.Servico.ItemListaServico = QStringLiteral("14.01");
        r.Servico.Valores.ValorServicos = Decimal::parse(QStringLiteral("150.50"));
        r.Servico.Valores.Aliquota = Decimal::parse(QStringLiteral("2.5"));
        r.Servico.Tributacao = TTributacao::ttTributavel;
        // Accents, quotes and markup characters together: only the accents may be lost on the way,
        // the rest must survive the JSON encoding.
        r.OutrasInformacoes = QStringLiteral("Serviço de manutenção \"urgente\" & <revisão>");
        r.Prestador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
        // Same town code as the provider's, which makes ForaDoMunicipio false; the batch test
        // clears it on its second note to get true.
        r.Tomador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
        r.Tomador.Endereco.CEP = QStringLiteral("30130-000");
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        i.Descricao = QStringLiteral("Troca de óleo");
        i.Quantidade = Decimal(3);
        i.ValorUnitario = Decimal::parse(QStringLiteral("12.5"));
        return n;
    }
    // The batch as the town decodes it.
    QJsonObject loteEnviado(int i = -1)
    {
        // With the default -1 the last batch is taken, otherwise the one at index i; at least one
        // must have arrived. The body is decoded whole, so it has to be bare Base64. Anything that
        // is not a JSON object gives an empty object, and the caller's count of notes then fails.
        const QList<testing::PedidoMunicipal> ps = servidor.pedidos(kCaminhoLote);
        return QJsonDocument::fromJson(QByteArray::fromBase64(ps.at(i < 0 ? ps.size() - 1 : i).corpo)).object();
    }
    // No saved file holds the token the town gave.
    void conferirSemToken()
    {
        // Goes through the subfolders too. The text searched for has no quotes, so it is found
        // whether the token was written with them or without.
        QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // A fatal check leaves only this helper; the test that called it goes on.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(f.readAll().contains("tk-9f8e7d")) << f.fileName().toStdString();
        }
    }
};

// The first batch fetches the token (the access key in a JSON body, no Authorization); the batch goes with
// it as a bearer, the notes in list order, every key of the layout, accents removed, a CEP with a hyphen 0.
TEST_F(eISS, TokenELoteEmBase64)
{
    nota(QStringLiteral("7"));
    TNotaFiscal& segunda = nota(QStringLiteral("8"));
    segunda.NFSe().Tomador.Endereco.CodigoMunicipio.clear();
    // Eight digits and no hyphen, so this CEP can be sent as a number: "01310100" becomes 1310100,
    // losing its leading zero.
    segunda.NFSe().Tomador.Endereco.CEP = QStringLiteral("01310100");
    servidor.responder(kCaminhoToken, Transporte::Json, kToken);
    // A "message" that is present but empty is no error; the batch must count as accepted.
    servidor.responder(kCaminhoLote, Transporte::Json, QStringLiteral("{\"message\":\"\"}"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    // The token stays in the web service object after the batch, which is what lets the second
    // Emitir below do without a token call.
    EXPECT_EQ(nfse.WebService().GerarToken.Token, kToken);

    const testing::PedidoMunicipal t = servidor.pedidos(kCaminhoToken).last();
    EXPECT_TRUE(t.cabecalho("Authorization").isEmpty());
    // Compared byte for byte, so the order of the keys and the punctuation in Documento count as
    // well as the values.
    EXPECT_EQ(t.corpo, QByteArray("{\"AccessKey\":\"") + kChaveAcessoTeste
                           + "\",\"Documento\":\"11.222.333/0001-81\",\"CodigoCidade\":\"3106200\"}");
    const testing::PedidoMunicipal p = servidor.pedidos(kCaminhoLote).last();
    EXPECT_EQ(p.cabecalho("Authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(p.cabecalho("Accept"), "*/*");
    EXPECT_EQ(p.cabecalho("Connection"), "keep-alive");
    EXPECT_EQ(p.contentType, "application/json");

    const QJsonArray notas = loteEnviado().value(QLatin1String("Notas")).toArray();
    ASSERT_EQ(notas.size(), 2);
    const QJsonObject nf = notas[0].toObject().value(QLatin1String("NotaFiscal")).toObject();
    // Fixes the number of keys, so a field dropped from the layout or added to it is noticed even
    // when no check below names it.
    EXPECT_EQ(nf.keys().size(), 27);
    EXPECT_EQ(nf.value(QLatin1String("Correlacao")).toString(), QStringLiteral("7"));
    EXPECT_EQ(nf.value(QLatin1String("Valor")).toDouble(), 150.5);
    // Day before month: 05/03 is 5 March, in step with MesPrestacao 3 on the next check.
    EXPECT_EQ(nf.value(QLatin1String("Vencimento")).toString(), QStringLiteral("05/03/2025"));
    EXPECT_EQ(nf.value(QLatin1String("MesPrestacao")).toInt(), 3);
    EXPECT_EQ(nf.value(QLatin1String("Tributacao")).toString(), QStringLiteral("T"));
    EXPECT_EQ(nf.value(QLatin1String("Observacoes")).toString(), QStringLiteral("Servico de manutencao \"urgente\" & <revisao>"));
    EXPECT_FALSE(nf.value(QLatin1String("ForaDoMunicipio")).toBool());
    const QJsonObject tom = nf.value(QLatin1String("Tomador")).toObject();
    // The default of -1 tells a missing or non-numeric Cep from a real 0: the key has to be there,
    // as a number.
    EXPECT_EQ(tom.value(QLatin1String("Endereco")).toObject().value(QLatin1String("Cep")).toInt(-1), 0);
    // toString() gives an empty text for a JSON number, so this also requires Tipo to be sent as a
    // text.
    EXPECT_EQ(tom.value(QLatin1String("Documento")).toObject().value(QLatin1String("Tipo")).toString(), QStringLiteral("2"));
    const QJsonArray itens = nf.value(QLatin1String("Itens")).toArray();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].toObject().value(QLatin1String("Descricao")).toString(), QStringLiteral("Troca de oleo"));
    const QJsonObject nf2 = notas[1].toObject().value(QLatin1String("NotaFiscal")).toObject();
    EXPECT_EQ(nf2.value(QLatin1String("Correlacao")).toString(), QStringLiteral("8"));
    // The second note's customer has no town code, and an unknown town is treated as outside the
    // provider's.
    EXPECT_TRUE(nf2.value(QLatin1String("ForaDoMunicipio")).toBool());
    EXPECT_EQ(nf2.value(QLatin1String("Tomador")).toObject().value(QLatin1String("Endereco")).toObject().value(QLatin1String("Cep")).toInt(),
              1310100);
    // the layout's order of the keys
    const QByteArray texto = QByteArray::fromBase64(p.corpo);
    // Read from the raw text because QJsonObject does not keep the order in which keys came. Both
    // pairs run against the alphabet (Mes before Ano, Tomador before Itens), so a writer that
    // sorted its keys would fail here.
    EXPECT_LT(texto.indexOf("\"MesPrestacao\""), texto.indexOf("\"AnoPrestacao\""));
    EXPECT_LT(texto.indexOf("\"Tomador\""), texto.indexOf("\"Itens\""));

    // a token held is used again: one token call for two batches
    servidor.responder(kCaminhoLote, Transporte::Json, QStringLiteral("{}"));
    nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meAutomatico, false);
    EXPECT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(servidor.pedidos(kCaminhoToken).size(), 1);
    conferirSemSegredos();
    conferirSemToken();
}

// A token the service no longer takes (401): a new one, and the batch once more; a second refusal stays one.
TEST_F(eISS, TokenVencidoBuscaOutroUmaVez)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // A token is already held, so the first batch goes out with it and only the 401 leads to a
    // token call.
    nfse.WebService().GerarToken.Token = QStringLiteral("velho");
    // Replies queued for one path are used in the order given: the first batch gets the 401, the
    // repeated one the "{}" below.
    servidor.responder(kCaminhoLote, Transporte::Json, QStringLiteral("{\"message\":\"Token expirado\"}"), 401);
    servidor.responder(kCaminhoToken, Transporte::Json, kToken);
    servidor.responder(kCaminhoLote, Transporte::Json, QStringLiteral("{}"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    const QList<testing::PedidoMunicipal> ps = servidor.pedidos(kCaminhoLote);
    // Two batch requests for one Emitir: the refused one with the old token and the repeat with
    // the new one.
    ASSERT_EQ(ps.size(), 2);
    EXPECT_EQ(ps[0].cabecalho("Authorization"), "Bearer velho");
    EXPECT_EQ(ps[1].cabecalho("Authorization"), "Bearer " + kToken.toUtf8());

    // Second round, where the fresh token is refused as well. The call must end there in a failure
    // and not go on asking for tokens.
    servidor.responder(kCaminhoLote, Transporte::Json, QStringLiteral("{\"message\":\"Token expirado\"}"), 401);
    servidor.responder(kCaminhoToken, Transporte::Json, kToken);
    servidor.responder(kCaminhoLote, Transporte::Json, QStringLiteral("{\"message\":\"Token expirado\"}"), 401);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // Two from the first Emitir and two from this one; a third try would make it five.
    EXPECT_EQ(servidor.pedidos(kCaminhoLote).size(), 4);
}

// Every reply ends in a result: the town's message, a page, a text or an empty reply are failures; a token
// reply that is a page or holds a message gives no token; without the access key nothing is sent.
TEST_F(eISS, RespostasQueNaoSaoSucesso)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // With a token held, the loop below exercises only the reply to the batch.
    nfse.WebService().GerarToken.Token = kToken;
    // An empty erro means that some error is required but its text is not fixed. Status and body
    // both matter: "{}" is a success with 200 in the tests above but a failure here with 500, and
    // the text "OK" fails in spite of its 200.
    const struct {
        const char* nome;
        QString corpo;
        int status;
        QString erro;
    } casos[] = {
        {"mensagem", QStringLiteral("{\"message\":\"Nota já importada\"}"), 200, QStringLiteral("Nota já importada")},
        {"html", QStringLiteral("<html><head><title>Erro</title></head><body>502</body></html>"), 502, {}},
        {"texto", QStringLiteral("OK"), 200, {}},
        {"500 sem mensagem", QStringLiteral("{}"), 500, {}},
    };
    for (const auto& c : casos) {
        servidor.responder(kCaminhoLote, Transporte::Json, c.corpo, c.status);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        EXPECT_FALSE(r.Sucesso) << c.nome;
        // Fatal because Erros[0] is read next. The case's name goes with the failure, as all the
        // cases share these lines.
        ASSERT_GT(r.Erros.Count(), 0) << c.nome;
        if (!c.erro.isEmpty())
            EXPECT_EQ(r.Erros[0].Descricao, c.erro) << c.nome;
    }

    // With no token held, Emitir has to fetch one first, and the refusal of the access key becomes
    // the result of the batch.
    nfse.WebService().GerarToken.Token.clear();
    servidor.responder(kCaminhoToken, Transporte::Json, QStringLiteral("{\"message\":\"Chave inválida\"}"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // The town's own message follows a fixed prefix, so the user sees that the token failed and
    // not the batch.
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("Token não obtido: Chave inválida"));
    EXPECT_TRUE(nfse.WebService().GerarToken.Token.isEmpty());
    // This time the token is asked for directly; a page must not be stored as if it were one.
    servidor.responder(kCaminhoToken, Transporte::Json, QStringLiteral("<html><body>Manutenção</body></html>"));
    nfse.GerarToken();
    EXPECT_FALSE(nfse.WebService().GerarToken.Sucesso);
    EXPECT_TRUE(nfse.WebService().GerarToken.Token.isEmpty());
    // One for each of the four cases in the loop. The Emitir that got no token sent no batch.
    EXPECT_EQ(servidor.pedidos(kCaminhoLote).size(), 4);

    // Counts requests to all paths, so the last check proves that the missing access key stops the
    // call before anything leaves.
    const int antes = servidor.pedidos().size();
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
    nfse.GerarToken();
    // The two adjacent literals join into the single code X119.
    EXPECT_EQ(codigos(nfse.WebService().GerarToken), QStringList{QStringLiteral("X" "119")});
    EXPECT_EQ(servidor.pedidos().size(), antes);
}

// eISS has no query of any kind: a lost reply leaves nothing to ask the town, so the note stays in
// transmission and the user is asked before a new RPS is drawn.
TEST_F(eISS, RespostaPerdidaSemConsultaPorRps)
{
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // Holding a token makes the batch the only request, so it is the batch's reply that gets lost.
    nfse.WebService().GerarToken.Token = kToken;
    atrasar(kCaminhoLote);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // Zero because no HTTP status was received, which sets a lost reply apart from a refusal such
    // as 401 or 500.
    EXPECT_EQ(nfse.WebService().Emite.RespStatusCode, 0);
    // An operation the provider does not have raises an exception; it does not come back as an
    // error in the response.
    EXPECT_ANY_THROW(nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_EQ(servidor.pedidos(kCaminhoLote).size(), 1);
}

// The returned note and the note before it becomes one, read from the JSON as it came.
TEST_F(eISS, NotaLidaDoJson)
{
    // The outer key decides how the text is read: DadosNfse is a returned note, DadosNota further
    // down an RPS, and any other key is refused.
    const QString nfseJson = QStringLiteral(
        "{\"DadosNfse\":{\"MunicipioPrestacao\":\"3106200\",\"NumeroNfse\":\"301\",\"CodigoValidacao\":\"AB-1\","
        "\"LinkNfse\":\"https://eiss.teste/?a=1&amp;b=2\",\"DataEmissao\":\"2025-03-05T10:01:00\",\"Competencia\":\"2025-03-01\","
        "\"Cancelamento\":{},\"SituacaoNfse\":-2,\"Motivo\":\"Duplicada\",\"Observacoes\":\"linha 1;linha 2\","
        "\"Valores\":{\"ValorServicos\":100,\"ValorPis\":1.5,\"ValorIss\":5},"
        "\"Prestador\":{\"RazaoSocial\":\"Oficina São José\",\"Cnpj\":\"11.222.333/0001-81\",\"Endereco\":{\"Municipio\":\"3106200\"}},"
        "\"Tomador\":{\"RazaoSocial\":\"Cliente\",\"TipoPessoa\":\"J\",\"NrDocumento\":\"99888777000166\","
        "\"Endereco\":{\"Municipio\":\"3106200\",\"Cep\":\"30130-000\"}},"
        "\"Rps\":{\"Numero\":\"7\",\"Serie\":\"A\",\"DataEmissao\":\"2025-03-05\"},"
        "\"Servicos\":[{\"Descricao\":\"Revisão\",\"Quantidade\":3,\"ValorUnitario\":12.5}]}}");
    TNotaFiscal& n = nfse.NotasFiscais().New();
    ASSERT_TRUE(n.LerXML(nfseJson));
    const TNFSe& r = n.NFSe();
    EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(r.Numero, QStringLiteral("301"));
    EXPECT_EQ(r.Link, QStringLiteral("https://eiss.teste/?a=1&b=2"));
    // SituacaoNfse -2 is what marks the note as cancelled here; the Cancelamento object is empty.
    EXPECT_EQ(r.SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(r.MotivoCancelamento, QStringLiteral("Duplicada"));
    // The ";" in Observacoes stands for a line break and is turned into CR LF.
    EXPECT_EQ(r.OutrasInformacoes, QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_EQ(r.Prestador.RazaoSocial, QStringLiteral("Oficina São José"));
    // The punctuation goes: "11.222.333/0001-81" is kept as its 14 digits.
    EXPECT_EQ(r.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    // TipoPessoa "J" alone does not settle this type; customer and provider are both in 3106200,
    // hence a company of the same town.
    EXPECT_EQ(r.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJdoMunicipio);
    EXPECT_EQ(r.Tomador.Endereco.CEP, QStringLiteral("30130-000"));
    // no retention said: unknown, never "withheld"
    EXPECT_EQ(r.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNenhum);
    // ValorPis 1.5 is the only federal amount given, so it is the whole sum.
    EXPECT_EQ(r.Servico.Valores.RetencoesFederais, Decimal::parse(QStringLiteral("1.5")));
    // 100 less the 1.5 of federal retentions. The ISS of 5 is not taken off, since nothing says it
    // was withheld.
    EXPECT_EQ(r.Servico.Valores.ValorLiquidoNfse, Decimal::parse(QStringLiteral("98.5")));
    ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
    // The item brings no total, so it is worked out: 3 x 12.5 = 37.5.
    EXPECT_EQ(r.Servico.ItemServico[0].ValorTotal, Decimal::parse(QStringLiteral("37.5")));
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("7"));

    const QString rpsJson = QStringLiteral(
        "{\"DadosNota\":{\"NaturezaOperacao\":\"1\",\"IssRetido\":\"N\",\"Atividade\":{\"Codigo\":\"1401\",\"CodigoLc116\":\"14.01\"},"
        "\"Valores\":{\"ValorServicos\":\"80.00\"},\"Prestador\":{\"InscricaoMunicipal\":\"123456\",\"RazaoSocial\":\"ignorada\"},"
        "\"Tomador\":{\"TipoPessoa\":\"F\",\"NrDocumento\":\"123.456.789-09\"},\"Servicos\":[]}}");
    TNotaFiscal& m = nfse.NotasFiscais().New();
    ASSERT_TRUE(m.LerXML(rpsJson));
    const TNFSe& s = m.NFSe();
    EXPECT_EQ(s.tpXML, TtpXML::txmlRPS);
    // Atividade holds two codes, and the service list item comes from CodigoLc116 ("14.01"), not
    // from Codigo ("1401").
    EXPECT_EQ(s.Servico.ItemListaServico, QStringLiteral("14.01"));
    // An explicit "N" gives stNormal, unlike the note above, where the missing key gave stNenhum.
    EXPECT_EQ(s.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_EQ(s.Servico.Valores.ValorServicos, Decimal::parse(QStringLiteral("80")));
    EXPECT_EQ(s.Prestador.IdentificacaoPrestador.InscricaoMunicipal, QStringLiteral("123456"));
    // In an RPS the provider's name in the JSON is passed over, while its municipal registration
    // is read.
    EXPECT_TRUE(s.Prestador.RazaoSocial.isEmpty());
    EXPECT_EQ(s.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
    EXPECT_EQ(s.Tomador.IdentificacaoTomador.CpfCnpj, QStringLiteral("12345678909"));

    TNotaFiscal& vazia = nfse.NotasFiscais().New();
    // Valid JSON, but without either known outer key: LerXML returns false and does not throw.
    EXPECT_FALSE(vazia.LerXML(QStringLiteral("{\"Outro\":{}}")));
}

// Codes and amounts read the same whichever JSON type the town gives them: a number as a number, a code
// with blanks around it, amounts as texts with "," for the decimals (once read as zero).
TEST_F(eISS, CodigosEValoresEmTextoOuNumero)
{
    // Same outer layout as the returned note above, with the types mixed: numbers where codes are
    // expected and texts where amounts are.
    const QString nfseJson = QStringLiteral(
        "{\"DadosNfse\":{\"NumeroNfse\":301,\"CodigoValidacao\":\" AB-1 \",\"DataEmissao\":\"2025-03-05T10:01:00\","
        "\"Valores\":{\"ValorServicos\":\"1.234,56\",\"ValorPis\":\"1,50\",\"ValorIss\":\"5\",\"ValorCofins\":true},"
        "\"Rps\":{\"Numero\":7,\"Serie\":\" A \"},"
        "\"Servicos\":[{\"Descricao\":\"Revisão\",\"Quantidade\":\"3\",\"ValorUnitario\":\"12,5\"}]}}");
    TNotaFiscal& n = nfse.NotasFiscais().New();
    ASSERT_TRUE(n.LerXML(nfseJson));
    const TNFSe& r = n.NFSe();
    EXPECT_EQ(r.Numero, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("AB-1"));
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("7"));
    // The blanks around " A " are cut, and the RPS series is also found in SeriePrestacao.
    EXPECT_EQ(r.SeriePrestacao, QStringLiteral("A"));
    // In "1.234,56" the point groups the thousands and the comma marks the decimals; reading the
    // point as decimal would give a wrong amount.
    EXPECT_EQ(r.Servico.Valores.ValorServicos, Decimal::parse(QStringLiteral("1234.56")));
    EXPECT_EQ(r.Servico.Valores.ValorPis, Decimal::parse(QStringLiteral("1.5")));
    EXPECT_EQ(r.Servico.Valores.ValorIss, Decimal(5));
    EXPECT_EQ(r.Servico.Valores.ValorCofins, Decimal()); // no amount at all: zero
    ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
    // Quantity and unit price both came as texts, "3" and "12,5", and still multiply to 37.5.
    EXPECT_EQ(r.Servico.ItemServico[0].ValorTotal, Decimal::parse(QStringLiteral("37.5")));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
