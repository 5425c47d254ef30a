#include "invoicing/telas/ui/TfrmSenha_ORV.h"

#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DialogService.h"
#include "shell/uPermissoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace kiv::invoicing::telas::ui {

using platform::db::Params;

bool confereSenhaEspecial(platform::db::Connection& conn, const QString& senha)
{
    if (senha.isEmpty())
        return false;
    platform::db::Query q(conn, QStringLiteral("select permite from configuracao where chave= :chave order by id_configuracao"));
    q.setParam(QStringLiteral("chave"), QString::fromLatin1(kChaveSenhaEspecial));
    q.open();
    return shell::TentativasSenha::doProcesso().confere(QStringLiteral("senha especial"), [&] {
        return !q.isEmpty() && platform::crypto::verifyPassword(senha, q.fieldByName(QStringLiteral("permite")).asString());
    });
}

void gravaSenhaEspecial(platform::db::Connection& conn, const QString& senha)
{
    std::optional<platform::db::Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    const Params chave {{QStringLiteral("chave"), QString::fromLatin1(kChaveSenhaEspecial)}};
    conn.execSql(QStringLiteral("delete from configuracao where chave= :chave"), chave);
    conn.execSql(QStringLiteral("insert into configuracao (chave, permite, descricao) values (:chave, :hash,"
                                " 'Senha especial das notas de saída')"),
                 {{QStringLiteral("chave"), QString::fromLatin1(kChaveSenhaEspecial)},
                  {QStringLiteral("hash"), platform::crypto::hashPassword(senha)}});
    if (propria)
        propria->commit();
}

TfrmSenha_ORV::TfrmSenha_ORV(platform::db::Connection& conn, platform::ui::DialogService& dialogs, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmSenha_ORV"));
    setWindowTitle(QStringLiteral("Senha especial"));
    auto* v = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Senha"), this));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    linha->addWidget(edtSenha, 1);
    v->addLayout(linha);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    v->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSenha_ORV::btnOKClick);
}

void TfrmSenha_ORV::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    edtSenha->clear();
    edtSenha->setFocus();
}

void TfrmSenha_ORV::btnOKClick()
{
    if (confereSenhaEspecial(m_conn, edtSenha->text())) {
        accept();
        return;
    }
    m_dialogs.showMessage(QStringLiteral("Senha inválida"));
}

} // namespace kiv::invoicing::telas::ui
