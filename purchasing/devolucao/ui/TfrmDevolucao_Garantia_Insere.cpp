/*
 * Builds the dialog that adds one item to a warranty claim or return, and checks the fields as the
 * user leaves them. Showing it sets the fields for the order's type and goes straight to the
 * product look-up, which fills the product, its hidden ids and the price. Losing focus drives the
 * rest through eventFilter: the key, price and percentage are checked, and the last field of each
 * type saves the item. Saving collects the raw texts, has the whole item checked against those
 * already on the order, and only then passes it to the order window and closes with Ok.
 */
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia_Insere.h"

#include "platform/ui/DialogService.h"
#include "purchasing/devolucao/NfeDevolucao.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia.h"
#include "registers/produtos/ui/EscolhaProduto.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaObject>
#include <QRegularExpressionValidator>

namespace kiv::purchasing::devolucao::ui {

namespace {
// The literals hold accented letters in UTF-8, which a Latin-1 conversion would garble.
QString S(const char* t) { return QString::fromUtf8(t); }
} // namespace

TfrmDevolucao_Garantia_Insere::TfrmDevolucao_Garantia_Insere(ServicosDevolucao servicos, TfrmDevolucao_Garantia& tela, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos)), m_tela(tela)
{
    setObjectName(QStringLiteral("frmDevolucao_Garantia_Insere"));
    setWindowTitle(S("Item da Devolução ou Garantia"));
    setEnterAsTab(true);
    auto* g = new QGridLayout(this);
    // Installing the event filter here is what makes the exit checks run, so a field created
    // without this helper would be left unchecked.
    const auto campo = [this](const char* nome, bool soLeitura = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(soLeitura);
        e->installEventFilter(this);
        return e;
    };
    edt1 = campo("edt1", true);
    edtProduto = campo("edtProduto", true);
    edtMarca = campo("edtMarca", true);
    edtId_produto = campo("edtId_produto", true);
    edtcodigo_marca = campo("edtcodigo_marca", true);
    // These two hidden fields serve as storage: they keep the ids of the chosen product until the
    // invoice look-up and the save read them back.
    edtId_produto->setVisible(false);
    edtcodigo_marca->setVisible(false);
    // The pattern limits the characters, not the form of the number: "1,,2" and an empty text both
    // pass. The exit methods therefore still have to parse what was typed.
    const auto* numeros = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), this);
    edt3 = campo("edt3");
    edt3->setValidator(numeros);
    edt4 = campo("edt4");
    edt4->setValidator(numeros);
    edt2 = campo("edt2");
    // This only caps the length. A shorter key can still be typed and is caught by edt2Exit.
    edt2->setMaxLength(44);
    edt2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    edt9 = campo("edt9");
    edt9->setValidator(numeros);
    lblCaracteres = new QLabel(QStringLiteral("0"), this);
    lblCaracteres->setObjectName(QStringLiteral("lblCaracteres"));
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    // The memo isn't made by campo, so it needs its own filter; without it, leaving the reason
    // would not save the item.
    mmo1->installEventFilter(this);
    btnProduto = new QPushButton(QStringLiteral("..."), this);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    btnChave = new QPushButton(QStringLiteral("..."), this);
    btnChave->setObjectName(QStringLiteral("btnChave"));
    btnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    int r = 0;
    // The row counter is captured by reference, so the order of the calls is the order on screen.
    // The nine calls below use rows 0 to 8, which leaves row 9 for the buttons and row 10 for the
    // hidden ids.
    const auto linha = [this, g, &r](const QString& rotulo, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(rotulo, this), r, 0);
        g->addWidget(w, r, 1);
        if (extra)
            g->addWidget(extra, r, 2);
        ++r;
    };
    linha(S("Código"), edt1, btnProduto);
    linha(QStringLiteral("Produto"), edtProduto);
    linha(QStringLiteral("Marca"), edtMarca);
    linha(QStringLiteral("Qtde"), edt3);
    linha(S("Preço"), edt4);
    linha(QStringLiteral("Chave"), edt2, btnChave);
    linha(QString(), lblCaracteres);
    linha(QStringLiteral("Perc.Dev%"), edt9);
    linha(QStringLiteral("Motivo"), mmo1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnGravar);
    b->addWidget(btnCancela);
    g->addLayout(b, r, 0, 1, 3);
    g->addWidget(edtId_produto, r + 1, 0);
    g->addWidget(edtcodigo_marca, r + 1, 1);
    connect(btnProduto, &QPushButton::clicked, this, [this] { pesquisaProduto(); });
    connect(btnChave, &QPushButton::clicked, this, [this] { pesquisaChave(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Cancel); });
    // textChanged also fires for setText and clear, so the counter follows a key brought in by the
    // look-up as well as a typed one. A full key shows "44 caracteres".
    connect(edt2, &QLineEdit::textChanged, this, [this](const QString& t) {
        lblCaracteres->setText(t.isEmpty() ? QStringLiteral("0") : QString::number(t.size()) + QStringLiteral(" caracteres"));
    });
}

// Any text other than exactly GARANTIA counts as a return, an empty one included. The type is read
// from the order window's box at each call, not stored here.
bool TfrmDevolucao_Garantia_Insere::devolucao() const { return m_tela.tipoMostrado() != u"GARANTIA"; }

// Quantity, price, key and reason stay as they are; the return percentage goes with the product.
void TfrmDevolucao_Garantia_Insere::limpaProduto()
{
    for (QLineEdit* e : {edtId_produto, edtcodigo_marca, edt1, edtProduto, edtMarca, edt9})
        e->clear();
}

void TfrmDevolucao_Garantia_Insere::FormShow()
{
    const bool dev = devolucao();
    // Disabling matters beyond looks: eventFilter skips the exit checks of the key, percentage and
    // reason while they are disabled, so a warranty isn't asked for them.
    for (QWidget* w : std::initializer_list<QWidget*> {edt2, edt9, mmo1, btnChave})
        w->setEnabled(dev);
    // The starting 0 lies below the minimum of 1 in edt9Exit, so leaving the field unchanged
    // brings up the message.
    if (dev)
        edt9->setText(QStringLiteral("0"));
    edt2->clear();
    // The focus is placed before the look-up starts, because nothing after it chooses a field.
    edt3->setFocus();
    pesquisaProduto();
}

void TfrmDevolucao_Garantia_Insere::pesquisaProduto()
{
    const auto p = registers::produtos::ui::escolheProduto(m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_Produtos")) : nullptr);
    // Giving up the look-up leaves the previous product and price in place.
    if (!p)
        return;
    edtId_produto->setText(QString::number(p->idProduto));
    edtcodigo_marca->setText(QString::number(p->codigoMarca));
    edt1->setText(p->codigoProduto);
    edtProduto->setText(p->descricao);
    edtMarca->setText(p->marca);
    // Choosing a product always replaces the price with its cost, so a price typed earlier is lost
    // when the product is changed.
    edt4->setText(custoProduto(*m_s.conn, p->idProduto).format(u"#####0.00"));
}

void TfrmDevolucao_Garantia_Insere::pesquisaChave()
{
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_NF_Entrada")) : nullptr;
    if (!w) {
        m_s.dialogs->showMessage(S("Esta tela não está disponível nesta versão do sistema."));
        edt2->setFocus();
        return;
    }
    // While open for this item the look-up lists only invoices holding its product, from the warranty's supplier.
    w->setProperty("id_produto", edtId_produto->text().toInt());
    w->setProperty("id_fornecedor", m_tela.cbbFornecedor->currentData().toInt());
    w->exec();
    // Setting an invalid QVariant removes a dynamic property, so this item's product and supplier
    // don't restrict a later use of the same window.
    w->setProperty("id_produto", QVariant());
    w->setProperty("id_fornecedor", QVariant());
    // The invoice under the look-up's cursor, however it was closed; none leaves the key empty.
    QString chave;
    // The look-up is known here only as a QDialog, so its method is found by signature at run
    // time. If it has no such method, chave stays empty.
    if (w->metaObject()->indexOfMethod("valorAtual(QString)") >= 0)
        QMetaObject::invokeMethod(w, "valorAtual", Q_RETURN_ARG(QString, chave), Q_ARG(QString, QStringLiteral("chave")));
    // The result replaces the field even when it is empty, so a key typed before the look-up does
    // not survive it.
    edt2->setText(chave.trimmed());
    edt2->setFocus();
}

bool TfrmDevolucao_Garantia_Insere::eventFilter(QObject* watched, QEvent* event)
{
    // "Perc.Dev%" takes digits, the comma and Backspace; any other typed character is dropped and said.
    if (watched == edt9 && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        // Control characters such as Backspace aren't printable and pass through, as do keys that
        // carry no text.
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && t.at(0) != u',') {
            m_s.dialogs->showMessage(S("Apenas números nesse campo separados por vírgula"));
            return true;
        }
    }
    // An empty key is let go here, but an empty percentage is still checked. Leaving a filled
    // reason saves the item, as it is the last field of a return.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        if (watched == edt2 && edt2->isEnabled() && !edt2->text().isEmpty())
            edt2Exit();
        else if (watched == edt4)
            edt4Exit();
        else if (watched == edt9 && edt9->isEnabled())
            edt9Exit();
        else if (watched == mmo1 && mmo1->isEnabled() && !mmo1->toPlainText().isEmpty())
            btnGravarClick();
    }
    // Focus events go on to the base class even after a check has run; only a refused character is
    // swallowed.
    return BaseWindow::eventFilter(watched, event);
}

void TfrmDevolucao_Garantia_Insere::edt2Exit()
{
    if (!chaveValida(edt2->text())) {
        m_s.dialogs->alert(S("Atenção"), S("A chave é composta por 44 digitos numéricos."));
        edt2->setFocus();
    }
}

void TfrmDevolucao_Garantia_Insere::edt4Exit()
{
    // Left empty, Tab goes on: "Gravar" asks for every field.
    if (edt4->text().trimmed().isEmpty())
        return;
    // The comma is the decimal separator, so "12,5" is read as twelve and a half, while "0" parses
    // but is refused.
    const auto preco = Decimal::tryParse(edt4->text(), QLatin1Char(','));
    if (!preco || !(*preco > Decimal(0))) {
        m_s.dialogs->showMessage(S("Preço precisa ser maior que 0"));
        edt4->setFocus();
        return;
    }
    edt4->setText(preco->format(u"########0.00"));
    // For a warranty the fields after the price are disabled, so leaving a valid price is the end
    // of the entry and saves at once.
    if (!devolucao())
        btnGravarClick();
}

void TfrmDevolucao_Garantia_Insere::edt9Exit()
{
    const auto perc = Decimal::tryParse(edt9->text(), QLatin1Char(','));
    // Both ends are accepted: "1" and "100" pass, "0,5" and "100,5" do not. Text that can't be
    // parsed gets the same message.
    if (!perc || *perc > Decimal(100) || *perc < Decimal(1)) {
        m_s.dialogs->alert(S("Atenção"), S("Percentual de devolução inválido, deve ser entre 1 e 100"));
        edt9->setFocus();
        return;
    }
    edt9->setText(perc->format(u"0.00"));
}

// Reached from the button, from the price of a warranty and from the reason of a return, so it
// can't assume which field was checked last.
void TfrmDevolucao_Garantia_Insere::btnGravarClick()
{
    // It gives up only when the dialog is hidden and the order window isn't editing; either one
    // alone lets the save go on.
    if (!isVisible() && !m_tela.editando())
        return;
    // The values are matched by position, so their order must follow the fields of NovoItem. With
    // no product chosen, both ids become 0.
    NovoItem n {edtId_produto->text().toInt(), edtcodigo_marca->text().toInt(), edt1->text(), edtProduto->text(), edtMarca->text(),
                edt3->text(), edt4->text(), edt2->text(), edt9->text(), mmo1->toPlainText()};
    // The type is read once so that the check and the conversion below work with the same one.
    const bool dev = devolucao();
    const QString erro = confereItem(*m_s.conn, m_tela.atual().idGarantia, dev, n, m_tela.itens());
    // An empty message means the item was accepted. Otherwise the dialog stays open with the
    // entries untouched, ready to be corrected.
    if (!erro.isEmpty()) {
        m_s.dialogs->showMessage(erro);
        return;
    }
    m_tela.acrescentaItem(itemDe(n, dev));
    setModalResult(platform::ui::ModalResult::Ok);
}

} // namespace kiv::purchasing::devolucao::ui
