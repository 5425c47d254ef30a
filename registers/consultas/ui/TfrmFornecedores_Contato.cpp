/*
 * Lets the user mark which of a supplier's contacts are to receive something, and returns their
 * e-mails. carrega copies the shared qryFornecedores_Contatos into cdsContatos, a dataset in
 * memory, so the marks never touch the source. Space in the grid flips the mark in envia, and
 * Enter or the button answers Ok. The caller then calls emailsMarcados, which needs cdsContatos
 * still open; Cancel closes it, so the answer is an empty list.
 */
#include "registers/consultas/ui/TfrmFornecedores_Contato.h"

#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kiv::registers::consultas::ui {

using namespace platform::ui;
using platform::db::FieldType;

TfrmFornecedores_Contato::TfrmFornecedores_Contato(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmFornecedores_Contato"),
                     QStringLiteral("Contatos do Fornecedores"), parent)
{
    resize(820, 420);
    cdsContatos.setName(QStringLiteral("cdsContatos"));
    cdsContatos.addField(QStringLiteral("nome"), FieldType::String, 40);
    cdsContatos.addField(QStringLiteral("cargo"), FieldType::String, 40);
    cdsContatos.addField(QStringLiteral("setor"), FieldType::String, 20);
    cdsContatos.addField(QStringLiteral("email"), FieldType::String, 150);
    // Holds the mark, which exists only in this copy; its three characters fit SIM and both
    // spellings of the negative.
    cdsContatos.addField(QStringLiteral("envia"), FieldType::String, 3);

    auto* topo = new QHBoxLayout;
    lblFornecedor = new QLabel(this);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    lblFornecedor->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f2933;"));
    // This hidden label carries the supplier's key as text. btnCad_FornecClick reads it to open
    // the register at that supplier, so the label must stay although nobody sees it.
    lblId_Fornecedor = new QLabel(QStringLiteral("id - nao apagar"), this);
    lblId_Fornecedor->setObjectName(QStringLiteral("lblId_Fornecedor"));
    lblId_Fornecedor->setVisible(false);
    topo->addWidget(lblFornecedor, 1);
    topo->addWidget(lblId_Fornecedor);
    m_layout->addLayout(topo);

    criaGrade(&cdsContatos);
    dbgrd1->setColumns({{QStringLiteral("envia"), QStringLiteral("Envia"), 60},
                        {QStringLiteral("nome"), QStringLiteral("Nome"), 200},
                        {QStringLiteral("cargo"), QStringLiteral("Cargo"), 130},
                        {QStringLiteral("setor"), QStringLiteral("Setor"), 110},
                        {QStringLiteral("email"), QStringLiteral("Email"), 250}});
    dbgrd1->onKeyDown = [this](QKeyEvent& e) { return dbgrd1KeyDown(e); };
    btnCad_Fornec = botao("btnCad_Fornec", QStringLiteral("Cad. Fornec."));
    m_barra->addStretch(1);
    btnEnviar = botao("btnEnviar", QStringLiteral("Enviar"), true);
    btnCancelar = botao("btnCancelar", QStringLiteral("&Cancelar"));
    fimBarra();
    aoClicar(btnEnviar, [this] { btnEnviarClick(); });
    aoClicar(btnCancelar, [this] { btnCancelarClick(); });
    aoClicar(btnCad_Fornec, [this] { btnCad_FornecClick(); });
}

// Rebuilds the copy from the beginning, so marks made earlier are lost. If the source is closed,
// the list is left empty but open.
void TfrmFornecedores_Contato::carrega()
{
    // The dataset is created at first use and again after Cancel has closed it; otherwise it is
    // only emptied.
    if (!cdsContatos.isActive())
        cdsContatos.createDataset();
    cdsContatos.emptyDataset();
    auto& origem = context().dmgeral.qryFornecedores_Contatos;
    if (!origem.isActive())
        return;
    // The walk moves the cursor of a shared dataset, so its place is kept and restored afterwards.
    // Its controls are disabled meanwhile, so that they do not follow every row.
    const platform::db::Bookmark onde = origem.bookmark();
    origem.disableControls();
    for (origem.first(); !origem.eof(); origem.next()) {
        cdsContatos.append();
        for (const char* campo : {"nome", "cargo", "setor", "email"})
            cdsContatos.fieldByName(QString::fromLatin1(campo))
                .setAsString(origem.fieldByName(QString::fromLatin1(campo)).asString().trimmed());
        // Each contact starts unmarked; sending to one takes a deliberate key press.
        cdsContatos.fieldByName(QStringLiteral("envia")).setAsString(QStringLiteral("NAO"));
        cdsContatos.post();
    }
    (void)origem.gotoBookmark(onde);
    origem.enableControls();
    cdsContatos.first();
}

void TfrmFornecedores_Contato::FormShow()
{
    carrega();
}

bool TfrmFornecedores_Contato::dbgrd1KeyDown(QKeyEvent& event)
{
    if (ehEnter(event)) {
        btnEnviarClick();
        return true;
    }
    if (event.key() != Qt::Key_Space)
        return false;
    // With no row to mark, Space is still reported as handled, so the grid does not act on it.
    if (!cdsContatos.isActive() || cdsContatos.isEmpty())
        return true;
    // Pressing Space repeatedly takes a contact from NAO, as carrega wrote it, to SIM, then NÃO,
    // then SIM again. The two negatives differ in spelling, so test for SIM and never for a
    // negative.
    platform::db::Field& envia = cdsContatos.fieldByName(QStringLiteral("envia"));
    cdsContatos.edit();
    // Callers take anything but "SIM" as not marked.
    envia.setAsString(envia.asString() == QLatin1String("SIM") ? QStringLiteral("NÃO") : QStringLiteral("SIM"));
    cdsContatos.post();
    return true;
}

void TfrmFornecedores_Contato::btnEnviarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmFornecedores_Contato::btnCancelarClick()
{
    // The marks go with the dataset, so emailsMarcados returns nothing after Cancel.
    cdsContatos.close();
    setModalResult(ModalResult::Cancel);
}

void TfrmFornecedores_Contato::btnCad_FornecClick()
{
    if (!abreCadastro(QStringLiteral("TfrmCad_Fornecedores"), lblId_Fornecedor->text()))
        return;
    // The source is refreshed before carrega copies it, or the copy would show the contacts as
    // they were before the register opened. Marks already made are lost in the reload.
    auto& contatos = context().dmgeral.qryFornecedores_Contatos;
    if (contatos.isActive())
        contatos.refresh();
    carrega();
    // The supplier's name may have changed in the register too, so the heading is read again; with
    // no supplier at hand the old text stays.
    auto& fornecedores = context().dmgeral.qryFornecedores;
    if (fornecedores.isActive() && !fornecedores.isEmpty())
        lblFornecedor->setText(fornecedores.fieldByName(QStringLiteral("razao_social")).asString().trimmed());
}

// Reads the values by row number, so the grid's cursor stays where it is. With envia at NAO, SIM
// and NÃO in three rows, only the second row's e-mail is returned. A marked contact without an
// e-mail adds an empty string.
QStringList TfrmFornecedores_Contato::emailsMarcados() const
{
    QStringList out;
    if (!cdsContatos.isActive())
        return out;
    const platform::db::Field& envia = cdsContatos.fieldByName(QStringLiteral("envia"));
    const platform::db::Field& email = cdsContatos.fieldByName(QStringLiteral("email"));
    for (int row = 0; row < cdsContatos.recordCount(); ++row) {
        if (cdsContatos.valueAt(row, envia.index()).toString() == QLatin1String("SIM"))
            out.append(cdsContatos.valueAt(row, email.index()).toString());
    }
    return out;
}

} // namespace kiv::registers::consultas::ui
