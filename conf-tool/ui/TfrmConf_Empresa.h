// The company settings window "Configuração Gerais": the one company row, the company's further addresses,
// the printer codes and the main program's grid layouts. The certificate's and the mail account's passwords
// are kept protected under the site key and never shown.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

#include <QColor>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kiv::fiscal {
class TListaCertificados;
}
namespace kiv::platform::ui {
class DataSource;
class DbEdit;
class DbGrid;
class DbImage;
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;
struct CampoEmpresa;

class TfrmConf_Empresa : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConf_Empresa(ContextoConf& contexto, QWidget* parent = nullptr);

    // What the window asks the desktop for; tests answer them. Empty text or none: cancelled.
    std::function<QString(const QString& titulo)> escolhePasta;
    std::function<QString()> escolheImagem;
    std::function<std::optional<QColor>(const QColor& atual)> escolheCor;
    std::function<QString(const fiscal::TListaCertificados& lista)> escolheCertificado;

    void FormShow();
    void habilita(bool valor);
    void habilita_endereco(bool valor);
    void atualiza_campos();

    void btnModificarClick();
    void btnCancelaClick();
    void btnSalvarClick();
    void btnFecharClick();
    void acao(int campo);   // the small button beside box `campo` of camposEmpresa()
    void btnAdicionarImagemClick();
    void btnLimparClick();
    // The checks on leaving a box; false when the box keeps the focus.
    bool confereCnpj();
    bool confereInscricao();
    bool confereFone(const QString& coluna, const QString& qual);
    void mostraRegime();
    // A municipal NFS-e provider: what the town's set-up beside the program still lacks, told after a save.
    void avisaNfseMunicipal();

    void btnNovoEnderecoClick();
    void btnModificarEnderecoClick();
    void btnGravarEnderecoClick();
    void btnCancelaEnderecoClick();
    void btnExcluirEnderecoClick();

    void btnAdicionarImpressoraClick();

    void lstColunasClick();
    void btnAdicionaClick();
    void btnAdicionaTodosClick();
    void btnRemoveClick();
    void btnRemoveTodosClick();
    void btnSobeClick();
    void btnDesceClick();
    void btnSalvarLayoutClick();
    void btnDefaultClick();

    // The box of a company column (the first, when two show the same column); null for none.
    [[nodiscard]] QWidget* editor(const QString& coluna) const;
    [[nodiscard]] QToolButton* botaoAcao(const QString& coluna) const;
    [[nodiscard]] bool editando() const;

    QTabWidget* pgc1 = nullptr;
    platform::ui::Edit* edtNomeRegime = nullptr;
    platform::ui::DbImage* dbimgLogo = nullptr;
    QPushButton* btnAdicionarImagem = nullptr;
    QPushButton* btnLimpar = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnSalvar = nullptr;

    QTabWidget* pgcEndereco = nullptr;
    platform::ui::DbGrid* dbgrdEnderecos = nullptr;
    QPushButton* btnNovoEndereco = nullptr;
    QPushButton* btnModificarEndereco = nullptr;
    QPushButton* btnExcluirEndereco = nullptr;
    QPushButton* btnGravarEndereco = nullptr;
    QPushButton* btnCancelaEndereco = nullptr;

    platform::ui::DbGrid* dbgrdImpressoras = nullptr;
    platform::ui::Edit* edtCodigoImpressora = nullptr;
    platform::ui::Edit* edtNumeroSerie = nullptr;
    platform::ui::Edit* edtModelo = nullptr;
    QPushButton* btnAdicionarImpressora = nullptr;

    QListWidget* lstTabelas = nullptr;
    QListWidget* lstCampos = nullptr;
    QListWidget* lstColunas = nullptr;
    platform::ui::Edit* edtDisplay = nullptr;
    QComboBox* cbbMascara = nullptr;
    platform::ui::Edit* edtLargura = nullptr;
    QToolButton* btnAdiciona = nullptr;
    QToolButton* btnAdicionaTodos = nullptr;
    QToolButton* btnRemove = nullptr;
    QToolButton* btnRemoveTodos = nullptr;
    QToolButton* btnSobe = nullptr;
    QToolButton* btnDesce = nullptr;
    QPushButton* btnSalvarLayout = nullptr;
    QPushButton* btnDefault = nullptr;

    // The list a code box chooses from by description ("MODALIDADES_ATIVAS", "TIPOS" ...).
    [[nodiscard]] platform::db::Query* lista(const QString& nome) const;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override;

private:
    void buildUi();
    QWidget* paginaEnderecos(QWidget* pai);
    QWidget* paginaImpressoras(QWidget* pai);
    QWidget* paginaLayouts(QWidget* pai);
    QWidget* criaEditor(const CampoEmpresa& campo, QWidget* pai);
    // A save is confirmed with Enter; anything else that drops or changes work asks for a click.
    [[nodiscard]] bool confirma(const QString& pergunta, bool grava = false);
    void escreve(const QString& coluna, const QVariant& valor);
    void focaDepois(QWidget* w);
    void setas();
    [[nodiscard]] QString gradeEscolhida() const;
    [[nodiscard]] int linhaEscolhida() const;

    ContextoConf& m_ctx;
    platform::ui::DataSource* dtsEmpresa = nullptr;
    platform::ui::DataSource* dsEmpresa_Endereco = nullptr;
    QHash<QString, QWidget*> m_editores;
    QHash<QString, QToolButton*> m_botoes;
    QList<QWidget*> m_comutados;          // switched with the company row
    QList<QWidget*> m_camposEndereco;     // switched with the address row
    QHash<QString, platform::ui::Edit*> m_senhas;   // column -> password box
    QHash<QString, bool> m_senhaMudou;
    QString m_versao;
    QList<int> m_idsLinhas;               // the layout rows shown, in order
    QHash<QString, std::shared_ptr<platform::db::Query>> m_listas;
};

} // namespace kiv::conf_tool::ui
