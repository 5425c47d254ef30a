#include "payments/pix/TZUDaPIXRec.h"

#include "payments/pix/TZUDaPIXCob.h"
#include "payments/pix/ZUDaPIXRegras.h"
#include "payments/pix/ZUDaPIXUtil.h"

namespace kiv::payments::pix {

namespace {

using K = MemberKind;
using W = Written;
using Members = std::vector<MemberDef>;
using namespace regras;

MemberDef objeto(const char* nome, const SchemaDef& def)
{
    return {nome, nome, K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &def};
}

MemberDef lista(const char* nome, const char* json, const SchemaDef& def)
{
    return {nome, json, K::Array, W::NotEmpty, 0, nullptr, nullptr, nullptr, &def};
}

MemberDef enumeracao(const char* nome, const EnumTexts& textos)
{
    return {nome, nome, K::Enumeration, W::NotEmpty, 0, nullptr, nullptr, &textos};
}

QString tamanhoExato(const QString& v, const char* campo, int tamanho)
{
    if (v.size() != tamanho)
        exigir(QStringLiteral("Campo %1 deve conter %2 caracteres").arg(QString::fromLatin1(campo)).arg(tamanho));
    return v;
}

QString cpf11(const QString& v, bool) { return tamanhoExato(v, "CPF", 11); }
QString cnpj14(const QString& v, bool) { return tamanhoExato(v, "CNPJ", 14); }
QString codMun7(const QString& v, bool) { return tamanhoExato(v, "CodMun", 7); }
QString ispb8(const QString& v, bool) { return tamanhoExato(v, "IspbParticipante", 8); }

QString regraIdRec(const QString& v, bool isBacen)
{
    const QString s = v.trimmed();
    if (isBacen && !s.isEmpty())
        exigir(ValidarIdRecPix(s));
    return s;
}

QString regraIdSolicRec(const QString& v, bool isBacen)
{
    const QString s = v.trimmed();
    if (isBacen && !s.isEmpty())
        exigir(ValidarIdSolicRecPix(s));
    return s;
}

// Exact lengths are checked on every set, the empty text and an unchanged value included.
MemberDef exato(const char* nome, TextRule regra)
{
    MemberDef m{nome, nome, K::Text, W::NotEmpty, 0, regra};
    m.checkUnchanged = true;
    return m;
}

const Members kParticipante = {
    exato("cpf", cpf11),
    exato("cnpj", cnpj14),
    {"nome", "nome", K::Text, W::NotEmpty, 140},
    {"convenio", "convenio", K::Text, W::NotEmpty, 60},
    exato("codMun", codMun7),
    exato("ispbParticipante", ispb8),
    {"agencia", "agencia", K::Text, W::NotEmpty, 4},
    {"conta", "conta", K::Text, W::NotEmpty, 20},
    enumeracao("tipoConta", kTipoContaTexts),
};

const Members kCalendarioRecMembros = {
    enumeracao("periodicidade", kPeriodicidadeTexts),
    {"dataInicial", "dataInicial", K::Date},
    {"dataFinal", "dataFinal", K::Date},
    {"dataExpiracaoSolicitacao", "dataExpiracaoSolicitacao", K::DateTimeZ},
};

Members recBaseMembers()
{
    return {
        {"idRec", "idRec", K::Text, W::NotEmpty, 0, regraIdRec},
        enumeracao("status", kStatusRecorrenciaTexts),
        enumeracao("politicaRetentativa", kRetentativaTexts),
        objeto("valor", kRecValor),
        objeto("dadosQR", kRecDadosQR),
        objeto("vinculo", kRecVinculo),
        objeto("pagador", kRecPagador),
        objeto("recebedor", kRecRecebedor),
        objeto("ativacao", kRecAtivacao),
        objeto("calendario", kCalendarioRec),
        objeto("encerramento", kRecEncerramento),
        lista("atualizacao", "atualizacao", kRecAtualizacao),
    };
}

Members recSolicitadaMembers() { return recBaseMembers() + Members{{"loc", "loc", K::Integer}}; }

Members recCompletaMembers()
{
    return recBaseMembers() + Members{objeto("loc", kRecLocation), objeto("solicitacao", kSolicitacaoRecCompleta)};
}

const Members kSolicitacaoRecMembros = {
    {"idRec", "idRec", K::Text, W::NotEmpty, 0, regraIdRec},
    {"idSolicRec", "idSolicRec", K::Text, W::NotEmpty, 0, regraIdSolicRec},
    enumeracao("status", kStatusSolicitacaoRecorrenciaTexts),
    lista("atualizacao", "atualizacoes", kRecAtualizacao),
    objeto("calendario", kCalendarioRecSolic),
    objeto("destinatario", kRecDestinatario),
    objeto("recPayload", kRecPayload),
};

Members recLocationMembers()
{
    Members m = MembrosLocation();
    for (MemberDef& d : m)
        if (qstrcmp(d.name, "idRec") == 0)
            d.textRule = regraIdRec;
    return m;
}

} // namespace

const SchemaDef kRecParticipante{"TZUDaPIXRecParticipante", kParticipante};
const SchemaDef kRecDevedor{"TZUDaPIXRecDevedor", kParticipante, &kRecParticipante};
const SchemaDef kRecRecebedor{"TZUDaPIXRecRecebedor", kParticipante, &kRecParticipante};
const SchemaDef kRecSolicRecebedor{"TZUDaPIXRecSolicRecebedor", kParticipante, &kRecParticipante};
const SchemaDef kRecPagador{"TZUDaPIXRecPagador", kParticipante, &kRecParticipante};
const SchemaDef kRecDestinatario{"TZUDaPIXRecDestinatario", kParticipante, &kRecParticipante};
const SchemaDef kCobRRecebedor{"TZUDaPIXCobRRecebedor", kParticipante, &kRecParticipante};

const SchemaDef kCalendarioRecBase{"TZUDaPIXCalendarioRecBase", kCalendarioRecMembros};
const SchemaDef kCalendarioRec{"TZUDaPIXCalendarioRec", kCalendarioRecMembros, &kCalendarioRecBase};
const SchemaDef kCalendarioRecSolic{"TZUDaPIXCalendarioRecSolic", kCalendarioRecMembros, &kCalendarioRecBase};

const SchemaDef kRecAtualizacao{"TZUDaPIXRecAtualizacao",
                                {enumeracao("status", kStatusRecorrenciaTexts), {"data", "data", K::DateTimeZ}}};

const SchemaDef kRecVinculo{"TZUDaPIXRecVinculo",
                            {
                                {"contrato", "contrato", K::Text, W::NotEmpty, 35},
                                {"objeto", "objeto", K::Text, W::NotEmpty, 35},
                                objeto("devedor", kRecDevedor),
                            }};
const SchemaDef kRecValor{"TZUDaPIXRecValor",
                          {
                              {"valorRec", "valorRec", K::Amount},
                              {"valorMinimoRecebedor", "valorMinimoRecebedor", K::Amount},
                          }};
const SchemaDef kRecRejeicao{"TZUDaPIXRecRejeicao",
                             {enumeracao("codigo", kCodRejeicaoTexts),
                              {"descricao", "descricao", K::Text, W::NotEmpty, 105}}};
const SchemaDef kRecCancelamento{"TZUDaPIXRecCancelamento",
                                 {
                                     enumeracao("codigo", kCodCancelamentoTexts),
                                     {"descricao", "descricao", K::Text, W::NotEmpty, 105},
                                     enumeracao("solicitante", kSolicitanteTexts),
                                 }};
const SchemaDef kRecEncerramento{"TZUDaPIXRecEncerramento",
                                 {objeto("rejeicao", kRecRejeicao), objeto("cancelamento", kRecCancelamento)}};
const SchemaDef kRecDadosJornada{"TZUDaPIXRecDadosJornada", {{"txid", "txid", K::Text}}};
const SchemaDef kRecDadosQR{"TZUDaPIXRecDadosQR",
                            {enumeracao("jornada", kJornadaTexts), {"pixCopiaECola", "pixCopiaECola", K::Text}}};
const SchemaDef kRecAtivacao{"TZUDaPIXRecAtivacao",
                             {enumeracao("tipoJornada", kJornadaTexts), objeto("dadosJornada", kRecDadosJornada)}};

const SchemaDef kRecBase{"TZUDaPIXRecBase", recBaseMembers()};
const SchemaDef kRecSolicitadaBase{"TZUDaPIXRecSolicitadaBase", recSolicitadaMembers(), &kRecBase};
const SchemaDef kRecSolicitada{"TZUDaPIXRecSolicitada", recSolicitadaMembers(), &kRecSolicitadaBase};
const SchemaDef kRecRevisada{"TZUDaPIXRecRevisada", recSolicitadaMembers(), &kRecSolicitadaBase};
const SchemaDef kRecCompleta{"TZUDaPIXRecCompleta", recCompletaMembers(), &kRecBase};
const SchemaDef kRecGerada{"TZUDaPIXRecGerada", recCompletaMembers(), &kRecCompleta};
const SchemaDef kRecPayload{"TZUDaPIXRecPayload", recBaseMembers(), &kRecBase};

const SchemaDef kRecConsultaParametros{"TZUDaPIXRecConsultaParametros",
                                       {
                                           {"inicio", "inicio", K::DateTimeZ},
                                           {"fim", "fim", K::DateTimeZ},
                                           {"locationPresente", "locationPresente", K::Boolean},
                                           exato("cpf", cpf11),
                                           exato("cnpj", cnpj14),
                                           objeto("recebedor", kRecSolicRecebedor),
                                           objeto("paginacao", kPaginacao),
                                       }};
const SchemaDef kRecsConsultadas{"TZUDaPIXRecsConsultadas",
                                 {objeto("parametros", kRecConsultaParametros), lista("recs", "recs", kRecCompleta)}};

const SchemaDef kSolicitacaoRecBase{"TZUDaPIXSolicitacaoRecBase", kSolicitacaoRecMembros};
const SchemaDef kSolicitacaoRecSolicitada{"TZUDaPIXSolicitacaoRecSolicitada", kSolicitacaoRecMembros,
                                          &kSolicitacaoRecBase};
const SchemaDef kSolicitacaoRecRevisada{"TZUDaPIXSolicitacaoRecRevisada", kSolicitacaoRecMembros,
                                        &kSolicitacaoRecBase};
const SchemaDef kSolicitacaoRecCompleta{"TZUDaPIXSolicitacaoRecCompleta", kSolicitacaoRecMembros,
                                        &kSolicitacaoRecBase};

const SchemaDef kRecLocation{"TZUDaPIXRecLocation", recLocationMembers(), &kLocationBase};
const SchemaDef kRecLocationGerada{"TZUDaPIXRecLocationGerada", recLocationMembers(), &kLocationBase};

const SchemaDef kLocRecConsultaParametros{
    "TZUDaPIXLocRecConsultaParametros",
    {
        {"inicio", "inicio", K::DateTimeZ, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 1},
        {"fim", "fim", K::DateTimeZ, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 1},
        {"idRecPresente", "idRecPresente", K::Boolean, W::Always},
        objeto("recebedor", kRecSolicRecebedor),
        objeto("paginacao", kPaginacao),
    }};
const SchemaDef kRecLocConsultadas{"TZUDaPIXRecLocConsultadas",
                                   {objeto("parametros", kLocRecConsultaParametros), lista("loc", "loc", kRecLocation)}};

} // namespace kiv::payments::pix
