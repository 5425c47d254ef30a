#include "shell/ui/TfrmConsulta_CEP.h"
#include "shell/ui/Estados.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/EstiloJanelas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell::ui {

using namespace platform::ui;

TfrmConsulta_CEP::TfrmConsulta_CEP(Tdmgeral& dmgeral, QWidget* parent) : BaseWindow(parent), m_dmgeral(dmgeral)
{
    setObjectName(QStringLiteral("frmConsulta_CEP"));
    setWindowTitle(QStringLiteral("Consulta CEP"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(860, 520);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setStyleSheet(estiloConsulta());
    setKeyPreview(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 10);
    auto* box = new QGroupBox(QStringLiteral("Pesquisa"), this);
    auto* grid = new QGridLayout(box);
    cbbUf = new QComboBox(box);
    cbbUf->setObjectName(QStringLiteral("cbbUf"));
    cbbUf->addItems(ufs());
    cbbUf->setCurrentText(QStringLiteral("RS"));
    edtCidade = new Edit(box);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    edtCidade->setCharCase(CharCase::Upper);
    edtEndereco = new Edit(box);
    edtEndereco->setObjectName(QStringLiteral("edtEndereco"));
    edtEndereco->setCharCase(CharCase::Upper);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), box);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setProperty("principal", true);
    btnPesquisar->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("Uf"), box), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cidade"), box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Endereço (sem prefixo de endereço)"), box), 0, 2);
    grid->addWidget(cbbUf, 1, 0);
    grid->addWidget(edtCidade, 1, 1);
    grid->addWidget(edtEndereco, 1, 2);
    grid->addWidget(btnPesquisar, 1, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    layout->addWidget(box);

    dsCep = new DataSource(this);
    dsCep->setObjectName(QStringLiteral("dsCep"));
    dsCep->setDataset(&m_dmgeral.qryCep);
    dbgrd1 = new DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(dsCep);
    dbgrd1->setColumns({{QStringLiteral("cep"), QStringLiteral("CEP"), 100},
                        {QStringLiteral("endereco"), QStringLiteral("ENDERECO"), 300},
                        {QStringLiteral("bairro"), QStringLiteral("BAIRRO"), 170},
                        {QStringLiteral("cidade"), QStringLiteral("CIDADE"), 150},
                        {QStringLiteral("uf"), QStringLiteral("UF"), 40}});
    dbgrd1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbgrd1, 1);

    auto* bar = new QHBoxLayout;
    btnSeleciona = new QPushButton(QStringLiteral("Seleciona"), this);
    btnSeleciona->setObjectName(QStringLiteral("btnSeleciona"));
    btnSeleciona->setAutoDefault(false);
    bar->addStretch(1);
    bar->addWidget(btnSeleciona);
    layout->addLayout(bar);

    setDefaultButton(btnPesquisar);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnPesquisarClick(); }); });
    connect(btnSeleciona, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSelecionaClick(); }); });
}

bool TfrmConsulta_CEP::FormKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TfrmConsulta_CEP::btnPesquisarClick()
{
    auto& q = m_dmgeral.qryCep;
    q.close();
    // "Contains" as typed: strpos gives '%' and '_' no meaning of their own.
    q.setSql(QStringLiteral("select * from cep where uf = :uf and strpos(cidade, :cidade) > 0"
                            " and strpos(endereco, :endereco) > 0 order by cep"));
    q.setParam(QStringLiteral("uf"), cbbUf->currentText());
    q.setParam(QStringLiteral("cidade"), edtCidade->text());
    q.setParam(QStringLiteral("endereco"), edtEndereco->text());
    q.open();
}

void TfrmConsulta_CEP::btnSelecionaClick()
{
    close();
}

} // namespace kiv::shell::ui
