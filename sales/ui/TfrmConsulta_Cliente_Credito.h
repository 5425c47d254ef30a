// A customer's credit position, opened from the customer register's "Financeiro" button.
#pragma once

#include "sales/CreditoCliente.h"

#include <QDialog>
#include <QVariant>

class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::ui {

class TfrmConsulta_Cliente_Credito : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsulta_Cliente_Credito(platform::db::Connection& conn, QWidget* parent = nullptr);

    // Fills the summary for the customer and remembers it; the caller then shows the window.
    Q_INVOKABLE void atualiza(const QVariant& idCliente);
    void carregaTitulos();

    QTableWidget* grdResumo;
    QTableWidget* grdTitulos;
    QRadioButton* rbTodos;
    QRadioButton* rbVencidos;
    QRadioButton* rbPagos;
    QPlainTextEdit* mmoObs;

protected:
    void showEvent(QShowEvent* e) override;

private:
    platform::db::Connection& m_conn;
    int m_idCliente = 0;
    QList<TituloCliente> m_titulos;
};

// "Autorização de Venda": the person buying on the customer's account must be one of its
// authorised buyers, or a supervisor releases the sale.
class TfrmValidacao_Cliente : public QDialog {
public:
    TfrmValidacao_Cliente(platform::db::Connection& conn, std::function<bool()> liberacao,
                          std::function<void(const QString&, const QString&)> alerta,
                          std::function<bool(const QString&, const QString&)> pergunta, QWidget* parent = nullptr);

    void abre(int idCliente);
    void confirmar();
    [[nodiscard]] bool autorizado() const { return m_marca == QLatin1String("1"); }

    QTableWidget* grdAutorizados;
    class QLineEdit* edtDocumento;

private:
    platform::db::Connection& m_conn;
    std::function<bool()> m_liberacao;
    std::function<void(const QString&, const QString&)> m_alerta;
    std::function<bool(const QString&, const QString&)> m_pergunta;
    QString m_marca = QStringLiteral("0");
};

} // namespace kiv::sales::ui
