// The codes and captions of the model's other coded fields.
#include "fiscal/nfse-legacy/CodigosLegado_p.h"
#include "fiscal/nfse-legacy/pnfsConversao.h"

#include <array>

namespace kiv::fiscal::nfselegado::pnfsConversao {

namespace {

using fiscal::detail::Row;
using fiscal::detail::lenientFrom;
using fiscal::detail::lenientToStr;

using detail::emOrdem;
using detail::textoDe;

using ST = TnfseSituacaoTributaria;
// The first row doubles as the answer for an unknown code, so the order matters: "9" comes back as
// stRetencao with ok false, and a caller that ignores ok would take the ISS as withheld.
constexpr std::array<Row<ST>, 3> kSituacao{{{"1", ST::stRetencao}, {"2", ST::stNormal}, {"3", ST::stSubstituicao}}};
constexpr std::array<Row<ST>, 3> kSituacaoCenti{{{"1", ST::stRetencao}, {"0", ST::stNormal}, {"2", ST::stSubstituicao}}};
// One pairing both ways, "1" withheld and "0" not; a substitution writes as not withheld and an unknown
// code reads as not withheld.
constexpr std::array<Row<ST>, 3> kSituacaoAdm{{{"0", ST::stSubstituicao}, {"0", ST::stNormal}, {"1", ST::stRetencao}}};

using RR = TnfseResponsavelRetencao;
constexpr std::array<Row<RR>, 2> kResponsavel{{{"1", RR::ptTomador}, {"2", RR::rtPrestador}}};
// Reading: an empty code is the provider itself.
constexpr std::array<Row<RR>, 3> kResponsavelLido{{kResponsavel[0], kResponsavel[1], {"", RR::rtPrestador}}};

// These lists hold no keys, so a code's place is its only tie to the enumerator: place 5 of
// kRegRec is the "07" of regNaoIncidencia. An enumerator added or moved in the header needs the
// same change here. The empty first entries of kRegRec and kFrmRec hold place 0 for regNenhum and
// frmNenhum, which have no code; without them the later codes would shift by one.
constexpr const char* kEmissao[] = {"N", "C"};
constexpr const char* kEmpreitada[] = {"1", "2"};
constexpr const char* kFrete[] = {"0", "1"};
constexpr const char* kCanhoto[] = {"0", "1", "2"};
constexpr const char* kRegRec[] = {"", "00", "02", "03", "04", "07", "08", "09", "11", "12"};
constexpr const char* kFrmRec[] = {"", "00", "01", "03", "04", "05", "06", "07"};
// After "T" inside the municipality and "F" outside it, the letters go on in the same inside and
// outside pairs: "A" and "B" exempt, "M" and "N" immune, "X" and "V" suspended. "P", the export of
// services, stands alone at the end.
constexpr const char* kTributacaoRpsCodigos[] = {"T", "F", "A", "B", "M", "N", "X", "V", "P"};
constexpr const char* kOperacaoCodigos[] = {"A", "B", "C", "D", "J"};
// Letters are reused across the tables with other meanings: "M" is ttMEI here but ttTribnoMunImune
// in kTributacaoRps, and "C" is ttIsentaISS here but toImuneIsenta in kOperacao. A code read
// through the wrong function can thus succeed with a wrong value.
constexpr const char* kTributacaoCodigos[] = {"C", "E", "F", "K", "N", "T", "G", "H", "M"};
constexpr const char* kUnidadeCodigos[] = {"1", "2"};
// These four types are read as well as written, so their codes are paired with the enumerators
// instead of being left as bare lists. The first pair is also the result for an unknown code:
// ttTribnoMun, toSemDeducao, ttIsentaISS and tuHora, each with ok false.
constexpr auto kTributacaoRps = emOrdem<TnfseTTributacaoRPS>(kTributacaoRpsCodigos);
constexpr auto kOperacao = emOrdem<TOperacao>(kOperacaoCodigos);
constexpr auto kTributacao = emOrdem<TTributacao>(kTributacaoCodigos);
constexpr auto kUnidade = emOrdem<TUnidade>(kUnidadeCodigos);

constexpr const char* kRegimeDescricao[] = {
    "0 - Nenhum", "1 - Microempresa municipal", "2 - Estimativa", "3 - Sociedade de profissionais",
    "4 - Cooperativa", "5 - Microempresário Individual (MEI)",
    "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)", "7 - Lucro Real", "8 - Lucro Presumido",
    "9 - Simples Nacional", "10 - Imune", "11 - Empresa Individual de Resp. Limitada (EIRELI)",
    "12 - Empresa de Pequeno Porte (EPP)", "13 - Microempresário", "14 - Outros/Sem Vinculo"};
// The captions count from 1 and the enumerators from 0, so exiISSFixo, at 7, shows "8 - ISS Fixo".
// In kRegimeDescricao above the two numbers agree: retOutros is 14 and shows 14.
constexpr const char* kExigibilidadeDescricao[] = {
    "1 - Exigível", "2 - Não Incidência", "3 - Isenção", "4 - Exportação", "5 - Imunidade",
    "6 - Suspensa Decisao Judicial", "7 - Suspensa Processo Administrativo", "8 - ISS Fixo"};
constexpr const char* kSituacaoDescricao[] = {"1 - Sim", "2 - Não", "3 - Substituição"};

using NO = TnfseNaturezaOperacao;
// Natures are paired with their captions explicitly because only some of them have one and their
// positions do not follow their codes, so a list by position would not do. texto points to a
// string literal, which lives as long as the program and is not freed.
struct Legenda {
    NO natureza;
    const char* texto;
};
// The number that opens a caption cannot be worked out from the enumerator: no51 shows "5.1", no59
// shows "7" and no101 shows "101". Each text is therefore stored whole. Natures such as no0, no50
// and no551 have no row.
constexpr Legenda kNaturezaDescricao[] = {
    {NO::no1, "1 - Tributação no município"},
    {NO::no2, "2 - Tributação fora do município"},
    {NO::no3, "3 - Isenção"},
    {NO::no4, "4 - Imune"},
    {NO::no5, "5 - Exigibilidade susp. por decisão judicial"},
    {NO::no6, "6 - Exigibilidade susp. por proced. adm."},
    {NO::no51, "5.1 - Tributacao No Municipio com retenção de ISS"},
    {NO::no52, "9 - Tributacao No Municipio Sem Retenção de ISS"},
    {NO::no58, "5.8 - Não tributável"},
    {NO::no59, "7 - Simples Nacional (Dentro Estado)"},
    {NO::no61, "6.1 - Tributacao No Municipio Com Retenção de ISS"},
    {NO::no62, "6.2 - Tributacao No Municipio Sem Retenção de ISS"},
    {NO::no63, "6.3 - Tributação fora do municipio com retenção de ISS"},
    {NO::no64, "6.4 - Tributacao fora do municipio sem retenção de ISS"},
    {NO::no68, "6.8 - Não tributável"},
    {NO::no69, "8 - Simples Nacional (Fora Estado)"},
    {NO::no78, "7.8 - Não tributável"},
    {NO::no79, "7.9 - Imposto recolhido pelo regime único de arrecadação"},
    {NO::no101, "101 - ISS devido no município"},
    {NO::no103, "103 - ISENTO"},
    {NO::no106, "106 - ISS FIXO"},
    {NO::no107, "107 - ISS devido para o Municipio (Simples Nacional)"},
    {NO::no108, "108 - ISS devido para outro Muinicipio (Simples Nacional)"},
    {NO::no110, "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)"},
    {NO::no111, "111 - ISS RECOLHIDO NO PROJETO"},
    {NO::no112, "112 - ISS NÃO TRIBUTÁVEL"},
    {NO::no113, "113 - Nota Eletronica Avulsa"},
    {NO::no114, "104 - ISS devido para origem prestado outro Município"},
    {NO::no115, "115 - ISS devido para municipio, prestado em outro municipio"},
    {NO::no121, "121 - ISS Fixo (Sociedade de Profissionais)"},
    {NO::no201, "201 - ISS retido pelo tomador ou intermediário do serviço"},
    {NO::no301, "301 - Operação imune, isenta ou não tributada"},
    {NO::no501, "501 - ISS devido no município (Simples Nacional)"},
    {NO::no511, "511 - Prestação de serviço no município - iss mensal sem retenção na fonte"},
    {NO::no512, "512 - Prestação de serviço no município - iss mensal com retenção na fonte"},
    {NO::no515, "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte"},
    {NO::no521, "521 - Construção civil - no município - iss mensal sem retenção na fonte"},
    {NO::no522, "522 - Construção civil - no município - iss mensal com retenção na fonte"},
    {NO::no539, "539 - Prestacao de serviço - recolhimento antecipado"},
    {NO::no541, "541 - MEI (Simples Nacional)"},
    {NO::no549, "549 - Prestacao de serviço - isento ou imune - nao tributavel"},
    {NO::no601, "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)"},
    {NO::no611, "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte"},
    {NO::no612, "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte"},
    {NO::no613, "613 - Prestação de serviço em outro município - iss mensal devido no local da prestaçâo"},
    {NO::no615, "615 - Prestação de serviço em outro município - devido em outro município - semretenção na fonte"},
    {NO::no621, "621 - Construção civil - outro município - iss mensal sem retenção na fonte"},
    {NO::no622, "622 - Construção civil - em outro município - iss mensal com retenção na fonte"},
    {NO::no701, "701 - Operação imune, isenta ou não tributada (Simples Nacional)"},
    {NO::no711, "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte"},
    {NO::no712, "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte"},
    {NO::no901, "901 - ISS retido ou sujeito à substituição tributária devido no município"},
    {NO::no902, "902 - ISS retido ou sujeito à substituição tributária devido para outro município"},
    {NO::no911, "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção"},
    {NO::no912, "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção"},
    {NO::no921, "921 - ISS a ser recolhido pelo prestador do serviço"},
    {NO::no931, "931 - Serviço imune, isento ou não tributado"},
    {NO::no951, "951 - ISS retido ou sujeito à substituição tributária no município (prestador optante pelo Simples "
                "Nacional)"},
    {NO::no952, "952 - ISS retido ou sujeito à substituição tributária, devido para outro município (prestador "
                "optante pelo Simples"},
    {NO::no971, "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples Nacional)"},
    {NO::no981, "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)"},
    {NO::no991, "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)"},
};
// Stops the build when a row is added or dropped without changing this number. It checks the count
// alone: a nature entered twice would pass, and the search would use its first row.
static_assert(std::size(kNaturezaDescricao) == 62);

} // namespace

QString SituacaoTributariaToStr(TnfseSituacaoTributaria v, TnfseProvedor provedor)
{
    return provedor == TnfseProvedor::proAdm ? lenientToStr(v, kSituacaoAdm) : lenientToStr(v, kSituacao);
}

TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const QString& s, TnfseProvedor provedor)
{
    if (provedor == TnfseProvedor::proCenti) {
        const auto v = lenientFrom(ok, s, kSituacaoCenti);
        // Without this, an unknown code would give the table's first value, stRetencao, and count
        // as withheld. For "9" the result is stNormal, with ok still false.
        return ok ? v : ST::stNormal;
    }
    if (provedor == TnfseProvedor::proAdm) {
        const auto v = lenientFrom(ok, s, kSituacaoAdm);
        // Folds the substitution row into stNormal. This covers "0", which stands on two rows, and
        // an unknown code, which falls back to the first row, stSubstituicao; in the second case
        // ok stays false. "1" passes through as stRetencao.
        return v == ST::stSubstituicao ? ST::stNormal : v;
    }
    return lenientFrom(ok, s, kSituacao);
}

QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao v)
{
    return lenientToStr(v, kResponsavel);
}
// The reading table has a row for the empty text, so "" succeeds with ok true. A code without a
// row, such as "9", gives ptTomador and ok false.
TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s) { return lenientFrom(ok, s, kResponsavelLido); }

QString TipoEmissaoToStr(TnfseTEmissao v) { return textoDe(v, kEmissao); }
QString EmpreitadaGlobalToStr(TnfseTEmpreitadaGlobal v) { return textoDe(v, kEmpreitada); }
QString TipoFreteToStr(TnfseFrete v) { return textoDe(v, kFrete); }
QString CanhotoToStr(TnfseCanhoto v) { return textoDe(v, kCanhoto); }
QString RegRecToStr(TnfseRegRec v) { return textoDe(v, kRegRec); }
QString FrmRecToStr(TnfseFrmRec v) { return textoDe(v, kFrmRec); }

// Defines writer and reader over one table, so a value written by the first is read back unchanged
// by the second as long as no code appears twice in that table.
#define KIV_CONVERSAO(Tipo, Nome, tabela)                                                                     \
    QString Nome##ToStr(Tipo v) { return lenientToStr(v, tabela); }                                            \
    Tipo StrTo##Nome(bool& ok, const QString& s) { return lenientFrom(ok, s, tabela); }
KIV_CONVERSAO(TnfseTTributacaoRPS, TributacaoRPS, kTributacaoRps)
KIV_CONVERSAO(TOperacao, Operacao, kOperacao)
KIV_CONVERSAO(TTributacao, Tributacao, kTributacao)
KIV_CONVERSAO(TUnidade, Unidade, kUnidade)
#undef KIV_CONVERSAO

QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao v, TnfseProvedor provedor)
{
    // The provider's exceptions come before the search because the table knows nothing of
    // providers. For proThema the two captions swap their retention: no63 is without and no64
    // with, while the table has no63 with and no64 without.
    if (provedor == TnfseProvedor::proThema && v == NO::no63)
        return QString::fromUtf8("6.3 - Tributação fora do municipio sem retenção de ISS");
    if (provedor == TnfseProvedor::proThema && v == NO::no64)
        return QString::fromUtf8("6.4 - Tributacao fora do municipio com retenção de ISS");
    // Here the meaning itself changes: the table's no511 is a service inside the municipality with
    // monthly ISS, while for proPublica it is ISS due to another one.
    if (provedor == TnfseProvedor::proPublica && v == NO::no511)
        return QString::fromUtf8("511 - ISS devido para outro município (Simples Nacional)");
    for (const Legenda& l : kNaturezaDescricao)
        if (l.natureza == v)
            return QString::fromUtf8(l.texto);
    return QString();
}

QString RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) { return textoDe(v, kRegimeDescricao); }
QString ExigibilidadeISSDescricao(TnfseExigibilidadeISS v) { return textoDe(v, kExigibilidadeDescricao); }
QString SituacaoTributariaDescricao(TnfseSituacaoTributaria v) { return textoDe(v, kSituacaoDescricao); }
QString SimNaoDescricao(int v)
{
    // Takes the enumerator's position, not its code: snSim is 0 and gives "Sim". Passing the
    // number of its code "1" would give "Não", and 2 would give the empty text.
    return v == 0 ? QStringLiteral("Sim") : v == 1 ? QString::fromUtf8("Não") : QString();
}

} // namespace kiv::fiscal::nfselegado::pnfsConversao
