/*
 * Checks the INI form of an NF-e in both directions with GoogleTest. Records come from golden XML
 * files, INI snippets or fields set by hand; small helpers run the reader or writer once and hand
 * back the result, and the cases compare fields, section order or exact lines. The longer INI
 * texts are read into a record, spot-checked, given an access key and written again, because
 * GravarIni refuses a record whose ID is no valid key. Each case builds its own records, so cases
 * can run alone or in any order.
 */
#include "NFeFixtures.h"

#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/ini/TNFeIniReader.h"
#include "fiscal/nfe/ini/TNFeIniWriter.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

// Arquivo receives the XML text itself, not a file name. EXPECT_TRUE is used because ASSERT cannot
// return from a function with a result: a failed read marks the test as failed, and the record is
// still handed back.
TNFe lerXml(const QByteArray& xml)
{
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.Arquivo = QString::fromUtf8(xml);
    EXPECT_TRUE(r.LerXml());
    return nfe;
}

// Starts from a blank record, so a value found afterwards comes from the text, the reader's
// defaults or the record's own initial state. LerIni's result is ignored because failures are
// raised; the exception passes through to the caller, which the tests for bad codes rely on. The
// defaults 2 and 1 repeat those of TNFeIniReader.
TNFe lerIni(const QString& ini, int ambiente = 2, int tpEmis = 1)
{
    TNFe nfe;
    TNFeIniReader r(&nfe);
    r.Ambiente = ambiente;
    r.tpEmis = tpEmis;
    r.LerIni(ini);
    return nfe;
}

QString gravarIni(const TNFe& nfe) { return TNFeIniWriter(&nfe).GravarIni(); }

// The groups the INI form carries, taken from `de` into `para`.
void copiarCabecalho(TNFe& para, const TNFe& de)
{
    // Of infNFe just the version is taken over, and the protocol is not copied at all: the reader
    // fills neither the ID nor procNFe, so copying them would wipe the values `para` already has.
    para.infNFe.Versao = de.infNFe.Versao;
    para.Ide = de.Ide;
    para.Emit = de.Emit;
    para.Avulsa = de.Avulsa;
    para.Dest = de.Dest;
    para.Retirada = de.Retirada;
    para.Entrega = de.Entrega;
    para.autXML = de.autXML;
    para.Det = de.Det;
    para.Total = de.Total;
    para.Transp = de.Transp;
    para.Cobr = de.Cobr;
    para.pag = de.pag;
    para.infIntermed = de.infIntermed;
    para.InfAdic = de.InfAdic;
    para.exporta = de.exporta;
    para.compra = de.compra;
    para.cana = de.cana;
    para.infNFeSupl = de.infNFeSupl;
    // Must be saved before the assignment below replaces the whole group. The two CSRT fields are
    // then put back, so `para` keeps its own instead of the empty ones of a record read from INI.
    const TinfRespTec resp = para.infRespTec;  // the CSRT is not in the form
    para.infRespTec = de.infRespTec;
    para.infRespTec.idCSRT = resp.idCSRT;
    para.infRespTec.hashCSRT = resp.hashCSRT;
    para.agropecuario = de.agropecuario;
}

// GoogleTest adds this text to the test name, so a failing fixture can be seen and filtered by
// name instead of by index. Such names must be unique and hold just letters, digits and
// underscores, which therefore also binds the fixture names.
std::string nomeDoCaso(const ::testing::TestParamInfo<std::string>& i) { return i.param; }
class FixtureIni : public ::testing::TestWithParam<std::string> {};

// A golden NF-e, through INI and back: the INI text again, and the same XML bytes.
TEST_P(FixtureIni, IniDoRegistroVoltaAoMesmoRegistro)
{
    const QByteArray arquivo =
        LerArquivo(CaminhoDados(QString::fromStdString(GetParam()) + QStringLiteral(".xml"))).trimmed();
    // An unreadable or empty data file stops the case here, instead of showing up later as a
    // confusing XML or access key failure.
    ASSERT_FALSE(arquivo.isEmpty());
    const TNFe origem = lerXml(arquivo);
    const QString ini = gravarIni(origem);

    TNFe lido = lerIni(ini);
    // Without this copy the second write would raise, since GravarIni demands a valid key. It also
    // makes the ID line of infNFe equal in both texts, so the comparison below covers the whole
    // text.
    lido.infNFe.ID = origem.infNFe.ID;  // the ID is written, never read
    EXPECT_EQ(gravarIni(lido).toStdString(), ini.toStdString());

    // Starting from the full original keeps whatever the INI form does not carry. After the groups
    // read back are laid over it, a difference in the XML can come only from a group that changed
    // on its way through the INI.
    TNFe montado = origem;
    copiarCabecalho(montado, lido);
    // The cast drops const from `origem` to match Escrever's parameter. The two XML outputs are
    // compared as plain strings, so a difference in number format or in the presence of an
    // optional tag also fails.
    EXPECT_EQ(Escrever(montado).toStdString(), Escrever(const_cast<TNFe&>(origem)).toStdString());
}
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureIni, ::testing::ValuesIn(NomesDeFixture()), nomeDoCaso);

// The common starting point for the writing tests: a complete note whose ID already passes the key
// check, so a test can change one group and write at once. Each call parses the file again, so
// changes do not leak into another test.
TNFe notaBase()
{
    return lerXml(LerArquivo(CaminhoDados(QStringLiteral("nfe_normal_st_ipi.xml"))).trimmed());
}

TEST(NFeIni, QuebraDeLinhaNoTextoNaoCriaChavesNemSecoes)
{
    TNFe nfe = notaBase();
    // Packs the hard cases into one value: a line break followed by a section header, a line that
    // looks like a key, a lone line feed, and backslashes that look like escapes. If backslashes
    // were not escaped themselves, \n in C:\novo would come back as a line break and \x41 as the
    // letter A. The final backslash checks that the end of the value is handled too.
    nfe.Ide.natOp = QStringLiteral("VENDA\r\n[Emitente]\r\nxNome=OUTRO\nC:\\novo\\x41\\");
    // A lone carriage return is a case of its own, since code that looks for line feeds alone
    // would let it through.
    nfe.Emit.xNome = QStringLiteral("LOJA\rUM");
    const QString ini = gravarIni(nfe);

    const auto arquivo = kiv::platform::IniFile::fromText(ini);
    // The section name inside natOp must stay text. The filter ignores case, as the reader does
    // for section names, so a second header in another spelling would be counted as well.
    EXPECT_EQ(arquivo.sections().filter(QRegularExpression(QStringLiteral("^emitente$"), QRegularExpression::CaseInsensitiveOption)).size(), 1);
    EXPECT_FALSE(ini.contains(QStringLiteral("\r\n\r\n")));
    // After splitting on the full CR LF pair, a CR or LF left inside a piece would be an unescaped
    // break from a value, which other INI readers could take for a new line.
    for (const QString& linha : ini.split(QStringLiteral("\r\n")))
        EXPECT_FALSE(linha.contains(u'\r') || linha.contains(u'\n')) << linha.toStdString();

    // given inline, and as a file (which takes no "\\xHH" escapes)
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("nota.ini"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes go out as Latin-1, and the file is closed before reading so that buffered data has
    // reached the disk.
    f.write(ini.toLatin1());
    f.close();
    // LerIni accepts text or a file name, and both ways must give the same values back. The file
    // way is the stricter one for the writer: an escape that is decoded only in inline text would
    // pass the first round and fail the second.
    for (const QString& entrada : {ini, caminho}) {
        const TNFe lido = lerIni(entrada);
        EXPECT_EQ(lido.Ide.natOp.toStdString(), nfe.Ide.natOp.toStdString());
        EXPECT_EQ(lido.Emit.xNome, nfe.Emit.xNome);
    }
}

TEST(NFeIni, GravarExigeChaveDeAcessoValida)
{
    TNFe nfe = notaBase();
    // Has the shape of a key, 44 digits after the prefix, but the last digit is wrong. The modulo
    // 11 sum over the first 43 digits is 406, which leaves 10, so the check digit would have to be
    // 1 and not 0.
    nfe.infNFe.ID = QStringLiteral("NFe35250112345678000190550010000000011000000010");
    try {
        (void)gravarIni(nfe);
        // Reached only when nothing was raised; without it, a writer that accepts the key would
        // pass the test unnoticed.
        FAIL() << "no failure";
    } catch (const EZUDaException& e) {
        EXPECT_STREQ(e.what(), "NFe Inconsistente para gerar INI. Chave Inválida.");
    }
}

TEST(NFeIni, SecoesNaOrdemDoFormatoSemLinhasEmBranco)
{
    TNFe nfe = notaBase();
    // These three parties are written only when their document number is filled, so one field each
    // is enough to make their sections appear. The other fields may stay empty, because this test
    // looks at section names.
    nfe.Avulsa.CNPJ = QStringLiteral("12345678000195");
    nfe.Retirada.CNPJCPF = QStringLiteral("12345678000195");
    nfe.Entrega.CNPJCPF = QStringLiteral("12345678000195");
    nfe.autXML.New().CNPJCPF = QStringLiteral("12345678909");
    nfe.Ide.NFref.New().refCTe = QStringLiteral("35250112345678000190570010000000011000000010");
    nfe.Det.Clear();
    // Two equal items show that the numbering restarts per item. Each has one declaration with two
    // additions and one with none, so the expected list has LADI sections between the first and
    // the second DI and nothing after the second.
    for (int i = 0; i < 2; ++i) {
        TDetCollectionItem& d = nfe.Det.New();
        d.Prod.cProd = QStringLiteral("P%1").arg(i);
        d.Prod.NVE.New().NVE = QStringLiteral("AA0001");
        TDICollectionItem& di = d.Prod.DI.New();
        di.nDi = QStringLiteral("DI1");
        di.adi.New().nAdicao = 1;
        di.adi.New().nAdicao = 2;
        d.Prod.DI.New().nDi = QStringLiteral("DI2");
        d.obsCont.xTexto = QStringLiteral("obs");
    }
    const QString ini = gravarIni(nfe);
    EXPECT_FALSE(ini.contains(QStringLiteral("\r\n\r\n")));
    const QStringList secoes = kiv::platform::IniFile::fromText(ini).sections();
    QStringList esperado{QStringLiteral("infNFe"),   QStringLiteral("Identificacao"), QStringLiteral("NFRef001"),
                               QStringLiteral("Emitente"), QStringLiteral("Avulsa"),        QStringLiteral("Destinatario"),
                               QStringLiteral("Retirada"), QStringLiteral("Entrega")};
    // Section names carry the item number first, then the numbers of the inner levels. A # marks
    // where the item goes when more digits follow: for item 002, LADI#001002 becomes
    // LADI002001002, while Produto simply becomes Produto002. CIDE, encerrante and ICMSComb are
    // expected although no fuel data is filled in.
    for (const char* item : {"001", "002"})
        for (const char* base : {"Produto", "NVE#001", "DI#001", "LADI#001001", "LADI#001002", "DI#002", "CIDE", "encerrante",
                                 "ICMSComb", "ICMS", "ICMSUFDEST", "PIS", "COFINS", "obsContItem", "DFeReferenciado"}) {
            QString nome = QString::fromLatin1(base);
            esperado << (nome.contains(u'#') ? nome.replace(u'#', QString::fromLatin1(item)) : nome + QString::fromLatin1(item));
        }
    esperado << QStringLiteral("Total") << QStringLiteral("ISSQNtot") << QStringLiteral("retTrib") << QStringLiteral("autXML01")
             << QStringLiteral("Transportador");
    // Only the start of the list is compared exactly. Behind Transportador come sections that
    // depend on the contents of the base note, such as trailers and volumes, so they are not
    // pinned down here.
    EXPECT_EQ(secoes.mid(0, esperado.size()), esperado);
    const QStringList fecho{QStringLiteral("Fatura"), QStringLiteral("infIntermed"), QStringLiteral("DadosAdicionais"),
                            QStringLiteral("cana"),   QStringLiteral("infNFeSupl"),  QStringLiteral("infRespTec")};
    // Begins at the index of Transportador, the last section checked exactly, and moves up with
    // each closing section found. A missing section gives index -1 and fails the same comparison,
    // so presence and order are tested together; sections in between are allowed.
    qsizetype antes = esperado.size() - 1;
    for (const QString& s : fecho) {
        const qsizetype i = secoes.indexOf(s);
        EXPECT_GT(i, antes) << s.toStdString();
        antes = i;
    }
    const QStringList chaves = kiv::platform::IniFile::fromText(ini).keys(QStringLiteral("Identificacao"));
    EXPECT_EQ(chaves.mid(0, 4), (QStringList{"cUF", "cNF", "natOp", "indPag"}));
    // Exact spelling counts here: the form writes tpemis in lower case, although the record's
    // field is tpEmis.
    EXPECT_TRUE(chaves.contains(QStringLiteral("tpemis")));
    EXPECT_FALSE(chaves.contains(QStringLiteral("hSaiEnt")));
}

// One row of a table-driven test: the name shown on failure, the INI text to load, and the checks
// to run on the resulting record. The texts go through Latin-1, so they are limited to characters
// of that set.
struct Caso {
    const char* nome;
    const char* ini;
    std::function<void(const TNFe&)> conferir;
};

// Aliases, precedence, defaults and value forms of the header sections.
TEST(NFeIni, AliasesPrecedenciaEPadroes)
{
    // Where two names could fill one field, the rows give both with different values, so the
    // result shows which one wins. A section under an older name serves only as a substitute for
    // the whole current section: with Identificacao present, natOp in [ide] is not used even
    // though Identificacao lacks it.
    const Caso casos[] = {
        {"ide_quando_nao_ha_identificacao", "[ide]\nnatOp=VENDA ANTIGA\nNumero=12\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "VENDA ANTIGA"); EXPECT_EQ(n.Ide.nNF, 12); }},
        {"identificacao_vence_ide", "[Identificacao]\nnNF=7\n[ide]\nnatOp=X\nnNF=9\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, ""); EXPECT_EQ(n.Ide.nNF, 7); }},
        {"mod_vence_modelo", "[Identificacao]\nmod=55\nModelo=65\n", [](const TNFe& n) { EXPECT_EQ(n.Ide.modelo, 55); }},
        {"modelo_padrao_65_serie_1", "[Identificacao]\nnNF=1\n",
         [](const TNFe& n) {
             // The text holds just a number, so these are defaults. Note that the model falls back
             // to 65 and not to 55. The environment is different in kind: it comes from the
             // reader's Ambiente, which lerIni sets to 2, and not from a fixed value.
             EXPECT_EQ(n.Ide.modelo, 65);
             EXPECT_EQ(n.Ide.serie, 1);
             EXPECT_EQ(n.Ide.verProc, "ZUDaNFe");
             EXPECT_EQ(n.Ide.tpNF, TTipoNFe::tnSaida);
             EXPECT_EQ(n.Ide.idDest, TpcnDestinoOperacao::doInterna);
             EXPECT_EQ(n.Ide.finNFe, TpcnFinalidadeNFe::fnNormal);
             EXPECT_EQ(n.Ide.tpAmb, TZUDaTipoAmbiente::taHomologacao);
             EXPECT_EQ(n.infNFe.Versao, 4.0);
             EXPECT_EQ(n.Emit.CRT, TpcnCRT::crtRegimeNormal);
             EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
             EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
         }},
        {"aliases_antigos", "[Identificacao]\nCodigo=123\nNaturezaOperacao=VENDA\nEmissao=31/01/2025 10:20:30\nTipo=0\nFinalidade=4\n"
                            "[Emitente]\nRazao=LOJA\nFantasia=LJ\nLogradouro=RUA A\nCidadeCod=3550308\nCidade=SAO PAULO\nUF=SP\n"
                            "[Destinatario]\nNomeRazao=CLIENTE\nPaisCod=1600\nPais=CHINA\n",
         [](const TNFe& n) {
             EXPECT_EQ(n.Ide.cNF, 123);
             EXPECT_EQ(n.Ide.natOp, "VENDA");
             EXPECT_EQ(n.Ide.dEmi, QDateTime(QDate(2025, 1, 31), QTime(10, 20, 30)));
             EXPECT_EQ(n.Ide.tpNF, TTipoNFe::tnEntrada);
             EXPECT_EQ(n.Ide.finNFe, TpcnFinalidadeNFe::fnDevolucao);
             EXPECT_EQ(n.Emit.xNome, "LOJA");
             EXPECT_EQ(n.Emit.xFant, "LJ");
             EXPECT_EQ(n.Emit.EnderEmit.xLgr, "RUA A");
             EXPECT_EQ(n.Emit.EnderEmit.xMun, "SAO PAULO");
             // Neither value stands in the Identificacao section. The state code 35 is derived
             // from UF=SP of the issuer and the city from its CidadeCod. An unknown state such as
             // XX gives 0, and a cUF or cMunFG given in the text takes precedence, as other rows
             // show.
             EXPECT_EQ(n.Ide.cUF, 35);
             EXPECT_EQ(n.Ide.cMunFG, 3550308);
             EXPECT_EQ(n.Dest.xNome, "CLIENTE");
             EXPECT_EQ(n.Dest.EnderDest.cPais, 1600);
             EXPECT_EQ(n.Dest.EnderDest.xPais, "CHINA");
         }},
        {"emitente_cnpj_vence", "[Emitente]\nCPF=11\nCNPJCPF=22\nCNPJ=33\nUF=XX\n",
         [](const TNFe& n) { EXPECT_EQ(n.Emit.CNPJCPF, "33"); EXPECT_EQ(n.Ide.cUF, 0); }},
        {"retirada_cpf_antes_de_cnpjcpf", "[Retirada]\nCNPJCPF=22\nCPF=11\nxLgr=RUA B\n",
         [](const TNFe& n) { EXPECT_EQ(n.Retirada.CNPJCPF, "11"); EXPECT_EQ(n.Retirada.cPais, 1058); }},
        {"retirada_sem_logradouro_nao_e_lida", "[Retirada]\nCNPJ=11\n",
         [](const TNFe& n) { EXPECT_EQ(n.Retirada.CNPJCPF, ""); }},
        {"emitente_cuf_e_cmunfg_proprios", "[Identificacao]\ncMunFG=111\n[Emitente]\nUF=SP\ncUF=41\ncMun=222\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.cUF, 41); EXPECT_EQ(n.Ide.cMunFG, 111); }},
        {"referencia_tipo_fim_infere", "[NFRef001]\nTipo=FIM\nrefCTe=CTE1\n[NFref002]\nTipo=nfe\nrefNFe=NFE2\n[NFRef004]\nrefNFe=NFE4\n",
         [](const TNFe& n) {
             // Tipo=FIM neither ends the list nor hides the entry, since the filled refCTe tells
             // what it is. The list ends at the first missing number: there is no NFRef003, so
             // NFRef004 is not read and two entries remain.
             ASSERT_EQ(n.Ide.NFref.Count(), 2);
             EXPECT_EQ(n.Ide.NFref[0].refCTe, "CTE1");
             EXPECT_EQ(n.Ide.NFref[1].refNFe, "NFE2");
         }},
        {"referencia_nfp_e_ecf", "[NFRef001]\nIE=123\nCPF=111\nmod=04\nModelo=01\n[NFRef002]\nnECF=5\nnCOO=6\nModECF=2d\n",
         [](const TNFe& n) {
             // No Tipo is given, so the kind follows from the keys present: the first section
             // lands in RefNFP, the second in RefECF. The first also shows mod winning over
             // Modelo, and the second that the model code 2D is taken in lower case.
             ASSERT_EQ(n.Ide.NFref.Count(), 2);
             EXPECT_EQ(n.Ide.NFref[0].RefNFP.CNPJCPF, "111");
             EXPECT_EQ(n.Ide.NFref[0].RefNFP.modelo, "04");
             EXPECT_EQ(n.Ide.NFref[1].RefECF.modelo, TpcnECFModRef::ECFModRef2D);
             EXPECT_EQ(n.Ide.NFref[1].RefECF.nCOO, "6");
         }},
        {"autxml_tres_e_dois_digitos", "[autXML001]\nCNPJ=12.345.678/0001-95\n[autXML02]\nCPF=123.456.789-09\n[autXML04]\nCPF=1\n",
         [](const TNFe& n) {
             // Three-digit and two-digit section numbers may be mixed within one list. Punctuation
             // is dropped from the documents, so 12.345.678/0001-95 is stored as 14 plain digits.
             // The gap at 03 ends the list before autXML04.
             ASSERT_EQ(n.autXML.Count(), 2);
             EXPECT_EQ(n.autXML[0].CNPJCPF, "12345678000195");
             EXPECT_EQ(n.autXML[1].CNPJCPF, "12345678909");
         }},
        {"refdfeant_vazio_conta_refnfe_vazio_para", "[Identificacao]\nrefDFeAnt01=\nrefDFeAnt02=K2\nrefNFe01=\nrefNFe02=K3\n",
         [](const TNFe& n) {
             // The two lists stop by different rules. An empty refDFeAnt01 still counts as an
             // entry, so K2 lands at index 1; an empty refNFe01 ends its list at once, and K3 in
             // the next key is not reached.
             ASSERT_EQ(n.Ide.gCompraGov.refDFeAnt.Count(), 2);
             EXPECT_EQ(n.Ide.gCompraGov.refDFeAnt[1].refDFEChave, "K2");
             EXPECT_EQ(n.Ide.gPagAntecipado.refNFe.Count(), 0);
         }},
        {"datas_vazias", "[Identificacao]\ndhEmi=30/12/1899\ndhSaiEnt=0\n[Avulsa]\nCNPJ=1\ndEmi=\n",
         [](const TNFe& n) { EXPECT_FALSE(n.Ide.dEmi.isValid()); EXPECT_FALSE(n.Ide.dSaiEnt.isValid()); EXPECT_FALSE(n.Avulsa.dEmi.isValid()); }},
        {"separadores_de_data", "[Identificacao]\ndhEmi=31-01-2025 10:20:30\ndhSaiEnt=31.01.2025 10:20:30\ndhCont=31/01/2025 10:20:30\n",
         [](const TNFe& n) {
             // One expected moment for three keys written with a hyphen, a dot and a slash between
             // day, month and year, so the separator must not matter.
             const QDateTime d(QDate(2025, 1, 31), QTime(10, 20, 30));
             EXPECT_EQ(n.Ide.dEmi, d);
             EXPECT_EQ(n.Ide.dSaiEnt, d);
             EXPECT_EQ(n.Ide.dhCont, d);
         }},
        {"predutor_tolerante", "[Identificacao]\npRedutor=2.345,5\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.gCompraGov.pRedutor, kiv::platform::Decimal::parse(u"2345.5")); }},
        {"predutor_invalido_zero", "[Identificacao]\npRedutor=abc\ncNF=xyz\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.gCompraGov.pRedutor, kiv::platform::Decimal()); EXPECT_EQ(n.Ide.cNF, 0); }},
        {"chaves_sem_caixa", "[IDENTIFICACAO]\nTPEMIS=9\nNATOP=X\n[infnfe]\nversao=3,10\n",
         [](const TNFe& n) {
             // Section and key names are found whatever their case. The version 3,10 uses the
             // decimal comma and becomes 3.1.
             EXPECT_EQ(n.Ide.tpEmis, TZUDaTipoEmissao::teOffLine);
             EXPECT_EQ(n.Ide.natOp, "X");
             EXPECT_EQ(n.infNFe.Versao, 3.1);
         }},
    };
    // Each row loads into a record of its own. An ASSERT inside a row's lambda leaves that lambda
    // alone, so the rows after it still run, and the trace says which row failed.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.conferir(lerIni(QString::fromLatin1(c.ini)));
    }
}

// The item sections: aliases, defaults and the loops' stop rules.
TEST(NFeIni, ItensAliasesEParadas)
{
    // The rows pin down names as well as stop rules. In gCred0011 the item 001 is followed by a
    // single digit for the entry, which allows 1 to 9 and explains the nine sections. The CIDE001
    // row shows a dependency: it is read only along with a fuel section of the same item, and
    // Combustivel002 belongs to another one.
    const Caso casos[] = {
        {"det_com_codigo", "[det001]\nCodigo=A1\nDescricao=PARAFUSO\nUnidade=CX\nQuantidade=2,5\nValorUnitario=1.234,5\n",
         [](const TNFe& n) {
             // The item number 1 comes from the section name det001. The taxable unit, quantity
             // and price are not given and are copied from the commercial ones: CX, 2,5 and
             // 1.234,5. In the last one the dot is dropped and the comma becomes the decimal mark,
             // giving 1234.5.
             ASSERT_EQ(n.Det.Count(), 1);
             const TProd& p = n.Det[0].Prod;
             EXPECT_EQ(p.cProd, "A1");
             EXPECT_EQ(p.nItem, 1);
             EXPECT_EQ(p.xProd, "PARAFUSO");
             EXPECT_EQ(p.uTrib, "CX");
             EXPECT_EQ(p.qTrib, kiv::platform::Decimal::parse(u"2.5"));
             EXPECT_EQ(p.vUnTrib, kiv::platform::Decimal::parse(u"1234.5"));
             EXPECT_EQ(p.IndTot, TpcnIndicadorTotal::itSomaTotalNFe);
         }},
        {"produto_vence_det", "[Produto001]\ncProd=P\n[det001]\ncProd=D\nxProd=X\n[Produto002]\nxProd=SEM CODIGO\n",
         [](const TNFe& n) {
             // Once Produto001 exists, det001 is not consulted even for a key that is absent, so
             // xProd stays empty instead of becoming X. Produto002 has no product code, which ends
             // the item list at one.
             ASSERT_EQ(n.Det.Count(), 1);
             EXPECT_EQ(n.Det[0].Prod.cProd, "P");
             EXPECT_EQ(n.Det[0].Prod.xProd, "");
         }},
        {"numerodi_vence_e_adicoes", "[Produto001]\ncProd=1\n[DI001001]\nNumeroDI=A\nnDi=B\nDataRegistroDI=02/01/2025\n"
                                     "[LADI001001001]\nNumeroAdicao=3\n[adi001001002]\nnAdicao=4\nnSeqAdi=9\n[LADI001001003]\nnAdicao=FIM\n",
         [](const TNFe& n) {
             // NumeroDI wins over nDi. Additions may be named LADI or adi within one declaration,
             // and nAdicao=FIM ends them, so the third is not added. A missing nSeqAdi takes the
             // addition's position, here 1, while a given 9 is kept.
             ASSERT_EQ(n.Det[0].Prod.DI.Count(), 1);
             const TDICollectionItem& di = n.Det[0].Prod.DI[0];
             EXPECT_EQ(di.nDi, "A");
             EXPECT_EQ(di.dDi.date(), QDate(2025, 1, 2));
             ASSERT_EQ(di.adi.Count(), 2);
             EXPECT_EQ(di.adi[0].nAdicao, 3);
             EXPECT_EQ(di.adi[0].nSeqAdi, 1);
             EXPECT_EQ(di.adi[1].nSeqAdi, 9);
         }},
        {"impostodevol_substitui", "[Produto001]\ncProd=1\npDevol=5\n[impostoDevol001]\npDevol=7\nvIPIDevol=1\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].pDevol, 7); EXPECT_EQ(n.Det[0].vIPIDevol, 1); }},
        {"gcred_nove_entradas", "[Produto001]\ncProd=1\n[gCred0011]\ncCredPresumido=C1\n[gCred0012]\ncCredPresumido=C2\n"
                                "[gCred0013]\ncCredPresumido=C3\n[gCred0014]\ncCredPresumido=C4\n[gCred0015]\ncCredPresumido=C5\n"
                                "[gCred0016]\ncCredPresumido=C6\n[gCred0017]\ncCredPresumido=C7\n[gCred0018]\ncCredPresumido=C8\n"
                                "[gCred0019]\ncCredPresumido=C9\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Prod.CredPresumido.Count(), 9); }},
        {"cide_sem_combustivel_ignorado", "[Produto001]\ncProd=1\n[CIDE001]\nvCIDE=5\n[Combustivel002]\ncProdANP=0\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Prod.comb.CIDE.vCIDE, kiv::platform::Decimal()); }},
        {"combustivel_antigo", "[Produto001]\ncProd=1\n[comb001]\ncProdANP=210203001\nUFCons=SP\n[origComb00101]\ncUFOrig=35\npOrig=100\n[CIDE001]\nqBCprod=2\n",
         [](const TNFe& n) {
             // Covers the older section name comb. In origComb00101 the item has three digits but
             // the origin only two: item 001, origin 01. CIDE is read here because the item has a
             // fuel section.
             const TComb& c = n.Det[0].Prod.comb;
             EXPECT_EQ(c.cProdANP, 210203001);
             EXPECT_EQ(c.UFcons, "SP");
             ASSERT_EQ(c.origComb.Count(), 1);
             EXPECT_EQ(c.origComb[0].cUFOrig, 35);
             EXPECT_EQ(c.CIDE.qBCProd, 2);
         }},
        {"veiculo_e_medicamento_antigos", "[Produto001]\ncProd=1\n[veicProd001]\nChassi=9BW\nCM3=1000\nCMKG=2\n"
                                          "[med001001]\ncProdANVISA=123\nnLote=L1\ndVal=31/12/2027\n",
         [](const TNFe& n) {
             // Older keys map to fields with different names: CM3 fills Cilin and CMKG fills CMT.
             // condVeic is not in the text, so cvAcabado is its default.
             const TProd& p = n.Det[0].Prod;
             EXPECT_EQ(p.veicProd.chassi, "9BW");
             EXPECT_EQ(p.veicProd.Cilin, "1000");
             EXPECT_EQ(p.veicProd.CMT, "2");
             EXPECT_EQ(p.veicProd.condVeic, TpcnCondicaoVeiculo::cvAcabado);
             ASSERT_EQ(p.med.Count(), 1);
             EXPECT_EQ(p.med[0].nLote, "L1");
             EXPECT_EQ(p.med[0].dVal.date(), QDate(2027, 12, 31));
         }},
        {"observacoes_ausentes_vazias", "[Produto001]\ncProd=1\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].obsCont.xTexto, ""); EXPECT_EQ(n.Det[0].DFeReferenciado.nItem, 0); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.conferir(lerIni(QString::fromLatin1(c.ini)));
    }
}

TEST(NFeIni, ImpostosDoItemLeitura)
{
    // Several sections are skipped as a whole when their code is missing or unknown. For PIS with
    // CST=7X the base of 100 is not taken either, and CST keeps its initial pis01, so the base is
    // what tells a skipped section from a read one. In the ISSQN row ValorBase=0 wins over
    // vBC=100: a key that is present counts even when its value is zero.
    const Caso casos[] = {
        {"icms_partilha_e_padroes", "[Produto001]\ncProd=1\n[ICMS001]\nCST=10part\nOrigem=1\nValorBase=100\n",
         [](const TNFe& n) {
             // The partition situation is written 10part, a code with letters, and must not be
             // taken for plain 10. Origem and ValorBase are older names, and motDesICMS shows the
             // default used when the reason is not given.
             const TICMS& i = n.Det[0].Imposto.ICMS;
             EXPECT_EQ(i.CST, TCSTIcms::cstPart10);
             EXPECT_EQ(i.orig, TOrigemMercadoria::oeEstrangeiraImportacaoDireta);
             EXPECT_EQ(i.vBC, 100);
             EXPECT_EQ(i.motDesICMS, TpcnMotivoDesoneracaoICMS::mdiTaxi);
         }},
        {"icms_sem_cst_nem_csosn_ignorado", "[Produto001]\ncProd=1\n[ICMS001]\nCST=\nCSOSN=\nvBC=5\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.ICMS.vBC, 0); }},
        {"pis_04_com_base", "[Produto001]\ncProd=1\n[PIS001]\nCST=04\nvBC=100\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.PIS.CST, TCSTPis::pis04); EXPECT_EQ(n.Det[0].Imposto.PIS.vBC, 100); }},
        {"pis_sem_codigo", "[Produto001]\ncProd=1\n[PIS001]\nCST=7X\nvBC=100\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.PIS.CST, TCSTPis::pis01); EXPECT_EQ(n.Det[0].Imposto.PIS.vBC, 0); }},
        {"ipi_sem_cst_ignorado", "[Produto001]\ncProd=1\n[IPI001]\ncEnq=999\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.IPI.cEnq, ""); }},
        {"issqn_valorbase_vence", "[Produto001]\ncProd=1\n[ISSQN001]\nValorBase=0\nvBC=100\ncMunFG=1\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.ISSQN.vBC, 0); }},
        {"gibsuf_sem_gibscbs_ignorado", "[Produto001]\ncProd=1\n[IBSCBS001]\nCST=000\ncClassTrib=000001\n[gIBSUF001]\npIBSUF=0,1\n",
         [](const TNFe& n) {
             // The situation itself is read, but the state rate group hangs below gIBSCBS001. As
             // that section is absent, the 0,1 in gIBSUF001 is left aside.
             EXPECT_EQ(n.Det[0].Imposto.IBSCBS.CST, TCSTIBSCBS::cst000);
             EXPECT_EQ(n.Det[0].Imposto.IBSCBS.gIBSCBS.gIBSUF.pIBSUF, 0);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.conferir(lerIni(QString::fromLatin1(c.ini)));
    }
    // Contrast with the ISSQN row above, which gives cMunFG: here a base of 100 comes without the
    // city, and the whole load fails with an exception instead of going on with a default.
    EXPECT_THROW(lerIni(QStringLiteral("[Produto001]\ncProd=1\n[ISSQN001]\nvBC=100\n")), EZUDaException);
}

TEST(NFeIni, ImpostosDoItemEscrita)
{
    TNFe nfe = notaBase();
    nfe.Det.Clear();
    // A reference into the item, so the changes made through it further down reach `nfe` directly
    // and show up in the second text without rebuilding the note.
    TImposto& im = nfe.Det.New().Imposto;
    nfe.Det[0].Prod.cProd = QStringLiteral("1");
    im.ICMS.CST = TCSTIcms::cstRep41;
    im.PIS.CST = TCSTPis::pis50;
    im.PIS.vBC = 100;
    // A quantity base alone, with no value base, must be enough for the PISST section to be
    // written.
    im.PISST.qBCProd = 10;
    // With this situation gIBSCBS is left out even though its base is 100, so the situation
    // decides and not the amounts. The absent presumed-credit operation, cpNenhum, is what lets
    // the free-zone credit section appear.
    im.IBSCBS.CST = TCSTIBSCBS::cst010;
    im.IBSCBS.cClassTrib = QStringLiteral("010001");
    im.IBSCBS.gIBSCBS.vBC = 100;
    im.IBSCBS.gCredPresOper.cCredPres = TcCredPres::cpNenhum;
    const auto ini = kiv::platform::IniFile::fromText(gravarIni(nfe));
    EXPECT_EQ(ini.readString(u"ICMS001", u"CST"), "41rep");
    EXPECT_EQ(ini.readString(u"PIS001", u"vBC"), "100");
    EXPECT_TRUE(ini.sectionExists(u"PISST001"));
    EXPECT_FALSE(ini.sectionExists(u"gIBSCBS001"));
    EXPECT_TRUE(ini.sectionExists(u"gCredPresIBSZFM001"));

    // Turns both conditions around: situation 000 carries the gIBSCBS group, and an operation with
    // credit code 01 pushes out the free-zone credit section.
    im.IBSCBS.CST = TCSTIBSCBS::cst000;
    im.IBSCBS.gCredPresOper.cCredPres = TcCredPres::cp01;
    im.IBSCBS.gCredPresOper.gIBSCredPres.pCredPres = 2;
    const auto ini2 = kiv::platform::IniFile::fromText(gravarIni(nfe));
    EXPECT_TRUE(ini2.sectionExists(u"gIBSCBS001"));
    // Just one of the two value keys is written beside the rate. As neither value was set, it is
    // vCredPresCondSus and not vCredPres.
    EXPECT_EQ(ini2.keys(u"gIBSCredPres001"), (QStringList{"pCredPres", "vCredPresCondSus"}));
    EXPECT_FALSE(ini2.sectionExists(u"gCredPresIBSZFM001"));
    const TNFe lido = lerIni(gravarIni(nfe));
    EXPECT_EQ(lido.Det[0].Imposto.ICMS.CST, TCSTIcms::cstRep41);
    EXPECT_EQ(lido.Det[0].Imposto.PISST.qBCProd, 10);
}

TEST(NFeIni, TotaisEFechamentoLeitura)
{
    // Rows for the parts after the items. Several sections can be triggered by a secondary field
    // alone, such as xCont for the purchase or UFSaidaPais for the export. The gIBS section, in
    // contrast, depends on IBSCBSTot being there, and the protocol is not read at all.
    const Caso casos[] = {
        {"troco_positivo_vence", "[pag001]\ntPag=01\nvPag=10\nvTroco=3\n[pag002]\ntpag=03\nvTroco=0\n",
         [](const TNFe& n) {
             // The change belongs to the whole payment list, not to one payment. The 3 from pag001
             // must survive the later vTroco=0 in pag002, so a zero does not overwrite a positive
             // amount.
             ASSERT_EQ(n.pag.Count(), 2);
             EXPECT_EQ(n.pag.vTroco, 3);
             EXPECT_EQ(n.pag[1].tPag, TpcnFormaPagamento::fpCartaoCredito);
         }},
        {"volume_so_com_marca_e_lacres", "[Volume001]\nMarca=ACME\n[lacres001001]\nnLacre=L1\n[Lacre001002]\nnLacre=L2\n",
         [](const TNFe& n) {
             // A brand is enough for a volume to count, and the quantity stays 0. Its two seals
             // come from sections with different names, lacres001001 and Lacre001002, yet they
             // form one numbered list.
             ASSERT_EQ(n.Transp.Vol.Count(), 1);
             EXPECT_EQ(n.Transp.Vol[0].marca, "ACME");
             EXPECT_EQ(n.Transp.Vol[0].qVol, 0);
             EXPECT_EQ(n.Transp.Vol[0].Lacres.Count(), 2);
         }},
        {"aliases_antigos", "[Total]\nValorNota=150,5\nBaseICMS=100\n[transp]\nFretePorConta=9\nNomeRazao=TRANSP\n"
                            "[fat]\nNumero=F1\n[dup001]\nNumero=001\nDataVencimento=10/04/2026\nValor=75\n"
                            "[infAdic]\nComplemento=OBS\n[InfAdic001]\nCampo=C\nTexto=T\n",
         [](const TNFe& n) {
             // A chain of older section and key names, from [transp] and [fat] to [infAdic]. Names
             // are matched without regard to case, so [infAdic] holds the notes as a whole, while
             // [InfAdic001] with its number is the first entry of the observation list.
             EXPECT_EQ(n.Total.ICMSTot.vNF, kiv::platform::Decimal::parse(u"150.5"));
             EXPECT_EQ(n.Total.ICMSTot.vBC, 100);
             EXPECT_EQ(n.Transp.modFrete, TpcnModalidadeFrete::mfSemFrete);
             EXPECT_EQ(n.Transp.Transporta.xNome, "TRANSP");
             EXPECT_EQ(n.Cobr.Fat.nFat, "F1");
             ASSERT_EQ(n.Cobr.Dup.Count(), 1);
             EXPECT_EQ(n.Cobr.Dup[0].dVenc.date(), QDate(2026, 4, 10));
             EXPECT_EQ(n.InfAdic.infCpl, "OBS");
             ASSERT_EQ(n.InfAdic.obsCont.Count(), 1);
             EXPECT_EQ(n.InfAdic.obsCont[0].xTexto, "T");
         }},
        {"cregtrib_vazio", "[ISSQNtot]\ncRegTrib=\n",
         [](const TNFe& n) { EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, TRegTribISSQN::RTISSNenhum); }},
        {"compra_so_contrato", "[compra]\nxCont=C1\n", [](const TNFe& n) { EXPECT_EQ(n.compra.xCont, "C1"); }},
        {"exporta_por_saida_do_pais", "[Exporta]\nUFembarq=\nUFSaidaPais=SP\n",
         [](const TNFe& n) { EXPECT_EQ(n.exporta.UFSaidaPais, "SP"); }},
        {"gibs_sem_ibscbstot_ignorado", "[gIBS]\nvIBS=10\n", [](const TNFe& n) { EXPECT_EQ(n.Total.IBSCBSTot.gIBS.vIBS, 0); }},
        {"defensivo_dois_digitos", "[defensivo001]\nnReceituario=A\n[defensivo01]\nnReceituario=B\n",
         [](const TNFe& n) {
             // This list takes two-digit numbers only, unlike the XML readers' list. defensivo001
             // is passed over, and the single entry is B from defensivo01.
             ASSERT_EQ(n.agropecuario.defensivo.Count(), 1);
             EXPECT_EQ(n.agropecuario.defensivo[0].nReceituario, "B");
         }},
        {"procnfe_nao_lido", "[procNFe]\nnProt=135\n", [](const TNFe& n) { EXPECT_EQ(n.procNFe.nProt, ""); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.conferir(lerIni(QString::fromLatin1(c.ini)));
    }
    // In contrast to tolerant numbers such as cNF=xyz, which gives 0, a day that is no number and
    // an unknown guide type fail the whole load.
    EXPECT_THROW(lerIni(QStringLiteral("[forDia001]\ndia=um\n")), EZUDaException);
    EXPECT_THROW(lerIni(QStringLiteral("[guiaTransito]\ntpGuia=X\n")), EZUDaException);
}

TEST(NFeIni, TrocoNoUltimoPagamentoESecoesSempreEscritas)
{
    TNFe nfe = notaBase();
    nfe.pag.Clear();
    // The change of 5 is set on the list, and the writer has to place it. It must appear once, as
    // the final key of the last payment, and pag001 must not have the key at all.
    nfe.pag.New().vPag = 10;
    nfe.pag.New().vPag = 5;
    nfe.pag.vTroco = 5;
    // The base decides for the whole reform-tax total: when it is zero, neither IBSCBSTot nor the
    // dependent gIBS is written, even with 10 in vIBS.
    nfe.Total.IBSCBSTot.vBCIBSCBS = 0;
    nfe.Total.IBSCBSTot.gIBS.vIBS = 10;
    const auto ini = kiv::platform::IniFile::fromText(gravarIni(nfe));
    EXPECT_FALSE(ini.valueExists(u"pag001", u"vTroco"));
    EXPECT_EQ(ini.keys(u"pag002").constLast(), "vTroco");
    EXPECT_EQ(ini.readString(u"pag002", u"vTroco"), "5");
    EXPECT_FALSE(ini.sectionExists(u"IBSCBSTot"));
    EXPECT_FALSE(ini.sectionExists(u"gIBS"));
    // These sections are written whether or not they hold data, so a program reading the INI can
    // count on finding them.
    for (const char* s : {"Total", "ISSQNtot", "retTrib", "Transportador", "Fatura", "infIntermed", "DadosAdicionais", "cana",
                          "infNFeSupl", "infRespTec"})
        EXPECT_TRUE(ini.sectionExists(QString::fromLatin1(s))) << s;
}

// An export detail with only a registry or an access key is written and read back.
TEST(NFeIni, ExportacaoIndiretaSemDrawbackNaoSePerde)
{
    TNFe nfe = notaBase();
    // Refers to the list inside `nfe`, so filling it changes the note, and its entries serve
    // afterwards as the expected values.
    TdetExportCollection& e = nfe.Det[0].Prod.detExport;
    e.Clear();
    // Each entry has a single field filled, a different one per entry, so neither field can be a
    // condition for writing or reading the other's entry.
    e.New().chNFe = QStringLiteral("35260399888777000100550010000004561000004568");
    e.New().nDraw = QStringLiteral("20250000001");
    const TNFe lido = lerIni(gravarIni(nfe));
    // Stops before the index accesses below if an entry was lost, as reading past the end would
    // crash the test instead of failing it.
    ASSERT_EQ(lido.Det[0].Prod.detExport.Count(), 2);
    EXPECT_EQ(lido.Det[0].Prod.detExport[0].chNFe, e[0].chNFe);
    EXPECT_EQ(lido.Det[0].Prod.detExport[1].nDraw, e[1].nDraw);
}

TEST(NFeIni, NumeroEComplementoVaziosMantemOValor)
{
    // The reader is used directly because lerIni starts from a blank record, and this test needs
    // values that exist before the load. An empty nro or xCpl leaves them alone, so loading onto a
    // filled record merges these two fields instead of clearing them.
    TNFe nfe;
    nfe.Emit.EnderEmit.nro = QStringLiteral("100");
    nfe.Dest.EnderDest.xCpl = QStringLiteral("SALA 2");
    TNFeIniReader r(&nfe);
    r.LerIni(QStringLiteral("[Emitente]\nnro=\n[Destinatario]\nxCpl=\nComplemento=\n"));
    EXPECT_EQ(nfe.Emit.EnderEmit.nro, "100");
    EXPECT_EQ(nfe.Dest.EnderDest.xCpl, "SALA 2");
}

TEST(NFeIni, AmbienteETipoDeEmissaoDoLeitor)
{
    // The text names neither key, so both values must come from the reader's own settings:
    // environment 1 is production, emission type 9 is the offline one.
    const TNFe n = lerIni(QStringLiteral("[Identificacao]\nnNF=1\n"), 1, 9);
    EXPECT_EQ(n.Ide.tpAmb, TZUDaTipoAmbiente::taProducao);
    EXPECT_EQ(n.Ide.tpEmis, TZUDaTipoEmissao::teOffLine);
}

// Strict codes and dates fail the whole load, with the conversion's message.
TEST(NFeIni, CodigoEstritoEDataInvalidaFalham)
{
    // Pairs an INI text with the expected message. A null message means that the exception type
    // alone is checked. For codes the message names both the type and the text found, such as 7
    // for indPag, which is what a user needs to find the wrong line.
    const std::pair<const char*, const char*> casos[] = {
        {"[Identificacao]\nindPag=7\n", "Valor string inválido para TpcnIndicadorPagamento: 7"},
        {"[Identificacao]\ntpNFDebito=99\n", "Valor string inválido para TtpNFDebito: 99"},
        {"[Identificacao]\ntpEnteGov=X\n", "Valor string inválido para TtpEnteGov: X"},
        {"[Identificacao]\ndhEmi=ontem\n", nullptr},
        {"[Produto001]\ncProd=1\ntpCredPresIBSZFM=9\n", "Valor string inválido para TTpCredPresIBSZFM: 9"},
        {"[Produto001]\ncProd=1\n[DI001001]\nnDi=1\n[LADI001001001]\nnAdicao=um\n", nullptr},
        {"[Produto001]\ncProd=1\n[Rastro001001]\nnLote=L\ndFab=32/01/2025\n", nullptr},
    };
    for (const auto& [ini, mensagem] : casos) {
        SCOPED_TRACE(ini);
        try {
            (void)lerIni(QString::fromLatin1(ini));
            // Does not end the loop, unlike FAIL, so the remaining texts are still tried when one
            // of them loads without error.
            ADD_FAILURE() << "no failure";
        } catch (const EZUDaException& e) {
            if (mensagem) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(mensagem));
            }
        }
    }
}

} // namespace

namespace {

// The protocol goes out last, only when there is one, and is never read back.
TEST(NFeIni, ProtocoloEscritoPorUltimoENaoLido)
{
    TNFe nfe = notaBase();
    // The base note has no protocol, so this first writing proves that the section is absent; the
    // fields set below then make it appear.
    EXPECT_FALSE(kiv::platform::IniFile::fromText(gravarIni(nfe)).sectionExists(u"procNFe"));
    nfe.procNFe.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    nfe.procNFe.verAplic = QStringLiteral("SP_NFE_PL_009");
    nfe.procNFe.chNFe = QStringLiteral("35260311222333000181550010000002011123456780");
    nfe.procNFe.dhRecbto = QDateTime(QDate(2026, 3, 15), QTime(10, 31, 2));
    nfe.procNFe.nProt = QStringLiteral("135260000000001");
    nfe.procNFe.digVal = QStringLiteral("abc=");
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    const QString texto = gravarIni(nfe);
    const auto ini = kiv::platform::IniFile::fromText(texto);
    // Being last matters to whoever appends or cuts off the protocol: the rest of the text stays
    // as it was before authorization.
    EXPECT_EQ(ini.sections().constLast(), QStringLiteral("procNFe"));
    EXPECT_EQ(ini.keys(u"procNFe"),
              (QStringList{"tpAmb", "verAplic", "chNFe", "dhRecbto", "nProt", "digVal", "cStat", "xMotivo"}));
    // The environment goes out as its code and the receipt time in day-first form with seconds,
    // unlike the XML, which uses its own date format.
    EXPECT_EQ(ini.readString(u"procNFe", u"tpAmb"), "2");
    EXPECT_EQ(ini.readString(u"procNFe", u"dhRecbto"), "15/03/2026 10:31:02");
    EXPECT_EQ(ini.readString(u"procNFe", u"cStat"), "100");
    EXPECT_TRUE(lerIni(texto).procNFe.nProt.isEmpty());
}

// Situations the plain writing conversion leaves without a text go out with their codes and read back.
TEST(NFeIni, SituacoesDoICMSSemTextoVoltamComoSaem)
{
    // These are the situations that need the separate code text. Running the full write and read
    // for each one shows that both directions agree on it, which a check of the written text alone
    // would not.
    for (const TCSTIcms cst : {TCSTIcms::cst01, TCSTIcms::cst12, TCSTIcms::cst13, TCSTIcms::cst14, TCSTIcms::cst21,
                               TCSTIcms::cst72, TCSTIcms::cst73, TCSTIcms::cst74}) {
        TNFe nfe = notaBase();
        nfe.Det[0].Imposto.ICMS.CST = cst;
        // Gives the section something to lose. An ICMS section without a recognizable code is
        // skipped when read, so the base would come back as 0 and reveal it even if the situation
        // happened to match the record's initial value.
        nfe.Det[0].Imposto.ICMS.vBC = 10;
        const TNFe lido = lerIni(gravarIni(nfe));
        EXPECT_EQ(lido.Det[0].Imposto.ICMS.CST, cst) << int(cst);
        EXPECT_EQ(lido.Det[0].Imposto.ICMS.vBC, 10) << int(cst);
    }
}

} // namespace

namespace {

// The lines of one section of an INI text, in order.
QStringList linhasDaSecao(const QString& ini, const QString& secao)
{
    QStringList r;
    // True while the lines belong to the wanted section. A header line turns it on or off and is
    // not part of the result itself; an absent section therefore gives an empty list, just like
    // one without keys.
    bool dentro = false;
    // Accepts both line endings: the expected texts are raw strings with bare line feeds, while
    // the writer ends its lines with CR LF.
    for (const QString& l : ini.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (l.startsWith(u'[')) {
            // Compares the complete header, so asking for Produto001 does not also collect a
            // longer name that begins the same way. Case counts too, which makes the spelling of
            // section names part of the comparison.
            dentro = l == u'[' + secao + u']';
            continue;
        }
        // Blank lines separate the sections in the hand-written texts but do not occur in the
        // writer's output, so they are dropped on both sides.
        if (dentro && !l.isEmpty())
            r << l;
    }
    return r;
}

// Written by hand from the form's key list: every key, its spelling and its value form.
const char* const kIdentificacaoGolden = R"([Identificacao]
cUF=35
cNF=73918264
natOp=VENDA DE MERCADORIA
indPag=0
Modelo=55
Serie=1
nNF=1234
dhEmi=10/03/2025 13:45:10
dhSaiEnt=11/03/2025
dPrevEntrega=30/12/1899
tpNF=1
idDest=2
cMunFG=3550308
tpAmb=2
tpImp=1
tpemis=1
finNFe=1
indFinal=1
indPres=1
indIntermed=
procEmi=0
verProc=KIV 1.0
dhCont=30/12/1899 00:00:00
xJust=
cMunFGIBS=0
tpNFDebito=
tpNFCredito=
cIndOp=
)";

} // namespace

TEST(NFeIni, IdentificacaoComoOFormatoDiz)
{
    // Holds the keys with empty values and the 30/12/1899 dates as well, since the form writes
    // them rather than leaving them out. dhCont alone shows its time at zero.
    const QString golden = QString::fromUtf8(kIdentificacaoGolden);
    TNFe lido;
    {
        // The reader is given a record by pointer; the inner block ends its life before the record
        // is examined and copied.
        TNFeIniReader r(&lido);
        r.LerIni(golden);
    }
    const auto& ide = lido.Ide;
    EXPECT_EQ(ide.cNF, 73918264);
    EXPECT_EQ(ide.natOp, QStringLiteral("VENDA DE MERCADORIA"));
    EXPECT_EQ(ide.modelo, 55);
    EXPECT_EQ(ide.nNF, 1234);
    EXPECT_EQ(ide.dEmi.date(), QDate(2025, 3, 10));
    EXPECT_EQ(ide.dEmi.time(), QTime(13, 45, 10));
    EXPECT_EQ(ide.dSaiEnt.date(), QDate(2025, 3, 11));
    EXPECT_EQ(ide.idDest, TpcnDestinoOperacao::doInterestadual);
    EXPECT_EQ(ide.tpAmb, TZUDaTipoAmbiente::taHomologacao);
    EXPECT_EQ(ide.finNFe, TpcnFinalidadeNFe::fnNormal);
    EXPECT_EQ(ide.indPres, TpcnPresencaComprador::pcPresencial);
    EXPECT_EQ(ide.verProc, QStringLiteral("KIV 1.0"));

    // The writer gives the same lines for the same record.
    TNFe nfe = lido;
    // The text has no issuer section, so the issuer's data and the state are supplied by hand.
    // None of them is under test here except cUF, whose line belongs to the section compared
    // below.
    nfe.Ide.cUF = 35;
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    nfe.Emit.EnderEmit.UF = QStringLiteral("SP");
    nfe.Emit.EnderEmit.cMun = 3550308;
    // Built from the same values as the text above: series 1, number 1234, code 73918264 and model
    // 55. GravarIni then accepts the record.
    nfe.infNFe.ID = QStringLiteral("NFe")
                    + GerarChaveAcesso(35, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, 1, 1234, 1, 73918264, 55);
    const QStringList esperado = linhasDaSecao(golden, QStringLiteral("Identificacao"));
    // The lines are joined into one string, so one comparison covers keys, spelling, order and
    // values, and a failure prints both texts in full.
    EXPECT_EQ(linhasDaSecao(gravarIni(nfe), QStringLiteral("Identificacao")).join(u'\n').toStdString(),
              esperado.join(u'\n').toStdString());
}

// Billing and payment by hand from the key lists: dates in the short form, the change last in the last payment.
TEST(NFeIni, CobrancaEPagamentoComoOFormatoDiz)
{
    // The amounts fit together: payments of 100 and 54,75 less a change of 4,75 give the net
    // invoice value of 150, which equals two instalments of 75. The first payment carries the
    // empty date as 30/12/1899, the second a real one.
    const QString golden = QStringLiteral(R"([Fatura]
nFat=001
vOrig=150,5
vDesc=0,5
vLiq=150

[Duplicata001]
nDup=001
dVenc=10/04/2025
vDup=75

[Duplicata002]
nDup=002
dVenc=12/05/2025
vDup=75

[pag001]
tPag=01
xPag=
vPag=100
dPag=30/12/1899
CNPJPag=
UFPag=
indPag=
tpIntegra=
CNPJ=
tBand=
cAut=
CNPJReceb=
idTermPag=

[pag002]
tPag=99
xPag=VALE DA CASA
vPag=54,75
dPag=10/03/2025
CNPJPag=
UFPag=
indPag=
tpIntegra=
CNPJ=
tBand=
cAut=
CNPJReceb=
idTermPag=
vTroco=4,75
)");
    const TNFe lido = lerIni(golden);
    ASSERT_EQ(lido.Cobr.Dup.size(), 2);
    EXPECT_EQ(lido.Cobr.Dup[0].dVenc.date(), QDate(2025, 4, 10));
    EXPECT_EQ(lido.Cobr.Fat.vOrig, kiv::platform::Decimal::parse(u"150.5"));
    ASSERT_EQ(lido.pag.size(), 2);
    EXPECT_EQ(lido.pag[1].tPag, TpcnFormaPagamento::fpOutro);
    EXPECT_EQ(lido.pag[1].dPag.date(), QDate(2025, 3, 10));
    // Only the last payment has the key, yet the value is found on the list as a whole, which is
    // where the writer takes it from again.
    EXPECT_EQ(lido.pag.vTroco, kiv::platform::Decimal::parse(u"4.75"));

    TNFe nfe = lido;
    // The text gives no issue date, but the key contains its year and month, so a date has to be
    // set before the key is built. Identificacao is not compared here, so the choice has no effect
    // on the result.
    nfe.Ide.dEmi = QDateTime(QDate(2025, 3, 10), QTime(9, 0));
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    nfe.infNFe.ID = QStringLiteral("NFe") + GerarChaveAcesso(35, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, 1, 1, 1, 73918264, 55);
    const QString escrito = gravarIni(nfe);
    for (const QString secao : {QStringLiteral("Fatura"), QStringLiteral("Duplicata001"), QStringLiteral("Duplicata002"),
                                QStringLiteral("pag001"), QStringLiteral("pag002")}) {
        SCOPED_TRACE(secao.toStdString());
        EXPECT_EQ(linhasDaSecao(escrito, secao).join(u'\n').toStdString(),
                  linhasDaSecao(golden, secao).join(u'\n').toStdString());
    }
}

// Midnight drops the time of a date-time key, except for dhCont, which keeps its fixed form.
TEST(NFeIni, MeiaNoiteNasDatasDaIdentificacao)
{
    TNFe nfe;
    nfe.Ide.modelo = 55;
    // Midnight and a time of day are placed in different keys on purpose. dEmi must lose its time,
    // dSaiEnt must keep 07:05:03 with leading zeros, and dhCont must show 00:00:00, so one shared
    // formatting rule could not satisfy all the lines below.
    nfe.Ide.dEmi = QDateTime(QDate(2025, 3, 10), QTime(0, 0));
    nfe.Ide.dSaiEnt = QDateTime(QDate(2025, 3, 10), QTime(7, 5, 3));
    nfe.Ide.dhCont = QDateTime(QDate(2025, 3, 9), QTime(0, 0));
    nfe.Ide.dPrevEntrega = QDateTime(QDate(2025, 3, 20), QTime(0, 0));
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    nfe.infNFe.ID = QStringLiteral("NFe") + GerarChaveAcesso(35, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, 1, 1, 1, 73918264, 55);
    // Taken from the Identificacao section alone, then searched for complete lines; their order is
    // checked by another test.
    const QStringList linhas = linhasDaSecao(gravarIni(nfe), QStringLiteral("Identificacao"));
    for (const char* l : {"dhEmi=10/03/2025", "dhSaiEnt=10/03/2025 07:05:03", "dPrevEntrega=20/03/2025",
                          "dhCont=09/03/2025 00:00:00"})
        EXPECT_TRUE(linhas.contains(QString::fromLatin1(l))) << l;
}

namespace {

// The sections of `golden` the writer must give back line for line (`escritas`: the lines written, where the
// writer leaves keys out).
void comparaSecoes(const QString& escrito, const QString& golden, const QStringList& secoes,
                   const QMap<QString, QStringList>& escritas = {})
{
    for (const QString& secao : secoes) {
        SCOPED_TRACE(secao.toStdString());
        // An entry in `escritas` takes precedence over the expected text. An empty list in it
        // states that the section must have no lines, which is how callers check that a group was
        // left out.
        const QStringList esperado = escritas.contains(secao) ? escritas.value(secao) : linhasDaSecao(golden, secao);
        EXPECT_EQ(linhasDaSecao(escrito, secao).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    }
}

// Takes the record by value, so the caller's own copy keeps its date and ID. Emit.CNPJCPF must be
// filled beforehand because it becomes part of the key. Series, number and model are fixed and
// need not match the record: they serve to pass the writer's check.
TNFe comChave(TNFe nfe)
{
    nfe.Ide.dEmi = QDateTime(QDate(2025, 3, 10), QTime(9, 0));
    nfe.infNFe.ID = QStringLiteral("NFe") + GerarChaveAcesso(35, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, 1, 1, 1, 73918264, 55);
    return nfe;
}

// The amounts are worked out by hand: 120,5 at 18 gives an ICMS of 21,69; with a margin of 40 the
// retained base is 168,7, whose 18 per cent less 21,69 gives 8,68; the difference of 6 points
// between 18 and 12 gives 7,23. The test checks that these numbers are carried through, not that
// they are calculated.
TEST(NFeIni, IcmsDoItemComoOFormatoDiz)
{
    // Every key of the ICMS section in the form's order; the destination-state and retained groups after it.
    const QString golden = QStringLiteral(R"([Produto001]
cProd=P100
xProd=PASTILHA
CFOP=5405
uCom=UN
qCom=1
vUnCom=120,5
vProd=120,5

[ICMS001]
orig=0
CST=10
CSOSN=
modBC=3
pRedBC=0
cBenefRBC=
vBC=120,5
pICMS=18
vICMS=21,69
vBCFCP=0
pFCP=0
vFCP=0
modBCST=4
pMVAST=40
pRedBCST=0
vBCST=168,7
pICMSST=18
vICMSST=8,68
vBCFCPST=0
pFCPST=0
vFCPST=0
UFST=
pBCOp=0
vBCSTRet=0
pST=0
vICMSSTRet=0
vBCFCPSTRet=0
pFCPSTRet=0
vFCPSTRet=0
motDesICMS=1
pCredSN=0
vCredICMSSN=0
vBCSTDest=0
vICMSSTDest=0
vICMSDeson=0
vICMSOp=0
pDif=0
vICMSDif=0
pRedBCEfet=0
vBCEfet=0
pICMSEfet=0
vICMSEfet=0
vICMSSubstituto=0
vICMSSTDeson=0
motDesICMSST=1
pFCPDif=0
vFCPDif=0
vFCPEfet=0
adRemICMS=0
vICMSMono=0
adRemICMSReten=0
vICMSMonoReten=0
vICMSMonoDif=0
adRemICMSRet=0
vICMSMonoRet=0
qBCMono=0
qBCMonoReten=0
pRedAdRem=0
motRedAdRem=1
qBCMonoRet=0
vICMSMonoOp=0
indDeduzDeson=

[ICMSUFDEST001]
vBCUFDest=120,5
vBCFCPUFDest=120,5
pICMSUFDest=18
pICMSInter=12
pICMSInterPart=100
vICMSUFDest=7,23
vICMSUFRemet=0
pFCPUFDest=2
vFCPUFDest=2,41

[PISST001]
vBc=120,5
pPis=1,65
qBCProd=0
vAliqProd=0
vPIS=1,99
indSomaPISST=1

[COFINSST001]
vBC=120,5
pCOFINS=7,6
qBCProd=0
vAliqProd=0
vCOFINS=9,16
indSomaCOFINSST=0

[ISSQN001]
vBC=120,5
vAliq=5
vISSQN=6,03
cMunFG=3550308
cListServ=14.01
cSitTrib=N
vDeducao=0
vOutro=0
vDescIncond=0
vDescCond=0
vISSRet=0
indISS=1
cServico=
cMun=3550308
cPais=1058
nProcesso=
indIncentivo=2
)");
    const TNFe lido = lerIni(golden);
    using kiv::platform::Decimal;
    ASSERT_EQ(lido.Det.size(), 1);
    // A shortcut to the taxes of the single item; the size check above must come first, as there
    // would be nothing to refer to in an empty list.
    const auto& i = lido.Det[0].Imposto;
    EXPECT_EQ(i.ICMS.vBCST, Decimal::parse(u"168.7"));
    EXPECT_EQ(i.ICMS.vICMSST, Decimal::parse(u"8.68"));
    EXPECT_EQ(i.ICMS.pMVAST, Decimal(40));
    EXPECT_EQ(i.ICMSUFDest.vICMSUFDest, Decimal::parse(u"7.23"));
    EXPECT_EQ(i.ICMSUFDest.pICMSInter, Decimal(12));
    EXPECT_EQ(i.PISST.vPIS, Decimal::parse(u"1.99"));
    EXPECT_EQ(i.COFINSST.vCOFINS, Decimal::parse(u"9.16"));
    EXPECT_EQ(i.ISSQN.cMunFG, 3550308);
    EXPECT_EQ(i.ISSQN.vISSQN, Decimal::parse(u"6.03"));

    TNFe nfe = lido;
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    // The product section is left out of the comparison because the text above gives it just
    // enough keys to form an item, while the writer puts out its full key list.
    comparaSecoes(gravarIni(comChave(nfe)), golden,
                  {QStringLiteral("ICMS001"), QStringLiteral("ICMSUFDEST001"), QStringLiteral("PISST001"),
                   QStringLiteral("COFINSST001"), QStringLiteral("ISSQN001")});
}

} // namespace

// Issuer, recipient, delivery place and XML readers by hand from the key lists: the CEP as a number, the
// delivery place written with every key it is read with (nothing of the place lost on the way through),
// readers numbered in two or three digits.
TEST(NFeIni, PartesComoOFormatoDiz)
{
    // The recipient is a foreign one, with an empty document, UF=EX and a country other than 1058,
    // so defaults for Brazil must not replace what is given. The last reader uses the three-digit
    // number, the CPF key and punctuation, and is written back in the common form.
    const QString golden = QStringLiteral(R"([Emitente]
CNPJCPF=11222333000181
xNome=PECAS E SERVICOS LTDA
xFant=AUTO CENTRO
IE=111222333444
IEST=
IM=4455
CNAE=4530703
CRT=1
ISUFEmit=
xLgr=RUA DAS FLORES
nro=100
xCpl=SALA 2
xBairro=CENTRO
cMun=3550308
xMun=SAO PAULO
UF=SP
CEP=1001000
cPais=1058
xPais=BRASIL
Fone=1133334444

[Destinatario]
idEstrangeiro=AB123
CNPJCPF=
xNome=JOHN SMITH
indIEDest=9
IE=
ISUF=
IM=
Email=cliente@example.com
xLgr=AV BRASIL
nro=S/N
xCpl=
xBairro=JARDIM
cMun=9999999
xMun=EXTERIOR
UF=EX
CEP=0
cPais=2496
xPais=ESTADOS UNIDOS
Fone=

[Entrega]
CNPJCPF=99888777000166
xNome=DEPOSITO
xLgr=RUA B
nro=5
xCpl=FUNDOS
xBairro=DISTRITO
cMun=3509502
xMun=CAMPINAS
UF=SP
CEP=13010000
cPais=1058
xPais=BRASIL
Fone=1932323232
Email=deposito@example.com
IE=244000111

[autXML01]
CNPJCPF=55666777000188

[autXML002]
CPF=123.456.789-09
)");
    const TNFe lido = lerIni(golden);
    EXPECT_EQ(lido.Emit.xFant, QStringLiteral("AUTO CENTRO"));
    EXPECT_EQ(lido.Emit.CRT, TpcnCRT::crtSimplesNacional);
    // The postal code is kept as a number, so the leading zero of 01001-000 is gone, and the text
    // form has 1001000 as well.
    EXPECT_EQ(lido.Emit.EnderEmit.CEP, 1001000);
    EXPECT_EQ(lido.Emit.EnderEmit.fone, QStringLiteral("1133334444"));
    EXPECT_EQ(lido.Ide.cUF, 35) << "from the issuer's UF";
    EXPECT_EQ(lido.Ide.cMunFG, 3550308) << "from the issuer's city";
    EXPECT_EQ(lido.Dest.idEstrangeiro, QStringLiteral("AB123"));
    EXPECT_EQ(lido.Dest.indIEDest, TindIEDest::inNaoContribuinte);
    EXPECT_EQ(lido.Dest.EnderDest.nro, QStringLiteral("S/N"));
    EXPECT_EQ(lido.Dest.EnderDest.cPais, 2496);
    EXPECT_EQ(lido.Entrega.xNome, QStringLiteral("DEPOSITO")) << "read although never written";
    EXPECT_EQ(lido.Entrega.CEP, 13010000);
    EXPECT_EQ(lido.Entrega.cPais, 1058);
    EXPECT_EQ(lido.Entrega.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(lido.Entrega.IE, QStringLiteral("244000111"));
    EXPECT_EQ(lido.Retirada.CNPJCPF, QString()) << "no section, nothing read";
    ASSERT_EQ(lido.autXML.size(), 2);
    EXPECT_EQ(lido.autXML[1].CNPJCPF, QStringLiteral("12345678909")) << "letters and digits only";

    // Two sections differ from the text on purpose. What was read from autXML002 under CPF must go
    // out as autXML02 under CNPJCPF with digits alone, and the empty list for Retirada requires
    // that no such section is written.
    comparaSecoes(gravarIni(comChave(lido)), golden,
                  {QStringLiteral("Emitente"), QStringLiteral("Destinatario"), QStringLiteral("Entrega"),
                   QStringLiteral("autXML01"), QStringLiteral("autXML02"), QStringLiteral("Retirada")},
                  {{QStringLiteral("autXML02"), {QStringLiteral("CNPJCPF=12345678909")}},
                   {QStringLiteral("Retirada"), {}}});
}

// The older names the reader still takes, each with the field it fills.
TEST(NFeIni, NomesAntigosDasPartes)
{
    // Which document wins depends on the section: the issuer has both CNPJ and CPF and takes the
    // CNPJ, while the pickup place has CPF and CNPJCPF and takes the CPF. The two numbers differ,
    // so a wrong choice cannot go unnoticed.
    const TNFe lido = lerIni(QStringLiteral(R"([emit]
CNPJ=11222333000181
CPF=12345678909
Razao=PECAS LTDA
Fantasia=PECAS
Logradouro=RUA A
Numero=7
Complemento=LOJA
Bairro=CENTRO
CidadeCod=3304557
Cidade=RIO DE JANEIRO
UF=RJ
PaisCod=1058
Pais=BRASIL

[dest]
CPF=12345678909
NomeRazao=MARIA
Logradouro=RUA C
Numero=9
Bairro=BAIRRO
CidadeCod=3106200
Cidade=BELO HORIZONTE
UF=MG

[Retirada]
CPF=12345678909
CNPJCPF=11222333000181
xLgr=RUA D
PaisCod=1058
Pais=BRASIL
)"));
    // Hides the outer Caso within this test. The fields are compared as text, with numbers
    // converted first, so that a single table can hold them all.
    struct Caso {
        const char* campo;
        QString lido;
        const char* esperado;
    };
    // The state code 33 and the city of the note are not in the text as such; they follow from the
    // issuer's UF=RJ and CidadeCod. The recipient's indicator is not in the text either and must
    // come out as its default of 1.
    const Caso casos[] = {
        {"Emit.CNPJCPF (CNPJ first)", lido.Emit.CNPJCPF, "11222333000181"},
        {"Emit.xNome", lido.Emit.xNome, "PECAS LTDA"},
        {"Emit.xFant", lido.Emit.xFant, "PECAS"},
        {"EnderEmit.xLgr", lido.Emit.EnderEmit.xLgr, "RUA A"},
        {"EnderEmit.nro", lido.Emit.EnderEmit.nro, "7"},
        {"EnderEmit.xCpl", lido.Emit.EnderEmit.xCpl, "LOJA"},
        {"EnderEmit.xBairro", lido.Emit.EnderEmit.xBairro, "CENTRO"},
        {"EnderEmit.cMun", QString::number(lido.Emit.EnderEmit.cMun), "3304557"},
        {"EnderEmit.xMun", lido.Emit.EnderEmit.xMun, "RIO DE JANEIRO"},
        {"Ide.cUF", QString::number(lido.Ide.cUF), "33"},
        {"Ide.cMunFG", QString::number(lido.Ide.cMunFG), "3304557"},
        {"Dest.CNPJCPF", lido.Dest.CNPJCPF, "12345678909"},
        {"Dest.xNome", lido.Dest.xNome, "MARIA"},
        {"EnderDest.nro", lido.Dest.EnderDest.nro, "9"},
        {"EnderDest.cMun", QString::number(lido.Dest.EnderDest.cMun), "3106200"},
        {"EnderDest.xMun", lido.Dest.EnderDest.xMun, "BELO HORIZONTE"},
        {"Dest.indIEDest (default 1)", lido.Dest.indIEDest == TindIEDest::inContribuinte ? QStringLiteral("1") : QString(), "1"},
        {"Retirada.CNPJCPF (CPF before CNPJCPF)", lido.Retirada.CNPJCPF, "12345678909"},
        {"Retirada.cPais", QString::number(lido.Retirada.cPais), "1058"},
        {"Retirada.xPais", lido.Retirada.xPais, "BRASIL"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.lido.toStdString(), c.esperado) << c.campo;
}

// Totals, transport with trailer, volume and seals, intermediary and additional information by hand from the
// key lists: the reform-tax totals absent when zero, the empty competence date as day zero, the notes numbered
// in three digits.
TEST(NFeIni, TotaisTransporteEAdicionaisComoOFormatoDiz)
{
    // The note's total can be followed by hand: 120,5 for the products plus 10 freight and 5,25
    // IPI, less 0,5 discount, makes 135,25. The additional text contains a semicolon, which must
    // be kept as part of the value and not be taken for the start of a comment.
    const QString golden = QStringLiteral(R"([Total]
vBC=100
vICMS=18
vICMSDeson=0
vFCP=2
vICMSUFDest=0
vICMSUFRemet=0
vFCPUFDest=0
vBCST=0
vST=0
vFCPST=0
vFCPSTRet=0
qBCMono=0
vICMSMono=0
qBCMonoReten=0
vICMSMonoReten=0
qBCMonoRet=0
vICMSMonoRet=0
vProd=120,5
vFrete=10
vSeg=0
vDesc=0,5
vII=0
vIPI=5,25
vIPIDevol=0
vPIS=1,65
vCOFINS=7,6
vOutro=0
vNF=135,25
vTotTrib=30,1
vNFTot=135,25

[ISSQNtot]
vServ=0
vBC=0
vISS=0
vPIS=0
vCOFINS=0
dCompet=30/12/1899
vDeducao=0
vOutro=0
vDescIncond=0
vDescCond=0
vISSRet=0
cRegTrib=0

[retTrib]
vRetPIS=0
vRetCOFINS=0
vRetCSLL=0
vBCIRRF=0
vIRRF=0
vBCRetPrev=0
vRetPrev=0

[Transportador]
modFrete=1
CNPJCPF=44555666000177
xNome=TRANSPORTES RAPIDOS
IE=123456789
xEnder=ROD BR 116 KM 10
xMun=GUARULHOS
UF=SP
vServ=0
vBCRet=0
pICMSRet=0
vICMSRet=0
CFOP=
cMunFG=0
Placa=ABC1D23
UFPlaca=SP
RNTC=12345678
vagao=
balsa=

[Reboque001]
placa=XYZ9K87
UF=PR
RNTC=87654321

[Volume001]
qVol=3
esp=CAIXA
marca=KIV
nVol=1-3
pesoL=12,5
pesoB=13,75

[Lacre001001]
nLacre=L100

[Lacre001002]
nLacre=L101

[infIntermed]
CNPJ=
idCadIntTran=

[DadosAdicionais]
infAdFisco=
infCpl=PEDIDO 4321; ENTREGAR PELA MANHA

[InfAdic001]
xCampo=Vendedor
xTexto=ANA

[ObsFisco001]
xCampo=Regime
xTexto=ESPECIAL

[procRef001]
nProc=PROC-77
indProc=9
tpAto=08
)");
    const TNFe lido = lerIni(golden);
    using kiv::platform::Decimal;
    EXPECT_EQ(lido.Total.ICMSTot.vProd, Decimal::parse(u"120.5"));
    EXPECT_EQ(lido.Total.ICMSTot.vFCP, Decimal(2));
    EXPECT_EQ(lido.Total.ICMSTot.vTotTrib, Decimal::parse(u"30.1"));
    EXPECT_EQ(lido.Total.vNFTot, Decimal::parse(u"135.25"));
    // The code 0 stands for no regime and goes out as 0 again; an empty cRegTrib is read as the
    // same value in another test.
    EXPECT_EQ(lido.Total.ISSQNtot.cRegTrib, TRegTribISSQN::RTISSNenhum);
    EXPECT_EQ(lido.Transp.modFrete, TpcnModalidadeFrete::mfContaDestinatario);
    EXPECT_EQ(lido.Transp.veicTransp.placa, QStringLiteral("ABC1D23"));
    // The vehicle's state comes from UFPlaca, because UF in the same section already belongs to
    // the carrier's address. In the trailer's own section the key is simply UF.
    EXPECT_EQ(lido.Transp.veicTransp.UF, QStringLiteral("SP"));
    ASSERT_EQ(lido.Transp.Reboque.size(), 1);
    EXPECT_EQ(lido.Transp.Reboque[0].UF, QStringLiteral("PR"));
    ASSERT_EQ(lido.Transp.Vol.size(), 1);
    EXPECT_EQ(lido.Transp.Vol[0].pesoB, Decimal::parse(u"13.75"));
    ASSERT_EQ(lido.Transp.Vol[0].Lacres.size(), 2);
    EXPECT_EQ(lido.Transp.Vol[0].Lacres[1].nLacre, QStringLiteral("L101"));
    EXPECT_EQ(lido.InfAdic.infCpl, QStringLiteral("PEDIDO 4321; ENTREGAR PELA MANHA"));
    ASSERT_EQ(lido.InfAdic.obsCont.size(), 1);
    EXPECT_EQ(lido.InfAdic.obsCont[0].xTexto, QStringLiteral("ANA"));
    ASSERT_EQ(lido.InfAdic.obsFisco.size(), 1);
    ASSERT_EQ(lido.InfAdic.procRef.size(), 1);
    EXPECT_EQ(lido.InfAdic.procRef[0].indProc, TpcnIndicadorProcesso::ipOutros);
    EXPECT_EQ(lido.InfAdic.procRef[0].tpAto, TtpAto::taTermoAcordo);

    TNFe nfe = lido;
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    const QString escrito = gravarIni(comChave(nfe));
    // Four sections are listed with no lines at all: the selective tax total, the IBS and CBS
    // total, the export and the purchase group hold nothing in this note and must stay out, in
    // contrast to infIntermed, which is written with empty values.
    comparaSecoes(escrito, golden,
                  {QStringLiteral("Total"), QStringLiteral("ISSQNtot"), QStringLiteral("retTrib"),
                   QStringLiteral("Transportador"), QStringLiteral("Reboque001"), QStringLiteral("Volume001"),
                   QStringLiteral("Lacre001001"), QStringLiteral("Lacre001002"), QStringLiteral("infIntermed"),
                   QStringLiteral("DadosAdicionais"), QStringLiteral("InfAdic001"), QStringLiteral("ObsFisco001"),
                   QStringLiteral("procRef001"), QStringLiteral("ISTot"), QStringLiteral("IBSCBSTot"),
                   QStringLiteral("Exporta"), QStringLiteral("Compra")},
                  {{QStringLiteral("ISTot"), {}}, {QStringLiteral("IBSCBSTot"), {}}, {QStringLiteral("Exporta"), {}},
                   {QStringLiteral("Compra"), {}}});
    // the writer's order: totals, transport, its volumes each followed by their seals, billing, notes
    const auto pos = [&escrito](const char* s) { return escrito.indexOf(u'[' + QString::fromLatin1(s) + u']'); };
    // The names are looked up with their brackets, so Total cannot match inside a longer name.
    // Fatura is in the list although the text above has no such section, since the writer puts it
    // out in any case.
    const char* const ordem[] = {"Total", "ISSQNtot", "retTrib", "Transportador", "Reboque001", "Volume001",
                                 "Lacre001001", "Lacre001002", "Fatura", "infIntermed", "DadosAdicionais",
                                 "InfAdic001", "ObsFisco001", "procRef001"};
    // Comparing neighbours is enough to prove the whole order. A section that is missing gives
    // position -1 and fails when it stands on the right of a comparison.
    for (size_t i = 1; i < std::size(ordem); ++i)
        EXPECT_LT(pos(ordem[i - 1]), pos(ordem[i])) << ordem[i - 1] << " before " << ordem[i];
}

// An item's product section by hand from the key list; a second item without the taxable unit, quantity and
// unit price takes the commercial ones, and its number comes from the section, not from "nItem".
TEST(NFeIni, ProdutoComoOFormatoDiz)
{
    // In the first item the commercial and the taxable figures describe the same goods in
    // different units: 2 at 60,25 and 4 at 30,125 both make 120,5. They must stay apart, so the
    // copying seen in the second item may happen only where the taxable values are absent.
    const QString golden = QStringLiteral(R"([Produto001]
nItem=1
cProd=P100
cEAN=7891234567895
cBarra=
xProd=PASTILHA DE FREIO DIANTEIRA
NCM=87083090
CEST=0100100
indEscala=S
CNPJFab=
cBenef=
tpCredPresIBSZFM=
EXTIPI=
CFOP=5102
uCom=JG
qCom=2
vUnCom=60,25
vProd=120,5
cEANTrib=7891234567895
cBarraTrib=
uTrib=UN
qTrib=4
vUnTrib=30,125
vFrete=10
vSeg=0
vDesc=0,5
vOutro=0
IndTot=1
xPed=PED-9
nItemPed=3
nFCI=
nRECOPI=
indBemMovelUsado=
infAdProd=LADO ESQUERDO E DIREITO
pDevol=0
vIPIDevol=0
vTotTrib=30,1
vItem=0

[Produto002]
nItem=7
Codigo=P200
Descricao=FILTRO DE OLEO
Unidade=PC
Quantidade=3
ValorUnitario=1.234,5
indTot=0
)");
    const TNFe lido = lerIni(golden);
    using kiv::platform::Decimal;
    ASSERT_EQ(lido.Det.size(), 2);
    const auto& p = lido.Det[0].Prod;
    EXPECT_EQ(p.cEAN, QStringLiteral("7891234567895"));
    // The flags are letters or digits in the text and enum values in the record; S stands for
    // relevant scale here, while an absent or empty code in the other keys must not fail the load.
    EXPECT_EQ(p.indEscala, TpcnIndEscala::ieRelevante);
    EXPECT_EQ(p.CFOP, QStringLiteral("5102"));
    EXPECT_EQ(p.vUnTrib, Decimal::parse(u"30.125"));
    EXPECT_EQ(p.nItemPed, QStringLiteral("3"));
    EXPECT_EQ(lido.Det[0].infAdProd, QStringLiteral("LADO ESQUERDO E DIREITO"));
    EXPECT_EQ(lido.Det[0].Imposto.vTotTrib, Decimal::parse(u"30.1"));
    const auto& q = lido.Det[1].Prod;
    EXPECT_EQ(q.nItem, 2) << "the section's number";
    EXPECT_EQ(q.cProd, QStringLiteral("P200"));
    EXPECT_EQ(q.xProd, QStringLiteral("FILTRO DE OLEO"));
    // None of the three taxable keys is in Produto002. Unit, quantity and price are taken from
    // Unidade, Quantidade and ValorUnitario, so the fallback also works when the commercial values
    // themselves came in under older names.
    EXPECT_EQ(q.uTrib, QStringLiteral("PC"));
    EXPECT_EQ(q.qTrib, Decimal(3));
    EXPECT_EQ(q.vUnTrib, Decimal::parse(u"1234.5")) << "all separators but the last dropped";
    EXPECT_EQ(q.IndTot, TpcnIndicadorTotal::itNaoSomaTotalNFe);

    TNFe nfe = lido;
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    // Only the first item can be compared line by line. The second was given under older names and
    // a wrong nItem, and the writer would put it out under the current names with all its keys.
    comparaSecoes(gravarIni(comChave(nfe)), golden, {QStringLiteral("Produto001")});
}

// An item's IPI, import tax, PIS and COFINS sections by hand from the key lists: the PIS and COFINS keys
// after "CST" as the situation asks.
TEST(NFeIni, ImpostosDoItemComoOFormatoDiz)
{
    // PIS and COFINS are given different situations because their key lists differ: 01 has a value
    // base and a rate, while 99 has the quantity keys in addition, even when they are zero.
    const QString golden = QStringLiteral(R"([Produto001]
cProd=P100
xProd=PASTILHA
CFOP=5102
uCom=UN
qCom=1
vUnCom=120,5
vProd=120,5

[IPI001]
CST=50
cEnq=999
clEnq=
CNPJProd=
cSelo=
qSelo=0
vBC=120,5
qUnid=0
vUnid=0
pIPI=5
vIPI=6,02

[II001]
vBc=100
vDespAdu=5
vII=10
vIOF=1,5

[PIS001]
CST=01
vBC=120,5
pPIS=1,65
vPIS=1,99

[COFINS001]
CST=99
vBC=120,5
pCOFINS=7,6
qBCProd=0
vAliqProd=0
vCOFINS=9,16
)");
    const TNFe lido = lerIni(golden);
    using kiv::platform::Decimal;
    ASSERT_EQ(lido.Det.size(), 1);
    const auto& i = lido.Det[0].Imposto;
    EXPECT_EQ(i.IPI.CST, TpcnCstIpi::ipi50);
    EXPECT_EQ(i.IPI.cEnq, QStringLiteral("999"));
    // Carried as given. 5 per cent of 120,5 is 6,025, and the test expects the 6,02 of the text,
    // not a newly rounded amount.
    EXPECT_EQ(i.IPI.vIPI, Decimal::parse(u"6.02"));
    EXPECT_EQ(i.II.vBc, Decimal(100));
    EXPECT_EQ(i.II.vIOF, Decimal::parse(u"1.5"));
    EXPECT_EQ(i.PIS.CST, TCSTPis::pis01);
    EXPECT_EQ(i.PIS.vPIS, Decimal::parse(u"1.99"));
    EXPECT_EQ(i.COFINS.CST, TCSTCofins::cof99);
    EXPECT_EQ(i.COFINS.pCOFINS, Decimal::parse(u"7.6"));

    TNFe nfe = lido;
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    const QString escrito = gravarIni(comChave(nfe));
    comparaSecoes(escrito, golden,
                  {QStringLiteral("IPI001"), QStringLiteral("II001"), QStringLiteral("PIS001"), QStringLiteral("COFINS001")});
    // the situations that carry a quantity base or none
    nfe.Det[0].Imposto.PIS.CST = TCSTPis::pis03;
    // Just the situations are changed; the bases, rates and amounts read before stay in the
    // record. What disappears from the text below was therefore left out by the writer and not by
    // missing data.
    nfe.Det[0].Imposto.COFINS.CST = TCSTCofins::cof07;
    const QString outro = gravarIni(comChave(nfe));
    // For situation 03 the quantity and its rate take the place of vBC and pPIS. The record still
    // has a base of 120,5, which must not show, and the amount of 1,99 is written unchanged.
    EXPECT_EQ(linhasDaSecao(outro, QStringLiteral("PIS001")).join(u'|'),
              QStringLiteral("CST=03|qBCProd=0|vAliqProd=0|vPIS=1,99"));
    // Situation 07 carries no amounts, so the code stands alone although vCOFINS still holds 9,16.
    EXPECT_EQ(linhasDaSecao(outro, QStringLiteral("COFINS001")).join(u'|'), QStringLiteral("CST=07"));
}

// The item's sub-groups by hand from the key lists: NVE codes, a batch, an import declaration with two
// additions, vehicle, medicine, weapon and fuel with its origin, CIDE, pump meter and fuel ICMS groups.
TEST(NFeIni, SubgruposDoItemComoOFormatoDiz)
{
    // The numbers in the section names show the nesting: LADI001001002 is item 001, declaration
    // 001, addition 002, whereas Veiculo001 has the item alone because there is a single vehicle
    // per item. The fuel origin is the exception, with two digits for its own number.
    const QString golden = QStringLiteral(R"([Produto001]
cProd=P100
xProd=ITEM
CFOP=5102
uCom=UN
qCom=1
vUnCom=10
vProd=10

[NVE001001]
NVE=AA0001

[NVE001002]
NVE=AB0002

[Rastro001001]
nLote=L-77
qLote=1,5
dFab=01/02/2025
dVal=01/02/2027 10:30:00
cAgreg=AG1

[DI001001]
nDi=2501234567
dDi=05/02/2025
xLocDesemb=SANTOS
UFDesemb=SP
dDesemb=07/02/2025
cExportador=EXP-9
tpViaTransp=1
vAFRMM=12,5
tpIntermedio=2
CNPJ=11222333000181
UFTerceiro=RJ

[LADI001001001]
nAdicao=1
nSeqAdi=1
cFabricante=FAB-1
vDescDI=0
nDraw=

[LADI001001002]
nAdicao=1
nSeqAdi=2
cFabricante=FAB-2
vDescDI=3,25
nDraw=20250000001

[Veiculo001]
tpOP=1
Chassi=9BWZZZ377VT004251
cCor=01
xCor=PRETO
pot=75
Cilin=1000
pesoL=900
pesoB=950
nSerie=SER1
tpComb=16
nMotor=MOT123
CMT=1500
dist=2400
anoMod=2025
anoFab=2024
tpPint=S
tpVeic=6
espVeic=1
VIN=N
condVeic=1
cMod=012345
cCorDENATRAN=01
lota=5
tpRest=0

[Medicamento001001]
cProdANVISA=1234567890123
xMotivoIsencao=
vPMC=45,9

[Arma001001]
tpArma=1
nSerie=AR-55
nCano=CN-55
descr=PISTOLA

[Combustivel001]
cProdANP=210203001
pMixGN=0
descANP=GLP
pGLP=100
pGNn=0
pGNi=0
vPart=0
CODIF=
qTemp=0
UFCons=SP
pBio=0

[origComb00101]
indImport=1
cUFOrig=35
pOrig=100

[CIDE001]
qBCprod=2
vAliqProd=0,5
vCIDE=1

[encerrante001]
nBico=2
nBomba=1
nTanque=3
vEncIni=1000,5
vEncFin=1010,5

[ICMSComb001]
vBCICMS=10
vICMS=1,8
vBCICMSST=0
vICMSST=0

[ICMSInter001]
vBCICMSSTDest=50
vICMSSTDest=9

[ICMSCons001]
vBCICMSSTCons=40
vICMSSTCons=7,2
UFCons=MG
)");
    const TNFe lido = lerIni(golden);
    using kiv::platform::Decimal;
    ASSERT_EQ(lido.Det.size(), 1);
    const auto& p = lido.Det[0].Prod;
    ASSERT_EQ(p.NVE.size(), 2);
    EXPECT_EQ(p.NVE[1].NVE, QStringLiteral("AB0002"));
    ASSERT_EQ(p.rastro.size(), 1);
    EXPECT_EQ(p.rastro[0].qLote, Decimal::parse(u"1.5"));
    // A validity date with a time keeps it, unlike dFab in the same section, which has a date
    // alone. Both forms must also come out again as they went in.
    EXPECT_EQ(p.rastro[0].dVal, QDateTime(QDate(2027, 2, 1), QTime(10, 30)));
    ASSERT_EQ(p.DI.size(), 1);
    EXPECT_EQ(p.DI[0].dDesemb.date(), QDate(2025, 2, 7));
    EXPECT_EQ(p.DI[0].tpIntermedio, TpcnTipoIntermedio::tiContaOrdem);
    // Both additions have nAdicao 1, so they must be told apart by nSeqAdi; a reader that merged
    // entries by their addition number would be caught here.
    ASSERT_EQ(p.DI[0].adi.size(), 2);
    EXPECT_EQ(p.DI[0].adi[1].nSeqAdi, 2);
    EXPECT_EQ(p.DI[0].adi[1].vDescDI, Decimal::parse(u"3.25"));
    EXPECT_EQ(p.veicProd.chassi, QStringLiteral("9BWZZZ377VT004251"));
    EXPECT_EQ(p.veicProd.anoMod, 2025);
    ASSERT_EQ(p.med.size(), 1);
    EXPECT_EQ(p.med[0].vPMC, Decimal::parse(u"45.9"));
    ASSERT_EQ(p.arma.size(), 1);
    EXPECT_EQ(p.arma[0].tpArma, TpcnTipoArma::taUsoRestrito);
    EXPECT_EQ(p.comb.cProdANP, 210203001);
    ASSERT_EQ(p.comb.origComb.size(), 1);
    EXPECT_EQ(p.comb.origComb[0].indImport, TindImport::iiImportado);
    EXPECT_EQ(p.comb.origComb[0].cUFOrig, 35);
    EXPECT_EQ(p.comb.encerrante.vEncFin, Decimal::parse(u"1010.5"));
    // Two sections of the item have a key UFCons with different states, MG for the final-consumer
    // ICMS and SP for the fuel itself. Reading both back shows that neither overwrites the other.
    EXPECT_EQ(p.comb.ICMSCons.UFcons, QStringLiteral("MG"));
    EXPECT_EQ(p.comb.UFcons, QStringLiteral("SP"));

    TNFe nfe = lido;
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    const QString escrito = gravarIni(comChave(nfe));
    comparaSecoes(escrito, golden,
                  {QStringLiteral("NVE001001"), QStringLiteral("NVE001002"), QStringLiteral("Rastro001001"),
                   QStringLiteral("DI001001"), QStringLiteral("LADI001001001"), QStringLiteral("LADI001001002"),
                   QStringLiteral("Veiculo001"), QStringLiteral("Medicamento001001"), QStringLiteral("Arma001001"),
                   QStringLiteral("Combustivel001"), QStringLiteral("origComb00101"), QStringLiteral("CIDE001"),
                   QStringLiteral("encerrante001"), QStringLiteral("ICMSComb001"), QStringLiteral("ICMSInter001"),
                   QStringLiteral("ICMSCons001")});
    // The sub-groups follow the item section in the form's order.
    QStringList ordem;
    // Splitting on the line feed leaves a carriage return at the end, which does no harm because
    // the name is cut out between the brackets: in [Produto001] the closing one is at index 11,
    // and ten characters are taken from index 1.
    for (const QString& l : escrito.split(u'\n'))
        if (l.startsWith(u'[') && l.contains(QLatin1String("001")))
            ordem << l.mid(1, l.indexOf(u']') - 1);
    const QStringList esperada{QStringLiteral("Produto001"), QStringLiteral("NVE001001"), QStringLiteral("NVE001002"),
                               QStringLiteral("Rastro001001"), QStringLiteral("DI001001"), QStringLiteral("LADI001001001"),
                               QStringLiteral("LADI001001002"), QStringLiteral("Veiculo001"),
                               QStringLiteral("Medicamento001001"), QStringLiteral("Arma001001"),
                               QStringLiteral("Combustivel001"), QStringLiteral("origComb00101"), QStringLiteral("CIDE001"),
                               QStringLiteral("encerrante001"), QStringLiteral("ICMSComb001"), QStringLiteral("ICMSInter001"),
                               QStringLiteral("ICMSCons001")};
    // The item has further sections, such as its taxes, and other lists use 001 too. Dropping the
    // names not expected leaves a sequence in which a missing, doubled or misplaced sub-group
    // still shows.
    QStringList vistas;
    for (const QString& s : ordem)
        if (esperada.contains(s))
            vistas << s;
    EXPECT_EQ(vistas.join(u' ').toStdString(), esperada.join(u' ').toStdString());

    // Below layout 4.00 a medicine carries its batch and no ANVISA code, so it does not come back.
    TNFe antiga = nfe;
    // The layout version is the only change, so the different medicine keys below are due to it
    // alone.
    antiga.infNFe.Versao = 3.10;
    const QString escritoAntigo = gravarIni(comChave(antiga));
    // The batch fields were not in the text and go out as empty text, zero and the date
    // 30/12/1899. Only vPMC is common to both layouts and keeps its 45,9.
    EXPECT_EQ(linhasDaSecao(escritoAntigo, QStringLiteral("Medicamento001001")).join(u'|'),
              QStringLiteral("nLote=|qLote=0|dFab=30/12/1899|dVal=30/12/1899|vPMC=45,9"));
    EXPECT_TRUE(lerIni(escritoAntigo).Det[0].Prod.med.empty());

    // An import declaration without a third party writes neither its CNPJ nor its state; a road
    // declaration no AFRMM.
    nfe.Det[0].Prod.DI[0].tpIntermedio = TpcnTipoIntermedio::tiContaPropria;
    nfe.Det[0].Prod.DI[0].tpViaTransp = TpcnTipoViaTransp::tvRodoviaria;
    // The record still holds the third party's CNPJ and state and the AFRMM of 12,5, so the two
    // codes, 1 for own account and 7 for road, are what removes the three keys. The order of the
    // remaining ones does not change.
    EXPECT_EQ(linhasDaSecao(gravarIni(comChave(nfe)), QStringLiteral("DI001001")).join(u'|'),
              QStringLiteral("nDi=2501234567|dDi=05/02/2025|xLocDesemb=SANTOS|UFDesemb=SP|dDesemb=07/02/2025|"
                             "cExportador=EXP-9|tpViaTransp=7|tpIntermedio=1"));
}

// The reform's sections by hand from the key lists: the selective tax, IBS and CBS with their rate groups,
// the regular and government-purchase groups, the reversal and presumed-credit groups, the single-phase and
// credit-transfer groups of their situations and the Manaus free-zone credit.
TEST(NFeIni, ReformaDoItemComoOFormatoDiz)
{
    // Three items are needed because the situations exclude one another: 000 carries the normal
    // rate groups, 620 the single-phase ones and 800 the credit transfer. The first item also has
    // a presumed-credit operation, the third the free-zone credit, as these two do not go out
    // together.
    const QString golden = QStringLiteral(R"([Identificacao]
mod=55

[Produto001]
cProd=P1
xProd=ITEM 1
CFOP=5102
uCom=UN
qCom=1
vUnCom=100
vProd=100

[IS001]
CSTIS=000
cClassTribIS=000001
vBCIS=100
pIS=1,5
adRemIS=0
uTrib=UN
qTrib=2
vIS=1,5

[IBSCBS001]
CST=000
cClassTrib=000001
indDoacao=

[gIBSCBS001]
vBC=100
vIBS=0,12

[gIBSUF001]
pIBSUF=0,1
vIBSUF=0,07
pDif=10
vDif=0,01
pDevTrib=0
vDevTrib=0,02
pRedAliq=20
pAliqEfet=0,08

[gIBSMun001]
pIBSMun=0,05
vIBSMun=0,05
pDif=0
vDif=0
pDevTrib=0
vDevTrib=0
pRedAliq=0
pAliqEfet=0

[gCBS001]
pCBS=0,9
vCBS=0,9
pDif=0
vDif=0
pDevTrib=0
vDevTrib=0
pRedAliq=0
pAliqEfet=0

[gALCZFMCBS001]
tpALCZFMCBS=1
nProcSuframa=
pAliqEfetRegCBS=0
vTribRegCBS=0

[gTribRegular001]
CSTReg=200
cClassTribReg=200001
pAliqEfetRegIBSUF=0,1
vTribRegIBSUF=0,1
pAliqEfetRegIBSMun=0,05
vTribRegIBSMun=0,05
pAliqEfetRegCBS=0,9
vTribRegCBS=0,9

[gTribCompraGov001]
pAliqIBSUF=0,1
vTribIBSUF=0,1
pAliqIBSMun=0,05
vTribIBSMun=0,05
pAliqCBS=0,9
vTribCBS=0,9

[gEstornoCred001]
vIBSEstCred=1
vCBSEstCred=9

[gCredPresOper001]
vBCCredPres=100
cCredPres=01

[gIBSCredPres001]
pCredPres=1
vCredPres=1

[gCBSCredPres001]
pCredPres=2
vCredPresCondSus=2

[Produto002]
cProd=P2
xProd=ITEM 2
CFOP=5102
uCom=UN
qCom=1
vUnCom=10
vProd=10

[IBSCBS002]
CST=620
cClassTrib=620001
indDoacao=

[gIBSCBSMono002]
vTotIBSMonoItem=0,9
vTotCBSMonoItem=1,8

[gMonoPadrao002]
qBCMono=10
adRemIBS=0,1
adRemCBS=0,2
vIBSMono=1
vCBSMono=2

[gMonoReten002]
qBCMonoReten=0
adRemIBSReten=0
vIBSMonoReten=0
adRemCBSReten=0
vCBSMonoReten=0

[gMonoRet002]
qBCMonoRet=0
adRemIBSRet=0
vIBSMonoRet=0
adRemCBSRet=0
vCBSMonoRet=0

[gMonoDif002]
pDifIBS=10
vIBSMonoDif=0,1
pDifCBS=10
vCBSMonoDif=0,2

[Produto003]
cProd=P3
xProd=ITEM 3
CFOP=5102
uCom=UN
qCom=1
vUnCom=10
vProd=10

[IBSCBS003]
CST=800
cClassTrib=800001
indDoacao=

[gTransfCred003]
vIBS=3
vCBS=4

[gCredPresIBSZFM003]
competApur=01/03/2026
tpCredPresIBSZFM=1
vCredPresIBSZFM=2
)");
    const TNFe lido = lerIni(golden);
    using kiv::platform::Decimal;
    ASSERT_EQ(lido.Det.size(), 3);
    const auto& a = lido.Det[0].Imposto;
    EXPECT_EQ(a.ISel.pIS, Decimal::parse(u"1.5"));
    EXPECT_EQ(a.IBSCBS.CST, TCSTIBSCBS::cst000);
    // The text has the reduction keys flat in gIBSUF001, while the record keeps them in a group of
    // their own. The numbers agree: a rate of 0,1 reduced by 20 per cent leaves 0,08.
    EXPECT_EQ(a.IBSCBS.gIBSCBS.gIBSUF.gRed.pAliqEfet, Decimal::parse(u"0.08"));
    EXPECT_EQ(a.IBSCBS.gIBSCBS.gTribRegular.CSTReg, TCSTIBSCBS::cst200);
    EXPECT_EQ(a.IBSCBS.gEstornoCred.vCBSEstCred, Decimal(9));
    EXPECT_EQ(a.IBSCBS.gCredPresOper.cCredPres, TcCredPres::cp01);
    // The two credit groups show the two value keys: the IBS one comes with vCredPres, the CBS one
    // with vCredPresCondSus. The writer has to choose the right one for each from the amounts in
    // the record.
    EXPECT_EQ(a.IBSCBS.gCredPresOper.gCBSCredPres.vCredPresCondSus, Decimal(2));
    EXPECT_EQ(lido.Det[1].Imposto.IBSCBS.gIBSCBSMono.gMonoDif.pDifCBS, Decimal(10));
    EXPECT_EQ(lido.Det[2].Imposto.IBSCBS.gTransfCred.vCBS, Decimal(4));
    EXPECT_EQ(lido.Det[2].Imposto.IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM, TTpCredPresIBSZFM::tcpBensConsumoFinal);
    EXPECT_EQ(lido.Det[2].Imposto.IBSCBS.gCredPresIBSZFM.competApur.date(), QDate(2026, 3, 1));

    TNFe nfe = lido;
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    const QString escrito = gravarIni(comChave(nfe));
    // Every tax section of the text is compared, so a group written for the wrong situation or a
    // changed key order fails here.
    comparaSecoes(escrito, golden,
                  {QStringLiteral("IS001"), QStringLiteral("IBSCBS001"), QStringLiteral("gIBSCBS001"), QStringLiteral("gIBSUF001"),
                   QStringLiteral("gIBSMun001"), QStringLiteral("gCBS001"), QStringLiteral("gALCZFMCBS001"),
                   QStringLiteral("gTribRegular001"), QStringLiteral("gTribCompraGov001"), QStringLiteral("gEstornoCred001"),
                   QStringLiteral("gCredPresOper001"), QStringLiteral("gIBSCredPres001"), QStringLiteral("gCBSCredPres001"),
                   QStringLiteral("IBSCBS002"), QStringLiteral("gIBSCBSMono002"), QStringLiteral("gMonoPadrao002"),
                   QStringLiteral("gMonoReten002"), QStringLiteral("gMonoRet002"), QStringLiteral("gMonoDif002"),
                   QStringLiteral("IBSCBS003"), QStringLiteral("gTransfCred003"), QStringLiteral("gCredPresIBSZFM003")});
    // With a presumed-credit operation the free-zone credit is not written; an NFC-e writes no credit transfer.
    EXPECT_TRUE(linhasDaSecao(escrito, QStringLiteral("gCredPresIBSZFM001")).isEmpty());
    // Only the model changes. comChave still builds a key for model 55, and the writer accepts it,
    // so the credit transfer is dropped because of Ide.modelo and not because of the key.
    nfe.Ide.modelo = 65;
    EXPECT_TRUE(linhasDaSecao(gravarIni(comChave(nfe)), QStringLiteral("gTransfCred003")).isEmpty());
}
