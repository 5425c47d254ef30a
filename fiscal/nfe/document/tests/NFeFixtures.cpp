/*
 * Fills NF-e and NFC-e records with fixed data, writes them as XML and checks the result against
 * the schema, for the writer's tests. A fixture starts from a fresh TNFe: cabecalho sets common
 * defaults, then the function overrides them and appends items, totals and payments. Fixtures
 * pairs each function with a name, FixturePorNome looks one up, Escrever runs the writer and
 * ErrosSchema validates its output. Apart from what pisCofins computes, amounts are typed
 * literals, so a changed price must be carried by hand into taxes, totals and payments. Paths to
 * data and schemas start at the KIV_SOURCE_DIR environment variable.
 */
#include "NFeFixtures.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"

#include <QDir>
#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace kiv::fiscal::nfe::testing {

namespace {

// Decimals come from text with a fixed '.' separator, so no amount passes through a double or
// depends on the locale. A local variable named d hides this helper for the rest of its scope,
// which is why a fixture that needs amounts must not name an item d.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s), QLatin1Char('.')); }

// The time defaults to midnight, so dh(2026, 4, 15) gives a plain due date, while issue and exit
// times pass hours and minutes.
QDateTime dh(int y, int m, int dd, int h = 0, int mi = 0, int s = 0) { return DataHora(QDate(y, m, dd), QTime(h, mi, s)); }

// Must run before the rest of a fixture, because it assigns these fields outright and would undo
// later overrides. It describes an in-state sale in production by a normal-regime issuer; the
// fixtures then change what differs, such as idDest, CRT or tpAmb. The model and the number are
// parameters since they vary per note.
void cabecalho(TNFe& nfe, int modelo, int nNF)
{
    nfe.infNFe.Versao = 4.00;
    TIde& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = nNF;
    ide.dEmi = dh(2026, 3, 15, 10, 30, 0);
    ide.tpNF = TTipoNFe::tnSaida;
    ide.idDest = TpcnDestinoOperacao::doInterna;
    ide.cMunFG = 3550308;
    // The print layout follows the model: 65 gets the NFC-e layout and any other value, such as
    // 55, gets the portrait one.
    ide.tpImp = modelo == 65 ? TZUDaTipoImpressao::tiNFCe : TZUDaTipoImpressao::tiRetrato;
    ide.tpEmis = TZUDaTipoEmissao::teNormal;
    ide.tpAmb = TZUDaTipoAmbiente::taProducao;
    ide.finNFe = TpcnFinalidadeNFe::fnNormal;
    ide.indFinal = TpcnConsumidorFinal::cfNao;
    ide.indPres = TpcnPresencaComprador::pcPresencial;
    ide.procEmi = TZUDaProcessoEmissao::peAplicativoContribuinte;
    ide.verProc = QStringLiteral("Kiv 1.0");

    TEmit& e = nfe.Emit;
    e.CNPJCPF = QStringLiteral("11222333000181");
    e.xNome = QStringLiteral("OFICINA EXEMPLO LTDA");
    e.xFant = QStringLiteral("OFICINA EXEMPLO");
    e.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    e.EnderEmit.nro = QStringLiteral("100");
    e.EnderEmit.xBairro = QStringLiteral("CENTRO");
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    e.EnderEmit.UF = QStringLiteral("SP");
    // The postal code is a number, so 01001000 is typed as 1001000. Writing the leading zero in
    // C++ would make it an octal literal with another value.
    e.EnderEmit.CEP = 1001000;
    // Phone and state registration carry punctuation here while the CNPJ above is bare digits, so
    // the record feeds the writer both forms.
    e.EnderEmit.fone = QStringLiteral("(11) 3333-4444");
    e.IE = QStringLiteral("111.111.111.119");
    e.CRT = TpcnCRT::crtRegimeNormal;
}

// Gives the note a company buyer in the issuer's state, registered as a taxpayer with an IE.
// Fixtures with another kind of buyer call it first and then overwrite fields. The local d hides
// the decimal helper inside this function.
void destinatarioEmpresa(TNFe& nfe)
{
    TDest& d = nfe.Dest;
    d.CNPJCPF = QStringLiteral("99.888.777/0001-00");
    d.xNome = QStringLiteral("COMERCIO CLIENTE SA");
    d.EnderDest.xLgr = QStringLiteral("AVENIDA BRASIL");
    d.EnderDest.nro = QStringLiteral("2000");
    d.EnderDest.xBairro = QStringLiteral("JARDIM");
    d.EnderDest.cMun = 3509502;
    d.EnderDest.xMun = QStringLiteral("CAMPINAS");
    d.EnderDest.UF = QStringLiteral("SP");
    d.EnderDest.CEP = 13010000;
    d.indIEDest = TindIEDest::inContribuinte;
    d.IE = QStringLiteral("244.000.000.116");
    d.Email = QStringLiteral("compras@cliente.com.br");
}

// Appends one product line and returns a reference to it for the tax groups. The line total vProd
// is passed in, not computed from q and vUn, so the three must agree: 2.0000 at 150.00 goes with
// 300.00. The fixtures finish one item before adding the next, and so do not rely on an older
// reference surviving another New.
TDetCollectionItem& item(TNFe& nfe, const char* cProd, const char* xProd, const char* ncm, const char* cfop,
                         const char* q, const char* vUn, const char* vProd)
{
    TDetCollectionItem& it = nfe.Det.New();
    // Count is read after New, so the first item is numbered 1 and the numbers follow the order of
    // creation.
    it.Prod.nItem = nfe.Det.Count();
    it.Prod.cProd = QString::fromLatin1(cProd);
    it.Prod.cEAN = QStringLiteral("7891000315507");
    // The description is read as UTF-8 while the codes are read as Latin-1, so accented text is
    // possible here alone.
    it.Prod.xProd = QString::fromUtf8(xProd);
    it.Prod.NCM = QString::fromLatin1(ncm);
    it.Prod.CFOP = QString::fromLatin1(cfop);
    // The commercial and the taxable side get the same unit, quantity and price. A fixture that
    // changes uCom or cEAN has to change uTrib or cEANTrib too if they should stay equal.
    it.Prod.uCom = QStringLiteral("UN");
    it.Prod.qCom = d(q);
    it.Prod.vUnCom = d(vUn);
    it.Prod.vProd = d(vProd);
    it.Prod.cEANTrib = QStringLiteral("7891000315507");
    it.Prod.uTrib = QStringLiteral("UN");
    it.Prod.qTrib = d(q);
    it.Prod.vUnTrib = d(vUn);
    // Items count towards the note's total by default; the credit-transfer and adjustment items of
    // ReformaTributaria switch this off.
    it.Prod.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
    return it;
}

// Fills PIS and COFINS by percentage on the same base. The caller gives the base after discount:
// in NormalComSTeIPI the second item costs 40.00 less 4.00, so it passes 36.00.
void pisCofins(TDetCollectionItem& it, const char* base)
{
    it.Imposto.PIS.CST = TCSTPis::pis01;
    it.Imposto.PIS.vBC = d(base);
    it.Imposto.PIS.pPIS = d("1.65");
    // The rate appears twice, as the percentage 1.65 and as the factor 0.0165, and both must
    // change together. Rounding is per item: a base of 36.00 gives 0.594, kept as 0.59, and for
    // COFINS 2.736, kept as 2.74.
    it.Imposto.PIS.vPIS = (d(base) * d("0.0165")).round(2);
    it.Imposto.COFINS.CST = TCSTCofins::cof01;
    it.Imposto.COFINS.vBC = d(base);
    it.Imposto.COFINS.pCOFINS = d("7.60");
    it.Imposto.COFINS.vCOFINS = (d(base) * d("0.076")).round(2);
}

} // namespace

// The broad everyday case: an item with tax substitution and IPI, a second with a discount, then
// carrier, volume with seal, invoice with one instalment, payment by bank slip, free-text notes
// and the technical contact.
void NormalComSTeIPI(TNFe& nfe)
{
    cabecalho(nfe, 55, 1234);
    // With an exit time set, ComoAAutoridadeAceita also moves this date to the present; notes that
    // leave it invalid are not given one.
    nfe.Ide.dSaiEnt = dh(2026, 3, 15, 14, 0, 0);
    destinatarioEmpresa(nfe);

    TDetCollectionItem& a = item(nfe, "P001", "PASTILHA DE FREIO DIANTEIRA", "87083090", "5401", "2.0000", "150.00",
                                 "300.00");
    a.Prod.CEST = QStringLiteral("01.075.00");
    a.Prod.indEscala = TpcnIndEscala::ieRelevante;
    TICMS& i = a.Imposto.ICMS;
    i.orig = TOrigemMercadoria::oeNacional;
    i.CST = TCSTIcms::cst10;
    i.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    i.vBC = d("300.00");
    i.pICMS = d("18.00");
    i.vICMS = d("54.00");
    i.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    i.pMVAST = d("71.78");
    i.vBCST = d("566.37");
    i.pICMSST = d("18.00");
    // The substitution tax is the tax on the ST base less the item's own ICMS: 18% of 566.37 is
    // 101.95, and 101.95 - 54.00 = 47.95.
    i.vICMSST = d("47.95");
    TIPI& ipi = a.Imposto.IPI;
    ipi.CST = TpcnCstIpi::ipi50;
    ipi.vBC = d("300.00");
    ipi.pIPI = d("10.00");
    ipi.vIPI = d("30.00");
    pisCofins(a, "300.00");
    a.Imposto.vTotTrib = d("95.10");
    a.infAdProd = QStringLiteral("Aplicacao: linha leve");

    TDetCollectionItem& b = item(nfe, "P002", "FLUIDO DE FREIO DOT4", "38190000", "5102", "1.0000", "40.00", "40.00");
    b.Prod.vDesc = d("4.00");
    b.Imposto.ICMS.CST = TCSTIcms::cst00;
    b.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    // The discount leaves the base before tax is applied: 40.00 - 4.00 = 36.00, and 18% of that is
    // 6.48.
    b.Imposto.ICMS.vBC = d("36.00");
    b.Imposto.ICMS.pICMS = d("18.00");
    b.Imposto.ICMS.vICMS = d("6.48");
    b.Imposto.IPI.CST = TpcnCstIpi::ipi53;
    pisCofins(b, "36.00");

    TICMSTot& t = nfe.Total.ICMSTot;
    // The bases and ICMS add up over the two items: 300.00 + 36.00 = 336.00 and 54.00 + 6.48 =
    // 60.48.
    t.vBC = d("336.00");
    t.vICMS = d("60.48");
    t.vBCST = d("566.37");
    t.vST = d("47.95");
    t.vProd = d("340.00");
    t.vDesc = d("4.00");
    t.vIPI = d("30.00");
    t.vPIS = d("5.55");
    t.vCOFINS = d("25.54");
    // Products less discount, plus substitution tax and IPI: 340.00 - 4.00 + 47.95 + 30.00 =
    // 413.95. ICMS, PIS and COFINS are already inside the prices and are not added.
    t.vNF = d("413.95");
    t.vTotTrib = d("95.10");

    nfe.Transp.modFrete = TpcnModalidadeFrete::mfContaEmitente;
    nfe.Transp.Transporta.CNPJCPF = QStringLiteral("12345678000195");
    nfe.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES RAPIDOS LTDA");
    // The surrounding spaces are part of the test value, so the writer receives a padded word
    // where a registration number could stand.
    nfe.Transp.Transporta.IE = QStringLiteral(" ISENTO ");
    nfe.Transp.Transporta.xMun = QStringLiteral("SAO PAULO");
    nfe.Transp.Transporta.UF = QStringLiteral("SP");
    nfe.Transp.veicTransp.placa = QStringLiteral("ABC1D23");
    nfe.Transp.veicTransp.UF = QStringLiteral("SP");
    TVolCollectionItem& v = nfe.Transp.Vol.New();
    v.qVol = 2;
    v.esp = QStringLiteral("CAIXA");
    v.pesoL = d("3.500");
    v.pesoB = d("4.000");
    v.Lacres.New().nLacre = QStringLiteral("L-0001");

    nfe.Cobr.Fat.nFat = QStringLiteral("1234");
    // The invoice, its single instalment and the payment below repeat the note total of 413.95; a
    // change to vNF has to reach them as well.
    nfe.Cobr.Fat.vOrig = d("413.95");
    nfe.Cobr.Fat.vLiq = d("413.95");
    TDupCollectionItem& dup = nfe.Cobr.Dup.New();
    dup.nDup = QStringLiteral("001");
    dup.dVenc = dh(2026, 4, 15);
    dup.vDup = d("413.95");

    TpagCollectionItem& p = nfe.pag.New();
    p.indPag = TpcnIndicadorPagamento::ipPrazo;
    p.tPag = TpcnFormaPagamento::fpBoletoBancario;
    p.vPag = d("413.95");

    nfe.InfAdic.infCpl = QStringLiteral("Pedido 7788; Vendedor JOAO");
    TobsContCollectionItem& o = nfe.InfAdic.obsCont.New();
    o.xCampo = QStringLiteral("Oficina");
    o.xTexto = QStringLiteral("OS 5566");

    nfe.infRespTec.CNPJ = QStringLiteral("11222333000181");
    nfe.infRespTec.xContato = QStringLiteral("Suporte Kiv");
    nfe.infRespTec.email = QStringLiteral("suporte@kiv.com.br");
    nfe.infRespTec.fone = QStringLiteral("1133334444");
}

// Adapts a filled fixture in place: current dates, another cNF and issuer IE, a text for blank
// GTINs, and PIS and COFINS totals summed from the items. Call it after the fixture function,
// since it walks the items and instalments already there, and before the XML is written. Its
// result depends on the clock, so the output cannot be compared byte for byte with a stored file.
void ComoAAutoridadeAceita(TNFe& n)
{
    // Read once, so that issue and exit carry the same instant and the exit can never fall before
    // the issue.
    const QDateTime agora = QDateTime::currentDateTime();
    n.Ide.dEmi = agora;
    if (n.Ide.dSaiEnt.isValid())
        n.Ide.dSaiEnt = agora;
    // The counter rises before it is used, so the instalments fall due 30, 60 and 90 days from
    // now, in list order, and none on the issue date.
    int parcela = 0;
    for (auto& dup : n.Cobr.Dup)
        dup.dVenc = agora.addDays(30 * ++parcela);
    n.Ide.cNF = 73918264;
    n.Emit.IE = QStringLiteral("110042490114");
    // Totals are rebuilt from the rounded item values, so they match the sum of the lines to the
    // cent. For NormalComSTeIPI that is 4.95 + 0.59 = 5.54 for PIS and 22.80 + 2.74 = 25.54 for
    // COFINS.
    platform::Decimal pis, cofins;
    for (auto& d : n.Det) {
        // The two codes are tested separately, and a code of blanks counts as empty. The first
        // item of NFCeSimplesComTroco, whose codes were cleared, gets the text in both places; a
        // filled code stays as it is.
        for (QString* gtin : {&d.Prod.cEAN, &d.Prod.cEANTrib})
            if (gtin->trimmed().isEmpty())
                *gtin = QStringLiteral("SEM GTIN");
        pis += d.Imposto.PIS.vPIS;
        cofins += d.Imposto.COFINS.vCOFINS;
    }
    n.Total.ICMSTot.vPIS = pis;
    n.Total.ICMSTot.vCOFINS = cofins;
    // The NFC-e fixture leaves the buyer unset, so its taxpayer indicator is given here.
    if (n.Ide.modelo == 65)
        n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
}

// A consumer note, model 65, in the test environment, by an issuer of the Simples Nacional. It has
// no buyer, two payments, change given back, and the supplementary QR code and lookup address.
void NFCeSimplesComTroco(TNFe& nfe)
{
    cabecalho(nfe, 65, 98765);
    nfe.Emit.CRT = TpcnCRT::crtSimplesNacional;
    nfe.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
    nfe.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;

    TDetCollectionItem& a = item(nfe, "7001", "OLEO LUBRIFICANTE 1L", "27101932", "5405", "3.0000", "29.90", "89.70");
    // item() has preset a code on both sides; clearing them gives the writer an item without a
    // GTIN next to a second one that has it.
    a.Prod.cEAN.clear();
    a.Prod.cEANTrib.clear();
    a.Imposto.ICMS.orig = TOrigemMercadoria::oeNacional;
    a.Imposto.ICMS.CSOSN = TCSOSNIcms::csosn102;
    a.Imposto.PIS.CST = TCSTPis::pis07;
    a.Imposto.COFINS.CST = TCSTCofins::cof07;
    TDetCollectionItem& b = item(nfe, "7002", "FILTRO DE AR", "84213100", "5102", "1.0000", "35.00", "35.00");
    b.Imposto.ICMS.CSOSN = TCSOSNIcms::csosn102;
    b.Imposto.PIS.CST = TCSTPis::pis01;
    b.Imposto.COFINS.CST = TCSTCofins::cof99;

    // 3 x 29.90 = 89.70, plus 35.00 for the second item, gives 124.70.
    nfe.Total.ICMSTot.vProd = d("124.70");
    nfe.Total.ICMSTot.vNF = d("124.70");
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;

    TpagCollectionItem& dinheiro = nfe.pag.New();
    dinheiro.tPag = TpcnFormaPagamento::fpDinheiro;
    dinheiro.vPag = d("50.00");
    TpagCollectionItem& cartao = nfe.pag.New();
    cartao.indPag = TpcnIndicadorPagamento::ipVista;
    cartao.tPag = TpcnFormaPagamento::fpCartaoCredito;
    cartao.vPag = d("84.70");
    cartao.tpIntegra = TtpIntegra::tiPagIntegrado;
    cartao.CNPJ = QStringLiteral("01027058000191");
    cartao.tBand = TpcnBandeiraCartao::bcMasterCard;
    cartao.cAut = QStringLiteral("A1B2C3");
    // Payments may exceed the note by the change: 50.00 in cash and 84.70 by card make 134.70, and
    // less 10.00 that is the total of 124.70.
    nfe.pag.vTroco = d("10.00");

    // The key is built from fields of the record, so this has to come after cabecalho and after
    // any change to state, date, issuer, series or number. The model is passed as a literal that
    // repeats Ide.modelo.
    const QString chave = GerarChaveAcesso(nfe.Ide.cUF, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, nfe.Ide.serie, nfe.Ide.nNF, 1,
                                           nfe.Ide.cNF, 65);
    // The QR text is joined here from the key and fixed parts. Changing the record later does not
    // change it.
    nfe.infNFeSupl.qrCode = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + chave +
                            QStringLiteral("|2|2|1|0123456789abcdef0123456789abcdef01234567");
    nfe.infNFeSupl.urlChave = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
}

// A sale over the internet to a final consumer in another state, who is not a taxpayer. That
// combination is what the ICMSUFDest group describes: the rate difference owed to the state of
// destination.
void InterestadualDIFAL(TNFe& nfe)
{
    cabecalho(nfe, 55, 2001);
    nfe.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
    nfe.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
    nfe.Ide.indPres = TpcnPresencaComprador::pcInternet;
    nfe.Ide.indIntermed = TindIntermed::iiOperacaoSemIntermediador;
    TDest& dst = nfe.Dest;
    dst.CNPJCPF = QStringLiteral("123.456.789-09");
    dst.xNome = QStringLiteral("MARIA DA SILVA");
    dst.EnderDest.xLgr = QStringLiteral("RUA XV DE NOVEMBRO");
    dst.EnderDest.nro = QStringLiteral("7");
    dst.EnderDest.xBairro = QStringLiteral("CENTRO");
    dst.EnderDest.cMun = 4106902;
    dst.EnderDest.xMun = QStringLiteral("CURITIBA");
    dst.EnderDest.UF = QStringLiteral("PR");
    dst.EnderDest.CEP = 80020310;
    dst.indIEDest = TindIEDest::inNaoContribuinte;

    TDetCollectionItem& a = item(nfe, "P010", "JOGO DE TAPETES AUTOMOTIVOS", "40169100", "6108", "1.0000", "200.00",
                                 "200.00");
    TICMS& i = a.Imposto.ICMS;
    i.orig = TOrigemMercadoria::oeNacional;
    i.CST = TCSTIcms::cst00;
    i.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    i.vBC = d("200.00");
    i.pICMS = d("12.00");
    i.vICMS = d("24.00");
    // The share of the destination is the difference between its internal rate and the interstate
    // one: 200.00 x (19.50% - 12.00%) = 15.00. With pICMSInterPart at 100.00 it goes there whole.
    // The 2.00% fund adds 4.00 in a field of its own.
    TICMSUFDest& u = a.Imposto.ICMSUFDest;
    u.vBCUFDest = d("200.00");
    u.vBCFCPUFDest = d("200.00");
    u.pFCPUFDest = d("2.00");
    u.pICMSUFDest = d("19.50");
    u.pICMSInter = d("12.00");
    u.pICMSInterPart = d("100.00");
    u.vFCPUFDest = d("4.00");
    u.vICMSUFDest = d("15.00");
    pisCofins(a, "200.00");

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = d("200.00");
    t.vICMS = d("24.00");
    t.vFCPUFDest = d("4.00");
    t.vICMSUFDest = d("15.00");
    t.vProd = d("200.00");
    // These two must equal what pisCofins computed for the single item: 200.00 x 1.65% = 3.30 and
    // 200.00 x 7.60% = 15.20.
    t.vPIS = d("3.30");
    t.vCOFINS = d("15.20");
    // The amounts owed to the destination state are reported in the totals but not added to the
    // note, which stays at the product value.
    t.vNF = d("200.00");
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfContaDestinatario;
    TpagCollectionItem& p = nfe.pag.New();
    p.tPag = TpcnFormaPagamento::fpPagamentoInstantaneo;
    p.vPag = d("200.00");
    p.CNPJPag = QStringLiteral("11222333000181");
    p.UFPag = QStringLiteral("SP");
}

// A sale abroad: the buyer is known by a foreign identification in place of CNPJCPF, the taxes
// carry a CST without amounts, and the exporta group tells where the goods leave the country.
void Exportacao(TNFe& nfe)
{
    cabecalho(nfe, 55, 3001);
    nfe.Ide.natOp = QStringLiteral("EXPORTACAO DE MERCADORIA");
    nfe.Ide.idDest = TpcnDestinoOperacao::doExterior;
    TDest& dst = nfe.Dest;
    dst.idEstrangeiro = QStringLiteral("AR30712345678");
    dst.xNome = QStringLiteral("REPUESTOS DEL SUR SA");
    dst.EnderDest.xLgr = QStringLiteral("AV CORRIENTES");
    dst.EnderDest.nro = QStringLiteral("1500");
    dst.EnderDest.xBairro = QStringLiteral("SAN NICOLAS");
    // The foreign address has a country but no cMun, UF or CEP, so those keep the values of a
    // fresh record.
    dst.EnderDest.cPais = 639;
    dst.EnderDest.xPais = QStringLiteral("ARGENTINA");
    dst.indIEDest = TindIEDest::inNaoContribuinte;

    TDetCollectionItem& a = item(nfe, "P100", "AMORTECEDOR TRASEIRO", "87088000", "7101", "10.0000", "120.00",
                                 "1200.00");
    a.Imposto.ICMS.CST = TCSTIcms::cst41;
    a.Imposto.IPI.CST = TpcnCstIpi::ipi53;
    a.Imposto.PIS.CST = TCSTPis::pis08;
    a.Imposto.COFINS.CST = TCSTCofins::cof08;

    nfe.Total.ICMSTot.vProd = d("1200.00");
    nfe.Total.ICMSTot.vNF = d("1200.00");
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfContaEmitente;
    nfe.exporta.UFSaidaPais = QStringLiteral("RS");
    nfe.exporta.xLocExporta = QStringLiteral("PORTO DE RIO GRANDE");
    TpagCollectionItem& p = nfe.pag.New();
    p.tPag = TpcnFormaPagamento::fpDepositoBancario;
    p.vPag = d("1200.00");
}

// A fuel sale with the comb group, its pump readings and origin, and ICMS charged earlier in a
// single stage. That tax is a fixed amount per unit, so the ICMS group holds a quantity and a rate
// per litre in place of a base and a percentage.
void Combustivel(TNFe& nfe)
{
    cabecalho(nfe, 55, 4001);
    destinatarioEmpresa(nfe);
    TDetCollectionItem& a = item(nfe, "D10", "OLEO DIESEL B S10", "27101921", "5656", "500.0000", "5.8900000000",
                                 "2945.00");
    // item() presets pieces and a GTIN. Fuel is sold by the litre without one, and both the
    // commercial and the taxable side have to be replaced.
    a.Prod.uCom = QStringLiteral("L");
    a.Prod.uTrib = QStringLiteral("L");
    a.Prod.cEAN = QStringLiteral("SEM GTIN");
    a.Prod.cEANTrib = QStringLiteral("SEM GTIN");
    TICMS& i = a.Imposto.ICMS;
    i.CST = TCSTIcms::cst61;
    // Quantity times the amount per litre: 500 x 1.1200 = 560.00. It was charged at an earlier
    // stage, so vNF below stays at 500 x 5.89 = 2945.00.
    i.qBCMonoRet = d("500.0000");
    i.adRemICMSRet = d("1.1200");
    i.vICMSMonoRet = d("560.00");
    TComb& c = a.Prod.comb;
    c.cProdANP = 820101034;
    c.descANP = QStringLiteral("OLEO DIESEL B S10 - COMUM");
    c.UFcons = QStringLiteral("SP");
    c.encerrante.nBico = 3;
    c.encerrante.nTanque = 1;
    // The two meter readings differ by the quantity sold: 12500 - 12000 = 500 litres.
    c.encerrante.vEncIni = d("12000.000");
    c.encerrante.vEncFin = d("12500.000");
    c.pBio = d("14.0000");
    TorigCombCollectionItem& o = c.origComb.New();
    o.indImport = TindImport::iiNacional;
    o.cUFOrig = 35;
    // The origin shares of a fuel are percentages; with a single origin it takes the full 100.
    o.pOrig = d("100.0000");
    a.Imposto.PIS.CST = TCSTPis::pis04;
    a.Imposto.COFINS.CST = TCSTCofins::cof04;

    nfe.Total.ICMSTot.qBCMonoRet = d("500.00");
    nfe.Total.ICMSTot.vICMSMonoRet = d("560.00");
    nfe.Total.ICMSTot.vProd = d("2945.00");
    nfe.Total.ICMSTot.vNF = d("2945.00");
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
    TpagCollectionItem& p = nfe.pag.New();
    p.tPag = TpcnFormaPagamento::fpDuplicataMercantil;
    p.vPag = d("2945.00");
}

// A sale to a municipality with the government-purchase group, which lowers the IBS and CBS rates
// by a common factor. It also has a commitment number in the compra group and a payment entry that
// says nothing was paid.
void CompraGovernamental(TNFe& nfe)
{
    cabecalho(nfe, 55, 5001);
    destinatarioEmpresa(nfe);
    // These lines replace parts of the buyer set just above, so they must stay after
    // destinatarioEmpresa. The address remains the one of the company buyer.
    nfe.Dest.CNPJCPF = QStringLiteral("00394460000141");
    nfe.Dest.xNome = QStringLiteral("MUNICIPIO DE EXEMPLO");
    nfe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
    // The buyer is now marked as not a taxpayer, so the registration left by destinatarioEmpresa
    // has to go.
    nfe.Dest.IE.clear();
    nfe.Ide.cMunFGIBS = 3550308;
    TgCompraGov& g = nfe.Ide.gCompraGov;
    g.tpEnteGov = TtpEnteGov::tcgMunicipios;
    g.pRedutor = d("10.0000");
    g.tpOperGov = TtpOperGov::togFornecimento;

    TDetCollectionItem& a = item(nfe, "S20", "PNEU 175/70 R14", "40111000", "5102", "4.0000", "250.00", "1000.00");
    a.Imposto.ICMS.CST = TCSTIcms::cst00;
    a.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    a.Imposto.ICMS.vBC = d("1000.00");
    a.Imposto.ICMS.pICMS = d("18.00");
    a.Imposto.ICMS.vICMS = d("180.00");
    pisCofins(a, "1000.00");
    TIBSCBS& r = a.Imposto.IBSCBS;
    r.CST = TCSTIBSCBS::cst000;
    r.cClassTrib = QStringLiteral("000001");
    r.gIBSCBS.vBC = d("1000.00");
    r.gIBSCBS.gIBSUF.pIBSUF = d("0.1000");
    // The reduction of 10% matches g.pRedutor: 0.1000 becomes an effective 0.0900, and 0.0900% of
    // 1000.00 is 0.90. CBS follows the same path, 0.9000 to 0.8100 and 8.10.
    r.gIBSCBS.gIBSUF.gRed.pRedAliq = d("10.0000");
    r.gIBSCBS.gIBSUF.gRed.pAliqEfet = d("0.0900");
    r.gIBSCBS.gIBSUF.vIBSUF = d("0.90");
    r.gIBSCBS.gIBSMun.vIBSMun = d("0.00");
    r.gIBSCBS.vIBS = d("0.90");
    r.gIBSCBS.gCBS.pCBS = d("0.9000");
    r.gIBSCBS.gCBS.gRed.pRedAliq = d("10.0000");
    r.gIBSCBS.gCBS.gRed.pAliqEfet = d("0.8100");
    r.gIBSCBS.gCBS.vCBS = d("8.10");
    // This group keeps the rates before the reduction and the tax they would give, 1.00 and 9.00,
    // against the 0.90 and 8.10 charged above.
    r.gIBSCBS.gTribCompraGov.pAliqIBSUF = d("0.1000");
    r.gIBSCBS.gTribCompraGov.vTribIBSUF = d("1.00");
    r.gIBSCBS.gTribCompraGov.pAliqCBS = d("0.9000");
    r.gIBSCBS.gTribCompraGov.vTribCBS = d("9.00");
    // The item value includes the new taxes: 1000.00 + 0.90 + 8.10 = 1009.00.
    a.vItem = d("1009.00");

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = d("1000.00");
    t.vICMS = d("180.00");
    t.vProd = d("1000.00");
    t.vPIS = d("16.50");
    t.vCOFINS = d("76.00");
    // vNF leaves IBS and CBS out, while vNFTot below takes them in; the two differ by 9.00.
    t.vNF = d("1000.00");
    TIBSCBSTot& it = nfe.Total.IBSCBSTot;
    it.vBCIBSCBS = d("1000.00");
    it.gIBS.gIBSUFTot.vIBSUF = d("0.90");
    it.gIBS.vIBS = d("0.90");
    it.gCBS.vCBS = d("8.10");
    nfe.Total.vNFTot = d("1009.00");
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfContaEmitente;
    TpagCollectionItem& p = nfe.pag.New();
    // The payment group is still present when nothing is paid now, with its own type and an
    // explicit zero.
    p.tPag = TpcnFormaPagamento::fpSemPagamento;
    p.vPag = d("0.00");
    nfe.compra.xNEmp = QStringLiteral("2026NE000123");
}

// Covers an issuer whose CNPJ has letters, and a reduced ICMS base whose result needs rounding.
void EmitenteCNPJAlfanumerico(TNFe& nfe)
{
    cabecalho(nfe, 55, 6001);
    // Punctuation has to be dropped without losing the letters: the 14 characters left are
    // 12ABC34501DE35, the form used for autXML below. Code that kept digits only would shorten it.
    nfe.Emit.CNPJCPF = QStringLiteral("12.ABC.345/01DE-35");
    destinatarioEmpresa(nfe);
    TDetCollectionItem& a = item(nfe, "X1", "LAMPADA H4 12V", "85392110", "5102", "2.0000", "18.50", "37.00");
    a.Imposto.ICMS.CST = TCSTIcms::cst20;
    a.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    a.Imposto.ICMS.pRedBC = d("33.33");
    // A reduction of 33.33% leaves 66.67% of 37.00, which is 24.6679 and rounds to 24.67; 18% of
    // that is 4.4406, so 4.44.
    a.Imposto.ICMS.vBC = d("24.67");
    a.Imposto.ICMS.pICMS = d("18.00");
    a.Imposto.ICMS.vICMS = d("4.44");
    pisCofins(a, "37.00");
    nfe.Total.ICMSTot.vBC = d("24.67");
    nfe.Total.ICMSTot.vICMS = d("4.44");
    nfe.Total.ICMSTot.vProd = d("37.00");
    // Typed to match pisCofins for a base of 37.00: 0.6105 rounds to 0.61 and 2.812 to 2.81.
    nfe.Total.ICMSTot.vPIS = d("0.61");
    nfe.Total.ICMSTot.vCOFINS = d("2.81");
    nfe.Total.ICMSTot.vNF = d("37.00");
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
    TpagCollectionItem& p = nfe.pag.New();
    p.tPag = TpcnFormaPagamento::fpDinheiro;
    p.vPag = d("37.00");
    TautXMLCollectionItem& aut = nfe.autXML.New();
    aut.CNPJCPF = QStringLiteral("12ABC34501DE35");
}

// Goods with their own groups: a vehicle, a medicine with its batches, weapons, LPG with the CIDE, an item
// exported through a trading company; pick-up and delivery places and the crop-protection prescriptions.
void ProdutosEspecificos(TNFe& nfe)
{
    cabecalho(nfe, 55, 7001);
    destinatarioEmpresa(nfe);
    nfe.Ide.dSaiEnt = dh(2026, 3, 16, 8, 0, 0);
    // Pick-up and delivery are addresses apart from issuer and buyer, each with its own CNPJ or
    // CPF. Delivery leaves postal code, phone and IE unset, so the note has one filled and one
    // shorter form of this kind of address.
    TRetirada& r = nfe.Retirada;
    r.CNPJCPF = QStringLiteral("11222333000262");
    r.xNome = QStringLiteral("OFICINA EXEMPLO LTDA - DEPOSITO");
    r.xLgr = QStringLiteral("RUA DO DEPOSITO");
    r.nro = QStringLiteral("50");
    r.xCpl = QStringLiteral("GALPAO 2");
    r.xBairro = QStringLiteral("LAPA");
    r.cMun = 3550308;
    r.xMun = QStringLiteral("SAO PAULO");
    r.UF = QStringLiteral("SP");
    r.CEP = 5068000;
    r.cPais = 1058;
    r.xPais = QStringLiteral("BRASIL");
    r.fone = QStringLiteral("1133335555");
    r.Email = QStringLiteral("deposito@oficina.com.br");
    r.IE = QStringLiteral("111.222.333.444");
    TEntrega& e = nfe.Entrega;
    e.CNPJCPF = QStringLiteral("123.456.789-09");
    e.xNome = QStringLiteral("JOSE DOS SANTOS");
    e.xLgr = QStringLiteral("RUA DAS PALMEIRAS");
    e.nro = QStringLiteral("12");
    e.xBairro = QStringLiteral("VILA NOVA");
    e.cMun = 3509502;
    e.xMun = QStringLiteral("CAMPINAS");
    e.UF = QStringLiteral("SP");
    e.cPais = 1058;
    nfe.autXML.New().CNPJCPF = QStringLiteral("98765432100");

    TDetCollectionItem& v = item(nfe, "V01", "AUTOMOVEL SEDAN 1.6 FLEX", "87032310", "5102", "1.0000", "89900.00",
                                 "89900.00");
    // A vehicle has no GTIN; the fixed text replaces the code preset by item() on both sides.
    v.Prod.cEAN = QStringLiteral("SEM GTIN");
    v.Prod.cEANTrib = QStringLiteral("SEM GTIN");
    TveicProd& vp = v.Prod.veicProd;
    vp.tpOP = TpcnTipoOperacao::toVendaConcessionaria;
    // Most vehicle fields are text, which keeps leading zeros and the exact layout, as in 0001 for
    // the colour.
    vp.chassi = QStringLiteral("9BWZZZ377VT004251");
    vp.cCor = QStringLiteral("0001");
    vp.xCor = QStringLiteral("BRANCO");
    vp.pot = QStringLiteral("120");
    vp.Cilin = QStringLiteral("1598");
    vp.pesoL = QStringLiteral("1150");
    vp.pesoB = QStringLiteral("1600");
    vp.nSerie = QStringLiteral("004251");
    vp.tpComb = QStringLiteral("16");
    vp.nMotor = QStringLiteral("CFZ123456");
    vp.CMT = QStringLiteral("0001.6000");
    vp.dist = QStringLiteral("2600");
    vp.anoMod = 2026;
    vp.anoFab = 2025;
    vp.tpPint = QStringLiteral("S");
    vp.tpVeic = 6;
    vp.espVeic = 1;
    vp.VIN = QStringLiteral("N");
    vp.condVeic = TpcnCondicaoVeiculo::cvAcabado;
    vp.cMod = QStringLiteral("123456");
    vp.cCorDENATRAN = QStringLiteral("16");
    vp.lota = 5;
    vp.tpRest = 0;
    v.Imposto.ICMS.CST = TCSTIcms::cst00;
    v.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    v.Imposto.ICMS.vBC = d("89900.00");
    v.Imposto.ICMS.pICMS = d("12.00");
    // 12% of 89900.00 is 10788.00, and IPI at 6.30% adds 5663.70 on top of the price.
    v.Imposto.ICMS.vICMS = d("10788.00");
    v.Imposto.IPI.CST = TpcnCstIpi::ipi50;
    v.Imposto.IPI.cEnq = QStringLiteral("101");
    v.Imposto.IPI.vBC = d("89900.00");
    v.Imposto.IPI.pIPI = d("6.30");
    v.Imposto.IPI.vIPI = d("5663.70");
    pisCofins(v, "89900.00");

    TDetCollectionItem& m = item(nfe, "M01", "POMADA CICATRIZANTE 30G", "30049099", "5102", "10.0000", "25.00",
                                 "250.00");
    m.Prod.NVE.New().NVE = QStringLiteral("AA0001");
    m.Prod.NVE.New().NVE = QStringLiteral("AB0002");
    // The batches split the quantity of the item: 6.000 + 4.000 = 10 units. The second has no
    // cAgreg, so both forms of a batch occur.
    TRastroCollectionItem& l1 = m.Prod.rastro.New();
    l1.nLote = QStringLiteral("L2026A");
    l1.qLote = d("6.000");
    l1.dFab = dh(2026, 1, 10);
    l1.dVal = dh(2028, 1, 9);
    l1.cAgreg = QStringLiteral("CX000123");
    TRastroCollectionItem& l2 = m.Prod.rastro.New();
    l2.nLote = QStringLiteral("L2026B");
    l2.qLote = d("4.000");
    l2.dFab = dh(2026, 2, 1);
    l2.dVal = dh(2028, 1, 31);
    TMedCollectionItem& med = m.Prod.med.New();
    med.cProdANVISA = QStringLiteral("1234567890123");
    med.vPMC = d("32.90");
    m.Imposto.ICMS.CST = TCSTIcms::cst60;
    m.Imposto.ICMS.vBCSTRet = d("250.00");
    m.Imposto.ICMS.pST = d("18.00");
    // The retained tax has two parts that together make 18% of 250.00: 20.00 paid by the
    // substitute's own operation and 25.00 withheld, 45.00 in all.
    m.Imposto.ICMS.vICMSSubstituto = d("20.00");
    m.Imposto.ICMS.vICMSSTRet = d("25.00");
    m.Imposto.ICMS.vBCFCPSTRet = d("250.00");
    m.Imposto.ICMS.pFCPSTRet = d("2.00");
    m.Imposto.ICMS.vFCPSTRet = d("5.00");
    m.Imposto.ICMS.pRedBCEfet = d("0.00");
    m.Imposto.ICMS.vBCEfet = d("250.00");
    m.Imposto.ICMS.pICMSEfet = d("18.00");
    m.Imposto.ICMS.vICMSEfet = d("45.00");
    m.Imposto.PIS.CST = TCSTPis::pis04;
    m.Imposto.COFINS.CST = TCSTCofins::cof04;

    TDetCollectionItem& a = item(nfe, "A01", "PISTOLA CALIBRE 380", "93020000", "5102", "2.0000", "4500.00",
                                 "9000.00");
    // One entry per weapon, so two pieces sold give two serial numbers.
    for (const char* serie : {"PT380-0001", "PT380-0002"}) {
        TArmaCollectionItem& arma = a.Prod.arma.New();
        arma.tpArma = TpcnTipoArma::taUsoPermitido;
        arma.nSerie = QString::fromLatin1(serie);
        // The barrel number reuses the last four characters of the serial: PT380-0001 gives
        // CN0001.
        arma.nCano = QStringLiteral("CN") + QString::fromLatin1(serie).right(4);
        arma.descr = QStringLiteral("PISTOLA SEMIAUTOMATICA CALIBRE .380 ACP, CANO DE 4 POLEGADAS, ACABAMENTO OXIDADO");
    }
    a.Imposto.ICMS.CST = TCSTIcms::cst90;
    a.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    a.Imposto.ICMS.vBC = d("9000.00");
    a.Imposto.ICMS.pRedBC = d("10.00");
    a.Imposto.ICMS.pICMS = d("25.00");
    a.Imposto.ICMS.vICMS = d("2025.00");
    a.Imposto.ICMS.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    a.Imposto.ICMS.pMVAST = d("40.00");
    // The margin of 40% raises 9000.00 to 12600.00; 25% of that is 3150.00, less the 2025.00 of
    // the item's own ICMS, leaves 1125.00.
    a.Imposto.ICMS.vBCST = d("12600.00");
    a.Imposto.ICMS.pICMSST = d("25.00");
    a.Imposto.ICMS.vICMSST = d("1125.00");
    pisCofins(a, "9000.00");

    TDetCollectionItem& g = item(nfe, "G13", "GAS LIQUEFEITO DE PETROLEO P13", "27111910", "5656", "13.0000",
                                 "7.5000000000", "97.50");
    g.Prod.uCom = QStringLiteral("KG");
    g.Prod.uTrib = QStringLiteral("KG");
    TComb& c = g.Prod.comb;
    c.cProdANP = 210203001;
    c.descANP = QStringLiteral("GLP");
    // The three shares of the gas describe its whole composition and add up to 100: 60 + 30 + 10.
    c.pGLP = d("60.0000");
    c.pGNn = d("30.0000");
    c.pGNi = d("10.0000");
    c.vPart = d("6.50");
    c.CODIF = QStringLiteral("123456789");
    c.qTemp = d("13.0000");
    c.UFcons = QStringLiteral("SP");
    // CIDE is charged by quantity: 13 kg x 0.0700 = 0.91.
    c.CIDE.qBCProd = d("13.0000");
    c.CIDE.vAliqProd = d("0.0700");
    c.CIDE.vCIDE = d("0.91");
    c.encerrante.nBico = 1;
    c.encerrante.nBomba = 2;
    c.encerrante.nTanque = 3;
    // As in Combustivel, the readings differ by the quantity sold: 113 - 100 = 13.
    c.encerrante.vEncIni = d("100.000");
    c.encerrante.vEncFin = d("113.000");
    g.Imposto.ICMS.CST = TCSTIcms::cst15;
    // Two fixed amounts per kilogram on the same quantity: 13 x 1.3900 = 18.07 for the own
    // operation and 13 x 0.2000 = 2.60 withheld for the next ones.
    g.Imposto.ICMS.qBCMono = d("13.0000");
    g.Imposto.ICMS.adRemICMS = d("1.3900");
    g.Imposto.ICMS.vICMSMono = d("18.07");
    g.Imposto.ICMS.qBCMonoReten = d("13.0000");
    g.Imposto.ICMS.adRemICMSReten = d("0.2000");
    g.Imposto.ICMS.vICMSMonoReten = d("2.60");
    g.Imposto.ICMS.pRedAdRem = d("5.00");
    g.Imposto.ICMS.motRedAdRem = TmotRedAdRem::motOutros;
    g.Imposto.PIS.CST = TCSTPis::pis04;
    g.Imposto.COFINS.CST = TCSTCofins::cof04;

    TDetCollectionItem& x = item(nfe, "P100", "AMORTECEDOR TRASEIRO", "87088000", "5501", "20.0000", "120.00",
                                 "2400.00");
    // No drawback number: its check depends on the current year.
    TdetExportCollectionItem& de = x.Prod.detExport.New();
    de.nRE = QStringLiteral("000000000000");
    de.chNFe = QStringLiteral("35260399888777000100550010000004561000004568");
    // The exported quantity is the full 20 units of the item.
    de.qExport = d("20.0000");
    x.Imposto.ICMS.CST = TCSTIcms::cst41;
    x.Imposto.IPI.CST = TpcnCstIpi::ipi54;
    x.Imposto.PIS.CST = TCSTPis::pis08;
    x.Imposto.COFINS.CST = TCSTCofins::cof08;

    TICMSTot& t = nfe.Total.ICMSTot;
    // The vehicle and the weapons are the items with an ICMS base: 89900.00 + 9000.00 = 98900.00,
    // with tax of 10788.00 + 2025.00 = 12813.00.
    t.vBC = d("98900.00");
    t.vICMS = d("12813.00");
    t.vBCST = d("12600.00");
    t.vST = d("1125.00");
    t.vFCPSTRet = d("5.00");
    t.qBCMono = d("13.00");
    t.vICMSMono = d("18.07");
    t.qBCMonoReten = d("13.00");
    t.vICMSMonoReten = d("2.60");
    t.vProd = d("101647.50");
    t.vIPI = d("5663.70");
    t.vPIS = d("1631.85");
    t.vCOFINS = d("7516.40");
    // Products 101647.50, plus substitution 1125.00, IPI 5663.70 and the withheld single-stage
    // ICMS 2.60, make 108438.80. The 18.07 of the own operation and the retained fund of 5.00 are
    // left out.
    t.vNF = d("108438.80");

    nfe.Transp.modFrete = TpcnModalidadeFrete::mfContaEmitente;
    nfe.Transp.veicTransp.placa = QStringLiteral("BRA2E19");
    nfe.Transp.veicTransp.UF = QStringLiteral("SP");
    nfe.Transp.veicTransp.RNTC = QStringLiteral("12345678");
    TReboqueCollectionItem& rb = nfe.Transp.Reboque.New();
    rb.placa = QStringLiteral("REB1A23");
    rb.UF = QStringLiteral("MG");
    rb.RNTC = QStringLiteral("87654321");
    TVolCollectionItem& vol = nfe.Transp.Vol.New();
    // The two seals belong to one group of five volumes, so quantity and number of seals are
    // independent.
    vol.qVol = 5;
    vol.esp = QStringLiteral("VOLUMES");
    vol.marca = QStringLiteral("KIV");
    vol.nVol = QStringLiteral("1 A 5");
    vol.pesoL = d("1290.500");
    vol.pesoB = d("1750.250");
    vol.Lacres.New().nLacre = QStringLiteral("L-0100");
    vol.Lacres.New().nLacre = QStringLiteral("L-0101");

    TpagCollectionItem& p = nfe.pag.New();
    p.indPag = TpcnIndicadorPagamento::ipVista;
    p.tPag = TpcnFormaPagamento::fpTransfBancario;
    p.vPag = d("108438.80");
    p.dPag = dh(2026, 3, 15);

    nfe.InfAdic.infAdFisco = QStringLiteral("ICMS RETIDO ANTERIORMENTE POR SUBSTITUICAO TRIBUTARIA");
    TobsFiscoCollectionItem& of = nfe.InfAdic.obsFisco.New();
    of.xCampo = QStringLiteral("RegimeEspecial");
    of.xTexto = QStringLiteral("RE 1234/2025");
    TprocRefCollectionItem& pr = nfe.InfAdic.procRef.New();
    pr.nProc = QStringLiteral("0001234-56.2025.8.26.0100");
    pr.indProc = TpcnIndicadorProcesso::ipJusticaEstadual;
    TprocRefCollectionItem& ato = nfe.InfAdic.procRef.New();
    ato.nProc = QStringLiteral("TA-2025-77");
    ato.indProc = TpcnIndicadorProcesso::ipSEFAZ;
    // The type of act is given for the second process, the one at the tax office; the court case
    // before it leaves the field unset.
    ato.tpAto = TtpAto::taTermoAcordo;

    TdefensivoCollectionItem& df = nfe.agropecuario.defensivo.New();
    df.nReceituario = QStringLiteral("REC-2026-0042");
    df.CPFRespTec = QStringLiteral("12345678909");
}

// An import entered through customs: the import declaration with its additions, the import tax, IPI by unit,
// PIS and COFINS with their substitution groups, every kind of referenced document, a wagon, instalments, a
// card payment, purchase data and the animal-transit guide.
void Importacao(TNFe& nfe)
{
    cabecalho(nfe, 55, 8001);
    nfe.Ide.natOp = QStringLiteral("COMPRA PARA COMERCIALIZACAO - IMPORTACAO");
    // The note is an entry: the issuer imports, and the foreign supplier stands in the Dest group
    // although it is the one who sells.
    nfe.Ide.tpNF = TTipoNFe::tnEntrada;
    nfe.Ide.idDest = TpcnDestinoOperacao::doExterior;
    // Each reference entry fills a single kind of document, five entries for five kinds. The
    // writer can tell the kind just from which field is filled, so two kinds in one entry would be
    // ambiguous.
    TNFrefCollectionItem& r1 = nfe.Ide.NFref.New();
    r1.refNFe = QStringLiteral("35260211222333000181550010000001001100000104");
    TNFrefCollectionItem& r2 = nfe.Ide.NFref.New();
    r2.RefNF.cUF = 35;
    r2.RefNF.AAMM = QStringLiteral("2601");
    r2.RefNF.CNPJ = QStringLiteral("99888777000100");
    r2.RefNF.modelo = 1;
    r2.RefNF.serie = 2;
    r2.RefNF.nNF = 4521;
    TNFrefCollectionItem& r3 = nfe.Ide.NFref.New();
    r3.RefNFP.cUF = 31;
    r3.RefNFP.AAMM = QStringLiteral("2512");
    r3.RefNFP.CNPJCPF = QStringLiteral("12345678909");
    r3.RefNFP.IE = QStringLiteral("0012345670012");
    // The model of this reference is text, so its leading zero survives; in RefNF above the model
    // is a number.
    r3.RefNFP.modelo = QStringLiteral("04");
    r3.RefNFP.serie = 1;
    r3.RefNFP.nNF = 88;
    TNFrefCollectionItem& r4 = nfe.Ide.NFref.New();
    r4.refCTe = QStringLiteral("35260212345678000195570010000043211000043216");
    TNFrefCollectionItem& r5 = nfe.Ide.NFref.New();
    r5.RefECF.modelo = TpcnECFModRef::ECFModRef2D;
    r5.RefECF.nECF = QStringLiteral("1");
    r5.RefECF.nCOO = QStringLiteral("4567");

    TDest& dst = nfe.Dest;
    dst.idEstrangeiro = QStringLiteral("DE811234567");
    dst.xNome = QStringLiteral("BREMSEN WERK GMBH");
    dst.EnderDest.xLgr = QStringLiteral("INDUSTRIESTRASSE");
    dst.EnderDest.nro = QStringLiteral("7");
    dst.EnderDest.xBairro = QStringLiteral("NORD");
    dst.EnderDest.cPais = 230;
    dst.EnderDest.xPais = QStringLiteral("ALEMANHA");
    dst.indIEDest = TindIEDest::inNaoContribuinte;

    TDetCollectionItem& a = item(nfe, "IMP1", "DISCO DE FREIO VENTILADO", "87083090", "3102", "100.0000", "80.00",
                                 "8000.00");
    // Freight, insurance and other costs join the product value in the customs base: 8000.00 +
    // 500.00 + 100.00 + 250.00 = 8850.00, used below for the import tax, PIS and the COFINS
    // substitution.
    a.Prod.vFrete = d("500.00");
    a.Prod.vSeg = d("100.00");
    a.Prod.vOutro = d("250.00");
    TDICollectionItem& di = a.Prod.DI.New();
    di.nDi = QStringLiteral("2612345678");
    di.dDi = dh(2026, 3, 2);
    di.xLocDesemb = QStringLiteral("PORTO DE SANTOS");
    di.UFDesemb = QStringLiteral("SP");
    di.dDesemb = dh(2026, 3, 5);
    di.tpViaTransp = TpcnTipoViaTransp::tvMaritima;
    di.vAFRMM = d("200.00");
    di.tpIntermedio = TpcnTipoIntermedio::tiContaOrdem;
    di.CNPJ = QStringLiteral("99888777000100");
    di.UFTerceiro = QStringLiteral("SP");
    di.cExportador = QStringLiteral("BREMSEN-001");
    // Both lines belong to addition 1 and differ by their sequence number. The second has no
    // discount, which shows the optional field absent.
    TAdiCollectionItem& ad1 = di.adi.New();
    ad1.nAdicao = 1;
    ad1.nSeqAdi = 1;
    ad1.cFabricante = QStringLiteral("BREMSEN WERK");
    ad1.vDescDI = d("50.00");
    TAdiCollectionItem& ad2 = di.adi.New();
    ad2.nAdicao = 1;
    ad2.nSeqAdi = 2;
    ad2.cFabricante = QStringLiteral("BREMSEN WERK");
    a.Prod.xPed = QStringLiteral("PC-2026-0091");
    a.Prod.nItemPed = QStringLiteral("10");
    a.Imposto.ICMS.orig = TOrigemMercadoria::oeEstrangeiraImportacaoDireta;
    a.Imposto.ICMS.CST = TCSTIcms::cst00;
    a.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    a.Imposto.ICMS.vBC = d("12000.00");
    a.Imposto.ICMS.pICMS = d("18.00");
    // 18% of 12000.00 is 2160.00, and the fund at 2% of the same base is 240.00.
    a.Imposto.ICMS.vICMS = d("2160.00");
    a.Imposto.ICMS.pFCP = d("2.00");
    a.Imposto.ICMS.vFCP = d("240.00");
    TIPI& ipi = a.Imposto.IPI;
    ipi.CNPJProd = QStringLiteral("99888777000100");
    ipi.cSelo = QStringLiteral("SELO-0001");
    ipi.qSelo = 100;
    ipi.cEnq = QStringLiteral("001");
    ipi.CST = TpcnCstIpi::ipi49;
    // IPI is charged by unit here, so quantity and unit amount replace base and percentage: 100 x
    // 3.5000 = 350.00.
    ipi.qUnid = d("100.0000");
    ipi.vUnid = d("3.5000");
    ipi.vIPI = d("350.00");
    a.Imposto.II.vBc = d("8850.00");
    a.Imposto.II.vDespAdu = d("320.00");
    // 18% of the customs base: 8850.00 x 18% = 1593.00.
    a.Imposto.II.vII = d("1593.00");
    a.Imposto.II.vIOF = d("0.00");
    a.Imposto.PIS.CST = TCSTPis::pis50;
    a.Imposto.PIS.vBC = d("8850.00");
    a.Imposto.PIS.pPIS = d("2.10");
    // Typed directly because the rate is 2.10, not the one pisCofins applies: 8850.00 x 2.10% =
    // 185.85.
    a.Imposto.PIS.vPIS = d("185.85");
    a.Imposto.COFINS.CST = TCSTCofins::cof03;
    // COFINS is by quantity while PIS is by percentage, so one item shows both forms: 100 x 1.2500
    // = 125.00.
    a.Imposto.COFINS.qBCProd = d("100.0000");
    a.Imposto.COFINS.vAliqProd = d("1.2500");
    a.Imposto.COFINS.vCOFINS = d("125.00");
    a.Imposto.PISST.qBCProd = d("100.0000");
    a.Imposto.PISST.vAliqProd = d("0.1000");
    a.Imposto.PISST.vPIS = d("10.00");
    // The two substitution amounts have opposite flags: the 10.00 of PIS stays out of the note
    // total and the 88.50 of COFINS goes in.
    a.Imposto.PISST.indSomaPISST = TIndSomaPISST::ispPISSTNaoCompoe;
    a.Imposto.COFINSST.vBC = d("8850.00");
    a.Imposto.COFINSST.pCOFINS = d("1.00");
    a.Imposto.COFINSST.vCOFINS = d("88.50");
    a.Imposto.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTCompoe;

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = d("12000.00");
    t.vICMS = d("2160.00");
    t.vFCP = d("240.00");
    t.vProd = d("8000.00");
    t.vFrete = d("500.00");
    t.vSeg = d("100.00");
    t.vII = d("1593.00");
    t.vIPI = d("350.00");
    t.vPIS = d("185.85");
    t.vCOFINS = d("125.00");
    t.vOutro = d("250.00");
    // Products and costs 8850.00, import tax 1593.00, IPI 350.00 and the COFINS substitution 88.50
    // make 10881.50. Turning either substitution flag would change this figure.
    t.vNF = d("10881.50");

    TTransp& tr = nfe.Transp;
    tr.modFrete = TpcnModalidadeFrete::mfContaTerceiros;
    tr.Transporta.CNPJCPF = QStringLiteral("12345678000195");
    tr.Transporta.xNome = QStringLiteral("FERROVIA PAULISTA SA");
    tr.Transporta.IE = QStringLiteral("123.456.789.110");
    tr.Transporta.xEnder = QStringLiteral("AV DO PORTO, 1");
    tr.Transporta.xMun = QStringLiteral("SANTOS");
    tr.Transporta.UF = QStringLiteral("SP");
    tr.vagao = QStringLiteral("VG-778899");
    tr.Vol.New().qVol = 10;

    nfe.Cobr.Fat.nFat = QStringLiteral("8001");
    nfe.Cobr.Fat.vOrig = d("10900.00");
    // The invoice discount links the two values: 10900.00 - 18.50 = 10881.50, the note total.
    nfe.Cobr.Fat.vDesc = d("18.50");
    nfe.Cobr.Fat.vLiq = d("10881.50");
    // Number, due date and amount of the instalments. 10881.50 does not divide by three in cents,
    // so the first is a cent lower: 3627.16 + 3627.17 + 3627.17.
    const char* vencimentos[][3] = {{"001", "2026-04-15", "3627.16"}, {"002", "2026-05-15", "3627.17"},
                                    {"003", "2026-06-15", "3627.17"}};
    for (const auto& v : vencimentos) {
        TDupCollectionItem& dup = nfe.Cobr.Dup.New();
        dup.nDup = QString::fromLatin1(v[0]);
        // The date is text in ISO form, so dh() does not fit. Qt turns the empty QTime into
        // midnight when the date is valid; a date it could not read would leave an invalid
        // QDateTime.
        dup.dVenc = QDateTime(QDate::fromString(QString::fromLatin1(v[1]), Qt::ISODate), QTime());
        dup.vDup = d(v[2]);
    }

    TpagCollectionItem& p = nfe.pag.New();
    p.indPag = TpcnIndicadorPagamento::ipPrazo;
    p.tPag = TpcnFormaPagamento::fpOutro;
    // The payment type is "other", so a description goes with it.
    p.xPag = QStringLiteral("CARTA DE CREDITO");
    p.vPag = d("10881.50");
    p.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
    p.CNPJ = QStringLiteral("01027058000191");
    p.tBand = TpcnBandeiraCartao::bcVisa;
    p.cAut = QStringLiteral("AUT-778899");
    p.CNPJReceb = QStringLiteral("11222333000181");
    p.idTermPag = QStringLiteral("TERM-01");

    nfe.compra.xPed = QStringLiteral("PC-2026-0091");
    nfe.compra.xCont = QStringLiteral("CONTRATO 12/2025");
    TguiaTransito& guia = nfe.agropecuario.guiaTransito;
    guia.tpGuia = TtpGuia::tpgGTA;
    guia.UFGuia = QStringLiteral("SP");
    guia.serieGuia = QStringLiteral("A");
    guia.nGuia = QStringLiteral("123456");
}

// A note issued by the tax office for a sugar-cane supplier, with a harvesting service under ISSQN, the taxes
// withheld, a barge, the intermediary, the place of dispatch and the monthly cane supply with its deductions.
void AvulsaCanaServicos(TNFe& nfe)
{
    cabecalho(nfe, 55, 9001);
    nfe.Ide.natOp = QStringLiteral("VENDA DE CANA E SERVICO DE COLHEITA");
    // cabecalho has marked the note as issued by the taxpayer's own program; both the process and
    // its version are replaced for a note made by the tax office.
    nfe.Ide.procEmi = TZUDaProcessoEmissao::peAvulsaFisco;
    nfe.Ide.verProc = QStringLiteral("SEFAZ 2.0");
    nfe.Ide.indPres = TpcnPresencaComprador::pcInternet;
    // An operation with an intermediary, so the infIntermed group is filled further down.
    nfe.Ide.indIntermed = TindIntermed::iiOperacaoComIntermediador;
    TAvulsa& av = nfe.Avulsa;
    av.CNPJ = QStringLiteral("46377222000129");
    av.xOrgao = QStringLiteral("SECRETARIA DA FAZENDA");
    av.matr = QStringLiteral("123456-7");
    av.xAgente = QStringLiteral("ANA PEREIRA");
    av.fone = QStringLiteral("(11) 3243-3400");
    av.UF = QStringLiteral("SP");
    av.nDAR = QStringLiteral("DAR-2026-000123");
    av.dEmi = dh(2026, 3, 14);
    av.vDAR = d("150.00");
    av.repEmi = QStringLiteral("POSTO FISCAL DE PIRACICABA");
    av.dPag = dh(2026, 3, 14);
    destinatarioEmpresa(nfe);
    nfe.Dest.ISUF = QStringLiteral("123456789");
    nfe.Dest.IM = QStringLiteral("1234567");

    TDetCollectionItem& c = item(nfe, "CANA", "CANA-DE-ACUCAR IN NATURA", "12129300", "5101", "1500.0000", "150.00",
                                 "225000.00");
    c.Prod.uCom = QStringLiteral("T");
    c.Prod.uTrib = QStringLiteral("T");
    c.Prod.cEAN = QStringLiteral("SEM GTIN");
    c.Prod.cEANTrib = QStringLiteral("SEM GTIN");
    c.Imposto.ICMS.CST = TCSTIcms::cst51;
    c.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    c.Imposto.ICMS.pRedBC = d("0.00");
    c.Imposto.ICMS.vBC = d("225000.00");
    c.Imposto.ICMS.pICMS = d("12.00");
    // The tax is worked out and then deferred in full: 12% of 225000.00 is 27000.00, 100% of it is
    // deferred, and vICMS is an explicit 0.00.
    c.Imposto.ICMS.vICMSOp = d("27000.00");
    c.Imposto.ICMS.pDif = d("100.00");
    c.Imposto.ICMS.vICMSDif = d("27000.00");
    c.Imposto.ICMS.vICMS = d("0.00");
    c.Imposto.PIS.CST = TCSTPis::pis06;
    c.Imposto.COFINS.CST = TCSTCofins::cof06;
    c.obsCont.xCampo = QStringLiteral("Talhao");
    c.obsCont.xTexto = QStringLiteral("T-14 e T-15");
    c.obsFisco.xCampo = QStringLiteral("Diferimento");
    c.obsFisco.xTexto = QStringLiteral("RICMS/SP art. 350");

    TDetCollectionItem& s = item(nfe, "SERV", "SERVICO DE COLHEITA MECANIZADA", "00", "5933", "1.0000", "12000.00",
                                 "12000.00");
    s.Prod.cEAN = QStringLiteral("SEM GTIN");
    s.Prod.cEANTrib = QStringLiteral("SEM GTIN");
    // A service carries the ISSQN group and leaves ICMS alone: 5% of 12000.00 is 600.00, and
    // vISSRet shows that the whole amount is withheld.
    TISSQN& iss = s.Imposto.ISSQN;
    iss.vBC = d("12000.00");
    iss.vAliq = d("5.00");
    iss.vISSQN = d("600.00");
    iss.cMunFG = 3538709;
    iss.cListServ = QStringLiteral("07.16");
    iss.vDeducao = d("100.00");
    iss.vOutro = d("50.00");
    iss.vDescIncond = d("25.00");
    iss.vDescCond = d("10.00");
    iss.vISSRet = d("600.00");
    iss.indISS = TpcnindISS::iiExigivel;
    iss.cServico = QStringLiteral("0716-01");
    iss.cMun = 3538709;
    iss.cPais = 1058;
    iss.nProcesso = QStringLiteral("PROC-ISS-2026-1");
    iss.indIncentivo = TindIncentivo::iiNao;
    s.Imposto.PIS.CST = TCSTPis::pis01;
    s.Imposto.PIS.vBC = d("12000.00");
    // These rates differ from the ones in pisCofins, so the group is typed out: 0.65% gives 78.00
    // and 3.00% gives 360.00.
    s.Imposto.PIS.pPIS = d("0.65");
    s.Imposto.PIS.vPIS = d("78.00");
    s.Imposto.COFINS.CST = TCSTCofins::cof01;
    s.Imposto.COFINS.vBC = d("12000.00");
    s.Imposto.COFINS.pCOFINS = d("3.00");
    s.Imposto.COFINS.vCOFINS = d("360.00");

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = d("225000.00");
    // Goods and services are totalled apart. vProd holds the cane alone, the service goes to
    // ISSQNtot.vServ, and vNF joins them: 225000.00 + 12000.00 = 237000.00.
    t.vProd = d("225000.00");
    t.vNF = d("237000.00");
    TISSQNtot& it = nfe.Total.ISSQNtot;
    it.vServ = d("12000.00");
    it.vBC = d("12000.00");
    it.vISS = d("600.00");
    it.vPIS = d("78.00");
    it.vCOFINS = d("360.00");
    it.dCompet = dh(2026, 3, 15);
    it.vDeducao = d("100.00");
    it.vOutro = d("50.00");
    it.vDescIncond = d("25.00");
    it.vDescCond = d("10.00");
    it.vISSRet = d("600.00");
    it.cRegTrib = TRegTribISSQN::RTISSMEEPP;
    TretTrib& rt = nfe.Total.retTrib;
    // Withheld amounts come from the service value of 12000.00: 1% is 120.00 for CSLL, 1.5% is
    // 180.00 for IRRF and 11% is 1320.00 for the social security. PIS and COFINS repeat the values
    // of the item.
    rt.vRetPIS = d("78.00");
    rt.vRetCOFINS = d("360.00");
    rt.vRetCSLL = d("120.00");
    rt.vBCIRRF = d("12000.00");
    rt.vIRRF = d("180.00");
    rt.vBCRetPrev = d("12000.00");
    rt.vRetPrev = d("1320.00");

    nfe.Transp.modFrete = TpcnModalidadeFrete::mfProprioDestinatario;
    nfe.Transp.balsa = QStringLiteral("BALSA TIETE 3");
    TpagCollectionItem& p = nfe.pag.New();
    p.tPag = TpcnFormaPagamento::fpPagamentoInstantaneo;
    p.vPag = d("237000.00");
    nfe.infIntermed.CNPJ = QStringLiteral("01027058000191");
    nfe.infIntermed.idCadIntTran = QStringLiteral("USINA-ONLINE-4471");
    nfe.exporta.UFSaidaPais = QStringLiteral("SP");
    nfe.exporta.xLocExporta = QStringLiteral("PORTO DE SANTOS");
    nfe.exporta.xLocDespacho = QStringLiteral("RECINTO ALFANDEGADO DE PIRACICABA");

    Tcana& cana = nfe.cana;
    cana.safra = QStringLiteral("2025/2026");
    cana.ref = QStringLiteral("03/2026");
    // Day of the month and quantity delivered. The three days add up to the month: 500 + 480.5 +
    // 519.5 = 1500, which is also the quantity of the cane item.
    const char* dias[][2] = {{"1", "500.0000000000"}, {"2", "480.5000000000"}, {"3", "519.5000000000"}};
    for (const auto& dd : dias) {
        TForDiaCollectionItem& f = cana.fordia.New();
        f.dia = QString::fromLatin1(dd[0]).toInt();
        f.qtde = d(dd[1]);
    }
    cana.qTotMes = d("1500.0000000000");
    cana.qTotAnt = d("12000.0000000000");
    // The running total is the month plus what came before it: 1500 + 12000 = 13500.
    cana.qTotGer = d("13500.0000000000");
    TDeducCollectionItem& dd1 = cana.deduc.New();
    dd1.xDed = QStringLiteral("CONTRIBUICAO ASSOCIATIVA");
    dd1.vDed = d("1125.00");
    TDeducCollectionItem& dd2 = cana.deduc.New();
    dd2.xDed = QStringLiteral("TAXA DE TRANSPORTE");
    dd2.vDed = d("2250.00");
    cana.vFor = d("225000.00");
    // The deductions add up to 1125.00 + 2250.00 = 3375.00, and the net supply is 225000.00 -
    // 3375.00 = 221625.00. They do not lower the note total.
    cana.vTotDed = d("3375.00");
    cana.vLiqFor = d("221625.00");
}

// The tax-reform groups: the selective tax, IBS and CBS with deferral, refund, reduction and regular taxation,
// presumed credits, the monophasic fuel group, credit transfer, competence adjustment, credit reversal, the
// free-trade-zone presumed credit, advance payments and the referenced document of an item, with their totals.
void ReformaTributaria(TNFe& nfe)
{
    cabecalho(nfe, 55, 9501);
    destinatarioEmpresa(nfe);
    nfe.Ide.cMunFGIBS = 3550308;
    // Two earlier notes document the advance payment. The first key returns in the DFeReferenciado
    // of the first item, so keep the two equal.
    nfe.Ide.gPagAntecipado.refNFe.New().refDFEChave = QStringLiteral("35260211222333000181550010000002001100000207");
    nfe.Ide.gPagAntecipado.refNFe.New().refDFEChave = QStringLiteral("35260211222333000181550010000002002100000205");

    TDetCollectionItem& a = item(nfe, "B10", "BEBIDA ACUCARADA 2L", "22021000", "5102", "100.0000", "8.00", "800.00");
    a.Prod.cBarra = QStringLiteral("ABC1234567");
    a.Prod.cBarraTrib = QStringLiteral("ABC1234567");
    a.Prod.CEST = QStringLiteral("0300700");
    a.Prod.indEscala = TpcnIndEscala::ieNaoRelevante;
    a.Prod.CNPJFab = QStringLiteral("99888777000100");
    a.Prod.cBenef = QStringLiteral("SP070001");
    TCredPresumidoCollectionItem& cp = a.Prod.CredPresumido.New();
    cp.cCredPresumido = QStringLiteral("SP000001");
    cp.pCredPresumido = d("3.00");
    // 3% of the 800.00 item is 24.00.
    cp.vCredPresumido = d("24.00");
    a.Prod.EXTIPI = QStringLiteral("01");
    a.Prod.nFCI = QStringLiteral("B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    a.Imposto.ICMS.CST = TCSTIcms::cst00;
    a.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    a.Imposto.ICMS.vBC = d("800.00");
    a.Imposto.ICMS.pICMS = d("18.00");
    a.Imposto.ICMS.vICMS = d("144.00");
    pisCofins(a, "800.00");
    TgIS& is = a.Imposto.ISel;
    is.CSTIS = QStringLiteral("000");
    is.cClassTribIS = QStringLiteral("000001");
    is.vBCIS = d("800.00");
    is.pIS = d("2.00");
    is.adRemIS = d("0.10");
    is.uTrib = QStringLiteral("L");
    is.qTrib = d("200.0000");
    // The selective tax joins a percentage and an amount per unit: 2% of 800.00 is 16.00, 200
    // litres x 0.10 is 20.00, together 36.00.
    is.vIS = d("36.00");
    TIBSCBS& r = a.Imposto.IBSCBS;
    r.CST = TCSTIBSCBS::cst510;
    r.cClassTrib = QStringLiteral("510001");
    TgIBSCBS& g = r.gIBSCBS;
    g.vBC = d("800.00");
    g.gIBSUF.pIBSUF = d("0.1000");
    g.gIBSUF.gDif.pDif = d("50.0000");
    g.gIBSUF.gDif.vDif = d("0.40");
    g.gIBSUF.gDevTrib.pDevTrib = d("10.0000");  // kept in the record; the schema has no place for it
    g.gIBSUF.gDevTrib.vDevTrib = d("0.04");
    g.gIBSUF.gRed.pRedAliq = d("20.0000");
    g.gIBSUF.gRed.pAliqEfet = d("0.0800");
    g.gIBSUF.vIBSUF = d("0.32");
    g.gIBSMun.pIBSMun = d("0.0500");
    g.gIBSMun.gDif.pDif = d("50.0000");
    g.gIBSMun.gDif.vDif = d("0.20");
    g.gIBSMun.gDevTrib.vDevTrib = d("0.02");
    g.gIBSMun.vIBSMun = d("0.20");
    // The state and the municipal part make up the IBS of the item: 0.32 + 0.20 = 0.52.
    g.vIBS = d("0.52");
    g.gCBS.pCBS = d("0.9000");
    g.gCBS.gDif.pDif = d("10.0000");
    g.gCBS.gDif.vDif = d("0.58");
    g.gCBS.gDevTrib.vDevTrib = d("0.72");
    g.gCBS.gRed.pRedAliq = d("20.0000");
    g.gCBS.gRed.pAliqEfet = d("0.7200");
    g.gCBS.vCBS = d("5.76");
    // the free-trade-area group of CBS stays in the record only: the schema has no such group
    g.gCBS.gALCZFMCBS.tpALCZFMCBS = TtpALCZFMCBS::tpALCZFMCBSOpInd;
    g.gCBS.gALCZFMCBS.nProcSuframa = QStringLiteral("SUF123456");
    g.gCBS.gALCZFMCBS.pAliqEfetRegCBS = d("0.9000");
    g.gCBS.gALCZFMCBS.vTribRegCBS = d("7.20");
    // The taxation that would apply without the special treatment, at full rates on 800.00: 0.80
    // and 0.40 for IBS and 7.20 for CBS.
    TgTribRegular& reg = g.gTribRegular;
    reg.CSTReg = TCSTIBSCBS::cst000;
    reg.cClassTribReg = QStringLiteral("000001");
    reg.pAliqEfetRegIBSUF = d("0.1000");
    reg.vTribRegIBSUF = d("0.80");
    reg.pAliqEfetRegIBSMun = d("0.0500");
    reg.vTribRegIBSMun = d("0.40");
    reg.pAliqEfetRegCBS = d("0.9000");
    reg.vTribRegCBS = d("7.20");
    TgCredPresOper& po = r.gCredPresOper;
    po.vBCCredPres = d("800.00");
    po.cCredPres = TcCredPres::cp01;
    // The credits are shares of the 800.00 base: 1% gives 8.00 and 2% gives 16.00. IBS uses
    // vCredPres and CBS the suspended vCredPresCondSus, and the totals keep them in separate
    // fields too.
    po.gIBSCredPres.pCredPres = d("1.0000");
    po.gIBSCredPres.vCredPres = d("8.00");
    po.gCBSCredPres.pCredPres = d("2.0000");
    po.gCBSCredPres.vCredPresCondSus = d("16.00");
    // Product plus selective tax, IBS and CBS: 800.00 + 36.00 + 0.52 + 5.76 = 842.28.
    a.vItem = d("842.28");
    a.DFeReferenciado.chaveAcesso = QStringLiteral("35260211222333000181550010000002001100000207");
    a.DFeReferenciado.nItem = 3;

    TDetCollectionItem& m = item(nfe, "D10", "OLEO DIESEL B S10", "27101921", "5656", "1000.0000", "6.0000000000",
                                 "6000.00");
    m.Prod.uCom = QStringLiteral("L");
    m.Prod.uTrib = QStringLiteral("L");
    m.Prod.comb.cProdANP = 820101034;
    m.Prod.comb.descANP = QStringLiteral("OLEO DIESEL B S10 - COMUM");
    m.Prod.comb.UFcons = QStringLiteral("SP");
    m.Imposto.ICMS.CST = TCSTIcms::cst02;
    m.Imposto.ICMS.qBCMono = d("1000.0000");
    m.Imposto.ICMS.adRemICMS = d("1.1200");
    m.Imposto.ICMS.vICMSMono = d("1120.00");
    m.Imposto.PIS.CST = TCSTPis::pis04;
    m.Imposto.COFINS.CST = TCSTCofins::cof04;
    TIBSCBS& mr = m.Imposto.IBSCBS;
    mr.CST = TCSTIBSCBS::cst620;
    mr.cClassTrib = QStringLiteral("620001");
    TgIBSCBSMono& mono = mr.gIBSCBSMono;
    // Taxes per litre in four parts, with their own quantities: 1000 litres give 10.00 and 90.00,
    // 500 withheld give 5.00 and 45.00, 200 retained earlier give 2.00 and 18.00, and 10% of the
    // first pair, 1.00 and 9.00, is deferred.
    mono.gMonoPadrao.qBCMono = d("1000.0000");
    mono.gMonoPadrao.adRemIBS = d("0.0100");
    mono.gMonoPadrao.adRemCBS = d("0.0900");
    mono.gMonoPadrao.vIBSMono = d("10.00");
    mono.gMonoPadrao.vCBSMono = d("90.00");
    mono.gMonoReten.qBCMonoReten = d("500.0000");
    mono.gMonoReten.adRemIBSReten = d("0.0100");
    mono.gMonoReten.vIBSMonoReten = d("5.00");
    mono.gMonoReten.adRemCBSReten = d("0.0900");
    mono.gMonoReten.vCBSMonoReten = d("45.00");
    mono.gMonoRet.qBCMonoRet = d("200.0000");
    mono.gMonoRet.adRemIBSRet = d("0.0100");
    mono.gMonoRet.vIBSMonoRet = d("2.00");
    mono.gMonoRet.adRemCBSRet = d("0.0900");
    mono.gMonoRet.vCBSMonoRet = d("18.00");
    mono.gMonoDif.pDifIBS = d("10.0000");
    mono.gMonoDif.vIBSMonoDif = d("1.00");
    mono.gMonoDif.pDifCBS = d("10.0000");
    mono.gMonoDif.vCBSMonoDif = d("9.00");
    // Standard plus withheld less deferred: 10.00 + 5.00 - 1.00 = 14.00 for IBS and 90.00 + 45.00
    // - 9.00 = 126.00 for CBS. What was retained earlier is not counted again.
    mono.vTotIBSMonoItem = d("14.00");
    mono.vTotCBSMonoItem = d("126.00");

    TDetCollectionItem& tc = item(nfe, "TC1", "TRANSFERENCIA DE CREDITO", "00000000", "5949", "1.0000", "0.01", "0.01");
    // This item moves credit, not goods, so its 0.01 must stay out of vProd. The adjustment item
    // below does the same.
    tc.Prod.IndTot = TpcnIndicadorTotal::itNaoSomaTotalNFe;
    tc.Imposto.ICMS.CST = TCSTIcms::cst90;
    tc.Imposto.PIS.CST = TCSTPis::pis49;
    tc.Imposto.COFINS.CST = TCSTCofins::cof49;
    tc.Imposto.IBSCBS.CST = TCSTIBSCBS::cst800;
    tc.Imposto.IBSCBS.cClassTrib = QStringLiteral("800001");
    tc.Imposto.IBSCBS.gTransfCred.vIBS = d("120.00");
    tc.Imposto.IBSCBS.gTransfCred.vCBS = d("340.00");

    TDetCollectionItem& aj = item(nfe, "AJ1", "AJUSTE DE COMPETENCIA", "00000000", "5949", "1.0000", "0.01", "0.01");
    aj.Prod.IndTot = TpcnIndicadorTotal::itNaoSomaTotalNFe;
    aj.Imposto.ICMS.CST = TCSTIcms::cst90;
    aj.Imposto.PIS.CST = TCSTPis::pis49;
    aj.Imposto.COFINS.CST = TCSTCofins::cof49;
    aj.Imposto.IBSCBS.CST = TCSTIBSCBS::cst811;
    aj.Imposto.IBSCBS.cClassTrib = QStringLiteral("811001");
    // The period is given as a date on the first day of the month, here February, one month before
    // the note is issued.
    aj.Imposto.IBSCBS.gAjusteCompet.competApur = dh(2026, 2, 1);
    aj.Imposto.IBSCBS.gAjusteCompet.vIBS = d("3.50");
    aj.Imposto.IBSCBS.gAjusteCompet.vCBS = d("31.50");

    TDetCollectionItem& z = item(nfe, "Z01", "NOTEBOOK 14 POLEGADAS USADO", "84713012", "5102", "1.0000", "2000.00",
                                 "2000.00");
    z.Prod.indBemMovelUsado = TIndicadorEx::tieSim;
    z.Prod.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensInformaticaOutros;
    z.Imposto.ICMS.CST = TCSTIcms::cst20;
    z.Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    z.Imposto.ICMS.pRedBC = d("50.00");
    // Half of 2000.00 is the base, 18% of it is 180.00, and the relief on the other half is also
    // 180.00.
    z.Imposto.ICMS.vBC = d("1000.00");
    z.Imposto.ICMS.pICMS = d("18.00");
    z.Imposto.ICMS.vICMS = d("180.00");
    z.Imposto.ICMS.vICMSDeson = d("180.00");
    z.Imposto.ICMS.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
    z.Imposto.ICMS.indDeduzDeson = TIndicadorEx::tieNao;
    pisCofins(z, "2000.00");
    TIBSCBS& zr = z.Imposto.IBSCBS;
    zr.CST = TCSTIBSCBS::cst000;
    zr.cClassTrib = QStringLiteral("000001");
    zr.indDoacao = TIndicadorEx::tieSim;
    // Here no reduction or deferral applies, so the rates act directly on 2000.00: 0.1000% is 2.00
    // and 0.9000% is 18.00. The municipal part is an explicit zero.
    zr.gIBSCBS.vBC = d("2000.00");
    zr.gIBSCBS.gIBSUF.pIBSUF = d("0.1000");
    zr.gIBSCBS.gIBSUF.vIBSUF = d("2.00");
    zr.gIBSCBS.gIBSMun.pIBSMun = d("0.0000");
    zr.gIBSCBS.gIBSMun.vIBSMun = d("0.00");
    zr.gIBSCBS.vIBS = d("2.00");
    zr.gIBSCBS.gCBS.pCBS = d("0.9000");
    zr.gIBSCBS.gCBS.vCBS = d("18.00");
    zr.gEstornoCred.vIBSEstCred = d("1.00");
    zr.gEstornoCred.vCBSEstCred = d("9.00");
    zr.gCredPresIBSZFM.competApur = dh(2026, 3, 1);
    zr.gCredPresIBSZFM.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensInformaticaOutros;
    zr.gCredPresIBSZFM.vCredPresIBSZFM = d("40.00");

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = d("1800.00");
    t.vICMS = d("324.00");
    t.vICMSDeson = d("180.00");
    t.qBCMono = d("1000.00");
    t.vICMSMono = d("1120.00");
    // 800.00 + 6000.00 + 2000.00; the two items of 0.01 do not count.
    t.vProd = d("8800.00");
    t.vPIS = d("46.20");
    t.vCOFINS = d("212.80");
    t.vNF = d("8620.00");
    nfe.Total.ISTot.vIS = d("36.00");
    TIBSCBSTot& it = nfe.Total.IBSCBSTot;
    // The fuel is left out of this base because it is taxed by quantity: 800.00 + 2000.00 =
    // 2800.00. The sums below join the same two items, for example 0.32 + 2.00 = 2.32 and 5.76 +
    // 18.00 = 23.76, and the fuel's amounts go to gMono.
    it.vBCIBSCBS = d("2800.00");
    it.gIBS.gIBSUFTot.vDif = d("0.40");
    it.gIBS.gIBSUFTot.vDevTrib = d("0.04");
    it.gIBS.gIBSUFTot.vIBSUF = d("2.32");
    it.gIBS.gIBSMunTot.vDif = d("0.20");
    it.gIBS.gIBSMunTot.vDevTrib = d("0.02");
    it.gIBS.gIBSMunTot.vIBSMun = d("0.20");
    it.gIBS.vIBS = d("2.52");
    it.gIBS.vCredPres = d("8.00");
    it.gCBS.vDif = d("0.58");
    it.gCBS.vDevTrib = d("0.72");
    it.gCBS.vCBS = d("23.76");
    it.gCBS.vCredPresCondSus = d("16.00");
    it.gMono.vIBSMono = d("10.00");
    it.gMono.vCBSMono = d("90.00");
    it.gMono.vIBSMonoReten = d("5.00");
    it.gMono.vCBSMonoReten = d("45.00");
    it.gMono.vIBSMonoRet = d("2.00");
    it.gMono.vCBSMonoRet = d("18.00");
    it.gEstornoCred.vIBSEstCred = d("1.00");
    it.gEstornoCred.vCBSEstCred = d("9.00");
    nfe.Total.vNFTot = d("8708.28");

    nfe.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
    TpagCollectionItem& p = nfe.pag.New();
    p.tPag = TpcnFormaPagamento::fpBoletoBancario;
    p.vPag = d("8620.00");
}

// The ICMS groups of the normal regime not seen elsewhere: substitution with the poverty funds and relief, the
// shared operation, the retained tax passed on, relief by use, monophasic deferral, reduction with substitution
// and the general group with deferral; PIS and COFINS by quantity and the ICMS withheld on the freight.
void ICMSRegimeNormal(TNFe& nfe)
{
    cabecalho(nfe, 55, 9601);
    destinatarioEmpresa(nfe);
    // destinatarioEmpresa placed the buyer in the issuer's state. City, UF, postal code and
    // registration move together to another state, which the interstate operation and the UFST of
    // two items refer to.
    nfe.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
    nfe.Dest.EnderDest.cMun = 3106200;
    nfe.Dest.EnderDest.xMun = QStringLiteral("BELO HORIZONTE");
    nfe.Dest.EnderDest.UF = QStringLiteral("MG");
    nfe.Dest.EnderDest.CEP = 30130000;
    nfe.Dest.IE = QStringLiteral("0623079040081");
    // PIS and COFINS with a code and no amounts, for the items where ICMS is the point. The fuel
    // item does not use it, as it carries both taxes by quantity.
    const auto comPisCofins = [](TDetCollectionItem& it) {
        it.Imposto.PIS.CST = TCSTPis::pis07;
        it.Imposto.COFINS.CST = TCSTCofins::cof07;
    };

    TDetCollectionItem& a = item(nfe, "N10", "BATERIA 60AH", "85071000", "6401", "2.0000", "500.00", "1000.00");
    TICMS& i10 = a.Imposto.ICMS;
    i10.CST = TCSTIcms::cst10;
    i10.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    i10.vBC = d("1000.00");
    i10.pICMS = d("12.00");
    i10.vICMS = d("120.00");
    i10.vBCFCP = d("1000.00");
    i10.pFCP = d("2.00");
    i10.vFCP = d("20.00");
    i10.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    i10.pMVAST = d("50.00");
    i10.pRedBCST = d("10.00");
    // The margin raises 1000.00 to 1500.00 and the 10% reduction brings it to 1350.00. 18% is
    // 243.00, less the own 120.00 leaves 123.00.
    i10.vBCST = d("1350.00");
    i10.pICMSST = d("18.00");
    i10.vICMSST = d("123.00");
    i10.vBCFCPST = d("1350.00");
    i10.pFCPST = d("2.00");
    // The fund on the substitution is 2% of 1350.00, with no deduction of the 20.00 on the own
    // operation.
    i10.vFCPST = d("27.00");
    i10.vICMSSTDeson = d("10.00");
    i10.motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiOrgaoFomento;
    comPisCofins(a);

    TDetCollectionItem& b = item(nfe, "N11", "PNEU 205/55 R16", "40111000", "6403", "4.0000", "400.00", "1600.00");
    TICMS& ip = b.Imposto.ICMS;
    ip.CST = TCSTIcms::cstPart10;
    ip.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    ip.vBC = d("1600.00");
    ip.pRedBC = d("0.00");
    ip.pICMS = d("12.00");
    ip.vICMS = d("192.00");
    ip.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    ip.pMVAST = d("42.00");
    ip.vBCST = d("2272.00");
    ip.pICMSST = d("18.00");
    // 1600.00 with a margin of 42% is 2272.00; 18% of it is 408.96, less the own 192.00 gives
    // 216.96.
    ip.vICMSST = d("216.96");
    ip.pBCOp = d("100.00");
    ip.UFST = QStringLiteral("MG");
    comPisCofins(b);

    TDetCollectionItem& c = item(nfe, "N12", "VELA DE IGNICAO", "85111000", "6404", "10.0000", "30.00", "300.00");
    TICMS& ist = c.Imposto.ICMS;
    ist.CST = TCSTIcms::cstRep41;
    ist.vBCSTRet = d("300.00");
    ist.pST = d("18.00");
    // As for the medicine in ProdutosEspecificos, the two parts make up 18% of the retained base:
    // 30.00 + 24.00 = 54.00 on 300.00.
    ist.vICMSSubstituto = d("30.00");
    ist.vICMSSTRet = d("24.00");
    ist.vBCFCPSTRet = d("300.00");
    ist.pFCPSTRet = d("2.00");
    ist.vFCPSTRet = d("6.00");
    ist.vBCSTDest = d("300.00");
    ist.vICMSSTDest = d("18.00");
    ist.pRedBCEfet = d("10.00");
    // The effective values show the tax as if it were charged now: 300.00 less 10% is 270.00, and
    // 18% of that is 48.60.
    ist.vBCEfet = d("270.00");
    ist.pICMSEfet = d("18.00");
    ist.vICMSEfet = d("48.60");
    comPisCofins(c);

    TDetCollectionItem& e = item(nfe, "N13", "KIT EMBREAGEM", "87089300", "6403", "1.0000", "800.00", "800.00");
    TICMS& i30 = e.Imposto.ICMS;
    i30.CST = TCSTIcms::cst30;
    i30.modBCST = TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado;
    i30.vBCST = d("1100.00");
    i30.pICMSST = d("18.00");
    // This operation has no ICMS of its own to subtract, so the substitution tax is the full 18%
    // of 1100.00.
    i30.vICMSST = d("198.00");
    i30.vBCFCPST = d("1100.00");
    i30.pFCPST = d("1.00");
    i30.vFCPST = d("11.00");
    i30.vICMSDeson = d("50.00");
    i30.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiSuframa;
    i30.indDeduzDeson = TIndicadorEx::tieSim;
    comPisCofins(e);

    TDetCollectionItem& f = item(nfe, "N14", "CADEIRA DE RODAS", "87131000", "6102", "1.0000", "1500.00", "1500.00");
    TICMS& i40 = f.Imposto.ICMS;
    i40.CST = TCSTIcms::cst40;
    // The relief equals the tax not charged: 12% of 1500.00 is 180.00, and indDeduzDeson marks it
    // as deducted.
    i40.vICMSDeson = d("180.00");
    i40.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiDeficienteCondutor;
    i40.indDeduzDeson = TIndicadorEx::tieSim;
    comPisCofins(f);

    TDetCollectionItem& g = item(nfe, "N15", "OLEO DIESEL A", "27101921", "6656", "1000.0000", "5.0000000000",
                                 "5000.00");
    g.Prod.uCom = QStringLiteral("L");
    g.Prod.uTrib = QStringLiteral("L");
    g.Prod.comb.cProdANP = 820101001;
    g.Prod.comb.descANP = QStringLiteral("OLEO DIESEL A S10");
    g.Prod.comb.UFcons = QStringLiteral("MG");
    g.Prod.comb.pBio = d("0.0000");
    TICMS& i53 = g.Imposto.ICMS;
    i53.CST = TCSTIcms::cst53;
    i53.qBCMono = d("1000.0000");
    i53.adRemICMS = d("1.1200");
    // 1000 litres x 1.1200 make 1120.00; 40% of it, 448.00, is deferred and 672.00 remains due.
    // The totals carry the 672.00.
    i53.vICMSMonoOp = d("1120.00");
    i53.pDif = d("40.00");
    i53.vICMSMonoDif = d("448.00");
    i53.vICMSMono = d("672.00");
    g.Imposto.PIS.CST = TCSTPis::pis03;
    // By quantity: 1000 x 0.0350 = 35.00 for PIS and 1000 x 0.1600 = 160.00 for COFINS. No other
    // item has amounts for these taxes, so they are also the totals.
    g.Imposto.PIS.qBCProd = d("1000.0000");
    g.Imposto.PIS.vAliqProd = d("0.0350");
    g.Imposto.PIS.vPIS = d("35.00");
    g.Imposto.COFINS.CST = TCSTCofins::cof03;
    g.Imposto.COFINS.qBCProd = d("1000.0000");
    g.Imposto.COFINS.vAliqProd = d("0.1600");
    g.Imposto.COFINS.vCOFINS = d("160.00");

    TDetCollectionItem& h = item(nfe, "N16", "ALTERNADOR 90A", "85115010", "6403", "1.0000", "700.00", "700.00");
    TICMS& i70 = h.Imposto.ICMS;
    i70.CST = TCSTIcms::cst70;
    i70.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    i70.pRedBC = d("20.00");
    // Reduction and substitution chain together: 700.00 less 20% is 560.00, taxed at 67.20. With
    // the 40% margin the ST base is 784.00, 18% of it is 141.12, and less 67.20 that leaves 73.92.
    i70.vBC = d("560.00");
    i70.pICMS = d("12.00");
    i70.vICMS = d("67.20");
    i70.vBCFCP = d("560.00");
    i70.pFCP = d("1.00");
    i70.vFCP = d("5.60");
    i70.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    i70.pMVAST = d("40.00");
    i70.vBCST = d("784.00");
    i70.pICMSST = d("18.00");
    i70.vICMSST = d("73.92");
    i70.vBCFCPST = d("784.00");
    i70.pFCPST = d("1.00");
    i70.vFCPST = d("7.84");
    // The relief is the tax on the part removed from the base: 140.00 x 12% = 16.80.
    i70.vICMSDeson = d("16.80");
    i70.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
    i70.vICMSSTDeson = d("5.00");
    i70.motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiOutros;
    comPisCofins(h);

    TDetCollectionItem& k = item(nfe, "N17", "RADIADOR", "87089100", "6102", "1.0000", "900.00", "900.00");
    TICMS& i90 = k.Imposto.ICMS;
    i90.CST = TCSTIcms::cst90;
    i90.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    i90.vBC = d("900.00");
    i90.pRedBC = d("10.00");
    i90.cBenefRBC = QStringLiteral("SP850001");
    i90.pICMS = d("12.00");
    i90.vICMSOp = d("97.20");
    i90.pDif = d("50.00");
    // Half of the 97.20 of the operation is deferred, leaving 48.60 in vICMS. The fund follows the
    // same pattern: 9.00, less 4.50 deferred, is 4.50.
    i90.vICMSDif = d("48.60");
    i90.vICMS = d("48.60");
    i90.vBCFCP = d("900.00");
    i90.pFCP = d("1.00");
    i90.vFCP = d("9.00");
    i90.pFCPDif = d("50.00");
    i90.vFCPDif = d("4.50");
    i90.vFCPEfet = d("4.50");
    i90.vICMSDeson = d("10.80");
    i90.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
    comPisCofins(k);

    TDetCollectionItem& m = item(nfe, "N18", "FAROL DIANTEIRO", "85122011", "6403", "2.0000", "350.00", "700.00");
    TICMS& ip90 = m.Imposto.ICMS;
    ip90.CST = TCSTIcms::cstPart90;
    ip90.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    ip90.vBC = d("700.00");
    ip90.pICMS = d("12.00");
    ip90.vICMS = d("84.00");
    ip90.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    ip90.pMVAST = d("40.00");
    ip90.vBCST = d("980.00");
    ip90.pICMSST = d("18.00");
    // 700.00 with a 40% margin is 980.00; 18% is 176.40, less the own 84.00 gives 92.40.
    ip90.vICMSST = d("92.40");
    ip90.pBCOp = d("100.00");
    ip90.UFST = QStringLiteral("MG");
    comPisCofins(m);

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = d("5660.00");
    t.vICMS = d("631.80");
    // Sum of the four items with relief: 50.00 + 180.00 + 16.80 + 10.80 = 257.60. The relief on
    // the substitution tax, 10.00 and 5.00, is not part of it.
    t.vICMSDeson = d("257.60");
    t.vFCP = d("34.60");
    t.vBCST = d("6486.00");
    // 123.00 + 216.96 + 198.00 + 73.92 + 92.40 = 704.28; the funds on it are kept apart in vFCPST,
    // 27.00 + 11.00 + 7.84 = 45.84.
    t.vST = d("704.28");
    t.vFCPST = d("45.84");
    t.vFCPSTRet = d("6.00");
    t.qBCMono = d("1000.00");
    t.vICMSMono = d("672.00");
    t.vProd = d("12500.00");
    t.vPIS = d("35.00");
    t.vCOFINS = d("160.00");
    t.vNF = d("13007.32");
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfContaDestinatario;
    TretTransp& rt = nfe.Transp.retTransp;
    rt.vServ = d("800.00");
    rt.vBCRet = d("800.00");
    rt.pICMSRet = d("12.00");
    // The tax on the freight, 12% of 800.00, is withheld in the transport group and does not enter
    // the ICMS totals above.
    rt.vICMSRet = d("96.00");
    rt.CFOP = QStringLiteral("5353");
    rt.cMunFG = 3550308;
    TpagCollectionItem& p = nfe.pag.New();
    p.tPag = TpcnFormaPagamento::fpBoletoBancario;
    p.vPag = d("13007.32");
}

// A return to the supplier by an issuer of the Simples Nacional: the referenced purchase, the returned share and
// its IPI, and the Simples groups with credit, substitution, the retained tax and the general group.
void DevolucaoSimplesNacional(TNFe& nfe)
{
    cabecalho(nfe, 55, 9701);
    nfe.Ide.natOp = QStringLiteral("DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO");
    nfe.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
    // A return points to the purchase it undoes; the key here is that of the supplier's note.
    nfe.Ide.NFref.New().refNFe = QStringLiteral("35260299888777000100550010000007771100007774");
    nfe.Emit.CRT = TpcnCRT::crtSimplesNacional;
    nfe.Emit.IM = QStringLiteral("12345678");
    nfe.Emit.CNAE = QStringLiteral("4530703");
    nfe.Emit.IEST = QStringLiteral("0623079040081");
    destinatarioEmpresa(nfe);
    // Marks an item as returned in full and gives the IPI of the purchase, which goes in vIPIDevol
    // and not in the IPI group. Items bought without IPI pass "0.00", so the field is set on all
    // five.
    const auto devolvido = [](TDetCollectionItem& it, const char* vIPI) {
        it.pDevol = Decimal(100);
        it.vIPIDevol = Decimal::parse(QString::fromLatin1(vIPI), QLatin1Char('.'));
        it.Imposto.PIS.CST = TCSTPis::pis49;
        it.Imposto.COFINS.CST = TCSTCofins::cof49;
    };

    TDetCollectionItem& a = item(nfe, "S01", "CORREIA DENTADA", "40103900", "5202", "5.0000", "60.00", "300.00");
    a.Imposto.ICMS.CSOSN = TCSOSNIcms::csosn101;
    a.Imposto.ICMS.pCredSN = d("2.56");
    // The credit the buyer may take: 2.56% of 300.00 is 7.68.
    a.Imposto.ICMS.vCredICMSSN = d("7.68");
    devolvido(a, "15.00");

    TDetCollectionItem& b = item(nfe, "S02", "TENSOR DA CORREIA", "84834090", "5411", "5.0000", "90.00", "450.00");
    TICMS& s201 = b.Imposto.ICMS;
    s201.CSOSN = TCSOSNIcms::csosn201;
    s201.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    s201.pMVAST = d("35.00");
    s201.vBCST = d("607.50");
    s201.pICMSST = d("18.00");
    // 450.00 with a 35% margin is 607.50; 18% of it is 109.35, less 81.00, which is 18% of the
    // 450.00, gives 28.35. The own ICMS enters the sum although this group has no field set for
    // it.
    s201.vICMSST = d("28.35");
    s201.vBCFCPST = d("607.50");
    s201.pFCPST = d("2.00");
    s201.vFCPST = d("12.15");
    s201.pCredSN = d("2.56");
    s201.vCredICMSSN = d("11.52");
    devolvido(b, "22.50");

    TDetCollectionItem& c = item(nfe, "S03", "BOMBA D AGUA", "84133090", "5411", "2.0000", "150.00", "300.00");
    TICMS& s202 = c.Imposto.ICMS;
    s202.CSOSN = TCSOSNIcms::csosn202;
    s202.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    s202.pMVAST = d("35.00");
    s202.vBCST = d("405.00");
    s202.pICMSST = d("18.00");
    // The same sum on 300.00: 72.90 - 54.00 = 18.90. This code has no credit, so pCredSN stays
    // unset.
    s202.vICMSST = d("18.90");
    devolvido(c, "0.00");

    TDetCollectionItem& e = item(nfe, "S04", "ADITIVO DE RADIADOR", "38200000", "5411", "12.0000", "20.00", "240.00");
    TICMS& s500 = e.Imposto.ICMS;
    s500.CSOSN = TCSOSNIcms::csosn500;
    s500.vBCSTRet = d("240.00");
    s500.pST = d("18.00");
    s500.vICMSSubstituto = d("10.00");
    // 10.00 + 33.20 = 43.20, which is 18% of the retained base of 240.00.
    s500.vICMSSTRet = d("33.20");
    s500.vBCFCPSTRet = d("240.00");
    s500.pFCPSTRet = d("1.00");
    s500.vFCPSTRet = d("2.40");
    devolvido(e, "0.00");

    TDetCollectionItem& f = item(nfe, "S05", "JUNTA DO CABECOTE", "84841000", "5202", "3.0000", "70.00", "210.00");
    TICMS& s900 = f.Imposto.ICMS;
    s900.CSOSN = TCSOSNIcms::csosn900;
    s900.orig = TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil;
    s900.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    s900.vBC = d("210.00");
    s900.pRedBC = d("5.00");
    s900.pICMS = d("18.00");
    // The 5% reduction is applied before the rate: 199.50 x 18% = 35.91. For the substitution, 18%
    // of 273.00 is 49.14, less 35.91 gives 13.23.
    s900.vICMS = d("35.91");
    s900.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    s900.pMVAST = d("30.00");
    s900.vBCST = d("273.00");
    s900.pICMSST = d("18.00");
    s900.vICMSST = d("13.23");
    s900.pCredSN = d("2.56");
    s900.vCredICMSSN = d("5.38");
    devolvido(f, "10.50");

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = d("210.00");
    t.vICMS = d("35.91");
    t.vBCST = d("1285.50");
    t.vST = d("60.48");
    t.vFCPST = d("12.15");
    t.vFCPSTRet = d("2.40");
    t.vProd = d("1500.00");
    // The returned IPI has a total of its own: 15.00 + 22.50 + 10.50 = 48.00.
    t.vIPIDevol = d("48.00");
    // 1500.00 + 60.48 of substitution + 12.15 of its fund + 48.00 of returned IPI = 1620.63. The
    // retained 2.40 was paid earlier and is not added.
    t.vNF = d("1620.63");
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfProprioRemetente;
    // Nothing is paid on a return; unlike CompraGovernamental, vPag is left at the default of a
    // fresh record.
    nfe.pag.New().tPag = TpcnFormaPagamento::fpSemPagamento;
    nfe.InfAdic.infCpl = QStringLiteral("Devolucao integral da NF-e 777 de 10/02/2026");
}

// The table that makes a fixture reachable by name: a new function has no effect on callers that
// walk this list until it is added here.
const QList<Fixture>& Fixtures()
{
    // Built at the first call and kept until the program ends, so references to the list and
    // pointers to its entries stay valid. The const keeps callers from changing it.
    static const QList<Fixture> lista{
        {"nfe_normal_st_ipi", NormalComSTeIPI},       {"nfce_simples_troco", NFCeSimplesComTroco},
        {"nfe_interestadual_difal", InterestadualDIFAL}, {"nfe_exportacao", Exportacao},
        {"nfe_combustivel", Combustivel},              {"nfe_compra_governamental", CompraGovernamental},
        {"nfe_cnpj_alfanumerico", EmitenteCNPJAlfanumerico},
        {"nfe_produtos_especificos", ProdutosEspecificos},
        {"nfe_importacao", Importacao},
        {"nfe_avulsa_cana_servicos", AvulsaCanaServicos},
        {"nfe_reforma_tributaria", ReformaTributaria},
        {"nfe_icms_regime_normal", ICMSRegimeNormal},
        {"nfe_devolucao_simples_nacional", DevolucaoSimplesNacional},
    };
    return lista;
}

// Linear search with an exact, case-sensitive match. The pointer belongs to the list in Fixtures
// and must not be deleted; an unknown name gives nullptr, which the caller has to check.
const Fixture* FixturePorNome(const QString& name)
{
    for (const Fixture& f : Fixtures())
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// Lists the stored XML files, not the entries of Fixtures. A file may therefore have a name
// FixturePorNome does not know, and a fixture without a file is absent here.
QStringList ArquivosDeFixture()
{
    QStringList nomes;
    // Without a file name the path is the data folder itself.
    const QDir pasta(CaminhoDados(QString()));
    // Sorting by name keeps the order the same on every run. The pattern guarantees a
    // four-character ending, which chopped(4) removes. A missing folder gives an empty list, not
    // an error.
    for (const QString& f : pasta.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        nomes << f.chopped(4);
    return nomes;
}

// The same names in the same order, as standard strings for callers that do not work with Qt
// types.
std::vector<std::string> NomesDeFixture()
{
    std::vector<std::string> nomes;
    for (const QString& n : ArquivosDeFixture())
        nomes.push_back(n.toStdString());
    return nomes;
}

// Takes the time-zone offsets from the issuer's state and not from a configured text. A test that
// creates its own writer should call this before GerarXml, or its dates may carry other offsets
// than those of Escrever.
void PrepararWriter(TNFeXmlWriter& w)
{
    w.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
}

// One full run of the writer on a note. The alerts are optional: pass nullptr to ignore them,
// otherwise the list given is replaced, not extended.
QByteArray Escrever(TNFe& nfe, QStringList* alertas)
{
    TNFeXmlWriter w(nfe);
    PrepararWriter(w);
    // The settings must be in place before this call, and the alerts and the XML are read after it
    // because it produces them.
    w.GerarXml();
    if (alertas)
        *alertas = w.ListaDeAlertas();
    return w.Xml();
}

// Only joins text and does not check that the file exists. With KIV_SOURCE_DIR unset the first
// part is empty and the path starts at the root of the file system, so the reads that follow find
// nothing.
QString CaminhoDados(const QString& arquivo)
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/fiscal/nfe/document/tests/data/") + arquivo;
}

// An unreadable file and an empty one both give an empty array, so a caller that must tell them
// apart has to check the file itself. The file closes when f goes out of scope.
QByteArray LerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

namespace {

// Message callback for libxml2, which calls it printf-style with the context registered in
// ErrosSchema, here a QString. Since the library passes any pointer as void*, registering another
// type would break the cast.
void coletar(void* ctx, const char* msg, ...)
{
    char buf[2048];
    va_list ap;
    va_start(ap, msg);
    // vsnprintf cuts a message at the buffer size and still ends it with a zero, so a long one
    // loses its tail and cannot overrun.
    vsnprintf(buf, sizeof buf, msg, ap);
    va_end(ap);
    // Messages are appended because one validation can report several; libxml2 delivers its texts
    // in UTF-8.
    static_cast<QString*>(ctx)->append(QString::fromUtf8(buf));
}

} // namespace

// Validates an unsigned note against a schema file and returns the messages; an empty string means
// valid. Failures before validation, such as a missing end tag, a schema that does not load or
// malformed XML, also come back as text, so a caller need only test for empty. The schema is
// parsed again on each call.
QString ErrosSchema(const QByteArray& xmlNFe, const char* esquema)
{
    // The writer's XML is unsigned, while the NF-e layout has a Signature as part of the note.
    // This block supplies the structure; schema validation looks at form and types and does not
    // verify the digest or the signature.
    static const char* kAssinatura =
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
        "<Reference URI=\"#NFe0\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
        "<DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue></Reference></SignedInfo>"
        "<SignatureValue>AAAA</SignatureValue><KeyInfo><X509Data><X509Certificate>AAAA</X509Certificate>"
        "</X509Data></KeyInfo></Signature>";
    QByteArray doc = xmlNFe;
    // Searching from the end finds the closing tag of the note itself, and inserting before it
    // makes the signature the last child. Without the tag the result is -1, which must not reach
    // insert.
    const qsizetype fim = doc.lastIndexOf("</NFe>");
    if (fim < 0)
        return QStringLiteral("sem </NFe>");
    doc.insert(fim, kAssinatura);

    // The path needs a named variable, because constData() must stay valid while libxml2 reads the
    // schema. It is in the local 8-bit encoding, and the error text below converts it back the
    // same way.
    const QByteArray xsd =
        (qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/") +
         QString::fromLatin1(esquema))
            .toLocal8Bit();
    QString erros;
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(xsd.constData());
    xmlSchemaPtr schema = xmlSchemaParse(pctx);
    // The parser context is needed for loading alone and is freed before the result is tested, so
    // the failure path has nothing left to release.
    xmlSchemaFreeParserCtxt(pctx);
    if (!schema)
        return QStringLiteral("schema não carregou: ") + QString::fromLocal8Bit(xsd);
    // XML_PARSE_NONET keeps the parser from fetching anything over the network. A null result
    // means the XML is not well formed, and the schema already loaded has to be freed on that
    // path.
    xmlDocPtr x = xmlReadMemory(doc.constData(), int(doc.size()), "nfe.xml", nullptr, XML_PARSE_NONET);
    if (!x) {
        xmlSchemaFree(schema);
        return QStringLiteral("XML mal formado");
    }
    xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
    // The same callback takes errors and warnings, so a warning alone also makes the result
    // non-empty. erros must outlive the validation context, which holds its address.
    xmlSchemaSetValidErrors(vctx, coletar, coletar, &erros);
    const int rc = xmlSchemaValidateDoc(vctx, x);
    // The context refers to the schema, so it goes first; document and schema are then freed on
    // the normal path.
    xmlSchemaFreeValidCtxt(vctx);
    xmlFreeDoc(x);
    xmlSchemaFree(schema);
    // A nonzero code is a validation error or, when negative, an internal failure. If no message
    // came with it, the code itself is reported, for example "inválido (-1)", so that a failure
    // never looks like success.
    if (rc != 0 && erros.isEmpty())
        erros = QStringLiteral("inválido (%1)").arg(rc);
    return erros;
}

} // namespace kiv::fiscal::nfe::testing
