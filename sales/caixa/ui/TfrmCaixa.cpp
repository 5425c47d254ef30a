#include "sales/caixa/ui/TfrmCaixa.h"

#include "platform/db/Connection.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/ui/ControlesCaixa.h"
#include "sales/caixa/LancamentosCaixa.h"
#include "sales/caixa/RelatoriosFechamento.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "sales/caixa/Vales.h"
#include "shell/Valores.h"

#include <utility>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QEventLoop>
#include <QStatusBar>
#include <QTimer>
#include <QTime>
#include <QVBoxLayout>

namespace kiv::sales::caixa::ui {

namespace {

const QString kAlerta = QStringLiteral("Alerta");

QString fmt(const Decimal& v, const char16_t* padrao = u"#,##0.00") { return v.format(padrao); }

// id and description rows of a query, for a combo box.
void carregaCombo(QComboBox* combo, platform::db::Connection& conn, const QString& sql)
{
    combo->clear();
    const auto r = conn.exec(sql, {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        combo->addItem(r.text(i, 1).trimmed(), r.text(i, 0).trimmed());
    combo->setCurrentIndex(-1);
}

QLineEdit* caixaTexto(QWidget* pai, bool leitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(leitura);
    return e;
}

} // namespace

// ---- opening

TfrmCaixa_abertura::TfrmCaixa_abertura(ServicosCaixa servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Abertura de Caixa"));
    auto* f = new QFormLayout(this);
    edt1 = caixaTexto(this);
    edt1->setEchoMode(QLineEdit::Password);
    edt2 = caixaTexto(this);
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
    connect(edt2, &QLineEdit::editingFinished, this, [this] {
        if (!edt2->text().isEmpty())
            edt2->setText(fmt(valorDigitado(edt2->text())));
    });
    connect(edt2, &QLineEdit::returnPressed, this, [this] { confirma(); });
}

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

void TfrmCaixa_abertura::confirma()
{
    if (edt1->text().isEmpty() || edt2->text().isEmpty()) {
        m_s.alerta(kAlerta, QStringLiteral("Preencha todos os campos"));
        return;
    }
    // Refused before anything is written: read later it would open the register without its change.
    QString troco = edt2->text().trimmed();
    troco.remove(QLatin1Char('.'));
    if (!platform::Decimal::tryParse(troco, QLatin1Char(','))) {
        m_s.alerta(kAlerta, QStringLiteral("Valor inválido"));
        return;
    }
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
    edt1 = caixaTexto(this);
    cbbModalidade = new QComboBox(this);
    cbbPlano = new QComboBox(this);
    cbbFornecedor = new QComboBox(this);
    cbbCliente = new QComboBox(this);
    edtTroco = caixaTexto(this);
    edt3 = caixaTexto(this);
    edt2 = caixaTexto(this);
    auto& c = *m_s.conn;
    carregaCombo(cbbModalidade, c, QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"));
    carregaCombo(cbbPlano, c, QStringLiteral("select codigo, descricao from planocontadespesa order by descricao"));
    carregaCombo(cbbFornecedor, c, QStringLiteral("select codigo, fantasia from fornecedores where ativo = 'SIM' order by fantasia"));
    carregaCombo(cbbCliente, c, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
    // Each look-up with its button: the search or register window, and the record chosen there.
    const auto comBotao = [this](QWidget* campo, QPushButton*& botaoCampo, const std::function<void()>& acao) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(campo, 1);
        botaoCampo = botao(QStringLiteral("..."), this, acao);
        linha->addWidget(botaoCampo);
        return linha;
    };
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
        carregaCombo(combo, *m_s.conn, sql);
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
    connect(edtTroco, &QLineEdit::editingFinished, this, [this] {
        if (!edtTroco->text().isEmpty())
            edtTroco->setText(fmt(valorDigitado(edtTroco->text()), u"###0.00"));
    });
    connect(edt2, &QLineEdit::returnPressed, this, [this] { confirma(); });
    // A reversal takes the order typed in and the amount of its sale.
    connect(edt3, &QLineEdit::editingFinished, this, [this] {
        if (cbbTipo->currentText() != kEstorno || edt3->text().isEmpty())
            return;
        const int n = edt3->text().toInt();
        const auto atendido = m_s.conn->selectValue(
            QStringLiteral("select num_pedido from pedidos where num_pedido = :n and trim(situacao) = 'ATENDIDO'"), {{QStringLiteral("n"), n}});
        if (atendido.isNull()) {
            m_s.alerta(kAlerta, QStringLiteral("Pedido não atendido não pode ser recuperado"));
            edt3->clear();
            return;
        }
        const auto total = m_s.conn->selectValue(QStringLiteral("select total from caixa where num_pedido = :n order by id_caixa limit 1"),
                                                 {{QStringLiteral("n"), n}});
        edt1->setText(total.isNull() ? QString() : fmt(Decimal::parse(total.toString())));
    });
    mudaTipo();
}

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
    edt2->setText(historicoPadrao(t));
}

void TfrmCaixa_Lancamentos::confirma()
{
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
    l.idFornecedor = cbbFornecedor->isEnabled() ? cbbFornecedor->currentData().toInt() : 0;
    l.idCliente = cbbCliente->currentData().toInt();
    l.troco = valorDigitado(edtTroco->text());
    l.obs = edt2->text();
    l.hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const auto r = gravaLancamento(*m_s.conn, m_caixa, m_s.usuario().idusuario, l);
    if (!r.erro.isEmpty())
        m_s.alerta(QStringLiteral("alerta"), r.erro);
    gravado = r.idCaixa;
    accept();
}

// ---- closing

TfrmCaixa_Fecha::TfrmCaixa_Fecha(ServicosCaixa servicos, Caixa caixa, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_caixa(caixa)
{
    setWindowTitle(QStringLiteral("Fechamento de caixa"));
    auto* f = new QFormLayout(this);
    edt1 = caixaTexto(this);
    edt1->setEchoMode(QLineEdit::Password);
    Edit1 = caixaTexto(this, true);
    Edit1->setText(caixa.data.toString(QStringLiteral("dd/MM/yyyy")));
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("PREVIA"), QStringLiteral("FECHAMENTO")});
    cbbModelo = new QComboBox(this);
    cbbModelo->addItems({QStringLiteral("RESUMIDO"), QStringLiteral("COMPLETO")});
    f->addRow(QStringLiteral("Senha operador"), edt1);
    f->addRow(QStringLiteral("Data"), Edit1);
    f->addRow(QStringLiteral("Tipo"), cbb1);
    f->addRow(QStringLiteral("Modelo"), cbbModelo);
    const auto somas = totaisPorTipo(*m_s.conn, caixa);
    const std::pair<const char*, QString> caixas[] = {
        {"Troco de Inicio", kAbertura}, {"Total de Vendas", kVenda}, {"Total Retiradas", kRetirada},
        {"Total Retorno", kRetorno},   {"Total Extornos", kEstorno}, {"Recebimentos", kRecebimento},
        {"Reforço", kReforco},         {"Cr de Cliente", kCrCliente},
    };
    for (const auto& [rotulo, tipo] : caixas) {
        auto* e = caixaTexto(this, true);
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
    const auto r = cbbModelo->currentText() == QLatin1String("COMPLETO") ? imprimeConsistenciaCaixa(*m_s.conn, m_caixa.idCaixa, fechar, ctx)
                                                                          : imprimeFechamentoCaixa(*m_s.conn, m_caixa.idCaixa, fechar, ctx);
    if (!r.erro.isEmpty()) {
        m_s.alerta(kAlerta, r.erro);
        return;
    }
    fechado = fechar;
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(r.linhas, this);
    accept();
}

// ---- recording

TfrmCaixa_Grava::TfrmCaixa_Grava(ServicosCaixa servicos, VendaCaixa& venda, PedidoCaixa pedido, bool conectado, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_venda(venda), m_pedido(std::move(pedido)), m_conectado(conectado)
{
    aguarda = [](int ms) {
        QEventLoop espera;
        QTimer::singleShot(ms, &espera, &QEventLoop::quit);
        espera.exec();
    };
    setWindowTitle(QStringLiteral("Gravar Caixa"));
    auto* f = new QFormLayout(this);
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("Não se aplica"), QStringLiteral("Operação presencial"),
                    QStringLiteral("Operação não presencial, pela Internet"), QStringLiteral("Operação não presencial, Teleatendimento"),
                    QStringLiteral("NFC-e em operação com entrega a domicílio"), QStringLiteral("Operação presencial, fora do estabelecimento"),
                    QStringLiteral("Operação não presencial, outros")});
    cbb1->setCurrentIndex(1);
    edt1 = caixaTexto(this);
    edt1->setText(m_pedido.documento);
    f->addRow(QStringLiteral("Ind. Presença"), cbb1);
    f->addRow(QStringLiteral("CPF/ CNPJ"), edt1);
    const std::pair<const char*, Decimal> valores[] = {{"Total Pedido", venda.totalPedido}, {"Desconto", venda.desconto},
                                                       {"Total Líquido", venda.totalLiquido}, {"Total Parcial", venda.totalParcial},
                                                       {"Troco", venda.troco}};
    for (const auto& [rotulo, v] : valores) {
        auto* e = caixaTexto(this, true);
        e->setText(fmt(v));
        e->setAlignment(Qt::AlignRight);
        f->addRow(QString::fromUtf8(rotulo), e);
    }
    lblMsg = new QLabel(QStringLiteral("Deseja realmente gravar?"), this);
    f->addRow(lblMsg);
    auto* l = new QHBoxLayout;
    btn1 = botao(QStringLiteral("Gravar"), this, [this] { grava(); });
    btn2 = botao(QStringLiteral("Cancelar"), this, [this] { reject(); });
    l->addWidget(btn1);
    l->addWidget(btn2);
    f->addRow(l);
}

void TfrmCaixa_Grava::grava()
{
    QString doc = edt1->text().trimmed();
    if (doc.contains(QLatin1String("000000")))
        doc.clear();
    edt1->setText(doc);
    if (cbb1->currentIndex() != 1) {
        if (doc.isEmpty()) {
            m_s.alerta(kAlerta, QStringLiteral("Esta venda exige CFP/ CNPJ"));
            return;
        }
        const auto achado = m_s.conn->selectValue(doc.size() == 11 ? QStringLiteral("select id_cliente from clientes where cpf = :d")
                                                                    : QStringLiteral("select id_cliente from clientes where cgc = :d"),
                                                  {{QStringLiteral("d"), doc}});
        if (achado.isNull()) {
            m_s.alerta(kAlerta, QStringLiteral("Este cliente precisa estar no cadastro de clientes"));
            return;
        }
    }
    btn1->setEnabled(false);
    btn2->setEnabled(false);
    lblMsg->setText(QStringLiteral("Aguarde..."));
    const auto paraDeNovo = [this] {
        btn1->setEnabled(true);
        btn2->setEnabled(true);
        lblMsg->setText(QStringLiteral("Deseja realmente gravar?"));
    };
    bool okGravar = true;
    // The cheques are typed before anything is charged or written; a line keeps its cheques for a retry.
    for (auto& linha : m_venda.linhas) {
        if (!linha.cheques.isEmpty()
            || m_s.conn->selectValue(QStringLiteral("select coalesce(cheque, '') from modalidadepag where codigo = :c"),
                                     {{QStringLiteral("c"), linha.idModalidade}})
                       .toString()
                       .trimmed()
                   != QLatin1String("SIM"))
            continue;
        m_s.alerta(kAlerta, QStringLiteral("A modalidade de pagamento escolhida exige o cadastro do cheque que será utilizado como pagamento!"));
        TfrmCaixa_Cheque cheque(m_s, this);
        cheque.prepara(m_pedido.idCliente, doc, linha.valor);
        while (cheque.exec() != QDialog::Accepted) {
        }
        linha.cheques = cheque.cheques();
    }
    if (m_venda.identificadorTef.isEmpty())
        m_venda.identificadorTef = identificadorVendaTef(QStringLiteral("CAIXA"), m_venda.idUsuario);
    // Card and PIX lines first; a line already taken is never sent again.
    bool cobrou = false;
    for (auto& linha : m_venda.linhas) {
        if (linha.ok == QLatin1String("SIM"))
            continue;
        const auto m = m_s.conn->exec(QStringLiteral("select coalesce(tef, ''), coalesce(tipo_modalidade, ''),"
                                                     " coalesce(controla_recebiveis, ''), descricao from modalidadepag where codigo = :c"),
                                      {{QStringLiteral("c"), linha.idModalidade}}, platform::db::Repeat::IfSafe);
        const QString tef = m.rows() ? m.text(0, 0).trimmed() : QString();
        const bool pix = m.rows() && m.text(0, 1).trimmed() == QLatin1String("PIX");
        const bool cartao = !tef.isEmpty() && tef != QLatin1String("NAO");
        if (m.rows() && m.text(0, 2).trimmed() == QLatin1String("SIM")) {
            const auto escolha = escolheCartao(m_s, m.text(0, 3).trimmed(), linha.valor, m_venda.numPedido, this);
            if (!escolha) {
                okGravar = false;
                if (m_s.gravaLog)
                    m_s.gravaLog(QStringLiteral("PDV"), QStringLiteral("Pedido %1 cancelado no pdv").arg(m_venda.numPedido),
                                 QString());
                // Both buttons stay off: the cashier leaves by closing the window.
                return;
            }
            linha.parcelas = escolha->first;
            linha.idClienteCartao = escolha->second;
        }
        if (!cartao && !pix)
            continue;
        if (cobrou && aguarda)
            aguarda(1500);
        bool aprovado = false;
        if (cartao) {
            if (m_s.tef && pagamento_tef(*m_s.tef, linha.idModalidade, linha.parcelas, linha.valor, m_venda.identificadorTef,
                                        ContextoPix{QStringLiteral("CAIXA"), m_venda.identificadorTef, m_venda.numPedido,
                                                    m_venda.caixa.numCaixa, m_venda.idUsuario})) {
                const DadosTef d = dadosUltimaResposta(*m_s.tef->tef);
                linha.bandeira = d.bandeira;
                linha.cnpj = d.cnpj;
                linha.comprovante = d.comprovante;
                linha.comprovante2 = d.comprovante2;
                linha.nsu = d.nsu;
                linha.autorizacao = d.autorizacao;
                // The stored responses stay until the sale is committed: a stop before that
                // undoes the charge at the next start.
                aprovado = true;
            }
        } else {
            aprovado = m_s.tomaPagamento
                       && m_s.tomaPagamento(linha,
                                            ContextoPix{QStringLiteral("CAIXA"), m_venda.identificadorTef, m_venda.numPedido,
                                                        m_venda.caixa.numCaixa, m_venda.idUsuario},
                                            this);
        }
        if (!aprovado) {
            linha.ok = QStringLiteral("NAO");
            m_s.alerta(kAlerta, QStringLiteral("Não foi processado todos os pagamentos"));
            paraDeNovo();
            return;
        }
        linha.ok = QStringLiteral("SIM");
        cobrou = true;
    }
    m_venda.hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    GeradorTitulosBanco titulos;
    ServicosGravacao sg;
    sg.titulos = &titulos;
    const auto r = gravaVenda(*m_s.conn, m_venda, sg);
    if (!r.erro.isEmpty()) {
        // Nothing was recorded: the operator may try again; the charges already taken stay taken.
        m_s.alerta(kAlerta, r.erro);
        paraDeNovo();
        return;
    }
    okGravar = okGravar && r.okGravar;
    gravada = true;
    if (m_s.tef)
        concluiVendaTef(*m_s.tef);
    for (const auto& [num, seq] : r.contraVales)
        if (m_s.imprimeVale)
            m_s.imprimeVale(num, seq);
    // After the commit: the bank's answer cannot undo a recorded sale, and no bank call holds its locks.
    if (m_s.boletos)
        for (const int id : r.boletos) {
            try {
                m_s.boletos->geraBoleto(id, false);
                m_s.boletos->imprime(true);
            } catch (const std::exception& e) {
                m_s.alerta(kAlerta, detalhe::mensagemDe(e));
            }
        }
    if (m_conectado && m_s.nfce) {
        const QString erro = emiteNfce(*m_s.nfce, m_venda.numPedido, doc, cbb1->currentIndex());
        if (!erro.isEmpty()) {
            m_s.alerta(kAlerta, erro);
            return;
        }
    }
    if (okGravar) {
        if (m_s.imprimeComprovanteParcelas
            && m_s.conn->selectValue(QStringLiteral("select coalesce(imprimi_comp_cartao, '') from empresa limit 1")).toString().trimmed()
                   == QLatin1String("SIM"))
            m_s.imprimeComprovanteParcelas(m_venda.numPedido, m_conectado ? QStringLiteral("CONECTADO") : QStringLiteral("DESCONECTADO"));
        if (m_s.tef)
            for (const auto& l : m_venda.linhas)
                if (!l.comprovante.isEmpty()) {
                    imprime_comprovante_tef(*m_s.tef, l.comprovante);
                    imprime_comprovante_tef(*m_s.tef, l.comprovante2);
                }
    }
    btn1->setEnabled(true);
    btn2->setEnabled(true);
    if (m_s.tef && m_s.tef->tef->Inicializado()) {
        try {
            m_s.tef->tef->ExibirMensagemPinPad(QStringLiteral("Sistema KIV"));
        } catch (const std::exception&) {
            // The pin-pad text is a courtesy.
        }
    }
    accept();
}

// ---- discount

TfrmCaixa_Desconto::TfrmCaixa_Desconto(ServicosCaixa servicos, Decimal totalPedido, Decimal valorCaixa, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_total(std::move(totalPedido)), m_valorCaixa(std::move(valorCaixa))
{
    setWindowTitle(QStringLiteral("Desconto"));
    auto* f = new QFormLayout(this);
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("Valor"), QStringLiteral("Percentual")});
    edt1 = caixaTexto(this);
    f->addRow(QStringLiteral("Tipo Desconto"), cbb1);
    f->addRow(QStringLiteral("Desconto"), edt1);
    auto* l = new QHBoxLayout;
    btnConfirma = botao(QStringLiteral("&Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("C&ancela"), this, [this] { cancela(); });
    l->addWidget(btnConfirma);
    l->addWidget(btnCancela);
    f->addRow(l);
    connect(edt1, &QLineEdit::editingFinished, this, [this] { saiDesconto(); });
}

void TfrmCaixa_Desconto::showEvent(QShowEvent* e)
{
    cbb1->setCurrentIndex(0);
    edt1->setText(QStringLiteral("0,00"));
    desconto.reset();
    cbb1->setFocus();
    QDialog::showEvent(e);
}

void TfrmCaixa_Desconto::saiDesconto()
{
    if (edt1->text().trimmed().isEmpty()) {
        edt1->setText(QStringLiteral("0,00"));
        return;
    }
    // A number is shown in the shop's form; anything else stays as typed for "&Confirma" to refuse.
    if (const auto n = shell::leNumero(edt1->text()); n.ok())
        edt1->setText(fmt(*n.valor, u"##0.00"));
}

void TfrmCaixa_Desconto::confirma()
{
    if (edt1->text().trimmed().isEmpty()) {
        accept();
        return;
    }
    const auto d = leDesconto(cbb1->currentIndex() == 1, edt1->text(), m_total, m_valorCaixa);
    if (!d.erro.isEmpty()) {
        m_s.alerta(kAlerta, d.erro);
        edt1->setFocus();
        return;
    }
    desconto = d.valor;
    accept();
}

void TfrmCaixa_Desconto::cancela()
{
    edt1->setText(QStringLiteral("0"));
    desconto.reset();
    reject();
}

// ---- cash desk

TfrmCaixa::TfrmCaixa(ServicosCaixa servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Caixa"));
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
    edt1 = caixaTexto(this);
    linhaPedido->addWidget(edt1);
    linhaPedido->addWidget(botao(QStringLiteral("..."), this, [this] { consultaPedidos(); }));
    f->addRow(QStringLiteral("Pedido"), linhaPedido);
    Edit2 = caixaTexto(this, true);
    edt2 = caixaTexto(this, true);
    f->addRow(QStringLiteral("Nome"), Edit2);
    f->addRow(QStringLiteral("Cod. Cliente"), edt2);
    Edit3 = caixaTexto(this, true);
    edtDesconto = caixaTexto(this, true);
    edtTotal_Liquido = caixaTexto(this, true);
    f->addRow(QStringLiteral("Total Pedido"), Edit3);
    f->addRow(QStringLiteral("Desconto"), edtDesconto);
    f->addRow(QStringLiteral("Total Líquido"), edtTotal_Liquido);
    dblkcbbModalidade = new QComboBox(this);
    dblkcbbcondicao = new QComboBox(this);
    f->addRow(QStringLiteral("Modalidade Pgto.:"), dblkcbbModalidade);
    f->addRow(QStringLiteral("Condição Pgto.:"), dblkcbbcondicao);
    auto* linhaValor = new QHBoxLayout;
    Edit5 = caixaTexto(this);
    Edit5->setMaxLength(8);
    linhaValor->addWidget(Edit5);
    linhaValor->addWidget(botao(QStringLiteral("Adicionar"), this, [this] { adiciona(); }));
    f->addRow(QStringLiteral("Valor"), linhaValor);
    v->addLayout(f);
    grdPagamentos = new QTableWidget(0, 2, this);
    grdPagamentos->setHorizontalHeaderLabels({QStringLiteral("Modalidade"), QStringLiteral("Valor")});
    grdPagamentos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdPagamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPagamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdPagamentos);
    auto* g = new QFormLayout;
    Edit4 = caixaTexto(this, true);
    Edit6 = caixaTexto(this, true);
    g->addRow(QStringLiteral("Total Parcial"), Edit4);
    g->addRow(QStringLiteral("Troco"), Edit6);
    v->addLayout(g);
    auto* fim = new QHBoxLayout;
    fim->addWidget(botao(QStringLiteral("&Cancelar"), this, [this] { cancela(); }));
    btnConfirmar = botao(QStringLiteral("&Confirmar"), this, [this] { confirma(); });
    fim->addWidget(btnConfirmar);
    fim->addWidget(botao(QStringLiteral("&Fechar"), this, [this] {
        if (!m_linhas.isEmpty()) {
            m_s.alerta(kAlerta, QStringLiteral("Existe uma operação de caixa em aberto, cancele antes de fechar"));
            return;
        }
        accept();
    }));
    v->addLayout(fim);
    auto* status = new QStatusBar(this);
    for (auto*& p : painel) {
        p = new QLabel(this);
        status->addWidget(p, 1);
    }
    v->addWidget(status);

    connect(edt1, &QLineEdit::returnPressed, this, [this] { pesquisaOuConsulta(); });
    connect(Edit5, &QLineEdit::editingFinished, this, [this] {
        if (!Edit5->text().isEmpty())
            Edit5->setText(fmt(valorDigitado(Edit5->text()), u"#0.00"));
    });
    connect(dblkcbbModalidade, &QComboBox::activated, this, [this] { proposta(); });
}

void TfrmCaixa::showEvent(QShowEvent* e)
{
    auto& c = *m_s.conn;
    carregaCombo(dblkcbbModalidade, c, QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"));
    carregaCombo(dblkcbbcondicao, c, QStringLiteral("select codigo, descricao from condicaopag order by descricao"));
    const auto emp = c.exec(QStringLiteral("select coalesce(altera_modalidade_caixa, ''), coalesce(vende_sem_nota, '') from empresa limit 1"),
                            {}, platform::db::Repeat::IfSafe);
    const bool altera = !(emp.rows() && emp.text(0, 0).trimmed() == QLatin1String("NAO"));
    m_vendeSemNota = !(emp.rows() && emp.text(0, 1).trimmed() == QLatin1String("NAO"));
    dblkcbbModalidade->setEnabled(altera);
    dblkcbbcondicao->setEnabled(altera);
    painel[3]->setText(!m_vendeSemNota ? QStringLiteral("Conectado")
                                       : (m_s.aberturaCaixa && m_s.aberturaCaixa() == QLatin1String("Conectado") ? QStringLiteral("Conectado")
                                                                                                                  : QStringLiteral("Desconectado")));
    limpa();
    atualizaStatus();
    QDialog::showEvent(e);
    conectaTef();
    // The PIX charges a stop left open: removed at the provider or taken into the journal as paid.
    if (m_s.liquidaPix) {
        try {
            m_s.liquidaPix();
        } catch (const std::exception& e) {
            m_s.alerta(kAlerta, detalhe::mensagemDe(e));
        }
    }
}

// At the first active modality that goes through TEF the component is started and the pin-pad
// greets; a failure is only reported, the desk still opens.
void TfrmCaixa::conectaTef()
{
    if (!m_s.tef)
        return;
    if (m_s.conn
            ->selectValue(QStringLiteral("select 1 from modalidadepag where ativo = 'SIM'"
                                         " and coalesce(trim(tef), '') not in ('', 'NAO') limit 1"))
            .isNull())
        return;
    if (m_s.ocupado)
        m_s.ocupado(true);
    bool falhou = false;
    try {
        if (!m_s.tef->tef->Inicializado())
            inicializa_tef(*m_s.tef);
        m_s.tef->tef->ExibirMensagemPinPad(QStringLiteral("Sistema KIV"));
    } catch (const std::exception&) {
        falhou = true;
    }
    if (m_s.ocupado)
        m_s.ocupado(false);
    if (falhou)
        m_s.alerta(kAlerta, QStringLiteral("Erro ao conectar com TEF"));
}

void TfrmCaixa::atualizaStatus()
{
    const auto u = m_s.usuario();
    const auto st = verificaCaixaAberto(*m_s.conn, u.idusuario, u.nome);
    painel[0]->setText(st.estado);
    painel[1]->setText(st.usuario);
    painel[2]->setText(st.numero);
}

void TfrmCaixa::limpa()
{
    m_pedido = PedidoCaixa();
    m_linhas.clear();
    m_parcial = Decimal();
    m_desconto = Decimal();
    edt1->clear();
    Edit2->clear();
    edt2->setText(QStringLiteral("-"));
    Edit5->clear();
    Edit3->setText(QStringLiteral("0,00"));
    Edit4->setText(QStringLiteral("0,00"));
    Edit6->setText(QStringLiteral("0,00"));
    edtDesconto->setText(QStringLiteral("0,00"));
    edtTotal_Liquido->clear();
    dblkcbbModalidade->setCurrentIndex(-1);
    dblkcbbcondicao->setCurrentIndex(-1);
    mostraLinhas();
    edt1->setFocus();
}

void TfrmCaixa::mostraLinhas()
{
    grdPagamentos->setRowCount(static_cast<int>(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        grdPagamentos->setItem(i, 0, new QTableWidgetItem(m_linhas.at(i).modalidade));
        auto* it = new QTableWidgetItem(fmt(m_linhas.at(i).valor));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdPagamentos->setItem(i, 1, it);
    }
}

void TfrmCaixa::proposta()
{
    const Decimal liquido = m_pedido.totalLiquido - m_desconto;
    const auto tipo = m_s.conn->selectValue(QStringLiteral("select tipo_modalidade from modalidadepag where codigo = :c"),
                                            {{QStringLiteral("c"), dblkcbbModalidade->currentData().toInt()}})
                          .toString()
                          .trimmed();
    const bool vale = tipo == QLatin1String("VALE");
    Edit5->setEnabled(!vale);
    const Decimal resto = liquido - m_parcial;
    Edit5->setText(vale || resto <= Decimal() ? QStringLiteral("0,00") : fmt(resto, u"0.00"));
}

void TfrmCaixa::pesquisaPedido()
{
    if (edt1->text().trimmed().isEmpty())
        return;
    const auto r = caixa::pesquisaPedido(*m_s.conn, m_s.usuario().idusuario, edt1->text().toInt());
    if (!r.erro.isEmpty()) {
        m_s.alerta(kAlerta, r.erro);
        return;
    }
    const QString numero = edt1->text();
    const int num = r.pedido.numPedido;
    // Taken for this till before any payment, so a second till is refused here.
    if (num != m_reservado && !reservaPedido(*m_s.conn, num)) {
        m_s.alerta(kAlerta, kPedidoEmOutroCaixa);
        return;
    }
    if (!desfazCobrancas()) {
        if (num != m_reservado)
            liberaPedido(*m_s.conn, num);
        return;
    }
    if (num != m_reservado)
        liberaReserva();
    m_reservado = num;
    m_identificadorTef.clear();
    limpa();
    m_pedido = r.pedido;
    edt1->setText(numero);
    // Only for viewing: the order on the screen stays.
    if (m_pedido.outrosPedidos > 1
        && m_s.confirma(kAlerta, QStringLiteral("Este cliente tem outros pedidos em aberto, deseja ver os pedidos?"))
        && m_s.consultaPedido)
        (void)m_s.consultaPedido(m_pedido.idCliente);
    Edit2->setText(m_pedido.nomeCliente);
    edt2->setText(QString::number(m_pedido.idCliente));
    const QString total = fmt(m_pedido.totalLiquido, u"###0.00");
    Edit3->setText(total);
    Edit5->setText(total);
    edtTotal_Liquido->setText(total);
    dblkcbbcondicao->setCurrentIndex(dblkcbbcondicao->findData(QString::number(m_pedido.idCondicao)));
    dblkcbbModalidade->setCurrentIndex(dblkcbbModalidade->findData(QString::number(m_pedido.idModalidade)));
    dblkcbbModalidade->setFocus();
}

void TfrmCaixa::pesquisaOuConsulta()
{
    if (edt1->text().trimmed().isEmpty())
        consultaPedidos();
    else
        pesquisaPedido();
}

void TfrmCaixa::consultaPedidos()
{
    if (!caixaAberto(*m_s.conn, m_s.usuario().idusuario)) {
        m_s.alerta(kAlerta, QStringLiteral("Caixa não está aberto"));
        return;
    }
    if (!desfazCobrancas())
        return;
    liberaReserva();
    m_identificadorTef.clear();
    limpa();
    if (!m_s.consultaPedido)
        return;
    const auto escolhido = m_s.consultaPedido(std::nullopt);
    if (!escolhido)
        return;
    edt1->setText(QString::number(*escolhido));
    pesquisaPedido();
}

void TfrmCaixa::adiciona()
{
    if (Edit2->text().isEmpty() && m_pedido.numPedido == 0) {
        m_s.alerta(kAlerta, QStringLiteral("Pesquise um pedido antes de adicionar uma modalidade"));
        return;
    }
    if (Edit5->text().isEmpty()) {
        m_s.alerta(kAlerta, QStringLiteral("Valor Obrigatório"));
        return;
    }
    const int modalidade = dblkcbbModalidade->currentData().toInt();
    const auto lido = leValorLinha(Edit5->text());
    if (!lido.erro.isEmpty()) {
        m_s.alerta(kAlerta, lido.erro);
        Edit5->setFocus();
        return;
    }
    Decimal valor = lido.valor;
    const QString erro = confereLinha(*m_s.conn, m_pedido, dblkcbbcondicao->currentData().toInt(), modalidade, valor);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    LinhaPagamento l;
    l.idModalidade = modalidade;
    l.modalidade = dblkcbbModalidade->currentText();
    const bool vale = m_s.conn->selectValue(QStringLiteral("select tipo_modalidade from modalidadepag where codigo = :c"),
                                            {{QStringLiteral("c"), modalidade}})
                          .toString()
                          .trimmed()
        == QLatin1String("VALE");
    if (vale) {
        // The voucher window: number and security code; checked again here, as it may have been spent meanwhile.
        const auto resgate = m_s.resgataVale ? m_s.resgataVale(valor, this) : std::nullopt;
        if (!resgate)
            return;
        const auto c = consultaValeResgate(*m_s.conn, QString::number(resgate->first), resgate->second);
        if (!c.erro.isEmpty()) {
            m_s.alerta(kAlerta, c.erro);
            return;
        }
        l.vale = c.vale.numVale;
        l.codigoSeguranca = c.vale.codigoSeguranca;
        valor = c.vale.valor;
    } else if (valor <= Decimal()) {
        return;
    }
    l.valor = valor;
    m_linhas.append(l);
    m_parcial += valor;
    const Decimal liquido = m_pedido.totalLiquido - m_desconto;
    Edit4->setText(fmt(m_parcial, u"0.00"));
    Edit6->setText(m_parcial - liquido > Decimal() ? fmt(m_parcial - liquido) : QStringLiteral("0,00"));
    Edit5->setText(liquido - m_parcial > Decimal() ? fmt(liquido - m_parcial) : QStringLiteral("0,00"));
    mostraLinhas();
    if (dblkcbbModalidade->isEnabled()) {
        dblkcbbModalidade->setCurrentIndex(-1);
        dblkcbbModalidade->setFocus();
    }
    if (m_parcial >= liquido)
        confirma();
}

void TfrmCaixa::exclui()
{
    const int i = grdPagamentos->currentRow() >= 0 ? grdPagamentos->currentRow() : static_cast<int>(m_linhas.size()) - 1;
    if (i < 0 || !m_s.confirma(kAlerta, QStringLiteral("Deseja realmente deletar?")))
        return;
    if (!desfazCobrancas(i))
        return;
    m_parcial -= m_linhas.at(i).valor;
    m_linhas.removeAt(i);
    const Decimal liquido = m_pedido.totalLiquido - m_desconto;
    Edit4->setText(fmt(m_parcial, u"###0.00"));
    Edit6->setText(m_parcial - liquido > Decimal() ? fmt(m_parcial - liquido) : QStringLiteral("0,00"));
    Edit5->setText(liquido - m_parcial > Decimal() ? fmt(liquido - m_parcial) : QStringLiteral("0,00"));
    mostraLinhas();
}

void TfrmCaixa::desconto()
{
    const QString erro = podeDarDesconto(*m_s.conn, m_pedido.numPedido, static_cast<int>(m_linhas.size()), m_pedido.totalLiquido);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    if (!m_s.liberacao || !m_s.liberacao(QStringLiteral("P0100"), QStringLiteral("master"), QStringLiteral("Desconto no caixa")))
        return;
    TfrmCaixa_Desconto janela(m_s, m_pedido.totalLiquido, valorDigitado(Edit5->text()), this);
    if (abreDesconto)
        abreDesconto(janela);
    else
        janela.exec();
    if (!janela.desconto)
        return;
    m_desconto = *janela.desconto;
    edtDesconto->setText(fmt(m_desconto, u"#0.00"));
    edtTotal_Liquido->setText(fmt(m_pedido.totalLiquido - m_desconto, u"#0.00"));
    Edit5->setText(edtTotal_Liquido->text());
    Edit5->setFocus();
}

void TfrmCaixa::confirma()
{
    if (edt1->text().trimmed().isEmpty()) {
        m_s.alerta(kAlerta, QStringLiteral("Pesquise um pedido antes"));
        edt1->setFocus();
        return;
    }
    const auto aberto = caixaAberto(*m_s.conn, m_s.usuario().idusuario);
    if (!aberto) {
        m_s.alerta(kAlerta, QStringLiteral("Caixa não está aberto"));
        return;
    }
    VendaCaixa venda;
    venda.caixa = *aberto;
    venda.idUsuario = m_s.usuario().idusuario;
    venda.numPedido = m_pedido.numPedido;
    venda.totalPedido = m_pedido.totalLiquido;
    venda.desconto = m_desconto;
    venda.totalLiquido = m_pedido.totalLiquido - m_desconto;
    venda.totalParcial = m_parcial;
    venda.troco = m_parcial > venda.totalLiquido ? m_parcial - venda.totalLiquido : Decimal();
    venda.idCondicao = dblkcbbcondicao->currentData().toInt();
    venda.linhas = m_linhas;
    venda.identificadorTef = m_identificadorTef;
    venda.versaoPedido = m_pedido.versao;
    const auto c = confereVenda(*m_s.conn, m_pedido, venda, m_s.usuario().atudemcaixa, [this] {
        m_s.alerta(QStringLiteral("Erro"), QStringLiteral("Cliente com títulos vencidos, esta venda exige autorização"));
        return m_s.liberacao && m_s.liberacao(QStringLiteral("B0100"), QStringLiteral("master"), QStringLiteral("Cliente com títulos vencidos"));
    });
    if (!c.erro.isEmpty()) {
        m_s.alerta(c.titulo, c.erro);
        return;
    }
    TfrmCaixa_Grava grava(m_s, venda, m_pedido, painel[3]->text() == QLatin1String("Conectado"), this);
    if (aguardaCobrancas)
        grava.aguarda = aguardaCobrancas;
    const bool aceito = grava.exec() == QDialog::Accepted;
    if (aceito || grava.gravada) {
        liberaReserva();
        m_identificadorTef.clear();
        limpa();
        return;
    }
    // Not recorded: the lines keep what was charged, so a new attempt never charges them again.
    m_linhas = venda.linhas;
    m_identificadorTef = venda.identificadorTef;
    // Changed at the counter meanwhile: read again; with the same total the lines still pay it. With
    // another total the order on the screen becomes the new one and the lines stay (a payment taken
    // cannot be taken back): the cashier adjusts the others and records, or cancels.
    const auto atual = caixa::pesquisaPedido(*m_s.conn, m_s.usuario().idusuario, m_pedido.numPedido);
    if (!atual.erro.isEmpty() || atual.pedido.versao == m_pedido.versao)
        return;
    if (atual.pedido.totalLiquido == m_pedido.totalLiquido) {
        m_pedido.versao = atual.pedido.versao;
        return;
    }
    const Decimal antes = m_pedido.totalLiquido;
    m_pedido = atual.pedido;
    m_desconto = Decimal();
    edtDesconto->setText(QStringLiteral("0,00"));
    const Decimal liquido = m_pedido.totalLiquido;
    Edit3->setText(fmt(liquido, u"###0.00"));
    edtTotal_Liquido->setText(fmt(liquido, u"###0.00"));
    Edit4->setText(fmt(m_parcial, u"0.00"));
    Edit6->setText(m_parcial - liquido > Decimal() ? fmt(m_parcial - liquido) : QStringLiteral("0,00"));
    Edit5->setText(liquido - m_parcial > Decimal() ? fmt(liquido - m_parcial) : QStringLiteral("0,00"));
    m_s.alerta(kAlerta, QStringLiteral("O pedido %1 foi alterado no balcão: o total passou de R$ %2 para R$ %3. Os pagamentos"
                                       " da lista foram mantidos; ajuste os outros pagamentos e grave de novo.")
                            .arg(m_pedido.numPedido)
                            .arg(fmt(antes), fmt(liquido)));
}

bool TfrmCaixa::desfazCobrancas(int indice)
{
    for (int i = 0; i < m_linhas.size(); ++i) {
        LinhaPagamento& l = m_linhas[i];
        if ((indice >= 0 && i != indice) || l.ok != QLatin1String("SIM"))
            continue;
        // Only a card charge can be undone from here (a PIX payment is returned by the receiver): a PIX
        // received is left in the journal for the operator, when the cashier says so.
        const bool pix = m_s.conn->selectValue(QStringLiteral("select tipo_modalidade from modalidadepag where codigo = :c"),
                                               {{QStringLiteral("c"), l.idModalidade}})
                             .toString()
                             .trimmed()
                         == QLatin1String("PIX");
        if (pix && !l.nsu.isEmpty()) {
            if (!m_s.confirma(kAlerta, QStringLiteral("O PIX de R$ %1 já recebido não pode ser devolvido pelo caixa. Deixá-lo"
                                                      " registrado para o operador, sem venda, em PIX Recebidos?")
                                           .arg(fmt(l.valor))))
                return false;
            registraPixSemVenda(*m_s.conn, l.nsu, QStringLiteral("Venda do pedido %1 desistida no caixa").arg(m_pedido.numPedido));
            l.ok.clear();
            l.nsu.clear();
            continue;
        }
        const bool desfeito = m_s.tef && !l.nsu.isEmpty() && !l.autorizacao.isEmpty()
                              && desfazCobrancaTef(*m_s.tef, l.nsu, l.autorizacao, l.valor, l.bandeira);
        if (!desfeito) {
            m_s.alerta(kAlerta, QStringLiteral("Não foi possível desfazer o pagamento já aprovado (NSU %1)").arg(l.nsu));
            return false;
        }
        l.ok.clear();
        l.nsu.clear();
        l.autorizacao.clear();
    }
    return true;
}

void TfrmCaixa::liberaReserva()
{
    if (m_reservado == 0)
        return;
    const int num = std::exchange(m_reservado, 0);
    try {
        liberaPedido(*m_s.conn, num);
    } catch (const std::exception&) {
        // A lost connection has let go of it already.
    }
}

void TfrmCaixa::cancela()
{
    if (!desfazCobrancas())
        return;
    liberaReserva();
    m_identificadorTef.clear();
    limpa();
}

void TfrmCaixa::reject()
{
    if (!desfazCobrancas())
        return;
    liberaReserva();
    m_identificadorTef.clear();
    limpa();
    QDialog::reject();
}

void TfrmCaixa::abertura()
{
    if (caixaAberto(*m_s.conn, m_s.usuario().idusuario)) {
        m_s.alerta(kAlerta, QStringLiteral("O caixa já está aberto"));
        return;
    }
    TfrmCaixa_abertura a(m_s, this);
    a.exec();
    atualizaStatus();
    edt1->setFocus();
}

void TfrmCaixa::lancamento()
{
    const auto aberto = caixaAberto(*m_s.conn, m_s.usuario().idusuario);
    if (!aberto) {
        m_s.alerta(kAlerta, QStringLiteral("Caixa não está aberto"));
        return;
    }
    if (m_pedido.totalLiquido > Decimal()) {
        m_s.alerta(kAlerta, QStringLiteral("Não é possivel fazer lançamento com venda iniciada"));
        return;
    }
    TfrmCaixa_Lancamentos l(m_s, *aberto, this);
    l.exec();
}

void TfrmCaixa::fechamento()
{
    const int erros = m_s.conn->selectValue(QStringLiteral("select count(*) from nf_saida_envios where status = 'ERRO'")).toInt();
    if (erros > 3)
        m_s.alerta(kAlerta, QStringLiteral("Existem %1 notas com erro, corrija os erros antes de continuar").arg(erros));
    const auto aberto = caixaAberto(*m_s.conn, m_s.usuario().idusuario);
    if (!aberto) {
        m_s.alerta(kAlerta, QStringLiteral("Caixa está fechado"));
        return;
    }
    if (m_pedido.totalLiquido > Decimal()) {
        m_s.alerta(kAlerta, QStringLiteral("Não é possivel fechar o caixa com venda iniciada"));
        return;
    }
    TfrmCaixa_Fecha f(m_s, *aberto, this);
    f.exec();
    atualizaStatus();
    edt1->setFocus();
}

void TfrmCaixa::alternaFiscal()
{
    if (!m_vendeSemNota)
        painel[3]->setText(QStringLiteral("Conectado"));
    else
        painel[3]->setText(painel[3]->text() == QLatin1String("Conectado") ? QStringLiteral("Desconectado") : QStringLiteral("Conectado"));
}

void TfrmCaixa::abreTela(const TelaCaixa& tela)
{
    if (!m_s.temPermissao || !m_s.temPermissao(QString::fromLatin1(tela.programa), QStringLiteral("acesso"))) {
        m_s.alerta(kAlerta, QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    if (m_s.abreJanela)
        m_s.abreJanela(QString::fromLatin1(tela.classe));
}

void TfrmCaixa::ajuda(const QString& pagina)
{
    if (m_s.abreAjuda)
        m_s.abreAjuda(pagina);
}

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
        if (e->modifiers() == Qt::ControlModifier)
            alternaFiscal();
        return;
    case Qt::Key_Escape:
        cancela();
        if (m_s.confirma(kAlerta, QStringLiteral("Deseja fechar a tela ?")))
            reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace kiv::sales::caixa::ui
