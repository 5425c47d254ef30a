// The handling that the representative, seller and carrier registers share: address by postal
// code, phones and their masks, documents on leaving, duplicate names, "Mostrar Inativos", the
// commission table buttons and the customers that follow the active flag.
#pragma once

#include "registers/partes/ui/Partes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QVariantMap>
#include <memory>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace kiv::platform::db {
class Query;
}

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
class DbLookupComboBox;
}

namespace kiv::shell::ui {
class TfrmConsulta_CEP;
}

namespace kiv::registers::partes::ui {

// What differs between the three registers.
struct VariantePartes {
    QString tabela;               // "representacoes"
    QString campoNome;            // "razao_social", "nome"
    QString msgNomeDuplicado;     // "Razão social já cadastrada"
    QString telefonePrincipal;    // the phone checked on leaving; empty: none
    bool cnpjValida = false;      // CNPJ checked on leaving
    bool cnpjDuplicado = false;   // and looked up among the others
    enum class Cpf { Nenhum, Representante, Vendedor } cpf = Cpf::Nenhum;
    bool inscricao = false;       // state registration checked on leaving
    QString colunaClientes;       // column of `clientes` pointing here; empty: none
    QString msgClientes;          // the question, with %1 for the count
};

// The address editors `criaEndereco` makes (the postal code and the state are the window's own).
struct EnderecoPartes {
    QPushButton* botaoCep = nullptr;
    platform::ui::DbEdit* endereco = nullptr;
    platform::ui::DbEdit* numero = nullptr;
    platform::ui::DbEdit* complemento = nullptr;
    platform::ui::DbEdit* bairro = nullptr;
    platform::ui::DbEdit* cidade = nullptr;
};

// The commission percentages, discount rights and bank data `criaPagamento` makes.
struct PagamentoPartes {
    platform::ui::DbEdit* faturamento = nullptr;
    platform::ui::DbEdit* liquidacao = nullptr;
    platform::ui::DbComboBox* descItens = nullptr;
    platform::ui::DbComboBox* descPedido = nullptr;
    QGroupBox* deposito = nullptr;  // "Dados para Depósito": bank, branch and account
    platform::ui::DbLookupComboBox* banco = nullptr;
    platform::ui::DbEdit* conta = nullptr;
};

class TfrmCad_Partes : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    TfrmCad_Partes(VariantePartes variante, shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Partes() override;

    // Shows another window modally; tests put their own here.
    MostraModal mostraModal = mostraModalPadrao;

    [[nodiscard]] platform::db::Query& query() const;
    [[nodiscard]] const VariantePartes& variante() const { return m_variante; }

    // Shared handlers (the registers' controls call these by name).
    void dbedtCEPExit();
    void btnCepClick();
    void telefoneEnter(platform::ui::DbEdit* editor);
    void telefoneExit(platform::ui::DbEdit* editor);
    void dbedtCGCExit();
    void dbedtCPFExit();
    void dbedtINSCRICAOExit();
    void dbedtNomeExit();
    void chk1Click();
    // Leaving the last field saves.
    void ultimoCampoExit();
    // A commission table chosen in its register (`classe`) goes into `campo` from `chave`; the
    // drop-down's `lista` is read again, since the register may have changed the tables.
    void escolheTabela(const QString& classe, const QString& chave, const QString& campo,
                       platform::ui::DataSource* lista);

    void FormShow() override;
    void btnSalvarClick() override;

    QCheckBox* chk1 = nullptr;
    platform::ui::DbEdit* dbedtNome = nullptr;
    platform::ui::DbEdit* dbedtCEP = nullptr;
    platform::ui::DbEdit* dbedtCGC = nullptr;
    platform::ui::DbEdit* dbedtCPF = nullptr;
    platform::ui::DbEdit* dbedtINSCRICAO = nullptr;
    platform::ui::DbComboBox* dbcbbUF = nullptr;
    // The record's pages on tsDetalhe: the fields first, then "Observações".
    QTabWidget* pgcFicha = nullptr;
    QWidget* tsObservacoes = nullptr;

protected:
    // Builds pgcFicha with the fields' page (`primeira`, captioned `titulo`) and "Observações";
    // returns the fields' grid.
    QGridLayout* montaFicha(QWidget*& primeira, const QString& titulo);
    // Ends the fields' grid ("Mostrar Inativos" at grid row `linha`, then the stretch) and fills
    // "Observações" with the memo of `observacao`; returns that page's layout.
    QVBoxLayout* fechaFicha(QGridLayout* grade, int linha);
    // The postal code with its look-up button `botaoCep`, the address and the state, in this order.
    EnderecoPartes criaEndereco(QWidget* pagina, const char* botaoCep);
    // The row of complement, district, city and state at the form's row `linha`.
    void poeEndereco(QGridLayout* grade, int linha, const EnderecoPartes& endereco);
    PagamentoPartes criaPagamento(QWidget* pagina);
    // Double click or Enter on the list runs `abre`.
    void ligaGrade(std::function<void()> abre);
    // Masks of the postal code, CNPJ, CPF (where the register checks one) and the phones.
    void mascarasComuns(const QStringList& telefones);
    // Display and edit formats of the commission percentages.
    void formatosPercentuais();
    // Shows the fields' page; `abreFicha` also puts the focus on the name.
    void mostraFicha();
    void abreFicha();
    // Reloads the register's rows (`ativo` = 'SIM' / 'NAO', or all with an empty value), sorted by the name.
    void recarrega(const QString& ativo);
    // After every opening of the register's dataset: masks and formats of its fields.
    virtual void aposAbrir() {}
    // Positions on `codigo_localizar` and clears it.
    void localiza();
    // Wires the shared handlers to the editors the descendant made (call after creating them).
    void ligaCampos(const QList<platform::ui::DbEdit*>& telefones, QWidget* ultimo);
    // The register's own checks before the base save; false stops the save.
    virtual bool validaGravacao() { return true; }
    // A new record written by the register's own routine from the record's stored columns (when
    // criaPorRotina): the new code, or the refusal.
    struct Criado {
        QString erro;
        int codigo = 0;
    };
    [[nodiscard]] virtual bool criaPorRotina() const { return false; }
    [[nodiscard]] virtual Criado criaNovo(const QVariantMap& campos)
    {
        (void)campos;
        return {};
    }
    // After a successful save with a changed active flag (customers already asked about), with
    // the values the record was saved with: the saved record need not be current any more.
    virtual void ativoMudou(const QVariantMap& gravado) { (void)gravado; }
    // A state registration typed that does not check against the state. On leaving it is outlined
    // and an empty state is not judged yet; on a save it is marked and focused (the state, when none).
    [[nodiscard]] bool inscricaoRecusada(bool gravando);
    // Sets the display mask of a phone field from its value.
    void mascaraTelefone(platform::ui::DbEdit* editor);
    void alerta(const QString& mensagem, QWidget* foco = nullptr);
    [[nodiscard]] bool editando() const;

private:
    void desvinculaClientes(const QVariant& codigo);
    bool gravaNovo(QVariantMap& gravado);
    void trazTabela(const QString& classe, const QString& chave, const QString& campo);
    // Another record of the register (not the one edited) has `valor` in `coluna`.
    [[nodiscard]] bool existeOutro(const QString& coluna, const QString& valor);

    VariantePartes m_variante;
    std::unique_ptr<shell::ui::TfrmConsulta_CEP> m_consultaCep;
    std::unique_ptr<platform::db::Query> m_bancos;
};

} // namespace kiv::registers::partes::ui
