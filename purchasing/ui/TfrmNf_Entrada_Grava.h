// The payables question of the incoming-invoice save: location, collection operation, title type
// and expense account of the titles.
#pragma once

#include "purchasing/EmpresaEntrada.h"
#include "purchasing/GravaNfEntrada.h"

#include "platform/ui/BaseWindow.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing::ui {

class TfrmNf_Entrada_Grava : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNf_Entrada_Grava(platform::db::Connection& conn, QWidget* parent = nullptr);

    // Reopens the four lists and puts the company's codes in them.
    void FormShow(const EmpresaEntrada& empresa);
    // The chosen codes on "Gerar", nothing on "Cancelar".
    [[nodiscard]] std::optional<ValoresPagar> pergunta(const EmpresaEntrada& empresa);
    [[nodiscard]] ValoresPagar escolhidos() const;

    QLabel* lblPergunta = nullptr;
    QComboBox* cmbLocalizacao = nullptr;
    QComboBox* cmbOperacao_Cobranca = nullptr;
    QComboBox* cmbTipo_Titulo = nullptr;
    QComboBox* cmbPlano_Contas = nullptr;
    QPushButton* btnGerar = nullptr;
    QPushButton* btnCancelar = nullptr;

private:
    void carrega(QComboBox* combo, const QString& tabela, const QString& atual);
    platform::db::Connection& m_conn;
};

} // namespace kiv::purchasing::ui
