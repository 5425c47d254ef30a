/*
 * Edits a customer's delivery addresses and helps fill them in from a CEP. Leaving the CEP field,
 * or choosing one in the lookup window, copies the address into the dataset row, and the IBGE
 * municipality code is then worked out from the state and city of that same row. The code can also
 * be looked up again by button. Leaving the reference point starts the save, which insists on the
 * required columns before the base class stores the row. The window closes once the dataset has
 * left edit state.
 */
#include "registers/clientes/ui/TfrmCad_Clientes_Entrega.h"

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/clientes/ClientesRegras.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/SatelitesFicha.h"
#include "registers/consultas/ui/JanelaConsulta.h"
#include "shell/Cep.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QTabWidget>
#include <QToolButton>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;
using platform::db::DatasetState;

namespace {
// The delivery rows name their address columns in capitals.
const shell::CamposEndereco kCamposEntrega {QStringLiteral("CEP"), QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"),
                                            QStringLiteral("CIDADE"), QStringLiteral("UF")};
}

TfrmCad_Clientes_Entrega::TfrmCad_Clientes_Entrega(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Clientes_Entrega"));
    setWindowTitle(QStringLiteral("Cadastro de Endereços de Entrega"));
    dsTabela->setDataset(&DadosClientes::de(this->context().dmgeral).qryClientes_entrega);

    FichaSatelite ficha(tsDetalhe, dsTabela, QStringLiteral("Endereço de entrega"));
    edtCep = ficha.campo<DbEdit>("edtCep", "CEP", QStringLiteral("CEP"), 0, 0);
    edtCep->setEditMask(QStringLiteral("99999-999;0;_"));
    btnCep = new QToolButton(ficha.box());
    btnCep->setObjectName(QStringLiteral("btnCep"));
    btnCep->setText(QStringLiteral("..."));
    btnCep->setToolTip(QStringLiteral("Pesquisar CEP"));
    ficha.adiciona(btnCep, 0, 1);
    edtEndereco = ficha.campo<DbEdit>("edtEndereco", "ENDERECO", QStringLiteral("Endereço"), 1, 0, 3);
    edtNumero = ficha.campo<DbEdit>("edtNumero", "NUMERO", QStringLiteral("Número"), 2, 0);
    edtNumero->setDigitsOnly(true);
    edtComplemento = ficha.campo<DbEdit>("edtComplemento", "COMPLEMENTO", QStringLiteral("Complemento"), 2, 1, 2);
    edtBairro = ficha.campo<DbEdit>("edtBairro", "BAIRRO", QStringLiteral("Bairro"), 3, 0, 3);
    edtCidade = ficha.campo<DbEdit>("edtCidade", "CIDADE", QStringLiteral("Cidade"), 4, 0, 2);
    cbbUf = ficha.campo<DbComboBox>("cbbUf", "UF", QStringLiteral("UF"), 4, 2);
    cbbUf->addItems(ufs());
    edtCodigo_Municipio_Ibge
        = ficha.campo<DbEdit>("edtCodigo_Municipio_Ibge", "CODIGO_MUNICIPIO_IBGE", QStringLiteral("Código IBGE"), 5, 0);
    btnIbge = new QToolButton(ficha.box());
    btnIbge->setObjectName(QStringLiteral("btnIbge"));
    btnIbge->setText(QStringLiteral("IBGE"));
    ficha.adiciona(btnIbge, 5, 1);
    edtTelefone1 = ficha.campo<DbEdit>("edtTelefone1", "TELEFONE1", QStringLiteral("Telefone 1"), 6, 0);
    edtTelefone2 = ficha.campo<DbEdit>("edtTelefone2", "TELEFONE2", QStringLiteral("Telefone 2"), 6, 1);
    edtFax = ficha.campo<DbEdit>("edtFax", "FAX", QStringLiteral("Celular"), 6, 2);
    edtReferencia = ficha.campo<DbEdit>("edtReferencia", "referencia", QStringLiteral("PONTO DE REFERÊNCIA"), 7, 0, 3);
    setTag(edtReferencia, 1);
    for (DbEdit* e : {edtEndereco, edtComplemento, edtBairro, edtCidade, edtReferencia})
        e->setCharCase(CharCase::Upper);
    // Each handler captures the pointer e by value, since the loop variable no longer exists when
    // the focus events arrive.
    for (DbEdit* e : {edtTelefone1, edtTelefone2, edtFax}) {
        e->setDigitsOnly(true);
        // Typed as digits; shown with the mask that fits their count.
        onEnter(e, [e] { e->setEditMask(QString()); });
        // The mask is chosen on leaving, from the value as it then stands, so a number that
        // changed length gets a matching mask.
        onExit(e, [e] { e->setEditMask(shell::mascara_telefone(e->value())); });
    }
    ficha.estica(0);
    ficha.estica(1);
    ficha.estica(2);

    onExit(edtCep, [this] { edtCepExit(); });
    onExit(edtReferencia, [this] { edtReferenciaExit(); });
    // Qt does not support exceptions escaping from a slot, so both clicks run their handlers
    // inside guarded.
    connect(btnCep, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnCepClick(); }); });
    connect(btnIbge, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnIbgeClick(); }); });

    dbgrdDBGrd1->setColumns({{QStringLiteral("CEP"), QStringLiteral("CEP"), 90},
                             {QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), 280},
                             {QStringLiteral("NUMERO"), QStringLiteral("Número"), 70},
                             {QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 170},
                             {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 170},
                             {QStringLiteral("UF"), QStringLiteral("UF"), 40}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
}

void TfrmCad_Clientes_Entrega::FormShow()
{
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_entrega;
    if (q.isActive())
        q.fieldByName(QStringLiteral("referencia")).setDisplayLabel(QStringLiteral("PONTO DE REFERÊNCIA"));
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Clientes_Entrega::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    // The two lookup buttons write into the row, so they are switched together with the fields.
    btnCep->setEnabled(valor);
    btnIbge->setEnabled(valor);
}

QString TfrmCad_Clientes_Entrega::codigoIbge(const QString& uf, const QString& cidade)
{
    QString codigo;
    // The result comes back through codigo, which starts empty; callers therefore see an empty
    // string when the search supplies no code. The last argument hands the search a municipality
    // lookup built from this window's context.
    shell::busca_codigo_ibge(context().dmgeral, uf, cidade, codigo, consultas::ui::consultaMunicipio(context()));
    return codigo;
}

QString TfrmCad_Clientes_Entrega::codigoIbgeEntrega()
{
    // State and city are read from the dataset row, not from the editors, so an address lookup
    // must have written them before this is called.
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_entrega;
    return codigoIbge(q.fieldByName(QStringLiteral("UF")).asString().trimmed(),
                      q.fieldByName(QStringLiteral("CIDADE")).asString().trimmed());
}


void TfrmCad_Clientes_Entrega::edtCepExit()
{
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_entrega;
    // The lookup overwrites address columns, so it runs only on a row open for editing.
    if (!q.isActive() || !q.isEditing())
        return;
    // The order matters: preencheEndereco first fills city and state, and only then can the code
    // be derived from them. If it reports false, the existing IBGE code is left alone.
    if (shell::preencheEndereco(context().dmgeral.UniConnection1, q.fieldByName(QStringLiteral("CEP")).asString().trimmed(),
                                q, kCamposEntrega, shell::ValorCep::AparadoNoTamanho))
        q.fieldByName(QStringLiteral("CODIGO_MUNICIPIO_IBGE")).setAsString(codigoIbgeEntrega());
    // The focus moves on to the address whether or not the CEP was found, so the user can type it
    // by hand.
    edtEndereco->setFocus();
}

void TfrmCad_Clientes_Entrega::btnCepClick()
{
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_entrega;
    if (!q.isEditing())
        return;
    // The window factory may be unset, or may return null for this name; both cases end in the
    // same message and leave the row unchanged.
    QDialog* janela = context().janela ? context().janela(QStringLiteral("TfrmConsulta_CEP")) : nullptr;
    if (!janela) {
        dialogs().showMessage(QString::fromUtf8(consultas::ui::kJanelaIndisponivel));
        return;
    }
    (void)shell::ui::mostraModal(*janela);
    // The UF stays the one shown in the window.
    if (shell::copiaCepConsultado(context().dmgeral.qryCep, q, kCamposEntrega, shell::ValorCep::AparadoNoTamanho))
        q.fieldByName(QStringLiteral("CODIGO_MUNICIPIO_IBGE")).setAsString(codigoIbgeEntrega());
}

void TfrmCad_Clientes_Entrega::btnIbgeClick()
{
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_entrega;
    if (!q.isEditing())
        return;
    const QString codigo = codigoIbgeEntrega();
    // The result is written even when empty, so a code belonging to a previous city does not
    // remain. The required-field check then blocks the save until a code is supplied.
    q.fieldByName(QStringLiteral("CODIGO_MUNICIPIO_IBGE")).setAsString(codigo);
    if (codigo.isEmpty())
        shell::exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Município não cadastrado"), false);
}

void TfrmCad_Clientes_Entrega::edtReferenciaExit()
{
    // This is the last field of the form, so leaving it stores the row, but only when there is an
    // edit in progress.
    if (DadosClientes::de(context().dmgeral).qryClientes_entrega.isEditing())
        btnSalvarClick();
}

void TfrmCad_Clientes_Entrega::btnSalvarClick()
{
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_entrega;
    if (!q.isEditing())
        return;
    // Pairs each required column with the editor that should receive the focus. The array order is
    // the order of checking. Complement, phones and reference point are not in it and may stay
    // blank.
    const std::pair<const char*, QWidget*> obrigatorios[] = {
        {"CEP", edtCep}, {"ENDERECO", edtEndereco}, {"NUMERO", edtNumero}, {"BAIRRO", edtBairro},
        {"CODIGO_MUNICIPIO_IBGE", edtCodigo_Municipio_Ibge}, {"CIDADE", edtCidade}, {"UF", cbbUf}};
    for (const auto& [campo, editor] : obrigatorios) {
        // Values made only of spaces count as blank. The first blank column ends the save: with
        // NUMERO and BAIRRO both missing, only NUMERO is reported, and BAIRRO comes up at the next
        // attempt.
        if (q.fieldByName(QString::fromLatin1(campo)).asString().trimmed().isEmpty()) {
            shell::exibe_alerta(dialogs(), QStringLiteral("Alerta"),
                                QStringLiteral("O preenchimento deste campo é obrigatório"), false);
            // The detail page has to be in front before the editor on it can usefully take the
            // focus.
            pgcOpcoes->setCurrentWidget(tsDetalhe);
            editor->setFocus();
            return;
        }
    }
    TfrmCad_Modelo::btnSalvarClick();
    // Still being in edit state means the base did not store the row, so the window stays open
    // with the typed address.
    if (q.isActive() && !q.isEditing())
        close();
}

void TfrmCad_Clientes_Entrega::btnCancelaClick()
{
    TfrmCad_Modelo::btnCancelaClick();
    // The window closes only if the base really ended the edit.
    if (!DadosClientes::de(context().dmgeral).qryClientes_entrega.isEditing())
        close();
}

} // namespace kiv::registers::clientes::ui
