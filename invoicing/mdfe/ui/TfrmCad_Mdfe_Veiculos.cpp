/*
 * Lets the user browse, search by plate and edit the vehicles, with the grid, the fields and the
 * code lists bound to one query. On saving, the screen's texts are gathered into a Veiculo,
 * checked by confereVeiculo, confirmed by the user and written by gravaVeiculo; the query's own
 * edit is then cancelled and the list reopened. A refusal names a field, which is used to put the
 * focus back on the matching control. The row version read with the list goes along, so that a
 * change made elsewhere is detected.
 */
#include "invoicing/mdfe/ui/TfrmCad_Mdfe_Veiculos.h"

#include "invoicing/mdfe/CadastrosMdfe.h"
#include "invoicing/mdfe/ManifestoMdfe.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "shell/Gravacao.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::invoicing::mdfe::ui {

using namespace platform::ui;

namespace {

// The numbers as text: what was typed reaches the save's checks as it stands.
const QString kLista = QStringLiteral(
    "select id_mdfe_veiculo, placa, renavan, tara::text as tara, capkg::text as capkg, capm3::text as capm3, tprod,"
    " tpcar, uf, %1 from mdfe_veiculos");

// Reads a column of the current row as text, whatever its type.
QString texto(const platform::db::Dataset& d, const char* campo)
{
    return d.fieldByName(QString::fromLatin1(campo)).asString();
}

} // namespace

TfrmCad_Mdfe_Veiculos::TfrmCad_Mdfe_Veiculos(shell::ui::CadastroContext context, platform::db::Connection& conn, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), qryVeiculos(conn), m_conn(conn)
{
    setObjectName(QStringLiteral("frmCad_Mdfe_Veiculos"));
    setWindowTitle(QStringLiteral("Cad. Mdfe Veiculos"));
    dsTabela->setDataset(&qryVeiculos);

    auto* grade = new QGridLayout(tsDetalhe);
    int linha = 0;
    // Generic over the widget type, so edits and combo boxes share it and the caller gets back the
    // concrete pointer. The row number advances after the widget is placed, which keeps caption
    // and widget side by side.
    const auto campo = [&](auto* e, const char* nome, const char* coluna, const QString& rotulo) {
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(dsTabela);
        e->setDataField(QString::fromLatin1(coluna));
        grade->addWidget(new QLabel(rotulo, tsDetalhe), linha, 0);
        grade->addWidget(e, linha++, 1);
        return e;
    };
    edtCodigo = campo(new DbEdit(tsDetalhe), "edtCodigo", "id_mdfe_veiculo", QStringLiteral("Código"));
    edtCodigo->setReadOnly(true);
    edtPlaca = campo(new DbEdit(tsDetalhe), "edtPlaca", "placa", QStringLiteral("Placa"));
    edtPlaca->setMaxLength(10);
    edtRenavan = campo(new DbEdit(tsDetalhe), "edtRenavan", "renavan", QStringLiteral("Renavan"));
    edtRenavan->setMaxLength(11);
    // As wide as the columns: a truck's tare passes 9,999 kg.
    edtTara = campo(new DbEdit(tsDetalhe), "edtTara", "tara", QStringLiteral("Tara"));
    edtTara->setMaxLength(6);
    edtCapKg = campo(new DbEdit(tsDetalhe), "edtCapKg", "capkg", QStringLiteral("Capacidade/Kg"));
    edtCapKg->setMaxLength(6);
    edtCapM3 = campo(new DbEdit(tsDetalhe), "edtCapM3", "capm3", QStringLiteral("Capacidade/m³"));
    edtCapM3->setMaxLength(3);
    for (DbEdit* e : {edtPlaca, edtRenavan})
        e->setCharCase(CharCase::Upper);
    // Digits alone can be typed here, so weights and volume are whole numbers without sign or
    // separator.
    for (DbEdit* e : {edtTara, edtCapKg, edtCapM3})
        e->setDigitsOnly(true);
    cbbTpRod = campo(new DbComboBox(tsDetalhe), "cbbTpRod", "tprod", QStringLiteral("Tipo Rodado"));
    // The choices come from the same module as the save routine instead of being written out here;
    // the help text further down is a separate copy and has to be kept in step by hand.
    cbbTpRod->addItems(codigosRodado());
    cbbTpCar = campo(new DbComboBox(tsDetalhe), "cbbTpCar", "tpcar", QStringLiteral("Tipo Carroceria"));
    cbbTpCar->addItems(codigosCarroceria());
    cbbUF = campo(new DbComboBox(tsDetalhe), "cbbUF", "uf", QStringLiteral("UF"));
    cbbUF->addItems(ufsMdfe());
    grade->setRowStretch(linha, 1);
    // Leaving the last field saves, as the register always did.
    onExit(cbbUF, [this] {
        // Leaving the state box while browsing must not trigger a save, hence the test on the
        // button.
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });

    auto* ajuda = new QWidget(pgcOpcoes);
    ajuda->setObjectName(QStringLiteral("tsAjuda"));
    auto* v = new QVBoxLayout(ajuda);
    mmoAjuda = new QPlainTextEdit(ajuda);
    mmoAjuda->setObjectName(QStringLiteral("mmoAjuda"));
    mmoAjuda->setReadOnly(true);
    mmoAjuda->setPlainText(QStringList {"Tipo de rodado", "", "00 - trNaoAplicavel", "01 - trTruck", "02 - trToco",
                                        "03 - trCavaloMecanico", "04 - trVAN", "05 - trUtilitario", "06 - trOutros", "",
                                        "Tipo de carroceria", "", "00 - tcNaoAplicavel", "01 - tcAberta", "02 - tcFechada",
                                        "03 - tcGraneleira", "04 - tcPortaContainer", "05 - tcSide"}
                               .join(QLatin1Char('\n')));
    v->addWidget(mmoAjuda);
    pgcOpcoes->addTab(ajuda, QStringLiteral("Ajuda"));

    dbgrdDBGrd1->setColumns({{QStringLiteral("id_mdfe_veiculo"), QStringLiteral("Código"), 60},
                             {QStringLiteral("placa"), QStringLiteral("Placa"), 90},
                             {QStringLiteral("renavan"), QStringLiteral("Renavan"), 110},
                             {QStringLiteral("tara"), QStringLiteral("Tara"), 70},
                             {QStringLiteral("capkg"), QStringLiteral("Cap. Kg"), 70},
                             {QStringLiteral("capm3"), QStringLiteral("Cap m³"), 60},
                             {QStringLiteral("tprod"), QStringLiteral("T. Prodto"), 70},
                             {QStringLiteral("tpcar"), QStringLiteral("Tipo Carro"), 70},
                             {QStringLiteral("uf"), QStringLiteral("UF"), 40}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
}

void TfrmCad_Mdfe_Veiculos::abre(int id)
{
    qryVeiculos.close();
    // The placeholder in kLista takes the version expression; btnSalvarClick later reads that
    // column as kiv_versao.
    qryVeiculos.setSql(kLista.arg(shell::versaoRegistro()) + QStringLiteral(" order by placa"));
    qryVeiculos.open();
    // With id 0 the search is skipped and the list starts at its first row, which is also where it
    // lands when the wanted vehicle is gone.
    if (id == 0 || !qryVeiculos.locate(QStringLiteral("id_mdfe_veiculo"), id))
        qryVeiculos.first();
}

void TfrmCad_Mdfe_Veiculos::FormShow()
{
    codigo_acesso = QString::fromLatin1(kCodigoVeiculos);
    // The access code above must be set before this question. A user without access gets the base
    // form's handling and no vehicle is read.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    abre(0);
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Mdfe_Veiculos::edtPesquisaChange()
{
    // Set before the base handler, which takes over the search from here.
    filtro_pesquisa = filtroLike(QStringLiteral("placa"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
}

void TfrmCad_Mdfe_Veiculos::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtPlaca->setFocus();
}

void TfrmCad_Mdfe_Veiculos::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    // Where the base did not enter edit mode, the user is left on the current tab.
    if (!qryVeiculos.isEditing())
        return;
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtPlaca->setFocus();
}

void TfrmCad_Mdfe_Veiculos::btnSalvarClick()
{
    auto& q = qryVeiculos;
    if (!q.isEditing())
        return;
    const bool novo = q.state() == platform::db::DatasetState::Insert;
    // The numbers go over as typed text, not converted, so an empty or oversized entry reaches the
    // checks unchanged. A new vehicle has id 0 and no version.
    Veiculo v {novo ? 0 : q.fieldByName(QStringLiteral("id_mdfe_veiculo")).asInteger(),
               novo ? QString() : texto(q, "kiv_versao"),
               edtPlaca->text(), edtRenavan->text(), edtTara->text(), edtCapKg->text(), edtCapM3->text(),
               cbbTpRod->currentText(), cbbTpCar->currentText(), cbbUF->currentText()};
    // Shared by the check before the question and by the save, so both refusals look alike to the
    // user. The capacities are listed under two names each, and both lead to the same control. A
    // name not in the table yields a null pointer: the alert still appears and the focus is left
    // alone.
    const auto recusa = [this](const Recusa& r) {
        dialogs().alert(QStringLiteral("Alerta"), r.texto);
        const QHash<QString, QWidget*> campos {{QStringLiteral("Placa"), edtPlaca}, {QStringLiteral("Renavan"), edtRenavan},
                                               {QStringLiteral("Tara"), edtTara}, {QStringLiteral("Capacidade por Kg"), edtCapKg},
                                               {QStringLiteral("Capacidade/Kg"), edtCapKg}, {QStringLiteral("Capacidade por m³"), edtCapM3},
                                               {QStringLiteral("Capacidade/m³"), edtCapM3}, {QStringLiteral("Tipo Rodado"), cbbTpRod},
                                               {QStringLiteral("Tipo Carroceria"), cbbTpCar}, {QStringLiteral("UF"), cbbUF}};
        // The tab is brought to the front first, because a control on a hidden page cannot take
        // the focus visibly.
        pgcOpcoes->setCurrentWidget(tsDetalhe);
        if (QWidget* w = campos.value(r.campo))
            w->setFocus();
    };
    // The register's checks come before the question; the save checks again under its lock.
    try {
        // An empty text means nothing was refused.
        if (const Recusa r = confereVeiculo(m_conn, v); !r.texto.isEmpty()) {
            recusa(r);
            return;
        }
    } catch (const std::exception& e) {
        dialogs().alert(QStringLiteral("Alerta"), shell::mensagemErro(e));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?")))
        return;
    try {
        // A refusal or an ordinary error leaves the edit open with what was typed, so the user can
        // correct it and save again.
        const Recusa r = gravaVeiculo(m_conn, v);
        if (!r.texto.isEmpty()) {
            recusa(r);
            return;
        }
    } catch (const shell::RegistroAlterado& e) {
        dialogs().alert(QStringLiteral("Alerta"), e.mensagem());
        // After a conflict the code goes on to reload. A vehicle that was being added has no
        // stored row to return to, so 0 sends abre to the first one. An existing vehicle keeps its
        // id: it is shown again with the other workstation's values, or, if deleted there, the
        // list falls back to its first row.
        v.id = novo ? 0 : v.id;
    } catch (const std::exception& e) {
        dialogs().alert(QStringLiteral("Alerta"), shell::mensagemErro(e));
        return;
    }
    // The row was written by gravaVeiculo, not by the query, so the query's edit is thrown away
    // and the stored values are read afresh. Only then do the edit controls close and navigation
    // open again.
    q.cancel();
    abre(v.id);
    habilita(false);
    habilita_navegacao(true);
}

} // namespace kiv::invoicing::mdfe::ui
