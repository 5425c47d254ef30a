// DANFE and DANFCe printers: the report tables of the fixture documents against expected files, the shared texts,
// the PDF names and folders, the QR code read back from a DANFCe, event and voiding prints, template errors.
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"

#include "fiscal/nfe/NFeDescricoes.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "platform/report/ReportExport.h"
#include "platform/report/tests/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using kiv::platform::Decimal;
namespace rt = kiv::platform::report::testing;

namespace {

// The source folder comes from the environment. When the variable is unset the result is empty,
// paths start at the file system root and the fixture files are not found.
QString fonte() { return QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")); }
QString recursos() { return fonte() + QStringLiteral("/resources"); }

// Uses EXPECT and not ASSERT because the fatal macros work only in functions returning void. After
// a failed open or parse the test is already marked as failed but goes on with whatever the
// document holds.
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

// Gives a table value the spelling used in the expected files: null as (nulo), decimals
// normalized, booleans as words, and line breaks as visible escapes, since an expected value has
// to fit on one line.
QString valorTexto(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("(nulo)");
    // Normalizing makes amounts compare by value and not by scale, so 129.70 is written 129.7 in
    // an expectation and 5.00 is written 5.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().normalized().toString();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    QString s = v.toString();
    // A carriage return becomes a backslash and r, a line feed a backslash and n. Their order
    // stays visible, which matters because some texts use both characters and others a lone
    // carriage return.
    return s.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

// Checks every line of an expected-tables file against the engine's tables.
void confere(const TZUDaNFeFRClass& engine, const QString& arquivo)
{
    QFile f(fonte() + QStringLiteral("/fiscal/nfe/danfe/tests/data/") + arquivo);
    // ASSERT can be used here because the function returns void. Text mode turns CR LF into LF, so
    // a file with Windows line ends leaves no stray carriage return in the expected values.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << arquivo.toStdString();
    // Collects the tables that have a row-count line; the check at the end needs one for every
    // table, even when the count is zero.
    QStringList vistas;
    // Two forms of line are read. Table#=3 checks the number of rows, and Table[2].Field=text
    // checks one cell. A ~ just before the equals sign asks only that the value contain the text,
    // a ^ that it begin with it; without either the two must be equal.
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        SCOPED_TRACE(linha.toStdString());
        QString chave = linha.section(u'=', 0, 0);
        // Takes everything after the first equals sign, so a value may contain that sign itself:
        // from A[1].B=x=y the expected text is x=y.
        const QString esperado = linha.section(u'=', 1);
        const QChar modo = chave.endsWith(u'~') || chave.endsWith(u'^') ? chave.back() : QChar(u'=');
        // The mode sign is cut off before the key is examined; otherwise it would stay at the end
        // of the field name and the lookup would fail.
        if (modo != u'=')
            chave.chop(1);
        if (chave.endsWith(u'#')) {
            const QString nome = chave.chopped(1);
            vistas << nome;
            EXPECT_EQ(engine.Tabela(nome).rowCount(), esperado.toInt());
            continue;
        }
        const QString nome = chave.section(u'[', 0, 0);
        // Expected files number rows from one while Get counts from zero, so Table[2].Field reads
        // Get(Field, 1).
        const int row = chave.section(u'[', 1).section(u']', 0, 0).toInt();
        const QString campo = chave.section(u'.', 1);
        const auto& t = engine.Tabela(nome);
        // An unknown field name is fatal: confere returns at once, leaving the remaining lines and
        // the final coverage check undone. Upper and lower case are not told apart.
        ASSERT_TRUE(t.fieldNames().contains(campo, Qt::CaseInsensitive)) << campo.toStdString();
        // The row is checked before Get is called, so an expectation for a row beyond the end
        // stops here with a clear failure.
        ASSERT_LE(row, t.rowCount());
        const QString valor = valorTexto(t.Get(campo, row - 1));
        if (modo == u'~')
            EXPECT_TRUE(valor.contains(esperado)) << valor.toStdString();
        else if (modo == u'^')
            EXPECT_TRUE(valor.startsWith(esperado)) << valor.toStdString();
        else
            EXPECT_EQ(valor.toStdString(), esperado.toStdString());
    }
    // The file speaks for all eighteen tables.
    QStringList todas;
    // The names come from the engine and not from a list kept here. A table added to the engine
    // therefore fails every fixture until its count line is in each expected file and the number
    // below is raised.
    for (const auto* t : engine.Tabelas())
        todas << t->nome();
    for (const QString& t : todas)
        EXPECT_TRUE(vistas.contains(t)) << t.toStdString();
    EXPECT_EQ(todas.size(), 18);
}

// What the preview and print callbacks saw. The first two fields count calls, while paginas is
// overwritten and holds the page count of the latest document only.
struct Capturado {
    int previas = 0;
    int impressos = 0;
    int paginas = 0;
};

// Common set-up for both printer types. When c is given, the callbacks stored in the printer keep
// that plain pointer, so the Capturado must stay alive for as long as the printer may preview or
// print. Without it the output callbacks are left as they were.
template <typename P>
void prepara(P& p, Capturado* c = nullptr)
{
    p.Sistema = QStringLiteral("KIV");
    p.PastaModelos() = recursos();
    if (c) {
        // The callback stands in for a preview window, so a test can count previews without
        // opening one.
        p.Saida().previsualizar = [c](kiv::platform::report::ReportDocument& d, const QString&) {
            ++c->previas;
            c->paginas = d.pageCount();
        };
        p.Saida().imprimir = [c](kiv::platform::report::ReportDocument& d, const OpcoesImpressao&) {
            ++c->impressos;
            c->paginas = d.pageCount();
        };
    }
}

// Runs f and returns the message of the EZUDaException it throws, derived types included. An empty
// result means that nothing was thrown; an exception of another type passes through and fails the
// test.
QString mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(DanfeTabelas, FixtureDocumentsFillTheExpectedRows)
{
    {
        SCOPED_TRACE("DANFCe");
        TZUDaNFeDANFCEFR p;
        prepara(p);
        const TNFe nfe = le(QStringLiteral("nfce_simples_troco"));
        // Only the tables are compared, so no template is named and no report is prepared. The
        // engine holds a plain pointer to the document, which must therefore stay alive while
        // CarregaDadosNFe reads it.
        p.Engine().NFe = &nfe;
        p.Engine().CarregaDadosNFe();
        confere(p.Engine(), QStringLiteral("nfce_simples_troco.tabelas"));
    }
    for (const char* fixture : {"nfe_normal_st_ipi", "nfe_produtos_especificos", "nfe_devolucao_simples_nacional",
                                "nfe_exportacao", "nfe_avulsa_cana_servicos", "nfe_combustivel", "nfe_importacao",
                                "nfe_cnpj_alfanumerico", "nfe_interestadual_difal", "nfe_icms_regime_normal",
                                "nfe_compra_governamental", "nfe_reforma_tributaria"}) {
        SCOPED_TRACE(fixture);
        TZUDaNFeDANFEFR p;
        prepara(p);
        const TNFe nfe = le(QString::fromLatin1(fixture));
        p.Engine().NFe = &nfe;
        p.Engine().CarregaDadosNFe();
        // The expected file carries the fixture's name, so a new fixture needs both its XML and a
        // .tabelas file that covers all the tables.
        confere(p.Engine(), QString::fromLatin1(fixture) + QStringLiteral(".tabelas"));
    }
}

TEST(DanfeTabelas, SettingsAndStatesChangeTheRows)
{
    // One change and the single cell it must alter. nfce chooses both the fixture and the printer
    // class, ajusta edits the document or the printer before the tables are loaded, and esperado
    // is written in the spelling of valorTexto, with escaped line breaks.
    struct Caso {
        const char* nome;
        bool nfce;
        std::function<void(TNFe&, TZUDaDFeDANFeReport&)> ajusta;
        const char* tabela;
        const char* campo;
        QString esperado;
    };
    // The static casts in the adjustments hold only because nfce decides the concrete printer: a
    // case that casts to a DANFCe type must have nfce true, one that casts to TZUDaNFeDANFEFR must
    // have it false. The two municipality cases show that a slash or parenthesis is dropped
    // without leaving a blank, São Paulo/SP giving SAO PAULOSP, while an existing blank survives,
    // Coração (RS) giving CORACAO RS.
    const QList<Caso> casos = {
        {"DANFCe without items keeps the count", true,
         [](TNFe&, TZUDaDFeDANFeReport& p) { static_cast<TZUDaNFeDANFCEClass&>(p).ImprimeItens = false; },
         "Parametros", "QtdeItens", QStringLiteral("2")},
        {"contingency NFC-e without protocol in test environment", true,
         [](TNFe& n, TZUDaDFeDANFeReport&) { n.Ide.tpEmis = TZUDaTipoEmissao::teOffLine; }, "Identificacao",
         "MensagemFiscal",
         QString::fromUtf8("EMITIDA EM CONTINGÊNCIA\\r\\nPendente de autorização\\r\\n\\r\\nEMITIDA EM AMBIENTE DE "
                           "HOMOLOGAÇÃO - SEM VALOR FISCAL")},
        {"NFC-e without urlChave and no component", true, [](TNFe& n, TZUDaDFeDANFeReport&) { n.infNFeSupl.urlChave.clear(); },
         "Identificacao", "URL", QString()},
        {"cancelled by event keeps the authorisation caption", false,
         [](TNFe& n, TZUDaDFeDANFeReport&) {
             // Status 135 is that of a registered event, placed here on the document's own
             // protocol. The document then counts as cancelled, yet the caption over the protocol
             // number must remain the authorisation one.
             n.procNFe.cStat = 135;
             n.procNFe.nProt = QStringLiteral("135260000000001");
         },
         "Parametros", "Contingencia_Descricao", QString::fromUtf8("PROTOCOLO DE AUTORIZAÇÃO DE USO")},
        {"cancelled by event adds the message", false,
         [](TNFe& n, TZUDaDFeDANFeReport&) {
             // The same state as in the case before, now read through the message. The expected
             // ending is a line feed followed by a carriage return, the reverse of the usual
             // order, so it must not be tidied up on one side only.
             n.procNFe.cStat = 135;
             n.procNFe.nProt = QStringLiteral("135260000000001");
         },
         "Parametros", "Mensagem0", QStringLiteral("NFE CANCELADA\\n\\r")},
        {"watermark at the end of the messages", false,
         [](TNFe&, TZUDaDFeDANFeReport& p) {
             // With a protocol given on the printer, the watermark is expected to be the whole
             // message.
             p.Protocolo = QStringLiteral("135260000012345");
             static_cast<TZUDaNFeDANFEFR&>(p).MarcaDaguaMSG = QString::fromUtf8("Pré visualização de NFE, não tem valor fiscal");
         },
         "Parametros", "Mensagem0", QString::fromUtf8("Pré visualização de NFE, não tem valor fiscal")},
        {"protocol text with a date", false,
         [](TNFe&, TZUDaDFeDANFeReport& p) { p.Protocolo = QStringLiteral("135260000012345 - 15/03/2026 10:31:02"); },
         "Parametros", "nProt", QStringLiteral("135260000012345")},
        {"protocol text without a date", false,
         [](TNFe&, TZUDaDFeDANFeReport& p) { p.Protocolo = QStringLiteral(" 135260000012345 "); }, "Parametros",
         "dhRecbto", QStringLiteral("(nulo)")},
        {"layout 3.10 paid in cash", false,
         [](TNFe& n, TZUDaDFeDANFeReport&) {
             // Layout 3.10 states the payment condition in the identification group. The invoice
             // number is emptied so that the text expected in Fatura is the one for indPag.
             n.infNFe.Versao = 3.10;
             n.Cobr.Fat.nFat.clear();
             n.Ide.indPag = TpcnIndicadorPagamento::ipVista;
         },
         "Fatura", "Pagamento", QString::fromUtf8("PAGAMENTO À VISTA")},
        {"change of the DANFCe printer when the document has none", true,
         [](TNFe& n, TZUDaDFeDANFeReport& p) {
             // The document's change is set to zero first, because the printer's own vTroco is
             // meant to count only when the document brings none.
             n.pag.vTroco = 0;
             static_cast<TZUDaNFeDANFCEClass&>(p).vTroco = 5;
         },
         "CalculoImposto", "vTotPago", QStringLiteral("129.7")},
        {"municipality without accents and signs", false,
         [](TNFe& n, TZUDaDFeDANFeReport&) { n.Dest.EnderDest.xMun = QString::fromUtf8("São Paulo/SP"); }, "Destinatario",
         "XMun", QStringLiteral("SAO PAULOSP")},
        {"emitter without an address: its state alone, no zero CEP", true,
         [](TNFe& n, TZUDaDFeDANFeReport&) {
             // The chained assignment empties all the text parts at once, and CEP is a number
             // whose zero means absent. Only the state remains, so neither a separator nor a CEP
             // of zeros may appear around it.
             auto& e = n.Emit.EnderEmit;
             e.xLgr = e.nro = e.xCpl = e.xBairro = e.xMun = e.fone = QString();
             e.CEP = 0;
         },
         "Emitente", "DADOS_ENDERECO", QStringLiteral("SP")},
        {"emitter without street nor district keeps its town, CEP and phone", true,
         [](TNFe& n, TZUDaDFeDANFeReport&) {
             // Separators belong between parts that exist, so the address must begin with the town
             // and not with a dash. The CEP 01001-000 also shows that the leading zero, which a
             // number cannot hold, is put back when it is formatted.
             auto& e = n.Emit.EnderEmit;
             e.xLgr = e.nro = e.xBairro = QString();
         },
         "Emitente", "DADOS_ENDERECO", QStringLiteral("SAO PAULO - SP - CEP: 01001-000\\r Fone: (11)3333-4444")},
        {"emitter with street and complement, no number nor phone", true,
         [](TNFe& n, TZUDaDFeDANFeReport&) {
             // Without a number the complement follows the street directly after one comma, and
             // without a phone the whole line that starts with Fone disappears, its carriage
             // return included.
             auto& e = n.Emit.EnderEmit;
             e.nro = e.fone = QString();
             e.xCpl = QStringLiteral("SALA 2");
         },
         "Emitente", "DADOS_ENDERECO", QStringLiteral("RUA DAS FLORES, SALA 2 - CENTRO - SAO PAULO - SP - CEP: 01001-000")},
        {"municipality keeps its blank", false,
         [](TNFe& n, TZUDaDFeDANFeReport&) { n.Dest.EnderDest.xMun = QString::fromUtf8("Coração (RS)"); }, "Destinatario",
         "XMun", QStringLiteral("CORACAO RS")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh document for each case, so that one adjustment cannot leak into the next.
        TNFe nfe = le(c.nfce ? QStringLiteral("nfce_simples_troco") : QStringLiteral("nfe_normal_st_ipi"));
        std::unique_ptr<TZUDaDFeDANFeReport> p;
        // The engine is taken from the concrete printer before ownership moves to the base
        // pointer. Moving a unique_ptr does not move the object, so this address stays valid until
        // p is destroyed at the end of the turn.
        TZUDaNFeFRClass* engine = nullptr;
        if (c.nfce) {
            auto d = std::make_unique<TZUDaNFeDANFCEFR>();
            engine = &d->Engine();
            p = std::move(d);
        } else {
            auto d = std::make_unique<TZUDaNFeDANFEFR>();
            engine = &d->Engine();
            p = std::move(d);
        }
        // Adjustments come before the load, because the tables are filled from the document and
        // the printer at that moment and do not follow later changes.
        c.ajusta(nfe, *p);
        engine->NFe = &nfe;
        engine->CarregaDadosNFe();
        EXPECT_EQ(valorTexto(engine->Tabela(QString::fromLatin1(c.tabela)).Get(QString::fromLatin1(c.campo))).toStdString(),
                  c.esperado.toStdString());
    }
    // The extra change row of the DANFCe.
    TNFe nfe = le(QStringLiteral("nfce_simples_troco"));
    // Zeroed again so that the printer's 5 is used. The two payments of the fixture then get a
    // third row, and the count is asserted first because the checks after it read row index 2.
    nfe.pag.vTroco = 0;
    TZUDaNFeDANFCEFR p;
    p.vTroco = 5;
    p.Engine().NFe = &nfe;
    p.Engine().CarregaDadosNFe();
    const auto& pag = p.Engine().Tabela(QStringLiteral("Pagamento"));
    ASSERT_EQ(pag.rowCount(), 3);
    EXPECT_EQ(pag.Get(QStringLiteral("tPag"), 2).toString(), QStringLiteral("Troco R$"));
    EXPECT_EQ(valorTexto(pag.Get(QStringLiteral("vPag"), 2)), QStringLiteral("5"));
}

TEST(DanfeTextos, SharedBuildersFollowTheirRules)
{
    TZUDaNFeDANFEFR p;
    TNFe n = le(QStringLiteral("nfe_normal_st_ipi"));
    p.ImprimeCodigoEan = true;
    // Even with barcode printing switched on, the literal SEM GTIN means that the product has no
    // barcode, so only its own code is returned, without the outer blanks.
    EXPECT_EQ(p.ManterCodigo(QStringLiteral("SEM GTIN"), QStringLiteral(" P1 ")), QStringLiteral("P1"));
    // A second quantity of zero adds no line; any other goes below the first after a CR LF, as 3
    // and 2 show.
    EXPECT_EQ(p.ManterQuantidades(3, 0), QStringLiteral("3,00"));
    EXPECT_EQ(p.ManterQuantidades(3, 2), QStringLiteral("3,00\r\n2,00"));
    // Without line breaks in the details the order text is joined to the description by a dash,
    // which explains the leading blank and dash in the expected value.
    p.QuebraLinhaEmDetalhamentos = false;
    p.ImprimeXPedNItemPed = true;
    n.Det[0].Prod.xPed = QStringLiteral("PED9");
    n.Det[0].Prod.nItemPed = QStringLiteral("3");
    EXPECT_EQ(p.ManterXPedNItemPed(n, 0), QStringLiteral(" - N.Pedido = PED9  N.Item = 3"));
    n.InfAdic.infAdFisco = QStringLiteral("FISCO|");
    EXPECT_EQ(p.ManterInfAdFisco(n), QStringLiteral("FISCO|"));
    // New() leaves the origin at its default, which the expected text shows to be ipSEFAZ. The
    // entries are separated by a bar, and the last one is closed by a bar and a blank.
    n.InfAdic.procRef.New().nProc = QStringLiteral("A1");
    n.InfAdic.procRef.New().nProc = QStringLiteral("B2");
    EXPECT_EQ(p.ManterProcreferenciado(n),
              QString::fromUtf8("PROCESSO OU ATO CONCESSÓRIO Nº: A1 - ORIGEM: ") + IndicadorProcessoToDescricao(TpcnIndicadorProcesso::ipSEFAZ)
                  + QString::fromUtf8("|PROCESSO OU ATO CONCESSÓRIO Nº: B2 - ORIGEM: ")
                  + IndicadorProcessoToDescricao(TpcnIndicadorProcesso::ipSEFAZ) + QStringLiteral("| "));
    // For a Simples Nacional emitter the CSOSN is normally printed, so CST 00 gives 102. CST 61
    // takes precedence over it and gives 61.
    EXPECT_EQ(p.ManterCst(TpcnCRT::crtSimplesNacional, TCSOSNIcms::csosn102, TCSTIcms::cst61), QStringLiteral("61"));
    EXPECT_EQ(p.ManterCst(TpcnCRT::crtSimplesNacional, TCSOSNIcms::csosn102, TCSTIcms::cst00), QStringLiteral("102"));
    n.Det[0].Prod.vFrete = 10;
    n.Det[0].Prod.vSeg = 5;
    EXPECT_EQ(p.CalcularValorLiquidoItem(n, 0, {TValorLiquido::TVLFrete}), Decimal(315));
    p.ImprimeDescPorPercentual = true;
    // The discount as a percentage of the gross amount: 5 on 10 times 2 is 5 of 20, hence 25.
    EXPECT_EQ(p.ManterVDesc(5, 10, 2), Decimal(25));
    // The mode is chosen before the value, since the custom percentage belongs to the custom mode.
    // ManterVTribPerc then returns 12.5 whatever its amounts, and choosing another mode makes the
    // stored percentage read back as zero.
    p.setTributosPercentual(TpcnPercentualTributos::ptPersonalizado);
    p.setTributosPercentualPersonalizado(12.5);
    EXPECT_EQ(p.ManterVTribPerc(1, 1, 1), Decimal::fromDouble(12.5));
    p.setTributosPercentual(TpcnPercentualTributos::ptValorNF);
    EXPECT_EQ(p.TributosPercentualPersonalizado(), 0.0);
    // With the discount shown as a value, an amount of zero gives no reason to keep the column.
    p.ImprimeDescAcrescItem = TpcnImprimeDescAcrescItem::idaiComValor;
    EXPECT_FALSE(p.ManterColunaDesconto(0));
    p.QuebraLinhaEmDetalhamentos = true;
    // The document type comes from digits 21 and 22 of the referenced key: 65 reads as NFCe and 59
    // as CFe-SAT. The keys are printed in groups of four, and since line breaks are on again, the
    // list closes with a CR LF.
    n.Ide.NFref.New().refNFe = QStringLiteral("35260311222333000181650010000987651123456786");
    n.Ide.NFref.New().refNFe = QStringLiteral("35260311222333000181590010000987651123456786");
    EXPECT_EQ(p.ManterDocreferenciados(n),
              QStringLiteral("NFCe Ref.:(3526 0311 2223 3300 0181 6500 1000 0987 6511 2345 6786), CFe-SAT Ref.:(3526 0311 "
                             "2223 3300 0181 5900 1000 0987 6511 2345 6786)\r\n"));
    // When payments are shown in their own box they must not be repeated as text.
    p.ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipQuadro;
    EXPECT_EQ(p.ManterPagamentos(n), QString());
    // The chassis number decides whether the item has a vehicle, so clearing it leaves no vehicle
    // text at all.
    n.Det[0].Prod.veicProd.chassi.clear();
    EXPECT_EQ(p.ManterVeiculos(n, 0), QString());

    TZUDaNFeDANFCEFR c;
    TpagCollectionItem cartao;
    cartao.tPag = TpcnFormaPagamento::fpCartaoCredito;
    cartao.tBand = TpcnBandeiraCartao::bcVisa;
    cartao.cAut = QStringLiteral("XY9");
    // The set chooses which parts appear. The brand follows the payment type after a blank, and
    // the authorisation code is added after a dash and the label Aut.
    c.DescricaoPagamentos = {TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira,
                             TDescricaoPagamento::icaAutorizacao};
    EXPECT_EQ(c.ManterDescricaoPagamentos(cartao), QString::fromUtf8("Cartão de Crédito Visa - Aut: XY9"));
    // The two layouts exclude each other and the later setter wins: asking for one line must
    // switch two lines off.
    c.setImprimeEmDuasLinhas(true);
    c.setImprimeEmUmaLinha(true);
    EXPECT_TRUE(c.ImprimeEmUmaLinha());
    EXPECT_FALSE(c.ImprimeEmDuasLinhas());
}

TEST(DanfeImpressao, CancelledPrintAndUnimplementedOperations)
{
    // A printer whose print fails still leaves the cancelled flag down.
    struct Falha : TZUDaNFeDANFEClass {
        // Remembers the flag as it stood during the print, since it has to be up inside
        // ImprimirDANFE and down again once the call is over.
        bool viuCancelada = false;
        void ImprimirDANFE(const TNFe*) override
        {
            viuCancelada = Cancelada;
            throw EZUDaNFeException(QStringLiteral("falhou"));
        }
    } f;
    EXPECT_EQ(mensagem([&] { f.ImprimirDANFECancelado(nullptr); }), QStringLiteral("falhou"));
    EXPECT_TRUE(f.viuCancelada);
    // The flag must fall even though the print threw; left up, it would mark the next document
    // printed by the same object as cancelled.
    EXPECT_FALSE(f.Cancelada);
    TZUDaNFeDANFEFR p;
    // The message names the concrete printer class as well as the operation, so the text follows
    // the class of the object being called.
    EXPECT_EQ(mensagem([&] { p.ImprimirDANFEResumidoPDF(nullptr); }),
              QString::fromUtf8("ImprimirDANFEResumidoPDF não implementado em: TZUDaNFeDANFEFR"));
    EXPECT_EQ(mensagem([&] { p.ImprimirCupomVerde({}, {}, nullptr); }),
              QString::fromUtf8("ImprimirCupomVerde não implementado em: TZUDaNFeDANFEFR"));
}

TEST(DanfeImpressao, TemplateErrors)
{
    const TNFe nfe = le(QStringLiteral("nfe_normal_st_ipi"));
    // tipo chooses which of the three template properties receives the file name and which PDF
    // print is then called. The messages repeat the name exactly as given, backslash included, and
    // a name made only of blanks counts as not set.
    struct Caso {
        const char* nome;
        QString arquivo;
        int tipo;  // 0 DANFE, 1 event, 2 voiding
        QString esperado;
    };
    const QList<Caso> casos = {
        {"no DANFE template", QString(), 0, QString::fromUtf8("Caminho do arquivo de impressão do DANFE não assinalado.")},
        {"missing DANFE file", QStringLiteral("dfe\\NaoExiste.fr3"), 0,
         QString::fromUtf8("Caminho do arquivo de impressão do DANFE \"dfe\\NaoExiste.fr3\" inválido.")},
        {"template text is no file name", QStringLiteral("<report/>"), 0,
         QString::fromUtf8("Caminho do arquivo de impressão do DANFE \"<report/>\" inválido.")},
        {"no event template", QStringLiteral("  "), 1,
         QString::fromUtf8("Caminho do arquivo de impressão do EVENTO não assinalado.")},
        {"missing event file", QStringLiteral("dfe/Nada.FR3"), 1,
         QString::fromUtf8("Caminho do arquivo de impressão do EVENTO \"dfe/Nada.FR3\" inválido.")},
        {"no voiding template", QString(), 2,
         QString::fromUtf8("Caminho do arquivo de impressão de INUTILIZAÇÃO não assinalado.")},
        {"missing voiding file", QStringLiteral("x.fr3"), 2,
         QString::fromUtf8("Caminho do arquivo de impressão de INUTILIZAÇÃO \"x.fr3\" inválido.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaNFeDANFEFR p;
        prepara(p);
        // Wrapped in a lambda so that mensagem can catch what it throws. Both the assignment and
        // the print act on the printer created for this case.
        const auto acao = [&] {
            if (c.tipo == 0) {
                p.FastFile() = c.arquivo;
                p.ImprimirDANFEPDF(&nfe);
            } else if (c.tipo == 1) {
                p.FastFileEvento() = c.arquivo;
                p.ImprimirEVENTOPDF(&nfe);
            } else {
                p.FastFileInutilizacao() = c.arquivo;
                p.ImprimirINUTILIZACAOPDF(&nfe);
            }
        };
        EXPECT_EQ(mensagem(acao).toStdString(), c.esperado.toStdString());
    }
    TZUDaNFeDANFEFR p;
    prepara(p);
    // The order of these checks matters. Without a template there is simply no prepared report and
    // null comes back; once a template is named, the lack of a component becomes an error.
    EXPECT_EQ(p.PreparedReport(), nullptr);
    p.FastFile() = QStringLiteral("dfe\\DANFeRetrato.fr3");
    EXPECT_EQ(mensagem([&] { (void)p.PreparedReport(); }), QString::fromUtf8("Propriedade ZUDaNFe não assinalada."));
}

TEST(DanfeImpressao, PdfNamesAndFolders)
{
    // The folder and everything in it are removed when this object goes out of scope, which is why
    // the sections below all write inside it.
    QTemporaryDir dir;
    TZUDaNFe componente;
    QStringList chaves;
    for (const char* f : {"nfe_normal_st_ipi", "nfe_exportacao", "nfe_interestadual_difal"}) {
        auto& nota = componente.NotasFiscais().Add();
        nota.NFe = le(QString::fromLatin1(f));
        // An identifier is the letters NFe followed by the key, and mid(3) leaves the key that the
        // file names start with.
        chaves << nota.NFe.infNFe.ID.mid(3);
    }
    {
        SCOPED_TRACE("DANFE: a file per document");
        TZUDaNFeDANFEFR p;
        prepara(p);
        p.FastFile() = QStringLiteral("dfe\\DANFeRetrato.fr3");
        p.SetZUDaNFe(&componente);
        // Nothing here creates the pdf folder. The files found after the print show that the
        // export makes it when needed.
        p.setPathPDF(dir.filePath(QStringLiteral("pdf")));
        // A null document asks for every document of the component. This printer writes a file for
        // each, and ArquivoPDF keeps the name of the last.
        p.ImprimirDANFEPDF(nullptr);
        for (const QString& c : chaves)
            EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("pdf/") + c + QStringLiteral("-nfe.pdf")))) << c.toStdString();
        EXPECT_EQ(p.ArquivoPDF(), dir.filePath(QStringLiteral("pdf/") + chaves.last() + QStringLiteral("-nfe.pdf")));
        // The index used to go through the documents must be back at zero, so that a later print
        // starts from the first.
        EXPECT_EQ(p.FIndexImpressaoIndividual, 0);
    }
    {
        SCOPED_TRACE("document name with a folder and an extension");
        TZUDaNFeDANFEFR p;
        prepara(p);
        p.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
        p.setPathPDF(dir.filePath(QStringLiteral("pdf")));
        // A document name with its own folder takes precedence over the PDF path, and an extension
        // in capitals is accepted as it is, without a second .pdf after it.
        p.setNomeDocumento(dir.filePath(QStringLiteral("outra/pasta/nota.PDF")));
        p.ImprimirDANFEPDF(&componente.NotasFiscais().Items(0).NFe);
        EXPECT_EQ(p.ArquivoPDF(), dir.filePath(QStringLiteral("outra/pasta/nota.PDF")));
        EXPECT_TRUE(QFile::exists(p.ArquivoPDF()));
    }
    {
        SCOPED_TRACE("document name without extension");
        TZUDaNFeDANFEFR p;
        prepara(p);
        p.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
        p.setPathPDF(dir.filePath(QStringLiteral("pdf2")));
        // A bare name goes into the PDF path and receives the .pdf extension.
        p.setNomeDocumento(QStringLiteral("copia"));
        p.ImprimirDANFEPDF(&componente.NotasFiscais().Items(0).NFe);
        EXPECT_EQ(p.ArquivoPDF(), dir.filePath(QStringLiteral("pdf2/copia.pdf")));
        EXPECT_TRUE(QFile::exists(p.ArquivoPDF()));
    }
    {
        SCOPED_TRACE("DANFCe: every document in one file, named by the last");
        TZUDaNFe nfce;
        for (int i = 0; i < 2; ++i)
            nfce.NotasFiscais().Add().NFe = le(QStringLiteral("nfce_simples_troco"));
        // Both notes come from the same fixture, so the second needs its own key; otherwise the
        // file name could not show which of them gave it.
        nfce.NotasFiscais().Items(1).NFe.infNFe.ID = QStringLiteral("NFe35260311222333000181650010000987661123456781");
        TZUDaNFeDANFCEFR p;
        prepara(p);
        p.FastFile() = QStringLiteral("dfe\\DANFeNFCe.fr3");
        p.SetZUDaNFe(&nfce);
        p.setPathPDF(dir.filePath(QStringLiteral("nfce")));
        p.ImprimirDANFEPDF(nullptr);
        EXPECT_EQ(p.ArquivoPDF(),
                  dir.filePath(QStringLiteral("nfce/35260311222333000181650010000987661123456781-nfe.pdf")));
        // Two pages in the file, together with a single file in the folder, prove that the
        // receipts were joined and not written one over the other.
        EXPECT_EQ(rt::pdfPages(p.ArquivoPDF()), 2);
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("nfce"))).entryList(QDir::Files).size(), 1);
    }
}

TEST(DanfeImpressao, DanfcePdfQrCodeReadsBack)
{
    QTemporaryDir dir;
    const TNFe nfe = le(QStringLiteral("nfce_simples_troco"));
    TZUDaNFeDANFCEFR p;
    prepara(p);
    p.FastFile() = QStringLiteral("dfe\\DANFeNFCe.fr3");
    p.setPathPDF(dir.path());
    p.ImprimirDANFEPDF(&nfe);
    // The symbols are read from the PDF itself, each returned as its type, a colon and the
    // content. The QR code must therefore be readable on the page and hold exactly the address
    // stored in the document.
    const QStringList simbolos = rt::decodeSymbols(p.ArquivoPDF(), dir.path());
    EXPECT_TRUE(simbolos.contains(QStringLiteral("QR-Code:") + nfe.infNFeSupl.qrCode)) << simbolos.join(u',').toStdString();
    // Runs of blanks and line breaks are reduced to one blank, so a phrase is found even when the
    // PDF breaks it across lines.
    const QString texto = rt::pdfText(p.ArquivoPDF()).simplified();
    for (const char* s : {"OFICINA EXEMPLO LTDA", "FILTRO DE AR", "Troco R$ 10,00", "CONSUMIDOR NÃO IDENTIFICADO",
                          "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

// The page DANFE as the program prints it: the IPI value and rate of each item, the approximate taxes in the tax
// block, number and series in 10 pt bold, and the key's barcode read back from a 200 dpi picture of the PDF, the
// alphanumeric CNPJ's key too.
TEST(DanfeImpressao, IpiColumnsTaxesNumberAndKeyBarcode)
{
    struct Caso {
        const char* fixture;
        QStringList vIPI;
        QStringList pIPI;
        const char* vTotTrib;
    };
    const Caso casos[] = {
        {"nfe_normal_st_ipi", {QStringLiteral("30,00"), QStringLiteral("0,00")}, {QStringLiteral("10,00"), QStringLiteral("0,00")},
         "95,10"},
        {"nfe_cnpj_alfanumerico", {QStringLiteral("0,00")}, {QStringLiteral("0,00")}, "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fixture);
        QTemporaryDir dir;
        const TNFe nfe = le(QString::fromLatin1(c.fixture));
        TZUDaNFeDANFEFR p;
        prepara(p);
        p.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
        p.setPathPDF(dir.path());
        p.ImprimirDANFEPDF(&nfe);
        // The PDF export leaves the prepared pages in the engine, so objects can be examined by
        // name and font here, which the file itself would not allow.
        const auto pagina = p.Engine().UltimoPreparado().renderPage(0);
        QMap<QString, QStringList> textos;
        QMap<QString, kiv::platform::report::RenderedItem> itens;
        for (const auto& i : pagina.items) {
            // The barcode is not a text item, so it is let in by name because its rectangle is
            // needed further down.
            if (i.kind != kiv::platform::report::RenderedItem::Kind::Text && i.objectName != u"bcChave")
                continue;
            // An object of the item rows occurs once per item, so its texts gather in row order,
            // as 30,00 and then 0,00 for the first fixture. The other map keeps only the last
            // occurrence, which is enough for fonts and position.
            textos[i.objectName] << i.text;
            itens[i.objectName] = i;
        }
        EXPECT_EQ(textos.value(QStringLiteral("memvIPI")), c.vIPI);
        EXPECT_EQ(textos.value(QStringLiteral("mempIPI")), c.pIPI);
        EXPECT_EQ(textos.value(QStringLiteral("memVTotTrib")), QStringList{QString::fromLatin1(c.vTotTrib)});
        for (const char* nome : {"memNumero", "memSerie", "memNumeroCanhoto", "memSerieCanhoto"}) {
            const auto& f = itens.value(QString::fromLatin1(nome)).font;
            EXPECT_GE(f.size, 10.0) << nome;
            EXPECT_TRUE(f.bold) << nome;
        }
        // The barcode stays inside the key's box (106 to 200 mm of the 200 mm printable width) with its light margins.
        const QRectF barras = itens.value(QStringLiteral("bcChave")).rect;
        // Positions count from the edge of the paper, so the page margin is added to the box
        // limits. The 2.5 mm on either side are the blank zones that a scanner needs around the
        // bars.
        EXPECT_GE(barras.left(), pagina.margins.left() + 106 + 2.5);
        EXPECT_LE(barras.right(), pagina.margins.left() + 200 - 2.5);
        const QString chave = nfe.infNFe.ID.mid(3);
        // The whole list is compared, so a second symbol on the page would fail too, as would an
        // unreadable one.
        EXPECT_EQ(rt::decodeSymbols(p.ArquivoPDF(), dir.path(), 200), QStringList{QStringLiteral("CODE-128:") + chave});
    }
}

// The NFC-e receipt as the program prints it, online and offline: the protocol once and only when there is one,
// the contingency text once while the receipt waits for its authorisation, no caption without its value, and the
// QR code read back from a 200 dpi picture.
TEST(DanfeImpressao, DanfceProtocolAndContingencyOnce)
{
    // An empty nProt stands for a receipt not yet authorised, and contingencia is how many times
    // the contingency text must occur. Being issued offline is not enough for that text: the third
    // case has a protocol and expects none.
    struct Caso {
        const char* nome;
        TZUDaTipoEmissao tpEmis;
        const char* nProt;
        int contingencia;
    };
    const Caso casos[] = {
        {"authorised online", TZUDaTipoEmissao::teNormal, "135260000012345", 0},
        {"offline, waiting for its authorisation", TZUDaTipoEmissao::teOffLine, "", 1},
        {"offline, authorised afterwards", TZUDaTipoEmissao::teOffLine, "135260000012399", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        TNFe nfe = le(QStringLiteral("nfce_simples_troco"));
        nfe.Ide.tpEmis = c.tpEmis;
        nfe.procNFe.nProt = QString::fromLatin1(c.nProt);
        // The date goes with the protocol. A receipt that still waits has neither, so the
        // fixture's own date must not remain.
        nfe.procNFe.dhRecbto = nfe.procNFe.nProt.isEmpty() ? QDateTime() : QDateTime(QDate(2026, 3, 15), QTime(10, 31, 2));
        TZUDaNFeDANFCEFR p;
        prepara(p);
        p.FastFile() = QStringLiteral("dfe\\DANFeNFCe.fr3");
        p.setPathPDF(dir.path());
        p.ImprimirDANFEPDF(&nfe);
        auto& doc = p.Engine().UltimoPreparado();
        // Only page 0 is searched below, so a second page would hide repeated texts from the
        // counts.
        ASSERT_EQ(doc.pageCount(), 1);
        QString tudo;
        for (const auto& i : doc.renderPage(0).items) {
            if (i.kind != kiv::platform::report::RenderedItem::Kind::Text)
                continue;
            const QString t = i.text.simplified();
            // These two checks find a label separated from its value: a text starting with a colon
            // has lost its caption, and one ending in the caption has lost its number.
            EXPECT_FALSE(t.startsWith(u':')) << "a value without its caption: " << t.toStdString();
            EXPECT_FALSE(t.endsWith(QStringLiteral("DE USO:"))) << "a caption without its value: " << t.toStdString();
            // The line feed after each item keeps a search from matching across two neighbouring
            // texts.
            tudo += t + u'\n';
        }
        if (!nfe.procNFe.nProt.isEmpty())
            EXPECT_EQ(tudo.count(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + nfe.procNFe.nProt + QStringLiteral(" 15/03/2026 10:31:02")), 1)
                << tudo.toStdString();
        // Without a protocol the search is for the bare word PROTOCOLO, which must not occur at
        // all. With one, the number must occur exactly once, so printing it in two places would
        // fail.
        EXPECT_EQ(tudo.count(QString::fromLatin1(c.nProt).isEmpty() ? QStringLiteral("PROTOCOLO") : QString::fromLatin1(c.nProt)),
                  c.nProt[0] ? 1 : 0) << tudo.toStdString();
        EXPECT_EQ(tudo.count(QString::fromUtf8("EMITIDA EM CONTINGÊNCIA")), c.contingencia) << tudo.toStdString();
        const QString png = dir.filePath(QStringLiteral("nfce.png"));
        kiv::platform::report::exportPng(doc, 0, png, 200);
        // Needs the zbarimg program on the machine. Its output ends with a line break, which
        // trimmed() removes before the comparison.
        EXPECT_EQ(rt::run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}).trimmed(),
                  QStringLiteral("QR-Code:") + nfe.infNFeSupl.qrCode);
    }
}

TEST(DanfeImpressao, EventAndVoidingPrints)
{
    QTemporaryDir dir;
    TZUDaNFe componente;
    componente.NotasFiscais().Add().NFe = le(QStringLiteral("nfe_normal_st_ipi"));
    const QString chave = QStringLiteral("35260311222333000181550010000012341123456785");
    // Two events of the same type for the same document, which differ only in sequence and
    // protocol. Their identifiers end in 01 and 02, and that alone keeps the two PDF names apart.
    for (int seq = 1; seq <= 2; ++seq) {
        auto& ev = componente.EventoNFe().New();
        ev.InfEvento.chNFe = chave;
        ev.InfEvento.tpEvento = TZUDaTipoEvento::teCCe;
        ev.InfEvento.nSeqEvento = seq;
        ev.InfEvento.id = QStringLiteral("ID110110") + chave + QStringLiteral("0%1").arg(seq);
        // The bar marks a line break in the correction text and is expected as a carriage return
        // in the table.
        ev.InfEvento.detEvento.xCorrecao = QStringLiteral("CORRIGE O PESO|DO VOLUME");
        ev.InfEvento.detEvento.setxCondUso(QStringLiteral("A Carta de Correcao e disciplinada pelo Art. 1o com: I - as "
                                                          "variaveis"));
        ev.RetInfEvento.cStat = 135;
        ev.RetInfEvento.nProt = QStringLiteral("135260000000%1").arg(seq);
    }
    TZUDaNFeDANFEFR p;
    Capturado cap;
    prepara(p, &cap);
    p.FastFileEvento() = QStringLiteral("dfe/DANFeEvento.fr3");
    p.FastFileInutilizacao() = QStringLiteral("dfe/DANFeInutilizacao.fr3");
    p.SetZUDaNFe(&componente);
    p.setPathPDF(dir.path());

    // A null document takes the events from the component, one PDF for each, and the event index
    // must be back at zero afterwards.
    p.ImprimirEVENTOPDF(nullptr);
    EXPECT_EQ(p.FIndexImpressaoEventosIndividual, 0);
    for (int seq = 1; seq <= 2; ++seq) {
        // The file name is the event identifier without its first two letters, followed by the
        // suffix for processed events.
        const QString pdf = dir.filePath(QStringLiteral("110110") + chave + QStringLiteral("0%1-procEventoNFe.pdf").arg(seq));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        const QString texto = rt::pdfText(pdf).simplified();
        EXPECT_TRUE(texto.contains(QStringLiteral("PROTOCOLO: 135260000000%1").arg(seq))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("COMERCIO CLIENTE SA"))) << texto.toStdString();  // its NF-e was found
        EXPECT_TRUE(texto.contains(QStringLiteral("CORRIGE O PESO"))) << texto.toStdString();
    }
    // The fields read below are the same for both events, so the checks do not depend on which of
    // them was loaded last.
    const auto& eventos = p.Engine().Tabela(QStringLiteral("Eventos"));
    EXPECT_EQ(eventos.Get(QStringLiteral("xCondUso")).toString(),
              QStringLiteral("A Carta de Correcao e disciplinada pelo Art. 1o com:\r I - as variaveis"));
    EXPECT_EQ(eventos.Get(QStringLiteral("xCorrecao")).toString(), QStringLiteral("CORRIGE O PESO\rDO VOLUME"));
    // No event date was set in this test. The month agrees with the 2603 in the key, just as the
    // number below agrees with its digits 26 to 34.
    EXPECT_EQ(eventos.Get(QStringLiteral("MesAno")).toString(), QStringLiteral("03/26"));
    EXPECT_EQ(eventos.Get(QStringLiteral("DescricaoTipoEvento")).toString(),
              QString::fromUtf8("CARTA DE CORREÇÃO ELETRÔNICA"));
    EXPECT_EQ(eventos.Get(QStringLiteral("TipoEvento")).toString(), QStringLiteral("110110"));
    EXPECT_EQ(eventos.Get(QStringLiteral("Numero")).toString(), QStringLiteral("000001234"));

    // Printing goes to the program's preview, once per event.
    p.ImprimirEVENTO(nullptr);
    // The count covers the whole test so far, so 2 also shows that the PDF export before it opened
    // no preview.
    EXPECT_EQ(cap.previas, 2);

    auto& inut = componente.WebServices().Inutilizacao;
    // Must run before the identifier is filled in: a voiding client without data is reported as
    // not assigned instead of printing an empty page.
    EXPECT_EQ(mensagem([&] { p.ImprimirINUTILIZACAOPDF(nullptr); }), QString::fromUtf8("INUTILIZAÇÃO não foi assinalada."));
    inut.ID = QStringLiteral("ID35261122233300018155001000000010000000020");
    inut.CNPJ = QStringLiteral("11222333000181");
    inut.Modelo = 55;
    inut.Serie = 1;
    inut.Ano = 26;
    inut.NumeroInicial = 10;
    inut.NumeroFinal = 20;
    inut.Protocolo = QStringLiteral("135260000000777");
    inut.cStat = 102;
    inut.cUF = 35;
    p.ImprimirINUTILIZACAOPDF(nullptr);
    // Named like the events: the identifier without ID, then the suffix for a processed voiding.
    EXPECT_EQ(p.ArquivoPDF(), dir.filePath(QStringLiteral("35261122233300018155001000000010000000020-procInutNFe.pdf")));
    const QString texto = rt::pdfText(p.ArquivoPDF()).simplified();
    // The plain values are expected in print form: state code 35 as SP and the CNPJ with its dots,
    // slash and dash.
    for (const char* s : {"NUMERAÇÃO DE 10 A 20", "CNPJ: 11.222.333/0001-81", "UF: SP", "PROTOCOLO: 135260000000777"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

TEST(DanfeImpressao, PdfSettingsReachTheFile)
{
    QTemporaryDir dir;
    const TNFe nfe = le(QStringLiteral("nfe_normal_st_ipi"));
    for (const bool fontes : {true, false}) {
        SCOPED_TRACE(fontes);
        TZUDaNFeDANFEFR p;
        prepara(p);
        p.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
        p.IncorporarFontesPdf() = fontes;
        // Both runs print the same document and would give the same file name, so each has its own
        // folder and neither can be taken for the other.
        p.setPathPDF(dir.filePath(fontes ? QStringLiteral("com") : QStringLiteral("sem")));
        p.ImprimirDANFEPDF(&nfe);
        // The title and program name are read back with an external tool, which must be installed,
        // as must pdffonts below.
        const QString info = rt::run(QStringLiteral("pdfinfo"), {p.ArquivoPDF()});
        EXPECT_TRUE(info.contains(QString::fromUtf8("Nota Fiscal Eletrônica"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("KIV"))) << info.toStdString();
        // With embedding on, the listing must name at least one font; with it off, it must show
        // none beyond the two heading lines.
        const QString fontesPdf = rt::run(QStringLiteral("pdffonts"), {p.ArquivoPDF()});
        // pdffonts prints two heading lines, then one line per font.
        EXPECT_EQ(fontesPdf.split(u'\n', Qt::SkipEmptyParts).size() > 2, fontes) << fontesPdf.toStdString();
    }
    // The program's export names its document; what the preview exports with no options says what it is.
    TZUDaNFeDANFEFR p;
    prepara(p);
    p.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
    p.setPathPDF(dir.filePath(QStringLiteral("nomeado")));
    p.ImprimirDANFEPDF(&nfe);
    EXPECT_TRUE(rt::run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), p.ArquivoPDF()})
                    .contains(QString::fromUtf8("<rdf:li xml:lang=\"x-default\">Nota Fiscal Eletrônica</rdf:li></rdf:Alt></dc:description>")));
    const QString previa = dir.filePath(QStringLiteral("previa.pdf"));
    // Exports the pages that ImprimirDANFEPDF has just prepared, so the two files differ in their
    // export options and not in their content.
    kiv::platform::report::exportPdf(p.Engine().UltimoPreparado(), previa);
    EXPECT_TRUE(rt::run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), previa})
                    .contains(QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Exportando DANFE para PDF</rdf:li>")));
}
