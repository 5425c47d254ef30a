/*
 * Searches the outgoing invoices by client, model and issue date and shows the chosen one with its
 * transmissions, orders and items. A change of row in the invoice grid moves qryNf and reloads the
 * three detail lists through carregaDetalhes(). Item cells can be edited by an administrator: the
 * edits of one row gather in m_alterados, with its number in m_linhaAlterada, until gravaItem()
 * writes them and reloads the items. m_carregando is raised while grids are filled, so their
 * signals are not taken for user actions. Invoices and transmissions are deleted only after checks
 * on what was sent and an administrator's release.
 */
#include "invoicing/telas/ui/TfrmManutencao_NF.h"

#include "invoicing/transmissao/LiberaRemocao.h"
#include "invoicing/transmissao/ui/RemocaoNaSefaz.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"

#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/EdicaoNfSaida.h"
#include "invoicing/transmissao/RegistroEnvios.h"

#include "invoicing/telas/ui/GradeFerramentas.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/ui/DialogService.h"
#include "shell/Gravacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::invoicing::telas::ui {

using platform::db::Params;
using platform::ui::DialogButton;
using platform::ui::MessageIcon;

namespace {

// The invoice grid's columns; those the table does not have stay out.
const char* const kColunasNf[] = {
    "natop", "indpag", "modelo", "serie", "demi", "dsaient", "hsaient", "tpnf", "tpimp", "tpemis", "cdv", "tpamb",
    "finnfe", "procemi", "verproc", "vbc", "vicms", "vbcst", "vst", "vprod", "vfrete", "vseg", "vdesc", "vii", "vipi",
    "vpis", "vcofins", "voutro", "vnf", "modfrete", "qvol", "esp", "nvol", "pesol", "pesob", "nlacres", "num_pedido",
    "num_pedido_devolucao", "indfinal", "infcpl", "p_red_base_calculo", "marca", "indpres", "tipo_faturamento",
    "vtottrib", "placa", "uf_veiculo", "cpfcnpj", "troco", "vipidevol", "cst_diferenciado", "data_duplicata"};

// The order here is the order of the grid's columns after the fixed ones, and the edit handler
// turns a column number back into a field name by it: column 5 is entry 5 - 3 = 2, `ncm`. Titles,
// filling and editing all go through this list, so a new column is added here alone.
const char* const kColunasItem[] = {
    "vprod", "cean", "ncm", "cfop", "acumulador", "ucom", "vuncom", "qcom", "ceantrib", "utrib", "qtrib", "vuntrib",
    "vfrete", "vseg", "voutro", "vdesc", "orig", "cst", "modbc", "vbc", "picms", "vicms", "pmvast", "modbcst", "vbcst",
    "picmsst", "vicmsst", "cenq", "i_cst", "i_vbc", "i_pipi", "i_vipi", "p_cst", "p_vbc", "p_ppis", "p_vpis", "c_cst",
    "c_vbc", "c_pcofins", "c_vcofins", "csosn", "pcredsn", "vcredicmss", "vbcstret", "indtot", "cest", "vtottrib",
    "pdevol", "vipidevol", "predbcefet", "vbcefet", "picmsefet", "vicmsefet", "pst", "vicmsstret", "cprodanp", "ufcons",
    "descanp", "inf_adicionais", "predbc", "vicmsop", "pdif", "vicmsdif"};

const ColunaGrade kColunasEnvios[] = {{"nnf", "Nº NF"},    {"status", "status"}, {"cstat", "Cod. Status"},
                                      {"responsavel", "Responsável"}, {"data", "Data"}, {"hora", "Hora"},
                                      {"chave", "chave"}};
const ColunaGrade kColunasPedidos[] = {{"num_pedido", "Nº Pedido"}};
// Has to match the titles placed first in the constructor and the `fixa` calls of carregaItens();
// otherwise an edit would be stored under a neighbouring column's name.
constexpr int kItemFixas = 3;  // "Código Produto", "Descrição", "Marca"

// Gives an invalid date for an incomplete or impossible text, which the caller has to test: an
// untouched masked edit returns just "//", and "31/02/2024" is no calendar day.
QDate dataDigitada(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// "where true" lets each condition be added with "and" whichever others are present. A placeholder
// exists only when its condition does: model "55", no dates and client 0 leave :modelo alone, so
// btnPesquisaClick() must bind under the same tests. The client is reached through the order, so
// that filter also drops invoices without one. "nulls last" is needed because a descending order
// would otherwise put undated invoices on top in PostgreSQL.
QString sqlManutencao(const FiltroManutencao& f)
{
    QString sql = QStringLiteral("select nf.* from nf_saida nf left join pedidos p on p.num_pedido=nf.num_pedido"
                                 " left join clientes c on c.id_cliente=p.codigo_cliente where true");
    if (f.modelo != QLatin1String("TODOS"))
        sql += QStringLiteral(" and nf.modelo= :modelo");
    if (f.porEmissao)
        sql += QStringLiteral(" and nf.demi between :de and :ate");
    if (f.idCliente > 0)
        sql += QStringLiteral(" and p.codigo_cliente= :cliente");
    return sql + QStringLiteral(" order by nf.demi desc nulls last, nf.hsaient desc nulls last, nf.id_nf_saida desc");
}

TfrmManutencao_NF::TfrmManutencao_NF(ServicosFerramentasNF s, QWidget* parent)
    : QDialog(parent), qryNf(*s.conn), qryEnvios(*s.conn), qryPedidos(*s.conn), qryItens(*s.conn), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmManutencao_NF"));
    setWindowTitle(QStringLiteral("Manutenção de NF"));
    resize(1000, 700);
    auto* v = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cbbCliente = new QComboBox(this);
    cbbCliente->setObjectName(QStringLiteral("cbbCliente"));
    cbbCliente->setMinimumWidth(220);
    cbbCliente->installEventFilter(this);
    filtro->addWidget(cbbCliente);
    btnConsultaCliente = new QPushButton(QStringLiteral("..."), this);
    btnConsultaCliente->setObjectName(QStringLiteral("btnConsultaCliente"));
    filtro->addWidget(btnConsultaCliente);
    filtro->addWidget(new QLabel(QStringLiteral("Modelo"), this));
    cbbModelo = new QComboBox(this);
    cbbModelo->setObjectName(QStringLiteral("cbbModelo"));
    cbbModelo->addItems({QStringLiteral("TODOS"), QStringLiteral("55"), QStringLiteral("65")});
    filtro->addWidget(cbbModelo);
    chkEmissao = new QCheckBox(QStringLiteral("Filtrar por emissão"), this);
    chkEmissao->setObjectName(QStringLiteral("chkEmissao"));
    filtro->addWidget(chkEmissao);
    edtDataIni = new QLineEdit(this);
    edtDataIni->setObjectName(QStringLiteral("edtDataIni"));
    edtDataIni->setInputMask(QStringLiteral("99/99/9999;_"));
    filtro->addWidget(edtDataIni);
    filtro->addWidget(new QLabel(QStringLiteral("até"), this));
    edtDataFim = new QLineEdit(this);
    edtDataFim->setObjectName(QStringLiteral("edtDataFim"));
    edtDataFim->setInputMask(QStringLiteral("99/99/9999;_"));
    filtro->addWidget(edtDataFim);
    btnPesquisa = new QPushButton(QStringLiteral("Pesquisa"), this);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    filtro->addWidget(btnPesquisa);
    filtro->addStretch();
    v->addLayout(filtro);

    std::vector<ColunaGrade> colunasNf;
    for (const char* c : kColunasNf)
        colunasNf.push_back({c, c});
    grdNf = novaGrade(this, "grdNf", colunasNf);
    v->addWidget(grdNf, 2);
    auto* meio = new QHBoxLayout;
    grdEnvios = novaGrade(this, "grdEnvios", kColunasEnvios);
    grdPedidos = novaGrade(this, "grdPedidos", kColunasPedidos);
    meio->addWidget(grdEnvios, 4);
    meio->addWidget(grdPedidos, 1);
    v->addLayout(meio, 1);
    grdItens = new QTableWidget(0, kItemFixas + int(std::size(kColunasItem)), this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    QStringList titulos {QStringLiteral("Código Produto"), QStringLiteral("Descrição"), QStringLiteral("Marca")};
    for (const char* c : kColunasItem)
        titulos << QString::fromLatin1(c);
    grdItens->setHorizontalHeaderLabels(titulos);
    grdItens->verticalHeader()->setVisible(false);
    grdItens->installEventFilter(this);
    v->addWidget(grdItens, 2);
    auto* botoes = new QHBoxLayout;
    btnVerXml = new QPushButton(QStringLiteral("Ver XML"), this);
    btnVerXml->setObjectName(QStringLiteral("btnVerXml"));
    btnDeletar = new QPushButton(QStringLiteral("Deletar NF"), this);
    btnDeletar->setObjectName(QStringLiteral("btnDeletar"));
    btnDesassociar = new QPushButton(QStringLiteral("Desassociar"), this);
    btnDesassociar->setObjectName(QStringLiteral("btnDesassociar"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton* b : {btnVerXml, btnDeletar, btnDesassociar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);

    connect(btnPesquisa, &QPushButton::clicked, this, &TfrmManutencao_NF::btnPesquisaClick);
    connect(btnConsultaCliente, &QPushButton::clicked, this, &TfrmManutencao_NF::btnConsultaClienteClick);
    connect(btnVerXml, &QPushButton::clicked, this, &TfrmManutencao_NF::btnVerXmlClick);
    connect(btnDeletar, &QPushButton::clicked, this, &TfrmManutencao_NF::btnDeletarClick);
    connect(btnDesassociar, &QPushButton::clicked, this, &TfrmManutencao_NF::btnDesassociarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    ligaGrade(grdEnvios, qryEnvios);
    // A move within the same row reloads nothing. Grid rows count from 0 and records from 1, so
    // row 0 is record 1; the query has to be moved before carregaDetalhes(), which takes the
    // invoice from its current record.
    connect(grdNf, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        if (m_carregando || linha == anterior)
            return;
        if (qryNf.isActive() && linha >= 0 && linha < qryNf.recordCount())
            qryNf.setRecNo(linha + 1);
        carregaDetalhes();
    });
    // Qt also sends cellChanged when the program fills a cell, hence the test of m_carregando. An
    // edit is not written at once: it is kept under its field name so that several cells of a row
    // go to the database together.
    connect(grdItens, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        if (m_carregando || coluna < kItemFixas || grdItens->editTriggers() == QAbstractItemView::NoEditTriggers)
            return;
        if (m_linhaAlterada >= 0 && m_linhaAlterada != linha)
            gravaItem(m_linhaAlterada);
        m_linhaAlterada = linha;
        m_alterados.insert(QString::fromLatin1(kColunasItem[coluna - kItemFixas]), grdItens->item(linha, coluna)->text());
    });
    // The changed row is written when the grid leaves it.
    connect(grdItens, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        if (!m_carregando && anterior >= 0 && linha != anterior && anterior == m_linhaAlterada)
            gravaItem(anterior);
    });
}

// Each showing starts again from the current month and all models: opened on 15/02/2024, it
// searches from 01/02/2024 to 29/02/2024. The search comes last because it reads the filters set
// here.
void TfrmManutencao_NF::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QDate hoje = QDate::currentDate();
    chkEmissao->setChecked(true);
    edtDataIni->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    edtDataFim->setText(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")));
    carregaClientes();
    cbbModelo->setCurrentText(QStringLiteral("TODOS"));
    // Editing items is an administrator's correction.
    const bool edita = m_s.acesso.tem_permissao
                       && m_s.acesso.tem_permissao(QString::fromLatin1(shell::AcessoAdministrador::kPrograma),
                                                   QString::fromLatin1(shell::AcessoAdministrador::kColuna));
    // Without a permission check configured, or with the permission denied, the items stay
    // read-only. The edit handler tests these same triggers, so they decide both typing and
    // writing.
    grdItens->setEditTriggers(edita ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    btnPesquisaClick();
}

// The first entry is blank and carries id 0, which sqlManutencao() takes as no client filter; it
// must stay at index 0, where the Delete key returns to. Only active clients are listed.
void TfrmManutencao_NF::carregaClientes()
{
    cbbCliente->clear();
    cbbCliente->addItem(QString(), 0);
    platform::db::Query q(*m_s.conn, QStringLiteral("select id_cliente, fantasia from clientes where ativo='SIM'"
                                                    " order by fantasia"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbCliente->addItem(q.fieldByName(QStringLiteral("fantasia")).asString().trimmed(),
                            q.fieldByName(QStringLiteral("id_cliente")).asInteger());
}

bool TfrmManutencao_NF::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (o == cbbCliente && tecla == Qt::Key_Delete) {
            cbbCliente->setCurrentIndex(0);
            return true;
        }
        // Enter closes the window from the item grid. Closing does not move the current cell, so a
        // changed row has to be written here first.
        if (o == grdItens && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            if (m_linhaAlterada >= 0)
                gravaItem(m_linhaAlterada);
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmManutencao_NF::btnConsultaClienteClick()
{
    const auto escolhido = m_s.consultaCliente ? m_s.consultaCliente(this) : std::nullopt;
    if (!escolhido)
        return;
    // The second value of the pair is the client's active flag. An inactive client is refused with
    // a message, since carregaClientes() leaves it out of the box.
    if (escolhido->second.trimmed() != QLatin1String("SIM")) {
        m_s.dialogs->showMessage(QStringLiteral("Este cliente não está ativo"));
        return;
    }
    // findData gives -1 for a client missing from the box, for instance one activated after the
    // box was filled; the previous choice then stays.
    const int i = cbbCliente->findData(escolhido->first);
    if (i >= 0)
        cbbCliente->setCurrentIndex(i);
}

void TfrmManutencao_NF::btnPesquisaClick()
{
    FiltroManutencao f;
    f.modelo = cbbModelo->currentText();
    f.porEmissao = chkEmissao->isChecked();
    f.idCliente = cbbCliente->currentData().toInt();
    // The dates are checked before the query is closed, so a wrong one leaves the current list on
    // screen. With the box unchecked they are not read at all.
    if (f.porEmissao) {
        f.de = dataDigitada(edtDataIni->text());
        f.ate = dataDigitada(edtDataFim->text());
        if (!f.de.isValid() || !f.ate.isValid()) {
            m_s.dialogs->alert(QStringLiteral("Erro"), QStringLiteral("Data inválida"));
            return;
        }
    }
    qryNf.close();
    qryNf.setSql(sqlManutencao(f));
    // These three tests repeat those of sqlManutencao(): a value is bound only where the text
    // holds its placeholder.
    if (f.modelo != QLatin1String("TODOS"))
        qryNf.setParam(QStringLiteral("modelo"), f.modelo);
    if (f.porEmissao) {
        qryNf.setParam(QStringLiteral("de"), f.de);
        qryNf.setParam(QStringLiteral("ate"), f.ate);
    }
    if (f.idCliente > 0)
        qryNf.setParam(QStringLiteral("cliente"), f.idCliente);
    qryNf.open();
    // Filling the grid can move its current cell, which would reload the details in the middle of
    // the work. The flag holds that back, and the details are loaded once at the end.
    m_carregando = true;
    std::vector<ColunaGrade> colunas;
    for (const char* c : kColunasNf)
        colunas.push_back({c, c});
    preencheGrade(grdNf, qryNf, colunas);
    m_carregando = false;
    carregaDetalhes();
}

// Returns 0 for no invoice: btnDeletarClick() stops on it, while the detail queries still run with
// it.
int TfrmManutencao_NF::idNfAtual() const
{
    if (!qryNf.isActive() || qryNf.isEmpty())
        return 0;
    return qryNf.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
}

// The queries run even when no invoice is current, so the grids are refilled and do not keep the
// rows of the invoice shown before. The left join keeps a transmission whose user is no longer
// registered.
void TfrmManutencao_NF::carregaDetalhes()
{
    const int id = idNfAtual();
    qryEnvios.close();
    qryEnvios.setSql(QStringLiteral("select ne.*, u.nome as responsavel from nf_saida_envios ne"
                                    " left join usuarios u on u.idusuario=ne.id_usuario where ne.id_nf_saida= :id"
                                    " order by ne.id_nf_saida_envio"));
    qryEnvios.setParam(QStringLiteral("id"), id);
    qryEnvios.open();
    preencheGrade(grdEnvios, qryEnvios, kColunasEnvios);
    qryPedidos.close();
    qryPedidos.setSql(QStringLiteral("select num_pedido from nf_saida_pedidos where id_nf_saida= :id order by num_pedido"));
    qryPedidos.setParam(QStringLiteral("id"), id);
    qryPedidos.open();
    preencheGrade(grdPedidos, qryPedidos, kColunasPedidos);
    carregaItens();
}

// Edits not yet written are dropped first, because their row number belongs to the list being
// replaced; gravaItem() takes its copy before calling this.
void TfrmManutencao_NF::carregaItens()
{
    m_alterados.clear();
    m_linhaAlterada = -1;
    qryItens.close();
    // Ordering by the item's id keeps each row in place over a reload, so gravaItem() can return
    // to the same cell. The left joins keep items whose product or brand is gone.
    qryItens.setSql(QStringLiteral("select pr.codigo_produto, pr.descricao, m.marca as nome_marca, i.* from nf_saida_itens i"
                                   " left join produtos pr on pr.id_produto=i.id_produto"
                                   " left join marca m on m.codigo=i.id_marca where i.id_nf_saida= :id"
                                   " order by i.id_nf_saida_itens"));
    qryItens.setParam(QStringLiteral("id"), idNfAtual());
    qryItens.open();
    m_carregando = true;
    grdItens->setRowCount(qryItens.recordCount());
    int linha = 0;
    for (qryItens.first(); !qryItens.eof(); qryItens.next(), ++linha) {
        // These cells come from the product and brand tables, not from the invoice item, so they
        // are made read-only even for an administrator.
        const auto fixa = [this, linha](int coluna, const char* campo) {
            auto* item = new QTableWidgetItem(textoCampo(qryItens, QString::fromLatin1(campo)));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdItens->setItem(linha, coluna, item);
        };
        fixa(0, "codigo_produto");
        fixa(1, "descricao");
        fixa(2, "nome_marca");
        int coluna = kItemFixas;
        for (const char* c : kColunasItem) {
            auto* item = new QTableWidgetItem(textoCampo(qryItens, QString::fromLatin1(c)));
            // A column the table does not have cannot be written.
            if (!qryItens.findField(QString::fromLatin1(c)))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdItens->setItem(linha, coluna++, item);
        }
    }
    m_carregando = false;
}

// Writes the pending edits of one grid row, then reloads the items. A row outside the list or an
// empty set of edits only clears the pending state. The item's id is read from record `linha` + 1,
// since records count from 1.
void TfrmManutencao_NF::gravaItem(int linha)
{
    if (linha < 0 || linha >= qryItens.recordCount() || m_alterados.isEmpty()) {
        m_alterados.clear();
        m_linhaAlterada = -1;
        return;
    }
    qryItens.setRecNo(linha + 1);
    const int idItem = qryItens.fieldByName(QStringLiteral("id_nf_saida_itens")).asInteger();
    QList<std::pair<QString, QString>> textos;
    for (auto it = m_alterados.constBegin(); it != m_alterados.constEnd(); ++it)
        if (qryItens.findField(it.key()))
            textos.append({it.key(), it.value()});
    // Cleared before writing: the reload and the return to the cell below raise grid signals, and
    // a row still marked as changed would be written again.
    m_alterados.clear();
    m_linhaAlterada = -1;
    if (textos.isEmpty())
        return;
    // The row is read whole before anything is written; a refused value leaves it as it was.
    try {
        if (const auto recusa = gravaItemNfTextos(*m_s.conn, idItem, textos))
            m_s.dialogs->alert(QStringLiteral("Alerta"), *recusa);
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Erro"), shell::mensagemErro(e));
    }
    // The reload runs after success, refusal and error alike, so the grid shows what the table
    // holds and not the typed text. The position is taken beforehand; with no current column it
    // falls on the first one after the fixed columns.
    const int atual = grdItens->currentRow();
    carregaItens();
    if (atual >= 0 && atual < grdItens->rowCount())
        grdItens->setCurrentCell(atual, grdItens->currentColumn() < 0 ? kItemFixas : grdItens->currentColumn());
}

// Goes through three gates in order: what was sent, the administrator's release and the user's
// confirmation. Each one ends the method with the invoice kept, and the deletion comes after all
// three. The search then runs again, so the deleted invoice leaves the list.
void TfrmManutencao_NF::btnDeletarClick()
{
    const int id = idNfAtual();
    if (id == 0)
        return;
    // Only an invoice the authority holds no document of may go: an attempted send is asked first.
    if (m_s.transmissao) {
        const auto ts = m_s.transmissao();
        const transmissao::LiberacaoRemocao r =
            transmissao::ui::liberaRemocaoNaSefaz(*ts.dm, *m_s.conn, id, m_s.usuario ? m_s.usuario().id : 0);
        if (!r.livre) {
            m_s.dialogs->alert(QStringLiteral("Alerta"),
                               r.mensagem.isEmpty() ? QStringLiteral("Essa nota não pode ser deletada") : r.mensagem);
            // The invoice stays, but the transmissions are read again so that the grid shows them
            // as they stand after the inquiry.
            carregaDetalhes();
            return;
        }
    } else if (transmissao::RegistroEnvios(*m_s.conn).documento(id).estado != transmissao::EstadoDocumento::SemEnvio) {
        // With no transmission service at hand the authority cannot be asked, so only an invoice
        // with no send on record goes on; any other state is refused.
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Essa nota não pode ser deletada"));
        return;
    }
    if (!liberaAdministrador(m_s.acesso, *m_s.dialogs)) {
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar"), MessageIcon::Question,
                         DialogButton::Ok | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    excluiNfSaida(*m_s.conn, id);
    btnPesquisaClick();
}

// Removes the current transmission row, not the invoice. Only a blank status or "ERRO" lets it go
// on, and the text is trimmed first, so "ERRO " counts as "ERRO". The invoice list stays as it is;
// only the details are loaded again.
void TfrmManutencao_NF::btnDesassociarClick()
{
    if (!qryEnvios.isActive() || qryEnvios.isEmpty())
        return;
    const int idEnvio = qryEnvios.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger();
    const QString status = qryEnvios.fieldByName(QStringLiteral("status")).asString().trimmed();
    // A row the authority answered is the record of that answer: it is never deleted.
    if (!status.isEmpty() && status != QLatin1String("ERRO")) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Essa nota não pode ser deletada"));
        return;
    }
    if (!liberaAdministrador(m_s.acesso, *m_s.dialogs))
        return;
    transmissao::RegistroEnvios(*m_s.conn).apaga(idEnvio);
    carregaDetalhes();
}

// Writes the XML of the current transmission as UTF-8 to a file with a fixed name, so each call
// replaces the one before. If the file cannot be opened, the system's message is shown and nothing
// is launched.
void TfrmManutencao_NF::btnVerXmlClick()
{
    if (!qryEnvios.isActive() || qryEnvios.isEmpty())
        return;
    // In the working folder: the program's own folder may not be writable.
    const QString arquivo = QDir(m_s.pastaTrabalho).filePath(QStringLiteral("nf_teste.xml"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_s.dialogs->alert(QStringLiteral("Erro"), f.errorString());
        return;
    }
    f.write(qryEnvios.fieldByName(QStringLiteral("xml")).asString().toUtf8());
    // Closing flushes the buffered text to disk, so the program that opens the file next finds it
    // complete.
    f.close();
    if (m_s.abreArquivo)
        m_s.abreArquivo(arquivo);
}

} // namespace kiv::invoicing::telas::ui
