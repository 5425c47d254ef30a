#include "payments/pix/TZUDaPIXPix.h"

#include "payments/pix/TZUDaPIXCob.h"
#include "payments/pix/ZUDaPIXRegras.h"

namespace kiv::payments::pix {

namespace {

using K = MemberKind;
using W = Written;
using Members = std::vector<MemberDef>;
using namespace regras;

MemberDef objeto(const char* nome, const SchemaDef& def, bool valorOuObjeto = false)
{
    MemberDef m{nome, nome, K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &def};
    m.amountOrObject = valorOuObjeto;
    return m;
}

MemberDef lista(const char* nome, const SchemaDef& def)
{
    return {nome, nome, K::Array, W::NotEmpty, 0, nullptr, nullptr, nullptr, &def};
}

const Members kDevolucaoSolicitadaMembers = {
    {"descricao", "descricao", K::Text, W::NotEmpty, 140},
    {"natureza", "natureza", K::Enumeration, W::NotEmpty, 0, nullptr, nullptr, &kNaturezaDevolucaoTexts},
    {"valor", "valor", K::Amount, W::NotEmpty},
};

void devolucaoDoIni(TZUDaPIXSchema& d, const IniSource& ini)
{
    const QString s = QStringLiteral("DevolucaoSolicitada");
    d.setTextRaw("descricao", ini.text(s, QStringLiteral("descricao")));
    d.setOrdinal("natureza", static_cast<int>(ini.integer(s, QStringLiteral("naturezaDevolucao"))));
    d.setAmount("valor", ini.decimal(s, QStringLiteral("valor")));
}

// The payment's parts are read last, after the refunds.
void lerPix(TZUDaPIXSchema& p, QJsonObject& o)
{
    for (const char* nome : {"endToEndId", "txid", "valor", "chave", "horario", "infoPagador", "devolucoes",
                             "componentesValor"})
        p.readMember(nome, o);
}

} // namespace

const SchemaDef kHorario{"TZUDaPIXHorario",
                         {
                             {"solicitacao", "solicitacao", K::DateTime, W::Always},
                             {"liquidacao", "liquidacao", K::DateTime, W::Always},
                         }};

const SchemaDef kDevolucaoSolicitada{.className = "TZUDaPIXDevolucaoSolicitada",
                                     .members = kDevolucaoSolicitadaMembers,
                                     .iniLoader = devolucaoDoIni};

const SchemaDef kDevolucao{"TZUDaPIXDevolucao",
                           kDevolucaoSolicitadaMembers +
                               Members{
                                   {"id", "id", K::Text, W::NotEmpty, 0, regraTxIdCurta},
                                   {"motivo", "motivo", K::Text, W::NotEmpty, 140},
                                   {"rtrId", "rtrId", K::Text},
                                   {"status", "status", K::Enumeration, W::NotEmpty, 0, nullptr, nullptr,
                                    &kStatusDevolucaoTexts},
                                   objeto("horario", kHorario),
                               },
                           &kDevolucaoSolicitada};

const SchemaDef kValor{"TZUDaPIXValor",
                       {
                           {"valor", "valor", K::Amount, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 0, true,
                            true},
                       }};

const SchemaDef kComponentesValor{"TZUDaPIXComponentesValor",
                                  {
                                      objeto("original", kValor, true),
                                      objeto("saque", kSaqueTrocoPix),
                                      objeto("troco", kSaqueTrocoPix),
                                      objeto("juros", kValor),
                                      objeto("multa", kValor),
                                      objeto("abatimento", kValor),
                                      objeto("desconto", kValor),
                                  }};

const SchemaDef kPix{.className = "TZUDaPIX",
                     .members =
                         {
                             {"endToEndId", "endToEndId", K::Text, W::Always, 0, regraEndToEnd},
                             {"txid", "txid", K::Text, W::NotEmpty, 0, regraTxIdPix},
                             {"valor", "valor", K::Amount, W::Always},
                             objeto("componentesValor", kComponentesValor),
                             {"chave", "chave", K::Text, W::NotEmpty, 0, regraChave},
                             {"horario", "horario", K::DateTime, W::Always},
                             {"infoPagador", "infoPagador", K::Text, W::Always, 140},
                             lista("devolucoes", kDevolucao),
                         },
                     .reader = lerPix};

const SchemaDef kParametrosConsultaPix{
    .className = "TZUDaPIXParametrosConsultaPix",
    .members =
        {
            {"inicio", "inicio", K::DateTimeZ, W::Always},
            {"fim", "fim", K::DateTimeZ, W::Always},
            {"txid", "txid", K::Text, W::NotEmpty, 0, regraTxIdCurta},
            {"txIdPresente", "txIdPresente", K::Boolean, W::Always},
            {"devolucaoPresente", "devolucaoPresente", K::Boolean, W::Always},
            {"cpf", "cpf", K::Text, W::NotEmpty, 0, regraCpf},
            {"cnpj", "cnpj", K::Text, W::NotEmpty, 0, regraCnpj},
            objeto("paginacao", kPaginacao),
        },
    .neverEmpty = true};

const SchemaDef kConsultados{"TZUDaPIXConsultados",
                             {
                                 objeto("parametros", kParametrosConsultaPix),
                                 lista("pix", kPix),
                             }};

} // namespace kiv::payments::pix
