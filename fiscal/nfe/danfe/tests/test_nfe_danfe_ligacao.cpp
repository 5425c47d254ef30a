// The printer as the NF-e component's DANFE: the link both ways and its end, the component's and the list's
// printing through it, the justification texts of event prints, and e-mail with the PDFs over a local SMTP server.
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"

#include "fiscal/base/TZUDaMailSmtp.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "platform/report/tests/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using kiv::platform::net::SmtpClient;
using kiv::platform::net::SmtpSettings;
using kiv::platform::net::testing::FakeSmtpServer;
namespace rt = kiv::platform::report::testing;

namespace {

// With KIV_SOURCE_DIR unset this is an empty string, so fixture paths start at the filesystem root
// and le() reports the failed open.
QString fonte() { return QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")); }

// The reader is given the address of nfe and LerXml() fills it in place. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value, so after a failure the caller
// still gets an nfe, possibly empty.
TNFe le(const QString& fixture)
{
    QFile f(fonte() + QStringLiteral("/fiscal/nfe/document/tests/data/") + fixture + QStringLiteral(".xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.Arquivo = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(r.LerXml());
    return nfe;
}

// Call this before printing: the templates come from the source tree, while the PDFs go to pasta,
// which the tests point at a temporary folder.
template <typename P>
void prepara(P& p, const QString& pasta)
{
    p.Sistema = QStringLiteral("KIV");
    p.PastaModelos() = fonte() + QStringLiteral("/resources");
    p.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
    p.FastFileEvento() = QStringLiteral("dfe/DANFeEvento.fr3");
    p.FastFileInutilizacao() = QStringLiteral("dfe/DANFeInutilizacao.fr3");
    p.setPathPDF(pasta);
}

// An empty result means f threw nothing, so comparing with the expected text also catches a
// missing exception. Other exception types pass through and fail the test in gtest.
QString mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return {};
}

// A 44-digit access key; its digits 7 to 20, 11222333000181, are the CNPJ that the mail test sets
// on its event.
const QString kChave = QStringLiteral("35260311222333000181550010000012341123456785");

// Appends the event to the component's own list and returns a reference into it, so callers can
// fill in the details that depend on the type.
TInfEventoCollectionItem& evento(TZUDaNFe& c, TZUDaTipoEvento tipo, const QString& codigo)
{
    auto& ev = c.EventoNFe().New();
    ev.InfEvento.chNFe = kChave;
    ev.InfEvento.tpEvento = tipo;
    ev.InfEvento.nSeqEvento = 1;
    ev.InfEvento.dhEvento = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
    // For a cancellation this gives "ID" + "110111" + the 44-digit key + "01", 54 characters. The
    // "01" is nSeqEvento in two digits, so both must change together.
    ev.InfEvento.id = QStringLiteral("ID") + codigo + kChave + QStringLiteral("01");
    ev.RetInfEvento.cStat = 135;
    ev.RetInfEvento.nProt = QStringLiteral("135260000000001");
    return ev;
}

// The file name as it appears, in quotes, in the headers of the raw message, so a test can look
// for an attachment without parsing MIME.
QByteArray anexo(const QString& nome) { return "filename=\"" + nome.toLatin1() + '"'; }

// The port comes from the running fake server, and the timeout ends a stuck exchange after 5
// seconds instead of hanging the run.
SmtpSettings smtp(int porta)
{
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = porta;
    s.timeoutMs = 5000;
    s.fromAddress = QStringLiteral("nfe@loja.com.br");
    return s;
}

} // namespace

// Each step changes the link from one side and reads it from the other, because both objects hold
// a pointer that must agree.
TEST(DanfeLigacao, EitherSideLinksBothAndAGoneSideIsForgotten)
{
    TZUDaNFe a;
    TZUDaNFe b;
    TZUDaNFeDANFEFR p1;
    TZUDaNFeDANFCEFR p2;

    p1.SetZUDaNFe(&a);
    EXPECT_EQ(a.DANFE(), &p1);
    b.SetDANFE(&p2);
    EXPECT_EQ(p2.ZUDaNFe(), &b);

    // The printer moves to another component: the first loses it, and the second's old printer loses its link.
    p1.SetZUDaNFe(&b);
    EXPECT_EQ(a.DANFE(), nullptr);
    EXPECT_EQ(b.DANFE(), &p1);
    EXPECT_EQ(p2.ZUDaNFe(), nullptr);

    // A component taking another printer leaves the old one unlinked.
    b.SetDANFE(&p2);
    EXPECT_EQ(p1.ZUDaNFe(), nullptr);
    EXPECT_EQ(p2.ZUDaNFe(), &b);

    // Gives b back to p1, which frees p2 for the scope below where a short-lived component takes
    // it.
    p1.SetZUDaNFe(&b);
    EXPECT_EQ(p2.ZUDaNFe(), nullptr);

    {
        // The inner scope destroys the printer while a is still alive; unless the link is cleared
        // then, a would keep a dangling pointer.
        TZUDaNFeDANFEFR passageira;
        a.SetDANFE(&passageira);
        EXPECT_EQ(passageira.ZUDaNFe(), &a);
    }
    EXPECT_EQ(a.DANFE(), nullptr);  // the printer went away
    {
        TZUDaNFe passageiro;
        p2.SetZUDaNFe(&passageiro);
        EXPECT_EQ(passageiro.DANFE(), &p2);
    }
    EXPECT_EQ(p2.ZUDaNFe(), nullptr);  // the component went away
    // Neither of the two destructions may disturb a link between other objects.
    EXPECT_EQ(b.DANFE(), &p1);

    // New entries print as the linked printer does.
    p1.SetTipoDANFE(TZUDaTipoImpressao::tiPaisagem);
    EXPECT_EQ(b.NotasFiscais().Add().NFe.Ide.tpImp, TZUDaTipoImpressao::tiPaisagem);
}

// Printing one entry goes through the linked printer, which is told the position through
// FIndexImpressaoIndividual. The third entry is index 2 in the list, so the two printers must
// receive 2 and 3.
TEST(DanfeLigacao, EntryPdfSelectsItsPosition)
{
    QTemporaryDir dir;
    TZUDaNFe componente;
    for (const char* f : {"nfe_normal_st_ipi", "nfe_exportacao", "nfe_interestadual_difal"})
        componente.NotasFiscais().Add().NFe = le(QString::fromLatin1(f));
    NotaFiscal& terceira = componente.NotasFiscais().Items(2);
    {
        SCOPED_TRACE("a printer that counts from 0");
        // The base report has no PDF printing and throws, but the index is already set by then, so
        // it can still be read. Leaving the scope also unlinks it before the real printer is
        // attached.
        TZUDaDFeDANFeReport comum;
        comum.SetZUDaNFe(&componente);
        EXPECT_EQ(mensagem([&] { terceira.ImprimirPDF(); }),
                  QString::fromUtf8("ImprimirDANFEPDF não implementado em: TZUDaDFeDANFeReport"));
        EXPECT_EQ(comum.FIndexImpressaoIndividual, 2);
    }
    SCOPED_TRACE("the DANFE printer counts from 1");
    TZUDaNFeDANFEFR p;
    prepara(p, dir.path());
    p.SetZUDaNFe(&componente);
    terceira.ImprimirPDF();
    EXPECT_EQ(p.FIndexImpressaoIndividual, 3);
    // The file name is the entry's NumID plus "-nfe.pdf", inside the folder given to setPathPDF().
    EXPECT_EQ(p.ArquivoPDF(), dir.filePath(terceira.NumID() + QStringLiteral("-nfe.pdf")));
    EXPECT_TRUE(QFile::exists(p.ArquivoPDF()));
}

// The justification box of an event print, by event type.
TEST(DanfeLigacao, EventJustificationTexts)
{
    // preencher fills the event detail, and xJust is the text expected both in the report's table
    // and in the PDF.
    struct Caso {
        const char* nome;
        TZUDaTipoEvento tipo;
        const char* codigo;
        std::function<void(TDetEvento&)> preencher;
        QString xJust;
    };
    const QList<Caso> casos = {
        {"interested actor with a CNPJ, may authorise", TZUDaTipoEvento::teAtorInteressadoNFe, "110150",
         [](TDetEvento& d) {
             // The label follows the length of the document number: 14 digits print as CNPJ, the
             // 11 digits of the next case as CPF. The suffix is 1 for taPermite and 0 for
             // taNaoPermite.
             d.autXML.append(TautXMLCollectionItem{});
             d.autXML.last().CNPJCPF = QStringLiteral("11444777000161");
             d.tpAutorizacao = TAutorizacao::taPermite;
         },
         QString::fromUtf8("CNPJ: 11444777000161 - Tipo Autorização: 1")},
        {"interested actor with a CPF, may not authorise", TZUDaTipoEvento::teAtorInteressadoNFe, "110150",
         [](TDetEvento& d) {
             d.autXML.append(TautXMLCollectionItem{});
             d.autXML.last().CNPJCPF = QStringLiteral("12345678909");
             d.tpAutorizacao = TAutorizacao::taNaoPermite;
         },
         QString::fromUtf8("CPF: 12345678909 - Tipo Autorização: 0")},
        {"interested actor, authorisation not given", TZUDaTipoEvento::teAtorInteressadoNFe, "110150",
         [](TDetEvento& d) {
             d.autXML.append(TautXMLCollectionItem{});
             d.autXML.last().CNPJCPF = QStringLiteral("12345678909");
             // With taNaoInformar the whole " - Tipo Autorização" part is dropped, not printed
             // with an empty value.
             d.tpAutorizacao = TAutorizacao::taNaoInformar;
         },
         QStringLiteral("CPF: 12345678909")},
        {"interested actor without an actor", TZUDaTipoEvento::teAtorInteressadoNFe, "110150",
         [](TDetEvento& d) { d.tpAutorizacao = TAutorizacao::taNaoInformar; }, QStringLiteral("CNPJ: ")},
        {"failed delivery: the reason", TZUDaTipoEvento::teInsucessoEntregaNFe, "110192",
         [](TDetEvento& d) {
             // Both fields are filled, here and in the cancellation case, so taking the text from
             // the wrong one shows up as "nao usado".
             d.xJust = QStringLiteral("nao usado");
             d.xJustMotivo = QStringLiteral("Portaria fechada em tres tentativas");
         },
         QStringLiteral("Portaria fechada em tres tentativas")},
        {"cancellation: its justification", TZUDaTipoEvento::teCancelamento, "110111",
         [](TDetEvento& d) {
             d.xJust = QStringLiteral("Erro na digitacao dos valores");
             d.xJustMotivo = QStringLiteral("nao usado");
         },
         QStringLiteral("Erro na digitacao dos valores")},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new component for each case keeps the event list at a single entry, so the table row
        // read below belongs to this case.
        TZUDaNFe componente;
        c.preencher(evento(componente, c.tipo, QString::fromLatin1(c.codigo)).InfEvento.detEvento);
        TZUDaNFeDANFEFR p;
        prepara(p, dir.path());
        p.SetZUDaNFe(&componente);
        componente.ImprimirEventoPDF();
        EXPECT_EQ(p.Engine().Tabela(QStringLiteral("Eventos")).Get(QStringLiteral("xJust")).toString(), c.xJust);
        // simplified() on both sides folds line breaks and repeated spaces, since the box may wrap
        // a long text. The table check above stays exact, including the trailing space of "CNPJ:
        // ".
        EXPECT_TRUE(rt::pdfText(p.ArquivoPDF()).simplified().contains(c.xJust.simplified()))
            << rt::pdfText(p.ArquivoPDF()).toStdString();
    }
}

TEST(DanfeLigacao, EventsAndDocumentsGoByMailWithTheirPdf)
{
    QTemporaryDir dir;
    FakeSmtpServer servidor;
    const SmtpClient cliente(smtp(servidor.port()));
    TZUDaMailSmtp mail(cliente);
    TZUDaNFe componente;
    // The component keeps only a pointer; mail is declared first and so outlives it.
    componente.MAIL = &mail;
    TZUDaNFeDANFEFR p;
    prepara(p, dir.path());
    p.SetZUDaNFe(&componente);

    auto& ev = evento(componente, TZUDaTipoEvento::teCancelamento, QStringLiteral("110111"));
    ev.InfEvento.detEvento.nProt = QStringLiteral("135260000000999");
    ev.InfEvento.detEvento.xJust = QStringLiteral("Erro na digitacao dos valores");
    ev.InfEvento.CNPJ = QStringLiteral("11222333000181");
    const QStringList anexos = {dir.filePath(QStringLiteral("termos.txt"))};
    {
        // The inner scope closes the file, so its content is on disk before the mail reads it.
        QFile f(anexos.first());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("termos");
    }
    componente.EnviarEmailEvento(QStringLiteral("cliente@exemplo.com"), QStringLiteral("Cancelamento"), nullptr,
                                 nullptr, &anexos);
    ASSERT_EQ(servidor.mails().size(), 1);
    QByteArray d = servidor.mails().first().data;
    // Attachment names use the event id without its "ID" prefix.
    const QString id = QStringLiteral("110111") + kChave + QStringLiteral("01");
    EXPECT_TRUE(d.contains(anexo(id + QStringLiteral("-procEventoNFe.xml")))) << d.toStdString();
    EXPECT_TRUE(d.contains(anexo(id + QStringLiteral("-procEventoNFe.pdf")))) << d.toStdString();
    EXPECT_TRUE(d.contains("filename=\"termos.txt\""));
    // The attachment travels as base64. The first 60 characters encode the first 45 bytes of the
    // XML and fit within one 76-character MIME line, so no line break can split the match.
    EXPECT_TRUE(d.contains(componente.EventoNFe().XmlEnvio.toLatin1().toBase64().left(60)));
    EXPECT_EQ(componente.Status(), TStatusZUDaNFe::stIdle);

    NotaFiscal& n = componente.NotasFiscais().Add();
    n.NFe = le(QStringLiteral("nfe_normal_st_ipi"));
    n.GerarXML();
    const QString pdf = dir.filePath(n.NumID() + QStringLiteral("-nfe.pdf"));
    // The first two flags are passed to EnviarEmail; the last two say whether the PDF is attached
    // and whether its file remains on disk afterwards.
    struct Caso {
        const char* nome;
        bool enviaPDF, manterPDF;
        bool comPdf, pdfFica;
    };
    const Caso casos[] = {
        {"XML only", false, false, false, false},
        {"with the PDF, kept", true, true, true, true},
        {"with the PDF, deleted after", true, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The kept PDF of one case would otherwise still be there in the next, and the existence
        // check must judge this send alone.
        QFile::remove(pdf);
        // The server still holds the event mail and those of earlier cases, so the count is
        // compared with its value before the send: 1 to 2 in the first case, 3 to 4 in the last.
        const auto antes = servidor.mails().size();
        n.EnviarEmail(QStringLiteral("cliente@exemplo.com"), QStringLiteral("Sua nota"), nullptr, c.enviaPDF, nullptr,
                      nullptr, nullptr, c.manterPDF);
        ASSERT_EQ(servidor.mails().size(), antes + 1);
        d = servidor.mails().last().data;
        EXPECT_TRUE(d.contains(anexo(n.NumID() + QStringLiteral("-nfe.xml"))));
        EXPECT_EQ(d.contains(anexo(n.NumID() + QStringLiteral("-nfe.pdf"))), c.comPdf);
        EXPECT_EQ(QFile::exists(pdf), c.pdfFica);
    }
}
