#include "registers/consultas/TfrmConsulta_Transportadoras.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/PesquisaLocal.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace kiv::consultas {

using namespace platform::ui;
using shell::ui::TelaColuna;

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

    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { edtPesquisaChange(); }); });
    platform::ui::onKeyDown(edtPesquisa, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        dbgrd1->setFocus();
        return true;
    });
    // Enter in the grid closes without "Selecionar"; callers that read the row still take it.
    dbgrd1->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        setModalResult(ModalResult::Cancel);
        return true;
    };
    dbgrd1->onDblClick = [this] { btnSelecionarClick(); };
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSelecionarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelarClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });
}

QString TfrmConsulta_Transportadoras::montaSql(const QList<TelaColuna>& colunas, QList<TelaColuna>& aceitas,
                                               QStringList& recusadas)
{
    auto& conexao = context().dmgeral.UniConnection1;
    const platform::db::TableInfo* tabela = conexao.tableInfo(QStringLiteral("transportadoras"));
    QStringList nomes{QStringLiteral("codigo")};
    aceitas.clear();
    recusadas.clear();
    for (const TelaColuna& c : colunas) {
        // The rows come from outside the program: only a real column of the table reaches the statement.
        const platform::db::TableColumn* coluna = tabela ? tabela->column(c.campo.toLower()) : nullptr;
        if (!coluna || coluna->name.compare(QLatin1String("codigo"), Qt::CaseInsensitive) == 0) {
            recusadas.append(c.campo);
            continue;
        }
        nomes.append(conexao.quoteIdentifier(coluna->name));
        aceitas.append(c);
    }
    return QStringLiteral("select %1 from transportadoras order by codigo").arg(nomes.join(QStringLiteral(", ")));
}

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

void TfrmConsulta_Transportadoras::FormShow()
{
    if (!m_montada)
        monta();
    (void)confereAcesso(QStringLiteral("A0600"));
}

bool TfrmConsulta_Transportadoras::FormKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    setModalResult(ModalResult::Cancel);
    return true;
}

void TfrmConsulta_Transportadoras::edtPesquisaChange()
{
    if (qryConsulta_Transportadoras.isActive())
        filtraLocal(qryConsulta_Transportadoras, {{{cbbCampo->currentText()}}}, edtPesquisa->text());
}

void TfrmConsulta_Transportadoras::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Transportadoras::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmConsulta_Transportadoras::Button1Click()
{
    const QString chave = qryConsulta_Transportadoras.isActive() && !qryConsulta_Transportadoras.isEmpty()
                              ? qryConsulta_Transportadoras.field(0).asString()
                              : QString();
    if (!abreCadastro(QStringLiteral("TfrmCad_Transportadoras"), chave) || !qryConsulta_Transportadoras.isActive())
        return;
    qryConsulta_Transportadoras.refresh();
    auto& shared = context().dmgeral.qryTransportadoras;
    if (shared.isActive() && !shared.isEmpty())
        qryConsulta_Transportadoras.locate(QStringLiteral("codigo"), shared.fieldByName(QStringLiteral("codigo")).value());
}

} // namespace kiv::consultas
