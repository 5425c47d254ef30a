// The return-file window and its processing dialog.
#pragma once

#include "finance/cobranca/RetornoBoletos.h"
#include "finance/cobranca/ui/ServicosCobranca.h"
#include "platform/ui/BaseWindow.h"

#include <QAbstractTableModel>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace kiv::finance::cobranca::ui {

class TfrmBoleto_Retorno_Processa final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmBoleto_Retorno_Processa(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnImportarClick();

    ArquivoRetorno arquivo;  // the file to apply, set by the return window

    QComboBox* cmbBanco = nullptr;       // "Escolha o banco"
    QTableWidget* grdCaixas = nullptr;   // "Caixas Abertos"
    QComboBox* cmbModalidade = nullptr;  // "Modalidade Pgto.:"
    QPushButton* btnImportar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ServicosCobranca m_s;
    QList<CaixaAberto> m_caixas;
};

// The lines read from a return file as the window lists them: each cell's text made when the view asks for it,
// so a file of 100,000 titles costs its lines and no item per cell.
class ModeloRetorno final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void mostra(const QList<LinhaRetorno>& linhas);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QList<LinhaRetorno> m_linhas;  // shared with the window's file, not copied
};

class TfrmBoleto_Retorno final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmBoleto_Retorno(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnArquivoClick();
    void btnLerClick();
    void btnProcessarClick();
    void btnDesfazerClick();

    [[nodiscard]] const ArquivoRetorno& arquivo() const { return m_arquivo; }

    QLineEdit* edtArquivo = nullptr;    // "Arquivo"
    QPushButton* btnArquivo = nullptr;  // "..."
    QPushButton* btnLer = nullptr;      // "Ler Arquivo"
    QTableView* grdRetorno = nullptr;  // over modelo
    ModeloRetorno* modelo = nullptr;
    QPushButton* btnProcessar = nullptr;  // "Processar Retorno"
    QPushButton* btnDesfazer = nullptr;   // "Desfazer"
    QPushButton* btnFechar = nullptr;
    TfrmBoleto_Retorno_Processa* frmProcessa = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void mostraLista();
    [[nodiscard]] bool permitido(const QString& coluna);

    ServicosCobranca m_s;
    ArquivoRetorno m_arquivo;
};

} // namespace kiv::finance::cobranca::ui
