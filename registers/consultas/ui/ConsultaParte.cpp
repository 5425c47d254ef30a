/*
 * Drives the party look-up windows from a table of descriptions, so that one class serves them all
 * and differences are data, not subclasses. The first showing loads the rows, from a fixed
 * statement or from one built out of the configured columns, and later showings only reposition on
 * the requested code. The user then filters, picks a row, which ends the window with a modal
 * result, or opens the register and comes back to the record handled there. That positioning goes
 * by `codigo`, so every statement must select it.
 */
#include "registers/consultas/ui/ConsultaParte.h"

#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kiv::registers::consultas::ui {

using namespace platform::ui;
using shell::ui::TelaColuna;

// The enum value is the index, so the rows must stand in the order of `Parte`, and a new value
// needs its row at the same position. The table is static, which lets windows keep a reference to
// their row.
const DescricaoConsultaParte& descricaoConsulta(Parte parte)
{
    // Fields are filled by position. After the statement come two rights: the one checked on
    // showing, then the one checked before the register opens. The suppliers' nullptr, "A0300"
    // therefore means no check on showing and one at the button.
    static const DescricaoConsultaParte tabela[] = {
        {"frmConsulta_Representantes", "Consulta Representantes", "qryConsulta_Representantes",
         {QStringLiteral("RAZAO_SOCIAL")}, "representacoes", "REPRESENTACOES", {false, true, false, false},
         "select r.codigo, r.razao_social, r.cep, r.endereco, r.numero, r.complemento, r.bairro, r.cidade, r.uf,"
         " r.cgc, r.inscricao, r.cpf, r.rg, r.telefone1, r.telefone2, r.fax, r.email, r.site, r.data_cadastro,"
         " r.observacao, r.agencia, r.banco, r.conta, cp.descricao, r.tipo, r.perc_pago_faturamento,"
         " r.perc_pago_liquidacao, r.ativo, cp.descricao as tabela_comissao"
         " from representacoes r"
         " left join comissao_prod cp on cp.id_comissao_prod = r.tabela_comissao"
         " where r.ativo = 'SIM' order by r.razao_social, r.codigo",
         "A0200", nullptr, "TfrmCad_Representacoes", &shell::Tdmgeral::qryRepresentacoes, true, false},
        {"frmConsulta_Transportadoras", "Consulta Transportadoras", "qryConsulta_Transportadoras",
         {QStringLiteral("RAZAO_SOCIAL")}, "transportadoras", "TRANSPORTADORAS", {false, true, true, true}, nullptr,
         "A0600", nullptr, "TfrmCad_Transportadoras", &shell::Tdmgeral::qryTransportadoras, true, true},
        {"frmConsulta_fornecedor", "Consulta Fornecedores", "qryConsulta_Fornecedor",
         {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("FANTASIA")}, "fornecedores", "FORNECEDORES",
         {false, true, true, false},
         "select codigo, razao_social, fantasia, cep, endereco, numero, complemento, bairro, cidade, uf, telefone1,"
         " telefone2, fax, cgc, cpf, inscricao, contribuinte, plano_de_contas, email, site, lista_precos,"
         " data_cadastro, observacao, codmunibge, ativo, codigo_municipio_ibge"
         " from fornecedores where ativo = 'SIM' order by razao_social, codigo",
         nullptr, "A0300", "TfrmCad_Fornecedores", &shell::Tdmgeral::qryFornecedores, false, false},
    };
    return tabela[static_cast<int>(parte)];
}

// The context parameter has already been moved into the base when the query is built, hence
// `this->context()`. The description is held by reference and must outlive the window.
ConsultaParte::ConsultaParte(const DescricaoConsultaParte& descricao, shell::ui::CadastroContext context,
                             QWidget* parent)
    : JanelaConsulta(std::move(context), QString::fromLatin1(descricao.objeto), QString::fromUtf8(descricao.titulo),
                     parent),
      m_consulta(this->context().dmgeral.UniConnection1),
      m_descricao(descricao)
{
    m_consulta.setName(QString::fromLatin1(descricao.consulta));
    m_consulta.setReadOnly(true);
    criaPesquisa(descricao.campos);
    criaGrade(&m_consulta);
    Button1 = botao("Button1", QStringLiteral("Acessar Cadastro"));
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"), true);
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    fimBarra();

    aoMudarPesquisa([this] { edtPesquisaChange(); });
    // Without this flag no Enter handlers are attached here, and FormKeyPress closes the window on
    // Enter instead.
    if (descricao.enterNaGrade) {
        enterNaPesquisaVaiAGrade();
        // Enter in the grid closes without "Selecionar"; callers that read the row still take it.
        aoEnterNaGrade([this] { setModalResult(ModalResult::Cancel); });
    }
    // A double click counts as a selection and ends with Ok, unlike Enter in the grid above.
    dbgrd1->onDblClick = [this] { btnSelecionarClick(); };
    aoClicar(btnSelecionar, [this] { btnSelecionarClick(); });
    aoClicar(btnCancelar, [this] { btnCancelarClick(); });
    aoClicar(Button1, [this] { Button1Click(); });
}

// Starts with `codigo` and adds each configured column found in the table's metadata. For
// carriers, RAZAO_SOCIAL, CODIGO and an unknown XYZ give a select of codigo and the quoted
// razao_social; CODIGO and XYZ land in `recusadas`. Both output lists are cleared first. If the
// table's metadata is not found, every name is refused and only `codigo` is selected.
QString ConsultaParte::montaSql(const QList<TelaColuna>& colunas, QList<TelaColuna>& aceitas, QStringList& recusadas)
{
    auto& conexao = context().dmgeral.UniConnection1;
    const QString nomeTabela = QString::fromLatin1(m_descricao.tabela);
    const platform::db::TableInfo* tabela = conexao.tableInfo(nomeTabela);
    QStringList nomes{QStringLiteral("codigo")};
    aceitas.clear();
    recusadas.clear();
    for (const TelaColuna& c : colunas) {
        // The rows come from outside the program: only a real column of the table reaches the statement.
        const platform::db::TableColumn* coluna = tabela ? tabela->column(c.campo.toLower()) : nullptr;
        // `codigo` is refused although it is a real column, because it already leads the list and
        // would otherwise be selected twice.
        if (!coluna || coluna->name.compare(QLatin1String("codigo"), Qt::CaseInsensitive) == 0) {
            recusadas.append(c.campo);
            continue;
        }
        // The name comes from the metadata, not from the configured text, and is quoted as an
        // identifier.
        nomes.append(conexao.quoteIdentifier(coluna->name));
        aceitas.append(c);
    }
    return QStringLiteral("select %1 from %2 order by codigo").arg(nomes.join(QStringLiteral(", ")), nomeTabela);
}

void ConsultaParte::monta()
{
    m_montada = true;
    const QString telas = QString::fromLatin1(m_descricao.telas);
    // A fixed statement ignores the configured columns when choosing what to read; the settings
    // are applied only after the query is open.
    if (m_descricao.sql) {
        m_consulta.close();
        m_consulta.setSql(QString::fromLatin1(m_descricao.sql));
        m_consulta.open();
        aplicaTelasAteErro(telas, m_descricao.passos);
        return;
    }
    QList<TelaColuna> aceitas;
    // Only the accepted columns go on to the grid, since the refused ones have no field of their
    // own to format.
    const QString sql = montaSql(shell::ui::leTelas(context().dmgeral.qryTelas, telas), aceitas, colunasRecusadas);
    m_consulta.close();
    m_consulta.setSql(sql);
    m_consulta.open();
    // Titles and masks; the code stays hidden.
    shell::ui::aplicaTelas(*dbgrd1, m_consulta, aceitas, m_descricao.passos);
}

void ConsultaParte::FormShow()
{
    // Read once: the rows are those of the first showing.
    if (!m_montada)
        monta();
    (void)localizaPedido(m_consulta, QStringLiteral("codigo"));
    if (m_descricao.acessoAoMostrar)
        (void)confereAcesso(QString::fromLatin1(m_descricao.acessoAoMostrar));
}

// Where Enter moves to the grid, only Esc is dealt with here, leaving Enter to the handlers
// attached in the constructor.
bool ConsultaParte::FormKeyPress(QKeyEvent& event)
{
    if (m_descricao.enterNaGrade)
        return cancelaComEsc(event);
    // Enter and Esc close at once, with the row the user stands on.
    if (event.key() != Qt::Key_Escape && !ehEnter(event))
        return false;
    setModalResult(ModalResult::Cancel);
    return true;
}

void ConsultaParte::edtPesquisaChange()
{
    filtraPeloCampo(m_consulta);
}

void ConsultaParte::btnSelecionarClick()
{
    // Only the result is set; the chosen row is the one `m_consulta` stands on.
    setModalResult(ModalResult::Ok);
}

void ConsultaParte::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

// A refused right or a register that was not opened ends the action with the look-up's rows and
// position untouched by the steps below.
void ConsultaParte::Button1Click()
{
    if (m_descricao.acessoAoCadastro && !confereAcesso(QString::fromLatin1(m_descricao.acessoAoCadastro)))
        return;
    if (!abreCadastroDaLinha(QString::fromLatin1(m_descricao.cadastro), m_consulta))
        return;
    // Reading again comes before the move, so that a carrier just added in the register can be
    // among the rows searched. The other look-ups search the rows already loaded.
    if (m_descricao.releAoVoltar) {
        if (!m_consulta.isActive())
            return;
        m_consulta.refresh();
    }
    // The member pointer picks this party's register query out of the shared data module, and its
    // `codigo` tells which record to move to.
    localizaCadastrado(m_consulta, context().dmgeral.*m_descricao.registro, QStringLiteral("codigo"));
}

} // namespace kiv::registers::consultas::ui
