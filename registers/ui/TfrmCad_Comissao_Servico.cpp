#include "registers/ui/TfrmCad_Comissao_Servico.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/ui/TfrmCad_Faixa_Faturamento_Servicos.h"
#include "shell/Tdmgeral.h"

#include <QBoxLayout>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kiv::registers::ui {

using namespace platform::ui;

namespace {

constexpr CampoAuxiliar kComissaoServ[] = {
    {"id_comissao_serv", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 30, true},
    {"data_cadastro", "Data Cadastro", Editor::Chave, 10, true},
    {"desconto", "Desconto Máximo", Editor::Numero, 8, true, "", "", "##0.00 %"},
};
constexpr ColunaAuxiliar kComissaoServGrade[] = {
    {"id_comissao_serv", "Código", 60, false}, {"descricao", "Descrição", 260}, {"data_cadastro", "Dt.Cadastro", 100},
    {"desconto", "Desconto Máximo", 120}};

constexpr DescritorAuxiliar kDescritor {.classe = "TfrmCad_Comissao_Servico",
                                        .titulo = "Manutenção de Tabela Auxiliar - Comissão de Serviço",
                                        .codigo = "A2750",
                                        .tabela = "comissao_serv",
                                        .query = &shell::Tdmgeral::qryComissao_Serv,
                                        .ordenacao = "descricao",
                                        .escondeCodigo = true,
                                        .foco = "descricao",
                                        .gravaAoSair = "desconto",
                                        .campos = kComissaoServ,
                                        .colunas = kComissaoServGrade};

} // namespace

TfrmCad_Comissao_Servico::TfrmCad_Comissao_Servico(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(kDescritor, std::move(context), parent)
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
                             {QStringLiteral("comissao2"), QStringLiteral("Comissão 2"), 90},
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
}

TfrmCad_Comissao_Servico::~TfrmCad_Comissao_Servico() = default;

platform::db::Query& TfrmCad_Comissao_Servico::faixas() const
{
    return context().dmgeral.qryComissao_Serv_faixas;
}

void TfrmCad_Comissao_Servico::leFaixas(bool ordenadas)
{
    platform::db::Query& f = faixas();
    f.close();
    f.setSql(QStringLiteral("select * from comissao_serv_faixas where id_comissao_serv = :codigo")
             + (ordenadas ? QStringLiteral(" order by valor1") : QString()));
    f.setParam(QStringLiteral("codigo"),
               query().isActive() && !query().isEmpty() ? query().fieldByName(QStringLiteral("id_comissao_serv")).value()
                                                         : QVariant());
    f.open();
    for (const char* campo : {"valor1", "valor2"})
        f.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##0.00"));
    for (const char* campo : {"comissao1", "comissao2", "comissao3", "desconto1", "desconto2", "desconto3"})
        f.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##0.00 %"));
    const bool comFaixas = !f.isEmpty();
    btnModificarFaixa->setEnabled(comFaixas);
    btnExcluirFaixa->setEnabled(comFaixas);
}

void TfrmCad_Comissao_Servico::pesq()
{
    leFaixas(true);
}

void TfrmCad_Comissao_Servico::FormShow()
{
    TfrmCad_Auxiliar::FormShow();
    if (query().isActive())
        leFaixas(false);
}

void TfrmCad_Comissao_Servico::btnNovoClick()
{
    TfrmCad_Auxiliar::btnNovoClick();
    if (!query().isEditing())
        return;
    query().fieldByName(QStringLiteral("data_cadastro")).setValue(QDate::currentDate());
    // A new table has no bands until it is saved and has its key.
    faixas().close();
}

void TfrmCad_Comissao_Servico::btnModificarClick()
{
    TfrmCad_Auxiliar::btnModificarClick();
    if (query().isEditing())
        query().fieldByName(QStringLiteral("data_cadastro")).setValue(QDate::currentDate());
}

void TfrmCad_Comissao_Servico::btnSalvarClick()
{
    if (!query().isEditing())
        return;
    TfrmCad_Auxiliar::btnSalvarClick();
    pesq();
}

void TfrmCad_Comissao_Servico::btnPrimeiroClick()
{
    TfrmCad_Auxiliar::btnPrimeiroClick();
    pesq();
}

void TfrmCad_Comissao_Servico::btnAnteriorClick()
{
    TfrmCad_Auxiliar::btnAnteriorClick();
    pesq();
}

void TfrmCad_Comissao_Servico::btnProximoClick()
{
    TfrmCad_Auxiliar::btnProximoClick();
    pesq();
}

void TfrmCad_Comissao_Servico::btnUltimoClick()
{
    TfrmCad_Auxiliar::btnUltimoClick();
    pesq();
}

void TfrmCad_Comissao_Servico::editaFaixa()
{
    if (!m_janelaFaixa) {
        shell::ui::CadastroContext ctx = context();
        m_janelaFaixa = std::make_unique<TfrmCad_Faixa_Faturamento_Servicos>(std::move(ctx), this);
    }
    m_janelaFaixa->habilita_navegacao(false);
    m_janelaFaixa->habilita(true);
    if (mostraFaixa)
        mostraFaixa(*m_janelaFaixa);
    else
        m_janelaFaixa->showModal();
    // A band left unsaved by the band window is not kept half-typed.
    if (faixas().isEditing())
        faixas().cancel();
    pesq();
}

void TfrmCad_Comissao_Servico::btnNovoFaixaClick()
{
    if (!query().isActive() || query().isEmpty() || query().state() == platform::db::DatasetState::Insert) {
        dialogs().showMessage(QStringLiteral("Sem comissão selecionada"));
        return;
    }
    if (!faixas().isActive())
        pesq();
    faixas().append();
    faixas().fieldByName(QStringLiteral("id_comissao_serv"))
        .setValue(query().fieldByName(QStringLiteral("id_comissao_serv")).value());
    editaFaixa();
}

void TfrmCad_Comissao_Servico::btnModificarFaixaClick()
{
    if (!faixas().isActive() || faixas().isEmpty())
        return;
    faixas().edit();
    editaFaixa();
}

void TfrmCad_Comissao_Servico::btnExcluirFaixaClick()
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
