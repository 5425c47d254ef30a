/*
 * Builds the combos and buttons of the stock windows and carries out the steps they have in
 * common. A combo made by comboConsulta is filled by recarrega, may get a register button from
 * comCadastro, and is read back by chave as an integer key. That key goes into the filter of
 * zeraComConfirmacao, which checks it, asks the user and calls zeraEstoque. The functions keep no
 * state of their own: connection, dialogs and login come from the caller's context.
 */
#include "registers/estoque/ui/UiEstoque.h"

#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

QComboBox* comboConsulta(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(200);
    return c;
}

void recarrega(QComboBox* combo, platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    // Must be read before clear(), which drops the items and their keys.
    const QVariant antes = combo->currentData();
    combo->clear();
    platform::db::Query q(conn, sql);
    q.params().assignValuesFrom(params);
    q.open();
    for (q.first(); !q.eof(); q.next())
        combo->addItem(q.field(1).asString().trimmed(), q.field(0).value());
    // Qt selects the first item added to an empty combo, so -1 has to be set explicitly when there
    // was no choice. findData also gives -1 when the old key is gone.
    combo->setCurrentIndex(antes.isValid() ? combo->findData(antes) : -1);
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

bool confirma(DialogService& dialogs, const QString& texto, bool grava)
{
    return dialogs.ask(QStringLiteral("Alerta"), texto, MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel,
                       grava ? DialogButton::Ok : DialogButton::None)
           == DialogButton::Ok;
}

UsuarioLogado usuarioLogado(shell::Tdmgeral& dm)
{
    UsuarioLogado u;
    const auto& login = dm.qryLogin;
    // Without an open, non-empty login query the default-built UsuarioLogado is returned and no
    // field is read.
    if (login.isActive() && !login.isEmpty()) {
        u.id = login.fieldByName(QStringLiteral("idusuario")).asInteger();
        u.nome = login.fieldByName(QStringLiteral("nome")).asString();
    }
    return u;
}

bool acessoNegado(shell::ui::CadastroContext& ctx, BaseWindow& janela, const QString& codigo)
{
    // A tem_permissao function set in the context takes precedence over the permission query.
    const bool pode = ctx.tem_permissao ? ctx.tem_permissao(codigo, QStringLiteral("ACESSO"))
                                        : shell::ui::tem_permissao(ctx.dmgeral.qryPermissao, codigo, QStringLiteral("ACESSO"));
    if (pode)
        return false;
    ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Acesso negado para seu usuário!"));
    janela.postClose();
    return true;
}

void escolheNoCadastro(shell::ui::CadastroContext& ctx, const QString& classe, QComboBox* combo,
                       platform::db::Dataset& lista, const QString& campo)
{
    QDialog* cadastro = ctx.janela ? ctx.janela(classe) : nullptr;
    if (!cadastro)
        return;
    (void)shell::ui::mostraModal(*cadastro);
    // With no current row to take, the combo keeps its previous choice.
    if (!lista.isActive() || lista.isEmpty())
        return;
    const QVariant codigo = lista.fieldByName(campo).value();
    int i = combo->findData(codigo);
    if (i < 0) {
        // A group made in the register meanwhile: the list is read again.
        combo->addItem(lista.fieldByName(campo).asString(), codigo);
        // The item was appended last, so with 4 items before, its index is 4.
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

QWidget* comBotao(QWidget* pai, QComboBox* combo, QPushButton* botao)
{
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Both widgets move from `pai` to the row widget, which owns them from here on.
    combo->setParent(w);
    botao->setParent(w);
    botao->setFixedWidth(28);
    l->addWidget(combo, 1);
    l->addWidget(botao);
    return w;
}

QWidget* comCadastro(shell::ui::CadastroContext& ctx, QWidget* pai, QComboBox* combo, const char* nomeBotao,
                     const QString& classe, platform::db::Dataset& lista, const QString& campo)
{
    auto* b = botao(pai, nomeBotao, QStringLiteral("..."));
    // ctx and lista are captured by reference and must outlive the button; combo, classe and campo
    // are copied. With b as context object the connection ends with the button.
    QObject::connect(b, &QPushButton::clicked, b, [&ctx, b, combo, classe, &lista, campo] {
        guarded(b, [&] { escolheNoCadastro(ctx, classe, combo, lista, campo); });
    });
    return comBotao(pai, combo, b);
}

int chave(const QComboBox* combo)
{
    // 0 stands for "no choice", so callers can pass the result on without testing the index.
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

// The buttons are returned through the pointer references, so the caller connects them only after
// this call.
void botoesZerar(QWidget* w, QVBoxLayout* layout, QPushButton*& zerar, QPushButton*& cancelar)
{
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    zerar = botao(w, "btn3", QStringLiteral("Zerar"));
    cancelar = botao(w, "btn4", QStringLiteral("Cancelar"));
    b->addWidget(zerar);
    b->addWidget(cancelar);
    layout->addLayout(b);
}

void zeraComConfirmacao(shell::ui::CadastroContext& ctx, ModoZeragem modo, const FiltroGrupos& g)
{
    // Mode Grupo with {0, 0, 0} stops here, before any question is asked.
    if (modo == ModoZeragem::Grupo && !g.algum()) {
        ctx.dialogs.showMessage(QStringLiteral("Escolha pelo menos um grupo"));
        return;
    }
    // `grava` stays false, so Enter does not confirm the zeroing by default.
    if (!confirma(ctx.dialogs, QStringLiteral("Deseja realmente zerar o estoque para estes produtos?")))
        return;
    (void)zeraEstoque(ctx.dmgeral.UniConnection1, modo, g, usuarioLogado(ctx.dmgeral).id, QDateTime::currentDateTime());
}

} // namespace kiv::registers::estoque::ui
