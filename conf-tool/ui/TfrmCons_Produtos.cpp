/*
 * Lists the products with an active stock row, narrows them by description and reports the chosen
 * one by id. FormShow loads qryProdutos once per show; btnFiltrarClick then filters the loaded
 * rows without going back to the database. The open state of the query carries the outcome:
 * Selecionar leaves it on the current row, while btnFecharClick closes it, and produtoEscolhido()
 * reads the answer from there.
 */
#include "conf-tool/ui/TfrmCons_Produtos.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "shell/ui/JanelaConsulta.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::ModalResult;

TfrmCons_Produtos::TfrmCons_Produtos(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    const shell::ui::MolduraConsulta moldura = shell::ui::montaMolduraConsulta(
        *this, QStringLiteral("frmCons_Produtos"), QStringLiteral("Consulta Produtos"), 640, 460);
    setEnterAsTab(true);
    edtDescricao = new platform::ui::Edit(moldura.box);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setCharCase(platform::ui::CharCase::Upper);
    btnFiltrar = botao(moldura.box, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"), [this] { btnFiltrarClick(); });
    moldura.grid->addWidget(new QLabel(QStringLiteral("Descrição"), moldura.box), 0, 0);
    moldura.grid->addWidget(edtDescricao, 1, 0);
    moldura.grid->addWidget(btnFiltrar, 1, 1);
    moldura.layout->addWidget(moldura.box);
    const shell::ui::GradeConsulta grade = shell::ui::criaGradeConsulta(*this, moldura.layout, &m_ctx.dm.qryProdutos,
                                                                         QStringLiteral("dsProdutos"), QStringLiteral("dbgrd1"));
    dbgrd1 = grade.grade;
    dbgrd1->setColumns({{QStringLiteral("codigo_produto"), QStringLiteral("Codigo"), 110},
                        {QStringLiteral("descricao"), QStringLiteral("Descrição"), 420}});
    btnSelecionar = botao(this, QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar"),
                          [this] { setModalResult(ModalResult::Ok); });
    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), [this] { btnFecharClick(); });
    shell::ui::adicionaRodapeConsulta(moldura.layout, {btnSelecionar, btnFechar});
}

void TfrmCons_Produtos::FormShow()
{
    auto& q = m_ctx.dm.qryProdutos;
    q.close();
    // The condition on e.ativo also drops products without a stock row: the left join gives them a
    // null ativo, which never equals 'SIM'.
    q.setSql(QStringLiteral("select * from produtos as p\nleft join estoque as e on e.codigo=p.id_produto\n"
                            "where e.ativo= :ativo"));
    q.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    q.setReadOnly(true);
    // The query outlives this window, so a filter left from an earlier use is switched off before
    // the full list is opened.
    q.setFiltered(false);
    q.open();
    dbgrd1->reload();
}

void TfrmCons_Produtos::btnFiltrarClick()
{
    auto& q = m_ctx.dm.qryProdutos;
    // Without an open query there are no rows to filter.
    if (!q.isActive())
        return;
    const QString texto = edtDescricao->text();
    // Switched off first: an empty text then simply shows the whole list, and a new text gets its
    // handler installed before filtering starts again.
    q.setFiltered(false);
    if (!texto.isEmpty()) {
        // The text is captured by value because the handler stays in the query after this method
        // has returned. It matches anywhere and ignores case: "CABO" accepts "Mini cabo 2m".
        q.onFilterRecord = [texto](platform::db::Dataset& d, bool& aceita) {
            aceita = d.fieldByName(QStringLiteral("descricao")).asString().contains(texto, Qt::CaseInsensitive);
        };
        q.setFiltered(true);
    }
    dbgrd1->reload();
    dbgrd1->setFocus();
}

void TfrmCons_Produtos::btnFecharClick()
{
    // Closing the query is what makes produtoEscolhido() return 0 afterwards; the Cancel result
    // alone would leave a product current.
    m_ctx.dm.qryProdutos.close();
    setModalResult(ModalResult::Cancel);
}

// Goes by the query alone and not by the modal result, so 0 stands for "no product" and a caller
// must not use it as an id.
int TfrmCons_Produtos::produtoEscolhido() const
{
    const auto& q = m_ctx.dm.qryProdutos;
    if (!q.isActive() || q.isEmpty())
        return 0;
    return q.fieldByName(QStringLiteral("id_produto")).asInteger();
}

} // namespace kiv::conf_tool::ui
