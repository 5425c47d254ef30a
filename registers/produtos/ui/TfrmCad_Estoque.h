// The stock sheet of one product in one brand: cost, prices, markups, discounts, quantities,
// fiscal flags, barcodes; a save that changes the quantity writes its hand-correction movement.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

class QGroupBox;
class QPushButton;
class QToolButton;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class Edit;
}

namespace kiv::registers::produtos::ui {

struct ServicosEstoque {
    // The workstation's clock (date stamps, creation date, movement document number).
    std::function<QDateTime()> agora;
};

class TfrmCad_Estoque : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Estoque(shell::ui::CadastroContext context, ServicosEstoque servicos = {},
                             QWidget* parent = nullptr);

    // The help site's address (a setting); the page's path follows it.
    static inline QString siteAjuda;

    // The opening contract of the product register: the product's stock rows loaded into the
    // shared stock dataset and positioned on `codigoMarca` in edit, or a new row appended with
    // the new-row defaults (`situTribEspecial` from the product's tax table); the header filled,
    // navigation off and editors on. The opener then shows the window modally.
    void abreLinha(int idProduto, int codigoMarca, const QString& codigoProduto, const QString& descricao);
    void abreNovaLinha(int idProduto, const QString& situTribEspecial, const QString& codigoProduto,
                       const QString& descricao);

    // Handlers.
    void FormShow() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void btnSairClick() override;
    void btnExcluirClick() override;
    void btnModificarClick() override;
    void btnNovoClick() override;
    void speedbutton1Click() override;
    void habilita(bool valor) override;
    void btnMarcaClick();
    void SpeedButton2Click();
    void btn1Click();   // "Adicionar" barcode
    void btn2Click();   // "Deletar" barcode
    void btn3Click();   // "Detalhes" of the last purchase
    void dbedtPRECO_CUSTOExit();
    void dbedtMARKUP_VAREJOExit();
    void dbedtMARKUP_ATACADOExit();
    void dbedtMarkup_SiteExit();
    void dbedtPRECO_VAREJOExit();
    void dbedtPRECO_ATACADOExit();
    void dbedtPreco_SiteExit();
    void dbedtDESCONTO_VAREJOExit();
    void dbedtDESCONTO_ATACADOExit();
    void edtPrecoLiquidoVarejoExit();
    void edtPrecoLiquidoAtacadoExit();
    void calcula_liquido();

    platform::db::Query& qryEstoque;
    platform::db::Query qryCodigo_Barras;
    platform::db::Query qryMarcas;
    platform::db::Query qryAnp;
    platform::db::Query qryOrigens;

    platform::ui::Edit* edtCodigo_Produto = nullptr;
    platform::ui::Edit* edtDescricao = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbMarca = nullptr;
    QToolButton* btnMarca = nullptr;
    platform::ui::DbComboBox* dbcbbTipo_Produto = nullptr;
    platform::ui::DbEdit* dbedtPRECO_CUSTO = nullptr;
    platform::ui::DbEdit* dbedtCUSTO_MEDIO = nullptr;
    platform::ui::DbEdit* dbedtATUALIZADOC = nullptr;
    platform::ui::DbEdit* dbedtATUALIZADOV = nullptr;
    platform::ui::DbEdit* dbedtATUALIZADOA = nullptr;
    platform::ui::DbEdit* dbedtPRECO_VAREJO = nullptr;
    platform::ui::DbEdit* dbedtPRECO_ATACADO = nullptr;
    platform::ui::DbEdit* dbedtMARKUP_VAREJO = nullptr;
    platform::ui::DbEdit* dbedtMARKUP_ATACADO = nullptr;
    QGroupBox* grpDesconto_Padrao = nullptr;
    platform::ui::DbEdit* dbedtDESCONTO_VAREJO = nullptr;
    platform::ui::DbEdit* dbedtDESCONTO_ATACADO = nullptr;
    platform::ui::DbEdit* dbedtQTDE_DESCONTO = nullptr;
    platform::ui::DbEdit* dbedtEstoque_Oferta = nullptr;
    platform::ui::Edit* edtPrecoLiquidoVarejo = nullptr;
    platform::ui::Edit* edtPrecoLiquidoAtacado = nullptr;
    platform::ui::Edit* edtMarkupLiquidoVarejo = nullptr;
    platform::ui::Edit* edtMarkupLiquidoAtacado = nullptr;
    platform::ui::DbEdit* dbedtDESCONTO_VAREJO_MAX = nullptr;
    platform::ui::DbEdit* dbedtDESCONTO_ATACADO_MAX = nullptr;
    platform::ui::DbEdit* dbedtPreco_Site = nullptr;
    platform::ui::DbEdit* dbedtMarkup_Site = nullptr;
    platform::ui::DbEdit* dbedtDESCONTO_SITE = nullptr;
    platform::ui::DbComboBox* dbcbbSite = nullptr;
    platform::ui::DbEdit* dbedtATUALIZADOS = nullptr;
    platform::ui::DbEdit* dbedtAtualizado_Site = nullptr;
    platform::ui::DbEdit* dbedtCODIGO_FABRICA = nullptr;
    platform::ui::DbEdit* dbedtDISPOSICAO = nullptr;
    platform::ui::DbEdit* dbedtValidade = nullptr;
    platform::ui::DbComboBox* dbcbbComprar = nullptr;
    platform::ui::DbLookupComboBox* dbcbbORIGEM = nullptr;
    platform::ui::DbComboBox* dbcbbTributa_IPI = nullptr;
    platform::ui::DbComboBox* dbcbbSt_Especial = nullptr;
    platform::ui::DbComboBox* dbcbbSitu_Trib_Especial = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbAnp = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    platform::ui::DbEdit* dbedtESTOQUE = nullptr;
    platform::ui::DbEdit* dbedtEST_MINIMO = nullptr;
    platform::ui::DbEdit* dbedtPONTO_REPOSICAO = nullptr;
    platform::ui::DbComboBox* dbcbbAtivo = nullptr;
    platform::ui::DbEdit* dbedtData_Cadastro = nullptr;
    platform::ui::DbEdit* dbedtDATA_ULTIMA_COMPRA = nullptr;
    platform::ui::DbEdit* dbedtQTD_COMPRADA = nullptr;
    platform::ui::DbEdit* dbedtPRECO_COMPRA = nullptr;
    platform::ui::Edit* edtFornecedor = nullptr;
    QPushButton* btn3 = nullptr;
    platform::ui::Edit* edtCodigo_Barras = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    platform::ui::DbGrid* dbgrdCodigo_Barras = nullptr;

private:
    void buildUi();
    void carregaCodigosBarras();
    void aplicaMaster();
    void ajustaMarkup(bool varejo);
    void ajustaPreco(bool varejo);
    void descontoPorLiquidoDigitado(bool varejo);
    [[nodiscard]] bool perguntaZerarDesconto(bool varejo);
    [[nodiscard]] bool editando() const;
    [[nodiscard]] QDateTime agora() const;
    [[nodiscard]] int idUsuario() const;
    // True when a barcode typed before the row had its product was taken meanwhile (left out).
    bool salva();

    ServicosEstoque m_servicos;
    QStringList m_codigosPendentes;   // barcodes of a row without product yet, applied on save
    bool m_salvando = false;
};

} // namespace kiv::registers::produtos::ui
