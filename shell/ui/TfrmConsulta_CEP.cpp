#include "shell/ui/TfrmConsulta_CEP.h"
#include "shell/Cep.h"
#include "shell/Estados.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaConsulta.h"
#include "platform/text/Digits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell::ui {

using namespace platform::ui;

TfrmConsulta_CEP::TfrmConsulta_CEP(Tdmgeral& dmgeral, QWidget* parent) : BaseWindow(parent), m_dmgeral(dmgeral)
{
    const MolduraConsulta moldura =
        montaMolduraConsulta(*this, QStringLiteral("frmConsulta_CEP"), QStringLiteral("Consulta CEP"), 860, 520);
    setKeyPreview(true);
    QVBoxLayout* layout = moldura.layout;
    QGroupBox* box = moldura.box;
    QGridLayout* grid = moldura.grid;
    edtCep = new Edit(box);
    edtCep->setObjectName(QStringLiteral("edtCep"));
    edtCep->setMaxLength(10);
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
    grid->addWidget(new QLabel(QStringLiteral("CEP"), box), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Uf"), box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cidade"), box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Endereço (sem prefixo de endereço)"), box), 0, 3);
    grid->addWidget(edtCep, 1, 0);
    grid->addWidget(cbbUf, 1, 1);
    grid->addWidget(edtCidade, 1, 2);
    grid->addWidget(edtEndereco, 1, 3);
    grid->addWidget(btnPesquisar, 1, 4);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 3);
    layout->addWidget(box);

    const GradeConsulta grade =
        criaGradeConsulta(*this, layout, &m_dmgeral.qryCep, QStringLiteral("dsCep"), QStringLiteral("dbgrd1"));
    dsCep = grade.ds;
    dbgrd1 = grade.grade;
    dbgrd1->setColumns({{QStringLiteral("cep"), QStringLiteral("CEP"), 100},
                        {QStringLiteral("endereco"), QStringLiteral("ENDERECO"), 300},
                        {QStringLiteral("bairro"), QStringLiteral("BAIRRO"), 170},
                        {QStringLiteral("cidade"), QStringLiteral("CIDADE"), 150},
                        {QStringLiteral("uf"), QStringLiteral("UF"), 40}});
    dbgrd1->horizontalHeader()->setStretchLastSection(true);

    lblResultado = new QLabel(this);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));
    layout->addWidget(lblResultado);

    btnSeleciona = new QPushButton(QStringLiteral("Seleciona"), this);
    btnSeleciona->setObjectName(QStringLiteral("btnSeleciona"));
    adicionaRodapeConsulta(layout, {btnSeleciona});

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

void TfrmConsulta_CEP::preparaBusca(const QString& cep, const QString& uf)
{
    const QString digitos = platform::digitsOf(cep);
    edtCep->setText(digitos.size() == 8 ? digitos.left(5) + u'-' + digitos.mid(5) : digitos);
    QString estado = uf.trimmed().toUpper();
    if (estado.isEmpty() && m_dmgeral.qryEmpresa.isActive() && !m_dmgeral.qryEmpresa.isEmpty())
        estado = m_dmgeral.qryEmpresa.fieldByName(QStringLiteral("uf")).asString().trimmed().toUpper();
    if (cbbUf->findText(estado) >= 0)
        cbbUf->setCurrentText(estado);
    if (digitos.size() == 8)
        btnPesquisarClick();
}

void TfrmConsulta_CEP::btnPesquisarClick()
{
    auto& q = m_dmgeral.qryCep;
    q.close();
    const QString digitos = platform::digitsOf(edtCep->text());
    if (!digitos.isEmpty()) {
        // The code as the table keeps it, "99.999-999".
        q.setSql(QStringLiteral("select * from cep where cep = :cep order by cep"));
        q.setParam(QStringLiteral("cep"), chaveCep(digitos));
        q.open();
        dizResultado();
        return;
    }
    // "Contains" as typed: strpos gives '%' and '_' no meaning of their own.
    q.setSql(QStringLiteral("select * from cep where uf = :uf and strpos(cidade, :cidade) > 0"
                            " and strpos(endereco, :endereco) > 0 order by cep"));
    q.setParam(QStringLiteral("uf"), cbbUf->currentText());
    q.setParam(QStringLiteral("cidade"), edtCidade->text());
    q.setParam(QStringLiteral("endereco"), edtEndereco->text());
    q.open();
    dizResultado();
}

void TfrmConsulta_CEP::dizResultado()
{
    // The shop's table may not hold the street: the user is told, and types the address in the register.
    lblResultado->setText(m_dmgeral.qryCep.isEmpty()
                              ? QStringLiteral("Nenhum CEP encontrado nesta pesquisa: digite o endereço no cadastro.")
                              : QString());
}

void TfrmConsulta_CEP::btnSelecionaClick()
{
    close();
}

} // namespace kiv::shell::ui
