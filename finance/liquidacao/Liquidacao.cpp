/*
 * Settles a customer's receivable titles: loads them with the rules that apply, works out fines
 * and interest, checks the amounts and posts the result in one transaction. abre fills the state
 * the other methods share and must run first; marking titles, recalculating and listing payments
 * then change that state. liquida checks it with confere, collects the user's answers and only
 * then runs posta inside the transaction. The outcome is saved as JSON through a marker written
 * with the posting, so a commit whose answer was lost can be recognised instead of being posted
 * again.
 */
#include "finance/liquidacao/Liquidacao.h"

#include "finance/liquidacao/Banco_p.h"
#include "finance/liquidacao/ValesFinanceiro.h"
#include "registers/clientes/CreditoCompra.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <stdexcept>

namespace kiv::finance::liquidacao {

using namespace detalhe;

namespace {

// Literals are decoded as UTF-8 because many messages here carry accented letters.
QString s(const char* t) { return QString::fromUtf8(t); }

// Thrown inside posta to abandon the transaction with a message for the user; liquida catches it
// together with the other exceptions and hands the text back in erro.
struct Recusa : std::runtime_error {
    explicit Recusa(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

// Amounts are brought to cents before they are compared or summed, so a fraction below a cent
// cannot decide whether a balance or a credit arises.
Decimal r2(const Decimal& d) { return d.round(2); }

// Finds a code by its description, the lowest one when the description repeats. The column is put
// in upper case but the argument is not, so callers must pass capitals.
int codigoPorDescricao(Connection& conn, const char* tabela, const char* descricao)
{
    // The table name is one of ours, never the user's.
    return conn
        .selectValue(s("select codigo from ") + QString::fromLatin1(tabela)
                         + s(" where upper(trim(descricao)) = :d order by codigo limit 1"),
                     {{s("d"), QString::fromLatin1(descricao)}})
        .toInt();
}

} // namespace

std::optional<Decimal> valorCampo(const QString& texto)
{
    return shell::leNumero(texto, true).valor;
}

namespace {

// The bounds of the charge fields, the same at the field and before the posting.
QString confereEncargos(const Decimal& multa, const Decimal& juros, const Decimal& despesa, const Decimal& desconto,
                        const Decimal& totalTitulos)
{
    using shell::TipoValor;
    const std::pair<const char*, const Decimal*> somas[] = {{"Multa", &multa}, {"Juros", &juros}, {"D. Bancária", &despesa}};
    for (const auto& [campo, v] : somas)
        if (const auto m = shell::checaValor(TipoValor::Valor, QString::fromUtf8(campo), *v))
            return *m;
    // The discount is held against the titles plus the charges: titles of 100.00 with a fine of
    // 2.00, interest of 1.00 and a bank fee of 5.00 give a base of 108.00. An empty text returned
    // means every bound was met.
    if (const auto m = shell::checaValor(TipoValor::DescontoValor, s("Desconto"), desconto, totalTitulos + multa + juros + despesa))
        return *m;
    return {};
}

} // namespace

// Reads the four typed charges into c and stops at the first one that cannot be read, by which
// time the earlier fields have already been stored in c. The bounds come last because the
// discount's base needs the other three.
QString leEncargos(const TextosLiquidacao& t, const Decimal& totalTitulos, CamposLiquidacao& c)
{
    const std::pair<const char*, std::pair<const QString*, Decimal*>> campos[] = {
        {"Multa", {&t.multa, &c.multa}}, {"Juros", {&t.juros, &c.juros}},
        {"D. Bancária", {&t.despesa, &c.despesa}}, {"Desconto", {&t.desconto, &c.desconto}}};
    for (const auto& [campo, par] : campos) {
        // An empty charge is none.
        if (par.first->trimmed().isEmpty()) {
            *par.second = Decimal();
            continue;
        }
        const auto lido = shell::leValor(shell::TipoValor::Valor, QString::fromUtf8(campo), *par.first);
        if (!lido.ok())
            return lido.mensagem;
        *par.second = *lido.valor;
    }
    return confereEncargos(c.multa, c.juros, c.despesa, c.desconto, totalTitulos);
}

LiquidacaoReceber::LiquidacaoReceber(Connection& conn, int idUsuario, std::function<bool(const QString&, const QString&)> temPermissao,
                                     LancamentosCaixa& caixa)
    : m_conn(conn), m_idUsuario(idUsuario), m_temPermissao(std::move(temPermissao)), m_caixa(caixa)
{
}

// Rereads only the percentages, zero when the table has no row. Titles keep the fine and interest
// they have until calcula runs.
void LiquidacaoReceber::releDespesas()
{
    const auto d = linhas(m_conn, s("select * from despesafinanc limit 1"));
    m_multaPerc = d.isEmpty() ? Decimal() : decimalOfText(d.first().value(s("multa")));
    m_jurosPerc = d.isEmpty() ? Decimal() : decimalOfText(d.first().value(s("juros")));
}

// Starts a settlement afresh, dropping the titles, payments and totals of an earlier one.
// carregado is set only at the very end: without a cash modality the method returns early with no
// titles loaded, while a register that is not open adds an alert and the loading goes on.
AberturaLiquidacao LiquidacaoReceber::abre(const QList<int>& titulos, int idCliente)
{
    AberturaLiquidacao a;
    m_idCliente = idCliente;
    // liquida returns at once while this flag is set, so it has to be cleared for the same object
    // to settle again.
    m_concluida = false;
    m_titulos.clear();
    m_pagamentos.clear();
    m_caixas.clear();
    m_totalTitulos = m_totalMulta = m_totalJuros = Decimal();
    // The database's date, not the workstation's; confere measures the payment date against it.
    m_hoje = m_conn.selectValue(s("select current_date")).toDate();

    const auto empresa = linhas(m_conn, s("select liquidacao_gera_caixa, dias_tolerancia_liquidacao_titulo from empresa limit 1"));
    m_geraCaixa = !empresa.isEmpty() && empresa.first().value(s("liquidacao_gera_caixa")).trimmed() == QLatin1String("SIM");
    // Without a company row the tolerance is zero, which admits only the current day as payment
    // date.
    m_tolerancia = empresa.isEmpty() ? 0 : intOfText(empresa.first().value(s("dias_tolerancia_liquidacao_titulo")));
    if (m_geraCaixa) {
        // The workstation's day, as the register was opened on it.
        for (const Linha& l : linhas(m_conn,
                                     s("select num_caixa, id_usuario, u.nome from caixa"
                                       " left join usuarios as u on u.idusuario = caixa.id_usuario"
                                       " where hora_abertura is not null and hora_fechamento is null and data = :data"
                                       " order by num_caixa"),
                                     {{s("data"), QDate::currentDate().toString(s("yyyy-MM-dd"))}}))
            m_caixas.append({intOfText(l.value(s("num_caixa"))), l.value(s("nome")).trimmed()});
        if (m_caixas.isEmpty())
            a.alertas << s("É necessário abrir o caixa antes.");
    }
    // Credits not yet used have no data_utilizacao. confereAdicao runs the same sum again instead
    // of relying on this figure, which may be out of date by then.
    m_credito = decimalOfText(m_conn
                        .selectValue(s("select sum(valor) as total from clientes_credito_compra"
                                       " where data_utilizacao is null and id_cliente = :id_cliente"),
                                     {{s("id_cliente"), idCliente}})
                        .toString());
    releDespesas();
    m_modalidades.clear();
    bool dinheiro = false;
    for (const Linha& l : linhas(m_conn, s("select * from modalidadepag where ativo = :ativo order by descricao"),
                                 {{s("ativo"), s("SIM")}})) {
        ModalidadeLiquidacao m;
        m.codigo = intOfText(l.value(s("codigo")));
        m.descricao = l.value(s("descricao")).trimmed();
        m.tipo = l.value(s("tipo_modalidade")).trimmed();
        m.cheque = l.value(s("cheque")).trimmed() == QLatin1String("SIM");
        m.caixa = l.value(s("caixa")).trimmed() == QLatin1String("SIM");
        m.operacao = l.value(s("operacao")).trimmed();
        // One active modality whose description begins with DINHEIRO is enough, whatever its
        // letter case.
        dinheiro = dinheiro || m.descricao.startsWith(s("DINHEIRO"), Qt::CaseInsensitive);
        m_modalidades.append(m);
    }
    if (!dinheiro) {
        a.alertas << s("Modalidade dinheiro não localizada, ajuste isso antes de liquidar");
        return a;
    }
    for (const int id : titulos) {
        const auto l = linhas(m_conn,
                              s("select id_contas_receber, titulo, data_vencimento, valor, multa, juros, valor_pago, ")
                                  + shell::versaoRegistro() + s(" from contas_receber where id_contas_receber = :id"),
                              {{s("id"), id}});
        // A title that is not found is skipped without an alert, so m_titulos can be shorter than
        // the list received.
        if (l.isEmpty())
            continue;
        TituloLiquidacao t;
        t.id = id;
        t.titulo = l.first().value(s("titulo")).trimmed();
        // The row version read here is compared with the locked row in posta, which is how a
        // change made in the meantime is noticed.
        t.versao = l.first().value(shell::kColunaVersao);
        t.vencimento = data(l.first().value(s("data_vencimento")));
        t.valor = decimalOfText(l.first().value(s("valor")));
        t.multa = decimalOfText(l.first().value(s("multa")));
        t.juros = decimalOfText(l.first().value(s("juros")));
        const Decimal pago = decimalOfText(l.first().value(s("valor_pago")));
        // A title opened alone starts marked. When several are asked for, the unpaid ones start
        // unmarked and are marked through alterna. The count is of the ids received, not of the
        // titles found.
        t.liquida = !(pago.isZero() && titulos.size() > 1);
        // The totals cover marked titles only, a rule that alterna, calcula and recalculaMarcados
        // keep afterwards.
        if (t.liquida) {
            m_totalTitulos += t.valor;
            m_totalMulta += t.multa;
            m_totalJuros += t.juros;
        }
        m_titulos.append(t);
    }
    a.carregado = true;
    return a;
}

void LiquidacaoReceber::calcula(const QDate& referencia)
{
    m_totalMulta = m_totalJuros = Decimal();
    for (TituloLiquidacao& t : m_titulos) {
        const qint64 dias = t.vencimento.isValid() ? t.vencimento.daysTo(referencia) : 0;
        if (dias <= 0) {
            t.multa = t.juros = Decimal();
        } else {
            t.multa = r2(t.valor / Decimal(100) * m_multaPerc);
            t.juros = r2(t.valor / Decimal(100) * (Decimal(dias) * m_jurosPerc));
        }
        // Unmarked titles have their amounts calculated too, so that marking one later adds the
        // right figures to the totals.
        if (t.liquida) {
            m_totalMulta += t.multa;
            m_totalJuros += t.juros;
        }
    }
}

// Fine and interest are cleared on unmarked titles as well; otherwise alterna would bring the old
// amounts back into the totals when one is marked.
void LiquidacaoReceber::zera()
{
    for (TituloLiquidacao& t : m_titulos)
        t.multa = t.juros = Decimal();
    m_totalMulta = m_totalJuros = Decimal();
}

// Flips one title's mark and moves its amounts in or out of the totals; a row outside the list is
// ignored. This relies on the title's fine and interest being those already counted, so code that
// changes them must rebuild the totals too.
void LiquidacaoReceber::alterna(int linha)
{
    if (linha < 0 || linha >= m_titulos.size())
        return;
    TituloLiquidacao& t = m_titulos[linha];
    // The sign is taken before the mark flips: a marked title of 100.00 is about to be unmarked
    // and so takes 100.00 off the total.
    const Decimal sinal = t.liquida ? Decimal(-1) : Decimal(1);
    t.liquida = !t.liquida;
    m_totalTitulos += sinal * t.valor;
    m_totalMulta += sinal * t.multa;
    m_totalJuros += sinal * t.juros;
}

// The payments are dropped because the amount they were entered against changes with the
// selection. Calling alterna for a single title leaves them in place.
void LiquidacaoReceber::inverteTodos()
{
    m_pagamentos.clear();
    for (int i = 0; i < m_titulos.size(); ++i)
        alterna(i);
}

// Rebuilds the fine and interest totals from what the titles hold, without recalculating those
// amounts. The face total is not touched.
void LiquidacaoReceber::recalculaMarcados()
{
    m_totalMulta = m_totalJuros = Decimal();
    for (const TituloLiquidacao& t : m_titulos) {
        if (t.liquida) {
            m_totalMulta += t.multa;
            m_totalJuros += t.juros;
        }
    }
}

// Searches the active modalities as abre loaded them, so a change made to the table since then is
// not seen.
std::optional<ModalidadeLiquidacao> LiquidacaoReceber::modalidade(int codigo) const
{
    for (const ModalidadeLiquidacao& m : m_modalidades)
        if (m.codigo == codigo)
            return m;
    return std::nullopt;
}

// Tells whether a payment may be added, an empty text meaning yes; adding it is left to adiciona.
// The credit rules come first, so their message wins over that of a missing value.
QString LiquidacaoReceber::confereAdicao(int idModalidade, const Decimal& valor) const
{
    const auto m = modalidade(idModalidade);
    if (m && m->tipo == QLatin1String("CREDITO")) {
        // A second credit payment is refused because the balance check below looks at one payment
        // at a time: with 100.00 of credit, two payments of 80.00 would each pass it.
        for (const PagamentoLiquidacao& p : m_pagamentos) {
            const auto outra = modalidade(p.idModalidade);
            if (outra && outra->tipo == QLatin1String("CREDITO"))
                return s("Selecione apenas uma modalidade de crédito");
        }
        const Decimal credito = decimalOfText(m_conn
                                        .selectValue(s("select sum(valor) as total from clientes_credito_compra"
                                                       " where data_utilizacao is null and id_cliente = :id_cliente"),
                                                     {{s("id_cliente"), m_idCliente}})
                                        .toString());
        if (r2(credito) < r2(valor))
            return s("Valor maior que o crédito do cliente.");
    }
    if (valor.isZero())
        return s("Campo valor obrigatório");
    if (const auto erro = shell::checaValor(shell::TipoValor::Valor, s("Valor"), valor))
        return *erro;
    if (!m)
        return s("Campo modalidade obrigatório");
    return {};
}

void LiquidacaoReceber::adiciona(const PagamentoLiquidacao& p) { m_pagamentos.append(p); }

void LiquidacaoReceber::remove(int linha)
{
    if (linha >= 0 && linha < m_pagamentos.size())
        m_pagamentos.removeAt(linha);
}

// Runs the checks in a fixed order and returns the first failure, or an empty text when the
// settlement may go on. liquida calls it again on its own, so the posting does not depend on the
// window having checked.
QString LiquidacaoReceber::confere(const CamposLiquidacao& c) const
{
    if (const QString erro = confereEncargos(c.multa, c.juros, c.despesa, c.desconto, m_totalTitulos); !erro.isEmpty())
        return erro;
    for (const PagamentoLiquidacao& p : m_pagamentos)
        if (const auto erro = shell::checaValor(shell::TipoValor::ValorTitulo, s("Valor"), p.valor))
            return *erro;
    if (const auto erro = shell::checaValor(shell::TipoValor::Valor, s("Total Recebido"), c.recebido))
        return *erro;
    // A net amount of exactly zero is refused too, not only a negative one.
    if (c.liquido <= Decimal())
        return s("Valor dos débitos inferior aos créditos.");
    const QDate pagamento = QDate::fromString(c.dataPagamento.trimmed(), s("dd/MM/yyyy"));
    if (!pagamento.isValid())
        return s("Valor inválido para esse campo");
    // The tolerance works in both directions: with 3, the payment date may be up to three days
    // before or after the day abre read. With 0 it must be that day.
    if (qAbs(m_hoje.daysTo(pagamento)) > m_tolerancia)
        return s("Data de pagamento fora do intervalo permitido.");
    if (m_geraCaixa && c.numCaixa <= 0)
        return s("É necessário escolher um caixa .");
    if (m_pagamentos.isEmpty())
        return s("Selecione pelo menos uma modalidade.");
    // Shares are taken of the marked titles' face total: without one there is nothing to settle.
    if (std::none_of(m_titulos.begin(), m_titulos.end(), [](const TituloLiquidacao& t) { return t.liquida; }))
        return s("Nenhum título marcado para liquidar.");
    return {};
}

// Takes the settlement from checks to posting. liquidado is set only once a posting is known to be
// kept; erro carries a failure, and a user who backs out gets a result without an error text.
ResultadoLiquidacao LiquidacaoReceber::liquida(const CamposLiquidacao& c, const InteracaoLiquidacao& ui)
{
    ResultadoLiquidacao r;
    if (m_concluida)
        return r;
    r.erro = confere(c);
    if (!r.erro.isEmpty())
        return r;
    // The right is the user's before anything is written, not a question after the commit.
    if (!m_temPermissao || !m_temPermissao(s(kProgramaReceber), s("altera"))) {
        // A missing permission callback also counts as a refusal.
        r.erro = s("Acesso negado para seu usuário!");
        return r;
    }
    // A settlement whose commit went unanswered is asked about before anything is asked of the user again.
    Preparo preparo;
    try {
        // A text here means the earlier attempt was kept: the result is rebuilt from it and
        // nothing is posted again.
        if (const auto feito = m_marca.settle(m_conn)) {
            leResultado(*feito, r, preparo);
            m_concluida = true;
            r.liquidado = true;
            return r;
        }
    } catch (const std::exception& e) {
        r.erro = shell::mensagemErro(e);
        return r;
    }
    QString pergunta = s("Deseja realmente liquidar esses títulos?");
    // This affects the wording of the question only; whether a balance title is created depends on
    // the sum of the payments below.
    if (c.recebido < c.liquido)
        pergunta.prepend(s("Liquidação parcial vai gerar um novo título com saldo devedor, "));
    // Without a confirmation callback the answer is taken as no.
    if (!ui.confirma || !ui.confirma(pergunta))
        return r;
    try {
        // Every dialog is answered before the transaction: a cheque typed, the balance's due date.
        for (const PagamentoLiquidacao& p : m_pagamentos) {
            const auto m = modalidade(p.idModalidade);
            if (!m)
                return ResultadoLiquidacao {false, s("Erro ao localizar modalidade"), {}, 0, {}};
            if (!m->cheque)
                continue;
            if (!ui.cheque)
                return ResultadoLiquidacao {false, s("Esta tela não está disponível nesta versão do sistema."), {}, 0, {}};
            ChequeLiquidacao ch;
            ch.idCliente = m_idCliente;
            ch.valor = p.valor;
            ch.localizacao = codigoPorDescricao(m_conn, "localizatitulo", "CARTEIRA");
            ch.tipoTitulo = codigoPorDescricao(m_conn, "tipostitulo", "CHEQUE PRE DATADO");
            ch.operacaoCobranca = codigoPorDescricao(m_conn, "operacaocobranca", "CARTEIRA");
            // The dialog returns a function that writes the cheque, not a written cheque; posta
            // calls it inside the transaction. Backing out of one cheque ends the whole settlement
            // with nothing posted.
            auto grava = ui.cheque(ch);
            if (!grava)
                return ResultadoLiquidacao();
            // Kept in payment order, which posta relies on to pair each function with its cheque
            // payment.
            preparo.cheques.append(std::move(grava));
        }
        Decimal recebido;
        for (const PagamentoLiquidacao& p : m_pagamentos)
            recebido = r2(recebido) + r2(p.valor);
        // posta makes this same comparison on the same payments. The two must stay alike, or a
        // balance title would be inserted without the number and due date prepared here.
        if (r2(recebido) < r2(c.liquido)) {
            preparo.tituloSaldo = QDateTime::currentDateTime().toString(s("yyyyMMddHHmmss"));
            // With a single title loaded the balance takes over that title's due date in posta, so
            // nothing is asked. The count includes unmarked titles. If no date is chosen, the
            // invalid date ends up as a null due date.
            if (m_titulos.size() >= 2) {
                if (ui.alerta)
                    ui.alerta(s("Foi gerado o título ") + preparo.tituloSaldo
                              + s(" referente a um saldo, escolha a data de vencimento a seguir"));
                preparo.vencimentoSaldo = ui.dataVencimento ? ui.dataVencimento() : QDate();
            }
        }
        // The marker goes into the same transaction as the posting, so one cannot be kept without
        // the other. Writing it in a transaction of its own would break the check at the start of
        // this method.
        const QString feito = platform::db::saveOnce(m_conn, m_marca, [&] {
            shell::gravaEmTransacao(m_conn, [&] {
                // Starting from an empty result keeps ids gathered by an abandoned run of this
                // block out of the list.
                r = ResultadoLiquidacao();
                posta(c, preparo, r);
                m_marca.write(m_conn, resultadoTexto(r, preparo));
            });
        });
        // The result is taken from the saved text, so a fresh posting and one recognised later are
        // reported by the same path.
        leResultado(feito, r, preparo);
        m_concluida = true;
        r.liquidado = true;
    } catch (const std::exception& e) {
        // posta may have filled part of the result before it failed, so that part is discarded.
        r = ResultadoLiquidacao();
        r.erro = shell::mensagemErro(e);
        return r;
    }
    // What the posting made, told once it is kept.
    if (ui.alerta && r.idSaldo && m_titulos.size() < 2)
        ui.alerta(s("Foi gerado o título ") + preparo.tituloSaldo
                  + s(" referente a um saldo, com a data de vencimento do titulo anterior"));
    if (ui.alerta && !preparo.avisoCredito.isEmpty())
        ui.alerta(preparo.avisoCredito);
    return r;
}

// Puts into text what the user must still be told if the commit's answer is lost. The credit
// travels as a string because a JSON number could lose decimal digits. leResultado reads these
// same keys, so both must change together.
QString LiquidacaoReceber::resultadoTexto(const ResultadoLiquidacao& r, const Preparo& preparo)
{
    QJsonArray liquidados;
    for (const int id : r.liquidados)
        liquidados.append(id);
    return QString::fromUtf8(QJsonDocument(QJsonObject {{s("liquidados"), liquidados},
                                                        {s("id_saldo"), r.idSaldo},
                                                        {s("titulo_saldo"), preparo.tituloSaldo},
                                                        {s("credito"), r.credito.toString()},
                                                        {s("aviso_credito"), preparo.avisoCredito}})
                                 .toJson(QJsonDocument::Compact));
}

// A key that is absent reads as zero or as an empty text, and the list of ids is emptied before it
// is filled.
void LiquidacaoReceber::leResultado(const QString& texto, ResultadoLiquidacao& r, Preparo& preparo)
{
    const QJsonObject o = QJsonDocument::fromJson(texto.toUtf8()).object();
    r.liquidados.clear();
    for (const auto& id : o.value(s("liquidados")).toArray())
        r.liquidados << id.toInt();
    r.idSaldo = o.value(s("id_saldo")).toInt();
    r.credito = Decimal::parse(o.value(s("credito")).toString(s("0")));
    preparo.tituloSaldo = o.value(s("titulo_saldo")).toString();
    preparo.avisoCredito = o.value(s("aviso_credito")).toString();
}

// Does all the writing, in this order: titles locked and checked, cheques, vouchers and credit
// used, balance title, titles with their payment rows, register entries, surplus credit. It must
// run inside a transaction, since a refusal halfway counts on the earlier writes being undone.
// preparo must already hold one function for each cheque payment.
void LiquidacaoReceber::posta(const CamposLiquidacao& c, Preparo& preparo, ResultadoLiquidacao& r)
{
    const auto agora = linhas(m_conn, s("select current_date as data_sys, to_char(localtime, 'HH24:MI:SS') as hora_sys"));
    const QDate hoje = data(agora.first().value(s("data_sys")));
    const QString hora = agora.first().value(s("hora_sys"));
    const QDate dataPagamento = QDate::fromString(c.dataPagamento.trimmed(), s("dd/MM/yyyy"));

    // The marked titles keep their loaded order, which decides the one that takes the rounding
    // differences below.
    QList<TituloLiquidacao> marcados;
    for (const TituloLiquidacao& t : m_titulos)
        if (t.liquida)
            marcados.append(t);
    // Each marked title is locked and must still be open (a title is settled once only) and as the
    // window read it: a value or due date changed at another desk would be settled by the old one.
    for (const TituloLiquidacao& t : marcados) {
        const auto l = shell::travaDocumento(m_conn, s("contas_receber"), s("id_contas_receber"), t.id);
        if (!decimalOfText(l.value(s("valor_pago"))).isZero() || !l.value(s("data_pagamento")).isEmpty())
            throw Recusa(s("O título %1 já foi liquidado.").arg(t.titulo));
        if (l.value(s("status")).trimmed() == QLatin1String("EXCLUIDO"))
            throw shell::RegistroAlterado();
        shell::confereVersao(l, t.versao);
    }
    // The window's current row is clamped to the list: row 7 of three titles gives the last one.
    // The list cannot be empty here, as confere demands a marked title. The row may point to an
    // unmarked title; it only receives the voucher note.
    const TituloLiquidacao& atual = m_titulos.at(qBound(0, c.linhaAtual, static_cast<int>(m_titulos.size()) - 1));

    QStringList textoTitulos;
    for (const TituloLiquidacao& t : marcados)
        textoTitulos << t.titulo + QLatin1Char(' ');

    Decimal recebido;
    QStringList vales;
    int cheque = 0;
    for (const PagamentoLiquidacao& p : m_pagamentos) {
        auto m = modalidade(p.idModalidade);
        if (!m)
            throw Recusa(s("Erro ao localizar modalidade"));
        // The counter moves on cheque payments only, so the functions are used in the order in
        // which liquida collected them.
        if (m->cheque)
            preparo.cheques.at(cheque++)(m_conn);
        if (m->tipo == QLatin1String("VALE")) {
            vales << QString::number(p.vale);
            if (!utilizaVale(m_conn, p.vale, p.codigoSeguranca,
                             QString(s(" UTILIZADO PARA LIQUIDAR O TITULO ") + textoTitulos.join(QString())), hoje)) {
                // The voucher has already been refused; this query only picks the message. No
                // matching row or a deleted one reads as not found, anything else as already used.
                const auto v = linhas(m_conn,
                                      s("select deletado from vale where num_vale = :n and codigo_seguranca = :c"),
                                      {{s("n"), p.vale}, {s("c"), p.codigoSeguranca}});
                throw Recusa(v.isEmpty() || v.first().value(s("deletado")).trimmed() == QLatin1String("SIM")
                                 ? s("Vale não encontrado")
                                 : s("Esse vale já foi utilizado"));
            }
        }
        if (m->tipo == QLatin1String("CREDITO")) {
            // The credit was checked when the payment was added, but it may have been spent since,
            // so a failure here still stops the posting.
            if (!registers::clientes::gasta(m_conn, m_idCliente, p.valor,
                                            {s(" - Crédito utilizado em uma liquidação do contas a receber"),
                                             s("Crédito referente a saldo de uma liquidação do contas a receber"), hoje}))
                throw Recusa(s("Valor maior que o crédito do cliente."));
        }
        recebido = r2(recebido) + r2(p.valor);
    }
    // coalesce is needed because joining text to a null gives null in SQL. The limit of 250
    // applies to the joined text, so a long existing remark can push the note out.
    if (!vales.isEmpty())
        (void)executa(m_conn,
                      s("update contas_receber set obs = left(coalesce(obs, '') || :texto, 250) where id_contas_receber = :id"),
                      {{s("texto"), QString(s(" LIQUIDADO COM O(S) VALE(S) ") + vales.join(QLatin1Char(',')))}, {s("id"), atual.id}});

    const Decimal liquido = c.liquido;
    const bool completo = recebido >= liquido;
    // The sum of the marked titles' values before charges, used below as the base of every
    // proportion.
    Decimal face;
    for (const TituloLiquidacao& t : marcados)
        face += t.valor;

    if (r2(recebido) < r2(liquido)) {
        // The balance title takes the kind, location and invoice of the caller's current (last) title.
        const auto ultimo = linhas(m_conn,
                                   s("select codigo_tipo_titulo, data_vencimento, localizacao, operacao_cobranca, id_nf_saida"
                                     " from contas_receber where id_contas_receber = :id"),
                                   {{s("id"), m_titulos.last().id}});
        const Linha base = ultimo.isEmpty() ? Linha() : ultimo.first();
        const QString titulo = preparo.tituloSaldo;
        // For a single title the due date comes from the row just read; otherwise it is the date
        // liquida asked for.
        const QDate vencimento = m_titulos.size() < 2 ? data(base.value(s("data_vencimento"))) : preparo.vencimentoSaldo;
        // An empty text must be stored as null, because converting it to a number would give code
        // 0.
        const auto nulo = [](const QString& v) { return v.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toInt()); };
        // The new title is worth what is still owed: 300.00 received for 500.00 leaves 200.00. The
        // returned id is also how liquida knows that a balance was created.
        r.idSaldo = m_conn
                        .selectValue(s("insert into contas_receber (id_cliente, codigo_tipo_titulo, titulo, data_emissao,"
                                       " data_vencimento, valor, localizacao, operacao_cobranca, id_nf_saida, status, obs, impresso)"
                                       " values (:id_cliente, :tipo, :titulo, :emissao, :vencimento, :valor, :localizacao,"
                                       " :operacao, :nf, 'NORMAL', :obs, 'NAO') returning id_contas_receber"),
                                     {{s("id_cliente"), m_idCliente},
                                      {s("tipo"), nulo(base.value(s("codigo_tipo_titulo")))},
                                      {s("titulo"), titulo},
                                      {s("emissao"), hoje},
                                      {s("vencimento"), vencimento.isValid() ? QVariant(vencimento) : QVariant(QMetaType(QMetaType::QDate))},
                                      {s("valor"), QVariant::fromValue(liquido - recebido)},
                                      {s("localizacao"), nulo(base.value(s("localizacao")))},
                                      {s("operacao"), nulo(base.value(s("operacao_cobranca")))},
                                      {s("nf"), nulo(base.value(s("id_nf_saida")))},
                                      {s("obs"), QString(s("REF SALDO PGTO POR CONTA DE ACERTO EM ") + hoje.toString(s("dd/MM/yyyy"))
                                                  + s(" VALOR RECEBIDO: ") + recebido.format(u"###0.00") + s(" dos títulos: ")
                                                  + textoTitulos.join(QString()))
                                                     .left(250)}})
                        .toInt();
    }

    // One group row is created for each settlement, and its id is written on every title settled
    // in it.
    const int grupo = m_conn.selectValue(s("insert into contas_receber_agrupador default values returning id_contas_receber_agrupador")).toInt();

    // Each title's share of the charges, in cents as the columns keep them; the last title takes
    // what the rounding left, so the titles add up to the fields exactly.
    struct Parte {
        Decimal juros, multa, despesa, desconto, pago;
    };
    // Every share starts at zero, so a charge that reparte passes over is stored as zero on each
    // title.
    QList<Parte> partes(marcados.size());
    // Splits 10.00 over three titles of equal value as 3.33, 3.33 and, for the last, 10.00 - 6.66
    // = 3.34. The test on the face total also prevents a division by zero.
    const auto reparte = [&](const Decimal& total, Decimal Parte::*campo) {
        if (total <= Decimal() || face.isZero())
            return;
        Decimal soma;
        for (int i = 0; i < marcados.size(); ++i) {
            const Decimal v = i + 1 < marcados.size() ? r2(marcados.at(i).valor * (total / face)) : total - soma;
            partes[i].*campo = v;
            soma += v;
        }
    };
    reparte(c.juros, &Parte::juros);
    reparte(c.multa, &Parte::multa);
    reparte(c.despesa, &Parte::despesa);
    reparte(c.desconto, &Parte::desconto);
    Decimal somaPago;
    for (int i = 0; i < marcados.size(); ++i) {
        Parte& p = partes[i];
        // Paid in full, a title gets its value plus its charges less its discount: 100.00 with
        // 2.00 of interest and 5.00 of discount gives 97.00. Otherwise the money received is split
        // by value: 150.00 over titles of 100.00 and 200.00 gives 50.00, and the last takes the
        // remaining 100.00.
        if (completo)
            p.pago = marcados.at(i).valor + p.juros + p.multa + p.despesa - p.desconto;
        else
            p.pago = i + 1 < marcados.size() ? r2(recebido * marcados.at(i).valor / face) : recebido - somaPago;
        somaPago += p.pago;
    }

    QString nota;
    for (int i = 0; i < marcados.size(); ++i) {
        const TituloLiquidacao& t = marcados.at(i);
        const Parte& p = partes.at(i);
        // The where clause repeats the test for an open title, so one already paid matches no row
        // and the count below stops the posting. With peloVencimento each title is recorded as
        // paid on its own due date instead of the typed date.
        const qint64 n = executa(m_conn,
                                 s("update contas_receber set id_contas_receber_agrupador = :grupo, impresso = 'NAO',"
                                   " juros = :juros, multa = :multa, despesa_bancaria = :despesa, desconto_titulo = :desconto,"
                                   " valor_pago = :pago, data_liquidacao = :hoje, data_pagamento = :pagamento"
                                   " where id_contas_receber = :id and coalesce(valor_pago, 0) = 0 and data_pagamento is null"),
                                 {{s("grupo"), grupo},
                                  {s("juros"), QVariant::fromValue(p.juros)},
                                  {s("multa"), QVariant::fromValue(p.multa)},
                                  {s("despesa"), QVariant::fromValue(p.despesa)},
                                  {s("desconto"), QVariant::fromValue(p.desconto)},
                                  {s("pago"), QVariant::fromValue(p.pago)},
                                  {s("hoje"), hoje},
                                  {s("pagamento"), c.peloVencimento ? t.vencimento : dataPagamento},
                                  {s("id"), t.id}});
        if (n != 1)
            throw Recusa(s("O título %1 já foi liquidado.").arg(t.titulo));
        // The title's rows split its paid amount over the payments in their proportion, so no
        // payment is recorded twice across titles and a surplus stays with the credit.
        Decimal somaLinhas;
        // With payments of 90.00 and 30.00 and a single title of 100.00, the rows are 90 * 100 /
        // 120 = 75.00 and the remaining 25.00. The surplus of 20.00 appears in neither row.
        for (int j = 0; j < m_pagamentos.size(); ++j) {
            const PagamentoLiquidacao& pg = m_pagamentos.at(j);
            const Decimal v = j + 1 < m_pagamentos.size()
                ? (recebido.isZero() ? Decimal() : r2(pg.valor * p.pago / recebido))
                : p.pago - somaLinhas;
            somaLinhas += v;
            (void)executa(m_conn,
                          s("insert into contas_receber_liquidacao (id_contas_receber, id_modalidade, valor, data)"
                            " values (:id, :modalidade, :valor, :data)"),
                          {{s("id"), t.id}, {s("modalidade"), pg.idModalidade}, {s("valor"), QVariant::fromValue(v)}, {s("data"), hoje}});
        }
        r.liquidados.append(t.id);
        nota += s(" | ") + t.titulo;
    }

    // The register gets one entry for each payment, not for each title, and only for modalities
    // flagged for it. Each entry carries the full amount of the payment, including what becomes a
    // credit.
    if (m_geraCaixa) {
        for (const PagamentoLiquidacao& pg : m_pagamentos) {
            const auto m = modalidade(pg.idModalidade);
            if (!m)
                throw Recusa(s("Erro ao localizar modalidade"));
            if (!m->caixa)
                continue;
            LancamentoCaixa l;
            l.tipoRegistro = s("RECEBIMENTO");
            l.operacao = m->operacao;
            l.numCaixa = c.numCaixa;
            l.idCliente = m_idCliente;
            l.data = hoje;
            l.hora = hora;
            l.idUsuario = m_idUsuario;
            l.total = QVariant::fromValue(pg.valor);
            l.totalRecebido = QVariant::fromValue(pg.valor);
            // nota lists all the settled titles, so a long list is cut at 255 characters.
            l.obs = QString(s("Liq CR ") + nota).left(255);
            // The two values fill the first members of PagamentoCaixa by position and the rest
            // stay null, so reordering that struct would misplace them.
            l.pagamentos.append({pg.idModalidade, QVariant::fromValue(pg.valor)});
            (void)m_caixa.lanca(m_conn, l);
        }
    }

    // The opposite of the balance title above, so a settlement creates one or the other, or
    // neither when the amounts match. 120.00 received for 100.00 leaves a credit of 20.00.
    if (r2(liquido) < r2(recebido)) {
        const Decimal sobra = recebido - liquido;
        const auto credito = registers::clientes::credita(m_conn, m_idCliente, sobra,
                                                          s("Crédito referente a liquidação de contas a receber"), hoje,
                                                          registers::clientes::Lancamento::SomaNaPrimeira);
        r.credito = sobra;
        // The notice is kept in preparo because it is saved with the marker; liquida shows it only
        // after the posting is kept.
        preparo.avisoCredito = s("Foi gerado um crédito no valor de ") + credito.valor.normalized().toString(QLatin1Char(','));
    }
}

} // namespace kiv::finance::liquidacao
