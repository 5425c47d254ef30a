// The point-of-sale screen: a keyboard-driven window over the sale engine, with the register's
// state, the clock and the windows its keys open.
#pragma once

#include "platform/decimal/DecimalFormat.h"
#include "sales/pdv/ui/TfrmPdv_Fecha_Venda.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QStringList>
#include <memory>
#include <optional>

namespace kiv::sales::pdv::ui {

class TfrmPDV : public QDialog {
public:
    explicit TfrmPDV(ServicosJanelasPdv servicos, QWidget* parent = nullptr);
    ~TfrmPDV() override;

    void FormShow();
    // FormKeyDown and FormKeyPress: one key of the keyboard.
    void tecla(int key, Qt::KeyboardModifiers modificadores, const QString& texto = QString());
    void verifica_caixa_aberto();
    void tmr1Timer();

    [[nodiscard]] VendaPdv& venda() { return *m_venda; }
    // The texts of one sale line in the grid's columns.
    [[nodiscard]] static QStringList linhaGrade(const ItemVenda& item);
    [[nodiscard]] TfrmPdv_Fecha_Venda* fechamento() { return m_fecha.get(); }

    QLineEdit* edtCodigo;
    QLineEdit* edtDescricao;
    QLineEdit* edtPreco_Un;
    QLineEdit* edtQtde;
    QLineEdit* edtTotal_Item;
    QLineEdit* edtTotal_Venda;
    QTableWidget* dbgrd1;
    QLabel* Label10;   // user
    QLabel* Label11;   // register state
    QLabel* Label12;   // register number
    QLabel* Label14;   // fiscal switch
    QLabel* lbl3;      // clock
    QLabel* img3;      // logo
    QTimer tmr1;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The user's seller is still in the closing window's seller list.
    [[nodiscard]] bool vendedorNaLista() const;
    void mostraItens();
    void mostraItem(const ItemVenda* item);
    void limpaVenda();
    void alternaFiscal();
    void abreCaixa();
    void lancamentos();
    void fechaCaixa();
    void finaliza();
    void cadastroRapido();
    void iniciaTef();
    void criaVenda(int idUsuario);
    [[nodiscard]] QString mascara(const char* coluna, const char16_t* padrao) const;
    // The company's entry masks of the price and quantity boxes, read once per show.
    void leMascaras();

    ServicosJanelasPdv m_s;
    std::unique_ptr<VendaPdv> m_venda;
    // The lines as the grid shows them: a scan rewrites only the rows that differ.
    QList<ItemVenda> m_naGrade;
    std::optional<platform::DecimalFormat> m_formatoPreco, m_formatoQtde;
    std::unique_ptr<TfrmPdv_Fecha_Venda> m_fecha;
    std::unique_ptr<TfrmPdv_Consulta_Produto> m_consulta;
    std::unique_ptr<TfrmPDV_Cad_Produtos> m_cadastro;
    std::unique_ptr<TfrmPdv_Balanca> m_balanca;
    std::unique_ptr<TfrmPdv_Desconto> m_desconto;
    int m_idVendedor = 0;
    int m_idUsuario = 0;
    bool m_vendeSemNota = true;
};

} // namespace kiv::sales::pdv::ui
