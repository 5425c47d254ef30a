/*
 * Asks for a period and hands it to apuracaoResultado, which builds the report; the window adds
 * only the two dates and the fantasia text. The loading window is withheld from the base class by
 * passing nullptr.
 */
#include "reports/ui/TfrmRel_Apuracao.h"

#include "reports/Apuracao.h"
#include "shell/Tdmgeral.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kiv::reports::ui {

TfrmRel_Apuracao::TfrmRel_Apuracao(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), nullptr, QStringLiteral("frmRel_Apuracao"), QStringLiteral("Apuração de Resultado"),
                      QString(), parent)
{
    (void)loading;   // this report shows no loading window
    btnVisualizar->setText(QStringLiteral("Confirmar"));
    medt1 = data("medt1");
    medt2 = data("medt2");
    auto* datas = new QHBoxLayout;
    datas->addWidget(medt1);
    datas->addWidget(new QLabel(QStringLiteral("à"), this));
    datas->addWidget(medt2);
    m_form->addRow(QStringLiteral("Selecione a data de apuração"), datas);
}

// Both dates start on today, so confirming without a change reports on a single day.
void TfrmRel_Apuracao::aoMostrar()
{
    medt1->setDate(QDate::currentDate());
    medt2->setDate(QDate::currentDate());
}

// Reads the dates at the time of the call, so each run follows what is on screen.
Relatorio TfrmRel_Apuracao::monta() { return apuracaoResultado(m_ctx.dmgeral.UniConnection1, medt1->date(), medt2->date(), fantasia()); }

} // namespace kiv::reports::ui
