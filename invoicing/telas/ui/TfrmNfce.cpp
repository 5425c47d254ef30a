/*
 * Lists the NFC-e invoices and runs their whole life: issuing from an order, sending again,
 * recovering, printing, cancelling, mailing and deleting. The tools act on the current row of the
 * list's query, and most reload it when done. Issuing asks for the buyer's document and presence
 * in a small window, then leaves writing, checking and sending to RoteiroNfe. Tools that need an
 * existing document first load its XML into the transmission module's shared list, which printing
 * and mailing then read, so loading must come before them.
 */
#include "invoicing/telas/ui/TfrmNfce.h"

#include "invoicing/transmissao/LiberaRemocao.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/ValidaNfSaida.h"
#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/ui/GradeFerramentas.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Consulta.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "shell/RelogioEmpresa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::invoicing::telas::ui {

using platform::db::Params;
using platform::ui::DialogButton;
using platform::ui::MessageIcon;

namespace {

// These names serve twice: they fill the grid, and ordena puts them into the SQL as sort columns.
// Each must be a column of the select in lista.
const ColunaGrade kColunas[] = {
    {"num_pedido", "Pedido"}, {"data_pedido", "Data Pedido"}, {"demi", "Data NF"},   {"nnf", "Num NF"},
    {"vnf", "Total", "#,##0.00"}, {"status", "Status"},       {"nome", "Cliente"},
};

// The fiscal exceptions carry their own text in message(); for others what() is read as UTF-8.
QString mensagemDe(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const fiscal::EZUDaException*>(&e))
        return z->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// The order is part of the contract: faz_nfce passes the selected position on as the presence
// code, the window opens on position 1, and btnGravarClick compares the text "Operação
// presencial". Moving or rewording an entry changes what is issued.
QStringList entradasPresenca()
{
    return {QStringLiteral("Não se aplica"),
            QStringLiteral("Operação presencial"),
            QStringLiteral("Operação não presencial, pela Internet"),
            QStringLiteral("Operação não presencial, Teleatendimento"),
            QStringLiteral("NFC-e em operação com entrega a domicílio"),
            QStringLiteral("Operação presencial, fora do estabelecimento"),
            QStringLiteral("Operação não presencial, outros")};
}

// ---- Nfce Gera

TfrmNfce_gera::TfrmNfce_gera(platform::db::Connection& conn, platform::ui::DialogService& dialogs, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmNfce_gera"));
    setWindowTitle(QStringLiteral("Nfce Gera"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edtCpfCnpj = new QLineEdit(this);
    edtCpfCnpj->setObjectName(QStringLiteral("edtCpfCnpj"));
    // Room for the 14 digits of a CNPJ without punctuation; a CPF takes 11.
    edtCpfCnpj->setMaxLength(14);
    edtCpfCnpj->installEventFilter(this);
    f->addRow(QStringLiteral("CPF/ CNPJ"), edtCpfCnpj);
    cbbPresenca = new QComboBox(this);
    cbbPresenca->setObjectName(QStringLiteral("cbbPresenca"));
    cbbPresenca->addItems(entradasPresenca());
    cbbPresenca->installEventFilter(this);
    f->addRow(QStringLiteral("Ind. Presença"), cbbPresenca);
    v->addLayout(f);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmNfce_gera::btnGravarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The window object is reused for each issue, so the presence goes back to "Operação presencial"
// at every showing. The document is filled by faz_nfce before the window opens and is not touched
// here.
void TfrmNfce_gera::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    cbbPresenca->setCurrentIndex(1);
    cbbPresenca->setFocus();
}

// Enter moves to the next field. Returning true swallows the key; otherwise QDialog would take it
// as a press of its default button.
bool TfrmNfce_gera::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == edtCpfCnpj || o == cbbPresenca)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmNfce_gera::btnGravarClick()
{
    QString texto = edtCpfCnpj->text().trimmed();
    // Six zeros in a row count as no document: "00000000000" is cleared, which lets an in-person
    // sale go on without a buyer and makes the other kinds stop below.
    if (texto.contains(QLatin1String("000000"))) {
        texto.clear();
        edtCpfCnpj->clear();
    }
    // Every other kind of presence, "Não se aplica" included, needs a document that belongs to a
    // registered customer.
    if (cbbPresenca->currentText() != QStringLiteral("Operação presencial")) {
        if (texto.isEmpty()) {
            m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Esta venda exige CFP/ CNPJ"));
            return;
        }
        // Eleven characters are looked up as a CPF, any other length as a CNPJ.
        const QString sql = texto.size() == 11 ? QStringLiteral("select 1 from clientes where cpf= :doc limit 1")
                                               : QStringLiteral("select 1 from clientes where cgc= :doc limit 1");
        if (m_conn.selectValue(sql, {{QStringLiteral("doc"), texto}}).isNull()) {
            m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Este cliente precisa estar no cadastro de clientes"));
            return;
        }
    }
    // Reached with an empty text only for an in-person sale, which may be issued without
    // identifying the buyer.
    if (texto.isEmpty()) {
        accept();
        return;
    }
    // The validators return the error text, empty when the digits are right.
    const QString erro = texto.size() == 11 ? fiscal::ValidarCPF(texto) : fiscal::ValidarCNPJ(texto);
    if (erro.isEmpty()) {
        accept();
        return;
    }
    m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Campo CPF/ CNPJ inválido"));
    edtCpfCnpj->setFocus();
}

// ---- NFCe

TfrmNfce::TfrmNfce(ServicosFerramentasNF s, QWidget* parent) : QDialog(parent), qryNfce(*s.conn), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmNfce"));
    setWindowTitle(QStringLiteral("NFCe"));
    resize(980, 560);
    auto* v = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto ferramenta = [this, barra](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolTip(dica);
        barra->addWidget(b);
        return b;
    };
    btnFiltro = ferramenta("btnFiltro", QStringLiteral("Filtro"), QStringLiteral("Filtro"));
    btnRetransmitir = ferramenta("btnRetransmitir", QStringLiteral("Retransmitir"), QStringLiteral("Retransmitir"));
    btn2Via = ferramenta("btn2Via", QStringLiteral("2° Via"), QStringLiteral("2º Via"));
    btnCancelar = ferramenta("btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    btnImprimir = ferramenta("btnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    btnEmail = ferramenta("btnEmail", QStringLiteral("E-mail"), QStringLiteral("E-mail"));
    btnIncNum = ferramenta("btnIncNum", QStringLiteral("Inc. Num."), QStringLiteral("Incrementa Número"));
    btnInuNum = ferramenta("btnInuNum", QStringLiteral("Inu. Num."), QStringLiteral("Inutilização de Numeração"));
    v->addWidget(barra);
    chkErros = new QCheckBox(QStringLiteral("Somente notas com erro"), this);
    chkErros->setObjectName(QStringLiteral("chkErros"));
    v->addWidget(chkErros);
    grdNfce = novaGrade(this, "grdNfce", kColunas);
    grdNfce->horizontalHeader()->setSectionsClickable(true);
    v->addWidget(grdNfce, 1);
    auto* botoes = new QHBoxLayout;
    btnNovo = new QPushButton(QStringLiteral("Novo"), this);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton* b : {btnNovo, btnExcluir, btnAjuda})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);

    // The lambda drops the signal's bool. Connected directly, true would convert to 1 and lista
    // would filter on invoice 1.
    connect(chkErros, &QCheckBox::toggled, this, [this] { lista(); });
    connect(btnFiltro, &QToolButton::clicked, this, &TfrmNfce::btnFiltroClick);
    connect(btnRetransmitir, &QToolButton::clicked, this, &TfrmNfce::btnRetransmitirClick);
    connect(btn2Via, &QToolButton::clicked, this, &TfrmNfce::btn2ViaClick);
    connect(btnCancelar, &QToolButton::clicked, this, &TfrmNfce::btnCancelarClick);
    connect(btnImprimir, &QToolButton::clicked, this, &TfrmNfce::btnImprimirClick);
    connect(btnEmail, &QToolButton::clicked, this, &TfrmNfce::btnEmailClick);
    connect(btnIncNum, &QToolButton::clicked, this, &TfrmNfce::btnIncNumClick);
    connect(btnInuNum, &QToolButton::clicked, this, &TfrmNfce::btnInuNumClick);
    connect(btnNovo, &QPushButton::clicked, this, &TfrmNfce::btnNovoClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmNfce::btnExcluirClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdNfce->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmNfce::ordena);
    // Ties the grid to the query, whose current row is what idAtual and campoAtual read.
    ligaGrade(grdNfce, qryNfce);
}

TfrmNfce::~TfrmNfce() = default;

// A new showing drops the filter and the chosen order left from the last one.
void TfrmNfce::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_filtro = 0;
    m_ordem.clear();
    lista();
    // The notes' list is what the tool bar acts on: the focus opens there, not on its first tool.
    grdNfce->setFocus();
}

void TfrmNfce::alerta(const QString& texto, const QString& titulo)
{
    m_s.dialogs->alert(titulo, texto);
}

// Only Ok counts as consent; closing the question any other way is a no.
bool TfrmNfce::confirma(const QString& titulo, const QString& pergunta)
{
    return m_s.dialogs->ask(titulo, pergunta, MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel)
           == DialogButton::Ok;
}

// A positive id becomes the filter and stays for later calls without one, until the window is
// shown again; 0 just reloads. An invoice with several sends has one row for each, and one never
// sent has a single row with the send columns null.
void TfrmNfce::lista(int idNfSaida)
{
    if (idNfSaida > 0)
        m_filtro = idNfSaida;
    // The rows are always the newest 300; ordering by a column reorders those, never chooses others.
    QString sql = QStringLiteral(
        "select nf.id_nf_saida, p.data_pedido, nf.demi, nf.vnf, ne.nnf, ne.status, nf.num_pedido, c.nome, ne.chave,"
        " ne.id_nf_saida_envio, p.codigo_cliente from nf_saida nf"
        " left join pedidos p on p.num_pedido=nf.num_pedido"
        " left join clientes c on c.id_cliente=p.codigo_cliente"
        " left join nf_saida_envios ne on ne.id_nf_saida=nf.id_nf_saida");
    // With an invoice chosen, neither the model nor chkErros narrows the list.
    if (m_filtro > 0) {
        sql += QStringLiteral(" where nf.id_nf_saida= :id");
    } else {
        sql += QStringLiteral(" where nf.modelo='65'");
        // An invoice never sent gets a null status from the left join; coalesce turns it into ''
        // so that it is listed among the errors.
        if (chkErros->isChecked())
            sql += QStringLiteral(" and coalesce(trim(ne.status), '') in ('', 'ERRO')");
    }
    // Rows without a date or number would otherwise come first in a descending order and push
    // newer invoices out of the limit.
    sql += QStringLiteral(" order by nf.demi desc nulls last, ne.nnf desc nulls last, ne.id_nf_saida_envio desc limit 300");
    // The two ids settle ties, so rows with equal values keep their places from one reload to the
    // next.
    if (!m_ordem.isEmpty())
        sql = QStringLiteral("select * from (") + sql + QStringLiteral(") l order by ") + m_ordem
              + QStringLiteral(", id_nf_saida, id_nf_saida_envio");
    qryNfce.close();
    qryNfce.setSql(sql);
    // The parameter exists only in the filtered form of the SQL.
    if (m_filtro > 0)
        qryNfce.setParam(QStringLiteral("id"), m_filtro);
    qryNfce.open();
    preencheGrade(grdNfce, qryNfce, kColunas);
}

// Column 4, for example, gives "vnf nulls first". The order is ascending on each click, and it
// stays for later reloads.
void TfrmNfce::ordena(int coluna)
{
    if (coluna < 0 || coluna >= int(std::size(kColunas)))
        return;
    // Column names come from the grid's own list, never from the user.
    m_ordem = QString::fromLatin1(kColunas[coluna].campo) + QStringLiteral(" nulls first");
    lista();
}

// 0 stands for no current row, and the tools test for it before acting.
int TfrmNfce::idAtual() const
{
    if (!qryNfce.isActive() || qryNfce.isEmpty())
        return 0;
    return qryNfce.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
}

// No row and a null field both give an empty text, so a toInt on the result gives 0.
QString TfrmNfce::campoAtual(const char* campo) const
{
    if (!qryNfce.isActive() || qryNfce.isEmpty())
        return {};
    const auto& f = qryNfce.fieldByName(QString::fromLatin1(campo));
    return f.isNull() ? QString() : f.asString().trimmed();
}

// The result is empty when no path is configured, otherwise it ends in a slash so file names can
// be appended: "C:/dfe" gives "C:/dfe/nfce/".
QString TfrmNfce::pastaNfce()
{
    QString dfe = m_s.transmissao().dm->configuracaoNFCe().caminhoDfe;
    if (dfe.isEmpty())
        return {};
    if (!dfe.endsWith(QLatin1Char('/')) && !dfe.endsWith(QLatin1Char('\\')))
        dfe += QLatin1Char('/');
    return dfe + QStringLiteral("nfce/");
}

// Needed before each consultation, because the component keeps whatever settings were last put on
// it, by this screen or by another such as TfrmNF_Zipa.
void TfrmNfce::preparaConsultaNfce()
{
    // The consultations go to the NFC-e services, their request and reply files to the NFC-e work folder.
    const auto ts = m_s.transmissao();
    auto& c = ts.dm->ZUDaNFe1.Configuracoes();
    c.Geral().setModeloDF(fiscal::nfe::TpcnModeloDF::moNFCe);
    // Only the exact text "Produção" selects the live service; any other value, an empty one too,
    // goes to the test environment.
    c.WebServices().Ambiente = ts.dm->configuracaoNFCe().ambiente == QStringLiteral("Produção")
                                   ? fiscal::TZUDaTipoAmbiente::taProducao
                                   : fiscal::TZUDaTipoAmbiente::taHomologacao;
    const QString pasta = pastaNfce();
    if (!pasta.isEmpty()) {
        c.Arquivos().setPathSalvar(pasta + QStringLiteral("temp/"));
        c.Arquivos().PathEvento = pasta + QStringLiteral("temp/");
    }
}

// Returns an empty name when there is no folder or the key is malformed; carregaArquivo treats
// that like a missing file, so callers need one check only.
QString TfrmNfce::arquivoDaChave(const QString& chave)
{
    const QString pasta = pastaNfce();
    // Only the 44 digits of a key name a file: no other text reaches the path.
    if (pasta.isEmpty() || chave.size() != 44
        || std::any_of(chave.begin(), chave.end(), [](QChar c) { return !c.isDigit(); }))
        return {};
    return pasta + chave + QStringLiteral("-nfe.xml");
}

// Asks the database rather than the grid, since the current row may be a different send of the
// same invoice, one that failed. The earliest authorised send wins, and the result is empty when
// there is none.
QString TfrmNfce::chaveAutorizada(int idNfSaida)
{
    return m_s.conn
        ->selectValue(QStringLiteral("select chave from nf_saida_envios where id_nf_saida= :id and status='AUTORIZADA'"
                                     " order by id_nf_saida_envio limit 1"),
                      {{QStringLiteral("id"), idNfSaida}})
        .toString()
        .trimmed();
}

// The list is emptied before any check, so a failed load can't leave an earlier invoice for the
// next print or mailing to use.
bool TfrmNfce::carregaArquivo(const QString& arquivo)
{
    auto& nfe = m_s.transmissao().dm->ZUDaNFe1;
    nfe.NotasFiscais().Clear();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return false;
    return nfe.NotasFiscais().LoadFromFile(arquivo);
}

// Prints the document already in the shared list, so the caller loads it first. Any paper size
// other than "A4" uses the standard receipt layout.
void TfrmNfce::imprimeDanfce()
{
    const auto ts = m_s.transmissao();
    const transmissao::ConfiguracaoNFCe cfg = ts.dm->configuracaoNFCe();
    transmissao::ImpressaoDANFCe imp;
    imp.modelo = cfg.tamanhoPapel == QLatin1String("A4") ? QStringLiteral("dfe/DANFeNFCeA4.fr3")
                                                         : QStringLiteral("dfe/DANFeNFCe.fr3");
    imp.pastaPDF = pastaNfce();
    imp.preview = true;
    imp.impressora = cfg.impressora;
    transmissao::ui::interacaoNFCe(ts, this).imprimeDANFCe(imp);
}

// ---- issuing

void TfrmNfce::btnNovoClick()
{
    const qint64 erros = m_s.conn->selectValue(QStringLiteral("select count(*) from nf_saida_envios where status='ERRO'"))
                             .toLongLong();
    // Only a warning, from the fourth failed send on; the new invoice can still be issued.
    if (erros > 3)
        alerta(QStringLiteral("Existem ") + QString::number(erros) + QStringLiteral(" notas com erro"));
    m_s.transmissao().dm->ZUDaNFe1.NotasFiscais().Clear();
    const std::optional<int> pedido = m_s.consultaPedido ? m_s.consultaPedido(this) : std::nullopt;
    // Covers both a cancelled order search and a missing search service.
    if (!pedido)
        return;
    const QString situacao = m_s.conn
                                 ->selectValue(QStringLiteral("select situacao from pedidos where num_pedido= :p"),
                                               {{QStringLiteral("p"), *pedido}})
                                 .toString()
                                 .trimmed();
    // Only this exact status stops here. An order that isn't found gives an empty text and goes on
    // to the checks in faz_nfce.
    if (situacao == QLatin1String("NAO ATENDIDO")) {
        alerta(QStringLiteral("Pedido não atendido não pode ser faturado"));
        return;
    }
    (void)faz_nfce(*pedido);
    // Reloads here too, because a refusal inside faz_nfce returns before its own reload.
    lista();
}

// Runs one order from checks to sending: refusals first, then the buyer window, then the invoice
// is written and checked, and only then sent. Nothing is written by this method's own steps before
// the user has confirmed the buyer window.
bool TfrmNfce::faz_nfce(int numPedido)
{
    auto& conn = *m_s.conn;
    const Params pedido {{QStringLiteral("p"), numPedido}};
    // Asked before anything else, so the user answers no questions about an order that cannot be
    // invoiced.
    if (const QString recusa = recusaNovaNfce(conn, numPedido); !recusa.isEmpty()) {
        alerta(recusa);
        return false;
    }

    // Without a cash entry of the order the issue writes one itself, with the invoice, once the questions are answered.
    const bool temCaixa = !conn.selectValue(QStringLiteral("select 1 from caixa where num_pedido= :p limit 1"), pedido).isNull();
    if (!temCaixa) {
        // Invoicing without a cash entry needs the company's explicit "SIM"; an empty or null
        // setting refuses it.
        const QString semCaixa = conn.selectValue(QStringLiteral("select fatura_sem_caixa from empresa limit 1"))
                                     .toString()
                                     .trimmed();
        if (semCaixa != QLatin1String("SIM")) {
            alerta(QStringLiteral("NFCe não passou no caixa"));
            return false;
        }
    }

    // Created once and reused. It has both a Qt parent and an owning pointer; the pointer, being a
    // member, is destroyed before this window's base class deletes its children, so the object is
    // not deleted twice.
    if (!m_gera)
        m_gera = std::make_unique<TfrmNfce_gera>(conn, *m_s.dialogs, this);
    {
        // The inner join gives no row for an order without a registered customer, and the box then
        // starts empty.
        platform::db::Query q(conn, QStringLiteral("select c.cpf, c.cgc from pedidos p join clientes c"
                                                   " on c.id_cliente=p.codigo_cliente where p.num_pedido= :p"));
        q.setParam(QStringLiteral("p"), numPedido);
        q.open();
        const QString cgc = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("cgc")).asString().trimmed();
        // A CNPJ is preferred to a CPF. The text is set even when there is none, since the reused
        // window would otherwise show the previous buyer's document.
        m_gera->edtCpfCnpj->setText(!cgc.isEmpty() ? cgc
                                                   : q.isEmpty() ? QString()
                                                                 : q.fieldByName(QStringLiteral("cpf")).asString().trimmed());
    }
    if (m_gera->exec() != QDialog::Accepted)
        return false;
    const QString documento = m_gera->edtCpfCnpj->text().trimmed();
    if (!documento.isEmpty()) {
        // Fourteen characters are checked as a CNPJ, any other length as a CPF. An empty document
        // skips the check and the invoice goes without one.
        const QString erro = documento.size() == 14 ? fiscal::ValidarCNPJ(documento) : fiscal::ValidarCPF(documento);
        if (!erro.isEmpty()) {
            alerta(QStringLiteral("Campo CPF/ CNPJ inválido"));
            return false;
        }
    }

    PedidoFaturamento p;
    p.pedidos = {QString::number(numPedido)};
    p.tipo = QStringLiteral("NFCE");
    p.tipoFaturamento = QStringLiteral("CLIENTE");
    p.documento = documento;
    p.idUsuario = m_s.usuario ? m_s.usuario().id : 0;
    // The date comes from the server, so a wrong workstation clock doesn't date the invoice.
    p.hoje = shell::hoje_servidor(conn);
    EntradasTela telas;
    // The position in entradasPresenca is itself the code: "Operação presencial" gives 1, home
    // delivery 4.
    telas.presencaNfce = m_gera->cbbPresenca->currentIndex();
    RoteiroNfe::Ambiente a;
    a.configuracao = m_s.configuracao();
    a.idUsuario = p.idUsuario;
    a.hoje = p.hoje;
    // The route calls this back to send the invoice. It captures this window, which stays alive
    // because estrada is local to this method.
    a.transmissao = [this](const RoteiroNfe::Envio& e) {
        const auto ts = m_s.transmissao();
        ts.dm->ZUDaNFeDANFCEFR1.ExibeTotalTributosItem = false;
        transmissao::ui::emiteNfce(ts, e.idNfSaida, e.numPedido, this);
    };
    RoteiroNfe estrada(conn, *m_s.avisos, std::move(a));
    // The cash service is passed only when the order has no cash entry yet; with one, nullptr
    // keeps a second entry from being written.
    const RoteiroNfe::GeracaoNfce gerada = estrada.geraNfce(p, telas, temCaixa ? nullptr : m_s.caixa);
    if (!gerada.recusa.isEmpty()) {
        alerta(gerada.recusa);
        return false;
    }
    const int id = gerada.idNfSaida;
    // No refusal but no id either: the invoice wasn't saved, so there is nothing to check or send.
    if (id == 0) {
        m_s.dialogs->showMessage(QStringLiteral("Erro ao salvar a nota"));
        return false;
    }
    // By now the invoice is saved, so a failed check leaves it in the list unsent, open to a later
    // retry. The check reports title first and text second, while alerta takes the text first,
    // hence the swap.
    if (estrada.confere(numPedido, QStringLiteral("NFCE"), QStringLiteral("CLIENTE"), {},
                        [this](const QString& t, const QString& m) { alerta(m, t); }))
        estrada.transmite({id, 0, numPedido});
    lista();
    return false;
}

// Gate before a deletion: true only when the invoice may go. The NFC-e settings are applied first,
// since the check may have to ask the authority about an earlier send.
bool TfrmNfce::liberaRemocao(int idNfSaida, const QString& recusaAutorizada)
{
    preparaConsultaNfce();
    const auto ts = m_s.transmissao();
    const transmissao::LiberacaoRemocao r =
        transmissao::liberaRemocao(*m_s.conn, ts.dm->emissor, idNfSaida, m_s.usuario ? m_s.usuario().id : 0);
    if (r.livre)
        return true;
    // The check's own message goes first; the caller's text is used when it gives none.
    alerta(r.mensagem.isEmpty() ? recusaAutorizada : r.mensagem);
    // The check may have changed what is stored about the send, so the list is read again even
    // though nothing was deleted.
    lista(m_filtro);
    return false;
}

void TfrmNfce::btnRetransmitirClick()
{
    const int id = idAtual();
    if (id == 0)
        return;
    // A send that was attempted is asked to the authority first: deleting an authorised one would lose it and
    // issue its number again.
    if (!liberaRemocao(id, QStringLiteral("Nota autorizada não pode ser retransmitida, tente imprimir")))
        return;
    // Read before the deletion and reload, after which the current row is no longer this invoice.
    // The order number is all that is needed to issue again.
    const int pedido = campoAtual("num_pedido").toInt();
    excluiNfSaida(*m_s.conn, id);
    lista();
    (void)faz_nfce(pedido);
}

void TfrmNfce::btnExcluirClick()
{
    const int id = idAtual();
    if (id == 0)
        return;
    // The check comes before the question, so the user isn't asked to confirm a deletion that
    // would be refused.
    if (!liberaRemocao(id, QStringLiteral("Notas autorizadas não podem ser deletadas")))
        return;
    if (!confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar")))
        return;
    excluiNfSaida(*m_s.conn, id);
    lista();
}

// Uses up one number of the configured series after confirmation, with no invoice written here.
// Without a configuration service the series is the default of ConfiguracaoFaturamento.
void TfrmNfce::btnIncNumClick()
{
    if (!confirma(QStringLiteral("alerta"), QStringLiteral("Deseja realmente incrementar a numeracao?")))
        return;
    (void)consomeNumeroNfce(*m_s.conn, (m_s.configuracao ? m_s.configuracao() : ConfiguracaoFaturamento {}).serieNfce);
    lista();
}

// ---- recovery, printing, cancelling, mailing

void TfrmNfce::btn2ViaClick()
{
    const int id = idAtual();
    if (id == 0)
        return;
    auto& conn = *m_s.conn;
    // Both the row and the database are checked: another send of the same invoice may be the
    // authorised one.
    if (campoAtual("status") == QLatin1String("AUTORIZADA") || !chaveAutorizada(id).isEmpty()) {
        alerta(QStringLiteral("Nota já foi transmitida, tente reimprimir"));
        return;
    }
    int numero = campoAtual("nnf").toInt();
    // A row without a number gives 0, and the user is asked for it.
    if (numero < 1) {
        QString digitado;
        if (!m_s.dialogs->inputQuery(QStringLiteral("Pesquisa"), QStringLiteral("Informe o numero da nota"), digitado))
            return;
        digitado = digitado.trimmed();
        if (digitado.isEmpty())
            return;
        bool ok = false;
        // Text such as "12a", or a number too large for an int, leaves ok false and counts as not
        // found.
        numero = digitado.toInt(&ok);
        if (!ok || numero < 1) {
            m_s.dialogs->showMessage(QStringLiteral("Nota não encontrada na pasta"));
            return;
        }
        // A typed number must not belong to any registered NFC-e, or two invoices would end up
        // with the same document.
        if (!conn.selectValue(QStringLiteral("select 1 from nf_saida_envios ne join nf_saida nf on"
                                             " nf.id_nf_saida=ne.id_nf_saida where nf.modelo='65' and ne.nnf= :n limit 1"),
                              {{QStringLiteral("n"), numero}})
                 .isNull()) {
            alerta(QStringLiteral("Este número de nota já está associado a outra preparação de NFe"));
            return;
        }
    }
    const QString pasta = pastaNfce();
    if (pasta.isEmpty()) {
        m_s.dialogs->showMessage(QStringLiteral("Caminho das notas não especificado"));
        return;
    }
    // Padded to the nine digits it has inside a key: 1234 becomes "000001234".
    const QString alvo = QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'));
    const auto ts = m_s.transmissao();
    transmissao::EmissorDFe& emissor = ts.dm->emissor;
    preparaConsultaNfce();
    bool encontrada = false;
    const QStringList arquivos = QDir(pasta).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& nome : arquivos) {
        // The number part of an access key: nine characters from the 26th on.
        if (nome.mid(25, 9) != alvo)
            continue;
        // Several files can carry the same number, for instance in different series, so a bad one
        // is reported and the search goes on.
        try {
            if (!carregaArquivo(pasta + nome) || !emissor.temDocumento())
                throw fiscal::EZUDaException(QStringLiteral("Arquivo inválido: ") + nome);
            // A file that already holds status 100, authorised, needs no call to the authority.
            if (emissor.cStat() != 100)
                emissor.consultar();
            if (emissor.cStat() == 100) {
                transmissao::RegistroEnvios envios(conn);
                // An existing send is updated in place, keeping its other fields; only an invoice
                // never sent gets a new row.
                std::optional<transmissao::LinhaEnvio> l = envios.primeira(id);
                transmissao::LinhaEnvio linha = l ? *l : transmissao::LinhaEnvio {};
                linha.idNfSaida = id;
                linha.nnf = emissor.nNF();
                linha.chave = emissor.chave();
                linha.status = QString::fromLatin1(transmissao::kStatusAutorizada);
                linha.xml = emissor.xml();
                if (l)
                    envios.atualiza(linha);
                else
                    (void)envios.insere(linha);
                imprimeDanfce();
                lista(m_filtro);
                return;
            }
        } catch (const std::exception& e) {
            m_s.dialogs->showMessage(mensagemDe(e));
        }
        // Reached only by a file with the right number that led to no recovery; it picks the
        // closing message below.
        encontrada = true;
    }
    m_s.dialogs->showMessage(encontrada
                                 ? QStringLiteral("Nota encontrada na pasta porem não está autorizada e não foi possível fazer o download")
                                 : QStringLiteral("Nota não encontrada na pasta"));
    activateWindow();
    lista(m_filtro);
}

void TfrmNfce::btnImprimirClick()
{
    if (idAtual() == 0) {
        alerta(QStringLiteral("Nenhuma nota para ser reimpressa"));
        return;
    }
    // Any authorised send will do, even when the current row shows a failed one.
    const QString chave = chaveAutorizada(idAtual());
    if (chave.isEmpty()) {
        alerta(QStringLiteral("Nenhuma nota autorizada para imprimir"));
        return;
    }
    if (!carregaArquivo(arquivoDaChave(chave))) {
        alerta(QStringLiteral("NFCe não encontrada na pasta padrão das notas"));
        return;
    }
    try {
        imprimeDanfce();
    } catch (const std::exception& e) {
        alerta(mensagemDe(e));
    }
}

void TfrmNfce::btnFiltroClick()
{
    // The search window is fetched by name and checked for its type; a missing service, a wrong
    // type, a cancel or an empty result leaves the list as it is.
    auto* consulta = platform::ui::windowAs<TfrmNF_Saida_Consulta>(
        m_s.janela ? m_s.janela(QStringLiteral("TfrmNF_Saida_Consulta")) : nullptr);
    if (!consulta || consulta->exec() != QDialog::Accepted || !consulta->qryNf.isActive() || consulta->qryNf.isEmpty())
        return;
    // The search's query is still open after exec, and its current row is the choice. The id
    // becomes the list's lasting filter.
    lista(consulta->qryNf.fieldByName(QStringLiteral("id_nf_saida")).asInteger());
}

void TfrmNfce::btnCancelarClick()
{
    const int id = idAtual();
    const QString chave = id ? chaveAutorizada(id) : QString();
    if (chave.isEmpty()) {
        alerta(QStringLiteral("Nenhuma nota autorizada para cancelar"));
        return;
    }
    // Loaded before the cancellation window opens, so a missing XML stops the request here.
    if (!carregaArquivo(arquivoDaChave(chave))) {
        alerta(QStringLiteral("NFCe não encontrada na pasta padrão das notas"));
        return;
    }
    if (auto* w = platform::ui::windowAs<transmissao::ui::TfrmNF_Cancelamento>(
            m_s.janela ? m_s.janela(QStringLiteral("TfrmNF_Cancelamento")) : nullptr)) {
        // Both ids are set before exec, which returns only when the window closes.
        w->idNfSaida = id;
        // The cancellation's mail goes to the NFC-e's customer.
        w->CodCliente = campoAtual("codigo_cliente").toInt();
        w->exec();
    }
    lista(m_filtro);
}

void TfrmNfce::btnEmailClick()
{
    if (idAtual() == 0) {
        alerta(QStringLiteral("Nenhuma nota para ser enviada"), QStringLiteral("alerta"));
        return;
    }
    const QString arquivo = arquivoDaChave(campoAtual("chave"));
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) {
        alerta(QStringLiteral("Arquivo XML não encontrado na pasta padrão das notas"));
        return;
    }
    if (!confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja enviar o xml para o email do cliente?")))
        return;
    QString para;
    // No contact service, no choice and a blank address all end as an empty text, and the mailing
    // then stops without a message.
    if (m_s.escolheContatoNFE)
        para = m_s.escolheContatoNFE(campoAtual("codigo_cliente").toInt()).value_or(QString()).trimmed().toLower();
    // Loaded last before sending, so that emissor.nota() below is this invoice and not one left
    // from an earlier action.
    if (!carregaArquivo(arquivo))
        return;
    if (para.isEmpty())
        return;
    const auto ts = m_s.transmissao();
    const QString fantasia =
        m_s.conn->selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString().trimmed();
    try {
        fiscal::nfe::NotaFiscal& nota = ts.dm->emissor.nota();
        // The attachment's name comes from the XML's own: "...-nfe.xml" becomes "...-nfe.pdf".
        QString pdf = nota.NomeArq;
        const qsizetype i = pdf.indexOf(QLatin1String("xml"));
        if (i >= 0)
            pdf.replace(i, 3, QStringLiteral("pdf"));
        const QStringList corpo {QStringLiteral("NFCE enviada por ") + fantasia};
        const QStringList anexos {pdf};
        nota.EnviarEmail(para, QStringLiteral("NFCE nº ") + campoAtual("nnf") + QStringLiteral(" enviada por ") + fantasia,
                         &corpo, false, nullptr, &anexos, nullptr, false);
    } catch (const fiscal::EZUDaException& e) {
        m_s.dialogs->showMessage(e.message());
    } catch (const std::exception&) {
        m_s.dialogs->showMessage(QStringLiteral("Erro ao enviar email"));
    }
}

void TfrmNfce::btnInuNumClick()
{
    // Opens the number-voiding window by name; when none is supplied the click does nothing.
    if (QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmInutilizacao_Num")) : nullptr)
        w->exec();
}

} // namespace kiv::invoicing::telas::ui
