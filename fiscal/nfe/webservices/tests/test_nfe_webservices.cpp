// Status, batch authorisation and consultation against the local authority.
#include "NFeWebServicesTeste.h"

#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

const QString kEnviNFe = QStringLiteral("enviNFe_v4.00.xsd");

// A printer that notes which documents it was asked to print.
class ImpressoraAnotada : public NFeImpressoraDANFe {
public:
    // Holds addresses, not copies, so a test can tell which entry of the list was printed and in
    // what order.
    QList<const TNFe*> impressos;
    TZUDaNFe* ZUDaNFe() const override { return m_nfe; }
    void SetZUDaNFe(TZUDaNFe* v) override
    {
        // The link is stored before the component is called back, so ZUDaNFe() already answers
        // with v during that call. A null only clears the link.
        m_nfe = v;
        if (v)
            v->SetDANFE(this);
    }
    TZUDaTipoImpressao TipoDANFE() const override { return TZUDaTipoImpressao::tiRetrato; }
    QString ClassName() const override { return QStringLiteral("ImpressoraAnotada"); }
    void ImprimirDANFE(const TNFe* n) override { impressos << n; }
    // This and the other print calls record nothing, so a document sent to one of them would be
    // missing from impressos.
    void ImprimirDANFECancelado(const TNFe*) override {}
    void ImprimirDANFEResumido(const TNFe*) override {}
    void ImprimirDANFEPDF(const TNFe*) override {}
    void ImprimirDANFEPDF(QIODevice&, const TNFe*) override {}
    void ImprimirDANFEResumidoPDF(const TNFe*) override {}
    void ImprimirDANFEResumidoPDF(QIODevice&, const TNFe*) override {}
    void ImprimirEVENTO(const TNFe*) override {}
    void ImprimirEVENTOPDF(const TNFe*) override {}
    void ImprimirEVENTOPDF(QIODevice&, const TNFe*) override {}
    void ImprimirINUTILIZACAO(const TNFe*) override {}
    void ImprimirINUTILIZACAOPDF(const TNFe*) override {}
    void ImprimirINUTILIZACAOPDF(QIODevice&, const TNFe*) override {}
    void SelecionarDocumento(int) override {}
    QString ArquivoPDFGerado() const override { return {}; }

private:
    // Not owned; the component belongs to the fixture.
    TZUDaNFe* m_nfe = nullptr;
};

// Runs the status query once per row on the same component. A stopped service gives a false result
// with its code and motive still readable, not an exception.
TEST_F(ComponenteNFeTeste, StatusServiceInOperationAndOtherwise)
{
    struct Caso {
        const char* nome;
        int cStat;
        const char* xMotivo;
        bool resultado;
    };
    const Caso casos[] = {
        {"em operacao", 107, "Servico em Operacao", true},
        {"paralisado momentaneamente", 108, "Servico Paralisado Momentaneamente (curto prazo)", false},
        {"paralisado sem previsao", 109, "Servico Paralisado sem Previsao", false},
    };
    // Lets the waiting time in the reply overwrite AguardarConsultaRet, which is checked after
    // each row.
    nfe.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The last argument is the waiting time in the reply: 3 there must become 3000 in the
        // configuration.
        sefaz.responder(QStringLiteral("NfeStatusServico"),
                        FakeSefaz::retConsStatServ(c.cStat, QString::fromUtf8(c.xMotivo), 3));
        TNFeStatusServico& st = nfe.WebServices().StatusServico;
        EXPECT_EQ(st.Executar(), c.resultado);
        EXPECT_EQ(st.cStat, c.cStat);
        EXPECT_EQ(st.xMotivo, QString::fromUtf8(c.xMotivo));
        EXPECT_EQ(nfe.Configuracoes().WebServices().AguardarConsultaRet, 3000u);
        // The component must return to idle after the false results as well.
        EXPECT_EQ(nfe.Status(), TStatusZUDaNFe::stIdle);
    }
    const QList<PedidoSefaz> pedidos = sefaz.pedidos(QStringLiteral("NfeStatusServico"));
    // One request per row. The request is built the same way for the three rows, so the first
    // stands for them all below.
    ASSERT_EQ(pedidos.size(), 3);
    const PedidoSefaz& p = pedidos.first();
    // The quotes are part of the header value, so they belong in the comparison.
    EXPECT_EQ(p.soapAction, "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\"");
    EXPECT_TRUE(p.cUFCabecalho.isEmpty()) << "layout 4.00 sends no SOAP header";
    // The connection must present the test certificate to the authority, compared here by its DER
    // bytes.
    EXPECT_EQ(p.certificadoCliente, kiv::fiscal::testing::pki().a1.certificate.der());
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("consStatServ_v4.00.xsd")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("cUF")), QStringLiteral("35"));
    EXPECT_EQ(p.valor(QStringLiteral("tpAmb")), QStringLiteral("2"));
}

// The authority answers the batch at once with a protocol built from what it received.
FakeSefaz::Roteiro RespostaSincrona(int cStatLote, int cStatProt, const QString& xMotivo, const QString& digVal = {})
{
    // Captures by value because the script runs later, when the request arrives and the arguments
    // of this call are gone.
    return [=](const PedidoSefaz& p) {
        // A zero cStatProt stands for an answer without a protocol: the motive then belongs to the
        // batch itself. A receipt number is added just for 103.
        if (cStatProt == 0)
            return FakeSefaz::retEnviNFe(cStatLote, xMotivo, {}, cStatLote == 103 ? QStringLiteral("351000000000777") : QString());
        // By default the digest received is echoed back, as for an intact document. A given digVal
        // replaces it to provoke a mismatch.
        const QString dig = digVal.isEmpty() ? p.valor(QStringLiteral("DigestValue")) : digVal;
        return FakeSefaz::retEnviNFe(cStatLote, QStringLiteral("Lote processado"),
                                     FakeSefaz::protNFe(p.chavesNFe().value(0), cStatProt, xMotivo,
                                                        QStringLiteral("135260000012345"), dig));
    };
}

// Sends one note per row synchronously and follows the answer to three places: the error raised,
// the protocol kept in the note, and the file on disk.
TEST_F(ComponenteNFeTeste, SynchronousBatchOutcomes)
{
    struct Caso {
        const char* nome;
        int cStatLote;
        int cStatProt;
        const char* xMotivo;
        const char* digVal;     // empty: the document's own digest
        // Goes to the ValidarDigest setting. With it off, a foreign digest is accepted and the
        // note ends up authorised.
        bool validarDigest;
        const char* falha;      // empty: Enviar returns true; "$": the digest message of the document's key
        int cStatDocumento;     // what the document records
        bool nfeProc;
    };
    // A denial raises an error yet leaves 110 in the note. A digest mismatch also raises one, but
    // leaves 0, so the comparison has to come before the protocol is stored. Batch code 103 counts
    // as a failure here because a synchronous call expects the result at once.
    const Caso casos[] = {
        {"autorizada", 104, 100, "Autorizado o uso da NF-e", "", true, "", 100, true},
        {"denegada fica registrada na nota", 104, 110, "Uso Denegado", "", true, "Uso Denegado", 110, false},
        {"rejeicao do lote sem protocolo", 225, 0, "Rejeição: Falha no Schema XML do lote de NFe", "", true,
         "Rejeição: Falha no Schema XML do lote de NFe", 0, false},
        {"lote recebido sem processar", 103, 0, "Lote recebido com sucesso", "", true, "Lote recebido com sucesso", 0,
         false},
        {"digest diferente", 104, 100, "Autorizado o uso da NF-e", "AAAAAAAAAAAAAAAAAAAAAAAAAAA=", true, "$", 0, false},
        {"digest diferente sem validacao", 104, 100, "Autorizado o uso da NF-e", "AAAAAAAAAAAAAAAAAAAAAAAAAAA=", false,
         "", 100, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // Each case is the same note's first authorisation: the file of an earlier case's is never written over.
        ASSERT_TRUE(QDir(pasta.filePath(QStringLiteral("nfe"))).removeRecursively());
        nfe.NotasFiscais().Clear();
        // Set for each row before sending, since the rows disagree on it.
        nfe.Configuracoes().Geral().ValidarDigest = c.validarDigest;
        NotaFiscal& nota = Carregar(NormalComSTeIPI);
        sefaz.responder(QStringLiteral("NfeAutorizacao"),
                        RespostaSincrona(c.cStatLote, c.cStatProt, QString::fromUtf8(c.xMotivo),
                                         QString::fromLatin1(c.digVal)));
        const int recibosAntes = sefaz.pedidos(QStringLiteral("NFeRetAutorizacao")).size();
        // The inner check on the true result counts only when Enviar returns; a raised error skips
        // it and comes back as the text in falha.
        const QString falha = Falha([&] { EXPECT_TRUE(nfe.Enviar(QStringLiteral("1"), false, true)); });
        QString esperada = c.falha[0] ? QString::fromUtf8(c.falha) : QStringLiteral("<nada>");
        // The key depends on the loaded note, so the table holds a marker and the full message is
        // put together here.
        if (esperada == QLatin1String("$"))
            esperada = QStringLiteral("DigestValue do documento ") + nota.NumID() + QStringLiteral(" não confere.");
        EXPECT_EQ(falha, esperada);
        // Checked on failed rows too, because a failure may still have recorded a status, as the
        // denial does.
        EXPECT_EQ(nota.NFe.procNFe.cStat, c.cStatDocumento);
        EXPECT_EQ(nota.XMLOriginal().contains(QLatin1String("<nfeProc")), c.nfeProc);
        EXPECT_EQ(sefaz.pedidos(QStringLiteral("NFeRetAutorizacao")).size(), recibosAntes)
            << "no receipt query after a synchronous answer";
        // The request went out in all six rows, so its schema, synchronous flag and batch number
        // are checked before the outcomes part ways.
        const PedidoSefaz envio = sefaz.pedidos(QStringLiteral("NfeAutorizacao")).last();
        EXPECT_EQ(ErrosContraEsquema(envio.corpo, kEnviNFe), QString());
        EXPECT_EQ(envio.valor(QStringLiteral("indSinc")), QStringLiteral("1"));
        EXPECT_EQ(envio.valor(QStringLiteral("idLote")), QStringLiteral("1"));
        // A denial also carries a protocol number, which must be kept although no processed
        // document is built.
        if (c.cStatDocumento == 110) {
            EXPECT_EQ(nota.NFe.procNFe.nProt, QStringLiteral("135260000012345"));
        }
        if (c.nfeProc) {
            EXPECT_EQ(nota.NFe.procNFe.nProt, QStringLiteral("135260000012345"));
            const QStringList salvos = ArquivosTerminadosEm(pasta.path(), nota.NumID() + QStringLiteral("-nfe.xml"));
            // Exactly one file per key, and the assertion guards first() below.
            ASSERT_EQ(salvos.size(), 1);
            const QString salvo = LerTexto(salvos.first());
            // File and memory must hold the same text, so what is validated next is also what the
            // note carries.
            EXPECT_EQ(salvo, nota.XMLOriginal());
            EXPECT_EQ(ErrosContraEsquema(salvo, QStringLiteral("procNFe_v4.00.xsd")), QString());
        }
    }
}

// The batch is only received at first, so the result comes from receipt queries: two answers still
// in process and then the final one, which makes three queries with a wait between each pair.
TEST_F(ComponenteNFeTeste, AsynchronousBatchQueriesTheReceiptUntilProcessed)
{
    NotaFiscal& nota = Carregar(NormalComSTeIPI);
    const QString nRec = QStringLiteral("351000000000123");
    sefaz.responder(QStringLiteral("NfeAutorizacao"),
                    FakeSefaz::retEnviNFe(103, QStringLiteral("Lote recebido com sucesso"), {}, nRec));
    for (int i = 0; i < 2; ++i)
        sefaz.responder(QStringLiteral("NFeRetAutorizacao"),
                        FakeSefaz::retConsReciNFe(nRec, 105, QStringLiteral("Lote em processamento")));
    // Declared outside the script because the script captures by reference and runs later, inside
    // Enviar.
    QString digestEnviado;
    // Built when the query arrives, since the key and digest are taken from the batch actually
    // sent and are not known before it is signed.
    sefaz.responder(QStringLiteral("NFeRetAutorizacao"), [&](const PedidoSefaz&) {
        const PedidoSefaz lote = sefaz.pedidos(QStringLiteral("NfeAutorizacao")).first();
        digestEnviado = lote.valor(QStringLiteral("DigestValue"));
        return FakeSefaz::retConsReciNFe(
            nRec, 104, QStringLiteral("Lote processado"),
            FakeSefaz::protNFe(lote.chavesNFe().first(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                               QStringLiteral("135260000054321"), digestEnviado));
    });
    // Asks for an interval of 200, yet the waits recorded below are 1000 each: a shorter setting
    // does not bring the queries closer together.
    nfe.Configuracoes().WebServices().setIntervaloTentativas(200);

    // The last argument turns synchronous mode off, which the batch must show as indSinc 0.
    EXPECT_TRUE(nfe.Enviar(QStringLiteral("2"), false, false));

    const QList<PedidoSefaz> recibos = sefaz.pedidos(QStringLiteral("NFeRetAutorizacao"));
    ASSERT_EQ(recibos.size(), 3);
    for (const PedidoSefaz& r : recibos) {
        EXPECT_EQ(r.valor(QStringLiteral("nRec")), nRec);
        EXPECT_EQ(ErrosContraEsquema(r.corpo, QStringLiteral("consReciNFe_v4.00.xsd")), QString());
    }
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeAutorizacao")).first().valor(QStringLiteral("indSinc")),
              QStringLiteral("0"));
    // Two waits for three queries: none is recorded before the first query or after the final
    // answer.
    EXPECT_EQ(esperas, (QList<int>{1000, 1000}));
    EXPECT_TRUE(nota.Confirmada());
    EXPECT_EQ(nota.NFe.procNFe.nProt, QStringLiteral("135260000054321"));
    EXPECT_EQ(ErrosContraEsquema(nota.XMLOriginal(), QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(nfe.Status(), TStatusZUDaNFe::stIdle);
}

// One batch mixes two authorised notes and one denied between them. The codes are stored for all
// three, but the printer must receive only the first and the third, in list order.
TEST_F(ComponenteNFeTeste, SendingWithPrintPrintsOnlyTheAuthorised)
{
    // 100 and 150 count as authorised, 110 is a denial.
    const int cStats[] = {100, 110, 150};
    QList<NotaFiscal*> notas;
    for (int i = 0; i < 3; ++i) {
        NotaFiscal& n = Carregar(NormalComSTeIPI);
        // The three notes come from the same fixture, so each needs its own number to get its own
        // key. Protocols are matched to notes by that key.
        n.NFe.Ide.nNF += i;
        // Keeps addresses of list entries, which have to stay valid while further notes are added.
        notas << &n;
    }
    const QString nRec = QStringLiteral("351000000000125");
    sefaz.responder(QStringLiteral("NfeAutorizacao"),
                    FakeSefaz::retEnviNFe(103, QStringLiteral("Lote recebido com sucesso"), {}, nRec));
    // The digests exist only after Enviar has signed the notes, so the protocols are assembled at
    // query time and not beforehand.
    sefaz.responder(QStringLiteral("NFeRetAutorizacao"), [&](const PedidoSefaz&) {
        QString protocolos;
        for (int i = 0; i < 3; ++i)
            protocolos += FakeSefaz::protNFe(notas[i]->NumID(), cStats[i], QStringLiteral("Resultado"),
                                             QStringLiteral("13526000005432%1").arg(i),
                                             notas[i]->NFe.signature.DigestValue);
        return FakeSefaz::retConsReciNFe(nRec, 104, QStringLiteral("Lote processado"), protocolos);
    });
    ImpressoraAnotada impressora;
    nfe.SetDANFE(&impressora);
    // Setting the printer on the component must also set the component on the printer.
    EXPECT_EQ(impressora.ZUDaNFe(), &nfe);

    // The second argument asks for printing. The call returns true although one of the three notes
    // is denied.
    EXPECT_TRUE(nfe.Enviar(QStringLiteral("6"), true, false));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(notas[i]->NFe.procNFe.cStat, cStats[i]);
    EXPECT_EQ(impressora.impressos, (QList<const TNFe*>{&notas[0]->NFe, &notas[2]->NFe}));
    // The printer is a local object and the component outlives it, so the pointer is taken back
    // before the test body ends.
    nfe.SetDANFE(nullptr);
}

// When the tries run out with the batch still in process, the last motive received becomes the
// error text.
TEST_F(ComponenteNFeTeste, AsynchronousBatchStillInProcessAfterTheLastTry)
{
    Carregar(NormalComSTeIPI);
    const QString nRec = QStringLiteral("351000000000124");
    sefaz.responder(QStringLiteral("NfeAutorizacao"),
                    FakeSefaz::retEnviNFe(103, QStringLiteral("Lote recebido com sucesso"), {}, nRec));
    for (int i = 0; i < 3; ++i)
        sefaz.responder(QStringLiteral("NFeRetAutorizacao"),
                        FakeSefaz::retConsReciNFe(nRec, 105, QStringLiteral("Lote em processamento")));
    // Two tries allow three queries in all: the first one and two more. That is why three answers
    // are prepared above.
    nfe.Configuracoes().WebServices().setTentativas(2);
    EXPECT_EQ(Falha([&] { nfe.Enviar(QStringLiteral("3"), false, false); }), QStringLiteral("Lote em processamento"));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NFeRetAutorizacao")).size(), 3);
}

// The fourth argument of Enviar selects the compressed form. It changes the SOAP operation and the
// wrapping element, while the batch inside must still satisfy the ordinary schema.
TEST_F(ComponenteNFeTeste, ZippedBatch)
{
    NotaFiscal& nota = Carregar(NormalComSTeIPI);
    sefaz.responder(QStringLiteral("NfeAutorizacao"),
                    RespostaSincrona(104, 100, QStringLiteral("Autorizado o uso da NF-e")));
    EXPECT_TRUE(nfe.Enviar(QStringLiteral("4"), false, true, true));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("NfeAutorizacao")).first();
    // The header value ends with its closing quote, hence the quote in the expected suffix.
    EXPECT_TRUE(p.soapAction.endsWith("nfeAutorizacaoLoteZIP\"")) << p.soapAction.constData();
    EXPECT_EQ(p.elementoCorpo, QStringLiteral("nfeDadosMsgZip"));
    EXPECT_EQ(ErrosContraEsquema(p.corpo, kEnviNFe), QString());
    // The key must be readable in the body as the local authority presents it, so the contents
    // survived the compression.
    EXPECT_EQ(p.chavesNFe(), QStringList{nota.NumID()});
    EXPECT_TRUE(nota.Confirmada());
}

// The issuer's CNPJ is changed so that it no longer matches the certificate. The comparison has to
// stop the sending before the handler, the signature and the network.
TEST_F(ComponenteNFeTeste, ACertificateOfAnotherIssuerSignsNothing)
{
    NotaFiscal& nota = Carregar(NormalComSTeIPI);
    nota.NFe.Emit.CNPJCPF = QStringLiteral("33000167000101");
    // A before-signing handler does not skip the check.
    bool handlerChamado = false;
    nfe.setOnAntesDeAssinar([&](QString&, const QString&, const QString&, const QString&, const QString&,
                                const QString&) { handlerChamado = true; });
    EXPECT_EQ(Falha([&] { nfe.Enviar(QStringLiteral("5"), false, true); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
    // The handler not being called shows that the check comes ahead of it.
    EXPECT_FALSE(handlerChamado);
    // Without a name, the requests of every service are listed, so nothing at all may have been
    // sent.
    EXPECT_TRUE(sefaz.pedidos().isEmpty());
}

// ---- consultation

class ConsultaTeste : public ComponenteNFeTeste {
protected:
    // A document authorised earlier: signed here, its protocol still to come from the consultation.
    NotaFiscal& NotaAssinada()
    {
        NotaFiscal& n = Carregar(NormalComSTeIPI);
        // Signing fills DigestValue, which ProtAutorizacao copies into the protocol, so this has
        // to run before that.
        n.Assinar();
        return n;
    }
    // Needs a signed note: without a digVal the protocol repeats the note's own digest and passes
    // the comparison. Another value makes the protocol belong to different content.
    QString ProtAutorizacao(const NotaFiscal& n, const QString& digVal = {})
    {
        return FakeSefaz::protNFe(n.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                  QStringLiteral("135260000011111"),
                                  digVal.isEmpty() ? n.NFe.signature.DigestValue : digVal);
    }
};

TEST_F(ConsultaTeste, AuthorisedDocumentGetsItsProtocolAndFiles)
{
    NotaFiscal& nota = NotaAssinada();
    // A correction letter registered for the same key, so the answer carries an event beside the
    // authorisation.
    const QString cce = FakeSefaz::procEventoNFe(nota.NumID(), QStringLiteral("110110"), 1, 135,
                                                 QStringLiteral("Evento registrado e vinculado a NF-e"),
                                                 QStringLiteral("135260000022222"),
                                                 QStringLiteral("<detEvento versao=\"1.00\"><descEvento>Carta de Correcao"
                                                                "</descEvento></detEvento>"));
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    FakeSefaz::retConsSitNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                             ProtAutorizacao(nota), cce));
    // Without a key, the consultation goes through the loaded notes.
    EXPECT_TRUE(nfe.Consultar());
    TNFeConsulta& c = nfe.WebServices().Consulta;
    EXPECT_EQ(c.cStat, 100);
    EXPECT_EQ(c.Protocolo, QStringLiteral("135260000011111"));
    EXPECT_TRUE(nota.Confirmada());
    EXPECT_EQ(ErrosContraEsquema(nota.XMLOriginal(), QStringLiteral("procNFe_v4.00.xsd")), QString());
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).first();
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("consSitNFe_v4.00.xsd")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("chNFe")), nota.NumID());
    // One consultation leaves two files for the key, each written once.
    EXPECT_EQ(ArquivosTerminadosEm(pasta.path(), nota.NumID() + QStringLiteral("-NFeDFe.xml")).size(), 1);
    EXPECT_EQ(ArquivosTerminadosEm(pasta.path(), nota.NumID() + QStringLiteral("-nfe.xml")).size(), 1);
}

// A note saved with its protocol is not written again with other bytes by a later consultation: the file stays as
// it was and the refusal is logged.
TEST_F(ConsultaTeste, AuthorisedFileIsNotRewrittenByALaterConsultation)
{
    NotaFiscal& nota = NotaAssinada();
    // The first answer carries protocol 135260000011111, which ends up in the saved file.
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    FakeSefaz::retConsSitNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                             ProtAutorizacao(nota), {}));
    ASSERT_TRUE(nfe.Consultar());
    const QStringList arquivos = ArquivosTerminadosEm(pasta.path(), nota.NumID() + QStringLiteral("-nfe.xml"));
    ASSERT_EQ(arquivos.size(), 1);
    // The text is kept before the second consultation, so the comparison does not rest on a file
    // date.
    const QString antes = LerTexto(arquivos.first());
    ASSERT_TRUE(antes.contains(QStringLiteral("135260000011111")));
    // Same key, status and digest, but protocol 135260000099999. The answer passes the digest
    // comparison and would give different bytes if it were written.
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    FakeSefaz::retConsSitNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                             FakeSefaz::protNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                QStringLiteral("135260000099999"),
                                                                nota.NFe.signature.DigestValue),
                                             {}));
    // Emptied so that the message searched for below can only come from the second consultation.
    log.clear();
    (void)nfe.Consultar();
    EXPECT_EQ(LerTexto(arquivos.first()), antes);
    // Comparing whole lists also rules out a second file with the same ending under another
    // folder.
    EXPECT_EQ(ArquivosTerminadosEm(pasta.path(), nota.NumID() + QStringLiteral("-nfe.xml")), arquivos);
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("documento autorizado"))) << log.join(QLatin1Char('\n')).toStdString();
}

// The answer holds two protocols, the authorisation's and the cancellation event's. The
// consultation must report the event's number and message, not those of the authorisation or of
// the outer answer.
TEST_F(ConsultaTeste, CancelledDocumentTakesTheCancellationProtocol)
{
    NotaFiscal& nota = NotaAssinada();
    const QString canc = FakeSefaz::procEventoNFe(
        nota.NumID(), QStringLiteral("110111"), 1, 135, QStringLiteral("Evento registrado e vinculado a NF-e"),
        QStringLiteral("135260000099999"),
        QStringLiteral("<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
                       "<nProt>135260000011111</nProt><xJust>Erro na digitacao do pedido</xJust></detEvento>"));
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    FakeSefaz::retConsSitNFe(nota.NumID(), 101, QStringLiteral("Cancelamento de NF-e homologado"),
                                             ProtAutorizacao(nota), canc));
    EXPECT_TRUE(nfe.Consultar());
    TNFeConsulta& c = nfe.WebServices().Consulta;
    EXPECT_EQ(c.Protocolo, QStringLiteral("135260000099999"));
    EXPECT_EQ(c.Msg(), QStringLiteral("Evento registrado e vinculado a NF-e"));
    EXPECT_EQ(c.procEventoNFe.size(), 1);
    // The authorisation protocol in the answer is final, so the processed document is still built from it.
    EXPECT_TRUE(nota.XMLOriginal().contains(QLatin1String("<nfeProc")));
}

TEST_F(ConsultaTeste, EventsOfAKeyWithoutDocumentAreSavedOneFileEach)
{
    // Events are written to disk under this setting; the test reads them back from the eventos
    // folder.
    nfe.Configuracoes().Arquivos().SalvarEvento = true;
    // The key is generated, not typed, so its check digit is right. No note is loaded for it.
    const QString chave = GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
                                           QStringLiteral("11222333000181"), 1, 1234, 1, 12345678, 55);
    ASSERT_TRUE(ValidarChaveAcesso(chave));
    const QString det = QStringLiteral("<detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento></detEvento>");
    // The same event type twice for one key, told apart by the sequence numbers 1 and 2.
    QString eventos = FakeSefaz::procEventoNFe(chave, QStringLiteral("110110"), 1, 135, QStringLiteral("Evento registrado"),
                                               QStringLiteral("135260000000001"), det)
                      + FakeSefaz::procEventoNFe(chave, QStringLiteral("110110"), 2, 135,
                                                 QStringLiteral("Evento registrado"), QStringLiteral("135260000000002"), det);
    // An id that tries to leave the folder never names the file.
    QString perigoso = FakeSefaz::procEventoNFe(chave, QStringLiteral("110110"), 3, 135, QStringLiteral("Evento registrado"),
                                                QStringLiteral("135260000000003"), det);
    // The search text is the exact Id of the third event, with its sequence 03. If it did not
    // match, the file would get an ordinary name and the check on its name below would fail.
    perigoso.replace(QStringLiteral("Id=\"ID110110") + chave + QStringLiteral("03\""),
                     QStringLiteral("Id=\"ID../../../fora\""));
    eventos += perigoso;
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    FakeSefaz::retConsSitNFe(chave, 135, QStringLiteral("Evento registrado"), {}, eventos));
    // The key is passed in, so the consultation does not need a loaded document.
    EXPECT_TRUE(nfe.Consultar(chave, true));
    const QStringList salvos = ArquivosTerminadosEm(pasta.path(), QStringLiteral("-procEventoNFe.xml"));
    // Asserts because the checks below index three entries.
    ASSERT_EQ(salvos.size(), 3) << salvos.join(QLatin1Char(' ')).toStdString();
    for (const QString& s : salvos)
        EXPECT_TRUE(s.startsWith(pasta.path() + QStringLiteral("/eventos/"))) << s.toStdString();
    // The third event is left out, as its altered Id no longer has the numbered form of the other
    // two.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ErrosContraEsquema(LerTexto(salvos[i]), QStringLiteral("procEventoNFe_v1.00.xsd")), QString());
    // The name is the event type, the key and the sequence in two digits: 110110, the 44
    // characters, then 01.
    EXPECT_TRUE(salvos[0].endsWith(QStringLiteral("110110") + chave + QStringLiteral("01-procEventoNFe.xml")));
    EXPECT_TRUE(salvos[1].endsWith(QStringLiteral("110110") + chave + QStringLiteral("02-procEventoNFe.xml")));
    // With an unusable Id the name falls back to fourteen digits, and no part of the Id reaches
    // the path.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/\\d{14}-procEventoNFe\\.xml$")).match(salvos[2]).hasMatch())
        << salvos[2].toStdString();
    // There is no document to build from this key, so no note file may appear.
    EXPECT_TRUE(ArquivosTerminadosEm(pasta.path(), QStringLiteral("-nfe.xml")).isEmpty());
}

TEST_F(ConsultaTeste, DigestComparedLikeTheAuthorisation)
{
    NotaFiscal& nota = NotaAssinada();
    // Base64 is case-sensitive: a digest that differs only in letter case is another digest.
    QString outro = nota.NFe.signature.DigestValue;
    // Changes the case of the first letter found and then stops, so "aBc=" would become "ABc=". A
    // comparison that ignored case would still accept it.
    for (QChar& ch : outro)
        if (ch.isLetter()) {
            ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
            break;
        }
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    FakeSefaz::retConsSitNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                             ProtAutorizacao(nota, outro)));
    EXPECT_EQ(Falha([&] { nfe.Consultar(); }),
              QStringLiteral("DigestValue do documento ") + nota.NumID() + QStringLiteral(" não confere."));
    // The protocol of the refused answer must not stay in the note, although its own status was
    // 100.
    EXPECT_EQ(nota.NFe.procNFe.cStat, 0);
}

// A key may name a file only with 44 characters and no path separator. Letters are accepted in the
// CNPJ part.
TEST_F(ConsultaTeste, KeysThatNameFiles)
{
    struct Caso {
        const char* chave;
        bool segura;
    };
    // The second and the fifth keys have 43 characters and the third has 45. The fourth has the
    // right length, but ends in a slash. The sixth has 44 with letters in its CNPJ and passes.
    const Caso casos[] = {
        {"35260311222333000181550010000012341123456787", true},
        {"3526031122233300018155001000001234112345678", false},
        {"35260311222333000181550010000012341123456787X", false},
        {"3526031122233300018155001000001234112345678/", false},
        {"35260312ABC34000181550010000012341123456787", false},
        {"352603AB2CDE3F000181550010000012341123456787", true},
        {"", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        EXPECT_EQ(ChaveSeguraParaArquivo(QString::fromLatin1(c.chave)), c.segura);
    }
}

} // namespace
