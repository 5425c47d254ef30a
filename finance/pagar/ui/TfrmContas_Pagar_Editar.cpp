/*
 * Changes one existing payable title. carrega reads the row, fills the plain fields and keeps the
 * combo keys together with the row's version; FormShow then reloads the combos and selects those
 * keys, so carrega has to run before the window is shown. Saving checks the new values against the
 * loaded ones, asks for confirmation and writes with the remembered version. The lookup combos and
 * the other common fields come from JanelaTituloPagar.
 */
#include "finance/pagar/ui/TfrmContas_Pagar_Editar.h"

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

TfrmContas_Pagar_Editar::TfrmContas_Pagar_Editar(TfrmContas_Pagar& tela, QWidget* parent)
    : JanelaTituloPagar(tela, "frmContas_Pagar_Editar", QStringLiteral("Contas Pagar Editar"), parent)
{
    edtEmissao = dataEdit(this, "edtEmissao");
    edtVencimento = dataEdit(this, "edtVencimento");
    edtStatus = edit(this, "edtStatus");
    // The status is shown for information only and is not part of what btnSalvarClick writes.
    edtStatus->setEnabled(false);
    auto* f = new QFormLayout;
    m_semContasMestras = false;
    f->addRow(QStringLiteral("Fornecedor"), comCadastro(dblkcbbFornecedor, "btnFornecedor", QStringLiteral("TfrmConsulta_fornecedor")));
    f->addRow(QStringLiteral("Nº do Título"), edtTitulo);
    f->addRow(QStringLiteral("Tipo de Título"), comCadastro(dblkcbbTipo, "btnTipo", QStringLiteral("TfrmCad_Tipos_Titulo")));
    f->addRow(QStringLiteral("Data de Emissão"), edtEmissao);
    f->addRow(QStringLiteral("Data de Vencimento"), edtVencimento);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Localização de Título"),
              comCadastro(dblkcbbLocalizacao, "btnLocalizacao", QStringLiteral("TfrmCad_Localizacao_Titulos")));
    f->addRow(QStringLiteral("Operação de Cobrança"), comCadastro(dblkcbbOperacao, "btnOperacao", QStringLiteral("TfrmCad_Operacao_Cobranca")));
    f->addRow(QStringLiteral("Plano de Conta/C.custo"), comCadastro(dblkcbbPlano, "btnPlano", QStringLiteral("TfrmCad_Plano_Conta_Despesa")));
    f->addRow(QStringLiteral("OBS"), mmoObs);
    f->addRow(QStringLiteral("Status"), edtStatus);
    montaJanela(f);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSalvarClick(); }); });
}

// The lookup keys are only stored here, since the combos get their lists in FormShow. Supplier,
// type and title number are also kept as loaded, for the comparison made when saving.
void TfrmContas_Pagar_Editar::carrega(int id)
{
    m_id = id;
    // xmin is PostgreSQL's system column with the id of the transaction that wrote the current row
    // version. It changes when the row is updated elsewhere, so it serves as the version handed to
    // gravaEdicao.
    const auto r = m_tela.contexto().dmgeral.UniConnection1.exec(
        QStringLiteral("select id_fornecedor, codigo_tipo_titulo, titulo, data_emissao, data_vencimento, valor, localizacao,"
                       " operacao_cobranca, planocontadespesa, obs, status, xmin::text from contas_pagar"
                       " where id_contas_pagar= :id"),
        {{QStringLiteral("id"), id}}, platform::db::Repeat::IfSafe);
    if (!r.rows())
        return;
    // NULL becomes an empty string, so a missing supplier or type turns into 0 and a missing date
    // into an invalid QDate.
    const auto t = [&](int c) { return r.isNull(0, c) ? QString() : r.text(0, c).trimmed(); };
    m_fornecedor = t(0).toInt();
    m_tipo = t(1).toInt();
    m_titulo = t(2);
    edtTitulo->setText(m_titulo);
    edtEmissao->setDate(QDate::fromString(t(3), Qt::ISODate));
    edtVencimento->setDate(QDate::fromString(t(4), Qt::ISODate));
    // The database writes decimals with a point whatever the screen format is, hence the explicit
    // separator; a NULL value leaves the field blank instead of showing zero.
    edtValor->setText(t(5).isEmpty() ? QString() : formataValor(Decimal::parse(t(5), QLatin1Char('.')), mascara()));
    m_local = t(6);
    m_operacao = t(7);
    m_plano = t(8);
    // The notes bypass the trimming helper so that their leading and trailing blanks survive a
    // save.
    mmoObs->setPlainText(r.isNull(0, 9) ? QString() : r.text(0, 9));
    edtStatus->setText(t(10));
    m_versao = t(11);
}

// The lists must be reloaded before the keys are chosen, because a combo can only select an entry
// it already holds.
void TfrmContas_Pagar_Editar::FormShow()
{
    recarregaListas(false);
    escolhe(dblkcbbFornecedor, QString::number(m_fornecedor));
    escolhe(dblkcbbTipo, QString::number(m_tipo));
    escolhe(dblkcbbLocalizacao, m_local);
    escolhe(dblkcbbOperacao, m_operacao);
    escolhe(dblkcbbPlano, m_plano);
}

void TfrmContas_Pagar_Editar::btnSalvarClick()
{
    EdicaoTitulo e;
    e.id = m_id;
    e.idFornecedor = chave(dblkcbbFornecedor);
    e.tipo = chave(dblkcbbTipo);
    e.localizacao = chave(dblkcbbLocalizacao);
    e.operacao = chave(dblkcbbOperacao);
    e.titulo = edtTitulo->text().trimmed();
    e.plano = chaveTexto(dblkcbbPlano);
    e.obs = mmoObs->toPlainText();
    e.emissao = edtEmissao->date();
    e.vencimento = edtVencimento->date();
    // The amount travels as typed text, so it is not silently turned into zero here when it cannot
    // be read.
    e.valorTexto = edtValor->text();
    auto& ctx = m_tela.contexto();
    // The loaded supplier, type and title number go along with the new values, so the check has
    // both sides to compare.
    const QString erro = confereEdicao(ctx.dmgeral.UniConnection1, e, m_fornecedor, m_tipo, m_titulo);
    if (!erro.isEmpty()) {
        alerta(erro);
        return;
    }
    if (!confirma(ctx.dialogs, QStringLiteral("Deseja realmente salvar?"), true))
        return;
    e.versao = m_versao;
    try {
        gravaEdicao(ctx.dmgeral.UniConnection1, e);
    } catch (const Recusa& r) {
        // The refusal is recognised by its exact wording, so this text must stay identical to the
        // one gravaEdicao raises. For a duplicate title the window stays open and the user can
        // correct the number.
        alerta(r.texto());
        // paid, deleted or changed at another desk: the list is read again and the window let go
        if (r.texto() != QStringLiteral("Esse título já existe!")) {
            m_tela.btnFiltrarClick();
            close();
        }
        return;
    }
    m_tela.btnFiltrarClick();
    close();
}

} // namespace kiv::finance::pagar::ui
