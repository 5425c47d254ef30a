// The codes of the document enumerations that each municipal layout gives its own way ("1" or "S" for
// yes...): the common codes as one table of families, and the conversions every writer and reader of a
// provider goes through. A provider whose layout differs replaces the family's rows (all three, or only
// the reading ones), so all its documents use its codes.
#pragma once

#include "fiscal/nfse/ConversaoNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string_view>

namespace kiv::fiscal::nfse {

// The rows of one family. Value to code takes `escrita` (a value without a row gives the empty text);
// code to value walks `leitura` in order, case ignored, and answers the first row's value with `ok`
// false for a code it does not know; a description comes from `descricoes`, else `descricaoOutros`.
template <typename E>
struct FamiliaCodigos {
    std::span<const detail::Linha<E>> escrita;
    std::span<const detail::Linha<E>> leitura;
    std::span<const detail::Linha<E>> descricoes = {};
    std::string_view descricaoOutros = {};

    [[nodiscard]] QString paraCodigo(E t) const { return detail::codigoDe<E>(t, escrita); }
    [[nodiscard]] E deCodigo(bool& ok, const QString& s) const { return detail::valorDe<E>(ok, s, leitura); }
    [[nodiscard]] QString descricao(E t) const { return detail::descricaoDe<E>(t, descricoes, descricaoOutros); }
};

class CodigosProvedor {
public:
    // The common (ABRASF) codes.
    CodigosProvedor();

    FamiliaCodigos<TSituacaoLoteRps> SituacaoLoteRps;
    FamiliaCodigos<TnfseSimNao> SimNao;
    FamiliaCodigos<TnfseSimNaoOpc> SimNaoOpc;
    FamiliaCodigos<TnfseRegimeEspecialTributacao> RegimeEspecialTributacao;
    FamiliaCodigos<TnfseSituacaoTributaria> SituacaoTributaria;
    FamiliaCodigos<TnfseResponsavelRetencao> ResponsavelRetencao;
    FamiliaCodigos<TnfseNaturezaOperacao> NaturezaOperacao; // descriptions only
    FamiliaCodigos<TTipoPessoa> TipoPessoa;
    FamiliaCodigos<TnfseExigibilidadeISS> ExigibilidadeISS;
    FamiliaCodigos<TTipoRPS> TipoRPS;
    FamiliaCodigos<TSituacaoTrib> SituacaoTrib;
    FamiliaCodigos<TTributacao> Tributacao;
    FamiliaCodigos<TTipoDeducao> TipoDeducao;
    FamiliaCodigos<TDeducaoPor> DeducaoPor;
    FamiliaCodigos<TTipoTributacaoRPS> TipoTributacaoRPS;
    FamiliaCodigos<TnfseCondicaoPagamento> CondicaoPag;
    FamiliaCodigos<TStatusRPS> StatusRPS;
    FamiliaCodigos<TtpDedRed> tpDedRed;
    // The town's codes for an RPS it already holds (sent before, its answer lost): such a refusal is settled by
    // asking for the note, never read as the note refused. None but where the layout names them.
    std::span<const std::string_view> RpsJaInformado;

    [[nodiscard]] bool RpsJaRecebido(const QString& codigo) const
    {
        for (const std::string_view c : RpsJaInformado)
            if (codigo.trimmed() == QLatin1StringView(c.data(), qsizetype(c.size())))
                return true;
        return false;
    }

    // The forty-two conversions, in the order the provider declares them.
    [[nodiscard]] QString SituacaoLoteRpsToStr(TSituacaoLoteRps t) const { return SituacaoLoteRps.paraCodigo(t); }
    TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const QString& s) const { return SituacaoLoteRps.deCodigo(ok, s); }
    [[nodiscard]] QString SituacaoLoteRpsToDescr(TSituacaoLoteRps t) const { return SituacaoLoteRps.descricao(t); }
    [[nodiscard]] QString SimNaoToStr(TnfseSimNao t) const { return SimNao.paraCodigo(t); }
    TnfseSimNao StrToSimNao(bool& ok, const QString& s) const { return SimNao.deCodigo(ok, s); }
    [[nodiscard]] QString SimNaoDescricao(TnfseSimNao t) const { return SimNao.descricao(t); }
    [[nodiscard]] QString SimNaoOpcToStr(TnfseSimNaoOpc t) const { return SimNaoOpc.paraCodigo(t); }
    TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, const QString& s) const { return SimNaoOpc.deCodigo(ok, s); }
    [[nodiscard]] QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) const
    {
        return RegimeEspecialTributacao.paraCodigo(t);
    }
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s) const
    {
        return RegimeEspecialTributacao.deCodigo(ok, s);
    }
    [[nodiscard]] QString RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) const
    {
        return RegimeEspecialTributacao.descricao(t);
    }
    [[nodiscard]] QString SituacaoTributariaToStr(TnfseSituacaoTributaria t) const
    {
        return SituacaoTributaria.paraCodigo(t);
    }
    TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const QString& s) const
    {
        return SituacaoTributaria.deCodigo(ok, s);
    }
    [[nodiscard]] QString SituacaoTributariaDescricao(TnfseSituacaoTributaria t) const
    {
        return SituacaoTributaria.descricao(t);
    }
    [[nodiscard]] QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) const
    {
        return ResponsavelRetencao.paraCodigo(t);
    }
    TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s) const
    {
        return ResponsavelRetencao.deCodigo(ok, s);
    }
    [[nodiscard]] QString ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) const
    {
        return ResponsavelRetencao.descricao(t);
    }
    [[nodiscard]] QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) const
    {
        return NaturezaOperacao.descricao(t);
    }
    [[nodiscard]] QString TipoPessoaToStr(TTipoPessoa t) const { return TipoPessoa.paraCodigo(t); }
    TTipoPessoa StrToTipoPessoa(bool& ok, const QString& s) const { return TipoPessoa.deCodigo(ok, s); }
    [[nodiscard]] QString ExigibilidadeISSToStr(TnfseExigibilidadeISS t) const { return ExigibilidadeISS.paraCodigo(t); }
    TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s) const
    {
        return ExigibilidadeISS.deCodigo(ok, s);
    }
    [[nodiscard]] QString ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) const
    {
        return ExigibilidadeISS.descricao(t);
    }
    [[nodiscard]] QString TipoRPSToStr(TTipoRPS t) const { return TipoRPS.paraCodigo(t); }
    TTipoRPS StrToTipoRPS(bool& ok, const QString& s) const { return TipoRPS.deCodigo(ok, s); }
    [[nodiscard]] QString SituacaoTribToStr(TSituacaoTrib t) const { return SituacaoTrib.paraCodigo(t); }
    TSituacaoTrib StrToSituacaoTrib(bool& ok, const QString& s) const { return SituacaoTrib.deCodigo(ok, s); }
    [[nodiscard]] QString TributacaoToStr(TTributacao t) const { return Tributacao.paraCodigo(t); }
    TTributacao StrToTributacao(bool& ok, const QString& s) const { return Tributacao.deCodigo(ok, s); }
    [[nodiscard]] QString TributacaoDescricao(TTributacao t) const { return Tributacao.descricao(t); }
    [[nodiscard]] QString TipoDeducaoToStr(TTipoDeducao t) const { return TipoDeducao.paraCodigo(t); }
    TTipoDeducao StrToTipoDeducao(bool& ok, const QString& s) const { return TipoDeducao.deCodigo(ok, s); }
    [[nodiscard]] QString DeducaoPorToStr(TDeducaoPor t) const { return DeducaoPor.paraCodigo(t); }
    TDeducaoPor StrToDeducaoPor(bool& ok, const QString& s) const { return DeducaoPor.deCodigo(ok, s); }
    [[nodiscard]] QString TipoTributacaoRPSToStr(TTipoTributacaoRPS t) const { return TipoTributacaoRPS.paraCodigo(t); }
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const QString& s) const
    {
        return TipoTributacaoRPS.deCodigo(ok, s);
    }
    [[nodiscard]] QString CondicaoPagToStr(TnfseCondicaoPagamento t) const { return CondicaoPag.paraCodigo(t); }
    TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, const QString& s) const { return CondicaoPag.deCodigo(ok, s); }
    [[nodiscard]] QString StatusRPSToStr(TStatusRPS t) const { return StatusRPS.paraCodigo(t); }
    TStatusRPS StrToStatusRPS(bool& ok, const QString& s) const { return StatusRPS.deCodigo(ok, s); }
    [[nodiscard]] QString tpDedRedToStr(TtpDedRed t) const { return tpDedRed.paraCodigo(t); }
    TtpDedRed StrTotpDedRed(bool& ok, const QString& s) const { return tpDedRed.deCodigo(ok, s); }
};

// Which providers replace which family, and which of its conversions: the map the provider layer
// follows (a provider derived from one of these inherits the replacement).
enum class FamiliaCodigo : std::uint8_t {
    SituacaoLoteRps, SimNao, SimNaoOpc, RegimeEspecialTributacao, SituacaoTributaria, ResponsavelRetencao,
    NaturezaOperacao, TipoPessoa, ExigibilidadeISS, TipoRPS, SituacaoTrib, Tributacao, TipoDeducao, DeducaoPor,
    TipoTributacaoRPS, CondicaoPag, StatusRPS, tpDedRed
};
enum class ConversoesSubstituidas : std::uint8_t {
    Todas,          // value to code, code to value and the description where the family has one
    SemDescricao,   // value to code and code to value; the common description stays
    SoLeitura,      // code to value only
};
struct SubstituicaoCodigos {
    FamiliaCodigo familia;
    std::string_view provedor; // the provider class
    ConversoesSubstituidas conversoes;
};
extern const std::span<const SubstituicaoCodigos> kSubstituicoesCodigos;

} // namespace kiv::fiscal::nfse
