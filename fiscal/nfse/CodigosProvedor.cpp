/*
 * Holds the default tables that turn the invoice enumerations into layout codes and descriptions
 * and back, and installs them in a new CodigosProvedor. Each family keeps its rows in a namespace
 * of its own, and the constructor wires them to the member of that family, mostly one table for
 * writing, reading and describing. A separate list records which provider classes replace a
 * family's conversions and how far the replacement goes; the constructor does not consult it. The
 * tables are constant and shared by every instance, so a change to a row reaches each provider
 * that keeps the default.
 */
#include "fiscal/nfse/CodigosProvedor.h"

namespace kiv::fiscal::nfse {

namespace {

// Opens a namespace for one family and names its enumeration E, so the tables can all be called
// kLinhas and write E:: without clashing. The brace opened here is closed by KIV_FIM_FAMILIA; the
// two must be used in pairs.
#define KIV_FAMILIA(nome, Enum) namespace nome { using E = Enum;
#define KIV_FIM_FAMILIA }

// A row holds the value, its code and its description. Leaving out the description makes it empty,
// and {} in the middle marks a value that has a text but no code.
KIV_FAMILIA(situacaoLoteRps, TSituacaoLoteRps)
// The later values have no code and no description.
constexpr detail::Linha<E> kLinhas[] = {
    {E::sLoteNaoRecibo, "1", "Lote Não Recebido"},
    {E::sLoteNaoProcessado, "2", "Lote Não Processado"},
    {E::sLoteProcessadoErro, "3", "Lote Processado com Erro"},
    {E::sLoteProcessadoSucesso, "4", "Lote Processado com Sucesso"},
};
KIV_FIM_FAMILIA

KIV_FAMILIA(simNao, TnfseSimNao)
constexpr detail::Linha<E> kEscrita[] = {{E::snSim, "1"}, {E::snNao, "2"}};
// An empty code reads as "no", and succeeds.
constexpr detail::Linha<E> kLeitura[] = {{E::snSim, "1"}, {E::snNao, "2"}, {E::snNao, ""}};
// "Não" for every value but snSim.
constexpr detail::Linha<E> kDescricoes[] = {{E::snSim, {}, "Sim"}};
// Three tables, because the directions differ: writing gives only 1 or 2, while reading also takes
// an empty code as snNao. The description table names snSim alone, and the constructor supplies
// "Não" for the rest.
KIV_FIM_FAMILIA

KIV_FAMILIA(simNaoOpc, TnfseSimNaoOpc)
constexpr detail::Linha<E> kLinhas[] = {{E::snoSim, "1"}, {E::snoNao, "2"}, {E::snoNenhum, ""}};
// Here an empty code is a value of its own, snoNenhum, whereas in simNao it means no. The two
// families are not interchangeable when reading.
KIV_FIM_FAMILIA

KIV_FAMILIA(regimeEspecial, TnfseRegimeEspecialTributacao)
// The values after retOutros have no row.
constexpr detail::Linha<E> kLinhas[] = {
    {E::retNenhum, ""},
    {E::retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {E::retEstimativa, "2", "2 - Estimativa"},
    {E::retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {E::retCooperativa, "4", "4 - Cooperativa"},
    {E::retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {E::retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {E::retLucroReal, "7", "7 - Lucro Real"},
    {E::retLucroPresumido, "8", "8 - Lucro Presumido"},
    {E::retSimplesNacional, "9", "9 - Simples Nacional"},
    {E::retImune, "10", "10 - Imune"},
    {E::retEmpresaIndividualRELI, "11", "11 - Empresa Individual de Resp. Limitada (EIRELI)"},
    {E::retEmpresaPP, "12", "12 - Empresa de Pequeno Porte (EPP)"},
    {E::retMicroEmpresario, "13", "13 - Microempresário"},
    {E::retOutros, "14", "14 - Outros/Sem Vinculo"},
};
// The descriptions repeat the code in front of the text, as in code 5 and "5 - Microempresário
// Individual (MEI)", so both must change together. retNenhum is the exception: its code and its
// description are both empty.
KIV_FIM_FAMILIA

KIV_FAMILIA(situacaoTributaria, TnfseSituacaoTributaria)
constexpr detail::Linha<E> kLinhas[] = {
    {E::stRetencao, "1", "1 - Sim"},
    {E::stNormal, "2", "2 - Nao"},
    {E::stSubstituicao, "3", "3 - Substituicao"},
    {E::stNenhum, ""},
};
// Retention is code 1 and the normal case is code 2, so the texts read as an answer to
// "withheld?": "1 - Sim", "2 - Nao". An empty code reads as stNenhum.
KIV_FIM_FAMILIA

KIV_FAMILIA(responsavelRetencao, TnfseResponsavelRetencao)
// Two rows share the empty code: reading an empty code gives the first of them, rtPrestador.
constexpr detail::Linha<E> kLinhas[] = {
    {E::rtTomador, "1", "1 - Tomador"},
    {E::rtPrestador, "", "3 - Prestador"},
    {E::rtIntermediario, "2", "2 - Intermediário"},
    {E::rtNenhum, ""},
};
// The order of the rows is part of the behaviour: with rtNenhum above rtPrestador, an empty code
// would read as rtNenhum. As it stands, rtNenhum does not survive a round trip: it is written as
// empty and read back as rtPrestador. The 3 in "3 - Prestador" appears only in the text and is not
// a code.
KIV_FIM_FAMILIA

KIV_FAMILIA(naturezaOperacao, TnfseNaturezaOperacao)
// The numbers in the texts are the layouts' own: no114 does read "104 - ".
constexpr detail::Linha<E> kDescricoes[] = {
    {E::no1, {}, "1 - Tributação no município"},
    {E::no2, {}, "2 - Tributação fora do município"},
    {E::no3, {}, "3 - Isenção"},
    {E::no4, {}, "4 - Imune"},
    {E::no5, {}, "5 - Exigibilidade susp. por decisão judicial"},
    {E::no6, {}, "6 - Exigibilidade susp. por proced. adm."},
    {E::no51, {}, "5.1 - Tributacao No Municipio com retenção de ISS"},
    {E::no52, {}, "9 - Tributacao No Municipio Sem Retenção de ISS"},
    {E::no58, {}, "5.8 - Não tributável"},
    {E::no59, {}, "7 - Simples Nacional (Dentro Estado)"},
    {E::no61, {}, "6.1 - Tributacao No Municipio Com Retenção de ISS"},
    {E::no62, {}, "6.2 - Tributacao No Municipio Sem Retenção de ISS"},
    {E::no63, {}, "6.3 - Tributação fora do municipio com retenção de ISS"},
    {E::no64, {}, "6.4 - Tributacao fora do municipio sem retenção de ISS"},
    {E::no68, {}, "6.8 - Não tributável"},
    {E::no69, {}, "8 - Simples Nacional (Fora Estado)"},
    {E::no78, {}, "7.8 - Não tributável"},
    {E::no79, {}, "7.9 - Imposto recolhido pelo regime único de arrecadação"},
    {E::no101, {}, "101 - ISS devido no município"},
    {E::no103, {}, "103 - ISENTO"},
    {E::no106, {}, "106 - ISS FIXO"},
    {E::no107, {}, "107 - ISS devido para o Municipio (Simples Nacional)"},
    {E::no108, {}, "108 - ISS devido para outro Muinicipio (Simples Nacional)"},
    {E::no110, {}, "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)"},
    {E::no111, {}, "111 - ISS RECOLHIDO NO PROJETO"},
    {E::no112, {}, "112 - ISS NÃO TRIBUTÁVEL"},
    {E::no113, {}, "113 - Nota Eletronica Avulsa"},
    {E::no114, {}, "104 - ISS devido para origem prestado outro Município"},
    {E::no115, {}, "115 - ISS devido para municipio, prestado em outro municipio"},
    {E::no121, {}, "121 - ISS Fixo (Sociedade de Profissionais)"},
    {E::no201, {}, "201 - ISS retido pelo tomador ou intermediário do serviço"},
    {E::no301, {}, "301 - Operação imune, isenta ou não tributada"},
    {E::no305, {}, "305 - Imunidade Tributária"},
    {E::no501, {}, "501 - ISS devido no município (Simples Nacional)"},
    {E::no511, {}, "511 - Prestação de serviço no município - iss mensal sem retenção na fonte"},
    {E::no512, {}, "512 - Prestação de serviço no município - iss mensal com retenção na fonte"},
    {E::no515, {}, "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte"},
    {E::no521, {}, "521 - Construção civil - no município - iss mensal sem retenção na fonte"},
    {E::no522, {}, "522 - Construção civil - no município - iss mensal com retenção na fonte"},
    {E::no539, {}, "539 - Prestacao de serviço - recolhimento antecipado"},
    {E::no541, {}, "541 - MEI (Simples Nacional)"},
    {E::no549, {}, "549 - Prestacao de serviço - isento ou imune - nao tributavel"},
    {E::no601, {}, "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)"},
    {E::no611, {}, "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte"},
    {E::no612, {}, "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte"},
    {E::no613, {}, "613 - Prestação de serviço em outro município - iss mensal devido no local da prestaçâo"},
    {E::no615, {}, "615 - Prestação de serviço em outro município - devido em outro município - semretenção na fonte"},
    {E::no621, {}, "621 - Construção civil - outro município - iss mensal sem retenção na fonte"},
    {E::no622, {}, "622 - Construção civil - em outro município - iss mensal com retenção na fonte"},
    {E::no701, {}, "701 - Operação imune, isenta ou não tributada (Simples Nacional)"},
    {E::no711, {}, "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte"},
    {E::no712, {}, "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte"},
    {E::no901, {}, "901 - ISS retido ou sujeito à substituição tributária devido no município"},
    {E::no902, {}, "902 - ISS retido ou sujeito à substituição tributária devido para outro município"},
    {E::no911, {}, "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção"},
    {E::no912, {}, "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção"},
    {E::no921, {}, "921 - ISS a ser recolhido pelo prestador do serviço"},
    {E::no931, {}, "931 - Serviço imune, isento ou não tributado"},
    {E::no951, {}, "951 - ISS retido ou sujeito à substituição tributária no município (prestador optante pelo Simples Nacional)"},
    {E::no952, {}, "952 - ISS retido ou sujeito à substituição tributária, devido para outro município (prestador optante pelo Simples"},
    {E::no971, {}, "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples Nacional)"},
    {E::no981, {}, "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)"},
    {E::no991, {}, "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)"},
};
// This family has descriptions only; its codes come from providers that replace the conversions.
// Neither the member name nor the text can be derived from the other: no52 reads "9 - ", no59 "7 -
// " and no69 "8 - ".
KIV_FIM_FAMILIA

KIV_FAMILIA(tipoPessoa, TTipoPessoa)
constexpr detail::Linha<E> kLinhas[] = {
    {E::tpPFNaoIdentificada, "1"}, {E::tpPF, "2"}, {E::tpPJdoMunicipio, "3"}, {E::tpPJforaMunicipio, "4"},
    {E::tpPJforaPais, "5"},
};
// These rows carry no description, so the family gives codes only.
KIV_FIM_FAMILIA

KIV_FAMILIA(exigibilidadeISS, TnfseExigibilidadeISS)
constexpr detail::Linha<E> kLinhas[] = {
    {E::exiExigivel, "1", "1 - Exigível"},
    {E::exiNaoIncidencia, "2", "2 - Não Incidência"},
    {E::exiIsencao, "3", "3 - Isenção"},
    {E::exiExportacao, "4", "4 - Exportação"},
    {E::exiImunidade, "5", "5 - Imunidade"},
    {E::exiSuspensaDecisaoJudicial, "6", "6 - Suspensa Decisao Judicial"},
    {E::exiSuspensaProcessoAdministrativo, "7", "7 - Suspensa Processo Administrativo"},
    {E::exiISSFixo, "8", "8 - ISS Fixo"},
};
// Codes and the numbers in the texts agree from 1 to 8. Unlike situacaoTributaria, there is no row
// for an empty code, so reading one finds no match.
KIV_FIM_FAMILIA

KIV_FAMILIA(tipoRPS, TTipoRPS)
constexpr detail::Linha<E> kLinhas[] = {{E::trRPS, "1"}, {E::trNFConjugada, "2"}, {E::trCupom, "3"}, {E::trNone, "0"}};
// The absent type has a real code, 0, rather than an empty one.
KIV_FIM_FAMILIA

KIV_FAMILIA(situacaoTrib, TSituacaoTrib)
constexpr detail::Linha<E> kLinhas[] = {
    {E::tsTributadaNoPrestador, "tp"}, {E::tsTibutadaNoTomador, "tt"}, {E::tsIsenta, "is"}, {E::tsImune, "im"},
    {E::tsNaoTributada, "nt"},
};
// The codes are two lower-case letters, not numbers.
KIV_FIM_FAMILIA

KIV_FAMILIA(tributacao, TTributacao)
constexpr detail::Linha<E> kLinhas[] = {
    {E::ttIsentaISS, "C", "C - Isenta de ISS"},
    {E::ttNaoIncidencianoMunic, "E", "E - Não Incidência no Município"},
    {E::ttImune, "F", "F - Imune"},
    {E::ttExigibilidadeSusp, "K", "K - Exigibilidade Susp.Dec.J/Proc.A"},
    {E::ttNaoTributavel, "N", "N - Não Tributável"},
    {E::ttTributavel, "T", "T - Tributável"},
    {E::ttTributavelFixo, "G", "G - Tributável Fixo"},
    {E::ttTributavelSN, "H", "H - Tributável S.N."},
    {E::ttMEI, "M", "M - Micro Empreendedor Individual(MEI)"},
};
// A letter has meaning only inside its family: F is ttImune here but ttTribforaMun in
// tipoTributacaoRPS, and M is ttMEI here but ttTribnoMunImune there.
KIV_FIM_FAMILIA

KIV_FAMILIA(tipoDeducao, TTipoDeducao)
// Not in member order: "3" is tdPercentual, "4" tdValor.
constexpr detail::Linha<E> kLinhas[] = {
    {E::tdNenhum, "1"}, {E::tdMateriais, "2"}, {E::tdPercentual, "3"}, {E::tdValor, "4"},
    {E::tdPercMateriais, "5"}, {E::tdVeiculacao, "6"}, {E::tdIntermediacao, "7"},
};
// Having no deduction is written as 1, not as an empty code, so the real kinds start at 2.
KIV_FIM_FAMILIA

KIV_FAMILIA(deducaoPor, TDeducaoPor)
constexpr detail::Linha<E> kLinhas[] = {{E::dpNenhum, ""}, {E::dpPercentual, "Percentual"}, {E::dpValor, "Valor"}};
// The codes are whole words, and no deduction is an empty one. No entry in kSubstituicoes replaces
// this family.
KIV_FIM_FAMILIA

KIV_FAMILIA(tipoTributacaoRPS, TTipoTributacaoRPS)
constexpr detail::Linha<E> kLinhas[] = {
    {E::ttTribnoMun, "T"}, {E::ttTribforaMun, "F"}, {E::ttTribnoMunIsento, "A"}, {E::ttTribforaMunIsento, "B"},
    {E::ttTribnoMunImune, "M"}, {E::ttTribforaMunImune, "N"}, {E::ttTribnoMunSuspensa, "X"},
    {E::ttTribforaMunSuspensa, "V"}, {E::ttExpServicos, "P"},
};
// Most letters come in pairs, inside and outside the town: T and F when taxed, A and B when
// exempt, M and N when immune, X and V when suspended. P, for exported services, stands alone.
KIV_FIM_FAMILIA

KIV_FAMILIA(condicaoPag, TnfseCondicaoPagamento)
// Debit card before credit card, against the member order.
constexpr detail::Linha<E> kLinhas[] = {
    {E::cpAVista, "1"}, {E::cpNaApresentacao, "2"}, {E::cpAPrazo, "3"}, {E::cpCartaoDebito, "4"},
    {E::cpCartaoCredito, "5"},
};
// A new row needs its code given explicitly; taking it from the member's position would swap the
// two cards.
KIV_FIM_FAMILIA

KIV_FAMILIA(statusRPS, TStatusRPS)
constexpr detail::Linha<E> kLinhas[] = {{E::srNormal, "1"}, {E::srCancelado, "2"}};
KIV_FIM_FAMILIA

KIV_FAMILIA(dedRed, TtpDedRed)
constexpr detail::Linha<E> kLinhas[] = {
    {E::drAlimentacao, "1"}, {E::drMateriais, "2"}, {E::drProducaoExt, "3"}, {E::drReembolso, "4"},
    {E::drRepasseConsorciado, "5"}, {E::drRepassePlanoSaude, "6"}, {E::drServicos, "7"},
    {E::drSubEmpreitada, "8"}, {E::drProfissionalParceiro, "9"}, {E::drOutrasDeducoes, "99"},
};
// The codes run from 1 to 9 and then jump to 99 for the remaining deductions, so they cannot be
// computed from the row number.
KIV_FIM_FAMILIA

#undef KIV_FAMILIA
#undef KIV_FIM_FAMILIA

using F = FamiliaCodigo;
using C = ConversoesSubstituidas;
// One row per family and provider class, with the extent of the replacement: Todas for every
// conversion, SemDescricao when the default descriptions stay, SoLeitura when only reading
// changes. A class may appear under several families, as TZUDaNFSeProviderEL does under three,
// with a different extent in each. The class names are plain text, so the compiler will not notice
// a renamed provider.
constexpr SubstituicaoCodigos kSubstituicoes[] = {
    {F::SituacaoLoteRps, "TZUDaNFSeProviderConam", C::Todas},
    {F::SituacaoLoteRps, "TZUDaNFSeProviderEL", C::Todas},
    {F::SituacaoLoteRps, "TZUDaNFSeProviderEquiplano", C::Todas},
    {F::SituacaoLoteRps, "TZUDaNFSeProviderISSBarueri", C::Todas},
    {F::SituacaoLoteRps, "TZUDaNFSeProviderISSSaoPaulo", C::Todas},
    {F::SimNao, "TZUDaNFSeProviderAgili", C::SemDescricao},
    {F::SimNao, "TZUDaNFSeProviderIPM", C::SemDescricao},
    {F::SimNao, "TZUDaNFSeProviderInfisc", C::SemDescricao},
    {F::SimNao, "TZUDaNFSeProviderCenti202", C::SoLeitura},
    {F::SimNao, "TZUDaNFSeProviderGinfes", C::SoLeitura},
    {F::SimNaoOpc, "TZUDaNFSeProviderIPM", C::Todas},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderAgili", C::Todas},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderBWSistemas200", C::SemDescricao},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderEL", C::SemDescricao},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderEloTech203", C::Todas},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderGeisWeb", C::Todas},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderISSPortoVelho200", C::Todas},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderPadraoNacional", C::Todas},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderSimplISS", C::Todas},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderSimplISS203", C::Todas},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderSpeedGov", C::SemDescricao},
    {F::RegimeEspecialTributacao, "TZUDaNFSeProviderTecnos201", C::Todas},
    {F::SituacaoTributaria, "TZUDaNFSeProviderCenti202", C::Todas},
    {F::SituacaoTributaria, "TZUDaNFSeProviderEL", C::Todas},
    {F::SituacaoTributaria, "TZUDaNFSeProviderGiap", C::Todas},
    {F::SituacaoTributaria, "TZUDaNFSeProviderCitta203", C::SoLeitura},
    {F::ResponsavelRetencao, "TZUDaNFSeProviderTaxTecnologia204", C::Todas},
    {F::ResponsavelRetencao, "TZUDaNFSeProviderTecnos201", C::Todas},
    {F::ResponsavelRetencao, "TZUDaNFSeProviderVersaTecnologia200", C::Todas},
    {F::ResponsavelRetencao, "TZUDaNFSeProviderAgili", C::SemDescricao},
    {F::NaturezaOperacao, "TZUDaNFSeProviderISSNet204", C::Todas},
    {F::NaturezaOperacao, "TZUDaNFSeProviderPublica", C::Todas},
    {F::NaturezaOperacao, "TZUDaNFSeProviderThema", C::Todas},
    {F::TipoPessoa, "TZUDaNFSeProviderISSCambe", C::Todas},
    {F::ExigibilidadeISS, "TZUDaNFSeProviderAgili", C::SemDescricao},
    {F::TipoRPS, "TZUDaNFSeProviderAgili", C::Todas},
    {F::TipoRPS, "TZUDaNFSeProviderSigep200", C::Todas},
    {F::SituacaoTrib, "TZUDaNFSeProviderISSCambe", C::Todas},
    {F::Tributacao, "TZUDaNFSeProviderCTAConsult", C::Todas},
    {F::Tributacao, "TZUDaNFSeProviderSigISSWeb", C::Todas},
    {F::TipoDeducao, "TZUDaNFSeProviderEloTech203", C::Todas},
    {F::TipoDeducao, "TZUDaNFSeProviderISSDSF", C::Todas},
    {F::TipoTributacaoRPS, "TZUDaNFSeProviderCTA200", C::Todas},
    {F::TipoTributacaoRPS, "TZUDaNFSeProviderISSBarueri", C::Todas},
    {F::TipoTributacaoRPS, "TZUDaNFSeProviderSimple", C::Todas},
    {F::TipoTributacaoRPS, "TZUDaNFSeProviderXTRTecnologia", C::Todas},
    {F::CondicaoPag, "TZUDaNFSeProviderBetha", C::Todas},
    {F::CondicaoPag, "TZUDaNFSeProviderIPM", C::Todas},
    {F::StatusRPS, "TZUDaNFSeProviderSigep200", C::Todas},
    {F::tpDedRed, "TZUDaNFSeProviderDBSeller204", C::Todas},
};

// Taking the array by reference lets the compiler deduce both the enumeration and the length N;
// passed as a pointer, the number of rows would be lost.
template <typename E, std::size_t N>
FamiliaCodigos<E> familia(const detail::Linha<E> (&linhas)[N], std::string_view outros = {})
{
    // The same table fills the writing, reading and description places, in that order. The last
    // place is the text for values without a description row, and it stays empty in each call
    // below.
    return {linhas, linhas, linhas, outros};
}

} // namespace

// The span does not own the rows; it stays valid because kSubstituicoes has static storage and
// lasts as long as the program.
const std::span<const SubstituicaoCodigos> kSubstituicoesCodigos = kSubstituicoes;

// Two families are built by hand instead of through familia(). SimNao needs its three separate
// tables plus the fallback "Não", and NaturezaOperacao leaves the writing and reading places empty
// because its rows have no codes; passing its table there would offer rows with empty codes. A new
// family needs its tables above and its line here.
CodigosProvedor::CodigosProvedor()
    : SituacaoLoteRps(familia(situacaoLoteRps::kLinhas))
    , SimNao{simNao::kEscrita, simNao::kLeitura, simNao::kDescricoes, "Não"}
    , SimNaoOpc(familia(simNaoOpc::kLinhas))
    , RegimeEspecialTributacao(familia(regimeEspecial::kLinhas))
    , SituacaoTributaria(familia(situacaoTributaria::kLinhas))
    , ResponsavelRetencao(familia(responsavelRetencao::kLinhas))
    , NaturezaOperacao{{}, {}, naturezaOperacao::kDescricoes}
    , TipoPessoa(familia(tipoPessoa::kLinhas))
    , ExigibilidadeISS(familia(exigibilidadeISS::kLinhas))
    , TipoRPS(familia(tipoRPS::kLinhas))
    , SituacaoTrib(familia(situacaoTrib::kLinhas))
    , Tributacao(familia(tributacao::kLinhas))
    , TipoDeducao(familia(tipoDeducao::kLinhas))
    , DeducaoPor(familia(deducaoPor::kLinhas))
    , TipoTributacaoRPS(familia(tipoTributacaoRPS::kLinhas))
    , CondicaoPag(familia(condicaoPag::kLinhas))
    , StatusRPS(familia(statusRPS::kLinhas))
    , tpDedRed(familia(dedRed::kLinhas))
{
}

} // namespace kiv::fiscal::nfse
