// Prescon against the local municipal server: the note as a JSON array in an RPC string parameter with the
// token, the town's "retorno" texts judged and described, the next number, the token, the cancellation and the
// download of an NFS-e by its verification code.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/prescon/TNFSePrescon.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The support address inside extra turns up again in MensagensDoProvedor, in the description
// expected for L002, so the two must change together.
const Cidade kPrescon{.nome = "Prescon", .provedor = "Prescon", .classe = "TZUDaNFSeProviderPrescon",
                      .extra = QStringLiteral("Params=EmailSuporte:suporte@prescon.teste")};

// Wraps a plain text the way the town does: the operation name plus "Response" outside, one
// retorno element inside. Callers pass the text unescaped, because it is escaped here; passing
// entities would escape them twice.
QString resposta(const char* operacao, const QString& retorno)
{
    // The two-argument arg() fills both markers in one pass, so a percent sign and digit within
    // the town's text would not be taken for another marker. With "getNextInvoice" and "57" the
    // outer element is getNextInvoiceResponse, opened and closed by the same %1.
    return QStringLiteral("<%1Response><retorno>%2</retorno></%1Response>").arg(QLatin1String(operacao), retorno.toHtmlEscaped());
}

// Each test follows the same path: prepare the note, set the server's reply, call the component,
// then look at the response object and at the request the server recorded. The reply has to be set
// before the call, since the exchange happens within it.
class Prescon : public CidadeTeste {
protected:
    // GoogleTest builds a new fixture object for each test and runs this before the body, so the
    // town is already chosen when nota() or a service is called.
    void SetUp() override { escolher(kPrescon); }
    // The RPS number is fixed at 7 and only the NFS-e number varies, because with this town the
    // issuer supplies that number. An empty string is allowed and gives the unnumbered note that
    // ChecagensAntesDoEnvio needs.
    TNotaFiscal& nota(const QString& numero)
    {
        // Kept as a reference: the number must land in the note held by the component, which is
        // the one Emitir sends, and later changes by the test must reach it too.
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().Numero = numero;
        return n;
    }
    // A string parameter of the last request of the service.
    QString parametro(const QString& servico, const char* nome)
    {
        const XmlNode c = raizDo(servico);
        return textoEm(c, nome);
    }
};

// The note as a JSON array of one object (its keys in order, markup and quotes kept as values), the token in
// its own parameter and in no saved file; the reply's number, code and link.
TEST_F(Prescon, Emissao)
{
    TNotaFiscal& n = nota(QStringLiteral("98"));
    // These values are picked for the JSON they lead to: the retention gives issRetido "1", and
    // the taker that is a company abroad gives tipoDocTomador "E".
    n.NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    n.NFSe().Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
    n.NFSe().Prestador.Endereco.CodigoMunicipio = QStringLiteral("3550308");
    n.NFSe().Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaPais;
    n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    n.NFSe().OptanteMEISimei = TnfseSimNao::snSim;
    // The reply has no separate fields. Number and code have to be cut out of one sentence, 98
    // after "Nota:" and AB12CD after "cod.Autenticação:", so the wording and accents here are part
    // of what is tested.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("setInvoice", QStringLiteral("Sucesso na gravação. Nota: 98 cod.Autenticação: AB12CD")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("98"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("AB12CD"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    // A missing header, an empty one and one holding just a pair of quotes all count as an empty
    // SOAPAction.
    EXPECT_TRUE(p.soapAction.isEmpty() || p.soapAction == "\"\"") << p.soapAction.toStdString();
    const XmlNode c = raizDo(QStringLiteral("Recepcionar"));
    EXPECT_EQ(c.name(), QStringLiteral("setInvoice"));
    // The names are compared as one joined string, so the order of the parameters counts and an
    // extra one would fail as well.
    EXPECT_EQ(filhos(c), QStringLiteral("strJsonInvoice,strToken"));
    EXPECT_EQ(textoEm(c, "strToken"), QString::fromLatin1(kChaveAutorizTeste));
    // The JSON travels as text inside XML. Reading the parameter undoes the XML escaping, and only
    // then can the result be parsed as JSON.
    const QString texto = textoEm(c, "strJsonInvoice");
    const QJsonArray a = QJsonDocument::fromJson(texto.toUtf8()).array();
    // Text that is not valid JSON gives a null document, whose array is empty, so it stops here
    // with the raw text printed and first() is never called on an empty array.
    ASSERT_EQ(a.size(), 1) << texto.toStdString();
    const QJsonObject o = a.first().toObject();
    // Order is checked on the raw text because QJsonObject sorts its keys, which loses the order
    // sent. The registration goes out here as bare digits, 123456, while the cancellation JSON
    // keeps its punctuation.
    EXPECT_TRUE(texto.startsWith(QLatin1String("[{\"im\":\"123456\",\"NumeroNota\":\"98\",\"DataEmissao\":\"2025-03-05\",")));
    EXPECT_EQ(o.value(QLatin1String("tipoDocTomador")).toString(), QStringLiteral("E"));
    // toString() gives an empty string for a JSON number, so these comparisons also prove that the
    // flags and codes are sent in quotes.
    EXPECT_EQ(o.value(QLatin1String("issRetido")).toString(), QStringLiteral("1"));
    EXPECT_EQ(o.value(QLatin1String("devidoNoLocal")).toString(), QStringLiteral("0"));
    EXPECT_EQ(o.value(QLatin1String("tipoEnquadramento")).toString(), QStringLiteral("N"));
    EXPECT_EQ(o.value(QLatin1String("atividade")).toString(), QStringLiteral("101"));
    EXPECT_EQ(o.value(QLatin1String("valor")).toDouble(), 100.0);
    // One text tries both layers at once: the ampersand, angle brackets and CDATA terminator could
    // break the XML, and the quotes could break the JSON. It has to come back unchanged.
    EXPECT_EQ(o.value(QLatin1String("descricao")).toString(), QStringLiteral("Conserto & revisão <motor> ]]> \"ok\""));
    EXPECT_EQ(o.value(QLatin1String("hashMd5")).toString(), QString());
    // Pins the size of the record, so a key added or dropped is noticed even when no line above
    // names it.
    EXPECT_EQ(o.keys().size(), 46);
    conferirSemSegredos();
}

// A note without its number or without the token never leaves; a reply without the expected element.
TEST_F(Prescon, ChecagensAntesDoEnvio)
{
    nota(QString());
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    // The whole list of codes is compared, so a second error beside X999 would fail too.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.startsWith(QStringLiteral("Número da NFSe não informado. Utilize")));
    // The same note is completed in place before the token is cleared. The number is then no
    // longer a reason to refuse, and the second failure can come only from the token.
    nfse.NotasFiscais().Items(0).NFSe().Numero = QStringLiteral("98");
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(nfse.WebService().Emite.Erros.Count(), 1) << primeiroErro(nfse.WebService().Emite);
    // Looked at after both attempts, so it covers the note without a number as well as the missing
    // token.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("Recepcionar")).isEmpty());
}

// The town's texts: success forms, coded errors with their descriptions, an HTML page, a reply without its element.
TEST_F(Prescon, MensagensDoProvedor)
{
    nota(QStringLiteral("98"));
    // One reply text with the error codes it must produce and the description of the first error.
    // An empty description means that the town's text is reported without an explanation.
    struct Caso {
        QString retorno;
        QStringList codigos;
        QString descricao;
    };
    // The error code is the town's whole text, even when the description was found through a part
    // of it, as with "S003 - sem data". For NF15 the 15 is carried into the description, while NFx
    // has no number and gets none. The 32 hexadecimal digits are a good reply to GerarToken but an
    // error as the answer to an emission.
    const Caso casos[] = {
        {QStringLiteral("S003 - sem data"), {QStringLiteral("S003 - sem data")}, QStringLiteral("Campo DataEmissao não encontrado no arquivo JSON")},
        {QStringLiteral("NF15"), {QStringLiteral("NF15")},
         QStringLiteral("Erro na sequência das Notas Fiscais onde 15 é o número da NF. Verificar com o responsável pela geração do  "
                        "arquivo JSON se a numeração das notas fiscais estão de forma sequencial.")},
        {QStringLiteral("NFx"), {QStringLiteral("NFx")}, QString()},
        {QStringLiteral("erro"), {QStringLiteral("erro")},
         QStringLiteral("Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o provedor.")},
        {QStringLiteral("L002"), {QStringLiteral("L002")},
         QStringLiteral("Erro interno. Entrar em contato com o suporte da Prescon Informaática.(suporte@prescon.teste)")},
        {QStringLiteral("0123456789abcdef0123456789abcdef"), {QStringLiteral("0123456789abcdef0123456789abcdef")}, QString()},
    };
    for (const Caso& c : casos) {
        // Adds the reply text to each failure message, since the cases share the same assertions.
        SCOPED_TRACE(c.retorno.toStdString());
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, resposta("setInvoice", c.retorno));
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        EXPECT_FALSE(r.Sucesso);
        // Stops before Erros[0] is read if the list is empty or different. An ASSERT leaves the
        // whole test, so the remaining cases are not run after it.
        ASSERT_EQ(codigos(r), c.codigos);
        EXPECT_EQ(r.Erros[0].Descricao, c.descricao);
    }
    // A readable reply that lacks the expected element has its own code, X202, apart from the
    // refusals above, which carry the town's text.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, QStringLiteral("<outraCoisa/>"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X202")});
    // The 502 page must end as X999 and not as X202: an HTML page is not judged as a town reply
    // with its element missing.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml, QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
}

// No query by RPS alone (the download wants the verification code a lost reply never gave): the core asks the
// user, and the note was sent once.
TEST_F(Prescon, RespostaPerdidaSemConsultaPorRps)
{
    // The rest of the test depends on this flag being off, because with a query by RPS available
    // the core could look for the note by itself.
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("98"));
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // Called without a verification code, so it is refused with X117. The download test makes the
    // same call with a code as fourth argument and succeeds.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X117")});
    // The late reply leaves open whether the town issued the note, so neither the failed emission
    // nor the refused query may send it again.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
}

// The next number, the token (the password in no saved file), the cancellation JSON and the download by code.
TEST_F(Prescon, NumeroTokenCancelamentoEDownload)
{
    // The town's next-number operation is reached through the query by range. The reply's 57 comes
    // back as NumeroNota, and the request root shows that getNextInvoice was what went out.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11, resposta("getNextInvoice", QStringLiteral("57")));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.NumeroNota, QStringLiteral("57"));
    EXPECT_EQ(raizDo(QStringLiteral("ConsultarNFSePorFaixa")).name(), QStringLiteral("getNextInvoice"));
    // Zero is no usable number, so the same operation now fails, with the text "0" itself as the
    // error code.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11, resposta("getNextInvoice", QStringLiteral("0")));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("0")});

    servidor.responder(QStringLiteral("GerarToken"), Transporte::Soap11, resposta("getToken", QStringLiteral("0123456789abcdef0123456789abcdef")));
    nfse.GerarToken();
    ASSERT_TRUE(nfse.WebService().GerarToken.Sucesso) << primeiroErro(nfse.WebService().GerarToken);
    EXPECT_EQ(nfse.WebService().GerarToken.Token, QStringLiteral("0123456789abcdef0123456789abcdef"));
    const XmlNode t = raizDo(QStringLiteral("GerarToken"));
    // The password does go to the server in this request; the check at the end of the test is
    // about the files written on the way.
    EXPECT_EQ(filhos(t), QStringLiteral("strInscricaoMunicipal,strSenha"));
    EXPECT_EQ(textoEm(t, "strSenha"), QString::fromLatin1(kSenhaTeste));

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("10");
    nfse.CancelarNFSe(c);
    // The number is filled in and only the reason is missing, so X110 belongs to the reason. No
    // reply has been set for this service yet.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("Erro");
    // Success is judged by this sentence, and the same sentence is handed to the caller as
    // MsgCanc.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("setCancelNfeOnly", QStringLiteral("Notas canceladas com sucesso")));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    EXPECT_EQ(nfse.WebService().CancelaNFSe.RetCancelamento.MsgCanc, QStringLiteral("Notas canceladas com sucesso"));
    // Compared as a whole string, so the key order, the quoting and the punctuation kept in the
    // registration are all fixed.
    EXPECT_EQ(textoEm(raizDo(QStringLiteral("CancelarNFSe")), "strJsonCancelInvoice"),
              QStringLiteral("[{\"im\":\"12.345-6\",\"numeroNota\":\"10\",\"motivoCancelamento\":\"Erro\"}]"));

    // The download answers with the note's own XML. The item says 90.00 and the totals 100.00 on
    // purpose, to show which of them ends up as the value of the services.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml,
                       QStringLiteral("<nfe><NfeCabecario><numeroNota>98</numeroNota><dataEmissao>05/03/2025</dataEmissao>"
                                      "<codigoAutenticacao>AB 12&amp;x</codigoAutenticacao><notacancelada>0</notacancelada>"
                                      "</NfeCabecario><DadosTomador><razaoSocial>Cliente &amp; Filhos</razaoSocial></DadosTomador>"
                                      "<DetalhesServico><codigo>101</codigo><valorServico>90.00</valorServico><aliquota>2.5%</aliquota>"
                                      "<issretido>0</issretido></DetalhesServico><Totais><valorLiquidoNota>100.00</valorLiquidoNota>"
                                      "<deducaoMaterial>3.00</deducaoMaterial></Totais></nfe>"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("AB 12&x"));
    ASSERT_TRUE(nfse.WebService().ConsultaNFSeporRps.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    const testing::PedidoMunicipal d = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last();
    EXPECT_EQ(d.metodo, QByteArray("GET"));
    // The code has to be percent-encoded: the space becomes %20 and the ampersand %26. A bare
    // ampersand would end the codigo parameter after "AB ".
    EXPECT_EQ(d.consulta, QStringLiteral("codigo=AB%2012%26x&nome=xml"));
    const TNotaFiscal* n = nfse.NotasFiscais().FindByNFSe(QStringLiteral("98"));
    // The note was not created by this test but stored from the reply, so it has to be found
    // before anything is read through the pointer.
    ASSERT_NE(n, nullptr);
    const TNFSe& f = n->NFSe();
    EXPECT_EQ(f.CodigoVerificacao, QStringLiteral("AB 12&x"));
    EXPECT_EQ(f.Tomador.RazaoSocial, QStringLiteral("Cliente & Filhos"));
    // The reply writes the rate as "2.5%", so the percent sign must be dropped before the number
    // is read.
    EXPECT_EQ(f.Servico.Valores.Aliquota, Decimal::parse(u"2.5"));
    // 100 is the figure under Totais, not the item's 90.
    EXPECT_EQ(f.Servico.Valores.ValorServicos, Decimal::parse(u"100"));
    EXPECT_EQ(f.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_EQ(f.SituacaoNfse, TStatusNFSe::snNormal);
    // The single deducaoMaterial amount of 3.00 becomes one entry in the list of deductions. The
    // count is asserted first because index 0 is read next.
    ASSERT_EQ(f.Servico.Deducao.Count(), 1);
    EXPECT_EQ(f.Servico.Deducao[0].ValorDeduzir, Decimal::parse(u"3"));
    conferirSemSegredos();
}

// The session token the town returns is in no saved file nor log line (the replies' other "retorno" texts are
// kept), and it is still read whole.
TEST_F(Prescon, TokenDaRespostaEmNenhumArquivo)
{
    QStringList log;
    // Collects the log lines in memory so that they can be searched for the token once all calls
    // are done.
    nfse.OnGerarLog = [&log](const QString& linha, bool& tratado) {
        log << linha;
        tratado = true;
    };
    const QString token = QStringLiteral("fedcba9876543210fedcba9876543210");
    servidor.responder(QStringLiteral("GerarToken"), Transporte::Soap11, resposta("getToken", token));
    nfse.GerarToken();
    ASSERT_TRUE(nfse.WebService().GerarToken.Sucesso) << primeiroErro(nfse.WebService().GerarToken);
    EXPECT_EQ(nfse.WebService().GerarToken.Token, token);
    // This reply uses the same retorno element as the token's. Its 4321 must stay readable on
    // disk, which shows that masking depends on the operation and not on the element name.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11, resposta("getNextInvoice", QStringLiteral("4321")));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);

    // Both results guard against an empty success: with no files saved, the search for the token
    // would find nothing and prove nothing.
    int respostasDoToken = 0;
    bool numeroGuardado = false;
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened would read as empty and seem free of the token, so the test
        // stops instead.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(conteudo.contains(token)) << f.fileName().toStdString();
        if (conteudo.contains(QLatin1String("getTokenResponse"))) {
            ++respostasDoToken;
            // The mask is as long as what it hides, here 32 asterisks for 32 characters.
            EXPECT_TRUE(conteudo.contains(QString(token.size(), QLatin1Char('*')))) << conteudo.toStdString();
        }
        numeroGuardado = numeroGuardado || conteudo.contains(QLatin1String("<retorno>4321</retorno>"));
    }
    EXPECT_GT(respostasDoToken, 0);
    EXPECT_TRUE(numeroGuardado) << "the other replies keep their text";
    // as_const keeps the range loop from detaching, and so copying, the shared Qt list.
    for (const QString& l : std::as_const(log))
        EXPECT_FALSE(l.contains(token)) << l.toStdString();
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
