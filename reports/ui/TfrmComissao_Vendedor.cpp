/*
 * Dialog for the commission report, by seller, representative, OS or customer. The radio buttons
 * decide the report type and also which of two look-up combos is visible, a rule kept in
 * mostraConsulta(). aoMostrar() proposes the current month and loads both combos, and monta()
 * passes the filter to comissao().
 */
#include "reports/ui/TfrmComissao_Vendedor.h"

#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kiv::reports::ui {

TfrmComissao_Vendedor::TfrmComissao_Vendedor(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                             QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmComissao_Vendedor"),
                      QStringLiteral("Relatório de Comissão "), QString(), parent)
{
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    auto* datas = new QHBoxLayout;
    datas->addWidget(dtp1);
    datas->addWidget(new QLabel(QStringLiteral("até"), this));
    datas->addWidget(dtp2);
    m_form->addRow(QStringLiteral("Período"), datas);
    auto radio = [this](const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QLatin1String(nome));
        // A switch toggles two buttons, one off and one on. Reacting only to the checked one
        // updates the form once, after the new choice is in place.
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                mostraConsulta();
        });
        return r;
    };
    rb1 = radio("rb1", QStringLiteral("Vendedores"));
    rb2 = radio("rb2", QStringLiteral("Representantes"));
    rb3 = radio("rb3", QStringLiteral("OS"));
    rb4 = radio("rb4", QStringLiteral("Cliente"));
    auto* tipos = new QHBoxLayout;
    for (auto* r : {rb1, rb2, rb3, rb4})
        tipos->addWidget(r);
    m_form->addRow(QStringLiteral("Relatório"), tipos);
    dblkcbbNOME = consulta("dblkcbbNOME");
    dblkcbb1 = consulta("dblkcbb1");
    lbl2 = new QLabel(QStringLiteral("Nome do Vendedor"), this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    auto* consultas = new QHBoxLayout;
    consultas->addWidget(dblkcbbNOME, 1);
    consultas->addWidget(dblkcbb1, 1);
    m_form->addRow(lbl2, consultas);
    // Must come after lbl2 and both combos exist, because checking rb1 runs mostraConsulta(),
    // which uses them.
    rb1->setChecked(true);
    mostraConsulta();
}

void TfrmComissao_Vendedor::aoMostrar()
{
    const QDate hoje = QDate::currentDate();
    dtp1->setDate(QDate(hoje.year(), hoje.month(), 1));
    // daysInMonth() gives the true last day, so in February of a leap year the period is 1 to 29.
    dtp2->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    // Every seller can be chosen; an inactive one simply has no rows.
    carrega(dblkcbbNOME, QStringLiteral("select codigo, nome from vendedores order by nome asc"));
    carrega(dblkcbb1, QStringLiteral("select codigo, razao_social from representacoes order by razao_social asc"));
    rb1->setChecked(true);
    // If rb1 was already checked, setChecked() emits no signal, so the label and combos are set
    // directly.
    mostraConsulta();
    dtp1->setFocus();
}

// Only rb2 switches to the representative combo; the other three types share the seller combo and
// its label.
void TfrmComissao_Vendedor::mostraConsulta()
{
    const bool representante = rb2->isChecked();
    lbl2->setText(representante ? QStringLiteral("Nome do Representante") : QStringLiteral("Nome do Vendedor"));
    dblkcbb1->setVisible(representante);
    dblkcbbNOME->setVisible(!representante);
}

FiltroComissao TfrmComissao_Vendedor::filtro()
{
    FiltroComissao f;
    f.tipo = rb2->isChecked()   ? TipoComissao::Representantes
             : rb3->isChecked() ? TipoComissao::Os
             : rb4->isChecked() ? TipoComissao::Cliente
                                : TipoComissao::Vendedores;
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    // Blank text gives -1 even if the combo still has a current item.
    auto valor = [](QComboBox* c) { return c->currentText().isEmpty() ? -1 : chave(c); };
    f.vendedor = valor(dblkcbbNOME);
    // Both keys are read whatever the type, so the hidden combo's choice is sent as well and tipo
    // tells them apart.
    f.representante = valor(dblkcbb1);
    return f;
}

Relatorio TfrmComissao_Vendedor::monta()
{
    FiltroComissao f = filtro();
    f.fantasia = fantasia();
    return comissao(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::reports::ui
