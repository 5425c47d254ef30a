// A service invoice from its row to the authority and back, against the local national NFS-e API: the RPS the
// note's row becomes (the mapping, table by table), the transmission with its files and titles, a refusal, the
// sandbox, an authorisation whose row cannot be written, the cancellation event and the second copy.
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/testing/FakeApiNacional.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "invoicing/nfse/EmissaoNfse.h"
#include "invoicing/nfse/NotasServico.h"
#include "platform/db/Connection.h"
#include "shell/testing/BancoTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <thread>

using namespace kiv::invoicing::nfse;
using namespace kiv::fiscal::nfse;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;
using kiv::shell::testing::BancoTeste;
using kiv::fiscal::nfse::testing::FakeApiNacional;
using kiv::fiscal::nfse::testing::FakeServidorMunicipal;
using kiv::fiscal::nfse::testing::PedidoMunicipal;
using kiv::fiscal::nfse::testing::Transporte;

// googletest looks PrintTo up in the namespace of the argument's type, so this overload has to sit
// where QString is declared, also in a Qt built inside a namespace. Without it a failed comparison
// would print a QString as a container of characters instead of readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Expected amounts are written as decimal text and parsed, so no comparison goes through a binary
// floating point value.
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }

// The same code is in the company row of the fixture, in the customer's address and in the XML
// that nfseDe builds; change them together.
constexpr int kMunicipio = 3550308;
const QString kNs = QStringLiteral("http://www.sped.fazenda.gov.br/nfse");

// The NFS-e the authority returns for a DPS, the DPS inside; its issuer's address, or the phone given in its place.
QString nfseDe(const QString& dpsAssinado, const QString& chave, const QString& numero, const QString& fone = {})
{
    // The DPS goes inside another document, and XML allows a declaration at the very start of a
    // document and nowhere else, so the one of the signed DPS is cut off first.
    QString dps = dpsAssinado;
    dps.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
    // The five values go into one arg call, which replaces the markers in a single pass: a percent
    // sign followed by a digit inside the DPS text is left alone. Chained arg calls would rewrite
    // it and spoil the embedded document.
    return QStringLiteral("<NFSe xmlns=\"%1\" versao=\"1.01\"><infNFSe Id=\"NFS%2\"><xLocEmi>São Paulo</xLocEmi>"
                          "<xLocPrestacao>São Paulo</xLocPrestacao><nNFSe>%3</nNFSe><cLocIncid>3550308</cLocIncid>"
                          "<xLocIncid>São Paulo</xLocIncid><xTribNac>Manutenção</xTribNac>"
                          "<verAplic>SefinNac</verAplic><ambGer>2</ambGer><tpEmis>1</tpEmis><procEmi>1</procEmi>"
                          "<cStat>100</cStat><dhProc>2025-03-05T10:01:00-03:00</dhProc><nDFSe>88</nDFSe><emit>"
                          "<CNPJ>11222333000181</CNPJ><xNome>Oficina Teste</xNome>%5</emit><valores><vBC>100.00</vBC>"
                          "<pAliqAplic>2.00</pAliqAplic><vISSQN>2.00</vISSQN><vLiq>100.00</vLiq></valores>%4</infNFSe></NFSe>")
        .arg(kNs, chave, numero, dps,
             fone.isEmpty() ? QStringLiteral("<enderNac><xLgr>Rua A</xLgr><nro>10</nro><xBairro>Centro</xBairro><cMun>3550308</cMun>"
                                             "<UF>SP</UF><CEP>01001000</CEP></enderNac>")
                            : QStringLiteral("<fone>%1</fone>").arg(fone));
}

// Builds the body of an API answer. QJsonObject keeps one value for a name, so a field given twice
// would take the last value.
QString json(std::initializer_list<std::pair<const char*, QJsonValue>> campos)
{
    QJsonObject o;
    for (const auto& [k, v] : campos)
        o.insert(QLatin1String(k), v);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// ---- the mapping ----------------------------------------------------------------------------------------

DadosRps dadosBase()
{
    // The amounts differ from one another so that a wrong sum shows which one was taken. With a
    // total of 1000, deductions of 100 and an unconditional discount of 50, the tax base the tests
    // expect is 850.
    DadosRps d;
    d.nota = {{QStringLiteral("total_servicos"), QStringLiteral("1000.00")}, {QStringLiteral("issqn"), QStringLiteral("20.00")},
              {QStringLiteral("aliquota"), QStringLiteral("2.0000")}, {QStringLiteral("ir"), QStringLiteral("15.00")},
              {QStringLiteral("csll"), QStringLiteral("10.00")}, {QStringLiteral("pis"), QStringLiteral("6.50")},
              {QStringLiteral("cofins"), QStringLiteral("30.00")}, {QStringLiteral("ppis"), QStringLiteral("0.6500")},
              {QStringLiteral("pcofins"), QStringLiteral("3.0000")}, {QStringLiteral("deducoes"), QStringLiteral("100.00")},
              {QStringLiteral("desconto_incond"), QStringLiteral("50.00")}, {QStringLiteral("obs"), QStringLiteral("OBS DA NOTA")},
              {QStringLiteral("natureza_operacao"), QStringLiteral("Tributação no município")}};
    // Nothing is withheld by the profile at first; a case switches on what it needs, so the effect
    // it sees comes from its own flags.
    d.perfil.issqnRetem = QStringLiteral("NAO");
    d.perfil.pisRetem = d.perfil.cofinsRetem = d.perfil.csllRetem = QStringLiteral("NAO");
    // These are the approximate tax rates for the text to the customer, not the rates of the note.
    // Their sum, 13.45 + 0 + 2 = 15.45, comes back in the regime test as the Simples percentage.
    d.codigoTribMun = {{QStringLiteral("imp_federal"), QStringLiteral("13.4500")}, {QStringLiteral("imp_estadual"), QStringLiteral("0.0000")},
                       {QStringLiteral("imp_municipal"), QStringLiteral("2.0000")}};
    d.empresa = {{QStringLiteral("cnpj"), QStringLiteral("11222333000181")}, {QStringLiteral("id_municipio_ibge"), QStringLiteral("3550308")},
                 {QStringLiteral("inscmun"), QStringLiteral("123456")}};
    d.rps = 57;
    // A fixed moment keeps the mapping independent of the clock of the machine that runs the test.
    d.agora = QDateTime(QDate(2026, 1, 5), QTime(10, 0));
    return d;
}

// Runs preencheRps over two tables, one for the nature of the operation and one for the tax
// regime. Both are texts in the note's row, and the mapping has to turn them into the component's
// enumerations.
TEST(RpsDaNota, NaturezaERegime)
{
    struct Caso {
        const char* natureza;
        TnfseNaturezaOperacao esperada;
    };
    // The first and last rows hold the two fallbacks apart: an empty text gives no0, while a text
    // the mapping does not know gives no1. Merging them would change what an unfilled note
    // declares.
    const Caso naturezas[] = {{"", TnfseNaturezaOperacao::no0},
                              {"Tributação fora do município", TnfseNaturezaOperacao::no2},
                              {"Imune", TnfseNaturezaOperacao::no4},
                              {"Exigibilidade suspensa por procedimento administrativo", TnfseNaturezaOperacao::no6},
                              {"Outra coisa", TnfseNaturezaOperacao::no1}};
    for (const Caso& c : naturezas) {
        SCOPED_TRACE(c.natureza);
        // A new base and a new TNFSe for each row, so that nothing an earlier row set can make a
        // later one pass.
        DadosRps dd = dadosBase();
        // The source literals are UTF-8 and carry accents; read as Latin-1 they would not match
        // the texts the mapping compares.
        dd.nota.insert(QStringLiteral("natureza_operacao"), QString::fromUtf8(c.natureza));
        TNFSe r;
        preencheRps(r, dd);
        EXPECT_EQ(r.NaturezaOperacao, c.esperada);
    }
    struct Regime {
        const char* texto;
        TOptanteSN optante;
        TnfseSimNao simples;
        const char* pTotTribSN;
    };
    // Both MEI and ME EPP count as Simples Nacional, but the percentage of total taxes is filled
    // for ME EPP alone, with 15.45 from the three approximate rates. An empty regime and a
    // cooperative are treated as outside Simples.
    const Regime regimes[] = {
        {"", TOptanteSN::osnNaoOptante, TnfseSimNao::snNao, "0"},
        {"Cooperativa", TOptanteSN::osnNaoOptante, TnfseSimNao::snNao, "0"},
        {"MEI Simples Nacional", TOptanteSN::osnOptanteMEI, TnfseSimNao::snSim, "0"},
        {"ME EPP Simples Nacional", TOptanteSN::osnOptanteMEEPP, TnfseSimNao::snSim, "15.45"},
    };
    for (const Regime& c : regimes) {
        SCOPED_TRACE(c.texto);
        DadosRps dd = dadosBase();
        dd.nota.insert(QStringLiteral("regime_tributacao"), QString::fromUtf8(c.texto));
        TNFSe r;
        preencheRps(r, dd);
        EXPECT_EQ(r.OptanteSN, c.optante);
        EXPECT_EQ(r.OptanteSimplesNacional, c.simples);
        EXPECT_EQ(r.Servico.Valores.totTrib.pTotTribSN, d(c.pTotTribSN));
        // The launch type follows the ME EPP case and not the Simples flag: the MEI row has
        // simples set and still must not get tlSimplesNacional.
        EXPECT_EQ(r.Servico.TipoLancamento == TTipoLancamento::tlSimplesNacional,
                  c.optante == TOptanteSN::osnOptanteMEEPP);
    }
}

// Checks how the four withholding flags of the profile turn into a code, the federal withholdings
// and the net value. In the second row 15 + 10 + 6.50 + 30 = 61.50 is withheld, so the net value
// is 1000 - 61.50 = 938.50.
TEST(RpsDaNota, RetencoesEValorLiquido)
{
    // The flags are kept as raw text because the mapping reads them so. The last row of the table
    // uses an empty text and "talvez": neither counts as a withholding in the amounts, and the
    // code comes out as 9.
    struct Caso {
        const char *pis, *cofins, *csll, *iss;
        const char* codigo;
        const char* retencoes;  // federal withholdings
        const char* vRetCSLL;
        const char* liquido;
    };
    // Base: ir 15, csll 10, pis 6.50, cofins 30, iss 20 over 1000.
    const Caso casos[] = {
        {"NAO", "NAO", "NAO", "NAO", "0", "25.00", "10.00", "975.00"},
        {"SIM", "SIM", "SIM", "NAO", "3", "61.50", "46.50", "938.50"},
        {"SIM", "SIM", "NAO", "NAO", "4", "61.50", "46.50", "938.50"},
        {"SIM", "NAO", "NAO", "NAO", "5", "31.50", "16.50", "968.50"},
        {"NAO", "SIM", "NAO", "NAO", "6", "55.00", "40.00", "945.00"},
        {"NAO", "SIM", "SIM", "NAO", "7", "55.00", "40.00", "945.00"},
        {"NAO", "NAO", "SIM", "NAO", "8", "25.00", "10.00", "975.00"},
        {"SIM", "NAO", "SIM", "INTERMEDIARIO", "9", "31.50", "16.50", "948.50"},
        {"", "talvez", "NAO", "TOMADOR", "9", "25.00", "10.00", "955.00"},
    };
    // The CSLL flag moves the code but not the amounts: rows two and three differ in that flag
    // alone, with codes 3 and 4, and both withhold 61.50. IR 15 and CSLL 10 are in the
    // withholdings of all nine rows.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.pis) + "/" + c.cofins + "/" + c.csll + "/" + c.iss);
        DadosRps dd = dadosBase();
        dd.perfil.pisRetem = QString::fromLatin1(c.pis);
        dd.perfil.cofinsRetem = QString::fromLatin1(c.cofins);
        dd.perfil.csllRetem = QString::fromLatin1(c.csll);
        dd.perfil.issqnRetem = QString::fromLatin1(c.iss);
        TNFSe r;
        preencheRps(r, dd);
        // vRetCSLL gathers CSLL with the PIS and COFINS that are withheld: 10 + 6.50 + 30 = 46.50
        // in the second row, 10 alone in the first. IR is left out of it and appears in
        // RetencoesFederais.
        const TValores& v = r.Servico.Valores;
        EXPECT_EQ(tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins), QString::fromLatin1(c.codigo));
        EXPECT_EQ(v.RetencoesFederais, d(c.retencoes));
        EXPECT_EQ(v.tribFed.vRetCSLL, d(c.vRetCSLL));
        EXPECT_EQ(v.ValorLiquidoNfse, d(c.liquido));
        EXPECT_EQ(v.tribFed.CST, TCST::cst01);
        // The PIS and COFINS base is 1000 - 100 - 50 = 850, but the net value above starts from
        // the full 1000.
        EXPECT_EQ(v.tribFed.vBCPisCofins, d("850.00"));
        // The federal total is PIS 6.50 plus COFINS 30, the same 36.50 whether or not they are
        // withheld.
        EXPECT_EQ(v.totTrib.vTotTribFed, d("36.50"));
        // Whatever text other than "NAO" counts as ISS withheld, and its 20.00 then leaves the net
        // value too: 1000 - 31.50 - 20 = 948.50 in the INTERMEDIARIO row and 1000 - 25 - 20 = 955
        // in the last.
        const bool retido = QLatin1String(c.iss) != QLatin1String("NAO");
        EXPECT_EQ(v.IssRetido == TnfseSituacaoTributaria::stRetencao, retido);
        EXPECT_EQ(v.ValorIssRetido, retido ? d("20.00") : Decimal());
        // The flag also says who withholds: TOMADOR gives the taker and the other withheld case of
        // the table the intermediary.
        EXPECT_EQ(v.tribMun.tpRetISSQN, QLatin1String(c.iss) == QLatin1String("TOMADOR") ? TtpRetISSQN::trRetidoPeloTomador
                                        : retido ? TtpRetISSQN::trRetidoPeloIntermediario
                                                 : TtpRetISSQN::trNaoRetido);
    }
    // Without PIS and COFINS rates the group stays out, amounts or not.
    DadosRps sem = dadosBase();
    // Both rates go to zero while the amounts 6.50 and 30.00 stay in the note and PIS is flagged
    // as withheld. The rates decide: the withholdings come back to 15 + 10 = 25 and ValorPis stays
    // at zero.
    sem.nota.insert(QStringLiteral("ppis"), QStringLiteral("0"));
    sem.nota.insert(QStringLiteral("pcofins"), QStringLiteral("0"));
    sem.perfil.pisRetem = QStringLiteral("SIM");
    TNFSe r;
    preencheRps(r, sem);
    // TCST{} is the value of a CST that nobody filled, so this shows the group was skipped and not
    // filled with a code for zero.
    EXPECT_EQ(r.Servico.Valores.tribFed.CST, TCST{});
    EXPECT_EQ(r.Servico.Valores.ValorPis, Decimal());
    EXPECT_EQ(r.Servico.Valores.RetencoesFederais, d("25.00"));
    EXPECT_EQ(r.Servico.Valores.BaseCalculo, d("850.00"));
    // The row stores the rate as a percentage, 2.0000, and the RPS carries it as a fraction, 0.02.
    EXPECT_EQ(r.Servico.Valores.tribMun.pAliq, d("0.02"));
}

// Follows one note twice through preencheRps, first without the tax reform and then with it, to
// show that the reform fields appear with the flag and not with the columns alone.
TEST(RpsDaNota, TextoDosTributosEReforma)
{
    DadosRps dd = dadosBase();
    TNFSe r;
    preencheRps(r, dd);
    // The amounts are the rates over the total of 1000 and not over the base of 850: 13.45% gives
    // 134.50 and 2% gives 20.00. The rates are printed without trailing zeros, and a carriage
    // return parts the legal text from the note's own remarks.
    EXPECT_EQ(r.OutrasInformacoes,
              QStringLiteral("Valor aproximado dos tributos: Federais R$ 134,50 (13,45%), Estaduais R$ 0,00 (0%), Municipais R$ 20,00"
                             " (2%) com base,na Lei 12.741/2012 e no Decreto 8.264/2014 - Fonte: IBPT.\rOBS DA NOTA"));
    // The same RPS number fills both fields; at this point no NFS-e number from the authority
    // exists.
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("57"));
    EXPECT_EQ(r.Numero, QStringLiteral("57"));
    EXPECT_EQ(r.Prestador.IdentificacaoPrestador.InscricaoMunicipal, QString()) << "not for the national standard";
    EXPECT_TRUE(r.Servico.CodigoNBS.isEmpty());
    EXPECT_EQ(r.IBSCBS.cIndOp, QString());

    // The flag and the columns are set together. cIndOp is not among the columns given here, yet
    // 030101 is expected: the mapping supplies it.
    dd.reforma = true;
    dd.nota.insert(QStringLiteral("ref_cst"), QStringLiteral("200"));
    dd.nota.insert(QStringLiteral("ref_cclasstrib"), QStringLiteral("200001"));
    dd.nota.insert(QStringLiteral("ref_nbs"), QStringLiteral("115013000"));
    TNFSe comReforma;
    preencheRps(comReforma, dd);
    EXPECT_EQ(comReforma.IBSCBS.valores.trib.gIBSCBS.CST, kiv::fiscal::TCSTIBSCBS::cst200);
    EXPECT_EQ(comReforma.IBSCBS.valores.trib.gIBSCBS.cClassTrib, QStringLiteral("200001"));
    EXPECT_EQ(comReforma.IBSCBS.cIndOp, QStringLiteral("030101"));
    EXPECT_EQ(comReforma.Servico.CodigoNBS, QStringLiteral("115013000"));
    // A CST outside the enumeration has to stop the note with an exception, because falling back
    // to some default would declare another tax situation without the user knowing.
    dd.nota.insert(QStringLiteral("ref_cst"), QStringLiteral("999"));
    TNFSe errada;
    EXPECT_ANY_THROW(preencheRps(errada, dd));
}

// ---- through the authority --------------------------------------------------------------------------------

class EmissaoNfse : public ::testing::Test {
protected:
    // Builds the world of one test: a database with a company, a customer, a closed order and an
    // untransmitted note, a workstation with its component, and callbacks that record what a user
    // would see. The derived fixtures add to it and do not repeat it.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The name asks for a database of this fixture's own; the tests count whole tables, so
        // rows of other tests must not be in it.
        b = std::make_unique<BancoTeste>(QStringLiteral("nfse_emissao"));
        // Several values are relied on far below. nfse_inicial 100 makes 101 the first RPS, the
        // total 100.00 over three instalments gives 33.34, 33.33 and 33.33, and PROPADRAONACIONAL
        // selects the national standard.
        b->sql("insert into empresa (razaosocial, cnpj, inscmun, endereco, numero, bairro, cidade, uf, cep, id_uf_ibge,"
               " id_municipio_ibge, nfse_inicial, provedor_nfse, tipo_titulo_default)"
               " values ('OFICINA TESTE', '11222333000181', '123456', 'RUA A', '10', 'CENTRO', 'São Paulo', 'SP', '01001000',"
               " '35', 3550308, 100, 'PROPADRAONACIONAL', 2);"
               "insert into trib_nfse (id_trib_nfse, nome, irpj, csll, pis, cofins, issqn, inss, issqn_retem, pis_retem,"
               " cofins_retem, csll_retem) values (1, 'PADRAO', 0, 0, 0, 0, 2, 0, 'NAO', 'NAO', 'NAO', 'NAO');"
               "insert into codigo_trib_mun (id_codigo_trib_mun, codigo, descricao, imp_federal, imp_estadual, imp_municipal,"
               " codigo_nacional) values (1, '001', 'SUPORTE', 13.45, 0, 2, '010701');"
               "insert into item_lista_servico (id_lista_item_servico, codigo, descricao) values (1, '01.07', 'SUPORTE TECNICO');"
               "insert into clientes (id_cliente, nome, cpf, ativo) values (7, 'CLIENTE TESTE', '12345678909', 'SIM');"
               "insert into os (id_os, id_cliente, situacao) values (5, 7, 'FECHADA');"
               "insert into condicaopag (codigo, descricao, parcelas, cobranca, ativo) values (3, '30 60 90', 3, 'SIM', 'SIM');"
               "insert into nf_servico (id_nf_servico, id_os, id_cliente, descricao, id_codigo_trib_mun, id_item_lista_servico,"
               " natureza_operacao, total_servicos, issqn, aliquota, status, cliente_nome, cliente_identificacao,"
               " cliente_documento, cliente_endereco, cliente_numero, cliente_bairro, cliente_cep, cliente_cidade, cliente_uf,"
               " cliente_cod_mun_ibge, id_trib_nfse, id_condicao_pagamento, ref_nbs, ref_cclasstrib)"
               " values (1, 5, 7, 'Revisão do veículo', 1, 1, 'Tributação no município', 100.00, 2.00, 2, 'NAO TRANSMITIDA',"
               " 'CLIENTE TESTE', 'CPF', '12345678909', 'Av Paulista', '1000', 'Bela Vista', '01310100', 'São Paulo', 'SP',"
               " '3550308', 1, 3, '115013000', '000001')");
        // The code under test works on a connection of its own. PostgreSQL advisory locks belong
        // to a session, so tests with several stations open one connection for each.
        conn = kiv::shell::testing::conexaoTeste(b->db);
        // The trailing slash is part of the value: the checks append "nfse/..." straight to it.
        cfg.caminhoDfe = pasta.path() + QLatin1Char('/');
        cfg.ambiente = 1;
        // The station's name is what another station reads in the alert when this one holds the
        // note.
        cfg.estacao = QStringLiteral("CAIXA-1");
        configura(nfse);
        // Alerts and plain messages land in one list in the order they come, alerts with their
        // title in front. Tests compare that whole list, so an unexpected extra message makes them
        // fail.
        ui.alerta = [this](const QString& t, const QString& m) { alertas << t + QStringLiteral(": ") + m; };
        ui.mensagem = [this](const QString& m) { alertas << m; };
        ui.erroTransmissao = [this](const QString& e) { erro = e; };
        ui.abreArquivo = [this](const QString& a) { abertos << a; };
        // The default user agrees to everything. A test that cares about a question replaces this
        // callback and records the text.
        ui.confirma = [](const QString&) { return true; };
    }

    // A workstation's component: its folders under the test's, the local API's addresses.
    void configura(TZUDaNFSeX& componente)
    {
        // Used for the fixture's component and for those of further stations, which therefore
        // share the same folders as workstations on one network share would.
        TConfiguracoesNFSe& c = componente.Configuracoes();
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        c.Arquivos().PathGer = pasta.filePath(QStringLiteral("nfse"));
        c.Arquivos().PathNFSe = cfg.caminhoDfe + QStringLiteral("nfse/notas/");
        // The schemas come from the source tree through KIV_SOURCE_DIR; without that variable the
        // path would start at /resources and the schemas would not be found there.
        c.Arquivos().setPathSchemas(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfse/"));
        // No file of this name is created in the folder, so the service addresses come from the
        // table that servidor.configurar loads below.
        c.Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
        c.Arquivos().Salvar = true;
        c.Geral().Salvar = true;
        c.WebServices().Salvar = true;
        c.WebServices().setUF(QStringLiteral("SP"));
        c.WebServices().Ambiente = kiv::fiscal::TZUDaTipoAmbiente::taHomologacao;
        // A recognisable value: the first transmission test searches the saved RPS file for it and
        // fails if it was written there.
        c.Geral().Emitente.WSSenha = QStringLiteral("senha-secreta-123");
        // Replaces the component's pauses by an immediate return, so the tests do not spend real
        // time between queries.
        componente.Aguardar = [](int) { return true; };
        // Tests with a town call servidor.configurar again after this with the town's table, which
        // takes the place of the national one.
        servidor.configurar(componente, servidor.tabelaNacional(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP")));
    }

    // The key is derived from town, issuer, number, date and the 88 that nfseDe writes as nDFSe,
    // so key and document describe the same note. The same number gives the same key, which lets a
    // test work it out without asking the server.
    QString chave(const QString& numero) const
    {
        return TNFSeW_PadraoNacional::GerarIdNFSe(QStringLiteral("3550308"), QStringLiteral("2"), QStringLiteral("11222333000181"),
                                                  numero, QStringLiteral("SP"), QDateTime(QDate(2025, 3, 5), QTime(10, 0)), 88);
    }

    // The authority authorises the next DPS as NFS-e `numero`.
    void autoriza(const QString& numero, const QString& foneEmitente = {})
    {
        // The answer is built later, when the DPS arrives, so the lambda takes key, number and
        // phone by value; the parameters of this call are gone by then.
        const QString k = chave(numero);
        servidor.responder(QStringLiteral("GerarNFSe/nfse"), Transporte::Json, [this, k, numero, foneEmitente](const PedidoMunicipal& p) {
            // What was really sent is unpacked and kept in dps. It is then embedded in the NFS-e
            // that goes back, so the authority's document matches the note the component holds.
            dps = FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "dpsXmlGZipB64");
            return json({{"tipoAmbiente", 2}, {"chaveAcesso", k}, {"dataHoraProcessamento", QStringLiteral("2025-03-05T10:01:00-03:00")},
                         {"nfseXmlGZipB64", FakeServidorMunicipal::documentoNacional(nfseDe(dps, k, numero, foneEmitente))}});
        });
        // The printed form is served under the key, since the transmission fetches the PDF after
        // the authorisation. A minimal PDF text is enough, as the tests look at the file's name
        // and not at its pages.
        servidor.responder(QStringLiteral("ObterDANFSE/danfse/") + k, Transporte::Xml, QStringLiteral("%PDF-1.4\n%%EOF\n"));
    }

    // concat_ws leaves out nulls instead of printing empty fields. A note not yet authorised
    // therefore reads "NAO TRANSMITIDA|f", with neither number, RPS nor key, and an authorised one
    // "AUTORIZADA|1|101|50|t".
    QString nota() { return b->value("select concat_ws('|', status, numero, rps, length(chave), data_emissao is not null) from nf_servico where id_nf_servico = 1"); }

    // Members are destroyed from last to first: the component and the server go before the
    // connection, the connection before the database object and the folder last. Keep that order
    // when adding members.
    QTemporaryDir pasta;
    std::unique_ptr<BancoTeste> b;
    std::unique_ptr<Connection> conn;
    FakeServidorMunicipal servidor;
    TZUDaNFSeX nfse;
    ConfiguracaoNfse cfg;
    InteracaoNfse ui;
    QStringList alertas, abertos;
    QString erro, dps;
};

// Goes the whole normal way: gera_nfse draws the RPS and prepares the note in the component,
// transmite_nfse sends it and records the result, and files, titles and reprint follow from that.
TEST_F(EmissaoNfse, AutorizadaGravaArquivosETitulosDaOs)
{
    // The number is nfse_inicial + 1, so 100 gives 101. The call returns the RPS or 0 when nothing
    // was generated, which is why the alerts are printed on failure.
    const int rps = gera_nfse(*conn, nfse, 1, cfg, ui);
    ASSERT_EQ(rps, 101) << alertas.join(u'\n').toStdString();
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    // The saved RPS keeps the issuer's secrets out.
    const QString rpsSalvo = nfse.NotasFiscais().Items(0).NomeArqRps;
    // The file on disk is read back, and not the component's memory, because the saved copy is
    // what others can open.
    QFile f(rpsSalvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rpsSalvo.toStdString();
    EXPECT_FALSE(f.readAll().contains("senha-secreta-123"));

    // The answer is registered after the generation: drawing the RPS and saving it needs nothing
    // from the authority.
    autoriza(QStringLiteral("1"));
    ASSERT_TRUE(transmite_nfse(*conn, nfse, 1, cfg, ui)) << erro.toStdString() << alertas.join(u'\n').toStdString();
    EXPECT_TRUE(dps.contains(QLatin1String("<nDPS>101</nDPS>"))) << dps.toStdString();
    // The first 1 is the authority's number and 101 is the RPS; they are different sequences. The
    // 50 is the length of the key.
    EXPECT_EQ(nota(), QStringLiteral("AUTORIZADA|1|101|50|t"));
    EXPECT_EQ(b->value("select chave from nf_servico"), chave(QStringLiteral("1")));
    // The XML is kept under the note's number; a second copy named by the key in the component's
    // own folder must not remain.
    EXPECT_TRUE(QFile::exists(cfg.caminhoDfe + QStringLiteral("nfse/1-nfse.xml")));
    EXPECT_FALSE(QFile::exists(cfg.caminhoDfe + QStringLiteral("nfse/notas/") + chave(QStringLiteral("1")) + QStringLiteral("-nfse.xml")));
    EXPECT_EQ(abertos, QStringList {cfg.caminhoDfe + QStringLiteral("nfse/1-nfse.pdf")});
    // A title is S, the NFS-e number and the instalment. 100.00 divided by three is 33.33 with one
    // cent left, and the first instalment takes it, so the three add up to 100.00 again.
    EXPECT_EQ(b->value("select string_agg(titulo || '=' || valor || '/' || status || '/' || id_os, ' ' order by titulo) from contas_receber"),
              QStringLiteral("S1-001=33.34/NORMAL/5 S1-002=33.33/NORMAL/5 S1-003=33.33/NORMAL/5"));
    // The authorisation is also noted in a pending table, which has to be empty once the row and
    // the titles are written. A leftover would be taken up again by
    // retomaAutorizacoesPendentesNfse.
    EXPECT_EQ(b->value("select count(*) from nf_servico_autorizacoes_pendentes"), QStringLiteral("0"));

    // Authorised: not generated again; reprinting opens the kept PDF without the authority.
    alertas.clear();
    // Zero is the answer for "nothing generated", here together with an alert and without an
    // exception.
    EXPECT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 0);
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta: Nota já autorizada.")});
    // The number of requests before and after the reprint is compared, since the opened file alone
    // would not show whether the PDF had been fetched again.
    const int pedidos = int(servidor.pedidos().size());
    reimprimeNfse(*conn, nfse, 1, cfg, ui);
    EXPECT_EQ(abertos.size(), 2);
    EXPECT_EQ(servidor.pedidos().size(), pedidos);
}

// The shop's own DANFSe: the national DPS carries neither the shop's name, its municipal registration, its address
// nor its phone; the page shows what the authority's NFS-e gives and, where it gives nothing, the company row's; the DPS
// sent stays as it was.
TEST_F(EmissaoNfse, DanfseDaLojaMostraNomeEInscricaoDaEmpresa)
{
    // The fixture's company has no phone, so one is given here to see where it ends up.
    b->sql("update empresa set telefone1 = '1133334444'");
    // With the national page switched off, the note is printed through ui.imprime and no PDF of
    // the authority is opened.
    cfg.danfseNacional = false;
    QStringList impressos;
    ui.imprime = [&] {
        // The provider's data are read at the moment of printing. The company's data are there
        // just for that time, so reading them after the call would show the note without them.
        const auto& p = nfse.NotasFiscais().Items(0).NFSe().Prestador;
        impressos << QStringList {p.RazaoSocial, p.IdentificacaoPrestador.InscricaoMunicipal, p.Contato.Telefone,
                                  p.Endereco.Endereco, p.Endereco.xMunicipio}
                         .join(u'|');
    };
    // The RPS's preview when it is made, then the authorised note's page (its issuer's phone its own, its address
    // not given).
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    EXPECT_EQ(impressos, QStringList {QStringLiteral("OFICINA TESTE|123456|1133334444|RUA A|São Paulo")});
    // After the preview the fields are empty again. If they stayed, the following transmission
    // would carry name and phone in the DPS.
    const auto& feita = nfse.NotasFiscais().Items(0).NFSe().Prestador;
    EXPECT_TRUE(feita.RazaoSocial.isEmpty() && feita.Contato.Telefone.isEmpty()) << "the note itself is left as made";
    impressos.clear();
    // With a phone given, nfseDe writes it in place of the address. The printed page then has to
    // mix sources: phone from the authority, street from the company row.
    autoriza(QStringLiteral("1"), QStringLiteral("1140041234"));
    ASSERT_TRUE(transmite_nfse(*conn, nfse, 1, cfg, ui)) << erro.toStdString() << alertas.join(u'\n').toStdString();
    // The national DPS must leave without municipal registration, company name or phone, although
    // the page printed from the same component shows all three.
    EXPECT_FALSE(dps.contains(QLatin1String("<IM>")) || dps.contains(QLatin1String("OFICINA TESTE"))
                 || dps.contains(QLatin1String("<fone>")))
        << dps.toStdString();
    // The spelling tells the sources apart: "Oficina Teste" is the authority's, while the company
    // row has it in capitals. Registration and street come from the row because the NFS-e did not
    // give them.
    EXPECT_EQ(impressos, QStringList {QStringLiteral("Oficina Teste|123456|1140041234|RUA A|São Paulo")});
}

TEST_F(EmissaoNfse, BoletosDosTitulosComONumeroDoBanco)
{
    // Two instalments charged by BOLETO, and one bank whose code 4 is expected later in the
    // titles.
    b->sql("update condicaopag set cobranca = 'BOLETO', parcelas = 2; insert into bancos (codigo, banco) values (4, 'BANCO TESTE')");
    QStringList boletos;
    // The title's id is not predictable, so the text holds 1 for a positive id and 0 otherwise. In
    // "4 1 nfse_102-1.pdf" the 4 is the bank and the 1 is that check.
    ui.geraBoleto = [&](int banco, int titulo, const QString& arquivo) {
        boletos << QStringLiteral("%1 %2 %3").arg(banco).arg(titulo > 0).arg(QFileInfo(arquivo).fileName());
    };
    // A default bank that is not an account: the note and its titles stay, no boleto.
    cfg.bancoPadrao = QStringLiteral("OUTRO");
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    autoriza(QStringLiteral("1"));
    // False here does not mean that the note failed: it is authorised and its two titles exist,
    // but the boletos could not be made. A caller must not take this result as leave to transmit
    // again.
    EXPECT_FALSE(transmite_nfse(*conn, nfse, 1, cfg, ui));
    EXPECT_EQ(alertas.last(), QStringLiteral("Alerta: Banco padrão nas configurações locais inválido"));
    EXPECT_EQ(nota(), QStringLiteral("AUTORIZADA|1|101|50|t"));
    // The titles stay without a number at the bank, which distinguishes them from the ones of the
    // second note.
    EXPECT_EQ(b->value("select count(*) from contas_receber where numero_no_banco is null"), QStringLiteral("2"));
    EXPECT_TRUE(boletos.isEmpty());

    // Another order's note, the bank chosen in the picker: each title numbered at the bank, one PDF each.
    b->sql("insert into os (id_os, id_cliente, situacao) values (6, 7, 'FECHADA');"
           "insert into nf_servico (id_nf_servico, id_os, id_cliente, descricao, id_codigo_trib_mun, id_item_lista_servico,"
           " natureza_operacao, total_servicos, issqn, aliquota, status, cliente_nome, cliente_identificacao,"
           " cliente_documento, cliente_endereco, cliente_numero, cliente_bairro, cliente_cep, cliente_cidade, cliente_uf,"
           " cliente_cod_mun_ibge, id_trib_nfse, id_condicao_pagamento)"
           " select 2, 6, id_cliente, descricao, id_codigo_trib_mun, id_item_lista_servico, natureza_operacao, total_servicos,"
           " issqn, aliquota, 'NAO TRANSMITIDA', cliente_nome, cliente_identificacao, cliente_documento, cliente_endereco,"
           " cliente_numero, cliente_bairro, cliente_cep, cliente_cidade, cliente_uf, cliente_cod_mun_ibge, id_trib_nfse,"
           " id_condicao_pagamento from nf_servico where id_nf_servico = 1");
    // An empty default bank makes the code ask through escolheBanco; a filled one, as above, is
    // used or rejected without asking.
    cfg.bancoPadrao.clear();
    ui.escolheBanco = []() -> std::optional<QString> { return QStringLiteral("BANCO TESTE"); };
    ASSERT_EQ(gera_nfse(*conn, nfse, 2, cfg, ui), 102);
    // The authority's number is 2 while the RPS is 102. The titles below are named after the
    // first, S2-001, and the PDF files after the second, nfse_102-1.pdf.
    autoriza(QStringLiteral("2"));
    ASSERT_TRUE(transmite_nfse(*conn, nfse, 2, cfg, ui)) << alertas.join(u'\n').toStdString();
    EXPECT_EQ(boletos, (QStringList {QStringLiteral("4 1 nfse_102-1.pdf"), QStringLiteral("4 1 nfse_102-2.pdf")}));
    // The order number is compared as text because that is how contas_receber keeps it.
    EXPECT_EQ(b->value("select string_agg(titulo || ' ' || id_banco || ' ' || boleto, ',' order by titulo) from contas_receber"
                       " where id_os = '6'"),
              QStringLiteral("S2-001 4 GERADO,S2-002 4 GERADO"));
    // Counting distinct numbers shows that the two titles did not receive the same one at the
    // bank.
    EXPECT_EQ(b->value("select count(distinct numero_no_banco) from contas_receber where id_os = '6'"), QStringLiteral("2"));
}

TEST_F(EmissaoNfse, RecusaMostraOErroENaoGravaEONumeroNaoVolta)
{
    // A refusal by the authority is a definite answer: the note goes back to untransmitted and can
    // be generated again, in contrast to a lost answer, which leaves it in transmission.
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    servidor.responder(QStringLiteral("GerarNFSe/nfse"), Transporte::Json,
                       json({{"erros", QJsonArray {QJsonObject {{"Codigo", QStringLiteral("E0312")},
                                                                {"Descricao", QStringLiteral("CNPJ do prestador inválido")}}}}}),
                       400);
    EXPECT_FALSE(transmite_nfse(*conn, nfse, 1, cfg, ui));
    // The user gets the description from the answer's error list, without its code.
    EXPECT_EQ(erro, QStringLiteral("CNPJ do prestador inválido"));
    // The refused RPS is not in the note's row, as the missing field shows; numbers drawn are kept
    // in nf_servico_numeracao.
    EXPECT_EQ(nota(), QStringLiteral("NAO TRANSMITIDA|f"));
    // Titles follow from an authorisation, so after a refusal the receivables have to be empty.
    EXPECT_EQ(b->value("select count(*) from contas_receber"), QStringLiteral("0"));
    // The refused number reached the authority: the next generation draws another.
    EXPECT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 102);
}

TEST_F(EmissaoNfse, SandboxSoNumBancoDeTeste)
{
    // Environment 2 with a company not marked as a test base: the transmission has to stop before
    // it even asks which status to simulate.
    cfg.ambiente = 2;
    int escolhas = 0;
    // The counter is what proves that the question was not put; the result alone could also be
    // false because of the chosen status.
    ui.statusSandbox = [&]() -> std::optional<QString> {
        ++escolhas;
        return QStringLiteral("AUTORIZADA");
    };
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    EXPECT_FALSE(transmite_nfse(*conn, nfse, 1, cfg, ui));
    EXPECT_EQ(escolhas, 0);
    EXPECT_EQ(nota(), QStringLiteral("NAO TRANSMITIDA|f"));
    EXPECT_EQ(b->value("select count(*) from contas_receber"), QStringLiteral("0"));

    // The mark in the company row is the second condition; environment 2 and this mark together
    // open the sandbox.
    b->sql("update empresa set nfse_base_teste = 'SIM'");
    // A simulated rejection returns false, yet the same generated note can be transmitted right
    // after it and keeps RPS 101: no new gera_nfse is needed between the two calls.
    ui.statusSandbox = []() -> std::optional<QString> { return QStringLiteral("REJEITADA"); };
    EXPECT_FALSE(transmite_nfse(*conn, nfse, 1, cfg, ui));
    ui.statusSandbox = []() -> std::optional<QString> { return QStringLiteral("AUTORIZADA"); };
    EXPECT_TRUE(transmite_nfse(*conn, nfse, 1, cfg, ui));
    // There is no authority to give a number in the sandbox, so the note takes its RPS, 101, as
    // number too.
    EXPECT_EQ(b->value("select concat_ws('|', status, numero, rps) from nf_servico where id_nf_servico = 1"),
              QStringLiteral("AUTORIZADA|101|101"));
    EXPECT_TRUE(servidor.pedidos().isEmpty()) << "the sandbox calls no service";
}

TEST_F(EmissaoNfse, AutorizacaoCujaLinhaFalhaFicaPendenteComONumero)
{
    // Covers the gap between the authority's yes and the local write. The authorisation cannot be
    // undone, so it must survive in the pending table even when the note's row refuses it.
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    // Another row holds the number the authority gives back, so the note's row cannot take it.
    b->sql("insert into nf_servico (id_nf_servico, rps, descricao) values (50, 101, 'AJUSTE')");
    autoriza(QStringLiteral("1"));
    // The failure to write comes out as an exception and not as false, so it cannot be confused
    // with a refusal. The cast drops the unused result.
    EXPECT_ANY_THROW((void)transmite_nfse(*conn, nfse, 1, cfg, ui));
    // The pending row holds what is needed to finish later without the authority: RPS, number and
    // key.
    EXPECT_EQ(b->value("select concat_ws('|', rps, numero, length(chave)) from nf_servico_autorizacoes_pendentes"),
              QStringLiteral("101|1|50"));
    // The note stays in transmission and not back in the list to be sent, since sending again
    // would ask for a second NFS-e of the same service.
    EXPECT_EQ(nota(), QStringLiteral("EM TRANSMISSAO|f"));
    EXPECT_EQ(b->value("select count(*) from contas_receber"), QStringLiteral("0")) << "titles only with the authorised row";
    // The note is authorised: nothing is generated or sent again while its row waits to be written.
    alertas.clear();
    // The count is taken here to show that the following attempt stops at the pending row without
    // any request.
    const int pedidos = int(servidor.pedidos().size());
    EXPECT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 0);
    ASSERT_EQ(alertas.size(), 1);
    EXPECT_TRUE(alertas[0].startsWith(QStringLiteral("Alerta: A NFS-e desta nota já foi autorizada, mas não foi possível gravá-la")))
        << alertas[0].toStdString();
    EXPECT_EQ(servidor.pedidos().size(), pedidos);
    // With the conflicting row gone the same write can succeed. retomaAutorizacoesPendentesNfse
    // returns the failures, so an empty list means that everything pending was recorded.
    b->sql("delete from nf_servico where id_nf_servico = 50");
    EXPECT_TRUE(retomaAutorizacoesPendentesNfse(*conn).isEmpty());
    EXPECT_EQ(nota(), QStringLiteral("AUTORIZADA|1|101|50|t"));
    EXPECT_EQ(b->value("select count(*) from nf_servico_autorizacoes_pendentes"), QStringLiteral("0"));
    // The instalments are made by the resumed recording, together with the authorised row.
    EXPECT_EQ(b->value("select string_agg(titulo, ' ' order by titulo) from contas_receber"), QStringLiteral("S1-001 S1-002 S1-003"));
}

TEST_F(EmissaoNfse, CancelamentoEnviaAJustificativaEUmaRecusaNaoMudaNada)
{
    // The key of number 1 is the one put in the row, and it is also part of the service addresses
    // registered below.
    const QString k = chave(QStringLiteral("1"));
    // The row is put straight into the authorised state, so this test does not depend on a
    // transmission.
    b->sql(QStringLiteral("update nf_servico set status = 'AUTORIZADA', numero = '1', rps = 101, chave = '%1'").arg(k).toUtf8().constData());
    // The XML is placed where a transmission leaves it, under the note's number, since a
    // cancellation works with the kept note.
    QDir().mkpath(cfg.caminhoDfe + QStringLiteral("nfse"));
    QFile xml(cfg.caminhoDfe + QStringLiteral("nfse/1-nfse.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<NFSe/>");
    xml.close();
    // The component is set to production on purpose while the configuration says 2. The call has
    // to align the component with the configuration before it sends, which is checked after the
    // refusal below.
    nfse.Configuracoes().WebServices().Ambiente = kiv::fiscal::TZUDaTipoAmbiente::taProducao;
    cfg.ambiente = 2;

    // The text has exactly 14 characters, one short of the limit; "Serviço lançado", used from
    // here on, has exactly 15. takeLast removes the alert, so later comparisons start from an
    // empty list.
    EXPECT_FALSE(cancelaNfse(*conn, nfse, 1, QStringLiteral("14 caracteres."), cfg, ui));
    EXPECT_EQ(alertas.takeLast(), QStringLiteral("Alerta: Justificativa precisa ter pelo menos 15 caracteres"));

    // A municipal provider is not served here: said so, nothing sent, nothing changed.
    b->sql("update empresa set provedor_nfse = 'PROOUTRO'");
    EXPECT_FALSE(cancelaNfse(*conn, nfse, 1, QStringLiteral("Serviço lançado"), cfg, ui));
    EXPECT_EQ(alertas.takeLast(), QStringLiteral("Alerta: O provedor de NFS-e da empresa (PROOUTRO) é municipal: o sistema só emite e"
                                                 " consulta NFS-e do padrão nacional (PROPADRAONACIONAL); de uma NFS-e"
                                                 " municipal, reimprime e cancela a nota guardada na pasta. Nada foi enviado"
                                                 " nem alterado."));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(b->value("select status from nf_servico"), QStringLiteral("AUTORIZADA"));
    b->sql("update empresa set provedor_nfse = 'PROPADRAONACIONAL'");

    // The event is posted under the note's key; the same path answers first with a refusal and
    // later with the registered event.
    const QString servico = QStringLiteral("EnviarEvento/nfse/") + k + QStringLiteral("/eventos");
    servidor.responder(servico, Transporte::Json,
                       json({{"erros", QJsonArray {QJsonObject {{"Codigo", QStringLiteral("E1235")},
                                                                {"Descricao", QStringLiteral("Prazo de cancelamento esgotado")}}}}}),
                       400);
    EXPECT_FALSE(cancelaNfse(*conn, nfse, 1, QStringLiteral("Serviço lançado"), cfg, ui));
    // The order matters to the user: first that the note was not cancelled, then the authority's
    // reason, then the remark that no event came back.
    EXPECT_EQ(alertas, (QStringList {QStringLiteral("Alerta: Nota não cancelada"), QStringLiteral("Erro: Prazo de cancelamento esgotado"),
                                     QStringLiteral("Erro: Não foi retornado nenhum Evento. (HTTP 400)")}));
    // A refused cancellation leaves the note valid, and the row must say the same.
    EXPECT_EQ(b->value("select status from nf_servico"), QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(nfse.Configuracoes().WebServices().Ambiente, kiv::fiscal::TZUDaTipoAmbiente::taHomologacao)
        << "outside production the event never goes to the production service";

    alertas.clear();
    // After a send without confirmation the API is asked first; it has no cancellation of the note.
    servidor.responder(QStringLiteral("ConsultarEvento/nfse/") + k + QStringLiteral("/eventos/101101/001"), Transporte::Json,
                       json({{"erros", QJsonArray {QJsonObject {{"Codigo", QStringLiteral("E404")},
                                                                {"Descricao", QStringLiteral("Evento não encontrado")}}}}}),
                       404);
    // Receives the unpacked event request, so that its contents can be checked after the call.
    QString pedido;
    // The captures are by reference, which holds here because the call that triggers the handler
    // runs while this test's variables are alive.
    servidor.responder(servico, Transporte::Json, [&](const PedidoMunicipal& p) {
        pedido = FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "pedidoRegistroEventoXmlGZipB64");
        return json({{"eventoXmlGZipB64",
                      FakeServidorMunicipal::documentoNacional(
                          QStringLiteral("<evento xmlns=\"%1\" versao=\"1.01\"><infEvento Id=\"EVT%2101101001\"><verAplic>1</verAplic>"
                                         "<ambGer>2</ambGer><nSeqEvento>1</nSeqEvento><dhProc>2025-03-06T09:00:00-03:00</dhProc>"
                                         "<nDFe>1</nDFe><pedRegEvento versao=\"1.01\"><infPedReg><chNFSe>%2</chNFSe></infPedReg>"
                                         "</pedRegEvento></infEvento></evento>")
                              .arg(kNs, k))}});
    });
    EXPECT_TRUE(cancelaNfse(*conn, nfse, 1, QStringLiteral("Serviço lançado"), cfg, ui)) << alertas.join(u'\n').toStdString();
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta: Nota cancelada com sucesso")});
    EXPECT_EQ(b->value("select status from nf_servico"), QStringLiteral("CANCELADA"));
    // The accents are taken off the justification before it goes into the event: "Serviço lançado"
    // travels as "Servico lancado". The length check above concerned the text as typed.
    EXPECT_TRUE(pedido.contains(QLatin1String("<xMotivo>Servico lancado</xMotivo>"))) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(QLatin1String("<tpAmb>2</tpAmb>")));
    // As with authorisations, an attempt leaves a pending mark until its outcome is known; after
    // the confirmed cancellation none may remain.
    EXPECT_EQ(b->value("select count(*) from nf_servico_cancelamentos_pendentes"), QStringLiteral("0"));
}

// The API registered the cancellation but its answer was lost: the next attempt asks it before sending, and two
// stations never send at once.
TEST_F(EmissaoNfse, CancelamentoSemRespostaPerguntaAntesDeEnviarDeNovo)
{
    // Key, row and kept XML are prepared as in the previous test, so the cancellation starts from
    // an authorised note.
    const QString k = chave(QStringLiteral("1"));
    b->sql(QStringLiteral("update nf_servico set status = 'AUTORIZADA', numero = '1', rps = 101, chave = '%1'").arg(k).toUtf8().constData());
    QDir().mkpath(cfg.caminhoDfe + QStringLiteral("nfse"));
    QFile xml(cfg.caminhoDfe + QStringLiteral("nfse/1-nfse.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<NFSe/>");
    xml.close();
    // Two addresses are watched: the one that registers the event and the one that asks for it.
    // The difference between their counts shows whether the code asked or sent.
    const QString servico = QStringLiteral("EnviarEvento/nfse/") + k + QStringLiteral("/eventos");
    const QString consulta = QStringLiteral("ConsultarEvento/nfse/") + k + QStringLiteral("/eventos/101101/001");
    const QString motivo = QStringLiteral("Serviço lançado");
    // Evaluated anew at each use, so it gives the number of events posted so far.
    const auto enviados = [&] { return servidor.pedidos(servico).size(); };

    {
        // A session of its own plays the other station. The lock key is the pair of a name's hash
        // and the note's id, 1, so it blocks this note and not others.
        auto outra = kiv::shell::testing::conexaoTeste(b->db);
        ASSERT_TRUE(outra->selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('nf_servico_transmissao'), 1)")).toBool());
        // The station that finds the lock taken gives up at once with an alert; waiting would
        // freeze its screen for as long as the other one talks to the API.
        EXPECT_FALSE(cancelaNfse(*conn, nfse, 1, motivo, cfg, ui));
        // (a station at the API with the note that wrote no name: none is made up)
        EXPECT_EQ(alertas.takeLast(), QStringLiteral("Alerta: Outra estação está tratando esta NFS-e com a autoridade neste"
                                                     " momento. Aguarde e tente de novo."));
        EXPECT_EQ(enviados(), 0u);
        // Let go before the connection closes: the server drops a closed session's locks only when it gets to it.
        ASSERT_TRUE(outra->selectValue(QStringLiteral("select pg_advisory_unlock(hashtext('nf_servico_transmissao'), 1)")).toBool());
    }

    // The connection is cut during the send, so the caller cannot tell whether the API registered
    // the event. The status therefore remains authorised and the attempt is remembered.
    servidor.derrubar(servico);
    EXPECT_FALSE(cancelaNfse(*conn, nfse, 1, motivo, cfg, ui));
    EXPECT_EQ(b->value("select status from nf_servico"), QStringLiteral("AUTORIZADA"));
    ASSERT_EQ(enviados(), 1u);

    // The query fails with a 500: the user is asked, a no sends nothing.
    servidor.responder(consulta, Transporte::Json, QStringLiteral("<html>erro</html>"), 500);
    QStringList perguntas;
    // The user refuses here. This replaces the fixture's default yes, which would have let the
    // second event go out.
    ui.confirma = [&](const QString& p) {
        perguntas << p;
        return false;
    };
    alertas.clear();
    EXPECT_FALSE(cancelaNfse(*conn, nfse, 1, motivo, cfg, ui));
    // One question, naming the national environment, is enough: the query failed, so the program
    // knows nothing and the decision is the user's.
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].contains(QLatin1String("ao ambiente nacional"))) << perguntas[0].toStdString();
    EXPECT_EQ(enviados(), 1u);

    // The API holds the cancellation: recorded, nothing sent again.
    servidor.responder(consulta, Transporte::Json,
                       json({{"eventoXmlGZipB64",
                              FakeServidorMunicipal::documentoNacional(
                                  QStringLiteral("<evento xmlns=\"%1\" versao=\"1.01\"><infEvento Id=\"EVT%2\"><verAplic>1</verAplic>"
                                                 "<ambGer>2</ambGer><nSeqEvento>1</nSeqEvento><dhProc>2025-03-06T09:00:00-03:00</dhProc>"
                                                 "<nDFe>1</nDFe><pedRegEvento versao=\"1.01\"><infPedReg><chNFSe>%3</chNFSe>"
                                                 "<e101101><xDesc>Cancelamento de NFS-e</xDesc><cMotivo>1</cMotivo><xMotivo>x</xMotivo></e101101>"
                                                 "</infPedReg></pedRegEvento></infEvento></evento>")
                                      .arg(kNs, k + QStringLiteral("101101001"), k))}}));
    alertas.clear();
    EXPECT_TRUE(cancelaNfse(*conn, nfse, 1, motivo, cfg, ui)) << alertas.join(u'\n').toStdString();
    EXPECT_EQ(b->value("select status from nf_servico"), QStringLiteral("CANCELADA"));
    // Still the one send that was cut off: the cancellation was learnt from the query.
    EXPECT_EQ(enviados(), 1u);
    // Two queries in all, the one that failed with 500 and the one that brought the event. The
    // first attempt made none, since there was no earlier send to ask about.
    EXPECT_EQ(servidor.pedidos(consulta).size(), 2u);
    EXPECT_EQ(b->value("select count(*) from nf_servico_cancelamentos_pendentes"), QStringLiteral("0"));
}

// Recovers a note from its key alone: the NFS-e is fetched, and row, file and titles are made from
// it as if the transmission had ended normally.
TEST_F(EmissaoNfse, SegundaViaPelaChave)
{
    // The number 7 differs from the RPS 101, so the checks can tell which of them reached the row,
    // the file name and the titles.
    const QString k = chave(QStringLiteral("7"));
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    // The authority's document has to contain this note's own DPS, so the XML is generated again
    // from the component and embedded by nfseDe.
    const QString xmlRps = nfse.NotasFiscais().Items(0).GerarXML();
    servidor.responder(QStringLiteral("ConsultarNFSePorChave/nfse/") + k, Transporte::Json,
                       json({{"chaveAcesso", k}, {"nfseXmlGZipB64", FakeServidorMunicipal::documentoNacional(nfseDe(xmlRps, k, QStringLiteral("7")))}}));
    segundaViaNfse(*conn, nfse, 1, QString(), cfg, ui);
    EXPECT_TRUE(servidor.pedidos().isEmpty()) << "no key, nothing asked";
    segundaViaNfse(*conn, nfse, 1, k, cfg, ui);
    // Number 7 comes from the document, 101 is the RPS drawn above.
    EXPECT_EQ(nota(), QStringLiteral("AUTORIZADA|7|101|50|t")) << alertas.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(cfg.caminhoDfe + QStringLiteral("nfse/7-nfse.xml")));
    // The order's receivables come with the recorded note, as after a transmission, and only once.
    EXPECT_EQ(b->value("select string_agg(titulo || '=' || valor, ' ' order by titulo) from contas_receber where id_nf_servico = 1"),
              QStringLiteral("S7-001=33.34 S7-002=33.33 S7-003=33.33"));
    // The answer is registered once more for the second request.
    servidor.responder(QStringLiteral("ConsultarNFSePorChave/nfse/") + k, Transporte::Json,
                       json({{"chaveAcesso", k}, {"nfseXmlGZipB64", FakeServidorMunicipal::documentoNacional(nfseDe(xmlRps, k, QStringLiteral("7")))}}));
    segundaViaNfse(*conn, nfse, 1, k, cfg, ui);
    // Asking for the copy again must find the three titles and leave them, otherwise the customer
    // would owe twice.
    EXPECT_EQ(b->value("select count(*) from contas_receber"), QStringLiteral("3"));
}

// ---- against the national API as it answers -------------------------------------------------------------

class EmissaoNfseApi : public EmissaoNfse {
protected:
    // A note like note 1, of order `os` (0: none), with the given id.
    void novaNota(int id, int os)
    {
        // Copies the data columns of note 1, but neither number, RPS, key nor the ref_ columns,
        // and sets the status anew. So it can be used after note 1 has been authorised and still
        // gives a note to transmit.
        b->sql(QStringLiteral("insert into nf_servico (id_nf_servico, id_os, id_cliente, descricao, id_codigo_trib_mun,"
                              " id_item_lista_servico, natureza_operacao, total_servicos, issqn, aliquota, status, cliente_nome,"
                              " cliente_identificacao, cliente_documento, cliente_endereco, cliente_numero, cliente_bairro,"
                              " cliente_cep, cliente_cidade, cliente_uf, cliente_cod_mun_ibge, id_trib_nfse, id_condicao_pagamento)"
                              " select %1, %2, id_cliente, descricao, id_codigo_trib_mun, id_item_lista_servico, natureza_operacao,"
                              " total_servicos, issqn, aliquota, 'NAO TRANSMITIDA', cliente_nome, cliente_identificacao,"
                              " cliente_documento, cliente_endereco, cliente_numero, cliente_bairro, cliente_cep, cliente_cidade,"
                              " cliente_uf, cliente_cod_mun_ibge, id_trib_nfse, id_condicao_pagamento from nf_servico"
                              " where id_nf_servico = 1")
                   .arg(id)
                   .arg(os > 0 ? QString::number(os) : QStringLiteral("null"))
                   .toUtf8()
                   .constData());
    }
    // With nulls left out by concat_ws, a note that has not been authorised shows just its status,
    // which is why several tests compare the beginning of this text.
    QString linhaDa(int id)
    {
        return b->value(QStringLiteral("select concat_ws('|', status, numero, rps, chave) from nf_servico where id_nf_servico = %1")
                            .arg(id)
                            .toUtf8()
                            .constData());
    }
    // Rebuilds the identifier under which the API files a DPS: DPS followed by the digits of the
    // component's own id. It has to be read after gera_nfse, which puts the note in the component.
    static QString dpsDaNota(TZUDaNFSeX& c)
    {
        return QStringLiteral("DPS") + QString(c.NotasFiscais().Items(0).NFSe().InfID.ID).remove(QRegularExpression(QStringLiteral("\\D")));
    }

    // Plays the national API on the fixture's server. It is built from servidor, a member of the
    // base class, which already exists when this member is initialised.
    FakeApiNacional api {servidor};
};

// Runs the ways an answer can be lost and demands the same end for all: one NFS-e, with its key in
// the row, whether it is settled by the first call or by the next.
TEST_F(EmissaoNfseApi, RespostaPerdidaDaUmaSoNotaComAChaveNaLinha)
{
    using F = FakeApiNacional::Falha;
    // The names of the failures say whether the API acted before failing. When it acted, the note
    // exists there and must be found; when it did not, the DPS has to go again.
    struct Caso {
        const char* nome;
        F emissao;
        std::optional<F> consulta;  // the query right after the loss fails too
        bool daPrimeiraVez;         // settled by the first "Transmitir"
    };
    const Caso casos[] = {
        {"resposta derrubada depois de autorizar", F::DerrubarDepoisDeAgir, std::nullopt, true},
        {"503 depois de autorizar", F::Erro503DepoisDeAgir, std::nullopt, true},
        {"corpo cortado", F::CortarCorpoDepoisDeAgir, std::nullopt, true},
        {"resposta depois do prazo", F::AtrasarDepoisDeAgir, std::nullopt, true},
        {"a consulta logo depois também cai", F::DerrubarDepoisDeAgir, F::DerrubarSemAgir, false},
        {"503 sem receber: a DPS vai de novo com o mesmo número", F::Erro503SemAgir, std::nullopt, false},
    };
    // The ids start at 11, clear of note 1, and one database serves all cases, so the totals after
    // the loop count them together.
    int id = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novaNota(++id, 0);
        const int rps = gera_nfse(*conn, nfse, id, cfg, ui);
        ASSERT_GT(rps, 100) << alertas.join(u'\n').toStdString();
        // Taken before sending, since it is the name by which the API is asked afterwards what it
        // holds.
        const QString dps = dpsDaNota(nfse);
        // The API is shared by all cases, so what it received is measured as a difference.
        const int recebidas = api.dpsRecebidas();
        // The failure is armed after the generation and before the transmission, so it hits the
        // post of this DPS.
        api.falhar(QStringLiteral("POST /nfse"), c.emissao);
        if (c.consulta)
            api.falhar(QStringLiteral("GET /dps"), *c.consulta);
        // The case of the late answer needs a deadline that expires: 600 keeps it short, while the
        // others get 5000 so that a slow machine does not produce a timeout of its own. The value
        // is put back right after the call.
        nfse.Configuracoes().WebServices().setTimeOut(c.emissao == F::AtrasarDepoisDeAgir ? 600 : 5000);
        erro.clear();
        const bool primeira = transmite_nfse(*conn, nfse, id, cfg, ui);
        nfse.Configuracoes().WebServices().setTimeOut(5000);
        EXPECT_EQ(primeira, c.daPrimeiraVez) << erro.toStdString();
        // The unsettled cases must leave a note in transmission and tell the user so. Returning it
        // to untransmitted would allow a new number and with it a second NFS-e.
        if (!primeira) {
            EXPECT_TRUE(linhaDa(id).startsWith(QStringLiteral("EM TRANSMISSAO"))) << linhaDa(id).toStdString();
            EXPECT_TRUE(erro.contains(QStringLiteral("fica em transmissão"))) << erro.toStdString();
            // The next "NFS-e" builds the same RPS, and "Transmitir" asks before it sends.
            ASSERT_EQ(gera_nfse(*conn, nfse, id, cfg, ui), rps);
            // Equal identifiers make the resend harmless: the authority recognises a DPS it
            // already has by this id.
            EXPECT_EQ(dpsDaNota(nfse), dps);
            EXPECT_TRUE(transmite_nfse(*conn, nfse, id, cfg, ui)) << erro.toStdString();
        }
        // The expected key is asked of the API and not of the program, so the row is compared with
        // what the authority holds.
        const QString chave = api.chaveDaDps(dps);
        ASSERT_EQ(chave.size(), 50);
        // This holds for the last case too: its first post ended in 503 without being received, so
        // just the second one counts.
        EXPECT_EQ(api.dpsRecebidas(), recebidas + 1) << "one DPS reached the authority";
        EXPECT_EQ(api.dpsAutorizadas().count(dps), 1);
        // The NFS-e number is read out of the key, which lets the row be checked even where the
        // answer with the document never arrived.
        EXPECT_EQ(linhaDa(id), QStringLiteral("AUTORIZADA|%1|%2|%3").arg(NumeroNFSeDaChave(chave)).arg(rps).arg(chave));
        EXPECT_TRUE(QFile::exists(cfg.caminhoDfe + QStringLiteral("nfse/") + NumeroNFSeDaChave(chave) + QStringLiteral("-nfse.xml")));
    }
    // One authorised DPS for each of the six cases; a seventh would mean that some retry had
    // created a note of its own.
    EXPECT_EQ(api.dpsAutorizadas().size(), 6) << "one NFS-e per note";
    EXPECT_EQ(b->value("select count(*) from nf_servico where status = 'EM TRANSMISSAO'"), QStringLiteral("0"));
}

TEST_F(EmissaoNfseApi, DpsJaExistenteAdotaAChaveDoComplemento)
{
    // Here even the query gives the wrong impression: it says not found about a DPS the authority
    // has taken. The way out is the refusal of the duplicate, whose text carries the existing key.
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    const QString dps = dpsDaNota(nfse);
    // The answer is lost and the query that follows finds nothing (the authority had not indexed it yet).
    api.falhar(QStringLiteral("POST /nfse"), FakeApiNacional::Falha::DerrubarDepoisDeAgir);
    // This answer is registered for the query's exact address and so replaces what the API would
    // have said for this DPS.
    const QString consulta = QStringLiteral("ConsultarNFSeRps/dps/") + dps;
    servidor.responder(consulta, Transporte::Json, QStringLiteral("{\"title\":\"Not Found\",\"status\":404}"), 404);
    // Not found right after a lost answer is not taken as proof that nothing arrived, so the note
    // remains in transmission.
    EXPECT_FALSE(transmite_nfse(*conn, nfse, 1, cfg, ui));
    // Next attempt: asked again (404 again), sent again under the same DPS: "E0014 DPS já existe" names the key.
    servidor.responder(consulta, Transporte::Json, QStringLiteral("{\"title\":\"Not Found\",\"status\":404}"), 404);
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    EXPECT_TRUE(transmite_nfse(*conn, nfse, 1, cfg, ui)) << erro.toStdString();
    // Two posts reached the API but one DPS is authorised: the second was recognised as the same
    // document.
    EXPECT_EQ(api.dpsRecebidas(), 2);
    EXPECT_EQ(api.dpsAutorizadas(), QStringList {dps});
    // The key in the row is that of the first authorisation, adopted from the refusal's text.
    EXPECT_EQ(b->value("select chave from nf_servico where id_nf_servico = 1"), FakeApiNacional::chave(1));
    EXPECT_EQ(nota(), QStringLiteral("AUTORIZADA|1|101|50|t"));
    // A note adopted this way gets its instalments like any other.
    EXPECT_EQ(b->value("select count(*) from contas_receber where id_nf_servico = 1"), QStringLiteral("3"));
}

TEST_F(EmissaoNfseApi, DuasEstacoesNumaNotaUmaDpsEAOutraSabeQuem)
{
    // A second station needs a component, a connection and a configuration of its own; the lock
    // between stations works across database sessions.
    TZUDaNFSeX outro;
    configura(outro);
    auto conn2 = kiv::shell::testing::conexaoTeste(b->db);
    ConfiguracaoNfse cfg2 = cfg;
    cfg2.estacao = QStringLiteral("BALCAO-2");
    QStringList alertas2;
    InteracaoNfse ui2 = ui;
    // ui2 starts as a copy of ui, so its alerts are redirected to their own list; otherwise the
    // messages of both stations would be mixed.
    ui2.alerta = [&](const QString& t, const QString& m) { alertas2 << t + QStringLiteral(": ") + m; };
    // Both stations receive 101 because the number belongs to the note: while it is unspent,
    // generating again gives the same one.
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    ASSERT_EQ(gera_nfse(*conn2, outro, 1, cfg2, ui2), 101) << "both opened the transmission";

    // The API holds the answer back, which keeps the first station inside its call for as long as
    // the test needs. It has to be set before the thread starts.
    api.segurar(QStringLiteral("POST /nfse"));
    bool autorizada = false;
    std::thread estacao1([&] { autorizada = transmite_nfse(*conn, nfse, 1, cfg, ui); });
    // Waits until the DPS is at the API. From here on the first station surely holds the note, so
    // the second one's attempts cannot come too early.
    api.esperarChegada();
    // Both ways in are tried while the note is held, transmitting and generating, and each has to
    // end in an alert without a request.
    EXPECT_FALSE(transmite_nfse(*conn2, outro, 1, cfg2, ui2));
    EXPECT_EQ(gera_nfse(*conn2, outro, 1, cfg2, ui2), 0);
    api.soltar();
    // The result and the first station's lists are written by that thread, so they are read after
    // the join.
    estacao1.join();
    ASSERT_EQ(alertas2.size(), 2);
    // The time is checked by its form alone, as it is the moment at which the first station began.
    for (const QString& a : alertas2)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Alerta: Esta NFS-e está sendo transmitida pela estação CAIXA-1 desde"
                                                      " \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\."))
                        .match(a)
                        .hasMatch())
            << a.toStdString();
    EXPECT_TRUE(autorizada) << erro.toStdString();
    EXPECT_EQ(api.dpsRecebidas(), 1);
    EXPECT_EQ(nota(), QStringLiteral("AUTORIZADA|1|101|50|t"));
    // Station and start time are cleared when the transmission ends; concat_ws over two nulls
    // gives the empty text. Left in place they would name a holder that no longer exists.
    EXPECT_EQ(b->value("select concat_ws('|', transmissao_estacao, transmissao_inicio) from nf_servico where id_nf_servico = 1"),
              QString());
    alertas2.clear();
    // The second station still has the note open in its component. It must read the row again
    // before sending, and this is what tells it that the note is done.
    EXPECT_FALSE(transmite_nfse(*conn2, outro, 1, cfg2, ui2));
    EXPECT_EQ(alertas2, QStringList {QStringLiteral("Alerta: Nota já autorizada.")});
    EXPECT_EQ(b->value("select count(*) from contas_receber"), QStringLiteral("3"));
}

// Eight stations press "NFS-e" on one note at once: one RPS number for all. Then all press "Transmitir" at once:
// one DPS goes out, and each other station is told which station is sending it and since when.
TEST_F(EmissaoNfseApi, OitoEstacoesNumaNotaUmRpsEUmaDps)
{
    // The number of stations also sizes the latch below and, less one, the answers waited for.
    constexpr int n = 8;
    // Everything a station owns is kept together, and one thread uses it, so the stations meet in
    // the database and at the API alone.
    struct Estacao {
        std::unique_ptr<Connection> conn;
        TZUDaNFSeX nfse;
        ConfiguracaoNfse cfg;
        InteracaoNfse ui;
        QStringList alertas;
        int rps = 0;
        bool autorizada = false;
    };
    // The vector gets its final size here. The callbacks and threads keep references to its
    // elements, and growing it later would move them.
    std::vector<Estacao> estacoes(n);
    for (int i = 0; i < n; ++i) {
        Estacao& e = estacoes[size_t(i)];
        e.conn = kiv::shell::testing::conexaoTeste(b->db);
        configura(e.nfse);
        e.cfg = cfg;
        e.cfg.estacao = QStringLiteral("CAIXA-%1").arg(i + 1);
        // Alerts, messages and transmission errors go to one list, so that a single entry later
        // means that the station was told one thing in all.
        e.ui.alerta = [&e](const QString& t, const QString& m) { e.alertas << t + QStringLiteral(": ") + m; };
        e.ui.mensagem = [&e](const QString& m) { e.alertas << m; };
        e.ui.erroTransmissao = [&e](const QString& m) { e.alertas << m; };
        e.ui.confirma = [](const QString&) { return true; };
    }
    // Starts one thread for each station and hands the threads back unjoined, since the second
    // round has work to do while they run. The latch and the action are captured by value because
    // this function returns before the threads end.
    const auto todas = [&](std::function<void(Estacao&)> acao) {
        auto largada = std::make_shared<std::latch>(n);
        std::vector<std::thread> t;
        for (Estacao& e : estacoes)
            t.emplace_back([largada, acao, &e] {
                // Each thread stops here until the last has arrived, so the calls start as close
                // together as possible and really compete.
                largada->arrive_and_wait();
                acao(e);
            });
        return t;
    };

    for (auto& t : todas([&](Estacao& e) { e.rps = gera_nfse(*e.conn, e.nfse, 1, e.cfg, e.ui); }))
        t.join();
    for (const Estacao& e : estacoes)
        EXPECT_EQ(e.rps, 101) << e.cfg.estacao.toStdString() << ": " << e.alertas.join(u'|').toStdString();
    // One row with 101 shows that eight simultaneous requests shared a number; the equal results
    // alone would not show numbers drawn and thrown away.
    EXPECT_EQ(b->value("select string_agg(rps::text, ',') from nf_servico_numeracao"), QStringLiteral("101"));

    // The station that takes the note holds its DPS at the API until every other one has been answered.
    api.segurar(QStringLiteral("POST /nfse"));
    // Counter, mutex and condition variable let the main thread learn how many stations have come
    // back from their call.
    std::mutex m;
    std::condition_variable sinal;
    int respondidas = 0;
    auto envios = todas([&](Estacao& e) {
        e.autorizada = transmite_nfse(*e.conn, e.nfse, 1, e.cfg, e.ui);
        // The count changes under the mutex, since the stations end at the same time and the
        // waiting thread reads it.
        std::lock_guard l(m);
        ++respondidas;
        sinal.notify_all();
    });
    api.esperarChegada();
    {
        // Seven of the eight can answer while the API is held, the eighth being the one inside it.
        // The limit of 30 seconds keeps a station that fails to return from hanging the test; the
        // checks below then report it.
        std::unique_lock l(m);
        sinal.wait_for(l, std::chrono::seconds(30), [&] { return respondidas >= n - 1; });
    }
    // Released after the others have been answered, so that none of them can find the note already
    // authorised and get the other message.
    api.soltar();
    for (auto& t : envios)
        t.join();

    // Which station wins is up to the scheduler, so the winner is found here and its name put in
    // the expected alert.
    QString quem;
    for (const Estacao& e : estacoes)
        if (e.autorizada)
            quem = e.cfg.estacao;
    ASSERT_FALSE(quem.isEmpty());
    const QRegularExpression ocupada(QStringLiteral("^Alerta: Esta NFS-e está sendo transmitida pela estação %1 desde"
                                                    " \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\. Aguarde o retorno da autoridade\\.$")
                                         .arg(quem));
    for (const Estacao& e : estacoes) {
        SCOPED_TRACE(e.cfg.estacao.toStdString());
        if (e.cfg.estacao == quem)
            continue;
        EXPECT_FALSE(e.autorizada);
        // Exactly one message: a station that lost must hear who holds the note and nothing else,
        // such as a transmission error.
        ASSERT_EQ(e.alertas.size(), 1) << e.alertas.join(u'|').toStdString();
        EXPECT_TRUE(ocupada.match(e.alertas[0]).hasMatch()) << e.alertas[0].toStdString();
    }
    EXPECT_EQ(api.dpsRecebidas(), 1);
    EXPECT_EQ(nota(), QStringLiteral("AUTORIZADA|1|101|50|t"));
    EXPECT_EQ(b->value("select count(*) from contas_receber"), QStringLiteral("3"));
    // The counter gave out one number: the next note gets the next one.
    novaNota(2, 0);
    EXPECT_EQ(gera_nfse(*conn, nfse, 2, cfg, ui), 102);
}

// A station that generated the note with a number that no longer holds is told what became of it, and sends
// nothing.
TEST_F(EmissaoNfseApi, EstacaoComRpsQueNaoValeMaisSabeOQueHouve)
{
    // The message depends on what happened to the note since: with a newer RPS the user is told
    // its number, without one that the old one has ended.
    struct Caso {
        const char* nome;
        bool geradaDeNovo;  // the other station generated the note again after the refusal
        const char* mensagem;
    };
    const Caso casos[] = {
        {"recusado e gerado de novo em outra estação", true,
         "Alerta: O RPS %1 não vale mais para esta nota: ela foi gerada de novo em outra estação, com o RPS %2. Gere a NFS-e"
         " novamente."},
        {"recusado", false,
         "Alerta: O envio do RPS %1 desta nota terminou sem autorização e o número não vale mais. Gere a NFS-e novamente."},
    };
    // This station generates and then stays idle, so its component keeps an RPS that the other one
    // uses up.
    TZUDaNFSeX outro;
    configura(outro);
    auto conn2 = kiv::shell::testing::conexaoTeste(b->db);
    int id = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novaNota(++id, 0);
        const int rps = gera_nfse(*conn2, outro, id, cfg, ui);
        // Both hold the same RPS before the refusal, which is what makes the first station's copy
        // outdated afterwards.
        ASSERT_EQ(gera_nfse(*conn, nfse, id, cfg, ui), rps);
        // The refusal spends the number for this note, as in the single station test.
        api.recusar(QStringLiteral("E0312"), QStringLiteral("CNPJ do prestador inválido"));
        EXPECT_FALSE(transmite_nfse(*conn, nfse, id, cfg, ui));
        // When the note is generated again it takes the next number, so in the first case the
        // station's RPS and the note's differ by one.
        const int novo = c.geradaDeNovo ? gera_nfse(*conn, nfse, id, cfg, ui) : 0;
        if (c.geradaDeNovo)
            EXPECT_EQ(novo, rps + 1);
        const int recebidas = api.dpsRecebidas();
        // The two stations share one set of callbacks here, so the list is emptied of the
        // refusal's messages first.
        alertas.clear();
        EXPECT_FALSE(transmite_nfse(*conn2, outro, id, cfg, ui));
        // The second number is put in just for the text that has a place for it.
        const QString esperada = c.geradaDeNovo ? QString::fromUtf8(c.mensagem).arg(rps).arg(novo) : QString::fromUtf8(c.mensagem).arg(rps);
        EXPECT_EQ(alertas, QStringList {esperada});
        EXPECT_EQ(api.dpsRecebidas(), recebidas);
        // Neither the outdated attempt nor the new number changes the note's row, which stays free
        // to be sent.
        EXPECT_EQ(linhaDa(id), QStringLiteral("NAO TRANSMITIDA"));
    }
}

// The note's state in the table and the lock have different lives: the first survives a station's
// death, the second ends with its session. Recovery rests on both.
TEST_F(EmissaoNfseApi, EstacaoQueMorreuComANotaEmTransmissaoResolvidaPelaConsulta)
{
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    // The identifier is kept to ask the API at the end which key it gave to this very DPS.
    const QString dps = dpsDaNota(nfse);
    {
        // A station sends, the authority records it, no answer comes; the station still holds the note (as during
        // its call) and then dies: its session goes, and with it the note's transmission lock, the note left
        // "EM TRANSMISSAO".
        auto morta = kiv::shell::testing::conexaoTeste(b->db);
        TZUDaNFSeX componente;
        configura(componente);
        ConfiguracaoNfse cfgMorta = cfg;
        cfgMorta.estacao = QStringLiteral("OFICINA-3");
        ASSERT_EQ(gera_nfse(*morta, componente, 1, cfgMorta, ui), 101);
        // Both the answer and the query after it fail, so the station leaves its call without
        // knowing that the note was authorised.
        api.falhar(QStringLiteral("POST /nfse"), FakeApiNacional::Falha::DerrubarDepoisDeAgir);
        api.falhar(QStringLiteral("GET /dps"), FakeApiNacional::Falha::DerrubarSemAgir);
        EXPECT_FALSE(transmite_nfse(*morta, componente, 1, cfgMorta, ui));
        // The transmission gave its lock back when it returned, so it is taken again by hand to
        // put the session in the state of a station still inside the call.
        ASSERT_EQ(morta->selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('nf_servico_transmissao'), 1)")).toBool(), true);
        alertas.clear();
        // Zero and the station's name: the note is in transmission and its lock is held, so nobody
        // else may go on with it.
        EXPECT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 0) << "held while that station lives";
        EXPECT_TRUE(alertas.value(0).contains(QStringLiteral("OFICINA-3"))) << alertas.value(0).toStdString();
        const QString pid = morta->selectValue(QStringLiteral("select pg_backend_pid()")).toString();
        // The second argument lets the server wait up to 10 seconds for the session to end, and it
        // returns true when it has ended. The lock is therefore free before the next step, without
        // a pause in the test.
        ASSERT_EQ(b->value(QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(pid).toUtf8().constData()), QStringLiteral("t"));
    }
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101) << "never a new number";
    // With the lock free, the next station asks the authority about the DPS and adopts its key;
    // the count of received documents stays at one.
    EXPECT_TRUE(transmite_nfse(*conn, nfse, 1, cfg, ui)) << erro.toStdString();
    EXPECT_EQ(api.dpsRecebidas(), 1);
    EXPECT_EQ(b->value("select chave from nf_servico where id_nf_servico = 1"), api.chaveDaDps(dps));
    // A number above 101 would mean that the recovery had drawn a new RPS on the way, even if it
    // had not been used.
    EXPECT_EQ(b->value("select count(*) from nf_servico_numeracao where rps > 101"), QStringLiteral("0"));
}

TEST_F(EmissaoNfseApi, FalhaEntreAutorizacaoETitulosTitulosNaRetomadaUmaVezComOitoEstacoes)
{
    // Tests that the row and the titles are recorded together: a failure in the titles must also
    // take back the row, and a later recording must make the titles once.
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    // The receivables cannot be written: nothing of the authorisation's recording stays half done.
    b->sql("create function kiv_teste_falha() returns trigger language plpgsql as $$ begin raise exception 'disco cheio'; end $$;"
           "create trigger kiv_teste_falha before insert on contas_receber for each row execute function kiv_teste_falha()");
    // The trigger makes each insert of a title fail after the authority has said yes, so the
    // exception comes from the local recording.
    EXPECT_ANY_THROW((void)transmite_nfse(*conn, nfse, 1, cfg, ui));
    EXPECT_EQ(b->value("select count(*) from contas_receber"), QStringLiteral("0"));
    // The pending row is outside what was rolled back; without it the authorisation would be known
    // to the authority alone.
    EXPECT_EQ(b->value("select concat_ws('|', rps, numero) from nf_servico_autorizacoes_pendentes"), QStringLiteral("101|1"));
    EXPECT_NE(b->value("select status from nf_servico where id_nf_servico = 1"), QStringLiteral("AUTORIZADA"));
    // The cause is removed first, so that what follows tests the competition between stations and
    // not the failure.
    b->sql("drop trigger kiv_teste_falha on contas_receber; drop function kiv_teste_falha()");

    // Eight stations start at once: the note is recorded with its titles once.
    std::mutex m;
    // Collects the failures of all the threads; the mutex above protects it.
    QStringList falhas;
    std::vector<std::thread> estacoes;
    for (int e = 0; e < 8; ++e)
        estacoes.emplace_back([&] {
            // A connection of its own for each thread, as the stations would have, so that the
            // database decides which of them records the note.
            auto c = kiv::shell::testing::conexaoTeste(b->db);
            const QStringList f = retomaAutorizacoesPendentesNfse(*c);
            // The lock covers the append and not the recovery; around both it would make the
            // stations run one after another and hide a race.
            std::lock_guard l(m);
            falhas << f;
        });
    for (auto& t : estacoes)
        t.join();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_EQ(nota(), QStringLiteral("AUTORIZADA|1|101|50|t"));
    // Three titles and not twenty-four: seven of the stations found the work done or being done
    // and added nothing.
    EXPECT_EQ(b->value("select string_agg(titulo || '=' || valor, ' ' order by titulo) from contas_receber"),
              QStringLiteral("S1-001=33.34 S1-002=33.33 S1-003=33.33"));
    // The recovery works from the pending row, so the authority has still received one DPS.
    EXPECT_EQ(api.dpsRecebidas(), 1);
    // The note's titles are kept once by the database too.
    EXPECT_ANY_THROW(b->sql("insert into contas_receber (id_nf_servico, titulo) values (1, 'S1-001')"));
}

TEST_F(EmissaoNfseApi, TitulosQueAOsJaTemFicamComoEstao)
{
    // Paid or not, an order's titles are neither deleted nor doubled; nothing is asked, the user is told.
    b->sql("insert into contas_receber (id_os, titulo, valor, valor_pago, status) values ('5', 'OS5-1', 100, 100, 'PAGO')");
    // Records the questions and would say yes to them; an empty list proves that the user was not
    // asked to decide about paid titles.
    QStringList perguntas;
    ui.confirma = [&](const QString& p) {
        perguntas << p;
        return true;
    };
    ASSERT_EQ(gera_nfse(*conn, nfse, 1, cfg, ui), 101);
    EXPECT_TRUE(transmite_nfse(*conn, nfse, 1, cfg, ui)) << erro.toStdString();
    EXPECT_TRUE(perguntas.isEmpty()) << perguntas.join(u'\n').toStdString();
    // The list may hold other messages as well, so this looks for the alert among them.
    EXPECT_TRUE(alertas.contains(QStringLiteral("Alerta: Existem títulos ja pagos no contas a receber, os títulos não serão recriados.")))
        << alertas.join(u'\n').toStdString();
    // The one paid title is still alone: the note's three instalments were not added beside it.
    EXPECT_EQ(b->value("select string_agg(titulo || ' ' || valor_pago, ',') from contas_receber"), QStringLiteral("OS5-1 100.00"));
}

// ---- a town on the ABRASF version 2 layouts -------------------------------------------------------------

class ClienteSoapCidade : public kiv::fiscal::nfse::TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;
    // The two calls the tests need, generate and query by RPS, pass the message on as it is; the
    // header argument is not used.
    QString GerarNFSe(const QString&, const QString& m) override { return chamar(m); }
    QString ConsultarNFSePorRps(const QString&, const QString& m) override { return chamar(m); }

private:
    QString chamar(const QString& m)
    {
        // The original message is noted before the call, as the base class keeps it beside the
        // reply.
        FPMsgOrig = m;
        return Executar(QStringLiteral("urn:nfse"), m, {}, {});
    }
};

class CidadeAbrasf2 : public kiv::fiscal::nfse::TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override
    {
        // The base configuration runs first and the schema check is switched off after it, so that
        // the base cannot switch it on again. These tests are about the conversation with the town
        // and not about the layout.
        TZUDaNFSeProviderABRASFv2::Configuracao();
        FConfigSchemas.Validar = false;
    }
    std::unique_ptr<kiv::fiscal::nfse::TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo m) override
    {
        // The address comes from the provider's table for the method asked, which is how the call
        // reaches the local server.
        return std::make_unique<ClienteSoapCidade>(&Componente(), m, GetWebServiceURL(m), QStringLiteral("POST"));
    }
};

class ComponenteAbrasf2 : public TZUDaNFSeX {
protected:
    // Makes the component use the small provider above whatever name the town's table gives, so
    // the name Ginfes in these tests does not select the Ginfes provider here.
    std::shared_ptr<IZUDaNFSeXProvider> CriarProvider() override { return TZUDaNFSeXProvider::Criar<CidadeAbrasf2>(this); }
};

// The town's NFS-e `numero` for RPS `rps` (of series `serie`, and of the provider `prestador` when given), inside the
// reply `raiz`.
QString respostaCidade(const char* raiz, const QString& numero, const QString& rps, const QString& serie = QStringLiteral("1"),
                       const QString& prestador = {})
{
    // The RPS, its series and the issuer are parameters because the program compares them with the
    // note before adopting the answer. The issuer is left out by default, and an answer without
    // one is accepted.
    return QStringLiteral("<%1 xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse><CompNfse><Nfse><InfNfse Id=\"N%2\">"
                          "<Numero>%2</Numero><CodigoVerificacao>V%2</CodigoVerificacao><DataEmissao>2025-03-05T10:00:00</DataEmissao>"
                          "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>%3</Numero>"
                          "<Serie>%4</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>%5</InfDeclaracaoPrestacaoServico>"
                          "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></ListaNfse></%1>")
        .arg(QLatin1String(raiz), numero, rps, serie, prestador);
}

// The town's message `codigo` as an ABRASF version 2 reply `raiz`.
QString mensagemCidade(const char* raiz, const QString& codigo, const QString& texto)
{
    // The same shape serves for a query and for a send; what a code means depends on the operation
    // whose reply carries it.
    return QStringLiteral("<%1 xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno><MensagemRetorno><Codigo>%2</Codigo>"
                          "<Mensagem>%3</Mensagem></MensagemRetorno></ListaMensagemRetorno></%1>")
        .arg(QLatin1String(raiz), codigo, texto);
}

// The town's counterpart of the national recovery: there is no DPS key here, and the note is found
// by its RPS number instead.
TEST_F(EmissaoNfseApi, CidadeAbrasf2RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    ComponenteAbrasf2 cidade;
    configura(cidade);
    // Replaces the national table that configura loaded a line above, so the order of the two
    // calls matters.
    servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                         QStringLiteral("Ginfes")));
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    // The town records the RPS and the answer is lost; its query by RPS then gives the note.
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       respostaCidade("ConsultarNfseRpsResposta", QStringLiteral("302"), QStringLiteral("101")));
    // The loss and the query happen inside this one call, which ends with the note adopted as
    // number 302.
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString();
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    ASSERT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).size(), 1);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps"))[0].mensagem.contains(QLatin1String("<Numero>101</Numero>")));
    // Just the beginning is compared, since what follows concerns the key, and the 50 digits of
    // the national standard are not expected of a town.
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|302|101|"))) << nota().toStdString();
    EXPECT_EQ(b->value("select count(*) from contas_receber where id_nf_servico = 1"), QStringLiteral("3"));

    // Another note the town never received: it says so, the note stays in transmission with its number, and the
    // next attempt asks again and sends the same RPS.
    novaNota(2, 0);
    // The second note shows the other outcome of the query, not found, which alone does not allow
    // the note to be given up.
    ASSERT_EQ(gera_nfse(*conn, cidade, 2, cfg, ui), 102);
    const QString naoRecebido = QStringLiteral(
        "<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno><MensagemRetorno>"
        "<Codigo>E92</Codigo><Mensagem>RPS não encontrado.</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
        "</ConsultarNfseRpsResposta>");
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, naoRecebido);
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 2, cfg, ui));
    EXPECT_TRUE(linhaDa(2).startsWith(QStringLiteral("EM TRANSMISSAO"))) << linhaDa(2).toStdString();
    // The same 102 is drawn again, because the town may still turn out to have received it.
    ASSERT_EQ(gera_nfse(*conn, cidade, 2, cfg, ui), 102);
    // The next attempt starts with a query, so it needs an answer of its own before the one for
    // the send.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, naoRecebido);
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       respostaCidade("GerarNfseResposta", QStringLiteral("303"), QStringLiteral("102")));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 2, cfg, ui)) << erro.toStdString();
    const auto envios = servidor.pedidos(QStringLiteral("GerarNFSe"));
    // One send for the first note and two for the second, so positions 1 and 2 belong to note 2.
    ASSERT_EQ(envios.size(), 3);
    EXPECT_TRUE(envios[1].mensagem.contains(QLatin1String("<Numero>102</Numero>")));
    EXPECT_TRUE(envios[2].mensagem.contains(QLatin1String("<Numero>102</Numero>"))) << "the same RPS again";
    EXPECT_TRUE(linhaDa(2).startsWith(QStringLiteral("AUTORIZADA|303|102|"))) << linhaDa(2).toStdString();
}

// A town that serves no DANFSe of its own: the note it authorised is printed on the shop's page, at once and when
// printed again, and the provider is never asked for one.
TEST_F(EmissaoNfseApi, CidadeSemDanfseImprimeAPaginaDaLoja)
{
    // This provider configures no printed form of its own, which is the situation under test.
    ComponenteAbrasf2 cidade;
    configura(cidade);
    servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                         QStringLiteral("Ginfes")));
    int impressas = 0;
    ui.imprime = [&] { ++impressas; };
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    // The generation already shows a preview, so the count starts again to measure the
    // transmission alone.
    impressas = 0;
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       respostaCidade("GerarNfseResposta", QStringLiteral("302"), QStringLiteral("101")));
    ASSERT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString() << alertas.join(u'\n').toStdString();
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|302|101|"))) << nota().toStdString();
    EXPECT_EQ(impressas, 1);
    reimprimeNfse(*conn, cidade, 1, cfg, ui);
    // An attempt to fetch the page could also fail quietly as a message, so the alerts are
    // searched as well as the requests.
    for (const QString& a : alertas)
        EXPECT_FALSE(a.contains(QLatin1String("Danfse"), Qt::CaseInsensitive)) << a.toStdString();
    // The service name and the SOAP action are both looked at, since a request could reach the
    // server under another service's address.
    for (const auto& p : servidor.pedidos())
        EXPECT_FALSE(p.servico.contains(QLatin1String("danfse"), Qt::CaseInsensitive)
                     || p.soapAction.contains("DANFSE") || p.soapAction.contains("Danfse"))
            << p.servico.toStdString();
}

// A town whose provider has no query by RPS: a lost reply leaves the note in transmission; the next attempt asks
// the user, naming the provider, and only a "Sim" sends it, once, under a new RPS.
TEST_F(EmissaoNfseApi, CidadeSemConsultaPorRpsPerguntaAoUsuarioAntesDeNovoRps)
{
    // Here the component chooses its provider from the town's table, unlike the tests with
    // ComponenteAbrasf2.
    TZUDaNFSeX cidade;
    configura(cidade);
    servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                         QStringLiteral("SystemPro")));
    // Setting the town's code makes the component load the provider, so it comes after the table
    // is in place and before Provider is used.
    cidade.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    ASSERT_NE(cidade.Provider(), nullptr);
    // The town's own schema is not part of the project.
    cidade.Provider()->ConfigSchemas().Validar = false;
    // The RPS is taken from the numbering table, because the note's own column stays empty until
    // the authorisation.
    const auto emTransmissao = [this] {
        return b->value("select concat_ws('|', n.status, r.rps) from nf_servico n join nf_servico_numeracao r using (id_nf_servico)"
                        " where id_nf_servico = 1");
    };
    QStringList perguntas;
    // The callback reads this variable when it is called, so setting it to true later changes the
    // user's answer without a new callback.
    bool resposta = false;
    ui.confirma = [&](const QString& p) {
        perguntas << p;
        return resposta;
    };

    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    EXPECT_EQ(emTransmissao(), QStringLiteral("EM TRANSMISSAO|101")) << erro.toStdString();
    // The message names the provider, so the user knows whom to ask whether the note exists.
    EXPECT_TRUE(erro.contains(QLatin1String("SystemPro"))) << erro.toStdString();
    EXPECT_TRUE(perguntas.isEmpty()) << "nothing asked before the next attempt";

    // "Não": nothing goes out, the note keeps its RPS in transmission.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101);
    // The generation gave 101 back, but sending it waits for the user's answer, and this one is
    // no.
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].contains(QLatin1String("SystemPro"))) << perguntas[0].toStdString();
    EXPECT_TRUE(perguntas[0].contains(QLatin1String("101"))) << perguntas[0].toStdString();
    // The one request is the first, lost one.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    EXPECT_EQ(emTransmissao(), QStringLiteral("EM TRANSMISSAO|101"));

    // "Sim": a new RPS drawn and sent once, the note authorised under it.
    resposta = true;
    // Generating still returns 101. The new number is drawn inside transmite_nfse, after the user
    // has agreed, and the returned RPS is therefore not the one that goes out.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101);
    // This provider's reply carries the town's document as escaped text inside return, so it is
    // escaped before it is put in. It names RPS 102, the number the resend has to use.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       QStringLiteral("<ns2:GerarNfseResponse xmlns:ns2=\"urn:x\"><return>%1</return></ns2:GerarNfseResponse>")
                           .arg(respostaCidade("GerarNfseResposta", QStringLiteral("302"), QStringLiteral("102")).toHtmlEscaped()));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString();
    EXPECT_EQ(perguntas.size(), 2);
    const auto envios = servidor.pedidos(QStringLiteral("GerarNFSe"));
    ASSERT_EQ(envios.size(), 2);
    // The identifier is the RPS followed by a 1, so Dec_1011 belongs to 101 and Dec_1021 to 102.
    EXPECT_TRUE(envios[0].mensagem.contains(QLatin1String("Id=\"Dec_1011\"")));
    EXPECT_TRUE(envios[1].mensagem.contains(QLatin1String("Id=\"Dec_1021\""))) << envios[1].mensagem.toStdString();
    // The provider has no such query, so none may be tried, not even one that fails.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|302|102|"))) << nota().toStdString();
}

// ---- what a town's answer about an RPS says ---------------------------------------------------------------

// A town whose query by RPS answers with another note's NFS-e (another RPS, series or provider): nothing is adopted
// nor sent, the note stays in transmission with its RPS and the user reads whose note it was; the right answer later
// is adopted.
TEST_F(EmissaoNfseApi, RespostaDeOutraNotaNaoEAdotada)
{
    // An answer that is well formed and positive can still be wrong. Adopting it would print and
    // charge another customer's note, so it has to match in RPS, series and issuer.
    ComponenteAbrasf2 cidade;
    configura(cidade);
    servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                         QStringLiteral("Ginfes")));
    // Builds the issuer's part of the answer, so that document and registration can be made to
    // differ one at a time.
    const auto prestador = [](const char* cnpj, const char* im) {
        return QStringLiteral("<Prestador><CpfCnpj><Cnpj>%1</Cnpj></CpfCnpj><InscricaoMunicipal>%2</InscricaoMunicipal></Prestador>")
            .arg(QLatin1String(cnpj), QLatin1String(im));
    };
    struct Caso {
        const char* nome;
        QString resposta;
        const char* diferenca;
    };
    // Each row differs from this note in one point, and the others match where they are given; so
    // the message must come from the comparison of that point. The number 999 is the foreign
    // note's and must not reach the row.
    const Caso casos[] = {
        {"outro RPS", respostaCidade("ConsultarNfseRpsResposta", QStringLiteral("999"), QStringLiteral("77")), "RPS 77"},
        {"outra série", respostaCidade("ConsultarNfseRpsResposta", QStringLiteral("999"), QStringLiteral("101"), QStringLiteral("2")),
         "série 2"},
        {"outro prestador", respostaCidade("ConsultarNfseRpsResposta", QStringLiteral("999"), QStringLiteral("101"), QStringLiteral("1"),
                                           prestador("99888777000166", "123456")),
         "prestador de CNPJ/CPF 99888777000166"},
        {"outra inscrição", respostaCidade("ConsultarNfseRpsResposta", QStringLiteral("999"), QStringLiteral("101"), QStringLiteral("1"),
                                           prestador("11222333000181", "654321")),
         "inscrição municipal 654321"},
    };
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    // The send is lost once, in the first round of the loop. The later rounds find a note already
    // in transmission and begin with the query.
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, c.resposta);
        erro.clear();
        EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
        EXPECT_TRUE(linhaDa(1).startsWith(QStringLiteral("EM TRANSMISSAO"))) << linhaDa(1).toStdString();
        // The text tells the user which field differed and with what value, for example "RPS 77"
        // in the first round.
        EXPECT_TRUE(erro.contains(QStringLiteral("NFS-e 999, que é de outra nota (%1)").arg(QString::fromUtf8(c.diferenca))))
            << erro.toStdString();
        // Generating after each round returns the same number, so a foreign answer is not treated
        // as a refusal.
        ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << "the same RPS, nothing spent";
    }
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1) << "never sent again";
    EXPECT_EQ(b->value("select count(*) from contas_receber"), QStringLiteral("0"));

    // The same answer with all the points right: RPS 101, series 1 and the company's own document
    // and registration.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       respostaCidade("ConsultarNfseRpsResposta", QStringLiteral("302"), QStringLiteral("101"), QStringLiteral("1"),
                                      prestador("11222333000181", "123456")));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString();
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|302|101|"))) << nota().toStdString();
    // The count has not moved since the first round: the note was settled by queries alone.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
}

// A resend the town answers with its own "RPS já informado" (E10 of the ABRASF table) means it holds the RPS: the
// query by RPS settles it and the note is adopted, never given up as refused (its number is not spent, no second
// RPS is drawn); while the query does not bring it, the note stays in transmission with the same RPS.
TEST_F(EmissaoNfseApi, RpsJaInformadoResolvidoPelaConsultaPorRps)
{
    // E10 looks like a refusal because it comes as an error message to a send. Treating it as one
    // would spend the number and bill the service a second time under the next RPS.
    ComponenteAbrasf2 cidade;
    configura(cidade);
    servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                         QStringLiteral("Ginfes")));
    // Used for three queries, so it is built once.
    const QString naoEncontrado = mensagemCidade("ConsultarNfseRpsResposta", QStringLiteral("E92"), QStringLiteral("RPS não encontrado."));
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    // The reply is lost and the query right after it finds nothing yet (the town had not filed it).
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, naoEncontrado);
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    // Sent again under the same RPS, it answers E10; its query still does not bring the note: nothing given up.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101);
    // Two answers for two queries of the same attempt: one before the resend, which permits it,
    // and one after the E10, which still does not bring the note.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, naoEncontrado);
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, naoEncontrado);
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       mensagemCidade("GerarNfseResposta", QStringLiteral("E10"), QStringLiteral("RPS já informado.")));
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    EXPECT_TRUE(linhaDa(1).startsWith(QStringLiteral("EM TRANSMISSAO"))) << linhaDa(1).toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("já recebeu o RPS 101 (E10 - RPS já informado.)"))) << erro.toStdString();
    // NAO means that the number is not spent, so the next generation gives 101 again.
    EXPECT_EQ(b->value("select enviada from nf_servico_numeracao where id_nf_servico = 1"), QStringLiteral("NAO"));
    // Now the town files it: the next attempt's query adopts it, and nothing is sent again.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101);
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       respostaCidade("ConsultarNfseRpsResposta", QStringLiteral("302"), QStringLiteral("101")));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString();
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|302|101|"))) << nota().toStdString();
    // The lost send and the one answered with E10; the third attempt was settled by its query.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 2);
}

// ISSMap: its query by RPS goes with the taker's document, and its answer says only whether the town holds the RPS
// (return code 100), which settles a lost reply: the note is recorded under its RPS, sent once.
TEST_F(EmissaoNfseApi, IssMapRespostaPerdidaResolvidaPelaConsulta)
{
    // This town's query confirms the RPS but brings no NFS-e, so the note has to be recorded from
    // what the program itself knows.
    TZUDaNFSeX cidade;
    configura(cidade);
    // The town's code 4321 is given as a parameter of the table and comes back in the addresses of
    // the services below.
    servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                         QStringLiteral("ISSMap"), QStringLiteral("Params=CodigoCidade:4321")));
    // The user and the two keys are filled in because this provider demands them; the next test
    // leaves them out to see the refusal.
    auto& e = cidade.Configuracoes().Geral().Emitente;
    e.WSUser = QStringLiteral("usuario");
    e.WSChaveAcesso = QStringLiteral("chave-de-acesso");
    e.WSChaveAutoriz = QStringLiteral("chave-de-autorizacao");
    cidade.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    ASSERT_NE(cidade.Provider(), nullptr);
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    servidor.derrubar(QStringLiteral("GerarNFSe/teste/enviar/4321"));
    // The address is made of the town's code, the company's document, the customer's document and
    // the RPS. A query sent without the customer's document would miss it.
    const QString consulta = QStringLiteral("ConsultarNFSeRps/consulta/4321/11222333000181/12345678909/101");
    servidor.responder(consulta, Transporte::Xml, QStringLiteral("<retorno><codigo>100</codigo></retorno>"));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString();
    EXPECT_EQ(servidor.pedidos(consulta).size(), 1) << "asked with the taker's document";
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe/teste/enviar/4321")).size(), 1);
    // The reply has no number for the note, so both fields show 101, the RPS.
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|101|101|"))) << nota().toStdString();
}

// A refusal the component makes before anything leaves (here the user the town requires, X119) is no answer of the
// town's: the note goes back, its RPS kept for the next attempt, and the user reads that nothing was sent.
TEST_F(EmissaoNfseApi, RecusaAntesDoEnvioDevolveANota)
{
    // The same town as in the previous test, but without a user in the configuration.
    TZUDaNFSeX cidade;
    configura(cidade);
    servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                         QStringLiteral("ISSMap"), QStringLiteral("Params=CodigoCidade:4321")));
    cidade.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    ASSERT_NE(cidade.Provider(), nullptr);
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    // The note is free again and the number 101 is drawn but not spent. This differs from the
    // town's own refusal, after which the last field is SIM.
    EXPECT_EQ(b->value("select concat_ws('|', n.status, r.rps, r.enviada) from nf_servico n join nf_servico_numeracao r"
                       " using (id_nf_servico) where id_nf_servico = 1"),
              QStringLiteral("NAO TRANSMITIDA|101|NAO"));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("A NFS-e não foi enviada: X119"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QLatin1String("WSUser"))) << erro.toStdString();
    // No request of any kind, which is what permits giving the note back without asking the town.
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << "the same number next time";
}

// IPM: a query reply that is not an IPM document (another wrapping, a page of the server) says nothing of what the
// town holds: the note stays in transmission and nothing is sent again; the town's own answer then adopts it.
TEST_F(EmissaoNfseApi, IpmRespostaIlegivelNuncaEhNadaNaPrefeitura)
{
    // The rule under test: an answer that cannot be read must not be taken for "not found",
    // because that would lead to a resend of something the town may already hold.
    TZUDaNFSeX cidade;
    configura(cidade);
    servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                         QStringLiteral("IPM"), QStringLiteral("Versao=1.00")));
    // The user is filled in, so that the send really goes out and is not stopped before it, as in
    // the previous test.
    cidade.Configuracoes().Geral().Emitente.WSUser = QStringLiteral("usuario");
    cidade.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    ASSERT_NE(cidade.Provider(), nullptr);
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    // Three kinds of unreadable reply: the right content inside an unexpected root, an HTML page
    // and a JSON text. The first even says Sucesso, so searching for that word would be misled.
    const QString ilegiveis[] = {
        QStringLiteral("<resposta><retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem></retorno></resposta>"),
        QStringLiteral("<html><body><h1>Servi&ccedil;o indispon&iacute;vel</h1></body></html>"),
        QStringLiteral("{\"erro\":\"tente mais tarde\"}"),
    };
    // After each reply the note is generated again with the same RPS, so the three attempts form
    // one history and not three notes.
    for (const QString& r : ilegiveis) {
        SCOPED_TRACE(r.toStdString());
        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml, r);
        EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
        EXPECT_TRUE(linhaDa(1).startsWith(QStringLiteral("EM TRANSMISSAO"))) << linhaDa(1).toStdString() << erro.toStdString();
        ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101);
    }
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1) << "never sent twice";
    // The same success message as in the first unreadable reply, but directly under retorno and
    // with the RPS and the note's number, which are needed to adopt it.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml,
                       QStringLiteral("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><rps><nro_recibo_provisorio>101"
                                      "</nro_recibo_provisorio><serie_recibo_provisorio>1</serie_recibo_provisorio></rps><nf>"
                                      "<numero_nfse>301</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>05/03/2025</data_nfse>"
                                      "<hora_nfse>10:01:00</hora_nfse><situacao_codigo_nfse>1</situacao_codigo_nfse>"
                                      "<cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade></nf></retorno>"));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString();
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|301|101|"))) << nota().toStdString();
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
}

// ---- a town on ABRASF version 1 that serves only the batch it answers later -------------------------------

// A Ginfes reply: the message escaped inside "return" of the operation's answer.
QString respostaGinfes(const char* operacao, const QString& mensagem)
{
    // The message is escaped because the town returns XML as text inside XML. Unescaped it would
    // become child elements and the provider would not find its document.
    return QStringLiteral("<ns1:%1Response xmlns:ns1=\"urn:g\"><return>%2</return></ns1:%1Response>")
        .arg(QLatin1String(operacao), mensagem.toHtmlEscaped());
}

// The state of a batch is a code of the town's own. In the Ginfes tests 2 is still waiting, 3
// processed with errors and 4 processed with its notes.
QString situacaoLote(const char* situacao)
{
    return respostaGinfes("ConsultarSituacaoLoteRpsV3",
                          QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>1</NumeroLote><Situacao>%1</Situacao>"
                                         "</ConsultarSituacaoLoteRpsResposta>")
                              .arg(QLatin1String(situacao)));
}

class EmissaoNfseLote : public EmissaoNfseApi {
protected:
    // The base runs first, since the town's configuration uses the folders, the server and the
    // settings it makes.
    void SetUp() override
    {
        EmissaoNfseApi::SetUp();
        configuraCidade(cidade);
    }
    // The order is fixed: common settings, then the town's table, then the town's code, which
    // loads the provider, and then the changes to that provider. The two station test calls this
    // for its second component as well.
    void configuraCidade(TZUDaNFSeX& c)
    {
        configura(c);
        servidor.configurar(c, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                        QStringLiteral("Ginfes")));
        c.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
        ASSERT_NE(c.Provider(), nullptr);
        c.Provider()->ConfigSchemas().Validar = false;
        // One situation query right after the batch: what it says decides.
        c.Configuracoes().WebServices().setTentativas(1);
    }
    // The receipt confirms that the batch was taken and gives its protocol; it says nothing yet of
    // the note itself.
    void recebeLote(const QString& protocolo)
    {
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           respostaGinfes("RecepcionarLoteRpsV3",
                                          QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>1</NumeroLote><DataRecebimento>"
                                                         "2025-03-05T10:00:00</DataRecebimento><Protocolo>%1</Protocolo>"
                                                         "</EnviarLoteRpsResposta>")
                                              .arg(protocolo)));
    }
    // Registers the two answers that settle a batch: its state, 4, and its contents with the
    // NFS-e. The program asks for them in that order.
    void loteComNota(const QString& numero, const QString& rps)
    {
        servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11, situacaoLote("4"));
        servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                           respostaGinfes("ConsultarLoteRpsV3",
                                          QStringLiteral("<ConsultarLoteRpsResposta><ListaNfse><CompNfse><Nfse><InfNfse Id=\"N%1\">"
                                                         "<Numero>%1</Numero><CodigoVerificacao>V%1</CodigoVerificacao>"
                                                         "<DataEmissao>2025-03-05T10:00:00</DataEmissao><IdentificacaoRps><Numero>%2"
                                                         "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse>"
                                                         "</CompNfse></ListaNfse></ConsultarLoteRpsResposta>")
                                              .arg(numero, rps)));
    }
    // The same pair with a message in place of the note; the state decides whether that message is
    // a refusal or just news of the waiting.
    void loteComMensagem(const char* situacao, const QString& codigo, const QString& texto)
    {
        servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11, situacaoLote(situacao));
        servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                           respostaGinfes("ConsultarLoteRpsV3",
                                          QStringLiteral("<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>%1"
                                                         "</Codigo><Mensagem>%2</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                                         "</ConsultarLoteRpsResposta>")
                                              .arg(codigo, texto)));
    }
    // Shows status, RPS, whether the number is spent, and the protocol. A null protocol is left
    // out, so a text that ends after NAO or SIM means that no receipt is kept.
    QString numeracao(int id)
    {
        return b->value(QStringLiteral("select concat_ws('|', n.status, r.rps, r.enviada, r.protocolo) from nf_servico n join"
                                       " nf_servico_numeracao r using (id_nf_servico) where id_nf_servico = %1")
                            .arg(id)
                            .toUtf8()
                            .constData());
    }

    // The town's component is separate from the fixture's nfse, which stays on the national table.
    TZUDaNFSeX cidade;
};

// The note goes as the town takes it (its batch, never the unit call it does not serve); the batch's receipt is
// kept, and a batch not processed yet is asked about by that receipt before anything is sent again.
TEST_F(EmissaoNfseLote, LoteDaCidadeConsultadoPeloProtocoloAntesDeReenviar)
{
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    // All answers are registered before the call, since one transmission sends the batch, asks its
    // state and fetches its contents.
    recebeLote(QStringLiteral("PROT-1"));
    loteComNota(QStringLiteral("302"), QStringLiteral("101"));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString();
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|302|101|"))) << nota().toStdString();
    ASSERT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    // The message's root element shows that the note went as a batch.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("Recepcionar"))[0].mensagem.contains(QLatin1String("EnviarLoteRpsEnvio")));
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarLote"))[0].mensagem.contains(QLatin1String("PROT-1")));
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("GerarNFSe")).isEmpty()) << "the unit call is not served";
    EXPECT_EQ(b->value("select count(*) from contas_receber where id_nf_servico = 1"), QStringLiteral("3"));

    // Taken, not processed yet: the note stays in transmission with the receipt; the next attempt asks the
    // batch (still waiting: nothing sent), then again (processed: the note adopted). No second batch, and the query
    // by RPS, which would not show a note still waiting, is not what decides.
    novaNota(2, 0);
    // The second note takes the way in which the town has not finished by the end of the call.
    ASSERT_EQ(gera_nfse(*conn, cidade, 2, cfg, ui), 102);
    recebeLote(QStringLiteral("PROT-2"));
    loteComMensagem("2", QStringLiteral("E4"), QStringLiteral("Esse RPS ainda não foi processado."));
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 2, cfg, ui));
    // The receipt is stored with the number, so another attempt, or another station, can ask about
    // this batch.
    EXPECT_EQ(numeracao(2), QStringLiteral("EM TRANSMISSAO|102|NAO|PROT-2"));
    EXPECT_TRUE(erro.contains(QLatin1String("PROT-2")) && erro.contains(QStringLiteral("fica em transmissão"))) << erro.toStdString();
    ASSERT_EQ(gera_nfse(*conn, cidade, 2, cfg, ui), 102);
    // The state is still 2, so the batch's contents need not be asked for, and the row stays as it
    // was.
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11, situacaoLote("2"));
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 2, cfg, ui));
    EXPECT_EQ(numeracao(2), QStringLiteral("EM TRANSMISSAO|102|NAO|PROT-2"));
    ASSERT_EQ(gera_nfse(*conn, cidade, 2, cfg, ui), 102);
    // The third attempt finds the batch processed and takes the note from it, without a new batch.
    loteComNota(QStringLiteral("303"), QStringLiteral("102"));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 2, cfg, ui)) << erro.toStdString();
    EXPECT_TRUE(linhaDa(2).startsWith(QStringLiteral("AUTORIZADA|303|102|"))) << linhaDa(2).toStdString();
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 2) << "one batch per note";
    const auto situacoes = servidor.pedidos(QStringLiteral("ConsultarSituacao"));
    // One query for the first note and three for the second, one in each of its attempts; position
    // 3 is the last and carries the second batch's protocol.
    ASSERT_EQ(situacoes.size(), 4);
    EXPECT_TRUE(situacoes[3].mensagem.contains(QLatin1String("PROT-2")));
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
}

// A batch whose receipt was lost, then not found by the query, is sent again with its RPS (the query left the note to
// be sent in the list); a resend the town processes with "RPS já informado" is settled by the query by RPS.
TEST_F(EmissaoNfseLote, ReciboPerdidoNaoEncontradoEJaInformado)
{
    // The answer for a query by RPS that finds nothing. It is needed twice here, after the lost
    // receipt and before the resend.
    const QString naoEncontrado = respostaGinfes(
        "ConsultarNfsePorRpsV3", QStringLiteral("<ConsultarNfseRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo>"
                                                "<Mensagem>RPS não encontrado.</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                                "</ConsultarNfseRpsResposta>"));
    // The same query when it finds the note; its RPS is 101, so it passes the comparison with the
    // note.
    const QString achado = respostaGinfes(
        "ConsultarNfsePorRpsV3",
        QStringLiteral("<ConsultarNfseRpsResposta><CompNfse><Nfse><InfNfse Id=\"N302\"><Numero>302</Numero><CodigoVerificacao>V302"
                       "</CodigoVerificacao><DataEmissao>2025-03-05T10:00:00</DataEmissao><IdentificacaoRps><Numero>101</Numero>"
                       "<Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse></ConsultarNfseRpsResposta>"));
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    // The receipt is lost; the query right after it finds nothing.
    servidor.derrubar(QStringLiteral("Recepcionar"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, naoEncontrado);
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    // No protocol at the end: the receipt never arrived, so the later attempt cannot ask about the
    // batch and has to ask by RPS.
    EXPECT_EQ(numeracao(1), QStringLiteral("EM TRANSMISSAO|101|NAO")) << erro.toStdString();

    // Not found again: the same RPS in a new batch; the town processes it with E10, and its query then brings the note.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101);
    // The order of these two answers matters: the first lets the batch go again, the second is
    // given after the E10 and brings the note. The other way round the note would be adopted
    // without a resend.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, naoEncontrado);
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, achado);
    recebeLote(QStringLiteral("PROT-2"));
    // State 3 alone would be a refusal, as for E160 in another test; the code E10 makes it a note
    // the town already holds.
    loteComMensagem("3", QStringLiteral("E10"), QStringLiteral("RPS já informado."));
    EXPECT_TRUE(transmite_nfse(*conn, cidade, 1, cfg, ui)) << erro.toStdString();
    const auto lotes = servidor.pedidos(QStringLiteral("Recepcionar"));
    ASSERT_EQ(lotes.size(), 2);
    EXPECT_TRUE(lotes[1].mensagem.contains(QLatin1String("101"))) << "the RPS went again: " << lotes[1].mensagem.toStdString();
    // One query after the loss, one before the resend and one after the E10.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).size(), 3);
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|302|101|"))) << nota().toStdString();
    EXPECT_EQ(b->value("select count(*) from contas_receber where id_nf_servico = 1"), QStringLiteral("3"));
}

// Two stations on one note of a batch town: while the first one's batch is with the town, the second is told who
// holds the note and sends nothing; once it is authorized, the second is told so. One batch, one set of instalments.
TEST_F(EmissaoNfseLote, DuasEstacoesNumaNotaUmLoteEAOutraSabeQuem)
{
    TZUDaNFSeX outro;
    // The second station is configured for the same town by the same steps, so the two differ in
    // connection, name and alerts.
    configuraCidade(outro);
    auto conn2 = kiv::shell::testing::conexaoTeste(b->db);
    ConfiguracaoNfse cfg2 = cfg;
    cfg2.estacao = QStringLiteral("BALCAO-2");
    QStringList alertas2;
    InteracaoNfse ui2 = ui;
    ui2.alerta = [&](const QString& t, const QString& m) { alertas2 << t + QStringLiteral(": ") + m; };
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    ASSERT_EQ(gera_nfse(*conn2, outro, 1, cfg2, ui2), 101) << "both opened the transmission";

    // The town holds the batch until the second station has tried.
    std::promise<void> chegou;
    // Two signals: chegou tells the test that the batch has arrived, and solta lets the town
    // answer.
    std::promise<void> solta;
    std::shared_future<void> liberado = solta.get_future().share();
    // The handler sets chegou, which a promise allows once, so it serves a single batch; a second
    // batch sent by mistake would not pass unnoticed.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, [&](const PedidoMunicipal&) {
        chegou.set_value();
        liberado.wait();
        return respostaGinfes("RecepcionarLoteRpsV3",
                              QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>1</NumeroLote><DataRecebimento>"
                                             "2025-03-05T10:00:00</DataRecebimento><Protocolo>PROT-1</Protocolo>"
                                             "</EnviarLoteRpsResposta>"));
    });
    // Registered before the first station starts, because it goes on to these queries as soon as
    // the batch is released.
    loteComNota(QStringLiteral("302"), QStringLiteral("101"));
    bool autorizada = false;
    std::thread estacao1([&] { autorizada = transmite_nfse(*conn, cidade, 1, cfg, ui); });
    chegou.get_future().wait();
    // The results are kept in variables and checked after the join, so that the first station is
    // released and finished before any check can leave the test.
    const bool segunda = transmite_nfse(*conn2, outro, 1, cfg2, ui2);
    const int regerada = gera_nfse(*conn2, outro, 1, cfg2, ui2);
    solta.set_value();
    estacao1.join();
    EXPECT_FALSE(segunda);
    EXPECT_EQ(regerada, 0);
    // One alert for the attempt to transmit and one for the attempt to generate.
    ASSERT_EQ(alertas2.size(), 2);
    for (const QString& a : alertas2)
        EXPECT_TRUE(a.startsWith(QStringLiteral("Alerta: Esta NFS-e está sendo transmitida pela estação CAIXA-1 desde")))
            << a.toStdString();
    EXPECT_TRUE(autorizada) << erro.toStdString();
    EXPECT_TRUE(nota().startsWith(QStringLiteral("AUTORIZADA|302|101|"))) << nota().toStdString();
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    alertas2.clear();
    // After the authorisation the second station gets the other message, and the count below shows
    // that no batch left for it.
    EXPECT_FALSE(transmite_nfse(*conn2, outro, 1, cfg2, ui2));
    EXPECT_EQ(alertas2, QStringList {QStringLiteral("Alerta: Nota já autorizada.")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    EXPECT_EQ(b->value("select count(*) from contas_receber where id_nf_servico = 1"), QStringLiteral("3"));
}

// A batch the town processed with errors is its refusal: the note back to "NAO TRANSMITIDA" with the town's reason,
// its number spent. The unit call asked of a town that does not serve it (as every transmission did before) is
// "not implemented" with nothing sent: the note is not left in transmission and keeps its number.
TEST_F(EmissaoNfseLote, LoteRecusadoEServicoNaoOferecidoNaoDeixamANotaEmTransmissao)
{
    // Two failures that look alike to the user and differ in the number: the town's refusal spends
    // it, a service that does not exist leaves it.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    recebeLote(QStringLiteral("PROT-9"));
    loteComMensagem("3", QStringLiteral("E160"), QStringLiteral("Arquivo em desacordo com o XML Schema."));
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    // The protocol goes with the refusal; if it stayed, the next attempt would ask about a batch
    // that is already closed.
    EXPECT_EQ(numeracao(1), QStringLiteral("NAO TRANSMITIDA|101|SIM")) << "refused: number spent, receipt dropped";
    EXPECT_TRUE(erro.contains(QStringLiteral("E160 - Arquivo em desacordo com o XML Schema."))) << erro.toStdString();

    // As 101 is spent, the note is generated with 102.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 102);
    // Forces the unit call on a town that has just the batch, to reach the branch where the
    // component itself says no.
    cidade.Configuracoes().Geral().ServicosDisponibilizados.EnviarUnitario = true;
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    // NAO keeps 102 for the next attempt, since nothing reached the town.
    EXPECT_EQ(numeracao(1), QStringLiteral("NAO TRANSMITIDA|102|NAO")) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("não implementado"))) << erro.toStdString();
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("GerarNFSe")).isEmpty());
    // The one batch is the refused one from the first half.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
}

// ---- a town that numbers its batch situations its own way -------------------------------------------------

// Equiplano: "1" not processed, "2" processed with errors, "3" and "4" processed. A batch with errors is its refusal;
// one processed whose notes did not come yet is asked about again, never given back as refused.
class EmissaoNfseLoteEquiplano : public EmissaoNfseLote {
protected:
    // The base sets up Ginfes and this replaces it: new table, the town's code again to load the
    // new provider, and the schema check switched off once more on that provider.
    void SetUp() override
    {
        EmissaoNfseLote::SetUp();
        servidor.configurar(cidade, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                             QStringLiteral("Equiplano")));
        cidade.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
        ASSERT_NE(cidade.Provider(), nullptr);
        cidade.Provider()->ConfigSchemas().Validar = false;
    }
    // Plays the part of respostaGinfes for this town, with its own wrapping around the escaped
    // document.
    static QString equiplano(const char* operacao, const QString& documento)
    {
        return QStringLiteral("<ser:%1Response xmlns:ser=\"urn:e\"><return>%2</return></ser:%1Response>")
            .arg(QLatin1String(operacao), documento.toHtmlEscaped());
    }
    // Besides the receipt it registers an empty batch answer, so that a query right after the send
    // finds no note in it. No state is given here; a test that needs one calls situacao.
    void recebe(const QString& protocolo)
    {
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           equiplano("esRecepcionarLoteRps",
                                     QStringLiteral("<esEnviarLoteRpsResposta><protocolo><nrProtocolo>%1</nrProtocolo>"
                                                    "</protocolo></esEnviarLoteRpsResposta>")
                                         .arg(protocolo)));
        lote(QString());
    }
    void lote(const QString& conteudo)
    {
        servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                           equiplano("esConsultarLoteRps",
                                     QStringLiteral("<esConsultarLoteRpsResposta>%1</esConsultarLoteRpsResposta>").arg(conteudo)));
    }
    // The code is passed on as the town writes it, so a test can use numbers whose meaning differs
    // from the Ginfes ones.
    void situacao(const char* codigo)
    {
        servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                           equiplano("esConsultarSituacaoLoteRps",
                                     QStringLiteral("<esConsultarSituacaoLoteRpsResposta><stLote>%1</stLote>"
                                                    "</esConsultarSituacaoLoteRpsResposta>")
                                         .arg(QLatin1String(codigo))));
    }
};

TEST_F(EmissaoNfseLoteEquiplano, SituacaoDoLotePelosCodigosDaCidade)
{
    // The point is that the provider has to interpret the code: 2 means waiting for Ginfes and
    // errors here, and 3 means errors there and processed here.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101) << alertas.join(u'\n').toStdString();
    recebe(QStringLiteral("P-1"));
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    // Without a state from the town the batch is undecided: the note waits and its receipt is
    // kept.
    EXPECT_EQ(numeracao(1), QStringLiteral("EM TRANSMISSAO|101|NAO|P-1")) << erro.toStdString();
    // "2": processed with errors, the town's refusal.
    ASSERT_EQ(gera_nfse(*conn, cidade, 1, cfg, ui), 101);
    situacao("2");
    // The same E10 that is settled by the query by RPS in the Ginfes test ends as a refusal here,
    // with the town's text shown to the user.
    lote(QStringLiteral("<mensagemRetorno><listaErros><erro><cdMensagem>E10</cdMensagem><dsMensagem>RPS já informado."
                        "</dsMensagem></erro></listaErros></mensagemRetorno>"));
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 1, cfg, ui));
    // The number is spent and the protocol P-1 no longer appears.
    EXPECT_EQ(numeracao(1), QStringLiteral("NAO TRANSMITIDA|101|SIM")) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("E10 - RPS já informado."))) << erro.toStdString();

    // "3": processed, its notes not in the answer yet: asked about again, not refused, nothing sent again.
    novaNota(2, 0);
    ASSERT_EQ(gera_nfse(*conn, cidade, 2, cfg, ui), 102);
    recebe(QStringLiteral("P-2"));
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 2, cfg, ui));
    ASSERT_EQ(gera_nfse(*conn, cidade, 2, cfg, ui), 102);
    // State 3 with an empty batch: the town has finished, but its note cannot be read yet. Taking
    // this for a refusal would free a note that probably exists.
    situacao("3");
    lote(QString());
    EXPECT_FALSE(transmite_nfse(*conn, cidade, 2, cfg, ui));
    // The protocol P-2 is still there, so the next attempt can ask for the same batch.
    EXPECT_EQ(numeracao(2), QStringLiteral("EM TRANSMISSAO|102|NAO|P-2")) << erro.toStdString();
    // One batch for each of the two notes; none of the later attempts sent another.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 2);
}

} // namespace
