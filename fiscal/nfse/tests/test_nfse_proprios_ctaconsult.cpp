// CTAConsult against the local municipal server: the note and the cancellation as the escaped second
// argument of "executar" (the header the first), the authorization key as the token, the replies in "return".
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Defined before the city because the city's settings are built from it, and constants of one
// source file are initialized in the order they are written. The replies use it too.
const QString kNsCTAC = QStringLiteral("http://ctaconsult.teste/nfse");
// Both namespace settings receive the same value, as one argument fills every "%1", so the
// namespace check on the request holds whichever of the two is read.
const Cidade kCTAConsult{.nome = "CTAConsult", .provedor = "CTAConsult", .classe = "TZUDaNFSeProviderCTAConsult",
                         .extra = QStringLiteral("Versao=1.00\nHomNameSpace=%1\nProNameSpace=%1").arg(kNsCTAC)};

// Builds the reply envelope around one root element. The three values are replaced in a single
// pass, so a percent sign inside the content is not taken for a placeholder. Empty content gives a
// root with no children, which the last cancellation reply relies on.
QString resposta(const char* raiz, const QString& interno)
{
    return sob(QStringLiteral("ns2:executarResponse xmlns:ns2=\"http://ws.nfse.ctaconsult.com/\""), QStringLiteral("return"),
               QStringLiteral("<%1 xmlns=\"%2\">%3</%1>").arg(QLatin1String(raiz), kNsCTAC, interno));
}

// Selects the city before each test and gives the tests one fully filled note, plus a way to
// unpack the two documents carried by a call.
class CTAConsult : public CidadeTeste {
protected:
    void SetUp() override { escolher(kCTAConsult); }
    // The values are chosen for what the request does to them: the service code loses its dot, the
    // 14-digit and 11-digit documents decide the kind of person, and the name needs escaping. The
    // item's total is set by hand along with the unit price, 1 x 100.00.
    TNotaFiscal& nota()
    {
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        TNFSe& r = n.NFSe();
        r.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
        r.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
        r.Tomador.RazaoSocial = QStringLiteral("Cliente & <Filhos>");
        r.Servico.ItemListaServico = QStringLiteral("14.01");
        r.Servico.Discriminacao = QStringLiteral("Revisão;completa");
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        i.Descricao = QStringLiteral("Revisão");
        i.Quantidade = Decimal(1);
        i.ValorUnitario = i.ValorTotal = Decimal::parse(QStringLiteral("100.00"));
        return n;
    }
    // The two arguments of the last call of the service, each read as its own document.
    std::pair<QString, QString> argumentos(const QString& servico)
    {
        // Parsing the envelope undoes one level of escaping, so each returned text is an XML
        // document again, which the caller parses for itself. At least one request to the service
        // must have been made, as the last one is taken without checking.
        const XmlDocument d = XmlDocument::parse(servidor.pedidos(servico).last().mensagem);
        // A non-stopping check, since the stopping kind can't be used in a function that returns a
        // value.
        EXPECT_EQ(d.root().name(), QStringLiteral("wsn:executar"));
        return {textoNo(d.root(), "arg0"), textoNo(d.root(), "arg1")};
    }
};

// The note: the header of the environment, the request with the town's code, the token and the note's
// groups; its number, code and link adopted; no saved file holds the key.
TEST_F(CTAConsult, EmissaoPorExecutar)
{
    nota();
    // The ampersand in the link is escaped in the reply, and the expected link below has it plain.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       resposta("retornoNfseLote", QStringLiteral("<protocolo>P-1</protocolo><codigoStatus>100</codigoStatus>"
                                                                  "<numeroNota>301</numeroNota><chaveSeguranca>K-9</chaveSeguranca>"
                                                                  "<linkPdfNota>https://c.teste/?n=301&amp;k=K-9</linkPdfNota>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.Link, QStringLiteral("https://c.teste/?n=301&k=K-9"));
    // The reply's "chaveSeguranca" is stored as the note's verification code; the cancellation
    // later needs this value as the note's key.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().CodigoVerificacao, QStringLiteral("K-9"));
    // The header is the first argument and the note the second; swapping them would fail both root
    // names below.
    const auto [cab, msg] = argumentos(QStringLiteral("GerarNFSe"));
    const XmlDocument c = XmlDocument::parse(cab);
    EXPECT_EQ(c.root().localName(), QStringLiteral("cabecalhoNfseLote"));
    EXPECT_EQ(textoNo(c.root(), "ambiente"), QStringLiteral("2"));
    const XmlDocument m = XmlDocument::parse(msg);
    EXPECT_EQ(m.root().localName(), QStringLiteral("nfseLote"));
    EXPECT_EQ(m.root().namespaceUri(), kNsCTAC);
    // Compared as a sequence, so the order of the groups counts as well as their presence.
    EXPECT_EQ(filhos(m.root()), QStringLiteral("codigoMunicipio,dtEmissao,notaIntermediada,autenticacao,prestador,tomador,"
                                               "atividadeExecutada,deducoes,detalhamentoNota"));
    EXPECT_EQ(textoNo(m.root(), "autenticacao/token"), QString::fromLatin1(kChaveAutorizTeste));
    // An issuer with a CNPJ goes as "2" here, whereas the CTA layout uses "2" for a customer who
    // is an individual, so the codes can't be shared between the two.
    EXPECT_EQ(textoNo(m.root(), "prestador/tipoPessoa"), QStringLiteral("2"));
    // Eleven digits put the customer's document in "cpf".
    EXPECT_EQ(textoNo(m.root(), "tomador/cpf"), QStringLiteral("12345678909"));
    // The name is escaped twice on its way out, once inside the note and once when the note
    // becomes an argument, and the two parses bring it back. Escaping it only once would break the
    // inner document.
    EXPECT_EQ(textoNo(m.root(), "tomador/razaoSocial"), QStringLiteral("Cliente & <Filhos>"));
    // 14.01 is sent without its dot.
    EXPECT_EQ(textoNo(m.root(), "atividadeExecutada/codigoServico"), QStringLiteral("1401"));
    EXPECT_EQ(textoNo(m.root(), "detalhamentoNota/itensServico/item/valorTotal"), QStringLiteral("100.00"));
    // The marker stands for a path that is not in the message: the fixture sets no federal taxes,
    // and the group is then left out rather than sent with zeros.
    EXPECT_EQ(textoNo(m.root(), "detalhamentoNota/impostosFederais"), QStringLiteral("<ausente>"));
    conferirSemSegredos();
}

// The town's errors each one error; a reply naming no note is none; the cancellation needs the note's key
// and date, names its own header and is read from its reply; no query: a lost reply is the user's question.
TEST_F(CTAConsult, ErrosCancelamentoESemConsulta)
{
    nota();
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       resposta("retornoNfseLote", QStringLiteral("<erros><erro><codigo>E1</codigo><descricao>Token inválido</descricao>"
                                                                  "</erro><erro><codigo>E2</codigo><descricao>CNPJ</descricao></erro>"
                                                                  "</erros>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    // The parentheses keep the comma inside the braces from being read by the macro as a separator
    // of arguments.
    EXPECT_EQ(codigos(nfse.WebService().Emite), (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    // A protocol alone doesn't prove that a note was issued, so without a note number the send
    // must fail. The same note can be sent again because the first attempt was refused.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("retornoNfseLote", QStringLiteral("<protocolo>P</protocolo>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.ChaveNFSe = QStringLiteral("K-9");
    // Number and key are given but not the date, which alone brings X122; adding it below is
    // enough for the request to go.
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X122")});
    c.DataEmissaoNFSe = QDateTime(QDate(2025, 3, 5), QTime(10, 1));
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("retornoCancelamentoNfseLote", QStringLiteral("<protocolo>PC-1</protocolo><codigoStatus>200</codigoStatus>")));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& k = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(k.Sucesso) << primeiroErro(k);
    EXPECT_EQ(k.Protocolo, QStringLiteral("PC-1"));
    const auto [cab, msg] = argumentos(QStringLiteral("CancelarNFSe"));
    // The cancellation has a header root of its own, different from the one sent with a note.
    EXPECT_EQ(XmlDocument::parse(cab).root().localName(), QStringLiteral("cabecalhoCancelamentoNfseLote"));
    const XmlDocument m = XmlDocument::parse(msg);
    // This is the note's issue date as given by the caller, written with seconds even though they
    // are zero, and not the time of the cancellation.
    EXPECT_EQ(textoNo(m.root(), "dtEmissao"), QStringLiteral("2025-03-05T10:01:00"));
    EXPECT_EQ(textoNo(m.root(), "chaveSeguranca"), QStringLiteral("K-9"));
    // An empty return element carries neither protocol nor status, so it must not pass for a
    // cancellation.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("retornoCancelamentoNfseLote", QString()));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});

    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    // The reply is held back and there is no query by RPS to find out what became of the note, so
    // the send reports a single X999 instead of guessing the outcome.
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
