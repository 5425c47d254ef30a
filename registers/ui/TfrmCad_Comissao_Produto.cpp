#include "registers/ui/TfrmCad_Comissao_Produto.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "registers/ui/TfrmCad_Faixa_Faturamento_Produto.h"
#include "shell/Tdmgeral.h"

#include <QBoxLayout>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kiv::registers::ui {

using namespace platform::ui;

TfrmCad_Comissao_Produto::TfrmCad_Comissao_Produto(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Comissao_Produto"), std::move(context), parent),
      // The ranges live in their window's own dataset, the grid here shows it.
      m_janelaFaixa(std::make_unique<TfrmCad_Faixa_Faturamento_Produto>(this->context(), this))
{
    dsFaixas = new DataSource(this);
    dsFaixas->setDataset(&faixas());
    auto* page = qobject_cast<QBoxLayout*>(tsDetalhe->layout());
    auto* titulo = new QLabel(QStringLiteral("Faixas de Faturamento"), tsDetalhe);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; color: #3e4c59; margin-top: 8px;"));
    dbgrdFaixas = new DbGrid(tsDetalhe);
    dbgrdFaixas->setObjectName(QStringLiteral("dbgrdFaixas"));
    dbgrdFaixas->setReadOnly(true);
    dbgrdFaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdFaixas->setDataSource(dsFaixas);
    dbgrdFaixas->setColumns({{QStringLiteral("valor1"), QStringLiteral("De:"), 100},
                             {QStringLiteral("valor2"), QStringLiteral("Até:"), 100},
                             {QStringLiteral("desconto1"), QStringLiteral("Desconto 1"), 90},
                             {QStringLiteral("comissao1"), QStringLiteral("Comissão 1"), 90},
                             {QStringLiteral("desconto2"), QStringLiteral("Desconto 2"), 90},
                             {QStringLiteral("comissao2"), QStringLiteral("Comissao 2"), 90},
                             {QStringLiteral("desconto3"), QStringLiteral("Desconto 3"), 90},
                             {QStringLiteral("comissao3"), QStringLiteral("Comissão 3"), 90}});
    auto botao = [this](QPushButton*& b, const char* nome, const char* texto, const char* dica) {
        b = new QPushButton(QString::fromUtf8(texto), tsDetalhe);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setFocusPolicy(Qt::NoFocus);
    };
    botao(btnNovoFaixa, "btnNovoFaixa", "&Novo", "Inclui um novo registro");
    botao(btnModificarFaixa, "btnModificarFaixa", "&Modificar", "Coloca o sistema em modo de alteração");
    botao(btnExcluirFaixa, "btnExcluirFaixa", "&Excluir", "Exclui registro selecionado");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNovoFaixa);
    botoes->addWidget(btnModificarFaixa);
    botoes->addWidget(btnExcluirFaixa);
    botoes->addStretch(1);
    // Below the table's editors, in place of the page's closing stretch.
    delete page->takeAt(page->count() - 1);
    page->addWidget(titulo);
    page->addWidget(dbgrdFaixas, 1);
    page->addLayout(botoes);
    connect(btnNovoFaixa, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnNovoFaixaClick(); }); });
    connect(btnModificarFaixa, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { btnModificarFaixaClick(); }); });
    connect(btnExcluirFaixa, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnExcluirFaixaClick(); }); });
    // Leaving the shared commission saves as leaving the maximum discount does.
    onExit(editor(QStringLiteral("COMISSAO_COMPARTILHADA")), [this] {
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
}

TfrmCad_Comissao_Produto::~TfrmCad_Comissao_Produto() = default;

platform::db::Query& TfrmCad_Comissao_Produto::faixas() const
{
    return m_janelaFaixa->query();
}

void TfrmCad_Comissao_Produto::pesq()
{
    platform::db::Query& f = faixas();
    f.close();
    f.setSql(QStringLiteral("select * from comissao_prod_faixas where id_comissao_prod = :id order by valor1"));
    f.setParam(QStringLiteral("id"), query().isEmpty() ? QVariant() : query().fieldByName(QStringLiteral("id_comissao_prod")).value());
    f.open();
    for (const char* campo : {"valor1", "valor2"})
        f.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##0.00"));
    for (const char* campo : {"comissao1", "comissao2", "comissao3", "desconto1", "desconto2", "desconto3"})
        f.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##0.00 %"));
}

void TfrmCad_Comissao_Produto::FormShow()
{
    TfrmCad_Auxiliar::FormShow();
    pesq();
}

void TfrmCad_Comissao_Produto::btnNovoClick()
{
    TfrmCad_Auxiliar::btnNovoClick();
    if (!query().isEditing())
        return;
    query().fieldByName(QStringLiteral("data_cadastro")).setValue(QDate::currentDate());
    faixas().close();
}

void TfrmCad_Comissao_Produto::btnSalvarClick()
{
    if (!query().isEditing())
        return;
    TfrmCad_Auxiliar::btnSalvarClick();
    pesq();
}

void TfrmCad_Comissao_Produto::btnPrimeiroClick()
{
    TfrmCad_Auxiliar::btnPrimeiroClick();
    pesq();
}

void TfrmCad_Comissao_Produto::btnAnteriorClick()
{
    TfrmCad_Auxiliar::btnAnteriorClick();
    pesq();
}

void TfrmCad_Comissao_Produto::btnProximoClick()
{
    TfrmCad_Auxiliar::btnProximoClick();
    pesq();
}

void TfrmCad_Comissao_Produto::btnUltimoClick()
{
    TfrmCad_Auxiliar::btnUltimoClick();
    pesq();
}

void TfrmCad_Comissao_Produto::editaFaixa()
{
    m_janelaFaixa->habilita_navegacao(false);
    m_janelaFaixa->habilita(true);
    if (mostraFaixa)
        mostraFaixa(*m_janelaFaixa);
    else
        m_janelaFaixa->showModal();
    faixas().refresh();
    const bool comFaixas = faixas().isActive() && !faixas().isEmpty();
    if (comFaixas) {
        btnModificarFaixa->setEnabled(true);
        btnExcluirFaixa->setEnabled(true);
    }
}

void TfrmCad_Comissao_Produto::btnNovoFaixaClick()
{
    if (!query().isActive() || query().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Sem comissão selecionada"));
        return;
    }
    faixas().append();
    faixas().fieldByName(QStringLiteral("id_comissao_prod")).setValue(query().fieldByName(QStringLiteral("id_comissao_prod")).value());
    editaFaixa();
}

void TfrmCad_Comissao_Produto::btnModificarFaixaClick()
{
    if (!faixas().isActive() || faixas().isEmpty())
        return;
    faixas().edit();
    editaFaixa();
}

void TfrmCad_Comissao_Produto::btnExcluirFaixaClick()
{
    if (!faixas().isActive() || faixas().isEmpty())
        return;
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar"), MessageIcon::Information,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    faixas().del();
    if (faixas().isEmpty()) {
        btnExcluirFaixa->setEnabled(false);
        btnModificarFaixa->setEnabled(false);
    }
}

} // namespace kiv::registers::ui
