// The cash desk's controls and keys, apart from what the handlers do.
#include "sales/caixa/ui/TfrmCaixa.h"

#include "sales/caixa/ui/ControlesCaixa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kiv::sales::caixa::ui {

namespace {

const QString kAlerta = QStringLiteral("Alerta");

QString fmt(const Decimal& v, const char16_t* padrao) { return v.format(padrao); }

} // namespace

// Creates the controls whose pointers the class declares without a value, so it must run in the
// constructor before a handler or limpa() touches them. The buttons call the same handlers as the
// keys in keyPressEvent().
void TfrmCaixa::buildUi()
{
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    barra->addWidget(botao(QStringLiteral("Abertura"), this, [this] { abertura(); }));
    barra->addWidget(botao(QStringLiteral("Lançamento"), this, [this] { lancamento(); }));
    barra->addWidget(botao(QStringLiteral("Excluir"), this, [this] { exclui(); }));
    barra->addWidget(botao(QStringLiteral("C. Receber"), this, [this] { abreTela(kTelaReceber); }));
    barra->addWidget(botao(QStringLiteral("Desconto"), this, [this] { desconto(); }));
    barra->addWidget(botao(QStringLiteral("Visualiza"), this, [this] {
        if (m_s.abreJanela)
            m_s.abreJanela(QStringLiteral("TfrmCaixa_Visualiza"));
    }));
    barra->addWidget(botao(QStringLiteral("NF-e"), this, [this] { abreTela(kTelaNfe); }));
    barra->addWidget(botao(QStringLiteral("Ajuda"), this, [this] { ajuda(QString::fromLatin1(kAjudaCaixa)); }));
    barra->addWidget(botao(QStringLiteral("Fechamento"), this, [this] { fechamento(); }));
    barra->addWidget(botao(QStringLiteral("NFC-e"), this, [this] { abreTela(kTelaNfce); }));
    v->addLayout(barra);

    auto* f = new QFormLayout;
    auto* linhaPedido = new QHBoxLayout;
    edt1 = campoTexto(this);
    linhaPedido->addWidget(edt1);
    // Goes straight to the look-up even when a number is typed, whereas Enter in the box would
    // search for that number.
    linhaPedido->addWidget(botao(QStringLiteral("..."), this, [this] { consultaPedidos(); }));
    f->addRow(QStringLiteral("Pedido"), linhaPedido);
    Edit2 = campoTexto(this, true);
    edt2 = campoTexto(this, true);
    f->addRow(QStringLiteral("Nome"), Edit2);
    f->addRow(QStringLiteral("Cod. Cliente"), edt2);
    Edit3 = campoTexto(this, true);
    edtDesconto = campoTexto(this, true);
    edtTotal_Liquido = campoTexto(this, true);
    f->addRow(QStringLiteral("Total Pedido"), Edit3);
    f->addRow(QStringLiteral("Desconto"), edtDesconto);
    f->addRow(QStringLiteral("Total Líquido"), edtTotal_Liquido);
    dblkcbbModalidade = new QComboBox(this);
    dblkcbbcondicao = new QComboBox(this);
    f->addRow(QStringLiteral("Modalidade Pgto.:"), dblkcbbModalidade);
    f->addRow(QStringLiteral("Condição Pgto.:"), dblkcbbcondicao);
    auto* linhaValor = new QHBoxLayout;
    Edit5 = campoTexto(this);
    // Eight characters are enough for 99999,99.
    Edit5->setMaxLength(8);
    linhaValor->addWidget(Edit5);
    linhaValor->addWidget(botao(QStringLiteral("Adicionar"), this, [this] { adiciona(); }));
    f->addRow(QStringLiteral("Valor"), linhaValor);
    v->addLayout(f);
    grdPagamentos = new QTableWidget(0, 2, this);
    grdPagamentos->setHorizontalHeaderLabels({QStringLiteral("Modalidade"), QStringLiteral("Valor")});
    grdPagamentos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The grid only mirrors m_linhas. An edited cell would change neither the line nor the partial
    // total, so lines change through adiciona() and exclui() alone.
    grdPagamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPagamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdPagamentos);
    auto* g = new QFormLayout;
    Edit4 = campoTexto(this, true);
    Edit6 = campoTexto(this, true);
    g->addRow(QStringLiteral("Total Parcial"), Edit4);
    g->addRow(QStringLiteral("Troco"), Edit6);
    v->addLayout(g);
    auto* fim = new QHBoxLayout;
    fim->addWidget(botao(QStringLiteral("&Cancelar"), this, [this] { cancela(); }));
    btnConfirmar = botao(QStringLiteral("C&onfirmar"), this, [this] { confirma(); });
    fim->addWidget(btnConfirmar);
    // accept() does not pass through reject(), so no charge would be undone on this way out. That
    // is why a list with lines is refused and the cashier is sent to cancel first.
    fim->addWidget(botao(QStringLiteral("&Fechar"), this, [this] {
        if (!m_linhas.isEmpty()) {
            m_s.alerta(kAlerta, QStringLiteral("Existe uma operação de caixa em aberto, cancele antes de fechar"));
            return;
        }
        accept();
    }));
    v->addLayout(fim);
    auto* status = new QStatusBar(this);
    // The reference makes the loop fill the array itself; with a plain copy of the pointer, painel
    // would stay unset. The equal stretch gives the four labels the same share of the bar.
    for (auto*& p : painel) {
        p = new QLabel(this);
        status->addWidget(p, 1);
    }
    v->addWidget(status);

    connect(edt1, &QLineEdit::returnPressed, this, [this] { pesquisaOuConsulta(); });
    // Fires on Enter and when the box loses focus, so 12,5 is shown with two decimals before it is
    // added. An empty box stays empty, which lets adiciona() report the missing amount instead of
    // reading a zero.
    connect(Edit5, &QLineEdit::editingFinished, this, [this] {
        if (!Edit5->text().isEmpty())
            Edit5->setText(fmt(valorDigitado(Edit5->text()), u"#0.00"));
    });
    // activated comes only from a choice by the user. With currentIndexChanged, each reset in
    // limpa() or pesquisaPedido() would query the modality and overwrite the amount box.
    connect(dblkcbbModalidade, &QComboBox::activated, this, [this] { proposta(); });
}

// Receives the keys that the focused control has not used. Handled keys return without the base
// call; the others must reach QDialog, which gives Enter its usual meaning.
void TfrmCaixa::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2: abertura(); return;
    case Qt::Key_F3: lancamento(); return;
    case Qt::Key_F1: ajuda(QString::fromLatin1(kAjudaCaixaPdv)); return;
    case Qt::Key_F4: exclui(); return;
    case Qt::Key_F5: abreTela(kTelaReceber); return;
    case Qt::Key_F6: desconto(); return;
    case Qt::Key_F8: abreTela(kTelaNfe); return;
    case Qt::Key_F10: ajuda(QString::fromLatin1(kAjudaCaixa)); return;
    case Qt::Key_N:
        // The comparison is exact, so Ctrl+Shift+N does not open the screen and goes to the base
        // class like a plain N.
        if (e->modifiers() == Qt::ControlModifier) {
            abreTela(kTelaNfce);
            return;
        }
        QDialog::keyPressEvent(e);
        return;
    case Qt::Key_F7:
        if (m_s.abreJanela)
            m_s.abreJanela(QStringLiteral("TfrmCaixa_Visualiza"));
        return;
    case Qt::Key_F9: pesquisaOuConsulta(); return;
    case Qt::Key_F12: fechamento(); return;
    case Qt::Key_F11:
        // F11 without Ctrl is swallowed and changes nothing.
        if (e->modifiers() == Qt::ControlModifier)
            alternaFiscal();
        return;
    case Qt::Key_Escape:
        // The sale is cancelled before the question, so answering no leaves an emptied desk, not
        // the former order. After a successful cancel, the undo inside reject() finds no lines. If
        // a charge could not be undone, reject() tries again and keeps the window open on failure.
        cancela();
        if (m_s.confirma(kAlerta, QStringLiteral("Deseja fechar a tela ?")))
            reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace kiv::sales::caixa::ui
