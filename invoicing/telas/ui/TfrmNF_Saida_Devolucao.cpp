#include "invoicing/telas/ui/TfrmNF_Saida_Devolucao.h"

#include "invoicing/ValidaNfSaida.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace kiv::invoicing::telas::ui {

using platform::Decimal;
using platform::db::Params;

namespace {

// A typed amount: "1.234,56", "1234,56" or "1234.56".
Decimal valorDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t);
}

struct Produto {
    int idProduto = 0;
    int marca = 0;
};

std::optional<Produto> produto(platform::db::Connection& conn, const QString& descricao)
{
    platform::db::Query q(conn, QStringLiteral("select p.id_produto, e.codigo_marca from produtos p join estoque e on"
                                               " e.codigo=p.id_produto where p.descricao= :d order by p.id_produto,"
                                               " e.codigo_marca limit 1"));
    q.setParam(QStringLiteral("d"), descricao);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Produto {q.field(0).asInteger(), q.field(1).asInteger()};
}

// The header columns both variants share.
QString cabecalhoComum()
{
    return QStringLiteral("id_usuario, verproc, finnfe, serie, dsaient, hsaient, tpemis, procemi, modelo, tpimp, indpag,"
                          " tpamb, indpres, infcpl, vfrete, vseg, voutro, vpis, vcofins, vbc, vprod");
}
QString valoresComuns()
{
    return QStringLiteral(":usuario, '1.0.0', 'AJUSTE', '001', :hoje, current_time, '1', '0', '55', '1', '0',"
                          " :tpamb, :indpres, :obs, 0, 0, 0, 0, 0, 0, 0");
}
Params parametrosComuns(const AjusteIcms& a)
{
    return {{QStringLiteral("usuario"), a.idUsuario}, {QStringLiteral("hoje"), a.hoje},
            {QStringLiteral("tpamb"), QString::number(a.tpamb)}, {QStringLiteral("indpres"), a.indpres},
            {QStringLiteral("obs"), a.obs}};
}

void pagamento(platform::db::Connection& conn, int id)
{
    conn.execSql(QStringLiteral("insert into nf_saida_modalidades (id_nf_saida, id_modalidade, valor)"
                                " select nf.id_nf_saida, (select codigo from modalidadepag where descricao like"
                                " '%SEM PAGAMENTO%' order by codigo limit 1), nf.vnf from nf_saida nf where"
                                " nf.id_nf_saida= :id"),
                 {{QStringLiteral("id"), id}});
}

// The item's product columns: stock row, tax situation, sale unit and fiscal classification.
const char* const kJuncoesItem =
    " join produtos p on p.id_produto=x.id_produto"
    " left join estoque e on e.codigo=x.id_produto and e.codigo_marca=x.codigo_marca"
    " left join codsituacaotrib cs on cs.codigo=p.tabela_sit_tributaria"
    " left join unidadeprod u on u.codigo=p.unidade_saida"
    " left join lateral (select saida_cst_pis, saida_cst_cofins from classificacao_fiscal cf"
    " where trim(cf.classificacao)=trim(p.ncm) order by cf.codigo limit 1) cf on true";

} // namespace

int nfe_icms(platform::db::Connection& conn, int numPedido, const AjusteIcms& a)
{
    const Decimal valor = valorDigitado(a.valor);
    const bool normal = conn.selectValue(QStringLiteral("select trim(regime_icms) from empresa limit 1")).toString()
                        == QLatin1String("3");
    Params p = parametrosComuns(a);
    p.add(QStringLiteral("pedido")) = numPedido;
    p.add(QStringLiteral("demi")) = a.data;
    p.add(QStringLiteral("tpnf")) = a.credito ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA");
    p.add(QStringLiteral("natop")) = a.credito ? QStringLiteral("1949") : QStringLiteral("5949");
    const int id = conn.selectValue(QStringLiteral("insert into nf_saida (") + cabecalhoComum()
                                        + QStringLiteral(", tipo_faturamento, indfinal, demi, tpnf, num_pedido, natop)"
                                                         " values (")
                                        + valoresComuns()
                                        + QStringLiteral(", 'CLIENTE', 0, :demi, :tpnf, :pedido, :natop)"
                                                         " returning id_nf_saida"),
                                    p)
                       .toInt();
    conn.execSql(QStringLiteral("insert into nf_saida_itens (id_nf_saida, id_produto, id_marca, orig, ncm, qcom, qtrib,"
                                " ucom, utrib, indtot, cst, vuncom, vuntrib, vprod, cfop, cest, vfrete, vseg, voutro, vbc,"
                                " picms, pcredsn, vcredicmss, modbc, modbcst, vicms, vbcst, vicmsst, cean, ceantrib,"
                                " p_cst, c_cst)"
                                " select :id, x.id_produto, x.codigo_marca, e.origem, p.ncm, x.quantidade, x.quantidade,"
                                " u.abreviatura, u.abreviatura, '1', trim(cs.codigo), round(x.preco, 2), round(x.preco, 2),"
                                " round(x.preco, 2), :natop, '', 0, 0, 0, 0, 0, 0, 0, '3', '4', :vicms, 0, 0,"
                                " 'SEM GTIN', 'SEM GTIN', cf.saida_cst_pis, cf.saida_cst_cofins"
                                " from itens_pedido x")
                     + QString::fromLatin1(kJuncoesItem) + QStringLiteral(" where x.num_pedido= :pedido"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("natop"), a.credito ? QStringLiteral("1949") : QStringLiteral("5949")},
                  {QStringLiteral("vicms"), QVariant::fromValue(normal ? valor : Decimal(0))},
                  {QStringLiteral("pedido"), numPedido}});
    conn.execSql(QStringLiteral("update nf_saida nf set vicms=i.vicms, vst=i.vicmsst, vbcst=i.vbcst, vnf=i.vicmsst"
                                " from (select vicms, vicmsst, vbcst from nf_saida_itens where id_nf_saida= :id"
                                " order by id_nf_saida_itens limit 1) i where nf.id_nf_saida= :id"),
                 {{QStringLiteral("id"), id}});
    pagamento(conn, id);
    return id;
}

int nfe_icms_st(platform::db::Connection& conn, int idGarantia, const AjusteIcms& a)
{
    const Decimal base = valorDigitado(a.base);
    const Decimal valor = valorDigitado(a.valor);
    Params p = parametrosComuns(a);
    p.add(QStringLiteral("garantia")) = idGarantia;
    const int id = conn.selectValue(QStringLiteral("insert into nf_saida (") + cabecalhoComum()
                                        + QStringLiteral(", tipo_faturamento, demi, tpnf, num_pedido_devolucao, natop, vicms)"
                                                         " select ")
                                        + valoresComuns()
                                        + QStringLiteral(", 'FORNECEDOR', :hoje, 'SAIDA', g.id_garantia,"
                                                         " case when coalesce(f.uf, '') <> coalesce((select uf from empresa"
                                                         " limit 1), '') then '6603' else '5603' end, 0"
                                                         " from garantias g left join fornecedores f on"
                                                         " f.codigo=g.id_fornecedor where g.id_garantia= :garantia"
                                                         " returning id_nf_saida"),
                                    p)
                       .toInt();
    conn.execSql(QStringLiteral("insert into nf_saida_itens (id_nf_saida, id_produto, id_marca, orig, ncm, qcom, qtrib,"
                                " ucom, utrib, indtot, cst, vuncom, vuntrib, vprod, cfop, cest, vfrete, vseg, voutro, vbc,"
                                " picms, pcredsn, vcredicmss, modbcst, vicms, vbcst, vicmsst, cean, ceantrib, pdevol)"
                                " select :id, x.id_produto, x.codigo_marca, e.origem, p.ncm, x.quantidade, x.quantidade,"
                                " u.abreviatura, u.abreviatura, '1', trim(cs.codigo), round(x.preco, 2), round(x.preco, 2),"
                                " round(x.preco, 2), (select natop from nf_saida where id_nf_saida= :id), '0000000',"
                                " 0, 0, 0, 0, 0, 0, 0, '4', 0, :base, :valor, 'SEM GTIN', 'SEM GTIN', coalesce(x.perc, 0)"
                                " from itens_garantia x")
                     + QString::fromLatin1(kJuncoesItem)
                     + QStringLiteral(" where x.id_garantia= :garantia order by x.sequencia limit 1"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("base"), QVariant::fromValue(base)},
                  {QStringLiteral("valor"), QVariant::fromValue(valor)},
                  {QStringLiteral("garantia"), idGarantia}});
    conn.execSql(QStringLiteral("update nf_saida nf set vst=i.vicmsst, vbcst=i.vbcst, vnf=i.vicmsst"
                                " from (select vicmsst, vbcst from nf_saida_itens where id_nf_saida= :id"
                                " order by id_nf_saida_itens limit 1) i where nf.id_nf_saida= :id"),
                 {{QStringLiteral("id"), id}});
    pagamento(conn, id);
    return id;
}

TfrmNF_Saida_Devolucao::TfrmNF_Saida_Devolucao(ServicosFerramentasNF s, QWidget* parent) : QDialog(parent), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmNF_Saida_Devolucao"));
    setWindowTitle(QStringLiteral("Devolução ICMS/ ST"));
    auto* v = new QVBoxLayout(this);
    auto* tipos = new QHBoxLayout;
    rbIcmsSt = new QRadioButton(QStringLiteral("ICMS-ST"), this);
    rbIcmsSt->setObjectName(QStringLiteral("rbIcmsSt"));
    rbIcms = new QRadioButton(QStringLiteral("ICMS"), this);
    rbIcms->setObjectName(QStringLiteral("rbIcms"));
    tipos->addWidget(rbIcmsSt);
    tipos->addWidget(rbIcms);
    tipos->addStretch();
    v->addLayout(tipos);
    gbFornecedor = new QGroupBox(this);
    auto* hf = new QHBoxLayout(gbFornecedor);
    hf->addWidget(new QLabel(QStringLiteral("Fornecedor"), gbFornecedor));
    cbbFornecedor = new QComboBox(gbFornecedor);
    cbbFornecedor->setObjectName(QStringLiteral("cbbFornecedor"));
    cbbFornecedor->setMinimumWidth(260);
    hf->addWidget(cbbFornecedor, 1);
    btnConsultaFornecedor = new QPushButton(QStringLiteral("..."), gbFornecedor);
    btnConsultaFornecedor->setObjectName(QStringLiteral("btnConsultaFornecedor"));
    hf->addWidget(btnConsultaFornecedor);
    v->addWidget(gbFornecedor);
    gbIcms = new QGroupBox(this);
    auto* hi = new QHBoxLayout(gbIcms);
    hi->addWidget(new QLabel(QStringLiteral("Tipo"), gbIcms));
    cbbTipo = new QComboBox(gbIcms);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    cbbTipo->addItems({QStringLiteral("CREDITO"), QStringLiteral("DEBITO")});
    hi->addWidget(cbbTipo);
    hi->addWidget(new QLabel(QStringLiteral("Data"), gbIcms));
    edtData = new QLineEdit(gbIcms);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setInputMask(QStringLiteral("99/99/9999;_"));
    hi->addWidget(edtData);
    v->addWidget(gbIcms);
    auto* f = new QFormLayout;
    edtBase = new QLineEdit(this);
    edtBase->setObjectName(QStringLiteral("edtBase"));
    f->addRow(QStringLiteral("Base"), edtBase);
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    f->addRow(QStringLiteral("Valor"), edtValor);
    cbbMensagem = new QComboBox(this);
    cbbMensagem->setObjectName(QStringLiteral("cbbMensagem"));
    f->addRow(QStringLiteral("Mensagem especial"), cbbMensagem);
    mmoObs = new QPlainTextEdit(this);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    f->addRow(QStringLiteral("OBS"), mmoObs);
    v->addLayout(f);
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    v->addLayout(botoes);
    for (QWidget* w : std::initializer_list<QWidget*> {cbbFornecedor, cbbTipo, edtData, edtBase, edtValor, cbbMensagem, mmoObs})
        w->installEventFilter(this);

    connect(rbIcmsSt, &QRadioButton::toggled, this, &TfrmNF_Saida_Devolucao::alternaTipo);
    connect(edtBase, &QLineEdit::editingFinished, this, [this] { formataValor(edtBase); });
    connect(edtData, &QLineEdit::editingFinished, this, [this] { formataValor(edtBase); });
    connect(edtValor, &QLineEdit::editingFinished, this, [this] { formataValor(edtValor); });
    connect(cbbMensagem, &QComboBox::activated, this, [this](int i) {
        const QVariant codigo = cbbMensagem->itemData(i);
        if (codigo.isNull())
            return;
        mmoObs->setPlainText(m_s.conn->selectValue(QStringLiteral("select mensagem from msg_nota_fiscal where codigo= :c"),
                                                   {{QStringLiteral("c"), codigo}})
                                 .toString());
    });
    connect(btnConsultaFornecedor, &QPushButton::clicked, this, [this] {
        const auto codigo = m_s.consultaFornecedor ? m_s.consultaFornecedor(this) : std::nullopt;
        if (!codigo)
            return;
        if (const int i = cbbFornecedor->findData(*codigo); i >= 0)
            cbbFornecedor->setCurrentIndex(i);
    });
    connect(btnGerar, &QPushButton::clicked, this, &TfrmNF_Saida_Devolucao::btnGerarClick);
}

void TfrmNF_Saida_Devolucao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    idNfSaida = 0;
    const UsuarioFerramentas u = m_s.usuario ? m_s.usuario() : UsuarioFerramentas {};
    if (m_s.conn->selectValue(QStringLiteral("select codigo from vendedores where nome_de_usuario= :u limit 1"),
                              {{QStringLiteral("u"), u.id}})
            .isNull()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Nenhum vendedor ligado ao usuário ") + u.nome);
        return;
    }
    cbbFornecedor->clear();
    platform::db::Query q(*m_s.conn, QStringLiteral("select codigo, razao_social from fornecedores where ativo='SIM'"
                                                    " order by razao_social"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbFornecedor->addItem(q.field(1).asString().trimmed(), q.field(0).asInteger());
    cbbFornecedor->setCurrentIndex(-1);
    rbIcmsSt->setChecked(true);
    alternaTipo();
    cbbMensagem->clear();
    cbbMensagem->addItem(QString(), QVariant());
    platform::db::Query m(*m_s.conn, QStringLiteral("select codigo, nome from msg_nota_fiscal order by nome"));
    m.open();
    for (m.first(); !m.eof(); m.next())
        cbbMensagem->addItem(m.field(1).asString().trimmed(), m.field(0).asInteger());
    cbbMensagem->setCurrentIndex(0);
    mmoObs->clear();
    edtBase->clear();
    edtValor->clear();
    edtData->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmNF_Saida_Devolucao::alternaTipo()
{
    const bool st = rbIcmsSt->isChecked();
    gbFornecedor->setVisible(st);
    gbIcms->setVisible(!st);
    if (!st)
        edtBase->clear();
    edtBase->setEnabled(st);
}

void TfrmNF_Saida_Devolucao::formataValor(QLineEdit* campo)
{
    if (campo->text().trimmed().isEmpty())
        return;
    try {
        // "#0.00": two decimals, no thousands separator.
        campo->setText(QString::number(valorDigitado(campo->text()).toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    } catch (const std::exception&) {
        m_s.dialogs->showMessage(QStringLiteral("Valor inválido"));
    }
}

bool TfrmNF_Saida_Devolucao::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (o == mmoObs)
                btnGerarClick();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TfrmNF_Saida_Devolucao::gera()
{
    auto& conn = *m_s.conn;
    const UsuarioFerramentas u = m_s.usuario ? m_s.usuario() : UsuarioFerramentas {};
    AjusteIcms a;
    a.base = edtBase->text();
    a.valor = edtValor->text();
    a.obs = mmoObs->toPlainText();
    a.indpres = indpres;
    a.idUsuario = u.id;
    a.tpamb = (m_s.configuracao ? m_s.configuracao().ambienteNfe : 1) + 1;
    a.hoje = QDate::currentDate();
    a.data = QDate::fromString(edtData->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    a.credito = cbbTipo->currentText() == QLatin1String("CREDITO");
    const bool st = rbIcmsSt->isChecked();
    const QString nomeProduto = st ? QStringLiteral("RESSARCIMENTO DE ICMS ST")
                                   : a.credito ? QStringLiteral("CREDITO FISCAL")
                                               : QStringLiteral("DEBITO FISCAL");
    const std::optional<Produto> prod = produto(conn, nomeProduto);
    if (!prod) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Não existe um produto chamado: ") + nomeProduto);
        return false;
    }
    int idCliente = 0;
    if (!st) {
        idCliente = conn.selectValue(QStringLiteral("select c.id_cliente from clientes c, empresa e where"
                                                    " trim(c.cgc)=trim(e.cnpj) order by c.id_cliente limit 1"))
                        .toInt();
        if (idCliente == 0) {
            m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Não existe um cliente com o mesmo cnpj da empresa"));
            return false;
        }
        if (!a.data.isValid())
            throw std::runtime_error("Data inválida");
    }
    std::optional<platform::db::Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    try {
        if (st) {
            const int garantia = conn.selectValue(
                                         QStringLiteral("insert into garantias (id_fornecedor, comprador, situacao, tipo, data,"
                                                        " previsao_recebimento, hora) values (:f, :c, 'ABERTA', 'DEVOLUCAO',"
                                                        " current_date, current_date, current_time) returning id_garantia"),
                                         {{QStringLiteral("f"), cbbFornecedor->currentData()},
                                          {QStringLiteral("c"), u.nome.left(40)}})
                                     .toInt();
            conn.execSql(QStringLiteral("insert into itens_garantia (id_garantia, id_produto, codigo_marca, sequencia,"
                                        " quantidade, preco, total) values (:g, :p, :m, 1, 1, 0, 0)"),
                         {{QStringLiteral("g"), garantia}, {QStringLiteral("p"), prod->idProduto},
                          {QStringLiteral("m"), prod->marca}});
            idNfSaida = nfe_icms_st(conn, garantia, a);
            const bool valida = valida_nf_saida(conn, garantia, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR"), {},
                                                [this](const QString& t, const QString& m) { m_s.dialogs->alert(t, m); })
                                    .ok;
            if (!valida) {
                idNfSaida = 0;
                if (propria)
                    propria->rollback();
                else
                    conn.rollback();
                return false;
            }
        } else {
            const int pedido = conn.selectValue(
                                       QStringLiteral("insert into pedidos (codigo_cliente, codigo_vendedor, id_usuario, origem,"
                                                      " situacao, data_pedido, data_entrega, hora_pedido, total_bruto, desconto,"
                                                      " perc_desconto, total_liquido, valor_frete, obra_encerrada, tipo_entrega,"
                                                      " tipo_venda, codigo_modalidade, codigo_cond_pag) select :cliente,"
                                                      " (select codigo from vendedores where nome_de_usuario= :u order by codigo"
                                                      " limit 1), :u, 'BALCÃO', 'ATENDIDO', current_date, current_date,"
                                                      " current_time, 0, 0, 0, 0, 0, 'NAO', 'RETIRA', 'VENDA',"
                                                      " modalidade_pagamento_default, condicao_pagamento_default from empresa"
                                                      " limit 1 returning num_pedido"),
                                       {{QStringLiteral("cliente"), idCliente}, {QStringLiteral("u"), u.id}})
                                   .toInt();
            conn.execSql(QStringLiteral("insert into itens_pedido (num_pedido, id_produto, codigo_marca, item_pedido,"
                                        " quantidade, preco, total) values (:n, :p, :m, 1, 1, 0, 0)"),
                         {{QStringLiteral("n"), pedido}, {QStringLiteral("p"), prod->idProduto},
                          {QStringLiteral("m"), prod->marca}});
            idNfSaida = nfe_icms(conn, pedido, a);
        }
        if (propria)
            propria->commit();
        else
            conn.commit();
    } catch (...) {
        idNfSaida = 0;
        if (propria && propria->isActive())
            propria->rollback();
        else if (!propria && conn.inTransaction())
            conn.rollback();
        throw;
    }
    return true;
}

void TfrmNF_Saida_Devolucao::btnGerarClick()
{
    try {
        if (!gera())
            return;
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
        return;
    }
    const auto ts = m_s.transmissao();
    auto& q = ts.dm->qryNF_Saida;
    if (q.isActive()) {
        q.close();
        q.open();
        (void)q.locate(QStringLiteral("id_nf_saida"), idNfSaida);
    }
    bool carregada = false;
    try {
        carregada = ts.notaSaida.carregaNfeNfSaida && ts.notaSaida.carregaNfeNfSaida(idNfSaida);
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
    }
    if (carregada) {
        if (auto* w = m_s.janela ? dynamic_cast<transmissao::ui::TfrmGera_NFe*>(m_s.janela(QStringLiteral("TfrmGera_NFe")))
                                 : nullptr) {
            w->idNfSaida = idNfSaida;
            w->showModal();
        }
    }
    accept();
}

} // namespace kiv::invoicing::telas::ui
