// The small reference registers: one window over one table, shaped by its descriptor (editors,
// grid columns, statement, search, defaults, automatic save and the table's own checks).
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QList>
#include <span>

class QCheckBox;

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::shell::ui {

enum class Editor {
    Texto,       // upper-case text
    Escolha,     // only the items of the list
    Numero,      // integer or amount, shown with its format
    Chave,       // read-only code
    Desabilitado, // code never editable
    Lookup,      // key of another table, chosen by its description
    Memo         // free text of several lines
};

struct CampoAuxiliar {
    const char* campo;
    const char* rotulo;         // "\n" splits a two-line label
    Editor editor = Editor::Texto;
    int largura = 0;            // characters
    bool obrigatorio = false;
    const char* itens = "";     // "SIM|NAO"; "Caption=value|..." stores the value and shows the caption
    const char* mascara = "";
    const char* formato = "";   // display format of the field
    bool noGrupo = false;       // inside the descriptor's group box
    platform::db::Query shell::Tdmgeral::*lista = nullptr;   // choices of a Lookup (key `codigo`)
};

struct ColunaAuxiliar {
    const char* campo;
    const char* titulo;
    int largura = 0;
    bool visivel = true;
};

enum class Pesquisa {
    Like,       // local filter: column like the text
    Servidor,   // re-read on the server by description
    Todos       // every change shows all rows
};

enum class Regra {
    Nenhuma,
    CodigoUnicoMovimento,  // stock movement: code unique on save
    CodigoUnicoConta,      // expense account: code unique on leaving the code
    GrupoServicos          // description required and unique, own delete, active list after close
};

struct DescritorAuxiliar {
    const char* classe;
    const char* titulo;
    const char* codigo;                         // program code
    const char* tabela;
    // The shell data module's dataset the window lists, for a table several areas show; null for the window's own
    // dataset, named `propria`, for a table only its area lists.
    platform::db::Query shell::Tdmgeral::*query;
    const char* condicao = "";                  // where of the statement at show
    const char* ordem = "";                     // order by of the statement at show
    const char* ordenacao = "";                 // local sort
    Pesquisa pesquisa = Pesquisa::Like;
    const char* colunaPesquisa = "descricao";
    bool escondeCodigo = false;                 // first grid column hidden after a search
    const char* foco = "";                      // editor of "Novo" and "Modificar"; "" keeps the base steps
    const char* padroes = "";                   // "campo=valor;..." of a new record
    const char* gravaAoSair = "";               // leaving it clicks "Gravar"
    const char* gravaNoEnter = "";              // Enter in it clicks "Gravar"
    bool ativoInativo = false;                  // "Mostrar Inativos" and `ativo` required on save
    bool escondeNovo = false;                   // "Novo" hidden after show
    bool soAltera = false;                      // "Novo" and "Excluir" never shown
    const char* chaves = "";                    // key columns when the table has no primary key
    const char* grupo = "";                     // caption of the group box of the noGrupo editors
    bool rotuloColuna = false;                  // messages name the column, as written in `campo`
    // A detail window shown with its row already in insert or edit state by its opener: the show
    // neither reopens the data nor sets the program code, and the grid page stays off.
    bool detalhe = false;
    Regra regra = Regra::Nenhuma;
    std::span<const CampoAuxiliar> campos;
    std::span<const ColunaAuxiliar> colunas;
    const char* propria = "";                   // the own dataset's name (`query` null)
};

class TfrmCad_Auxiliar : public TfrmCad_Modelo {
    Q_OBJECT
public:
    TfrmCad_Auxiliar(const DescritorAuxiliar& descritor, shell::ui::CadastroContext context,
                     QWidget* parent = nullptr);

    [[nodiscard]] const DescritorAuxiliar& descritor() const { return m_descritor; }
    [[nodiscard]] platform::db::Query& query() const { return *m_query; }
    // The editor of a column (null when the register has none).
    [[nodiscard]] QWidget* editor(const QString& campo) const;
    // Puts `novo` where the column's editor stands (same label, same place) and deletes the old one.
    void trocaEditor(const QString& campo, QWidget* novo);

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& action) override;
    void habilita(bool valor) override;
    void pgcOpcoesChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void btnExcluirClick() override;
    void edtPesquisaChange() override;
    void chk1Click();
    // Leaving the code of an expense account, or the description of a service group.
    void codigoContaExit();
    void descricaoGrupoExit();

    QCheckBox* chk1 = nullptr;   // "Mostrar Inativos"

protected:
    // The label shown beside an editor.
    [[nodiscard]] QWidget* rotulo(const QString& campo) const;

    void aplicaFormatos();

private:
    void buildEditors();
    void abre(const QString& condicao);
    void escondeNovoExcluir();
    void focaEditor();
    [[nodiscard]] int conta(const QString& sql, const QString& nome, const QVariant& valor,
                            const QString& nome2 = {}, const QVariant& valor2 = {});

    const DescritorAuxiliar& m_descritor;
    platform::db::Query* m_query = nullptr;
    platform::db::Query qryChecagem;
    platform::db::Query m_propria;
    QList<QPair<QString, QWidget*>> m_editores;
    QList<QPair<QString, QWidget*>> m_rotulos;
};

} // namespace kiv::shell::ui
