// The party look-ups (representatives, carriers, suppliers): one base that reads a row of the
// family's table; each look-up is a row of that table and holds only its name and its query.
#pragma once

#include "platform/db/Query.h"
#include "registers/consultas/ui/JanelaConsulta.h"

#include <QStringList>

class QKeyEvent;

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::registers::consultas::ui {

// What one party look-up is.
struct DescricaoConsultaParte {
    const char* objeto;                 // object name
    const char* titulo;                 // window caption
    const char* consulta;               // name of the query the grid shows
    QStringList campos;                 // search fields of `cbbCampo`
    const char* tabela;                 // table of the rows (a name of our own, never from settings)
    const char* telas;                  // its name in `telas` (configured columns)
    shell::ui::TelaPassos passos;       // which of those settings apply
    // The fixed statement; null: built from the configured columns that are real columns of `tabela`.
    const char* sql;
    const char* acessoAoMostrar;        // right checked on showing; null: none
    const char* acessoAoCadastro;       // right checked before the register opens; null: none
    const char* cadastro;               // class of the register "Acessar Cadastro" opens
    platform::db::Query shell::Tdmgeral::*registro;   // the register's query the look-up follows back
    // Enter in the search box moves to the grid and Enter in the grid closes without "Selecionar";
    // otherwise Enter, like Esc, closes the window at once.
    bool enterNaGrade;
    // After the register closed, the rows are read again before the look-up moves to its record.
    bool releAoVoltar;
};

enum class Parte { Representantes, Transportadoras, Fornecedores };
// The family's table: one row per look-up.
[[nodiscard]] const DescricaoConsultaParte& descricaoConsulta(Parte parte);

class ConsultaParte : public JanelaConsulta {
    Q_OBJECT
public:
    ConsultaParte(const DescricaoConsultaParte& descricao, shell::ui::CadastroContext context, QWidget* parent);

    void FormShow();
    bool FormKeyPress(QKeyEvent& event);
    void edtPesquisaChange();
    void btnSelecionarClick();
    void btnCancelarClick();
    void Button1Click();

    // The statement for the configured columns; names that are not columns of the table are left
    // out and returned in `recusadas`.
    [[nodiscard]] QString montaSql(const QList<shell::ui::TelaColuna>& colunas, QList<shell::ui::TelaColuna>& aceitas,
                                   QStringList& recusadas);

    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* Button1 = nullptr;
    // Configured names refused at the last build (look-ups without a fixed statement).
    QStringList colunasRecusadas;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

    platform::db::Query m_consulta;

private:
    void monta();
    const DescricaoConsultaParte& m_descricao;
    bool m_montada = false;
};

} // namespace kiv::registers::consultas::ui
