// The registers of the shop's own extensions: custom fields of the products, custom SQL reports and Python
// scripts, each on the base register window.
#pragma once

#include <functional>

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

namespace kiv::platform::ui {
class DbEdit;
class DbMemo;
}

namespace kiv::reports::personalizados::ui {

class TfrmCad_Campo_Personalizado : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Campo_Personalizado(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    void FormShow() override;
    void btnNovoClick() override;
    void edtPesquisaChange() override;

    // This register's own list (no other window reads it).
    platform::db::Query qryCampos_personalizados;
    platform::ui::DbEdit* dbedtTabela = nullptr;
    platform::ui::DbEdit* dbedtCampo = nullptr;
    platform::ui::DbEdit* dbedtTamanho = nullptr;
    platform::ui::DbEdit* dbedtMascara = nullptr;
};

class TfrmCad_Relatorios_Personalizados : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Relatorios_Personalizados(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    void FormShow() override;
    void btnNovoClick() override;
    void edtPesquisaChange() override;

    platform::ui::DbEdit* dbedtId = nullptr;
    platform::ui::DbEdit* dbedtNome = nullptr;
    platform::ui::DbMemo* dbmmoSql = nullptr;
};

class TfrmCad_Scripts : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Scripts(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    void FormShow() override;

    // The administrator's release asked each time the register opens, after the user's right; false: it closes.
    std::function<bool()> liberacao;

    platform::db::Query qryPython;

    platform::ui::DbEdit* dbedtNome = nullptr;
    platform::ui::DbMemo* dbmmoScript = nullptr;
    platform::ui::DbMemo* dbmmoLayout = nullptr;
};

} // namespace kiv::reports::personalizados::ui
