/*
 * Supplies the payables windows with widget builders, combo helpers and lookups in the shared data
 * module. Combo entries carry their database key as trimmed text: recarrega stores it, escolhe
 * searches for it, and chave and chaveTexto read it back as number or text. The dataset helpers
 * return 0 or an empty text when the dataset is closed or empty, so callers need no test of their
 * own. escolheEm opens a register window through mostra and returns the code of the row it was
 * left on.
 */
#include "finance/pagar/ui/UiPagar.h"

#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "registers/consultas/ui/EscolhasCadastros.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "shell/DataModules.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;

QComboBox* comboConsulta(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(160);
    return c;
}

// Expects the key in column 0 and the visible text in column 1. The selected key is remembered
// before clear() and searched for after the refill, so a reload keeps the choice; if its row is
// gone, nothing is selected.
void recarrega(QComboBox* combo, platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    const QVariant antes = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
    combo->clear();
    const auto r = conn.exec(sql, params, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        combo->addItem(r.isNull(i, 1) ? QString() : r.text(i, 1).trimmed(), r.text(i, 0).trimmed());
    // Needed even without an earlier choice: QComboBox selects the first entry added to an empty
    // list by itself.
    combo->setCurrentIndex(antes.isValid() ? combo->findData(antes) : -1);
}

// Returns -1 both for no selection and for a key that is not an integer: "12" gives 12, "1.01"
// gives -1. Keys of that second kind have to be read with chaveTexto.
int chave(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int v = combo->currentData().toString().toInt(&ok);
    return ok ? v : -1;
}

QString chaveTexto(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
}

// Converts the key to trimmed text to match what recarrega stored, so the number 7 finds the entry
// "7". An invalid or unknown key clears the selection.
void escolhe(QComboBox* combo, const QVariant& chave)
{
    combo->setCurrentIndex(chave.isValid() ? combo->findData(chave.toString().trimmed()) : -1);
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QLineEdit* edit(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QDateEdit* dataEdit(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QTableWidget* grade(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

// The table takes ownership of the new item and deletes the one it replaces. The row has to exist
// already, hence the setRowCount before the first call in carrega.
void celula(QTableWidget* g, int linha, int coluna, const QString& texto, bool direita)
{
    auto* i = new QTableWidgetItem(texto);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, coluna, i);
}

QString dataTexto(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// With grava set, Ok is the default button; otherwise no default is given. Any answer other than
// Ok counts as a refusal.
bool confirma(DialogService& dialogs, const QString& texto, bool grava)
{
    return dialogs.ask(QStringLiteral("Alerta"), texto, MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel,
                       grava ? DialogButton::Ok : DialogButton::None)
           == DialogButton::Ok;
}

QString usuario(shell::Tdmgeral& dm)
{
    const auto& login = dm.qryLogin;
    if (!login.isActive() || login.isEmpty())
        return {};
    const auto* f = login.findField(QStringLiteral("nome"));
    return f ? f->asString() : QString();
}

// A permission function set in the context takes precedence; only without one is the permission
// dataset consulted.
bool temDireito(shell::ui::CadastroContext& ctx, const QString& coluna)
{
    return ctx.tem_permissao ? ctx.tem_permissao(kProgramaPagar, coluna)
                             : shell::ui::tem_permissao(ctx.dmgeral.qryPermissao, kProgramaPagar, coluna);
}

Autor autor(shell::ui::CadastroContext& ctx)
{
    return {&ctx.separado, usuario(ctx.dmgeral)};
}

// Returns 0 when no branch is current, which includes the closed list that a cancelled
// TfrmEscolhe_Filial leaves behind.
int filialAtual(shell::Tdmgeral& dm)
{
    auto& q = dm.qryFiliais;
    if (!q.isActive() || q.isEmpty())
        return 0;
    return q.fieldByName(QStringLiteral("id_filial")).asInteger();
}

QString nomeFilialAtual(shell::Tdmgeral& dm)
{
    auto& q = dm.qryFiliais;
    if (!q.isActive() || q.isEmpty())
        return {};
    return q.fieldByName(QStringLiteral("filial")).asString().trimmed();
}

// The name is put into the SQL text because a column cannot be a bound parameter. A missing row
// and a null value both give an empty text.
QString empresa(platform::db::Connection& conn, const QString& coluna)
{
    // The column name is ours, never typed by a user.
    const auto r = conn.exec(QStringLiteral("select %1 from empresa limit 1").arg(coluna), {}, platform::db::Repeat::IfSafe);
    return r.rows() && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

// Returns an invalid QVariant when the window is unavailable or no row is current. fornecedorAtual
// is asked first; for the other registers the code comes from the shared dataset matching the
// class name, whose current row is the user's choice.
QVariant escolheEm(TfrmContas_Pagar& tela, const QString& classe)
{
    auto& ctx = tela.contexto();
    QDialog* janela = ctx.janela ? ctx.janela(classe) : nullptr;
    if (!janela) {
        ctx.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return {};
    }
    mostra(tela.mostraModal, *janela);
    if (const auto codigo = registers::consultas::ui::fornecedorAtual(janela))
        return *codigo;
    // The registers work on the shared lists of the main data module.
    auto& dm = ctx.dmgeral;
    platform::db::Dataset* lista = classe == u"TfrmCad_Tipos_Titulo"          ? &dm.qryTipos_Titulo
                                   : classe == u"TfrmCad_Localizacao_Titulos" ? &dm.qryLocalizacao_Titulos
                                   : classe == u"TfrmCad_Operacao_Cobranca"   ? &dm.qryOperacoes_Cob
                                   : classe == u"TfrmCad_Plano_Conta_Despesa" ? &dm.qryPlano_Contas_Despesas
                                                                               : nullptr;
    if (!lista || !lista->isActive() || lista->isEmpty())
        return {};
    return lista->fieldByName(QStringLiteral("codigo")).value();
}

// A function passed in m replaces the standard modal display. No result is returned, so callers
// read the outcome from the window or its datasets afterwards.
void mostra(const MostraModal& m, QDialog& janela)
{
    if (m) {
        m(janela);
        return;
    }
    (void)shell::ui::mostraModal(janela);
}

} // namespace kiv::finance::pagar::ui
