// The DANFSe of a fixture note: its tables (masks, the RPS date of a note without number, homologation),
// the PDF named by the note's identifier, read back by pdftotext, and the QR code of the link read by zbarimg.
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeFR.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/report/ReportExport.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

// Runs an external tool and hands back what it wrote to standard output, decoded as UTF-8. The
// result is empty when the tool cannot be started, when it takes more than a minute, and when it
// prints nothing. The exit code is not looked at.
QString saida(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Members are destroyed in reverse order, so the printer goes first, while the component it is
// linked to still exists, and the temporary folder goes last, after everything that writes into
// it.
class DANFSe : public ::testing::Test {
public:
    QTemporaryDir pasta;
    testing::FakeServidorMunicipal servidor;
    TZUDaNFSeX nfse;
    TZUDaNFSeXDANFSeFR danfse;

    // Leaves one note in the list that has an RPS number but no NFS-e number, in the homologation
    // environment. The tests start from that state and change only the fields they are about.
    void SetUp() override
    {
        servidor.configurar(nfse, servidor.tabelaNacional(3550308, QStringLiteral("São Paulo"), QStringLiteral("SP")));
        nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        nfse.Configuracoes().Geral().SetCodigoMunicipio(3550308);
        danfse.SetZUDaNFSe(&nfse);
        // The path ends in ".fr3", so it is taken as a file name and not as template text.
        // KIV_SOURCE_DIR has to point at the source tree, otherwise the path starts at
        // "/resources" and no template is found there.
        danfse.FastFile = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/nfse/DANFSE.fr3");
        // This subfolder is not created here; the PDF test relies on the printing code to make it.
        danfse.setPathPDF(pasta.filePath(QStringLiteral("pdf")));
        danfse.IncorporarFontesPdf = true;
        danfse.Prefeitura = QStringLiteral("Prefeitura de São Paulo");
        TNFSe& n = nfse.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = QStringLiteral("57");
        n.IdentificacaoRps.Serie = QStringLiteral("1");
        n.DataEmissaoRps = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
        n.Competencia = n.DataEmissaoRps;
        n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
        n.Prestador.RazaoSocial = QStringLiteral("Oficina Teste Ltda");
        n.Prestador.Endereco.CEP = QStringLiteral("01001000");
        n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
        n.Tomador.RazaoSocial = QStringLiteral("Cliente Teste");
        n.Tomador.Endereco.CEP = QStringLiteral("01310100");
        // Twelve repetitions of a 45-character sentence give 540 characters, too long for one line
        // of the page. The marker comes last and has no accents, so finding it in the extracted
        // text proves that the end of the description was printed.
        n.Servico.Discriminacao = QString(QStringLiteral("Manutenção preventiva de impressoras e rede. ")).repeated(12)
                                  + QStringLiteral("FIM-DA-DESCRICAO");
        n.Servico.Valores.ValorServicos = Decimal(100);
    }
    // Gives the stored note itself, not a copy. Edits made through it reach the tables only at the
    // next CarregarDados.
    TNFSe& nota() { return nfse.NotasFiscais().Items(0).NFSe(); }
};

TEST_F(DANFSe, TabelasComMascarasEDataDoRps)
{
    danfse.CarregarDados(nota());
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Prestador")).Get(QStringLiteral("Cnpj")).toString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Prestador")).Get(QStringLiteral("CEP")).toString(), QStringLiteral("01001-000"));
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Tomador")).Get(QStringLiteral("CpfCnpj")).toString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Tomador")).Get(QStringLiteral("CEP")).toString(), QStringLiteral("01310-100"));
    // No NFS-e number yet: the RPS date, day alone.
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("DataEmissao")).toString(), QStringLiteral("05/03/2025"));
    // Competencia holds the same date and time as the RPS, 5 March 2025 at 10:00, yet only month
    // and year are shown.
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("Competencia")).toString(), QStringLiteral("03/2025"));
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Parametros")).Get(QStringLiteral("Mensagem0")).toString(),
              QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    // Cancellation adds a line above the homologation warning, separated by CR LF, instead of
    // replacing it.
    nota().SituacaoNfse = TStatusNFSe::snCancelado;
    nota().Tomador.IdentificacaoTomador.CpfCnpj.clear();
    nota().Prestador.IdentificacaoPrestador.CpfCnpj.clear();
    danfse.CarregarDados(nota());
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Parametros")).Get(QStringLiteral("Mensagem0")).toString(),
              QStringLiteral("NFSe CANCELADA\r\nAMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Tomador")).Get(QStringLiteral("CpfCnpj")).toString(), QString());
    // A provider the note names no CNPJ for prints none, not "00.000.000/0000-00".
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Prestador")).Get(QStringLiteral("Cnpj")).toString(), QString());
}

// Numbers grouped as "year.number" only when asked (the national ones are plain); the ISS withholding reads as
// Portuguese on the page.
TEST_F(DANFSe, NumeroAgrupadoSoQuandoPedidoERetencaoEmPortugues)
{
    // The grouped form has fifteen digits, four before the point and eleven after. "12" carries no
    // year, so it is padded with zeros on both sides of the point. Grouping is on by default, as
    // nothing has set it before this load.
    nota().Numero = QStringLiteral("12");
    // Normal taxation means the ISS is not withheld, hence the "Não" expected below.
    nota().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    danfse.CarregarDados(nota());
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("NumeroNFSe")).toString(), QStringLiteral("0000.00000000012"));
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("Numero")).toString(), QStringLiteral("57"))
        << "the RPS's number is not grouped as an NFS-e's";
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Servicos")).Get(QStringLiteral("IssRetido")).toString(), QStringLiteral("2 - Não"));
    // The flag is read while the tables are filled, so the note is loaded again before the plain
    // number can be seen.
    danfse.FormatarNumeroDocumentoNFSe = false;
    danfse.CarregarDados(nota());
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("NumeroNFSe")).toString(), QStringLiteral("12"));
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("Numero")).toString(), QStringLiteral("57"));
}

TEST_F(DANFSe, PdfPorNotaComTextoLongoInteiroEQrDoLink)
{
    nota().Link = QStringLiteral("https://consulta.exemplo.test/nfse?chave=35503082112223330001810000000000001250300000008");
    // Called without a note, it prints those of the linked component. ArquivoPDF is read
    // afterwards, when the name of the written file is known.
    danfse.ImprimirDANFSePDF();
    const QString arquivo = danfse.ArquivoPDF();
    ASSERT_TRUE(arquivo.endsWith(nfse.GetNumID(&nota()) + QStringLiteral("-nfse.pdf"))) << arquivo.toStdString();
    ASSERT_TRUE(QFile::exists(arquivo));
    // The final "-" makes pdftotext write to standard output, which is where saida reads.
    const QString texto = saida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QLatin1String("Data do RPS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("FIM-DA-DESCRICAO"))) << "a long description wraps, it is not cut";
    EXPECT_TRUE(texto.contains(QLatin1String("123.456.789-09")));

    platform::report::ReportDocument* doc = danfse.PreparedReport();
    ASSERT_NE(doc, nullptr);
    const QString png = pasta.filePath(QStringLiteral("danfse.png"));
    platform::report::exportPng(*doc, 0, png, 200);
    // Optional copy of the picture for viewing, since the temporary folder disappears with the
    // fixture. QFile::copy does not overwrite, so an existing target stays as it was.
    if (const QString destino = qEnvironmentVariable("KIV_TELA_DANFSE"); !destino.isEmpty())
        QFile::copy(png, destino);
    // With --raw the tool prints the bare content without the code type in front, so after
    // trimming the line end it can be compared with the link directly.
    const QString qr = saida(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    EXPECT_EQ(qr.trimmed(), nota().Link);

    // Without a link the page must carry no readable code.
    nota().Link.clear();
    danfse.CarregarDados(nota());
    const QString semLink = pasta.filePath(QStringLiteral("sem-link.png"));
    platform::report::exportPng(*danfse.PreparedReport(), 0, semLink, 200);
    EXPECT_TRUE(saida(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), semLink}).trimmed().isEmpty());
}

// The page as printed: each party's address with only the parts the note gives, the deduction and both
// discounts in the values' box.
TEST_F(DANFSe, EnderecosSoComAsPartesDadasEDeducoesEDescontos)
{
    // One address as the note gives it, from endereco to cep, and the two lines expected on the
    // page. An empty string stands for a part the note lacks.
    struct Caso {
        const char* nome;
        const char* endereco;
        const char* numero;
        const char* complemento;
        const char* bairro;
        const char* municipio;
        const char* uf;
        const char* cep;
        const char* linha1;
        const char* linha2;
    };
    // Separators belong to the parts they introduce. Without number and district the first line is
    // just "Rua Augusta", with no comma or dash left over; with the town alone the first line is
    // empty and the second has neither " - " nor "CEP:".
    const Caso casos[] = {
        {"full address", "Rua Augusta", "1500", "conj. 12", "Consolação", "São Paulo", "SP", "01304001",
         "Rua Augusta, 1500 conj. 12 - Consolação", "São Paulo - SP  CEP: 01304-001"},
        {"no number nor district", "Rua Augusta", "", "", "", "São Paulo", "SP", "01304001", "Rua Augusta",
         "São Paulo - SP  CEP: 01304-001"},
        {"nothing but the town", "", "", "", "", "São Paulo", "", "", "", "São Paulo"},
    };
    TNFSe& n = nota();
    // Amounts are parsed with a decimal point and printed with a comma and two places, so 5
    // becomes "R$ 5,00" and 2.5 becomes "R$ 2,50".
    n.Servico.Valores.ValorDeducoes = Decimal::parse(u"34.56");
    n.Servico.Valores.DescontoIncondicionado = Decimal::parse(u"5");
    n.Servico.Valores.DescontoCondicionado = Decimal::parse(u"2.5");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both parties get the same address, so one pair of expected lines serves for the two
        // boxes.
        for (auto* e : {&n.Prestador.Endereco, &n.Tomador.Endereco}) {
            e->Endereco = QString::fromUtf8(c.endereco);
            e->Numero = QString::fromUtf8(c.numero);
            e->Complemento = QString::fromUtf8(c.complemento);
            e->Bairro = QString::fromUtf8(c.bairro);
            e->xMunicipio = QString::fromUtf8(c.municipio);
            e->UF = QString::fromUtf8(c.uf);
            e->CEP = QString::fromUtf8(c.cep);
        }
        danfse.CarregarDados(n);
        platform::report::ReportDocument* doc = danfse.PreparedReport();
        ASSERT_NE(doc, nullptr);
        QMap<QString, QString> textos;
        // Texts are looked up by the names of the template's objects, such as
        // "memPrestadorEndereco"; renaming one in the template makes its lookup come back empty.
        for (const auto& i : doc->renderPage(0).items)
            textos[i.objectName] = i.text;
        for (const char* parte : {"Prestador", "Tomador"}) {
            EXPECT_EQ(textos.value(QStringLiteral("mem%1Endereco").arg(QLatin1String(parte))), QString::fromUtf8(c.linha1)) << parte;
            EXPECT_EQ(textos.value(QStringLiteral("mem%1Localidade").arg(QLatin1String(parte))), QString::fromUtf8(c.linha2)) << parte;
        }
        EXPECT_EQ(textos.value(QStringLiteral("memDeducoes")), QStringLiteral("R$ 34,56"));
        EXPECT_EQ(textos.value(QStringLiteral("memDescontoIncondicionado")), QStringLiteral("R$ 5,00"));
        EXPECT_EQ(textos.value(QStringLiteral("memDescontoCondicionado")), QStringLiteral("R$ 2,50"));
    }
}

TEST_F(DANFSe, ModeloAusenteELigacaoComOComponente)
{
    // The upper-case extension still counts as a file name, so the missing file is reported
    // instead of the path being read as template text.
    danfse.FastFile = pasta.filePath(QStringLiteral("nao-existe.FR3"));
    try {
        danfse.ImprimirDANFSePDF();
        FAIL() << "sem modelo";
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Caminho do arquivo de impressão do DANFSe \"%1\" inválido.").arg(danfse.FastFile));
    }
    {
        // The component holds one printer at a time: linking a second one also clears the first
        // one's own link. When the second is destroyed at the end of the block, the first is not
        // put back.
        TZUDaNFSeXDANFSeFR outro;
        outro.SetZUDaNFSe(&nfse);
        EXPECT_EQ(danfse.ZUDaNFSe(), nullptr);
        EXPECT_EQ(nfse.DANFSE(), &outro);
    }
    EXPECT_EQ(nfse.DANFSE(), nullptr) << "a printer that goes away tells the component";
}

} // namespace
} // namespace kiv::fiscal::nfse
