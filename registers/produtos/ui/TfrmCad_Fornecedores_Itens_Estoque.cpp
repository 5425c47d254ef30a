/*
 * Edits one supplier code of a stock row on the shared qryFornecedores_Itens_Estoque dataset, with
 * a supplier combo and a code editor bound to the same record. The opener prepares the dataset;
 * showing the window only reloads the supplier list and sets the labels. Saving first looks for
 * the same code in the table, then takes one of two paths: a modified row goes through the base
 * window's save, while a new row is written by adicionaCodigoFornecedor and the dataset's own
 * pending insert is dropped. A modal result is set only once the dataset has left edit mode.
 */
#include "registers/produtos/ui/TfrmCad_Fornecedores_Itens_Estoque.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/CodigosProduto.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;
using platform::db::DatasetState;
using platform::db::Query;

namespace {

// Shared by the two duplicate checks in btnSalvarClick: the lookup made before the question and
// the refusal that comes back from the insert itself.
const QString kRepetido = QStringLiteral("Já existe esse código com esse fornecedor");

} // namespace

TfrmCad_Fornecedores_Itens_Estoque::TfrmCad_Fornecedores_Itens_Estoque(shell::ui::CadastroContext context,
                                                                       QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Fornecedores_Itens_Estoque"));
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores de Itens de Estoque"));
    resize(640, 300);
    // Binding does not open the dataset. The rows, the filter and a pending append are whatever
    // the opener left there.
    dsTabela->setDataset(&this->context().extra.qryFornecedores_Itens_Estoque);
    qryLista_Fornecedores.setConnection(this->context().dmgeral.UniConnection1);
    qryLista_Fornecedores.setSql(QStringLiteral("select codigo, razao_social from fornecedores order by razao_social"));
    auto* v = new QVBoxLayout(tsDetalhe);
    auto* box = new QGroupBox(QStringLiteral("Fornecedor do item"), tsDetalhe);
    auto* g = new QGridLayout(box);
    auto* lista = new DataSource(this);
    lista->setDataset(&qryLista_Fornecedores);
    cbbFornecedor = new DbLookupComboBox(box);
    cbbFornecedor->setObjectName(QStringLiteral("cbbFornecedor"));
    cbbFornecedor->setDataSource(dsTabela);
    // The combo writes the supplier's codigo into codigo_fornecedor while it shows razao_social,
    // so a renamed supplier keeps its link.
    cbbFornecedor->setDataField(QStringLiteral("codigo_fornecedor"));
    cbbFornecedor->setListSource(lista);
    cbbFornecedor->setKeyField(QStringLiteral("codigo"));
    cbbFornecedor->setListField(QStringLiteral("razao_social"));
    setTag(cbbFornecedor, 1);
    btnFornecedor = new QToolButton(box);
    btnFornecedor->setObjectName(QStringLiteral("btnFornecedor"));
    btnFornecedor->setText(QStringLiteral("..."));
    edtCodigoFornecedor = new DbEdit(box);
    edtCodigoFornecedor->setObjectName(QStringLiteral("edtCodigoFornecedor"));
    edtCodigoFornecedor->setDataSource(dsTabela);
    edtCodigoFornecedor->setDataField(QStringLiteral("codigo_prod_fornec"));
    // Matches the toUpper in btnSalvarClick, so the code on the screen is the one the duplicate
    // lookup compares.
    edtCodigoFornecedor->setCharCase(CharCase::Upper);
    setTag(edtCodigoFornecedor, 1);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), box), 0, 0);
    g->addWidget(cbbFornecedor, 1, 0);
    g->addWidget(btnFornecedor, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Código Fornecedor"), box), 2, 0);
    g->addWidget(edtCodigoFornecedor, 3, 0);
    g->setColumnStretch(0, 1);
    v->addWidget(box);
    v->addStretch(1);
    // The constructor puts nothing on tsGeral, so its tab is hidden and the editors on tsDetalhe
    // are what the user gets.
    pgcOpcoes->setTabVisible(pgcOpcoes->indexOf(tsGeral), false);
    connect(btnFornecedor, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnFornecedorClick(); }); });
    // Tab or Enter out of the code saves at once; Tab then goes on as Tab does and never holds the focus.
    platform::ui::onKeyDown(edtCodigoFornecedor, [this](QKeyEvent& e) {
        const bool tab = e.key() == Qt::Key_Tab;
        if (!tab && e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        // Enter may call the save without a test because btnSalvarClick returns at once outside
        // edit mode. Tab makes the test first, so that merely moving through the field does
        // nothing more.
        if (!tab || (tabela() && tabela()->isEditing()))
            guarded(this, [this] { btnSalvarClick(); });
        return !tab;
    });
}

void TfrmCad_Fornecedores_Itens_Estoque::FormShow()
{
    // No program code of its own: the checks run under the one the product register set.
    TfrmCad_Modelo::FormShow();
    // Reopened on each showing so that suppliers registered since the last one are offered. The
    // combo is reloaded after the open, when the rows are there.
    qryLista_Fornecedores.close();
    qryLista_Fornecedores.open();
    cbbFornecedor->reload();
    auto& q = context().extra.qryFornecedores_Itens_Estoque;
    // The labels are set on each showing because the fields belong to the shared dataset, which
    // the product register closes and opens again with its own SQL. A closed dataset or an absent
    // column is skipped.
    for (const auto& [campo, rotulo] : {std::pair{"codigo_fornecedor", "Fornecedor"},
                                        std::pair{"codigo_prod_fornec", "Código Fornecedor"}})
        if (platform::db::Field* f = q.isActive() ? q.findField(QString::fromLatin1(campo)) : nullptr)
            f->setDisplayLabel(QString::fromUtf8(rotulo));
    habilita(true);
    // When the dialog opens on a row already being appended, as btnNovoFornecedorClick of the
    // product register leaves it, navigation stays off so that the pending row is not left behind.
    habilita_navegacao(!q.isEditing());
}

void TfrmCad_Fornecedores_Itens_Estoque::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    // The detail page comes forward first, so that the supplier combo is visible when it takes the
    // focus.
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    cbbFornecedor->setFocus();
}

void TfrmCad_Fornecedores_Itens_Estoque::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    cbbFornecedor->setFocus();
}

// Saves the current row, or leaves the dialog open in edit mode when a check fails or the user
// answers No. Outside edit mode it does nothing, which the Enter handler relies on.
void TfrmCad_Fornecedores_Itens_Estoque::btnSalvarClick()
{
    auto& q = context().extra.qryFornecedores_Itens_Estoque;
    if (!q.isActive() || !q.isEditing())
        return;
    // Taking the focus away makes the editor hand its text to the record before the values are
    // read. Its signals are blocked meanwhile, so leaving the field does not start other handlers.
    if (QWidget* f = focusWidget(); f && isAncestorOf(f)) {
        const QSignalBlocker block(f);
        f->clearFocus();
    }
    auto valor = [&q](const char* c) { return q.fieldByName(QString::fromLatin1(c)).value(); };
    // Taken from the editor and normalised, so " ab-10 " is looked up and stored as "AB-10".
    const QString codigo = edtCodigoFornecedor->text().trimmed().toUpper();
    Query mesmo(context().dmgeral.UniConnection1,
                QStringLiteral("select 1 from fornec_itens_estoque where codigo = :c and codigo_marca = :m"
                               " and codigo_fornecedor = :f and codigo_prod_fornec = :cod limit 1"));
    mesmo.setParam(QStringLiteral("c"), valor("codigo"));
    mesmo.setParam(QStringLiteral("m"), valor("codigo_marca"));
    mesmo.setParam(QStringLiteral("f"), valor("codigo_fornecedor"));
    mesmo.setParam(QStringLiteral("cod"), codigo);
    mesmo.open();
    const bool inserindo = q.state() == DatasetState::Insert;
    const platform::db::Field& campoCodigo = q.fieldByName(QStringLiteral("codigo_prod_fornec"));
    // A row being modified finds itself in the lookup. With old value "AB1" and "AB1" still in the
    // editor, mudou is false and the hit is ignored; for an insert a hit counts whatever the code
    // was.
    const bool mudou = inserindo || campoCodigo.oldValue().toString().trimmed() != codigo;
    if (mudou && !mesmo.isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), kRepetido);
        return;
    }
    if (!inserindo) {
        TfrmCad_Modelo::btnSalvarClick();
        // The base save can end with the row still in edit mode; the dialog then stays open for
        // correction.
        if (!q.isEditing())
            setModalResult(platform::ui::ModalResult::Ok);
        return;
    }
    QString nome;
    // The insert path does not pass through the base save, so the required-field check and the
    // question are made here.
    if (QWidget* vazio = campoObrigatorioVazio(nome)) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo ") + nome + QStringLiteral(" é obrigatório"));
        bringToFront(vazio);
        return;
    }
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
        != DialogButton::Yes)
        return;
    // Checked and written in one statement: a second workstation adding the same code loses.
    if (adicionaCodigoFornecedor(context().dmgeral.UniConnection1, valor("codigo").toInt(),
                                 valor("codigo_marca").toInt(), valor("codigo_fornecedor").toInt(), codigo)
        == InclusaoCodigoFornecedor::JaExiste) {
        // Reached when the code appeared between the lookup above and the write. The typed values
        // stay in the pending insert, so the user can change the code and save again.
        dialogs().alert(QStringLiteral("Alerta"), kRepetido);
        return;
    }
    // The row is already in the table, so the dataset's pending insert must be cancelled: posting
    // it would write the same row twice. The refresh then reads the stored one.
    q.cancel();
    q.refresh();
    habilita(false);
    habilita_navegacao(true);
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmCad_Fornecedores_Itens_Estoque::btnCancelaClick()
{
    TfrmCad_Modelo::btnCancelaClick();
    // If the base window leaves the row in edit mode, no modal result is set and the dialog stays
    // open.
    if (!context().extra.qryFornecedores_Itens_Estoque.isEditing())
        setModalResult(platform::ui::ModalResult::Cancel);
}

void TfrmCad_Fornecedores_Itens_Estoque::btnFornecedorClick()
{
    // The window factory is optional. A factory that is not set and one that returns no window end
    // in the same message.
    auto* w = context().janela ? context().janela(QStringLiteral("TfrmCad_Fornecedores")) : nullptr;
    if (!w) {
        dialogs().showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    (void)shell::ui::mostraModal(*w);
    // A supplier added in the window just closed must be in the query before the combo reads its
    // list again.
    qryLista_Fornecedores.refresh();
    cbbFornecedor->reload();
}

} // namespace kiv::registers::produtos::ui
