#include "payments/pix/TZUDaPIXCobV.h"

#include "payments/pix/TZUDaPIXCob.h"
#include "payments/pix/TZUDaPIXPix.h"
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

MemberDef data(const char* nome, MemberKind kind, Written written)
{
    MemberDef m{nome, nome, kind, written};
    m.dateOnly = true;
    return m;
}

const Members kCalendarioV = {
    data("criacao", K::DateTime, W::NotEmpty),
    data("dataDeVencimento", K::Date, W::NotEmpty),
    {"validadeAposVencimento", "validadeAposVencimento", K::Integer, W::NotNegative},
};

const Members kRegraValor = {
    {"modalidade", "modalidade", K::Integer, W::NotEmpty},
    {"valorPerc", "valorPerc", K::Amount, W::Positive},
};

bool porDia(qint64 modalidade) { return modalidade > 2; }

// Per-day modalities carry a rate, even 0; fixed value and percentage carry their dated list.
void escreverDesconto(const TZUDaPIXSchema& d, QJsonObject& o)
{
    const qint64 modalidade = d.integer("modalidade");
    if (modalidade == 0)
        return;
    o.insert(QStringLiteral("modalidade"), modalidade);
    if (porDia(modalidade))
        o.insert(QStringLiteral("valorPerc"), FormatarValorPix(d.amount("valorPerc")));
    else
        d.writeMember("descontosDataFixa", o);
}

void lerDesconto(TZUDaPIXSchema& d, QJsonObject& o)
{
    d.readMember("modalidade", o);
    d.readMember(porDia(d.integer("modalidade")) ? "valorPerc" : "descontosDataFixa", o);
}

Members cobVSolicitadaMembers()
{
    return MembrosCobBaseCopiaCola() + Members{
        objeto("calendario", kCalendarioCobVSolicitada),
        objeto("devedor", kDadosDevedor),
        objeto("loc", kLocationCobSolicitada),
        objeto("valor", kCobVValor),
    };
}

Members cobVGeradaMembers()
{
    return MembrosCobBaseCopiaCola() + Members{
        objeto("calendario", kCalendarioCobVGerada),
        objeto("devedor", kDadosDevedor),
        objeto("recebedor", kDadosRecebedor),
        objeto("loc", kLocationCompleta),
        objeto("valor", kCobVValor),
        {"txId", "txid", K::Text, W::Always, 0, regraTxId},
        {"revisao", "revisao", K::Integer, W::Always, 0, nullptr, regraRevisao},
        {"status", "status", K::Enumeration, W::Always, 0, nullptr, nullptr, &kStatusCobrancaTexts},
    };
}

const MemberDef kStatus{"status", "status", K::Enumeration, W::NotEmpty, 0, nullptr, nullptr, &kStatusCobrancaTexts};

// Every value goes through its setter, so a bad key or payer field stops the load there.
void cobVDoIni(TZUDaPIXSchema& c, const IniSource& ini, const QString& s, bool revisada)
{
    const auto t = [&](const char* k) { return ini.text(s, QString::fromLatin1(k)); };
    const auto n = [&](const char* k) { return ini.integer(s, QString::fromLatin1(k)); };
    const auto v = [&](const char* k) { return ini.decimal(s, QString::fromLatin1(k)); };
    c.setText("chave", t("chave"));
    c.setText("solicitacaoPagador", t("solicitacaoPagador"));
    TZUDaPIXSchema& cal = c.object("calendario");
    cal.setDateTime("criacao", ini.dateTime(s, QStringLiteral("criacao")), static_cast<int>(n("criacaoBias")));
    cal.setDateTime("dataDeVencimento", ini.dateTime(s, QStringLiteral("dataDeVencimento")));
    cal.setInteger("validadeAposVencimento", n("validadeAposVencimento"));
    TZUDaPIXSchema& valor = c.object("valor");
    valor.setAmount("original", v("valorOriginal"));
    for (const char* regra : {"multa", "juros", "abatimento", "desconto"}) {
        const QByteArray r(regra);
        valor.object(regra).setInteger("modalidade", n(QByteArray(r + "Modalidade").constData()));
        valor.object(regra).setAmount("valorPerc", v(QByteArray(r + "ValorPercentual").constData()));
    }
    TZUDaPIXSchema& devedor = c.object("devedor");
    devedor.setText("cpf", t("devedorCPF"));
    devedor.setText("cnpj", t("devedorCNPJ"));
    devedor.setText("nome", t("devedorNome"));
    if (revisada) {
        c.setOrdinal("status", static_cast<int>(n("status")));
    } else {
        devedor.setText("email", t("devedorEmail"));
        devedor.setText("logradouro", t("devedorLogradouro"));
        devedor.setText("cidade", t("devedorCidade"));
        devedor.setText("uf", t("devedorUF"));
        devedor.setText("cep", t("devedorCEP"));
    }
    LoadInfoAdicionaisFromIni(c.array("infoAdicionais"), ini);
}

void cobVSolicitadaDoIni(TZUDaPIXSchema& c, const IniSource& ini)
{
    cobVDoIni(c, ini, QStringLiteral("CobVSolicitada"), false);
}

void cobVRevisadaDoIni(TZUDaPIXSchema& c, const IniSource& ini)
{
    cobVDoIni(c, ini, QStringLiteral("CobVRevisada"), true);
}

} // namespace

const SchemaDef kCalendarioCobVBase{"TZUDaPIXCalendarioCobVBase", kCalendarioV};
const SchemaDef kCalendarioCobVSolicitada{"TZUDaPIXCalendarioCobVSolicitada", kCalendarioV, &kCalendarioCobVBase};
const SchemaDef kCalendarioCobVGerada{"TZUDaPIXCalendarioCobVGerada", kCalendarioV, &kCalendarioCobVSolicitada};

const SchemaDef kModalidadeValor{"TZUDaPIXModalidadeValor", kRegraValor};
const SchemaDef kJuros{"TZUDaPIXJuros", kRegraValor};

const SchemaDef kDescontoDataFixa{.className = "TZUDaPIXDescontoDataFixa",
                                  .members = {data("data", K::Date, W::Always),
                                              {"valorPerc", "valorPerc", K::Amount, W::Always}},
                                  .emptyUnlessAll = true};

const SchemaDef kDesconto{.className = "TZUDaPIXDesconto",
                          .members = {{"modalidade", "modalidade", K::Integer},
                                      {"valorPerc", "valorPerc", K::Amount},
                                      {"descontosDataFixa", "descontoDataFixa", K::Array, W::NotEmpty, 3, nullptr,
                                       nullptr, nullptr, &kDescontoDataFixa}},
                          .writer = escreverDesconto,
                          .reader = lerDesconto};

const SchemaDef kCobVValor{"TZUDaPIXCobVValor",
                           {
                               {"original", "original", K::Amount, W::Always},
                               objeto("abatimento", kModalidadeValor),
                               objeto("desconto", kDesconto),
                               objeto("juros", kJuros),
                               objeto("multa", kModalidadeValor),
                           }};

const SchemaDef kCobVSolicitada{.className = "TZUDaPIXCobVSolicitada",
                                .members = cobVSolicitadaMembers(),
                                .parent = &kCobBaseCopiaCola,
                                .iniLoader = cobVSolicitadaDoIni};
const SchemaDef kCobVRevisada{.className = "TZUDaPIXCobVRevisada",
                              .members = cobVSolicitadaMembers() + Members{kStatus},
                              .parent = &kCobVSolicitada,
                              .iniLoader = cobVRevisadaDoIni};
const SchemaDef kCobVGerada{"TZUDaPIXCobVGerada", cobVGeradaMembers(), &kCobBaseCopiaCola};
const SchemaDef kCobVCompleta{"TZUDaPIXCobVCompleta",
                              cobVGeradaMembers() + Members{{"pix", "pix", K::Array, W::NotEmpty, 0, nullptr, nullptr,
                                                             nullptr, &kPix}},
                              &kCobVGerada};

const SchemaDef kCobsVConsultadas{"TZUDaPIXCobsVConsultadas",
                                  {
                                      objeto("parametros", kParametrosConsultaCob),
                                      {"cobs", "cobs", K::Array, W::NotEmpty, 0, nullptr, nullptr, nullptr,
                                       &kCobVCompleta},
                                  }};

} // namespace kiv::payments::pix
