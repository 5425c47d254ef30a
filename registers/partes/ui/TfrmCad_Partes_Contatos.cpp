/*
 * Runs the entry window for a single contact person over whichever contacts dataset the variant
 * points to inside the shared data module. The constructor makes the grid and the name editor; the
 * phones and e-mail come from criaTelefones, which a descendant calls from its own constructor.
 * Saving closes the window once the dataset has left editing, and leaving the e-mail editor
 * triggers that same save.
 */
#include "registers/partes/ui/TfrmCad_Partes_Contatos.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Edit.h"
#include "registers/partes/ui/Partes.h"
#include "shell/Tdmgeral.h"

#include <QGridLayout>
#include <QTabWidget>

namespace kiv::registers::partes::ui {

using namespace platform::ui;

TfrmCad_Partes_Contatos::TfrmCad_Partes_Contatos(VarianteContatos variante, shell::ui::CadastroContext context,
                                                 QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), m_variante(std::move(variante))
{
    setWindowTitle(m_variante.titulo);
    resize(640, 420);
    // The context parameter has been moved into the base, so this-> reaches the method and not the
    // emptied parameter. The member pointer then picks the query out of the data module.
    dsTabela->setDataset(&(this->context().dmgeral.*m_variante.contatos));
    m_grade = new QGridLayout(tsDetalhe);
    m_grade->setContentsMargins(16, 12, 16, 12);
    m_grade->setHorizontalSpacing(12);
    m_grade->setVerticalSpacing(2);
    dbedtNOME = editor(tsDetalhe, dsTabela, "dbedtNOME", "nome");
    dbedtNOME->setMaxLength(25);
    setTag(dbedtNOME, 1);
}

void TfrmCad_Partes_Contatos::criaTelefones()
{
    // The editors come back in the order of this list, which the indexes 0 to 2 below rely on.
    const auto contatos = editores(tsDetalhe, dsTabela,
                                   {{"dbedtTELEFONE1", "telefone1", 0, CharCase::Normal},
                                    {"dbedtTELEFONE2", "telefone2", 0, CharCase::Normal},
                                    {"dbedtEMAIL", "email", 40, CharCase::Lower}});
    dbedtTELEFONE1 = contatos[0];
    dbedtTELEFONE2 = contatos[1];
    dbedtEMAIL = contatos[2];
    poe(m_grade, 0, 0, QStringLiteral("Contato"), dbedtNOME, 2);
    poe(m_grade, 2, 0, QStringLiteral("Fone 1"), dbedtTELEFONE1);
    poe(m_grade, 2, 1, QStringLiteral("Fone 2"), dbedtTELEFONE2);
    poe(m_grade, 3, 0, QStringLiteral("E-Mail"), dbedtEMAIL, 2);
    m_grade->setRowStretch(8, 1);
    onExit(dbedtEMAIL, [this] { dbedtEMAILExit(); });
}

void TfrmCad_Partes_Contatos::mascaraTelefones(platform::db::Dataset& contatos, const QString& mascara)
{
    if (!contatos.isActive())
        return;
    for (const char* campo : {"telefone1", "telefone2"}) {
        // A dataset without one of the columns is passed over.
        if (platform::db::Field* f = contatos.findField(QString::fromLatin1(campo)))
            f->setEditMask(mascara);
    }
}

void TfrmCad_Partes_Contatos::FormShow()
{
    mascaraTelefones(context().dmgeral.*m_variante.contatos, m_variante.mascaraTelefone);
    // Runs under the code its owner set.
    TfrmCad_Modelo::FormShow();
    // Comes after the base's FormShow so that its setting is the last one.
    habilita(true);
}

void TfrmCad_Partes_Contatos::mostraFicha()
{
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    dbedtNOME->setFocus(Qt::OtherFocusReason);
}

void TfrmCad_Partes_Contatos::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    const auto& dono = context().dmgeral.*m_variante.dono;
    // With the owner closed or empty, the key is left as the base's New set it.
    if (dono.isActive() && !dono.isEmpty())
        ds->fieldByName(m_variante.chaveDono).setValue(dono.fieldByName(QStringLiteral("codigo")).value());
    mostraFicha();
}

void TfrmCad_Partes_Contatos::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    mostraFicha();
}

void TfrmCad_Partes_Contatos::btnSalvarClick()
{
    platform::db::Dataset* ds = tabela();
    // Nothing is being edited, so there is nothing to save and the window stays open.
    if (!ds || !ds->isEditing())
        return;
    TfrmCad_Modelo::btnSalvarClick();
    // A dataset still in editing after the base's save keeps the window open with what was typed.
    if (!ds->isEditing())
        close();
}

void TfrmCad_Partes_Contatos::dbedtEMAILExit()
{
    btnSalvarClick();
}

void TfrmCad_Partes_Contatos::edtPesquisaChange()
{
    filtro_pesquisa = filtroLike(QStringLiteral("nome"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
}

} // namespace kiv::registers::partes::ui
