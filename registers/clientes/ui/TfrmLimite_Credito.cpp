/*
 * Gives the register's current customer a new credit limit and lists the earlier ones. The
 * customer is not passed in: idCliente reads it from the shared qryClientes each time it is
 * needed. FormShow clears the fields, loads the history and lets the user's right decide whether
 * "Incluir" is enabled. btnIncluirClick then validates, writes inside one transaction, brings the
 * register's credit row up to date and reads the history again.
 */
#include "registers/clientes/ui/TfrmLimite_Credito.h"

#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/clientes/ClientesGravacao.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/TfrmHistorico_Clientes_Credito.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/EstiloJanelas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

namespace {

// The limit takes digits and the decimal comma.
class EditLimite final : public Edit {
public:
    using Edit::Edit;

protected:
    // Characters are judged one by one, so "1500,50" can be typed while a minus sign or a
    // thousands point is refused. The comma has to match the separator given to Decimal::parse in
    // btnIncluirClick.
    bool acceptsChar(QChar c) const override { return c.isDigit() || c == QLatin1Char(','); }
};

} // namespace

TfrmLimite_Credito::TfrmLimite_Credito(shell::ui::CadastroContext context, QWidget* parent)
    : BaseWindow(parent), qryHistorico(context.dmgeral.UniConnection1), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmLimite_Credito"));
    setWindowTitle(QStringLiteral("Limite de Crédito"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(760, 460);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setStyleSheet(shell::ui::estiloConsulta());
    // Key preview lets FormKeyPress see Escape whichever control has the focus.
    setKeyPreview(true);
    setEnterAsTab(true);
    qryHistorico.setName(QStringLiteral("qryHistorico"));
    qryHistorico.setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* campos = new QGridLayout;
    edtLimite = new EditLimite(this);
    edtLimite->setObjectName(QStringLiteral("edtLimite"));
    edtLimite->setFixedWidth(140);
    edtObservacao = new Edit(this);
    edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
    edtObservacao->setCharCase(CharCase::Upper);
    edtObservacao->setMaxLength(250);
    campos->addWidget(new QLabel(QStringLiteral("Limite de\nCrédito (R$)"), this), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Observação"), this), 0, 1);
    campos->addWidget(edtLimite, 1, 0);
    campos->addWidget(edtObservacao, 1, 1);
    campos->setColumnStretch(1, 1);
    layout->addLayout(campos);

    // The call also fills in dsHistorico, which it takes by reference.
    dbgrd1 = gradeHistoricoCredito(this, qryHistorico, dsHistorico);
    dbgrd1->setColumns({{QStringLiteral("data"), QStringLiteral("Data"), 100},
                        {QStringLiteral("hora"), QStringLiteral("Hora"), 80},
                        {QStringLiteral("usuario"), QStringLiteral("Usuário"), 130},
                        {QStringLiteral("valor"), QStringLiteral("Valor"), 110},
                        {QStringLiteral("observacao"), QStringLiteral("Observação"), 250}});
    dbgrd1->onTitleClick = [this](int column) { dbgrd1TitleClick(column); };
    layout->addWidget(dbgrd1, 1);

    auto* bar = new QHBoxLayout;
    btnIncluir = new QPushButton(QStringLiteral("Incluir"), this);
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    btnIncluir->setProperty("principal", true);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    bar->addStretch(1);
    for (QPushButton* b : {btnIncluir, btnFechar}) {
        // Enter works as Tab in this window, so the buttons must not be auto-default and react to
        // it as well.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    layout->addLayout(bar);
    connect(btnIncluir, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnIncluirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnFecharClick(); }); });
}

// Gives an invalid value when the register is closed or has no row, and the history query then
// finds nothing.
QVariant TfrmLimite_Credito::idCliente() const
{
    const auto& clientes = m_context.dmgeral.qryClientes;
    if (!clientes.isActive() || clientes.isEmpty())
        return {};
    return clientes.fieldByName(QStringLiteral("id_cliente")).value();
}

void TfrmLimite_Credito::releHistorico()
{
    abreHistoricoCredito(qryHistorico, idCliente(), QStringLiteral("#,##0.00"));
}

void TfrmLimite_Credito::FormShow()
{
    edtLimite->clear();
    edtObservacao->clear();
    releHistorico();
    const auto& tem = m_context.tem_permissao;
    // A permission check supplied in the context takes precedence; without one, the shell's
    // look-up on qryPermissao decides.
    const bool master = tem ? tem(QStringLiteral("A0100"), QStringLiteral("master"))
                            : shell::ui::tem_permissao(m_context.dmgeral.qryPermissao, QStringLiteral("A0100"),
                                                       QStringLiteral("master"));
    // The enabled state is the only place the answer is kept. btnIncluirClick reads it back, so
    // enabling the button elsewhere would also open the action.
    btnIncluir->setEnabled(master);
    edtLimite->setFocus();
}

// True reports the key as handled; every key but Escape is left to the normal processing.
bool TfrmLimite_Credito::FormKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    btnFecharClick();
    return true;
}

void TfrmLimite_Credito::btnFecharClick()
{
    close();
}

void TfrmLimite_Credito::dbgrd1TitleClick(int column)
{
    const auto& columns = dbgrd1->columns();
    // The title's index refers to the columns set on the grid, so it is checked against their
    // number before being used, and sorting needs an open query.
    if (!qryHistorico.isActive() || column < 0 || column >= columns.size())
        return;
    // Sorts the rows already read by the clicked column's field, without running the SQL again.
    qryHistorico.setIndexFieldNames(columns[column].fieldName);
    qryHistorico.first();
}

void TfrmLimite_Credito::btnIncluirClick()
{
    // The button is disabled without the right; the action checks it as well.
    if (!btnIncluir->isEnabled())
        return;
    // Text made of spaces only counts as blank. The focus goes to the observation whichever of the
    // two is missing.
    if (edtObservacao->text().trimmed().isEmpty() || edtLimite->text().trimmed().isEmpty()) {
        shell::exibe_alerta(m_context.dialogs, QStringLiteral("Alerta"),
                            QStringLiteral("A Observação e o valor do Limite de Credito não podem estar em branco!"),
                            false);
        edtObservacao->setFocus();
        return;
    }
    auto& credito = DadosClientes::de(m_context.dmgeral).qryClientes_Valor_Credito;
    // Tells whether a field of the credit row is unset. A closed or empty dataset, an unknown
    // field, null, blanks and "0" all count as unset, while "10" does not. Without a credit row
    // both checks below therefore refuse the limit.
    const auto vazio = [&credito](const char* campo) {
        const platform::db::Field* f = credito.isActive() && !credito.isEmpty()
                                           ? credito.findField(QString::fromLatin1(campo))
                                           : nullptr;
        return !f || f->isNull() || f->asString().trimmed().isEmpty() || f->asString().trimmed() == QLatin1String("0");
    };
    if (vazio("id_operacao_cobranca") || vazio("LOCALIZACAO")) {
        shell::exibe_alerta(m_context.dialogs, QStringLiteral("Alerta"),
                            QStringLiteral("O cliente precisa ter localização e operação de cobrança para poder inserir "
                                           "limite"),
                            false);
        return;
    }
    // The comma is the decimal separator, so "1500,50" is read as 1500.50. The text is parsed
    // before the transaction starts.
    const platform::Decimal limite = platform::Decimal::parse(edtLimite->text().trimmed(), QLatin1Char(','));
    const QVariant id = idCliente();
    // The moment is taken once, so everything written by this inclusion carries the same date and
    // time.
    const QDateTime quando = agora();
    const auto& login = m_context.dmgeral.qryLogin;
    // Without a login row the user is null, and the history then shows the entry with no user
    // name, thanks to its left join.
    const QVariant usuario = login.isActive() && !login.isEmpty() ? login.fieldByName(QStringLiteral("idusuario")).value()
                                                                  : QVariant();

    auto& conexao = m_context.dmgeral.UniConnection1;
    {
        // The limit and its history row: both or neither.
        platform::db::Transaction transacao(conexao);
        // An exception here skips the commit and all the steps below, so the typed limit and
        // observation stay in the fields for another try.
        gravaLimiteCredito(conexao, id, usuario, quando, limite, edtObservacao->text().trimmed());
        transacao.commit();
    }
    // The register's credit row shows the new limit; one being edited keeps it for its own save.
    if (credito.isEditing())
        credito.fieldByName(QStringLiteral("LIMITE")).setAsDecimal(limite);
    else
        credito.refresh();
    // Runs after the commit, so the new row is among those read. The fields are cleared last,
    // which leaves the window ready for another entry.
    releHistorico();
    edtLimite->clear();
    edtObservacao->clear();
}

} // namespace kiv::registers::clientes::ui
