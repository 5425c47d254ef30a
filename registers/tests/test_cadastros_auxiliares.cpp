// The small reference registers on a real PostgreSQL: the register cycle for every one of them,
// then each table's own rules.
#include "platform/db/Dataset.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "registers/ui/TfrmCad_Cartao_Credito.h"
#include "registers/ui/TfrmCad_Comissao_Produto.h"
#include "registers/ui/TfrmCad_Faixa_Faturamento_Produto.h"
#include "registers/ui/TfrmCad_Icms_Externo.h"
#include "registers/ui/TfrmCad_Icms_Interno.h"
#include "registers/ui/TfrmCad_Marca.h"
#include "registers/ui/TfrmCad_Modalidade_Pagamento.h"
#include "registers/ui/TfrmCad_Prazo_Faturamento.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTest>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace kiv::registers;
using namespace kiv::registers::ui;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::shell::ui::CadastroContext;
using kiv::shell::ui::TfrmCad_Modelo;

namespace {

// Shared fixture for every database test below. A test seeds tables with sql(), opens one window
// with abre(), then drives it through real clicks, direct field writes and answers queued in
// dialogs. Results are checked twice where it matters: in the window's own dataset (w->query())
// and in the database through value(), which does not depend on what the window has loaded.
class Registro : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override { abreBanco(QStringLiteral("registros")); }
    void TearDown() override
    {
        // The window goes first because it was built on the data modules behind dm and may still
        // hold a record in edit when a test stops early.
        fecha();
        fechaBanco();
    }

    // Replaces the whole access table with one row for user 1, so rights from an earlier call
    // cannot linger. Opening the program is granted in each case; sim fills insert, change and
    // delete together because '%2' occurs three times. direitos("A1850", "NAO") thus stores (1,
    // 'A1850', 'SIM', 'NAO', 'NAO', 'NAO', 'NAO').
    void direitos(const char* programa, const char* sim)
    {
        sql(QStringLiteral("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, "
                           "exclui, master) values (1, '%1', 'SIM', '%2', '%2', '%2', 'NAO')")
                .arg(QLatin1String(programa), QLatin1String(sim)));
        // Has to come after the insert, so that it works on the row just written and not on the
        // rights of the previous window.
        banco->abreAcessos();
    }

    // Writes the rights before the window exists, since the buttons are judged when it is shown.
    // Rows the test needs must also be in the tables by now. The wait for activation matters to
    // the later focusWidget() checks and key strokes: Qt reports a focus widget only for an active
    // window. The return type has to stay void for ASSERT_TRUE to compile here.
    void abre(const DescritorAuxiliar& d, const char* sim = "SIM")
    {
        direitos(d.codigo, sim);
        CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
        w = criaCadastroAuxiliar(d.classe, std::move(ctx));
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Does nothing without a window, so a test may close its window halfway and TearDown can call
    // this again. A record still in edit is cancelled on the dataset first, which lets the close
    // run without unsaved data.
    void fecha()
    {
        if (!w)
            return;
        if (w->query().isEditing())
            w->query().cancel();
        w->close();
        w.reset();
    }

    // "campo=valor;..." into the current record.
    void preenche(const char* valores)
    {
        // Empty parts are skipped, so a trailing ';' does no harm. The first '=' separates name
        // from text: "valor=80,5" sets field valor to "80,5", with the decimal comma a user would
        // type. A value may hold '=' but not ';'. The text goes straight into the fields, past the
        // editors and their key and exit handling, so the query must already be in insert or edit.
        for (const QString& par : QString::fromUtf8(valores).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype igual = par.indexOf(QLatin1Char('='));
            w->query().fieldByName(par.left(igual)).setAsString(par.mid(igual + 1));
        }
    }
    // The click is delivered synchronously and the button's handler has finished when this
    // returns. Any answer to a question raised by the handler must therefore be queued with
    // dialogs.answer() beforehand. A disabled button ignores the click.
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Counts in the database and not in the window's dataset, so filters and unsaved records play
    // no part. The result is text, which is why tests compare it with "1" or convert it first.
    QString contagem(const DescritorAuxiliar& d)
    {
        return value(QStringLiteral("select count(*) from ") + QLatin1String(d.tabela));
    }

    // The one window under test, owned here; null before abre() and after fecha().
    std::unique_ptr<TfrmCad_Auxiliar> w;
};

// One row per register: its rows, a new record, the refusal of an empty one and a change.
struct Caso {
    // Key for descritorAuxiliar() and also the name of the generated test, so it must be unique in
    // the table and consist of letters, digits and underscores.
    const char* classe;
    const char* codigo;        // the register's program code
    const char* titulo;        // its caption
    // Must leave exactly one row, because the cycle expects a record count of 1 on opening and 2
    // after the new record.
    const char* linhas;        // the table's rows before the window opens
    const char* novo;          // values of a new record ("" when the register offers no "Novo")
    // An empty text skips the refusal step for that register.
    const char* recusa;        // message of saving an empty new record
    // Same "campo=valor" form that preenche() reads, applied twice: once to be cancelled, once to
    // be saved.
    const char* altera;        // one change of the first row
    // Must not match the row as seeded: the cycle expects 0 matches after Cancelar and 1 after
    // Salvar. Written in SQL, so "juros=0,5" in the change becomes juros = 0.5 here.
    const char* confere;       // where-clause that finds the changed row
    // Whether deleting a record adds one row to logs; with false the log count must stay as it
    // was.
    bool logExclusao;
};

// Needs one entry for each descriptor that is not a detail register;
// EveryWindowClassHasItsDescriptor compares the two counts and fails when a register is added
// without a row here. A condition may also cover a column left alone: the row seeded with (2,
// 0.33) is looked up with "juros = 0.5 and multa = 2", which proves that saving one value kept the
// other.
const Caso kCasos[] = {
    {"TfrmCad_Mov_Estoque", "A1000", "Manutenção de Tabela Auxiliar - Movimento de Estoque",
     "insert into movimentoestoque values ('5102', 'VENDA', 'NF', 'SIM', 'NAO', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO',"
     " 'NAO', 'NAO', 'NORMAL', 'SIM')",
     "codigo=1102;descricao=COMPRA;tipodoc=NF;tributaicm=SIM;tributaipi=NAO;estoque=SIM;informaqtd=SIM;"
     "informapreco=SIM;informacusto=SIM;informaforn=SIM;alteracustom=SIM;implantacao=NAO;"
     "trib_icms_subs_trib=SIMPLES;trib_piscofins=SIM",
     "O campo Código é obrigatório", "descricao=VENDA DE MERCADORIA", "descricao = 'VENDA DE MERCADORIA'", true},
    {"TfrmCad_Motivo_Devolucao", "A1100", "Manutenção de Tabela Auxiliar - Motivo de Devolucão", "insert into motivodevolucao (descricao, retorna) values ('AVARIA', 'NAO')",
     "descricao=DEFEITO;retorna=SIM", "O campo Descrição é obrigatório", "descricao=TROCA",
     "descricao = 'TROCA'", true},
    {"TfrmCad_Tipos_Titulo", "A1200", "Manutenção de Tabela Auxiliar - Tipos de Títulos",
     "insert into tipostitulo (descricao, soma_credito, gera_boleto, ativo) values ('BOLETO', 'SIM', 'SIM', 'SIM')",
     "descricao=DUPLICATA;gera_boleto=NAO;ativo=SIM", "O campo Tipo de Título é obrigatório",
     "descricao=CARTEIRA", "descricao = 'CARTEIRA'", true},
    {"TfrmCad_Localizacao_Titulos", "A1300", "Manutenção de Tabela Auxiliar - Localização de Títulos",
     "insert into localizatitulo (descricao, dias, ativo) values ('BANCO', 5, 'SIM')",
     "descricao=CARTORIO;dias=3;ativo=SIM", "O campo Localização é obrigatório", "dias=7", "dias = 7", true},
    {"TfrmCad_Operacao_Cobranca", "A1400", "Manutenção de Tabela Auxiliar - Operação de Cobrança", "insert into operacaocobranca (descricao, ativo) values ('SIMPLES', 'SIM')",
     "descricao=DESCONTO;ativo=SIM", "O campo Descrição é obrigatório", "descricao=CAUCIONADA",
     "descricao = 'CAUCIONADA'", true},
    {"TfrmCad_Despesas_Financeiras", "A1500", "Manutenção de Tabela Auxiliar - Despesas Financeiras", "insert into despesafinanc values (2, 0.33)", "", "", "juros=0,5",
     "juros = 0.5 and multa = 2", true},
    {"TfrmCad_Plano_Conta_Despesa", "A1600", "Manutenção de Tabela Auxiliar - Plano de Contas/C.Custo",
     "insert into planocontadespesa values ('01001', 'ALUGUEL', 'SIM', 'NAO', 'SIM', 'FIXA')",
     "codigo=02001;descricao=ENERGIA;desp_proc_mov_caixa=SIM;desp_proc_extra_caixa=SIM;"
     "desp_proc_contas_pagar=SIM;tipo_despesa=VARIAVEL",
     "O campo Código Conta é obrigatório", "descricao=ALUGUEL LOJA", "descricao = 'ALUGUEL LOJA'", true},
    {"TfrmCad_Frete", "A1850", "Manutenção de Tabela Auxiliar - Frete", "insert into frete (descricao, valor) values ('CAPITAL', 25)", "descricao=INTERIOR;valor=80,5",
     "O campo Descrição é obrigatório", "valor=30", "valor = 30", true},
    {"TfrmCad_Segmento_Mercado", "A2600", "Manutenção de Tabela Auxiliar - Segmento de Mercado", "insert into segmercado (descricao, permite_desc) values ('VAREJO', 'SIM')",
     "descricao=ATACADO", "O campo Descrição é obrigatório", "descricao=VAREJO LOCAL",
     "descricao = 'VAREJO LOCAL'", true},
    {"TfrmCad_Msg_Fechamento_Venda", "A2300", "Manutenção de Tabela Auxiliar - Mensagem de Fechamento de Venda",
     "insert into msgfechaorc (descricao1, descricao2, descricao3) values ('OBRIGADO', 'VOLTE SEMPRE', '')", "", "",
     "descricao3=TROCAS EM 7 DIAS", "descricao3 = 'TROCAS EM 7 DIAS'", false},
    {"TfrmCad_grupos_servicos", "A0500", "Grupos de servicos", "insert into grupos_servicos (descricao, ativo) values ('MECANICA', 'SIM')",
     "descricao=ELETRICA", "Descrição tem que ter um valor", "ativo=NAO", "ativo = 'NAO'", false},
    {"TfrmCad_Tipo_Historico", "A3600", "Cadastro Tipo Histórico", "insert into tipo_historico (tipo, ativo, dias_avanco) values ('LIGACAO', 'SIM', 2)",
     "tipo=VISITA;ativo=SIM;dias_avanco=10", "", "dias_avanco=5", "dias_avanco = 5", true},
    {"TfrmCad_Filiais", "A2650", "Manutenção de Tabela Auxiliar - Filiais", "insert into filiais values (1, 'MATRIZ')", "id_filial=2;filial=CENTRO", "",
     "filial=MATRIZ SUL", "filial = 'MATRIZ SUL'", true},
    {"TfrmCad_Marca", "A1170", "Manutenção de Tabela Auxiliar - Marcas", "insert into marca (marca, ativo) values ('TRAMONTINA', 'SIM')", "marca=VONDER",
     "O campo Marca é obrigatório", "marca=TRAMONTINA PRO", "marca = 'TRAMONTINA PRO'", true},
    {"TfrmCad_Unidade_Produtos", "A1150", "Manutenção de Tabela Auxiliar - Unidade de Produtos", "insert into unidadeprod (descricao, abreviatura) values ('UNIDADE', 'UN')",
     "descricao=CAIXA;abreviatura=CX", "O campo Descrição é obrigatório", "abreviatura=PC", "abreviatura = 'PC'",
     true},
    {"TfrmCad_Modalidade_Pagamento", "A1800", "Manutenção de Tabela Auxiliar - Modalidades de Pagamento",
     "insert into modalidadepag (descricao, operacao, caixa, cheque, estoque, titulos, pagacomissao,"
     " emite_rec_vinculado, permite_desc, controla_recebiveis, desc_normal, desc_especial, tipo_modalidade, ativo,"
     " minimo, tef, nfe_balcao) values ('DINHEIRO', '+', 'SIM', 'NAO', 'SIM', 'NAO', 'SIM', 'NAO', 'SIM', 'NAO',"
     " 0, 0, 'NORMAL', 'SIM', 0, 'NAO', 'SIM')",
     "DESCRICAO=PIX;OPERACAO=+;CAIXA=SIM;CHEQUE=NAO;ESTOQUE=SIM;TITULOS=NAO;PAGACOMISSAO=SIM;"
     "EMITE_REC_VINCULADO=NAO;PERMITE_DESC=NAO;CONTROLA_RECEBIVEIS=NAO;tipo_modalidade=PIX",
     "O campo Descrição é obrigatório", "DESC_NORMAL=2,5", "desc_normal = 2.5", true},
    {"TfrmCad_Cartao_Credito", "A3100", "Manutenção de Tabela Auxiliar - Cartão de Credito",
     "insert into cartao_credito (cartao, id_cliente, aceita_parc1, aceita_parc2, aceita_parc3, aceita_parc4,"
     " aceita_parc5, aceita_parc6, aceita_parc7, aceita_parc8, aceita_parc9, aceita_parc10, aceita_parc11,"
     " aceita_parc12, taxa1, taxa12, parcela_minima) values ('VISA', 7, 'SIM', 'NAO', 'NAO', 'NAO', 'NAO', 'NAO',"
     " 'NAO', 'NAO', 'NAO', 'NAO', 'NAO', 'SIM', 2.5, 4.9, 10)",
     "CARTAO=ELO;ID_CLIENTE=8;parcela_minima=20", "O campo Cartão é obrigatório", "TAXA1=3,1", "taxa1 = 3.1",
     true},
    {"TfrmCad_Prazo_Faturamento", "A1700", "Manutenção de Tabela Auxiliar - Prazos de Faturamento de Cliente",
     "insert into condicaopag (descricao, parcelas, percprimparc, diasprimparc, percdemaisparc, diasdemaisparc,"
     " desconto, acrescimo, cobranca, perm_desconto, ativo) values ('A VISTA', 1, 100, 0, 0, 0, 0, 0, 'SIM', 'SIM',"
     " 'SIM')",
     "descricao=30 60 90;parcelas=3;percprimparc=33,34;diasprimparc=30;percdemaisparc=33,33;diasdemaisparc=30;"
     "desconto=0;acrescimo=0;cobranca=BOLETO;perm_desconto=NAO",
     "O campo Descrição é obrigatório", "acrescimo=1,5", "acrescimo = 1.5", true},
    {"TfrmCad_Comissao_Produto", "A2700", "Manutenção de Tabela Auxiliar - Comissão e Desconto de Produtos",
     "insert into comissao_prod (descricao, data_cadastro, desconto, comissao_compartilhada) values"
     " ('BALCAO', '2026-01-05', 10, 1)",
     "descricao=EXTERNOS;desconto=5;comissao_compartilhada=0,5", "O campo Descrição é obrigatório", "desconto=12",
     "desconto = 12", true},
    {"TfrmCad_Icms_Interno", "A2100", "Manutenção de Tabela Auxiliar - ICMS Interno",
     "insert into icminterno (descricao, aliquota, p_red_base, p_diferido, cst_diferido, mensagem_diferido,"
     " uf_diferido) values ('NORMAL 18', 18, 0, 0, '000', '-', 'SP')",
     "descricao=DIFERIDO PR;aliquota=19,5;p_red_base=33,3333;p_diferido=66,6667;cst_diferido=051;"
     "mensagem_diferido=ICMS DIFERIDO;uf_diferido=PR",
     "O campo Descrição é obrigatório", "aliquota=20", "aliquota = 20", true},
    {"TfrmCad_Icms_Externo", "A1900", "Manutenção de Tabela Auxiliar - ICMS Externo", "insert into icmexterno values ('SP', 'RJ', 'SIM', 'NAO', 20)",
     "uforigem=SP;ufdestino=MG;substtributario=SIM;incentivo=NAO;aliquota_interna=18", "O campo UF de Origem é obrigatório",
     "aliquota_interna=22", "aliquota_interna = 22", true},
    {"TfrmCad_Reducao_Base_Calculo", "A2250", "Manutenção de Tabela Auxiliar - Redução da Base de Cálculo", "insert into reducao (descricao, rd_sai_no_estado) values ('CESTA BASICA', 61.11)",
     "descricao=MAQUINAS;rd_sai_fr_estado=26,67", "O campo Descrição é obrigatório", "mensagem=RED. BASE",
     "mensagem = 'RED. BASE'", true},
    {"TfrmCad_Cod_Situacao_Tributaria", "A2200", "Manutenção de Tabela Auxiliar - Código de Situação Tributária",
     "insert into codsituacaotrib values ('000', 'TRIBUTADA INTEGRALMENTE', 'NAO', 'SIM', 'NAO', '000', '101')",
     "codigo=102;descricao=SEM PERMISSAO DE CREDITO;simples=SIM;icms=NAO;st=NAO;conversao_normal=000;"
     "conversao_simples=102",
     "O campo Código da Situação é obrigatório", "st=SIM", "st = 'SIM'", true},
    {"TfrmCclasstrib", "A4100", "Cadastro de Cclasstrib", "insert into cclasstribs (cclasstrib, descricao) values ('000001', 'TRIBUTACAO INTEGRAL')",
     "cclasstrib=200001;descricao=REDUCAO 100", "O campo Cclasstrib é obrigatório", "ibs=0,1", "ibs = 0.1", true},
    {"TfrmCad_Anp", "A0900", "Cadastro ANP", "insert into anp (codigo, descricao) values ('210203001', 'GLP')",
     "codigo=320102001;descricao=GASOLINA C COMUM", "O campo Código é obrigatório", "obs=ENVASADO",
     "obs = 'ENVASADO'", true},
};

// Adds the table row as parameter to the fixture, so each register runs the cycle against its own
// setup and teardown.
class CicloDoRegistro : public Registro, public ::testing::WithParamInterface<Caso> {};

// Runs one register through its whole life: refused rights, a new record (empty, declined,
// accepted), a change that is cancelled and then saved, a deletion, and the save question raised
// by the keyboard. The steps build on each other: the seeded row and the new one are both needed
// so that a record is left to edit after the deletion.
TEST_P(CicloDoRegistro, NovoGravaModificaCancelaExclui)
{
    const Caso& c = GetParam();
    const DescritorAuxiliar& d = descritorAuxiliar(c.classe);
    // Seeded before the first abre(), so the window finds the row when it opens its query.
    sql(c.linhas);
    // Counts the rows that carry the change; it is read after Cancelar and again after Salvar.
    const QString where = QStringLiteral("select count(*) from ") + QLatin1String(d.tabela)
        + QStringLiteral(" where ") + QLatin1String(c.confere);

    // Rights: without them the three operations are refused on show.
    abre(d, "NAO");
    // A static member of the base window, so it can be read without the instance; after show it
    // must hold the code of the register just opened.
    EXPECT_EQ(TfrmCad_Modelo::codigo_acesso, QLatin1String(c.codigo));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
    EXPECT_FALSE(w->btnNovo->isEnabled());
    EXPECT_FALSE(w->btnModificar->isEnabled());
    EXPECT_FALSE(w->btnExcluir->isEnabled());
    // The rights are settled for a window already shown, so the same register has to be closed and
    // opened anew to see the granted ones.
    fecha();

    abre(d);
    EXPECT_TRUE(w->query().isActive());
    EXPECT_EQ(w->query().recordCount(), 1);
    EXPECT_TRUE(w->btnModificar->isEnabled());
    // isVisibleTo() asks whether the button itself is hidden, regardless of whether the page or
    // parent around it is on screen. The table's empty novo and the descriptor's soAltera must
    // agree with what the window offers.
    EXPECT_EQ(w->btnNovo->isVisibleTo(w.get()), qstrlen(c.novo) > 0);
    EXPECT_EQ(w->btnExcluir->isVisibleTo(w.get()), !d.soAltera);

    if (qstrlen(c.novo)) {
        click(w->btnNovo);
        ASSERT_EQ(w->query().state(), DatasetState::Insert);
        EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsDetalhe);
        // Tries to save an empty record. The fields filled in first belong to checks that run
        // earlier than the one expected here and would otherwise answer in its place.
        if (qstrlen(c.recusa)) {
            dialogs.clear();
            // Registers with the active/inactive split refuse a missing ativo before anything
            // else, as AtivosEInativos shows, which would hide the message of the register's own
            // required field.
            if (d.ativoInativo)
                preenche("ativo=SIM");
            // The payment terms convert and add up the shares on saving, and an empty share ends
            // in a conversion error. One instalment of 100 % passes that rule and leaves the empty
            // description as the reason for refusal.
            if (d.tabela == std::string_view("condicaopag"))
                preenche("parcelas=1;percprimparc=100;percdemaisparc=0");
            click(w->btnSalvar);
            EXPECT_EQ(ultimo(), QString::fromUtf8(c.recusa));
            // A refused save must leave the record open, since the next step goes on filling in
            // the same one.
            EXPECT_EQ(w->query().state(), DatasetState::Insert);
        }
        preenche(c.novo);
        // Declining the question keeps the record in insert and the table at one row; the same
        // click answered with Yes then writes the second row.
        dialogs.answer(DialogButton::No);
        click(w->btnSalvar);
        EXPECT_EQ(w->query().state(), DatasetState::Insert);
        EXPECT_EQ(contagem(d), QStringLiteral("1"));
        dialogs.answer(DialogButton::Yes);
        click(w->btnSalvar);
        EXPECT_EQ(w->query().state(), DatasetState::Browse);
        EXPECT_EQ(contagem(d), QStringLiteral("2"));
    }

    // "Modificar" from the grid: the record page, the named editor focused; Cancelar drops the change.
    w->pgcOpcoes->setCurrentWidget(w->tsGeral);
    // After the insert the cursor may stand on the new record; the change is meant for the first
    // one.
    w->query().first();
    // Value of the first column of the record about to be changed. It is kept to find this row
    // again for the deletion, because saving may leave the cursor elsewhere.
    const QVariant chave = w->query().field(0).value();
    click(w->btnModificar);
    ASSERT_EQ(w->query().state(), DatasetState::Edit);
    // A descriptor that names a focus editor makes Modificar switch to the record page and put the
    // cursor there; without a name the editing stays on the grid page.
    if (qstrlen(d.foco)) {
        EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsDetalhe);
        EXPECT_EQ(QApplication::focusWidget(), w->editor(QString::fromUtf8(d.foco)));
    } else {
        EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsGeral);
    }
    // For registers that can only be changed, entering edit must not bring back Novo or Excluir.
    EXPECT_FALSE(d.soAltera && (w->btnNovo->isVisibleTo(w.get()) || w->btnExcluir->isVisibleTo(w.get())));
    preenche(c.altera);
    // Answers the question asked by Cancelar, so the change is dropped and the database still has
    // no matching row.
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);
    EXPECT_EQ(value(where), QStringLiteral("0"));
    click(w->btnModificar);
    preenche(c.altera);
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(w->query().state(), DatasetState::Browse);
    EXPECT_EQ(value(where), QStringLiteral("1"));

    // Deletes the row that was seeded and changed. Counts are compared with those taken just
    // before, since the table and the log need not start from a fixed number here.
    if (!d.soAltera) {
        const QString antes = contagem(d);
        const QString logs = value(QStringLiteral("select count(*) from logs"));
        ASSERT_TRUE(w->query().locate(w->query().field(0).fieldName(), chave));
        dialogs.answer(DialogButton::Yes);
        click(w->btnExcluir);
        EXPECT_EQ(contagem(d).toInt(), antes.toInt() - 1);
        EXPECT_EQ(value(QStringLiteral("select count(*) from logs")).toInt(), logs.toInt() + (c.logExclusao ? 1 : 0));
    }

    // Leaving the last editor (or Enter in it) asks the save question.
    click(w->btnModificar);
    // The descriptor names either an editor that saves when left or one that saves on Enter;
    // gravaAoSair wins when both are set and decides between Tab and Return. Registers with
    // neither skip this step.
    if (w->query().state() == DatasetState::Edit && (qstrlen(d.gravaAoSair) || qstrlen(d.gravaNoEnter))) {
        QWidget* ultimoEditor = w->editor(QString::fromUtf8(qstrlen(d.gravaAoSair) ? d.gravaAoSair : d.gravaNoEnter));
        ASSERT_NE(ultimoEditor, nullptr);
        // The page has to be in front before setFocus(), because a widget on a hidden page does
        // not receive the focus and the key would miss its handler.
        w->pgcOpcoes->setCurrentWidget(w->tsDetalhe);
        ultimoEditor->setFocus();
        dialogs.clear();
        // The list was cleared just before, so the first recorded call is the one raised by the
        // key. Answering No leaves the record in edit, and TearDown cancels it.
        dialogs.answer(DialogButton::No);
        QTest::keyClick(ultimoEditor, qstrlen(d.gravaAoSair) ? Qt::Key_Tab : Qt::Key_Return);
        ASSERT_FALSE(dialogs.calls().isEmpty());
        EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("Deseja realmente salvar?"));
    }
    // Errors are collected and do not stop the test by themselves, so this closing check catches
    // one raised at any step above and prints its text.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Names each test after its window class, so a failure shows the register and a filter can run it
// alone.
INSTANTIATE_TEST_SUITE_P(Auxiliares, CicloDoRegistro, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& p) { return std::string(p.param.classe); });

// Builds windows directly from their classes, without the factory or a show, and checks that each
// one reports its own descriptor. The second half keeps kCasos complete.
TEST_F(Registro, EveryWindowClassHasItsDescriptor)
{
    CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
    TfrmCad_Frete frete(ctx);
    TfrmCad_Filiais filiais(ctx);
    TfrmCad_Anp anp(ctx);
    EXPECT_EQ(anp.descritor().codigo, QLatin1String("A0900"));
    EXPECT_EQ(frete.descritor().codigo, QLatin1String("A1850"));
    EXPECT_EQ(filiais.descritor().tabela, QLatin1String("filiais"));
    // Detail registers, opened from inside another window, are left out of the count; those
    // without detalhe must match the rows of kCasos one for one.
    size_t janelas = 0;
    for (const DescritorAuxiliar& d : descritoresAuxiliares())
        janelas += d.detalhe ? 0 : 1;
    EXPECT_EQ(janelas, std::size(kCasos));
}

// A movement code may occur once in the table, and the check has to tell a foreign record from the
// one being edited. Each case starts from record 5102 with 5405 also present, and nothing is ever
// saved, so the cases do not affect one another.
TEST_F(Registro, CodigoDoMovimentoUnico)
{
    sql("insert into movimentoestoque (codigo, descricao) values ('5102', 'VENDA'), ('5405', 'VENDA ST')");
    const DescritorAuxiliar& d = descritorAuxiliar("TfrmCad_Mov_Estoque");
    // Fills all fields the save asks for except the code, so the code alone decides the outcome.
    const char* completo = "descricao=X;tipodoc=NF;tributaicm=SIM;tributaipi=NAO;estoque=SIM;informaqtd=SIM;"
                           "informapreco=SIM;informacusto=SIM;informaforn=SIM;alteracustom=SIM;implantacao=NAO;"
                           "trib_icms_subs_trib=NAO;trib_piscofins=SIM";
    abre(d);
    struct Linha {
        const char* nome;
        bool novo;
        const char* codigo;
        bool recusa;
    };
    // The third case is the delicate one: code 5102 does exist in the table, but it belongs to the
    // record being edited and must not count as a duplicate.
    const Linha linhas[] = {{"new with an existing code", true, "5405", true},
                            {"edit to the code of another", false, "5405", true},
                            {"edit keeping its own code", false, "5102", false},
                            {"new with a free code", true, "6102", false}};
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        dialogs.clear();
        w->query().locate(QStringLiteral("codigo"), QStringLiteral("5102"));
        click(l.novo ? w->btnNovo : w->btnModificar);
        preenche(completo);
        preenche((QStringLiteral("codigo=") + QLatin1String(l.codigo)).toUtf8().constData());
        // An accepted code leads to the save question, and answering No keeps the table unchanged
        // for the next case. A refused code ends in an alert before any question, so no answer is
        // queued; a leftover one would be taken by a later dialog.
        if (!l.recusa)
            dialogs.answer(DialogButton::No);
        click(w->btnSalvar);
        EXPECT_EQ(ultimo(), l.recusa ? QStringLiteral("CFOP já cadastrado") : QStringLiteral("Deseja realmente salvar?"));
        if (l.recusa) {
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
        }
        EXPECT_TRUE(w->query().isEditing());
        // Cancels on the dataset and so avoids the question of the Cancelar button. The window is
        // not told, hence the two calls that follow: they put editors and navigation back to
        // browsing, and without them the next click on Novo or Modificar could not be relied on.
        w->query().cancel();
        w->habilita(false);
        w->habilita_navegacao(true);
    }
}

// The list shows either the active or the inactive rows, switched by chk1. Four rows cover the
// cases: two active, one inactive and one whose ativo is null.
TEST_F(Registro, AtivosEInativos)
{
    sql("insert into tipostitulo (descricao, soma_credito, ativo) values ('BOLETO', 'SIM', 'SIM'),"
        " ('CHEQUE', 'NAO', 'NAO'), ('ANTIGO', 'NAO', null), ('AVISTA', 'SIM', 'SIM')");
    abre(descritorAuxiliar("TfrmCad_Tipos_Titulo"));
    // Reads the descriptions in the dataset's own order and leaves the cursor at the end. Trimming
    // keeps column padding out of the comparison.
    auto descricoes = [this] {
        QStringList out;
        for (w->query().first(); !w->query().eof(); w->query().next())
            out << w->query().fieldByName(QStringLiteral("descricao")).asString().trimmed();
        return out;
    };
    // BOLETO was inserted before AVISTA, so this also checks that the rows come sorted and not in
    // order of insertion.
    EXPECT_EQ(descricoes(), QStringList({QStringLiteral("AVISTA"), QStringLiteral("BOLETO")}));
    w->pgcOpcoes->setCurrentWidget(w->tsGeral);
    w->chk1->click();
    EXPECT_EQ(descricoes(), QStringList({QStringLiteral("CHEQUE")}));   // the row without ativo in neither
    w->chk1->click();
    EXPECT_EQ(descricoes().size(), 2);

    // While editing the box re-reads nothing.
    click(w->btnNovo);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("soma_credito")).asString(), QStringLiteral("SIM"));
    // Calls the handler directly, so the check holds whether or not the box accepts a click during
    // an insert. It must refuse with a message and leave the new record open, since reading the
    // other set of rows would lose it.
    w->chk1Click();
    EXPECT_EQ(ultimo(), QStringLiteral("Saia do modo de Edição ou Inclusão para filtrar os inativos"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(w->query().state(), DatasetState::Insert);

    // No ativo: refused before anything else.
    preenche("descricao=DEPOSITO;gera_boleto=NAO");
    // With description and boleto filled in, ativo is the value missing. The refusal moves the
    // focus to its editor, and the table still holds the four seeded rows.
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("Campo obrigatório"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(QApplication::focusWidget(), w->editor(QStringLiteral("ativo")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tipostitulo")), QStringLiteral("4"));
}

// A new market segment starts without permission for discounts, although the field was never
// filled in by the user.
TEST_F(Registro, SegmentoNovoNaoPermiteDesconto)
{
    abre(descritorAuxiliar("TfrmCad_Segmento_Mercado"));
    click(w->btnNovo);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("permite_desc")).asString(), QStringLiteral("NAO"));
}

// Covers the account code, checked for duplicates as the editor is left, and the search, which
// asks the database again instead of filtering the rows already loaded.
TEST_F(Registro, ContaDeDespesaCodigoUnicoEPesquisaNoServidor)
{
    sql("insert into planocontadespesa values ('01001', 'ALUGUEL', 'SIM', 'NAO', 'SIM', 'FIXA'),"
        " ('01002', 'AGUA E ESGOTO', 'SIM', 'NAO', 'SIM', 'FIXA'), ('02001', 'FRETES', 'SIM', 'NAO', 'SIM', 'VARIAVEL')");
    abre(descritorAuxiliar("TfrmCad_Plano_Conta_Despesa"));
    auto* codigo = dynamic_cast<kiv::platform::ui::DbEdit*>(w->editor(QStringLiteral("codigo")));
    click(w->btnNovo);
    codigo->setFocus();
    // Typed as real keys because the mask belongs to the editor: it displays 01.002 while the
    // field keeps 01002, and the duplicate check has to work on the plain form.
    QTest::keyClicks(codigo, QStringLiteral("01002"));
    EXPECT_EQ(codigo->text(), QStringLiteral("01.002"));
    QTest::keyClick(codigo, Qt::Key_Tab);
    EXPECT_EQ(ultimo(), QStringLiteral("Este código já existe"));
    // The refusal brings the focus back to the code, so the user cannot go on with a duplicate,
    // yet the typed value is kept for correction.
    EXPECT_EQ(QApplication::focusWidget(), codigo);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("01002"));
    w->query().cancel();
    w->habilita(false);
    w->habilita_navegacao(true);

    // Editing an account and leaving its own code unchanged is no duplicate.
    dialogs.clear();
    w->query().locate(QStringLiteral("codigo"), QStringLiteral("01001"));
    click(w->btnModificar);
    codigo->setFocus();
    // Leaving the editor runs the same check, which now finds 01001 in the table as the record's
    // own code and must stay silent.
    QTest::keyClick(codigo, Qt::Key_Tab);
    EXPECT_TRUE(dialogs.calls().isEmpty());
    w->query().cancel();
    w->habilita(false);
    w->habilita_navegacao(true);

    // The apostrophe has to reach the query as an ordinary character: no account contains A'GUA,
    // so the result is simply empty. The next search, GUA, matches in the middle of AGUA E ESGOTO
    // and of no other description.
    w->edtPesquisa->setText(QStringLiteral("A'GUA"));
    EXPECT_EQ(w->query().recordCount(), 0);
    w->edtPesquisa->setText(QStringLiteral("GUA"));
    ASSERT_EQ(w->query().recordCount(), 1);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("01002"));
    // No local filter is set, which shows that the single row came from a new read of the table.
    EXPECT_FALSE(w->query().isFiltered());
}

// Service groups differ from the other registers: active and inactive ones are listed together,
// the name is checked on leaving its editor, and a deletion is refused while a service refers to
// the group. The seed links one service to MECANICA for that last rule.
TEST_F(Registro, GruposDeServicos)
{
    sql("insert into grupos_servicos (descricao, ativo) values ('MECANICA', 'SIM'), ('FUNILARIA', 'SIM'),"
        " ('PINTURA', 'NAO'); insert into servicos (id_grupos_servicos) select id_grupos_servicos from"
        " grupos_servicos where descricao = 'MECANICA'");
    abre(descritorAuxiliar("TfrmCad_grupos_servicos"));
    EXPECT_EQ(w->query().recordCount(), 3);   // active and inactive
    auto* descricao = w->editor(QStringLiteral("descricao"));

    click(w->btnNovo);
    EXPECT_FALSE(w->editor(QStringLiteral("id_grupos_servicos"))->isEnabled());
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));
    EXPECT_EQ(QApplication::focusWidget(), descricao);
    // Typed in lower case against the stored PINTURA, which is also inactive: neither the case nor
    // the state of the existing group lets the duplicate through.
    QTest::keyClicks(descricao, QStringLiteral("pintura"));
    QTest::keyClick(descricao, Qt::Key_Tab);
    EXPECT_EQ(ultimo(), QStringLiteral("Descrição já cadastrada"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Erro"));
    EXPECT_EQ(QApplication::focusWidget(), descricao);
    w->query().cancel();
    w->habilita(false);
    w->habilita_navegacao(true);

    w->query().locate(QStringLiteral("descricao"), QStringLiteral("FUNILARIA"));
    click(w->btnModificar);
    dialogs.clear();
    QTest::keyClick(descricao, Qt::Key_Tab);   // its own name: no refusal
    EXPECT_TRUE(dialogs.calls().isEmpty());
    // The Tab before moved the focus away, so it is set again; the check runs on leaving the
    // editor. Here the name belongs to another group, and the message for a changed record differs
    // from the one for a new record.
    descricao->setFocus();
    w->query().fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("MECANICA"));
    QTest::keyClick(descricao, Qt::Key_Tab);
    EXPECT_EQ(ultimo(), QStringLiteral("Nome já cadastrado"));
    w->query().cancel();
    w->habilita(false);
    w->habilita_navegacao(true);

    // A group a service uses stays; an unused one goes without a log row.
    const QString logs = value(QStringLiteral("select count(*) from logs"));
    w->query().locate(QStringLiteral("descricao"), QStringLiteral("MECANICA"));
    // No answer is queued: a group in use is refused with a message before the delete question is
    // reached.
    click(w->btnExcluir);
    EXPECT_EQ(ultimo(), QStringLiteral("Esse grupo esta ligado a um ou mais serviços"));
    w->query().locate(QStringLiteral("descricao"), QStringLiteral("PINTURA"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnExcluir);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente deletar?"));
    // The sorted list shows in one value that the unused group is gone and that the refused one is
    // still there.
    EXPECT_EQ(value(QStringLiteral("select string_agg(descricao, ',' order by descricao) from grupos_servicos")),
              QStringLiteral("FUNILARIA,MECANICA"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from logs")), logs);

    // Written behind the window's back, then the window is closed. The shared group query of the
    // data module must be read again on closing and hold active groups alone: of MECANICA and
    // FUNILARIA, one remains.
    sql("update grupos_servicos set ativo = 'NAO' where descricao = 'FUNILARIA'");
    w->close();
    EXPECT_EQ(dm->dmgeral->qryGrupos_servicos.recordCount(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The freight register searches within the rows it has loaded, through a filter expression. The
// seeded O'BRIEN checks that an apostrophe in the search text is matched as text and does not end
// the expression early.
TEST_F(Registro, PesquisaLocalSemAbrirAExpressao)
{
    sql("insert into frete (descricao, valor) values ('CAPITAL', 25), ('INTERIOR', 80), ('O''BRIEN', 1)");
    abre(descritorAuxiliar("TfrmCad_Frete"));
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("valor")).displayText(), QStringLiteral("25,00"));
    // Matches inside INTERIOR, so the text need not stand at the start of the description.
    w->edtPesquisa->setText(QStringLiteral("TER"));
    EXPECT_EQ(w->query().recordCount(), 1);
    // Column 0 stays hidden and column 1 visible after the search, so filtering does not disturb
    // the layout of the grid.
    EXPECT_FALSE(w->dbgrdDBGrd1->isColumnHidden(1));
    EXPECT_TRUE(w->dbgrdDBGrd1->isColumnHidden(0));
    w->edtPesquisa->setText(QStringLiteral("O'B"));
    EXPECT_EQ(w->query().recordCount(), 1);
    // An empty text lifts the filter and brings all three rows back.
    w->edtPesquisa->setText(QString());
    EXPECT_EQ(w->query().recordCount(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// Changing a brand's ativo may be passed on to its stock rows, after a second question. The grid
// reads its own query with product counts, apart from the brand query that is edited, so the test
// also follows how the two are kept in step.
TEST_F(Registro, MarcaPassaOAtivoAoEstoque)
{
    // The codes are given explicitly, which does not advance the sequence; setval() moves it to 2
    // so that the brand added at the end does not collide. Brand 1 has stock of 5, 0 and -2, brand
    // 2 has two rows at 0.
    sql("insert into marca (codigo, marca, ativo) values (1, 'TRAMONTINA', 'SIM'), (2, 'VONDER', 'SIM');"
        "select setval('marca_codigo_seq', 2);"
        "insert into estoque (codigo, codigo_marca, estoque, ativo) values (10, 1, 5, 'SIM'), (11, 1, 0, 'SIM'),"
        " (12, 1, -2, 'SIM'), (13, 2, 0, 'SIM'), (14, 2, 0, 'SIM')");
    abre(descritorAuxiliar("TfrmCad_Marca"));
    auto* marca = dynamic_cast<TfrmCad_Marca*>(w.get());
    ASSERT_NE(marca, nullptr);
    auto& grade = marca->qryPesquisa;
    // Returns the counts as "with/without stock" for one brand, or "none" when the grid lacks it,
    // and moves the grid cursor there. Brand 1 gives 1/2: the quantity 5 counts as stock, while 0
    // and -2 both count as none.
    auto contagens = [&](int codigo) -> QString {
        if (!grade.locate(QStringLiteral("codigo"), codigo))
            return QStringLiteral("none");
        return grade.fieldByName(QStringLiteral("com_estoque")).asString() + QLatin1Char('/')
            + grade.fieldByName(QStringLiteral("sem_estoque")).asString();
    };
    EXPECT_EQ(contagens(1), QStringLiteral("1/2"));
    EXPECT_EQ(contagens(2), QStringLiteral("0/2"));

    // A click on a grid row moves the shared brand query there.
    w->pgcOpcoes->setCurrentWidget(w->tsGeral);
    // Moves the grid's query alone; the brand query follows when the cell click is handled.
    grade.locate(QStringLiteral("codigo"), 2);
    marca->DBGrd1CellClick();
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("codigo")).asInteger(), 2);
    w->edtPesquisa->setText(QStringLiteral("TRAM"));
    EXPECT_EQ(grade.recordCount(), 1);
    w->edtPesquisa->setText(QString());
    EXPECT_EQ(grade.recordCount(), 2);

    // One save of brand 1: the ativo written, the answer to the question about its products, and
    // the state expected in its stock rows.
    struct Linha {
        const char* nome;
        const char* ativo;
        DialogButton resposta;     // None: no question expected
        const char* pergunta;
        const char* estoque;       // ativo of the brand's stock rows afterwards
    };
    // The order is part of the test, since each row starts from the ativo the previous one saved.
    // The brand goes SIM, NAO, SIM, NAO. After the No the brand is inactive while its products
    // stay active, and the last row is the one that turns all three products to NAO.
    const Linha linhas[] = {
        {"unchanged: no question", "SIM", DialogButton::None, "", "SIM,SIM,SIM"},
        {"inactive, answered No", "NAO", DialogButton::No,
         "Existe(m) 3 produto(s) vinculado(s) a esta marca, Deseja alterar os produtos dessa marca para inativo?",
         "SIM,SIM,SIM"},
        {"active again, answered Yes", "SIM", DialogButton::Yes,
         "Existe(m) 3 produto(s) vinculado(s) a esta marca, Deseja alterar os produtos dessa marca para ativo?",
         "SIM,SIM,SIM"},
        {"inactive, answered Yes", "NAO", DialogButton::Yes,
         "Existe(m) 3 produto(s) vinculado(s) a esta marca, Deseja alterar os produtos dessa marca para inativo?",
         "NAO,NAO,NAO"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        dialogs.clear();
        w->query().locate(QStringLiteral("codigo"), 1);
        click(w->btnModificar);
        preenche((QStringLiteral("ativo=") + QLatin1String(l.ativo)).toUtf8().constData());
        // Answers are used up in the order queued: first the save question, then the one about the
        // products. The second is queued where it is expected and nowhere else, or it would remain
        // for a later dialog.
        dialogs.answer(DialogButton::Yes);
        if (l.resposta != DialogButton::None)
            dialogs.answer(l.resposta);
        click(w->btnSalvar);
        EXPECT_EQ(w->query().state(), DatasetState::Browse);
        // One dialog when ativo is unchanged, two when it changes. The brand is saved in either
        // case: the dataset is back to browsing even when the products question was answered with
        // No.
        ASSERT_EQ(dialogs.calls().size(), l.resposta == DialogButton::None ? 1 : 2);
        if (l.resposta != DialogButton::None) {
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(l.pergunta));
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
        }
        // No order is needed in the aggregate because the three values are equal in each expected
        // result.
        EXPECT_EQ(value(QStringLiteral("select string_agg(ativo, ',') from estoque where codigo_marca = 1")),
                  QLatin1String(l.estoque));
    }
    // The other brand's products must be untouched by any of the changes above.
    EXPECT_EQ(value(QStringLiteral("select string_agg(ativo, ',') from estoque where codigo_marca = 2")),
              QStringLiteral("SIM,SIM"));

    // A new brand without stock rows asks only the save question; the grid shows it.
    dialogs.clear();
    click(w->btnNovo);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));
    preenche("marca=STANLEY");
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(dialogs.calls().size(), 1);
    // The grid's query must have been read again after the save and include a brand without
    // products, counted as 0/0 and not left out.
    EXPECT_EQ(contagens(w->query().fieldByName(QStringLiteral("codigo")).asInteger()), QStringLiteral("0/0"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The rule on its own, without database or window. A payment method that does not move cash may
// not open cheques, control receivables or move stock; the function returns the first refusal in
// that order, or an empty text when the combination is allowed.
TEST(RegraCaixa, PrimeiraRecusaQueCabe)
{
    struct Linha {
        const char* nome;
        const char* caixa;
        const char* cheque;
        const char* recebiveis;
        const char* estoque;
        const char* recusa;
    };
    const Linha linhas[] = {
        {"cash movement: anything goes", "SIM", "SIM", "SIM", "SIM", ""},
        {"no cash, cheque first even with receivables", "NAO", "SIM", "SIM", "SIM",
         "Essa modalidade não pode abrir cadastro de cheque"},
        {"no cash, receivables", "NAO", "NAO", "SIM", "SIM", "Essa modalidade não pode controlar recebíveis"},
        {"no cash, stock", "NAO", "NAO", "NAO", "SIM", "Essa modalidade não pode movimentar estoque"},
        {"no cash, nothing else", "NAO", "NAO", "NAO", "NAO", ""},
        {"fixed-width column padded", "NAO", "SIM", "", "", "Essa modalidade não pode abrir cadastro de cheque"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        // Two blanks are added to the cheque value in each case, as a fixed-width column would
        // deliver it: "SIM  " must still be read as SIM.
        EXPECT_EQ(regraCaixa(QString::fromLatin1(l.caixa), QString::fromLatin1(l.cheque) + QStringLiteral("  "),
                             QString::fromLatin1(l.recebiveis), QString::fromLatin1(l.estoque)),
                  QString::fromUtf8(l.recusa));
    }
}

// The window around that rule: the receivables look-ups appear and vanish with the record, a new
// record gets its defaults, and a combination refused by regraCaixa() is corrected and saved.
TEST_F(Registro, ModalidadeRecebiveisENovo)
{
    sql("insert into operacaocobranca (descricao, ativo) values ('SIMPLES', 'NAO');"
        "insert into modalidadepag (descricao, caixa, cheque, estoque, controla_recebiveis) values"
        " ('BOLETO', 'NAO', 'NAO', 'NAO', 'SIM'), ('DINHEIRO', 'SIM', 'NAO', 'SIM', 'NAO')");
    abre(descritorAuxiliar("TfrmCad_Modalidade_Pagamento"));
    auto* m = dynamic_cast<TfrmCad_Modalidade_Pagamento*>(w.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(dm->dmgeral->qryOperacoes_Cob.recordCount(), 1);   // inactive ones too
    const QString lookups[] = {QStringLiteral("id_operacao_cobranca"), QStringLiteral("id_tipo_titulo"),
                               QStringLiteral("id_localizacao_titulo")};
    // Scrolling alone must update the look-ups. BOLETO controls receivables and shows all three;
    // DINHEIRO does not and hides them.
    for (w->query().first(); !w->query().eof(); w->query().next()) {
        const bool sim = w->query().fieldByName(QStringLiteral("controla_recebiveis")).asString() == QLatin1String("SIM");
        SCOPED_TRACE(w->query().fieldByName(QStringLiteral("descricao")).asString().toStdString());
        for (const QString& l : lookups)
            EXPECT_EQ(w->editor(l)->isVisibleTo(w.get()), sim);
    }

    click(w->btnNovo);
    auto campo = [&](const char* nome) { return w->query().fieldByName(QString::fromLatin1(nome)).asString(); };
    EXPECT_EQ(campo("tef"), QStringLiteral("PERGUNTA"));
    EXPECT_EQ(campo("ativo"), QStringLiteral("SIM"));
    EXPECT_EQ(campo("nfe_balcao"), QStringLiteral("SIM"));
    // Three fields joined into one comparison: each must be 0, giving "000". An empty default
    // would shorten the text.
    EXPECT_EQ(campo("desc_normal") + campo("desc_especial") + campo("minimo"), QStringLiteral("000"));
    EXPECT_FALSE(w->editor(lookups[0])->isVisibleTo(w.get()));
    preenche("DESCRICAO=VALE;OPERACAO=+;CAIXA=NAO;CHEQUE=NAO;ESTOQUE=NAO;TITULOS=NAO;PAGACOMISSAO=NAO;"
             "EMITE_REC_VINCULADO=NAO;PERMITE_DESC=NAO;CONTROLA_RECEBIVEIS=SIM;tipo_modalidade=VALE");
    // The look-up appears as soon as the field changes, without leaving an editor or saving.
    EXPECT_TRUE(w->editor(lookups[0])->isVisibleTo(w.get()));
    // CAIXA=NAO together with CONTROLA_RECEBIVEIS=SIM is the refused pair. Cheque is NAO here, so
    // the receivables message is the first that fits, and the record stays open for the
    // correction.
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("Essa modalidade não pode controlar recebíveis"));
    EXPECT_EQ(w->query().state(), DatasetState::Insert);
    preenche("CONTROLA_RECEBIVEIS=NAO");
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    // tef and ativo were never filled in by the test, so the joined PERGUNTA and SIM prove that
    // the defaults reached the table.
    EXPECT_EQ(value(QStringLiteral("select tef || ativo from modalidadepag where descricao = 'VALE'")),
              QStringLiteral("PERGUNTASIM"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Each number of instalments has an accept field and a fee, and the fee can be edited only while
// that number is accepted. The customer look-up and the defaults of a new card operator are
// checked in the same window.
TEST_F(Registro, CartaoTaxasSoComParcelaAceita)
{
    sql("insert into cartao_credito (cartao, id_cliente, aceita_parc3, taxa3, parcela_minima) values"
        " ('MASTER', 5, 'SIM', 3.49, 10)");
    abre(descritorAuxiliar("TfrmCad_Cartao_Credito"));
    auto* c = dynamic_cast<TfrmCad_Cartao_Credito*>(w.get());
    ASSERT_NE(c, nullptr);
    QStringList consultas;
    QVariant escolhido;
    // Stands in for the customer search window. It records each call and returns escolhido,
    // captured by reference, so the test can change the outcome later. An invalid QVariant means
    // the search was cancelled.
    c->consultaClientes = [&](QWidget*) {
        consultas << QStringLiteral("clientes");
        return escolhido;
    };
    c->btnCepIndetificacaoClick();   // browsing: nothing
    EXPECT_TRUE(consultas.isEmpty());

    click(w->btnModificar);
    EXPECT_TRUE(w->editor(QStringLiteral("TAXA3"))->isEnabled());
    EXPECT_FALSE(w->editor(QStringLiteral("TAXA2"))->isEnabled());
    auto* aceita3 = dynamic_cast<kiv::platform::ui::DbComboBox*>(w->editor(QStringLiteral("ACEITA_PARC3")));
    aceita3->setCurrentText(QStringLiteral("NAO"));
    // Setting the text from code does not emit activated(), which QComboBox reserves for a choice
    // by the user; the signal is sent by hand so that the window reacts.
    Q_EMIT aceita3->activated(aceita3->currentIndex());
    // Refusing three instalments resets the fee from 3.49 to 0 and closes its editor, so no fee is
    // kept for a number that is not accepted.
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("taxa3")).asString(), QStringLiteral("0"));
    EXPECT_FALSE(w->editor(QStringLiteral("TAXA3"))->isEnabled());
    aceita3->setCurrentText(QStringLiteral("SIM"));
    Q_EMIT aceita3->activated(aceita3->currentIndex());
    EXPECT_TRUE(w->editor(QStringLiteral("TAXA3"))->isEnabled());
    // Accepting the number again opens the editor, but the earlier 3.49 does not come back; the
    // fee has to be entered anew.
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("taxa3")).asString(), QStringLiteral("0"));

    // The customer look-up: cancelled keeps the code, a choice writes it.
    c->btnCepIndetificacaoClick();
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("id_cliente")).asInteger(), 5);
    escolhido = 42;
    c->btnCepIndetificacaoClick();
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("id_cliente")).asInteger(), 42);
    // Two calls, both made while editing. The click during browsing never reached the search.
    EXPECT_EQ(consultas.size(), 2);
    w->query().cancel();
    w->habilita(false);
    w->habilita_navegacao(true);

    // A new operator: every count refused, every fee 0 and closed; customer and minimum required.
    click(w->btnNovo);
    // All twelve numbers are checked by building the field names from n; the fee editors are named
    // in upper case, the fields are read in lower case.
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(w->query().fieldByName(QStringLiteral("aceita_parc%1").arg(n)).asString(), QStringLiteral("NAO"));
        EXPECT_EQ(w->query().fieldByName(QStringLiteral("taxa%1").arg(n)).asString(), QStringLiteral("0"));
        EXPECT_FALSE(w->editor(QStringLiteral("TAXA%1").arg(n))->isEnabled());
    }
    preenche("CARTAO=ELO");
    // The required fields are reported one at a time: with the card name given, the customer comes
    // first, and once it is filled in the minimum instalment follows.
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("O campo Código Cliente é obrigatório"));
    preenche("ID_CLIENTE=9");
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("O campo Parcela Mínima é obrigatório"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// Payment terms must add up to 100 % and agree with their collection setting. Each case fills in a
// new record and tries to save it; passing cases stop at the save question with No, so nothing is
// stored and the cases stay independent.
TEST_F(Registro, CondicaoDePagamentoRegras)
{
    abre(descritorAuxiliar("TfrmCad_Prazo_Faturamento"));
    struct Linha {
        const char* nome;
        const char* valores;
        const char* resultado;     // the alert, or the save question when the rules pass
        const char* foco;          // editor focused by the refusal
    };
    const char* pergunta = "Deseja realmente salvar?";
    const char* soma = "A porcentagem total das parcelas é diferente de 100%";
    // The total is the first share plus the further share times the instalments after the first.
    // 33,33 + 33,33 x 2 gives 99,99 and is refused, with no tolerance for a missing cent; 35,95 +
    // 21,35 x 3 = 35,95 + 64,05 gives exactly 100. With one instalment the further share counts
    // zero times, so 55 does no harm.
    const Linha linhas[] = {
        {"1 of 100 %, whatever the further share", "parcelas=1;percprimparc=100;percdemaisparc=55;cobranca=SIM",
         pergunta, ""},
        {"0 instalments, 100 and 0, no collection", "parcelas=0;percprimparc=100;percdemaisparc=0;cobranca=NAO",
         pergunta, ""},
        {"0 instalments with collection",
         "parcelas=0;percprimparc=100;percdemaisparc=0;cobranca=SIM",
         "O campo cobrança deve ser \"NAO\" quando o valor de parcelas for igual a \"0\"", "cobranca"},
        {"3 of 33,33 make 99,99", "parcelas=3;percprimparc=33,33;percdemaisparc=33,33;cobranca=SIM", soma, ""},
        {"35,95 + 21,35 x 3 make exactly 100",
         "parcelas=4;percprimparc=35,95;percdemaisparc=21,35;diasdemaisparc=30;cobranca=SIM", pergunta, ""},
        {"10,30 + 9,97 x 9 make 100,03",
         "parcelas=10;percprimparc=10,30;percdemaisparc=9,97;diasdemaisparc=30;cobranca=SIM", soma, ""},
        {"2 of 50 with 0 days between", "parcelas=2;percprimparc=50;percdemaisparc=50;diasdemaisparc=0;cobranca=SIM",
         "O preenchimento deste campo é obrigatório", "diasdemaisparc"},
        {"1 instalment with BOLETO", "parcelas=1;percprimparc=100;percdemaisparc=0;cobranca=BOLETO", pergunta, ""},
        {"1 instalment without collection", "parcelas=1;percprimparc=100;percdemaisparc=0;cobranca=NAO",
         "O campo cobrança deve ser \"SIM\" quando o valor de parcelas for igual a \"1\"", "cobranca"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        click(w->btnNovo);
        // Common values first, then those of the case, which overwrite them: diasdemaisparc starts
        // at 30 and becomes 0 in the case about days between instalments.
        preenche("descricao=TESTE;diasprimparc=30;diasdemaisparc=30;desconto=0;acrescimo=0;perm_desconto=SIM");
        preenche(l.valores);
        // Starts the save from the grid page, so that a refusal which names an editor has to
        // switch to the record page before it can focus it.
        w->pgcOpcoes->setCurrentWidget(w->tsGeral);
        dialogs.clear();
        // Compares pointers, not text. It holds because the passing rows carry the variable
        // pergunta itself; a row with the same sentence written out again might not match and
        // would get no answer.
        if (l.resultado == pergunta)
            dialogs.answer(DialogButton::No);
        click(w->btnSalvar);
        EXPECT_EQ(ultimo(), QString::fromUtf8(l.resultado));
        // The refusals about the sum name no single editor, so page and focus are checked just for
        // those that do.
        if (qstrlen(l.foco)) {
            EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsDetalhe);
            EXPECT_EQ(QApplication::focusWidget(), w->editor(QString::fromLatin1(l.foco)));
        }
        EXPECT_EQ(w->query().state(), DatasetState::Insert);
        w->query().cancel();
        w->habilita(false);
        w->habilita_navegacao(true);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // A share that is no number stops the save with the conversion error.
    click(w->btnNovo);
    // percprimparc is left empty. The failure arrives in errors as a conversion error, and neither
    // an alert nor the save question may appear. The open insert is cancelled by fecha() in
    // TearDown.
    preenche("descricao=TESTE;parcelas=1;percdemaisparc=0");
    dialogs.clear();
    click(w->btnSalvar);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(dialogs.calls().isEmpty());
}

// Terms used by an order cannot be deleted. Code 1 is referred to by a row in pedidos, code 2 is
// free.
TEST_F(Registro, CondicaoUsadaNaoSaiDaTabela)
{
    sql("insert into condicaopag (codigo, descricao) values (1, 'A VISTA'), (2, '30 DIAS');"
        "insert into pedidos (codigo_cond_pag) values (1)");
    abre(descritorAuxiliar("TfrmCad_Prazo_Faturamento"));
    w->query().locate(QStringLiteral("codigo"), 1);
    // Refused before the delete question, hence no queued answer.
    click(w->btnExcluir);
    EXPECT_EQ(ultimo(), QStringLiteral("Condição tem vendas registradas por favor exclua antes de deletar a condição"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atenção"));
    w->query().locate(QStringLiteral("codigo"), 2);
    dialogs.answer(DialogButton::Yes);
    click(w->btnExcluir);
    EXPECT_EQ(value(QStringLiteral("select string_agg(codigo::text, ',') from condicaopag")), QStringLiteral("1"));
    // One log row for two attempts: the refused deletion leaves no trace in the log.
    EXPECT_EQ(value(QStringLiteral("select count(*) from logs")), QStringLiteral("1"));
}

} // namespace

namespace {

// A commission and its revenue ranges form a master and detail pair, with the ranges edited in a
// window of their own. That window is replaced through the mostraFaixa hook, in which the test
// plays the user. The 5000 range is inserted before the 0 range to check the sorting.
TEST_F(Registro, ComissaoEFaixasDeFaturamento)
{
    sql("insert into comissao_prod (id_comissao_prod, descricao) values (1, 'BALCAO'), (2, 'EXTERNOS');"
        "select setval('comissao_prod_id_comissao_prod_seq', 2);"
        "insert into comissao_prod_faixas (id_comissao_prod, valor1, valor2, comissao1) values"
        " (1, 5000, 9999.99, 2), (1, 0, 4999.99, 1), (2, 0, 100000, 3)");
    abre(descritorAuxiliar("TfrmCad_Comissao_Produto"));
    auto* c = dynamic_cast<TfrmCad_Comissao_Produto*>(w.get());
    ASSERT_NE(c, nullptr);
    auto& faixas = c->faixas();
    // Lists the initial values of the ranges in their current order and goes back to the first, so
    // that the following button acts on a known range.
    auto valores = [&]() -> QString {
        QStringList out;
        for (faixas.first(); !faixas.eof(); faixas.next())
            out << faixas.fieldByName(QStringLiteral("valor1")).asString();
        faixas.first();
        return out.join(QLatin1Char('|'));
    };
    EXPECT_EQ(valores(), QStringLiteral("0|5000"));   // BALCAO, by initial value
    // Moving to the next commission must reload the ranges: EXTERNOS has a single one, starting at
    // 0.
    click(w->btnProximo);
    EXPECT_EQ(valores(), QStringLiteral("0"));

    // A new range: an empty final value names its column; the saved range shows after the window.
    bool visivelDepois = true;
    // The hook gets the range window ready for input. Everything the user would do has to happen
    // inside it, because the click on the button returns only after the hook has.
    c->mostraFaixa = [&](TfrmCad_Faixa_Faturamento_Produto& j) {
        j.show();
        j.query().fieldByName(QStringLiteral("valor1")).setAsString(QStringLiteral("100000,01"));
        // The six rates are filled in so that valor2 is the one value missing, and the message
        // must name that column by its caption.
        for (const char* campo : {"comissao1", "comissao2", "comissao3", "desconto1", "desconto2", "desconto3"})
            j.query().fieldByName(QString::fromLatin1(campo)).setAsString(QStringLiteral("1"));
        j.btnSalvarClick();
        EXPECT_EQ(ultimo(), QStringLiteral("O campo Valor Final é obrigatório"));
        EXPECT_TRUE(j.isVisible());
        j.query().fieldByName(QStringLiteral("valor2")).setAsString(QStringLiteral("200000"));
        dialogs.answer(DialogButton::Yes);
        j.btnSalvarClick();
        // Read here, while the window is certain to exist, and checked after the click.
        visivelDepois = j.isVisible();
    };
    click(c->btnNovoFaixa);
    EXPECT_FALSE(visivelDepois);
    EXPECT_EQ(valores(), QStringLiteral("0|100000,01"));
    // The new range was stored under commission 2, the one shown, although the test never set that
    // link.
    EXPECT_EQ(value(QStringLiteral("select count(*) from comissao_prod_faixas where id_comissao_prod = 2")),
              QStringLiteral("2"));

    // Cancelling closes the window only when the question is answered Yes.
    c->mostraFaixa = [&](TfrmCad_Faixa_Faturamento_Produto& j) {
        j.show();
        EXPECT_EQ(j.query().state(), DatasetState::Edit);
        dialogs.answer(DialogButton::No);
        j.btnCancelaClick();
        EXPECT_TRUE(j.isVisible());
        dialogs.answer(DialogButton::Yes);
        j.btnCancelaClick();
        visivelDepois = j.isVisible();
    };
    // Set back to true, or the false left by the previous hook would satisfy the check even if
    // this window had stayed open.
    visivelDepois = true;
    click(c->btnModificarFaixa);
    EXPECT_FALSE(visivelDepois);

    // Deleting the last ranges turns the range buttons off.
    click(w->btnPrimeiro);
    // BALCAO has two ranges, so two deletions empty it. This question is answered with Ok, unlike
    // the Yes of the main delete button.
    for (int i = 0; i < 2; ++i) {
        dialogs.answer(DialogButton::Ok);
        click(c->btnExcluirFaixa);
    }
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente deletar"));
    EXPECT_FALSE(c->btnExcluirFaixa->isEnabled());
    EXPECT_FALSE(c->btnModificarFaixa->isEnabled());
    EXPECT_EQ(value(QStringLiteral("select count(*) from comissao_prod_faixas where id_comissao_prod = 1")),
              QStringLiteral("0"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// With no commission in the table there is nothing a range could belong to, so its Novo is refused
// with a message. Starting a commission afterwards must fill in today's date by itself.
TEST_F(Registro, FaixaSemComissao)
{
    abre(descritorAuxiliar("TfrmCad_Comissao_Produto"));
    auto* c = dynamic_cast<TfrmCad_Comissao_Produto*>(w.get());
    click(c->btnNovoFaixa);
    EXPECT_EQ(ultimo(), QStringLiteral("Sem comissão selecionada"));
    click(w->btnNovo);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("data_cadastro")).value().toDate(), QDate::currentDate());
}

} // namespace

namespace {

// Reduction and deferral must add up to 100 after rounding to four places: 33.33333 + 66.66666 =
// 99.99999 becomes 100.0000 and passes, while 33.3333 + 66.6666 = 99.9999 does not. Sums of 0 and
// -5 pass as well, so the rule does not bind there. The pair 0.00005 and 99.99995 makes exactly
// 100; rounding each half up first would give 100.0001.
TEST(Diferimento, SomaA4CasasDa100)
{
    struct Linha {
        const char* reducao;
        const char* diferido;
        bool valido;
    };
    const Linha linhas[] = {{"40", "60", true},          {"40", "50", false},       {"0", "0", true},
                            {"33.33333", "66.66666", true}, {"33.3333", "66.6666", false}, {"-5", "0", true},
                            {"100", "0", true},          {"0.00005", "99.99995", true}};
    for (const Linha& l : linhas) {
        SCOPED_TRACE(std::string(l.reducao) + " + " + l.diferido);
        EXPECT_EQ(diferimentoValido(kiv::platform::Decimal::parse(QString::fromLatin1(l.reducao)),
                                    kiv::platform::Decimal::parse(QString::fromLatin1(l.diferido))),
                  l.valido);
    }
}

// The same rule inside the window: 40 + 50 = 90 is refused and the record stays open, then raising
// the deferral to 60 lets it be saved.
TEST_F(Registro, IcmsInternoRecusaDiferimentoForaDe100)
{
    abre(descritorAuxiliar("TfrmCad_Icms_Interno"));
    click(w->btnNovo);
    preenche("descricao=DIF;aliquota=12;p_red_base=40;p_diferido=50;cst_diferido=051;mensagem_diferido=X;"
             "uf_diferido=PR");
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("A soma dos % do ICMS diferido não totaliza 100%"));
    EXPECT_EQ(w->query().state(), DatasetState::Insert);
    preenche("p_diferido=60");
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    // Added up by the database, so both shares must have been stored as numbers; the four decimals
    // come from the columns.
    EXPECT_EQ(value(QStringLiteral("select p_red_base + p_diferido from icminterno")), QStringLiteral("100.0000"));
}

} // namespace

namespace {

// External rates are unique per pair of origin and destination state, and each pair has its own
// rates by origin of goods. Saving a destination also creates the per-state rows of the fiscal
// classifications. One window and one table run through all cases, so later expectations depend on
// earlier saves.
TEST_F(Registro, IcmsExternoParUnicoENovoEstadoNasClassificacoes)
{
    sql("insert into icmexterno values ('SP', 'RJ', 'SIM', 'NAO', 20), ('SP', 'PR', 'NAO', 'NAO', 19.5);"
        "insert into classificacao_fiscal (classificacao) values ('84713012'), ('39269090');"
        "insert into icmexterno_origem (uforigem, ufdestino, origem, aliquota) values ('SP', 'RJ', '0', 12),"
        " ('SP', 'RJ', '1', 4), ('SP', 'PR', '0', 12)");
    abre(descritorAuxiliar("TfrmCad_Icms_Externo"));
    auto* e = dynamic_cast<TfrmCad_Icms_Externo*>(w.get());
    ASSERT_NE(e, nullptr);
    auto& origens = e->origens();
    // Puts the main query on the first row with this destination and ignores the origin, which is
    // enough because the rows searched for all start from SP. The value is trimmed before
    // comparing. Without a match the cursor stays at the end.
    auto localiza = [&](const char* destino) {
        for (w->query().first(); !w->query().eof(); w->query().next())
            if (w->query().fieldByName(QStringLiteral("ufdestino")).asString().trimmed() == QLatin1String(destino))
                return;
    };
    localiza("RJ");
    EXPECT_EQ(origens.recordCount(), 2);   // the rates of the pair shown
    localiza("PR");
    EXPECT_EQ(origens.recordCount(), 1);

    struct Linha {
        const char* nome;
        bool novo;
        const char* de;         // destination of the row edited
        const char* valores;
        bool recusa;
    };
    // The order matters: the fourth case turns SP to RJ into SP to MG, so the cases that look for
    // RJ must come before it. Changing the rate alone finds the pair in the table as the record's
    // own and must pass.
    const Linha linhas[] = {
        {"a second SP to RJ", true, "", "uforigem=SP;ufdestino=RJ;substtributario=SIM;incentivo=NAO;aliquota_interna=1",
         true},
        {"SP to RJ changed to SP to PR", false, "RJ", "ufdestino=PR", true},
        {"rate of SP to RJ, states untouched", false, "RJ", "aliquota_interna=21", false},
        {"SP to RJ changed to SP to MG", false, "RJ", "ufdestino=MG", false},
        {"new SP to AM", true, "", "uforigem=SP;ufdestino=AM;substtributario=NAO;incentivo=NAO;aliquota_interna=20",
         false},
        {"new RS to AM", true, "", "uforigem=RS;ufdestino=AM;substtributario=NAO;incentivo=NAO;aliquota_interna=20",
         false},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        dialogs.clear();
        if (l.novo) {
            click(w->btnNovo);
        } else {
            localiza(l.de);
            click(w->btnModificar);
        }
        preenche(l.valores);
        if (!l.recusa)
            dialogs.answer(DialogButton::Yes);
        click(w->btnSalvar);
        EXPECT_EQ(ultimo(), l.recusa ? QStringLiteral("Já existe cadastro com estes estados")
                                     : QStringLiteral("Deseja realmente salvar?"));
        // A refused record is still open and has to be cancelled by hand before the next case; an
        // accepted one is already saved.
        EXPECT_EQ(w->query().isEditing(), l.recusa);
        if (l.recusa) {
            w->query().cancel();
            w->habilita(false);
            w->habilita_navegacao(true);
        }
    }
    // The table after all cases: the two refused ones left nothing behind, RJ has become MG, and
    // both new pairs to AM are stored, since they differ in origin.
    EXPECT_EQ(value(QStringLiteral("select string_agg(uforigem || ufdestino, ',' order by uforigem, ufdestino)"
                                   " from icmexterno")),
              QStringLiteral("RSAM,SPAM,SPMG,SPPR"));
    // Every saved destination without per-state rows gets them once; PR was never saved here.
    EXPECT_EQ(value(QStringLiteral("select string_agg(uf || '=' || n, ',' order by uf) from (select uf, count(*) n"
                                   " from classificacao_fiscal_uf group by uf) t")),
              QStringLiteral("AM=2,MG=2,RJ=2"));

    // "Novo" of the origin grid fills in the pair.
    localiza("PR");
    QString par;
    // Plays the user in the origin window. The pair is noted before anything is filled in, so it
    // shows what the window set by itself; origin and rate are then entered and saved, after which
    // the window must have closed.
    e->mostraOrigem = [&](TfrmCad_Auxiliar& j) {
        j.show();
        par = j.query().fieldByName(QStringLiteral("uforigem")).asString() + QLatin1Char('/')
            + j.query().fieldByName(QStringLiteral("ufdestino")).asString();
        EXPECT_TRUE(j.editor(QStringLiteral("aliquota"))->isEnabled());
        j.query().fieldByName(QStringLiteral("origem")).setAsString(QStringLiteral("2"));
        j.query().fieldByName(QStringLiteral("aliquota")).setAsString(QStringLiteral("4"));
        dialogs.answer(DialogButton::Yes);
        j.btnSalvarClick();
        EXPECT_FALSE(j.isVisible());
    };
    click(e->btnNovoOrigem);
    EXPECT_EQ(par, QStringLiteral("SP/PR"));
    // One origin was seeded for SP to PR and one was added just now.
    EXPECT_EQ(value(QStringLiteral("select count(*) from icmexterno_origem where uforigem = 'SP' and ufdestino = 'PR'")),
              QStringLiteral("2"));
    // This question, too, expects Ok. One of the two origins must remain, so a single click
    // deletes a single row.
    dialogs.answer(DialogButton::Ok);
    click(e->btnExcluirOrigem);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente deletar?"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from icmexterno_origem where uforigem = 'SP' and ufdestino = 'PR'")),
              QStringLiteral("1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
