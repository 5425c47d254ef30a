// The service list built into the program: descriptions by sub-item and by national code, the item forms
// the readers bring a code to, and a table file beside the program taking its place.
#include "fiscal/nfse/ListaServicos.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

using platform::xml::XmlNode;
using testing::FakeServidorMunicipal;

const QString k1401 = QStringLiteral(
    "Lubrificacao, limpeza, lustracao, revisao, carga e recarga, conserto, restauracao, blindagem, manutencao e "
    "conservacao de maquinas, veiculos, aparelhos, equipamentos, motores, elevadores ou de qualquer objeto (exceto "
    "pecas e partes empregadas, que ficam sujeitas ao ICMS).");

// A component on a national-layout city whose table file is the one given (a missing one by default).
struct Ambiente {
    FakeServidorMunicipal servidor;
    TZUDaNFSeX nfse;
    QTemporaryDir pasta;
    TNFSe nota;

    explicit Ambiente(const QByteArray* tabela = nullptr)
    {
        servidor.configurar(nfse, servidor.tabelaNacional(3550308, QStringLiteral("São Paulo"), QStringLiteral("SP")));
        nfse.Configuracoes().Geral().SetCodigoMunicipio(3550308);
        const QString arquivo = pasta.filePath(QStringLiteral("TabServicos.ini"));
        if (tabela) {
            QFile f(arquivo);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*tabela);
        }
        nfse.Provider()->ConfigGeral().IniTabServicos = arquivo;
    }
    IZUDaNFSeXProvider& provedor() { return *nfse.Provider(); }
};

TEST(ListaServicos, DescricoesDaTabelaEmbutida)
{
    Ambiente a;
    TNFSeW_PadraoNacional w(a.nota, a.provedor());
    w.CarregarIniParamsTab(true);
    TNFSeRClass r(a.nota, a.provedor());
    r.CarregarIniParamsTab(true);
    const struct {
        const char* codigo;
        QString descricao;
    } casos[] = {
        {"14.01", k1401},
        {"1401", k1401},
        {"01.01", QStringLiteral("Analise e desenvolvimento de sistemas.")},
        {"010101", QStringLiteral("Análise e desenvolvimento de sistemas.")},
        {"01.01.01", QStringLiteral("Análise e desenvolvimento de sistemas.")},
        // the wording of 2016 and the sub-item of 2021
        {"0606", QStringLiteral("Aplicacao de tatuagens, piercings e congeneres.")},
        {"17.25", QStringLiteral("Insercao de textos, desenhos e outros materiais de propaganda e publicidade, em qualquer "
                                 "meio (exceto em livros, jornais, periodicos e nas modalidades de servicos de "
                                 "radiodifusao sonora e de sons e imagens de recepcao livre e gratuita).")},
        {"11.05", QStringLiteral("Servicos relacionados ao monitoramento e rastreamento a distancia, em qualquer via ou "
                                 "local, de veiculos, cargas, pessoas e semoventes em circulacao ou movimento, realizados "
                                 "por meio de telefonia movel, transmissao por satelites, radio ou qualquer outro meio, "
                                 "inclusive pelas empresas de Tecnologia da Informacao Veicular, independentemente de o "
                                 "prestador de servicos ser proprietario ou nao da infraestrutura de telecomunicacoes que "
                                 "utiliza.")},
        {"15.05", QStringLiteral("Cadastro, elaboracao de ficha cadastral, renovacao cadastral e congeneres, inclusao ou "
                                 "exclusao no Cadastro de Emitentes de Cheques sem Fundos - CCF ou em quaisquer outros "
                                 "bancos cadastrais.")},
        {"40.01", QStringLiteral("Obras de arte sob encomenda.")},
        // vetoed, outside the list, an item without its sub-item, nothing
        {"07.14", QString()},
        {"17.26", QString()},
        {"14", QString()},
        {"", QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(w.ObterDescricaoServico(QString::fromUtf8(c.codigo)), c.descricao);
        EXPECT_EQ(r.ObterDescricaoServico(QString::fromUtf8(c.codigo)), c.descricao);
    }
}

// Every row is a sub-item of items 1 to 40 (in plain letters, once) or a national code of one of them.
TEST(ListaServicos, FormaDasLinhas)
{
    QSet<QString> vistos;
    const QRegularExpression subitem(QStringLiteral("^(0[1-9]|[1-3][0-9]|40)[0-9]{2}([0-9]{2})?$"));
    for (const ServicoDaLista& s : ListaServicos()) {
        const QString codigo = QLatin1String(s.codigo);
        const QString descricao = QString::fromUtf8(s.descricao);
        SCOPED_TRACE(codigo.toStdString());
        EXPECT_TRUE(subitem.match(codigo).hasMatch());
        EXPECT_FALSE(vistos.contains(codigo));
        vistos.insert(codigo);
        EXPECT_TRUE(descricao.endsWith(u'.'));
        EXPECT_NE(descricao, QStringLiteral("(VETADO)"));
        if (codigo.size() == 4)
            EXPECT_TRUE(std::all_of(descricao.begin(), descricao.end(), [](QChar c) { return c.unicode() < 128; }));
        else
            EXPECT_TRUE(vistos.contains(codigo.left(4))) << "a national code of a sub-item in force";
    }
}

// The reader brings a code to the four-digit form, or to the six-digit one where the table holds it.
TEST(ListaServicos, FormasDoItem)
{
    Ambiente a;
    TNFSeRClass r(a.nota, a.provedor());
    r.CarregarIniParamsTab(true);
    const struct {
        const char* lido;
        const char* forma;
    } casos[] = {
        {"14.01", "14.01"}, {"1401", "14.01"}, {"14", "14.01"},       {"7", "07.01"},
        {"11.05", "11.05"}, {"10101", "01.01.01"}, {"010101", "010101"}, {"0101", "01.01"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(r.NormatizarItemListaServico(QString::fromUtf8(c.lido)), QString::fromUtf8(c.forma)) << c.lido;
}

// A table file beside the program replaces the built-in list whole; the national NFS-e writer and DPS
// reader take the description of the taxation code from whichever is in use.
TEST(ListaServicos, ArquivoDaTabelaTomaOLugarDaEmbutida)
{
    const QByteArray propria = QByteArrayLiteral("[1401]\r\nDescricao=Revis\xe3o da casa\r\n");
    Ambiente a(&propria);
    TNFSeW_PadraoNacional w(a.nota, a.provedor());
    w.CarregarIniParamsTab(true);
    EXPECT_EQ(w.ObterDescricaoServico(QStringLiteral("14.01")), QStringLiteral("Revisão da casa"));
    EXPECT_EQ(w.ObterDescricaoServico(QStringLiteral("01.01")), QString());

    // The national NFS-e names its taxation code by the built-in list.
    Ambiente nacional;
    nacional.nota.Servico.ItemListaServico = QStringLiteral("010101");
    TNFSeW_PadraoNacional escritor(nacional.nota, nacional.provedor());
    escritor.Opcoes().RetirarAcentos = false; // the text as the list has it
    ASSERT_TRUE(escritor.GerarXml());
    const XmlNode nfse = escritor.GerarXmlNFSe();
    EXPECT_EQ(nfse.child(QStringLiteral("infNFSe")).child(QStringLiteral("xTribNac")).text(),
              QStringLiteral("Análise e desenvolvimento de sistemas."));

    Ambiente embutida;
    const QString dps = QStringLiteral(
        "<DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infDPS Id=\"DPS1\"><serv><cServ>"
        "<cTribNac>010101</cTribNac><xDescServ>Sistema</xDescServ></cServ></serv></infDPS></DPS>");
    ASSERT_TRUE(embutida.nfse.NotasFiscais().LoadFromString(dps, false));
    EXPECT_EQ(embutida.nfse.NotasFiscais().Items(0).NFSe().Servico.xItemListaServico,
              QStringLiteral("Análise e desenvolvimento de sistemas."));
}

} // namespace
} // namespace kiv::fiscal::nfse
