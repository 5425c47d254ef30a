/*
 * Converts MDF-e enumerations to and from the text codes used in the manifest, in service names
 * and in schema names. Constant tables pair codes with members, and a macro instantiates the usual
 * two-way conversions from them. Layout versions, schemas and service names have hand-written
 * functions, since they need numbers, a many-to-one mapping or special handling of empty codes.
 * The tables are immutable, so the conversions share no changing state. RegistrarConversoesMDFe is
 * the one function that acts outside the file: it hands the event-code reader to the shared layer.
 */
#include "fiscal/mdfe/MDFeConversao.h"

#include "fiscal/base/CodeTables.h"
#include "fiscal/base/DFeCodigos.h"

#include <array>

namespace kiv::fiscal::mdfe {

using detail::lenientFrom;
using detail::lenientToStr;
using detail::Row;

namespace {

// The row count is spelled out in each table's type. A surplus row fails to compile, but a missing
// one compiles and leaves a value-initialised row at the end, so change the count together with
// the rows.
constexpr std::array<Row<TTpEmitenteMDFe>, 3> kTpEmitente{{{"1", TTpEmitenteMDFe::teTransportadora},
                                                           {"2", TTpEmitenteMDFe::teTranspCargaPropria},
                                                           {"3", TTpEmitenteMDFe::teTranspCTeGlobalizado}}};
// These codes start at 1 while the enumeration starts at 0: moRodoviario is ordinal 0 and code
// "1". Casting a code to the member would therefore be off by one.
constexpr std::array<Row<TModalMDFe>, 4> kModal{{{"1", TModalMDFe::moRodoviario},
                                                 {"2", TModalMDFe::moAereo},
                                                 {"3", TModalMDFe::moAquaviario},
                                                 {"4", TModalMDFe::moFerroviario}}};
// Unlike the modal codes, these start at "0", because ttNenhum has a code of its own instead of
// empty text.
constexpr std::array<Row<TTransportadorMDFe>, 4> kTransportador{{{"0", TTransportadorMDFe::ttNenhum},
                                                                 {"1", TTransportadorMDFe::ttETC},
                                                                 {"2", TTransportadorMDFe::ttTAC},
                                                                 {"3", TTransportadorMDFe::ttCTC}}};
constexpr std::array<Row<TRspSegMDFe>, 2> kRspSeg{
    {{"1", TRspSegMDFe::rsEmitente}, {"2", TRspSegMDFe::rsTomadorServico}}};
// Second table for the same enumeration, holding readable text in place of codes. It serves
// RspSegToDescricao alone and has no reader, so StrToRspSeg does not recognise "EMITENTE".
constexpr std::array<Row<TRspSegMDFe>, 2> kRspSegDescricao{
    {{"EMITENTE", TRspSegMDFe::rsEmitente}, {"TOMADOR SERVICO", TRspSegMDFe::rsTomadorServico}}};
// Codes are two characters with a leading zero and are matched as text, so "1" does not find
// tcGranelSolido but "01" does.
constexpr std::array<Row<TCarga>, 12> kCarga{{{"01", TCarga::tcGranelSolido},
                                              {"02", TCarga::tcGranelLiquido},
                                              {"03", TCarga::tcFrigorificada},
                                              {"04", TCarga::tcConteinerizada},
                                              {"05", TCarga::tcCargaGeral},
                                              {"06", TCarga::tcNeogranel},
                                              {"07", TCarga::tcPerigosaGranelSolido},
                                              {"08", TCarga::tcPerigosaGranelLiquido},
                                              {"09", TCarga::tcPerigosaCargaFrigorificada},
                                              {"10", TCarga::tcPerigosaConteinerizada},
                                              {"11", TCarga::tcPerigosaCargaGeral},
                                              {"12", TCarga::tcGranelPressurizada}}};
constexpr std::array<Row<TIndPag>, 2> kIndPag{{{"0", TIndPag::ipVista}, {"1", TIndPag::ipPrazo}}};
// The last code jumps from "04" to "99": tcOutros is ordinal 4, so neither direction can be worked
// out arithmetically from the ordinal.
constexpr std::array<Row<TComp>, 5> kComp{{{"01", TComp::tcValePedagio},
                                           {"02", TComp::tcImpostos},
                                           {"03", TComp::tcDespesas},
                                           {"04", TComp::tcFrete},
                                           {"99", TComp::tcOutros}}};
// tiNao is written as empty text, not "0", and a "0" read back matches no row, which leaves ok
// false.
constexpr std::array<Row<TIndicador>, 2> kIndAltoDesemp{{{"1", TIndicador::tiSim}, {"", TIndicador::tiNao}}};
// The empty code stands for tvpNenhum, so a field without a value has a member of its own and the
// real codes begin at "01".
constexpr std::array<Row<TtpValePed>, 5> kTpValePed{{{"", TtpValePed::tvpNenhum},
                                                     {"01", TtpValePed::tvpTAG},
                                                     {"02", TtpValePed::tvpCupom},
                                                     {"03", TtpValePed::tvpCartao},
                                                     {"04", TtpValePed::tvpLeituraPlaca}}};
// The codes have gaps (no "03", "05" or "09"), so the axle count cannot be derived from them:
// tcVeicCom5Eixos is "07" and tcVeicCom7Eixos is "10". Keep the pairs explicit when adding a row.
constexpr std::array<Row<TcategCombVeic>, 11> kCategCombVeic{{{"", TcategCombVeic::tcNenhum},
                                                              {"02", TcategCombVeic::tcVeicCom2Eixos},
                                                              {"04", TcategCombVeic::tcVeicCom3Eixos},
                                                              {"06", TcategCombVeic::tcVeicCom4Eixos},
                                                              {"07", TcategCombVeic::tcVeicCom5Eixos},
                                                              {"08", TcategCombVeic::tcVeicCom6Eixos},
                                                              {"10", TcategCombVeic::tcVeicCom7Eixos},
                                                              {"11", TcategCombVeic::tcVeicCom8Eixos},
                                                              {"12", TcategCombVeic::tcVeicCom9Eixos},
                                                              {"13", TcategCombVeic::tcVeicCom10Eixos},
                                                              {"14", TcategCombVeic::tcVeicComAcima10Eixos}}};
// Empty and "0" are different answers here: taNenhum means nothing was stated, while
// taNaoPermiteAntecipar is an explicit refusal.
constexpr std::array<Row<TtpAntecip>, 4> kTpAntecip{{{"", TtpAntecip::taNenhum},
                                                     {"0", TtpAntecip::taNaoPermiteAntecipar},
                                                     {"1", TtpAntecip::taPermiteAntecipar},
                                                     {"2", TtpAntecip::taPermiteAnteciparComConfirmacao}}};
// Names are matched by ServicoToLayOutMDFe and written by LayOutMDFeToServico. The last two
// members are addresses, not services, so their code is empty and the reader has to skip them.
constexpr std::array<Row<TLayOutMDFe>, 10> kLayouts{{{"MDFeRecepcao", TLayOutMDFe::LayMDFeRecepcao},
                                                     {"MDFeRetRecepcao", TLayOutMDFe::LayMDFeRetRecepcao},
                                                     {"MDFeConsultaProtocolo", TLayOutMDFe::LayMDFeConsulta},
                                                     {"MDFeStatusServico", TLayOutMDFe::LayMDFeStatusServico},
                                                     {"RecepcaoEvento", TLayOutMDFe::LayMDFeEvento},
                                                     {"MDFeConsNaoEnc", TLayOutMDFe::LayMDFeConsNaoEnc},
                                                     {"MDFeDistDFeInt", TLayOutMDFe::LayMDFeDistDFeInt},
                                                     {"MDFeRecepcaoSinc", TLayOutMDFe::LayMDFeRecepcaoSinc},
                                                     {"", TLayOutMDFe::LayMDFeURLQRCode},
                                                     {"", TLayOutMDFe::LayURLConsultaMDFe}}};
// Rows are found by code, so their order need not follow the numbers. "-99999" is the explicit
// code of teNaoMapeado, which makes that member readable from text too.
constexpr std::array<Row<TZUDaTipoEvento>, 10> kEventos{{{"-99999", TZUDaTipoEvento::teNaoMapeado},
                                                         {"110111", TZUDaTipoEvento::teCancelamento},
                                                         {"110112", TZUDaTipoEvento::teEncerramento},
                                                         {"110114", TZUDaTipoEvento::teInclusaoCondutor},
                                                         {"110115", TZUDaTipoEvento::teInclusaoDFe},
                                                         {"110116", TZUDaTipoEvento::tePagamentoOperacao},
                                                         {"310112", TZUDaTipoEvento::teEncerramentoFisco},
                                                         {"510620", TZUDaTipoEvento::teRegistroPassagemBRId},
                                                         {"110117", TZUDaTipoEvento::teConfirmaServMDFe},
                                                         {"110118", TZUDaTipoEvento::teAlteracaoPagtoServMDFe}}};

// Indexed directly by the ordinal of TSchemaMDFe, so the order must match the enumeration exactly:
// schMDFe is ordinal 1 and entry 1. A member inserted in the middle of one list only would shift
// every later name without a compile error.
constexpr std::array<const char*, 19> kSchemas{
    "schErro", "schMDFe", "schEventoMDFe", "schconsReciMDFe", "schconsSitMDFe", "schconsStatServMDFe",
    "schmdfeModalAereo", "schmdfeModalAquaviario", "schmdfeModalFerroviario", "schmdfeModalRodoviario",
    "schevCancMDFe", "schevEncMDFe", "schevIncCondutorMDFe", "schdistDFeInt", "schconsMDFeNaoEnc",
    "schevInclusaoDFeMDFe", "schevPagtoOperMDFe", "schevConfirmaServMDFe", "schevAlteracaoPagtoServMDFe"};

// Codes are written as the table's first row for a member; a member with no row has no code.
template <typename E, std::size_t N>
QString primeiroCodigo(E v, const std::array<Row<E>, N>& rows)
{
    for (const auto& r : rows)
        if (r.value == v)
            return detail::latin(r.code);
    // Reached for a value that has no row, such as an integer cast to the enumeration beyond its
    // last member.
    return {};
}

} // namespace

// The result includes the double quotes but no surrounding blanks, so whoever places it inside a
// tag supplies the separating space.
QString AtributoNamespaceMDFe() { return QStringLiteral("xmlns=\"") + QString::fromLatin1(kNamespaceMDFe) + QLatin1Char('"'); }

// Each line gives the writer's name, the reader's name, the enumeration and its table, in that
// order. A new member of one of these enumerations only needs a row in its table; without it the
// writer yields empty text and no code reads back to it.
KIV_CONVERSAO_LENIENTE(TpEmitenteToStr, StrToTpEmitente, TTpEmitenteMDFe, kTpEmitente)
KIV_CONVERSAO_LENIENTE(ModalToStr, StrToModal, TModalMDFe, kModal)
KIV_CONVERSAO_LENIENTE(TransportadorToStr, StrToTransportador, TTransportadorMDFe, kTransportador)
KIV_CONVERSAO_LENIENTE(RspSegToStr, StrToRspSeg, TRspSegMDFe, kRspSeg)
KIV_CONVERSAO_LENIENTE(TpCargaToStr, StrToTpCarga, TCarga, kCarga)
KIV_CONVERSAO_LENIENTE(IndPagMDFeToStr, StrToIndPagMDFe, TIndPag, kIndPag)
KIV_CONVERSAO_LENIENTE(TpCompToStr, StrToTpComp, TComp, kComp)
KIV_CONVERSAO_LENIENTE(IndAltoDesempToStr, StrToIndAltoDesemp, TIndicador, kIndAltoDesemp)
KIV_CONVERSAO_LENIENTE(TpValePedToStr, StrToTpValePed, TtpValePed, kTpValePed)
KIV_CONVERSAO_LENIENTE(CategCombVeicToStr, StrToCategCombVeic, TcategCombVeic, kCategCombVeic)
KIV_CONVERSAO_LENIENTE(TpAntecipToStr, StrToTpAntecip, TtpAntecip, kTpAntecip)

QString RspSegToDescricao(TRspSegMDFe v) { return lenientToStr(v, kRspSegDescricao); }

QString VersaoMDFeToStr(TVersaoMDFe v)
{
    // No default label, so compilers that warn about unhandled enumerators can point here when a
    // version is added. Values cast from outside the enumeration fall through to the empty result.
    switch (v) {
    case TVersaoMDFe::ve100: return QStringLiteral("1.00");
    case TVersaoMDFe::ve300: return QStringLiteral("3.00");
    }
    return {};
}

double VersaoMDFeToDbl(TVersaoMDFe v)
{
    switch (v) {
    case TVersaoMDFe::ve100: return 1;
    case TVersaoMDFe::ve300: return 3;
    }
    return 0;
}

TVersaoMDFe DblToVersaoMDFe(bool& ok, double d)
{
    // Exact comparison is sound because 1 and 3 have exact binary representations. Any other
    // number, 2 or 3.1 for instance, clears ok and yields ve100, so the result means nothing until
    // ok is checked.
    ok = d == 1 || d == 3;
    return d == 3 ? TVersaoMDFe::ve300 : TVersaoMDFe::ve100;
}

QString VersaoModalMDFeToStr(TVersaoMDFe versao, TModalMDFe modal)
{
    // Relies on moFerroviario being the last member; a modal added after it would get an empty
    // version until this bound moves. Within the bound the modal makes no difference: ve300 gives
    // "3.00" for each of the four.
    if (int(modal) > int(TModalMDFe::moFerroviario))
        return {};
    return VersaoMDFeToStr(versao);
}

QString LayOutMDFeToServico(TLayOutMDFe v) { return primeiroCodigo(v, kLayouts); }

TLayOutMDFe ServicoToLayOutMDFe(bool& ok, const QString& s)
{
    // An empty text names no service: the two address entries share the empty code.
    ok = false;
    for (const auto& r : kLayouts)
        if (!r.code.empty() && detail::igualAoCodigo(s, r.code, Qt::CaseInsensitive)) {
            ok = true;
            return r.value;
        }
    // The fall-back is also a genuine answer, so only ok tells "MDFeRecepcao" from an unknown
    // name.
    return TLayOutMDFe::LayMDFeRecepcao;
}

TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe v)
{
    // Both ways of sending a manifest validate against the same schema, so the mapping cannot be
    // reversed. The two address layouts carry no message and give schErro, as does a value outside
    // the enumeration.
    switch (v) {
    case TLayOutMDFe::LayMDFeRecepcao:
    case TLayOutMDFe::LayMDFeRecepcaoSinc: return TSchemaMDFe::schMDFe;
    case TLayOutMDFe::LayMDFeRetRecepcao: return TSchemaMDFe::schconsReciMDFe;
    case TLayOutMDFe::LayMDFeConsulta: return TSchemaMDFe::schconsSitMDFe;
    case TLayOutMDFe::LayMDFeStatusServico: return TSchemaMDFe::schconsStatServMDFe;
    case TLayOutMDFe::LayMDFeEvento: return TSchemaMDFe::schEventoMDFe;
    case TLayOutMDFe::LayMDFeConsNaoEnc: return TSchemaMDFe::schconsMDFeNaoEnc;
    case TLayOutMDFe::LayMDFeDistDFeInt: return TSchemaMDFe::schdistDFeInt;
    case TLayOutMDFe::LayMDFeURLQRCode:
    case TLayOutMDFe::LayURLConsultaMDFe: return TSchemaMDFe::schErro;
    }
    return TSchemaMDFe::schErro;
}

QString SchemaMDFeToStr(TSchemaMDFe v)
{
    const auto i = std::size_t(v);
    // The bound check keeps a cast value from reading past the table: ordinal 19 gives empty text.
    // mid(3) drops the "sch" prefix, so every entry must begin with those three letters.
    return i < kSchemas.size() ? QString::fromLatin1(kSchemas[i]).mid(3) : QString();
}

QString NomeArquivoSchemaMDFe(TSchemaMDFe v)
{
    // Only these two differ in case from their member names ("MDFe" and "EventoMDFe"), which
    // matters on case-sensitive file systems. The rest pass through unchanged, so schErro gives
    // "Erro".
    switch (v) {
    case TSchemaMDFe::schMDFe: return QStringLiteral("mdfe");
    case TSchemaMDFe::schEventoMDFe: return QStringLiteral("eventoMDFe");
    default: return SchemaMDFeToStr(v);
    }
}

TZUDaTipoEvento StrToTpEventoMDFe(bool& ok, const QString& s) { return lenientFrom(ok, s, kEventos); }

// The function itself is passed, so the signature of StrToTpEventoMDFe has to stay what the
// registration accepts.
void RegistrarConversoesMDFe() { RegistrarConversaoTipoEvento(StrToTpEventoMDFe, QStringLiteral("MDFe")); }

} // namespace kiv::fiscal::mdfe
