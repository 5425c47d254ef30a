// A fresh database with a logged-in user, the rights rows the test grants and the windows of
// other areas that the registers open by class name.
#pragma once

#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmCad_Modelo.h"
#include "shell/ui/tests/BancoTeste.h"

#include <QMap>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace kiv::registers::partes::teste {

class PartesTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<shell::ui::testing::BancoTeste>(QStringLiteral("partes"));
        sql("insert into usuarios (idusuario, nome) values (1, 'ANA');"
            "insert into programas (codigo, descricao) values ('A0200', 'CADASTRO DE REPRESENTANTES'),"
            " ('A0300', 'CADASTRO DE FORNECEDORES'), ('A0400', 'CADASTRO DE VENDEDORES'),"
            " ('A0600', 'CADASTRO DE TRANSPORTADORAS')");
        auto& dm = *banco->dm;
        dm.dmgeral->qryLogin.close();
        dm.dmgeral->qryLogin.setSql(QStringLiteral("select * from usuarios where idusuario = 1"));
        dm.dmgeral->qryLogin.open();
        dm.DMExtra->qryProgramas.open();
        shell::ui::TfrmCad_Modelo::codigo_acesso.clear();
        shell::ui::TfrmCad_Modelo::filtro_pesquisa.clear();
        shell::globals().codigo_localizar.clear();
        platform::ui::setUnhandledErrorHandler(
            [this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        platform::ui::setUnhandledErrorHandler({});
        banco.reset();
    }

    void sql(const char* text) { banco->sql(text); }
    void sql(const QString& text) { banco->sql(text.toUtf8().constData()); }
    QString value(const char* text) { return banco->value(text); }
    QString value(const QString& text) { return banco->value(text.toUtf8().constData()); }

    // The user's row of `acesso` for one program code.
    void direitos(const char* programa, const char* acesso = "SIM", const char* inclui = "SIM",
                  const char* altera = "SIM", const char* exclui = "SIM")
    {
        sql(QStringLiteral("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                           " values (1, '%1', '%2', '%3', '%4', '%5', 'NAO')")
                .arg(QLatin1String(programa), QLatin1String(acesso), QLatin1String(inclui), QLatin1String(altera),
                     QLatin1String(exclui)));
        auto& q = banco->dm->dmgeral->qryPermissao;
        q.close();
        q.setSql(QStringLiteral("select * from acesso where usuarioid = 1"));
        q.open();
    }

    shell::ui::CadastroContext contexto()
    {
        auto& dm = *banco->dm;
        return {dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {},
                [this](const QString& classe) -> QDialog* { return janelas.value(classe).data(); }};
    }
    shell::Tdmgeral& geral() { return *banco->dm->dmgeral; }
    // Texts of the dialogs since the last clear.
    QStringList textos() const { return dialogs.texts(); }

    std::unique_ptr<shell::ui::testing::BancoTeste> banco;
    platform::ui::testing::FakeDialogService dialogs;
    QMap<QString, QPointer<QDialog>> janelas;
    QStringList errors;
};

} // namespace kiv::registers::partes::teste
