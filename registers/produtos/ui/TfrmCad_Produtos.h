// The product register: the product's fields and tax group, its stock rows with the deposit moves,
// supplier codes, similar items, application, photos, custom fields and the configurable search.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDateTime>
#include <QImage>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class Edit;
}

namespace kiv::registers::produtos::ui {

// What the register takes from outside besides the register context.
struct ServicosProdutos {
    // The workstation's clock (photo names, deposit document numbers).
    std::function<QDateTime()> agora;
    // The photo folder of the local settings (CAMINHO_FOTOS, ends with a separator); empty: read
    // from "conf.ini" in the program folder.
    std::function<QString()> pastaFotos;
    // The open-file dialog for a photo; "" when cancelled.
    std::function<QString(QWidget* parent)> escolheFoto;
    // Starts a program beside the system ("bin/varnel.exe"); false when it could not start.
    std::function<bool(const QString& caminho)> iniciaPrograma;
};

class TfrmCad_Produtos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Produtos(shell::ui::CadastroContext context, ServicosProdutos servicos = {},
                              QWidget* parent = nullptr);
    ~TfrmCad_Produtos() override;

    // Handlers of the base cycle.
    void FormShow() override;
    void FormClose(platform::ui::CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;
    void habilita(bool valor) override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void btnExcluirClick() override;
    void DBGrd1DblClick() override;

    // Reloads what depends on the current product and shows its photo.
    void atualiza();
    void atualiza_img();
    void CancelaAcoes();
    // Leaving "Código": a repeated code offers to go to its product.
    void edtCodigoExit();
    void edtDescricaoChange();
    void grupo1Change();
    void grupo2Change();
    // The group register beside "Grupo 1" (right R2600), only while inserting or changing.
    void btnGruposClick();
    // The tax and unit registers beside their lists: the register's current row comes back into
    // the product field, only while inserting or changing.
    void escolheNoCadastro(const QString& classe, const QString& coluna, const QString& campo, bool soPreenchido);

    // Stock rows (program code A0550 for the rights of each action).
    void btnNovoEstoqueClick();
    void btnModificarEstoqueClick();
    void btnExcluirEstoqueClick();
    void EnviarparaDepsito1Click();
    void TrazerdoDepsito1Click();
    void AcertoDepsito1Click();
    // Supplier codes page.
    void btnNovoFornecedorClick();
    void btnModificarFornecedorClick();
    void btnExcluirFornecedorClick();
    // Similar items page.
    void btnExcluirSimilarClick();
    // Photos.
    void btnAdicionaFotoClick();
    void btnExcluiFotoClick();
    void btnFotoAnteriorClick();
    void btnFotoProximaClick();
    void btnFotoNavExcluiClick();
    // Search page.
    void btnPesquisaClick();
    void grdPesquisaDblClick();
    // Tool bar.
    void btnConsultaClick();
    void btnSimilaresClick();
    void btnCopiaClick();
    void btnSincClick();
    void btnVarnelClick();
    void btnMarketplaceClick();
    void btnEtiquetaClick();

    // The product shown (0 when none) and the stock row selected in the grid (0 when none).
    [[nodiscard]] int produtoAtual() const;
    [[nodiscard]] int marcaSelecionada() const;

    // Datasets of the window (the product list is dmgeral.qryProdutos).
    platform::db::Query qryEstoque_Grade;
    platform::db::Query qryFornecedores_Itens;
    platform::db::Query qrySimilares;
    platform::db::Query qryCampos;
    platform::db::Query qryImagens;
    platform::db::Query qryPesquisa_Grade;
    platform::db::Query qryGrupo2_Lista;
    platform::db::Query qryGrupo3_Lista;
    // The fiscal and unit choice lists, read again after their register was opened from here.
    platform::db::Query qryUnidade_Produtos;
    platform::db::Query qryCodigo_Situacao_Tributaria;
    platform::db::Query qryClassificacao_Fiscal;
    platform::db::Query qryReducao_Base_Calculo;
    platform::db::Query qryIcms_Interno;
    platform::db::Query qryCclasstribs;

    // Ficha page.
    platform::ui::DbLookupComboBox* cbbGrupo1 = nullptr;
    platform::ui::DbLookupComboBox* cbbGrupo2 = nullptr;
    platform::ui::DbLookupComboBox* cbbGrupo3 = nullptr;
    QToolButton* btnGrupos = nullptr;
    platform::ui::DbEdit* edtCodigo = nullptr;
    platform::ui::DbEdit* edtDescricao = nullptr;
    QLabel* lblContador = nullptr;
    platform::ui::DbEdit* edtCodigoOriginal = nullptr;
    platform::ui::DbEdit* edtCodigoReduzido = nullptr;
    platform::ui::DbComboBox* cbbLocalEstoque = nullptr;
    platform::ui::DbComboBox* cbbGeraNF = nullptr;
    platform::ui::DbComboBox* cbbPagaComissao = nullptr;
    platform::ui::DbEdit* edtPesoLiquido = nullptr;
    platform::ui::DbEdit* edtPesoBruto = nullptr;
    platform::ui::DbLookupComboBox* cbbUnidadeEntrada = nullptr;
    platform::ui::DbEdit* edtMultiploEntrada = nullptr;
    platform::ui::DbLookupComboBox* cbbUnidadeSaida = nullptr;
    platform::ui::DbEdit* edtDiametro = nullptr;
    platform::ui::DbLookupComboBox* cbbCST = nullptr;
    platform::ui::DbLookupComboBox* cbbNCM = nullptr;
    platform::ui::DbLookupComboBox* cbbReducao = nullptr;
    platform::ui::DbLookupComboBox* cbbIcmsInterno = nullptr;
    platform::ui::DbLookupComboBox* cbbCclasstrib = nullptr;
    platform::ui::DbGrid* grdEstoque = nullptr;
    QPushButton* btnNovoEstoque = nullptr;
    QPushButton* btnModificarEstoque = nullptr;
    QPushButton* btnExcluirEstoque = nullptr;
    QMenu* pmEstoque = nullptr;
    // Other pages.
    QWidget* tsFornecedores = nullptr;
    QWidget* tsSimilares = nullptr;
    QWidget* tsAplicacao = nullptr;
    QWidget* tsSite = nullptr;
    QWidget* tsCampos = nullptr;
    platform::ui::DbGrid* grdFornecedores = nullptr;
    QPushButton* btnNovoFornecedor = nullptr;
    QPushButton* btnModificarFornecedor = nullptr;
    QPushButton* btnExcluirFornecedor = nullptr;
    platform::ui::DbGrid* grdSimilares = nullptr;
    QPushButton* btnExcluirSimilar = nullptr;
    platform::ui::DbMemo* mmoAplicacao = nullptr;
    platform::ui::DbEdit* edtAltura = nullptr;
    platform::ui::DbEdit* edtLargura = nullptr;
    platform::ui::DbEdit* edtComprimento = nullptr;
    QLabel* imgFoto = nullptr;
    QPushButton* btnAdicionaFoto = nullptr;
    QPushButton* btnExcluiFoto = nullptr;
    QPushButton* btnFotoNavExclui = nullptr;
    platform::ui::DbGrid* grdCampos = nullptr;
    platform::ui::Edit* edtPesqCodigo = nullptr;
    platform::ui::Edit* edtPesqDescricao = nullptr;
    QPushButton* btnPesquisa = nullptr;
    platform::ui::DbGrid* grdPesquisa = nullptr;
    // The page headers (code, description, groups), one label per page.
    QList<QLabel*> lblCabecalhos;
    // Tool bar.
    QToolButton* btnConsulta = nullptr;
    QToolButton* btnSimilares = nullptr;
    QToolButton* btnCopia = nullptr;
    QToolButton* btnSinc = nullptr;
    QToolButton* btnVarnel = nullptr;
    QToolButton* btnMarketplace = nullptr;
    QToolButton* btnEtiqueta = nullptr;

private:
    void buildUi();
    void abreListas();
    void abreListasFiscais();
    void formataEstoque();
    void mostraPaginas(bool fornecedores, bool similares, bool grade);
    void habilitaEstoque(bool valor);
    [[nodiscard]] bool direitoEstoque(const QString& coluna);
    void deposito(int acao);
    [[nodiscard]] QString empresa(const QString& coluna) const;
    [[nodiscard]] QString pastaFotos() const;
    [[nodiscard]] QDateTime agora() const;
    [[nodiscard]] QDialog* janela(const QString& classe);
    void vaiParaProduto(int idProduto);

    ServicosProdutos m_servicos;
    platform::db::Query m_empresa;
    platform::ui::DataSource* dsEstoque = nullptr;
    platform::ui::DataSource* dsFornecedores = nullptr;
    platform::ui::DataSource* dsSimilares = nullptr;
    platform::ui::DataSource* dsCampos = nullptr;
    platform::ui::DataSource* dsPesquisa = nullptr;
    bool m_conferindoCodigo = false;
};

} // namespace kiv::registers::produtos::ui
