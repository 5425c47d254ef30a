/*
 * Lets the user pick a carrier from a grid whose columns come from configuration. At the first
 * showing the configured names are read, checked against the real table and turned into a select,
 * and the accepted ones then give the grid its titles and masks. Later showings reuse the loaded
 * rows. As the outcome, the caller gets a modal result and the query's current row.
 */
#include "registers/consultas/TfrmConsulta_Transportadoras.h"

#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kiv::registers::consultas {

using namespace platform::ui;
using shell::ui::TelaColuna;

// The base takes over the context first, so the query must get its connection from this->context()
// and not from the moved-from parameter.
TfrmConsulta_Transportadoras::TfrmConsulta_Transportadoras(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmConsulta_Transportadoras"),
                     QStringLiteral("Consulta Transportadoras"), parent),
      qryConsulta_Transportadoras(this->context().dmgeral.UniConnection1)
{
    qryConsulta_Transportadoras.setName(QStringLiteral("qryConsulta_Transportadoras"));
    qryConsulta_Transportadoras.setReadOnly(true);
    criaPesquisa({QStringLiteral("RAZAO_SOCIAL")});
    criaGrade(&qryConsulta_Transportadoras);
    Button1 = botao("Button1", QStringLiteral("Acessar Cadastro"));
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"), true);
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    fimBarra();

    aoMudarPesquisa([this] { edtPesquisaChange(); });
    enterNaPesquisaVaiAGrade();
    // Enter in the grid closes without "Selecionar"; callers that read the row still take it.
    aoEnterNaGrade([this] { setModalResult(ModalResult::Cancel); });
    dbgrd1->onDblClick = [this] { btnSelecionarClick(); };
    aoClicar(btnSelecionar, [this] { btnSelecionarClick(); });
    aoClicar(btnCancelar, [this] { btnCancelarClick(); });
    aoClicar(Button1, [this] { Button1Click(); });
}

// With razao_social in the table and no xyz, the names RAZAO_SOCIAL, CODIGO and XYZ give a select
// of codigo and the quoted razao_social; the first goes to aceitas, the other two to recusadas.
QString TfrmConsulta_Transportadoras::montaSql(const QList<TelaColuna>& colunas, QList<TelaColuna>& aceitas,
                                               QStringList& recusadas)
{
    auto& conexao = context().dmgeral.UniConnection1;
    const platform::db::TableInfo* tabela = conexao.tableInfo(QStringLiteral("transportadoras"));
    // The key always comes first, whatever the configuration says, because callers and
    // Button1Click depend on it.
    QStringList nomes{QStringLiteral("codigo")};
    // Both output lists are emptied before the loop reads its input, so aceitas must not be the
    // same list as colunas.
    aceitas.clear();
    recusadas.clear();
    for (const TelaColuna& c : colunas) {
        // The rows come from outside the program: only a real column of the table reaches the statement.
        const platform::db::TableColumn* coluna = tabela ? tabela->column(c.campo.toLower()) : nullptr;
        // If the table information is missing, every name is refused and the statement selects
        // codigo alone. A configured codigo is refused too, since it is already in the list and
        // would be selected twice.
        if (!coluna || coluna->name.compare(QLatin1String("codigo"), Qt::CaseInsensitive) == 0) {
            recusadas.append(c.campo);
            continue;
        }
        // The name written into the statement is the one from the table's own description, quoted,
        // and not the configured text.
        nomes.append(conexao.quoteIdentifier(coluna->name));
        aceitas.append(c);
    }
    return QStringLiteral("select %1 from transportadoras order by codigo").arg(nomes.join(QStringLiteral(", ")));
}

// Only the accepted columns are passed on to the grid setup, so it is not asked to format a column
// that the statement left out.
void TfrmConsulta_Transportadoras::monta()
{
    m_montada = true;
    QList<TelaColuna> aceitas;
    const QString sql = montaSql(shell::ui::le_telas(context().dmgeral.qryTelas, QStringLiteral("TRANSPORTADORAS")),
                                 aceitas, colunasRecusadas);
    qryConsulta_Transportadoras.close();
    qryConsulta_Transportadoras.setSql(sql);
    qryConsulta_Transportadoras.open();
    // Titles and masks; the carrier's code stays hidden.
    shell::ui::aplica_telas(*dbgrd1, qryConsulta_Transportadoras, aceitas, {false, true, true, true});
}

// The statement is built once, so a change in the configured columns shows up only in a new
// window; the access check runs each time.
void TfrmConsulta_Transportadoras::FormShow()
{
    if (!m_montada)
        monta();
    (void)confereAcesso(QStringLiteral("A0600"));
}

bool TfrmConsulta_Transportadoras::FormKeyPress(QKeyEvent& event)
{
    return cancelaComEsc(event);
}

void TfrmConsulta_Transportadoras::edtPesquisaChange()
{
    filtraPeloCampo(qryConsulta_Transportadoras);
}

void TfrmConsulta_Transportadoras::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Transportadoras::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

// Unlike the representatives' look-up, this one reads its rows again before locating the record,
// so a carrier added or changed in the register can be found. The isActive test guards that
// refresh against a query that is not open.
void TfrmConsulta_Transportadoras::Button1Click()
{
    if (!abreCadastroDaLinha(QStringLiteral("TfrmCad_Transportadoras"), qryConsulta_Transportadoras) || !qryConsulta_Transportadoras.isActive())
        return;
    qryConsulta_Transportadoras.refresh();
    localizaCadastrado(qryConsulta_Transportadoras, context().dmgeral.qryTransportadoras, QStringLiteral("codigo"));
}

} // namespace kiv::registers::consultas
