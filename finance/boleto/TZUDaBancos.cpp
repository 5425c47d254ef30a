// Which layout each collection type creates, and the banks an account can be given. A bank
// joins by its lines here; nothing registers itself.

#include "TZUDaBanco.h"
#include "banks/TZUDaBancoABCBrasil.h"
#include "banks/TZUDaBancoAilos.h"
#include "banks/TZUDaBancoAlfa.h"
#include "banks/TZUDaBancoAmazonia.h"
#include "banks/TZUDaBancoAthena.h"
#include "banks/TZUDaBancoBanese.h"
#include "banks/TZUDaBancoBanestes.h"
#include "banks/TZUDaBancoBic.h"
#include "banks/TZUDaBancoBocomBBM.h"
#include "banks/TZUDaBancoBradesco.h"
#include "banks/TZUDaBancoBradescoSicoob.h"
#include "banks/TZUDaBancoBRB.h"
#include "banks/TZUDaBancoBS2.h"
#include "banks/TZUDaBancoBTG.h"
#include "banks/TZUDaBancoC6.h"
#include "banks/TZUDaBancoCaixa.h"
#include "banks/TZUDaBancoCaixaSicob.h"
#include "banks/TZUDaBancoCitiBank.h"
#include "banks/TZUDaBancoCoraAsaas.h"
#include "banks/TZUDaBancoCredisan.h"
#include "banks/TZUDaBancoCrediSIS.h"
#include "banks/TZUDaBancoCresol.h"
#include "banks/TZUDaBancoCresolSCRS.h"
#include "banks/TZUDaBancoDaycoval.h"
#include "banks/TZUDaBancoFibra.h"
#include "banks/TZUDaBancoHSBC.h"
#include "banks/TZUDaBancoIndustrialBrasil.h"
#include "banks/TZUDaBancoInter.h"
#include "banks/TZUDaBancoItau.h"
#include "banks/TZUDaBancoMercantil.h"
#include "banks/TZUDaBancoMoneyPlus.h"
#include "banks/TZUDaBancoNordeste.h"
#include "banks/TZUDaBancoOriginal.h"
#include "banks/TZUDaBancoPefisa.h"
#include "banks/TZUDaBancoPine.h"
#include "banks/TZUDaBancoPineBradesco.h"
#include "banks/TZUDaBancoRendimento.h"
#include "banks/TZUDaBancoSafra.h"
#include "banks/TZUDaBancoSafraBradesco.h"
#include "banks/TZUDaBancoSantander.h"
#include "banks/TZUDaBancoSicoob.h"
#include "banks/TZUDaBancoSicoobBB.h"
#include "banks/TZUDaBancoSisprime.h"
#include "banks/TZUDaBancoSofisa.h"
#include "banks/TZUDaBancoSofisaItau.h"
#include "banks/TZUDaBancoSofisaSantander.h"
#include "banks/TZUDaBancoSulcredi.h"
#include "banks/TZUDaBancoUnicredES.h"
#include "banks/TZUDaBancoUnicredRS.h"
#include "banks/TZUDaBancoUnicredSC.h"
#include "banks/TZUDaBancoUniprime.h"
#include "banks/TZUDaBancoVortx.h"
#include "banks/TZUDaBancoVotorantim.h"
#include "fiscal/base/DFeTexto.h"
#include "TZUDaBancoBrasil.h"
#include "TZUDaBancoPenseBank.h"
#include "TZUDaBancoSicredi.h"
#include "TZUDaBanrisul.h"

namespace kiv::finance::boleto {

namespace {

// Connects the ways a bank is identified to the object that implements its layout. A name from an
// account row or a number from a return file is resolved through kBancos to a collection type, and
// that type is resolved through kLayouts to a factory that builds the layout. The two tables are
// constant and are searched from the top, so the lookups share no changing state. A bank that can
// be chosen needs a row in both: the first makes it reachable, the second makes it buildable.
template <typename Layout>
std::unique_ptr<TZUDaBancoClass> criar(TZUDaBanco* banco)
{
    // Layout must derive from TZUDaBancoClass and accept a TZUDaBanco pointer in its constructor;
    // otherwise its row in kLayouts does not compile. The caller owns the new object, and banco is
    // handed on as received, null included.
    return std::make_unique<Layout>(banco);
}

// One row of kLayouts. Several types may name the same factory, but a type should appear once,
// since the search stops at its first row.
struct Entrada {
    TZUDaTipoCobranca tipo;
    // Holds the way to build the layout, not a layout, so the table itself creates no bank
    // objects.
    FabricaLayout fabrica;
};

using T = TZUDaTipoCobranca;

// Some types share a class: the three cobBancoDoBrasil variants build TZUDaBancoBrasil, and
// cobUniprimeNortePR builds the same layout as cobBancoSisprime. cobNenhum has a row too and gets
// the base class, so asking for its factory does not give null. The API and WS variants and
// cobPenseBankAPI have no row in kBancos, so neither the name nor the number lookup returns them.
const Entrada kLayouts[] = {
    {T::cobNenhum, &criar<TZUDaBancoClass>},
    {T::cobBancoDoBrasil, &criar<TZUDaBancoBrasil>},
    {T::cobBancoDoBrasilAPI, &criar<TZUDaBancoBrasil>},
    {T::cobBancoDoBrasilWS, &criar<TZUDaBancoBrasil>},
    {T::cobPenseBankAPI, &criar<TZUDaBancoPenseBank>},
    {T::cobSicred, &criar<TZUDaBancoSicredi>},
    {T::cobBanrisul, &criar<TZUDaBanrisul>},
    {T::cobBradesco, &criar<TZUDaBancoBradesco>},
    {T::cobItau, &criar<TZUDaBancoItau>},
    {T::cobSantander, &criar<TZUDaBancoSantander>},
    {T::cobBancoob, &criar<TZUDaBancoSicoob>},
    {T::cobBancoSicoob, &criar<TZUDaBancoSicoob>},
    {T::cobCaixaEconomica, &criar<TZUDaCaixaEconomica>},
    {T::cobBancoMercantil, &criar<TZUDaBancoMercantil>},
    {T::cobBanestes, &criar<TZUDaBancoBanestes>},
    {T::cobCaixaSicob, &criar<TZUDaCaixaEconomicaSICOB>},
    {T::cobBancoDaAmazonia, &criar<TZUDaBancoAmazonia>},
    {T::cobBradescoSICOOB, &criar<TZUDaBancoBradescoSICOOB>},
    {T::cobSafraBradesco, &criar<TZUDaBancoSafraBradesco>},
    {T::cobBicBanco, &criar<TZUDaBancoBic>},
    {T::cobBancoSafra, &criar<TZUDaBancoSafra>},
    {T::cobBancoDoNordeste, &criar<TZUDaBancoNordeste>},
    {T::cobUniprime, &criar<TZUDaBancoUniprime>},
    {T::cobBancoCECRED, &criar<TZUDaBancoAilos>},
    {T::cobBancoAilos, &criar<TZUDaBancoAilos>},
    {T::cobBancoDoBrasilSICOOB, &criar<TZUDaBancoBrasilSICOOB>},
    {T::cobBancoCresolSCRS, &criar<TZUDaBancoCresolSCRS>},
    {T::cobCrediSIS, &criar<TZUDaBancoCredisis>},
    {T::cobDaycoval, &criar<TZUDaBancoDaycoval>},
    {T::cobBancoInter, &criar<TZUDaBancoInter>},
    {T::cobBS2, &criar<TZUDaBancoBS2>},
    {T::cobBancoVortx, &criar<TZUDaBancoVortx>},
    {T::cobMoneyPlus, &criar<TZUDaBancoBradescoMoneyPlus>},
    {T::cobBTGPactual, &criar<TZUDaBancoBTGPactual>},
    {T::cobBancoSulcredi, &criar<TZUDaBancoSulcredi>},
    {T::cobBancoCresol, &criar<TZUDaBancoCresol>},
    {T::cobUniprimeNortePR, &criar<TZUDaBancoSisprime>},
    {T::cobBancoSisprime, &criar<TZUDaBancoSisprime>},
    {T::cobBancoPine, &criar<TZUDaBancoPine>},
    {T::cobBancoPineBradesco, &criar<TZUDaBancoPineBradesco>},
    {T::cobBancoRendimento, &criar<TZUDaBancoRendimento>},
    {T::cobBancoBocomBBM, &criar<TZUDaBancoBocomBBM>},
    {T::cobBancoAthenaBradesco, &criar<TZUDaBancoAthenaBradesco>},
    {T::cobBancoQITechSCD, &criar<TZUDaBancoQITechSCD>},
    {T::cobBancoUY3, &criar<TZUDaBancoUY3>},
    {T::cobBancoC6, &criar<TZUDaBancoC6>},
    {T::cobBancoPefisa, &criar<TZUDaBancoPefisa>},
    {T::cobBancoFibra, &criar<TZUDaBancoFibra>},
    {T::cobBRB, &criar<TZUDaBancoBRB>},
    {T::cobBanese, &criar<TZUDaBancoBanese>},
    {T::cobCitiBank, &criar<TZUDaBancoCitiBank>},
    {T::cobUnicredRS, &criar<TZUDaBancoUnicredRS>},
    {T::cobUnicredES, &criar<TZUDaBancoUnicredES>},
    {T::cobUnicredSC, &criar<TZUDaBancoUnicredSC>},
    {T::cobBancoSofisa, &criar<TZUDaBancoSofisa>},
    {T::cobBancoSofisaSantander, &criar<TZUDaBancoSofisaSantander>},
    {T::cobBancoSofisaItau, &criar<TZUDaBancoSofisaItau>},
    {T::cobBancoCredisan, &criar<TZUDaBancoCredisan>},
    {T::cobBancoCora, &criar<TZUDaBancoCora>},
    {T::cobBancoAsaas, &criar<TZUDaBancoAsaas>},
    {T::cobBancoOriginal, &criar<TZUDaBancoOriginal>},
    {T::cobBancoIndustrialBrasil, &criar<TZUDaBancoIndustrialBrasil>},
    {T::cobBancoVotorantim, &criar<TZUDaBancoVotorantim>},
    {T::cobBancoAlfa, &criar<TZUDaBancoAlfa>},
    {T::cobHSBC, &criar<TZUDaBancoHSBC>},
    {T::cobBancoABCBrasil, &criar<TZUDaBancoABCBrasil>},
};

// The one bank table: the name an account row holds, the collection type it selects, the bank's clearing code
// (COMPE, as schema/data/bancos.tsv lists it) and whether a return file naming that code is read as this type.
// The banks the register offers come first; after them the types only a return file's number reaches.
constexpr BancoSelecionavel kBancos[] = {
    {"ABC BRASIL", T::cobBancoABCBrasil, 246, true},
    {"AILOS", T::cobBancoAilos, 85, true},
    {"ALFA", T::cobBancoAlfa, 25, true},
    {"ATHENA", T::cobBancoAthenaBradesco, 237, false},
    {"BANCO DA AMAZONIA", T::cobBancoDaAmazonia, 3, true},
    {"BANCO DO BRASIL", T::cobBancoDoBrasil, 1, true},
    {"BANCO DO NORDESTE", T::cobBancoDoNordeste, 4, true},
    {"BANESE", T::cobBanese, 47, true},
    {"BANESTES", T::cobBanestes, 21, true},
    {"BANRISUL", T::cobBanrisul, 41, true},
    {"BIC", T::cobBicBanco, 237, false},
    {"BOCOM BBM", T::cobBancoBocomBBM, 107, true},
    {"BRADESCO", T::cobBradesco, 237, true},
    {"BRB", T::cobBRB, 70, true},
    {"BS2", T::cobBS2, 218, true},
    {"BTG PACTUAL", T::cobBTGPactual, 208, true},
    {"C6", T::cobBancoC6, 336, true},
    {"CAIXA SICOB", T::cobCaixaSicob, 104, false},
    {"CAIXA", T::cobCaixaEconomica, 104, true},
    {"CITIBANK", T::cobCitiBank, 745, true},
    {"CREDISAN", T::cobBancoCredisan, 89, true},
    {"CREDISIS", T::cobCrediSIS, 97, true},
    {"CRESOL SC/RS", T::cobBancoCresolSCRS, 237, false},
    {"CRESOL", T::cobBancoCresol, 133, true},
    {"DAYCOVAL", T::cobDaycoval, 707, true},
    {"FIBRA", T::cobBancoFibra, 224, true},
    {"HSBC", T::cobHSBC, 399, true},
    {"INDUSTRIAL DO BRASIL", T::cobBancoIndustrialBrasil, 604, true},
    {"INTER", T::cobBancoInter, 77, true},
    {"ITAU", T::cobItau, 341, true},
    {"MERCANTIL", T::cobBancoMercantil, 389, true},
    {"MONEY PLUS", T::cobMoneyPlus, 274, true},
    {"ORIGINAL", T::cobBancoOriginal, 212, true},
    {"PEFISA", T::cobBancoPefisa, 174, true},
    {"PINE BRADESCO", T::cobBancoPineBradesco, 237, false},
    {"PINE", T::cobBancoPine, 643, false},
    {"QI SCD", T::cobBancoQITechSCD, 329, true},
    {"RENDIMENTO", T::cobBancoRendimento, 633, true},
    {"SAFRA BRADESCO", T::cobSafraBradesco, 237, false},
    {"SAFRA", T::cobBancoSafra, 422, true},
    {"SANTANDER", T::cobSantander, 33, true},
    {"SICOOB BANCO DO BRASIL", T::cobBancoDoBrasilSICOOB, 1, false},
    {"SICOOB BRADESCO", T::cobBradescoSICOOB, 237, false},
    {"SICOOB", T::cobBancoob, 756, true},
    {"SICREDI", T::cobSicred, 748, true},
    {"SISPRIME", T::cobBancoSisprime, 84, true},
    {"SOFISA ITAU", T::cobBancoSofisaItau, 341, false},
    {"SOFISA SANTANDER", T::cobBancoSofisaSantander, 33, false},
    {"SOFISA", T::cobBancoSofisa, 637, false},
    {"SULCREDI", T::cobBancoSulcredi, 322, true},
    {"UNICRED DO BRASIL", T::cobUnicredES, 136, true},
    {"UNICRED SC", T::cobUnicredSC, 237, false},
    {"UNICRED", T::cobUnicredRS, 91, true},
    {"UNIPRIME", T::cobUniprime, 99, true},
    {"UY3", T::cobBancoUY3, 457, true},
    {"VORTX", T::cobBancoVortx, 310, true},
    {"VOTORANTIM", T::cobBancoVotorantim, 655, true},
    // Offered by no register, reached by a return file's number only.
    {"CORA", T::cobBancoCora, 403, true},
    {"ASAAS", T::cobBancoAsaas, 461, true},
    {"SANTANDER 008", T::cobSantander, 8, true},
    {"SANTANDER 353", T::cobSantander, 353, true},
};
// Counts the rows from ABC BRASIL to VOTORANTIM and must change with them. If a bank were inserted
// among them and this stayed at 57, VOTORANTIM would drop out of the offered list; if one were
// removed, CORA would slip in.
constexpr std::size_t kSelecionaveis = 57;

} // namespace

// Returns the factory without calling it, so the caller decides when to build the layout and for
// which bank.
FabricaLayout FabricaDoLayout(TZUDaTipoCobranca tipo)
{
    for (const Entrada& e : kLayouts)
        if (e.tipo == tipo)
            return e.fabrica;
    // Reached by a type that has no row in kLayouts. Callers must test for null before calling the
    // result.
    return nullptr;
}

// A view of the table's first part, not a copy. The table is static, so the span stays valid for
// the whole run, and its order is the order of the rows.
std::span<const BancoSelecionavel> BancosSelecionaveis() { return std::span(kBancos).first(kSelecionaveis); }

// Goes through the whole table, including the rows past kSelecionaveis, so 403 gives cobBancoCora
// although no register offers it. Several numbers can lead to one type: 33, 8 and 353 all give
// cobSantander.
TZUDaTipoCobranca TipoCobrancaDoNumero(int numero)
{
    // The flag settles numbers shared by several rows. For 237 the rows ATHENA and BIC come first
    // but are skipped, and BRADESCO answers. At most one row per number should carry true, because
    // a second one would not be reached.
    for (const BancoSelecionavel& b : kBancos)
        if (b.numero == numero && b.doNumero)
            return b.tipo;
    // Covers unknown numbers and those whose rows all have the flag off, such as 643 and 637.
    return T::cobNenhum;
}

// Asks the layout class itself, so kBancos needs no column for it. Each call that gets as far as
// the factory builds a layout and discards it at once.
bool BancoTemRemessa240(TZUDaTipoCobranca tipo)
{
    const FabricaLayout fabrica = FabricaDoLayout(tipo);
    // The order of the tests matters. cobNenhum is ruled out first because its factory exists and
    // would build the base class, and a missing factory is ruled out before the call. The layout
    // is built with a null bank, so each constructor and TemRemessa240 must work without reading
    // through that pointer.
    return tipo != T::cobNenhum && fabrica && fabrica(nullptr)->TemRemessa240();
}

// Compares whole names after removing accents, outer blanks and case. " Itaú " becomes "ITAU" and
// gives cobItau, while "Banco Itau" matches nothing. Names in kBancos must therefore be written in
// capitals without accents, or no input could reach them.
TZUDaTipoCobranca TipoCobrancaDoNome(const QString& nome)
{
    // "Itaú" and "ITAU" are the same bank to whoever types it.
    const QString chave = fiscal::RemoverAcentos(nome).trimmed().toUpper();
    // Limited to the offered banks, so "CORA" is not accepted as a name even though its number is
    // known.
    for (const BancoSelecionavel& b : BancosSelecionaveis())
        if (chave == QLatin1String(b.nome))
            return b.tipo;
    // An empty or unknown name ends here, so the caller cannot tell the two apart from the result.
    return T::cobNenhum;
}

} // namespace kiv::finance::boleto
