/*
 * Lets the user browse, search and edit the drivers, with the grid and the fields bound to one
 * query. The query serves for display and for holding the edit: saving reads the fields into a
 * Condutor, has it checked, asks for confirmation and writes it through gravaCondutor, after which
 * the pending edit is cancelled and the list read again. The row version fetched with the list
 * travels with the save, so a record changed elsewhere is noticed. Buttons, tabs and access
 * control come from the base form, whose handlers the overrides call.
 */
#include "invoicing/mdfe/ui/TfrmCad_Mdfe_Condutores.h"

#include "fiscal/base/TZUDaValidador.h"
#include "invoicing/mdfe/CadastrosMdfe.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "shell/Gravacao.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::invoicing::mdfe::ui {

using namespace platform::ui;

TfrmCad_Mdfe_Condutores::TfrmCad_Mdfe_Condutores(shell::ui::CadastroContext context, platform::db::Connection& conn,
                                                 QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), qryCondutores(conn), m_conn(conn)
{
    setObjectName(QStringLiteral("frmCad_Mdfe_Condutores"));
    setWindowTitle(QStringLiteral("Cad. MDFE Condutores"));
    dsTabela->setDataset(&qryCondutores);

    auto* grade = new QGridLayout(tsDetalhe);
    int linha = 0;
    // Builds one caption and field pair per call; linha advances after the field is placed, so
    // both land in the same grid row and the next call starts a new one.
    const auto campo = [&](const char* nome, const char* coluna, const QString& rotulo) {
        auto* e = new DbEdit(tsDetalhe);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(dsTabela);
        e->setDataField(QString::fromLatin1(coluna));
        auto* l = new QLabel(rotulo, tsDetalhe);
        l->setBuddy(e);   // the required-field message names the caption
        grade->addWidget(l, linha, 0);
        grade->addWidget(e, linha++, 1);
        return e;
    };
    edtCodigo = campo("edtCodigo", "id_mdfe_condutor", QStringLiteral("Código"));
    edtCodigo->setReadOnly(true);
    edtCPF = campo("edtCPF", "cpf", QStringLiteral("CPF"));
    edtCPF->setDigitsOnly(true);
    edtCPF->setMaxLength(11);
    // Routes the field's focus events through eventFilter, which is where edtCPFExit gets called.
    edtCPF->installEventFilter(this);
    edtNome = campo("edtNome", "nome", QStringLiteral("Nome"));
    edtNome->setMaxLength(80);
    edtNome->setCharCase(CharCase::Upper);
    setTag(edtNome, 1);
    // Leaving the name saves, as the register always did.
    onExit(edtNome, [this] {
        // Moving through the field while merely browsing must not start a save.
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
    grade->setRowStretch(linha, 1);

    auto* ajuda = new QWidget(pgcOpcoes);
    ajuda->setObjectName(QStringLiteral("tsAjuda"));
    auto* v = new QVBoxLayout(ajuda);
    mmoAjuda = new QPlainTextEdit(ajuda);
    mmoAjuda->setObjectName(QStringLiteral("mmoAjuda"));
    mmoAjuda->setReadOnly(true);
    mmoAjuda->setPlainText(QStringList {"Tipo de Rodado", "00 - trNaoAplicavel", "01 - trTruck", "02 - trToco",
                                        "03 - trCavaloMecanico", "04 - trVAN", "05 - trUtilitario", "06 - trOutros", "",
                                        "Tipo de Carroceria", "00 - tcNaoAplicavel", "01 - tcAberta", "02 - tcFechada",
                                        "03 - tcGraneleira", "04 - tcPortaContainer", "05 - tcSide"}
                               .join(QLatin1Char('\n')));
    v->addWidget(mmoAjuda);
    pgcOpcoes->addTab(ajuda, QStringLiteral("Ajuda"));

    dbgrdDBGrd1->setColumns({{QStringLiteral("id_mdfe_condutor"), QStringLiteral("Código"), 60},
                             {QStringLiteral("nome"), QStringLiteral("Nome"), 300},
                             {QStringLiteral("cpf"), QStringLiteral("CPF"), 120}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
}

void TfrmCad_Mdfe_Condutores::abre(int id)
{
    qryCondutores.close();
    qryCondutores.setSql(QStringLiteral("select id_mdfe_condutor, nome, cpf, %1 from mdfe_condutores order by nome")
                             .arg(shell::versaoRegistro()));
    qryCondutores.open();
    // Id 0 means no particular row. The first row is also the fallback when the id is no longer in
    // the list, for example after another workstation deleted it.
    if (id == 0 || !qryCondutores.locate(QStringLiteral("id_mdfe_condutor"), id))
        qryCondutores.first();
}

void TfrmCad_Mdfe_Condutores::FormShow()
{
    // The access code has to be set before acessoLiberado is asked. Without access the list is not
    // opened, yet the base FormShow still runs.
    codigo_acesso = QString::fromLatin1(kCodigoCondutores);
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    abre(0);
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Mdfe_Condutores::edtPesquisaChange()
{
    // The filter must be in place before the base handler runs.
    filtro_pesquisa = filtroLike(QStringLiteral("nome"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
}

void TfrmCad_Mdfe_Condutores::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtCPF->setFocus();
}

void TfrmCad_Mdfe_Condutores::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    // The base may leave the query out of edit mode; then tab and focus stay where they are.
    if (!qryCondutores.isEditing())
        return;
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtCPF->setFocus();
}

void TfrmCad_Mdfe_Condutores::edtCPFExit()
{
    if (!qryCondutores.isEditing())
        return;
    // An empty result from ValidarCPF means the number passed. The second test refuses an empty
    // field whatever the validator says of it.
    if (fiscal::ValidarCPF(edtCPF->text().trimmed()).isEmpty() && !edtCPF->text().trimmed().isEmpty())
        return;
    dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Campo CPF inválido"));
    edtCPF->setFocus();
}

bool TfrmCad_Mdfe_Condutores::eventFilter(QObject* o, QEvent* e)
{
    // A focus leaving for another window (the alert itself) is no exit from the field.
    if (o == edtCPF && e->type() == QEvent::FocusOut && isActiveWindow())
        edtCPFExit();
    // The event goes on to the base, so the field still handles its own loss of focus.
    return TfrmCad_Modelo::eventFilter(o, e);
}

void TfrmCad_Mdfe_Condutores::btnSalvarClick()
{
    auto& q = qryCondutores;
    if (!q.isEditing())
        return;
    const bool novo = q.state() == platform::db::DatasetState::Insert;
    // A new driver goes with id 0 and no version. For an existing one kiv_versao comes from the
    // column that abre adds to the query, so it dates from when the list was read, not from now.
    Condutor c {novo ? 0 : q.fieldByName(QStringLiteral("id_mdfe_condutor")).asInteger(),
                novo ? QString() : q.fieldByName(QStringLiteral("kiv_versao")).asString(),
                edtNome->text(), edtCPF->text()};
    // The CPF checks first, then the base's required name and its question.
    Recusa conferida;
    try {
        conferida = confereCondutor(m_conn, c);
    } catch (const std::exception& e) {
        dialogs().alert(QStringLiteral("Alerta"), shell::mensagemErro(e));
        return;
    }
    // A refusal over the name is held back here, so that an empty name is reported by the
    // required-field check first; what remains of it is shown after that.
    if (!conferida.texto.isEmpty() && conferida.campo != QLatin1String("Nome")) {
        dialogs().alert(QStringLiteral("Alerta"), conferida.texto);
        pgcOpcoes->setCurrentWidget(tsDetalhe);
        edtCPF->setFocus();
        return;
    }
    QString nome;
    if (QWidget* vazio = campoObrigatorioVazio(nome)) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo ") + nome + QStringLiteral(" é obrigatório"));
        vazio->setFocus();
        return;
    }
    if (!conferida.texto.isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), conferida.texto);
        edtNome->setFocus();
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?")))
        return;
    try {
        // The save can still refuse what passed above, since the data may have changed while the
        // question was open. The user then stays in the edit with the typed text intact.
        const Recusa r = gravaCondutor(m_conn, c);
        if (!r.texto.isEmpty()) {
            dialogs().alert(QStringLiteral("Alerta"), r.texto);
            pgcOpcoes->setCurrentWidget(tsDetalhe);
            (r.campo == QLatin1String("Nome") ? edtNome : edtCPF)->setFocus();
            return;
        }
    } catch (const shell::RegistroAlterado& e) {
        // No return here, unlike the handler below: the copy on screen is outdated, so the code
        // goes on to drop the edit and reload the list.
        dialogs().alert(QStringLiteral("Alerta"), e.mensagem());
    } catch (const std::exception& e) {
        dialogs().alert(QStringLiteral("Alerta"), shell::mensagemErro(e));
        return;
    }
    // The query itself posts nothing; gravaCondutor has done the writing. The edit is cancelled
    // before abre closes and reopens the query.
    q.cancel();
    abre(c.id);
    habilita(false);
    habilita_navegacao(true);
}

} // namespace kiv::invoicing::mdfe::ui
