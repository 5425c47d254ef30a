/*
 * Builds the windows that transmit, cancel, correct and void invoices, and connects the
 * transmission classes to dialogs, previews and printers through callbacks. Each window keeps its
 * own copy of ServicosJanelasTransmissao, but the copies point to one data module, whose fiscal
 * component, emitter and invoice query are shared state. For an NF-e, FormShow captures the
 * preview of the document already loaded, btnTransmitirClick sends it, and passoPosAutorizacao
 * supplies the step that follows authorisation. The NFC-e path has no main window and starts in
 * emiteNfce. Callers reach the windows through the factories given to registraJanelasTransmissao.
 */
#include "invoicing/transmissao/ui/JanelasTransmissao.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "invoicing/transmissao/Comprovantes.h"
#include "invoicing/transmissao/ModelosFaturamento.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "invoicing/transmissao/ui/TfrmNfce_Erro.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPainter.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/AlertFunction.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kiv::invoicing::transmissao::ui {

using platform::ui::DialogButton;
using platform::ui::MessageIcon;

namespace {

// The parent owns the button and deletes it. The object name is what findChild and style sheets
// match, so it is independent of the caption.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Collects the callbacks through which EventosNF talks to the user. The lambdas copy the pointers
// out of s instead of keeping a reference to it, so the result may outlive s, but not the dialog
// service or the data module.
InteracaoEventos interacaoEventos(const ServicosJanelasTransmissao& s, std::function<QString()> imprimeCarta)
{
    InteracaoEventos ui;
    platform::ui::DialogService* d = s.dialogs;
    ui.mensagem = [d](const QString& m) { d->showMessage(m); };
    // Only Ok counts as consent; Cancel or another result gives false.
    ui.confirma = [d](const QString& p) {
        return d->ask(QStringLiteral("Alerta"), p, MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel)
               == DialogButton::Ok;
    };
    // A cancelled query gives nullopt, while a text the user accepted empty comes back as an empty
    // string, so the caller can tell the two apart.
    ui.valor = [d](const QString& titulo, const QString& rotulo, const QString& padrao) -> std::optional<QString> {
        QString v = padrao;
        if (!d->inputQuery(titulo, rotulo, v))
            return std::nullopt;
        return v;
    };
    ui.quantidadeCertificados = s.quantidadeCertificados;
    ui.escolheCertificado = s.escolheCertificado;
    ui.escolheContato = s.escolheContato;
    ui.registraLog = s.registraLog;
    TDMFaturamento* dm = s.dm;
    const auto previsualiza = s.previsualiza;
    // When cartaCancelamento yields no memos, the result is an empty name and nothing is previewed
    // or written.
    ui.imprimeCancelamento = [dm, previsualiza](int idEnvio) {
        const auto memos = cartaCancelamento(dm->conexao(), idEnvio, QDate::currentDate());
        if (!memos)
            return QString();
        auto r = relatorioFaturamento(ModeloFaturamento::frxCancelamento, *memos);
        if (previsualiza)
            previsualiza(r);
        // Beside the documents, never a fixed folder of the workstation.
        const QString pasta = dm->configuracaoNFe().caminhoDfe + QStringLiteral("nfe/temp/");
        // mkpath also creates missing parent folders and succeeds when the folder exists. The file
        // name carries the sending's id, so sending 12 goes to nota_cancelamento_12.pdf and does
        // not share a file with sending 13.
        QDir().mkpath(pasta);
        const QString arquivo = pasta + QStringLiteral("nota_cancelamento_%1.pdf").arg(idEnvio);
        platform::report::exportPdf(r, arquivo);
        return arquivo;
    };
    ui.imprimeCarta = std::move(imprimeCarta);
    return ui;
}

} // namespace

// The callbacks returned hold plain pointers to the parent, the dialog service and the data
// module, so these must live as long as the result is in use.
InteracaoNFCe interacaoNFCe(const ServicosJanelasTransmissao& s, QWidget* parent)
{
    InteracaoNFCe ui;
    // The error dialog is created once and reused.
    auto erro = std::make_shared<TfrmNfce_Erro>(parent);
    ui.erroTransmissao = [erro](const QString& m) { return erro->escolha(m); };
    // The status window is built anew on the stack for each question and is gone once the choice
    // is returned.
    ui.statusSandbox = [parent] {
        TfrmNf_Status st(parent);
        return st.escolha();
    };
    ui.quantidadeCertificados = s.quantidadeCertificados;
    ui.escolheCertificado = s.escolheCertificado;
    platform::ui::DialogService* d = s.dialogs;
    ui.alerta = platform::ui::alertFunction(d);
    ui.dica = s.dica;
    TDMFaturamento* dm = s.dm;
    // The printing component is shared and keeps its properties between prints, so those that vary
    // are set from the request before Imprimir.
    ui.imprimeDANFCe = [dm](const ImpressaoDANFCe& i) {
        auto& p = dm->ZUDaNFeDANFCEFR1;
        p.setPathPDF(i.pastaPDF);
        p.FastFile() = i.modelo;
        p.MostraPreview = i.preview;
        p.MostraSetup = false;
        p.Impressora = i.impressora;
        p.SetZUDaNFe(&dm->ZUDaNFe1);
        // Lets pending events, such as repaints, run before the print takes over the thread. User
        // input is dispatched here too, so other slots may run before Imprimir.
        QApplication::processEvents();
        dm->ZUDaNFe1.NotasFiscais().Imprimir();
    };
    return ui;
}

// Adds the sale receipt to the common NFC-e callbacks and runs the whole emission before
// returning.
void emiteNfce(const ServicosJanelasTransmissao& s, int idNfSaida, int numPedido, QWidget* parent)
{
    TDMFaturamento& dm = *s.dm;
    InteracaoNFCe ui = interacaoNFCe(s, parent);
    // Capturing dm by reference holds because the TransmissaoNFCe object is a temporary that ends
    // with its statement, while the data module belongs to the caller.
    ui.imprimeComprovanteVenda = [&dm](int pedido) { dm.imprime_comprovante_venda(pedido); };
    // Without a user callback the work is recorded under user id 0.
    const int usuario = s.usuario ? s.usuario().id : 0;
    TransmissaoNFCe(dm.conexao(), dm.emissor, dm.configuracaoNFCe(), ui, s.notaSaida, usuario)
        .emite_nfce(idNfSaida, numPedido);
}

// ---- Gera NFe

TfrmGera_NFe::TfrmGera_NFe(ServicosJanelasTransmissao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmGera_NFe"));
    setWindowTitle(QStringLiteral("Gera NFe"));
    auto* v = new QVBoxLayout(this);
    lblPergunta = new QLabel(QStringLiteral("Deseja transmitir essa NF para a Sefaz?"), this);
    lblPergunta->setObjectName(QStringLiteral("lbl1"));
    lblPergunta->setAlignment(Qt::AlignCenter);
    v->addWidget(lblPergunta);
    auto* barra = new QHBoxLayout;
    btnTransmitir = botao(this, "btnTransmitir", QStringLiteral("Transmitir"));
    btnExportar = botao(this, "btnExportar", QStringLiteral("Exportar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    btnAjuda = botao(this, "btnAjuda", QStringLiteral("Ajuda"));
    for (QPushButton* b : {btnTransmitir, btnExportar, btnCancelar, btnAjuda})
        barra->addWidget(b);
    barra->addStretch();
    v->addLayout(barra);
    frxPreview1 = new QScrollArea(this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    imgPagina = new QLabel(frxPreview1);
    imgPagina->setObjectName(QStringLiteral("imgPagina"));
    frxPreview1->setWidget(imgPagina);
    frxPreview1->setWidgetResizable(true);
    // Wheel events over the pages are delivered to the viewport, not to this window, so a filter
    // is needed there to turn them into zoom steps.
    frxPreview1->viewport()->installEventFilter(this);
    frxPreview1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frxPreview1, &QWidget::customContextMenuRequested, this, [this](const QPoint& onde) {
        QMenu menu(this);
        // The menu owns the action and both end with this handler; exec blocks until the menu
        // closes, so the menu outlives the choice.
        connect(menu.addAction(QStringLiteral("Exportar")), &QAction::triggered, this, [this] { btnExportarClick(); });
        menu.exec(frxPreview1->mapToGlobal(onde));
    });
    // The stretch factor gives the preview the height left by the question and the buttons.
    v->addWidget(frxPreview1, 1);
    setCancelButton(btnCancelar);
    connect(btnTransmitir, &QPushButton::clicked, this, [this] { btnTransmitirClick(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { close(); });
    setWindowState(Qt::WindowMaximized);
}

// Runs at each show through onShow, and prepares the preview from the document loaded in the
// shared component.
void TfrmGera_NFe::FormShow()
{
    btnTransmitir->setEnabled(true);
    TDMFaturamento& dm = *m_s.dm;
    // Zero means no invoice was set. An id set beforehand, as transmiteNfe does, wins over the
    // query, and then the payment condition is left alone too; otherwise both come from the same
    // row.
    if (!idNfSaida && dm.qryNF_Saida.isActive() && !dm.qryNF_Saida.isEmpty()) {
        idNfSaida = dm.qryNF_Saida.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
        idCondicaoPagamento = dm.qryNF_Saida.fieldByName(QStringLiteral("id_condicao_pagamento")).asInteger();
    }
    dm.ZUDaNFe1.Configuracoes().WebServices().Ambiente = fiscal::TZUDaTipoAmbiente::taHomologacao;
    auto& danfe = dm.ZUDaNFeDANFEFR1;
    danfe.SetZUDaNFe(&dm.ZUDaNFe1);
    danfe.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
    // The watermark is meant for the preview alone. It must be in place before PreparedReport and
    // is cleared at the end, because the same component prints the real DANFE later.
    danfe.MarcaDaguaMSG = QStringLiteral("Pré visualização de NFE, não tem valor fiscal");
    imgPagina->clear();
    // Dropped before the new preparation, so a failure leaves an empty preview and not the pages
    // of an earlier document.
    m_relatorio = {};
    try {
        if (platform::report::ReportDocument* doc = danfe.PreparedReport())
            m_relatorio = platform::report::PreparedReport::capture(*doc);
    } catch (const std::exception& e) {
        // Only an error whose text contains "memory", in upper or lower case, brings up the alert
        // about the logo. After other exceptions derived from std::exception the window opens with
        // an empty preview.
        if (QString::fromUtf8(e.what()).contains(QLatin1String("MEMORY"), Qt::CaseInsensitive))
            m_s.dialogs->alert(QStringLiteral("Alerta"),
                               QStringLiteral("Erro mostrar prévia, verifique se o logo é muito grande ou o arquivo está corrompido"));
    }
    mostraPaginas();
    danfe.MarcaDaguaMSG.clear();
}

// The step holds its own copy of the services, so it stays usable after the caller's structure is
// gone, as long as the objects behind its pointers live. FinalizaNFe is built afresh at each call,
// with the settings read at that moment.
PassoPosAutorizacao passoPosAutorizacao(const ServicosJanelasTransmissao& s)
{
    return [s](int id, const QString& cobranca) {
        platform::ui::DialogService* d = s.dialogs;
        TDMFaturamento& dm = *s.dm;
        InteracaoFinaliza f;
        f.alerta = platform::ui::alertFunction(d);
        f.mensagem = [d](const QString& m) { d->showMessage(m); };
        // Only Yes gives true; closing the question otherwise is a refusal.
        f.pergunta = [d](const QString& t, const QString& m) {
            return d->ask(t, m, MessageIcon::Warning, DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
        };
        f.escolheBanco = s.escolheBanco;
        f.contatosCliente = s.contatosCliente;
        f.contatosFornecedor = s.contatosFornecedor;
        FinalizaNFe(dm.conexao(), dm.emissor, s.boletos, dm.configuracaoFinaliza(), f).finaliza_nfe_autorizada(id, cobranca);
    };
}

// Sends the invoice chosen in FormShow or by the caller, with the dialogs, the DANFE print and the
// follow-up step passed in as callbacks.
void TfrmGera_NFe::btnTransmitirClick()
{
    // The dialogs opened during transmission keep events running, so the button is disabled to
    // stop a second click from sending again meanwhile.
    btnTransmitir->setEnabled(false);
    TDMFaturamento& dm = *m_s.dm;
    platform::ui::DialogService* d = m_s.dialogs;
    InteracaoNFe ui;
    ui.mensagem = [d](const QString& m) { d->showMessage(m); };
    ui.alerta = platform::ui::alertFunction(d);
    ui.statusSandbox = [this] {
        TfrmNf_Status st(this);
        return st.escolha();
    };
    ui.finalizaNfeAutorizada = passoPosAutorizacao(m_s);
    // Runs while transmitir is working, so the references it captures to this function's data
    // module are still valid.
    ui.imprimeDANFE = [&dm] {
        auto& danfe = dm.ZUDaNFeDANFEFR1;
        danfe.MostraPreview = true;
        danfe.MostraSetup = true;
        // Clears a printer name left in the shared component by an earlier print, such as the one
        // set in imprimeDanfeDaChave.
        danfe.Impressora.clear();
        bool ok = false;
        const double esq = dm.leConfiguracao(QStringLiteral("NFE"), QStringLiteral("MARGEM_ESQUERDA")).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok)
            danfe.MargemEsquerda = esq;
        const double dir = dm.leConfiguracao(QStringLiteral("NFE"), QStringLiteral("MARGEM_DIREITA")).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok)
            danfe.MargemDireita = dir;
        dm.ZUDaNFe1.NotasFiscais().Imprimir();
        dm.ZUDaNFe1.NotasFiscais().ImprimirPDF();
    };
    const int usuario = m_s.usuario ? m_s.usuario().id : 0;
    // The outcome is kept in the window so that a caller can read it after the window has closed.
    ultimoDesfecho = TransmissaoNFe(dm.conexao(), dm.emissor, dm.configuracaoNFe(), ui, m_s.notaSaida, usuario)
                         .transmitir(idNfSaida, idCondicaoPagamento);
    btnTransmitir->setEnabled(true);
    // Only an authorised invoice closes the window; after another outcome it stays open with the
    // button enabled for a new try.
    if (*ultimoDesfecho == DesfechoNFe::Autorizada) {
        QApplication::setActiveWindow(this);
        close();
    }
}

// Paints m_relatorio into a single image for the label. It is called after each load and each zoom
// step, and it works from the captured report without preparing the DANFE again.
void TfrmGera_NFe::mostraPaginas()
{
    // Every page, one under the other, at the zoom.
    const int n = m_relatorio.pageCount();
    if (n == 0) {
        imgPagina->clear();
        return;
    }
    // Page sizes are in millimetres and 25.4 of them make an inch. At zoom 1 an A4 page of 210 by
    // 297 mm becomes 793 by 1122 pixels, fractions cut off.
    const double dpi = 96 * m_zoom;
    const int margem = 8;
    QList<platform::report::RenderedPage> paginas;
    int largura = 0;
    int altura = margem;
    // The first pass renders and measures, since the image needs its final size before painting.
    // The width is that of the widest page and the heights add up with a margin after each: one A4
    // page at zoom 1 gives an image of 809 by 1138.
    for (int i = 0; i < n; ++i) {
        paginas << m_relatorio.renderPage(i);
        const QSizeF mm = paginas.last().size;
        largura = std::max(largura, int(mm.width() / 25.4 * dpi));
        altura += int(mm.height() / 25.4 * dpi) + margem;
    }
    QImage img(QSize(largura + 2 * margem, altura), QImage::Format_RGB32);
    // A new QImage has undefined contents; the fill also gives the grey that shows between the
    // pages.
    img.fill(Qt::gray);
    QPainter p(&img);
    int y = margem;
    for (const platform::report::RenderedPage& pagina : paginas) {
        // Must round exactly as the measuring pass does, or the pages would drift from the height
        // reserved for them.
        const QSize tamanho(int(pagina.size.width() / 25.4 * dpi), int(pagina.size.height() / 25.4 * dpi));
        // y counts from the top of the image, so each page's translation has to be undone before
        // the next.
        p.save();
        p.translate(margem, y);
        p.fillRect(QRect(QPoint(0, 0), tamanho), Qt::white);
        platform::report::ReportPainter::paint(p, pagina, dpi, dpi);
        p.restore();
        y += tamanho.height() + margem;
    }
    // The painter must release the image before it is converted to a pixmap.
    p.end();
    imgPagina->setPixmap(QPixmap::fromImage(img));
}

// Shared by wheelEvent and eventFilter. One notch of a common mouse gives 120: turning it up moves
// the bar back by 120 and takes the zoom from 1.0 to 1.05.
void TfrmGera_NFe::rodaRoda(QWheelEvent* evento)
{
    const int passo = evento->angleDelta().y();
    // A purely horizontal turn has no vertical part and is left unaccepted.
    if (passo == 0)
        return;
    QScrollBar* barra = frxPreview1->verticalScrollBar();
    barra->setValue(barra->value() - passo);
    // Only the sign of the turn counts for the zoom, so 120 and 240 both step it by 0.05. The
    // floor of 0.05 keeps the zoom from reaching zero, where the pages would have no size.
    m_zoom = std::max(0.05, m_zoom + (passo > 0 ? 0.05 : -0.05));
    mostraPaginas();
    evento->accept();
}

void TfrmGera_NFe::wheelEvent(QWheelEvent* evento) { rodaRoda(evento); }

bool TfrmGera_NFe::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returning true consumes the event; otherwise the scroll area would also scroll by itself for
    // the same turn.
    if (frxPreview1 && evento->type() == QEvent::Wheel && objeto == frxPreview1->viewport()) {
        rodaRoda(static_cast<QWheelEvent*>(evento));
        return true;
    }
    return BaseWindow::eventFilter(objeto, evento);
}

// A set escolheArquivo replaces Qt's save dialog, and an empty name from either ends without
// writing. The suffix is added to the name chosen, so "nota" is written as "nota.pdf".
void TfrmGera_NFe::btnExportarClick()
{
    const QString nome = escolheArquivo ? escolheArquivo() : QFileDialog::getSaveFileName(this);
    if (nome.isEmpty())
        return;
    try {
        // The window's own report, as previewed.
        platform::report::exportPdf(m_relatorio, nome + QStringLiteral(".pdf"));
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), mensagemDe(e));
    }
}

// ---- Cancelamento

TfrmNF_Cancelamento::TfrmNF_Cancelamento(ServicosJanelasTransmissao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmNF_Cancelamento"));
    setWindowTitle(QStringLiteral("Cancelamento"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Motivo"), this));
    mmoMotivo = new QPlainTextEdit(this);
    mmoMotivo->setObjectName(QStringLiteral("mmoMotivo"));
    v->addWidget(mmoMotivo);
    auto* h = new QHBoxLayout;
    btnEnviar = botao(this, "btnEnviar", QStringLiteral("Enviar cancelamento para o SEFAZ"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    h->addWidget(btnEnviar);
    h->addWidget(btnFechar);
    v->addLayout(h);
    // With Fechar as the default button, the default action leaves without sending anything.
    setDefaultButton(btnFechar);
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmNF_Cancelamento::btnEnviarClick()
{
    TDMFaturamento& dm = *m_s.dm;
    // The id comes from the query's current row only while none is set. Once taken it stays with
    // the window, so a repeated click acts on the same invoice.
    if (!idNfSaida && dm.qryNF_Saida.isActive() && !dm.qryNF_Saida.isEmpty())
        idNfSaida = dm.qryNF_Saida.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
    // The empty function stands in for the letter printing, which belongs to the correction
    // window. Without a user callback a default UsuarioLogado is used.
    EventosNF ev(dm.conexao(), dm.emissor, interacaoEventos(m_s, {}), m_s.usuario ? m_s.usuario() : UsuarioLogado {});
    // The window closes only when the event succeeds, so after a failure the typed reason is still
    // there for another try.
    if (ev.cancelamento(idNfSaida, mmoMotivo->toPlainText(), CodCliente))
        close();
}

// ---- Carta de Correcao

TfrmCarta_Correcao::TfrmCarta_Correcao(ServicosJanelasTransmissao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmCarta_Correcao"));
    setWindowTitle(QStringLiteral("Carta de Correcao"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Motivo"), this));
    mmoMotivo = new QPlainTextEdit(this);
    mmoMotivo->setObjectName(QStringLiteral("mmoMotivo"));
    v->addWidget(mmoMotivo);
    // The accented texts are narrow literals and are decoded as UTF-8. The two adjacent pieces of
    // the second item join into one string, so the loop makes four labels.
    for (const char* aviso :
         {"É proibido emissão de carta de correção que altere as seguintes variáveis:",
          "- Variáveis que determinam o valor do imposto tais como: base de cálculo, alíquota, diferença de preço, "
          "quantidade, valor da operação ou da prestação;",
          "- A correção de dados cadastrais que implique mudança do remetente ou do destinatário;",
          "- A data de emissão ou de saída."}) {
        auto* l = new QLabel(QString::fromUtf8(aviso), this);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    auto* h = new QHBoxLayout;
    btnEnviar = botao(this, "btnEnviar", QStringLiteral("Enviar Carta para o SEFAZ"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    h->addWidget(btnEnviar);
    h->addWidget(btnFechar);
    v->addLayout(h);
    setDefaultButton(btnFechar);
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

QString TfrmCarta_Correcao::imprime()
{
    TDMFaturamento& dm = *m_s.dm;
    // The letter is filled from the document held by the emitter, not from the database; with none
    // loaded the result is empty and no file is written.
    if (!dm.emissor.temDocumento())
        return {};
    const auto& n = dm.emissor.nota().NFe;
    Memos m;
    m[QStringLiteral("memoEmpresa")] = n.Emit.xNome;
    m[QStringLiteral("memoCNPJ")] = n.Emit.CNPJCPF;
    const auto& e = n.Emit.EnderEmit;
    m[QStringLiteral("memoEndereco")] = QStringList {e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun, e.UF}.join(QLatin1Char(' '));
    m[QStringLiteral("memoNumero")] = QString::number(n.Ide.nNF);
    m[QStringLiteral("memoDataNFe")] = n.Ide.dEmi.date().toString(QStringLiteral("dd/MM/yyyy"));
    m[QStringLiteral("memoDataCarta")] = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Read when the letter is printed, so it is the text in the window at that moment.
    m[QStringLiteral("memoCorrecao")] = mmoMotivo->toPlainText();
    auto r = relatorioFaturamento(ModeloFaturamento::frxCarta, m);
    if (m_s.previsualiza)
        m_s.previsualiza(r);
    const QString pasta = dm.configuracaoNFe().caminhoDfe + QStringLiteral("nfe/temp/");
    QDir().mkpath(pasta);
    // The name is fixed, unlike that of the cancellation letter, so the path returned stands for
    // the latest letter and not for one particular invoice.
    const QString arquivo = pasta + QStringLiteral("carta_correcao.pdf");
    platform::report::exportPdf(r, arquivo);
    return arquivo;
}

void TfrmCarta_Correcao::btnEnviarClick()
{
    TDMFaturamento& dm = *m_s.dm;
    if (!idNfSaida && dm.qryNF_Saida.isActive() && !dm.qryNF_Saida.isEmpty())
        idNfSaida = dm.qryNF_Saida.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
    // The lambda captures this window, which is valid because ev is local and ends before the
    // handler returns. imprime then runs only if EventosNF asks for the letter.
    EventosNF ev(dm.conexao(), dm.emissor, interacaoEventos(m_s, [this] { return imprime(); }),
                 m_s.usuario ? m_s.usuario() : UsuarioLogado {});
    if (ev.cartaCorrecao(idNfSaida, mmoMotivo->toPlainText()))
        close();
}

// ---- Inutilização de Numeração

TfrmInutilizacao_Num::TfrmInutilizacao_Num(ServicosJanelasTransmissao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmInutilizacao_Num"));
    setWindowTitle(QStringLiteral("Inutilização de Numeração"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    // Creates a field and its form row together; the window owns the field, and the members keep
    // plain pointers to it.
    const auto edit = [this, f](const char* nome, const QString& rotulo, const QString& padrao) {
        auto* e = new QLineEdit(padrao, this);
        e->setObjectName(QString::fromLatin1(nome));
        f->addRow(rotulo, e);
        return e;
    };
    edtModelo = edit("edtModelo", QStringLiteral("Modelo"), QStringLiteral("55"));
    edtAno = edit("edtAno", QStringLiteral("Ano"), QString());
    edtSerie = edit("edtSerie", QStringLiteral("Série"), QStringLiteral("001"));
    edtNumIni = edit("edtNumIni", QStringLiteral("Número Inicial"), QString());
    edtNumFim = edit("edtNumFim", QStringLiteral("Número Final"), QString());
    v->addLayout(f);
    v->addWidget(new QLabel(QStringLiteral("Motivo"), this));
    mmoMotivo = new QPlainTextEdit(this);
    mmoMotivo->setObjectName(QStringLiteral("mmoMotivo"));
    v->addWidget(mmoMotivo);
    auto* h = new QHBoxLayout;
    btnEnviar = botao(this, "btnEnviar", QStringLiteral("Enviar inutilização para o SEFAZ"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    h->addWidget(btnEnviar);
    h->addWidget(btnFechar);
    v->addLayout(h);
    setEnterAsTab(true);
    setCancelButton(btnFechar);
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

// Passes the fields on as typed, as text, so leading zeros such as those of series "001" are kept.
// The message that inutilizaNumeracao returns is shown whatever it says, and the window stays open
// for another range.
void TfrmInutilizacao_Num::btnEnviarClick()
{
    PedidoInutilizacao p;
    p.modelo = edtModelo->text();
    p.ano = edtAno->text();
    p.serie = edtSerie->text();
    p.numeroInicial = edtNumIni->text();
    p.numeroFinal = edtNumFim->text();
    p.motivo = mmoMotivo->toPlainText();
    const int usuario = m_s.usuario ? m_s.usuario().id : 0;
    m_s.dialogs->showMessage(inutilizaNumeracao(m_s.dm->conexao(), m_s.dm->ZUDaNFe1, p, usuario));
}

bool transmiteNfe(QDialog* janela, int idNfSaida, int idCondicaoPagamento)
{
    auto* w = platform::ui::windowAs<TfrmGera_NFe>(janela);
    if (!w)
        return false;
    // Both values must be set before showModal, because FormShow runs during it and would take an
    // id of 0 as a request to read the query.
    w->idNfSaida = idNfSaida;
    w->idCondicaoPagamento = idCondicaoPagamento;
    (void)w->showModal();
    // True says that the window was shown, not that the invoice was authorised; the outcome is in
    // ultimoDesfecho.
    return true;
}

// The factories copy servicos and call it only when a window is created, so each window gets the
// services as they are then, not as they were at registration.
void registraJanelasTransmissao(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosJanelasTransmissao()> servicos)
{
    registra(QStringLiteral("TfrmGera_NFe"), [servicos] { return platform::ui::makeWindow<TfrmGera_NFe>(servicos()); });
    registra(QStringLiteral("TfrmNF_Cancelamento"), [servicos] { return platform::ui::makeWindow<TfrmNF_Cancelamento>(servicos()); });
    registra(QStringLiteral("TfrmCarta_Correcao"), [servicos] { return platform::ui::makeWindow<TfrmCarta_Correcao>(servicos()); });
    registra(QStringLiteral("TfrmInutilizacao_Num"), [servicos] { return std::make_unique<TfrmInutilizacao_Num>(servicos()); });
    // These two dialogs take no services, so their factories capture nothing.
    registra(QStringLiteral("TfrmNfce_Erro"), [] { return std::make_unique<TfrmNfce_Erro>(); });
    registra(QStringLiteral("TfrmNf_Status"), [] { return std::make_unique<TfrmNf_Status>(); });
}

} // namespace kiv::invoicing::transmissao::ui
