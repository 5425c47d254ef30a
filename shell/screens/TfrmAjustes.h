// Record adjustments: raw rows of cash-desk records, orders, receivables and payables, each saved
// change with its reason in the audit table.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/screens/AcessoAdministrador.h"

#include <QDate>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DbGrid;
class DialogService;
}

namespace kiv::shell {

class TDMSeparado;
class Tdmgeral;

class TfrmAjustes : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmAjustes(Tdmgeral& dm, TDMSeparado& separado, platform::ui::DialogService& dialogs, AcessoAdministrador acesso,
                QWidget* parent = nullptr);

    // The right and the password, then the window; false when refused.
    bool abre();
    [[nodiscard]] bool liberado() const { return m_liberado; }

    void FormShow();
    void btnCaixaClick();
    void btnPedidosClick();
    void btnReceberClick();
    void btnPagarClick();
    void pgc1Change();
    void btnSenhaEspecialClick();

    std::function<QDate()> hoje;
    // Keeps the outgoing invoices' special password (the invoicing area's routine, wired by the program);
    // without it the button is hidden.
    std::function<void(const QString& senha)> gravaSenhaEspecial;

    QTabWidget* pgc1 = nullptr;
    QLineEdit* edtCaixa = nullptr;     // "Data"
    QLineEdit* edtPedido = nullptr;    // "Pedido"
    QLineEdit* edtReceber = nullptr;   // "Titulo"
    QLineEdit* edtPagar = nullptr;     // "Titulo"
    QPushButton* btnSenhaEspecial = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::ui::DbGrid* dbgrd2 = nullptr;
    platform::ui::DbGrid* dbgrd3 = nullptr;
    platform::db::Query qry1;
    platform::db::Query qry2;
    platform::db::Query qry3;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override;

private:
    void buildUi();
    void abreQry1(const QString& sql, const QString& tabela, const QString& chave, const QString& parametro,
                  const QVariant& valor);
    void qry1BeforePost();
    void qry1AfterScroll();
    void gravaAuditoria();
    [[nodiscard]] QString usuario() const;

    Tdmgeral& m_dm;
    TDMSeparado& m_separado;
    platform::ui::DialogService& m_dialogs;
    AcessoAdministrador m_acesso;
    platform::ui::DataSource m_ds1;
    platform::ui::DataSource m_ds2;
    platform::ui::DataSource m_ds3;
    QString m_motivo;
    bool m_liberado = false;
};

} // namespace kiv::shell
