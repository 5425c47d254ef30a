/*
 * Translates the enums of the older NFS-e generation to and from their text codes, and looks up
 * services and municipalities in sorted tables. The code conversions pass through
 * fiscal::detail::lenientToStr and lenientFrom over constexpr rows, with `ok` reporting whether a
 * text was recognised. Other properties are read from plain arrays indexed by the enum's number,
 * so the order of those arrays must follow the order of the enumerators. The municipality and
 * service lookups use binary search and depend on tables sorted by their key.
 */
#include "fiscal/nfse-legacy/pnfsConversao.h"

#include "fiscal/nfse-legacy/CodigosLegado_p.h"
#include "fiscal/nfse-legacy/TabelasLegado_p.h"

#include <algorithm>
#include <array>

namespace kiv::fiscal::nfselegado::pnfsConversao {

namespace {

using fiscal::detail::Row;
using detail::emOrdem;

// Pairs each code with the enumerator whose number is its position, so codes must be listed in
// enumerator order; one inserted in the middle shifts all that follow. The braces guarantee
// left-to-right evaluation, which makes i++ count properly.
template <typename E, typename... C>
constexpr std::array<Row<E>, sizeof...(C)> linhas(C... c)
{
    int i = 0;
    return {Row<E>{c, static_cast<E>(i++)}...};
}

constexpr auto kStatus = linhas<TnfseStatusRPS>("1", "2");
constexpr auto kExigibilidade = linhas<TnfseExigibilidadeISS>("1", "2", "3", "4", "5", "6", "7", "8");
constexpr auto kRegime = linhas<TnfseRegimeEspecialTributacao>("0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                                "10", "11", "12", "13", "14");
// Written out row by row, so these codes do not depend on the numbers of the enumerators.
constexpr std::array<Row<TnfseSimNao>, 2> kSimNao{{{"1", TnfseSimNao::snSim}, {"2", TnfseSimNao::snNao}}};
// Starts with "N": an unknown letter reads as no.
constexpr std::array<Row<TnfseSimNao>, 2> kLetraSN{{{"N", TnfseSimNao::snNao}, {"S", TnfseSimNao::snSim}}};
// The code "0" stands last and so belongs to the enumerator numbered 3, not to the first one.
constexpr auto kTipoRps = linhas<TnfseTipoRPS>("1", "2", "3", "0");
constexpr auto kSituacaoLote = linhas<TnfseSituacaoLoteRps>("1", "2", "3", "4");
// The debit card comes before the credit card in both tables, so its number is 4.
constexpr std::array<Row<TnfseCondicaoPagamento>, 5> kCondicao{{
    {"A_VISTA", TnfseCondicaoPagamento::cpAVista},
    {"NA_APRESENTACAO", TnfseCondicaoPagamento::cpNaApresentacao},
    {"A_PRAZO", TnfseCondicaoPagamento::cpAPrazo},
    {"CARTAO_DEBITO", TnfseCondicaoPagamento::cpCartaoDebito},
    {"CARTAO_CREDITO", TnfseCondicaoPagamento::cpCartaoCredito},
}};
// Used for output only: cpCartaoDebito gives "4" here and "CARTAO_DEBITO" through kCondicao.
constexpr std::array<Row<TnfseCondicaoPagamento>, 5> kCondicaoCodigo{{
    {"1", TnfseCondicaoPagamento::cpAVista},
    {"2", TnfseCondicaoPagamento::cpNaApresentacao},
    {"3", TnfseCondicaoPagamento::cpAPrazo},
    {"4", TnfseCondicaoPagamento::cpCartaoDebito},
    {"5", TnfseCondicaoPagamento::cpCartaoCredito},
}};
constexpr const char* kNaturezaCodigos[] = {
#define KIV_X(n) #n,
    KIV_NFSE_LEGADO_NATUREZAS(KIV_X)
#undef KIV_X
};
constexpr auto kNatureza = emOrdem<TnfseNaturezaOperacao>(kNaturezaCodigos);
// Stops the build when the list gains or loses an entry, until this count is changed with it.
static_assert(kNatureza.size() == 95);

struct Provedor {
    TLayOutXML layout;
    TVersaoNFSe versao;
};
// Indexed by the number of the TnfseProvedor. kProvedorNomes expands the same list, so layout,
// version and code of one provider share a position.
constexpr Provedor kProvedores[] = {
#define KIV_X(nome, codigo, layout, versao) {TLayOutXML::layout, TVersaoNFSe::versao},
    KIV_NFSE_LEGADO_PROVEDORES(KIV_X)
#undef KIV_X
};
// Checks the count only; two providers swapped in the list would still compile.
static_assert(std::size(kProvedores) == kTotalProvedores);

constexpr const char* kProvedorNomes[] = {
#define KIV_X(nome, codigo, layout, versao) codigo,
    KIV_NFSE_LEGADO_PROVEDORES(KIV_X)
#undef KIV_X
};
constexpr auto kProvedorCodigos = emOrdem<TnfseProvedor>(kProvedorNomes);

constexpr auto kVersao = linhas<TVersaoNFSe>("1.00", "1.10", "2.00");
// kServico, kDescricao and kSchema run in parallel over TLayOutNFSe, eleven entries each. Position
// 5, for instance, is "NfseCancelaNfse", "Cancelar NFS-e" and schCancNFSe. A new service needs its
// entry at the same position in all three.
constexpr auto kServico = linhas<TLayOutNFSe>("NfseRecepcaoLote", "NfseConsultaLote", "NfseConsultaNfseRps",
                                              "NfseConsultaSitLoteRps", "NfseConsultaNfse", "NfseCancelaNfse",
                                              "NfseGerar", "NfseRecepcaoLoteSincrono", "NfseSubstituiNfse",
                                              "NfseAbrirSessao", "NfseFecharSessao");
constexpr const char* kDescricao[] = {"Enviar Lote", "Consultar Lote", "Consultar NFS-e por RPS",
                                      "Consultar Situação do Lote", "Consultar NFS-e", "Cancelar NFS-e", "Gerar",
                                      "Enviar Lote - Síncrono", "Substituir NFS-e", "Abrir Sessão",
                                      "Fechar Sessão"};
constexpr TSchemaNFSe kSchema[] = {
    TSchemaNFSe::schNFSe, TSchemaNFSe::schConsNFSe, TSchemaNFSe::schConsNFSe, TSchemaNFSe::schConsNFSe,
    TSchemaNFSe::schConsNFSe, TSchemaNFSe::schCancNFSe, TSchemaNFSe::schNFSe, TSchemaNFSe::schNFSe,
    TSchemaNFSe::schSubNFSe, TSchemaNFSe::schAbrirSessao, TSchemaNFSe::schFecharSessao};
// Indexed by TSchemaNFSe, not by the service; several services share one schema.
constexpr const char* kSchemaNome[] = {"Erro", "NFSe", "ConsNFSe", "CancNFSe", "SubNFSe", "AbrirSessao",
                                       "FecharSessao"};

} // namespace

// Defines both directions for one enum. The names are pasted together, so a text search for
// StatusRPSToStr or StrToStatusRPS finds no definition here; look for the StatusRPS line below.
#define KIV_CONVERSAO(Tipo, Nome, tabela)                                                                     \
    QString Nome##ToStr(Tipo v) { return fiscal::detail::lenientToStr(v, tabela); }                            \
    Tipo StrTo##Nome(bool& ok, const QString& s) { return fiscal::detail::lenientFrom(ok, s, tabela); }

KIV_CONVERSAO(TnfseStatusRPS, StatusRPS, kStatus)
KIV_CONVERSAO(TnfseExigibilidadeISS, ExigibilidadeISS, kExigibilidade)
KIV_CONVERSAO(TnfseRegimeEspecialTributacao, RegimeEspecialTributacao, kRegime)
KIV_CONVERSAO(TnfseSimNao, SimNao, kSimNao)
KIV_CONVERSAO(TnfseTipoRPS, TipoRPS, kTipoRps)
KIV_CONVERSAO(TnfseCondicaoPagamento, CondicaoPagamento, kCondicao)
KIV_CONVERSAO(TnfseNaturezaOperacao, NaturezaOperacao, kNatureza)
#undef KIV_CONVERSAO

QString SimNaoToLetraSN(TnfseSimNao v) { return fiscal::detail::lenientToStr(v, kLetraSN); }
TnfseSimNao LetraSNToSimNao(bool& ok, const QString& s) { return fiscal::detail::lenientFrom(ok, s, kLetraSN); }
TnfseSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const QString& s)
{
    return fiscal::detail::lenientFrom(ok, s, kSituacaoLote);
}
QString CondicaoPagamentoToCodigo(TnfseCondicaoPagamento v)
{
    return fiscal::detail::lenientToStr(v, kCondicaoCodigo);
}

TnfseProvedor StrToProvedor(bool& ok, const QString& s) { return fiscal::detail::lenientFrom(ok, s, kProvedorCodigos); }
QString ProvedorToStr(TnfseProvedor v) { return fiscal::detail::lenientToStr(v, kProvedorCodigos); }
TLayOutXML ProvedorToLayoutXML(TnfseProvedor v)
{
    const auto i = static_cast<std::size_t>(v);
    // A negative value turns into a huge index in the unsigned cast, so this one comparison covers
    // both ends of the range.
    return i < std::size(kProvedores) ? kProvedores[i].layout : TLayOutXML::loNone;
}
TVersaoNFSe ProvedorToVersaoNFSe(TnfseProvedor v)
{
    const auto i = static_cast<std::size_t>(v);
    // A value outside the table answers ve100, which a caller cannot tell from a provider that
    // really uses 1.00.
    return i < std::size(kProvedores) ? kProvedores[i].versao : TVersaoNFSe::ve100;
}

TVersaoNFSe StrToVersaoNFSe(bool& ok, const QString& s) { return fiscal::detail::lenientFrom(ok, s, kVersao); }
double VersaoNFSeToDbl(TVersaoNFSe v)
{
    // Without a default label, compilers can warn when a new version has no case; 0.0 is left for
    // values that are no enumerator.
    switch (v) {
    case TVersaoNFSe::ve100: return 1.0;
    case TVersaoNFSe::ve110: return 1.1;
    case TVersaoNFSe::ve200: return 2.0;
    }
    return 0.0;
}
QString LayOutToServico(TLayOutNFSe v) { return fiscal::detail::lenientToStr(v, kServico); }
TLayOutNFSe ServicoToLayOut(bool& ok, const QString& s) { return fiscal::detail::lenientFrom(ok, s, kServico); }
TSchemaNFSe LayOutToSchema(TLayOutNFSe v)
{
    const auto i = static_cast<std::size_t>(v);
    return i < std::size(kSchema) ? kSchema[i] : TSchemaNFSe::schErro;
}
QString LayOutToDescricao(TLayOutNFSe v)
{
    const auto i = static_cast<std::size_t>(v);
    // These texts carry accents and are decoded as UTF-8; the schema names below are plain ASCII.
    return i < std::size(kDescricao) ? QString::fromUtf8(kDescricao[i]) : QString();
}
QString SchemaNFSeToStr(TSchemaNFSe v)
{
    const auto i = static_cast<std::size_t>(v);
    return i < std::size(kSchemaNome) ? QString::fromLatin1(kSchemaNome[i]) : QString();
}

namespace {

// Binary search by the key that `campo` extracts; the table must be in ascending order of that key
// or entries will be missed. The result points into the table itself, or is null when the key is
// absent.
template <typename T, std::size_t N, typename K>
const T* procura(const T (&tabela)[N], K chave, auto campo)
{
    const auto fim = tabela + N;
    const auto it = std::lower_bound(tabela, fim, chave, [&](const T& t, K k) { return campo(t) < k; });
    // lower_bound stops at the first key not below `chave`, which may be a larger one or the end,
    // hence both tests, the end first.
    return it != fim && campo(*it) == chave ? it : nullptr;
}

} // namespace

QString ItemListaServicoToDescricao(const QString& codigo)
{
    bool ok = false;
    // The code must be digits only: "0107" looks up 107, while "1.07" or an empty text fails to
    // parse and gives an empty description.
    const int chave = codigo.toInt(&ok);
    const auto* s = ok ? procura(tabelas::kServicos, chave, [](const tabelas::Servico& t) { return t.chave; })
                       : nullptr;
    return s ? QString::fromUtf8(s->descricao) : QString();
}

QString CodIBGEToCidade(int codigoIBGE)
{
    const auto* m = procura(tabelas::kMunicipios, codigoIBGE, [](const tabelas::Municipio& t) { return t.ibge; });
    return m ? QString::fromUtf8(m->nome) : QString();
}

QString CodIBGEToCodTOM(int codigoIBGE)
{
    // TOM codes are written with four digits, so 35 becomes "0035".
    if (const auto* p = procura(tabelas::kTom, codigoIBGE, [](const tabelas::ParTom& t) { return t.ibge; }))
        return QStringLiteral("%1").arg(p->tom, 4, 10, QLatin1Char('0'));
    // A number not in the table comes back unpadded if it has at most four digits, 123 as "123"; a
    // longer one gives an empty text.
    return codigoIBGE <= 9999 ? QString::number(codigoIBGE) : QString();
}

namespace {

// The TOM table turned round: the same pairs, sorted by TOM code.
struct Reverso {
    // Sized by kTotalTom, which must not be smaller than kTom, since the copy below runs to the
    // end of kTom.
    std::array<tabelas::ParTom, tabelas::kTotalTom> pares{};
    Reverso()
    {
        std::copy(std::begin(tabelas::kTom), std::end(tabelas::kTom), pares.begin());
        std::sort(pares.begin(), pares.end(), [](const auto& a, const auto& b) { return a.tom < b.tom; });
    }
};

} // namespace

QString CodTOMToCodIBGE(const QString& codigoTOM)
{
    // Built once, on the first call, and only read afterwards; the language makes this
    // initialisation thread-safe.
    static const Reverso reverso;
    bool ok = false;
    const int tom = codigoTOM.toInt(&ok);
    // Leading zeros vanish in the parse, so "0035" is searched as 35. Text that is no number, a
    // value outside 1 to 9997 and a code not in the table all end in "-1", not in an empty text as
    // in CodIBGEToCodTOM.
    if (ok && tom >= 1 && tom <= 9997) {
        const auto it = std::lower_bound(reverso.pares.begin(), reverso.pares.end(), tom,
                                         [](const tabelas::ParTom& p, int k) { return p.tom < k; });
        if (it != reverso.pares.end() && it->tom == tom)
            return QString::number(it->ibge);
    }
    return QStringLiteral("-1");
}

} // namespace kiv::fiscal::nfselegado::pnfsConversao
