// The provider base and the own-layout base: defaults, the batch and substitution steps, signing, the
// message pieces and the document files.
#include "fiscal/nfse/tests/ProvedorTeste.h"

#include "fiscal/base/tests/ImprimeQString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

namespace kiv::fiscal::nfse::teste {
namespace {

using testing::Transporte;

// A layout that changes none of the defaults.
class ProvedorMinimo : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    // The three factories return null because the tests that use this class only create the
    // provider and read its configuration. None of them builds or reads XML or calls a service, so
    // the null pointers are not reached.
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe&) override { return nullptr; }
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe&) override { return nullptr; }
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo) override { return nullptr; }
};

TEST(ProvedorBase, SemComponenteNaoHaProvedor)
{
    // The failure is matched by its exact message, so rewording it in the provider breaks this
    // test. The cast to void drops the returned provider, which is of no interest here.
    EXPECT_EQ(Falha([] { (void)TZUDaNFSeXProvider::Criar<ProvedorMinimo>(nullptr); }),
              "Componente ZUDaNFSeX não informado");
}

TEST(ProvedorBase, ValoresPadrao)
{
    TZUDaNFSeX nfse;
    // Set before the provider is created, because the value is expected in its ConfigGeral right
    // after creation.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    const auto p = TZUDaNFSeXProvider::Criar<ProvedorMinimo>(&nfse);
    const TConfigGeral& g = p->ConfigGeral();
    EXPECT_EQ(g.NumMaxRpsEnviar, 50);
    EXPECT_EQ(g.NumMaxRpsGerar, 1);
    EXPECT_EQ(g.NumMinRpsEnviar, 1);
    EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meAutomatico);
    EXPECT_EQ(g.Identificador, "Id");
    EXPECT_EQ(g.QuebradeLinha, ";");
    EXPECT_TRUE(g.UseCertificateHTTP);
    EXPECT_TRUE(g.ConsultaLote);
    EXPECT_FALSE(g.ConsultaSitLote);
    EXPECT_TRUE(g.Autenticacao.RequerCertificado);
    EXPECT_FALSE(g.Autenticacao.RequerLogin);
    EXPECT_TRUE(g.ImprimirOptanteSN);
    EXPECT_EQ(g.Layout, TLayout::loProprio);
    EXPECT_EQ(g.Ambiente, TZUDaTipoAmbiente::taProducao);

    const TConfigAssinar& a = p->ConfigAssinar();
    EXPECT_TRUE(a.IncluirURI);
    // Signing is opt in. A layout that needs a signed message has to turn its own flag on, as the
    // signed batch test further down does with LoteRps.
    for (const bool flag : {a.Rps, a.LoteRps, a.ConsultarSituacao, a.CancelarNFSe, a.RpsGerarNFSe, a.LoteGerarNFSe,
                            a.SubstituirNFSe, a.EnviarEvento, a.ConsultarSeqRps, a.ObterDANFSE, a.AssinaturaAdicional})
        EXPECT_FALSE(flag);
    const TConfigSchemas& s = p->ConfigSchemas();
    EXPECT_TRUE(s.Validar);
    // A layout that names no schema gets the same file name for these services, so one that splits
    // its schemas has to set each name itself.
    for (const QString& nome : {s.Recepcionar, s.ConsultarSituacao, s.CancelarNFSe, s.Teste, s.ObterDANFSE})
        EXPECT_EQ(nome, "nfse.xsd");

    const TConfigMsgDados& m = p->ConfigMsgDados();
    // Each row holds a message, its inner element and its outer element. An empty string is an
    // expected value too: ConsultarSituacao has an outer element but no inner one, and ObterDANFSE
    // has neither. The rows point into the configuration of p, which has to outlive the loop.
    const std::tuple<const TDocElement*, const char*, const char*> elementos[] = {
        {&m.XmlRps, "InfRps", "Rps"},
        {&m.LoteRps, "LoteRps", "EnviarLoteRpsEnvio"},
        {&m.LoteRpsSincrono, "LoteRps", "EnviarLoteRpsSincronoEnvio"},
        {&m.ConsultarSituacao, "", "ConsultarSituacaoLoteRpsEnvio"},
        {&m.ConsultarNFSePorFaixa, "", "ConsultarNfseFaixaEnvio"},
        {&m.CancelarNFSe, "InfPedidoCancelamento", "Pedido"},
        {&m.GerarNFSe, "", "GerarNfseEnvio"},
        {&m.SubstituirNFSe, "SubstituicaoNfse", "SubstituirNfseEnvio"},
        {&m.ObterDANFSE, "", ""},
    };
    for (const auto& [e, inf, doc] : elementos) {
        SCOPED_TRACE(doc);
        EXPECT_EQ(e->InfElemento, QString::fromLatin1(inf));
        EXPECT_EQ(e->DocElemento, QString::fromLatin1(doc));
        EXPECT_TRUE(e->xmlns.isEmpty());
    }
    EXPECT_TRUE(p->SuportaVersao(TVersaoNFSe::ve302));

    // A second provider is created after the change instead of reading p again. The check
    // therefore covers the environment seen at creation and says nothing about whether an existing
    // provider follows later changes.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    EXPECT_EQ(TZUDaNFSeXProvider::Criar<ProvedorMinimo>(&nfse)->ConfigGeral().Ambiente, TZUDaTipoAmbiente::taHomologacao);
}

// Adds nothing to NFSeTeste; the name gives these tests a suite of their own. GoogleTest does not
// let TEST and TEST_F share a suite name, so they cannot go under ProvedorBase.
class ProvedorProprio : public NFSeTeste {};

TEST_F(ProvedorProprio, LimitesDoLote)
{
    // Lowering the maximum to 2 makes three notes enough to exceed it; with the default of 50 it
    // would take 51.
    provedor().ConfigGeral().NumMaxRpsEnviar = 2;
    for (const char* n : {"1", "2", "3"})
        novaNota(QString::fromLatin1(n));
    nfse.GerarLote(QStringLiteral("15"), 0, TmodoEnvio::meLoteAssincrono);
    const TNFSeEmiteResponse& g = nfse.WebService().Gerar;
    // An ASSERT and not an EXPECT, because the next lines index Erros[0] and must not run on an
    // empty list.
    ASSERT_EQ(g.Erros.Count(), 1);
    EXPECT_EQ(g.Erros[0].Codigo, "X003");
    EXPECT_EQ(g.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de 2 RPS) excedido. Quantidade atual: 3");
    // The limit is checked before the message is built: with three notes against a maximum of two,
    // the step that writes the message must not have run.
    EXPECT_FALSE(provedor().passos.contains(QStringLiteral("GerarMsgDadosEmitir")));

    // The minimum comes with the emission (the batch builder keeps the caller's) and not for one note.
    nfse.NotasFiscais().Clear();
    // One note against a minimum of 2 is below the limit in both sends that follow, so only the
    // send mode can explain why the first passes and the second is refused.
    novaNota(QStringLiteral("1"));
    provedor().ConfigGeral().NumMinRpsEnviar = 2;
    // Serves the unitary send, which goes to GerarNFSe. The batch send needs no answer, since the
    // minimum is expected to be its single error.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, retorno({}));
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(nfse.WebService().Emite.Erros.Count(), 0);
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1);
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao,
              "Conjunto de RPS transmitidos (mínimo de 2 RPS). Quantidade atual: 1");
}

TEST_F(ProvedorProprio, PartesDaMensagemDoLote)
{
    // This note already carries a batch number, while the second one has none. The checks after
    // the loop rely on that difference.
    novaNota(QStringLiteral("1")).NFSe().NumeroLote = QStringLiteral("99");
    TNotaFiscal& segunda = novaNota(QStringLiteral("2"));
    // The line break inside the field gives the batch text something to lose. Without it, the
    // check that p.Xml holds no newline could pass even if nothing removed them.
    segunda.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("111\r\n222");
    TConfigMsgDados& m = provedor().ConfigMsgDados();
    TConfigWebServices& ws = provedor().ConfigWebServices();
    // The attribute name and the data version together make the Versao piece expected below,
    // versao="2.04" with a space in front.
    ws.AtribVerLote = QStringLiteral("versao");
    ws.VersaoDados = QStringLiteral("2.04");

    struct Caso {
        const char* nome;
        const char* prefixo;
        const char* prefixoTS;
        const char* nsRps;
        bool nsLote;
        const char* nameSpace;
        const char* prefixoMsg;
        const char* prefixoRps;
    };
    // In the first row the RPS shares the message's namespace, so a single declaration under nfse
    // is enough and the RPS tags have no prefix. In the second the message uses the default
    // namespace, and the types need a declaration of their own under tc, which then prefixes the
    // RPS tags as well.
    const Caso casos[] = {
        {"prefixo, mesmo namespace", "nfse", "", kNamespace, false, " xmlns:nfse=\"http://kiv.test/nfse\"", "nfse:", ""},
        {"tipos com prefixo, namespaces diferentes", "", "tc", "http://kiv.test/tipos", true,
         " xmlns=\"http://kiv.test/nfse\" xmlns:tc=\"http://kiv.test/tipos\"", "", "tc:"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m.Prefixo = QString::fromLatin1(c.prefixo);
        m.PrefixoTS = QString::fromLatin1(c.prefixoTS);
        m.XmlRps.xmlns = QString::fromLatin1(c.nsRps);
        m.GerarNSLoteRps = c.nsLote;
        nfse.GerarLote(QStringLiteral("15"), 0, TmodoEnvio::meLoteAssincrono);
        ASSERT_EQ(nfse.WebService().Gerar.Erros.Count(), 0);
        const TNFSeParamsResponse& p = provedor().ultimosParams;
        EXPECT_EQ(p.NameSpace, QString::fromLatin1(c.nameSpace));
        EXPECT_EQ(p.Prefixo, QString::fromLatin1(c.prefixoMsg));
        EXPECT_EQ(p.Prefixo2, QString::fromLatin1(c.prefixoRps));
        // GerarNSLoteRps repeats the whole declaration for the LoteRps element; with it off the
        // piece is empty, not absent.
        EXPECT_EQ(p.NameSpace2, c.nsLote ? p.NameSpace : QString());
        EXPECT_EQ(p.TagEnvio, "EnviarLoteRpsEnvio");
        // The attribute pieces carry their own leading space, so they can be put straight after a
        // tag name, and an empty piece leaves no gap.
        EXPECT_EQ(p.IdAttr, " Id=\"Lote_15\"");
        EXPECT_EQ(p.Versao, " versao=\"2.04\"");
        EXPECT_FALSE(p.Xml.contains(QLatin1Char('\n')));
        // Each RPS is a document of its own when saved, with an XML declaration at the top. Inside
        // the batch that declaration would make the XML malformed, so it has to go.
        EXPECT_FALSE(p.Xml.contains(QLatin1String("<?xml")));
        // Matching the start up to InfRps also proves that the Rps tag lost its attributes: a
        // namespace left on it would stand between Rps and the closing bracket.
        EXPECT_TRUE(p.Xml.startsWith(QLatin1Char('<') + QString::fromLatin1(c.prefixoRps) + QStringLiteral("Rps><InfRps")))
            << p.Xml.toStdString();
    }
    // The batch number only fills a gap: the note that came with 99 keeps it, and the one that had
    // none takes 15 from the call.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().NumeroLote, "99");
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().NumeroLote, "15");

    // With no identifier name the whole attribute disappears, rather than leaving a value without
    // a name, which would be malformed.
    provedor().ConfigGeral().Identificador.clear();
    nfse.GerarLote(QStringLiteral("15"), 0, TmodoEnvio::meLoteAssincrono);
    EXPECT_EQ(provedor().ultimosParams.IdAttr, "");
}

TEST_F(ProvedorProprio, LoteAssinadoEFalhaDaAssinatura)
{
    novaNota(QStringLiteral("1"));
    provedor().ConfigAssinar().LoteRps = true;
    nfse.GerarLote(QStringLiteral("15"), 0, TmodoEnvio::meLoteAssincrono);
    const TNFSeEmiteResponse& g = nfse.WebService().Gerar;
    // The streamed text is evaluated only when the assertion fails, so Erros[0] is not read while
    // the list is empty.
    ASSERT_EQ(g.Erros.Count(), 0) << g.Erros[0].Descricao.toStdString();
    // The signature refers to the batch by its Id attribute, Lote_ plus the batch number. If the
    // two stopped matching, a verifier could not find the signed element.
    EXPECT_TRUE(g.ArquivoEnvio.contains(QLatin1String("<Reference URI=\"#Lote_15\">"))) << g.ArquivoEnvio.toStdString();

    // Without a certificate the step reports X801, and nothing goes out.
    nfse.Configuracoes().Certificados().setDadosPFX({});
    // An answer is ready even though none should be needed. If the failed signature did not stop
    // the emission, the request would reach the server and show up in pedidos().
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, retorno({}));
    nfse.Emitir(QStringLiteral("16"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "X801");
    EXPECT_TRUE(e.Erros[0].Descricao.startsWith(QStringLiteral("Erro ao Assinar: ")));
    EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1String("Signature")));
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // A send mode the layout does not offer is not signed, and no error comes of it.
    provedor().ConfigGeral().ServicosDisponibilizados.EnviarLoteSincrono = false;
    // LoteRps is still on and the certificate is still gone, so an attempt to sign would end in
    // X801 again. Zero errors therefore means that signing was skipped.
    nfse.GerarLote(QStringLiteral("17"), 0, TmodoEnvio::meLoteSincrono);
    EXPECT_EQ(nfse.WebService().Gerar.Erros.Count(), 0);
}

// The batch file masked as its text read whole, after its RPS files were saved: the issuer's password empty, one
// RPS with a credential-like field, every RPS with the issuer's password.
TEST_F(ProvedorProprio, ArquivoDoLoteMascaradoComoOTextoInteiro)
{
    nfse.Configuracoes().Arquivos().Salvar = true;
    // Each row gives the issuer's password, a text appended to the second RPS, and the masked form
    // expected in the file. The mask keeps the length in the second row: abc1 has four characters
    // and becomes four asterisks. An empty last field means that nothing is to be masked.
    const struct {
        const char* caso;
        QString senha, noSegundo, mascarado;
    } casos[] = {
        {"a senha do emitente vazia", {}, {}, {}},
        {"o segundo RPS com um campo de credencial", {}, QStringLiteral("?senha=abc1"), QStringLiteral("?senha=****")},
        {"todo RPS com a senha do emitente", QString::fromLatin1(kSenha), {}, QStringLiteral("<Senha>************</Senha>")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        nfse.Configuracoes().Geral().Emitente.WSSenha = c.senha;
        nfse.NotasFiscais().Clear();
        for (int i = 1; i <= 3; ++i)
            novaNota(QString::number(i));
        // Items counts from zero, so this is the second of three notes. The credential then sits
        // in the middle of the batch text, with a plain RPS on each side.
        nfse.NotasFiscais().Items(1).NFSe().Prestador.IdentificacaoPrestador.CpfCnpj += c.noSegundo;
        nfse.GerarLote(QStringLiteral("15"), 0, TmodoEnvio::meLoteAssincrono);
        const TNFSeEmiteResponse& g = nfse.WebService().Gerar;
        ASSERT_EQ(g.Erros.Count(), 0);
        QFile f(g.NomeArq);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << g.NomeArq.toStdString();
        const QByteArray gravado = f.readAll();

        // the same text saved by a component that saved nothing before
        QTemporaryDir outra;
        // The reference result: this component has built no RPS, so it has to mask the batch text
        // from scratch. It is given only a folder and not the issuer's password, so in the third
        // row its mask has to come from the text itself.
        TZUDaNFSeX sozinho;
        sozinho.Configuracoes().Arquivos().setPathSalvar(outra.path());
        ASSERT_TRUE(sozinho.GravarDocumento(QStringLiteral("lote.xml"), g.ArquivoEnvio));
        QFile s(outra.filePath(QStringLiteral("lote.xml")));
        ASSERT_TRUE(s.open(QIODevice::ReadOnly));
        // Byte equality is the point of the test. Whatever the first component reuses from saving
        // the RPS files must not change what ends up in the batch file.
        EXPECT_EQ(gravado, s.readAll());
        if (c.mascarado.isEmpty()) {
            // With nothing to mask, the text has to reach the disk unchanged. Comparing only the
            // end leaves room for an XML declaration in front of it.
            EXPECT_TRUE(gravado.endsWith(g.ArquivoEnvio.toUtf8()));
        } else {
            EXPECT_TRUE(gravado.contains(c.mascarado.toUtf8())) << gravado.toStdString();
            // Needed besides the equality above, which would also hold if both components wrote
            // the credential in clear.
            EXPECT_FALSE(gravado.contains("abc1") || gravado.contains(kSenha));
        }
    }
}

// The RPS files of a batch: each one on disk whole when the batch is built, and a file that cannot be saved fails
// the batch with the system's reason (a log that takes the error lets it go on, each failed file logged once).
TEST_F(ProvedorProprio, ArquivosDoLoteNoDiscoEFalhaAoGravar)
{
    nfse.Configuracoes().Arquivos().Salvar = true;
    constexpr int kNotas = 5;
    for (int i = 1; i <= kNotas; ++i)
        novaNota(QString::number(i));
    nfse.GerarLote(QStringLiteral("15"), 0, TmodoEnvio::meLoteAssincrono);
    ASSERT_EQ(nfse.WebService().Gerar.Erros.Count(), 0);
    QStringList caminhos;
    for (int i = 0; i < kNotas; ++i) {
        // The path is read from the note itself, where building the batch leaves it, so a wrong
        // NomeArqRps fails here even if the file exists elsewhere.
        const QString& caminho = nfse.NotasFiscais().Items(i).NomeArqRps;
        SCOPED_TRACE(caminho.toStdString());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps xmlns=\"http://kiv.test/nfse\">"));
        const QByteArray numero = QByteArray::number(i + 1);
        // Id and number both come from the position, R1 and 1 for index 0, so a file holding a
        // neighbour's RPS is noticed. The check on the closing tags then catches a file cut short.
        EXPECT_TRUE(b.contains(QByteArray("<InfRps Id=\"R" + numero + "\"><Numero>" + numero + "</Numero>")));
        EXPECT_TRUE(b.endsWith("</InfRps></Rps>"));
        EXPECT_FALSE(b.contains(kSenha));
        caminhos << caminho;
    }
    caminhos.removeDuplicates();
    // Still five paths after removing duplicates, so no note overwrote another's file.
    ASSERT_EQ(caminhos.size(), kNotas);
    const QString pastaRps = QFileInfo(caminhos.first()).path();

    // A case breaks the disk with estragar and undoes it with consertar. erro is the system error
    // the save should report, and arquivosQueFalham is how many of the five RPS files it hits.
    struct Caso {
        const char* nome;
        std::function<void()> estragar, consertar;
        int erro;
        int arquivosQueFalham;
    };
    // Index 2, so two files are saved before the one that fails and two are still to come after
    // it.
    const QString terceiro = caminhos[2];
    const Caso casos[] = {
        {"disco cheio no terceiro RPS",
         [&] { ASSERT_TRUE(QFile::remove(terceiro) && QFile::link(QStringLiteral("/dev/full"), terceiro)); },
         [&] { QFile::remove(terceiro); }, ENOSPC, 1},
        {"a pasta dos RPS deixou de ser pasta",
         [&] {
             // With the folder gone, opening its path for writing creates a plain file of the same
             // name. Any path below it then fails with ENOTDIR, which is why all five notes fail
             // here and only one does in the case before. This case destroys the folder, so it has
             // to come last.
             ASSERT_TRUE(QDir(pastaRps).removeRecursively());
             QFile arquivo(pastaRps);
             ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
         },
         [&] { QFile::remove(pastaRps); }, ENOTDIR, kNotas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Not every system has /dev/full, the device whose writes fail for lack of space. Without
        // it the first case cannot be staged and is skipped.
        if (c.erro == ENOSPC && !QFileInfo::exists(QStringLiteral("/dev/full")))
            continue;
        c.estragar();
        // The expected text is built from the same system error instead of being written out,
        // because the wording of strerror depends on the platform and the locale.
        const QString motivo = QStringLiteral("Erro ao salvar.\r\n") + QString::fromLocal8Bit(std::strerror(c.erro));
        log.clear();
        // No handler takes the error at this point, so it leaves GerarLote and ends the batch. It
        // has to be in the log as well, since it is reported there first and raised only if left
        // untaken.
        EXPECT_EQ(Falha([&] { nfse.GerarLote(QStringLiteral("16"), 0, TmodoEnvio::meLoteAssincrono); }), motivo);
        EXPECT_TRUE(log.contains(QStringLiteral("ERRO: ") + motivo)) << log.join(QLatin1Char('\n')).toStdString();

        // A log that takes the errors lets the batch go on, each file that failed logged once.
        nfse.OnGerarLog = [this](const QString& linha, bool& tratado) {
            log << linha;
            // Setting tratado is what lets the batch go on. It is set for error lines only;
            // ordinary lines leave it false.
            tratado = linha.startsWith(QLatin1String("ERRO: "));
        };
        log.clear();
        nfse.GerarLote(QStringLiteral("17"), 0, TmodoEnvio::meLoteAssincrono);
        EXPECT_EQ(nfse.WebService().Gerar.Erros.Count(), 0);
        // count looks for entries equal to the whole line, so it gives 1 for the single linked
        // file and 5 for the lost folder. A file reported twice would raise it.
        EXPECT_EQ(log.count(QStringLiteral("ERRO: ") + motivo), c.arquivosQueFalham);
        // Back to a handler that only records, because the next case starts by expecting the error
        // to be raised again.
        nfse.OnGerarLog = [this](const QString& linha, bool&) { log << linha; };
        c.consertar();
    }
}

TEST_F(ProvedorProprio, SubstituicaoDeUmSoRps)
{
    novaNota(QStringLiteral("1"));
    novaNota(QStringLiteral("2"));
    nfse.SubstituirNFSe(QStringLiteral("50"), {}, QStringLiteral("1"));
    const TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe;
    ASSERT_EQ(r.Erros.Count(), 1);
    // The limit for a substitution is one RPS, whatever NumMaxRpsEnviar says: two notes would fit
    // in a batch but are refused here.
    EXPECT_EQ(r.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");

    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("00A-12"));
    servidor.responder(QStringLiteral("SubstituirNFSe"), Transporte::Soap11, retorno({}));
    nfse.SubstituirNFSe(QStringLiteral("50"), {}, QStringLiteral("1"));
    // Only the digits of the RPS number go into the Id, leading zeros included: 00A-12 gives 0012
    // and so Sub_0012.
    EXPECT_TRUE(nfse.WebService().SubstituiNFSe.ArquivoEnvio.contains(QLatin1String(" Id=\"Sub_0012\"")));
}

TEST_F(ProvedorProprio, PedacosDeMensagem)
{
    ProvedorTeste& p = provedor();
    // Punctuation is removed first and the digits then decide the element: 11 make a Cpf, and the
    // 14 of the next check make a Cnpj. The prefix goes on both the opening and the closing tag.
    EXPECT_EQ(p.GetCpfCnpj(QStringLiteral("123.456.789-01"), QStringLiteral("nfse:")), "<nfse:Cpf>12345678901</nfse:Cpf>");
    EXPECT_EQ(p.GetCpfCnpj(QStringLiteral("11.222.333/0001-81")), "<Cnpj>11222333000181</Cnpj>");
    // An empty document number gives no element at all, not an empty one. GetInscMunic below
    // follows the same rule.
    EXPECT_EQ(p.GetCpfCnpj({}), "");
    EXPECT_EQ(p.GetInscMunic(QStringLiteral("12&3<4")), "<InscricaoMunicipal>12&amp;3&lt;4</InscricaoMunicipal>");
    EXPECT_EQ(p.GetInscMunic({}), "");
    p.ConfigWebServices().VersaoAtrib = QStringLiteral("2");
    p.ConfigWebServices().VersaoDados = QStringLiteral("2.04");
    // The two versions are separate settings: VersaoAtrib fills the attribute and VersaoDados the
    // inner element. Different values, 2 and 2.04, show a swap.
    EXPECT_EQ(p.GerarCabecalho({}),
              "<cabecalho versao=\"2\" xmlns=\"http://kiv.test/nfse\"><versaoDados>2.04</versaoDados></cabecalho>");
    // The quote is escaped, since a raw one would close the attribute early.
    EXPECT_EQ(p.GerarIdLote(QStringLiteral("1\"2")), " Id=\"Lote_1&quot;2\"");
    p.ConfigMsgDados().PrefixoTS = QStringLiteral("tc");
    // The opening tag loses its namespace and its other attributes and keeps the tc prefix set
    // just above; the content is untouched.
    EXPECT_EQ(p.AjustarTagRps(QStringLiteral("<tc:Rps xmlns:tc=\"a\" x=\"1\"><tc:InfRps/></tc:Rps>")),
              "<tc:Rps><tc:InfRps/></tc:Rps>");
    // When the text opens with another tag, that first tag is the one replaced: Lista gives way to
    // Rps together with its attribute, and the Rps inside it stays.
    EXPECT_EQ(p.AjustarTagRps(QStringLiteral("<Lista xmlns=\"a\"><Rps><InfRps/></Rps>")), "<Rps><Rps><InfRps/></Rps>");
    EXPECT_EQ(p.GetWebServiceURL(TMetodo::tmTodos), "");
    EXPECT_EQ(p.GetWebServiceURL(TMetodo::tmCancelarNFSe), servidor.url(QStringLiteral("CancelarNFSe")));
    nfse.Configuracoes().Arquivos().setPathSchemas(QStringLiteral("/esquemas"));
    // The path is the schema folder, the layout's name and the version. It ends in a slash, so a
    // file name can be appended directly. Switching to the own API below changes only the layout's
    // name.
    EXPECT_EQ(p.GetSchemaPath(), "/esquemas/Simple/1.00/");
    nfse.Configuracoes().Geral().SetAPIPropria(true);
    EXPECT_EQ(p.GetSchemaPath(), "/esquemas/PadraoNacional/1.00/");
}

TEST_F(ProvedorProprio, ArquivosDosDocumentos)
{
    ProvedorTeste& p = provedor();
    TNotaFiscal& n = novaNota(QStringLiteral("3"));
    n.NFSe().Numero = QStringLiteral("44");
    n.definirXmlNfse(QStringLiteral("<Nfse><Numero>44</Numero></Nfse>"));
    nfse.Configuracoes().Arquivos().Salvar = false;
    p.SalvarXmlNfse(n);
    EXPECT_TRUE(n.Confirmada);
    // The file is named after the invoice number, 44, and not after the RPS number, 3.
    EXPECT_TRUE(n.NomeArq.endsWith(QLatin1String("/Notas/44-nfse.xml"))) << n.NomeArq.toStdString();
    // With Salvar off the note is still confirmed and given its path, but nothing is written, so a
    // filled NomeArq does not prove that the file exists.
    EXPECT_FALSE(QFile::exists(n.NomeArq));
    // Salvar is still off here, yet the PDF is written: that switch does not hold this file back.
    p.SalvarPDFNfse(QStringLiteral("44"), "%PDF-1.4");
    EXPECT_TRUE(QFile::exists(QFileInfo(n.NomeArq).path() + QStringLiteral("/44-nfse.pdf")));

    nfse.Configuracoes().Arquivos().Salvar = true;
    p.ConfigGeral().FormatoArqEvento = TFormatoArq::tfaJson;
    const QString evento = p.SalvarXmlEvento(QStringLiteral("ev1"), QStringLiteral("{\"senha\": \"") + kSenha
                                                                         + QStringLiteral("\"}"));
    EXPECT_TRUE(evento.endsWith(QLatin1String("/Eventos/ev1.json"))) << evento.toStdString();
    QFile f(evento);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The mask replaces only the value and leaves the quotes around it, so the saved event is
    // still valid JSON.
    EXPECT_EQ(f.readAll(), "{\"senha\": \"************\"}");
}

TEST_F(ProvedorProprio, LeituraSemTomadorEUmaNotaNovaDaResposta)
{
    TNFSe registro;
    QString tratado;
    // Starts as the other type on purpose, so that txmlNFSe afterwards can only have come from
    // LerXML recognising the document.
    TtpXML tipo = TtpXML::txmlRPS;
    provedor().LerXML(QStringLiteral("<Nfse><Numero>9</Numero></Nfse>"), registro, tipo, tratado);
    EXPECT_EQ(tipo, TtpXML::txmlNFSe);
    EXPECT_EQ(registro.Tomador.RazaoSocial, "Tomador Não Identificado");

    // A returned NFS-e of no note of the list becomes a note of its own.
    novaNota(QStringLiteral("1"));
    // The reply carries invoice 70 for RPS 1, which is in the list, and invoice 71 for RPS 8,
    // which is not.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retorno(compNfse(QStringLiteral("70"), QStringLiteral("1")) + compNfse(QStringLiteral("71"), QStringLiteral("8"))));
    provedor().ConfigGeral().ConsultaSitLote = false;
    // With both batch queries off, the result depends on the Recepcionar reply alone, the only
    // answer prepared.
    provedor().ConfigGeral().ConsultaLote = false;
    nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meLoteAssincrono, false);
    // Two notes and not three: invoice 70 went to the note that was already there, and 71 was
    // appended after it at index 1.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, "71");
    EXPECT_TRUE(nfse.NotasFiscais().Items(1).Confirmada);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
