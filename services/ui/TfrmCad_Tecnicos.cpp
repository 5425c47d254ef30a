#include "services/ui/TfrmCad_Tecnicos.h"

#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/partes/PartesRegras.h"
#include "services/ui/FichaOficina.h"
#include "shell/Cep.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::services::ui {

using namespace platform::ui;
using registers::partes::Documento;
using registers::partes::apenas_digitos;
using registers::partes::valida_documento;

namespace {

const QStringList kUfs = {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
                          QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
                          QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
                          QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
                          QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
                          QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
                          QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};

DbEdit* editor(QWidget* pai, DataSource* ds, const char* nome, const char* campo, int tamanho,
               CharCase caixa = CharCase::Upper)
{
    auto* e = new DbEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(ds);
    e->setDataField(QString::fromLatin1(campo));
    e->setCharCase(caixa);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    e->setFixedWidth(std::min(std::max(tamanho, 8), 40) * 9 + 24);
    return e;
}

} // namespace

TfrmCad_Tecnicos::TfrmCad_Tecnicos(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent),
      qryTecnicos(this->context().dmgeral.UniConnection1, QStringLiteral("select * from tecnicos"))
{
    setObjectName(QStringLiteral("frmCad_Tecnicos"));
    setWindowTitle(QStringLiteral("Cadastro de Técnicos"));
    qryTecnicos.setName(QStringLiteral("qryTecnicos"));
    dsTabela->setDataset(&qryTecnicos);
    buildUi();
}

TfrmCad_Tecnicos::~TfrmCad_Tecnicos()
{
    // The list closes with the window: nothing may follow it then.
    dsTabela->onDataChange = {};
}

void TfrmCad_Tecnicos::buildUi()
{
    auto* pagina = new QVBoxLayout(tsDetalhe);
    pgcTecnico = new QTabWidget(tsDetalhe);
    pgcTecnico->setObjectName(QStringLiteral("pgcTecnico"));
    pagina->addWidget(pgcTecnico);
    tsDadosPessoais = new QWidget(pgcTecnico);
    tsDadosPessoais->setObjectName(QStringLiteral("tsDadosPessoais"));
    pgcTecnico->addTab(tsDadosPessoais, QStringLiteral("Dados Pessoais"));
    tsObservacoes = new QWidget(pgcTecnico);
    tsObservacoes->setObjectName(QStringLiteral("tsObservacoes"));
    pgcTecnico->addTab(tsObservacoes, QStringLiteral("Observações"));

    QWidget* p = tsDadosPessoais;
    auto* g = new QGridLayout(p);
    auto* codigo = new QLabel(p);
    codigo->setObjectName(QStringLiteral("lblCodigo"));
    dbedtNOME = editor(p, dsTabela, "dbedtNOME", "nome", 40);
    dbedtCEP = editor(p, dsTabela, "dbedtCEP", "cep", 0, CharCase::Normal);
    btnCepDadosPessoais = reticencias(p, "btnCepDadosPessoais");
    dbedtENDERECO = editor(p, dsTabela, "dbedtENDERECO", "endereco", 40);
    dbedtNUMERO = editor(p, dsTabela, "dbedtNUMERO", "numero", 6);
    dbedtCOMPLEMENTO = editor(p, dsTabela, "dbedtCOMPLEMENTO", "complemento", 10);
    dbedtBAIRRO = editor(p, dsTabela, "dbedtBAIRRO", "bairro", 30);
    dbedtCIDADE = editor(p, dsTabela, "dbedtCIDADE", "cidade", 30);
    dbcbbUF = new DbComboBox(p);
    dbcbbUF->setObjectName(QStringLiteral("dbcbbUF"));
    dbcbbUF->addItems(kUfs);
    dbcbbUF->setDataSource(dsTabela);
    dbcbbUF->setDataField(QStringLiteral("uf"));
    dbedtTELEFONE = editor(p, dsTabela, "dbedtTELEFONE", "telefone", 0, CharCase::Normal);
    dbedtCELULAR = editor(p, dsTabela, "dbedtCELULAR", "celular", 0, CharCase::Normal);
    dbedtCPF = editor(p, dsTabela, "dbedtCPF", "cpf", 0, CharCase::Normal);
    auto* comissoes = new DataSource(this);
    comissoes->setDataset(&context().dmgeral.qryComissao_Serv);
    dblkcbbTabComissao = new DbLookupComboBox(p);
    dblkcbbTabComissao->setObjectName(QStringLiteral("dblkcbbTabComissao"));
    dblkcbbTabComissao->setListSource(comissoes);
    dblkcbbTabComissao->setKeyField(QStringLiteral("id_comissao_serv"));
    dblkcbbTabComissao->setListField(QStringLiteral("descricao"));
    dblkcbbTabComissao->setDataSource(dsTabela);
    dblkcbbTabComissao->setDataField(QStringLiteral("tabela_comissao"));
    dblkcbbTabComissao->setFixedWidth(260);
    btnTabComissao = reticencias(p, "btnTabComissao");
    dbedtEMAIL = editor(p, dsTabela, "dbedtEMAIL", "email", 40, CharCase::Lower);
    dbdtADMISSAO = new DbDateEdit(p);
    dbdtADMISSAO->setObjectName(QStringLiteral("dbdtADMISSAO"));
    dbdtADMISSAO->setDataSource(dsTabela);
    dbdtADMISSAO->setDataField(QStringLiteral("admissao"));
    dbedtANIVERSARIO = editor(p, dsTabela, "dbedtANIVERSARIO", "aniversario", 5, CharCase::Normal);
    dbedtDATA_CADASTRO = editor(p, dsTabela, "dbedtDATA_CADASTRO", "data_cadastro", 10, CharCase::Normal);
    dbedtDATA_CADASTRO->setReadOnly(true);
    dbcbbATIVO = new DbComboBox(p);
    dbcbbATIVO->setObjectName(QStringLiteral("dbcbbATIVO"));
    dbcbbATIVO->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    dbcbbATIVO->setDataSource(dsTabela);
    dbcbbATIVO->setDataField(QStringLiteral("ativo"));
    for (QWidget* w : std::initializer_list<QWidget*> {dbedtNOME, dbedtCEP, dbedtENDERECO, dbedtNUMERO, dbedtBAIRRO,
                                                      dbedtCIDADE, dbcbbUF, dbedtCPF, dbdtADMISSAO})
        setTag(w, 1);

    // The code is shown, not typed: a cell of its own, or the label lies over the "Nome" caption.
    poe(g, 0, 0, QStringLiteral("Código"), codigo);
    poe(g, 0, 1, QStringLiteral("Nome"), dbedtNOME, 2);
    poe(g, 0, 3, QStringLiteral("Data Cadastro"), dbedtDATA_CADASTRO);
    poe(g, 1, 0, QStringLiteral("Cep"), comBotao(p, dbedtCEP, btnCepDadosPessoais), 1, dbedtCEP);
    poe(g, 1, 1, QStringLiteral("Endereço"), dbedtENDERECO, 2);
    poe(g, 1, 3, QStringLiteral("Número"), dbedtNUMERO);
    poe(g, 2, 0, QStringLiteral("Complemento"), dbedtCOMPLEMENTO);
    poe(g, 2, 1, QStringLiteral("Bairro"), dbedtBAIRRO);
    poe(g, 2, 2, QStringLiteral("Cidade"), dbedtCIDADE);
    poe(g, 2, 3, QStringLiteral("UF"), dbcbbUF);
    poe(g, 3, 0, QStringLiteral("Telefone"), dbedtTELEFONE);
    poe(g, 3, 1, QStringLiteral("Celular"), dbedtCELULAR);
    poe(g, 3, 2, QStringLiteral("Cpf"), dbedtCPF);
    poe(g, 4, 0, QStringLiteral("Tab. Comissão"), comBotao(p, dblkcbbTabComissao, btnTabComissao), 2, dblkcbbTabComissao);
    poe(g, 4, 2, QStringLiteral("Email"), dbedtEMAIL, 2);
    poe(g, 5, 0, QStringLiteral("Admissão"), dbdtADMISSAO);
    poe(g, 5, 1, QStringLiteral("Aniversário"), dbedtANIVERSARIO);
    poe(g, 5, 2, QStringLiteral("Ativo"), dbcbbATIVO);
    g->setRowStretch(12, 1);
    g->setColumnStretch(4, 1);

    auto* o = new QVBoxLayout(tsObservacoes);
    dbmmoOBSERVACAO = new DbMemo(tsObservacoes);
    dbmmoOBSERVACAO->setObjectName(QStringLiteral("dbmmoOBSERVACAO"));
    dbmmoOBSERVACAO->setDataSource(dsTabela);
    dbmmoOBSERVACAO->setDataField(QStringLiteral("observacao"));
    o->addWidget(dbmmoOBSERVACAO);

    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código"), 70, false},
                             {QStringLiteral("nome"), QStringLiteral("Nome"), 300},
                             {QStringLiteral("telefone"), QStringLiteral("Telefone"), 120},
                             {QStringLiteral("celular"), QStringLiteral("Celular"), 120},
                             {QStringLiteral("cidade"), QStringLiteral("Cidade"), 160},
                             {QStringLiteral("ativo"), QStringLiteral("Ativo"), 60}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };

    onExit(dbedtCEP, [this] { dbedtCEPExit(); });
    onExit(dbedtCPF, [this] { dbedtCPFExit(); });
    onExit(dbcbbATIVO, [this] {
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
    aoClicar(this, btnCepDadosPessoais, &TfrmCad_Tecnicos::btnCepDadosPessoaisClick);
    aoClicar(this, btnTabComissao, &TfrmCad_Tecnicos::btnTabComissaoClick);
    dsTabela->onDataChange = [this, codigo](platform::db::Field* f) {
        auto& t = qryTecnicos;
        if (!f && t.isActive())
            codigo->setText(t.isEmpty() ? QString() : t.fieldByName(QStringLiteral("codigo")).asString());
    };
}

bool TfrmCad_Tecnicos::editando() const
{
    return qryTecnicos.isEditing();
}

void TfrmCad_Tecnicos::mascaras()
{
    auto& t = qryTecnicos;
    t.fieldByName(QStringLiteral("cep")).setEditMask(QStringLiteral("99999-999;0;_"));
    t.fieldByName(QStringLiteral("cpf")).setEditMask(QStringLiteral("999.999.999-99;0;_"));
    for (const char* campo : {"telefone", "celular"})
        t.fieldByName(QString::fromLatin1(campo)).setEditMask(QStringLiteral("(99)9999-9999;0;_"));
    t.fieldByName(QStringLiteral("nome")).setDisplayLabel(QStringLiteral("Nome"));
}

void TfrmCad_Tecnicos::FormShow()
{
    codigo_acesso = QStringLiteral("A0800");
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    auto& dm = context().dmgeral;
    registers::partes::reabre(dm.qryComissao_Serv, QStringLiteral("select * from comissao_serv"));
    registers::partes::reabre(qryTecnicos, QStringLiteral("select * from tecnicos"));
    mascaras();
    qryTecnicos.setIndexFieldNames(QStringLiteral("nome"));
    qryTecnicos.first();
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Tecnicos::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    if (!editando())
        return;
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    pgcTecnico->setCurrentWidget(tsDadosPessoais);
    auto& t = qryTecnicos;
    t.fieldByName(QStringLiteral("data_cadastro")).setValue(QDate::currentDate());
    t.fieldByName(QStringLiteral("ativo")).setAsString(QStringLiteral("SIM"));
    dbedtNOME->setFocus();
}

void TfrmCad_Tecnicos::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    if (!editando())
        return;
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    pgcTecnico->setCurrentWidget(tsDadosPessoais);
    dbedtNOME->setFocus();
}

void TfrmCad_Tecnicos::edtPesquisaChange()
{
    filtro_pesquisa = filtroLike(QStringLiteral("nome"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
    dbgrdDBGrd1->setColumnVisible(0, false);
}

void TfrmCad_Tecnicos::btnCepDadosPessoaisClick()
{
    if (!editando())
        return;
    QDialog* consulta = context().janela ? context().janela(QStringLiteral("TfrmConsulta_CEP")) : nullptr;
    if (!consulta) {
        dialogs().showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    (void)shell::ui::mostraModal(*consulta);
    // The state is not copied on this path.
    (void)shell::copiaCepConsultado(context().dmgeral.qryCep, qryTecnicos, {.uf = QString()},
                                    shell::ValorCep::Aparado);
}

void TfrmCad_Tecnicos::dbedtCEPExit()
{
    if (!editando())
        return;
    const QString digitos = apenas_digitos(dbedtCEP->text());
    if (!valida_documento(digitos, Documento::CEP)) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Campo CEP inválido"));
        bringToFront(dbedtCEP);
        return;
    }
    (void)shell::preencheEndereco(context().dmgeral.UniConnection1, digitos, qryTecnicos, {},
                                  shell::ValorCep::Aparado);
}

void TfrmCad_Tecnicos::dbedtCPFExit()
{
    if (!editando())
        return;
    const QString cpf = apenas_digitos(dbedtCPF->text());
    if (cpf == QLatin1String("00000000000"))
        return;
    if (cpf.isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Campo com preenchimento obrigatório"));
        bringToFront(dbedtCPF);
        return;
    }
    if (!valida_documento(cpf, Documento::CPF)) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Campo CPF inválido"));
        bringToFront(dbedtCPF);
    }
}

void TfrmCad_Tecnicos::btnTabComissaoClick()
{
    if (!editando())
        return;
    QDialog* comissao = context().janela ? context().janela(QStringLiteral("TfrmCad_Comissao_Servico")) : nullptr;
    if (!comissao) {
        dialogs().showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    (void)shell::ui::mostraModal(*comissao);
    // Whatever way it closed: the table it stands on, "0" when there is none.
    platform::db::Dataset* tabela = shell::ui::tabelaCadastro(*comissao);
    const bool tem = tabela && tabela->isActive() && !tabela->isEmpty();
    qryTecnicos.fieldByName(QStringLiteral("tabela_comissao"))
        .setAsString(tem ? tabela->fieldByName(QStringLiteral("id_comissao_serv")).asString() : QStringLiteral("0"));
}

} // namespace kiv::services::ui
