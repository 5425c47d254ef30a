/*
 * Collects a code and an optional brand for a product copy, checks them and hands them to
 * copiaProduto. The caller names the source with setOrigem before showing the dialog, and FormShow
 * then resets the fields, the modal result and m_novo. btnCopiarClick closes the dialog with Ok
 * only after a completed copy, and any refusal leaves it open for correction. After Ok, the id of
 * the new product is read from novoProduto().
 */
#include "registers/produtos/ui/TfrmCopia_Cad_Produto.h"

#include "platform/db/Transaction.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/LinhasEstoque.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;
using platform::db::Query;

namespace {

const QString kAlerta = QStringLiteral("Alerta");

} // namespace

// Sets up the brand query without opening it. FormShow opens it, so building the dialog reads no
// brands.
TfrmCopia_Cad_Produto::TfrmCopia_Cad_Produto(shell::ui::CadastroContext context, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmCopia_Cad_Produto"));
    setWindowTitle(QStringLiteral("Copia Cadastro Produto"));
    setEnterAsTab(true);
    qryMarcas.setConnection(m_context.dmgeral.UniConnection1);
    // Only brands with ativo = 'SIM' are offered, so a brand of the source that is no longer
    // active can't be picked here.
    qryMarcas.setSql(QStringLiteral("select codigo, marca from marca where ativo = 'SIM' order by marca"));
    auto* grid = new QGridLayout(this);
    lblCodigo = new QLabel(QStringLiteral("Código"), this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    edtCodigo = new Edit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setCharCase(CharCase::Upper);
    edtCodigo->setMaxLength(20);
    grid->addWidget(lblCodigo, 0, 0);
    grid->addWidget(edtCodigo, 1, 0, 1, 2);
    auto* marcas = new DataSource(this);
    marcas->setDataset(&qryMarcas);
    cbbMarca = new DbLookupComboBox(this);
    cbbMarca->setObjectName(QStringLiteral("cbbMarca"));
    cbbMarca->setListSource(marcas);
    // The list shows the brand name but yields codigo, which is why btnCopiarClick can convert the
    // key straight to an integer.
    cbbMarca->setKeyField(QStringLiteral("codigo"));
    cbbMarca->setListField(QStringLiteral("marca"));
    btnMarca = new QToolButton(this);
    btnMarca->setObjectName(QStringLiteral("btnMarca"));
    btnMarca->setText(QStringLiteral("..."));
    grid->addWidget(new QLabel(QStringLiteral("Marca (opcional)"), this), 2, 0);
    grid->addWidget(cbbMarca, 3, 0);
    grid->addWidget(btnMarca, 3, 1);
    auto* botoes = new QHBoxLayout;
    btnCopiar = new QPushButton(QStringLiteral("Copiar"), this);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch(1);
    botoes->addWidget(btnCopiar);
    botoes->addWidget(btnCancelar);
    grid->addLayout(botoes, 4, 0, 1, 2);
    setCancelButton(btnCancelar);
    // Each click goes through guarded, because Qt does not support exceptions escaping from a
    // slot.
    connect(btnCopiar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCopiarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelarClick(); }); });
    // Leaving the brand list copies at once.
    onExit(cbbMarca, [this] { guarded(this, [this] { btnCopiarClick(); }); });
    connect(btnMarca, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnMarcaClick(); }); });
    resize(420, 170);
}

// Stores the two ids without reading the database. FormShow leaves them alone, so showing the
// dialog again copies from the same source until this is called with another one.
void TfrmCopia_Cad_Produto::setOrigem(int idProduto, int marcaSelecionada)
{
    m_origem = idProduto;
    m_marcaSelecionada = marcaSelecionada;
}

void TfrmCopia_Cad_Produto::FormShow()
{
    // Clears the result and the new id of an earlier showing, so a cancelled second use can't
    // report the product made by the first.
    setModalResult(ModalResult::None);
    m_novo = 0;
    // Closing before opening runs the query again, so brands registered since the last showing
    // appear in the list.
    qryMarcas.close();
    qryMarcas.open();
    cbbMarca->reload();
    // A null key means that no brand was chosen. btnCopiarClick tests for exactly this and then
    // leaves c.marca at its default.
    cbbMarca->setKeyValue(QVariant());
    Query empresa(m_context.dmgeral.UniConnection1, QStringLiteral("select * from empresa order by 1 limit 1"));
    empresa.open();
    // Automatic numbering is on only when the first company row has the field and its trimmed text
    // is exactly SIM. A padded "SIM " counts, while "sim", an empty table or an absent field means
    // manual entry.
    const platform::db::Field* f = empresa.isEmpty() ? nullptr : empresa.findField(QStringLiteral("autonumera"));
    const bool autonumera = f && f->asString().trimmed() == QStringLiteral("SIM");
    edtCodigo->clear();
    edtCodigo->setEnabled(!autonumera);
    lblCodigo->setEnabled(!autonumera);
    if (autonumera) {
        // A proposal: the copy checks the code again under the numbering lock.
        platform::db::Transaction tr(m_context.dmgeral.UniConnection1);
        edtCodigo->setText(proximoCodigoProduto(m_context.dmgeral.UniConnection1));
        // Ends the transaction without committing, so showing the dialog saves nothing that the
        // proposal did inside it.
        tr.rollback();
    } else {
        edtCodigo->setFocus();
    }
}

// Runs from the Copiar button and also when focus leaves the brand list. Every early return keeps
// the modal result at None.
void TfrmCopia_Cad_Produto::btnCopiarClick()
{
    CopiaProduto c;
    c.idOrigem = m_origem;
    // Trimming and upper-casing come before both the check and the copy, so the same value is
    // compared and stored: " ab12 " becomes "AB12". A code made only of spaces becomes empty and
    // is refused below.
    c.codigo = edtCodigo->text().trimmed().toUpper();
    c.marcaSelecionada = m_marcaSelecionada;
    if (const QVariant marca = cbbMarca->keyValue(); !marca.isNull())
        c.marca = marca.toInt();
    if (c.codigo.isEmpty()) {
        m_context.dialogs.alert(kAlerta, QStringLiteral("Precisa de um código do produto"));
        return;
    }
    // An early check that spares the user the image question when the code is taken. It reserves
    // nothing, so copiaProduto can still answer CodigoExiste if another session stores the code
    // meanwhile.
    Query existe(m_context.dmgeral.UniConnection1,
                 QStringLiteral("select 1 from produtos where codigo_produto = :codigo limit 1"));
    existe.setParam(QStringLiteral("codigo"), c.codigo);
    existe.open();
    if (!existe.isEmpty()) {
        m_context.dialogs.alert(kAlerta, QStringLiteral("Este código já existe em um produto"));
        return;
    }
    // Asked before anything is written, so the copy is stored whole in one transaction.
    c.clonaImagens = m_context.dialogs.askYesNo(kAlerta, QStringLiteral("Deseja clonar as imagens?"));
    // m_novo is passed by address to receive the new id. A value added to ResultadoCopia needs its
    // own case here, otherwise it would drop out of the switch and close the dialog with Ok.
    switch (copiaProduto(m_context.dmgeral.UniConnection1, c, &m_novo)) {
    case ResultadoCopia::CodigoVazio:
        m_context.dialogs.alert(kAlerta, QStringLiteral("Precisa de um código do produto"));
        return;
    case ResultadoCopia::CodigoExiste:
        m_context.dialogs.alert(kAlerta, QStringLiteral("Este código já existe em um produto"));
        return;
    case ResultadoCopia::Copiado:
        break;
    }
    setModalResult(ModalResult::Ok);
}

void TfrmCopia_Cad_Produto::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

// A missing opener function and an opener that returns null both leave w null and end in the same
// message, so cadastraDaLista is reached only with a real window.
void TfrmCopia_Cad_Produto::btnMarcaClick()
{
    auto* w = m_context.janela ? m_context.janela(QStringLiteral("TfrmCad_Marca")) : nullptr;
    if (!w) {
        m_context.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    (void)shell::ui::cadastraDaLista(*w, *cbbMarca);
}

} // namespace kiv::registers::produtos::ui
