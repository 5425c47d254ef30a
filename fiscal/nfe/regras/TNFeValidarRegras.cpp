// The rejection rules as one table of rows in the authority's order; each row a small predicate over the record.
#include "fiscal/nfe/regras/TNFeValidarRegras.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "platform/text/Digits.h"

#include <algorithm>
#include <optional>

namespace kiv::fiscal::nfe {

using platform::Decimal;

// Takes the absolute difference, rounds it to nine places and reports a side when it is strictly
// greater than the tolerance; otherwise the amounts count as equal. With a tolerance of 0.001,
// 10.001 against 10.000 gives 0, 10.002 against 10.000 gives 1, and the reverse order gives -1.
int CompararComTolerancia(const Decimal& A, const Decimal& B, const Decimal& tolerancia)
{
    // Rounding comes before the comparison, so residue beyond the ninth place cannot push a
    // difference that equals the tolerance over the limit.
    const Decimal diferenca = (A - B).abs().round(9);
    if (diferenca > tolerancia)
        return A >= B ? 1 : -1;
    // A difference exactly equal to the tolerance ends here too, since the test above is strict.
    return 0;
}

namespace {

// Margin shared by the amount helpers below. It is parsed from text, so the value does not pass
// through a binary floating-point literal. A gap of one cent is ten times this margin and is
// therefore reported.
const Decimal kTol = Decimal::parse(u"0.001");

// Tells Validar how often a row runs and which indexes it may use. Documento runs once; Duplicata,
// AutXML and Pagamento run once per entry of a list of the document; Item runs once per item;
// Rastro and Med run once per entry of a list inside the current item.
enum class Escopo { Documento, Duplicata, AutXML, Item, Rastro, Med, Pagamento };

// Running totals built by somaItem, one item at a time. They are complete once the last item has
// been processed, which is why the rows that read them stand after the item rows in the table.
struct Somas {
    // These grow with every item, whether or not the item counts towards the document total.
    Decimal vTotTrib, vFrete, vSeg, vDesc, vOutro, vII, vIPI, vIPIDevol, vICMSDeson;
    // PIS and COFINS are split by servico: a service item feeds the first pair, another item the
    // second pair. The two pairs are checked against different total groups of the document.
    Decimal vPISServ, vCOFINSServ, vPIS, vCOFINS;
    // These grow just for items whose IndTot says they take part in the total; vPISST, vCOFINSST
    // and vProd have a further condition each in somaItem.
    Decimal vBC, vICMS, vBCST, vST, vFCP, vFCPST, vFCPSTRet, vICMSMonoReten, vPISST, vCOFINSST, vProd;
};

// Everything a predicate may look at: the record, the settings, the moment of the check, the
// current position and what the items have added up to. Validar fills it by position, so adding or
// reordering fields means changing that initializer as well.
struct Contexto {
    // Held by reference, so the predicates read the record itself and it has to stay in place for
    // the whole run.
    const TNFe& nfe;
    // Source of the settings that describe the receiving side: CodigoUF, Ambiente, tpEmis and
    // UFsSemEntregaDomicilio.
    const TNFeValidarRegras& regras;
    // One instant for the whole run, so that every date rule measures against the same clock.
    QDateTime agora;
    // Zero-based index into Det, and -1 while no item is being processed. It differs from nItem,
    // the number printed in the messages.
    int item = -1;
    // Zero-based index into the list named by the scope of the running row, and -1 outside such a
    // row. The same number means an instalment in one row and a payment in another, so a predicate
    // must use it with the list of its own scope.
    int entrada = -1;
    Somas somas;
    // Set by somaItem when an item of a version 4 document names a UFcons different from the
    // issuer's UF. One such item is enough, and it switches rule 772 off.
    bool outraUFConsumo = false;
    // Set by a single item with direct invoicing; it changes the formula of totalCalculado for the
    // whole document.
    bool faturamentoDireto = false;
    // Set by a single item whose CFOP starts with 3; rule 610 is then skipped for the whole
    // document.
    bool importacao = false;

    // Valid just while item holds a real index. A Documento, Duplicata, AutXML or Pagamento row
    // must not call this or the three shortcuts below, because item is -1 there.
    [[nodiscard]] const TDetCollectionItem& det() const { return nfe.Det.at(item); }
    [[nodiscard]] const TProd& prod() const { return det().Prod; }
    [[nodiscard]] const TImposto& imp() const { return det().Imposto; }
    [[nodiscard]] const TICMS& icms() const { return det().Imposto.ICMS; }
};

using Pred = bool (*)(const Contexto&);

// One row of the table. Captureless lambdas convert to the plain function pointers used here, so a
// row carries no state and everything it needs has to come through Contexto.
struct Regra {
    int codigo;
    char grupo;
    // Must match what the predicates read: a row using dup needs Duplicata, a row using prod needs
    // one of the three item scopes.
    Escopo escopo;
    Pred quando;  // null: always
    // Returns true when the document is to be rejected. It is called after quando has accepted the
    // row, so it may rely on what quando checked.
    Pred falha;
    // UTF-8 text. In rows of the item scopes it ends with an open "[nItem: ", which Validar
    // completes with the number and the closing bracket; a new item row has to end the same way.
    const char* mensagem;
};

// ---- helpers -------------------------------------------------------------------------------

bool difere(const Decimal& a, const Decimal& b) { return CompararComTolerancia(a, b, kTol) != 0; }
// True when a is above b by more than 0.001, so 50.001 does not exceed 50.000 but 50.01 does.
bool excede(const Decimal& a, const Decimal& b) { return CompararComTolerancia(a, b, kTol) > 0; }
// Mirror of excede: true when a is below b by more than 0.001.
bool abaixo(const Decimal& a, const Decimal& b) { return CompararComTolerancia(a, b, kTol) < 0; }
// Treats an amount as filled in when it is above zero by more than the margin. Zero, 0.001 and
// negative amounts all count as absent.
bool presente(const Decimal& a) { return excede(a, Decimal()); }
// Text made of blanks counts as empty, here and in vazio, which is the exact opposite.
bool cheio(const QString& s) { return !s.trimmed().isEmpty(); }
bool vazio(const QString& s) { return s.trimmed().isEmpty(); }
bool igualSemCaixa(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
// Ignores case but does not trim, so "ex" matches and a value with surrounding blanks does not.
bool ehEX(const QString& uf) { return igualSemCaixa(uf, QStringLiteral("EX")); }
bool dataVazia(const QDateTime& d) { return !d.isValid(); }

// Letters and digits, upper-cased (CNPJ numbers may hold letters).
QString letrasEDigitos(const QString& s)
{
    // Drops punctuation, so the length of the result tells the kind of number: "12.ab-3" becomes
    // "12AB3", five characters. The rules use it to decide between the CPF check and the CNPJ
    // check.
    QString r;
    // isLetterOrNumber also accepts letters and digits of other alphabets; the limit of 128 keeps
    // just the ASCII ones.
    for (const QChar c : s)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            r += c.toUpper();
    // Empty when the input holds no ASCII letter or digit, so callers see a size of 0.
    return r;
}

// Finds the numeric code by trying each candidate against CodigoUFToSigla, ignoring case. It is a
// reverse lookup, so the code list stays in one place.
int codigoUF(const QString& sigla)
{
    // The empty test keeps a blank abbreviation from matching a number for which the lookup might
    // give no text.
    for (int c = 11; c <= 53; ++c)
        if (!sigla.isEmpty() && CodigoUFToSigla(c).compare(sigla, Qt::CaseInsensitive) == 0)
            return c;
    // Zero means not found. Callers compare it with a two-digit prefix, so an unknown abbreviation
    // shows up as a difference from any real municipality code.
    return 0;
}

// The first two digits of a code (0 when it has fewer or is no number).
int doisPrimeiros(int codigo) { return QString::number(codigo).left(2).toInt(); }

// Positive when ate is later than de. Qt returns 0 if either date is invalid, so a missing date
// never looks more than thirty days old in the rules that use this.
qint64 segundos(const QDateTime& de, const QDateTime& ate) { return de.secsTo(ate); }
// 30 times 86400 is 2,592,000 seconds. The rules test for strictly more, so exactly thirty days
// still passes.
constexpr qint64 k30Dias = 30LL * 86400;

// Null dates read as the oldest date, as an unset date of the layout does.
bool anterior(const QDateTime& a, const QDateTime& b)
{
    // An unset date comes before a set one, while two unset dates are not before each other.
    if (!a.isValid())
        return b.isValid();
    // With a set and b unset the answer is false, since nothing comes before the oldest date.
    return b.isValid() && a < b;
}
// Compares whole days: an instalment due on the day of issue is not earlier, whatever the time of
// issue.
bool dataAnterior(const QDateTime& a, const QDate& b)
{
    // An unset date counts as earlier than a valid day, which lets the due date rules report a
    // missing date and an early date with one test.
    if (!a.isValid())
        return b.isValid();
    return a.date() < b;
}

// This and the predicates that follow have the signature of Pred, so they can stand in the quando
// column as well as be called from other predicates.
bool modelo55(const Contexto& c) { return c.nfe.Ide.modelo == 55; }
bool modelo65(const Contexto& c) { return c.nfe.Ide.modelo == 65; }
// The small margin accepts a version 4.00 that floating point holds a hair below 4.
bool v4(const Contexto& c) { return c.nfe.infNFe.Versao >= 4.0 - 1e-9; }
bool finNormalOuCompl(const Contexto& c)
{
    return c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnNormal || c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnComplementar;
}
// The b55 predicates build on each other: model 55 in version 4, then with normal or complementary
// purpose, then with at least one instalment.
bool b55v4(const Contexto& c) { return modelo55(c) && v4(c); }
bool b55v4Fin(const Contexto& c) { return b55v4(c) && finNormalOuCompl(c); }
// The check for instalments keeps rule 851 from running on an empty list, where a sum of 0 would
// fall short of any invoice amount.
bool b55v4FinComDup(const Contexto& c) { return b55v4Fin(c) && !c.nfe.Cobr.Dup.isEmpty(); }

// Decides whether an item is a service. Rule 777 and somaItem both rely on it, so a change here
// moves the NCM rule and the PIS, COFINS and product totals together.
bool servico(const TDetCollectionItem& d)
{
    // Either sign is enough: the NCM "00" or a filled service list code.
    return igualSemCaixa(d.Prod.NCM.trimmed(), QStringLiteral("00")) || cheio(d.Imposto.ISSQN.cListServ);
}
bool naoServico(const Contexto& c) { return !servico(c.det()); }
bool itemV4(const Contexto& c) { return v4(c); }

// True for a real code. The literal "SEM GTIN" counts as not informed, so the check digit and
// prefix rules leave it alone; rule 889 tests for blank text instead and therefore accepts it.
bool gtinInformado(const QString& g)
{
    const QString t = g.trimmed();
    return !t.isEmpty() && !igualSemCaixa(t, QStringLiteral("SEM GTIN"));
}

// The emission types that belong to a contingency service. Rule 570 rejects them when the service
// being addressed is the normal one, with tpEmis 1.
bool tpEmisContingenciaSVC(TZUDaTipoEmissao t)
{
    return t == TZUDaTipoEmissao::teSCAN || t == TZUDaTipoEmissao::teSVCAN || t == TZUDaTipoEmissao::teSVCRS;
}

// Membership test over a short list written in the row itself, compared by value.
bool cstEm(TCSTIcms cst, std::initializer_list<TCSTIcms> lista) { return std::find(lista.begin(), lista.end(), cst) != lista.end(); }

// Gives the single referenced document of a complementary note, or null in any other case. The
// callers must test for null; no reference and several references are reported by rules 254 and
// 255.
const TNFrefCollectionItem* refUnica(const Contexto& c)
{
    // The size test comes before at(0), which needs a non-empty list. The pointer leads into the
    // record and is not owned by the caller.
    return c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnComplementar && c.nfe.Ide.NFref.size() == 1 ? &c.nfe.Ide.NFref.at(0)
                                                                                                  : nullptr;
}

// One list for rule 725 and for cfopAceitoNaNfce, so that code asking in advance gets the same
// answer as the validation.
const QStringList& cfopsNFCe()
{
    // Built on the first call and kept, so the list is ready whenever it is asked for, whatever
    // the initialization order of other globals.
    static const QStringList lista = {QStringLiteral("5101"), QStringLiteral("5102"), QStringLiteral("5103"),
                                      QStringLiteral("5104"), QStringLiteral("5115"), QStringLiteral("5405"),
                                      QStringLiteral("5656"), QStringLiteral("5667"), QStringLiteral("5933"),
                                      QStringLiteral("5949")};
    return lista;
}

// The destination a CFOP's first digit stands for: 1 and 5 inside the state, 2 and 6 another state, 3 and 7 abroad.
std::optional<TpcnDestinoOperacao> destinoDoCfop(const QString& cfop)
{
    // A code without digits gives an empty text, which toInt turns into 0 and the default branch
    // answers.
    switch (platform::digitsOf(cfop).left(1).toInt()) {
    case 1: case 5: return TpcnDestinoOperacao::doInterna;
    case 2: case 6: return TpcnDestinoOperacao::doInterestadual;
    case 3: case 7: return TpcnDestinoOperacao::doExterior;
    // No destination at all, which is different from a wrong one: the comparison in
    // cfopDestinoDiverge is then false and no row reports the item.
    default: return std::nullopt;
    }
}
// Serves rules 731, 732 and 733, each with its own destination. CFOP 6102 on a document with
// idDest doInterna is reported by 732 alone, because the first digit maps to one destination and
// the other two rows do not match it.
bool cfopDestinoDiverge(const Contexto& c, TpcnDestinoOperacao destino)
{
    // An empty optional compares unequal to any value, so unknown codes stop at the first test.
    return destinoDoCfop(c.prod().CFOP) == destino && c.nfe.Ide.idDest != destino;
}

// Local (pick-up or delivery) municipality rules.
bool municipioInvalido(const TLocal& l) { return !ehEX(l.UF) && cheio(l.xMun) && !ValidarCodigoMunicipio(l.cMun); }
// Compares the state prefix of the municipality code with the UF. For EX the expected prefix is
// 99, which 9999999 satisfies.
bool municipioDifereUF(const TLocal& l)
{
    // With no UF or no code there is nothing to compare, so an omitted pick-up or delivery place
    // passes.
    if (vazio(l.UF) || l.cMun <= 0)
        return false;
    return doisPrimeiros(l.cMun) != (ehEX(l.UF) ? 99 : codigoUF(l.UF));
}

// The computed total of the document.
Decimal totalCalculado(const Contexto& c)
{
    // Works from the item sums, so it is meaningful after the last somaItem. Products 100, freight
    // 10, IPI 5, ST 8 and discount 3 give 120; with direct invoicing the ST is left out and the
    // result is 112.
    const Somas& s = c.somas;
    // The service value comes from the document's own ISSQN total, because somaItem normally
    // leaves the price of service items out of vProd.
    Decimal n = s.vProd + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + c.nfe.Total.ISSQNtot.vServ + s.vPISST
                + s.vCOFINSST;
    // One direct-invoicing item is enough to leave these four sums out for the whole document.
    if (!c.faturamentoDireto)
        n = n + s.vST + s.vFCPST + s.vICMSMonoReten + s.vIPIDevol;
    // The exempted ICMS is deducted like a discount; rule 610 also accepts a total where it was
    // not deducted.
    return n - (s.vDesc + s.vICMSDeson);
}

// Adds vPag of each payment without taking off the change; rules that need the net amount subtract
// vTroco themselves. No payments give 0.
Decimal somaPagamentos(const Contexto& c)
{
    Decimal p;
    for (const auto& pg : c.nfe.pag)
        p += pg.vPag;
    return p;
}

// For Duplicata rows, where entrada is an index into this list. In a Documento row entrada is -1
// and the call would be out of range.
const TDupCollectionItem& dup(const Contexto& c) { return c.nfe.Cobr.Dup.at(c.entrada); }

// ---- the rules -----------------------------------------------------------------------------

using E = Escopo;

// Row order is behaviour. Messages come out in this order, and groups F, G and H follow the items
// because the sums and flags are complete by then. All rows of the item scopes must stay in one
// unbroken block: Validar adds up the items once per block, so a second block would double the
// totals. Adjacent rows of one list scope are run together for each entry.
const Regra kRegras[] = {
    // group A
    {226, 'A', E::Documento, nullptr,
     [](const Contexto& c) {
         // Compares the state prefix of the issuer's municipality with the configured CodigoUF as
         // text, so a municipality code left at 0 differs as well.
         return QString::number(c.nfe.Emit.EnderEmit.cMun).left(2).compare(QString::number(c.regras.CodigoUF),
                                                                           Qt::CaseInsensitive)
                != 0;
     },
     "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
    {228, 'A', E::Documento, nullptr,
     [](const Contexto& c) { return segundos(c.nfe.Ide.dEmi, c.agora) > k30Dias; },
     "228-Rejeição: Data de Emissão muito atrasada"},
    {701, 'A', E::Documento, nullptr, [](const Contexto& c) { return c.nfe.infNFe.Versao < 3.10 - 1e-9; },
     "701-Rejeição: Versão inválida"},
    {703, 'A', E::Documento, nullptr, [](const Contexto& c) { return c.nfe.Ide.dEmi > c.agora.addSecs(5 * 60); },
     "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"},
    {897, 'A', E::Documento, nullptr,
     [](const Contexto& c) { return !CodigoNumericoValido(c.nfe.Ide.cNF, c.nfe.Ide.nNF, 8); },
     "897-Rejeição: Código numérico em formato inválido "},

    // group B (model 55)
    {321, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // A key given on any item satisfies the rule, so a return may name its original documents
         // per item instead of in NFref.
         for (const auto& d : c.nfe.Det)
             if (!d.DFeReferenciado.chaveAcesso.isEmpty())
                 return false;
         return c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnDevolucao && c.nfe.Ide.NFref.isEmpty();
     },
     "321-Rejeição: NF-e devolução não possui NF referenciada"},
    {504, 'B', E::Documento, modelo55,
     [](const Contexto& c) { return !dataVazia(c.nfe.Ide.dSaiEnt) && segundos(c.agora, c.nfe.Ide.dSaiEnt) > k30Dias; },
     "504-Rejeição: Data de Entrada/Saída posterior ao permitido"},
    {505, 'B', E::Documento, modelo55,
     [](const Contexto& c) { return !dataVazia(c.nfe.Ide.dSaiEnt) && segundos(c.nfe.Ide.dSaiEnt, c.agora) > k30Dias; },
     "505-Rejeição: Data de Entrada/Saída anterior ao permitido"},
    {506, 'B', E::Documento, modelo55,
     [](const Contexto& c) { return !dataVazia(c.nfe.Ide.dSaiEnt) && c.nfe.Ide.dSaiEnt < c.nfe.Ide.dEmi; },
     "506-Rejeição: Data de Saída menor que a Data de Emissão"},
    {710, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // The mirror of rule 709: these two print formats are the ones model 65 must use.
         return c.nfe.Ide.tpImp == TZUDaTipoImpressao::tiNFCe || c.nfe.Ide.tpImp == TZUDaTipoImpressao::tiMsgEletronica;
     },
     "710-Rejeição: NF-e com formato de DANFE inválido"},
    {711, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // Off-line emission is tolerated in model 55 with one print format; the pair of
         // conditions rejects every other.
         return c.nfe.Ide.tpEmis == TZUDaTipoEmissao::teOffLine
                && c.nfe.Ide.tpImp != TZUDaTipoImpressao::tiSimplificadoTipo2;
     },
     "711-Rejeição: NF-e com contingência off-line em operação não permitida"},
    {254, 'B', E::Documento, modelo55,
     [](const Contexto& c) { return c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnComplementar && c.nfe.Ide.NFref.isEmpty(); },
     "254-Rejeição: NF-e complementar não possui NF referenciada"},
    {255, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // Together with 254 this leaves exactly one reference as the accepted case, the one
         // refUnica returns.
         return c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnComplementar && c.nfe.Ide.NFref.size() > 1;
     },
     "255-Rejeição: NF-e complementar possui mais de uma NF referenciada"},
    {269, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         const auto* r = refUnica(c);
         // Without exactly one reference the comparison does not apply and the row stays silent.
         if (!r)
             return false;
         // RefNF takes precedence: when its CNPJ is filled, that comparison decides and RefNFP is
         // not looked at.
         if (!r->RefNF.CNPJ.isEmpty())
             return !igualSemCaixa(r->RefNF.CNPJ, c.nfe.Emit.CNPJCPF);
         // With both identifications empty the rule passes, since there is nothing to compare with
         // the issuer.
         return !r->RefNFP.CNPJCPF.isEmpty() && !igualSemCaixa(r->RefNFP.CNPJCPF, c.nfe.Emit.CNPJCPF);
     },
     "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"},
    {678, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         const auto* r = refUnica(c);
         if (!r)
             return false;
         // The reference carries a numeric state code, so the issuer's abbreviation is converted
         // first.
         const int uf = codigoUF(c.nfe.Emit.EnderEmit.UF);
         // A number above 0 marks which kind of reference was filled in, again with RefNF before
         // RefNFP.
         if (r->RefNF.nNF > 0)
             return r->RefNF.cUF != uf;
         return r->RefNFP.nNF > 0 && r->RefNFP.cUF != uf;
     },
     "678-Rejeição: NF referenciada com UF diferente da NF-e complementar"},
    {794, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         return c.nfe.Ide.indPres == TpcnPresencaComprador::pcEntregaDomicilio
                && c.nfe.Ide.tpImp != TZUDaTipoImpressao::tiSimplificadoTipo2;
     },
     "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"},
    {237, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // Eleven characters or fewer after cleaning are taken as a CPF, and longer numbers are
         // left to rule 208. A blank field passes here; rule 721 demands it for interstate
         // operations.
         const QString d = letrasEDigitos(c.nfe.Dest.CNPJCPF.trimmed());
         // The length is measured on the cleaned text, while the validator receives the field as
         // it was given.
         return !d.isEmpty() && d.size() <= 11 && !CPFValido(c.nfe.Dest.CNPJCPF);
     },
     "237-Rejeição: CPF do destinatário inválido"},
    {721, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         return c.nfe.Ide.idDest == TpcnDestinoOperacao::doInterestadual && vazio(c.nfe.Dest.CNPJCPF);
     },
     "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"},
    {723, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // A foreign identification inside the state is accepted for a final consumer, so the
         // three conditions have to hold together.
         return c.nfe.Ide.idDest == TpcnDestinoOperacao::doInterna && cheio(c.nfe.Dest.idEstrangeiro)
                && c.nfe.Ide.indFinal != TpcnConsumidorFinal::cfConsumidorFinal;
     },
     "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final"},
    {724, 'B', E::Documento, modelo55, [](const Contexto& c) { return vazio(c.nfe.Dest.xNome); },
     "724-Rejeição: NF-e sem o nome do destinatário"},
    {726, 'B', E::Documento, modelo55, [](const Contexto& c) { return vazio(c.nfe.Dest.EnderDest.xLgr); },
     "726-Rejeição: NF-e sem a informação de endereço do destinatário"},
    // The authority's 509 is the foreign recipient whose municipality is not 9999999; an invalid
    // municipality of a Brazilian recipient gets the authority's own text for that case (274).
    {509, 'B', E::Documento, modelo55,
     [](const Contexto& c) { return ehEX(c.nfe.Dest.EnderDest.UF) && c.nfe.Dest.EnderDest.cMun != 9999999; },
     "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior"},
    {274, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // A recipient abroad is left to rule 509, so one wrong municipality does not produce both
         // messages.
         return !ehEX(c.nfe.Dest.EnderDest.UF) && !ValidarCodigoMunicipio(c.nfe.Dest.EnderDest.cMun);
     },
     "274-Rejeição: Código Município do Destinatário: dígito inválido"},
    {727, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // Pairs with 771 below: destination abroad requires EX, and an interstate destination
         // forbids it.
         return c.nfe.Ide.idDest == TpcnDestinoOperacao::doExterior && !ehEX(c.nfe.Dest.EnderDest.UF);
     },
     "727-Rejeição: Operação com Exterior e UF diferente de EX"},
    {771, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         return c.nfe.Ide.idDest == TpcnDestinoOperacao::doInterestadual && ehEX(c.nfe.Dest.EnderDest.UF);
     },
     "771-Rejeição: Operação Interestadual e UF de destino com EX"},
    {773, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         // A buyer from another state who is physically present still makes an internal operation,
         // hence the last condition.
         return c.nfe.Ide.idDest == TpcnDestinoOperacao::doInterna
                && !igualSemCaixa(c.nfe.Dest.EnderDest.UF, c.nfe.Emit.EnderEmit.UF)
                && c.nfe.Ide.indPres != TpcnPresencaComprador::pcPresencial;
     },
     "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial"},
    {790, 'B', E::Documento, modelo55,
     [](const Contexto& c) {
         return c.nfe.Ide.idDest == TpcnDestinoOperacao::doExterior
                && c.nfe.Dest.indIEDest != TindIEDest::inNaoContribuinte;
     },
     "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"},
    {769, 'B', E::Documento, modelo55, [](const Contexto& c) { return v4(c) && c.nfe.pag.isEmpty(); },
     "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"},
    {768, 'B', E::Documento, modelo55, [](const Contexto& c) { return !v4(c) && !c.nfe.pag.isEmpty(); },
     "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"},
    {864, 'B', E::Documento, b55v4,
     [](const Contexto& c) {
         return c.nfe.Ide.indPres == TpcnPresencaComprador::pcPresencialForaEstabelecimento && c.nfe.Ide.NFref.isEmpty();
     },
     "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF "
     "referenciada"},
    {868, 'B', E::Documento, b55v4,
     [](const Contexto& c) {
         const auto& v = c.nfe.Transp.veicTransp;
         // Any one filled vehicle field or one trailer is enough to trigger the rule, even if the
         // rest of the group is blank.
         return c.nfe.Ide.idDest == TpcnDestinoOperacao::doInterestadual
                && (cheio(v.placa) || cheio(v.UF) || cheio(v.RNTC) || !c.nfe.Transp.Reboque.isEmpty());
     },
     "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"},
    {895, 'B', E::Documento, b55v4Fin,
     [](const Contexto& c) { return excede(c.nfe.Cobr.Fat.vDesc, c.nfe.Cobr.Fat.vOrig); },
     "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"},
    {902, 'B', E::Documento, b55v4Fin,
     [](const Contexto& c) {
         const auto& f = c.nfe.Cobr.Fat;
         // With original value 100 and discount 10, a net value of 90 passes and 89.99 is
         // reported. A document without an invoice has zeros on both sides and passes.
         return difere(f.vLiq, f.vOrig - f.vDesc);
     },
     "902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"},
    {857, 'B', E::Duplicata, b55v4Fin, [](const Contexto& c) { return dup(c).nDup.isEmpty(); },
     "857-Rejeição: Número da parcela inválido ou não informado"},
    {894, 'B', E::Duplicata, b55v4Fin,
     [](const Contexto& c) { return dataAnterior(dup(c).dVenc, c.nfe.Ide.dEmi.date()); },
     "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão"},
    {867, 'B', E::Duplicata, b55v4Fin,
     [](const Contexto& c) {
         // The first instalment has no predecessor, so it is measured against the issue date. The
         // branch also keeps entrada - 1 from becoming -1 below.
         if (c.entrada == 0)
             return dataAnterior(dup(c).dVenc, c.nfe.Ide.dEmi.date());
         // The previous entry in list order, so the instalments have to be listed by due date.
         // Equal dates pass.
         const QDateTime anteriorVenc = c.nfe.Cobr.Dup.at(c.entrada - 1).dVenc;
         // Two unset dates in a row are not reported here, since neither comes before the other;
         // rule 894 reports each of them.
         return anterior(dup(c).dVenc, anteriorVenc);
     },
     "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
     "anterior"},
    {851, 'B', E::Documento, b55v4FinComDup,
     [](const Contexto& c) {
         // Added up afresh inside the predicate, because Somas holds item amounts and not
         // instalments.
         Decimal s;
         for (const auto& d : c.nfe.Cobr.Dup)
             s += d.vDup;
         const auto& f = c.nfe.Cobr.Fat;
         // The declared net value is compared when it is filled in. With a net value of 90,
         // instalments of 30, 30 and 30 pass, while 30, 30 and 29.99 fall short by 0.01 and are
         // reported.
         if (presente(f.vLiq) && abaixo(s, f.vLiq))
             return true;
         // Reached when the net value is absent or covered; the instalments must then also cover
         // the original value less the discount.
         return abaixo(s, f.vOrig - f.vDesc);
     },
     "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"},

    // group C (model 65)
    {789, 'C', E::Documento, modelo65,
     [](const Contexto& c) { return c.nfe.Dest.indIEDest != TindIEDest::inNaoContribuinte; },
     "789-Rejeição: NFC-e para destinatário contribuinte de ICMS"},
    {704, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         const auto t = c.nfe.Ide.tpEmis;
         // Ten minutes of delay are tolerated. The limit applies to the four emission types
         // listed, so a note issued off-line may arrive later without being reported here.
         return c.nfe.Ide.dEmi < c.agora.addSecs(-10 * 60)
                && (t == TZUDaTipoEmissao::teNormal || t == TZUDaTipoEmissao::teSCAN || t == TZUDaTipoEmissao::teSVCAN
                    || t == TZUDaTipoEmissao::teSVCRS);
     },
     "704-Rejeição: NFC-e com Data-Hora de emissão atrasada"},
    {705, 'C', E::Documento, modelo65, [](const Contexto& c) { return !dataVazia(c.nfe.Ide.dSaiEnt); },
     "705-Rejeição: NFC-e com data de entrada/saída"},
    {706, 'C', E::Documento, modelo65, [](const Contexto& c) { return c.nfe.Ide.tpNF == TTipoNFe::tnEntrada; },
     "706-Rejeição: NFC-e para operação de entrada"},
    {707, 'C', E::Documento, modelo65,
     [](const Contexto& c) { return c.nfe.Ide.idDest != TpcnDestinoOperacao::doInterna; },
     "707-NFC-e para operação interestadual ou com o exterior"},
    {709, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         // Model 65 accepts just these two print formats; any other one is reported.
         return c.nfe.Ide.tpImp != TZUDaTipoImpressao::tiNFCe && c.nfe.Ide.tpImp != TZUDaTipoImpressao::tiMsgEletronica;
     },
     "709-Rejeição: NFC-e com formato de DANFE inválido"},
    {782, 'C', E::Documento, modelo65, [](const Contexto& c) { return c.nfe.Ide.tpEmis == TZUDaTipoEmissao::teSCAN; },
     "782-Rejeição: NFC-e não é autorizada pelo SCAN"},
    {783, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         return c.nfe.Ide.tpEmis == TZUDaTipoEmissao::teSVCAN || c.nfe.Ide.tpEmis == TZUDaTipoEmissao::teSVCRS;
     },
     "783-Rejeição: NFC-e não é autorizada pela SVC"},
    {715, 'C', E::Documento, modelo65, [](const Contexto& c) { return c.nfe.Ide.finNFe != TpcnFinalidadeNFe::fnNormal; },
     "715-Rejeição: Rejeição: NFC-e com finalidade inválida"},
    {716, 'C', E::Documento, modelo65, [](const Contexto& c) { return c.nfe.Ide.indFinal == TpcnConsumidorFinal::cfNao; },
     "716-Rejeição: NFC-e em operação não destinada a consumidor final"},
    {717, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         // The accepted forms of presence are two, at the counter and home delivery; several rules
         // below treat the second as a special case.
         return c.nfe.Ide.indPres != TpcnPresencaComprador::pcPresencial
                && c.nfe.Ide.indPres != TpcnPresencaComprador::pcEntregaDomicilio;
     },
     "717-Rejeição: NFC-e em operação não presencial"},
    {785, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         // The list of states comes from the settings. The UF is trimmed and matched without
         // regard to case, so the list entries themselves should carry no blanks.
         return c.nfe.Ide.indPres == TpcnPresencaComprador::pcEntregaDomicilio
                && c.regras.UFsSemEntregaDomicilio.contains(c.nfe.Emit.EnderEmit.UF.trimmed(), Qt::CaseInsensitive);
     },
     "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF"},
    {708, 'C', E::Documento, modelo65, [](const Contexto& c) { return !c.nfe.Ide.NFref.isEmpty(); },
     "708-Rejeição: NFC-e não pode referenciar documento fiscal"},
    {718, 'C', E::Documento, modelo65, [](const Contexto& c) { return cheio(c.nfe.Emit.IEST); },
     "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"},
    {787, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         // An address in either place will do: the delivery group or the recipient's own address.
         return c.nfe.Ide.indPres == TpcnPresencaComprador::pcEntregaDomicilio && vazio(c.nfe.Entrega.xLgr)
                && vazio(c.nfe.Dest.EnderDest.xLgr);
     },
     "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"},
    {729, 'C', E::Documento, modelo65, [](const Contexto& c) { return cheio(c.nfe.Dest.IE); },
     "729-Rejeição: NFC-e com informação da IE do destinatário"},
    {730, 'C', E::Documento, modelo65, [](const Contexto& c) { return cheio(c.nfe.Dest.ISUF); },
     "730-Rejeição: NFC-e com Inscrição Suframa"},
    {753, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         // Home delivery is the one case in which freight may be declared.
         return c.nfe.Transp.modFrete != TpcnModalidadeFrete::mfSemFrete
                && c.nfe.Ide.indPres != TpcnPresencaComprador::pcEntregaDomicilio;
     },
     "753-Rejeição: NFC-e com Frete"},
    {754, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         const auto& t = c.nfe.Transp.Transporta;
         // Carrier data is refused without home delivery, and rule 786 requires it with home
         // delivery, so the two rows never fire for the same document.
         return c.nfe.Ide.indPres != TpcnPresencaComprador::pcEntregaDomicilio
                && (cheio(t.CNPJCPF) || cheio(t.xNome) || cheio(t.IE) || cheio(t.xEnder) || cheio(t.xMun)
                    || cheio(t.UF));
     },
     "754-Rejeição: NFC-e com dados do Transportador"},
    {786, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         const auto& t = c.nfe.Transp.Transporta;
         return c.nfe.Ide.indPres == TpcnPresencaComprador::pcEntregaDomicilio && (vazio(t.CNPJCPF) || vazio(t.xNome));
     },
     "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"},
    {755, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         // One filled field is enough to count the group as present. Amounts go through presente,
         // so zeros do not count.
         const auto& r = c.nfe.Transp.retTransp;
         return presente(r.vServ) || presente(r.vBCRet) || presente(r.pICMSRet) || presente(r.vICMSRet) || cheio(r.CFOP)
                || r.cMunFG > 0;
     },
     "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"},
    {756, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         const auto& v = c.nfe.Transp.veicTransp;
         return cheio(v.placa) || cheio(v.UF) || cheio(v.RNTC);
     },
     "756-Rejeição: NFC-e com dados do veículo de Transporte"},
    {757, 'C', E::Documento, modelo65, [](const Contexto& c) { return !c.nfe.Transp.Reboque.isEmpty(); },
     "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"},
    {758, 'C', E::Documento, modelo65, [](const Contexto& c) { return cheio(c.nfe.Transp.vagao); },
     "758-Rejeição: NFC-e com dados do Vagão de Transporte"},
    {759, 'C', E::Documento, modelo65, [](const Contexto& c) { return cheio(c.nfe.Transp.balsa); },
     "759-Rejeição: NFC-e com dados da Balsa de Transporte"},
    {760, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         const auto& f = c.nfe.Cobr.Fat;
         // Any invoice field or a single instalment counts as billing data.
         return cheio(f.nFat) || presente(f.vOrig) || presente(f.vDesc) || presente(f.vLiq) || !c.nfe.Cobr.Dup.isEmpty();
     },
     "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"},
    {769, 'C', E::Documento, modelo65, [](const Contexto& c) { return c.nfe.pag.isEmpty(); },
     "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento"},
    {762, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         const auto& k = c.nfe.compra;
         // The three texts are trimmed and joined, so the result is empty just when all are blank.
         // The QString wrapper makes isEmpty available even when + yields a string builder
         // expression.
         return !QString(k.xNEmp.trimmed() + k.xPed.trimmed() + k.xCont.trimmed()).isEmpty();
     },
     "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"},
    {763, 'C', E::Documento, modelo65,
     [](const Contexto& c) {
         const auto& k = c.nfe.cana;
         // Texts and lists are checked alike: one daily supply or one deduction is enough, even
         // with both texts blank.
         return cheio(k.safra) || cheio(k.ref) || !k.fordia.isEmpty() || !k.deduc.isEmpty();
     },
     "763-Rejeição: NFC-e com dados de aquisição de Cana"},

    // group D (header)
    {253, 'D', E::Documento, nullptr, [](const Contexto& c) { return !ValidarChaveAcesso(c.nfe.infNFe.ID); },
     "253-Rejeição: Digito Verificador da chave de acesso composta inválida"},
    {270, 'D', E::Documento, nullptr, [](const Contexto& c) { return !ValidarCodigoMunicipio(c.nfe.Ide.cMunFG); },
     "270-Rejeição: Código Município do Fato Gerador: dígito inválido"},
    {271, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return doisPrimeiros(c.nfe.Ide.cMunFG) != codigoUF(c.nfe.Emit.EnderEmit.UF); },
     "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"},
    {570, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return tpEmisContingenciaSVC(c.nfe.Ide.tpEmis) && c.regras.tpEmis == 1; },
     "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"},
    {713, 'D', E::Documento, nullptr,
     [](const Contexto& c) {
         // Here tpEmis of the settings describes the service being addressed, and Ide.tpEmis what
         // the document declares. The rule applies when the settings say 6 or 7; it is the
         // counterpart of 570, which covers the normal service.
         return (c.regras.tpEmis == 6 || c.regras.tpEmis == 7) && c.nfe.Ide.tpEmis != TZUDaTipoEmissao::teSVCAN
                && c.nfe.Ide.tpEmis != TZUDaTipoEmissao::teSVCRS;
     },
     "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"},
    {252, 'D', E::Documento, nullptr, [](const Contexto& c) { return c.nfe.Ide.tpAmb != c.regras.Ambiente; },
     "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
     "ambiente do Web Service)"},
    {370, 'D', E::Documento, nullptr,
     [](const Contexto& c) {
         // Both kinds of detached note accept normal emission and nothing else.
         return (c.nfe.Ide.procEmi == TZUDaProcessoEmissao::peAvulsaFisco
                 || c.nfe.Ide.procEmi == TZUDaProcessoEmissao::peAvulsaContribuinte)
                && c.nfe.Ide.tpEmis != TZUDaTipoEmissao::teNormal;
     },
     "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"},
    {556, 'D', E::Documento, nullptr,
     [](const Contexto& c) {
         // The reason and the date of contingency are tested separately, so either one left over
         // on a normal note is reported.
         return c.nfe.Ide.tpEmis == TZUDaTipoEmissao::teNormal && (cheio(c.nfe.Ide.xJust) || !dataVazia(c.nfe.Ide.dhCont));
     },
     "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal"},
    {557, 'D', E::Documento, nullptr,
     [](const Contexto& c) {
         const auto t = c.nfe.Ide.tpEmis;
         // For these three types the reason must be written. Blanks do not satisfy the rule,
         // because vazio trims.
         return (t == TZUDaTipoEmissao::teContingencia || t == TZUDaTipoEmissao::teFSDA
                 || t == TZUDaTipoEmissao::teOffLine)
                && vazio(c.nfe.Ide.xJust);
     },
     "557-A Justificativa de entrada em contingência deve ser informada"},
    {558, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return !dataVazia(c.nfe.Ide.dhCont) && c.nfe.Ide.dhCont.date() > c.agora.date(); },
     "558-Rejeição: Data de entrada em contingência posterior a data de recebimento"},
    {569, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return !dataVazia(c.nfe.Ide.dhCont) && segundos(c.nfe.Ide.dhCont, c.agora) > k30Dias; },
     "569-Rejeição: Data de entrada em contingência muito atrasada"},
    {207, 'D', E::Documento, nullptr, [](const Contexto& c) { return !CNPJouCPFValido(c.nfe.Emit.CNPJCPF); },
     "207-Rejeição: CNPJ do emitente inválido"},
    {272, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return !ValidarCodigoMunicipio(c.nfe.Emit.EnderEmit.cMun); },
     "272-Rejeição: Código Município do Emitente: dígito inválido"},
    {273, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return doisPrimeiros(c.nfe.Emit.EnderEmit.cMun) != codigoUF(c.nfe.Emit.EnderEmit.UF); },
     "273-Rejeição: Código Município do Emitente: difere da UF do emitente"},
    {229, 'D', E::Documento, nullptr, [](const Contexto& c) { return c.nfe.Emit.IE.isEmpty(); },
     "229-Rejeição: IE do emitente não informada"},
    {209, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return !IEValida(c.nfe.Emit.IE, c.nfe.Emit.EnderEmit.UF); },
     "209-Rejeição: IE do emitente inválida "},
    {208, 'D', E::Documento, nullptr,
     [](const Contexto& c) {
         // More than 13 characters after cleaning are judged as a CNPJ. Letters are kept in the
         // count because such numbers may contain them. Unlike 237, the row runs for both models.
         return letrasEDigitos(c.nfe.Dest.CNPJCPF.trimmed()).size() > 13 && !CNPJValido(c.nfe.Dest.CNPJCPF);
     },
     "208-Rejeição: CNPJ do destinatário inválido"},
    {513, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return ehEX(c.nfe.Retirada.UF) && c.nfe.Retirada.cMun != 9999999; },
     "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\""},
    {276, 'D', E::Documento, nullptr, [](const Contexto& c) { return municipioInvalido(c.nfe.Retirada); },
     "276-Rejeição: Código Município do Local de Retirada: dígito inválido"},
    {277, 'D', E::Documento, nullptr, [](const Contexto& c) { return municipioDifereUF(c.nfe.Retirada); },
     "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada"},
    {515, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return c.nfe.Entrega.UF == QLatin1String("EX") && c.nfe.Entrega.cMun != 9999999; },
     "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\""},
    {278, 'D', E::Documento, nullptr, [](const Contexto& c) { return municipioInvalido(c.nfe.Entrega); },
     "278-Rejeição: Código Município do Local de Entrega: dígito inválido"},
    {279, 'D', E::Documento, nullptr, [](const Contexto& c) { return municipioDifereUF(c.nfe.Entrega); },
     "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"},
    {542, 'D', E::Documento, nullptr,
     [](const Contexto& c) {
         const QString& d = c.nfe.Transp.Transporta.CNPJCPF;
         // The length decides which validator applies, as for the recipient; a blank document
         // number is skipped because the carrier is optional.
         return cheio(d) && letrasEDigitos(d).size() > 13 && !CNPJValido(d);
     },
     "542-Rejeição: CNPJ do Transportador inválido"},
    {543, 'D', E::Documento, nullptr,
     [](const Contexto& c) {
         const QString& d = c.nfe.Transp.Transporta.CNPJCPF;
         return cheio(d) && letrasEDigitos(d).size() <= 11 && !CPFValido(d);
     },
     "543-Rejeição: CPF do Transportador inválido"},
    {559, 'D', E::Documento, nullptr,
     [](const Contexto& c) { return cheio(c.nfe.Transp.Transporta.IE) && vazio(c.nfe.Transp.Transporta.UF); },
     "559-Rejeição: UF do Transportador não informada"},
    {544, 'D', E::Documento, nullptr,
     [](const Contexto& c) {
         const auto& t = c.nfe.Transp.Transporta;
         // The registration is checked by the rules of the carrier's own state, which is why the
         // row above reports a registration given without a UF.
         return cheio(t.IE) && !IEValida(t.IE, t.UF);
     },
     "544-Rejeição: IE do Transportador inválida"},
    {325, 'D', E::AutXML, nullptr,
     [](const Contexto& c) {
         const QString& d = c.nfe.autXML.at(c.entrada).CNPJCPF;
         // This row and the next split the list at eleven characters, so each authorized number is
         // judged by exactly one of them. An entry without letters or digits has size 0 and goes
         // to the CPF check.
         return letrasEDigitos(d).size() <= 11 && !CPFValido(d);
     },
     "325-Rejeição: CPF autorizado para download inválido"},
    {323, 'D', E::AutXML, nullptr,
     [](const Contexto& c) {
         const QString& d = c.nfe.autXML.at(c.entrada).CNPJCPF;
         return letrasEDigitos(d).size() > 11 && !CNPJValido(d);
     },
     "323-Rejeição: CNPJ autorizado para download inválido"},

    // group E (each item)
    {777, 'E', E::Item, naoServico, [](const Contexto& c) { return c.prod().NCM.trimmed().size() < 8; },
     "777-Rejeição: Obrigatória a informação do NCM completo [nItem: "},
    {383, 'E', E::Item, modelo65,
     [](const Contexto& c) {
         const auto s = c.icms().CSOSN;
         // These four codes are refused in model 65; other CSOSN values pass this row.
         return s == TCSOSNIcms::csosn101 || s == TCSOSNIcms::csosn201 || s == TCSOSNIcms::csosn202
                || s == TCSOSNIcms::csosn203;
     },
     "383-Rejeição: NFC-e Item com CSOSN indevido [nItem: "},
    {766, 'E', E::Item, modelo65,
     [](const Contexto& c) {
         using T = TCSTIcms;
         // cst51 is also covered by rule 740, so an item with that code receives both messages.
         return cstEm(c.icms().CST, {T::cst10, T::cst30, T::cst50, T::cst51, T::cst70});
     },
     "766-Rejeição: NFC-e Item com CST indevido [nItem: "},
    // Exact membership: a search inside the list's text would let "510", "5" or an empty CFOP through.
    {725, 'E', E::Item, modelo65, [](const Contexto& c) { return !cfopsNFCe().contains(platform::digitsOf(c.prod().CFOP)); },
     "725-Rejeição: NFC-e com CFOP inválido [nItem: "},
    {774, 'E', E::Item, modelo65,
     [](const Contexto& c) { return c.prod().IndTot == TpcnIndicadorTotal::itNaoSomaTotalNFe; },
     "774-Rejeição: NFC-e com indicador de item não participante do total [nItem: "},
    {736, 'E', E::Item, modelo65, [](const Contexto& c) { return !c.prod().veicProd.chassi.isEmpty(); },
     "736-Rejeição: NFC-e com grupo de Veículos novos [nItem: "},
    {738, 'E', E::Item, modelo65, [](const Contexto& c) { return !c.prod().arma.isEmpty(); },
     "738-Rejeição: NFC-e com grupo de Armamentos [nItem: "},
    {348, 'E', E::Item, modelo65, [](const Contexto& c) { return !c.prod().nRECOPI.isEmpty(); },
     "348-Rejeição: NFC-e com grupo RECOPI [nItem: "},
    {740, 'E', E::Item, modelo65, [](const Contexto& c) { return c.icms().CST == TCSTIcms::cst51; },
     "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: "},
    {741, 'E', E::Item, modelo65,
     [](const Contexto& c) { return c.icms().CST == TCSTIcms::cstPart10 || c.icms().CST == TCSTIcms::cstPart90; },
     "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: "},
    {742, 'E', E::Item, modelo65,
     [](const Contexto& c) {
         const auto& i = c.imp().IPI;
         // isZero is stricter than presente: a value within the 0.001 margin, or a negative one,
         // still counts as a filled IPI group.
         return !i.cEnq.isEmpty() || !i.vBC.isZero() || !i.qUnid.isZero() || !i.vUnid.isZero() || !i.pIPI.isZero()
                || !i.vIPI.isZero();
     },
     "742-Rejeição: NFC-e com grupo do IPI [nItem: "},
    {743, 'E', E::Item, modelo65,
     [](const Contexto& c) {
         const auto& i = c.imp().II;
         // A CFOP starting with 3 counts as an import even when all the import tax values are
         // zero.
         return presente(i.vBc) || presente(i.vDespAdu) || presente(i.vII) || presente(i.vIOF)
                || c.prod().CFOP.startsWith(u'3');
     },
     "743-Rejeição: NFC-e com grupo do II [nItem: "},
    {746, 'E', E::Item, modelo65,
     [](const Contexto& c) {
         const auto& p = c.imp().PISST;
         // Any one of the five amounts above the margin counts as the group being present; the
         // COFINS-ST row below follows the same pattern.
         return presente(p.vBc) || presente(p.pPis) || presente(p.qBCProd) || presente(p.vAliqProd) || presente(p.vPIS);
     },
     "746-Rejeição: NFC-e com grupo do PIS-ST [nItem: "},
    {749, 'E', E::Item, modelo65,
     [](const Contexto& c) {
         const auto& p = c.imp().COFINSST;
         return presente(p.vBC) || presente(p.pCOFINS) || presente(p.qBCProd) || presente(p.vAliqProd)
                || presente(p.vCOFINS);
     },
     "749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: "},
    {528, 'E', E::Item, nullptr,
     [](const Contexto& c) {
         using T = TCSTIcms;
         const auto& i = c.icms();
         // The check is limited to four CST codes and to normal purpose, where the tax should be
         // plain base times rate.
         return cstEm(i.CST, {T::cst00, T::cst10, T::cst20, T::cst70}) && c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnNormal
                && CompararComTolerancia(i.vICMS, i.vBC * i.pICMS / Decimal(100), Decimal::parse(u"0.01")) != 0;
     },
     "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: "},
    {625, 'E', E::Item, nullptr,
     [](const Contexto& c) {
         return c.icms().motDesICMS == TpcnMotivoDesoneracaoICMS::mdiSuframa && c.nfe.Dest.ISUF.isEmpty();
     },
     "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: "},
    {530, 'E', E::Item, nullptr,
     [](const Contexto& c) {
         const auto& s = c.imp().ISSQN;
         // Any single trace of service tax on the item is enough to require the issuer's municipal
         // registration.
         return c.nfe.Emit.IM.isEmpty()
                && (presente(s.vBC) || presente(s.vAliq) || presente(s.vISSQN) || s.cMunFG > 0 || cheio(s.cListServ));
     },
     "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: "},
    {287, 'E', E::Item, nullptr,
     [](const Contexto& c) {
         // A code of 0 means the field was not given and is skipped, since most validators would
         // see it as an error.
         return c.imp().ISSQN.cMunFG > 0 && !ValidarCodigoMunicipio(c.imp().ISSQN.cMunFG);
     },
     "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: "},
    // The destination state's share belongs to an NF-e sold to a final consumer without registration in another
    // state only.
    {695, 'E', E::Item, nullptr,
     [](const Contexto& c) {
         const auto& n = c.nfe;
         // All four conditions must hold for the group to be allowed, so one that fails is enough
         // for a rejection. A model 65 item with the group is therefore reported whatever its
         // other fields say.
         return GrupoICMSUFDestEscrito(n, c.det())
                && !(n.Ide.modelo == 55 && n.Ide.idDest == TpcnDestinoOperacao::doInterestadual
                     && n.Ide.indFinal == TpcnConsumidorFinal::cfConsumidorFinal
                     && n.Dest.indIEDest == TindIEDest::inNaoContribuinte);
     },
     "695-Rejeição: Informado indevidamente o grupo de ICMS para a UF de destino [nItem: "},
    {731, 'E', E::Item, nullptr,
     [](const Contexto& c) { return cfopDestinoDiverge(c, TpcnDestinoOperacao::doExterior); },
     "731-Rejeição: CFOP de operação com Exterior e idDest <> 3 [nItem: "},
    {732, 'E', E::Item, nullptr,
     [](const Contexto& c) { return cfopDestinoDiverge(c, TpcnDestinoOperacao::doInterestadual); },
     "732-Rejeição: CFOP de operação interestadual e idDest <> 2 [nItem: "},
    {733, 'E', E::Item, nullptr,
     [](const Contexto& c) { return cfopDestinoDiverge(c, TpcnDestinoOperacao::doInterna); },
     "733-Rejeição: CFOP de operação interna e idDest <> 1 [nItem: "},
    {611, 'E', E::Item, itemV4,
     [](const Contexto& c) { return gtinInformado(c.prod().cEAN) && !GTINValido(c.prod().cEAN); },
     "611-Rejeição: GTIN (cEAN) inválido [nItem: "},
    {882, 'E', E::Item, itemV4,
     [](const Contexto& c) { return gtinInformado(c.prod().cEAN) && !PrefixoGTINValido(c.prod().cEAN); },
     "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: "},
    {885, 'E', E::Item, itemV4,
     [](const Contexto& c) { return gtinInformado(c.prod().cEAN) && !gtinInformado(c.prod().cEANTrib); },
     "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: "},
    {612, 'E', E::Item, itemV4,
     [](const Contexto& c) { return gtinInformado(c.prod().cEANTrib) && !GTINValido(c.prod().cEANTrib); },
     "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: "},
    {884, 'E', E::Item, itemV4,
     [](const Contexto& c) { return gtinInformado(c.prod().cEANTrib) && !PrefixoGTINValido(c.prod().cEANTrib); },
     "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: "},
    {886, 'E', E::Item, itemV4,
     [](const Contexto& c) { return gtinInformado(c.prod().cEANTrib) && !gtinInformado(c.prod().cEAN); },
     "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: "},
    {889, 'E', E::Item, itemV4, [](const Contexto& c) { return vazio(c.prod().cEAN); },
     "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: "},
    {879, 'E', E::Item, itemV4,
     [](const Contexto& c) {
         // Just the explicit mark of non-relevant scale asks for the manufacturer; whether that
         // number is valid is left to the next row.
         return c.prod().indEscala == TpcnIndEscala::ieNaoRelevante && c.prod().CNPJFab.isEmpty();
     },
     "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem: "},
    {489, 'E', E::Item, itemV4,
     [](const Contexto& c) { return !c.prod().CNPJFab.isEmpty() && !CNPJValido(c.prod().CNPJFab); },
     "489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: "},
    {854, 'E', E::Item, itemV4,
     [](const Contexto& c) {
         // Applies to a single product code, the same one rules 461 and 855 use, and compares the
         // taxable unit without regard to case.
         return c.prod().comb.cProdANP == 210203001 && !igualSemCaixa(c.prod().uTrib, QStringLiteral("KG"));
     },
     "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: "},
    {877, 'E', E::Rastro, itemV4,
     [](const Contexto& c) { return c.prod().rastro.at(c.entrada).dFab > c.nfe.Ide.dEmi; },
     "877-Rejeição: Data de fabricação maior que a data de processamento [nItem: "},
    {870, 'E', E::Rastro, itemV4,
     [](const Contexto& c) {
         const auto& r = c.prod().rastro.at(c.entrada);
         // An unset expiry date counts as earlier than a set manufacturing date and is reported;
         // two unset dates pass.
         return anterior(r.dVal, r.dFab);
     },
     "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: "},
    {873, 'E', E::Med, itemV4,
     [](const Contexto& c) {
         const auto& p = c.prod();
         const auto f = c.nfe.Ide.finNFe;
         const auto pres = c.nfe.Ide.indPres;
         // Operations under these eight codes are excused from batch data. The list is static, so
         // it is built once and not for each medicine.
         static const QStringList cfops = {QStringLiteral("5922"), QStringLiteral("6922"), QStringLiteral("5118"),
                                           QStringLiteral("6118"), QStringLiteral("5119"), QStringLiteral("6119"),
                                           QStringLiteral("5120"), QStringLiteral("6120")};
         // entrada indexes med here, while rastro is looked at as a whole: one batch entry on the
         // item satisfies the rule for all its medicine entries.
         return !p.med.at(c.entrada).cProdANVISA.isEmpty() && p.rastro.isEmpty()
                && (f == TpcnFinalidadeNFe::fnNormal || f == TpcnFinalidadeNFe::fnCredito
                    || f == TpcnFinalidadeNFe::fnDebito)
                && pres != TpcnPresencaComprador::pcInternet && pres != TpcnPresencaComprador::pcTeleatendimento
                && !cfops.contains(p.CFOP) && c.nfe.Ide.tpNF == TTipoNFe::tnSaida;
     },
     "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: "},
    {461, 'E', E::Item, itemV4,
     [](const Contexto& c) {
         const auto& k = c.prod().comb;
         // The percentages are compared strictly with zero and without the margin, so the smallest
         // positive share on another product is reported.
         return k.cProdANP != 210203001 && (k.pGLP > Decimal() || k.pGNn > Decimal() || k.pGNi > Decimal());
     },
     "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP "
     "[nItem: "},
    {855, 'E', E::Item, itemV4,
     [](const Contexto& c) {
         const auto& k = c.prod().comb;
         // Exact comparison without a margin: 60, 25 and 15 pass, while a sum of 99.9999 is
         // reported.
         return k.cProdANP == 210203001 && k.pGLP + k.pGNn + k.pGNi != Decimal(100);
     },
     "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 [nItem: "},

    // group F (after the items)
    {772, 'F', E::Documento, nullptr,
     [](const Contexto& c) {
         const QString& uf = c.nfe.Emit.EnderEmit.UF;
         // Reads outraUFConsumo, which is final after the last item, so the row cannot move before
         // the item block. All the conditions must hold: same state for recipient and delivery,
         // and a recipient other than the issuer.
         return !c.outraUFConsumo && c.nfe.Ide.idDest == TpcnDestinoOperacao::doInterestadual
                && igualSemCaixa(c.nfe.Dest.EnderDest.UF, uf) && !igualSemCaixa(c.nfe.Dest.CNPJCPF, c.nfe.Emit.CNPJCPF)
                && igualSemCaixa(c.nfe.Entrega.UF, uf);
     },
     "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"},

    // group G (totals)
    {531, 'G', E::Documento, nullptr, [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vBC, c.somas.vBC); },
     "531-Rejeição: Total da BC ICMS difere do somatório dos itens"},
    {532, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vICMS, c.somas.vICMS); },
     "532-Rejeição: Total do ICMS difere do somatório dos itens"},
    {795, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vICMSDeson, c.somas.vICMSDeson); },
     "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"},
    {533, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vBCST, c.somas.vBCST); },
     "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"},
    {534, 'G', E::Documento, nullptr, [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vST, c.somas.vST); },
     "534-Rejeição: Total do ICMS-ST difere do somatório dos itens"},
    {564, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vProd, c.somas.vProd); },
     "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"},
    {535, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vFrete, c.somas.vFrete); },
     "535-Rejeição: Total do Frete difere do somatório dos itens"},
    {536, 'G', E::Documento, nullptr, [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vSeg, c.somas.vSeg); },
     "536-Rejeição: Total do Seguro difere do somatório dos itens"},
    {537, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vDesc, c.somas.vDesc); },
     "537-Rejeição: Total do Desconto difere do somatório dos itens"},
    {601, 'G', E::Documento, nullptr, [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vII, c.somas.vII); },
     "601-Rejeição: Total do II difere do somatório dos itens"},
    {538, 'G', E::Documento, nullptr, [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vIPI, c.somas.vIPI); },
     "538-Rejeição: Total do IPI difere do somatório dos itens"},
    {602, 'G', E::Documento, nullptr, [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vPIS, c.somas.vPIS); },
     "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"},
    {603, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vCOFINS, c.somas.vCOFINS); },
     "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"},
    {604, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vOutro, c.somas.vOutro); },
     "604-Rejeição: Total do vOutro difere do somatório dos itens"},
    {608, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ISSQNtot.vPIS, c.somas.vPISServ); },
     "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"},
    {609, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ISSQNtot.vCOFINS, c.somas.vCOFINSServ); },
     "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"},
    {861, 'G', E::Documento, nullptr, [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vFCP, c.somas.vFCP); },
     "861-Rejeição: Total do FCP difere do somatório dos itens"},
    {862, 'G', E::Documento, modelo55,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vFCPST, c.somas.vFCPST); },
     "862-Rejeição: Total do FCP ST difere do somatório dos itens"},
    {859, 'G', E::Documento, modelo55,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vFCPSTRet, c.somas.vFCPSTRet); },
     "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens"},
    {863, 'G', E::Documento, modelo55,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vIPIDevol, c.somas.vIPIDevol); },
     "863-Rejeição: Total do IPI devolvido difere do somatório dos itens"},
    {610, 'G', E::Documento, [](const Contexto& c) { return !c.importacao; },
     [](const Contexto& c) {
         // Two totals are accepted, each within 0.009: the computed one, and the computed one with
         // the exempted ICMS added back. With products of 100 and exempted ICMS of 18 the computed
         // total is 82, so a declared 82 or 100 passes and 90 is reported. Documents with an
         // import CFOP do not reach this point.
         const Decimal vNF = c.nfe.Total.ICMSTot.vNF;
         const Decimal n = totalCalculado(c);
         const Decimal t9 = Decimal::parse(u"0.009");
         return CompararComTolerancia(vNF, n, kTol) != 0 && CompararComTolerancia(vNF, n, t9) != 0
                && CompararComTolerancia(vNF, n + c.somas.vICMSDeson, t9) != 0;
     },
     "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."},
    {685, 'G', E::Documento, nullptr,
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vTotTrib, c.somas.vTotTrib); },
     "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"},

    // group H (payments)
    {767, 'H', E::Documento, [](const Contexto& c) { return modelo65(c) && !v4(c); },
     [](const Contexto& c) { return difere(c.nfe.Total.ICMSTot.vNF, somaPagamentos(c)); },
     "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"},
    {899, 'H', E::Documento, [](const Contexto& c) { return v4(c) && finNormalOuCompl(c) && modelo65(c); },
     [](const Contexto& c) {
         // One payment marked as no payment is enough to reject the document, even beside real
         // payments.
         for (const auto& p : c.nfe.pag)
             if (p.tPag == TpcnFormaPagamento::fpSemPagamento)
                 return true;
         return false;
     },
     "899-Rejeição: Informado incorretamente o campo meio de pagamento"},
    {865, 'H', E::Documento, [](const Contexto& c) { return v4(c) && finNormalOuCompl(c) && modelo65(c); },
     [](const Contexto& c) { return abaixo(somaPagamentos(c), c.nfe.Total.ICMSTot.vNF); },
     "865-Rejeição: Total dos pagamentos menor que o total da nota"},
    {866, 'H', E::Documento, [](const Contexto& c) { return v4(c) && finNormalOuCompl(c); },
     [](const Contexto& c) {
         // A total of 50.00 paid with 60.00 and no change is reported. Once any change is
         // declared, this row stays silent and 869 checks the amount.
         return !difere(c.nfe.pag.vTroco, Decimal()) && excede(somaPagamentos(c), c.nfe.Total.ICMSTot.vNF);
     },
     "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota"},
    {869, 'H', E::Documento, [](const Contexto& c) { return v4(c) && finNormalOuCompl(c); },
     [](const Contexto& c) {
         // The payments less the change must equal the total: with 60.00 paid on 50.00, change of
         // 10.00 passes and 5.00 is reported.
         return presente(c.nfe.pag.vTroco) && difere(c.nfe.Total.ICMSTot.vNF, somaPagamentos(c) - c.nfe.pag.vTroco);
     },
     "869-Rejeição: Valor do troco incorreto"},
    {871, 'H', E::Pagamento,
     [](const Contexto& c) { return v4(c) && c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnDevolucao; },
     [](const Contexto& c) { return c.nfe.pag.at(c.entrada).tPag != TpcnFormaPagamento::fpSemPagamento; },
     "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"},
};

// Derived from the array, so adding a row needs no second edit.
constexpr qsizetype kTotalRegras = sizeof(kRegras) / sizeof(kRegras[0]);

// Decides two things in Validar: whether a row belongs to the item block, and whether its message
// gets the item number.
bool itemEscopo(Escopo e) { return e == Escopo::Item || e == Escopo::Rastro || e == Escopo::Med; }

// Number of times a run of rows is repeated for its scope. Zero entries mean that the rows do not
// run at all, so a rule demanding that a list be present has to be a Documento row, as 769 is.
int entradas(const Contexto& c, Escopo e)
{
    switch (e) {
    case Escopo::Duplicata: return int(c.nfe.Cobr.Dup.size());
    case Escopo::AutXML: return int(c.nfe.autXML.size());
    case Escopo::Pagamento: return int(c.nfe.pag.size());
    // Reads the current item, so this case and the next require c.item to be set before the call.
    case Escopo::Rastro: return int(c.prod().rastro.size());
    case Escopo::Med: return int(c.prod().med.size());
    default: return 1;
    }
}

// Adds one item to the totals and raises the document flags. It must be called exactly once per
// item with c.item set; a second call would count the item twice and make the group G rules fail.
void somaItem(Contexto& c)
{
    const auto& d = c.det();
    const auto& p = d.Prod;
    const auto& i = d.Imposto;
    Somas& s = c.somas;
    s.vTotTrib += i.vTotTrib;
    s.vFrete += p.vFrete;
    s.vSeg += p.vSeg;
    s.vDesc += p.vDesc;
    s.vOutro += p.vOutro;
    s.vII += i.II.vII;
    s.vIPI += i.IPI.vIPI;
    // Taken from the item itself and not from its tax group, unlike the amounts around it.
    s.vIPIDevol += d.vIPIDevol;
    // The authority adds up what each item's group carries: a base the group has no place for is no base.
    const ValoresICMSDoItem icms = ValoresICMSEscritos(c.nfe, d);
    // Added before the IndTot test, so the exemption of an item outside the total is still
    // counted.
    s.vICMSDeson += icms.vICMSDeson;
    // The same split the document's totals use: the service pair is compared with ISSQNtot in
    // rules 608 and 609, the other pair with ICMSTot in 602 and 603.
    if (servico(d)) {
        s.vPISServ += i.PIS.vPIS;
        s.vCOFINSServ += i.COFINS.vCOFINS;
    } else {
        s.vPIS += i.PIS.vPIS;
        s.vCOFINS += i.COFINS.vCOFINS;
    }
    // An item marked as not taking part contributes nothing to the bases, the taxes or the product
    // value below, but its freight, discount and other amounts above have already been added.
    if (p.IndTot == TpcnIndicadorTotal::itSomaTotalNFe) {
        s.vBC += icms.vBC;
        s.vICMS += icms.vICMS;
        s.vBCST += icms.vBCST;
        s.vST += icms.vICMSST;
        s.vFCP += icms.vFCP;
        s.vFCPST += icms.vFCPST;
        s.vFCPSTRet += icms.vFCPSTRet;
        s.vICMSMonoReten += icms.vICMSMonoReten;
        // PIS-ST and COFINS-ST enter the document total just when the item says that they are part
        // of it.
        if (i.PISST.indSomaPISST == TIndSomaPISST::ispPISSTCompoe)
            s.vPISST += i.PISST.vPIS;
        if (i.COFINSST.indSomaCOFINSST == TIndSomaCOFINSST::iscCOFINSSTCompoe)
            s.vCOFINSST += i.COFINSST.vCOFINS;
        // Service prices are left out because totalCalculado takes them from ISSQNtot.vServ. An
        // adjustment note is the exception and adds the price of every item that takes part in the
        // total.
        if (!servico(d) || c.nfe.Ide.finNFe == TpcnFinalidadeNFe::fnAjuste)
            s.vProd += p.vProd;
    }
    // A blank UFcons says nothing and leaves the flag as it is. The flags in this function are
    // raised and not lowered, so a later item cannot undo an earlier one.
    if (v4(c) && cheio(p.comb.UFcons) && !igualSemCaixa(p.comb.UFcons, c.nfe.Emit.EnderEmit.UF))
        c.outraUFConsumo = true;
    if (p.veicProd.tpOP == TpcnTipoOperacao::toFaturamentoDireto)
        c.faturamentoDireto = true;
    if (p.CFOP.startsWith(u'3'))
        c.importacao = true;
}

} // namespace

// Lets other code ask about a CFOP before a document is validated. The code is reduced to its
// digits as in rule 725, and an empty one is refused.
bool cfopAceitoNaNfce(const QString& cfop) { return cfopsNFCe().contains(platform::digitsOf(cfop)); }

// Runs the whole table without stopping at the first rejection, so the caller gets all messages at
// once. Returns true when no rule failed; otherwise FErros holds the text, one message per line
// under a heading with the note number.
bool TNFeValidarRegras::Validar(const QDateTime& Agora)
{
    FAgora = Agora;
    // Emptied first, because the result is judged by whether this text is empty; leftovers of an
    // earlier call would make a good document fail.
    FErros.clear();
    // Both indexes start at -1 and the sums and flags start empty, so nothing carries over between
    // calls.
    Contexto c{FNFe, *this, Agora, -1, -1, {}, false, false, false};
    const QString quebra = QStringLiteral("\r\n");

    // Evaluates one row against the current position of c. The indexes must be set beforehand,
    // because the lambda captures c by reference and does not move it.
    auto avalia = [&](const Regra& r) {
        // quando goes first because falha may depend on it; a null pointer there means the row
        // applies to every document.
        if (r.quando && !r.quando(c))
            return;
        if (!r.falha(c))
            return;
        // The messages contain accented letters, so the bytes are decoded explicitly as UTF-8.
        FErros += QString::fromUtf8(r.mensagem);
        // Closes the "[nItem: " left open by the message, using the number the item carries and
        // not its index.
        if (itemEscopo(r.escopo))
            FErros += QString::number(c.prod().nItem) + u']';
        FErros += quebra;
    };
    // Rows of one scope that follow each other run for each entry before the next entry.
    auto corrida = [&](qsizetype i, Escopo e) {
        // Returns the index just past the last adjacent row of the same scope, so i and the result
        // form a half-open range. The bound is tested before the row is read.
        qsizetype j = i;
        while (j < kTotalRegras && kRegras[j].escopo == e)
            ++j;
        return j;
    };
    // The entries form the outer loop and the rows the inner one. With two instalments, rules 857,
    // 894 and 867 run for the first and then for the second, so the messages are grouped by entry.
    auto porEntrada = [&](qsizetype i, qsizetype j, Escopo e) {
        // Counted once per run of rows; for the lists inside an item this uses the item that is
        // current now.
        const int n = entradas(c, e);
        for (int k = 0; k < n; ++k) {
            c.entrada = k;
            for (qsizetype r = i; r < j; ++r)
                avalia(kRegras[r]);
        }
        // Back to no entry, so a following Documento row cannot pick up an old index.
        c.entrada = -1;
    };

    // The header has no increment: each branch moves i past the rows it has handled, and a new
    // branch must do so too or the loop would not end.
    for (qsizetype i = 0; i < kTotalRegras;) {
        const Escopo e = kRegras[i].escopo;
        if (itemEscopo(e)) {
            qsizetype fim = i;
            // The three item scopes are taken as one block, so that all rules of an item finish
            // before the next item begins.
            while (fim < kTotalRegras && itemEscopo(kRegras[fim].escopo))
                ++fim;
            // With no items the block is skipped and the sums stay at zero, so the totals rules
            // then compare the declared totals with zero.
            for (int item = 0; item < FNFe.Det.size(); ++item) {
                c.item = item;
                // Inside the block, single Item rows alternate with runs of Rastro or Med rows,
                // and the table order is kept for each item.
                for (qsizetype r = i; r < fim;) {
                    const Escopo er = kRegras[r].escopo;
                    if (er == Escopo::Item) {
                        avalia(kRegras[r]);
                        ++r;
                    } else {
                        // The run ends where the scope changes, so a Med row directly after Rastro
                        // rows starts a run of its own.
                        const qsizetype j = corrida(r, er);
                        porEntrada(r, j, er);
                        r = j;
                    }
                }
                // Placed after the item's rules and outside the row loop, so each item is added
                // once, however many rows the block has.
                somaItem(c);
            }
            // From here on det and prod are out of bounds again; the remaining rows work with the
            // sums and flags.
            c.item = -1;
            i = fim;
        } else if (e == Escopo::Documento) {
            avalia(kRegras[i]);
            ++i;
        } else {
            // Lists that belong to the document: instalments, authorized readers and payments.
            const qsizetype j = corrida(i, e);
            porEntrada(i, j, e);
            i = j;
        }
    }

    // The heading is put in front at the end, because it must appear just when at least one rule
    // failed. Adding it earlier would make the text non-empty and the document invalid.
    if (!FErros.isEmpty())
        FErros = QStringLiteral("Erro(s) nas Regras de negócios da NF-e: ") + QString::number(FNFe.Ide.nNF) + quebra
                 + FErros;
    return FErros.isEmpty();
}

} // namespace kiv::fiscal::nfe
