/*
 * Collects the data of a new payable debt, splits it into instalments and saves them together.
 * FormShow fills the defaults from the company record, and leaving the supplier combo proposes
 * that supplier's expense plan. btnSalvarClick validates, confirms and builds the list with
 * parcelasNovoTitulo; with more than one instalment the list passes through the
 * TfrmContas_Pagar_Novo_Titulos window, whose edited rows replace it. Whatever remains goes to
 * adiciona in one call, then the payables window is filtered again.
 */
#include "finance/pagar/ui/TfrmContas_Pagar_Novo.h"

#include "finance/pagar/ui/TfrmContas_Pagar_Novo_Titulos.h"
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

TfrmContas_Pagar_Novo::TfrmContas_Pagar_Novo(TfrmContas_Pagar& tela, QWidget* parent)
    : JanelaTituloPagar(tela, "frmContas_Pagar_Novo", QStringLiteral("Contas Pagar Novo"), parent)
{
    edtEmissao = dataEdit(this, "edtEmissao");
    edtVencimento = dataEdit(this, "edtVencimento");
    edtParcelas = edit(this, "edtParcelas");
    // Accepts digits only, but also an empty text, which btnSalvarClick reads as 0.
    edtParcelas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtParcelas));
    // The same limit of 17 characters is applied to the numbers edited in the instalment grid, in
    // TfrmContas_Pagar_Novo_Titulos::parcelas.
    edtTitulo->setMaxLength(17);
    auto* f = new QFormLayout;
    m_recarregaAposCadastro = true;
    f->addRow(QStringLiteral("Fornecedor"), comCadastro(dblkcbbFornecedor, "btnFornecedor", QStringLiteral("TfrmConsulta_fornecedor")));
    f->addRow(QStringLiteral("Tipo de Título"), comCadastro(dblkcbbTipo, "btnTipo", QStringLiteral("TfrmCad_Tipos_Titulo")));
    f->addRow(QStringLiteral("Nº do Título"), edtTitulo);
    f->addRow(QStringLiteral("Data de Emissão"), edtEmissao);
    f->addRow(QStringLiteral("Data de Vencimento"), edtVencimento);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Nº de Parcelas"), edtParcelas);
    f->addRow(QStringLiteral("Localização de Título"),
              comCadastro(dblkcbbLocalizacao, "btnLocalizacao", QStringLiteral("TfrmCad_Localizacao_Titulos")));
    f->addRow(QStringLiteral("Operação de Cobrança"), comCadastro(dblkcbbOperacao, "btnOperacao", QStringLiteral("TfrmCad_Operacao_Cobranca")));
    f->addRow(QStringLiteral("Plano de Contas/Despesas"), comCadastro(dblkcbbPlano, "btnPlano", QStringLiteral("TfrmCad_Plano_Conta_Despesa")));
    f->addRow(QStringLiteral("OBS"), mmoObs);
    montaJanela(f);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSalvarClick(); }); });
    // Runs when the focus leaves the supplier combo, so the plan is looked up once for the final
    // choice and not for each entry passed on the way.
    onExit(dblkcbbFornecedor, [this] { fornecedorExit(); });
}

// Defaulted here and not in the header, where TfrmContas_Pagar_Novo_Titulos is only
// forward-declared: unique_ptr needs the complete type to delete it.
TfrmContas_Pagar_Novo::~TfrmContas_Pagar_Novo() = default;

// Creates the instalment window on first use and then reuses it; carrega resets its state for each
// series. It has both a Qt parent and a unique_ptr. That works because the member is destroyed
// before the QWidget base, and the deleted child takes itself off the parent's list, so it is not
// deleted twice.
TfrmContas_Pagar_Novo_Titulos& TfrmContas_Pagar_Novo::parcelas()
{
    if (!m_parcelas)
        m_parcelas = std::make_unique<TfrmContas_Pagar_Novo_Titulos>(m_tela, this);
    return *m_parcelas;
}

void TfrmContas_Pagar_Novo::FormShow()
{
    // The lists have to be loaded before the escolhe calls below, which search the combo entries;
    // on an empty combo they would select nothing.
    recarregaListas(true);
    edtEmissao->setDate(QDate::currentDate());
    edtVencimento->setDate(QDate::currentDate());
    edtTitulo->clear();
    mmoObs->clear();
    edtValor->setText(QStringLiteral("0,00"));   // the shop's format
    edtParcelas->setText(QStringLiteral("1"));
    dblkcbbFornecedor->setCurrentIndex(-1);
    dblkcbbPlano->setCurrentIndex(-1);
    auto& conn = m_tela.contexto().dmgeral.UniConnection1;
    // The three defaults are keys stored in the company record. A key that matches no entry leaves
    // its combo blank, and the check at saving then asks for it.
    escolhe(dblkcbbLocalizacao, empresa(conn, QStringLiteral("cp_localizacao")));
    escolhe(dblkcbbTipo, empresa(conn, QStringLiteral("cp_tipo_titulo")));
    escolhe(dblkcbbOperacao, empresa(conn, QStringLiteral("cp_operacao_cobranca")));
    dblkcbbFornecedor->setFocus();
}

// Proposes the plan stored with the chosen supplier. Without a supplier, or when the supplier has
// no plan, the current plan selection is left alone.
void TfrmContas_Pagar_Novo::fornecedorExit()
{
    const int f = chave(dblkcbbFornecedor);
    if (f <= 0)
        return;
    const QVariant plano = m_tela.contexto().dmgeral.UniConnection1.selectValue(
        QStringLiteral("select plano_de_contas from fornecedores where codigo= :codigo"), {{QStringLiteral("codigo"), f}});
    if (!plano.toString().trimmed().isEmpty())
        escolhe(dblkcbbPlano, plano.toString().trimmed());
}

void TfrmContas_Pagar_Novo::btnSalvarClick()
{
    const auto valor = confereValor(edtValor->text(), QStringLiteral("Campo Valor tem que ser maior que 0"));
    const auto& v = valor.valor;
    // The first failing entry is the one reported. The date comparison stands last, after the
    // mandatory fields; equal issue and due dates pass.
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
        {chave(dblkcbbOperacao) <= 0, QStringLiteral("Campo Operação de Cobrança é obrigatório"), dblkcbbOperacao},
        {chaveTexto(dblkcbbPlano).isEmpty(), QStringLiteral("Campo Plano de Contas/Despesas é obrigatório"), dblkcbbPlano},
        {edtEmissao->date() > edtVencimento->date(), QStringLiteral("O vencimento precisa ser igual ou maior que a emissão."),
         edtVencimento},
    };
    for (const auto& c : checks)
        if (c.falha) {
            alerta(c.texto);
            c.foco->setFocus();
            return;
        }
    auto& ctx = m_tela.contexto();
    if (!confirma(ctx.dialogs, QStringLiteral("Deseja realmente incluir esses títulos?"), true))
        return;
    // An empty field gives 0 and takes the same path as 1: no instalment window, and the list is
    // saved as parcelasNovoTitulo built it. From 2 upwards the user sees the rows first.
    const int n = edtParcelas->text().toInt();
    QList<Parcela> lista = parcelasNovoTitulo(edtTitulo->text().trimmed(), *v, n, edtVencimento->date());
    if (n > 1) {
        auto& janela = parcelas();
        janela.carrega(lista, chave(dblkcbbFornecedor), chave(dblkcbbTipo));
        mostra(m_tela.mostraModal, janela);
        // Read only after the modal window has closed, since the grid holds the edits. A cancelled
        // series comes back empty, which skips the saving below but still refreshes the list and
        // closes this window.
        lista = janela.parcelas();
    }
    if (!lista.isEmpty()) {
        NovoTitulo t;
        t.idFornecedor = chave(dblkcbbFornecedor);
        t.tipo = chave(dblkcbbTipo);
        t.localizacao = chave(dblkcbbLocalizacao);
        t.operacao = chave(dblkcbbOperacao);
        t.idFilial = filialAtual(ctx.dmgeral);
        t.plano = chaveTexto(dblkcbbPlano);
        t.obs = mmoObs->toPlainText();
        t.emissao = edtEmissao->date();
        t.digitacao = QDate::currentDate();
        // A Recusa keeps this window open with the fields as typed, and neither the refresh nor
        // the close below is reached.
        try {
            adiciona(ctx.dmgeral.UniConnection1, t, lista);
        } catch (const Recusa& r) {
            alerta(r.texto());
            return;
        }
    }
    m_tela.btnFiltrarClick();
    close();
}

} // namespace kiv::finance::pagar::ui
