#include "sales/pdv/ui/DialogosPdv.h"

#include "platform/db/Connection.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/ui/ControlesCaixa.h"
#include "sales/pdv/CadastroRapidoPdv.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::sales::pdv::ui {

using namespace caixa::detalhe;
using caixa::ui::botao;
using caixa::ui::grade;

namespace {

const QString kAlerta = QStringLiteral("Alerta");

void celula(QTableWidget* g, int linha, int coluna, const QString& texto)
{
    g->setItem(linha, coluna, new QTableWidgetItem(texto));
}

// id and shown text of a query, for a look-up box; an empty first entry means "not chosen".
void carregaLista(QComboBox* c, Connection& conn, const QString& sql)
{
    c->clear();
    c->addItem(QString(), QVariant());
    for (const auto& l : linhas(conn, sql))
        c->addItem(l.value(QStringLiteral("t")).trimmed(), l.value(QStringLiteral("k")).trimmed());
}

// Without the thousands separator, as the item discount reads its fields.
std::optional<Decimal> semMilhar(QString texto)
{
    texto.remove(QLatin1Char('.'));
    return Decimal::tryParse(texto.trimmed(), QLatin1Char(','));
}

} // namespace

std::optional<Decimal> numeroDigitado(QString texto)
{
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return Decimal::tryParse(texto.trimmed(), QLatin1Char(','));
}

// ---- product look-up

TfrmPdv_Consulta_Produto::TfrmPdv_Consulta_Produto(ServicosJanelasPdv& s, QWidget* parent) : QDialog(parent), m_s(s)
{
    setWindowTitle(QStringLiteral("Consulta Produto"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edt1 = new QLineEdit(this);
    f->addRow(QStringLiteral("Pesquisa"), edt1);
    v->addLayout(f);
    dbgrd1 = grade(this, {QStringLiteral("Código Produto"), QStringLiteral("Descrição"), QStringLiteral("Código Fabrica"),
                          QStringLiteral("Código Barras"), QStringLiteral("Preço")});
    v->addWidget(dbgrd1);
    auto* b = new QHBoxLayout;
    btnSelecionar = botao(QStringLiteral("Selecionar"), this, [this] { accept(); });
    btnCancelar = botao(QStringLiteral("Cancelar"), this, [this] { cancela(); });
    b->addStretch();
    b->addWidget(btnSelecionar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    connect(edt1, &QLineEdit::textChanged, this, [this] { pesquisa(); });
    edt1->installEventFilter(this);
    dbgrd1->installEventFilter(this);
    resize(760, 420);
}

void TfrmPdv_Consulta_Produto::showEvent(QShowEvent* e)
{
    edt1->blockSignals(true);
    edt1->clear();
    edt1->blockSignals(false);
    m_aberto = false;
    m_chaves.clear();
    dbgrd1->setRowCount(0);
    edt1->setFocus();
    QDialog::showEvent(e);
}

void TfrmPdv_Consulta_Produto::pesquisa()
{
    const auto r = linhas(*m_s.caixa.conn,
                          QStringLiteral("select p.id_produto, e.codigo_marca, p.codigo_produto, p.descricao, e.codigo_fabrica,"
                                         " b.codigo_barras, e.preco_varejo from produtos p"
                                         " left join estoque e on e.codigo = p.id_produto"
                                         " left join produtos_codigo_barras b on b.id_produto = p.id_produto and b.id_marca = e.codigo_marca"
                                         " where e.ativo = 'SIM' and (p.codigo_produto ilike :t or p.descricao ilike :t"
                                         " or e.codigo_fabrica ilike :t or b.codigo_barras ilike :t)"
                                         " order by p.descricao, p.id_produto, b.codigo_barras"),
                          {{QStringLiteral("t"), QString(QLatin1Char('%') + edt1->text() + QLatin1Char('%'))}});
    m_aberto = true;
    m_chaves.clear();
    dbgrd1->setRowCount(static_cast<int>(r.size()));
    for (int i = 0; i < r.size(); ++i) {
        const auto& l = r.at(i);
        m_chaves.append(std::pair {rowInt(l, QStringLiteral("id_produto")), rowInt(l, QStringLiteral("codigo_marca"))});
        celula(dbgrd1, i, 0, l.value(QStringLiteral("codigo_produto")).trimmed());
        celula(dbgrd1, i, 1, l.value(QStringLiteral("descricao")).trimmed());
        celula(dbgrd1, i, 2, l.value(QStringLiteral("codigo_fabrica")).trimmed());
        celula(dbgrd1, i, 3, l.value(QStringLiteral("codigo_barras")).trimmed());
        celula(dbgrd1, i, 4, rowDecimal(l, QStringLiteral("preco_varejo")).format(u"R$#,##0.00"));
    }
    if (!r.isEmpty())
        dbgrd1->selectRow(0);
}

std::optional<std::pair<int, int>> TfrmPdv_Consulta_Produto::selecionado() const
{
    const int i = dbgrd1->currentRow();
    if (!m_aberto || i < 0 || i >= m_chaves.size())
        return std::nullopt;
    return m_chaves.at(i);
}

void TfrmPdv_Consulta_Produto::cancela()
{
    m_aberto = false;
    m_chaves.clear();
    dbgrd1->setRowCount(0);
    reject();
}

void TfrmPdv_Consulta_Produto::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (m_s.caixa.confirma(kAlerta, QStringLiteral("Deseja cancelar?")))
            cancela();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmPdv_Consulta_Produto::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == edt1)
                dbgrd1->setFocus();
            else
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- quick product registration

TfrmPDV_Cad_Produtos::TfrmPDV_Cad_Produtos(ServicosJanelasPdv& s, QWidget* parent) : QDialog(parent), m_s(s)
{
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    auto* v = new QVBoxLayout(this);
    pgc = new QTabWidget(this);
    auto* dados = new QWidget(pgc);
    auto* fd = new QFormLayout(dados);
    edt1 = new QLineEdit(dados);
    edt1->setMaxLength(20);
    edt2 = new QLineEdit(dados);
    edt2->setMaxLength(150);
    edt3 = new QLineEdit(dados);
    fd->addRow(QStringLiteral("Código Barras"), edt1);
    fd->addRow(QStringLiteral("Descrição"), edt2);
    fd->addRow(QStringLiteral("Preço"), edt3);
    pgc->addTab(dados, QStringLiteral("Dados"));
    auto* detalhes = new QWidget(pgc);
    auto* ft = new QFormLayout(detalhes);
    dblkcbbIcms = new QComboBox(detalhes);
    dblkcbbClassificacao = new QComboBox(detalhes);
    dblkcbbReducao = new QComboBox(detalhes);
    dblkcbbCst = new QComboBox(detalhes);
    ft->addRow(QStringLiteral("Icms Interno"), dblkcbbIcms);
    ft->addRow(QStringLiteral("Tab. Classif. Fiscal"), dblkcbbClassificacao);
    ft->addRow(QStringLiteral("Tab. Red. Base Cálculo"), dblkcbbReducao);
    ft->addRow(QStringLiteral("CST do ICMS"), dblkcbbCst);
    pgc->addTab(detalhes, QStringLiteral("Detalhes"));
    v->addWidget(pgc);
    auto* b = new QHBoxLayout;
    btnGravar = botao(QStringLiteral("Gravar"), this, [this] { grava(); });
    btnCancelar = botao(QStringLiteral("Cancelar"), this, [this] { cancela(); });
    b->addStretch();
    b->addWidget(btnGravar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    resize(460, 240);
}

void TfrmPDV_Cad_Produtos::showEvent(QShowEvent* e)
{
    Connection& conn = *m_s.caixa.conn;
    carregaLista(dblkcbbIcms, conn, QStringLiteral("select codigo as k, aliquota as t from icminterno order by codigo"));
    const bool simples = conn.selectValue(QStringLiteral("select regime_fed from empresa limit 1")).toString().trimmed()
        == QLatin1String("SIMPLES");
    carregaLista(dblkcbbCst, conn,
                 QStringLiteral("select codigo as k, codigo as t from codsituacaotrib where simples = '%1' order by codigo")
                     .arg(simples ? QStringLiteral("SIM") : QStringLiteral("NAO")));
    carregaLista(dblkcbbClassificacao, conn,
                 QStringLiteral("select classificacao as k, classificacao as t from classificacao_fiscal order by classificacao"));
    carregaLista(dblkcbbReducao, conn, QStringLiteral("select codigo as k, descricao as t from reducao order by descricao"));
    pgc->setCurrentIndex(0);
    edt1->clear();
    edt2->clear();
    edt3->clear();
    edt1->setFocus();
    QDialog::showEvent(e);
}

void TfrmPDV_Cad_Produtos::grava()
{
    ProdutoRapido p;
    p.codigoBarras = edt1->text();
    p.descricao = edt2->text();
    p.preco = edt3->text();
    p.tabelaIcm = dblkcbbIcms->currentData().toInt();
    p.tabelaRedBaseCalc = dblkcbbReducao->currentData().toInt();
    p.tabelaSitTributaria = dblkcbbCst->currentData().toString();
    p.ncm = dblkcbbClassificacao->currentData().toString();
    const auto r = gravaProdutoRapido(*m_s.caixa.conn, p);
    if (!r.erro.isEmpty()) {
        m_s.caixa.alerta(kAlerta, r.erro);
        return;
    }
    edt1->setText(p.codigoBarras.trimmed());
    accept();
}

void TfrmPDV_Cad_Produtos::cancela()
{
    edt1->clear();
    reject();
}

void TfrmPDV_Cad_Produtos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        cancela();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- scale

TfrmPdv_Balanca::TfrmPdv_Balanca(ServicosJanelasPdv& s, QWidget* parent) : QDialog(parent), m_s(s)
{
    setWindowTitle(QStringLiteral("Balança"));
    auto* f = new QFormLayout(this);
    edt1 = new QLineEdit(this);
    edtPeso = new QLineEdit(this);
    edtPeso->hide();
    f->addRow(QStringLiteral("Código do Produto"), edt1);
    auto* b = new QHBoxLayout;
    btnOk = botao(QStringLiteral("OK"), this, [this] { ok(); });
    btnCancelar = botao(QStringLiteral("Cancelar"), this, [this] { cancela(); });
    b->addWidget(btnOk);
    b->addWidget(btnCancelar);
    f->addRow(b);
}

void TfrmPdv_Balanca::showEvent(QShowEvent* e)
{
    edt1->clear();
    edtPeso->clear();
    peso = Decimal();
    edt1->setFocus();
    QDialog::showEvent(e);
}

void TfrmPdv_Balanca::ok()
{
    const QString codigo = edt1->text().trimmed().rightJustified(6, QLatin1Char('0'));
    const auto id = m_s.caixa.conn->selectValue(
        QStringLiteral("select id_produto from produtos_codigo_barras where codigo_barras = :c order by id_produto_codigo_barra limit 1"),
        {{QStringLiteral("c"), codigo}});
    if (id.isNull()) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("Produto não encontrado"));
        edt1->clear();
        edt1->setFocus();
        return;
    }
    try {
        if (!m_s.lePeso)
            throw std::runtime_error("Esta tela não está disponível nesta versão do sistema.");
        peso = m_s.lePeso(3000);
        edtPeso->setText(peso.format(u"##0.000"));
    } catch (const std::exception& e) {
        m_s.caixa.alerta(kAlerta, QString::fromUtf8(e.what()));
        return;
    }
    edt1->setText(QString::number(id.toInt()));
    accept();
}

void TfrmPdv_Balanca::cancela()
{
    edt1->clear();
    edtPeso->clear();
    reject();
}

void TfrmPdv_Balanca::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        cancela();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- item discount

TfrmPdv_Desconto::TfrmPdv_Desconto(ServicosJanelasPdv& s, QWidget* parent) : QDialog(parent), m_s(s)
{
    setWindowTitle(QStringLiteral("Pdv Desconto"));
    auto* v = new QVBoxLayout(this);
    dbgrd1 = grade(this, {QStringLiteral("Descrição"), QStringLiteral("Pr Unitario"), QStringLiteral("Pr Total")});
    v->addWidget(dbgrd1);
    auto* f = new QFormLayout;
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("Valor"), QStringLiteral("Percentual")});
    edt2 = new QLineEdit(this);
    edt2->setReadOnly(true);
    edtQtd = new QLineEdit(this);
    edtQtd->setReadOnly(true);
    edt1 = new QLineEdit(this);
    edt3 = new QLineEdit(this);
    edt3->setReadOnly(true);
    f->addRow(QStringLiteral("Tipo Desconto"), cbb1);
    f->addRow(QStringLiteral("Total Item"), edt2);
    f->addRow(QStringLiteral("Qtde"), edtQtd);
    f->addRow(QStringLiteral("Desconto"), edt1);
    f->addRow(QStringLiteral("Valor com desconto"), edt3);
    v->addLayout(f);
    auto* b = new QHBoxLayout;
    btnConfirma = botao(QStringLiteral("Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("Cancela"), this, [this] { zera(); });
    btnZerar = botao(QStringLiteral("Zerar Desconto"), this, [this] { zera(); });
    b->addWidget(btnConfirma);
    b->addWidget(btnCancela);
    b->addWidget(btnZerar);
    v->addLayout(b);
    connect(dbgrd1, &QTableWidget::currentCellChanged, this, [this] { saiGrade(); });
    connect(edt1, &QLineEdit::editingFinished, this, [this] { (void)saiDesconto(); });
    resize(520, 420);
}

std::optional<DescontoItem> TfrmPdv_Desconto::escolhe(const QList<ItemVenda>& itens, int atual)
{
    m_itens = itens;
    m_resultado.reset();
    dbgrd1->setRowCount(static_cast<int>(itens.size()));
    for (int i = 0; i < itens.size(); ++i) {
        celula(dbgrd1, i, 0, itens.at(i).descricao);
        celula(dbgrd1, i, 1, itens.at(i).preco.format(u"#,##0.00"));
        celula(dbgrd1, i, 2, itens.at(i).total.format(u"#,##0.00"));
    }
    int linha = 0;
    for (int i = 0; i < itens.size(); ++i)
        if (itens.at(i).contador == atual)
            linha = i;
    dbgrd1->setCurrentCell(linha, 0);
    exec();
    return m_resultado;
}

void TfrmPdv_Desconto::showEvent(QShowEvent* e)
{
    edt1->clear();
    edt2->clear();
    edt3->clear();
    saiGrade();
    dbgrd1->setFocus();
    QDialog::showEvent(e);
}

int TfrmPdv_Desconto::linhaAtual() const
{
    const int i = dbgrd1->currentRow();
    return i >= 0 && i < m_itens.size() ? i : -1;
}

void TfrmPdv_Desconto::saiGrade()
{
    const int i = linhaAtual();
    if (i < 0)
        return;
    edt2->setText(m_itens.at(i).preco.format(u"#0.00"));
    edtQtd->setText(m_itens.at(i).qtde.toString(QLatin1Char(',')));
}

bool TfrmPdv_Desconto::saiDesconto()
{
    const auto preco = semMilhar(edt2->text());
    const auto valor = semMilhar(edt1->text());
    if (!preco || !valor) {
        edt1->setText(QStringLiteral("0.00"));
        edt3->setText(QStringLiteral("0.00"));
        return false;
    }
    if (*valor <= Decimal()) {
        m_s.caixa.alerta(QStringLiteral("Atenção"), QStringLiteral("Atenção desconto tem que ser maior que 0.00"));
        edt1->setFocus();
        return false;
    }
    const Decimal porUnidade = cbb1->currentIndex() == 1 ? *valor * *preco / Decimal(100) : *valor;
    if (porUnidade >= *preco) {
        m_s.caixa.alerta(QStringLiteral("Atenção"), QStringLiteral("Atenção desconto não pode ser maior que valor do item"));
        edt1->setFocus();
        return false;
    }
    edt1->setText(valor->format(u"#0.00"));
    edt3->setText((*preco - porUnidade).format(u"#0.00"));
    return true;
}

void TfrmPdv_Desconto::confirma()
{
    const int i = linhaAtual();
    if (i < 0 || !saiDesconto())
        return;
    DescontoItem d;
    d.contador = m_itens.at(i).contador;
    d.percentual = cbb1->currentIndex() == 1;
    d.valor = *semMilhar(edt1->text());
    m_resultado = d;
    accept();
}

void TfrmPdv_Desconto::zera()
{
    const int i = linhaAtual();
    if (i >= 0) {
        DescontoItem d;
        d.contador = m_itens.at(i).contador;
        d.zerar = true;
        m_resultado = d;
    }
    reject();
}

void TfrmPdv_Desconto::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        zera();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- total discount

TfrmPdv_DescontoTotal::TfrmPdv_DescontoTotal(ServicosJanelasPdv& s, QWidget* parent) : QDialog(parent), m_s(s)
{
    setWindowTitle(QStringLiteral("Desconto"));
    auto* f = new QFormLayout(this);
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("Valor"), QStringLiteral("Percentual")});
    edt1 = new QLineEdit(this);
    f->addRow(QStringLiteral("Tipo Desconto"), cbb1);
    f->addRow(QStringLiteral("Desconto"), edt1);
    auto* b = new QHBoxLayout;
    btnConfirma = botao(QStringLiteral("&Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("C&ancela"), this, [this] { cancela(); });
    b->addWidget(btnConfirma);
    b->addWidget(btnCancela);
    f->addRow(b);
    connect(edt1, &QLineEdit::editingFinished, this, [this] { (void)saiValor(); });
}

void TfrmPdv_DescontoTotal::showEvent(QShowEvent* e)
{
    edt1->setText(QStringLiteral("0,00"));
    cbb1->setCurrentIndex(0);
    cbb1->setFocus();
    valor.reset();
    QDialog::showEvent(e);
}

bool TfrmPdv_DescontoTotal::saiValor()
{
    QString t = edt1->text();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    edt1->setText(t);
    if (!t.trimmed().isEmpty() && !numeroDigitado(t)) {
        m_s.caixa.alerta(QStringLiteral("Erro"), QStringLiteral("Número inválido"));
        edt1->setFocus();
        return false;
    }
    return true;
}

void TfrmPdv_DescontoTotal::confirma()
{
    if (!saiValor())
        return;
    const auto v = numeroDigitado(edt1->text());
    const Decimal lido = v ? *v : Decimal();
    if (confere)
        if (const auto recusa = confere(percentual(), lido)) {
            m_s.caixa.alerta(QStringLiteral("Alerta"), *recusa);
            edt1->setFocus();
            edt1->selectAll();
            return;
        }
    valor = lido;
    accept();
}

void TfrmPdv_DescontoTotal::cancela()
{
    edt1->setText(QStringLiteral("0"));
    valor.reset();
    reject();
}

} // namespace kiv::sales::pdv::ui
