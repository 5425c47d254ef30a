// A fresh database with a logged-in user, the rights rows the test grants and the windows of
// other areas that the registers open by class name.
#pragma once

#include "shell/Globals.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QMap>
#include <QPointer>

namespace kiv::registers::partes::teste {

class PartesTeste : public shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("partes"),
                  "insert into programas (codigo, descricao) values ('A0200', 'CADASTRO DE REPRESENTANTES'),"
                  " ('A0300', 'CADASTRO DE FORNECEDORES'), ('A0400', 'CADASTRO DE VENDEDORES'),"
                  " ('A0600', 'CADASTRO DE TRANSPORTADORAS')");
        shell::globals().codigo_localizar.clear();
    }
    void TearDown() override { fechaBanco(); }

    // The user's row of `acesso` for one program code.
    void direitos(const char* programa, const char* acesso = "SIM", const char* inclui = "SIM",
                  const char* altera = "SIM", const char* exclui = "SIM")
    {
        sql(QStringLiteral("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                           " values (1, '%1', '%2', '%3', '%4', '%5', 'NAO')")
                .arg(QLatin1String(programa), QLatin1String(acesso), QLatin1String(inclui), QLatin1String(altera),
                     QLatin1String(exclui)));
        banco->abreAcessos();
    }

    shell::ui::CadastroContext contexto()
    {
        return {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {},
                [this](const QString& classe) -> QDialog* { return janelas.value(classe).data(); }};
    }
    shell::Tdmgeral& geral() { return *dm->dmgeral; }
    // Texts of the dialogs since the last clear.
    QStringList textos() const { return dialogs.texts(); }

    QMap<QString, QPointer<QDialog>> janelas;
};

} // namespace kiv::registers::partes::teste
