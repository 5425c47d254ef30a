// What the customer register's three source files share: the field groups of the credit page and the
// delete question.
#pragma once

#include "platform/ui/DialogService.h"

#include <QString>
#include <QStringList>
#include <array>
#include <utility>

namespace kiv::registers::clientes::ui::detail {


// As inline variables these lists and texts have one instance shared by the sources that include
// the header. They are built during static initialisation, so a static constructor in another
// source must not read them.
inline const QString kObrigatorio = QStringLiteral("O preenchimento deste campo é obrigatório");
inline const QString kNaoDisponivel = QStringLiteral("Esta tela não está disponível nesta versão do sistema.");
inline const QString kAcessoNegado = QStringLiteral("Acesso negado para seu usuário!");

// Field names are plain strings, so the compiler does not notice when one no longer matches the
// dataset. A renamed field has to be changed here as well.
inline const QStringList kEmpregador = {
    QStringLiteral("data_admissao"), QStringLiteral("cep_empresa"), QStringLiteral("endereco_empresa"),
    QStringLiteral("numero_empresa"), QStringLiteral("bairro_empresa"), QStringLiteral("cidade_empresa"),
    QStringLiteral("telefone_empresa"), QStringLiteral("cargo_empresa"), QStringLiteral("profissao_empresa"),
    QStringLiteral("salario_empresa"), QStringLiteral("carteira_empresa"), QStringLiteral("serie_empresa"),
    QStringLiteral("ramal_empresa"), QStringLiteral("complemento_empresa"), QStringLiteral("uf_empresa")};
// The suffix does not tell the groups apart: empresa_conjuge belongs to this list, while
// cargo_conjuge belongs to kEmpregadorConjuge. A new field ending in _conjuge has to be placed by
// hand in one of the two.
inline const QStringList kConjuge = {QStringLiteral("data_nascimento_conjuge"), QStringLiteral("cpf_conjuge"),
                              QStringLiteral("identidade_conjuge"), QStringLiteral("emissor_conjuge"),
                              QStringLiteral("data_emissao_conjuge"), QStringLiteral("empresa_conjuge")};
// Mirrors kEmpregador except for profissao, carteira and serie, which have no counterpart here: 12
// names against 15. No name appears both here and in kConjuge.
inline const QStringList kEmpregadorConjuge = {
    QStringLiteral("data_admissao_conjuge"), QStringLiteral("cep_conjuge"), QStringLiteral("endereco_conjuge"),
    QStringLiteral("numero_conjuge"), QStringLiteral("complemento_conjuge"), QStringLiteral("bairro_conjuge"),
    QStringLiteral("cidade_conjuge"), QStringLiteral("telefone_conjuge"), QStringLiteral("ramal_conjuge"),
    QStringLiteral("cargo_conjuge"), QStringLiteral("salario_conjuge"), QStringLiteral("uf_conjuge")};
// Each reference's name and the fields it opens.
inline const std::array<std::pair<const char*, QStringList>, 4> kReferencias = {{
    {"referencia1", {QStringLiteral("telefone_r1"), QStringLiteral("ramal_r1"), QStringLiteral("conceito_r1")}},
    {"referencia2", {QStringLiteral("telefone_r2"), QStringLiteral("ramal_r2"), QStringLiteral("conceito_r2")}},
    {"referenciap1", {QStringLiteral("telefonep1"), QStringLiteral("ramalp1")}},
    {"referenciap2", {QStringLiteral("telefonep2"), QStringLiteral("ramalp2")}},
}};

// "Deseja realmente excluir", answered Ok.
inline bool confirmaExclusao(platform::ui::DialogService& dialogs)
{
    // Only Ok gives true. Cancel, or whatever else the dialog returns, counts as a refusal, so a
    // caller deletes only on an explicit yes.
    return dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir"), platform::ui::MessageIcon::Warning,
                       platform::ui::DialogButtons(platform::ui::DialogButton::Ok) | platform::ui::DialogButton::Cancel)
           == platform::ui::DialogButton::Ok;
}


} // namespace kiv::registers::clientes::ui::detail
