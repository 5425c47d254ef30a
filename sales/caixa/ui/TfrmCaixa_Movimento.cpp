// The register's opening, its cash entries that are not sales, and its closing.
#include "sales/caixa/ui/TfrmCaixa.h"

#include "platform/db/Connection.h"
#include "platform/ui/RefusedInput.h"
#include "sales/caixa/LancamentosCaixa.h"
#include "sales/caixa/RelatoriosFechamento.h"
#include "sales/caixa/ui/ControlesCaixa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTime>

namespace kiv::sales::caixa::ui {

namespace {

// Opens the register, records the cash entries that are not sales, and prints or closes the day.
// Each window gathers what was typed, checks it in confirma, and leaves the database work to a
// function that returns an error text. The results stay in aberto, gravado and fechado for the
// caller to read after the dialog ends. In the entries window the type chosen drives the rest:
// mudaTipo enables the fields that type uses, and confirma requires input only in enabled ones.
// The services object supplies the password check, messages and look-up windows, and several of
// its callbacks may be absent.
const QString kAlerta = QStringLiteral("Alerta");

QString fmt(const Decimal& v, const char16_t* padrao = u"#,##0.00") { return v.format(padrao); }

} // namespace

// ---- opening

TfrmCaixa_abertura::TfrmCaixa_abertura(ServicosCaixa servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Abertura de Caixa"));
    auto* f = new QFormLayout(this);
    edt1 = campoTexto(this);
    edt1->setEchoMode(QLineEdit::Password);
    edt2 = campoTexto(this);
    edt2->setValidator(new platform::ui::NumberValidator(edt2));
    f->addRow(QStringLiteral("Senha operador"), edt1);
    f->addRow(QStringLiteral("Troco"), edt2);
    auto* l = new QHBoxLayout;
    btn1 = botao(QStringLiteral("Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("&Cancela"), this, [this] {
        if (m_s.confirma(kAlerta, QStringLiteral("Deseja cancelar?")))
            reject();
    });
    l->addWidget(btn1);
    l->addWidget(btnCancela);
    f->addRow(l);
    // An empty field is left empty, so confirma can still tell that nothing was typed.
    connect(edt2, &QLineEdit::editingFinished, this, [this] {
        if (!edt2->text().isEmpty())
            edt2->setText(fmt(valorDigitado(edt2->text())));
    });
    // Qt emits returnPressed before editingFinished, so confirma may read the text as typed,
    // before the handler above has formatted it.
    connect(edt2, &QLineEdit::returnPressed, this, [this] { confirma(); });
}

// Clears the password and the earlier result at each showing, so aberto can only hold a register
// opened in this one.
void TfrmCaixa_abertura::showEvent(QShowEvent* e)
{
    edt1->clear();
    edt2->setText(QStringLiteral("0,00"));
    edt1->setFocus();
    aberto.reset();
    QDialog::showEvent(e);
}

void TfrmCaixa_abertura::keyPressEvent(QKeyEvent* e)
{
    // Esc asks as "&Cancela" does, instead of the dialog's own silent close.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        btnCancela->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Goes from local checks to the database: blank fields, the amount, other instances, the
// registrations, the password, and only then the opening. Each refusal returns with the window
// still open and aberto empty.
void TfrmCaixa_abertura::confirma()
{
    if (edt1->text().isEmpty() || edt2->text().isEmpty()) {
        m_s.alerta(kAlerta, QStringLiteral("Preencha todos os campos"));
        return;
    }
    // Refused before anything is written: read later it would open the register without its change.
    QString troco = edt2->text().trimmed();
    // Dots are thousands marks here and the comma is the decimal one: "1.250,50" becomes
    // "1250,50", which parses.
    troco.remove(QLatin1Char('.'));
    if (!platform::Decimal::tryParse(troco, QLatin1Char(','))) {
        m_s.alerta(kAlerta, QStringLiteral("Valor inválido"));
        return;
    }
    // This check is optional and is skipped when the callback is absent. The password check below
    // is the reverse: without its callback nobody can open the register.
    if (m_s.outraInstancia && m_s.outraInstancia()) {
        m_s.alerta(kAlerta, QStringLiteral("Só é possivel abrir o caixa se tiver apenas um KIV aberto"));
        return;
    }
    const QString cadastro = confereCadastrosAbertura(*m_s.conn);
    if (!cadastro.isEmpty()) {
        m_s.alerta(kAlerta, cadastro);
        return;
    }
    if (!m_s.confereSenha || !m_s.confereSenha(edt1->text())) {
        m_s.alerta(kAlerta, QStringLiteral("Senha inválida"));
        return;
    }
    const auto r = abreCaixa(*m_s.conn, m_s.usuario().idusuario, valorDigitado(edt2->text()));
    if (!r.erro.isEmpty()) {
        m_s.alerta(kAlerta, r.erro);
        return;
    }
    aberto = r.caixa;
    accept();
}

// ---- cash entries

TfrmCaixa_Lancamentos::TfrmCaixa_Lancamentos(ServicosCaixa servicos, Caixa caixa, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_caixa(caixa)
{
    setWindowTitle(QStringLiteral("Lançamentos de caixa"));
    auto* f = new QFormLayout(this);
    cbbTipo = new QComboBox(this);
    cbbTipo->addItems(tiposLancamento());
    edt1 = campoTexto(this);
    cbbModalidade = new QComboBox(this);
    cbbPlano = new QComboBox(this);
    cbbFornecedor = new QComboBox(this);
    cbbCliente = new QComboBox(this);
    edtTroco = campoTexto(this);
    edt3 = campoTexto(this);
    edt2 = campoTexto(this);
    auto& c = *m_s.conn;
    // Only active modalities, suppliers and customers are offered; the account plan is listed
    // whole.
    carregaCodigos(cbbModalidade, c, QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"));
    carregaCodigos(cbbPlano, c, QStringLiteral("select codigo, descricao from planocontadespesa order by descricao"));
    carregaCodigos(cbbFornecedor, c, QStringLiteral("select codigo, fantasia from fornecedores where ativo = 'SIM' order by fantasia"));
    carregaCodigos(cbbCliente, c, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
    // Each look-up with its button: the search or register window, and the record chosen there.
    const auto comBotao = [this](QWidget* campo, QPushButton*& botaoCampo, const std::function<void()>& acao) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(campo, 1);
        botaoCampo = botao(QStringLiteral("..."), this, acao);
        linha->addWidget(botaoCampo);
        return linha;
    };
    // A record that is not in the list, such as an inactive one, leaves the present choice alone.
    // The ids are compared as text because that is the form searched for in the combo.
    const auto escolhe = [this](QComboBox* combo, std::optional<int> id) {
        if (id && combo->findData(QString::number(*id)) >= 0)
            combo->setCurrentIndex(combo->findData(QString::number(*id)));
    };
    // A register may add or change rows: the list is read again and its choice kept.
    const auto cadastro = [this](QComboBox* combo, const QString& classe, const QString& sql) {
        if (!m_s.abreJanela)
            return;
        const QVariant atual = combo->currentData();
        m_s.abreJanela(classe);
        carregaCodigos(combo, *m_s.conn, sql);
        // The rows may have moved, so the choice is found again by its code and not by its
        // position. If it is no longer listed, findData gives -1, and confirma then asks for the
        // field.
        combo->setCurrentIndex(combo->findData(atual));
    };
    f->addRow(QStringLiteral("Tipo"), cbbTipo);
    f->addRow(QStringLiteral("Valor"), edt1);
    f->addRow(QStringLiteral("Modalidade"), comBotao(cbbModalidade, btnModalidade, [cadastro, this] {
        cadastro(cbbModalidade, QStringLiteral("TfrmCad_Modalidade_Pagamento"),
                 QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"));
    }));
    f->addRow(QStringLiteral("Plano de contas"), comBotao(cbbPlano, btnPlano, [cadastro, this] {
        cadastro(cbbPlano, QStringLiteral("TfrmCad_Plano_Conta_Despesa"),
                 QStringLiteral("select codigo, descricao from planocontadespesa order by descricao"));
    }));
    f->addRow(QStringLiteral("Fornecedor"), comBotao(cbbFornecedor, btnFornecedor, [escolhe, this] {
        if (m_s.consultaFornecedor)
            escolhe(cbbFornecedor, m_s.consultaFornecedor(this));
    }));
    f->addRow(QStringLiteral("Cliente"), comBotao(cbbCliente, btnCliente, [escolhe, this] {
        if (m_s.consultaCliente)
            escolhe(cbbCliente, m_s.consultaCliente(this));
    }));
    f->addRow(QStringLiteral("Troco"), edtTroco);
    f->addRow(QStringLiteral("Número Pedido"), comBotao(edt3, btnPedido, [this] {
        if (!m_s.consultaPedidos)
            return;
        if (const auto n = m_s.consultaPedidos(this)) {
            edt3->setText(QString::number(*n));
            // setText does not emit editingFinished, so it is emitted by hand; without it an order
            // picked in the search would not bring its amount.
            Q_EMIT edt3->editingFinished();
        }
    }));
    f->addRow(QStringLiteral("Historico"), edt2);
    auto* l = new QHBoxLayout;
    btnSalvar = botao(QStringLiteral("&Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("&Cancela"), this, [this] {
        if (m_s.confirma(kAlerta, QStringLiteral("Deseja fechar esta tela?")))
            reject();
    });
    l->addWidget(btnSalvar);
    l->addWidget(btnCancela);
    f->addRow(l);
    connect(cbbTipo, &QComboBox::currentIndexChanged, this, [this] { mudaTipo(); });
    connect(edt1, &QLineEdit::editingFinished, this, [this] { edt1->setText(fmt(valorDigitado(edt1->text()), u"###,##0.00")); });
    // An empty change field stays empty, unlike a typed 0, so confirma can refuse it for the types
    // that need one.
    connect(edtTroco, &QLineEdit::editingFinished, this, [this] {
        if (!edtTroco->text().isEmpty())
            edtTroco->setText(fmt(valorDigitado(edtTroco->text()), u"###0.00"));
    });
    connect(edt2, &QLineEdit::returnPressed, this, [this] { confirma(); });
    // A reversal takes the order typed in and the amount of its sale.
    connect(edt3, &QLineEdit::editingFinished, this, [this] {
        // Order numbers matter only to a reversal. Clearing the field also passes here and must
        // not start a look-up.
        if (cbbTipo->currentText() != kEstorno || edt3->text().isEmpty())
            return;
        const PedidoEstorno p = pedidoDoEstorno(*m_s.conn, edt3->text().toInt());
        if (!p.erro.isEmpty()) {
            m_s.alerta(kAlerta, p.erro);
            edt3->clear();
            return;
        }
        // The amount field is disabled for a reversal, so this is where its value comes from. With
        // no amount found it is left blank, and confirma refuses it as not above zero.
        edt1->setText(p.valor ? fmt(*p.valor) : QString());
    });
    // The list was filled before the signal was connected, so the first type has to be applied by
    // hand. It comes last because it touches nearly every field built above.
    mudaTipo();
}

// Clears the amounts and the order number, then enables what the type needs. A withdrawal opens
// modality, account plan and supplier; a receipt opens modality, customer and change; a reversal
// leaves just the order number and the history. A new type must be placed in these conditions, or
// it gets only amount, modality and history.
void TfrmCaixa_Lancamentos::mudaTipo()
{
    const QString t = cbbTipo->currentText();
    edt1->clear();
    edt3->clear();
    edtTroco->clear();
    const bool estorno = t == kEstorno;
    cbbModalidade->setEnabled(!estorno);
    cbbPlano->setEnabled(t == kRetirada || t == kRetorno);
    cbbFornecedor->setEnabled(t == kRetirada);
    cbbCliente->setEnabled(t == kRecebimento || t == kCrCliente);
    edtTroco->setEnabled(t == kRecebimento || t == kCrCliente);
    edt3->setEnabled(estorno);
    btnModalidade->setEnabled(cbbModalidade->isEnabled());
    btnPlano->setEnabled(cbbPlano->isEnabled());
    btnFornecedor->setEnabled(cbbFornecedor->isEnabled());
    btnCliente->setEnabled(cbbCliente->isEnabled());
    btnPedido->setEnabled(estorno);
    edt1->setEnabled(!estorno);
    // Replaces whatever history was typed, so the type should be chosen first.
    edt2->setText(historicoPadrao(t));
}

// Checks the fields, asks for confirmation, then builds the entry and saves it. The checks come
// before the question, so the operator is not asked about an entry that would be refused.
void TfrmCaixa_Lancamentos::confirma()
{
    // A disabled field never counts as missing. The supplier is not in the list below, so a
    // withdrawal may be saved without one.
    const auto vazio = [](QWidget* w, bool preenchido) { return w->isEnabled() && !preenchido; };
    if (vazio(edt1, !edt1->text().isEmpty()) || vazio(edt2, !edt2->text().isEmpty()) || vazio(edtTroco, !edtTroco->text().isEmpty())
        || vazio(edt3, !edt3->text().isEmpty()) || vazio(cbbModalidade, cbbModalidade->currentIndex() >= 0)
        || vazio(cbbPlano, cbbPlano->currentIndex() >= 0) || vazio(cbbCliente, cbbCliente->currentIndex() >= 0)) {
        m_s.alerta(kAlerta, QStringLiteral("Preencha os campos solicitados"));
        return;
    }
    Lancamento l;
    l.tipo = cbbTipo->currentText();
    l.valor = valorDigitado(edt1->text());
    if (l.valor <= Decimal()) {
        m_s.alerta(kAlerta, QStringLiteral("Valor precisa ser maior que zero"));
        return;
    }
    l.numPedido = edt3->text().toInt();
    if (l.tipo == kEstorno) {
        // Checked again although the look-up accepted the order, because its state may have
        // changed since the number was typed.
        const QString erro = confereEstorno(*m_s.conn, l.numPedido);
        if (!erro.isEmpty()) {
            m_s.alerta(kAlerta, erro);
            return;
        }
    }
    if (!m_s.confirma(kAlerta, QStringLiteral("Deseja gravar?")))
        return;
    l.idModalidade = cbbModalidade->currentData().toInt();
    l.planoConta = cbbPlano->currentData().toString();
    // mudaTipo disables this combo but keeps its choice; without the test, a supplier picked for a
    // withdrawal would go along with an entry of another type.
    l.idFornecedor = cbbFornecedor->isEnabled() ? cbbFornecedor->currentData().toInt() : 0;
    l.idCliente = cbbCliente->currentData().toInt();
    l.troco = valorDigitado(edtTroco->text());
    l.obs = edt2->text();
    l.hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // m_marca is a member and not a local because it must outlive this call: a save in doubt is
    // settled by the next press, which passes the same mark.
    const auto r = gravaLancamento(*m_s.conn, m_caixa, m_s.usuario().idusuario, l, &m_marca);
    if (!r.erro.isEmpty())
        m_s.alerta(QStringLiteral("alerta"), r.erro);
    // An entry whose save is in doubt stays typed: the next press asks the server first.
    if (r.incerto)
        return;
    gravado = r.idCaixa;
    accept();
}

// ---- closing

TfrmCaixa_Fecha::TfrmCaixa_Fecha(ServicosCaixa servicos, Caixa caixa, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_caixa(caixa)
{
    setWindowTitle(QStringLiteral("Fechamento de caixa"));
    auto* f = new QFormLayout(this);
    edt1 = campoTexto(this);
    edt1->setEchoMode(QLineEdit::Password);
    Edit1 = campoTexto(this, true);
    // The register's own date, which may not be today's when it was left open overnight.
    Edit1->setText(caixa.data.toString(QStringLiteral("dd/MM/yyyy")));
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("PREVIA"), QStringLiteral("FECHAMENTO")});
    cbbModelo = new QComboBox(this);
    cbbModelo->addItems({QStringLiteral("RESUMIDO"), QStringLiteral("COMPLETO")});
    f->addRow(QStringLiteral("Senha operador"), edt1);
    f->addRow(QStringLiteral("Data"), Edit1);
    f->addRow(QStringLiteral("Tipo"), cbb1);
    f->addRow(QStringLiteral("Modelo"), cbbModelo);
    // Read once while the window is built, so the totals shown are those of that moment.
    const auto somas = totaisPorTipo(*m_s.conn, caixa);
    // Pairs each label with the entry type it sums. The order here is both the order on screen and
    // the order in totals.
    const std::pair<const char*, QString> caixas[] = {
        {"Troco de Inicio", kAbertura}, {"Total de Vendas", kVenda}, {"Total Retiradas", kRetirada},
        {"Total Retorno", kRetorno},   {"Total Extornos", kEstorno}, {"Recebimentos", kRecebimento},
        {"Reforço", kReforco},         {"Cr de Cliente", kCrCliente},
    };
    for (const auto& [rotulo, tipo] : caixas) {
        auto* e = campoTexto(this, true);
        // A type without entries has no sum in the map, and value() then gives the default
        // Decimal, shown as zero.
        e->setText(fmt(somas.value(tipo)));
        e->setAlignment(Qt::AlignRight);
        f->addRow(QString::fromUtf8(rotulo), e);
        totais << e;
    }
    auto* l = new QHBoxLayout;
    btn1 = botao(QStringLiteral("Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("&Cancela"), this, [this] { reject(); });
    l->addWidget(btn1);
    l->addWidget(btnCancela);
    f->addRow(l);
    connect(edt1, &QLineEdit::returnPressed, this, [this] { confirma(); });
    cbb1->setFocus();
}

// Asks for the password even for a preview, but the check for other instances and the question
// apply only to a real closing.
void TfrmCaixa_Fecha::confirma()
{
    if (!m_s.confereSenha || !m_s.confereSenha(edt1->text())) {
        m_s.alerta(kAlerta, QStringLiteral("Senha inválida"));
        return;
    }
    const bool fechar = cbb1->currentText() != QLatin1String("PREVIA");
    if (fechar) {
        if (m_s.outraInstancia && m_s.outraInstancia()) {
            m_s.alerta(kAlerta, QStringLiteral("Só é possivel fechar o caixa se tiver apenas um KIV aberto"));
            return;
        }
        if (!m_s.confirma(kAlerta, QStringLiteral("Deseja realmente fechar o caixa?")))
            return;
    }
    ContextoRelatorio ctx {m_s.usuario().nome, QDate::currentDate()};
    // Both models receive fechar, and there is no separate closing call here: the function that
    // builds the report also gets the order to close. A change to one model must keep that flag in
    // the other.
    const auto r = cbbModelo->currentText() == QLatin1String("COMPLETO") ? imprimeConsistenciaCaixa(*m_s.conn, m_caixa.idCaixa, fechar, ctx)
                                                                          : imprimeFechamentoCaixa(*m_s.conn, m_caixa.idCaixa, fechar, ctx);
    if (!r.erro.isEmpty()) {
        m_s.alerta(kAlerta, r.erro);
        return;
    }
    // The dialog is accepted after a preview too, so the caller has to read fechado to know
    // whether the register was closed.
    fechado = fechar;
    // Shown only after the call has succeeded and fechado is set, so without a viewer the closing
    // still counts.
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(r.linhas, this);
    accept();
}

} // namespace kiv::sales::caixa::ui
