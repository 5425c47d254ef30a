/*
 * Binds the shared commission window to service commissions, with the ranges held in a data module
 * dataset that the range window also uses. Each reading goes through leFaixas(), which reopens the
 * dataset for the current commission and sets the edit and delete buttons to match. Adding or
 * modifying a range leads to editaFaixa(), which creates the range window on first use, drops
 * whatever it left unsaved and reads the ranges again.
 */
#include "registers/ui/TfrmCad_Comissao_Servico.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "registers/ui/TfrmCad_Faixa_Faturamento_Servicos.h"
#include "shell/Tdmgeral.h"

#include <QDate>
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

// The base constructor receives this by reference; as a namespace constant it outlives the windows
// that use it. The query is given as a pointer to a data module member, so the descriptor itself
// is tied to no particular module instance.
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
    : TfrmCad_Comissao(kDescritor, std::move(context), parent)
{
    montaFaixas("Comissão 2");
}

TfrmCad_Comissao_Servico::~TfrmCad_Comissao_Servico() = default;

// The descriptor of the service range window names this same dataset, so a row put in edit here is
// the row its editors show.
platform::db::Query& TfrmCad_Comissao_Servico::faixas() const
{
    return context().dmgeral.qryComissao_Serv_faixas;
}

// With no commission row the key is null and the query returns no rows, which also turns both
// buttons off. The ordering is a suffix to the SQL: true adds "order by valor1", false leaves the
// order to the database.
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
    formataFaixas(f);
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
    // Skipped while the commission query is closed; the ranges are then read by the first save or
    // move.
    if (query().isActive())
        leFaixas(false);
}

void TfrmCad_Comissao_Servico::btnModificarClick()
{
    TfrmCad_Auxiliar::btnModificarClick();
    // Stamps today's date only if the inherited action did enter edit, since a refused edit leaves
    // nothing to write to.
    if (query().isEditing())
        query().fieldByName(QStringLiteral("data_cadastro")).setValue(QDate::currentDate());
}

void TfrmCad_Comissao_Servico::editaFaixa()
{
    // Built once and kept, so later edits reuse the same window. The context is copied first
    // because the constructor takes it by value and this window still needs its own.
    if (!m_janelaFaixa) {
        shell::ui::CadastroContext ctx = context();
        m_janelaFaixa = std::make_unique<TfrmCad_Faixa_Faturamento_Servicos>(std::move(ctx), this);
    }
    abreFaixa(*m_janelaFaixa, mostraFaixa ? std::function<void()>([this] { mostraFaixa(*m_janelaFaixa); }) : nullptr);
    // A band left unsaved by the band window is not kept half-typed.
    if (faixas().isEditing())
        faixas().cancel();
    // A full re-read puts a new or changed range in its place by valor1 and updates both buttons.
    pesq();
}

void TfrmCad_Comissao_Servico::btnNovoFaixaClick()
{
    // A commission still being inserted is refused as well: its row is not saved yet, so a range
    // would point to a commission the table does not hold.
    if (!query().isActive() || query().isEmpty() || query().state() == platform::db::DatasetState::Insert) {
        dialogs().showMessage(QStringLiteral("Sem comissão selecionada"));
        return;
    }
    // btnNovoClick() closes the ranges, so they may still be closed here, and a row can only be
    // appended to an open dataset.
    if (!faixas().isActive())
        pesq();
    faixas().append();
    faixas().fieldByName(QStringLiteral("id_comissao_serv"))
        .setValue(query().fieldByName(QStringLiteral("id_comissao_serv")).value());
    editaFaixa();
}

} // namespace kiv::registers::ui
