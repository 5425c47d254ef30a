// The DAMDFE of a road manifest with three keys in two municipalities: the datasets the form reads, in the formats
// the printed form asks for, and the PDF read back by pdftotext.
#include "fiscal/mdfe/damdfe/TZUDaMDFeDAMDFEFR.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "fiscal/mdfe/document/TMDFe.h"
#include "platform/report/ReportExport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::fiscal::mdfe {

namespace {

const QString kChave = QStringLiteral("43241211222333000181580010000000211123456785");

TMDFe manifesto()
{
    TMDFe m;
    m.infMDFe.Id = QStringLiteral("MDFe") + kChave;
    m.infMDFe.versao = 3;
    m.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
    m.Ide.modelo = QStringLiteral("58");
    m.Ide.serie = 1;
    m.Ide.nMDF = 21;
    m.Ide.dhEmi = QDateTime(QDate(2026, 12, 21), QTime(8, 30, 0));
    m.Ide.UFIni = QStringLiteral("RS");
    m.Ide.UFFim = QStringLiteral("SP");
    m.Ide.infMunCarrega.New().xMunCarrega = QStringLiteral("Porto Alegre");
    m.Ide.infPercurso.New().UFPer = QStringLiteral("SC");
    m.Ide.infPercurso.New().UFPer = QStringLiteral("PR");
    m.emit.CNPJCPF = QStringLiteral("11222333000181");
    m.emit.IE = QStringLiteral("0960123456");
    m.emit.xNome = QStringLiteral("EMPRESA TESTE LTDA");
    m.emit.enderEmit.xMun = QStringLiteral("São Paulo d'Oeste");
    m.emit.enderEmit.CEP = 1001000;
    m.emit.enderEmit.UF = QStringLiteral("SP");
    m.rodo.veicTracao.placa = QStringLiteral("abc1d23");
    m.rodo.veicTracao.RENAVAM = QStringLiteral("12345678901");
    m.rodo.veicTracao.UF = QStringLiteral("RS");
    auto& c = m.rodo.veicTracao.condutor.New();
    c.xNome = QStringLiteral("JOAO DA SILVA");
    c.CPF = QStringLiteral("52998224725");
    const std::pair<int, const char*> muns[] = {{3550308, "Sao Paulo"}, {3509502, "Campinas"}};
    const char* chaves[] = {"43241211222333000181550010000004511000004515", "43241211222333000181550010000004521000004520",
                            "43241211222333000181550010000004531000004526"};
    for (int i = 0; i < 3; ++i) {
        const int mun = i == 1 ? 1 : 0;
        if (m.infDoc.infMunDescarga.Count() <= mun) {
            auto& d = m.infDoc.infMunDescarga.New();
            d.cMunDescarga = muns[mun].first;
            d.xMunDescarga = QString::fromLatin1(muns[mun].second);
        }
        auto& n = m.infDoc.infMunDescarga.Items(mun).infNFe.New();
        n.chNFe = QString::fromLatin1(chaves[i]);
        n.infUnidTransp.New().idUnidTransp = QStringLiteral("ABC1D23");
    }
    m.tot.qNFe = 3;
    m.tot.vCarga = platform::Decimal::parse(QStringLiteral("15000.50"));
    m.tot.qCarga = platform::Decimal::parse(QStringLiteral("1234.5678"));
    m.tot.cUnid = TUnidMed::uKG;
    m.procMDFe.nProt = QStringLiteral("958260000000001");
    m.procMDFe.dhRecbto = QDateTime(QDate(2026, 12, 21), QTime(8, 31, 12));
    m.procMDFe.cStat = 100;
    m.infMDFeSupl.qrCodMDFe = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=") + kChave + QStringLiteral("&tpAmb=2");
    return m;
}

QString saida(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TZUDaMDFeDAMDFEFR& impressora(TZUDaMDFeDAMDFEFR& d, const QString& pasta)
{
    d.PastaModelos = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources");
    d.FastFile = QStringLiteral("dfe\\DANFeMDFe.fr3");
    d.PathPDF = pasta;
    return d;
}

TEST(DAMDFE, DatasetsHoldTheRecordInTheFormsFormats)
{
    TZUDaMDFeDAMDFEFR d;
    const TMDFe m = manifesto();
    d.CarregaDados(m);
    EXPECT_EQ(d.Tabelas().size(), 20);
    struct Caso {
        const char* tabela;
        const char* campo;
        int linha;
        QString esperado;
    };
    const Caso casos[] = {
        {"Identificacao", "Id", 0, kChave},
        {"Identificacao", "Chave", 0, QStringLiteral("4324 1211 2223 3300 0181 5800 1000 0000 2111 2345 6785")},
        {"Identificacao", "Protocolo", 0, QStringLiteral("958260000000001   21/12/2026 08:31:12")},
        {"Identificacao", "serie", 0, QStringLiteral("001")},
        {"Identificacao", "nMDF", 0, QStringLiteral("000.000.021")},
        {"Identificacao", "tpAmb", 0, QStringLiteral("2")},
        {"Identificacao", "tpEmit", 0, QStringLiteral("2")},
        {"Identificacao", "modal", 0, QStringLiteral("1")},
        {"Identificacao", "qDescPeso", 0, QStringLiteral("PESO TOTAL (Kg)")},
        {"Emitente", "CNPJ", 0, QStringLiteral("11.222.333/0001-81")},
        {"Emitente", "xMun", 0, QStringLiteral("SAO PAULO DOESTE")},
        {"Emitente", "CEP", 0, QStringLiteral("01001-000")},
        {"Parametros", "Versao", 0, QStringLiteral("3.00")},
        {"MunCarrega", "xMunCarrega", 0, QStringLiteral("Porto Alegre")},
        {"Percurso", "UFPer", 1, QStringLiteral("PR")},
        {"Documentos", "Tipo", 0, QStringLiteral("NFe")},
        {"Documentos", "Chave", 2, QStringLiteral("4324 1211 2223 3300 0181 5500 1000 0004 5210 0000 4520")},
        {"Documentos", "xMunDescarga", 2, QStringLiteral("Campinas")},
        {"Documentos", "idUnidTransp", 1, QStringLiteral("ABC1D23")},
        {"ModalRodo", "placa", 0, QStringLiteral("ABC-1D23 / RS")},
        {"ModalRodo", "CPF", 0, QStringLiteral("529.982.247-25\r\n")},
        {"ModalRodo", "xNome", 0, QStringLiteral("JOAO DA SILVA\r\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.campo);
        EXPECT_EQ(d.Tabela(QString::fromLatin1(c.tabela)).Get(QString::fromLatin1(c.campo), c.linha).toString(), c.esperado);
    }
    EXPECT_EQ(d.Tabela(QStringLiteral("Documentos")).rowCount(), 3);
    // Another modal's and the event's datasets stay empty for a road manifest.
    for (const char* vazia : {"ModalAereo", "ModalAqua", "ModalFerrov", "Eventos", "Seg", "Peri"})
        EXPECT_EQ(d.Tabela(QString::fromLatin1(vazia)).rowCount(), 0) << vazia;

    TMDFe contingencia = manifesto();
    contingencia.Ide.tpEmis = TZUDaTipoEmissao::teContingencia;
    contingencia.procMDFe.nProt.clear();
    d.CarregaDados(contingencia);
    EXPECT_EQ(d.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("Protocolo")).toString(),
              QStringLiteral("Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão (21/12/2026 08:30:00)"));
    d.Protocolo = QStringLiteral("PROTOCOLO DADO");
    d.CarregaDados(contingencia);
    EXPECT_EQ(d.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("Protocolo")).toString(), QStringLiteral("PROTOCOLO DADO"));
}

TEST(DAMDFE, PdfIsNamedAfterTheKeyAndReadsBack)
{
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    impressora(d, pasta.path());
    for (const bool cancelado : {false, true}) {
        SCOPED_TRACE(cancelado);
        TMDFe m = manifesto();
        if (cancelado)
            m.procMDFe.cStat = 101;
        d.ImprimirDAMDFePDF(&m);
        ASSERT_EQ(d.ArquivoPDF(), pasta.filePath(kChave + QStringLiteral("-mdfe.pdf")));
        ASSERT_TRUE(QFile::exists(d.ArquivoPDF()));
        const QString texto = saida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), d.ArquivoPDF(), QStringLiteral("-")});
        EXPECT_TRUE(texto.contains(QLatin1String("DAMDFE"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QLatin1String("4324 1211 2223 3300 0181 5800 1000 0000 2111 2345 6785")));
        EXPECT_TRUE(texto.contains(QLatin1String("ABC-1D23 / RS")));
        EXPECT_TRUE(texto.contains(QLatin1String("JOAO DA SILVA")));
        EXPECT_TRUE(texto.contains(QLatin1String("4324 1211 2223 3300 0181 5500 1000 0004 5310 0000 4526")));
        EXPECT_TRUE(texto.contains(QLatin1String("15.000,50")));
        EXPECT_EQ(texto.contains(QLatin1String("MDF-e CANCELADO")), cancelado);
    }
    if (const QString destino = qEnvironmentVariable("KIV_TELA_DAMDFE"); !destino.isEmpty()) {
        const TMDFe m = manifesto();
        platform::report::exportPng(*d.PreparedReport(&m), 0, destino, 110);
    }
}

TEST(DAMDFE, TemplateErrorsSayWhich)
{
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    const TMDFe m = manifesto();
    const auto mensagem = [&] {
        try {
            d.ImprimirDAMDFePDF(&m);
        } catch (const EZUDaMDFeDAMDFEFR& e) {
            return e.mensagem();
        }
        return QString();
    };
    EXPECT_EQ(mensagem(), QStringLiteral("Caminho do arquivo de impressão do DAMDFe não assinalado."));
    impressora(d, pasta.path()).FastFile = QStringLiteral("dfe/NAOEXISTE.FR3");
    EXPECT_EQ(mensagem(), QStringLiteral("Caminho do arquivo de impressão do DAMDFe \"dfe/NAOEXISTE.FR3\" inválido."));
    EXPECT_TRUE(pasta.isValid());
}

TEST(DAMDFE, PdfFolderSplitByTheFirstManifestWhenAsked)
{
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    impressora(d, pasta.path());
    const QString base = pasta.path() + QLatin1Char('/');
    // Off, or without a component or a manifest, the folder is the configured one.
    EXPECT_EQ(d.PastaPDF(), base);
    d.UsaSeparadorPathPDF = true;
    EXPECT_EQ(d.PastaPDF(), base);
    TZUDaMDFe componente;
    d.SetZUDaMDFe(&componente);
    EXPECT_EQ(d.PastaPDF(), base);

    TMDFe m = manifesto();
    m.Ide.dhEmi = QDateTime(QDate(2026, 11, 30), QTime(10, 0));
    componente.Manifestos().Add().MDFe = m;
    auto& arquivos = componente.Configuracoes().Arquivos();
    arquivos.SepararPorCNPJ = true;
    arquivos.SepararPorModelo = true;
    arquivos.setSepararPorMes(true);
    // The emission month only when the file settings say so; today's otherwise.
    arquivos.EmissaoPathMDFe = true;
    const QString cnpj = m.emit.CNPJCPF;
    EXPECT_EQ(d.PastaPDF(), base + cnpj + QStringLiteral("/MDFe/202611/"));
    arquivos.EmissaoPathMDFe = false;
    EXPECT_EQ(d.PastaPDF(), base + cnpj + QStringLiteral("/MDFe/") + QDate::currentDate().toString(QStringLiteral("yyyyMM"))
                                + QLatin1Char('/'));
    d.SetZUDaMDFe(nullptr);
}

} // namespace
} // namespace kiv::fiscal::mdfe
