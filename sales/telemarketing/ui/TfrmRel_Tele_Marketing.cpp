/*
 * Collects the choices for three telemarketing reports and builds the chosen one. Each time the
 * dialog is shown, prepara resets the dates and refills the combos, with a seller list that
 * depends on the master permission. visualizar checks the seller, then passes tipoRelatorio and
 * filtro to RelatorioTeleMarketing and hands the result to the mostraReport callback. The radio
 * buttons decide both the report number and whether customer and type count.
 */
#include "sales/telemarketing/ui/TfrmRel_Tele_Marketing.h"

#include "sales/telefone/ui/GradeLinhas.h"
#include "sales/telemarketing/RelatoriosTeleMarketing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kiv::sales::telemarketing::ui {

TfrmRel_Tele_Marketing::TfrmRel_Tele_Marketing(ServicosTelemarketing s, QWidget* parent) : QDialog(parent), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmRel_Tele_Marketing"));
    setWindowTitle(QStringLiteral("Relatório TeleMarketing"));
    auto* f = new QFormLayout(this);
    cbbVendedor = new QComboBox(this);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    cbbClientes = new QComboBox(this);
    cbbClientes->setObjectName(QStringLiteral("cbbClientes"));
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    f->addRow(QStringLiteral("Vendedor"), cbbVendedor);
    f->addRow(QStringLiteral("Clientes"), cbbClientes);
    f->addRow(QStringLiteral("Tipo"), cbbTipo);
    rdbUltimas = new QRadioButton(QStringLiteral("Relatórios de últimas ligações"), this);
    rdbUltimas->setObjectName(QStringLiteral("rdbUltimas"));
    rdbProdutividade = new QRadioButton(QStringLiteral("Relatórios de Produtividade"), this);
    rdbProdutividade->setObjectName(QStringLiteral("rdbProdutividade"));
    rdbVendasLigacoes = new QRadioButton(QStringLiteral("Retatório de Vendas/Ligações"), this);
    rdbVendasLigacoes->setObjectName(QStringLiteral("rdbVendasLigacoes"));
    rdbUltimas->setChecked(true);
    auto* tipos = new QVBoxLayout;
    // toggled fires for the button going off as well as the one going on, so the handler ignores
    // its source and reads rdbUltimas, whose report is the one that uses customer and type.
    for (auto* r : {rdbUltimas, rdbProdutividade, rdbVendasLigacoes}) {
        tipos->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] {
            cbbClientes->setEnabled(rdbUltimas->isChecked());
            cbbTipo->setEnabled(rdbUltimas->isChecked());
        });
    }
    f->addRow(QStringLiteral("Tipo de Relatórios"), tipos);
    chkFiltrarData = new QCheckBox(QStringLiteral("Filtrar por Data"), this);
    chkFiltrarData->setObjectName(QStringLiteral("chkFiltrarData"));
    dtpDe = new QDateEdit(this);
    dtpDe->setObjectName(QStringLiteral("dtpDe"));
    dtpAte = new QDateEdit(this);
    dtpAte->setObjectName(QStringLiteral("dtpAte"));
    auto* datas = new QHBoxLayout;
    datas->addWidget(chkFiltrarData);
    datas->addWidget(dtpDe);
    datas->addWidget(dtpAte);
    f->addRow(datas);
    connect(chkFiltrarData, &QCheckBox::toggled, dtpDe, &QWidget::setEnabled);
    connect(chkFiltrarData, &QCheckBox::toggled, dtpAte, &QWidget::setEnabled);
    auto* b = new QHBoxLayout;
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    b->addWidget(btnVisualizar);
    b->addWidget(btnFechar);
    f->addRow(b);
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmRel_Tele_Marketing::visualizar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmRel_Tele_Marketing::master() const
{
    // Without a permission callback the answer is false, which holds the user to their own seller.
    return m_s.temPermissao && m_s.temPermissao(QStringLiteral("R4100"), QStringLiteral("master"));
}

void TfrmRel_Tele_Marketing::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepara();
}

void TfrmRel_Tele_Marketing::prepara()
{
    const QDate hoje = m_s.relogio.agora().date();
    dtpDe->setDate(hoje);
    dtpAte->setDate(hoje);
    // Also enables both date fields through the toggled connections when the box was unchecked
    // before.
    chkFiltrarData->setChecked(true);
    auto& c = *m_s.conn;
    telefone::ui::carregaCombo(cbbTipo, c, QStringLiteral("select id_tipo_historico, tipo from tipo_historico where ativo = 'SIM' order by tipo"));
    telefone::ui::carregaCombo(cbbClientes, c, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
    if (master()) {
        telefone::ui::carregaCombo(cbbVendedor, c, QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome"));
    } else {
        // Only the user's own seller, already chosen.
        const auto v = vendedorDoUsuario(c, m_s.idUsuario ? m_s.idUsuario() : 0);
        cbbVendedor->clear();
        if (v.existe())
            cbbVendedor->addItem(v.nome, v.codigo);
        // With no seller found the combo is empty and nothing is selected.
        cbbVendedor->setCurrentIndex(v.existe() ? 0 : -1);
    }
}

int TfrmRel_Tele_Marketing::tipoRelatorio() const
{
    // 0 is latest calls, 1 productivity, 2 sales and calls. The last is reached by elimination, so
    // a fourth radio button would need its own test here.
    return rdbUltimas->isChecked() ? 0 : rdbProdutividade->isChecked() ? 1 : 2;
}

FiltroRelatorio TfrmRel_Tele_Marketing::filtro() const
{
    FiltroRelatorio f;
    f.vendedor = telefone::ui::codigoCombo(cbbVendedor);
    // The two combos keep their selection while disabled. Copying it for reports 1 and 2 would
    // pass on a choice the user can no longer change, so there the fields keep their defaults.
    if (tipoRelatorio() == 0) {
        f.cliente = telefone::ui::codigoCombo(cbbClientes);
        f.tipo = telefone::ui::codigoCombo(cbbTipo);
    }
    // The dates are copied even with the box off; porData tells whether a period was asked for.
    f.porData = chkFiltrarData->isChecked();
    f.de = dtpDe->date();
    f.ate = dtpAte->date();
    return f;
}

void TfrmRel_Tele_Marketing::visualizar()
{
    // A master may leave the seller empty; other users need a code above 0.
    if (!master() && telefone::ui::codigoCombo(cbbVendedor) <= 0) {
        m_s.avisa(QStringLiteral("Alerta"), QStringLiteral("Escolha um vendedor"));
        cbbVendedor->setFocus();
        return;
    }
    const auto e = consultaLinhas(*m_s.conn, QStringLiteral("select fantasia from empresa limit 1"));
    // The last argument is an empty string when empresa has no row. r is a local and is gone when
    // this method returns.
    RelatorioTeleMarketing r(*m_s.conn, tipoRelatorio(), filtro(), e.isEmpty() ? QString() : texto(e[0], QStringLiteral("fantasia")));
    if (m_s.mostraReport)
        m_s.mostraReport(r.report(), this);
}

} // namespace kiv::sales::telemarketing::ui
