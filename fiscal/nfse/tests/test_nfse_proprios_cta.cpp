// CTA against the local municipal server: the batch and the cancellation as the file of a multipart form,
// the security keys checked against openssl's own digests, the five service lines, and its replies.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/cta/TZUDaNFSeProviderCTA200.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QProcess>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The provider is chosen by name and class, and the extra setting fixes layout version 2.00, the
// same text the batch test expects in the root's "versao" attribute.
const Cidade kCTA{.nome = "CTA", .provedor = "CTA", .classe = "TZUDaNFSeProviderCTA200", .extra = QStringLiteral("Versao=2.00")};

// openssl's digest of the text: "sha256" as its hex text, "sha1" as its raw bytes.
QByteArray openssl(const char* algoritmo, const QByteArray& texto, bool binario)
{
    // The text goes in through standard input, so no temporary file is written. The program has to
    // be reachable on the path of the machine running the tests; when it can't start, the output
    // is empty and the comparison with the key fails.
    QProcess p;
    QStringList args{QStringLiteral("dgst"), QStringLiteral("-") + QLatin1String(algoritmo)};
    args << (binario ? QStringLiteral("-binary") : QStringLiteral("-r"));
    p.start(QStringLiteral("openssl"), args);
    p.write(texto);
    // The digest is only computed at end of input, so the channel has to be closed before the
    // wait; otherwise the process would sit reading until the wait times out.
    p.closeWriteChannel();
    p.waitForFinished();
    const QByteArray saida = p.readAllStandardOutput();
    // With "-r" the hex digest comes first and the input's name follows it, so the first 64
    // characters are exactly a SHA-256. A SHA-1 has only 40 hex digits and would drag part of the
    // name along, which is why it is asked for in binary.
    return binario ? saida : saida.left(64);
}

// Selects the city before each test, so every test starts from the same settings, and builds notes
// whose totals can be worked out by hand.
class CTA : public CidadeTeste {
protected:
    void SetUp() override { escolher(kCTA); }
    TNotaFiscal& nota(const QString& numero, int itens = 2)
    {
        TNotaFiscal& n = novaNota(numero);
        for (int i = 0; i < itens; ++i) {
            TItemServicoCollectionItem& s = n.NFSe().Servico.ItemServico.New();
            s.Descricao = QStringLiteral("Serviço %1 & <cia>").arg(i + 1);
            s.Quantidade = Decimal(2);
            s.ValorUnitario = Decimal::parse(QStringLiteral("12.50"));
        }
        n.NFSe().Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
        return n;
    }
    XmlNode enviado(const QString& servico) { return arquivoEnviado(servico); }
    static QString texto(const XmlNode& n, const char* caminho) { return textoNo(n, caminho); }
};

// The batch: one RpsNfse with the security key of CNPJ + access key + the time it carries (the same as
// openssl's SHA-256), the issuer's data of the first note, each RPS under a bare "Rps" with its five
// lines; the returned notes adopted.
TEST_F(CTA, LoteComChaveDeSeguranca)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"), 1);
    // The reply is set up before sending, since the send reads it at once. The second note has
    // neither date nor link, so both must be optional when the reply is read.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml,
                       QStringLiteral("<Informacoes><Nfse><IdentificacaoRps><Numero>7</Numero></IdentificacaoRps><NumeroNFSe>301"
                                      "</NumeroNFSe><DataEmissaoNFSe>2025-03-05</DataEmissaoNFSe><LinkNFSe>https://cta.teste/?a=1&amp;b=2"
                                      "</LinkNFSe><CodigoVerificacao>CV-1</CodigoVerificacao></Nfse><Nfse><IdentificacaoRps><Numero>8"
                                      "</Numero></IdentificacaoRps><NumeroNFSe>302</NumeroNFSe><CodigoVerificacao>CV-2</CodigoVerificacao>"
                                      "</Nfse></Informacoes>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    ASSERT_EQ(r.Resumos.Count(), 2);
    EXPECT_EQ(r.Resumos[0].Link, QStringLiteral("https://cta.teste/?a=1&b=2"));
    // The number is looked up by RPS, which shows that each returned note reached its own note in
    // the list and not just the first.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));

    const XmlNode raiz = enviado(QStringLiteral("Recepcionar"));
    EXPECT_EQ(raiz.localName(), QStringLiteral("RpsNfse"));
    EXPECT_EQ(raiz.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("2.00"));
    EXPECT_EQ(raiz.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("9"));
    EXPECT_EQ(filhos(raiz), QStringLiteral("ChaveSeguranca,Producao,Prestador,ListaRps"));
    EXPECT_EQ(texto(raiz, "Producao"), QStringLiteral("1"));
    // The time is taken from the message itself, because it is set while sending and the test
    // can't know it beforehand. The key only matches if the provider hashed the very text it wrote
    // here.
    const QString quando = texto(raiz, "Prestador/DataEmissao");
    // The CNPJ enters the hash with its punctuation; the bare digits would give another key.
    const QByteArray base = (QStringLiteral("11.222.333/0001-81") + QString::fromLatin1(kChaveAcessoTeste) + quando).toLatin1();
    EXPECT_EQ(texto(raiz, "ChaveSeguranca").toLatin1(), openssl("sha256", base, false).toBase64());
    // What is encoded is the hex text and not the raw digest: 64 characters make 22 groups of
    // three, the last one padded, and 22 x 4 = 88. The raw 32 bytes would give 44.
    EXPECT_EQ(texto(raiz, "ChaveSeguranca").size(), 88);
    const QList<XmlNode> rps = raiz.childByLocalName(QStringLiteral("ListaRps")).childElements();
    ASSERT_EQ(rps.size(), 2);
    // The names are compared in sequence, so an element that moves fails as well as one that is
    // missing. All five service elements are there although the note has two lines.
    EXPECT_EQ(filhos(rps[0]), QStringLiteral("IdentificacaoRps,Servico1,Servico2,Servico3,Servico4,Servico5,Valores,"
                                             "Informacoes,ValoresRetencoes,Observacoes,Tomador,Endereco"));
    // The accent is gone from "Serviço", while the ampersand and the brackets come back whole
    // after parsing.
    EXPECT_EQ(texto(rps[0], "Servico2/DescritivoDoItem"), QStringLiteral("Servico 2 & <cia>"));
    // The third line is not in the note: unused places are filled with zero amounts.
    EXPECT_EQ(texto(rps[0], "Servico3/ValorTotalDoItem"), QStringLiteral("0.00"));
    EXPECT_EQ(texto(rps[0], "Valores/ValorTotalDosServicos"), QStringLiteral("50.00"));
    EXPECT_EQ(texto(rps[1], "Valores/ValorTotalDosServicos"), QStringLiteral("25.00"));
    EXPECT_EQ(texto(rps[0], "Tomador/Tipo"), QStringLiteral("2"));
    conferirSemSegredos();
}

// What the layout cannot carry is refused before anything goes: a sixth service line, a batch whose
// notes differ in the issuer's data it takes from the first.
TEST_F(CTA, RecusasAntesDeEnviar)
{
    // One line more than the five places of the layout.
    nota(QStringLiteral("7"), 6);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // An assertion that stops the test here, because the next line reads the first error.
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.contains(QStringLiteral("máximo 5")));
    // Without emptying the list the six-line note would stay in the batch, and the second refusal
    // could come from it instead of from the differing notes.
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8")).NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // Checked once at the end, so it covers both refusals.
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// Replies that are a text or a page are one error each; the cancellation's key is openssl's SHA-1; its
// reply read from its "nfse" or from the root; no query: a lost reply leaves the question to the user.
TEST_F(CTA, RespostasCancelamentoESemConsulta)
{
    nota(QStringLiteral("7"));
    for (const QString& corpo : {QStringLiteral("Lote recusado: chave inválida"),
                                 QStringLiteral("<html><head><title>Erro 502</title></head></html>")}) {
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml, corpo);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
        // The body is printed on failure to tell which of the two replies broke. A count of one on
        // the second pass also shows that the first pass's error was not carried over.
        ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1) << corpo.toStdString();
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    }
    // The page was the last reply, so this is its title, without the markup around it.
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("Erro 502"));

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    // Only the reason is missing here; once it is filled in below, the same request goes through.
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("Erro & <valor>");
    // Date and time come in separate elements, the date with the day first: 06/03/2025 and
    // 08:00:00 must be joined into 6 March 2025, 8:00.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                       QStringLiteral("<GerarNfseResposta><nfse><rps><nro_recibo_provisorio>7</nro_recibo_provisorio></rps><nf>"
                                      "<numero_nfse>301</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>06/03/2025</data_nfse>"
                                      "<hora_nfse>08:00:00</hora_nfse><situacao_codigo_nfse>2</situacao_codigo_nfse>"
                                      "<situacao_descricao_nfse>Cancelada</situacao_descricao_nfse></nf></nfse></GerarNfseResposta>"));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& k = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(k.Sucesso) << primeiroErro(k);
    EXPECT_EQ(k.DescSituacao, QStringLiteral("Cancelada"));
    EXPECT_EQ(k.Data, QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
    const XmlNode raiz = enviado(QStringLiteral("CancelarNFSe"));
    EXPECT_EQ(texto(raiz, "Nfse/IdentificacaoNfse/Justificativa"), QStringLiteral("Erro & <valor>"));
    // Same recipe as the batch, CNPJ, access key and the time in the message, but hashed with
    // SHA-1.
    const QByteArray base = (QStringLiteral("11.222.333/0001-81") + QString::fromLatin1(kChaveAcessoTeste)
                             + texto(raiz, "Prestador/DataEmissao")).toLatin1();
    EXPECT_EQ(texto(raiz, "ChaveSeguranca").toLatin1(), openssl("sha1", base, true).toBase64());
    // Here the raw digest is encoded: 20 bytes make 7 groups, so 7 x 4 = 28 characters. The hex
    // text, as used for the batch, would give 56.
    EXPECT_EQ(texto(raiz, "ChaveSeguranca").size(), 28);
    // The same fields directly under the root, with no "nfse" or "nf" around them.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                       QStringLiteral("<GerarNfseResposta><numero_nfse>301</numero_nfse><situacao_descricao_nfse>Cancelada"
                                      "</situacao_descricao_nfse></GerarNfseResposta>"));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(nfse.WebService().CancelaNFSe.NumeroNota, QStringLiteral("301"));
    // A well-formed reply that says nothing of the cancellation must not count as success.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml, QStringLiteral("<GerarNfseResposta/>"));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});

    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    // With no query by RPS on offer, a reply that doesn't arrive in time can't be settled
    // automatically and ends as one X999. The refusals before sending use the same code, so the
    // code alone doesn't tell whether a request went out.
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
