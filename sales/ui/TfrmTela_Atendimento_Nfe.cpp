/*
 * Lets the user complete the NF-e of an order and hands it to geraNfePedido(). abre() must come
 * first: it copies the invoice and the open cash registers into the dialog, loads the lists and
 * fills the fields. "Gerar" then has leTela() write the fields back into that same copy before the
 * invoice is generated. A refusal is shown and leaves the dialog open for correction; it closes as
 * accepted only when the result is authorised. The lists can be reloaded midway, after a carrier
 * or message look-up, without losing what is selected in the others.
 */
#include "sales/ui/TfrmTela_Atendimento_Nfe.h"

#include "platform/db/Connection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>

namespace kiv::sales::ui {

using platform::db::Params;
using platform::db::Repeat;

namespace {

// Refills a combo from a query whose first column is the numeric code, kept as item data, and
// whose second is the text shown. The selection is restored by code, not by row, because a reload
// can shift the rows. With vazio, row 0 is a blank entry with code 0.
void enche(Connection& conn, QComboBox* c, const QString& sql, bool vazio)
{
    // Must be read before clear(), which drops the selection together with the items.
    const QVariant atual = c->currentData();
    c->clear();
    if (vazio)
        c->addItem(QString(), 0);
    const auto r = conn.exec(sql, Params(), Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        c->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
    // On the first load, or when the old code is gone, findData() gives -1 and row 0 is taken: the
    // blank entry if there is one, otherwise the first row of the query.
    c->setCurrentIndex(std::max(0, static_cast<int>(c->findData(atual))));
}

// Selects by code and falls back to row 0 when the code is not listed, so the list has to be
// loaded before this is called.
void escolhe(QComboBox* c, int codigo) { c->setCurrentIndex(std::max(0, static_cast<int>(c->findData(codigo)))); }

QLineEdit* caixaTexto(QWidget* pai, QFormLayout* form, const QString& rotulo)
{
    auto* e = new QLineEdit(pai);
    form->addRow(rotulo, e);
    return e;
}

} // namespace

// Builds the form and its connections only. The lists read from the database and the cash
// registers stay empty until abre() runs.
TfrmTela_Atendimento_Nfe::TfrmTela_Atendimento_Nfe(Connection& conn, Servicos servicos, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmTela_Atendimento_Nfe"));
    setWindowTitle(QStringLiteral("Geração NFe"));
    auto* form = new QFormLayout(this);
    edtQvol = caixaTexto(this, form, QStringLiteral("Qtde Volumes"));
    edtEsp = caixaTexto(this, form, QStringLiteral("Espécie"));
    edtNvol = caixaTexto(this, form, QStringLiteral("Num Volumes"));
    edtPesol = caixaTexto(this, form, QStringLiteral("Peso Liquido"));
    edtPesob = caixaTexto(this, form, QStringLiteral("Peso Bruto"));
    edtMarca = caixaTexto(this, form, QStringLiteral("Marca"));
    auto* linhaTransp = new QHBoxLayout;
    cbbTransportadora = new QComboBox(this);
    btnTransportadora = new QPushButton(QStringLiteral("..."), this);
    linhaTransp->addWidget(cbbTransportadora, 1);
    linhaTransp->addWidget(btnTransportadora);
    form->addRow(QStringLiteral("Transportadora"), linhaTransp);
    cbbIndPres = new QComboBox(this);
    cbbIndPres->addItems(indicadoresPresenca());
    form->addRow(QStringLiteral("Ind. Presença"), cbbIndPres);
    cbbModFrete = new QComboBox(this);
    cbbModFrete->addItems(modalidadesFrete());
    form->addRow(QStringLiteral("Mod Frete"), cbbModFrete);
    edtUfVeiculo = caixaTexto(this, form, QStringLiteral("UF Veículo"));
    edtUfVeiculo->setMaxLength(2);
    edtPlaca = caixaTexto(this, form, QStringLiteral("Placa"));
    edtPlaca->setMaxLength(8);
    // Keeps both fields in capitals while the user types. textEdited is not emitted by setText(),
    // so the handler does not call itself.
    for (QLineEdit* e : {edtUfVeiculo, edtPlaca})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                // setText() moves the cursor to the end, so the position is saved and put back.
                // Typing "b" between the letters of "AC" gives "ABC" with the cursor still after
                // the B.
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    edtFrete = caixaTexto(this, form, QStringLiteral("Frete"));
    cbbCondicao = new QComboBox(this);
    form->addRow(QStringLiteral("Condição de Pgto."), cbbCondicao);
    cbbModalidade = new QComboBox(this);
    form->addRow(QStringLiteral("Modalidade de Pgto."), cbbModalidade);
    mmoMensagem = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("Mensagem"), mmoMensagem);
    auto* linhaMsg = new QHBoxLayout;
    cbbMensagemEspecial = new QComboBox(this);
    btnMensagem = new QPushButton(QStringLiteral("..."), this);
    linhaMsg->addWidget(cbbMensagemEspecial, 1);
    linhaMsg->addWidget(btnMensagem);
    form->addRow(QStringLiteral("Mensagem especial"), linhaMsg);
    cbbCaixa = new QComboBox(this);
    form->addRow(QStringLiteral("Caixa"), cbbCaixa);
    auto* botoes = new QHBoxLayout;
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnCancelar);
    form->addRow(botoes);

    // Choosing the no-transport mode clears the carrier by going to row 0, the blank entry that
    // carregaListas() asks for. It is connected after the modes were added, so filling that combo
    // does not trigger it.
    connect(cbbModFrete, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (t == semTransporte)
            cbbTransportadora->setCurrentIndex(0);
    });
    connect(btnTransportadora, &QPushButton::clicked, this, [this] {
        if (!m_servicos.consultaTransportadora)
            return;
        // Code 0 means nothing was chosen. Otherwise the lists are reloaded first, so that a
        // carrier registered during the look-up is there to be selected.
        if (const int c = m_servicos.consultaTransportadora(this); c != 0) {
            carregaListas();
            escolhe(cbbTransportadora, c);
        }
    });
    connect(btnMensagem, &QPushButton::clicked, this, [this] {
        if (!m_servicos.cadastroMensagem)
            return;
        // Works like the carrier look-up: reload, then select the returned message.
        if (const int c = m_servicos.cadastroMensagem(this); c != 0) {
            carregaListas();
            escolhe(cbbMensagemEspecial, c);
        }
    });
    connect(btnGerar, &QPushButton::clicked, this, [this] { gerar(); });
    // Cancelling abandons the row: nothing of it was stored unless "Gerar" ran.
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Reloads the four database lists, keeping each selection where its code still exists. Payment
// terms and methods list active entries only and have no blank row, so a code that is not found
// lands on the first one; carrier and message are optional and fall back to blank.
void TfrmTela_Atendimento_Nfe::carregaListas()
{
    enche(m_conn, cbbCondicao,
          QStringLiteral("select codigo, descricao from condicaopag where ativo = 'SIM' order by descricao"), false);
    enche(m_conn, cbbModalidade,
          QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"), false);
    enche(m_conn, cbbTransportadora,
          QStringLiteral("select codigo, razao_social from transportadoras order by razao_social"), true);
    enche(m_conn, cbbMensagemEspecial, QStringLiteral("select codigo, nome from msg_nota_fiscal order by nome"), true);
}

// Starts the dialog on a new invoice, replacing whatever an earlier call left in the fields. The
// copy in m_nota also carries any values that have no field on the form through to gerar().
void TfrmTela_Atendimento_Nfe::abre(const NotaSaidaPedido& nota, const QList<CaixaAberto>& caixas)
{
    m_nota = nota;
    m_caixas = caixas;
    // Has to precede the escolhe() calls, which can only find codes that are already in the lists.
    carregaListas();
    edtQvol->setText(QString::number(nota.qvol));
    edtEsp->setText(nota.esp);
    edtNvol->setText(nota.nvol);
    // Shown with a decimal comma because leTela() drops dots as thousands separators: 12.5 has to
    // appear as 12,5, since "12.5" would be read back as 125.
    edtPesol->setText(nota.pesol.toString(QLatin1Char(',')));
    edtPesob->setText(nota.pesob.toString(QLatin1Char(',')));
    edtMarca->setText(nota.marca);
    cbbIndPres->setCurrentText(nota.indpres);
    // Set before the carrier, because a change to the no-transport mode resets that combo; in this
    // order the invoice's own carrier is what ends up selected.
    cbbModFrete->setCurrentText(nota.modfrete);
    escolhe(cbbTransportadora, nota.id_transportadora);
    edtUfVeiculo->setText(nota.uf_veiculo);
    edtPlaca->setText(nota.placa);
    edtFrete->setText(nota.vfrete.toString(QLatin1Char(',')));
    escolhe(cbbCondicao, nota.id_condicao_pagamento);
    escolhe(cbbModalidade, nota.id_modalidade_pagamento);
    mmoMensagem->setPlainText(nota.infCpl);
    escolhe(cbbMensagemEspecial, nota.id_mensagem_especial);
    cbbCaixa->clear();
    // The blank row stands for no cash register and shifts the others by one against m_caixas,
    // which gerar() takes into account.
    cbbCaixa->addItem(QString());
    for (const CaixaAberto& c : caixas)
        cbbCaixa->addItem(c.nome);
    cbbModalidade->setFocus();
}

// Copies the form into m_nota, overwriting just the fields that have a widget. Bad input is not
// reported: a quantity that is not a number becomes 0, and an unreadable weight or freight becomes
// a default Decimal.
void TfrmTela_Atendimento_Nfe::leTela()
{
    auto dec = [](const QLineEdit* e) {
        QString t = e->text().trimmed();
        // Dots go first and the comma becomes the point afterwards; the other way round the
        // decimal point would be removed too. "1.234,50" turns into "1234,50" and then "1234.50".
        t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        return Decimal::tryParse(t).value_or(Decimal());
    };
    m_nota.qvol = edtQvol->text().trimmed().toInt();
    m_nota.esp = edtEsp->text().trimmed();
    m_nota.nvol = edtNvol->text().trimmed();
    m_nota.pesol = dec(edtPesol);
    m_nota.pesob = dec(edtPesob);
    m_nota.marca = edtMarca->text().trimmed();
    m_nota.id_transportadora = cbbTransportadora->currentData().toInt();
    m_nota.indpres = cbbIndPres->currentText();
    m_nota.modfrete = cbbModFrete->currentText();
    m_nota.uf_veiculo = edtUfVeiculo->text().trimmed().toUpper();
    m_nota.placa = edtPlaca->text().trimmed().toUpper();
    m_nota.vfrete = dec(edtFrete);
    m_nota.id_condicao_pagamento = cbbCondicao->currentData().toInt();
    m_nota.id_modalidade_pagamento = cbbModalidade->currentData().toInt();
    m_nota.infCpl = mmoMensagem->toPlainText();
    m_nota.id_mensagem_especial = cbbMensagemEspecial->currentData().toInt();
}

// Generates the invoice from what is on the screen. The dialog stays open unless the result is
// authorised, so the user can correct the fields and press the button again.
void TfrmTela_Atendimento_Nfe::gerar()
{
    // Both services are dereferenced in the call below, so without either one the button does
    // nothing.
    if (!m_servicos.faturamento || !m_servicos.boletos)
        return;
    leTela();
    std::optional<CaixaAberto> caixa;
    // Row 0 is the blank entry, so row 2 means m_caixas[1]. The blank row gives -1 and leaves
    // caixa empty, which tells geraNfePedido() that no register was chosen.
    if (const int i = cbbCaixa->currentIndex() - 1; i >= 0 && i < m_caixas.size())
        caixa = m_caixas[i];
    const auto g = geraNfePedido(m_conn, m_nota, caixa, m_servicos.caixa, m_servicos.idUsuario, QTime::currentTime(),
                                 *m_servicos.faturamento, *m_servicos.boletos);
    if (g.recusa) {
        if (m_servicos.alerta)
            m_servicos.alerta(g.recusa->titulo, g.recusa->mensagem);
        return;
    }
    if (g.autorizada)
        accept();
}

} // namespace kiv::sales::ui
