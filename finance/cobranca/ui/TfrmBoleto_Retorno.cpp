/*
 * Reads a bank's return file, lists its lines beside their titles, and processes or undoes it.
 * TfrmBoleto_Retorno keeps the file as read in m_arquivo and shows it through ModeloRetorno. For
 * processing it copies the file into its child dialog, TfrmBoleto_Retorno_Processa, which asks for
 * the account, cash register and payment method, checks the file against the account and runs the
 * import. When that dialog closes with Ok, or after an undo, the list is read again so that it
 * reflects the new state. The file is recognised by its hash in both directions.
 */
#include "finance/cobranca/ui/TfrmBoleto_Retorno.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/cobranca/ui/ComumCobranca_p.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kiv::finance::cobranca::ui {

using platform::ui::DialogButton;
using platform::ui::MessageIcon;
using platform::ui::ModalResult;
using namespace ui;

TfrmBoleto_Retorno_Processa::TfrmBoleto_Retorno_Processa(ServicosCobranca servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmBoleto_Retorno_Processa"));
    setWindowTitle(QStringLiteral("Processa retorno da remessa"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Escolha o banco"), this));
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    v->addWidget(cmbBanco);
    v->addWidget(new QLabel(QStringLiteral("Caixas Abertos"), this));
    grdCaixas = novaGrade(this, "grdCaixas", {QStringLiteral("Usuário"), QStringLiteral("Num Caixa"), QStringLiteral("Data"),
                                              QStringLiteral("Hora")});
    v->addWidget(grdCaixas);
    v->addWidget(new QLabel(QStringLiteral("Modalidade Pgto.:"), this));
    cmbModalidade = new QComboBox(this);
    cmbModalidade->setObjectName(QStringLiteral("cmbModalidade"));
    v->addWidget(cmbModalidade);
    auto* h = new QHBoxLayout;
    btnImportar = botao(this, "btnImportar", QStringLiteral("Importar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    h->addStretch();
    h->addWidget(btnImportar);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });
    setCancelButton(btnCancelar);
    resize(520, 420);
}

// Runs at each showing, as the dialog is built once and reused, so accounts, open registers and
// payment methods are fresh each time.
void TfrmBoleto_Retorno_Processa::FormShow()
{
    auto& c = *m_s.conexao;
    carregaBancos(c, cmbBanco);
    // Only registers open for today are asked for, which is why the date column below can show
    // today's date for each of them.
    m_caixas = caixasAbertos(c, QDate::currentDate());
    grdCaixas->setRowCount(static_cast<int>(m_caixas.size()));
    for (int i = 0; i < m_caixas.size(); ++i) {
        celula(grdCaixas, i, 0, m_caixas[i].nome);
        celula(grdCaixas, i, 1, QString::number(m_caixas[i].num_caixa), Qt::AlignRight);
        celula(grdCaixas, i, 2, dataTexto(QDate::currentDate()));
        celula(grdCaixas, i, 3, m_caixas[i].hora_abertura);
    }
    // The first register is preselected, so the user needs to choose only when another one is
    // wanted.
    if (!m_caixas.isEmpty())
        grdCaixas->selectRow(0);
    // Cleared first, or a second showing would list each payment method twice. Only active ones
    // are offered, with their code kept in the item data.
    cmbModalidade->clear();
    for (const detalhe::Linha& l : detalhe::linhas(c, QStringLiteral("select codigo, descricao from modalidadepag where ativo= :ativo"
                                                                     " order by descricao"),
                                                   detalhe::parametros({{"ativo", QStringLiteral("SIM")}})))
        cmbModalidade->addItem(l.value(QStringLiteral("descricao")).trimmed(), l.value(QStringLiteral("codigo")).toInt());
    // btnImportarClick turns the button off while it processes; each showing starts with it on.
    btnImportar->setEnabled(true);
}

// Runs the checks and questions first and touches the titles only in processaRetorno. Each early
// return leaves the dialog open, so the user can pick another account or register and try again.
// Only a finished import sets Ok.
void TfrmBoleto_Retorno_Processa::btnImportarClick()
{
    auto& d = *m_s.dialogs;
    auto& c = *m_s.conexao;
    // An open register is needed only when settlements are set to generate cash entries; otherwise
    // an empty list is accepted.
    if (liquidacaoGeraCaixa(c) && m_caixas.isEmpty()) {
        d.alert(QStringLiteral("Alerta"), QStringLiteral("O caixa não está aberto"));
        return;
    }
    // The file is read again in the chosen account's own layout: its bank, its beneficiary and each nosso número.
    const int idBanco = cmbBanco->currentData().toInt();
    // With no account chosen the item data is invalid and converts to 0, which is refused here
    // together with a missing finance module.
    if (idBanco <= 0 || !m_s.financeiro) {
        d.alert(QStringLiteral("Alerta"), QStringLiteral("Escolha o banco da conta do arquivo"));
        return;
    }
    ConferenciaRetorno conferencia;
    // The boleto component has to be set up for the chosen account before confereRetorno uses it.
    // An exception from either step is turned into the same erro text that a failed check gives,
    // so one message below serves both.
    try {
        m_s.financeiro().configura_boleto(idBanco);
        conferencia = confereRetorno(m_s.financeiro().ZUDaBoleto1, idBanco, arquivo);
    } catch (const std::exception& e) {
        conferencia.erro = QString::fromUtf8(e.what());
    }
    if (!conferencia.erro.isEmpty()) {
        d.alert(QStringLiteral("Alerta"), QStringLiteral("O arquivo não é da conta escolhida: ") + conferencia.erro);
        return;
    }
    if (d.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente processamento desse lote?"), MessageIcon::Question,
              DialogButton::Ok | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    OpcoesRetorno o;
    // Cancel here does not stop the import; it goes on with liquidaValorZero false. When no line
    // has a zero value the question is skipped and the option keeps its default.
    if (const QStringList zerados = liquidacoesSemValor(arquivo); !zerados.isEmpty())
        o.liquidaValorZero = d.ask(QStringLiteral("Alerta"),
                                   QStringLiteral("O retorno liquida com valor 0,00: %1. Liquidar assim mesmo?")
                                       .arg(zerados.join(QStringLiteral(", "))),
                                   MessageIcon::Warning, DialogButton::Ok | DialogButton::Cancel)
                             == DialogButton::Ok;
    // The same pattern for settlements below the title's value, with its own answer: a user may
    // accept zero values and still refuse lower ones.
    if (const QStringList menores = liquidacoesAbaixoDoValor(c, arquivo); !menores.isEmpty())
        o.liquidaValorMenor = d.ask(QStringLiteral("Alerta"),
                                    QStringLiteral("O retorno liquida abaixo do valor do título: %1. Liquidar assim mesmo?")
                                        .arg(menores.join(QStringLiteral(", "))),
                                    MessageIcon::Warning, DialogButton::Ok | DialogButton::Cancel)
                              == DialogButton::Ok;
    btnImportar->setEnabled(false);
    const int linha = grdCaixas->currentRow();
    // FormShow fills the grid in the order of m_caixas, so the row number is also the list index.
    // With no row selected it is -1 and num_caixa keeps its default.
    if (linha >= 0 && linha < m_caixas.size())
        o.num_caixa = m_caixas[linha].num_caixa;
    // With no payment method in the list this gives 0.
    o.id_modalidade = cmbModalidade->currentData().toInt();
    // Without a user function the import runs with id 0 and an empty name.
    const UsuarioCobranca u = m_s.usuario ? m_s.usuario() : UsuarioCobranca{};
    o.id_usuario = u.id;
    o.usuario = u.nome;
    // The import reports only table and description, so the reason of the log record is left
    // empty.
    o.registraLog = [this](const QString& tabela, const QString& descricao) {
        if (m_s.registraLog)
            m_s.registraLog({tabela, descricao, {}, QStringLiteral("ALERTA")});
    };
    o.caixa = m_s.caixa;
    // The button is off during this call so that a second click cannot start the same import
    // again.
    const ResultadoRetorno r = processaRetorno(c, arquivo, conferencia, o);
    btnImportar->setEnabled(true);
    // btnProcessarClick already looked for an earlier import before opening this dialog, but the
    // file may have been processed in the meantime, so the result is looked at again. The same
    // holds for the register, whose list dates from the showing.
    if (r.situacao == SituacaoRetorno::JaProcessado) {
        d.alert(QStringLiteral("Alerta"), QStringLiteral("Este arquivo já deu entrada"));
        return;
    }
    if (r.situacao == SituacaoRetorno::CaixaFechado) {
        d.alert(QStringLiteral("Alerta"), QStringLiteral("O caixa não está aberto"));
        return;
    }
    if (r.situacao == SituacaoRetorno::OutraConta) {
        d.alert(QStringLiteral("Alerta"), QStringLiteral("O arquivo não é da conta escolhida: ") + r.mensagem);
        return;
    }
    // Each entry of pagos gets a message box of its own, while the report lines are joined into a
    // single one.
    for (const QString& m : r.pagos)
        d.showMessage(m);
    if (!r.relatorio.isEmpty())
        d.showMessage(r.relatorio.join(QLatin1Char('\n')));
    d.showMessage(QStringLiteral("Processamento finalizado com sucesso"));
    // Ok is what makes btnProcessarClick read the list again.
    setModalResult(ModalResult::Ok);
}

TfrmBoleto_Retorno::TfrmBoleto_Retorno(ServicosCobranca servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmBoleto_Retorno"));
    setWindowTitle(QStringLiteral("Boleto Retorno"));
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Arquivo"), this));
    edtArquivo = new QLineEdit(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    h->addWidget(edtArquivo, 1);
    btnArquivo = botao(this, "btnArquivo", QStringLiteral("..."));
    btnLer = botao(this, "btnLer", QStringLiteral("Ler Arquivo"));
    h->addWidget(btnArquivo);
    h->addWidget(btnLer);
    v->addLayout(h);
    // The model is a child of the window, which frees it; the view only refers to it.
    modelo = new ModeloRetorno(this);
    grdRetorno = new QTableView(this);
    grdRetorno->setObjectName(QStringLiteral("grdRetorno"));
    comoGrade(grdRetorno);
    grdRetorno->setModel(modelo);
    v->addWidget(grdRetorno, 1);
    auto* b = new QHBoxLayout;
    btnProcessar = botao(this, "btnProcessar", QStringLiteral("Processar Retorno"));
    btnDesfazer = botao(this, "btnDesfazer", QStringLiteral("Desfazer"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("&Fechar"));
    b->addWidget(btnProcessar);
    b->addWidget(btnDesfazer);
    b->addStretch();
    b->addWidget(btnFechar);
    v->addLayout(b);
    connect(btnArquivo, &QPushButton::clicked, this, [this] { btnArquivoClick(); });
    connect(btnLer, &QPushButton::clicked, this, [this] { btnLerClick(); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { btnProcessarClick(); });
    connect(btnDesfazer, &QPushButton::clicked, this, [this] { btnDesfazerClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });
    setCancelButton(btnFechar);
    // The dialog receives its own copy of the services and belongs to this window. It is created
    // once and shown again for each file.
    frmProcessa = new TfrmBoleto_Retorno_Processa(m_s, this);
    resize(900, 520);
}

// Forgets the file read earlier but leaves its path in edtArquivo. Until btnLer is pressed the
// list is empty, and with no lines both processing and undoing return at once.
void TfrmBoleto_Retorno::FormShow()
{
    m_arquivo = {};
    mostraLista();
}

void TfrmBoleto_Retorno::btnArquivoClick()
{
    if (!m_s.escolheArquivo)
        return;
    const QString arquivo = m_s.escolheArquivo(this);
    if (!arquivo.isEmpty())
        edtArquivo->setText(arquivo);
}

// A blank path does nothing, while a missing file and one that cannot be opened give the same
// message.
void TfrmBoleto_Retorno::btnLerClick()
{
    const QString caminho = edtArquivo->text().trimmed();
    if (caminho.isEmpty())
        return;
    QFile f(caminho);
    if (!QFileInfo::exists(caminho) || !f.open(QIODevice::ReadOnly)) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Arquivo não encontrado"));
        return;
    }
    // Only the bare file name is passed on, without its folder. The result replaces m_arquivo even
    // when it carries an error, and the list is redrawn before the error is shown.
    m_arquivo = leRetorno(*m_s.conexao, QFileInfo(caminho).fileName(), f);
    mostraLista();
    if (!m_arquivo.erro.isEmpty())
        m_s.dialogs->alert(QStringLiteral("Alerta"), m_arquivo.erro);
}

void TfrmBoleto_Retorno::mostraLista() { modelo->mostra(m_arquivo.linhas); }

// The swap has to stand between the two reset calls, which tell the view to drop its rows and
// selection and ask for everything again.
void ModeloRetorno::mostra(const QList<LinhaRetorno>& linhas)
{
    beginResetModel();
    m_linhas = linhas;
    endResetModel();
}

// A valid parent means a cell is being asked for children. A flat table has none, so both counts
// answer 0 there.
int ModeloRetorno::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : static_cast<int>(m_linhas.size()); }

// The 7 must agree with the cases in data and the titles in headerData.
int ModeloRetorno::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : 7; }

QVariant ModeloRetorno::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_linhas.size())
        return {};
    if (papel == Qt::TextAlignmentRole)
        return QVariant::fromValue((indice.column() == 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (papel != Qt::DisplayRole)
        return {};
    const LinhaRetorno& l = m_linhas[indice.row()];
    switch (indice.column()) {
    case 0: return l.documento;
    case 1: return l.cliente;
    case 2: return dataTexto(l.vencimento);
    // The amount is shown only when the line was matched to a title and its value could be read;
    // otherwise the cell is blank, which a real zero is not.
    case 3: return l.id_contas_receber && !l.valorInvalido ? dinheiro(l.valor) : QString();
    case 4: return l.retorno;
    case 5: return l.motivo;
    case 6: return dataTexto(l.data_pagamento);
    default: return {};
    }
}

QVariant ModeloRetorno::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    static const QStringList titulos = {QStringLiteral("Documento"), QStringLiteral("Cliente"), QStringLiteral("Dt.Vencimento"),
                                        QStringLiteral("Valor"),     QStringLiteral("Retorno"), QStringLiteral("Motivo"),
                                        QStringLiteral("Dt.Pagamento")};
    // Row headers and other roles fall through to the base class.
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < titulos.size())
        return titulos[secao];
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

// Shows the refusal itself, so callers simply return on false. Without a rights function the
// answer is no. Processing asks for the "inclui" column and undoing for "exclui".
bool TfrmBoleto_Retorno::permitido(const QString& coluna)
{
    if (m_s.temPermissao && m_s.temPermissao(QStringLiteral("F0100"), coluna))
        return true;
    m_s.dialogs->alert(QStringLiteral("Aviso de permissão"), QStringLiteral("Acesso negado para seu usuário!"));
    return false;
}

// The empty list is tested before the right, so pressing the button with nothing read brings up no
// refusal message.
void TfrmBoleto_Retorno::btnProcessarClick()
{
    if (m_arquivo.linhas.isEmpty() || !permitido(QStringLiteral("inclui")))
        return;
    // Known by its content: the same file under another name is the same file.
    if (retornoJaProcessado(*m_s.conexao, m_arquivo.hash)) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Este arquivo já deu entrada"));
        return;
    }
    // The dialog works on its own copy, which must be set before it is shown.
    frmProcessa->arquivo = m_arquivo;
    // Read again from m_arquivo and not from the path, so it does not matter if the text in
    // edtArquivo was changed since.
    if (frmProcessa->showModal() == ModalResult::Ok)
        m_arquivo = leRetorno(*m_s.conexao, m_arquivo);
    mostraLista();
}

void TfrmBoleto_Retorno::btnDesfazerClick()
{
    if (m_arquivo.linhas.isEmpty() || !permitido(QStringLiteral("exclui")))
        return;
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente desfazer o processamento desse arquivo?"),
                         MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // The hash identifies which import to undo, so the file has to be read into the list first. On
    // any outcome but Desfeito the message is shown and the list stays as it was.
    const ResultadoDesfazer r = desfazRetorno(*m_s.conexao, m_arquivo.hash, m_s.caixa);
    if (r.situacao != SituacaoDesfazer::Desfeito) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), r.mensagem);
        return;
    }
    m_s.dialogs->showMessage(QStringLiteral("Processamento do arquivo desfeito"));
    m_arquivo = leRetorno(*m_s.conexao, m_arquivo);
    mostraLista();
}

} // namespace kiv::finance::cobranca::ui
