// "Manutencao_NF": the raw outgoing-invoice rows of every model with their transmissions, orders and items; item
// values corrected in place, an invoice never answered by the authority deleted, a failed transmission row
// detached, a transmission's XML shown. Deleting and detaching need the administrator's right and password.
#pragma once

#include "invoicing/telas/ui/JanelasFerramentasNF.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::invoicing::telas::ui {

struct FiltroManutencao {
    QString modelo = QStringLiteral("TODOS");  // "TODOS", "55", "65"
    bool porEmissao = false;
    QDate de, ate;
    int idCliente = 0;                         // 0: any customer
};
[[nodiscard]] QString sqlManutencao(const FiltroManutencao& f);

class TfrmManutencao_NF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManutencao_NF(ServicosFerramentasNF s, QWidget* parent = nullptr);

    void btnPesquisaClick();
    void btnDeletarClick();
    void btnDesassociarClick();
    void btnVerXmlClick();
    void btnConsultaClienteClick();
    // The selected invoice's transmissions, orders and items.
    void carregaDetalhes();
    // Writes the changed cells of an item row back to the invoice's items.
    void gravaItem(int linha);

    platform::db::Query qryNf;
    platform::db::Query qryEnvios;
    platform::db::Query qryPedidos;
    platform::db::Query qryItens;

    QComboBox* cbbCliente = nullptr;
    QPushButton* btnConsultaCliente = nullptr;
    QComboBox* cbbModelo = nullptr;
    QCheckBox* chkEmissao = nullptr;
    QLineEdit* edtDataIni = nullptr;
    QLineEdit* edtDataFim = nullptr;
    QPushButton* btnPesquisa = nullptr;
    QTableWidget* grdNf = nullptr;
    QTableWidget* grdEnvios = nullptr;
    QTableWidget* grdPedidos = nullptr;
    QTableWidget* grdItens = nullptr;
    QPushButton* btnVerXml = nullptr;
    QPushButton* btnDeletar = nullptr;
    QPushButton* btnDesassociar = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    [[nodiscard]] int idNfAtual() const;
    void carregaItens();
    void carregaClientes();

    ServicosFerramentasNF m_s;
    // Changed cells of the item row being edited: column → new text.
    QHash<QString, QString> m_alterados;
    int m_linhaAlterada = -1;
    bool m_carregando = false;
};

} // namespace kiv::invoicing::telas::ui
