// The document collection: reading single documents and lists of NFS-e, finding notes, saving, streams,
// printing and e-mail.
#include "fiscal/nfse/tests/ProvedorTeste.h"

#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/base/tests/ImprimeQString.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace kiv::fiscal::nfse::teste {
namespace {

// Fixture over NFSeTeste with a shortcut to the note collection and a writer for input files.
// Notes added by one step of a test stay in the collection until Clear, so the counts checked
// below depend on what came before them.
class Notas : public NFSeTeste {
public:
    TNotasFiscais& notas() { return nfse.NotasFiscais(); }
    // Writes the bytes as given, so the caller decides the encoding, and returns the full path to
    // hand to a loader. WriteOnly truncates, so a second call with the same name replaces the
    // file. The QFile closes when it goes out of scope, which flushes the content before the
    // caller reads it. A failed open is recorded but the path is still returned.
    QString gravar(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
};

// Three notes whose NFS-e numbers (1 to 3) and RPS numbers (11 to 13) never coincide, so a check
// can tell which note was read and from which of the two elements a number came.
const QString kLista = QStringLiteral(
    "<ListaNfse xmlns=\"http://kiv.test/nfse\"><CompNfse><Nfse><Numero>1</Numero><NumeroRps>11</NumeroRps></Nfse></CompNfse>"
    "<CompNfse><Nfse><Numero>2</Numero><NumeroRps>12</NumeroRps></Nfse></CompNfse>"
    "<CompNfse><Nfse><Numero>3</Numero><NumeroRps>13</NumeroRps></Nfse></CompNfse></ListaNfse>");

TEST_F(Notas, UmDocumentoPorLeitura)
{
    const QString rps = QStringLiteral("<Rps><InfRps><Numero>7</Numero><Serie>A</Serie></InfRps></Rps>");
    // The same RPS in three forms: bare, after the byte order mark as one character, and after the
    // three characters that the mark's UTF-8 bytes become when taken as Latin-1. The Clear in each
    // pass keeps the count of 1 about this text alone.
    for (const QString& texto : QStringList{rps, QChar(0xFEFF) + rps, QStringLiteral("\u00EF\u00BB\u00BF") + rps}) {
        notas().Clear();
        EXPECT_TRUE(notas().LoadFromString(texto, false));
        ASSERT_EQ(notas().Count(), 1);
        EXPECT_EQ(notas().Items(0).NFSe().IdentificacaoRps.Numero, "7");
        EXPECT_FALSE(notas().Items(0).XmlRps.isEmpty());
    }
    // What the reader makes nothing of still leaves a note, and the list is not empty.
    EXPECT_TRUE(notas().LoadFromString(QStringLiteral("<Outro/>"), false));
    // Two, because the note of the last pass above is still in the collection when the unknown
    // root adds its own.
    EXPECT_EQ(notas().Count(), 2);
}

TEST_F(Notas, ArquivosLidosGuardamSeuNome)
{
    const QString rps = gravar(QStringLiteral("101-rps.xml"), "<Rps><InfRps><Numero>10</Numero></InfRps></Rps>");
    // C3 A3 are the UTF-8 bytes of "ã", so the customer's name comes back right only if the file
    // is decoded as UTF-8.
    const QString nfse = gravar(QStringLiteral("nota.xml"), "<Nfse><Numero>5</Numero><Tomador>Jo\xC3\xA3o</Tomador></Nfse>");
    EXPECT_TRUE(notas().LoadFromFile(rps));
    EXPECT_TRUE(notas().LoadFromFile(nfse));
    // The content decides which field keeps the path: an Rps document fills NomeArqRps, an Nfse
    // document fills NomeArq. Both hold the full path that was passed in.
    EXPECT_EQ(notas().Items(0).NomeArqRps, rps);
    EXPECT_EQ(notas().Items(1).NomeArq, nfse);
    EXPECT_EQ(notas().Items(1).NFSe().Tomador.RazaoSocial, "João");
    EXPECT_EQ(Falha([&] { notas().LoadFromFile(pasta.filePath(QStringLiteral("falta.xml"))); }),
              QStringLiteral("Arquivo: %1 não encontrado.").arg(pasta.filePath(QStringLiteral("falta.xml"))));
}

TEST_F(Notas, ListaDeNFSe)
{
    const QString arquivo = gravar(QStringLiteral("lote.xml"), kLista.toUtf8());
    EXPECT_TRUE(notas().LoadFromLoteNfse(arquivo));
    EXPECT_EQ(notas().Count(), 1); // the file is one document

    notas().Clear();
    // The same text given as a string is split, one note for each CompNfse, where the file above
    // gave a single note.
    EXPECT_TRUE(notas().LoadFromLoteNfseString(kLista));
    ASSERT_EQ(notas().Count(), 3);
    EXPECT_EQ(notas().Items(2).NFSe().Numero, "3");
    EXPECT_EQ(notas().Items(2).NFSe().IdentificacaoRps.Numero, "13");

    // Documents one after the other, each with its declaration and prefixes.
    notas().Clear();
    // Two declarations and two roots are not one well-formed XML document, so the text has to be
    // cut into its notes before it is parsed. The ns2 prefix must not keep Nfse or Numero from
    // being recognised.
    EXPECT_TRUE(notas().LoadFromLoteNfseString(
        QStringLiteral("<?xml version=\"1.0\"?><ns2:Nfse xmlns:ns2=\"urn:n\"><ns2:Numero>8</ns2:Numero></ns2:Nfse>\n"
                       "<?xml version=\"1.0\"?><ns2:Nfse xmlns:ns2=\"urn:n\"><ns2:Numero>9</ns2:Numero></ns2:Nfse>")));
    ASSERT_EQ(notas().Count(), 2);
    EXPECT_EQ(notas().Items(1).NFSe().Numero, "9");

    notas().Clear();
    // Unlike LoadFromString, which keeps a note even for a root it can't read, the list reader
    // returns false and adds nothing when it finds no NFS-e.
    EXPECT_FALSE(notas().LoadFromLoteNfseString(QStringLiteral("<Lista><Outra/></Lista>")));
    EXPECT_EQ(notas().Count(), 0);
}

TEST_F(Notas, BuscasNaoMudamAOrdem)
{
    // Pairs of RPS number and NFS-e number. Neither column is sorted, 10 occurs twice and "x" is
    // no number, so a search that sorted the list, or compared the numbers as text, would show up
    // below.
    const char* numeros[][2] = {{"30", "3"}, {"10", "1"}, {"x", "2"}, {"10", "5"}};
    for (const auto& [rps, nfse] : numeros) {
        TNotaFiscal& n = novaNota(QString::fromLatin1(rps));
        n.NFSe().Numero = QString::fromLatin1(nfse);
    }
    // The number is compared by value: "0010" is 10, which the notes at 1 and 3 both carry.
    EXPECT_EQ(notas().FindByRps(QStringLiteral("0010")), &notas().Items(1)); // the first of the equal ones
    EXPECT_EQ(notas().FindByRps(QStringLiteral("abc")), &notas().Items(2));  // 0 for both
    EXPECT_EQ(notas().FindByNFSe(QStringLiteral("5")), &notas().Items(3));
    EXPECT_EQ(notas().FindByRps(QStringLiteral("99")), nullptr);
    // Issuer, series and number have to match together. The next search changes only the series,
    // from 1 to 2, and finds nothing although the number is there.
    EXPECT_EQ(notas().FindByCnpjCpfSerieRps(QStringLiteral("11222333000181"), QStringLiteral("1"), QStringLiteral("30")),
              &notas().Items(0));
    EXPECT_EQ(notas().FindByCnpjCpfSerieRps(QStringLiteral("11222333000181"), QStringLiteral("2"), QStringLiteral("30")),
              nullptr);
    // Read back by index after all the searches, to be compared with the order of insertion.
    QStringList ordem;
    for (int i = 0; i < notas().Count(); ++i)
        ordem << notas().Items(i).NFSe().IdentificacaoRps.Numero;
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("x"), QStringLiteral("10")}));
}

TEST_F(Notas, GravacaoDosArquivos)
{
    TNotaFiscal& n = novaNota(QStringLiteral("4"));
    // The password is planted in the note's text so that the saved file can be searched for it.
    n.definirXmlNfse(QStringLiteral("<Nfse><Numero>4</Numero><Senha>") + kSenha + QStringLiteral("</Senha></Nfse>"));
    const QString pastaNotas = pasta.filePath(QStringLiteral("notas"));
    // A name without an extension gets ".xml", while "outra.txt" keeps its own. NomeArq then holds
    // the bare name, without the folder that was passed separately.
    EXPECT_TRUE(n.GravarXML(QStringLiteral("minha"), pastaNotas));
    EXPECT_EQ(n.NomeArq, "minha.xml");
    EXPECT_TRUE(n.GravarXML(QStringLiteral("outra.txt"), pastaNotas));
    EXPECT_EQ(n.NomeArq, "outra.txt");
    QFile f(pastaNotas + QStringLiteral("/minha.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray salvo = f.readAll();
    // The text was given without a declaration; saving puts one in front, with no line break
    // before the root.
    EXPECT_TRUE(salvo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nfse>"));
    EXPECT_FALSE(salvo.contains(kSenha));

    // With name and folder both empty, the path is built from the configuration and the note. The
    // 41 in the name is RPS number 4 followed by series 1, the series under which the search test
    // finds such notes.
    EXPECT_TRUE(n.GravarXML({}, {}, TtpXML::txmlRPS));
    EXPECT_TRUE(n.NomeArqRps.endsWith(QLatin1String("/nfse/Recibos/41-rps.xml"))) << n.NomeArqRps.toStdString();
    EXPECT_TRUE(QFile::exists(n.NomeArqRps));

    // XmlRps is filled so that the failure can only come from the missing identification, not from
    // a missing text.
    TNotaFiscal& vazia = notas().New();
    vazia.XmlRps = QStringLiteral("<Rps/>");
    EXPECT_EQ(Falha([&] { vazia.GravarXML({}, {}, TtpXML::txmlRPS); }), "ID Inválido. Impossível Salvar XML");
}

TEST_F(Notas, TextoDaNFSeEFluxo)
{
    TNotaFiscal& n = novaNota(QStringLiteral("6"));
    // A note with no NFS-e text yields an empty string, not a lone declaration. The next two
    // checks show that the declaration is added when it is absent and not doubled when it is
    // present.
    EXPECT_EQ(n.XmlNfse(), "");
    n.definirXmlNfse(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nfse/>"));
    EXPECT_EQ(n.XmlNfse(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nfse/>");
    n.definirXmlNfse(QStringLiteral("<Nfse/>"));
    EXPECT_EQ(n.XmlNfse(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nfse/>");

    // A note never confirmed streams its RPS, and keeps it as its NFS-e text; nothing is lost on the way.
    TNotaFiscal& rps = novaNota(QStringLiteral("7"));
    // "ő" does not exist in Latin-1, so this value would be damaged by any passage through it; "ç"
    // and "ã" alone would not reveal that.
    rps.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("Ação ő");
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    // Leaves old bytes in the buffer and the position after them. The exact comparison below then
    // holds only if GravarStream drops the old content and writes from the start.
    b.write("lixo anterior que some");
    EXPECT_TRUE(rps.GravarStream(b));
    EXPECT_EQ(rps.XmlNfseArmazenado(), rps.XmlRps);
    EXPECT_EQ(b.data(), rps.XmlRps.toUtf8());
    EXPECT_TRUE(QString::fromUtf8(b.data()).contains(QStringLiteral("Ação ő")));
}

// Mail component that sends nothing and records the recipient and the attachments. Content passed
// in memory is noted as name=content and a file as its path alone, so a test can tell the two ways
// apart.
class MailTeste : public TZUDaMail {
public:
    void Clear() override {}
    void AddAddress(const QString& a) override { para = a; }
    void AddCC(const QString&) override {}
    void AddBCC(const QString&) override {}
    void AddReplyTo(const QString&) override {}
    void setSubject(const QString&) override {}
    void setBody(const QString&, const QString&) override {}
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QByteArray& c, const QString& nome) override { anexos << nome + QLatin1Char('=') + QString::fromUtf8(c); }
    void AddAttachmentFile(const QString& caminho) override { anexos << caminho; }
    void Send() override
    {
        // Fails at the last step, when the attachments are already in place, which is the moment
        // at which the temporary PDF exists.
        if (falhar)
            throw EZUDaException(QStringLiteral("servidor de e-mail fora"));
    }
    QString para;
    QStringList anexos;
    bool falhar = false;
};

TEST_F(Notas, EmailComPdfQueNaoFica)
{
    TNotaFiscal& n = novaNota(QStringLiteral("8"));
    EXPECT_EQ(Falha([&] { n.EnviarEmail(QStringLiteral("a@b.c"), QStringLiteral("NFS-e")); }),
              "Componente ZUDaMail não associado");
    MailTeste mail;
    nfse.MAIL = &mail;
    ImpressoraTeste danfse;
    danfse.pastaPDF = pasta.path();
    nfse.SetDANFSE(&danfse);

    n.EnviarEmail(QStringLiteral("a@b.c"), QStringLiteral("NFS-e"), nullptr, true, nullptr, nullptr, nullptr, false);
    // First the note's XML, passed as bytes and named from RPS number 8 and series 1, then the
    // PDF, passed by its path.
    ASSERT_EQ(mail.anexos.size(), 2);
    EXPECT_TRUE(mail.anexos[0].startsWith(QLatin1String("81-nfse.xml=<")));
    EXPECT_EQ(mail.anexos[1], danfse.arquivoPDF);
    // The PDF is attached by path, so it may be removed only once Send has returned.
    EXPECT_FALSE(QFile::exists(danfse.arquivoPDF));
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);

    // The failing path must clean up as well: the PDF is removed, the status goes back to idle,
    // and the mail component's own message still reaches the caller.
    mail.falhar = true;
    EXPECT_EQ(Falha([&] {
                  n.EnviarEmail(QStringLiteral("a@b.c"), QStringLiteral("NFS-e"), nullptr, true, nullptr, nullptr,
                                nullptr, false);
              }),
              "servidor de e-mail fora");
    EXPECT_FALSE(QFile::exists(danfse.arquivoPDF));
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
    // The printer is a local of this test while nfse belongs to the fixture and outlives it, so
    // the link is undone before the printer is destroyed.
    nfse.SetDANFSE(nullptr);
}

TEST_F(Notas, ImpressaoPedeAImpressoraEPassaProvedorEAmbiente)
{
    TNotaFiscal& n = novaNota(QStringLiteral("9"));
    EXPECT_EQ(Falha([&] { n.Imprimir(); }), "Componente DANFSE não associado.");
    EXPECT_EQ(Falha([&] { notas().ImprimirPDF(); }), "Componente DANFSE não associado.");
    ImpressoraTeste danfse;
    nfse.SetDANFSE(&danfse);
    // Set after the printer was linked, so the value seen by the printer has to be passed on when
    // printing, not when linking.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    n.Imprimir();
    notas().Imprimir();
    // Printing one note is recorded by its number, printing the collection as a single "*" job,
    // even though it holds just that note.
    EXPECT_EQ(danfse.impressas, (QStringList{QStringLiteral("9"), QStringLiteral("*")}));
    EXPECT_EQ(danfse.provedor, TnfseProvedor::proSimple);
    EXPECT_EQ(danfse.producao, TnfseSimNao::snSim);
    // The link is two-way: unlinking clears the printer's side.
    nfse.SetDANFSE(nullptr);
    EXPECT_EQ(danfse.ZUDaNFSe(), nullptr);
}

TEST_F(Notas, IniDoRegistro)
{
    EXPECT_TRUE(notas().LoadFromIni(QStringLiteral("[IdentificacaoRps]\nNumero=21\n")));
    EXPECT_EQ(notas().Items(0).NFSe().IdentificacaoRps.Numero, "21");
    // Only what was read is written back, and the text ends without the line break that the input
    // had.
    EXPECT_EQ(notas().GerarIni(), "[IdentificacaoRps]\nNumero=21");
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
