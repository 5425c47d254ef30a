// The rejection rules: a clean NF-e and NFC-e give nothing; each row of the table breaks one thing and
// expects exactly the authority's text for it.
#include "fiscal/nfe/regras/TNFeValidarRegras.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using kiv::platform::Decimal;

namespace {

// The fixed "now" handed to Validar. Emission, exit, contingency and due dates in the cases are
// offsets from it, so the outcome does not change with the day or the machine's time zone on which
// the tests run. The offset is written out as UTC-3 in seconds.
const QDateTime kAgora(QDate(2025, 3, 10), QTime(14, 0), QTimeZone(-3 * 3600));
const QString kCNPJ = QStringLiteral("11222333000181");  // check digits valid
// A second number with valid check digits, used for the recipient, for carriers and as the foreign
// issuer in the 269 case. It has to differ from kCNPJ, or that case would compare the issuer with
// itself.
const QString kCNPJDest = QStringLiteral("11444777000161");
// The last digit is a check digit: 355030 weighted 1,2,1,2,1,2 with two-digit products reduced
// gives 3+1+5+0+3+0 = 12, so 8 completes it to 20. The cases write 3550309 when they want the
// digit to fail while the leading 35 still matches SP.
const int kSaoPaulo = 3550308;                             // IBGE
// Valid check digit but leading 33, so it stands for a well-formed municipality of another UF than
// SP.
const int kRio = 3304557;                                  // IBGE

// Amounts with decimals are written as text so that a value such as 99.99 is not first turned into
// a binary double; several cases turn on a difference of a cent or less.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// Appends one taxed item and leaves the totals alone, so fecha has to follow unless valor is zero.
// nItem is the number printed in the messages and is one more than the index: item 2 is reached as
// Det[1].
void item(TNFe& nfe, int nItem, const char* valor)
{
    auto& det = nfe.Det.New();
    auto& p = det.Prod;
    p.nItem = nItem;
    p.cProd = QStringLiteral("P%1").arg(nItem);
    // Both codes carry the explicit "no barcode" text, because a blank cEAN is rejected with 889
    // and a real code in just one of the two gives 885 or 886.
    p.cEAN = p.cEANTrib = QStringLiteral("SEM GTIN");
    p.xProd = QStringLiteral("PARAFUSO");
    p.NCM = QStringLiteral("73181500");
    p.CFOP = QStringLiteral("5102");
    p.uCom = p.uTrib = QStringLiteral("UN");
    p.qCom = p.qTrib = 1;
    // With a quantity of 1 the unit price and the line value are the same amount, so quantity
    // times price agrees without rounding.
    p.vUnCom = p.vUnTrib = p.vProd = d(valor);
    auto& icms = det.Imposto.ICMS;
    icms.CST = TCSTIcms::cst00;
    icms.vBC = p.vProd;
    icms.pICMS = 18;
    // Follows from base and rate, as rule 528 demands: 100.00 gives 18.00, 30.00 gives 5.40 and
    // 50.00 gives 9.00.
    icms.vICMS = p.vProd * Decimal(18) / Decimal(100);
}

// Totals and the single payment as the items give them.
void fecha(TNFe& nfe)
{
    auto& t = nfe.Total.ICMSTot;
    // Start from zero so that a second call after adding an item does not count the first one
    // twice: items of 100 and 50 must give 150, not 250.
    t = {};
    // Adds the raw fields of the items without looking at their CST or CSOSN.
    // HeaderTotalsAddWhatTheGroupsCarry relies on this to obtain a header that counts a base its
    // group does not carry.
    for (const auto& det : nfe.Det) {
        t.vProd += det.Prod.vProd;
        t.vBC += det.Imposto.ICMS.vBC;
        t.vICMS += det.Imposto.ICMS.vICMS;
    }
    // Products alone make the document total because item() sets no freight, discount, IPI or
    // ICMS-ST. A case that adds one of those has to settle vNF itself.
    t.vNF = t.vProd;
    // Drop the earlier payment before adding the new one. Otherwise a document grown from 100 to
    // 150 would hold payments of 250 and be reported as overpaid.
    nfe.pag.clear();
    auto& pg = nfe.pag.New();
    pg.tPag = TpcnFormaPagamento::fpDinheiro;
    pg.vPag = t.vNF;
}

// Builds the access key from the document's own fields, so it must run after they are set. Items,
// totals and CRT do not enter the key and may change afterwards without a new call. The
// three-letter prefix is why cases use ID.mid(3) when they need the bare key.
void chave(TNFe& nfe)
{
    // The key takes the numeric emission code, not the enum's position, hence the conversion
    // through its text form.
    const int tpEmis = TipoEmissaoToCodigo(nfe.Ide.tpEmis).toInt();
    nfe.infNFe.ID = QStringLiteral("NFe")
                    + GerarChaveAcesso(35, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, nfe.Ide.serie, nfe.Ide.nNF, tpEmis,
                                       nfe.Ide.cNF, nfe.Ide.modelo);
}

// Builds the document from which the cases start: one that passes the rules for model 55 (NF-e) or
// 65 (NFC-e). A case then changes one thing, so a value altered here can make unrelated cases
// report extra rejections. CleanDocumentsPass guards this starting point.
TNFe limpa(int modelo)
{
    TNFe nfe;
    // At 4.00 the payment group is required on both models and the GTIN rules run. Cases that
    // lower the version have to deal with the payments as well.
    nfe.infNFe.Versao = 4.0;
    auto& ide = nfe.Ide;
    ide.cUF = 35;
    // Must differ from nNF, since rule 897 rejects a code equal to the number.
    ide.cNF = 73918264;
    ide.natOp = QStringLiteral("VENDA");
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = 1234;
    // An NFC-e has to be nearly immediate: eleven minutes of delay already gives 704, so it is
    // dated one minute back. An NF-e tolerates the hour, which also leaves room for exit dates
    // between emission and now.
    ide.dEmi = kAgora.addSecs(modelo == 65 ? -60 : -3600);
    ide.tpNF = TTipoNFe::tnSaida;
    ide.idDest = TpcnDestinoOperacao::doInterna;
    ide.cMunFG = kSaoPaulo;
    // The layouts are not interchangeable: an NF-e with the NFC-e layout gives 710 and an NFC-e in
    // portrait gives 709.
    ide.tpImp = modelo == 65 ? TZUDaTipoImpressao::tiNFCe : TZUDaTipoImpressao::tiRetrato;
    ide.tpEmis = TZUDaTipoEmissao::teNormal;
    // Equal to the default Ambiente of TNFeValidarRegras, so rule 252 stays silent until a case
    // changes the validator's side.
    ide.tpAmb = TZUDaTipoAmbiente::taProducao;
    ide.finNFe = TpcnFinalidadeNFe::fnNormal;
    // An NFC-e needs this (716). The NF-e gets it too, so cases about a buyer who is not a final
    // consumer must set cfNao themselves.
    ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
    // An NFC-e sold over the internet gives 717, and an NF-e sold in person outside the shop needs
    // a reference (864); plain in-person sale suits both models.
    ide.indPres = TpcnPresencaComprador::pcPresencial;
    auto& emit = nfe.Emit;
    emit.CNPJCPF = kCNPJ;
    emit.xNome = QStringLiteral("LOJA LTDA");
    emit.EnderEmit.xLgr = QStringLiteral("RUA A");
    emit.EnderEmit.cMun = kSaoPaulo;
    emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    emit.EnderEmit.UF = QStringLiteral("SP");
    emit.IE = QStringLiteral("110042490114");  // the state's published example
    emit.CRT = TpcnCRT::crtRegimeNormal;
    // An NF-e must name its recipient and give a street (724, 726). indIEDest is left at its
    // default here, which the rules take as a taxpayer: that is why the 790 case does not set it,
    // while other export cases switch it to inNaoContribuinte.
    if (modelo == 55) {
        nfe.Dest.CNPJCPF = kCNPJDest;
        nfe.Dest.xNome = QStringLiteral("CLIENTE SA");
        nfe.Dest.EnderDest.xLgr = QStringLiteral("RUA B");
        nfe.Dest.EnderDest.cMun = kSaoPaulo;
        nfe.Dest.EnderDest.UF = QStringLiteral("SP");
    } else {
        // A taxpayer as recipient would give 789 on an NFC-e. The customer otherwise stays
        // anonymous, without number, name or street, so home-delivery cases have to add the
        // street.
        nfe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
        nfe.Dest.EnderDest.cMun = kSaoPaulo;
        nfe.Dest.EnderDest.UF = QStringLiteral("SP");
    }
    // Freight on an NFC-e gives 753.
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
    // The order matters: fecha sums what item() added. The result is a base of 100.00, ICMS of
    // 18.00, a total of 100.00 and one cash payment of 100.00, the figures on which the cases
    // below do their arithmetic.
    item(nfe, 1, "100.00");
    fecha(nfe);
    chave(nfe);
    return nfe;
}

// Runs the rules once on nfe and hands back the text they build. The validator keeps a reference
// to nfe and lives only inside this call, so the text is returned by value.
QString valida(const TNFe& nfe, const std::function<void(TNFeValidarRegras&)>& ajusta = {})
{
    TNFeValidarRegras regras(nfe);
    // 35 is the UF of the clean issuer; another value gives 226. These settings come before ajusta
    // so that a case can override them.
    regras.CodigoUF = 35;
    regras.tpEmis = 1;
    // Most rows leave ajusta empty, and calling an empty std::function throws, hence the test.
    if (ajusta)
        ajusta(regras);
    const bool ok = regras.Validar(kAgora);
    // Checks on each run that the returned flag and the text agree: true goes with an empty text,
    // false with some text. It does not stop the test, so the caller still compares the text and
    // shows which rule was at fault.
    EXPECT_EQ(ok, regras.Erros().isEmpty());
    return regras.Erros();
}

// Builds the whole text that Validar should leave in Erros, so comparing it also catches an
// additional rejection, a lost one or a changed order. For number 1234 and one message the result
// is the heading ending in 1234, a line break, the message and a last line break.
QString esperado(int nNF, const QStringList& mensagens)
{
    // A document that passes has no heading either, so the result is empty rather than a heading
    // with nothing below it.
    if (mensagens.isEmpty())
        return {};
    // arg() is applied to the heading before the messages are joined on, so a percent sign in a
    // message could not be mistaken for a placeholder.
    return QStringLiteral("Erro(s) nas Regras de negócios da NF-e: %1\r\n").arg(nNF) + mensagens.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\n");
}

// One row of a table: a clean document of the given model, one change to it, and the rejections
// that change must produce, in the order in which the rules report them.
struct Caso {
    // Shown by SCOPED_TRACE when the row fails, which is how a failure in the shared loop is
    // traced back to its case.
    const char* nome;
    int modelo;
    // Works on a fresh document from limpa. If it changes items or emission fields it must itself
    // call fecha or chave where the totals or the key should follow.
    std::function<void(TNFe&)> quebra;
    QStringList mensagens;  // none: the document passes
    // Changes the validator's settings instead of the document, for rules that compare the two,
    // such as 226, 252 and 713. It has a default so that rows may end after the messages.
    std::function<void(TNFeValidarRegras&)> ajusta = {};
};

// The expected texts hold accented letters stored as UTF-8; reading them as Latin-1, as d() does
// for digits, would split each accented letter in two.
QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The starting point for the tables below: if this fails, the failures of other cases may come
// from limpa and not from the rule they name.
TEST(NFeRegras, CleanDocumentsPass)
{
    for (const int modelo : {55, 65}) {
        SCOPED_TRACE(modelo);
        EXPECT_EQ(valida(limpa(modelo)), QString());
    }
}

// A row expects the complete text, so its change must not disturb a neighbouring rule. That is why
// many rows alter several fields to break one rule: the additional ones keep the document
// consistent. Where a second rejection cannot be avoided, the row lists both in reporting order.
TEST(NFeRegras, EachFaultGivesItsRule)
{
    const QList<Caso> casos = {
        // group A
        {"228 emitted 31 days ago", 55, [](TNFe& n) { n.Ide.dEmi = kAgora.addDays(-31); },
         {u("228-Rejeição: Data de Emissão muito atrasada")}},
        {"703 six minutes ahead", 55, [](TNFe& n) { n.Ide.dEmi = kAgora.addSecs(6 * 60); },
         {u("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento")}},
        {"703 four minutes ahead passes", 55, [](TNFe& n) { n.Ide.dEmi = kAgora.addSecs(4 * 60); }, {}},
        {"897 code equal to the number", 55, [](TNFe& n) { n.Ide.cNF = n.Ide.nNF; },
         {u("897-Rejeição: Código numérico em formato inválido ")}},
        {"226 issuer of another UF than the authoriser", 55, [](TNFe&) {},
         {u("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora")},
         [](TNFeValidarRegras& r) { r.CodigoUF = 43; }},
        // group B
        {"321 return without reference", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
             // A return note with another means of payment is rejected with 871, so the payment is
             // switched to leave 321 alone.
             n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento;
         },
         {u("321-Rejeição: NF-e devolução não possui NF referenciada")}},
        {"321 skipped when an item references a key", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
             n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento;
             // A key on an item counts as a reference just as one in Ide.NFref does. mid(3) strips
             // the "NFe" prefix to leave the bare key.
             n.Det[0].DFeReferenciado.chaveAcesso = n.infNFe.ID.mid(3);
         },
         {}},
        {"254 complementary without reference", 55, [](TNFe& n) { n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar; },
         {u("254-Rejeição: NF-e complementar não possui NF referenciada")}},
        {"269 and 678 pass with only a referenced key", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
             // Only the electronic key is filled and the paper-invoice fields of the same entry
             // stay blank, so the comparisons of issuer and UF must not be made against those
             // blanks.
             n.Ide.NFref.New().refNFe = n.infNFe.ID.mid(3);
         },
         {}},
        {"269 paper invoice of another issuer", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
             // The reference exists, so 254 is satisfied, and its issuer differs from kCNPJ. The
             // UF stays unset, and no 678 is expected from that.
             n.Ide.NFref.New().RefNF.CNPJ = kCNPJDest;
         },
         {u("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada")}},
        {"678 paper invoice of another UF", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
             auto& r = n.Ide.NFref.New().RefNF;
             // The issuer's own number keeps 269 quiet, so the UF is the sole difference: 33 on
             // the paper invoice against 35 on the document.
             r.CNPJ = kCNPJ;
             r.nNF = 10;
             r.cUF = 33;
         },
         {u("678-Rejeição: NF referenciada com UF diferente da NF-e complementar")}},
        {"509 foreign recipient without 9999999", 55,
         [](TNFe& n) {
             n.Dest.EnderDest.UF = QStringLiteral("EX");
             // Once the UF is EX the code has to be 9999999. The text about the municipality's
             // check digit (274) is kept for Brazilian recipients and is not expected here.
             n.Dest.EnderDest.cMun = 1234567;
         },
         {u("509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior")}},
        {"509 mended: an invalid Brazilian municipality has its own text", 55,
         [](TNFe& n) { n.Dest.EnderDest.cMun = 3550309; },
         {u("274-Rejeição: Código Município do Destinatário: dígito inválido")}},
        {"724 recipient without name", 55, [](TNFe& n) { n.Dest.xNome = QStringLiteral("  "); },
         {u("724-Rejeição: NF-e sem o nome do destinatário")}},
        {"868 vehicle on an interstate operation", 55,
         [](TNFe& n) {
             // Destination, recipient's UF, municipality and CFOP move together; keeping CFOP 5102
             // would add 733, and an SP recipient would contradict the interstate operation. The
             // vehicle is then the one fault left.
             n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             n.Dest.EnderDest.UF = QStringLiteral("RJ");
             n.Dest.EnderDest.cMun = kRio;
             n.Det[0].Prod.CFOP = QStringLiteral("6102");
             n.Transp.veicTransp.placa = QStringLiteral("ABC1234");
         },
         {u("868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados")}},
        {"851 duplicates below the net value", 55,
         [](TNFe& n) {
             n.Cobr.Fat.nFat = QStringLiteral("1");
             // With no discount the original and net values must be equal, or 902 would be
             // reported too.
             n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = d("100.00");
             auto& dp = n.Cobr.Dup.New();
             dp.nDup = QStringLiteral("001");
             dp.dVenc = kAgora.addDays(30);
             // One cent under the net value of 100.00, to show that such a small gap is not
             // absorbed by the tolerance.
             dp.vDup = d("99.99");
         },
         {u("851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura")}},
        {"851 passes when the duplicates add up", 55,
         [](TNFe& n) {
             n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = d("100.00");
             auto& dp = n.Cobr.Dup.New();
             dp.nDup = QStringLiteral("001");
             dp.dVenc = kAgora.addDays(30);
             // The same invoice as in the case before, now with the full 100.00, so the sum is
             // what decides.
             dp.vDup = d("100.00");
         },
         {}},
        {"857, 894 and 867 run per duplicate", 55,
         [](TNFe& n) {
             // Two halves of 50 add up to the net 100.00, which keeps 851 out of the result.
             n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = d("100.00");
             auto& a = n.Cobr.Dup.New();
             a.nDup = QStringLiteral("001");
             a.dVenc = kAgora.addDays(30);
             a.vDup = d("50");
             auto& b = n.Cobr.Dup.New();
             // The second duplicate has no number, giving 857. It falls due ten days from now:
             // after emission, so no 894, but before the first one at thirty days, so 867.
             b.dVenc = kAgora.addDays(10);
             b.vDup = d("50");
         },
         {u("857-Rejeição: Número da parcela inválido ou não informado"),
          u("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
            "anterior")}},
        // group C
        {"704 NFC-e 11 minutes late", 65, [](TNFe& n) { n.Ide.dEmi = kAgora.addSecs(-11 * 60); },
         {u("704-Rejeição: NFC-e com Data-Hora de emissão atrasada")}},
        {"704 not for an off-line NFC-e", 65,
         [](TNFe& n) {
             // The same eleven minutes that give 704 in the case before; the off-line emission is
             // what lifts the rule.
             n.Ide.dEmi = kAgora.addSecs(-11 * 60);
             n.Ide.tpEmis = TZUDaTipoEmissao::teOffLine;
             n.Ide.dhCont = n.Ide.dEmi;
             // An emission in contingency has to state its reason, or 557 would be reported.
             n.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
         },
         {}},
        {"707 interstate NFC-e, whose CFOP is of inside the state", 65,
         [](TNFe& n) { n.Ide.idDest = TpcnDestinoOperacao::doInterestadual; },
         {u("707-NFC-e para operação interestadual ou com o exterior"),
          u("733-Rejeição: CFOP de operação interna e idDest <> 1 [nItem: 1]")}},
        {"715 its doubled prefix kept", 65, [](TNFe& n) { n.Ide.finNFe = TpcnFinalidadeNFe::fnAjuste; },
         {u("715-Rejeição: Rejeição: NFC-e com finalidade inválida")}},
        {"785 home delivery in a UF that forbids it", 65,
         [](TNFe& n) {
             // Street and carrier are given so that 787 and 786 do not join in. The refusal comes
             // from the list of UFs that the row sets on the validator, which is empty by default.
             n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio;
             n.Dest.EnderDest.xLgr = QStringLiteral("RUA C");
             n.Transp.Transporta.CNPJCPF = kCNPJDest;
             n.Transp.Transporta.xNome = QStringLiteral("ENTREGAS LTDA");
         },
         {u("785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF")},
         [](TNFeValidarRegras& r) { r.UFsSemEntregaDomicilio = {QStringLiteral("SP")}; }},
        {"786 home delivery without carrier", 65,
         [](TNFe& n) {
             n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio;
             // The street is filled to satisfy 787, leaving the absent carrier as the fault.
             n.Dest.EnderDest.xLgr = QStringLiteral("RUA C");
         },
         {u("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador")}},
        // group D
        {"253 key check digit", 55, [](TNFe& n) { n.infNFe.ID[n.infNFe.ID.size() - 1] = n.infNFe.ID.endsWith(u'0') ? u'1' : u'0'; },
         {u("253-Rejeição: Digito Verificador da chave de acesso composta inválida")}},
        {"252 environment of another web service", 55, [](TNFe&) {},
         {u("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
            "ambiente do Web Service)")},
         [](TNFeValidarRegras& r) { r.Ambiente = TZUDaTipoAmbiente::taHomologacao; }},
        {"209 issuer registration", 55, [](TNFe& n) { n.Emit.IE = QStringLiteral("110042490115"); },
         {u("209-Rejeição: IE do emitente inválida ")}},
        {"325 download CPF", 55, [](TNFe& n) { n.autXML.New().CNPJCPF = QStringLiteral("11144477736"); },
         {u("325-Rejeição: CPF autorizado para download inválido")}},
        // group E
        {"777 twice, one per item", 55,
         [](TNFe& n) {
             // The second item shows that a rule on items reports once for each offender, with its
             // own number, instead of stopping at the first.
             item(n, 2, "50.00");
             n.Det[0].Prod.NCM = QStringLiteral("7318");
             n.Det[1].Prod.NCM = QStringLiteral("7318");
             // The new item raises the products from 100 to 150; without this call the header and
             // payment would still show 100 and bring rejections of the totals.
             fecha(n);
         },
         {u("777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]"),
          u("777-Rejeição: Obrigatória a informação do NCM completo [nItem: 2]")}},
        {"528 ICMS not base times rate", 55,
         [](TNFe& n) {
             // 100 at 18 % is 18, so 17 breaks the product. The header is lowered to 17 as well,
             // since otherwise 532 would be reported for the total.
             n.Det[0].Imposto.ICMS.vICMS = 17;
             n.Total.ICMSTot.vICMS = 17;
         },
         {u("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 1]")}},
        {"889 item without GTIN", 55, [](TNFe& n) { n.Det[0].Prod.cEAN.clear(); },
         {u("889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: 1]")}},
        {"725 mended: CFOP 510 is no listed CFOP", 65, [](TNFe& n) { n.Det[0].Prod.CFOP = QStringLiteral("510"); },
         {u("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"725 mended: CFOP 5", 65, [](TNFe& n) { n.Det[0].Prod.CFOP = QStringLiteral("5"); },
         {u("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"725 mended: empty CFOP", 65, [](TNFe& n) { n.Det[0].Prod.CFOP.clear(); },
         {u("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"725 a listed CFOP passes", 65, [](TNFe& n) { n.Det[0].Prod.CFOP = QStringLiteral("5405"); }, {}},
        // group F
        {"772 interstate to the issuer's own UF", 55,
         [](TNFe& n) {
             // The operation claims to be interstate while recipient and delivery place both stay
             // in SP, the issuer's UF. The CFOP is moved to the interstate range so that 733 does
             // not appear.
             n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             n.Det[0].Prod.CFOP = QStringLiteral("6102");
             n.Entrega.UF = QStringLiteral("SP");
         },
         {u("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente")}},
        // group G
        {"564 products total", 55, [](TNFe& n) { n.Total.ICMSTot.vProd = 90; },
         {u("564-Rejeição: Total do Produto / Serviço difere do somatório dos itens")}},
        {"610 within the second tolerance passes", 55, [](TNFe& n) { n.Total.ICMSTot.vNF += d("0.005"); }, {}},
        {"610 document total", 55, [](TNFe& n) { n.Total.ICMSTot.vNF += d("0.02"); },
         {u("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.")}},
        {"610 skipped for an import item", 55,
         [](TNFe& n) {
             // Entry, foreign destination, EX, 9999999 and CFOP 3102 describe one consistent
             // import, so the rules on destination and municipality have nothing to report.
             n.Ide.tpNF = TTipoNFe::tnEntrada;
             n.Ide.idDest = TpcnDestinoOperacao::doExterior;
             n.Dest.CNPJCPF.clear();
             n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
             n.Dest.EnderDest.UF = QStringLiteral("EX");
             n.Dest.EnderDest.cMun = 9999999;
             n.Det[0].Prod.CFOP = QStringLiteral("3102");
             // The items still add up to 100 while the total says 105, a gap that gives 610 on an
             // ordinary note. The payment follows to 105 on the next line so that the payment
             // rules see matching amounts.
             n.Total.ICMSTot.vNF += d("5");
             n.pag[0].vPag = n.Total.ICMSTot.vNF;
         },
         {}},
        // group H
        {"871 twice on a return note", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
             // Satisfies 321, which would otherwise be reported for a return note.
             n.Ide.NFref.New().refNFe = n.infNFe.ID.mid(3);
             n.pag[0].vPag = 50;
             // The payment is split 50 and 50 so that the sum remains 100. Neither part is marked
             // as "no payment", the second by its default, so the rejection comes once per
             // payment.
             n.pag.New().vPag = 50;
         },
         {u("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"),
          u("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento")}},
        {"866 overpaid without change", 55, [](TNFe& n) { n.pag[0].vPag = 120; },
         {u("866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota")}},
        {"899 NFC-e paid with no payment", 65, [](TNFe& n) { n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento; },
         {u("899-Rejeição: Informado incorretamente o campo meio de pagamento")}},
        // every other rule, one fault each (rules whose fault drags in another list both)
        {"701 version below 3.10", 55,
         [](TNFe& n) {
             n.infNFe.Versao = 3.0;
             // An NF-e of the older layout may not carry payments (see 768 at 3.10), so they are
             // removed to leave the version as the fault.
             n.pag.clear();
         },
         {u("701-Rejeição: Versão inválida")}},
        {"504 exit 31 days ahead", 55, [](TNFe& n) { n.Ide.dSaiEnt = kAgora.addDays(31); },
         {u("504-Rejeição: Data de Entrada/Saída posterior ao permitido")}},
        {"505 exit 31 days ago, so also before emission", 55, [](TNFe& n) { n.Ide.dSaiEnt = kAgora.addDays(-31); },
         {u("505-Rejeição: Data de Entrada/Saída anterior ao permitido"),
          u("506-Rejeição: Data de Saída menor que a Data de Emissão")}},
        {"506 exit before emission", 55, [](TNFe& n) { n.Ide.dSaiEnt = n.Ide.dEmi.addSecs(-60); },
         {u("506-Rejeição: Data de Saída menor que a Data de Emissão")}},
        {"710 NF-e with an NFC-e DANFE", 55, [](TNFe& n) { n.Ide.tpImp = TZUDaTipoImpressao::tiNFCe; },
         {u("710-Rejeição: NF-e com formato de DANFE inválido")}},
        {"711 off-line NF-e", 55,
         [](TNFe& n) {
             // A contingency needs a reason and a plausible start: two hours ago is neither in the
             // future (558) nor more than the permitted age (569). The key is rebuilt because the
             // emission code is part of it.
             n.Ide.tpEmis = TZUDaTipoEmissao::teOffLine;
             n.Ide.dhCont = kAgora.addSecs(-7200);
             n.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
             chave(n);
         },
         {u("711-Rejeição: NF-e com contingência off-line em operação não permitida")}},
        {"255 complementary with two references", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
             // The same key twice still counts as two references; the rule looks at the number of
             // entries.
             n.Ide.NFref.New().refNFe = n.infNFe.ID.mid(3);
             n.Ide.NFref.New().refNFe = n.infNFe.ID.mid(3);
         },
         {u("255-Rejeição: NF-e complementar possui mais de uma NF referenciada")}},
        {"794 NF-e with home delivery", 55,
         [](TNFe& n) { n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio; },
         {u("794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio")}},
        {"237 recipient CPF", 55, [](TNFe& n) { n.Dest.CNPJCPF = QStringLiteral("11144477737"); },
         {u("237-Rejeição: CPF do destinatário inválido")}},
        {"721 interstate without recipient number", 55,
         [](TNFe& n) {
             n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             // The recipient keeps name and address and loses just its number. UF, municipality
             // and CFOP are moved to RJ so that the interstate operation is otherwise consistent.
             n.Dest.CNPJCPF.clear();
             n.Dest.EnderDest.UF = QStringLiteral("RJ");
             n.Dest.EnderDest.cMun = kRio;
             n.Det[0].Prod.CFOP = QStringLiteral("6102");
         },
         {u("721-Rejeição: Operação interestadual deve informar CNPJ ou CPF")}},
        {"723 foreign id on a domestic sale not to a consumer", 55,
         [](TNFe& n) {
             n.Dest.idEstrangeiro = QStringLiteral("P12345");
             // limpa marks the buyer as a final consumer, which the rule accepts beside a foreign
             // id, so this has to be undone for the fault to show.
             n.Ide.indFinal = TpcnConsumidorFinal::cfNao;
         },
         {u("723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final")}},
        {"726 recipient without street", 55, [](TNFe& n) { n.Dest.EnderDest.xLgr = QStringLiteral(" "); },
         {u("726-Rejeição: NF-e sem a informação de endereço do destinatário")}},
        {"727 export to a Brazilian UF", 55,
         [](TNFe& n) {
             n.Ide.idDest = TpcnDestinoOperacao::doExterior;
             // Without this the default indIEDest would add 790, as an export to a taxpayer.
             n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
             n.Det[0].Prod.CFOP = QStringLiteral("7102");
         },
         {u("727-Rejeição: Operação com Exterior e UF diferente de EX")}},
        {"771 interstate to EX", 55,
         [](TNFe& n) {
             n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             n.Dest.EnderDest.UF = QStringLiteral("EX");
             // The code that goes with EX, so that 509 does not appear beside 771.
             n.Dest.EnderDest.cMun = 9999999;
             n.Det[0].Prod.CFOP = QStringLiteral("6102");
         },
         {u("771-Rejeição: Operação Interestadual e UF de destino com EX")}},
        {"773 domestic, other UF, not in person", 55,
         [](TNFe& n) {
             n.Dest.EnderDest.UF = QStringLiteral("RJ");
             n.Dest.EnderDest.cMun = kRio;
             // The operation stays domestic with an RJ recipient; the rule speaks of sales that
             // are not in person, so the clean document's in-person flag is replaced.
             n.Ide.indPres = TpcnPresencaComprador::pcInternet;
         },
         {u("773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial")}},
        {"790 export to a taxpayer", 55,
         [](TNFe& n) {
             // indIEDest is deliberately not touched: its default counts as a taxpayer and is the
             // fault here. The remaining fields describe a proper export.
             n.Ide.idDest = TpcnDestinoOperacao::doExterior;
             n.Dest.EnderDest.UF = QStringLiteral("EX");
             n.Dest.EnderDest.cMun = 9999999;
             n.Det[0].Prod.CFOP = QStringLiteral("7102");
         },
         {u("790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS")}},
        {"769 NF-e 4.00 without payments", 55, [](TNFe& n) { n.pag.clear(); },
         {u("769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento")}},
        {"768 NF-e 3.10 with payments", 55, [](TNFe& n) { n.infNFe.Versao = 3.10; },
         {u("768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento")}},
        {"864 in person outside the shop without reference", 55,
         [](TNFe& n) { n.Ide.indPres = TpcnPresencaComprador::pcPresencialForaEstabelecimento; },
         {u("864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF "
            "referenciada")}},
        {"895 invoice discount above its original", 55,
         [](TNFe& n) {
             n.Cobr.Fat.vOrig = 100;
             n.Cobr.Fat.vDesc = 110;
             // 100 less 110 is -10, so the net value agrees with the other two and 902 stays
             // silent.
             n.Cobr.Fat.vLiq = -10;
         },
         {u("895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura")}},
        {"902 net value not original less discount", 55,
         [](TNFe& n) {
             n.Cobr.Fat.vOrig = 100;
             // No discount is given, so the net should be 100. There are no duplicates, and 851 is
             // not expected to compare the net value with an empty list.
             n.Cobr.Fat.vLiq = 90;
         },
         {u("902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto")}},
        {"894 duplicate due before emission (so also before the previous one)", 55,
         [](TNFe& n) {
             n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = 100;
             auto& dp = n.Cobr.Dup.New();
             dp.nDup = QStringLiteral("001");
             // A single duplicate is enough for both messages: 867 is expected although no earlier
             // duplicate exists to compare it with.
             dp.dVenc = n.Ide.dEmi.addDays(-1);
             dp.vDup = 100;
         },
         {u("894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão"),
          u("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
            "anterior")}},
        {"789 NFC-e to a taxpayer", 65, [](TNFe& n) { n.Dest.indIEDest = TindIEDest::inContribuinte; },
         {u("789-Rejeição: NFC-e para destinatário contribuinte de ICMS")}},
        {"705 NFC-e with exit date", 65, [](TNFe& n) { n.Ide.dSaiEnt = n.Ide.dEmi; },
         {u("705-Rejeição: NFC-e com data de entrada/saída")}},
        {"706 NFC-e entry", 65, [](TNFe& n) { n.Ide.tpNF = TTipoNFe::tnEntrada; },
         {u("706-Rejeição: NFC-e para operação de entrada")}},
        {"709 NFC-e with a portrait DANFE", 65, [](TNFe& n) { n.Ide.tpImp = TZUDaTipoImpressao::tiRetrato; },
         {u("709-Rejeição: NFC-e com formato de DANFE inválido")}},
        {"782 NFC-e by SCAN", 65,
         [](TNFe& n) {
             // The document and the validator (tpEmis 3 in this row) name the same contingency, so
             // neither 570 nor 713 is reported.
             n.Ide.tpEmis = TZUDaTipoEmissao::teSCAN;
             chave(n);
         },
         {u("782-Rejeição: NFC-e não é autorizada pelo SCAN")}, [](TNFeValidarRegras& r) { r.tpEmis = 3; }},
        {"783 NFC-e by SVC", 65,
         [](TNFe& n) {
             // Emission code 6 on both sides, for the same reason as in the SCAN case; with the
             // configuration left at 1 the answer would include 570.
             n.Ide.tpEmis = TZUDaTipoEmissao::teSVCAN;
             chave(n);
         },
         {u("783-Rejeição: NFC-e não é autorizada pela SVC")}, [](TNFeValidarRegras& r) { r.tpEmis = 6; }},
        {"716 NFC-e not to a consumer", 65, [](TNFe& n) { n.Ide.indFinal = TpcnConsumidorFinal::cfNao; },
         {u("716-Rejeição: NFC-e em operação não destinada a consumidor final")}},
        {"717 NFC-e on the internet", 65, [](TNFe& n) { n.Ide.indPres = TpcnPresencaComprador::pcInternet; },
         {u("717-Rejeição: NFC-e em operação não presencial")}},
        {"708 NFC-e with a reference", 65, [](TNFe& n) { n.Ide.NFref.New().refNFe = n.infNFe.ID.mid(3); },
         {u("708-Rejeição: NFC-e não pode referenciar documento fiscal")}},
        {"718 NFC-e with substitute registration", 65, [](TNFe& n) { n.Emit.IEST = QStringLiteral("123456"); },
         {u("718-Rejeição: NFC-e não deve informar IE de Substituto Tributário")}},
        {"787 home delivery without address", 65,
         [](TNFe& n) {
             n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio;
             // The carrier is complete, which satisfies 786. The recipient's street stays blank,
             // and that is what 787 objects to.
             n.Transp.Transporta.CNPJCPF = kCNPJDest;
             n.Transp.Transporta.xNome = QStringLiteral("ENTREGAS LTDA");
         },
         {u("787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário")}},
        {"729 NFC-e with recipient registration", 65, [](TNFe& n) { n.Dest.IE = QStringLiteral("110042490114"); },
         {u("729-Rejeição: NFC-e com informação da IE do destinatário")}},
        {"730 NFC-e with SUFRAMA", 65, [](TNFe& n) { n.Dest.ISUF = QStringLiteral("123456789"); },
         {u("730-Rejeição: NFC-e com Inscrição Suframa")}},
        {"753 NFC-e with freight", 65,
         [](TNFe& n) { n.Transp.modFrete = TpcnModalidadeFrete::mfContaEmitente; },
         {u("753-Rejeição: NFC-e com Frete")}},
        {"754 NFC-e with a carrier", 65, [](TNFe& n) { n.Transp.Transporta.xMun = QStringLiteral("SAO PAULO"); },
         {u("754-Rejeição: NFC-e com dados do Transportador")}},
        {"755 NFC-e with transport retention", 65, [](TNFe& n) { n.Transp.retTransp.CFOP = QStringLiteral("5353"); },
         {u("755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte")}},
        {"756 NFC-e with a vehicle", 65, [](TNFe& n) { n.Transp.veicTransp.RNTC = QStringLiteral("12345"); },
         {u("756-Rejeição: NFC-e com dados do veículo de Transporte")}},
        {"757 NFC-e with a trailer", 65, [](TNFe& n) { n.Transp.Reboque.New().placa = QStringLiteral("XYZ9876"); },
         {u("757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte")}},
        {"758 NFC-e with a wagon", 65, [](TNFe& n) { n.Transp.vagao = QStringLiteral("V1"); },
         {u("758-Rejeição: NFC-e com dados do Vagão de Transporte")}},
        {"759 NFC-e with a ferry", 65, [](TNFe& n) { n.Transp.balsa = QStringLiteral("B1"); },
         {u("759-Rejeição: NFC-e com dados da Balsa de Transporte")}},
        {"760 NFC-e with billing", 65, [](TNFe& n) { n.Cobr.Fat.nFat = QStringLiteral("1"); },
         {u("760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)")}},
        {"769 NFC-e without payments, so paid less than the total", 65, [](TNFe& n) { n.pag.clear(); },
         {u("769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento"),
          u("865-Rejeição: Total dos pagamentos menor que o total da nota")}},
        {"762 NFC-e with purchase data", 65, [](TNFe& n) { n.compra.xCont = QStringLiteral(" C1 "); },
         {u("762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)")}},
        {"763 NFC-e with sugar cane", 65, [](TNFe& n) { n.cana.safra = QStringLiteral("2024/2025"); },
         {u("763-Rejeição: NFC-e com dados de aquisição de Cana")}},
        {"270 taxable event municipality digit", 55, [](TNFe& n) { n.Ide.cMunFG = 3550309; },
         {u("270-Rejeição: Código Município do Fato Gerador: dígito inválido")}},
        {"271 taxable event in another UF", 55, [](TNFe& n) { n.Ide.cMunFG = kRio; },
         {u("271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente")}},
        {"570 SVC emission on a normal configuration", 55,
         [](TNFe& n) {
             // The validator stays on normal emission (1) while the document claims an SVC; the
             // next case is the reverse, with the configuration at 6 and the document normal.
             n.Ide.tpEmis = TZUDaTipoEmissao::teSVCAN;
             chave(n);
         },
         {u("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC")}},
        {"713 normal emission on an SVC configuration", 55, [](TNFe&) {},
         {u("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada")},
         [](TNFeValidarRegras& r) { r.tpEmis = 6; }},
        {"370 loose invoice in contingency", 55,
         [](TNFe& n) {
             n.Ide.procEmi = TZUDaProcessoEmissao::peAvulsaFisco;
             n.Ide.tpEmis = TZUDaTipoEmissao::teContingencia;
             // Start and reason are filled in as for a regular contingency, so that the objection
             // is to the combination of loose invoice and emission type.
             n.Ide.dhCont = kAgora.addSecs(-7200);
             n.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
             chave(n);
         },
         {u("370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido")}},
        {"556 normal emission with a justification", 55, [](TNFe& n) { n.Ide.xJust = QStringLiteral("X"); },
         {u("556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal")}},
        {"557 contingency without justification", 55,
         [](TNFe& n) {
             n.Ide.tpEmis = TZUDaTipoEmissao::teContingencia;
             // A valid start without a reason, so 557 stands alone.
             n.Ide.dhCont = kAgora.addSecs(-7200);
             chave(n);
         },
         {u("557-A Justificativa de entrada em contingência deve ser informada")}},
        {"558 contingency entered tomorrow", 55,
         [](TNFe& n) {
             n.Ide.tpEmis = TZUDaTipoEmissao::teContingencia;
             // A day after kAgora, hence later than the moment of reception that the rules are
             // told about.
             n.Ide.dhCont = kAgora.addDays(1);
             n.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
             chave(n);
         },
         {u("558-Rejeição: Data de entrada em contingência posterior a data de recebimento")}},
        {"569 contingency entered 31 days ago", 55,
         [](TNFe& n) {
             n.Ide.tpEmis = TZUDaTipoEmissao::teContingencia;
             // One day beyond thirty. The emission itself stays an hour old, so 228 does not join
             // in.
             n.Ide.dhCont = kAgora.addDays(-31);
             n.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
             chave(n);
         },
         {u("569-Rejeição: Data de entrada em contingência muito atrasada")}},
        {"207 issuer CNPJ", 55,
         [](TNFe& n) {
             n.Emit.CNPJCPF = QStringLiteral("11222333000182");  // the key keeps the good one
         },
         {u("207-Rejeição: CNPJ do emitente inválido")}},
        {"272 issuer municipality digit", 55, [](TNFe& n) { n.Emit.EnderEmit.cMun = 3550309; },
         {u("272-Rejeição: Código Município do Emitente: dígito inválido")}},
        {"273 issuer municipality of another UF", 55, [](TNFe& n) { n.Emit.EnderEmit.cMun = kRio; },
         {u("273-Rejeição: Código Município do Emitente: difere da UF do emitente")},
         [](TNFeValidarRegras& r) { r.CodigoUF = 33; }},
        {"229 issuer without registration", 55, [](TNFe& n) { n.Emit.IE.clear(); },
         {u("229-Rejeição: IE do emitente não informada"), u("209-Rejeição: IE do emitente inválida ")}},
        {"208 recipient CNPJ", 55, [](TNFe& n) { n.Dest.CNPJCPF = QStringLiteral("11444777000162"); },
         {u("208-Rejeição: CNPJ do destinatário inválido")}},
        {"513 foreign pick-up without 9999999", 55,
         [](TNFe& n) {
             // Lower case on purpose: the pick-up rule recognises "ex" as abroad, whereas the
             // delivery rule 515 below does not.
             n.Retirada.UF = QStringLiteral("ex");
             n.Retirada.cMun = 9912345;
         },
         {u("513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"")}},
        {"276 pick-up municipality digit", 55,
         [](TNFe& n) {
             n.Retirada.UF = QStringLiteral("SP");
             n.Retirada.xMun = QStringLiteral("SAO PAULO");
             // Only the last digit is wrong; the leading 35 still belongs to SP, so 277 is not
             // expected as well.
             n.Retirada.cMun = 3550309;
         },
         {u("276-Rejeição: Código Município do Local de Retirada: dígito inválido")}},
        {"277 pick-up municipality of another UF", 55,
         [](TNFe& n) {
             n.Retirada.UF = QStringLiteral("SP");
             n.Retirada.xMun = QStringLiteral("RIO DE JANEIRO");
             // A valid check digit with leading 33 against SP, the counterpart of the case before.
             n.Retirada.cMun = kRio;
         },
         {u("277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada")}},
        {"515 foreign delivery without 9999999", 55,
         [](TNFe& n) {
             n.Entrega.UF = QStringLiteral("EX");
             n.Entrega.cMun = 9912345;
         },
         {u("515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"")}},
        {"515 heeds letter case", 55,
         [](TNFe& n) {
             // The same fields as in the 515 case with the UF in lower case, and nothing at all is
             // reported: neither 515 nor the check-digit rule 278.
             n.Entrega.UF = QStringLiteral("ex");
             n.Entrega.cMun = 9912345;
         },
         {}},
        {"278 delivery municipality digit", 55,
         [](TNFe& n) {
             n.Entrega.UF = QStringLiteral("SP");
             n.Entrega.xMun = QStringLiteral("SAO PAULO");
             // Digit wrong but leading 35 right for SP, so 279 stays silent.
             n.Entrega.cMun = 3550309;
         },
         {u("278-Rejeição: Código Município do Local de Entrega: dígito inválido")}},
        {"279 delivery municipality of another UF", 55,
         [](TNFe& n) {
             n.Entrega.UF = QStringLiteral("SP");
             // Digit right but leading 33 wrong for SP, so 278 stays silent.
             n.Entrega.cMun = kRio;
         },
         {u("279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega")}},
        {"542 carrier CNPJ", 55, [](TNFe& n) { n.Transp.Transporta.CNPJCPF = QStringLiteral("11222333000182"); },
         {u("542-Rejeição: CNPJ do Transportador inválido")}},
        {"543 carrier CPF", 55, [](TNFe& n) { n.Transp.Transporta.CNPJCPF = QStringLiteral("11144477737"); },
         {u("543-Rejeição: CPF do Transportador inválido")}},
        {"559 carrier registration without UF", 55,
         [](TNFe& n) { n.Transp.Transporta.IE = QStringLiteral("110042490114"); },
         {u("559-Rejeição: UF do Transportador não informada"), u("544-Rejeição: IE do Transportador inválida")}},
        {"544 carrier registration", 55,
         [](TNFe& n) {
             // The clean issuer's registration with its last digit raised by one. The UF is given
             // because a registration is judged by its state: in the case before, the good number
             // ending in 114 also gives 544 when no UF accompanies it.
             n.Transp.Transporta.IE = QStringLiteral("110042490115");
             n.Transp.Transporta.UF = QStringLiteral("SP");
         },
         {u("544-Rejeição: IE do Transportador inválida")}},
        {"323 download CNPJ", 55, [](TNFe& n) { n.autXML.New().CNPJCPF = QStringLiteral("11222333000182"); },
         {u("323-Rejeição: CNPJ autorizado para download inválido")}},
        {"383 NFC-e with CSOSN 101", 65, [](TNFe& n) { n.Det[0].Imposto.ICMS.CSOSN = TCSOSNIcms::csosn101; },
         {u("383-Rejeição: NFC-e Item com CSOSN indevido [nItem: 1]")}},
        {"766 NFC-e with CST 10", 65, [](TNFe& n) { n.Det[0].Imposto.ICMS.CST = TCSTIcms::cst10; },
         {u("766-Rejeição: NFC-e Item com CST indevido [nItem: 1]")}},
        {"774 NFC-e item outside the total", 65,
         [](TNFe& n) {
             // A value of zero leaves the totals and the payment right without calling fecha. The
             // fault sits on this second item, so the message must say 2.
             item(n, 2, "0.00");
             n.Det[1].Prod.IndTot = TpcnIndicadorTotal::itNaoSomaTotalNFe;
         },
         {u("774-Rejeição: NFC-e com indicador de item não participante do total [nItem: 2]")}},
        {"736 NFC-e with a new vehicle", 65, [](TNFe& n) { n.Det[0].Prod.veicProd.chassi = QStringLiteral("9BWZZZ377VT004251"); },
         {u("736-Rejeição: NFC-e com grupo de Veículos novos [nItem: 1]")}},
        {"738 NFC-e with a weapon", 65, [](TNFe& n) { n.Det[0].Prod.arma.New().nSerie = QStringLiteral("1"); },
         {u("738-Rejeição: NFC-e com grupo de Armamentos [nItem: 1]")}},
        {"348 NFC-e with RECOPI", 65, [](TNFe& n) { n.Det[0].Prod.nRECOPI = QStringLiteral("20250310123456789012"); },
         {u("348-Rejeição: NFC-e com grupo RECOPI [nItem: 1]")}},
        {"740 NFC-e with CST 51, also a barred CST", 65, [](TNFe& n) { n.Det[0].Imposto.ICMS.CST = TCSTIcms::cst51; },
         {u("766-Rejeição: NFC-e Item com CST indevido [nItem: 1]"),
          u("740-Rejeição: NFC-e com CST 51-Diferimento [nItem: 1]")}},
        {"741 NFC-e with ICMS sharing", 65, [](TNFe& n) { n.Det[0].Imposto.ICMS.CST = TCSTIcms::cstPart10; },
         {u("741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: 1]")}},
        {"742 NFC-e with IPI", 65, [](TNFe& n) { n.Det[0].Imposto.IPI.cEnq = QStringLiteral("999"); },
         {u("742-Rejeição: NFC-e com grupo do IPI [nItem: 1]")}},
        {"743 NFC-e with import tax", 65, [](TNFe& n) { n.Det[0].Imposto.II.vBc = 10; },
         {u("743-Rejeição: NFC-e com grupo do II [nItem: 1]")}},
        {"746 NFC-e with PIS-ST", 65, [](TNFe& n) { n.Det[0].Imposto.PISST.vBc = 10; },
         {u("746-Rejeição: NFC-e com grupo do PIS-ST [nItem: 1]")}},
        {"749 NFC-e with COFINS-ST", 65, [](TNFe& n) { n.Det[0].Imposto.COFINSST.vBC = 10; },
         {u("749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: 1]")}},
        {"625 SUFRAMA relief without SUFRAMA number", 55,
         [](TNFe& n) { n.Det[0].Imposto.ICMS.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiSuframa; },
         {u("625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: 1]")}},
        {"530 ISSQN without municipal registration", 55,
         [](TNFe& n) { n.Det[0].Imposto.ISSQN.cMunFG = kSaoPaulo; },
         {u("530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: 1]")}},
        {"287 ISSQN municipality digit", 55,
         [](TNFe& n) {
             // The municipal registration satisfies 530, leaving the check digit of the ISSQN
             // municipality as the fault.
             n.Emit.IM = QStringLiteral("12345");
             n.Det[0].Imposto.ISSQN.cMunFG = 3550309;
         },
         {u("287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: 1]")}},
        {"611 GTIN check digit, which no prefix check passes", 55,
         [](TNFe& n) {
             // The digits 789100010010 weighted 1,3,1,3... add up to 47, so 3 is the right check
             // digit and 4 fails. A code that fails here also fails the prefix rule, hence two
             // messages. The taxable code is the good one, so its own rules stay silent.
             n.Det[0].Prod.cEAN = QStringLiteral("7891000100104");
             n.Det[0].Prod.cEANTrib = QStringLiteral("7891000100103");
         },
         {u("611-Rejeição: GTIN (cEAN) inválido [nItem: 1]"), u("882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: 1]")}},
        {"882 GTIN prefix", 55,
         [](TNFe& n) {
             // The check digit is right: 3 + 24 + 1 = 28, completed by 2 to 30. That silences 611
             // and leaves the prefix as the fault.
             n.Det[0].Prod.cEAN = QStringLiteral("3810000000002");
             n.Det[0].Prod.cEANTrib = QStringLiteral("7891000100103");
         },
         {u("882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: 1]")}},
        {"885 GTIN without taxable GTIN", 55, [](TNFe& n) { n.Det[0].Prod.cEAN = QStringLiteral("7891000100103"); },
         {u("885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: 1]")}},
        {"612 taxable GTIN check digit, which no prefix check passes", 55,
         [](TNFe& n) {
             // The mirror of the 611 case: the good code moves to cEAN and the bad one to
             // cEANTrib, so the messages are those of the taxable unit.
             n.Det[0].Prod.cEAN = QStringLiteral("7891000100103");
             n.Det[0].Prod.cEANTrib = QStringLiteral("7891000100104");
         },
         {u("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: 1]"),
          u("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: 1]")}},
        {"884 taxable GTIN prefix", 55,
         [](TNFe& n) {
             n.Det[0].Prod.cEAN = QStringLiteral("7891000100103");
             // Good check digit, refused prefix, as in the 882 case but on the taxable unit.
             n.Det[0].Prod.cEANTrib = QStringLiteral("3810000000002");
         },
         {u("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: 1]")}},
        {"886 taxable GTIN without GTIN", 55, [](TNFe& n) { n.Det[0].Prod.cEANTrib = QStringLiteral("7891000100103"); },
         {u("886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: 1]")}},
        {"879 small-scale item without maker", 55,
         [](TNFe& n) { n.Det[0].Prod.indEscala = TpcnIndEscala::ieNaoRelevante; },
         {u("879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante "
            "[nItem: 1]")}},
        {"489 maker CNPJ", 55, [](TNFe& n) { n.Det[0].Prod.CNPJFab = QStringLiteral("11222333000182"); },
         {u("489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: 1]")}},
        {"854 LPG not in KG", 55,
         [](TNFe& n) {
             n.Det[0].Prod.comb.cProdANP = 210203001;
             // A share of 100 satisfies 855 and the product code satisfies 461, so what remains is
             // the unit "UN" set by item().
             n.Det[0].Prod.comb.pGLP = 100;
         },
         {u("854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: 1]")}},
        {"877 made after emission", 55,
         [](TNFe& n) {
             auto& r = n.Det[0].Prod.rastro.New();
             r.nLote = QStringLiteral("L1");
             // One day after emission is also later than kAgora. The expiry comes a day later
             // still, so 870 has nothing to report.
             r.dFab = n.Ide.dEmi.addDays(1);
             r.dVal = n.Ide.dEmi.addDays(2);
         },
         {u("877-Rejeição: Data de fabricação maior que a data de processamento [nItem: 1]")}},
        {"870 expires before it was made", 55,
         [](TNFe& n) {
             auto& r = n.Det[0].Prod.rastro.New();
             r.nLote = QStringLiteral("L1");
             r.dFab = n.Ide.dEmi.addDays(-10);
             // Both dates lie in the past, which satisfies 877; the expiry is ten days before
             // manufacture.
             r.dVal = n.Ide.dEmi.addDays(-20);
         },
         {u("870-Rejeição: Data de validade incompatível com data de fabricação [nItem: 1]")}},
        {"873 medicine without batch", 55,
         [](TNFe& n) { n.Det[0].Prod.med.New().cProdANVISA = QStringLiteral("1234567890123"); },
         {u("873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: 1]")}},
        {"461 LPG shares on another fuel", 55, [](TNFe& n) { n.Det[0].Prod.comb.pGLP = 50; },
         {u("461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP "
            "[nItem: 1]")}},
        {"855 LPG shares not 100", 55,
         [](TNFe& n) {
             n.Det[0].Prod.comb.cProdANP = 210203001;
             // Lower case is accepted as the unit, so 854 does not distinguish "kg" from "KG".
             n.Det[0].Prod.uTrib = QStringLiteral("kg");
             // The other two shares stay at zero, so the sum is 60 instead of 100.
             n.Det[0].Prod.comb.pGLP = 60;
         },
         {u("855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 "
            "[nItem: 1]")}},
        {"531 ICMS base total", 55, [](TNFe& n) { n.Total.ICMSTot.vBC = 90; },
         {u("531-Rejeição: Total da BC ICMS difere do somatório dos itens")}},
        {"532 ICMS total", 55, [](TNFe& n) { n.Total.ICMSTot.vICMS = 17; },
         {u("532-Rejeição: Total do ICMS difere do somatório dos itens")}},
        {"795 relieved ICMS total", 55, [](TNFe& n) { n.Total.ICMSTot.vICMSDeson = 5; },
         {u("795-Rejeição: Total do ICMS desonerado difere do somatório dos itens")}},
        {"533 ICMS-ST base total", 55, [](TNFe& n) { n.Total.ICMSTot.vBCST = 10; },
         {u("533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens")}},
        {"534 ICMS-ST total", 55, [](TNFe& n) { n.Total.ICMSTot.vST = 1; },
         {u("534-Rejeição: Total do ICMS-ST difere do somatório dos itens")}},
        {"535 freight total", 55, [](TNFe& n) { n.Total.ICMSTot.vFrete = 1; },
         {u("535-Rejeição: Total do Frete difere do somatório dos itens")}},
        {"536 insurance total", 55, [](TNFe& n) { n.Total.ICMSTot.vSeg = 1; },
         {u("536-Rejeição: Total do Seguro difere do somatório dos itens")}},
        {"537 discount total", 55, [](TNFe& n) { n.Total.ICMSTot.vDesc = 1; },
         {u("537-Rejeição: Total do Desconto difere do somatório dos itens")}},
        {"601 import tax total", 55, [](TNFe& n) { n.Total.ICMSTot.vII = 1; },
         {u("601-Rejeição: Total do II difere do somatório dos itens")}},
        {"538 IPI total", 55, [](TNFe& n) { n.Total.ICMSTot.vIPI = 1; },
         {u("538-Rejeição: Total do IPI difere do somatório dos itens")}},
        {"602 PIS total", 55, [](TNFe& n) { n.Total.ICMSTot.vPIS = 1; },
         {u("602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS")}},
        {"603 COFINS total", 55, [](TNFe& n) { n.Total.ICMSTot.vCOFINS = 1; },
         {u("603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS")}},
        {"604 other charges total", 55, [](TNFe& n) { n.Total.ICMSTot.vOutro = 1; },
         {u("604-Rejeição: Total do vOutro difere do somatório dos itens")}},
        {"608 service PIS total", 55, [](TNFe& n) { n.Total.ISSQNtot.vPIS = 1; },
         {u("608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN")}},
        {"609 service COFINS total", 55, [](TNFe& n) { n.Total.ISSQNtot.vCOFINS = 1; },
         {u("609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN")}},
        {"861 FCP total", 55, [](TNFe& n) { n.Total.ICMSTot.vFCP = 1; },
         {u("861-Rejeição: Total do FCP difere do somatório dos itens")}},
        {"862 FCP-ST total", 55, [](TNFe& n) { n.Total.ICMSTot.vFCPST = 1; },
         {u("862-Rejeição: Total do FCP ST difere do somatório dos itens")}},
        {"862 not on an NFC-e", 65, [](TNFe& n) { n.Total.ICMSTot.vFCPST = 1; }, {}},
        {"859 FCP-ST retained total", 55, [](TNFe& n) { n.Total.ICMSTot.vFCPSTRet = 1; },
         {u("859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos "
            "itens")}},
        {"863 returned IPI total", 55, [](TNFe& n) { n.Total.ICMSTot.vIPIDevol = 1; },
         {u("863-Rejeição: Total do IPI devolvido difere do somatório dos itens")}},
        {"685 approximate taxes total", 55, [](TNFe& n) { n.Total.ICMSTot.vTotTrib = 1; },
         {u("685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens")}},
        {"610 passes when vNF holds the relieved ICMS", 55,
         [](TNFe& n) {
             n.Det[0].Imposto.ICMS.CST = TCSTIcms::cst20;
             // With products of 100 and 5 relieved, the total could be read as 95. The document
             // keeps 100, that is with the relief still inside, and 610 accepts it. The header
             // repeats the 5 so that 795 agrees.
             n.Det[0].Imposto.ICMS.vICMSDeson = 5;
             n.Total.ICMSTot.vICMSDeson = 5;
         },
         {}},
        {"767 NFC-e 3.10 paid less than its total", 65,
         [](TNFe& n) {
             n.infNFe.Versao = 3.10;
             // Paid 90 of 100. On the older layout the shortfall is reported as 767; the next
             // case, identical but at 4.00, gets 865.
             n.pag[0].vPag = 90;
         },
         {u("767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal")}},
        {"865 NFC-e paid less than its total", 65, [](TNFe& n) { n.pag[0].vPag = 90; },
         {u("865-Rejeição: Total dos pagamentos menor que o total da nota")}},
        {"869 wrong change", 55,
         [](TNFe& n) {
             n.pag[0].vPag = 110;
             // 110 paid for 100 calls for change of 10. Because some change is stated, the answer
             // is 869 and not 866, which is for none.
             n.pag.vTroco = 5;
         },
         {u("869-Rejeição: Valor do troco incorreto")}},
        // where a rule does not run
        {"865 and 899 not on an NF-e", 55,
         [](TNFe& n) {
             // Both faults are rejected on an NFC-e; on this NF-e neither the shortfall of 10 nor
             // the "no payment" mark draws a message.
             n.pag[0].vPag = 90;
             n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento;
         },
         {}},
        {"GTIN rules not below 4.00", 55,
         [](TNFe& n) {
             n.infNFe.Versao = 3.10;
             // An NF-e at 3.10 with payments would give 768.
             n.pag.clear();
             n.Det[0].Prod.cEAN.clear();
             // A blank cEAN and a taxable code with a wrong check digit, which at 4.00 would give
             // 889 and 612.
             n.Det[0].Prod.cEANTrib = QStringLiteral("7891000100104");
         },
         {}},
        {"777 not for a service item", 55,
         [](TNFe& n) {
             // A two-digit NCM would give 777 on goods; "00" marks the item as a service and is
             // accepted.
             n.Det[0].Prod.NCM = QStringLiteral("00");
             n.Total.ICMSTot.vProd = 0;  // a service is no product
             // The 100 moves from products to services, so the document total stays 100 and 610
             // still agrees.
             n.Total.ISSQNtot.vServ = 100;
         },
         {}},
        {"528 not on a complementary note", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
             // Needed because a complementary note without a reference gives 254.
             n.Ide.NFref.New().refNFe = n.infNFe.ID.mid(3);
             // 17 where 100 at 18 % gives 18, the very fault of the 528 case, with the header kept
             // in step on the next line.
             n.Det[0].Imposto.ICMS.vICMS = 17;
             n.Total.ICMSTot.vICMS = 17;
         },
         {}},
        {"772 not when an item is consumed in another UF", 55,
         [](TNFe& n) {
             n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             n.Det[0].Prod.CFOP = QStringLiteral("6102");
             n.Entrega.UF = QStringLiteral("SP");
             // Without this line the document is the 772 case above. Consumption in RJ explains
             // why an interstate sale is delivered in the issuer's own UF.
             n.Det[0].Prod.comb.UFcons = QStringLiteral("RJ");
         },
         {}},
        {"610 leaves ICMS-ST out on direct billing", 55,
         [](TNFe& n) {
             n.Det[0].Imposto.ICMS.CST = TCSTIcms::cst10;
             // Items and header both show 10 of ICMS-ST while the total stays at 100. Direct
             // billing is what keeps the 10 out of the sum; the next case omits this line and is
             // rejected.
             n.Det[0].Prod.veicProd.tpOP = TpcnTipoOperacao::toFaturamentoDireto;
             n.Det[0].Imposto.ICMS.vICMSST = 10;
             n.Total.ICMSTot.vST = 10;
         },
         {}},
        {"610 counts ICMS-ST otherwise", 55,
         [](TNFe& n) {
             // 100 of products plus 10 of ICMS-ST should make 110, but the total still says 100.
             // The header's vST equals the item's, so 534 is silent.
             n.Det[0].Imposto.ICMS.CST = TCSTIcms::cst10;
             n.Det[0].Imposto.ICMS.vICMSST = 10;
             n.Total.ICMSTot.vST = 10;
         },
         {u("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.")}},
    };
    for (const auto& caso : casos) {
        // Names the row in each failure message until the end of this turn of the loop, including
        // failures raised inside valida.
        SCOPED_TRACE(caso.nome);
        // A new document for each row, so no change carries over into the next one.
        TNFe nfe = limpa(caso.modelo);
        caso.quebra(nfe);
        // Compared as std::string so that a failure prints readable text. The number is read after
        // quebra has run, so the heading follows a row that changes it.
        EXPECT_EQ(valida(nfe, caso.ajusta).toStdString(), esperado(nfe.Ide.nNF, caso.mensagens).toStdString());
    }
}

// The header against what each item's group carries: beside a CST 00 item of 30,00 at 18 %, an item of 50,00 whose
// group has no base, with the base and tax the record still holds for it. The authority adds up the groups, so a
// header of 30,00 / 5,40 passes and one of 80,00 / 14,40 is rejected.
TEST(NFeRegras, HeaderTotalsAddWhatTheGroupsCarry)
{
    // One way for an item to be without a base, under the regime that uses it: a CST with the
    // normal regime or a CSOSN with the Simples one, the other being set to its blank value.
    struct Grupo {
        const char* nome;
        TpcnCRT crt;
        TCSTIcms cst;
        TCSOSNIcms csosn;
    };
    using C = TCSTIcms;
    using S = TCSOSNIcms;
    const Grupo grupos[] = {
        {"CST 40", TpcnCRT::crtRegimeNormal, C::cst40, S::csosnVazio},
        {"CST 41", TpcnCRT::crtRegimeNormal, C::cst41, S::csosnVazio},
        {"CST 50", TpcnCRT::crtRegimeNormal, C::cst50, S::csosnVazio},
        {"CST 60", TpcnCRT::crtRegimeNormal, C::cst60, S::csosnVazio},
        {"CSOSN 102", TpcnCRT::crtSimplesNacional, C::cstVazio, S::csosn102},
        {"CSOSN 103", TpcnCRT::crtSimplesNacional, C::cstVazio, S::csosn103},
        {"CSOSN 300", TpcnCRT::crtSimplesNacional, C::cstVazio, S::csosn300},
        {"CSOSN 400", TpcnCRT::crtSimplesNacional, C::cstVazio, S::csosn400},
        {"CSOSN 500", TpcnCRT::crtSimplesNacional, C::cstVazio, S::csosn500},
    };
    for (const Grupo& g : grupos) {
        // Each group is tried with both headers, since a rule that wrongly counted the item would
        // pass one and reject the other.
        for (const bool contaOItem : {false, true}) {
            // The std::string is needed because two C strings cannot be joined with +.
            SCOPED_TRACE(std::string(g.nome) + (contaOItem ? ": header counts the item" : ": header leaves it out"));
            TNFe nfe = limpa(55);
            nfe.Emit.CRT = g.crt;
            // Remove the item of 100 that limpa put in, so that the sums come from the two items
            // below.
            nfe.Det.clear();
            item(nfe, 1, "30.00");
            // item() sets a CST, but under the Simples regime it is the CSOSN that decides the
            // group. Without one that carries a base, the first item's 30,00 would not count
            // either.
            if (g.crt == TpcnCRT::crtSimplesNacional)
                nfe.Det[0].Imposto.ICMS.CSOSN = S::csosn900;  // the Simples group that carries a base
            item(nfe, 2, "50.00");
            // item() has already stored a base of 50,00 and tax of 9,00; they stay in the record
            // and only the group's code changes. Whether they count is what the test is about.
            nfe.Det[1].Imposto.ICMS.CST = g.cst;
            nfe.Det[1].Imposto.ICMS.CSOSN = g.csosn;
            fecha(nfe);  // the record's bases: 80,00 / 14,40
            if (!contaOItem) {
                // 80,00 less the second item's 50,00, and 14,40 less its 9,00. vNF and the payment
                // stay at 80,00, because the item still counts as a product.
                nfe.Total.ICMSTot.vBC = d("30.00");
                nfe.Total.ICMSTot.vICMS = d("5.40");
            }
            // Counting the item puts both header fields out, base and tax, so both rejections are
            // expected, the base first.
            const QStringList rejeicoes = contaOItem ? QStringList {u("531-Rejeição: Total da BC ICMS difere do somatório dos itens"),
                                                                   u("532-Rejeição: Total do ICMS difere do somatório dos itens")}
                                                     : QStringList {};
            EXPECT_EQ(valida(nfe).toStdString(), esperado(nfe.Ide.nNF, rejeicoes).toStdString());
        }
    }
}

// Where the destination state's share may go, and the CFOP's first digit against the destination.
TEST(NFeRegras, DestinationOfTheOperation)
{
    // Turns the clean document into a sale to RJ and leaves the CFOP to the caller, so the same
    // helper serves agreeing and contradicting codes. It touches just the first item.
    const auto outroEstado = [](TNFe& n, const char* cfop) {
        n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
        n.Dest.EnderDest.UF = QStringLiteral("RJ");
        n.Dest.EnderDest.cMun = kRio;
        n.Det[0].Prod.CFOP = QString::fromLatin1(cfop);
    };
    // Describes a consistent export: foreign id in place of the CNPJ, no taxpayer (790), EX with
    // 9999999 (509). The CFOP again comes from the caller.
    const auto exterior = [](TNFe& n, const char* cfop) {
        n.Ide.idDest = TpcnDestinoOperacao::doExterior;
        n.Dest.CNPJCPF.clear();
        n.Dest.idEstrangeiro = QStringLiteral("A123");
        n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
        n.Dest.EnderDest.UF = QStringLiteral("EX");
        n.Dest.EnderDest.cMun = 9999999;
        n.Det[0].Prod.CFOP = QString::fromLatin1(cfop);
    };
    // The share of an interstate sale to a consumer without registration.
    const auto partilha = [](TNFe& n) {
        // The local name hides the function u() inside this lambda. The amounts agree with one
        // another: 100 at 18 % less 12 % gives 6, and the whole of it goes to the destination
        // state.
        auto& u = n.Det[0].Imposto.ICMSUFDest;
        u.vBCUFDest = 100;
        u.pICMSUFDest = 18;
        u.pICMSInter = 12;
        u.pICMSInterPart = 100;
        u.vICMSUFDest = 6;
    };
    // The one combination in this table that may carry the share: interstate, final consumer, no
    // registration. The 695 cases below start from it and take one condition away.
    const auto consumidorDeOutroEstado = [&](TNFe& n) {
        outroEstado(n, "6108");
        n.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
        n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
        partilha(n);
    };
    const QString r695 = u("695-Rejeição: Informado indevidamente o grupo de ICMS para a UF de destino [nItem: 1]");
    // Several rows capture the lambdas above by reference, so the table must not outlive this
    // function; the loop below uses it up before returning.
    const QList<Caso> casos = {
        {"695 interstate sale to a consumer without registration carries the share", 55, consumidorDeOutroEstado, {}},
        {"695 not for a contributor", 55,
         [&](TNFe& n) {
             consumidorDeOutroEstado(n);
             // Must come after the helper, which sets the recipient as a non-taxpayer.
             n.Dest.indIEDest = TindIEDest::inContribuinte;
         },
         {r695}},
        {"695 not for an exempt recipient", 55,
         [&](TNFe& n) {
             consumidorDeOutroEstado(n);
             // Exempt from registration is not the same as being no taxpayer: the share is refused
             // here too.
             n.Dest.indIEDest = TindIEDest::inIsento;
         },
         {r695}},
        {"695 not when the buyer is no final consumer", 55,
         [&](TNFe& n) {
             consumidorDeOutroEstado(n);
             n.Ide.indFinal = TpcnConsumidorFinal::cfNao;
         },
         {r695}},
        {"695 not inside the state", 55,
         [&](TNFe& n) {
             n.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
             // Consumer and registration satisfy the rule, and the SP recipient with CFOP 5102 is
             // left as it was, so the operation inside the state is the reason for the refusal.
             n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
             partilha(n);
         },
         {r695}},
        {"695 never on an NFC-e, whatever the customer's state", 65,
         [&](TNFe& n) {
             // The customer lives in RJ, yet the operation stays domestic as an NFC-e requires.
             // The address alone does not make the share admissible.
             n.Dest.EnderDest.UF = QStringLiteral("RJ");
             n.Dest.EnderDest.cMun = kRio;
             partilha(n);
         },
         {r695}},
        {"733 a CFOP of inside the state on an interstate note", 55, [&](TNFe& n) { outroEstado(n, "5102"); },
         {u("733-Rejeição: CFOP de operação interna e idDest <> 1 [nItem: 1]")}},
        {"733 a CFOP of inside the state on an export", 55, [&](TNFe& n) { exterior(n, "5102"); },
         {u("733-Rejeição: CFOP de operação interna e idDest <> 1 [nItem: 1]")}},
        {"732 an interstate CFOP inside the state", 55, [](TNFe& n) { n.Det[0].Prod.CFOP = QStringLiteral("6102"); },
         {u("732-Rejeição: CFOP de operação interestadual e idDest <> 2 [nItem: 1]")}},
        {"731 an export CFOP on an interstate note", 55, [&](TNFe& n) { outroEstado(n, "7102"); },
         {u("731-Rejeição: CFOP de operação com Exterior e idDest <> 3 [nItem: 1]")}},
        {"733 an entry CFOP of inside the state on an interstate entry", 55,
         [&](TNFe& n) {
             // For entries a first digit of 1 means inside the state, as 5 does for exits, so 1202
             // on an interstate note is refused with the same message.
             n.Ide.tpNF = TTipoNFe::tnEntrada;
             outroEstado(n, "1202");
         },
         {u("733-Rejeição: CFOP de operação interna e idDest <> 1 [nItem: 1]")}},
        {"CFOP and destination agreeing pass", 55,
         [&](TNFe& n) {
             outroEstado(n, "6102");
             // A second item of zero value lets another interstate code be tried without touching
             // the totals. Both begin with 6, which is what has to match the destination.
             item(n, 2, "0.00");
             n.Det[1].Prod.CFOP = QStringLiteral("6403");
         },
         {}},
        {"an export with its CFOP passes", 55, [&](TNFe& n) { exterior(n, "7102"); }, {}},
        {"725 an NFC-e item under substitution takes 5405, not 5403", 65,
         [](TNFe& n) { n.Det[0].Prod.CFOP = QStringLiteral("5403"); },
         {u("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"725 names the item that breaks it", 65,
         [](TNFe& n) {
             item(n, 2, "0.00");
             // The first item keeps the accepted 5102, so the message must carry the number 2; a
             // rule that reported the first item would fail here.
             n.Det[1].Prod.CFOP = QStringLiteral("5403");
         },
         {u("725-Rejeição: NFC-e com CFOP inválido [nItem: 2]")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TNFe nfe = limpa(caso.modelo);
        caso.quebra(nfe);
        EXPECT_EQ(valida(nfe, caso.ajusta).toStdString(), esperado(nfe.Ide.nNF, caso.mensagens).toStdString());
    }
}

// Validar may be called again on the same object and must rebuild its text instead of adding to
// it; otherwise the heading and the message would appear twice after the second call.
TEST(NFeRegras, SecondRunStartsFresh)
{
    TNFe nfe = limpa(55);
    // One known fault, so that there is a text that could be doubled. With a clean document both
    // runs would be empty and prove nothing.
    nfe.Dest.xNome.clear();
    // Built here and not through valida, because the same object has to survive both runs.
    TNFeValidarRegras regras(nfe);
    regras.CodigoUF = 35;
    EXPECT_FALSE(regras.Validar(kAgora));
    // A copy, not a reference: Erros() returns the member that the second run writes again, and a
    // reference would compare that member with itself.
    const QString primeira = regras.Erros();
    EXPECT_FALSE(regras.Validar(kAgora));
    EXPECT_EQ(regras.Erros(), primeira);
    // Also fixes the content, so two equal but wrong texts do not pass.
    EXPECT_EQ(primeira, esperado(nfe.Ide.nNF, {u("724-Rejeição: NF-e sem o nome do destinatário")}));
}

// Checks the comparison by itself, including its sign, apart from the rules.
TEST(NFeRegras, ToleranceComparison)
{
    struct Linha {
        const char *a, *b, *tol;
        int esperado;
    };
    // The second and third rows have the same difference of 0.005: within 0.009 it counts as
    // equal, beyond 0.001 it gives 1. The last row, 99.99 against 100.00, differs by -0.01 and
    // gives -1, so the sign is that of A less B.
    const Linha linhas[] = {{"100.00", "100.00", "0.001", 0}, {"100.005", "100.00", "0.009", 0},
                            {"100.005", "100.00", "0.001", 1}, {"99.99", "100.00", "0.001", -1}};
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.a);
        EXPECT_EQ(CompararComTolerancia(d(l.a), d(l.b), d(l.tol)), l.esperado);
    }
}
