// Enumerations of the PIX API and their wire texts.
#pragma once

#include <QString>
#include <span>

namespace kiv::payments::pix {

// In the enumerations that have a text table, the enumerator's value is the index into it. Leave
// the values implicit, keep the empty member first and change the order only together with the
// table. The empty member being 0 also means that a value-initialised variable starts as "none".
enum class TZUDaPIXStatusCobranca { stcNENHUM, stcATIVA, stcCONCLUIDA, stcREMOVIDA_PELO_USUARIO_RECEBEDOR, stcREMOVIDA_PELO_PSP };
enum class TZUDaPIXStatusRecorrencia { strNENHUM, strCRIADA, strAPROVADA, strREJEITADA, strEXPIRADA, strCANCELADA };
enum class TZUDaPIXStatusDevolucao { stdNENHUM, stdEM_PROCESSAMENTO, stdDEVOLVIDO, stdNAO_REALIZADO };
// ACEITA follows REJEITADA here, while the recurrence status above has APROVADA before REJEITADA.
// Ordinals therefore cannot be carried from one status enumeration to another, even where the
// names agree.
enum class TZUDaPIXStatusSolicitacaoRecorrencia {
    ssrNENHUM, ssrCRIADA, ssrENVIADA, ssrRECEBIDA, ssrREJEITADA, ssrACEITA, ssrEXPIRADA, ssrCANCELADA
};
enum class TZUDaPIXStatusRegistroCobranca {
    srcNENHUM, srcCRIADA, srcATIVA, srcCONCLUIDA, srcEXPIRADA, srcREJEITADA, srcCANCELADA
};
enum class TZUDaPIXStatusTentativaCobranca {
    steNENHUM, steSOLICITADA, steAGENDADA, stePAGA, steCANCELADA, steREJEITADA, steEXPIRADA
};
enum class TZUDaPIXNaturezaDevolucao { ndNENHUMA, ndORIGINAL, ndRETIRADA };
enum class TZUDaPIXModalidadeAgente { maNENHUM, maAGTEC, maAGTOT, maAGPSS };
// The one enumeration whose wire texts are in lower case: tcoCobV is written "cobv". Reading
// ignores case, so "COBV" is understood as well.
enum class TZUDaPIXTipoCobranca { tcoNenhuma, tcoCob, tcoCobV, tcoCobR };
enum class TZUDaPIXPeriodicidade { perNENHUM, perSEMANAL, perMENSAL, perTRIMESTRAL, perSEMESTRAL, perANUAL };
enum class TZUDaPIXRetentativa { rttNENHUM, rttNAO_PERMITE, rttPERMITE_3R_7D };
enum class TZUDaPIXCodRejeicao { crjNENHUM, crjAP13, crjAP14 };
enum class TZUDaPIXCodCancelamento {
    cclNENHUM, cclACCL, cclCPCL, cclDCSD, cclERSL, cclFRUD, cclPCFD, cclSLCR, cclSLDB
};
enum class TZUDaPIXTipoTentativaCobranca { ttcNENHUM, ttcAGND, ttcNTAG, ttcRIFL };
enum class TZUDaPIXSolicitante {
    sttNENHUM, sttPSP_PAGADOR, sttUSUARIO_PAGADOR, sttPSP_RECEBEDOR, sttUSUARIO_RECEBEDOR
};
enum class TZUDaPIXJornada { jorNENHUM, jorJORNADA_1, jorJORNADA_2, jorJORNADA_3, jorJORNADA_4, jorAGUARDANDO_DEFINICAO };
enum class TZUDaPIXTipoConta { ptcNENHUM, ptcCORRENTE, ptcPOUPANCA, ptcPAGAMENTO };
// Has no text table and no converter below, so its order is not tied to any wire text.
enum class TZUDaPIXAPIVersion {
    verNenhuma, verPropria, ver200, ver210, ver211, ver212, ver220, ver221, ver222, ver230, ver250, ver260, ver261, ver262
};

// The texts of one enumeration, by ordinal; the first is the empty member's empty text.
struct EnumTexts {
    // A view, not a copy: the array behind it must live as long as the object. The span carries
    // the length, which is what both functions use as their upper bound.
    std::span<const char* const> texts;
};

// Ordinal to text (out of range: empty); text to ordinal, trimmed and case-blind (unknown: 0).
[[nodiscard]] QString enumText(const EnumTexts& e, int ordinal);
// A result of 0 covers both empty and unrecognised text, so a value added to the API later is read
// as the empty member rather than raising an error.
[[nodiscard]] int enumOrdinal(const EnumTexts& e, const QString& text);

// Declared here so that the inline converters below can name the tables in every file that
// includes this header, while the arrays stay in a single source file.
extern const EnumTexts kStatusCobrancaTexts;
extern const EnumTexts kStatusRecorrenciaTexts;
extern const EnumTexts kStatusDevolucaoTexts;
extern const EnumTexts kStatusSolicitacaoRecorrenciaTexts;
extern const EnumTexts kStatusRegistroCobrancaTexts;
extern const EnumTexts kStatusTentativaCobrancaTexts;
extern const EnumTexts kNaturezaDevolucaoTexts;
extern const EnumTexts kModalidadeAgenteTexts;
extern const EnumTexts kTipoCobrancaTexts;
extern const EnumTexts kPeriodicidadeTexts;
extern const EnumTexts kRetentativaTexts;
extern const EnumTexts kCodRejeicaoTexts;
extern const EnumTexts kCodCancelamentoTexts;
extern const EnumTexts kTipoTentativaCobrancaTexts;
extern const EnumTexts kSolicitanteTexts;
extern const EnumTexts kJornadaTexts;
extern const EnumTexts kTipoContaTexts;

// Generates a typed pair of converters for one enumeration, so callers never handle ordinals and
// cannot mix up two tables. The name is pasted into the type as well as both functions:
// StatusCobranca needs TZUDaPIXStatusCobranca and yields PIXStatusCobrancaToStr and
// StrToPIXStatusCobranca. The cast back is always in range, because enumOrdinal returns either 0
// or an index of the table.
#define KIV_PIX_ENUM_TEXTS(Nome, Tabela)                                                                  \
    [[nodiscard]] inline QString PIX##Nome##ToStr(TZUDaPIX##Nome v) { return enumText(Tabela, static_cast<int>(v)); } \
    [[nodiscard]] inline TZUDaPIX##Nome StrToPIX##Nome(const QString& s)                                 \
    {                                                                                                     \
        return static_cast<TZUDaPIX##Nome>(enumOrdinal(Tabela, s));                                       \
    }
// The table is a separate argument that the compiler cannot match with the name, as all tables
// have the same type. A new enumeration needs its array, its EnumTexts object, the extern
// declaration and a line here. As an example, StrToPIXTipoCobranca("cobr") finds index 3 and
// returns tcoCobR.
KIV_PIX_ENUM_TEXTS(StatusCobranca, kStatusCobrancaTexts)
KIV_PIX_ENUM_TEXTS(StatusRecorrencia, kStatusRecorrenciaTexts)
KIV_PIX_ENUM_TEXTS(StatusDevolucao, kStatusDevolucaoTexts)
KIV_PIX_ENUM_TEXTS(StatusSolicitacaoRecorrencia, kStatusSolicitacaoRecorrenciaTexts)
KIV_PIX_ENUM_TEXTS(StatusRegistroCobranca, kStatusRegistroCobrancaTexts)
KIV_PIX_ENUM_TEXTS(StatusTentativaCobranca, kStatusTentativaCobrancaTexts)
KIV_PIX_ENUM_TEXTS(NaturezaDevolucao, kNaturezaDevolucaoTexts)
KIV_PIX_ENUM_TEXTS(ModalidadeAgente, kModalidadeAgenteTexts)
KIV_PIX_ENUM_TEXTS(TipoCobranca, kTipoCobrancaTexts)
KIV_PIX_ENUM_TEXTS(Periodicidade, kPeriodicidadeTexts)
KIV_PIX_ENUM_TEXTS(Retentativa, kRetentativaTexts)
KIV_PIX_ENUM_TEXTS(CodRejeicao, kCodRejeicaoTexts)
KIV_PIX_ENUM_TEXTS(CodCancelamento, kCodCancelamentoTexts)
KIV_PIX_ENUM_TEXTS(TipoTentativaCobranca, kTipoTentativaCobrancaTexts)
KIV_PIX_ENUM_TEXTS(Solicitante, kSolicitanteTexts)
KIV_PIX_ENUM_TEXTS(Jornada, kJornadaTexts)
KIV_PIX_ENUM_TEXTS(TipoConta, kTipoContaTexts)
#undef KIV_PIX_ENUM_TEXTS

} // namespace kiv::payments::pix
