/*
 * Builds the expense form on the shared payable-title window and saves what was typed as a single
 * record. The constructor lays out the inherited widgets and adds the entry date; FormShow runs at
 * each showing, reloads the lists and puts the fields back to their defaults. btnSalvarClick
 * validates, looks for an existing title, asks for confirmation and hands a filled Despesa to
 * gravaDespesa. A successful save re-runs the filter of the payables window held in m_tela, so
 * that window has to outlive this one.
 */
#include "finance/pagar/ui/TfrmContas_Pagar_Nova_despesa.h"

#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/pagar/ui/UiPagar.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;
using platform::db::Params;

namespace {
// Bound as :ativo in the query that picks the collection operation. The query keeps rows whose
// ativo differs from this value, so it names the rows to leave out.
const Params kAtivos {{QStringLiteral("ativo"), QStringLiteral("NAO")}};
}

TfrmContas_Pagar_Nova_despesa::TfrmContas_Pagar_Nova_despesa(TfrmContas_Pagar& tela, QWidget* parent)
    : JanelaTituloPagar(tela, "frmContas_Pagar_Nova_despesa", QStringLiteral("Nova despesa"), parent)
{
    edtLancamento = dataEdit(this, "edtLancamento");
    edtTitulo->setMaxLength(25);
    // Lets only digits, slash and hyphen be typed, as in 123/4-5. The pattern also matches an
    // empty text, so btnSalvarClick still has to check for a blank number.
    edtTitulo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/-]*")), edtTitulo));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Fornecedor"), comCadastro(dblkcbbFornecedor, "btnFornecedor", QStringLiteral("TfrmConsulta_fornecedor")));
    f->addRow(QStringLiteral("Tipo de Título"), comCadastro(dblkcbbTipo, "btnTipo", QStringLiteral("TfrmCad_Tipos_Titulo")));
    f->addRow(QStringLiteral("Nº do Título"), edtTitulo);
    f->addRow(QStringLiteral("Data de Lançamento"), edtLancamento);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Localização de Título"),
              comCadastro(dblkcbbLocalizacao, "btnLocalizacao", QStringLiteral("TfrmCad_Localizacao_Titulos")));
    f->addRow(QStringLiteral("Plano de Contas/Despesas"), comCadastro(dblkcbbPlano, "btnPlano", QStringLiteral("TfrmCad_Plano_Conta_Despesa")));
    f->addRow(QStringLiteral("OBS"), mmoObs);
    // The user is not asked for a collection operation here: the inherited combo gets no form row
    // and is hidden, and btnSalvarClick reads the operation from the database.
    dblkcbbOperacao->hide();
    montaJanela(f);
    setCancelButton(btnCancelar);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSalvarClick(); }); });
}

void TfrmContas_Pagar_Nova_despesa::FormShow()
{
    recarregaListas(true);
    dblkcbbFornecedor->setCurrentIndex(-1);
    dblkcbbPlano->setCurrentIndex(-1);
    edtTitulo->clear();
    edtValor->clear();
    mmoObs->clear();
    dblkcbbLocalizacao->setCurrentIndex(dblkcbbLocalizacao->count() ? 0 : -1);
    // Preselects the first type whose name begins with "despesa" in any letter case: "Despesas
    // gerais" matches, "Outras despesas" does not. Without a match the selection left by
    // recarregaListas stays.
    int tipo = -1;
    for (int i = 0; i < dblkcbbTipo->count(); ++i)
        if (dblkcbbTipo->itemText(i).startsWith(QStringLiteral("despesa"), Qt::CaseInsensitive)) {
            tipo = i;
            break;
        }
    if (tipo >= 0)
        dblkcbbTipo->setCurrentIndex(tipo);
    // The entry date starts from the database's current date, not the workstation clock. The ISO
    // parse fits the text form of the value, yyyy-MM-dd.
    const QVariant hoje = m_tela.contexto().dmgeral.UniConnection1.selectValue(QStringLiteral("select current_date"));
    edtLancamento->setDate(QDate::fromString(hoje.toString(), Qt::ISODate));
    dblkcbbFornecedor->setFocus();
}

void TfrmContas_Pagar_Nova_despesa::btnSalvarClick()
{
    const auto valor = confereValor(edtValor->text(), QStringLiteral("Campo Valor tem que ser maior que 0"));
    const auto& v = valor.valor;
    // All conditions are evaluated here, but the loop reports only the first that fails. The
    // entries follow the order of the form, so the topmost bad field gets the alert and the focus.
    const struct {
        bool falha;
        QString texto;
        QWidget* foco;
    } checks[] = {
        {chave(dblkcbbFornecedor) <= 0, QStringLiteral("Campo Fornecedor é obrigatório"), dblkcbbFornecedor},
        {chave(dblkcbbTipo) <= 0, QStringLiteral("Campo Tipo de Título é obrigatório"), dblkcbbTipo},
        {edtTitulo->text().trimmed().isEmpty(), QStringLiteral("Campo Nº do Título é obrigatório"), edtTitulo},
        {!v, valor.mensagem, edtValor},
        {chave(dblkcbbLocalizacao) <= 0, QStringLiteral("Campo Localização de Título é obrigatório"), dblkcbbLocalizacao},
        {chaveTexto(dblkcbbPlano).isEmpty(), QStringLiteral("Campo Plano de Contas/Despesas é obrigatório"), dblkcbbPlano},
    };
    for (const auto& c : checks)
        if (c.falha) {
            alerta(c.texto);
            c.foco->setFocus();
            return;
        }
    auto& ctx = m_tela.contexto();
    auto& conn = ctx.dmgeral.UniConnection1;
    Despesa d;
    d.idFornecedor = chave(dblkcbbFornecedor);
    d.tipo = chave(dblkcbbTipo);
    d.titulo = edtTitulo->text().trimmed();
    // Looked up before the confirmation, so the user is not asked to confirm a title that is then
    // turned down.
    if (existeQualquer(conn, d.idFornecedor, d.tipo, d.titulo)) {
        alerta(QStringLiteral("Esse título já existe!"));
        return;
    }
    if (!confirma(ctx.dialogs, QStringLiteral("Deseja realmente incluir essa despesa?"), true))
        return;
    d.localizacao = chave(dblkcbbLocalizacao);
    d.plano = chaveTexto(dblkcbbPlano);
    d.obs = mmoObs->toPlainText();
    d.lancamento = edtLancamento->date();
    d.valor = *v;
    d.idFilial = filialAtual(ctx.dmgeral);
    // Takes the lowest code among the operations not marked inactive. The coalesce keeps rows with
    // a null ativo, which a plain <> would drop because comparing with null is never true.
    d.operacao = conn.selectValue(QStringLiteral("select codigo from operacaocobranca where coalesce(ativo, '') <> :ativo order by codigo limit 1"),
                                  kAtivos)
                     .toInt();
    // A Recusa is shown to the user and leaves the window open with its fields intact for another
    // try; other exceptions pass on to the guarded wrapper around the click.
    try {
        gravaDespesa(conn, d);
    } catch (const Recusa& r) {
        alerta(r.texto());
        return;
    }
    m_tela.btnFiltrarClick();
    close();
}


} // namespace kiv::finance::pagar::ui
