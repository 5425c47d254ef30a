// Aspec against the local municipal server: one RPS posted as a JSON array with the issuer's token, the
// service's JSON replies (the note, its message object, an array, the test environment) and what is not JSON.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse::teste {
namespace {

using testing::Transporte;

// Drives the Aspec provider through whole emissions against a local server and checks both
// directions of the JSON exchange. The fixture selects the city, `nota` puts a complete note in
// the component's list, and each test scripts the reply before `Emitir`, since the reply is
// consumed during that call. Results are then read from the `Emite` response and from the note
// itself, while `enviado` reopens the posted body. The last test sends nothing: it feeds a JSON
// note and an INI note straight to the readers.
const Cidade kAspec{.nome = "Aspec", .provedor = "Aspec", .classe = "TZUDaNFSeProviderAspec", .extra = QStringLiteral("Versao=1.00")};

class Aspec : public CidadeTeste {
protected:
    void SetUp() override { escolher(kAspec); }
    // The reference returned is the note held in the component's list, so a test may go on
    // changing it between emissions, as RecusasESemConsulta does to provoke one refusal after
    // another.
    TNotaFiscal& nota(const QString& numero = QStringLiteral("7"))
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("123.456.789-09");
        r.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("99.888.777/0001-66");
        // The outer blanks must be trimmed and the inner quotes and ampersand must survive JSON
        // escaping; EmissaoEmJson expects the name back with both kept.
        r.Tomador.RazaoSocial = QStringLiteral("  Cliente \"Especial\" & Cia  ");
        r.Tomador.Contato.Telefone = QStringLiteral("(11)98765-4321");
        r.Tomador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
        r.Tomador.Endereco.CodigoPais = 1058;
        r.Servico.ItemListaServico = QStringLiteral("14.01");
        r.Servico.Valores.ValorServicos = Decimal::parse(QStringLiteral("150.50"));
        r.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
        // An emission needs at least one service item: with the list cleared the provider refuses
        // the note with X999.
        n.NFSe().Servico.ItemServico.New().Descricao = QStringLiteral("Revisão");
        return n;
    }
    QJsonObject enviado()
    {
        // Call this only after an emission has reached the server, because `last()` needs a
        // recorded request.
        const QJsonDocument d = QJsonDocument::fromJson(servidor.pedidos(QStringLiteral("GerarNFSe")).last().corpo);
        // A failed expectation does not stop the helper. For a body that is no array Qt yields an
        // empty object, so the caller's field checks fail on empty values instead of crashing.
        EXPECT_TRUE(d.isArray());
        return d.array().at(0).toObject();
    }
};

// The request: one object in an array, the documents as stored under the key their size names, the
// telephone split as the layout says, the token in the body; the note's number and code adopted.
TEST_F(Aspec, EmissaoEmJson)
{
    nota();
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json,
                       QStringLiteral("{\"numeroNFSe\":\"301\",\"codigoVerificacao\":\"CV-9\",\"msg\":\"NFS-e gerada\"}"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().CodigoVerificacao, QStringLiteral("CV-9"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.contentType, "application/json");
    const QJsonObject o = enviado();
    // The exact count catches a key added to or dropped from the writer even when the keys checked
    // below still match.
    EXPECT_EQ(o.keys().size(), 36);
    // Eleven digits select the cpf key and fourteen the cnpj key, with the punctuation left in the
    // value.
    EXPECT_EQ(o.value(QLatin1String("cpfPessoaPrestador")).toString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(o.value(QLatin1String("cnpjPessoaTomador")).toString(), QStringLiteral("99.888.777/0001-66"));
    EXPECT_EQ(o.value(QLatin1String("razaoSocialPessoaTomador")).toString(), QStringLiteral("Cliente \"Especial\" & Cia"));
    // The split counts characters, punctuation included: the first three give "(11", and the
    // number field holds eleven characters beginning with the third.
    EXPECT_EQ(o.value(QLatin1String("dddFixoTomador")).toString(), QStringLiteral("(11"));
    EXPECT_EQ(o.value(QLatin1String("telefoneFixoTomador")).toString(), QStringLiteral("1)98765-432"));
    // Qt's `toInt` gives 0 for a JSON string, so this also proves that the code, stored as text in
    // the note, is written as a number. The same holds for `rpsNumero` below.
    EXPECT_EQ(o.value(QLatin1String("localPrestacaoServico")).toObject().value(QLatin1String("codIBGE")).toInt(), 3106200);
    EXPECT_EQ(o.value(QLatin1String("valorTotal")).toDouble(), 150.5);
    EXPECT_EQ(o.value(QLatin1String("issRetidoPeloTomador")).toString(), QStringLiteral("NAO"));
    EXPECT_EQ(o.value(QLatin1String("rpsNumero")).toInt(), 7);
    EXPECT_EQ(o.value(QLatin1String("tokenRPS")).toString(), QString::fromLatin1(kChaveAcessoTeste));
    EXPECT_TRUE(p.corpo.trimmed().endsWith("]"));
    conferirSemSegredos();
}

// Every reply ends in a result: the service's message object (code from "Code", details last first), an
// array, the test environment, a reply naming no note, a page or a text are failures.
TEST_F(Aspec, RespostasDoServico)
{
    nota();
    // An empty `codigo` is an expectation, as in "lista", where the reply carries no code; an
    // empty `descricao` means the text is not checked. In "mensagem" the code ERRO_507 is cut to
    // 507, and Message and MessageDev are joined by a carriage return.
    const struct {
        const char* nome;
        QString corpo;
        QString codigo;
        QString descricao;
    } casos[] = {
        {"mensagem", QStringLiteral("{\"Message\":{\"Code\":\"ERRO_507\",\"Message\":\"RPS duplicado\",\"MessageDev\":\"dup\","
                                    "\"Detail\":\"d\",\"DetailDev\":\"dd\",\"DetailError\":[\"a\",\"b\",\"c\"]}}"),
         QStringLiteral("507"), QStringLiteral("RPS duplicado\rdup")},
        {"lista", QStringLiteral("[{\"msg\":\"Nota gerada com sucesso\"}]"), QString(), QStringLiteral("Nota gerada com sucesso")},
        {"teste", QStringLiteral("{\"numeroNFSe\":\"1\",\"msg\":\"AMBIENTE DE TESTE\",\"Mensagem\":\"Homologação\"}"),
         QStringLiteral("X999"), QStringLiteral("Homologação")},
        {"sem nota", QStringLiteral("{\"msg\":\"ok\"}"), QStringLiteral("X203"), {}},
        {"html", QStringLiteral("<html><body>502 Bad Gateway</body></html>"), QStringLiteral("X999"), {}},
        {"texto", QStringLiteral("OK"), QStringLiteral("X999"), {}},
    };
    // The same note is emitted again in each round, so a reply must leave it in a state that can
    // still be sent.
    for (const auto& c : casos) {
        servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, c.corpo);
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        EXPECT_FALSE(r.Sucesso) << c.nome;
        // One error per round also shows that the errors of the previous emission are cleared. The
        // assertion guards the index used below.
        ASSERT_EQ(r.Erros.Count(), 1) << c.nome;
        EXPECT_EQ(r.Erros[0].Codigo, c.codigo) << c.nome;
        if (!c.descricao.isEmpty())
            EXPECT_EQ(r.Erros[0].Descricao, c.descricao) << c.nome;
        // The correction joins Detail, DetailDev and then the DetailError entries from last to
        // first, so a, b, c comes out as c, b, a.
        if (QByteArray(c.nome) == "mensagem")
            EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("d\rdd\rc\rb\ra"));
        // The test environment's reply does name a note, number 1, and that number must not be
        // adopted.
        if (QByteArray(c.nome) == "teste")
            EXPECT_TRUE(r.NumeroNota.isEmpty());
    }
}

// What cannot be written or has no credential is refused before anything goes; no query exists, so a
// lost reply leaves the question to the user.
TEST_F(Aspec, RecusasESemConsulta)
{
    // `rpsNumero` is written as an integer, so "7A" has no form in the request and the error has
    // to name that key.
    TNotaFiscal& n = nota(QStringLiteral("7A"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.contains(QLatin1String("rpsNumero")));
    n.NFSe().IdentificacaoRps.Numero = QStringLiteral("7");
    n.NFSe().Servico.ItemServico.Clear();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    n.NFSe().Servico.ItemServico.New().Descricao = QStringLiteral("x");
    // The number and the item are valid again by now, which leaves the missing token as the only
    // cause of the next refusal.
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X" "119")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = QString::fromLatin1(kChaveAcessoTeste);
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
}

// The returned note read as the service describes it (no retention invented), and the INI form's note.
TEST_F(Aspec, LeituraDaNotaEDoIni)
{
    // `LerXML` is also the entry point for this provider's JSON notes.
    TNotaFiscal& n = nfse.NotasFiscais().New();
    ASSERT_TRUE(n.LerXML(QStringLiteral("{\"DadosNfse\":{\"NumeroNfse\":\"301\",\"Valores\":{\"ValorServicos\":100},"
                                        "\"Tomador\":{\"TipoPessoa\":\"F\",\"NrDocumento\":\"123.456.789-09\"}}}")));
    EXPECT_EQ(n.NFSe().Numero, QStringLiteral("301"));
    // The text says nothing of retention, so the field stays at stNenhum and is not turned into
    // stNormal.
    EXPECT_EQ(n.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNenhum);
    EXPECT_EQ(n.NFSe().Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);

    TNotaFiscal& i = nfse.NotasFiscais().New();
    ASSERT_TRUE(i.LerArqIni(QStringLiteral("[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=302\n[DadosPrestador]\nRazaoSocial=Oficina\n"
                                           "Bairro=Centro\n[Valores]\nValorServicos=100.00\nValorPis=1.50\n")));
    EXPECT_EQ(i.NFSe().tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(i.NFSe().Prestador.RazaoSocial, QStringLiteral("Oficina"));
    // PIS is the only federal retention given, hence 1.50, and the net value is 100.00 less 1.50,
    // which is 98.50.
    EXPECT_EQ(i.NFSe().Servico.Valores.RetencoesFederais, Decimal::parse(QStringLiteral("1.50")));
    EXPECT_EQ(i.NFSe().Servico.Valores.ValorLiquidoNfse, Decimal::parse(QStringLiteral("98.50")));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
