// "Consulta NF": finds an outgoing invoice by its order, its warranty/return or its NF-e/NFC-e number and hands
// the chosen invoice back through the result list's current row.
#pragma once

#include "platform/db/Query.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::invoicing::telas::ui {

class TfrmNF_Saida_Consulta : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Pedido, Devolucao, NFe, NFCe };
    struct Servicos {
        platform::ui::DialogService* dialogs = nullptr;
        // The order search and the warranty search beside the field: the chosen number, none when closed.
        std::function<std::optional<int>(QWidget* pai)> consultaPedido;
        std::function<std::optional<int>(QWidget* pai)> consultaGarantia;
    };
    TfrmNF_Saida_Consulta(platform::db::Connection& conn, Servicos s, QWidget* parent = nullptr);

    // The statement of a search kind; the typed text is always the parameter `pesq`.
    [[nodiscard]] static QString sqlConsulta(Tipo tipo);
    [[nodiscard]] Tipo tipo() const;

    void btnPesquisarClick();
    void btnConsultaClick();
    void btnSelecionarClick();

    // Read by the caller after OK: `id_nf_saida`, `demi`, `pedido`, `modelo`, `nnf`, `status`.
    platform::db::Query qryNf;

    QLineEdit* edtPesquisa;
    QPushButton* btnConsulta;
    QPushButton* btnPesquisar;
    QRadioButton* rbPedido;
    QRadioButton* rbNFe;
    QRadioButton* rbDevolucao;
    QRadioButton* rbNFCe;
    QTableWidget* grdNf;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fechaLista();
    void preencheGrade();

    Servicos m_s;
};

} // namespace kiv::invoicing::telas::ui
