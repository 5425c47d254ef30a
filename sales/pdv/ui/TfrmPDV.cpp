#include "sales/pdv/ui/TfrmPDV.h"

#include "platform/db/Connection.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QScreen>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTime>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace kiv::sales::pdv::ui {

using namespace caixa::detalhe;
using platform::DecimalFormat;

namespace {

const QString kAlerta = QStringLiteral("Alerta");
const QString kCaixaLivre = QStringLiteral("Caixa Livre");
const QString kZero = QStringLiteral("0,00");
// Where the seller of a user is set.
constexpr const char* kOndeVendedor = ". Ligue-o em Arquivos > Cadastros > Vendedores, campo \"Nome Usuário\".";

// The big display fields' frame (the style's rounded, anti-aliased panel) drawn once per size and state and kept:
// stroking it was half of a scan's instructions, every field whose text changed painting it again.
class MolduraPronta final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* p, const QWidget* w) const override
    {
        const auto* quadro = qstyleoption_cast<const QStyleOptionFrame*>(opcao);
        if (elemento != PE_PanelLineEdit || !quadro || !p->device()) {
            QProxyStyle::drawPrimitive(elemento, opcao, p, w);
            return;
        }
        const qreal escala = p->device()->devicePixelRatio();
        const QString chave = QStringLiteral("kiv_pdv_moldura_%1x%2_%3_%4_%5_%6_%7")
                                  .arg(quadro->rect.width())
                                  .arg(quadro->rect.height())
                                  .arg(static_cast<int>(quadro->state))
                                  .arg(quadro->lineWidth)
                                  .arg(static_cast<int>(quadro->features))
                                  .arg(quadro->palette.cacheKey())
                                  .arg(escala);
        QPixmap pronta;
        if (!QPixmapCache::find(chave, &pronta)) {
            pronta = QPixmap(quadro->rect.size() * escala);
            pronta.setDevicePixelRatio(escala);
            pronta.fill(Qt::transparent);
            QStyleOptionFrame naOrigem = *quadro;
            naOrigem.rect.moveTo(0, 0);
            QPainter pp(&pronta);
            QProxyStyle::drawPrimitive(elemento, &naOrigem, &pp, w);
            pp.end();
            QPixmapCache::insert(chave, pronta);
        }
        p->drawPixmap(quadro->rect.topLeft(), pronta);
    }
};

QLineEdit* mostrador(QWidget* pai, int tamanho, Qt::Alignment alinhamento = Qt::AlignRight)
{
    // one style for the window's fields, gone with the window (a field then falls back to the application's)
    auto* moldura = pai->findChild<MolduraPronta*>(QString(), Qt::FindDirectChildrenOnly);
    if (!moldura) {
        moldura = new MolduraPronta;
        moldura->setParent(pai);
    }
    auto* e = new QLineEdit(pai);
    e->setStyle(moldura);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(alinhamento);
    QFont f = e->font();
    f.setPointSize(tamanho);
    f.setBold(true);
    e->setFont(f);
    return e;
}

// The big display fields are set on every key; one whose text stays is left alone, so it is not painted again.
void mostra(QLineEdit* campo, const QString& texto)
{
    if (campo->text() != texto)
        campo->setText(texto);
}

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The grid's cells with their text laid out once per text and width: every scan past the grid's height
// scrolls it and repaints each visible row, and shaping each cell's text again was most of a scan.
class CelulaTextoPronto final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString texto = opt.text;
        opt.text.clear();
        const QWidget* w = opt.widget;
        const QStyle* estilo = w ? w->style() : QApplication::style();
        // background, selection and focus as the style draws them; the text is drawn here
        estilo->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        if (texto.isEmpty())
            return;
        const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect area = opt.rect.adjusted(margem, 0, -margem, 0);
        const QStaticText& pronto = textoPronto(texto, opt.font, area.width());
        // placed as the style places a line of text: its whole pixels, centred in the cell's height
        const QFontMetricsF medidas(opt.font);
        const int largura = static_cast<int>(pronto.size().width());
        const int altura = static_cast<int>(medidas.ascent() + medidas.descent());
        const int x = opt.displayAlignment & Qt::AlignRight ? area.x() + area.width() - largura : area.x();
        const int y = area.y() + (area.height() - altura) / 2;
        const QPalette::ColorGroup grupo = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                         : opt.state & QStyle::State_Active     ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(grupo, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawStaticText(QPoint(x, y), pronto);
        painter->restore();
    }

private:
    // The text as it fits the width (cut with an ellipsis as the style cuts it), laid out once.
    const QStaticText& textoPronto(const QString& texto, const QFont& fonte, int largura) const
    {
        if (fonte != m_fonte) {
            m_prontos.clear();
            m_fonte = fonte;
        }
        const QString chave = QString::number(largura) + QLatin1Char('|') + texto;
        auto i = m_prontos.constFind(chave);
        if (i != m_prontos.constEnd())
            return *i;
        // a long sale's texts come and go; the cache stays small
        if (m_prontos.size() > 4096)
            m_prontos.clear();
        const QFontMetrics medidas(fonte);
        QStaticText pronto(medidas.horizontalAdvance(texto) > largura ? medidas.elidedText(texto, Qt::ElideRight, largura) : texto);
        pronto.setTextFormat(Qt::PlainText);
        pronto.prepare(QTransform(), fonte);
        return *m_prontos.insert(chave, pronto);
    }

    mutable QHash<QString, QStaticText> m_prontos;
    mutable QFont m_fonte;
};

// The sale's grid. Rows added at the end change its extent only: the rows on the screen are not painted
// again, the added ones are, and the scroll to the last row moves the painted rows instead of painting
// every visible row again (what Qt's relayout on every row count change does).
class GradeItens final : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    // The grid with `n` rows, `n` at least what it has.
    void acrescentaLinhas(int n)
    {
        const int antes = rowCount();
        if (n <= antes)
            return;
        // only over a screen painted since the last rows added: what is moved must be what is shown
        m_primeiraNova = m_pintada ? antes : -1;
        setRowCount(n);
    }

    void doItemsLayout() override
    {
        const int primeira = std::exchange(m_primeiraNova, -1);
        if (primeira < 0) {
            QTableWidget::doItemsLayout();
            return;
        }
        // the layout may move the rows (the last one kept at the bottom): the pixels painted move with them
        const int deslocamento = verticalHeader()->offset();
        updateGeometries();
        if (const int dy = deslocamento - verticalHeader()->offset())
            viewport()->scroll(0, dy);
        const int topo = rowViewportPosition(primeira);
        if (topo < viewport()->height())
            viewport()->update(0, topo, viewport()->width(), viewport()->height() - topo);
        m_pintada = false;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QTableWidget::paintEvent(e);
        m_pintada = true;
    }

private:
    int m_primeiraNova = -1;
    bool m_pintada = false;
};

} // namespace

TfrmPDV::TfrmPDV(ServicosJanelasPdv servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("PDV"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    img3 = new QLabel(this);
    img3->setFixedSize(160, 80);
    img3->setScaledContents(true);
    topo->addWidget(img3);
    edtDescricao = mostrador(this, 26, Qt::AlignLeft);
    topo->addWidget(edtDescricao, 1);
    v->addLayout(topo);

    auto* meio = new QHBoxLayout;
    dbgrd1 = new GradeItens(0, 7, this);
    dbgrd1->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Descrição"), QStringLiteral("Marca"),
                                       QStringLiteral("Qtde"), QStringLiteral("Preço"), QStringLiteral("Total"),
                                       QStringLiteral("Desconto")});
    dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrd1->setFocusPolicy(Qt::NoFocus);
    dbgrd1->verticalHeader()->hide();
    dbgrd1->setItemDelegate(new CelulaTextoPronto(dbgrd1));
    dbgrd1->horizontalHeader()->setStretchLastSection(false);
    dbgrd1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgrd1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgrd1->setColumnWidth(0, 40);
    for (int c = 2; c < 7; ++c)
        dbgrd1->setColumnWidth(c, 90);
    meio->addWidget(dbgrd1, 3);
    auto* valores = new QGridLayout;
    edtCodigo = mostrador(this, 18);
    edtCodigo->setEnabled(false);
    edtPreco_Un = mostrador(this, 20);
    edtQtde = mostrador(this, 20);
    edtTotal_Item = mostrador(this, 20);
    edtTotal_Venda = mostrador(this, 30);
    int r = 0;
    for (const auto& [texto, campo] : {std::pair {QStringLiteral("Código"), edtCodigo}, {QStringLiteral("Preço Unitário"), edtPreco_Un},
                                       {QStringLiteral("Quantidade"), edtQtde}, {QStringLiteral("Total Item"), edtTotal_Item},
                                       {QStringLiteral("Total Venda"), edtTotal_Venda}}) {
        valores->addWidget(rotulo(texto, this), r++, 0);
        valores->addWidget(campo, r++, 0);
    }
    valores->setRowStretch(r, 1);
    meio->addLayout(valores, 2);
    v->addLayout(meio, 1);

    auto* teclas = new QLabel(QStringLiteral("F1 Ajuda | F2 Abre Caixa | F3 Pesq Produto | F4 Exclui Item | F5 Altera Qtde | "
                                             "F6 Desconto Item | F7 Lançamentos | F8  Cancela Venda | F10 Balança | "
                                             "F11 Finaliza Venda | F12 Fecha Caixa | CTRL + N Nfce | CTRL + F3 Cad Prod"),
                              this);
    teclas->setWordWrap(true);
    v->addWidget(teclas);
    auto* estado = new QHBoxLayout;
    estado->setSpacing(24);
    Label10 = rotulo(QString(), this);
    Label11 = rotulo(QString(), this);
    Label12 = rotulo(QString(), this);
    Label14 = rotulo(QString(), this);
    lbl3 = rotulo(QString(), this);
    for (QLabel* l : {Label10, Label11, Label12, Label14})
        estado->addWidget(l);
    estado->addStretch();
    estado->addWidget(lbl3);
    v->addLayout(estado);

    tmr1.setInterval(1000);
    connect(&tmr1, &QTimer::timeout, this, [this] { tmr1Timer(); });
    dbgrd1->installEventFilter(this);

    m_cadastro = std::make_unique<TfrmPDV_Cad_Produtos>(m_s, this);
    criaVenda(m_s.caixa.usuario ? m_s.caixa.usuario().idusuario : 0);
}

TfrmPDV::~TfrmPDV() = default;

// The sale engine of the logged-in user, with its closing.
void TfrmPDV::criaVenda(int idUsuario)
{
    m_idUsuario = idUsuario;
    // The engine reaches the cashier and the program through the screen.
    ServicosPdv e;
    e.conn = m_s.caixa.conn;
    e.idUsuario = idUsuario;
    e.alerta = [this](const QString& t) { m_s.caixa.alerta(kAlerta, t); };
    e.confirma = [this](const QString& p) {
        if (p.startsWith(QLatin1String("Caixa atual aberto")) && m_s.simNao)
            return m_s.simNao(p);
        return m_s.caixa.confirma(kAlerta, p);
    };
    e.texto = [this](const QString& t, const QString& r2, const QString& padrao) -> std::optional<QString> {
        return m_s.texto ? m_s.texto(t, r2, padrao) : std::nullopt;
    };
    e.liberacao = [this](const QString& programa, const QString& coluna) {
        return m_s.caixa.liberacao && m_s.caixa.liberacao(programa, coluna, QString());
    };
    e.pesquisaProduto = [this]() -> std::optional<std::pair<int, int>> {
        if (!m_consulta)
            m_consulta = std::make_unique<TfrmPdv_Consulta_Produto>(m_s, this);
        m_consulta->exec();
        return m_consulta->selecionado();
    };
    e.balanca = [this]() -> std::optional<LeituraBalanca> {
        if (!m_balanca)
            m_balanca = std::make_unique<TfrmPdv_Balanca>(m_s, this);
        m_balanca->exec();
        if (m_balanca->edtPeso->text().isEmpty())
            return std::nullopt;
        return LeituraBalanca {m_balanca->peso, m_balanca->edt1->text().toInt()};
    };
    e.descontoItem = [this](const ItemVenda& atual) -> std::optional<DescontoItem> {
        if (!m_desconto)
            m_desconto = std::make_unique<TfrmPdv_Desconto>(m_s, this);
        return m_desconto->escolhe(m_venda->itens(), atual.contador);
    };
    e.cobra = [this](const LinhaPdv& linha, bool pix) {
        Cobranca c;
        if (!pix) {
            if (m_s.tef && m_s.tef->cobra)
                c = m_s.tef->cobra(linha, this);
            return c;
        }
        caixa::LinhaPagamento l;
        l.idModalidade = linha.idModalidade;
        l.modalidade = linha.modalidade;
        l.valor = linha.valor;
        caixa::ContextoPix contexto;
        contexto.origem = QStringLiteral("PDV");
        contexto.idUsuario = m_s.caixa.usuario ? m_s.caixa.usuario().idusuario : 0;
        if (m_venda && m_venda->caixaAtual())
            contexto.numCaixa = m_venda->caixaAtual()->numCaixa;
        c.aprovada = m_s.caixa.tomaPagamento && m_s.caixa.tomaPagamento(l, contexto, this);
        c.nsu = l.nsu;
        c.cnpj = l.cnpj;
        return c;
    };
    e.escolheCartao = [this](const LinhaPdv& linha) -> std::optional<std::pair<int, int>> {
        if (m_s.tef && m_s.tef->escolheCartao)
            return m_s.tef->escolheCartao(linha, this);
        return std::nullopt;
    };
    e.desfazCobranca = [this](const LinhaPdv& linha) {
        // A PIX received cannot be given back from here: the sale with it is kept.
        const bool pix = m_s.caixa.conn->selectValue(QStringLiteral("select tipo_modalidade from modalidadepag where codigo = :c"),
                                                     {{QStringLiteral("c"), linha.idModalidade}})
                             .toString()
                             .trimmed()
            == QLatin1String("PIX");
        return !pix && m_s.tef && m_s.tef->desfaz && m_s.tef->desfaz(linha);
    };
    e.resgataVale = [this](const LinhaPdv& linha) -> std::optional<std::pair<int, QString>> {
        if (!m_s.resgataVale)
            return std::nullopt;
        return m_s.resgataVale(linha.valor, m_fecha && m_fecha->isVisible() ? static_cast<QWidget*>(m_fecha.get()) : this);
    };
    e.cheque = [this](const LinhaPdv& linha) {
        // The issuer is the customer of the document typed in the closing.
        Connection& conn = *m_s.caixa.conn;
        const QString doc = m_venda->documento();
        const int idCliente =
            doc.isEmpty() ? 0
                          : conn.selectValue(doc.size() == 11 ? QStringLiteral("select id_cliente from clientes where btrim(cpf) = :d"
                                                                               " order by id_cliente limit 1")
                                                              : QStringLiteral("select id_cliente from clientes where btrim(cgc) = :d"
                                                                               " order by id_cliente limit 1"),
                                             {{QStringLiteral("d"), doc}})
                                .toInt();
        caixa::ui::TfrmCaixa_Cheque cheque(m_s.caixa, m_fecha && m_fecha->isVisible() ? static_cast<QWidget*>(m_fecha.get()) : this);
        cheque.prepara(idCliente, doc, linha.valor);
        cheque.exec();
        return cheque.cheques();
    };
    e.nota = m_s.nota.get();
    e.imprimeComprovanteVenda = [this](int numPedido) {
        if (m_s.imprimeComprovanteVenda)
            m_s.imprimeComprovanteVenda(numPedido, m_venda->taxa());
    };
    e.imprimeVale = m_s.caixa.imprimeVale;
    e.mostraTotais = [this] {
        if (m_fecha && m_fecha->isVisible())
            m_fecha->mostra();
    };
    e.comprovanteNaoImpresso = [this](int numPedido, const QString& motivo) {
        const QString texto = QStringLiteral("Venda %1 gravada, mas o comprovante não foi impresso: %2").arg(numPedido).arg(motivo);
        const QString depois = QStringLiteral("Ele pode ser reimpresso depois em Visualiza caixas > Reimprime.");
        if (!m_s.comprovantePdf) {
            m_s.caixa.alerta(kAlerta, texto + u'\n' + depois);
            return;
        }
        if (!m_s.caixa.confirma(kAlerta, texto + QStringLiteral("\nDeseja salvar o comprovante em PDF? ") + depois))
            return;
        try {
            m_s.caixa.alerta(kAlerta, QStringLiteral("Comprovante salvo em ") + m_s.comprovantePdf(numPedido, m_venda->taxa()));
        } catch (const std::exception& erro) {
            m_s.caixa.alerta(kAlerta, QStringLiteral("Não foi possível gerar o PDF do comprovante: ") + mensagemDe(erro));
        }
    };
    e.gravaLog = [this](const QString& d) {
        if (m_s.caixa.gravaLog)
            m_s.caixa.gravaLog(QStringLiteral("PDV"), d, QString());
    };
    e.pausaEntreCobrancas = [] {
        QEventLoop espera;
        QTimer::singleShot(1500, &espera, &QEventLoop::quit);
        espera.exec();
    };
    e.vendaConcluida = [this](int numPedido, const QList<LinhaPdv>& linhas) {
        if (m_s.tef && m_s.tef->concluiVenda)
            m_s.tef->concluiVenda();
        if (m_s.tef && m_s.tef->imprimeComprovante)
            for (const auto& l : linhas)
                if (!l.comprovante.isEmpty()) {
                    m_s.tef->imprimeComprovante(l.comprovante);
                    m_s.tef->imprimeComprovante(l.comprovante2);
                }
        const bool promissoria = m_s.caixa.conn->selectValue(QStringLiteral("select comprovante_apos_venda from empresa limit 1"))
                                     .toString()
                                     .trimmed()
            == QLatin1String("SIM");
        const int parcelas = linhas.isEmpty() ? 0
                                              : m_s.caixa.conn
                                                    ->selectValue(QStringLiteral("select parcelas from condicaopag where codigo = :c"),
                                                                  {{QStringLiteral("c"), linhas.last().idPrazo}})
                                                    .toInt();
        if (promissoria && parcelas > 0 && m_s.imprimeNotaPromissoria)
            m_s.imprimeNotaPromissoria(numPedido);
    };
    m_fecha.reset();
    m_venda = std::make_unique<VendaPdv>(std::move(e));
    m_fecha = std::make_unique<TfrmPdv_Fecha_Venda>(m_s, *m_venda, [this] { alternaFiscal(); }, this);
}

void TfrmPDV::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Maximised, the key map's screen.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    tmr1Timer();
    tmr1.start();
    FormShow();
    // The sale is typed into the screen itself (its boxes only show): it holds the keyboard from the start.
    setFocus();
}

void TfrmPDV::hideEvent(QHideEvent* e)
{
    tmr1.stop();
    QDialog::hideEvent(e);
}

void TfrmPDV::tmr1Timer() { lbl3->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); }

QString TfrmPDV::mascara(const char* coluna, const char16_t* padrao) const
{
    const QString m = m_s.caixa.conn->selectValue(QStringLiteral("select %1 from empresa limit 1").arg(QString::fromLatin1(coluna)))
                          .toString()
                          .trimmed();
    return m.isEmpty() ? QString::fromUtf16(padrao) : m;
}

void TfrmPDV::FormShow()
{
    Connection& conn = *m_s.caixa.conn;
    const auto usuario = m_s.caixa.usuario ? m_s.caixa.usuario() : caixa::UsuarioCaixa();
    m_idVendedor = conn.selectValue(QStringLiteral("select codigo from vendedores where nome_de_usuario = :u and ativo = 'SIM'"
                                                   " order by codigo limit 1"),
                                    {{QStringLiteral("u"), usuario.idusuario}})
                       .toInt();
    if (m_idVendedor == 0) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("Nenhum vendedor ligado ao usuário ") + usuario.nome
                                      + QString::fromUtf8(kOndeVendedor));
        return;
    }
    if (!vendedorNaLista()) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("O vendedor ligado ao usuário não está ativo") + QString::fromUtf8(kOndeVendedor));
        return;
    }
    // Another login since the last show: that user's own sale.
    if (usuario.idusuario != m_idUsuario && m_venda->itens().isEmpty())
        criaVenda(usuario.idusuario);
    // A sale a crash interrupted is offered back as it was, approved charges included.
    if (m_venda->itens().isEmpty())
        (void)m_venda->retomaVendaAberta();
    if (m_s.logo)
        img3->setPixmap(m_s.logo());
    leMascaras();
    mostraItens();
    m_vendeSemNota = conn.selectValue(QStringLiteral("select vende_sem_nota from empresa limit 1")).toString().trimmed()
        != QLatin1String("NAO");
    QString fiscal = QStringLiteral("Conectado");
    if (m_vendeSemNota) {
        fiscal = m_s.caixa.aberturaCaixa ? m_s.caixa.aberturaCaixa() : QString();
        if (fiscal != QLatin1String("Conectado"))
            fiscal = QStringLiteral("Desconectado");
    }
    Label14->setText(fiscal);
    m_venda->defineConectado(fiscal == QLatin1String("Conectado"));
    iniciaTef();
    if (m_s.caixa.liquidaPix) {
        try {
            m_s.caixa.liquidaPix();
        } catch (const std::exception& e) {
            m_s.caixa.alerta(kAlerta, caixa::detalhe::mensagemDe(e));
        }
    }
    verifica_caixa_aberto();
}

bool TfrmPDV::vendedorNaLista() const
{
    // The closing window's list: the active sellers.
    return !m_s.caixa.conn
                ->selectValue(QStringLiteral("select 1 from vendedores where ativo = 'SIM' and codigo = :c"),
                              {{QStringLiteral("c"), m_idVendedor}})
                .isNull();
}

void TfrmPDV::iniciaTef()
{
    if (!m_s.tef || !m_s.tef->inicia)
        return;
    const auto tef = linhas(*m_s.caixa.conn, QStringLiteral("select codigo from modalidadepag where ativo = 'SIM'"
                                                            " and coalesce(tef, '') <> 'NAO' order by descricao"));
    for (qsizetype i = 0; i < tef.size(); ++i) {
        if (m_s.carregando)
            m_s.carregando(true);
        try {
            m_s.tef->inicia();
            if (m_s.tef->mensagemPinPad)
                m_s.tef->mensagemPinPad(QStringLiteral("Sistema KIV"));
            if (m_s.carregando)
                m_s.carregando(false);
            return;
        } catch (const std::exception&) {
            if (m_s.carregando)
                m_s.carregando(false);
            if (m_s.caixa.alerta)
                m_s.caixa.alerta(QString(), QStringLiteral("Erro ao conectar com TEF"));
        }
    }
}

void TfrmPDV::verifica_caixa_aberto()
{
    Connection& conn = *m_s.caixa.conn;
    const auto usuario = m_s.caixa.usuario ? m_s.caixa.usuario() : caixa::UsuarioCaixa();
    const auto c = caixa::caixaAberto(conn, usuario.idusuario);
    if (!c) {
        Label11->setText(QStringLiteral("Caixa fechado"));
        Label10->clear();
        Label12->clear();
        return;
    }
    Label10->setText(usuario.nome);
    const QString dia = c->data.toString(QStringLiteral("dd/MM/yyyy"));
    if (c->data != conn.selectValue(QStringLiteral("select current_date")).toDate()) {
        Label11->setText(QStringLiteral("Caixa não foi fechado em: ") + dia);
        Label12->clear();
        return;
    }
    Label11->setText(QStringLiteral("Caixa aberto em: ") + dia + QLatin1Char(' ') + c->horaAbertura.toString(QStringLiteral("HH:mm:ss")));
    Label12->setText(QString::number(c->numCaixa));
}

namespace {

bool mesmaLinha(const ItemVenda& a, const ItemVenda& b)
{
    return a.contador == b.contador && a.idProduto == b.idProduto && a.idMarca == b.idMarca && a.descricao == b.descricao
        && a.marca == b.marca && a.qtde == b.qtde && a.preco == b.preco && a.total == b.total && a.desconto == b.desconto;
}

DecimalFormat formatoOuPadrao(const QString& mascara, const char16_t* padrao)
{
    try {
        return DecimalFormat(mascara);
    } catch (const std::exception&) {
        return DecimalFormat(QStringView(padrao));
    }
}

} // namespace

QStringList TfrmPDV::linhaGrade(const ItemVenda& it)
{
    static const DecimalFormat quantidade(u"#,##0.000");
    static const DecimalFormat total(u"#,##0.00");
    static const DecimalFormat desconto(u"#,##0.0000");
    return {QString::number(it.contador),
            it.descricao,
            it.marca,
            quantidade.apply(it.qtde),
            quantidade.apply(it.preco),
            total.apply(it.total),
            it.desconto ? desconto.apply(*it.desconto) : QString()};
}

void TfrmPDV::mostraItens()
{
    // Only the rows that differ from what the grid shows are written, so a scan at the hundredth line
    // costs what it costs at the second.
    const auto& itens = m_venda->itens();
    const int n = static_cast<int>(itens.size());
    bool mudou = dbgrd1->rowCount() != n;
    if (dbgrd1->rowCount() < n)
        static_cast<GradeItens*>(dbgrd1)->acrescentaLinhas(n);
    else if (mudou)
        dbgrd1->setRowCount(n);
    if (m_naGrade.size() > n)
        m_naGrade.resize(n);
    for (int i = 0; i < n; ++i) {
        const ItemVenda& it = itens.at(i);
        if (i < m_naGrade.size() && mesmaLinha(m_naGrade.at(i), it))
            continue;
        const QStringList textos = linhaGrade(it);
        for (int c = 0; c < textos.size(); ++c) {
            QTableWidgetItem* cel = dbgrd1->item(i, c);
            if (!cel) {
                cel = new QTableWidgetItem(textos.at(c));
                if (c >= 3)
                    cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                dbgrd1->setItem(i, c, cel);
            } else if (cel->text() != textos.at(c)) {
                cel->setText(textos.at(c));
            }
        }
        if (i < m_naGrade.size())
            m_naGrade[i] = it;
        else
            m_naGrade.append(it);
        mudou = true;
    }
    if (mudou && n > 0)
        dbgrd1->scrollToBottom();
    mostra(edtCodigo, m_venda->codigo());
    static const DecimalFormat totalVenda(u"#0.00");
    mostra(edtTotal_Venda, totalVenda.apply(m_venda->total()));
    if (itens.isEmpty())
        limpaVenda();
}

void TfrmPDV::leMascaras()
{
    m_formatoPreco = formatoOuPadrao(mascara("mascara_valor_entrada", u"#,##0.00"), u"#,##0.00");
    m_formatoQtde = formatoOuPadrao(mascara("mascara_qtd", u"#,##0.000"), u"#,##0.000");
}

void TfrmPDV::mostraItem(const ItemVenda* item)
{
    if (!item) {
        for (QLineEdit* e : {edtDescricao, edtPreco_Un, edtQtde, edtTotal_Item})
            mostra(e, QString());
        return;
    }
    if (!m_formatoPreco || !m_formatoQtde)
        leMascaras();
    static const DecimalFormat total(u"#0.00");
    mostra(edtDescricao, item->descricao);
    mostra(edtPreco_Un, m_formatoPreco->apply(item->preco));
    mostra(edtQtde, m_formatoQtde->apply(item->qtde));
    mostra(edtTotal_Item, total.apply(item->total));
}

void TfrmPDV::limpaVenda()
{
    mostra(edtDescricao, kCaixaLivre);
    for (QLineEdit* e : {edtPreco_Un, edtQtde, edtTotal_Item, edtTotal_Venda})
        mostra(e, kZero);
}

void TfrmPDV::alternaFiscal()
{
    m_venda->tecla(Tecla::CtrlF11);
    Label14->setText(m_venda->conectado() ? QStringLiteral("Conectado") : QStringLiteral("Desconectado"));
}

void TfrmPDV::keyPressEvent(QKeyEvent* e)
{
    tecla(e->key(), e->modifiers() & ~Qt::KeypadModifier, e->text());
}

bool TfrmPDV::eventFilter(QObject* o, QEvent* e)
{
    // Rows go only through F4.
    if (o == dbgrd1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier)
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmPDV::tecla(int key, Qt::KeyboardModifiers modificadores, const QString& texto)
{
    const qsizetype antes = m_venda->itens().size();
    bool limpaItem = false;
    if (modificadores == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_F11: alternaFiscal(); return;
        case Qt::Key_N:
            if (m_s.abreNfce)
                m_s.abreNfce(this);
            return;
        case Qt::Key_F3: cadastroRapido(); return;
        default: break;
        }
    }
    // A key whose work failed (the server away) still leaves the screen as the sale stands: the code box empty.
    struct Mostra {
        TfrmPDV& t;
        ~Mostra()
        {
            if (std::uncaught_exceptions() > 0)
                t.mostraItens();
        }
    } mostra {*this};
    switch (key) {
    case Qt::Key_F1:
        if (m_s.ajuda)
            m_s.ajuda(QStringLiteral("/ajuda/caixa/pdv"));
        return;
    case Qt::Key_F2: abreCaixa(); return;
    case Qt::Key_F3: m_venda->tecla(Tecla::F3); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: m_venda->tecla(Tecla::Enter); break;
    case Qt::Key_F4:
        m_venda->tecla(Tecla::F4);
        limpaItem = true;
        break;
    case Qt::Key_F5: m_venda->tecla(Tecla::F5); break;
    case Qt::Key_F6:
        m_venda->tecla(Tecla::F6);
        limpaItem = true;
        break;
    case Qt::Key_F7: lancamentos(); return;
    case Qt::Key_F8: m_venda->tecla(Tecla::F8); break;
    case Qt::Key_F10: m_venda->tecla(Tecla::F10); break;
    case Qt::Key_F11: finaliza(); return;
    case Qt::Key_F12: fechaCaixa(); return;
    case Qt::Key_Escape:
        if (m_s.caixa.confirma(kAlerta, QStringLiteral("Deseja fechar o PDV?")))
            accept();
        return;
    default:
        m_venda->digita(texto);
        break;
    }
    mostraItens();
    if (m_venda->itens().size() > antes)
        mostraItem(&m_venda->itens().last());
    else if (limpaItem && !m_venda->itens().isEmpty())
        mostraItem(nullptr);
}

void TfrmPDV::abreCaixa()
{
    if (Label11->text().startsWith(QStringLiteral("Caixa não foi fechado"))) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("O caixa não foi fechado no dia anterior"));
        return;
    }
    if (caixa::caixaAberto(*m_s.caixa.conn, m_s.caixa.usuario().idusuario)) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("O caixa já está aberto"));
        return;
    }
    caixa::ui::TfrmCaixa_abertura a(m_s.caixa, this);
    a.exec();
    verifica_caixa_aberto();
}

void TfrmPDV::lancamentos()
{
    if (!m_venda->exigeCaixa(QStringLiteral("O caixa não está aberto.")) || !m_venda->pergunta23())
        return;
    if (!m_venda->total().isZero()) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("Não é possível fazer lançamento durante venda."));
        return;
    }
    caixa::ui::TfrmCaixa_Lancamentos l(m_s.caixa, *m_venda->caixaAtual(), this);
    l.exec();
}

void TfrmPDV::fechaCaixa()
{
    if (!m_venda->exigeCaixa(QStringLiteral("O caixa não está aberto.")))
        return;
    if (!m_venda->total().isZero()) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("Caixa não pode ser fechado com venda em aberto."));
        return;
    }
    const int erros = m_s.caixa.conn->selectValue(QStringLiteral("select count(*) from nf_saida_envios where status = 'ERRO'")).toInt();
    if (erros > 3)
        m_s.caixa.alerta(kAlerta, QStringLiteral("Existem %1 notas com erro, corrija os erros antes de continuar").arg(erros));
    caixa::ui::TfrmCaixa_Fecha f(m_s.caixa, *m_venda->caixaAtual(), this);
    f.exec();
    verifica_caixa_aberto();
}

void TfrmPDV::finaliza()
{
    m_venda->tecla(Tecla::F11);
    if (!m_venda->fechando())
        return;
    // The seller may have left the list since the show (made inactive at another station).
    if (!vendedorNaLista()) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("O vendedor ligado ao usuário não está ativo") + QString::fromUtf8(kOndeVendedor));
        return;
    }
    (void)m_fecha->fecha(m_idVendedor);
    mostraItens();
    // The next sale by keys alone: the screen takes the keyboard back from the closing and its messages.
    activateWindow();
    setFocus();
}

void TfrmPDV::cadastroRapido()
{
    m_cadastro->exec();
    const QString codigo = m_cadastro->edt1->text().trimmed();
    if (codigo.isEmpty())
        return;
    const qsizetype antes = m_venda->itens().size();
    m_venda->defineCodigo(codigo);
    m_venda->tecla(Tecla::Enter);
    mostraItens();
    if (m_venda->itens().size() > antes)
        mostraItem(&m_venda->itens().last());
}

} // namespace kiv::sales::pdv::ui
