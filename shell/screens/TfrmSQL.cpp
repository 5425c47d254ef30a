/*
 * Runs the typed SQL statement through one query and shows the rows it returns in a grid, which a
 * check box can open for editing. The abre method asks for the administrator's release and sets
 * the flag that btn1Click tests; closing the window clears it. Text that begins like a
 * row-returning statement is opened as a dataset, anything else is executed as a command. A
 * refusal for want of a right is thrown again with a message for the user, while other database
 * errors pass on as they came. The export works on the same query, so it needs an open result.
 */
#include "shell/screens/TfrmSQL.h"

#include "platform/db/DbError.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kiv::shell {

namespace {
// Statements that hand back rows fill the grid; the others are run as commands.
bool devolveLinhas(const QString& sql)
{
    // Only the leading word decides, after blanks and opening parentheses: "(select 1)" is opened
    // as rows, while "insert into t values (1) returning id" is run as a command.
    static const QRegularExpression inicio(QStringLiteral("^\\s*\\(*\\s*(select|with|show|values|table|explain)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return inicio.match(sql).hasMatch();
}
} // namespace

QString mensagemComandoRecusado(const QString& sql, const platform::db::DbError& erro)
{
    // 42501 is PostgreSQL's insufficient_privilege. The empty text returned for other codes makes
    // btn1Click rethrow the original error.
    if (erro.sqlState() != QLatin1String("42501"))
        return {};
    const QString nada = QStringLiteral(" Nada foi alterado.");
    // The database's own refusals (the rights' trigger) already speak to the user.
    static const QRegularExpression doServidor(
        QStringLiteral("^(permission denied|must be |permissão negada|deve ser )"), QRegularExpression::CaseInsensitiveOption);
    const QString primaria = erro.primaryMessage();
    // A message that does not begin like the server's stock wording is kept: "linha protegida"
    // becomes "Linha protegida. Nada foi alterado." An empty one falls through to the texts chosen
    // by command.
    if (!doServidor.match(primaria).hasMatch() && !primaria.isEmpty())
        return primaria.left(1).toUpper() + primaria.mid(1) + QLatin1Char('.') + nada;
    static const QRegularExpression inicio(QStringLiteral("^\\s*\\(*\\s*([A-Za-z]+)"));
    // Lower case is needed because the comparisons below are case-sensitive: "GRANT select" gives
    // "grant". Text with no leading word gives an empty string, which matches none of them and
    // ends in the general message.
    const QString comando = inicio.match(sql).captured(1).toLower();
    if (comando == QLatin1String("truncate"))
        return QStringLiteral("O login do programa não esvazia tabelas com TRUNCATE: apague as linhas com DELETE.") + nada;
    if (comando == QLatin1String("set") || comando == QLatin1String("reset"))
        return QStringLiteral("O login do programa não troca de papel nem de autorização no banco de dados.") + nada;
    static const QStringList estrutura {
        QStringLiteral("create"), QStringLiteral("alter"),   QStringLiteral("drop"),    QStringLiteral("comment"),
        QStringLiteral("grant"),  QStringLiteral("revoke"),  QStringLiteral("reindex"), QStringLiteral("cluster"),
        QStringLiteral("vacuum"), QStringLiteral("analyze"), QStringLiteral("refresh"), QStringLiteral("security"),
        QStringLiteral("reassign"), QStringLiteral("import"), QStringLiteral("do")};
    if (estrutura.contains(comando))
        return QStringLiteral("O login do programa não altera a estrutura do banco de dados (tabelas, colunas, índices, "
                              "gatilhos, regras, funções e permissões): só a instalação e a atualização da estrutura, "
                              "feitas pelo administrador do banco, a alteram.")
            + nada;
    return QStringLiteral("O login do programa não tem permissão para esse comando: usuários, direitos, liberações e a "
                          "senha do administrador só se alteram pelas telas e funções que os guardam, e os arquivos e "
                          "programas do servidor ficam fora do seu alcance.")
        + nada;
}

TfrmSQL::TfrmSQL(Tdmgeral& dm, platform::ui::DialogService& dialogs, AcessoAdministrador acesso, QWidget* parent)
    : BaseWindow(parent), qry1(dm.UniConnection1), m_dialogs(dialogs), m_acesso(std::move(acesso))
{
    qry1.setName(QStringLiteral("qry1"));
    qry1.setReadOnly(true);
    buildUi();
}

void TfrmSQL::buildUi()
{
    setObjectName(QStringLiteral("frmSQL"));
    setWindowTitle(QStringLiteral("SQL"));
    resize(871, 466);
    auto* lay = new QVBoxLayout(this);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setFont(QFont(QStringLiteral("Monospace")));
    mmo1->setMaximumHeight(140);
    lay->addWidget(mmo1);
    auto* barra = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("Executar"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    Chk1 = new QCheckBox(QStringLiteral("Permitir Edição"), this);
    Chk1->setObjectName(QStringLiteral("Chk1"));
    btn2 = new QPushButton(QStringLiteral("Exportar"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    barra->addWidget(btn1);
    barra->addWidget(Chk1);
    barra->addStretch();
    barra->addWidget(btn2);
    lay->addLayout(barra);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    m_ds.setDataset(&qry1);
    dbgrd1->setDataSource(&m_ds);
    lay->addWidget(dbgrd1, 1);
    // Qt does not support exceptions leaving a slot, so each click runs inside guarded, where the
    // errors thrown by btn1Click end up.
    connect(btn1, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn1Click(); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn2Click(); }); });
    connect(Chk1, &QCheckBox::clicked, this, [this] { platform::ui::guarded(this, [&] { Chk1Click(); }); });
}

bool TfrmSQL::abre()
{
    // The release is asked for at each call, and the flag must be set before the window shows, or
    // "Executar" would do nothing.
    m_liberado = m_acesso.libera(m_dialogs);
    if (!m_liberado)
        return false;
    showModal();
    return true;
}

void TfrmSQL::onClose(platform::ui::CloseAction& action)
{
    m_liberado = false;
    action = platform::ui::CloseAction::Hide;
}

void TfrmSQL::FormShow()
{
    // setChecked does not emit clicked, so Chk1Click does not run here and the grid has to be
    // locked separately.
    Chk1->setChecked(false);
    dbgrd1->setReadOnly(true);
}

void TfrmSQL::btn1Click()
{
    // the statement runs only for an administrator who passed both checks
    if (!m_liberado)
        return;
    const QString sql = mmo1->toPlainText();
    // The earlier result is closed first, so a statement that fails does not leave the old rows
    // open for btn2Click to export.
    qry1.close();
    qry1.setSql(sql);
    try {
        if (devolveLinhas(sql)) {
            // The query takes its edit mode before opening. Chk1Click changes it only while the
            // query is closed, so ticking the box over an open result reaches the query at the
            // next run.
            qry1.setReadOnly(!Chk1->isChecked());
            qry1.open();
        } else {
            qry1.execSql();
        }
    } catch (const platform::db::DbError& e) {
        const QString recusa = mensagemComandoRecusado(sql, e);
        if (recusa.isEmpty())
            throw;
        // The replacement error keeps the SQLSTATE and the server's own texts, so a handler can
        // still tell the cause behind the friendlier message.
        platform::db::ServerDiagnostics d;
        d.sqlState = e.sqlState();
        d.primary = e.primaryMessage();
        d.serverText = e.serverMessage();
        throw platform::db::DbError(recusa, d);
    }
    dbgrd1->reload();
}

void TfrmSQL::Chk1Click()
{
    dbgrd1->setReadOnly(!Chk1->isChecked());
    if (!qry1.isActive())
        qry1.setReadOnly(!Chk1->isChecked());
}

void TfrmSQL::btn2Click()
{
    if (qry1.isActive())
        (void)exporta_excel(qry1, m_dialogs);
}

} // namespace kiv::shell
