/*
 * Holds the wire texts of the PIX enumerations and converts both ways between text and ordinal.
 * Each table is indexed by the ordinal of its enumeration, and the two functions know nothing of
 * the enum types: the typed converters in the header cast to and from int around them. Position 0
 * is the empty member, which is also the result for text that is not recognised.
 */
#include "payments/pix/ZUDaPIXEnums.h"

namespace kiv::payments::pix {

namespace {
// The order must follow the enumerators in the header exactly, since nothing but the position
// links them. A text inserted in the middle here alone would shift every later value: "CONCLUIDA"
// is at 2 because stcCONCLUIDA is 2.
constexpr const char* kStatusCobranca[] = {"", "ATIVA", "CONCLUIDA", "REMOVIDA_PELO_USUARIO_RECEBEDOR", "REMOVIDA_PELO_PSP"};
constexpr const char* kStatusRecorrencia[] = {"", "CRIADA", "APROVADA", "REJEITADA", "EXPIRADA", "CANCELADA"};
constexpr const char* kStatusDevolucao[] = {"", "EM_PROCESSAMENTO", "DEVOLVIDO", "NAO_REALIZADO"};
constexpr const char* kStatusSolicitacaoRecorrencia[] = {"", "CRIADA", "ENVIADA", "RECEBIDA", "REJEITADA",
                                                          "ACEITA", "EXPIRADA", "CANCELADA"};
constexpr const char* kStatusRegistroCobranca[] = {"", "CRIADA", "ATIVA", "CONCLUIDA", "EXPIRADA", "REJEITADA", "CANCELADA"};
constexpr const char* kStatusTentativaCobranca[] = {"", "SOLICITADA", "AGENDADA", "PAGA", "CANCELADA", "REJEITADA", "EXPIRADA"};
constexpr const char* kNaturezaDevolucao[] = {"", "ORIGINAL", "RETIRADA"};
constexpr const char* kModalidadeAgente[] = {"", "AGTEC", "AGTOT", "AGPSS"};
// Written in lower case, as the API spells them.
constexpr const char* kTipoCobranca[] = {"", "cob", "cobv", "cobr"};
constexpr const char* kPeriodicidade[] = {"", "SEMANAL", "MENSAL", "TRIMESTRAL", "SEMESTRAL", "ANUAL"};
constexpr const char* kRetentativa[] = {"", "NAO_PERMITE", "PERMITE_3R_7D"};
constexpr const char* kCodRejeicao[] = {"", "AP13", "AP14"};
constexpr const char* kCodCancelamento[] = {"", "ACCL", "CPCL", "DCSD", "ERSL", "FRUD", "PCFD", "SLCR", "SLDB"};
constexpr const char* kTipoTentativaCobranca[] = {"", "AGND", "NTAG", "RIFL"};
constexpr const char* kSolicitante[] = {"", "PSP_PAGADOR", "USUARIO_PAGADOR", "PSP_RECEBEDOR", "USUARIO_RECEBEDOR"};
constexpr const char* kJornada[] = {"", "JORNADA_1", "JORNADA_2", "JORNADA_3", "JORNADA_4", "AGUARDANDO_DEFINICAO"};
constexpr const char* kTipoConta[] = {"", "CORRENTE", "POUPANCA", "PAGAMENTO"};
} // namespace

// These objects only view the arrays above, which have static storage and so outlive every use.
// The extern declarations in the header give these constants external linkage; a namespace-scope
// const would otherwise be local to this file.
const EnumTexts kStatusCobrancaTexts{kStatusCobranca};
const EnumTexts kStatusRecorrenciaTexts{kStatusRecorrencia};
const EnumTexts kStatusDevolucaoTexts{kStatusDevolucao};
const EnumTexts kStatusSolicitacaoRecorrenciaTexts{kStatusSolicitacaoRecorrencia};
const EnumTexts kStatusRegistroCobrancaTexts{kStatusRegistroCobranca};
const EnumTexts kStatusTentativaCobrancaTexts{kStatusTentativaCobranca};
const EnumTexts kNaturezaDevolucaoTexts{kNaturezaDevolucao};
const EnumTexts kModalidadeAgenteTexts{kModalidadeAgente};
const EnumTexts kTipoCobrancaTexts{kTipoCobranca};
const EnumTexts kPeriodicidadeTexts{kPeriodicidade};
const EnumTexts kRetentativaTexts{kRetentativa};
const EnumTexts kCodRejeicaoTexts{kCodRejeicao};
const EnumTexts kCodCancelamentoTexts{kCodCancelamento};
const EnumTexts kTipoTentativaCobrancaTexts{kTipoTentativaCobranca};
const EnumTexts kSolicitanteTexts{kSolicitante};
const EnumTexts kJornadaTexts{kJornada};
const EnumTexts kTipoContaTexts{kTipoConta};

QString enumText(const EnumTexts& e, int ordinal)
{
    // Guards the index, as a cast can put any int into an enum.
    if (ordinal < 0 || ordinal >= static_cast<int>(e.texts.size()))
        return {};
    return QString::fromLatin1(e.texts[ordinal]);
}

int enumOrdinal(const EnumTexts& e, const QString& text)
{
    // Both sides are put in upper case because kTipoCobranca is stored in lower case: " cobv "
    // becomes "COBV", matches entry 2 and returns 2.
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return 0;
    // Starts at 1 because entry 0 is the empty text, already answered above.
    for (int i = 1; i < static_cast<int>(e.texts.size()); ++i)
        if (QString::fromLatin1(e.texts[i]).toUpper() == t)
            return i;
    // Unknown text gives the same 0 as empty text, so a caller that must tell them apart has to
    // look at the original string.
    return 0;
}

} // namespace kiv::payments::pix
