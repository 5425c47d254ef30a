#include "finance/pagar/ui/TfrmContas_Pagar_Novo.h"

#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/pagar/ui/UiPagar.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;
using platform::db::Params;

namespace {
const Params kAtivos {{QStringLiteral("ativo"), QStringLiteral("NAO")}};
}

JanelaTituloPagar::JanelaTituloPagar(TfrmContas_Pagar& tela, const char* objeto, const QString& titulo, QWidget* parent)
    : BaseWindow(parent), m_tela(tela)
{
    setObjectName(QLatin1String(objeto));
    setWindowTitle(titulo);
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    dblkcbbFornecedor = comboConsulta(this, "dblkcbbFornecedor");
    dblkcbbTipo = comboConsulta(this, "dblkcbbTipo");
    edtTitulo = edit(this, "edtTitulo");
    edtValor = edit(this, "edtValor");
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), edtValor));
    dblkcbbLocalizacao = comboConsulta(this, "dblkcbbLocalizacao");
    dblkcbbOperacao = comboConsulta(this, "dblkcbbOperacao");
    dblkcbbPlano = comboConsulta(this, "dblkcbbPlano");
    mmoObs = new QPlainTextEdit(this);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setMaximumHeight(60);
    btnSalvar = botao(this, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    connect(btnCancelar, &QPushButton::clicked, this, [this] { close(); });
    setKeyPreview(true);
    setEnterAsTab(true);
    onExit(edtValor, [this] { saiValor(); });
}

void JanelaTituloPagar::recarregaListas(bool semContasMestras)
{
    auto& conn = m_tela.contexto().dmgeral.UniConnection1;
    recarrega(dblkcbbFornecedor, conn,
              QStringLiteral("select codigo, razao_social from fornecedores where ativo= :ativo order by razao_social"),
              {{QStringLiteral("ativo"), QStringLiteral("SIM")}});
    recarrega(dblkcbbTipo, conn, QStringLiteral("select codigo, descricao from tipostitulo where coalesce(ativo, '') <> :ativo order by descricao"), kAtivos);
    recarrega(dblkcbbLocalizacao, conn, QStringLiteral("select codigo, descricao from localizatitulo where coalesce(ativo, '') <> :ativo order by descricao"), kAtivos);
    recarrega(dblkcbbOperacao, conn, QStringLiteral("select codigo, descricao from operacaocobranca where coalesce(ativo, '') <> :ativo order by descricao"), kAtivos);
    if (semContasMestras)
        // Accounts whose code from its third character reads "000" are headings, not expenses.
        recarrega(dblkcbbPlano, conn,
                  QStringLiteral("select codigo, descricao from planocontadespesa where substring(codigo, 3, 5) <> :cod order by descricao"),
                  {{QStringLiteral("cod"), QStringLiteral("000")}});
    else
        recarrega(dblkcbbPlano, conn, QStringLiteral("select codigo, descricao from planocontadespesa order by descricao"));
}

void JanelaTituloPagar::alerta(const QString& texto)
{
    m_tela.contexto().dialogs.alert(QStringLiteral("Alerta"), texto);
}

QString JanelaTituloPagar::mascara() const
{
    const QString m = empresa(m_tela.contexto().dmgeral.UniConnection1, QStringLiteral("mascara_valor_entrada"));
    return m.isEmpty() ? QStringLiteral("###,##0.00") : m;
}

void JanelaTituloPagar::saiValor()
{
    if (const auto v = leValor(edtValor->text()))
        edtValor->setText(formataValor(*v, mascara()));
}

QWidget* JanelaTituloPagar::comCadastro(QComboBox* combo, const char* nomeBotao, const QString& classe)
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* b = botao(w, nomeBotao, QStringLiteral("..."));
    b->setFixedWidth(28);
    l->addWidget(combo, 1);
    l->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, combo, classe] {
        guarded(this, [this, combo, classe] {
            const QVariant codigo = escolheEm(m_tela, classe);
            if (m_recarregaAposCadastro)
                recarregaListas(m_semContasMestras);
            if (codigo.isValid() && !codigo.toString().trimmed().isEmpty()) {
                if (combo->findData(codigo.toString().trimmed()) < 0)
                    recarregaListas(m_semContasMestras);
                escolhe(combo, codigo);
            }
        });
    });
    return w;
}

// --- new title ---

TfrmContas_Pagar_Novo::TfrmContas_Pagar_Novo(TfrmContas_Pagar& tela, QWidget* parent)
    : JanelaTituloPagar(tela, "frmContas_Pagar_Novo", QStringLiteral("Contas Pagar Novo"), parent)
{
    edtEmissao = dataEdit(this, "edtEmissao");
    edtVencimento = dataEdit(this, "edtVencimento");
    edtParcelas = edit(this, "edtParcelas");
    edtParcelas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtParcelas));
    edtTitulo->setMaxLength(17);
    auto* f = new QFormLayout;
    m_recarregaAposCadastro = true;
    f->addRow(QStringLiteral("Fornececdor"), comCadastro(dblkcbbFornecedor, "btnFornecedor", QStringLiteral("TfrmConsulta_fornecedor")));
    f->addRow(QStringLiteral("Tipo de Título"), comCadastro(dblkcbbTipo, "btnTipo", QStringLiteral("TfrmCad_Tipos_Titulo")));
    f->addRow(QStringLiteral("Nº do Título"), edtTitulo);
    f->addRow(QStringLiteral("Data de Emissão"), edtEmissao);
    f->addRow(QStringLiteral("Data de Vencimento"), edtVencimento);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Nº de Parcelas"), edtParcelas);
    f->addRow(QStringLiteral("Localização de Título"),
              comCadastro(dblkcbbLocalizacao, "btnLocalizacao", QStringLiteral("TfrmCad_Localizacao_Titulos")));
    f->addRow(QStringLiteral("Operação de Cobrança"), comCadastro(dblkcbbOperacao, "btnOperacao", QStringLiteral("TfrmCad_Operacao_Cobranca")));
    f->addRow(QStringLiteral("Plano de Contas/Despesas"), comCadastro(dblkcbbPlano, "btnPlano", QStringLiteral("TfrmCad_Plano_Conta_Despesa")));
    f->addRow(QStringLiteral("OBS"), mmoObs);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(f);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(btnSalvar);
    b->addWidget(btnCancelar);
    raiz->addLayout(b);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSalvarClick(); }); });
    onExit(dblkcbbFornecedor, [this] { fornecedorExit(); });
}

TfrmContas_Pagar_Novo::~TfrmContas_Pagar_Novo() = default;

TfrmContas_Pagar_Novo_Titulos& TfrmContas_Pagar_Novo::parcelas()
{
    if (!m_parcelas)
        m_parcelas = std::make_unique<TfrmContas_Pagar_Novo_Titulos>(m_tela, this);
    return *m_parcelas;
}

void TfrmContas_Pagar_Novo::FormShow()
{
    recarregaListas(true);
    edtEmissao->setDate(QDate::currentDate());
    edtVencimento->setDate(QDate::currentDate());
    edtTitulo->clear();
    mmoObs->clear();
    edtValor->setText(QStringLiteral("0.00"));
    edtParcelas->setText(QStringLiteral("1"));
    dblkcbbFornecedor->setCurrentIndex(-1);
    dblkcbbPlano->setCurrentIndex(-1);
    auto& conn = m_tela.contexto().dmgeral.UniConnection1;
    escolhe(dblkcbbLocalizacao, empresa(conn, QStringLiteral("cp_localizacao")));
    escolhe(dblkcbbTipo, empresa(conn, QStringLiteral("cp_tipo_titulo")));
    escolhe(dblkcbbOperacao, empresa(conn, QStringLiteral("cp_operacao_cobranca")));
    dblkcbbFornecedor->setFocus();
}

void TfrmContas_Pagar_Novo::fornecedorExit()
{
    const int f = chave(dblkcbbFornecedor);
    if (f <= 0)
        return;
    const QVariant plano = m_tela.contexto().dmgeral.UniConnection1.selectValue(
        QStringLiteral("select plano_de_contas from fornecedores where codigo= :codigo"), {{QStringLiteral("codigo"), f}});
    if (!plano.toString().trimmed().isEmpty())
        escolhe(dblkcbbPlano, plano.toString().trimmed());
}

void TfrmContas_Pagar_Novo::btnSalvarClick()
{
    const auto v = leValor(edtValor->text());
    const struct {
        bool falha;
        const char* texto;
        QWidget* foco;
    } checks[] = {
        {chave(dblkcbbFornecedor) <= 0, "Campo fornecedor é obrigatório", dblkcbbFornecedor},
        {chave(dblkcbbTipo) <= 0, "Campo tipo de tipo título é obrigatório", dblkcbbTipo},
        {edtTitulo->text().trimmed().isEmpty(), "Campo Nº do título é obrigatório", edtTitulo},
        {edtValor->text().trimmed().isEmpty(), "Campo valor é obrigatório", edtValor},
        {!v || !(*v > Decimal()), "Campo valor tem que ser maior que 0", edtValor},
        {chave(dblkcbbLocalizacao) <= 0, "Campo localização de título é obrigatório", dblkcbbLocalizacao},
        {chave(dblkcbbOperacao) <= 0, "Campo Operação de Cobrança é obrigatório", dblkcbbOperacao},
        {chaveTexto(dblkcbbPlano).isEmpty(), "Campo Plano de contas/C.Custo é obrigatório", dblkcbbPlano},
        {edtEmissao->date() > edtVencimento->date(), "O vencimento precisa ser igual ou maior que a emissão.", edtVencimento},
    };
    for (const auto& c : checks)
        if (c.falha) {
            alerta(QString::fromUtf8(c.texto));
            c.foco->setFocus();
            return;
        }
    auto& ctx = m_tela.contexto();
    if (!confirma(ctx.dialogs, QStringLiteral("Deseja realmente incluir esses títulos?")))
        return;
    const int n = edtParcelas->text().toInt();
    QList<Parcela> lista = parcelasNovoTitulo(edtTitulo->text().trimmed(), *v, n, edtVencimento->date());
    if (n > 1) {
        auto& janela = parcelas();
        janela.carrega(lista, chave(dblkcbbFornecedor), chave(dblkcbbTipo));
        mostra(m_tela.mostraModal, janela);
        lista = janela.parcelas();
    }
    if (!lista.isEmpty()) {
        NovoTitulo t;
        t.idFornecedor = chave(dblkcbbFornecedor);
        t.tipo = chave(dblkcbbTipo);
        t.localizacao = chave(dblkcbbLocalizacao);
        t.operacao = chave(dblkcbbOperacao);
        t.idFilial = filialAtual(ctx.dmgeral);
        t.plano = chaveTexto(dblkcbbPlano);
        t.obs = mmoObs->toPlainText();
        t.emissao = edtEmissao->date();
        t.digitacao = QDate::currentDate();
        try {
            adiciona(ctx.dmgeral.UniConnection1, t, lista);
        } catch (const Recusa& r) {
            alerta(r.texto());
            return;
        }
    }
    m_tela.btnFiltrarClick();
    close();
}

// --- instalments ---

TfrmContas_Pagar_Novo_Titulos::TfrmContas_Pagar_Novo_Titulos(TfrmContas_Pagar& tela, QWidget* parent)
    : BaseWindow(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("frmContas_Pagar_Novo_Titulos"));
    setWindowTitle(QStringLiteral("Contas Pagar"));
    auto* raiz = new QVBoxLayout(this);
    dbgrd1 = grade(this, "dbgrd1", {QStringLiteral("Título"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    raiz->addWidget(dbgrd1, 1);
    auto* b = new QHBoxLayout;
    btnGravar = botao(this, "btnGravar", QStringLiteral("&Gravar"));
    btnCancela = botao(this, "btnCancela", QStringLiteral("&Cancela"));
    b->addStretch(1);
    b->addWidget(btnGravar);
    b->addWidget(btnCancela);
    raiz->addLayout(b);
    connect(btnGravar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGravarClick(); }); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    resize(480, 360);
}

void TfrmContas_Pagar_Novo_Titulos::carrega(const QList<Parcela>& parcelas, int fornecedor, int tipo)
{
    m_fornecedor = fornecedor;
    m_tipo = tipo;
    m_cancelado = false;
    dbgrd1->setRowCount(static_cast<int>(parcelas.size()));
    for (int i = 0; i < parcelas.size(); ++i) {
        celula(dbgrd1, i, 0, parcelas[i].titulo);
        celula(dbgrd1, i, 1, dataTexto(parcelas[i].vencimento));
        celula(dbgrd1, i, 2, formataValor(parcelas[i].valor), true);
    }
}

void TfrmContas_Pagar_Novo_Titulos::btnCancelaClick()
{
    // Cancelling drops the series: nothing is saved.
    m_cancelado = true;
    close();
}

QList<Parcela> TfrmContas_Pagar_Novo_Titulos::parcelas() const
{
    QList<Parcela> r;
    if (m_cancelado)
        return r;
    for (int i = 0; i < dbgrd1->rowCount(); ++i)
        r << Parcela {dbgrd1->item(i, 0)->text().trimmed().left(17),
                      QDate::fromString(dbgrd1->item(i, 1)->text(), QStringLiteral("dd/MM/yyyy")),
                      leValor(dbgrd1->item(i, 2)->text()).value_or(Decimal())};
    return r;
}

void TfrmContas_Pagar_Novo_Titulos::btnGravarClick()
{
    const auto lista = parcelas();
    const auto alerta = [this] { m_tela.contexto().dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Esse título já existe!")); };
    if (!numeroRepetido(lista).isEmpty()) {
        alerta();
        return;
    }
    if (!lista.isEmpty() && existeNormal(m_tela.contexto().dmgeral.UniConnection1, m_fornecedor, m_tipo, lista.last().titulo)) {
        alerta();
        return;
    }
    close();
}

// --- change ---

TfrmContas_Pagar_Editar::TfrmContas_Pagar_Editar(TfrmContas_Pagar& tela, QWidget* parent)
    : JanelaTituloPagar(tela, "frmContas_Pagar_Editar", QStringLiteral("Contas Pagar Editar"), parent)
{
    edtEmissao = dataEdit(this, "edtEmissao");
    edtVencimento = dataEdit(this, "edtVencimento");
    edtStatus = edit(this, "edtStatus");
    edtStatus->setEnabled(false);
    auto* f = new QFormLayout;
    m_semContasMestras = false;
    f->addRow(QStringLiteral("Fornecedor"), comCadastro(dblkcbbFornecedor, "btnFornecedor", QStringLiteral("TfrmConsulta_fornecedor")));
    f->addRow(QStringLiteral("Nº do Título"), edtTitulo);
    f->addRow(QStringLiteral("Tipo de Título"), comCadastro(dblkcbbTipo, "btnTipo", QStringLiteral("TfrmCad_Tipos_Titulo")));
    f->addRow(QStringLiteral("Data de Emissão"), edtEmissao);
    f->addRow(QStringLiteral("Data de Vencimento"), edtVencimento);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Localização de Título"),
              comCadastro(dblkcbbLocalizacao, "btnLocalizacao", QStringLiteral("TfrmCad_Localizacao_Titulos")));
    f->addRow(QStringLiteral("Operação de Cobrança"), comCadastro(dblkcbbOperacao, "btnOperacao", QStringLiteral("TfrmCad_Operacao_Cobranca")));
    f->addRow(QStringLiteral("Plano de Conta/C.custo"), comCadastro(dblkcbbPlano, "btnPlano", QStringLiteral("TfrmCad_Plano_Conta_Despesa")));
    f->addRow(QStringLiteral("OBS"), mmoObs);
    f->addRow(QStringLiteral("Status"), edtStatus);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(f);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(btnSalvar);
    b->addWidget(btnCancelar);
    raiz->addLayout(b);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSalvarClick(); }); });
}

void TfrmContas_Pagar_Editar::carrega(int id)
{
    m_id = id;
    const auto r = m_tela.contexto().dmgeral.UniConnection1.exec(
        QStringLiteral("select id_fornecedor, codigo_tipo_titulo, titulo, data_emissao, data_vencimento, valor, localizacao,"
                       " operacao_cobranca, planocontadespesa, obs, status from contas_pagar where id_contas_pagar= :id"),
        {{QStringLiteral("id"), id}}, platform::db::Repeat::IfSafe);
    if (!r.rows())
        return;
    const auto t = [&](int c) { return r.isNull(0, c) ? QString() : r.text(0, c).trimmed(); };
    m_fornecedor = t(0).toInt();
    m_tipo = t(1).toInt();
    m_titulo = t(2);
    edtTitulo->setText(m_titulo);
    edtEmissao->setDate(QDate::fromString(t(3), Qt::ISODate));
    edtVencimento->setDate(QDate::fromString(t(4), Qt::ISODate));
    edtValor->setText(t(5).isEmpty() ? QString() : formataValor(Decimal::parse(t(5), QLatin1Char('.')), mascara()));
    m_local = t(6);
    m_operacao = t(7);
    m_plano = t(8);
    mmoObs->setPlainText(r.isNull(0, 9) ? QString() : r.text(0, 9));
    edtStatus->setText(t(10));
}

void TfrmContas_Pagar_Editar::FormShow()
{
    recarregaListas(false);
    escolhe(dblkcbbFornecedor, QString::number(m_fornecedor));
    escolhe(dblkcbbTipo, QString::number(m_tipo));
    escolhe(dblkcbbLocalizacao, m_local);
    escolhe(dblkcbbOperacao, m_operacao);
    escolhe(dblkcbbPlano, m_plano);
}

void TfrmContas_Pagar_Editar::btnSalvarClick()
{
    EdicaoTitulo e;
    e.id = m_id;
    e.idFornecedor = chave(dblkcbbFornecedor);
    e.tipo = chave(dblkcbbTipo);
    e.localizacao = chave(dblkcbbLocalizacao);
    e.operacao = chave(dblkcbbOperacao);
    e.titulo = edtTitulo->text().trimmed();
    e.plano = chaveTexto(dblkcbbPlano);
    e.obs = mmoObs->toPlainText();
    e.emissao = edtEmissao->date();
    e.vencimento = edtVencimento->date();
    e.valorTexto = edtValor->text();
    auto& ctx = m_tela.contexto();
    const QString erro = confereEdicao(ctx.dmgeral.UniConnection1, e, m_fornecedor, m_tipo, m_titulo);
    if (!erro.isEmpty()) {
        alerta(erro);
        return;
    }
    if (!confirma(ctx.dialogs, QStringLiteral("Deseja realmente salvar?")))
        return;
    gravaEdicao(ctx.dmgeral.UniConnection1, e);
    m_tela.btnFiltrarClick();
    close();
}

// --- expense ---

TfrmContas_Pagar_Nova_despesa::TfrmContas_Pagar_Nova_despesa(TfrmContas_Pagar& tela, QWidget* parent)
    : JanelaTituloPagar(tela, "frmContas_Pagar_Nova_despesa", QStringLiteral("Nova despesa"), parent)
{
    edtLancamento = dataEdit(this, "edtLancamento");
    edtTitulo->setMaxLength(25);
    edtTitulo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/-]*")), edtTitulo));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Fornececdor"), comCadastro(dblkcbbFornecedor, "btnFornecedor", QStringLiteral("TfrmConsulta_fornecedor")));
    f->addRow(QStringLiteral("Tipo de Título"), comCadastro(dblkcbbTipo, "btnTipo", QStringLiteral("TfrmCad_Tipos_Titulo")));
    f->addRow(QStringLiteral("Nº do Título"), edtTitulo);
    f->addRow(QStringLiteral("Data de Lançamento"), edtLancamento);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Localização de Título"),
              comCadastro(dblkcbbLocalizacao, "btnLocalizacao", QStringLiteral("TfrmCad_Localizacao_Titulos")));
    f->addRow(QStringLiteral("Plano de Contas/Despesas"), comCadastro(dblkcbbPlano, "btnPlano", QStringLiteral("TfrmCad_Plano_Conta_Despesa")));
    f->addRow(QStringLiteral("OBS"), mmoObs);
    dblkcbbOperacao->hide();
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(f);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(btnSalvar);
    b->addWidget(btnCancelar);
    raiz->addLayout(b);
    setCancelButton(btnCancelar);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSalvarClick(); }); });
}

void TfrmContas_Pagar_Nova_despesa::FormShow()
{
    recarregaListas(true);
    dblkcbbFornecedor->setCurrentIndex(-1);
    dblkcbbPlano->setCurrentIndex(-1);
    edtTitulo->clear();
    edtValor->clear();
    mmoObs->clear();
    dblkcbbLocalizacao->setCurrentIndex(dblkcbbLocalizacao->count() ? 0 : -1);
    int tipo = -1;
    for (int i = 0; i < dblkcbbTipo->count(); ++i)
        if (dblkcbbTipo->itemText(i).startsWith(QStringLiteral("despesa"), Qt::CaseInsensitive)) {
            tipo = i;
            break;
        }
    if (tipo >= 0)
        dblkcbbTipo->setCurrentIndex(tipo);
    const QVariant hoje = m_tela.contexto().dmgeral.UniConnection1.selectValue(QStringLiteral("select current_date"));
    edtLancamento->setDate(QDate::fromString(hoje.toString(), Qt::ISODate));
    dblkcbbFornecedor->setFocus();
}

void TfrmContas_Pagar_Nova_despesa::btnSalvarClick()
{
    const auto v = leValor(edtValor->text());
    const struct {
        bool falha;
        const char* texto;
    } checks[] = {
        {chave(dblkcbbFornecedor) <= 0, "Campo fornecedor é obrigatório"},
        {chave(dblkcbbTipo) <= 0, "Campo tipo de título é obrigatório"},
        {edtTitulo->text().trimmed().isEmpty(), "Campo título é obrigatório"},
        {edtValor->text().trimmed().isEmpty(), "Campo valor é obrigatório"},
        {!v || !(*v > Decimal()), "Campo valor tem que ser maior que 0"},
        {chave(dblkcbbLocalizacao) <= 0, "Campo localização é obrigatório"},
        {chaveTexto(dblkcbbPlano).isEmpty(), "Campo plano de contas é obrigatório"},
    };
    for (const auto& c : checks)
        if (c.falha) {
            alerta(QString::fromUtf8(c.texto));
            return;
        }
    auto& ctx = m_tela.contexto();
    auto& conn = ctx.dmgeral.UniConnection1;
    Despesa d;
    d.idFornecedor = chave(dblkcbbFornecedor);
    d.tipo = chave(dblkcbbTipo);
    d.titulo = edtTitulo->text().trimmed();
    if (existeQualquer(conn, d.idFornecedor, d.tipo, d.titulo)) {
        alerta(QStringLiteral("Esse título já existe!"));
        return;
    }
    if (!confirma(ctx.dialogs, QStringLiteral("Deseja realmente incluir essa despesa?")))
        return;
    d.localizacao = chave(dblkcbbLocalizacao);
    d.plano = chaveTexto(dblkcbbPlano);
    d.obs = mmoObs->toPlainText();
    d.lancamento = edtLancamento->date();
    d.valor = *v;
    d.idFilial = filialAtual(ctx.dmgeral);
    d.operacao = conn.selectValue(QStringLiteral("select codigo from operacaocobranca where coalesce(ativo, '') <> :ativo order by codigo limit 1"),
                                  kAtivos)
                     .toInt();
    gravaDespesa(conn, d);
    m_tela.btnFiltrarClick();
    close();
}

} // namespace kiv::finance::pagar::ui
