/*
 * Keeps the vehicle register and, on a second tab, the list of parts that belong to each vehicle.
 * qryVeiculos feeds the search grid and the bound boxes through the base form's dsTabela, while
 * qryVeiculos_Pecas holds the parts of the current vehicle and is reloaded by atualiza() after the
 * record moves. The base form does the moving, editing and saving; the handlers here add the
 * checks, the focus and the reloads around it. qryOS holds a vehicle's service orders, which block
 * its deletion and give the customer look-up its starting point.
 */
#include "services/ui/TfrmVeiculos.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "services/CadastrosOficina.h"
#include "services/ui/FichaOficina.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace kiv::services::ui {

using namespace platform::ui;
using platform::db::DatasetState;
using platform::db::Params;

namespace {

// These are both the items of cbbPesquisa and the list of columns a search may use.
// edtPesquisaChange puts the lower-cased text straight into the SQL, so each entry must be the
// name of a column of veiculos.
const QStringList kColunasPesquisa = {QStringLiteral("ANO"),        QStringLiteral("COMBUSTIVEL"),
                                      QStringLiteral("COR"),        QStringLiteral("FABRICANTE"),
                                      QStringLiteral("MODELO"),     QStringLiteral("PLACA")};

const QStringList kCombustiveis = {QStringLiteral("ALCOOL"),   QStringLiteral("DIESEL"),
                                   QStringLiteral("ELETRICO"), QStringLiteral("GAS"),
                                   QStringLiteral("GASOLINA"), QStringLiteral("GASOLINA/ALCOOL")};

const char* const kErro = "Erro";

// Makes an upper-case box bound to one field of the data source. `tamanho` limits the typing and
// also sets the width, at 9 pixels a character plus 24, counting 30 characters at most: a plate of
// 7 gives 87 pixels, a chassis of 17 gives 177, and anything from 30 up gives 294.
DbEdit* editor(QWidget* pai, DataSource* ds, const char* nome, const char* campo, int tamanho)
{
    auto* e = new DbEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(ds);
    e->setDataField(QString::fromLatin1(campo));
    e->setCharCase(CharCase::Upper);
    e->setMaxLength(tamanho);
    e->setFixedWidth(std::min(tamanho, 30) * 9 + 24);
    return e;
}

} // namespace

// The `context` parameter has been moved into the base by the time the queries are built, and its
// name hides the base's method. That is why the connection is taken through this->context(); the
// plain name would read the moved-from parameter.
TfrmVeiculos::TfrmVeiculos(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent),
      qryVeiculos_Pecas(this->context().dmgeral.UniConnection1),
      qryOS(this->context().dmgeral.UniConnection1),
      qryVeiculos(this->context().dmgeral.UniConnection1, QStringLiteral("select * from veiculos"))
{
    qryOS.setName(QStringLiteral("qryOS"));
    qryVeiculos.setName(QStringLiteral("qryVeiculos"));
    setObjectName(QStringLiteral("frmVeiculos"));
    setWindowTitle(QStringLiteral("Cadastro de Veiculos"));
    qryVeiculos_Pecas.setName(QStringLiteral("qryVeiculos_Pecas"));
    // The base form's data source gets its dataset before buildUi binds the boxes to it.
    dsTabela->setDataset(&qryVeiculos);
    buildUi();
}

void TfrmVeiculos::buildUi()
{
    auto* pagina = new QVBoxLayout(tsDetalhe);
    pgcVeiculo = new QTabWidget(tsDetalhe);
    pgcVeiculo->setObjectName(QStringLiteral("pgcVeiculo"));
    pagina->addWidget(pgcVeiculo);

    tsVeiculo = new QWidget(pgcVeiculo);
    tsVeiculo->setObjectName(QStringLiteral("tsVeiculo"));
    pgcVeiculo->addTab(tsVeiculo, QStringLiteral("Veículo"));
    auto* g = new QGridLayout(tsVeiculo);
    QWidget* p = tsVeiculo;
    // The limit of 7 goes with the length that dbedtPlacaExit demands; change both together.
    dbedtPlaca = editor(p, dsTabela, "dbedtPlaca", "placa", 7);
    dbedtModelo = editor(p, dsTabela, "dbedtModelo", "modelo", 20);
    dbedtFabricante = editor(p, dsTabela, "dbedtFabricante", "fabricante", 13);
    dbedtCor = editor(p, dsTabela, "dbedtCor", "cor", 12);
    dbedtAno = editor(p, dsTabela, "dbedtAno", "ano", 9);
    dbedtChassi = editor(p, dsTabela, "dbedtChassi", "chassi", 17);
    dbedtPotencia = editor(p, dsTabela, "dbedtPotencia", "potencia", 5);
    dbedtPotencia->setDigitsOnly(true);
    dbcbbCombustivel = new DbComboBox(p);
    dbcbbCombustivel->setObjectName(QStringLiteral("dbcbbCombustivel"));
    dbcbbCombustivel->addItems(kCombustiveis);
    dbcbbCombustivel->setDataSource(dsTabela);
    dbcbbCombustivel->setDataField(QStringLiteral("combustivel"));
    dbcbbAtivo = new DbComboBox(p);
    dbcbbAtivo->setObjectName(QStringLiteral("dbcbbAtivo"));
    dbcbbAtivo->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    dbcbbAtivo->setDataSource(dsTabela);
    dbcbbAtivo->setDataField(QStringLiteral("ativo"));
    // The list is the data module's own qryClientes, not a private query, so what it offers
    // depends on who opened it last: FormShow loads all customers, the customer look-up only the
    // active ones.
    auto* clientes = new DataSource(this);
    clientes->setDataset(&context().dmgeral.qryClientes);
    dblkcbbCliente = new DbLookupComboBox(p);
    dblkcbbCliente->setObjectName(QStringLiteral("dblkcbbCliente"));
    dblkcbbCliente->setListSource(clientes);
    // id_cliente is the key in the list and also the vehicle's field; nome is only what the list
    // shows.
    dblkcbbCliente->setKeyField(QStringLiteral("id_cliente"));
    dblkcbbCliente->setListField(QStringLiteral("nome"));
    dblkcbbCliente->setDataSource(dsTabela);
    dblkcbbCliente->setDataField(QStringLiteral("id_cliente"));
    dblkcbbCliente->setFixedWidth(320);
    btnCepIndetificacao = reticencias(p, "btnCepIndetificacao");
    QWidget* cliente = comBotao(p, dblkcbbCliente, btnCepIndetificacao);

    poe(g, 0, 0, QStringLiteral("Placa"), dbedtPlaca);
    poe(g, 0, 1, QStringLiteral("Modelo"), dbedtModelo);
    poe(g, 0, 2, QStringLiteral("Fabricante"), dbedtFabricante);
    poe(g, 1, 0, QStringLiteral("Cor"), dbedtCor);
    poe(g, 1, 1, QStringLiteral("Ano Fab/Mod"), dbedtAno);
    poe(g, 1, 2, QStringLiteral("Chassi"), dbedtChassi);
    poe(g, 2, 0, QStringLiteral("Combustível"), dbcbbCombustivel);
    poe(g, 2, 1, QStringLiteral("Potência (HP)"), dbedtPotencia);
    poe(g, 2, 2, QStringLiteral("Ativo"), dbcbbAtivo);
    poe(g, 3, 0, QStringLiteral("Cliente"), cliente, 3, dblkcbbCliente);
    g->setRowStretch(8, 1);
    g->setColumnStretch(3, 1);

    tsManutencao = new QWidget(pgcVeiculo);
    tsManutencao->setObjectName(QStringLiteral("tsManutencao"));
    pgcVeiculo->addTab(tsManutencao, QStringLiteral("Manutenção"));
    auto* m = new QGridLayout(tsManutencao);
    // A second, read-only box on the same plate field, so the maintenance tab shows whose parts
    // are listed.
    dbedtPlacaManutencao = editor(tsManutencao, dsTabela, "dbedtPlacaManutencao", "placa", 7);
    dbedtPlacaManutencao->setReadOnly(true);
    // These three boxes are not bound to a dataset. SpeedButton2Click fills them from the chosen
    // product, Button3Click copies them into a new part, and being read-only they cannot hold a
    // product typed by hand.
    edtCodigo_Prod = new Edit(tsManutencao);
    edtCodigo_Prod->setObjectName(QStringLiteral("edtCodigo_Prod"));
    edtCodigo_Prod->setReadOnly(true);
    edtDescricao = new Edit(tsManutencao);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setReadOnly(true);
    edtMarca = new Edit(tsManutencao);
    edtMarca->setObjectName(QStringLiteral("edtMarca"));
    edtMarca->setReadOnly(true);
    SpeedButton2 = reticencias(tsManutencao, "SpeedButton2");
    Button3 = new QPushButton(QStringLiteral("Adicionar"), tsManutencao);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button2 = new QPushButton(QStringLiteral("Excluir"), tsManutencao);
    Button2->setObjectName(QStringLiteral("Button2"));
    // The parts need a data source of their own, because dsTabela follows the vehicles.
    auto* pecas = new DataSource(this);
    pecas->setDataset(&qryVeiculos_Pecas);
    dbgrdPecas = new DbGrid(tsManutencao);
    dbgrdPecas->setObjectName(QStringLiteral("dbgrdPecas"));
    dbgrdPecas->setDataSource(pecas);
    dbgrdPecas->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código"), 120},
                            {QStringLiteral("descricao"), QStringLiteral("Descrição"), 360},
                            {QStringLiteral("marca"), QStringLiteral("Marca"), 140}});
    poe(m, 0, 0, QStringLiteral("Placa"), dbedtPlacaManutencao);
    poe(m, 1, 0, QStringLiteral("Código Prod"), edtCodigo_Prod);
    m->addWidget(SpeedButton2, 3, 1);
    poe(m, 1, 2, QStringLiteral("Descrição"), edtDescricao);
    poe(m, 1, 3, QStringLiteral("Marca"), edtMarca);
    m->addWidget(Button3, 3, 4);
    m->addWidget(Button2, 3, 5);
    m->addWidget(dbgrdPecas, 4, 0, 1, 6);
    m->setRowStretch(4, 1);

    // The search column beside the search box.
    cbbPesquisa = new QComboBox(grpPesquisa);
    cbbPesquisa->setObjectName(QStringLiteral("cbbPesquisa"));
    cbbPesquisa->addItems(kColunasPesquisa);
    grpPesquisa->layout()->addWidget(cbbPesquisa);

    // The id stays in the first column but hidden; edtPesquisaChange hides it by its index 0, so
    // it must remain first.
    dbgrdDBGrd1->setColumns({{QStringLiteral("id_veiculo"), QStringLiteral("Código"), 70, false},
                             {QStringLiteral("placa"), QStringLiteral("Placa"), 90},
                             {QStringLiteral("modelo"), QStringLiteral("Modelo"), 160},
                             {QStringLiteral("fabricante"), QStringLiteral("Fabricante"), 120},
                             {QStringLiteral("cor"), QStringLiteral("Cor"), 100},
                             {QStringLiteral("ano"), QStringLiteral("Ano"), 90},
                             {QStringLiteral("combustivel"), QStringLiteral("Combustível"), 130},
                             {QStringLiteral("chassi"), QStringLiteral("Chassi"), 160},
                             {QStringLiteral("potencia"), QStringLiteral("Potência"), 80},
                             {QStringLiteral("ativo"), QStringLiteral("Ativo"), 60}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };

    // Both plate boxes share one exit check, which reads the field and not the box that was left.
    onExit(dbedtPlaca, [this] { dbedtPlacaExit(); });
    onExit(dbedtPlacaManutencao, [this] { dbedtPlacaExit(); });
    // The pointer is captured by value, so each handler keeps its own box after the loop has moved
    // on.
    for (DbEdit* e : {dbedtFabricante, dbedtModelo, dbedtCor})
        onExit(e, [this, e] { obrigatorioExit(e); });
    // A blank year only brings the box back, without the message the other required boxes give.
    onExit(dbedtAno, [this] {
        if (dbedtAno->isEnabled() && dbedtAno->text().trimmed().isEmpty())
            bringToFront(dbedtAno);
    });
    // Ativo is the last box of the entry, so leaving it saves the record if saving is possible at
    // that moment.
    onExit(dbcbbAtivo, [this] {
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
    // Enter saves as well. When the focus leaves the box afterwards btnSalvarClick may be called
    // again, but it returns at once if the dataset is no longer being edited.
    platform::ui::onKeyDown(dbcbbAtivo, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        if (btnSalvar->isEnabled())
            btnSalvarClick();
        return true;
    });
    aoClicar(this, btnCepIndetificacao, &TfrmVeiculos::btnCepIndetificacaoClick);
    aoClicar(this, SpeedButton2, &TfrmVeiculos::SpeedButton2Click);
    aoClicar(this, Button3, &TfrmVeiculos::Button3Click);
    aoClicar(this, Button2, &TfrmVeiculos::Button2Click);
}

// Runs a query again with new text and parameters. The query is closed first, and the text is set
// before the parameters, which are matched by name and not by position. Callers with no parameters
// leave the last argument out.
void TfrmVeiculos::reabre(platform::db::Query& q, const QString& sql, const Params& params)
{
    q.close();
    q.setSql(sql);
    for (int i = 0; i < params.count(); ++i)
        q.setParam(params.at(i).name(), params.at(i).value());
    q.open();
}

// Holds for a new record as well as for a changed one: btnNovoClick and btnModificarClick both use
// it to see whether the base form really started the edit.
bool TfrmVeiculos::editando() const
{
    return qryVeiculos.isEditing();
}

void TfrmVeiculos::limpaCaixas()
{
    edtCodigo_Prod->clear();
    edtDescricao->clear();
    edtMarca->clear();
}

void TfrmVeiculos::FormShow()
{
    // The access code is set before access is asked for and before the base form's FormShow runs.
    codigo_acesso = QStringLiteral("A0400");
    // Without access the base form still gets its FormShow, but none of the queries here is
    // opened.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    auto& dm = context().dmgeral;
    // The vehicles are opened before the base form's FormShow. atualiza() has to come after this,
    // since it takes the id from the current vehicle.
    reabre(qryVeiculos, QStringLiteral("select * from veiculos order by placa"));
    TfrmCad_Modelo::FormShow();
    reabre(dm.qryClientes, QStringLiteral("select * from clientes order by nome"));
    atualiza();
    pgcVeiculo->setCurrentWidget(tsVeiculo);
    cbbPesquisa->setCurrentText(QStringLiteral("PLACA"));
    limpaCaixas();
}

void TfrmVeiculos::FormClose(CloseAction& action)
{
    // The base form may change `action`. If it ends as None the window stays open, so the vehicles
    // must stay open with it.
    TfrmCad_Modelo::FormClose(action);
    if (action != CloseAction::None)
        qryVeiculos.close();
}

// Loads the parts of the current vehicle. With the query closed or empty the id is a null value,
// and since a comparison with null matches no row in SQL, the parts query is then open but empty.
void TfrmVeiculos::atualiza()
{
    auto& v = qryVeiculos;
    const QVariant id = v.isActive() && !v.isEmpty() ? v.fieldByName(QStringLiteral("id_veiculo")).value() : QVariant();
    reabre(qryVeiculos_Pecas, QStringLiteral("select * from veiculos_pecas where id_veiculo= :id"),
           {{QStringLiteral("id"), id}});
}

// Here and in the next three handlers the base form moves first and the parts are reloaded second.
// The other way round, atualiza() would read the id of the vehicle being left and the grid would
// show the wrong parts.
void TfrmVeiculos::btnPrimeiroClick()
{
    TfrmCad_Modelo::btnPrimeiroClick();
    atualiza();
}

void TfrmVeiculos::btnAnteriorClick()
{
    TfrmCad_Modelo::btnAnteriorClick();
    atualiza();
}

void TfrmVeiculos::btnProximoClick()
{
    TfrmCad_Modelo::btnProximoClick();
    atualiza();
}

void TfrmVeiculos::btnUltimoClick()
{
    TfrmCad_Modelo::btnUltimoClick();
    atualiza();
}

void TfrmVeiculos::btnNovoClick()
{
    // The base form may not start a new record, and without one there is no field to fill, so the
    // rest is skipped.
    TfrmCad_Modelo::btnNovoClick();
    if (!editando())
        return;
    // Both tabs are switched before the focus is set, because a box on a hidden page cannot show
    // it.
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    pgcVeiculo->setCurrentWidget(tsVeiculo);
    qryVeiculos.fieldByName(QStringLiteral("ativo")).setAsString(QStringLiteral("SIM"));
    dbedtPlaca->setFocus();
    cbbPesquisa->setCurrentText(QStringLiteral("PLACA"));
}

void TfrmVeiculos::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    if (!editando())
        return;
    // Read here for btnCepIndetificacaoClick, which takes the customer of the first of these
    // orders as its starting point.
    reabre(qryOS, QStringLiteral("select * from os where id_veiculo=:id_veiculo"),
           {{QStringLiteral("id_veiculo"), qryVeiculos.fieldByName(QStringLiteral("id_veiculo")).value()}});
    dbedtPlaca->setFocus();
    cbbPesquisa->setCurrentText(QStringLiteral("PLACA"));
}

void TfrmVeiculos::obrigatorioExit(DbEdit* e)
{
    // Disabled boxes are passed over. Text made only of blanks counts as empty here.
    if (!e->isEnabled() || !e->text().trimmed().isEmpty())
        return;
    dialogs().alert(QString::fromLatin1(kErro), QStringLiteral("Esse campo é obrigatório"));
    bringToFront(e);
}

void TfrmVeiculos::dbedtPlacaExit()
{
    auto& v = qryVeiculos;
    if (!v.isActive())
        return;
    // With no record and none being entered there is no field to read, so the plate is taken as
    // empty.
    const QString placa = v.isEmpty() && !v.isEditing() ? QString()
                                                        : v.fieldByName(QStringLiteral("placa")).asString().trimmed();
    // The three checks run one after the other, each with its own message.
    if (placa.isEmpty()) {
        dialogs().alert(QString::fromLatin1(kErro), QStringLiteral("Esse campo não pode ser vazio"));
        bringToFront(dbedtPlaca);
    }
    // An empty plate has length 0 and so meets this check too, after the first message.
    if (placa.size() != 7) {
        dialogs().alert(QString::fromLatin1(kErro), QStringLiteral("Esse campo deve ter 7 caracteres"));
        bringToFront(dbedtPlaca);
    }
    const int iguais = placasIguais(context().dmgeral.UniConnection1, placa);
    // For a new record a single stored match brings the message; in the other states it takes two,
    // because the vehicle's own stored row can be one of them.
    if (v.state() == DatasetState::Insert ? iguais >= 1 : iguais > 1) {
        dialogs().alert(QString::fromLatin1(kErro), QStringLiteral("Já existe um veiculo cadastrado com essa placa"));
        bringToFront(dbedtPlaca);
    }
}

void TfrmVeiculos::btnSalvarClick()
{
    auto& v = qryVeiculos;
    if (!v.isEditing())
        return;
    // The checks read the dataset's fields, not the text in the boxes.
    const auto texto = [&v](const char* campo) { return v.fieldByName(QString::fromLatin1(campo)).asString(); };
    // Each named as it is labelled.
    const std::tuple<const char*, const char*, QWidget*> campos[] = {
        {"placa", "Placa", dbedtPlaca}, {"fabricante", "Fabricante", dbedtFabricante}, {"modelo", "Modelo", dbedtModelo},
        {"cor", "Cor", dbedtCor},       {"ano", "Ano Fab/Mod", dbedtAno},             {"combustivel", "Combustível", dbcbbCombustivel}};
    for (const auto& [campo, rotulo, w] : campos) {
        // The year only needs more than blanks; the others anything at all.
        const QString valor = texto(campo);
        if (qstrcmp(campo, "ano") == 0 ? valor.trimmed().isEmpty() : valor.isEmpty()) {
            // The labels hold accents, as in Combustível, and so are read as UTF-8; the field
            // names are plain ASCII, for which fromLatin1 is enough.
            dialogs().alert(QString::fromLatin1(kErro), QStringLiteral("Campo %1 é obrigatório").arg(QString::fromUtf8(rotulo)));
            // The page with the box is shown first, as the user may be saving from the search page
            // or the maintenance tab.
            pgcOpcoes->setCurrentWidget(tsDetalhe);
            pgcVeiculo->setCurrentWidget(tsVeiculo);
            bringToFront(w);
            return;
        }
    }
    // Reached only when all six fields are filled; the base form does the actual save.
    TfrmCad_Modelo::btnSalvarClick();
}

// The tests run from the cheapest to the last word: a record to delete, the user's right, no
// linked service order, and only then the question. Each one that fails ends the deletion, so the
// user is not asked about a vehicle that cannot go.
void TfrmVeiculos::btnExcluirClick()
{
    if (!qryVeiculos.isActive() || qryVeiculos.isEmpty())
        return;
    if (!direito(QStringLiteral("exclui"))) {
        dialogs().alert(QString::fromLatin1(kErro), QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    const QVariant id = qryVeiculos.fieldByName(QStringLiteral("id_veiculo")).value();
    reabre(qryOS, QStringLiteral("select * from os where id_veiculo=:id_veiculo"), {{QStringLiteral("id_veiculo"), id}});
    if (!qryOS.isEmpty()) {
        dialogs().alert(QString::fromLatin1(kErro), QStringLiteral("O veiculo esta ligado a uma ou mais OS"));
        return;
    }
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Yes) | DialogButton::No)
        != DialogButton::Yes)
        return;
    // After a deletion another vehicle, or none, is current, so the parts are loaded again.
    if (excluiRegistro(qryVeiculos))
        atualiza();
}

void TfrmVeiculos::edtPesquisaChange()
{
    auto& v = qryVeiculos;
    // The column only from the fixed list; the text always a parameter.
    const QString coluna = kColunasPesquisa.contains(cbbPesquisa->currentText()) ? cbbPesquisa->currentText().toLower()
                                                                                 : QStringLiteral("placa");
    // Text ABC with PLACA chosen gives "placa like" with the value %ABC%, which finds it anywhere
    // in the plate. An empty box gives %%, which matches every row whose column is not null.
    reabre(v, QStringLiteral("select * from veiculos where %1 like :texto").arg(coluna),
           {{QStringLiteral("texto"), QString(QLatin1Char('%') + edtPesquisa->text() + QLatin1Char('%'))}});
    dbgrdDBGrd1->setColumnVisible(0, false);
}

// Lets the user pick the vehicle's customer in the look-up window. It works only during an edit,
// since the choice is written into the open record.
void TfrmVeiculos::btnCepIndetificacaoClick()
{
    if (!editando())
        return;
    auto& dm = context().dmgeral;
    // `janela` may be unset and may also give no window; both cases end in the same message.
    QDialog* consulta = context().janela ? context().janela(QStringLiteral("TfrmConsulta_Clientes")) : nullptr;
    if (!consulta) {
        dialogs().showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    // The look-up opens on the customer of the vehicle's first service order, when Modificar read one.
    if (qryOS.isActive() && !qryOS.isEmpty())
        shell::globals().codigo_localizar = qryOS.fieldByName(QStringLiteral("id_cliente")).asString();
    (void)shell::ui::mostraModal(*consulta);
    const std::optional<QVariant> id = registers::consultas::ui::clienteAtual(consulta);
    // No choice, a null id or an inactive customer leaves the vehicle's customer as it was.
    if (id && !id->isNull() && clienteAtivo(dm.UniConnection1, *id))
        qryVeiculos.fieldByName(QStringLiteral("id_cliente")).setValue(*id);
    // Done whether or not a customer was taken, so from here on the list offers active customers
    // only.
    reabre(dm.qryClientes, QStringLiteral("select * from clientes where ativo = :ativo order by nome"),
           {{QStringLiteral("ativo"), QStringLiteral("SIM")}});
    dblkcbbCliente->setFocus();
}

void TfrmVeiculos::SpeedButton2Click()
{
    QDialog* consulta = context().janela ? context().janela(QStringLiteral("TfrmConsulta_Produtos")) : nullptr;
    // The null test comes first, so the look-up is never called without a window.
    if (!consulta || !registers::produtos::ui::mostraConsultaProdutos(consulta)) {
        dialogs().showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    // With no current product the boxes keep what they held. Nothing is stored until Adicionar is
    // pressed.
    if (const auto p = registers::produtos::ui::produtoAtual(consulta)) {
        edtCodigo_Prod->setText(p->codigoProduto);
        edtDescricao->setText(p->descricao);
        edtMarca->setText(p->marca);
    }
}

void TfrmVeiculos::Button3Click()
{
    // The brand may be empty; the code and the description may not.
    if (edtCodigo_Prod->text().isEmpty() || edtDescricao->text().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Um produto precisa ser selecionado"));
        return;
    }
    auto& v = qryVeiculos;
    if (!v.isActive() || v.isEmpty())
        return;
    // append() needs an open query, and atualiza() opens it for the current vehicle.
    if (!qryVeiculos_Pecas.isActive())
        atualiza();
    qryVeiculos_Pecas.append();
    // The link to the vehicle is set by hand; it is also what atualiza() filters by when it loads
    // the list.
    qryVeiculos_Pecas.fieldByName(QStringLiteral("id_veiculo")).setValue(v.fieldByName(QStringLiteral("id_veiculo")).value());
    qryVeiculos_Pecas.fieldByName(QStringLiteral("codigo")).setAsString(edtCodigo_Prod->text());
    qryVeiculos_Pecas.fieldByName(QStringLiteral("descricao")).setAsString(edtDescricao->text());
    qryVeiculos_Pecas.fieldByName(QStringLiteral("marca")).setAsString(edtMarca->text());
    qryVeiculos_Pecas.post();
    // Emptying the boxes means a second press asks for a product again instead of adding the same
    // part twice.
    limpaCaixas();
}

void TfrmVeiculos::Button2Click()
{
    // Without a current part there is nothing to ask about. Ok deletes the part at once, with no
    // separate save of the vehicle.
    if (!qryVeiculos_Pecas.isActive() || qryVeiculos_Pecas.isEmpty())
        return;
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        == DialogButton::Ok)
        qryVeiculos_Pecas.del();
}

} // namespace kiv::services::ui
