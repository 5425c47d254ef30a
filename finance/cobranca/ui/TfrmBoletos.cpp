/*
 * Lets the user filter boletos, tick the ones wanted and have them written to a remittance file
 * for a bank, and shows the log of boleto files. The list window holds the rows in m_lista:
 * filtering replaces them, ticking changes their ok text, and the grid is only a drawing of them.
 * The remittance dialog keeps a reference to that window and hands the ticked rows to
 * geraRemessas. When the dialog ends with Ok, the list runs its filter again. The log window works
 * apart from the other two, on a query of its own.
 */
#include "finance/cobranca/ui/TfrmBoletos.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/cobranca/ui/ComumCobranca_p.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace kiv::finance::cobranca::ui {

using platform::ui::DialogButton;
using platform::ui::MessageIcon;
using platform::ui::ModalResult;
using namespace ui;

namespace {

// The format is fixed here, day first with a four-digit year, so the system's locale does not
// change how the filter dates read.
QDateEdit* dataEdit(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// The dialog keeps a reference to the list window, not a copy of its rows, so ticks changed
// between two openings are seen without passing anything again.
TfrmBoleto_Remessa::TfrmBoleto_Remessa(ServicosCobranca servicos, TfrmBoletos& lista, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos)), m_lista(lista)
{
    setObjectName(QStringLiteral("frmBoleto_Remessa"));
    setWindowTitle(QStringLiteral("Remessa"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Escolha o banco"), this));
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    v->addWidget(cmbBanco);
    btnGerar = botao(this, "btnGerar", QStringLiteral("Gerar"));
    v->addWidget(btnGerar);
    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    resize(360, 120);
}

// The banks are read at each opening and not in the constructor, so a bank registered meanwhile is
// offered without reopening the list window.
void TfrmBoleto_Remessa::FormShow() { carregaBancos(*m_s.conexao, cmbBanco); }

// Collects the ticked rows, has geraRemessas write the files and tells the user the outcome. Only
// a full success closes the dialog with Ok; each refusal or error returns earlier and leaves it
// open for another try, with m_marcas keeping its state between presses.
void TfrmBoleto_Remessa::btnGerarClick()
{
    auto& d = *m_s.dialogs;
    const QList<LinhaBoleto>& lista = m_lista.lista();
    if (lista.isEmpty()) {
        d.showMessage(QStringLiteral("Nenhum boleto para gerar remessa."));
        return;
    }
    // The question looks at the whole list, ticked or not: one row with a filled remessa is enough
    // to raise it. No is the default button, so a hurried Enter does not go on.
    bool enviados = false;
    for (const LinhaBoleto& l : lista)
        enviados = enviados || !l.remessa.isEmpty();
    if (enviados
        && d.ask(QStringLiteral("Alerta"), QStringLiteral("Existe(m) boleto(s) já enviados para o banco"),
                 MessageIcon::Question, DialogButton::Yes | DialogButton::No, DialogButton::No)
               != DialogButton::Yes)
        return;
    // With nothing ticked the list of ids stays empty and still goes to geraRemessas; the answer
    // then comes back through r.situacao like the other outcomes.
    QList<int> titulos;
    // What the list showed: a title another station put in a file since stays out.
    QHash<int, QString> vistas;
    for (const LinhaBoleto& l : lista)
        if (l.ok == QLatin1String("SIM")) {
            titulos << l.id_contas_receber;
            vistas.insert(l.id_contas_receber, l.remessa);
        }
    // The usuario callback is optional; without it the remittance is made with a
    // default-constructed user.
    const UsuarioCobranca u = m_s.usuario ? m_s.usuario() : UsuarioCobranca{};
    QString confirmadas;
    QString gerados;
    try {
        const ResultadoRemessa r = geraRemessas(*m_s.conexao, m_s.financeiro(), titulos, bancoEscolhido(cmbBanco),
                                                QDir(m_s.pastaTrabalho).filePath(QStringLiteral("remessa")), u.nome, &m_marcas,
                                                &vistas);
        // A file saved while the server's answer was lost is named to the user, as the one to send.
        for (const QString& c : r.confirmadas)
            confirmadas += QStringLiteral("\n\n") + c;
        // What an earlier save cut off left, so no stray file goes to the bank.
        if (!r.avisos.isEmpty())
            d.alert(QStringLiteral("Alerta"), r.avisos.join(QLatin1Char('\n')));
        // With an empty combo there was no bank to choose, so the user is told that none exists
        // instead of being asked to pick one.
        if (r.situacao == SituacaoRemessa::SemBanco && cmbBanco->count() == 0) {
            d.showMessage(kSemBancos);
            return;
        }
        // Where the file to send to the bank is.
        for (const RemessaGerada& g : r.arquivos)
            gerados += QStringLiteral("\n") + QDir::toNativeSeparators(g.arquivo);
        // confirmadas is added to the failure message too: a file confirmed from an earlier press
        // has to reach the user even if this press made none.
        if (r.situacao != SituacaoRemessa::Gerada) {
            // The component's reason tells the user what to put right.
            d.showMessage((r.detalhe.isEmpty() ? r.mensagem : r.mensagem + QStringLiteral("\n\n") + r.detalhe) + confirmadas);
            return;
        }
    } catch (const boleto::EZUDaBoleto& e) {
        d.showMessage(e.message());
        return;
    }
    d.showMessage(QStringLiteral("Arquivo gerado com sucesso") + gerados + confirmadas);
    // Ok is what btnGerarArquivoClick waits for to filter the list again, so it is set only after
    // the files were generated.
    setModalResult(ModalResult::Ok);
}

// Builds the widgets in code and wires them; no query runs here. The grid's column order must
// match the cell numbers in mostraLista, with the tick in column 0, where grdBoletosCellClick and
// alternaLinha expect it.
TfrmBoletos::TfrmBoletos(ServicosCobranca servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmBoletos"));
    setWindowTitle(QStringLiteral("Boletos"));
    auto* v = new QVBoxLayout(this);
    grpFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    grpFiltros->setObjectName(QStringLiteral("grpFiltros"));
    auto* g = new QGridLayout(grpFiltros);
    chkEmissao = new QCheckBox(QStringLiteral("Filtrar por emissão"), grpFiltros);
    chkEmissao->setObjectName(QStringLiteral("chkEmissao"));
    edtEmissaoIni = dataEdit(grpFiltros, "edtEmissaoIni");
    edtEmissaoFim = dataEdit(grpFiltros, "edtEmissaoFim");
    chkVencimento = new QCheckBox(QStringLiteral("Filtrar por vencimento"), grpFiltros);
    chkVencimento->setObjectName(QStringLiteral("chkVencimento"));
    edtVencimentoIni = dataEdit(grpFiltros, "edtVencimentoIni");
    edtVencimentoFim = dataEdit(grpFiltros, "edtVencimentoFim");
    cmbBoleto = new QComboBox(grpFiltros);
    cmbBoleto->setObjectName(QStringLiteral("cmbBoleto"));
    // The chosen text itself goes to filtraBoletos as the status, so rewording an item here also
    // changes the value the filter receives.
    cmbBoleto->addItems({QStringLiteral("TODOS"), QStringLiteral("GERADOS"), QStringLiteral("COM REMESSA"),
                         QStringLiteral("SEM REMESSA"), QStringLiteral("REJEITADOS"), QStringLiteral("CONFIRMADOS")});
    btnFiltrar = botao(grpFiltros, "btnFiltrar", QStringLiteral("Filtrar"));
    g->addWidget(chkEmissao, 0, 0);
    g->addWidget(edtEmissaoIni, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), grpFiltros), 0, 2);
    g->addWidget(edtEmissaoFim, 0, 3);
    g->addWidget(chkVencimento, 1, 0);
    g->addWidget(edtVencimentoIni, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), grpFiltros), 1, 2);
    g->addWidget(edtVencimentoFim, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Boleto"), grpFiltros), 0, 4);
    g->addWidget(cmbBoleto, 0, 5);
    g->addWidget(btnFiltrar, 1, 5);
    v->addWidget(grpFiltros);
    grdBoletos = novaGrade(this, "grdBoletos", {QStringLiteral("OK"), QStringLiteral("Título"), QStringLiteral("Nº NF"),
                                                QStringLiteral("Cliente"), QStringLiteral("Emissão"), QStringLiteral("Vencimento"),
                                                QStringLiteral("Valor"), QStringLiteral("Boleto"), QStringLiteral("Num Banco")});
    v->addWidget(grdBoletos, 1);
    auto* h = new QHBoxLayout;
    btnGerarArquivo = botao(this, "btnGerarArquivo", QStringLiteral("&Gerar Arquivo"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("&Fechar"));
    h->addWidget(btnGerarArquivo);
    h->addStretch();
    h->addWidget(btnFechar);
    v->addLayout(h);
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    connect(btnGerarArquivo, &QPushButton::clicked, this, [this] { btnGerarArquivoClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });
    connect(grdBoletos, &QTableWidget::cellClicked, this, [this](int l, int c) { grdBoletosCellClick(l, c); });
    setDefaultButton(btnFiltrar);
    setCancelButton(btnFechar);
    // Goes with onKeyDown, which handles the space bar while the grid has the focus.
    setKeyPreview(true);
    // One dialog serves every press of "Gerar Arquivo", so its m_marcas lives as long as this
    // window and not just for one opening.
    frmRemessa = new TfrmBoleto_Remessa(m_s, *this, this);
    resize(1000, 560);
}

// Each opening starts with today in the four dates, the issue filter on and an empty list; rows
// come only when the user presses "Filtrar".
void TfrmBoletos::FormShow()
{
    chkEmissao->setChecked(true);
    cmbBoleto->setCurrentText(QStringLiteral("TODOS"));
    edtEmissaoIni->setDate(QDate::currentDate());
    edtEmissaoFim->setDate(QDate::currentDate());
    edtVencimentoIni->setDate(QDate::currentDate());
    edtVencimentoFim->setDate(QDate::currentDate());
    m_lista.clear();
    mostraLista();
}

// Replaces m_lista whole, so ticks changed by hand are lost and each row's ok is again what
// filtraBoletos gave it. The dates are passed even when their check box is off; the two flags tell
// which pair counts.
void TfrmBoletos::btnFiltrarClick()
{
    FiltroBoletos f;
    f.porEmissao = chkEmissao->isChecked();
    f.emissaoInicial = edtEmissaoIni->date();
    f.emissaoFinal = edtEmissaoFim->date();
    f.porVencimento = chkVencimento->isChecked();
    f.vencimentoInicial = edtVencimentoIni->date();
    f.vencimentoFinal = edtVencimentoFim->date();
    f.status = cmbBoleto->currentText();
    m_lista = filtraBoletos(*m_s.conexao, f);
    mostraLista();
}

// Grid row i is m_lista[i], and alternaLinha depends on that: sorting or hiding rows in the grid
// alone would make a click tick another boleto.
void TfrmBoletos::mostraLista()
{
    grdBoletos->setRowCount(static_cast<int>(m_lista.size()));
    for (int i = 0; i < m_lista.size(); ++i) {
        const LinhaBoleto& l = m_lista[i];
        // Drawn as a check box that only the list's own toggle changes: what it shows is what goes.
        auto* ok = new QTableWidgetItem;
        ok->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ok->setCheckState(l.ok == QLatin1String("SIM") ? Qt::Checked : Qt::Unchecked);
        grdBoletos->setItem(i, 0, ok);
        celula(grdBoletos, i, 1, l.ntitulo);
        // An invoice number of zero is shown as an empty cell, not as 0.
        celula(grdBoletos, i, 2, l.nnf ? QString::number(l.nnf) : QString(), Qt::AlignRight);
        celula(grdBoletos, i, 3, l.cliente);
        celula(grdBoletos, i, 4, dataTexto(l.emissao));
        celula(grdBoletos, i, 5, dataTexto(l.vencimento));
        celula(grdBoletos, i, 6, l.valor.format(u"0.00"), Qt::AlignRight);
        celula(grdBoletos, i, 7, l.boleto);
        celula(grdBoletos, i, 8, l.titulobanco);
    }
    grdBoletos->resizeColumnsToContents();
    // Gives the space bar a current row to work on before the user clicks anywhere.
    if (!m_lista.isEmpty())
        grdBoletos->selectRow(0);
}

void TfrmBoletos::grdBoletosCellClick(int linha, int coluna)
{
    if (coluna == 0)
        alternaLinha(linha);
}

// Takes the space bar only while the grid has the focus, so a check box of the filters still gets
// its own. On an empty grid currentRow is -1, which alternaLinha ignores.
bool TfrmBoletos::onKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Space || !grdBoletos->hasFocus())
        return false;
    alternaLinha(grdBoletos->currentRow());
    return true;
}

// The only place that flips a tick by hand. It changes m_lista first, which the remittance reads,
// and then redraws that single cell, so the scroll position and current row stay.
void TfrmBoletos::alternaLinha(int linha)
{
    if (linha < 0 || linha >= m_lista.size())
        return;
    LinhaBoleto& l = m_lista[linha];
    // Whatever is not exactly "SIM" counts as unticked, so an empty ok turns to "SIM" at the first
    // toggle.
    l.ok = l.ok == QLatin1String("SIM") ? QStringLiteral("NAO") : QStringLiteral("SIM");
    grdBoletos->item(linha, 0)->setCheckState(l.ok == QLatin1String("SIM") ? Qt::Checked : Qt::Unchecked);
}

void TfrmBoletos::btnGerarArquivoClick()
{
    // The titles sent now show their new status.
    const bool gerada = frmRemessa->showModal() == ModalResult::Ok;
    // The keyboard back on the list once the remittance's messages and window are gone.
    activateWindow();
    // The focus is set before the list is filtered again, so the space bar works on the first row
    // right after a remittance.
    grdBoletos->setFocus();
    if (gerada)
        btnFiltrarClick();
}

// Fixed-pitch type and no wrapping keep each record of the file on one line, with its positions
// aligned from line to line.
TfrmBoleto_Log::TfrmBoleto_Log(ServicosCobranca servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmBoleto_Log"));
    setWindowTitle(QStringLiteral("Log dos boletos"));
    auto* v = new QVBoxLayout(this);
    grdLog = novaGrade(this, "grdLog", {});
    memArquivo = new QPlainTextEdit(this);
    memArquivo->setObjectName(QStringLiteral("memArquivo"));
    memArquivo->setReadOnly(true);
    memArquivo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memArquivo->setFont(QFont(QStringLiteral("Monospace")));
    v->addWidget(grdLog, 1);
    v->addWidget(memArquivo, 1);
    // Row -1 comes when the grid loses its current cell, as on clearing; the range test turns that
    // into an empty text instead of an index outside m_arquivos.
    connect(grdLog, &QTableWidget::currentCellChanged, this, [this](int linha, int, int, int) {
        memArquivo->setPlainText(linha >= 0 && linha < m_arquivos.size() ? m_arquivos[linha] : QString());
    });
    resize(900, 600);
}

// Reads the log again, newest first, with the higher id first within a day. The file text is
// selected but is not a grid column: it goes to m_arquivos, whose index is the grid row.
void TfrmBoleto_Log::FormShow()
{
    const QList<detalhe::Linha> l = detalhe::linhas(
        *m_s.conexao, QStringLiteral("select id_boleto_log, data, usuario, hora, tipo, obs, status, nome_arquivo, arquivo"
                                     " from boletos_log order by data desc, id_boleto_log desc"));
    const QStringList colunas{QStringLiteral("id_boleto_log"), QStringLiteral("data"), QStringLiteral("usuario"),
                              QStringLiteral("hora"), QStringLiteral("tipo"), QStringLiteral("obs"),
                              QStringLiteral("status"), QStringLiteral("nome_arquivo")};
    grdLog->clear();
    grdLog->setColumnCount(static_cast<int>(colunas.size()));
    grdLog->setHorizontalHeaderLabels(colunas);
    grdLog->setRowCount(static_cast<int>(l.size()));
    m_arquivos.clear();
    for (int i = 0; i < l.size(); ++i) {
        // Column 1 is data, which arrives as ISO text and is turned to the screen's date form;
        // inserting a column before it would move this test.
        for (int c = 0; c < colunas.size(); ++c)
            celula(grdLog, i, c, c == 1 ? dataTexto(QDate::fromString(l[i].value(colunas[c]), Qt::ISODate)) : l[i].value(colunas[c]));
        m_arquivos << l[i].value(QStringLiteral("arquivo"));
    }
    grdLog->resizeColumnsToContents();
    // Done last, when m_arquivos is full: changing the current cell fires the connection that
    // shows the first file's text.
    if (!l.isEmpty())
        grdLog->setCurrentCell(0, 0);
    else
        memArquivo->clear();
}

} // namespace kiv::finance::cobranca::ui
