// The common ground of the register tests: a fresh database with user 1 ("ANA") logged in, the
// program list open and the register window's shared state cleared. What a window lets escape
// lands in `errors`.
#pragma once

#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmCad_Modelo.h"
#include "shell/testing/BancoTeste.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace kiv::shell::ui::testing {

using kiv::shell::testing::BancoTeste;

class TesteCadastro : public ::testing::Test {
protected:
    // `dados`: statements run after the user is in and before the program list opens (its rows
    // of `programas`, for one); nullptr for none.
    void abreBanco(const QString& prefixo, const char* dados = nullptr)
    {
        banco = std::make_unique<BancoTeste>(prefixo);
        dm = banco->dm.get();
        sql("insert into usuarios (idusuario, nome) values (1, 'ANA')");
        if (dados)
            sql(dados);
        banco->abreLogin();
        dm->DMExtra->qryProgramas.open();
        TfrmCad_Modelo::codigo_acesso.clear();
        TfrmCad_Modelo::filtro_pesquisa.clear();
        platform::ui::setUnhandledErrorHandler(
            [this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    void fechaBanco()
    {
        platform::ui::setUnhandledErrorHandler({});
        banco.reset();
    }

    void sql(const char* text) { banco->sql(text); }
    void sql(const QString& text) { banco->sql(text.toUtf8().constData()); }
    QString value(const char* text) { return banco->value(text); }
    QString value(const QString& text) { return banco->value(text.toUtf8().constData()); }
    // The text of the last dialog, "" when none came up.
    QString ultimo() const { return dialogs.calls().isEmpty() ? QString() : dialogs.last().text; }

    std::unique_ptr<BancoTeste> banco;
    DataModules* dm = nullptr;
    platform::ui::testing::FakeDialogService dialogs;
    QStringList errors;
};

} // namespace kiv::shell::ui::testing
