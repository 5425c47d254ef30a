// The writer's bytes and alerts, frozen: every NF-e of the source tree (each XML file the reader takes, each fixture
// record, the benchmarks' 50-item record) written under several option sets and record changes, against the text
// the writer produced when the expected files were made (data/escrita). A change to the writer that is meant to
// keep its output must leave all of them equal; one meant to change it regenerates them with
// KIV_NFE_ESCRITA_GRAVAR=1 and shows the difference in review.
#include "NFeFixtures.h"

#include "bench/NFeBenchDocumento.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "platform/crypto/XmlDsig_p.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <functional>
#include <map>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

QString raiz() { return qEnvironmentVariable("KIV_SOURCE_DIR"); }
QString pastaEsperada() { return CaminhoDados(QStringLiteral("escrita/")); }

// An NF-e document file of the tree: an XML file that names the NF-e namespace and has an NFe or nfeProc element.
bool documentoNFe(const QByteArray& b)
{
    if (!b.contains("http://www.portalfiscal.inf.br/nfe"))
        return false;
    for (const char* raizDoc : {"NFe", "nfeProc"}) {
        for (qsizetype i = b.indexOf(raizDoc); i >= 0; i = b.indexOf(raizDoc, i + 1)) {
            qsizetype j = i - 1;
            while (j >= 0 && b[j] != '<' && b[j] != '>' && (QChar::isLetterOrNumber(uchar(b[j])) || b[j] == ':'))
                --j;
            const char depois = i + qsizetype(qstrlen(raizDoc)) < b.size() ? b[i + qsizetype(qstrlen(raizDoc))] : 0;
            if (j >= 0 && b[j] == '<' && (depois == ' ' || depois == '>' || depois == '\t' || depois == '\n'))
                return true;
        }
    }
    return false;
}

// Where every source of a record comes from, by the name of its expected file.
std::map<std::string, std::function<void(TNFe&)>> fontes()
{
    std::map<std::string, std::function<void(TNFe&)>> m;
    for (const Fixture& f : Fixtures()) {
        const auto fill = f.fill;
        m[std::string("registro_") + f.name] = fill;
    }
    m["registro_bench_50_itens"] = [](TNFe& nfe) { nfe = kiv::bench::documento50Itens(); };
    const QString base = raiz();
    if (base.isEmpty())
        return m;
    const QDir dir(base);
    for (const QString& topo : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (topo.startsWith(QLatin1Char('.')) || topo.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(dir.filePath(topo), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            if (caminho.contains(QLatin1String("/tests/data/escrita/")) || !documentoNFe(LerArquivo(caminho)))
                continue;
            QString nome = dir.relativeFilePath(caminho).chopped(4);
            nome.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('-'), QLatin1Char('_'));
            const QString texto = QString::fromUtf8(LerArquivo(caminho));
            const auto ler = [texto](TNFe& nfe) {
                TNFeXmlReader r(&nfe);
                r.Arquivo = texto;
                try {
                    r.LerXml();
                } catch (const std::exception&) {
                    return false;
                }
                return true;
            };
            // files the reader refuses (past findings of the fuzzer, answers holding a document) have no record
            TNFe teste;
            if (ler(teste))
                m["arquivo_" + nome.toStdString()] = [ler](TNFe& nfe) { ler(nfe); };
        }
    }
    return m;
}

// Markup, blanks, control characters and characters outside ASCII (one outside the BMP) in texts of several groups.
void comCaracteres(TNFe& nfe)
{
    nfe.Ide.natOp = QStringLiteral("  VENDA & DEVOLUÇÃO <SAÍDA>   \"ÁGIL\"  ");
    nfe.Emit.xNome = QStringLiteral("Açaí\tCafé\r\nLtda 'ME' \u20AC \U0001D11E");
    nfe.Dest.xNome = QStringLiteral("João ]]> da Silva");
    if (!nfe.Det.isEmpty()) {
        nfe.Det[0].Prod.xProd = QStringLiteral("Peça <A&B> \"C\" ñ ü ß 中文");
        nfe.Det[0].infAdProd = QStringLiteral("linha 1\nlinha 2;  fim ");
    }
    nfe.InfAdic.infCpl = QStringLiteral("Obs: 1 < 2 && 3 > 2\r\nSegunda linha\u00A0fim");
    // halves of a pair standing alone, as a broken import leaves them
    const char16_t soltas[] = {u'A', 0xD834, u'B', 0xDD1E, 0xE9, 0xD834, 0xD834, 0xDD1E, 0xDD1E, 0xD834};
    nfe.InfAdic.infAdFisco = QString(reinterpret_cast<const QChar*>(soltas), std::size(soltas));
}

struct Variante {
    const char* nome;
    std::function<void(TNFe&, TNFeXmlWriter&)> ajustar;
};

// Option sets and record changes that take the writer down its other roads: prefixed names, the general formatting
// of numbers, text kept as given, older layouts, the NFC-e in homologation, signature and protocol, the QR code as
// CDATA, markup and characters outside ASCII in texts, validation only.
const std::vector<Variante>& variantes()
{
    static const std::vector<Variante> v = {
        {"padrao", [](TNFe&, TNFeXmlWriter&) {}},
        {"prefixo", [](TNFe&, TNFeXmlWriter& w) { w.setPrefixoPadrao(QStringLiteral("nfe")); }},
        {"virgula_sem_decimais",
         [](TNFe&, TNFeXmlWriter& w) {
             w.Opcoes().DecimalChar = QLatin1Char(',');
             w.Opcoes().SuprimirDecimais = true;
         }},
        {"sem_decimais", [](TNFe&, TNFeXmlWriter& w) { w.Opcoes().SuprimirDecimais = true; }},
        {"texto_como_veio",
         [](TNFe&, TNFeXmlWriter& w) {
             w.Opcoes().RetirarAcentos = false;
             w.Opcoes().RetirarEspacos = false;
             w.Opcoes().QuebraLinha = QStringLiteral("|");
         }},
        {"versao_310", [](TNFe& nfe, TNFeXmlWriter&) { nfe.infNFe.Versao = 3.10; }},
        {"versao_200", [](TNFe& nfe, TNFeXmlWriter&) { nfe.infNFe.Versao = 2.00; }},
        {"nfce_homologacao",
         [](TNFe& nfe, TNFeXmlWriter&) {
             nfe.Ide.modelo = 65;
             nfe.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;
         }},
        {"assinatura_protocolo_qrcode",
         [](TNFe& nfe, TNFeXmlWriter& w) {
             w.Opcoes().GerarTagAssinatura = TZUDaTagAssinatura::taSempre;
             if (nfe.procNFe.nProt.isEmpty()) {
                 nfe.procNFe.nProt = QStringLiteral("135260000000001");
                 nfe.procNFe.cStat = 100;
                 nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e & <ok>");
             }
             nfe.infNFeSupl.qrCode = QStringLiteral("https://qr.exemplo/qr?chNFe=1&x=]]>fim&y=<a>");
             nfe.infNFeSupl.urlChave = QStringLiteral("https://qr.exemplo/consulta");
         }},
        {"caracteres", [](TNFe& nfe, TNFeXmlWriter&) { comCaracteres(nfe); }},
        {"caracteres_como_vieram",
         [](TNFe& nfe, TNFeXmlWriter& w) {
             comCaracteres(nfe);
             w.Opcoes().RetirarAcentos = false;
             w.Opcoes().RetirarEspacos = false;
         }},
        {"so_validar",
         [](TNFe&, TNFeXmlWriter& w) {
             w.Opcoes().SomenteValidar = true;
             w.Opcoes().ValidarInscricoes = true;
             w.Opcoes().ValidarListaServicos = true;
         }},
    };
    return v;
}

// Every variant of one source, as the expected file holds them; `depois` sees each writer once it has written.
QByteArray escreverTudo(const std::function<void(TNFe&)>& fonte,
                        const std::function<void(const Variante&, const TNFe&, const TNFeXmlWriter&)>& depois = {})
{
    QByteArray saida;
    for (const Variante& v : variantes()) {
        saida += "== ";
        saida += v.nome;
        saida += '\n';
        TNFe nfe;
        fonte(nfe);
        // the writer draws a code at random for a record without one
        if (nfe.Ide.cNF == 0)
            nfe.Ide.cNF = 10203040;
        TNFeXmlWriter w(nfe);
        PrepararWriter(w);
        v.ajustar(nfe, w);
        w.GerarXml();
        if (depois)
            depois(v, nfe, w);
        saida += w.Xml();
        saida += "\n-- alerts\n";
        for (const QString& a : w.ListaDeAlertas())
            saida += a.toUtf8() + '\n';
    }
    return saida;
}

std::vector<std::string> nomesDasFontes()
{
    std::vector<std::string> n;
    for (const auto& [nome, _] : fontes())
        n.push_back(nome);
    return n;
}

class EscritaCongelada : public ::testing::TestWithParam<std::string> {};

std::string nomeDoCaso(const ::testing::TestParamInfo<std::string>& i) { return i.param; }

} // namespace

TEST_P(EscritaCongelada, MesmosBytesEAlertas)
{
    const auto todas = fontes();
    const QByteArray escrito = escreverTudo(todas.at(GetParam()));
    const QString caminho = pastaEsperada() + QString::fromStdString(GetParam()) + QStringLiteral(".txt");
    if (qEnvironmentVariableIsSet("KIV_NFE_ESCRITA_GRAVAR")) {
        QDir().mkpath(pastaEsperada());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
        f.write(escrito);
        return;
    }
    const QByteArray esperado = LerArquivo(caminho);
    ASSERT_FALSE(esperado.isEmpty()) << "no expected bytes for " << GetParam() << " (" << caminho.toStdString() << ")";
    if (escrito == esperado)
        return;
    // the first difference, with the variant it falls in and some text around it
    qsizetype i = 0;
    while (i < escrito.size() && i < esperado.size() && escrito[i] == esperado[i])
        ++i;
    const qsizetype inicioVariante = esperado.lastIndexOf("\n== ", i);
    const QByteArray variante = esperado.mid(inicioVariante + 1, esperado.indexOf('\n', inicioVariante + 1) - inicioVariante - 1);
    ADD_FAILURE() << "differs at byte " << i << " in " << variante.toStdString() << "\nexpected: ..."
                  << esperado.mid(std::max<qsizetype>(0, i - 80), 200).toStdString() << "\nwritten:  ..."
                  << escrito.mid(std::max<qsizetype>(0, i - 80), 200).toStdString();
}

// Where the writer vouches that infNFe is in canonical form as written, reading the text says so too, and the
// bounds it gives are those the reading finds (a signer digests those bytes unread).
TEST_P(EscritaCongelada, OInfNFeQueOEscritorGaranteCanonicoOE)
{
    (void)escreverTudo(fontes().at(GetParam()), [](const Variante& v, const TNFe& nfe, const TNFeXmlWriter& w) {
        const TNFeXmlWriter::TrechoCanonico& t = w.InfNFeCanonico();
        if (t.inicio < 0)
            return;
        SCOPED_TRACE(v.nome);
        const QByteArray& xml = w.Xml();
        kiv::platform::crypto::detail::SigningScan lido;
        ASSERT_TRUE(kiv::platform::crypto::detail::scanCanonicalText(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"),
                                                                  QStringLiteral("Id"), lido));
        const qsizetype nome = t.inicio + qsizetype(sizeof "<infNFe" - 1);
        EXPECT_EQ(lido.canonical.toStdString(),
                  QByteArray(xml.mid(t.inicio, nome - t.inicio) + " xmlns=\"" + kNamespaceNFe + '"'
                             + xml.mid(nome, t.fim - nome))
                      .toStdString());
        EXPECT_EQ(lido.insertAt, t.fimNFe);
        EXPECT_EQ(lido.id, nfe.infNFe.ID.toUtf8());
    });
}

INSTANTIATE_TEST_SUITE_P(Fontes, EscritaCongelada, ::testing::ValuesIn(nomesDasFontes()), nomeDoCaso);

// The tree's NF-e files are found (the walk did not come back empty) and no expected file is left without its source.
TEST(EscritaCongeladaArquivos, CadaArquivoEsperadoTemSuaFonte)
{
    const auto todas = fontes();
    int arquivos = 0;
    for (const auto& [nome, _] : todas)
        arquivos += nome.rfind("arquivo_", 0) == 0;
    EXPECT_GT(arquivos, 0) << "no NF-e file found under " << raiz().toStdString();
    for (const QString& f : QDir(pastaEsperada()).entryList({QStringLiteral("*.txt")}, QDir::Files))
        EXPECT_TRUE(todas.count(f.chopped(4).toStdString())) << f.toStdString() << " has no source";
}
