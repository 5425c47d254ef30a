/*
 * Converts the enums for NF-e layouts, schemas, models, versions and events to and from the texts
 * or numbers that stand for them. The table-driven functions hand a constexpr table to the shared
 * lenientToStr or lenientFrom, so where both directions exist they read the same rows. Schema
 * names come from the enum's own member list instead, and versions held as doubles go through
 * explicit comparisons. Nothing here keeps state between calls; the one outward effect is
 * RegistrarConversoesNFe, which hands StrToTpEvento to the shared event-code conversion.
 */
#include "fiscal/nfe/NFeLayouts.h"

#include "fiscal/base/CodeTables.h"
#include "fiscal/base/DFeCodigos.h"

namespace kiv::fiscal::nfe {

using detail::lenientFrom;
using detail::lenientToStr;
using detail::Row;
using L = TLayOut;
using S = TSchemaNFe;
using E = TZUDaTipoEvento;

namespace {

// Three layouts share the name RecepcaoEvento, so a layout turned into its service name and read
// back cannot tell LayNFeCCe, LayNFeEvento and LayNFeEventoAN apart. The QR code and consultation
// URL layouts have no row because they name no service here.
constexpr std::array<Row<L>, 17> kServicos{{
    {"NfeRecepcao", L::LayNfeRecepcao}, {"NfeRetRecepcao", L::LayNfeRetRecepcao},
    {"NfeCancelamento", L::LayNfeCancelamento}, {"NfeInutilizacao", L::LayNfeInutilizacao},
    {"NfeConsultaProtocolo", L::LayNfeConsulta}, {"NfeStatusServico", L::LayNfeStatusServico},
    {"NfeConsultaCadastro", L::LayNfeCadastro}, {"RecepcaoEvento", L::LayNFeCCe},
    {"RecepcaoEvento", L::LayNFeEvento}, {"RecepcaoEvento", L::LayNFeEventoAN},
    {"NfeConsultaDest", L::LayNFeConsNFeDest}, {"NfeDownloadNF", L::LayNFeDownloadNFe},
    {"NfeAutorizacao", L::LayNfeAutorizacao}, {"NfeRetAutorizacao", L::LayNfeRetAutorizacao},
    {"AdministrarCSCNFCe", L::LayAdministrarCSCNFCe}, {"NFeDistribuicaoDFe", L::LayDistDFeInt},
    {"EventoEPEC", L::LayNFCeEPEC},
}};

#define KIV_SCHEMA_NOME(m) std::string_view(#m),
// The macro turns each member into its own spelling plus a comma, and a braced list accepts the
// last comma. Both this array and TSchemaNFe expand KIV_SCHEMA_NFE, so entry i is the name of the
// enumerator with value i. SchemaNFeToStr indexes by that value and depends on this.
constexpr std::array kSchemaNomes{KIV_SCHEMA_NFE(KIV_SCHEMA_NOME)};
#undef KIV_SCHEMA_NOME

// Pairs an event schema with "e" followed by the event code, as in "e110110" for schEnvCCe. The
// size is written by hand: an extra row without a larger number does not compile, while a larger
// number without a row leaves a value-initialised entry at the end.
constexpr std::array<Row<S>, 34> kSchemaEvento{{
    {"e110001", S::schCancGenerico}, {"e110110", S::schEnvCCe}, {"e110111", S::schcancNFe},
    {"e110112", S::schCancSubst}, {"e110140", S::schEnvEPEC}, {"e111500", S::schPedProrrog1},
    {"e111501", S::schPedProrrog2}, {"e111502", S::schCanPedProrrog1}, {"e111503", S::schCanPedProrrog2},
    {"e210200", S::schManifDestConfirmacao}, {"e210210", S::schManifDestCiencia},
    {"e210220", S::schManifDestDesconhecimento}, {"e210240", S::schManifDestOperNaoRealizada},
    {"e110130", S::schCompEntrega}, {"e110131", S::schCancCompEntrega}, {"e110150", S::schAtorInteressadoNFe},
    {"e110192", S::schInsucessoEntregaNFe}, {"e110193", S::schCancInsucessoEntregaNFe},
    {"e110750", S::schConcFinanceira}, {"e110751", S::schCancConcFinanceira},
    {"e112110", S::schPagIntegLibCredPresAdq}, {"e112120", S::schImporALCZFM},
    {"e112130", S::schPerecPerdaRouboFurtoTranspContratFornec}, {"e112140", S::schFornecNaoRealizPagAntec},
    {"e211110", S::schSolicApropCredPres}, {"e211120", S::schDestItemConsPessoal},
    {"e211124", S::schPerecPerdaRouboFurtoTranspContratAqu}, {"e211128", S::schAceiteDebitoApuracaoNotaCredito},
    {"e211130", S::schImobilizacaoItem}, {"e211140", S::schSolicApropCredCombustivel},
    {"e211150", S::schSolicApropCredBensServicos}, {"e212110", S::schManifPedTransfCredIBSSucessao},
    {"e212120", S::schManifPedTransfCredCBSSucessao}, {"e112150", S::schAtualizacaoDataPrevisaoEntrega},
}};

constexpr std::array<Row<TpcnModeloDF>, 2> kModelos{{{"55", TpcnModeloDF::moNFe}, {"65", TpcnModeloDF::moNFCe}}};
// The texts carry two decimals, so ve310 is "3.10" here while VersaoDFToDbl gives the number 3.1.
constexpr std::array<Row<TpcnVersaoDF>, 4> kVersoes{{
    {"2.00", TpcnVersaoDF::ve200}, {"3.00", TpcnVersaoDF::ve300}, {"3.10", TpcnVersaoDF::ve310},
    {"4.00", TpcnVersaoDF::ve400},
}};
constexpr std::array<Row<TpcnVersaoQrCode>, 4> kVersoesQr{{
    {"0", TpcnVersaoQrCode::veqr000}, {"1", TpcnVersaoQrCode::veqr100}, {"2", TpcnVersaoQrCode::veqr200},
    {"3", TpcnVersaoQrCode::veqr300},
}};

// Each code reads as the NF-e event the shared table gives it; "110112" is the NF-e's substitution.
constexpr std::array<Row<E>, 51> kEventos{{
    {"-99999", E::teNaoMapeado}, {"110110", E::teCCe}, {"110111", E::teCancelamento},
    {"110112", E::teCancSubst}, {"110140", E::teEPECNFe}, {"111500", E::tePedProrrog1},
    {"111501", E::tePedProrrog2}, {"111502", E::teCanPedProrrog1}, {"111503", E::teCanPedProrrog2},
    {"210200", E::teManifDestConfirmacao}, {"210210", E::teManifDestCiencia},
    {"210220", E::teManifDestDesconhecimento}, {"210240", E::teManifDestOperNaoRealizada},
    {"610600", E::teRegistroCTe}, {"610614", E::teMDFeAutorizadoComCTe}, {"790700", E::teAverbacaoExportacao},
    {"990900", E::teVistoriaSuframa}, {"990910", E::teConfInternalizacao}, {"110180", E::teComprEntrega},
    {"610554", E::teRegPasAutMDFeComCte}, {"610510", E::teRegPasNfeProMDFe},
    {"610615", E::teCancelamentoMDFeAutComCTe}, {"610610", E::teMDFeAutorizado},
    {"110130", E::teComprEntregaNFe}, {"110131", E::teCancComprEntregaNFe}, {"110150", E::teAtorInteressadoNFe},
    {"610130", E::teComprEntregaCTe}, {"610131", E::teCancComprEntregaCTe}, {"610601", E::teCTeCancelado},
    {"110192", E::teInsucessoEntregaNFe}, {"110193", E::teCancInsucessoEntregaNFe},
    {"610514", E::teRegPasNfeProMDFeCte}, {"610500", E::teRegistroPassagemNFe}, {"110750", E::teConcFinanceira},
    {"110751", E::teCancConcFinanceira}, {"510630", E::teRegistroPassagemMDFe}, {"110001", E::teCancGenerico},
    {"112110", E::tePagIntegLibCredPresAdq}, {"112120", E::teImporALCZFM},
    {"112130", E::tePerecPerdaRouboFurtoTranspContratFornec}, {"112140", E::teFornecNaoRealizPagAntec},
    {"211110", E::teSolicApropCredPres}, {"211120", E::teDestItemConsPessoal},
    {"211124", E::tePerecPerdaRouboFurtoTranspContratAqu}, {"211128", E::teAceiteDebitoApuracaoNotaCredito},
    {"211130", E::teImobilizacaoItem}, {"211140", E::teSolicApropCredCombustivel},
    {"211150", E::teSolicApropCredBensServicos}, {"212110", E::teManifPedTransfCredIBSSucessao},
    {"212120", E::teManifPedTransfCredCBSSucessao}, {"112150", E::teAtualizacaoDataPrevisaoEntrega},
}};

} // namespace

QString LayOutToServico(TLayOut v) { return lenientToStr(v, kServicos); }
// ok is an output: the shared lookup reports through it whether the text was recognised.
TLayOut ServicoToLayOut(bool& ok, const QString& s) { return lenientFrom(ok, s, kServicos); }

// Gives the schema that belongs to a service layout. Several layouts can share one: sending
// through LayNfeRecepcao or LayNfeAutorizacao both give schNfe, and the three event layouts all
// give schenvEvento.
TSchemaNFe LayOutToSchemaNFe(TLayOut v)
{
    switch (v) {
    case L::LayNfeRecepcao:
    case L::LayNfeAutorizacao: return S::schNfe;
    case L::LayNfeRetRecepcao: return S::schconsReciNFe;
    case L::LayNfeCancelamento: return S::schcancNFe;
    case L::LayNfeInutilizacao: return S::schInutNFe;
    case L::LayNfeConsulta: return S::schconsSitNFe;
    case L::LayNfeStatusServico: return S::schconsStatServ;
    case L::LayNfeCadastro: return S::schconsCad;
    case L::LayNFeCCe:
    case L::LayNFeEvento:
    case L::LayNFeEventoAN: return S::schenvEvento;
    case L::LayNFeConsNFeDest: return S::schconsNFeDest;
    case L::LayNFeDownloadNFe: return S::schdownloadNFe;
    case L::LayNfeRetAutorizacao: return S::schretEnviNFe;
    case L::LayAdministrarCSCNFCe: return S::schadmCscNFCe;
    case L::LayDistDFeInt: return S::schdistDFeInt;
    case L::LayNFCeEPEC: return S::scheventoEPEC;
    // The URL layouts are listed although they have no schema, so that the switch names every
    // enumerator and a compiler can warn when a new one is left out. They leave by break and end
    // in schErro, as does a value outside the enum.
    case L::LayNFeURLQRCode:
    case L::LayURLConsultaNFe:
    case L::LayURLConsultaNFCe: break;
    }
    return S::schErro;
}

QString SchemaNFeToStr(TSchemaNFe v)
{
    // The bound check guards the array against a value cast from outside the enum, which gives an
    // empty QString. substr(3) drops the "sch" prefix, so schconsStatServ becomes "consStatServ";
    // every member therefore has to start with those three letters.
    const auto i = static_cast<std::size_t>(v);
    return i < kSchemaNomes.size() ? detail::latin(kSchemaNomes[i].substr(3)) : QString();
}

// Gives the event-code form of a schema, where SchemaNFeToStr gives the member name: schcancNFe is
// "e110111" here and "cancNFe" there.
QString SchemaEventoToStr(TSchemaNFe v) { return lenientToStr(v, kSchemaEvento); }

QString ModeloDFToStr(TpcnModeloDF v) { return lenientToStr(v, kModelos); }
TpcnModeloDF StrToModeloDF(bool& ok, const QString& s) { return lenientFrom(ok, s, kModelos); }
QString ModeloDFToPrefixo(TpcnModeloDF v)
{
    // Anything other than moNFCe takes the NFe prefix, so a third model would need its own branch.
    return v == TpcnModeloDF::moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

QString VersaoDFToStr(TpcnVersaoDF v) { return lenientToStr(v, kVersoes); }

TpcnVersaoDF DblToVersaoDF(bool& ok, double versao)
{
    ok = true;
    // No double lies between the long-double 3.1 and the double 3.1, so comparing with the
    // double keeps 3.1 itself in ve310.
    if (!(versao >= 3.0))
        return TpcnVersaoDF::ve200;
    // The tests run from low to high and each relies on the one before it, so their order has to
    // stay. The first is written as a negation so that NaN, for which every comparison is false,
    // also ends in ve200.
    if (versao < 3.1)
        return TpcnVersaoDF::ve300;
    if (versao < 4.0)
        return TpcnVersaoDF::ve310;
    return TpcnVersaoDF::ve400;
}

double VersaoDFToDbl(TpcnVersaoDF v)
{
    switch (v) {
    case TpcnVersaoDF::ve200: return 2.0;
    case TpcnVersaoDF::ve300: return 3.0;
    case TpcnVersaoDF::ve310: return 3.1;
    case TpcnVersaoDF::ve400: return 4.0;
    }
    // Reached only by a value that is none of the four enumerators, such as one cast from an
    // integer.
    return 0;
}

QString VersaoQrCodeToStr(TpcnVersaoQrCode v) { return lenientToStr(v, kVersoesQr); }

double VersaoQrCodeToDbl(TpcnVersaoQrCode v)
{
    const auto i = static_cast<int>(v);
    // Uses the enumerator's position as the version, so veqr200, the third member, gives 2.0.
    // Reordering TpcnVersaoQrCode would change the results. A value outside 0 to 3 gives 0, the
    // same result as veqr000.
    return (i >= 0 && i <= 3) ? double(i) : 0;
}

TZUDaTipoEvento StrToTpEvento(bool& ok, const QString& codigo)
{
    // Reads the NF-e table alone, so "110112" gives teCancSubst here whatever another document
    // type makes of that code.
    return lenientFrom(ok, codigo, kEventos);
}

void RegistrarConversoesNFe()
{
    // Passes the function itself, not a result, so the shared code can call StrToTpEvento later
    // for the "NFe" key.
    RegistrarConversaoTipoEvento(StrToTpEvento, QStringLiteral("NFe"));
}

} // namespace kiv::fiscal::nfe
