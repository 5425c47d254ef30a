// A new incoming invoice: download by key through the local tax authority after the recipient's
// acknowledgement, the picker's search of a folder, and the columns of a new record.
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "purchasing/custos/NovaNfEntrada.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv::purchasing::custos;
using kiv::fiscal::nfe::TZUDaNFe;
using kiv::fiscal::nfe::testing::FakeSefaz;

namespace {

// The digits 000009601 within the key are the invoice number, the same 9601 the tests look for in
// the saved document. The first two, 35, are the code of the state of SP.
const QString kChave = QStringLiteral("35260311222333000181550010000096011123456782");
// The company that receives the invoice, so it differs from the issuer's CNPJ inside the key. Both
// requests must carry this one.
const QString kCnpjEmpresa = QStringLiteral("99888777000100");

// Needs KIV_SOURCE_DIR to point at the source tree. A file that cannot be opened fails the test
// but still returns empty bytes, so further failures may follow from the first.
QByteArray leFixture(const char* nome)
{
    QFile f(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/fiscal/nfe/document/tests/data/")
            + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// The supplier's authorised document as the distribution service hands it out.
QByteArray procNFe()
{
    // The protocol names kChave and carries status 100, so the reply answers exactly the key that
    // is asked for, as an authorised invoice.
    return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + leFixture("nfe_icms_regime_normal.xml")
        + "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP</verAplic><chNFe>" + kChave.toLatin1()
        + "</chNFe><dhRecbto>2026-03-15T10:31:00-03:00</dhRecbto><nProt>135260000000010</nProt>"
          "<digVal>ZGln</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

// The batch status is 128 in each reply and only the status of the event inside varies. A rejected
// event therefore arrives in a batch that was processed, and the code under test must read the
// inner status.
QString respostaEvento(int cStat, const QString& motivo)
{
    return FakeSefaz::retEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                   FakeSefaz::retEvento(kChave, QStringLiteral("210210"), 1, cStat, motivo,
                                                        QStringLiteral("891260000000001"), 91));
}

// Status 138 with one compressed document, the reply a successful download needs. The refusals in
// the table below come without a document.
QString distribuicaoComDocumento()
{
    return FakeSefaz::retDistDFeInt(138, QStringLiteral("Documento localizado"), QStringLiteral("000000000000001"),
                                    QStringLiteral("000000000000001"),
                                    FakeSefaz::docZip(QStringLiteral("000000000000001"), QStringLiteral("procNFe_v4.00.xsd"),
                                                      procNFe()));
}

// Runs baixaXmlSefaz with a real TZUDaNFe whose requests are answered by FakeSefaz. Each test
// installs the replies it wants, calls baixa() and then looks at the result and at the requests
// the fake has recorded.
class NovaNfSefaz : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before any request, because it connects the component to the fake.
        sefaz.configurar(nfe);
        auto& c = nfe.Configuracoes();
        c.WebServices().setUF(QStringLiteral("SP"));
        c.WebServices().Ambiente = kiv::fiscal::TZUDaTipoAmbiente::taHomologacao;
        // Logs and events go below the temporary folder, so a run leaves nothing in the source
        // tree.
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("logs")));
        c.Arquivos().PathEvento = pasta.filePath(QStringLiteral("eventos"));
        c.Arquivos().setPathSchemas(qEnvironmentVariable("KIV_SOURCE_DIR")
                                    + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/"));
        c.Geral().Salvar = false;
        // Replaces the component's wait with nothing, so the tests do not sit through real pauses.
        nfe.Aguardar = [](int) {};
    }

    // Fixes the time and the folder, so a case differs only by its key and by the answer to
    // "already entered". The callback ignores the key it is given and returns that answer.
    ResultadoSefaz baixa(const QString& chave, bool jaEntrou = false)
    {
        return baixaXmlSefaz(nfe,
                             PedidoSefaz {.chave = chave,
                                          .cnpjEmpresa = kCnpjEmpresa,
                                          .pastaDownload = pasta.filePath(QStringLiteral("download")),
                                          .agora = QDateTime(QDate(2026, 3, 16), QTime(9, 0))},
                             [jaEntrou](const QString&) { return jaEntrou; });
    }

    // Members are destroyed in reverse order: the component goes first, then the fake it talks to,
    // and the folder they write in last.
    QTemporaryDir pasta;
    FakeSefaz sefaz;
    TZUDaNFe nfe;
};

TEST_F(NovaNfSefaz, AcknowledgesThenDownloadsByKey)
{
    struct Caso {
        const char* nome;
        int cStatEvento;               // 0: the event goes unanswered (transport failure)
        QString distribuicao;          // empty: not asked
        bool jaEntrou;
        bool ok;
        // The complete list in order; an empty one means that nothing may be shown to the user.
        QStringList mensagens;
    };
    // Two ways to get no document: 656 is a refusal whose reason is passed on, while 137 is a
    // normal answer that found nothing and gets the program's own message.
    const QString rejeicao = FakeSefaz::retDistDFeInt(656, QStringLiteral("Rejeicao: Consumo Indevido"), {}, {});
    const QString nada = FakeSefaz::retDistDFeInt(137, QStringLiteral("Nenhum documento localizado"),
                                                  QStringLiteral("000000000000000"), QStringLiteral("000000000000000"));
    // Events 135 and 573 both go on without a message. 650 is shown with its number and reason,
    // yet the result is still ok because the download succeeds.
    const Caso casos[] = {
        {"registered acknowledgement, document saved", 135, distribuicaoComDocumento(), false, true, {}},
        {"acknowledgement already there goes on quietly", 573, distribuicaoComDocumento(), false, true, {}},
        {"rejected acknowledgement is shown and the download still tried", 650, distribuicaoComDocumento(), false, true,
         {QStringLiteral("650 - Rejeicao: Evento nao permitido")}},
        {"key already entered starts nothing", 135, distribuicaoComDocumento(), true, false, {kJaDeuEntrada}},
        {"distribution refused shows its reason", 135, rejeicao, false, false, {QStringLiteral("Rejeicao: Consumo Indevido")}},
        {"no document returned", 135, nada, false, false, {kNaoBaixou}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case saved, so a file found afterwards can only come from this
        // one.
        QDir(pasta.filePath(QStringLiteral("download"))).removeRecursively();
        sefaz.responder(QStringLiteral("RecepcaoEvento"),
                        respostaEvento(c.cStatEvento, c.cStatEvento == 650 ? QStringLiteral("Rejeicao: Evento nao permitido")
                                                                          : QStringLiteral("Evento registrado")));
        sefaz.responder(QStringLiteral("NFeDistribuicaoDFe"), c.distribuicao);
        // The fake keeps its requests across the whole loop, so only the difference says what this
        // case sent.
        const int antes = int(sefaz.pedidos(QStringLiteral("NFeDistribuicaoDFe")).size());
        const ResultadoSefaz r = baixa(kChave, c.jaEntrou);
        EXPECT_EQ(r.ok, c.ok);
        QStringList textos;
        for (const auto& m : r.mensagens)
            textos << m.texto;
        EXPECT_EQ(textos, c.mensagens);

        const auto evento = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).last();
        // The last request is the distribution, so the one before it is the acknowledgement. It
        // has to go to AN, the national environment, and not to the state configured in SetUp.
        EXPECT_EQ(sefaz.autorizadores().at(sefaz.autorizadores().size() - 2), QStringLiteral("AN"));
        EXPECT_EQ(evento.valor(QStringLiteral("cOrgao")), QStringLiteral("91"));
        EXPECT_EQ(evento.valor(QStringLiteral("tpEvento")), QStringLiteral("210210"));
        EXPECT_EQ(evento.valor(QStringLiteral("chNFe")), kChave);
        EXPECT_EQ(evento.valor(QStringLiteral("CNPJ")), kCnpjEmpresa);
        const auto dist = sefaz.pedidos(QStringLiteral("NFeDistribuicaoDFe"));
        // Exactly one new request in each case: neither a rejected acknowledgement nor a key
        // already entered keeps the distribution from being asked.
        ASSERT_EQ(dist.size(), antes + 1);
        EXPECT_EQ(dist.last().valor(QStringLiteral("chNFe")), kChave);
        // 35 is the code of SP, the state set in SetUp.
        EXPECT_EQ(dist.last().valor(QStringLiteral("cUFAutor")), QStringLiteral("35"));
        EXPECT_EQ(dist.last().valor(QStringLiteral("CNPJ")), kCnpjEmpresa);
        if (c.ok) {
            // The file is named after the key. Its contents are then searched for the invoice
            // number, which shows that the document was unpacked before it was saved.
            EXPECT_EQ(QFileInfo(r.arquivo).fileName(), kChave + QStringLiteral("-nfe.xml"));
            QFile f(r.arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("<nNF>9601</nNF>"));
        }
    }
}

TEST_F(NovaNfSefaz, FailuresBeforeTheDownloadStopIt)
{
    // An unanswered event (the fake answers HTTP 500) stops before the download.
    const ResultadoSefaz r = baixa(kChave);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.mensagens.size(), 1);
    // Only the beginning is compared, because the rest depends on the transport error.
    EXPECT_TRUE(r.mensagens.first().texto.startsWith(QStringLiteral("Erro ao enviar evento de ciência da operação. ")));
    // This is the difference from a rejected event: a rejection is an answer and the download goes
    // on, while no answer at all ends the attempt.
    EXPECT_TRUE(sefaz.pedidos(QStringLiteral("NFeDistribuicaoDFe")).isEmpty());

    // A key that is not 44 digits sends nothing at all.
    const int enviados = int(sefaz.pedidos().size());
    // The first key has the right length but begins with two letters, and the second has digits
    // only but one too few, so both length and content must be checked.
    for (const QString& chave : {QStringLiteral("AB260311222333000181550010000096011123456782"), kChave.left(43)}) {
        const ResultadoSefaz k = baixa(chave);
        EXPECT_FALSE(k.ok);
        ASSERT_EQ(k.mensagens.size(), 1);
        EXPECT_EQ(k.mensagens.first().texto, kChaveInvalida);
    }
    // Counts requests to all services, so an acknowledgement sent for a bad key would show up as
    // well.
    EXPECT_EQ(sefaz.pedidos().size(), enviados);
}

TEST(LocalizaNfe, ListsTheNfeFilesWhoseNameHoldsTheFilter)
{
    QTemporaryDir pasta;
    // ASSERT_TRUE only leaves the lambda, not the test. The file is closed, and so written out,
    // when f goes out of scope.
    const auto grava = [&pasta](const QString& nome, const QByteArray& dados) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    };
    // Only the first two files belong in the result. The others each miss one condition: 99999.xml
    // does not hold the filter, the order is XML but no invoice, the .txt has the wrong extension,
    // and the last entry is a folder despite its name.
    grava(QStringLiteral("55001-fornecedor.xml"), leFixture("nfe_icms_regime_normal.xml"));
    grava(QStringLiteral("outra-55001.xml"), leFixture("nfe_interestadual_difal.xml"));
    grava(QStringLiteral("99999.xml"), leFixture("nfe_interestadual_difal.xml"));
    grava(QStringLiteral("55001-pedido.xml"), "<pedido><numero>55001</numero></pedido>");
    grava(QStringLiteral("55001-nota.txt"), leFixture("nfe_icms_regime_normal.xml"));
    QDir(pasta.path()).mkdir(QStringLiteral("55001-pasta.xml"));

    TZUDaNFe nfe;
    // The folder is given with a trailing slash here and without one further down; both forms must
    // work.
    QList<LinhaLocalizaNfe> linhas = pesquisaXmls(nfe, pasta.path() + QLatin1Char('/'), QStringLiteral("55001"));
    // The search promises no order, so the rows are sorted by file name before they are compared
    // by position.
    std::sort(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.xml < b.xml; });
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].xml, QStringLiteral("55001-fornecedor.xml"));
    // The number is read from the document, not from the file name: the name says 55001, the
    // invoice says 9601.
    EXPECT_EQ(linhas[0].numero, QStringLiteral("9601"));
    EXPECT_EQ(linhas[0].fornecedor, QStringLiteral("OFICINA EXEMPLO"));
    // The date is shown in the short format of the current locale, so the expected text is built
    // the same way and not written out.
    EXPECT_EQ(linhas[0].data, QLocale().toString(QDate(2026, 3, 15), QLocale::ShortFormat));
    EXPECT_EQ(linhas[1].xml, QStringLiteral("outra-55001.xml"));
    EXPECT_EQ(linhas[1].numero, QStringLiteral("2001"));
    // An empty filter matches each name, which adds 99999.xml to the two above; the order, the
    // text file and the folder stay out.
    EXPECT_EQ(pesquisaXmls(nfe, pasta.path(), {}).size(), 3);
}

TEST(ValoresNovaNf, ManualAndImported)
{
    const ValoresNf manual = valoresManual(QDate(2026, 3, 16));
    // An absent column gives an invalid QVariant, which is how the checks on xml and hora_saida
    // see that it was not written. Both returns must have the type QVariant, because the lambda's
    // return type is deduced from them.
    const auto valor = [](const ValoresNf& v, const char* coluna) {
        for (const auto& [c, x] : v)
            if (c == QLatin1String(coluna))
                return x;
        return QVariant();
    };
    EXPECT_EQ(valor(manual, "status").toString(), QStringLiteral("ENTRADA"));
    EXPECT_EQ(valor(manual, "tipo_entrada").toString(), QStringLiteral("MANUAL"));
    EXPECT_EQ(valor(manual, "analise").toString(), QStringLiteral("NAO"));
    EXPECT_EQ(valor(manual, "data_emissao").toDate(), QDate(2026, 3, 16));
    for (const char* c : {"vfrete", "vseg", "voutro", "vnf", "vprod", "vipi", "vdesc", "vst"})
        EXPECT_EQ(valor(manual, c).toInt(), 0) << c;
    EXPECT_FALSE(valor(manual, "xml").isValid());
    EXPECT_FALSE(valor(manual, "hora_saida").isValid());

    // Here the exit time and the XML text are present, the two columns a typed invoice leaves out.
    // The time is passed in, so the expected value is fixed.
    const ValoresNf xml = valoresImportado(QTime(14, 5, 6), QStringLiteral("<NFe/>"));
    EXPECT_EQ(valor(xml, "tipo_entrada").toString(), QStringLiteral("XML"));
    EXPECT_EQ(valor(xml, "hora_saida").toTime(), QTime(14, 5, 6));
    EXPECT_EQ(valor(xml, "xml").toString(), QStringLiteral("<NFe/>"));
}

} // namespace
