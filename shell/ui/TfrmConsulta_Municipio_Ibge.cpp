#include "shell/ui/TfrmConsulta_Municipio_Ibge.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaConsulta.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell::ui {

using namespace platform::ui;

TfrmConsulta_Municipio_Ibge::TfrmConsulta_Municipio_Ibge(Tdmgeral& dmgeral, QWidget* parent)
    : BaseWindow(parent), m_dmgeral(dmgeral)
{
    const MolduraConsulta moldura = montaMolduraConsulta(*this, QStringLiteral("frmConsulta_Municipio_Ibge"),
                                                           QStringLiteral("Consulta Municipio Ibge"), 560, 520);
    QVBoxLayout* layout = moldura.layout;
    QGroupBox* box = moldura.box;
    QGridLayout* grid = moldura.grid;
    cbbUf = new QComboBox(box);
    cbbUf->setObjectName(QStringLiteral("cbbUf"));
    edtCidade = new Edit(box);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), box);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setProperty("principal", true);
    btnPesquisar->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("UF"), box), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cidade"), box), 0, 1);
    grid->addWidget(cbbUf, 1, 0);
    grid->addWidget(edtCidade, 1, 1);
    grid->addWidget(btnPesquisar, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(box);

    const GradeConsulta grade = criaGradeConsulta(*this, layout, &m_dmgeral.qryMunicipio_Ibge,
                                                    QStringLiteral("dsMunicipio"), QStringLiteral("dbgrd1"));
    dsMunicipio = grade.ds;
    dbgrd1 = grade.grade;
    dbgrd1->setColumns({{QStringLiteral("municipio"), QStringLiteral("Município"), 330},
                        {QStringLiteral("codigo"), QStringLiteral("Código"), 100}});
    dbgrd1->horizontalHeader()->setStretchLastSection(true);

    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    adicionaRodapeConsulta(layout, {btnSelecionar, btnCancelar});

    setDefaultButton(btnPesquisar);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnPesquisarClick(); }); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSelecionarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelarClick(); }); });
    connect(cbbUf, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            guarded(this, [this] { cbbUfChange(); });
    });
}

void TfrmConsulta_Municipio_Ibge::carregaUfs()
{
    auto& ufs = m_dmgeral.qryUf_Ibge;
    if (!ufs.isActive() || ufs.isEmpty()) {
        ufs.close();
        ufs.setSql(QStringLiteral("select * from uf_ibge order by uf"));
        ufs.open();
    }
    if (cbbUf->count() == ufs.recordCount())
        return;
    m_carregando = true;
    cbbUf->clear();
    for (int row = 0; row < ufs.recordCount(); ++row) {
        const QString sigla = ufs.valueAt(row, ufs.fieldByName(QStringLiteral("sigla")).index()).toString().trimmed();
        const int id = ufs.valueAt(row, ufs.fieldByName(QStringLiteral("id_uf_ibge")).index()).toInt();
        cbbUf->addItem(sigla, id);
    }
    cbbUf->setCurrentIndex(-1);
    m_carregando = false;
}

bool TfrmConsulta_Municipio_Ibge::consulta(int id_uf_ibge, const QString& municipio)
{
    carregaUfs();
    m_carregando = true;
    cbbUf->setCurrentIndex(cbbUf->findData(id_uf_ibge));
    m_carregando = false;
    cbbUfChange();
    edtCidade->setText(municipio);
    // The list opens on the first name that begins as typed.
    (void)localizaPeloComeco(m_dmgeral.qryMunicipio_Ibge, QStringLiteral("municipio"), municipio);
    return showModal() == ModalResult::Ok;
}

void TfrmConsulta_Municipio_Ibge::FormShow()
{
    carregaUfs();
    edtCidade->setFocus();
}

void TfrmConsulta_Municipio_Ibge::cbbUfChange()
{
    auto& q = m_dmgeral.qryMunicipio_Ibge;
    if (cbbUf->currentIndex() < 0)
        return;
    if (!q.isActive()) {
        q.setSql(QStringLiteral("select * from municipio_ibge order by municipio"));
        q.open();
    }
    // An integer from the UF list, never typed text.
    q.setFilter(QStringLiteral("id_uf_ibge = %1").arg(cbbUf->currentData().toInt()));
    q.setFiltered(true);
}

void TfrmConsulta_Municipio_Ibge::btnPesquisarClick()
{
    auto& q = m_dmgeral.qryMunicipio_Ibge;
    if (!q.isActive())
        return;
    (void)localizaPeloComeco(q, QStringLiteral("municipio"), edtCidade->text());
}

void TfrmConsulta_Municipio_Ibge::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Municipio_Ibge::btnCancelarClick()
{
    m_dmgeral.qryMunicipio_Ibge.close();
    setModalResult(ModalResult::Cancel);
}

} // namespace kiv::shell::ui
